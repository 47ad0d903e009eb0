#pragma once
// The print processor: the one class through which clients drive the print
// engine. Set up once with booIniciar, which loads the print definitions of
// a form (documents, pages, lists) from the rules database; it never prints
// itself. Each document is printed through a copy made for an output mode
// (print file or printer), which shares the loaded definitions, the message
// table and the list of temporary folders with the processor it came from.
//
// While a page prints, the processor is the context the pages, lists, print
// fields and outputs read: the output mode, the file-mode canvas, the
// database, the fields table, the font and the invalid-copy pictures.
//
// Output modes: 0 none started, 1 print file, 2 printer. Positions are twips
// from the top-left corner of the printable area.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "engine/F_IMAGENES.h"
#include "jet/Database.h"
#include "printfile/IProcesadorImpresion.h"
#include "vb/Collection.h"

namespace printengine {

class clsGesMSG;
class clsPaginaImpresion;
class clsListaImpresion;
class F_PROCESADOR_DOC;

class ClsProcesadorImpresion : public vb::Object,
                               public IProcesadorImpresion,
                               public std::enable_shared_from_this<ClsProcesadorImpresion> {
public:
    ClsProcesadorImpresion();
    ~ClsProcesadorImpresion() override;
    ClsProcesadorImpresion(const ClsProcesadorImpresion&) = delete;
    ClsProcesadorImpresion& operator=(const ClsProcesadorImpresion&) = delete;

    // --- Public state ---
    const QString& strSeparadorFicheroCarga() const { return strSeparadorFicheroCarga_; }
    void setStrSeparadorFicheroCarga(const QString& v) { strSeparadorFicheroCarga_ = v; }
    // Group and content identifier written into the page records of the print file.
    QString strGrupo() const override { return strGrupo_; }
    void setStrGrupo(const QString& v) { strGrupo_ = v; }
    QString strIDContenido() const override { return strIDContenido_; }
    void setStrIDContenido(const QString& v) { strIDContenido_ = v; }
    // Temporary folders of file-mode copies; shared by all copies of one processor.
    vb::CollectionRef colCarpetasTemporales() const { return colCarpetasTemporales_; }
    void setColCarpetasTemporales(vb::CollectionRef c) { colCarpetasTemporales_ = std::move(c); }

    bool booModoGeneracionFicXML() const override;
    vb::CollectionRef colPaginas() const { return colPaginas_; }
    vb::CollectionRef colPaginasNormales() const { return colPaginasNormales_; }
    vb::CollectionRef colPaginasAnexo() const { return colPaginasAnexo_; }
    const std::shared_ptr<clsGesMSG>& objGesMensajes() const { return objGesMensajes_; }
    bool booDesarrollo() const override { return lngAppRevision_ > 0; }
    // "V" + major and minor, each with at least two digits ("V0100").
    QString strVersionAplicacion() const override;

    // --- Set-up ---
    // Loads the definitions of p_strDocumento (empty: every document) and the
    // messages, checks the backgrounds folder and keeps the settings.
    bool booIniciar(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strIdioma,
                    const QString& p_strDocumento, const QString& p_strCarpetaWMF,
                    const QString& p_strCodigoAplicacion, qint32 p_lngAppMajor, qint32 p_lngAppMinor,
                    qint32 p_lngAppRevision, const QString& p_strTablaImpresosDocumentos,
                    const QString& p_strTablaImpresosPaginas, const QString& p_strTablaImpresosCampos,
                    const QString& p_strTablaImpresosListas, const QString& p_strTablaMensajes);
    const QString& strCarpetaWMF() const { return strCarpetaWMF_; }
    QString strCodigoAplicacion() const override { return strCodigoAplicacion_; }
    qint32 lngAppMajor() const { return lngAppMajor_; }
    qint32 lngAppMinor() const { return lngAppMinor_; }
    qint32 lngAppRevision() const { return lngAppRevision_; }
    const QString& strIdioma() const { return strIdioma_; }

    // --- Printer and font settings ---
    QString strImpresora() const override { return strImpresora_; }
    void setStrImpresora(const QString& v) { strImpresora_ = v.trimmed(); }
    qint32 lngOrientacion() const override { return lngOrientacion_; }
    // 1 portrait, 2 landscape; any other value is refused with a box.
    void setLngOrientacion(qint32 v);
    void TipoLetra(const QString& v) { strTipoLetra_ = v.trimmed(); }
    // The font name; "COURIER" while it is empty.
    QString strTipoLetra() const override;
    void TamañoLetra(const QString& v);
    double dblTamañoLetra() const override { return dblTamañoLetra_; }
    void Copias(const QString& v);
    qint32 lngCopias() const { return lngCopias_; }

    // --- Page look-ups ---
    qint32 lngNumPaginas() const;
    qint32 lngNumCampos(const QString& p_strCodigo);
    QString strCodigoPagina(qint16 p_intPagina) const;
    std::shared_ptr<clsPaginaImpresion> objPagina(const QString& p_strCodigo) const;
    // Draws ahead, each in a thread of its own, the backgrounds of these
    // pages, for a print of them that is to follow (B_PRINTER::
    // PrepararPreimpresos). A code the document does not define is passed
    // over here: the page's own print reports it.
    void PrepararPreimpresos(const QStringList& p_Paginas) const;
    vb::CollectionRef colCamposPagina(const QString& p_strCodigo);
    QString strPaginaGrid(qint16 p_intPagina) const;
    QString strCamposGrid(ClsProcesadorImpresion& p_objPi, const QString& p_strPagina, qint32& p_lngNumCampo);
    bool booEsPaginaAnexo(const QString& p_strCodigoPagina) const override;

    // --- Output modes ---
    // A new copy in file mode (its print file in a temporary folder of its
    // own), or null. p_strTipoEjemplar: "I", "A" or "B".
    std::shared_ptr<ClsProcesadorImpresion> objProcesadorImpresion_ModoFichero(
        const QString& p_strTipoEjemplar, const QString& p_strReferenciaDocumento, bool p_booSoloDatos,
        const QString& p_strFicheroImpresionXML, const vb::CollectionRef& p_colValoresObjetoPropiedad);
    // A new copy in printer mode on that printer ("PDF:<path>" for a PDF file), or null.
    std::shared_ptr<ClsProcesadorImpresion> objProcesadorImpresion_ModoImpresion(
        const QString& p_strImpresora);
    // File mode: closes the canvas, which removes its temporary folder.
    void Cerrar_DOC();
    void FinalizarDocumento();
    // Printer mode: -1 applies lngOrientacion.
    void EstablecerOrientacion(qint32& p_lngOrientacion);

    // --- Page printing ---
    void ImprimirDePrueba(const QString& p_strPagina);
    void COL_ImprimirAnexo(const vb::CollectionRef& p_Datos, const QString& p_strPagina);
    void ImprimirPagina(const vb::CollectionRef& p_Datos, const QString& p_strPagina,
                        const QString& p_strTitulo, bool p_booImprimirSiempre,
                        const vb::CollectionRef& p_colDatosImpresionListas, bool& p_booImpresa);
    void MAC_ImprimirPagina(const vb::CollectionRef& p_Datos, const QString& p_strPagina,
                            bool p_booImprimirSiempre, const vb::CollectionRef& p_colDatosImpresionListas,
                            bool& p_booImpresa);
    bool booImprimirPagina_y_Anexos(const QString& p_strCodigoPagina, const vb::CollectionRef& p_colDatosMAC,
                                    const vb::CollectionRef& p_colDatosImpresionListas,
                                    bool p_booImprimirSiempre, bool& p_booPaginaImpresa);
    bool booImprimirPagina(const QString& p_strCodigoPagina, const vb::CollectionRef& p_colDatosMAC,
                           const vb::CollectionRef& p_colDatosImpresionListas, bool p_booImprimirSiempre,
                           bool& p_booPaginaImpresa);
    void MAC_ImprimirListado(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_DatosLista,
                             const QString& p_strPagina, qint32 p_lngMax, const QString& p_strTitulo,
                             qint32 p_lngSalto);

    // --- Print file ---
    // The copy's print file; empty without a canvas.
    QString strFicheroDOC() const;
    // p_Avance, when given, hears after each page sent the pages sent and
    // the pages the file has to print.
    bool booImprimir_DocFichero(const QString& p_strFichero, const QString& p_strImpresora, bool p_booEndDoc,
                                QString& p_strPaginaAdic, const vb::CollectionRef& p_colDatoAdic,
                                const std::function<void(qint32, qint32)>& p_Avance = {});
    void FinImpresionDocFichero();
    bool booAgregarFicheroImpresion(const QString& p_strFichero);

    // Empties and removes every temporary folder of this processor's copies.
    void DestruirCarpetasTemporales();

    // --- Preview of a file-mode copy's print file ---
    // Each shows the preview window and waits until it closes. Draft: drafts
    // may be printed in the window, carrying the invalid-copy mark; no print
    // request comes back. Declaration: p_booImpresionSolicitada is True when
    // the user asked for the document. Free: no reference, no mark.
    void Preview_ModoBorrador(const QString& p_strReferenciaDocumento, const QString& p_strIdioma,
                              const QString& p_strImpresora);
    void Preview_ModoDeclaracion(const QString& p_strReferenciaDocumento, const QString& p_strIdioma,
                                 const QString& p_strImpresora, bool& p_booImpresionSolicitada);
    void Preview_ModoLibre(const QString& p_strIdioma, const QString& p_strImpresora, bool& p_booImpresionSolicitada);

    // --- Engine only ---
    const std::shared_ptr<jet::Database>& Dtb() const { return Dtb_; }
    const QString& strTablaImpresosCampos() const { return strTablaImpresosCampos_; }
    // The file-mode canvas (null outside file mode or after Cerrar_DOC).
    F_PROCESADOR_DOC* objFormularioProceso() const override { return objFormularioProceso_.get(); }
    qint32 lngModoSalida() const override { return lngModoSalida_; }
    // The path of the definitions database.
    QString strRutaBaseDatos() const override;
    QImage picEjemplarNoValido() const override;
    QImage picEjemplarNoValidoDesarrollo() const override;

private:
    bool booIniciarObjeto(const QString& p_strIdioma, const QString& p_strDocumento,
                          const std::shared_ptr<jet::Database>& p_Dtb, const vb::CollectionRef& p_colPaginas,
                          const vb::CollectionRef& p_colPaginasNormales,
                          const vb::CollectionRef& p_colPaginasAnexo,
                          const std::shared_ptr<clsGesMSG>& p_objGesMensajes, const QString& p_strCarpetaWMF,
                          const QString& p_strCodigoAplicacion, qint32 p_lngAppMajor, qint32 p_lngAppMinor,
                          qint32 p_lngAppRevision, const QString& p_strTablaImpresosDocumentos,
                          const QString& p_strTablaImpresosPaginas, const QString& p_strTablaImpresosCampos,
                          const QString& p_strTablaImpresosListas, const QString& p_strTablaMensajes);
    bool booIniciarCopia(const ClsProcesadorImpresion& p_objPadre);
    bool booCargarDefinicionImpresos(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strIdioma,
                                     const QString& p_strDocumento, const QString& p_strTablaDocumentos,
                                     const QString& p_strTablaPaginas, const QString& p_strTablaCampos,
                                     const QString& p_strTablaListas);
    std::shared_ptr<ClsProcesadorImpresion> objCopiaProcesadorImpresion();
    bool booIniciarDOC_ModoFichero(const QString& p_strTipoEjemplar, const QString& p_strReferenciaDocumento,
                                   bool p_booSoloDatos, const QString& p_strFicheroImpresionXML,
                                   const vb::CollectionRef& p_colValoresObjetoPropiedad);
    bool booIniciarDOC_ModoImpresora(const QString& p_strImpresora);
    void Preview(bool p_booEjemplarNoValido, const QString& p_strReferencia, const QString& p_strIdioma,
                 const QString& p_strImpresora, qint32 p_lngTipoPreview, bool& p_booImpresionSolicitada);
    static QString strNombreCarpetaTemporal(const QString& p_strBase, qint32 p_lngIntento);
    void CombinarMaestros(const clsListaImpresion& p_objLista, const vb::CollectionRef& p_colTotales,
                          const vb::CollectionRef& p_colDatosMAC, const vb::CollectionRef& p_colRestaurar);
    void DeshacerCombinacion(const vb::CollectionRef& p_colDatosMAC, const vb::CollectionRef& p_colRestaurar);

    QString strSeparadorFicheroCarga_ = QStringLiteral("@");
    QString strGrupo_;
    QString strIDContenido_;
    vb::CollectionRef colCarpetasTemporales_ = vb::Collection::create();
    F_IMAGENES frmImagenes_;
    std::shared_ptr<clsGesMSG> objGesMensajes_;
    std::shared_ptr<jet::Database> Dtb_;
    QString strTablaImpresosDocumentos_;
    QString strTablaImpresosPaginas_;
    QString strTablaImpresosCampos_;
    QString strTablaImpresosListas_;
    QString strTablaMensajes_;
    QString strIdioma_;
    QString strDocumento_;
    vb::CollectionRef colDocumentos_;
    vb::CollectionRef colPaginas_ = vb::Collection::create();
    vb::CollectionRef colPaginasNormales_;
    vb::CollectionRef colPaginasAnexo_;
    QString strCarpetaWMF_;
    qint32 lngAppMajor_ = 0;
    qint32 lngAppMinor_ = 0;
    qint32 lngAppRevision_ = 0;
    QString strCodigoAplicacion_;
    qint32 lngModoSalida_ = 0;
    std::shared_ptr<F_PROCESADOR_DOC> objFormularioProceso_;
    QString strImpresora_;
    qint32 lngOrientacion_ = 1;
    qint32 lngCopias_ = 1;
    QString strTipoLetra_ = QStringLiteral("COURIER NEW");
    double dblTamañoLetra_ = 8;
};

}  // namespace printengine
