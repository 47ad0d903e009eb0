#pragma once
// The page-and-box file of the common transmission format: its lines are
// kept while the pages of a print run are stored, and turned at close into
// the finished document: list expansion, repeated-page pass with the
// generated reinvestment boxes, then the final document. Only a document
// that every step completed takes the file's name, whole; after any failure
// the file keeps what it held and nothing of the run is left beside it.
//
// The pass over repeated pages keeps the first page whose opening line
// carries NUM='<n>' (n given with at least two digits, or plainly) and drops
// every later one whole; after each kept box the reinvestment boxes made
// from it follow.
#include "comun/clsGeneradorFtoComun.h"
#include "comun/clsInfoListasXML.h"
#include "vb/Collection.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {
class SaveFile;
}

namespace printengine {

class clsFicFC_XML : public vb::Object {
public:
    clsFicFC_XML();
    ~clsFicFC_XML() override;

    std::shared_ptr<clsInfoListasXML> objInfoListasXML() const { return objInfoListasXML_; }
    void setObjInfoListasXML(std::shared_ptr<clsInfoListasXML> o) { objInfoListasXML_ = std::move(o); }
    std::shared_ptr<clsGeneradorFtoComun> objGeneradorFtoComun() const { return objGeneradorFtoComun_; }
    void setObjGeneradorFtoComun(std::shared_ptr<clsGeneradorFtoComun> o) { objGeneradorFtoComun_ = std::move(o); }
    const QString& strBD() const { return strBD_; }
    void setStrBD(const QString& v) { strBD_ = v; }

    // Opens a new file (an empty name: a temporary "ZODE" file, deleted when
    // this object ends) and hands the header values to the generator.
    bool booCrear(const QString& p_strFichero, const vb::CollectionRef& p_colValoresObjetoPropiedad);
    bool booEscribirRegistro(const QString& p_strRegistro);
    bool booEscribirColeccion(const vb::Collection* p_colRegistros);
    bool booCerrar();
    // A value of the run cannot go into the document: closing then answers
    // False and writes nothing (the file keeps what it held, as after any
    // failed close).
    void RechazarDocumento() { booRechazado_ = true; }
    bool booRechazado() const { return booRechazado_; }
    bool booCopiar(const QString& p_strDestino);

    const QString& strFichero() const { return strFichero_; }
    bool booAbierto() const { return booAbierto_; }

    // The line tests of the repeated-page pass (line upper-cased and trimmed).
    static bool booEsInicioPagina(const QString& linea, qint32 pagina);
    static bool booEsInicioPartida(const QString& linea);
    static bool booEsFinPartida(const QString& linea);
    static bool booEsFinPagina(const QString& linea);

private:
    // The repeated-page pass over the page-and-box lines.
    bool booEliminarSegundasPaginasTFI(QByteArray& p_Contenido, qint32 pagina);

    std::shared_ptr<clsInfoListasXML> objInfoListasXML_;
    std::shared_ptr<clsGeneradorFtoComun> objGeneradorFtoComun_;
    QString strBD_;
    bool booTemporal_ = false;
    QString strFichero_;
    std::unique_ptr<platform::SaveFile> fichero_;  // open from booCrear to booCerrar
    QByteArray lineas_;                           // the page-and-box lines written so far
    bool booAbierto_ = false;
    bool booRechazado_ = false;
};

}  // namespace printengine
