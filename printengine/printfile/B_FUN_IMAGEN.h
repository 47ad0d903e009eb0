#pragma once
// The print file: DOC/PAG/CAM records in memory, their writer and reader,
// the page index, page backgrounds and page images, and the run log of the
// sealed documents. The format is described field by field in
// docs/print-file.md.
//
// In memory a record is a property collection: entries (collections of
// "PROPIEDAD", "DESCRIPCION_PROPIEDAD", "VALOR") keyed by the name trimmed and
// upper-cased, in the order they were added. A page is a collection holding
// "CAMPOS" (one property collection per field) and "PROPIEDADES" (its PAG
// record).
//
// On disk (Windows-1252, CR LF): TYPE ":" then, per property, " NAME='VALUE'".
#include "vb/Collection.h"

#include <QFile>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class WorkFile;
}

namespace printengine {

class IProcesadorImpresion;
class PictureBox;

namespace B_FUN_IMAGEN {

// --- Records in memory ---
void AgregarPropiedad(vb::Collection& colPropiedades, const QString& nombre, const QString& descripcion,
                      const QString& valor);
// The VALOR of a property; "" and a box when it is missing.
QString strPropiedadObjeto(const vb::Collection& colPropiedades, const QString& nombre);
// Sets the VALOR of a property in place; a box when it is missing.
void strPropiedadObjeto(vb::Collection& colPropiedades, const QString& nombre, const QString& valor);
QString strPropiedadPagina(const vb::Collection& colPagina, const QString& nombre);
void strPropiedadPagina(vb::Collection& colPagina, const QString& nombre, const QString& valor);

// --- Property lists and the writer ---
vb::CollectionRef colPropiedadesRegistroDOC();
vb::CollectionRef colPropiedadesRegistroPAG();
vb::CollectionRef colPropiedadesRegistroCAM();
// One record, written as a line to `fichero` or, when `colRegistros` is given,
// appended to it as one text without line end.
bool booGenerarRegistro(QIODevice* fichero, const QString& tipo, const vb::Collection& colPropiedades,
                        vb::Collection* colRegistros = nullptr);
// Opens `ruta` for writing (the file is whole only after commit(): a
// temporary name beside it is renamed then; a print file is the run's own
// work, so the commit does not wait for the disk) and writes the DOC record.
bool booIniciarFicheroDOC(std::unique_ptr<platform::WorkFile>& fichero, const QString& ruta,
                          const vb::Collection& colPropiedadesDOC);
// Writes a page: its PAG record (NUM_CAMPOS set to its field count) and one
// CAM record per field. With a common-format XML writer (clsFicFC_XML), the
// page's XML lines go to it too; a field whose box cannot be written fails
// the page.
bool booAgregarPagina(QIODevice* fichero, vb::Collection& colPagina, vb::Object* objFicFC_XML,
                      IProcesadorImpresion* objProcesador);
// Paints one value on a picture box at (X, Y) twips: "MBO" in grey Impact
// 14 pt, any other type in Courier New 8 pt, one character per 96-twip cell,
// "#" shown as an apostrophe.
void EscribirValorEnPicBox(PictureBox& pic, qint32 X, qint32 Y, const QString& valor, const QString& tipo);

// --- Reader and page index ---
bool booDescomponerRegistroImpresion(const QString& registro, QString& tipo, QString& resto);
// The property collection of the rest of a record line; null after a failure.
vb::CollectionRef colObtenerValoresRegistro(const QString& resto);
// The index of the printable pages (each with "SEEK", the 1-based byte
// position of its PAG line) and the DOC header; null after a failure.
vb::CollectionRef colCargarIndicePaginas(const QString& ruta, vb::CollectionRef& colDOC);
vb::CollectionRef colCargarPagina_PorIndice(const QString& ruta, const vb::Collection& colEntrada);
// The page that starts at the file's position; the file is left at the next
// PAG line. With an identifier, the page whose IDENTIFICATIVO equals it gets
// the additional field after its first field. booSoloImpresion: each field
// read from the file keeps only what its print draws (PX, PY, TIPO, VALOR).
vb::CollectionRef colCargarPagina(QFile& fichero, const QString& strIdentificativo,
                                  const vb::CollectionRef& colCampoAdicional, bool booSoloImpresion = false);
vb::CollectionRef colNuevaPagina();
void AgregarCampo(vb::Collection& colPagina, qint32 PX, qint32 PY, const QString& VALOR, const QString& TIPO,
                  const QString& PARTIDA_CONTADOR, const QString& PARTIDA_NUMERO, qint32 PARTIDA_SECUENCIA,
                  const QString& PARTIDA_TIPO, const QString& LISTA_MARCA, const QString& LISTA_ID,
                  const QString& LISTA_TIPO, const QString& LISTA_FTO_COMUN, bool booNoUsado,
                  qint32 PAGINA_DESGLOSE, const QString& TAG);
// Appends the records of `origen` except its DOC record to `destino`
// (written whole: a temporary copy replaces it).
bool booAgregarFicImpresion(const QString& origen, const QString& destino);
// The records of print file `origen` that another print file takes when it
// is appended: each record but the DOC header, ended by CR LF. False (after
// the box) when the file cannot be read whole.
bool booLeerRegistrosParaAgregar(const QString& origen, QByteArray& registros);

// Checks a whole print file before anything of it is printed: one DOC record
// first, only DOC/PAG/CAM records, every line ended by CR LF, each page
// holding NUM_CAMPOS fields with numeric positions inside the page. The
// first fault is reported ("Error al cargar '" line "'." or the field count
// message) and gives false.
bool booValidarFicheroImpresion(const QString& ruta);

// The check of booValidarFicheroImpresion fed one line at a time, for a
// reader that does more with each line than check it (the print of a print
// file reads it once for the check and for what its print needs).
class RevisionFicheroImpresion {
public:
    // One line as read, with its line end. False, after the box, at the
    // file's first fault; the line's record is then kept until the next one.
    bool booLinea(const QByteArray& bytes);
    // The end of the file; `larga`: the reading stopped at a line too long.
    bool booFin(bool larga);

