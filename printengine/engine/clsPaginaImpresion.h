#pragma once
// One page of a printable document: its background, orientation, annex and
// vital flags, sheet number, marks, printable fields and lists. Loaded from
// one row of the pages table; the fields are read from the fields table the
// first time they are asked for and kept.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace printengine {

class ClsProcesadorImpresion;
class clsDocumentoImpresion;
class clsListaImpresion;

class clsPaginaImpresion : public vb::Object {
public:
    QString strDocumento;
    QString strCodigo;
    QString strDescripcion;
    QString strFichero;
    bool booVital = false;
    QString strTag;
    QString strOrientacion = QStringLiteral("V");
    QString strNumHoja;
    QString strAnexo;
    QString strEspecial;
    QString strIdPagFtoComun;
    qint32 lngNumBarra = 0;

    qint32 lngOrientacion() const;
    // The lists under "K_" + their identifier, in load order (null before loading).
    vb::CollectionRef colListasImpresion() const { return colListas_; }
    vb::CollectionRef colListas() const { return colListas_; }
    bool booEsAnexo() const;
    std::shared_ptr<clsListaImpresion> objListaImpresion(const QString& p_strCodigo) const;
    QString strMarca(const QString& p_strNombre) const;
    void setStrMarca(const QString& p_strNombre, const QString& p_strValor);
    QString strPropiedadesGrid() const;
    QString strPropiedadesCampos(ClsProcesadorImpresion& p_objPi, qint32 p_lngNum);

    // Printing (page content, listing, annex, background, test layout).
    void ImprimirPaginaPrueba(ClsProcesadorImpresion& p_objPi);
    void ImprimirPag(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos,
                     bool p_booImprimirSiempre, const vb::CollectionRef& p_colDatosListas,
                     bool& p_booPaginaImpresa);
    void ImprimirListado(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos,
                         const vb::CollectionRef& p_DatosList, qint32 p_lngMax, qint32 p_lngSalto);
    void ImprimirAnexo(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos);
    void ImprimirPreImpreso(ClsProcesadorImpresion& p_objPi);

    // Engine only. Loads the page from its row: attributes, marks, lists.
    bool booAsignarPropiedades(const std::shared_ptr<jet::Database>& p_Dtb,
                               const clsDocumentoImpresion& p_Documento, vb::Collection& p_Datos,
                               const QString& p_strTablaListas, const QString& p_strTablaCampos);
    // The page's own printable fields (list fields left out), in the order
    // PY, PX; null when they cannot be loaded (tried again next time).
    vb::CollectionRef colCampos(ClsProcesadorImpresion& p_objPi);
    QString strFicheroPreimpreso(const ClsProcesadorImpresion& p_objPi) const;
    // Checks the loaded definition against what printing needs: every
    // field (its last list element included) on the page, and every list's
    // additional page loaded. Each fault is shown; false when there is one.
    bool booComprobarDefinicion(ClsProcesadorImpresion& p_objPi);
    // The page's extent in twips (A4, by orientation).
    qint32 lngAncho() const;
    qint32 lngAlto() const;

private:
    bool booCargarListas(const std::shared_ptr<jet::Database>& p_Dtb,
                         const clsDocumentoImpresion& p_Documento, const QString& p_strTablaListas,
                         const QString& p_strTablaCampos);
    bool booAsignarMarcas(const QString& p_strMarcas, const clsDocumentoImpresion& p_Documento);
    bool booAgregarMarca(const QString& p_strNombre, const QString& p_strValor);
    void ImprimirContenidoPagina(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos,
                                 const vb::CollectionRef& p_colDatosListas);
    void ImprimirContenidoListado(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos,
                                  const vb::CollectionRef& p_DatosList, qint32 p_lngMax,
                                  qint32 p_lngSalto);
    // A vital field of the page has a value that is not blank.
    bool booCampoVitalConValor(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos);

    vb::CollectionRef colMarcas_;
    // Field cache: null until the fields are read after a load.
    vb::CollectionRef colCampos_ = vb::Collection::create();
    vb::CollectionRef colListas_;
};

}  // namespace printengine
