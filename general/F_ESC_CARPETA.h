#pragma once
// The folder chooser: the user picks a folder, starting from strCarpeta.
// The choice goes through the message sink (a folder request), so the desktop
// shows its own folder dialog and tests answer from a script.
#include <QString>

namespace general {

class F_ESC_CARPETA {
public:
    // "E" Basque captions, any other value Spanish.
    QString strIdioma = QStringLiteral("C");
    // In: the folder to start from. Out: the chosen folder when accepted.
    QString strCarpeta;
    // True only when the user accepted a folder.
    bool booAceptar = false;

    // Shows the chooser modally and returns when it has closed.
    void Mostrar();
    QString strTitulo() const;
    // The folder the chooser opens at: strCarpeta when it exists, else the
    // nearest existing folder above it; the current folder for an empty one.
    QString strCarpetaInicial() const;
};

}  // namespace general
