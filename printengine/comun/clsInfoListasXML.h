#pragma once
// The list data of the page-and-box file: boxes of repeating lists are kept
// here, grouped by list key (list name trimmed and upper-cased, "_", the
// breakdown number), while a bookmark line ">>>LIST-BOOKMARK<<<" + key
// stands in the file where the list's first box would have stood. At close,
// every bookmark is replaced by its list's boxes, renumbered:
//  - an ordinary list: rows 1, 2, ... in arrival order, consecutive boxes of
//    one incoming sequence forming one row; the totals boxes named in
//    MI_TOTALES_LISTADOS for the model keep their own number;
//  - a TFI list (key starting "TFI"): entities (runs of data boxes) with
//    their administrators (code 4174), equal entities merged, numbered
//    1, 2, ... and the administrators 1.1, 1.2, ...
// A box is a collection of its lines; the inner lines carry their element
// name as key ("CODIGO", "SECUENCIA", ...).
#include "vb/Collection.h"

#include <QByteArray>
#include <QString>

namespace printengine {

class clsInfoListasXML : public vb::Object {
public:
    static constexpr const char16_t* kMarca = u">>>LIST-BOOKMARK<<<";

    bool booListaRegistrada(const QString& p_strkey) const;
    bool booAgregarDatosLista(const QString& p_strLista, const vb::CollectionRef& p_colDatos, qint32 p_lngND_Comun);
    // Expands every bookmark of the file in place (the file is replaced only
    // when every bookmark was expanded). p_strBD holds MI_TOTALES_LISTADOS.
    bool booGenerarDatosListas(const QString& p_strFicheroRIM_XML, const QString& p_strBD, const QString& p_strModelo);
    // The same on the file's content (p_strNombre: the file the boxes name);
    // the content changes only when every bookmark was expanded.
    bool booExpandirListas(QByteArray& p_Contenido, const QString& p_strNombre, const QString& p_strBD,
                           const QString& p_strModelo);

    // Exposed for checks.
    static void EstablecerSecuencia(vb::Collection& caja, qint32 fila, qint32 subnumero);
    static QString strValorEtiqueta(const vb::Collection& caja, const QString& elemento);
    static qint32 lngObtenerSecuencia(const vb::Collection& caja);
    static qint32 lngObtenerCodigo(const vb::Collection& caja);
    void GenerarDatosListaTFI(vb::Collection& lista);

private:
    bool booRecalcularNumerosSecuencia(vb::Collection& lista, const QString& p_strBD, const QString& p_strModelo);
    static QString strClaveDatos(const vb::Collection& grupo);

    vb::CollectionRef colListas_ = vb::Collection::create();
    vb::CollectionRef colNombresListas_ = vb::Collection::create();
};

}  // namespace printengine
