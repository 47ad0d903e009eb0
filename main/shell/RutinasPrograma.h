#pragma once
// The main program's shared routines beside those of the data model
// (model::TDQ73_MAIN): existence checks of presenter, withholder and payees,
// the number of withholders, an error list turned into plain texts, the
// presenter screen under its record lock, and two window utilities.
//
// Each routine traps its own run-time errors: an information box titled
// after the routine, and False, 0 or -1; nothing reaches the caller.
#include "GlobalesPrograma.h"
#include "vb/Collection.h"

#include <QString>

class QWidget;

namespace messages {
class clsListaErrores;
}

namespace shell::TDQ73_MAIN {

// A presenter row with a NIF that is not empty.
bool booExistePresentador(const model::Globales& g);
// A withholder of that NIF (bound as it is).
bool booExisteRetenedor(const model::Globales& g, const QString& p_strNif);
// The withholder of that NIF has payees.
bool booExistePerceptor(const model::Globales& g, const QString& p_strNif);
// The number of withholders; 0 after an error.
qint32 lngNumeroRetenedores(const model::Globales& g);

// Takes the list's serious errors one by one, first by rank, and adds for
// each a collection of its error text, field description and field value
// (each only when not empty) to p_Salida; each entry taken is removed from
// the list. Ends when the list holds no serious error any more.
bool booObtenerColeccion(const model::Globales& g, messages::clsListaErrores& p_Lista, const QString& p_strIdioma,
                         vb::Collection& p_Salida);
// The position (1-based) of the first entry of that object, field and code;
// -1 when there is none.
qint16 intClaveError(messages::clsListaErrores& p_Lista, const QString& p_strObjeto, const QString& p_strCampo,
                     qint32 p_lngCodigo);

// Opens the presenter form modally under the presenter's record lock; a lock
// held by another workstation shows message PAN 9 and no form. This user's
// presenter locks are released afterwards in every case.
void MostrarDatosPresentador(GlobalesPrograma& g, const QString& p_strIdioma);

// The first visible, empty typed text box of the form, by tab order: True
// and its control-array index in p_intIndice; False and -1 when there is none.
bool booPrimerCampoVacio(QWidget* p_Form, qint16& p_intIndice);

// Keeps the window above the others without moving or resizing it.
void VentanaSiempreVisible(QWidget* p_Ventana);

}  // namespace shell::TDQ73_MAIN
