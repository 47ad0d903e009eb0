/*
 * Lets the user point at a database file and hands back its path only once it exists and bears the
 * expected name. The first showing runs Form_Load, which turns the opener's members into texts and
 * proposes strBDE in the box, so those members have to be set before. The buttons all go through
 * Cmd_Click: Browse only fills the box, Accept checks what is in it and Cancel closes. strBDE is
 * the expected name going in and the chosen path coming out.
 */
#include "import/F_BUSCAR_BD.h"

#include "ZNG_FIC.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace importacion {

namespace {
// Trimmed and in upper case, so that names differing just in case or outer blanks compare equal.
QString nombre(const QString& ruta) { return ZNG_FIC::strExtraerNombreFichero(ruta).trimmed().toUpper(); }
}  // namespace

F_BUSCAR_BD::F_BUSCAR_BD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_BUSCAR_BD"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("Fra"));
    auto* fv = new QVBoxLayout(fra);
    for (int i = 0; i < 2; ++i) {
        lbl_[i] = new QLabel(fra);
        lbl_[i]->setObjectName(QStringLiteral("Lbl"));
        lbl_[i]->setProperty("index", i);
        lbl_[i]->setWordWrap(true);
    }
    lbl_[1]->setText(QStringLiteral("Nota: sólo podrá ejecutar este proceso en este momento. "));
    fv->addWidget(lbl_[0]);
    auto* fila = new QHBoxLayout;
    txt_ = new QLineEdit(fra);
    txt_->setObjectName(QStringLiteral("Txt"));
    txt_->setProperty("index", 0);
    txt_->setMinimumWidth(380);
    fila->addWidget(txt_, 1);
    const char* const textos[] = {"Examinar", "&Aceptar", "&Cancelar"};
    // The index is the number Cmd_Click switches on: 0 browses, 1 accepts, 2 cancels. The layout
    // and the Basque texts in Form_Load rely on the same order.
    for (int i = 0; i < 3; ++i) {
        cmd_[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
        cmd_[i]->setObjectName(QStringLiteral("Cmd"));
        cmd_[i]->setProperty("index", i);
        // Enter on a focused button presses it, as its click does; from the
        // box it reaches Accept.
        cmd_[i]->setAutoDefault(true);
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    fila->addWidget(cmd_[0]);
    fv->addLayout(fila);
    fv->addWidget(lbl_[1]);
    v->addWidget(fra);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmd_[1]);
    botones->addWidget(cmd_[2]);
    v->addLayout(botones);
    cmd_[1]->setDefault(true);
}

void F_BUSCAR_BD::showEvent(QShowEvent* e) {
    Form_Load();
    QDialog::showEvent(e);
}

void F_BUSCAR_BD::Form_Load() {
    // Runs once per object: a later showing, or one after a direct call, keeps the texts and the
    // path in the box.
    if (booCargado_) return;
    booCargado_ = true;
    vb::Trap t(QStringLiteral("Form Load"));
    booAceptado = false;
    if (booRecuperarAñoAnterior) {
        t.step([&] {
            lbl_[0]->setText(QStringLiteral("Indique la ubicación del archivo ") + ZNG_FIC::strExtraerNombreFichero(strBDE) +
                             QStringLiteral(" si desea importar los datos que tenía grabados en la versión anterior."));
        });
        setWindowTitle(strAplicacion + QStringLiteral(" - Recuperación de datos de la versión anterior."));
    } else {
        lbl_[0]->setText(strMensaje);
        setWindowTitle(strTitulo);
        if (strIdioma == QStringLiteral("E")) {
            cmd_[0]->setText(QStringLiteral("&Bilatu"));
            cmd_[1]->setText(QStringLiteral("&Onartu"));
            cmd_[2]->setText(QStringLiteral("&Utzi"));
        }
        // The note that the process can be run only now belongs to the previous-year mode.
        lbl_[1]->setVisible(false);
    }
    // The proposed path as a path of this system: a drive C: of the opener's
    // path is the configuration folder.
    txt_->setText(platform::nativePath(strBDE));
    adjustSize();
}

QString F_BUSCAR_BD::strFiltroDialogo(const QString& p_strFiltro, int p_intIndice) {
    const QStringList partes = p_strFiltro.split(u'|');
    QStringList pares;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString desc = partes[i].trimmed();
        const QString patrones = partes[i + 1].trimmed().replace(u';', u' ');
        // The description may already name its pattern, as "Todos (*.*)".
        pares << (desc.contains(u'(') ? desc : desc + QStringLiteral(" (") + patrones + u')');
    }
    if (p_intIndice >= 1 && p_intIndice <= pares.size()) pares.move(p_intIndice - 1, 0);
    return pares.join(QStringLiteral(";;"));
}

void F_BUSCAR_BD::Avisar(const QString& p_strTexto) {
    ui::msgBox(p_strTexto, ui::Icon::Information, ui::Buttons::Ok, windowTitle());
    txt_->setFocus();
}

void F_BUSCAR_BD::Cmd_Click(int p_intIndice) {
    vb::Trap t(QStringLiteral("Buscar Base de Datos"));
    // Each click starts from not accepted, so the flag is set only by an Accept that passed both
    // checks.
    booAceptado = false;
    switch (p_intIndice) {
    case 0:
        t.step([&] {
            ui::FileRequest pedido;
            pedido.kind = ui::FileRequest::Kind::Open;
            pedido.title = windowTitle();
            // From the folder of the path in the box, or the nearest one
            // above it that exists; the configuration folder (drive C:)
            // when there is none.
            pedido.folder = platform::nearestExistingFolder(ZNG_FIC::strExtraerRuta(txt_->text()));
            if (pedido.folder.isEmpty()) pedido.folder = platform::Folders::config();
            pedido.fileName = ZNG_FIC::strExtraerNombreFichero(txt_->text());
            pedido.filter = strFiltroDialogo(strFiltro, 2);
            const QString elegido = ui::sink().askFile(pedido);
            if (!elegido.isEmpty()) txt_->setText(elegido);
        });
        break;
    case 1: {
        const QString ruta = txt_->text();
        if (!ZNG_FIC::booExisteFichero(ruta)) {
            Avisar(strErrorFicheroInexistente);
            return;
        }
        const QString elegido = nombre(ruta);
        bool aceptado = elegido == nombre(strBDE);
        QString requerido = nombre(strBDE);
        // The second name counts only in the general mode, for a DB extension and when
        // strBDE_LIBRES isn't blank. requerido follows the name last compared, so the message
        // shows the one this file was measured against.
        if (!aceptado && !strBDE_LIBRES.trimmed().isEmpty() && !booRecuperarAñoAnterior &&
            ZNG_FIC::strExtraerExtension(ruta).trimmed().toUpper() == QStringLiteral("DB")) {
            requerido = nombre(strBDE_LIBRES);
            aceptado = elegido == requerido;
        }
        if (!aceptado) {
            Avisar(strErrorNombreFichero + QStringLiteral(" '") + requerido + u'\'');
            return;
        }
        // Replaced only now: after a refusal the dialog stays open and the next try is still
        // compared with the name expected at first.
        strBDE = ruta;
        booAceptado = true;
        accept();
        break;
    }
    case 2:
        reject();
        break;
    default:
        break;
    }
}

}  // namespace importacion
