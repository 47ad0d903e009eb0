#pragma once
// The entry point to sealed documents (".znv" files). A host program creates
// one manager, gives it its settings and asks it to load a sealed document
// file into documents, to unpack a file or a print library, or to preview a
// document in the viewer window.
//
// A sealed document file, from the outside in: the host service's archive,
// base64 text in the program's own alphabet (76-character lines, CR LF), the
// IMP container with its keyed MD5 seal, the print records one per line.
// The ".ZNX" form has the same two outer layers around tag lines:
//   <R0> ... (skipped)   <IMPRESOS>  <REG ...> one document   <SUBREG ...>record</SUBREG>
//
// Page backgrounds live in <strBiblioteca>/CODE/VERSION/FILE. Codes,
// versions and file names come from documents: one that is not a plain
// folder or file name is refused, so nothing is written outside the
// library folder.
#include "IDescargaFTP.h"
#include "bibliotecas/B_DOCZNV.h"
#include "IServicioHost.h"
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <functional>
#include <memory>

namespace printengine {

class ClsProcesadorImpresion;
class clsDocZNV;

// The two dialogs of the print engine the viewer opens: the page list and
// the print options.
class IDialogosVisor {
public:
    virtual ~IDialogosVisor();
    // Page list: true when accepted; p_lngPagina in: page to preselect, out:
    // position of the chosen page.
    virtual bool booElegirPagina(const QString& p_strTitulo, const vb::CollectionRef& p_colPaginas,
                                 qint32& p_lngPagina) = 0;
    // Print options: true when accepted, with the chosen pages (each within
    // p_lngPaginaMin..p_lngPaginaMax, in the order chosen), copies and printer.
    virtual bool booOpcionesImpresion(qint32 p_lngPaginaMin, qint32 p_lngPaginaMax, qint32 p_lngPaginaActual,
                                      const vb::CollectionRef& p_colPaginasDocumento, QString& p_strImpresora,
                                      QList<qint32>& p_colPaginas, qint32& p_lngCopias) = 0;
};

class clsGesDocZNV : public vb::Object, public IGestorDescompresion {
public:
    clsGesDocZNV();
    ~clsGesDocZNV() override;

    // --- Settings, set by the host ---
    std::shared_ptr<IServicioHost> objInterfaz() const { return objInterfaz_; }
    void setObjInterfaz(std::shared_ptr<IServicioHost> o) { objInterfaz_ = std::move(o); }
    // The database holding FORMATO_ZNV.
    std::shared_ptr<jet::Database> objDTB() const { return objDTB_; }
    void setObjDTB(std::shared_ptr<jet::Database> o) { objDTB_ = std::move(o); }
    // The downloader for backgrounds and libraries of files that bring none.
    std::shared_ptr<IDescargaFTP> objFTP() const { return objFTP_; }
    void setObjFTP(std::shared_ptr<IDescargaFTP> o) { objFTP_ = std::move(o); }
    std::shared_ptr<ClsProcesadorImpresion> objPI() const { return objPI_; }
    void setObjPI(std::shared_ptr<ClsProcesadorImpresion> o) { objPI_ = std::move(o); }
    const QString& strBiblioteca() const { return strBiblioteca_; }
    void setStrBiblioteca(const QString& v) { strBiblioteca_ = v; }
    const QString& strArchivoINI() const { return strArchivoINI_; }
    void setStrArchivoINI(const QString& v) { strArchivoINI_ = v; }
    bool booLogActivo() const { return booLogActivo_; }
    void setBooLogActivo(bool v) { booLogActivo_ = v; }
    // Makes a new downloader for a file that names its own server; used only
    // when that server is the one of objFTP (files cannot send the program
    // to a server of their choosing). The print engine's FTP downloader by default.
    std::function<std::shared_ptr<IDescargaFTP>()> fabricaFTP;
    // The viewer's page list and print options: the print engine's own
    // dialogs (DialogosVisor) unless the host hands others.
    std::shared_ptr<IDialogosVisor> objDialogos;

    // --- Operations ---
    // Unpacks a compressed print library (an archive of files in the own
    // base64) into the folder: only the archive's members are decoded, and
    // the folder receives them only when every one was decoded.
    bool booDescomprimirCarpeta(const QString& p_strArchivo, const QString& p_strCarpetaDestino,
                                vb::CollectionRef& p_colErrores) override;
    bool booDescomprimir(const QString& p_strArchivo, const QString& p_strDestino, vb::CollectionRef& p_colErrores);
    // p_colDocumentos becomes a new collection of clsDocZNV.
    bool booCargar(const QString& p_strArchivo, vb::CollectionRef& p_colDocumentos);
    // Shows the viewer with the document (the blank one when it cannot be
    // opened) and returns when the viewer is closed.
    void PrevisualizarDocumento(const QString& p_strDocumento, const QString& p_strDocumentoBlanco);

private:
    bool booCargarDeFicheroZNV(const QString& fichero, vb::CollectionRef& documentos, vb::CollectionRef& log);
    bool booCargarDeColeccionZNV(const vb::CollectionRef& regs, vb::CollectionRef& documentos,
                                 const QString& biblioteca, const vb::CollectionRef& wmf,
                                 const vb::CollectionRef& variables, vb::CollectionRef& log);
    static vb::CollectionRef colObtenerElemento(const vb::CollectionRef& col, const QString& clave);
    bool booCargarDeFicheroXML(const QString& fichero, vb::CollectionRef& documentos, vb::CollectionRef& log);
    QString strTipoSeccionPrincipal(const QString& linea) const;
    static void DescomponerCampoHTML(const QString& linea, QString& nombre, QString& valor);
    bool booLocalizarPreimpresos(clsDocZNV& doc, std::shared_ptr<IDescargaFTP> descarga, vb::CollectionRef& log);

    std::shared_ptr<IServicioHost> objInterfaz_;
    std::shared_ptr<jet::Database> objDTB_;
    std::shared_ptr<IDescargaFTP> objFTP_;
    std::shared_ptr<ClsProcesadorImpresion> objPI_;
    QString strBiblioteca_;
    QString strArchivoINI_;
    bool booLogActivo_ = false;
    QStringList colEtiquetas_;
};

}  // namespace printengine
