#pragma once
// Turns the data of one filled-in form (an XRP file) into print records: one
// DOC record, then per page one PAG record followed by its CAM records. The
// document's pages, the place of every field and the form field that feeds
// it come from four ";"-separated definition files of its print library:
//   DOCS.TXT  ID_DOCUMENTO, RP_ASOCIADO (exactly one row per model)
//   PAGS.TXT  ID_DOCUMENTO, ID_PAGINA, FIC_CAS/EUS, DES_CAS/EUS, NUM_HOJA, ORIENTACION
//   CPOS.TXT  ID_DOCUMENTO, ID_PAGINA, PX, PY, TIPO, CONTADORPARTIDA, ... (rows of a page together)
//   FXML.TXT  TIPO_REG, CONTADOR, NOMBRE_PORDALIA, BILING (one group per RP_ASOCIADO)
// Codes in the files are upper case. The records go to the caller's
// collection or, one per line, to a file. A second operation writes records
// as an XML RIM file:
//   <IMPRESOS> <REG NAME='1'> <SUBREG ORDEN='n'>record</SUBREG>... </REG> </IMPRESOS>
// (one per line, CR LF; the record text is escaped as XML character data and
// written in ASCII, other characters as character references, since the file
// has no declaration).
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class clsConversorFormatos : public vb::Object {
public:
    bool booOmitirMsgCampoNoEncontrado() const { return booOmitirMsgCampoNoEncontrado_; }
    void setBooOmitirMsgCampoNoEncontrado(bool v) { booOmitirMsgCampoNoEncontrado_ = v; }

    // One XRP file and the definition files of one folder into an XML RIM file.
    bool booGenerarXML_RIM(const QString& p_strFicXRP, const QString& p_strCarpetaFicherosDefinicion,
                           const QString& p_strFicResultado, const QString& p_strCodigoAplicacion,
                           const QString& p_strVersionAplicacion, const QString& p_strModelo,
                           const QString& p_strIdioma, vb::CollectionRef& p_colInforme, bool& p_booFaltaAlgunDato);
    // The conversion. With p_colRegsRIM the records are appended to it and no
    // file is written; otherwise they go to p_strFicRIM (a new temporary "ZNV"
    // file, returned, when it is empty). With p_booOnline False only the first
    // page is converted.
    bool booXRP_to_RIM(const QString& p_strFicXRP, const QString& p_strFic_DOCS, const QString& p_strFic_PAGS,
                       const QString& p_strFic_CPOS, const QString& p_strFic_FXML, QString& p_strFicRIM,
                       const QString& p_strCodigoAplicacion, const QString& p_strVersionAplicacion,
                       const QString& p_strModelo, const QString& p_strIdioma, bool p_booOnline,
                       const vb::CollectionRef& p_colRegsRIM, vb::CollectionRef& p_colErrores,
                       bool& p_booErrorFaltaAlgunDato);

private:
    bool booObtenerValorXRP(qint32 p_lngContador, const vb::Collection& p_colFXML, const vb::Collection& p_colXRP,
                            const QString& p_strIdioma, QString& p_strValor, vb::CollectionRef& p_colLog);
    bool booGenerarFicRIM_XML(const QString& p_strFichero, const vb::Collection& p_colRegistros,
                              vb::CollectionRef& p_colInforme);

    bool booOmitirMsgCampoNoEncontrado_ = false;
};

}  // namespace printengine
