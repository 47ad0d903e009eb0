#pragma once
// The common top of the first-run dialogs: the window title and heading
// "Instalación en Red" in the program's language, and the frame "Fra" that
// holds the dialog's own controls.
#include <QString>

class QDialog;
class QGroupBox;
class QVBoxLayout;

namespace install {

QGroupBox* CrearCabeceraInstalacion(QDialog& dialogo, QVBoxLayout& capa, const QString& idioma);

}  // namespace install