    // The last line read, without its line end, its record type and the rest.
    const QString& strLinea() const { return linea_; }
    const QString& strTipo() const { return tipo_; }
    const QString& strResto() const { return resto_; }
    // The value of a property (key trimmed, in capitals) of the last line as
    // its record's collection holds it; none when the line has no such key.
    std::optional<QStringView> valor(QStringView clave) const;

private:
    bool booCierraPagina();

    int docs_ = 0;
    bool enPagina_ = false, apaisada_ = false;
    qint64 esperados_ = 0, cargados_ = 0;
    QString linea_, tipo_, resto_;
    std::vector<std::pair<QString, QStringView>> propiedades_;  // views into resto_
};

// --- Paths written into print files ---
// A path under the program folder or under `carpetaTemporal` is written
// relative to it ("/" between levels); any other path as it is.
QString strRutaRelativa(const QString& ruta, const QString& carpetaTemporal);
// A value the print file carries as it is: no apostrophe, CR or LF (the
// writer turns them into blanks) and no character outside Windows-1252
// (written as "?").
bool booValorFielEnFichero(const QString& valor);
// A path read from a print file: an absolute path as it is; a relative one
// under `carpetaBase` when it exists there, else under the program folder.
// A relative path that climbs out with ".." gives "".
QString strResolverRuta(const QString& ruta, const QString& carpetaBase);

// --- Backgrounds and page images ---
QString strSubRutaFicheroImagen(const vb::Collection& colDOC, const vb::Collection& colPagina);
bool booObtenerPreimpreso(const vb::Collection& colDOC, const vb::Collection& colPagina,
                          const QString& strCarpetaImagenes, QString& strRutaEncontrada, bool booSoloCarpeta);
bool booEstablecerPreimpreso(const vb::Collection& colDOC, const vb::Collection& colPagina,
                             const QString& strCarpetaImagenes, const QString& strImagenAlternativa,
                             QString& strRutaElegida, bool& booAlternativa, bool booSoloCarpeta);
bool booCargarImpresoEnPictureBox(PictureBox& pic, const vb::Collection& colDOC, const QString& strRutaImagen,
                                  const vb::Collection* colPagina, const QString& strCarpetaImagenes,
                                  const QString& strImagenAlternativa, bool booSoloCarpeta);
void CargarCamposPic(PictureBox& pic, const vb::Collection& colDOC, const vb::Collection* colPagina,
                     bool booAlternativa, const QString& strSubRuta = QString());
// Width and height in twips carried by a "ZNVBMPRBC_<id>_<w>_<h>..." name.
bool booObtenerTamanoBMP(const QString& ruta, qint32& ancho, qint32& alto);

// --- Run log and module tests ---
// The log switch (off when the library starts).
bool booLogActivo();
void setBooLogActivo(bool activo);
void AgregarLineaLog(const QString& texto, const QString& tipo, const QString& origen, vb::CollectionRef& colLog);
void AgregarInfoLog(const QString& texto, const QString& origen, vb::CollectionRef& colLog);
void AgregarErrorLog(const QString& texto, const QString& origen, vb::CollectionRef& colLog, bool booEjecucion);
void AgregarErroresLog(const QString& origen, const vb::Collection& colErrores, vb::CollectionRef& colLog);
// Writes <name>.LOG, base64 with the program's own alphabet, into the folder
// of the print engine (the program folder).
void GuardarLog(const vb::CollectionRef& colLog, const QString& strNombre);
bool booPaginaNula(const QString& strIdPagina);
bool booVersionDePruebas();

}  // namespace B_FUN_IMAGEN
}  // namespace printengine
