#pragma once
// One repeating list of a printed page: a group of print fields printed once
// per data element, element after element and sublist after sublist, each
// sublist followed by its totals row.
//
// Current kind (CONTADOR 0 or empty): the fields are the field rows whose
// LST_ID is the list. Older kind: the table fields (TABLA 'S') on the line
// of the guide field whose CONTADORPARTIDA is CONTADOR. A list loaded on its
// additional page (external) keeps only its element fields, moved so that
// the first one stands at (ADI_PX, ADI_PY).
//
// Print data: "SIMPLE" (and any other type): a collection with "DATOS" (the
// elements) and "TOTALES" (one element); "DETALLE": one such pair per
// sublist. An element holds its values under "K_" + the field's counter.
#include "jet/Database.h"
#include "printfile/IProcesadorImpresion.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace printengine {

class ClsProcesadorImpresion;
class clsPaginaImpresion;

class clsListaImpresion : public vb::Object, public IListaImpresion {
public:
    QString strID_Documento;
    QString strID_Pagina;
    QString strID_Lista;
    QString strID_PaginaDefinicion;
    qint32 lngContador = 0;
    qint32 lngLineas = 0;
    qint32 lngSalto = 0;
    QString strOrientacion;
    QString strID_PaginaAnexo;
    qint32 lngAdi_Px = 0;
    qint32 lngAdi_Py = 0;
    qint32 lngAdi_NumLineas = 0;
    qint32 lngSublista_Numero = 0;
    QString strSublista_Tipo;
    QString strCampoLibre;
    qint32 lngNumBarra = 0;

    bool booListaConAnexoPersonalizado() const;
    // (lngSublista_Numero + 1) x lngLineas; raises 6 on overflow.
    qint32 lngCapacidad() const;
    // The fields in load order; null after an information box when they
    // were not loaded.
    vb::CollectionRef colCampos() const;
    qint32 lngIncrementoX() const override;
    qint32 lngIncrementoY() const override;
    // Vertical step between consecutive sublists (SUBL_SALTO).
    qint32 lngSublista_Salto() const override { return lngSublista_Salto_; }
    void setLngSublista_Salto(qint32 v) { lngSublista_Salto_ = v; }
    bool booNuevaVersion() const { return lngContador == 0; }
    bool booExterna() const { return strID_PaginaDefinicion != strID_Pagina; }

    // Loads the definition from one lists row and then the fields.
    bool booCargar(const clsPaginaImpresion& p_Pagina, const vb::Collection& p_colPropiedades,
                   const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strTablaCampos);
    // Prints a data set; values by counter (true) or by position (false).
    bool booImprimir(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_colDatos,
                     bool p_booRecuperarDatosPorContador);
    // Prints one element (p_strTipoElemento "DETALLE") or the totals row
    // ("TOTAL", element 0) of sublist p_lngSubLista.
    bool booImprimirElementoLista(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_colDatos,
                                  qint32 p_lngSubLista, qint32 p_lngNumElemento,
                                  bool p_booRecuperarDatosPorContador, const QString& p_strTipoElemento);

private:
    bool booCargarCampos(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strTablaCampos);
    bool booComprobarParametros(const vb::CollectionRef& p_colDatos) const;

    vb::CollectionRef colCampos_;
    qint32 lngSublista_Salto_ = 0;
};

}  // namespace printengine
