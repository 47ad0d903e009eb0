#pragma once
// The print module's error manager: it classifies, counts and caps the
// serious errors, warnings and messages of a run and writes them to the error
// file, which the main program reads back (LecturaFicheroErrores.h).
//
// Error file layout. Text, Windows-1252, every line ends in CR LF; no header
// or trailer. Each line is one fixed-length record of type "ERROR" of the
// record-format table MI_FORMATO_LOG (the writer and the reader take the
// widths from that one table). As shipped:
//
//   OFFSET SIZE FIELD              MEANING
//        0    6 CORRELATIVO        declaration number, zero-filled (0: the run)
//        6    1 SEPARADOR_1        blank
//        7   40 REFERENCIA         reference of the filing or declaration
//       47    1 SEPARADOR_2        blank
//       48    4 CODIGO_ERROR       message code; "000" on continuation lines
//       52    1 SEPARADOR_3        blank
//       53    5 TIPO_ERROR         GRV / AVI / MEN as given; "-----" on
//                                  continuation lines
//       58    1 SEPARADOR_4        blank
//       59  150 DESCRIPCION_ERROR  one piece of the text
//   (209 characters)
//
// A text longer than the field is cut into pieces at blanks: each piece holds
// the words that end within the field's width plus one, so later pieces begin
// with the blank that separated them; a run without blanks is cut at the
// width. Example, width 10, "uno dos tres cuatro": "uno dos", " tres",
// " cuatro" on three lines, the last two with "000" and "-----".
//
// A run's file starts with a line of code 094 and ends with 098 (no error),
// 099 (errors) or 111 (cancelled), all of type MEN. Warnings that the run
// notes once the file is closed (a failed diagnostic copy) may follow it.
#include "clsManejadorFichero.h"
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace printsupport {

class ClsGestorErrores {
public:
    ClsGestorErrores() = default;

    qint32 lngNumMaximoAvisos() const { return lngNumMaximoAvisos_; }
    void lngNumMaximoAvisos(qint32 v) { lngNumMaximoAvisos_ = v; }
    qint32 lngNumMaximoErrores() const { return lngNumMaximoErrores_; }
    void lngNumMaximoErrores(qint32 v) { lngNumMaximoErrores_ = v; }
    qint32 lngNumMaximoMensajes() const { return lngNumMaximoMensajes_; }
    void lngNumMaximoMensajes(qint32 v) { lngNumMaximoMensajes_ = v; }
    QString strCodigoErroresEjecucion() const { return strCodigoErroresEjecucion_; }
    void strCodigoErroresEjecucion(const QString& v) { strCodigoErroresEjecucion_ = v; }
    QString strFicheroErrores() const { return strFicheroErrores_; }
    void strFicheroErrores(const QString& v) { strFicheroErrores_ = v; }

    // Resets the serious-error counter and loads the record formats.
    bool booInicializar(jet::Database& p_Dtb, const QString& p_strTablaFtoFicErrores);
    // Append mode: opens, writes and closes per call; no counting, no caps.
    bool booGrabarListaErrores(const vb::Collection& p_Errores);
    bool booGrabarErrorEjGrave(const QString& p_strDescripcion, const QString& p_strRef);
    bool booGrabarError(const vb::Collection& p_Errores);
    // Counted and capped: the entry goes into the collection / the open file.
    bool booActualizarColeccionErrores(qint32 p_lngNumeroDeclaracion, const QString& p_strCodigo,
                                       const QString& p_strTipo, const QString& p_strDescripcion,
                                       const QString& p_strReferencia, vb::Collection& p_colErrores);
    // False when the accepted entry could not be written (no open file, a
    // failed write): a serious error that did not reach the file is no success.
    bool booActualizarFicheroErrores(qint32 p_lngNumeroDeclaracion, const QString& p_strCodigo,
                                     const QString& p_strTipo, const QString& p_strDescripcion,
                                     const QString& p_strReferencia);
    qint32 lngErroresGraves() const { return graves_; }
    qint32 lngAvisos() const { return avisos_; }
    qint32 lngMensajes() const { return mensajes_; }
    bool booDemasiadosAvisos() const { return demasiados(lngNumMaximoAvisos_, avisos_); }
    bool booDemasiadosErroresGraves() const { return demasiados(lngNumMaximoErrores_, graves_); }
    bool booDemasiadosMensajes() const { return demasiados(lngNumMaximoMensajes_, mensajes_); }
    bool booCerrarFicErrores();
    bool booAbrirFicErrores();

    // The pieces a description is written in, for a field of width w.
    static QStringList DescomponerDescripcion(const QString& descripcion, qint32 w);
    // A new error entry (CORRELATIVO, CODIGO, TIPO, DESCRIPCION, REFERENCIA).
    static vb::CollectionRef colEntrada(qint32 numero, const QString& codigo, const QString& tipo,
                                        const QString& descripcion, const QString& referencia);

private:
    static bool demasiados(qint32 tope, qint32 cuenta) { return tope >= 1 && cuenta > tope; }
    // Counts the entry; False when its type is over its cap.
    bool booAceptar(const QString& tipo);
    // Writes every line of one entry to the open number.
    bool booEscribirEntrada(int numero, const vb::Collection& entrada);
    bool booAnexar(const std::vector<const vb::Collection*>& entradas, bool completa);

    qint32 lngNumMaximoAvisos_ = 2500;
    qint32 lngNumMaximoErrores_ = 1000;
    qint32 lngNumMaximoMensajes_ = 0;
    QString strCodigoErroresEjecucion_;
    QString strFicheroErrores_;
    qint32 graves_ = 0;
    qint32 avisos_ = 0;
    qint32 mensajes_ = 0;
    records::clsProcesadorFicheros formatos_;
    clsManejadorFichero canal_;
};

}  // namespace printsupport
