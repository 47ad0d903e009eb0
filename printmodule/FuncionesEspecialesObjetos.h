#pragma once
// Routines of the print module on business objects, their values and their
// texts, shared by the run, the loaders and the rules.
#include "clsgestorObjetos.h"
#include "vb/Collection.h"
#include "vb/Currency.h"
#include <QString>

namespace printsupport {
class clsGestorParametros;
}

namespace printmodule {

namespace FuncionesEspecialesObjetos {
// Creates an object of the kind (trimmed, upper-cased) and adds its values
// list to p_col under the kind's name; box "Agregar Objeto" on failure.
bool booAgregarObjeto(objects::clsgestorObjetos& p_Gestor, const QString& p_strTipo, vb::Collection& p_col);
// True when the object's item of the record value collections holds a value
// under the property's name.
bool booExisteValorMAO(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_MAO);
// The amounts of the object that carry a box number (PARTIDA above 0), for a
// barcode record: each in whole units (halves away from zero, empty for 0)
// under "K_" + box number. A key already in p_MAC fails that amount (box
// "ObtenerImportesEspeciales") and the next one is still taken.
bool booObtenerImportesEspeciales(objects::clsgestorObjetos& p_Gestor, const vb::Collection& p_colValores,
                                  const QString& p_strObjeto, vb::Collection& p_MAC);
// "IMPORTE" (trimmed, upper-cased): a "." before the last two characters;
// any other type: the value unchanged. Box "Convertir valor FIC".
QString strConvertirValorFIC(const QString& p_strTipoDato, const QString& p_strValor);
// Copies the object's record values (texts as cut from the data file) into
// its business object, each converted to the property's memory type: whole
// numbers for Long, the number of cents for an amount, the text without its
// fill blanks otherwise.
bool booAsignarValoresMAO(objects::clsgestorObjetos& p_Gestor, const QString& p_strObjeto,
                          const vb::Collection& p_MAO, vb::Collection& p_colValores);
// The record values of every object without the fill blanks of the record's
// fixed-width fields (a blank field reads as empty).
void QuitarRelleno(vb::Collection& p_MAO);
// The values list of one object of the filing objects; null when absent.
vb::CollectionRef colObjeto(const vb::Collection& p_colDatos, const QString& p_strObjeto);
}  // namespace FuncionesEspecialesObjetos

namespace FCC {
// Every "." becomes ",", then the text is read as a screen amount.
vb::Currency curTextoPunto_MEM(const QString& p_strTexto, qint32& p_intDecimales);
// A record's amount text as the amount caps read it:
// curTextoPunto_MEM(strConvertirValorFIC("IMPORTE", text), 2). A text of an
// optional sign and 2 to 15 plain digits (3 characters at least), read while
// the decimal separator is ",", gives its value from the digits alone (the
// last two are the cents), without the intermediate texts; any other text
// goes the long way.
vb::Currency curImporteRegistro(const QString& p_strTexto);
}  // namespace FCC

namespace FuncionesBasicas {
// "V" major "." minor [ "." revision ] " " ("1" with BooZnv, else "2") "-" text.
QString strVersionPrograma(const printsupport::clsGestorParametros& p_Param, const QString& p_strTexto);
// The host conversion with all its options: upper case, plain capitals,
// blanks for quotes and similar signs, "(" and ")" for "<" and ">". True
// when nothing failed and the length did not change.
bool booConvertir_Cadena_HOST_Total(QString& p_strTexto);
// The host conversion that only upper-cases (and turns accented letters into
// plain capitals); False after a failure, without a box.
bool booConvertir_Cadena_HOST_Mayusculas(QString& p_strTexto);
// p_strTexto in place through booConvertir_Cadena_HOST_Mayusculas, and the
// result in the OEM code page (code page 850), each byte as its Windows-1252
// character; empty when the conversion failed.
QString strConvertir_Cadena_HOST_Oem(QString& p_strTexto);
}  // namespace FuncionesBasicas

namespace ZNG_FIC {
// The path without its last component ("\" or "/"; a trailing one ignored);
// empty when there is no separator after the first character.
QString strCarpetaSuperior(const QString& p_strRuta);
}  // namespace ZNG_FIC

}  // namespace printmodule
