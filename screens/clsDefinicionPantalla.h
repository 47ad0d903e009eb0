#pragma once
// The caption rows of one screen (DEFINICIONES_PAN, unkeyed, in CONTROL,
// INDICE order) and their application to a window in a language.
#include "vb/Collection.h"
#include <QString>

class QWidget;

namespace screens {

class clsDefinicionPantalla : public vb::Object {
public:
    QString strPantalla;
    vb::CollectionRef Controles = vb::Collection::create();

    const QString& strKey() const { return strPantalla; }

    // Centres the window when asked and gives every captioned control its
    // caption: DES_EUS when the language is exactly "E", else DES_CAS.
    bool booInicializarPantalla(QWidget* p_Form, const QString& p_strIdioma, bool p_booCentrar);
};

using clsDefinicionPantallaRef = std::shared_ptr<clsDefinicionPantalla>;

// Puts a window in the middle of the screen.
void CentrarVentana(QWidget* p_Form, int p_intDesplazamientoVertical = 0);

}  // namespace screens
