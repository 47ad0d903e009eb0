#pragma once
// The pick-list buttons of the payee form and of the payee query screen: the
// subkey list of the key typed, the pick list itself and the box that takes
// the choice. Each screen keeps its own lists and checks; what they share is
// here.
#include <QString>

class QWidget;

namespace controls {
class ctlTextBox;
}
namespace shell {
struct GlobalesPrograma;
}

namespace forms {

// The pick list one button shows.
struct EleccionCodigo {
    QString lista;      // name of the code list among the global lists
    QString propiedad;  // the property whose box takes the choice
    QString titulo;     // the pick list's title
    qint32 ancho = 0;   // its width in twips (0: the list's own)
};

// The subkey pick list of the key p_strClave. A blank key shows message
// VAL 3 and, when p_booComprobarClave, a key that is no payment key message
// VAL 6 (information icon, title p_strTituloCaja): both answer False, and the
// caller puts the focus back on the key. Otherwise True; p_Eleccion gets the
// list, its title and width, or no list name for a key without subkeys.
bool booEleccionSubclave(shell::GlobalesPrograma& g, const QString& p_strIdioma, const QString& p_strClave,
                         bool p_booComprobarClave, const QString& p_strTituloCaja,
                         EleccionCodigo& p_Eleccion);

// Shows the modal pick list; True with the code and the description chosen.
bool booElegirCodigo(shell::GlobalesPrograma& g, const QString& p_strIdioma, const EleccionCodigo& p_Eleccion,
                     QString& p_strCodigo, QString& p_strDescripcion);

// The typed text box bound to p_strObjeto.p_strPropiedad by the screen
// interface p_strPantalla on p_Form; null when there is none.
controls::ctlTextBox* cajaDePropiedad(shell::GlobalesPrograma& g, QWidget* p_Form,
                                      const QString& p_strPantalla, const QString& p_strObjeto,
                                      const QString& p_strPropiedad);

}  // namespace forms
