#pragma once
// The page-and-box lines of one stored page, for the common transmission
// format (see clsGeneradorFtoComun.h for the document around them):
//   "   <PAGINA NUM='<ID_PAG_FTO_COMUN>'>" ... "   </PAGINA>";
//   per box: "   <PARTIDA>", six-space lines CODIGO, [DESGLOSE for model
//   "P58"], SECUENCIA, VALOR, TIPO, PX, PY, "   </PARTIDA>";
//   per list: ">>>LIST-BOOKMARK<<<" + list key where its first box would be.
// Annex pages add no page lines and no boxes (their list boxes still go to
// the list data).
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class IProcesadorImpresion;
class clsFicFC_XML;

namespace B_FUN_IMAGEN {

// One stage of a page: "PAG" (the opening line, or the closing one with
// p_booCierre) or "CAM" (one field). Lines go to p_colItems. False when the
// field's value could not be converted or a property is missing.
bool booGenerarRegistroXML(IProcesadorImpresion* p_objPi, const QString& p_strTipo, vb::Collection& p_colItems,
                           const vb::Collection& p_colPropiedadesPagina, const vb::Collection* p_colCampo,
                           bool p_booCierre, clsFicFC_XML& p_objFicXML);
// A field's value and type in XML form, by its box type.
bool booConversionValorTipoXML(const QString& p_strTipoPartida, const QString& p_strValor, QString& p_strTipoXML,
                               QString& p_strValorXML);
bool booEsPaginaDeAnexo(IProcesadorImpresion* p_objPi, const vb::Collection& p_colPropiedadesPagina);

}  // namespace B_FUN_IMAGEN
}  // namespace printengine
