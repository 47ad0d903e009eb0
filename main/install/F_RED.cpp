/*
 * Asks for the installation type with two radio buttons and one button that confirms. The
 * constructor builds the window in the program's language, and Cmd_Click turns the checked option
 * into booRed before closing, so the caller reads booRed once exec() returns.
 */
#include "install/F_RED.h"

#include "install/CabeceraInstalacion.h"
#include "install/Textos.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace install {

F_RED::F_RED(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_RED"));
    const QString idioma = Textos::strIdiomaPrograma();
    auto* capa = new QVBoxLayout(this);
    QGroupBox* marco = CrearCabeceraInstalacion(*this, *capa, idioma);
    auto* capaMarco = new QVBoxLayout(marco);
    auto* etiqueta = new QLabel(Textos::strTexto(Textos::kInsRedTipo, idioma), marco);
    etiqueta->setObjectName(QStringLiteral("Lbl"));
    capaMarco->addWidget(etiqueta);
    const Textos::Mensaje opciones[2] = {Textos::kInsRedOpcion0, Textos::kInsRedOpcion1};
    // The position carries the meaning: Cmd_Click takes option 1 as the network, so the order of
    // opciones must not change. Sharing the parent marco makes the two buttons exclude each other.
    for (int i = 0; i < 2; ++i) {
        optRed_[i] = new QRadioButton(Textos::strTexto(opciones[i], idioma), marco);
        optRed_[i]->setObjectName(QStringLiteral("optRed"));
        optRed_[i]->setProperty("index", i);
        capaMarco->addWidget(optRed_[i]);
    }
    optRed_[0]->setChecked(true);
    cmd_ = new QPushButton(Textos::strTexto(Textos::kInsRedContinuar, idioma), this);
    cmd_->setObjectName(QStringLiteral("Cmd"));
    cmd_->setDefault(true);
    capa->addWidget(cmd_, 0, Qt::AlignRight);
    connect(cmd_, &QPushButton::clicked, this, [this] { Cmd_Click(); });
    setMinimumWidth(360);
}

void F_RED::Cmd_Click() {
    booRed = optRed_[1]->isChecked();
    accept();
}

}  // namespace install
