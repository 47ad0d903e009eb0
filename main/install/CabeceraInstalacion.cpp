/*
 * Sets the dialog's title, adds a heading with the same text in larger bold type, and returns an
 * empty frame placed below it for the caller to fill.
 */
#include "install/CabeceraInstalacion.h"

#include "install/Textos.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace install {

QGroupBox* CrearCabeceraInstalacion(QDialog& dialogo, QVBoxLayout& capa, const QString& idioma) {
    const QString titulo = Textos::strTexto(Textos::kInsRedOpcion1, idioma);
    dialogo.setWindowTitle(titulo);
    auto* cabecera = new QLabel(titulo, &dialogo);
    cabecera->setObjectName(QStringLiteral("Label1"));
    QFont grande = cabecera->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    cabecera->setFont(grande);
    capa.addWidget(cabecera);
    // The dialog is the parent and owns the frame, so the caller must not delete it.
    auto* marco = new QGroupBox(&dialogo);
    marco->setObjectName(QStringLiteral("Fra"));
    capa.addWidget(marco);
    return marco;
}

}  // namespace install
