/*
 * Lets the user type or browse to a folder and accepts it only once it exists or could be created.
 * The three buttons all lead to Cmd_Click with their index; browsing only fills the text field, so
 * a chosen folder passes the same checks as a typed one. The result is left in booAceptado and
 * strRuta, to be read after exec().
 */
#include "install/F_RUTA_BD.h"

#include "install/CabeceraInstalacion.h"
#include "install/Textos.h"
#include "ZNG_FIC.h"
#include "ZNG_STR.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace install {

F_RUTA_BD::F_RUTA_BD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_RUTA_BD"));
    const QString idioma = Textos::strIdiomaPrograma();
    auto* capa = new QVBoxLayout(this);
    QGroupBox* marco = CrearCabeceraInstalacion(*this, *capa, idioma);
    auto* capaMarco = new QVBoxLayout(marco);
    auto* etiqueta = new QLabel(Textos::strTexto(Textos::kInsRutaEtiqueta, idioma), marco);
    etiqueta->setObjectName(QStringLiteral("Lbl"));
    etiqueta->setWordWrap(true);
    capaMarco->addWidget(etiqueta);
    auto* fila = new QHBoxLayout;
    txt_ = new QLineEdit(marco);
    txt_->setObjectName(QStringLiteral("Txt"));
    fila->addWidget(txt_, 1);
    const Textos::Mensaje textos[3] = {Textos::kInsRutaExaminar, Textos::kInsRutaAceptar, Textos::kInsRutaCancelar};
    // The index selects the case in Cmd_Click: 0 browses, 1 accepts, 2 cancels. The order of
    // textos has to agree with it.
    for (int i = 0; i < 3; ++i) {
        cmd_[i] = new QPushButton(Textos::strTexto(textos[i], idioma), this);
        cmd_[i]->setObjectName(QStringLiteral("Cmd"));
        cmd_[i]->setProperty("index", i);
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    fila->addWidget(cmd_[0]);
    capaMarco->addLayout(fila);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmd_[1]);
    botones->addWidget(cmd_[2]);
    capa->addLayout(botones);
    cmd_[1]->setDefault(true);
    setMinimumWidth(460);
}

void F_RUTA_BD::Cmd_Click(int index) {
    // Every click starts as not accepted, so only a completed case 1 can leave True behind.
    booAceptado = false;
    vb::Trap trap(QStringLiteral("Buscar Base de Datos"));
    switch (index) {
    case 0: {
        ui::FileRequest pedido;
        pedido.kind = ui::FileRequest::Kind::Folder;
        pedido.title = windowTitle();
        pedido.folder = ZNG_STR::Trim(txt_->text());
        const QString elegida = ui::sink().askFile(pedido);
        // An empty answer means that no folder was chosen; the text already typed is kept.
        if (!elegida.isEmpty()) txt_->setText(ZNG_STR::Trim(elegida));
        break;
    }
    case 1: {
        QString carpeta = ZNG_STR::Trim(txt_->text());
        if (carpeta.isEmpty()) {
            ui::msgBox(Textos::strTexto(Textos::kInsFaltaRuta), ui::Icon::Information, ui::Buttons::Ok, QString());
            txt_->setFocus();
            return;
        }
        // The length test keeps a lone "/" intact, while "/red/datos/" becomes "/red/datos".
        if (carpeta.size() > 1 && (carpeta.endsWith(u'\\') || carpeta.endsWith(u'/'))) carpeta.chop(1);
        bool creada = false;
        // An error raised inside the step leaves creada False, so it ends in the same message as a
        // plain refusal. The dialog then stays open for another try.
        trap.step([&] { creada = ZNG_FIC::booCrearRuta(carpeta); });
        if (!creada) {
            ui::msgBox(Textos::strTexto(Textos::kInsNoCrearCarpeta) + carpeta, ui::Icon::Information,
                       ui::Buttons::Ok, QStringLiteral("Buscar Base de Datos"));
            return;
        }
        booAceptado = true;
        // Both results must be in place before accept(), which ends exec().
        strRuta = carpeta;
        accept();
        break;
    }
    default:
        reject();
        break;
    }
}

}  // namespace install
