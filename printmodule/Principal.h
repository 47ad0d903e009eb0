#pragma once
// The print module's entry routine and the small routines the whole module
// shares: a guarded copy, two append routines and the recording of a serious
// error in the error file.
#include <QString>
#include <memory>

namespace printsupport {
class clsGestorProgreso;
}

namespace printmodule {

class clsPresentacion;

namespace Principal {

// One filing run: regional check, rules database (TDQ73R11.MDB of the parent
// folder of p_strCarpetaPrograma, opened shared and read-only), the run, the
// release. Answers the exit status: 0 only when the run recorded no failure;
// every failure leaves a serious-error line in the run's error file.
// p_Progreso: the progress manager of the run (null: the progress window).
int Main(const QString& p_strLineaComandos, const QString& p_strCarpetaPrograma,
         std::shared_ptr<printsupport::clsGestorProgreso> p_Progreso = nullptr);

// Copies the source onto the target when the two paths differ; equal paths
// copy nothing and answer True. The copy is a diagnostic one: replaced once
// complete, without waiting for the disk. False when the copy failed (the copy's own
// box) or a run-time failure reached this routine (box "Realizar Copia").
bool booRealizarCopia(const QString& p_strOrigen, const QString& p_strDestino);
// Appends the source's text without its final line break (two characters) to
// the target as one line; box "Agregar Fichero" on failure.
bool booAgregarContenidoFichero(const QString& p_strOrigen, const QString& p_strDestino);
// Appends the text and a line break to the target, creating it when missing;
// box "Agregar Registro " on failure.
bool booAgregarRegistro(const QString& p_strDestino, const QString& p_strTexto);
// Writes one serious-error line: the number of declarations read so far (or
// p_lngDeclaracion when given), the message of the code (type "GRV", the
// run's language) and the detail when the detail is not blank
// (strTextoConDetalle). Box "Fichero Error Grave" on failure.
void RegistrarErrorGrave(clsPresentacion& p_Presentacion, const QString& p_strCodigo,
                         const QString& p_strReferencia, QString& p_strDetalle, qint32 p_lngDeclaracion = -1);
// A message followed by its detail: ": " between them, or a blank when the
// message already ends with ":"; the message alone when the detail is blank.
QString strTextoConDetalle(const QString& p_strTexto, const QString& p_strDetalle);

// A serious-error line for a failure found before the error manager could be
// set up (no rules database): written in the shipped layout of the error
// file, in append mode. The path is the parameter file's error-file entry.
void RegistrarFalloArranque(const QString& p_strFicheroParametros, const QString& p_strTexto);

}  // namespace Principal
}  // namespace printmodule
