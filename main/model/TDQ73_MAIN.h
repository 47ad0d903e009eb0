#pragma once
// The main program's shared routines that the return's data classes call:
// loading one business object through a named SQL connection, message texts,
// the first error of an error list, the two passes over a filing record's
// values, the normalisation of names and the internal NIF of a payee without
// a tax identifier.
//
// Each routine traps its own run-time errors: it shows the description in an
// information box titled with the routine's title and answers False, "" or
// leaves its output as far as it got. Nothing is raised to the caller.
#include "Globales.h"
#include "vb/Collection.h"
#include <QString>
#include <initializer_list>

namespace messages {
class clsListaErrores;
}

namespace model::TDQ73_MAIN {

// Generates the connection's SELECT from the key properties of the objects of
// p_Datos (an object group), runs it on p_Almacen (the user database when
// null) and copies the first row into the objects. True only when a row was
// copied; a missing row shows nothing.
bool booRecuperarDatosConexion(const Globales& g, const QString& p_strConexion, vb::Collection& p_Datos,
                               storage::clsGestorConexSQL& p_GestorConexSQL, objects::clsgestorObjetos& p_GestorObjetos,
                               storage::clsInterfazAlmacDAO36* p_Almacen = nullptr);

// The message of a section and number: Basque for "E", Spanish otherwise.
QString strObtenerTextoMensaje(const Globales& g, const QString& p_strObjeto, qint32 p_lngNumero,
                               const QString& p_strIdioma);

// Shows the list's first serious error in an OK box with the exclamation icon
// and the given title, and writes its field's name into p_strCampo. A list
// without serious errors shows only the list's own notice.
void MostrarPrimerError(const Globales& g, messages::clsListaErrores& p_Lista, const QString& p_strIdioma,
                        const QString& p_strTitulo, QString& p_strCampo);

// Copies each value of the kind whose property Tag holds items "C<n>" to the
// further keys "K_<n>" of the record values.
void AgregarDatosDuplicados(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                            const QString& p_strObjeto);

// Takes the decimal point out of the amounts of the kind (Tag holding "IMP"):
// the file form carries two decimals, so "1234.56" becomes "123456".
void ConvertirImportes(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                       const QString& p_strObjeto);
// The same for several kinds, for a collection read by key only (a record's
// values, which the record's layout finds by counter): each amount keeps its
// entry, where one call per kind after another moves it to the end. Under
// every key the same text, the same boxes and failures; only the order of the
// entries differs.
void ConvertirImportesPorClave(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                               std::initializer_list<QString> p_Objetos);

// The name trimmed and in capitals; for a valid natural person's NIF also
// with commas and full stops as blanks and runs of blanks reduced to one.
QString strFormatearNombre(const QString& p_strNombre, const QString& p_strNif);

// The rebuilding step of strFormatearNombre on a name already trimmed and in
// capitals: runs of blanks reduced to one and, for a natural person, commas
// and full stops turned into blanks first; the result trimmed.
QString strNormalizarNombre(const QString& p_strNombre, bool p_booPersonaFisica);

// "~~" followed by the payee code in at least seven digits.
QString strObtenerNifInterno(qint32 p_lngCodigo);

// True for a NIF that is not blank and begins with "~~" (untrimmed).
bool booEsNifInterno(const QString& p_strNif);

// A stored NIF as screens, lists and prints show it: empty for an internal
// NIF (a payee without a tax identifier), otherwise as given. The stored key
// stays what it is.
QString strNifMostrado(const QString& p_strNif);

}  // namespace model::TDQ73_MAIN
