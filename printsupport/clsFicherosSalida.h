#pragma once
// Puts the disk output of a paper filing where the user wants it: into a
// folder (asked with F_SELECDIRECT when the caller names none) or, for the
// legacy destinations A: and B:, onto a diskette of at most 1,400,000 bytes,
// under the caller's output name or the first free numbered one
// (<name>E000001 ... <name>E004999). The copy is written as every file is
// (platform::SaveFile): whole or not at all, never through a link at its
// name; with a batch (Lote) it takes its name only when the run that made it
// confirms the batch.
#include "ClsGestorErrores.h"
#include "clsGestorMensajes.h"
#include "clsGestorProgreso.h"
#include "vb/Collection.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class LoteSalidas;
}

namespace printsupport {

class F_SELECDIRECT;

class clsFicherosSalida {
public:
    std::shared_ptr<clsGestorMensajes> GestorMensajes;
    std::shared_ptr<clsGestorProgreso> GestorProgreso;
    std::shared_ptr<ClsGestorErrores> GestorErrores;
    QString strFicheroDisco;
    QString strFicheroSalida;
    QString strRutaSoporte;
    qint16 intFicheroDisco = 0;
    QString strIdioma;
    bool BooAceptar = false;
    // The batch of the run's outputs the copy goes into (null: the copy takes
    // its name at once).
    platform::LoteSalidas* Lote = nullptr;
    // Why the last copy failed, naming its target, in the user's language
    // ("" while none failed).
    QString strFallo;

    // p_colErrores: where the serious error 308 goes; null: the error file.
    // True when no error occurred (a cancelled dialog is no error).
    bool booMostrar(const QString& p_strUnidad, vb::Collection* p_colErrores, bool p_booBuscarNombre);

    // How the folder dialog is shown (modally by default); tests answer it.
    using MostrarDialogo = std::function<void(F_SELECDIRECT&)>;
    static MostrarDialogo setMostrarDialogo(MostrarDialogo m);

    // Copies whole onto the target, into p_Lote when given. Raises vb::Error
    // 53 (no source), 76 (no target folder), 61 (disk full) or 75 (any other
    // refusal: a read-only folder, a link in a shared folder, the size
    // limit), each but 53 with the cause naming the target as its text.
    static void CopiarEntero(const QString& origen, const QString& destino, platform::LoteSalidas* p_Lote = nullptr);
    // The folder the copy goes to for a non-empty parameter UNIDAD: the text
    // trimmed, a single letter taken as that drive ("a" is "A:").
    static QString strCarpetaDeUnidad(const QString& p_strUnidad);

    static constexpr qint64 kTamanoDisquete = 1400000;

private:
    bool booGenerarFicheros(const QString& destino, qint64 tamano, bool numerar, vb::Collection* errores);
    bool booNuevoDisco(const QString& destino);
    static bool booExisteRuta(const QString& ruta);
    QString strTexto(const QString& codigo, const QString& tipo) const;
};

}  // namespace printsupport
