#pragma once
// The file-mode page canvas: holds one document while it is composed into a
// print file in its temporary folder. Pages are recorded as data (the page's
// properties and one record per value) and written when the next page starts
// or the document ends. Picture values are copied into the temporary folder
// and recorded by their name there.
//
// The print file is written under a temporary name and only becomes
// strFicheroDOC() when FinDocumento() ends a document in which every page was
// written; a document with a failed page leaves no print file.
#include "vb/Collection.h"

#include "platform/WorkFile.h"
#include <QString>
#include <memory>

namespace printengine {

class IProcesadorImpresion;
class clsFicFC_XML;

class F_PROCESADOR_DOC : public vb::Object {
public:
    F_PROCESADOR_DOC();
    ~F_PROCESADOR_DOC() override;

    // A common-format XML file is written beside the print file.
    bool booModoGeneracionFicXML() const { return bool(objFicXML_); }
    // The print file: the temporary folder joined with the application code + ".TXT".
    QString strFicheroDOC() const;
    bool booIniciarDOC(const QString& p_strCarpetaTemporal, const QString& p_strTipoEjemplar,
                       const QString& p_strReferencia, qint32 p_lngNoUsado, IProcesadorImpresion* p_objProcesador,
                       const QString& p_strFicheroXML, const vb::CollectionRef& p_colValoresXML);
    void NuevaPagina();
    void FinDocumento();
    bool booCargarPreimpreso(const QString& p_strFichero, const QString& p_strNumHoja,
                             const QString& p_strDescripcion, const QString& p_strOrientacion,
                             const QString& p_strEspecial, const QString& p_strIdentificativo,
                             const QString& p_strIdPagFtoComun);
    bool booImprimirValor(qint32 p_lngX, qint32 p_lngY, const QString& p_strValor, const QString& p_strTipo,
                          const QString& p_strPartida_Contador, qint32 p_lngPartida_Secuencia, bool p_booPruebas,
                          qint32 p_lngPartida_Numero, const QString& p_strPartida_Tipo,
                          const QString& p_strListaMarca, const QString& p_strListaID,
                          const QString& p_strListaTipo, const QString& p_strListaFtoComun, bool p_booTest,
                          qint32 p_lngNumBarra, const QString& p_strTag);
    bool booGuardarPagina();
    // Appends the pages of another print file to the document in progress,
    // after the pages written so far. False when no document is in progress
    // or the file cannot be read; a failed write spoils the document.
    bool booAgregarFicImpresion(const QString& p_strFichero);
    // A document has been started and not yet ended.
    bool booDocumentoEnCurso() const { return bool(fichero_); }
    void Cerrar();

    // State, for the processor and tests.
    const QString& strCarpetaTemporal() const { return strCarpetaTemporal_; }
    qint32 lngPaginasIniciadas() const { return lngPaginasIniciadas_; }
    qint32 lngImagenesTemporales() const { return lngImagenesTemporales_; }
    bool booPaginaConDatos() const { return booPaginaConDatos_; }
    // False once a page could not be written.
    bool booDocumentoCorrecto() const { return booDocumentoCorrecto_; }

private:
    void Form_Initialize();
    QString strCrearImagenTemporal(const QString& origen);
    QString strPreimpresoEnFichero(const QString& p_strFichero);

    QString strCarpetaTemporal_;
    IProcesadorImpresion* objProcesador_ = nullptr;
    QString strCodigoAplicacion_;
    vb::CollectionRef colPropiedadesDOC_;
    bool booPaginaConDatos_ = false;
    vb::CollectionRef colPagina_;
    qint32 lngPaginasIniciadas_ = 0;
    std::unique_ptr<platform::WorkFile> fichero_;
    qint32 lngImagenesTemporales_ = 0;
    bool booDocumentoCorrecto_ = true;
    std::shared_ptr<clsFicFC_XML> objFicXML_;
};

}  // namespace printengine
