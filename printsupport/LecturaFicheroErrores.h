#pragma once
// The one reader of a print-module run's error file (layout beside
// ClsGestorErrores), for the print module's own checks and for the main
// program, which stamps returns as filed only when the run succeeded.
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"

#include <QString>
#include <vector>

namespace printsupport {

// The warning of a paper run whose declaration printed without its barcode
// page (its data too large for one page of symbols); the main program shows
// it to the user after the run.
inline const QString kCodigoAvisoSinHojaBarras = QStringLiteral("1029");

// One warning entry of the file: its code (trimmed) and its whole text, the
// pieces of its continuation lines joined as they were cut.
struct AvisoFicheroErrores {
    QString strCodigo;
    QString strTexto;
};

struct ResultadoFicheroErrores {
    // The whole file was read and every non-blank line had the layout.
    bool booLeido = false;
    // Some entry's first line has the type GRV (or GRAVE).
    bool booHayErrorGrave = false;
    // Code and type of the last entry that is not a warning (its first
    // line), trimmed.
    QString strCodigoFinal;
    QString strTipoFinal;
    // Warnings after that entry.
    qint32 lngAvisosFinales = 0;
    qint32 lngEntradas = 0;
    // Every warning entry, in file order.
    std::vector<AvisoFicheroErrores> colAvisos;
    // What went wrong while reading, for the user; empty when read whole.
    QString strFallo;

    // Read whole, no serious error, and the last entry other than warnings
    // is the run's success line (code 098, type MEN). Anything else is a
    // failed run.
    bool booEjecucionCorrecta() const;
};

// The largest error file read (larger ones are a failed run).
inline constexpr qint64 kTamanoMaximoFicheroErrores = 64ll * 1024 * 1024;

// `formatos` holds the record formats of MI_FORMATO_LOG.
ResultadoFicheroErrores LeerFicheroErrores(const QString& p_strFichero,
                                           const records::clsProcesadorFicheros& formatos);
// The same, loading MI_FORMATO_LOG from the rules database.
ResultadoFicheroErrores LeerFicheroErrores(const QString& p_strFichero, jet::Database& p_DtbReglas);

}  // namespace printsupport
