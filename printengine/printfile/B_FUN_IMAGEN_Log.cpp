// Run log of the sealed documents and two small tests of the module.
#include "B_FUN_IMAGEN.h"
#include "Internos.h"
#include "clsB64.h"
#include "zng/ZNG_FIC.h"

#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "vb/Error.h"

namespace printengine::B_FUN_IMAGEN {

namespace {
// The switch is a function-local static, so it is created on first use, starts off and holds one
// value that every caller in this file shares through the reference.
bool& interruptorLog() {
    static bool activo = false;
    return activo;
}
}  // namespace

bool booLogActivo() { return interruptorLog(); }
void setBooLogActivo(bool activo) { interruptorLog() = activo; }

// While the switch is off this returns before touching colLog, so a caller's null reference stays
// null. The first line that gets through creates the collection. Type " inf " with origin "X" and
// text "hola" is stored as "[INF]:[X]:hola".
void AgregarLineaLog(const QString& texto, const QString& tipo, const QString& origen, vb::CollectionRef& colLog) {
    if (!interruptorLog()) return;
    try {
        if (!colLog) colLog = vb::Collection::create();
        colLog->Add(u'[' + tipo.trimmed().toUpper() + QStringLiteral("]:[") + origen + QStringLiteral("]:") + texto);
    } catch (const vb::Error&) {
        // A line that cannot be added is lost.
    }
}

void AgregarInfoLog(const QString& texto, const QString& origen, vb::CollectionRef& colLog) {
    AgregarLineaLog(texto, QStringLiteral("INF"), origen, colLog);
}

// The run-time mark goes into the text, so it lands after the origin: "[ERR]:[X]:[EJEC]:message".
void AgregarErrorLog(const QString& texto, const QString& origen, vb::CollectionRef& colLog, bool booEjecucion) {
    AgregarLineaLog(booEjecucion ? QStringLiteral("[EJEC]:") + texto : texto, QStringLiteral("ERR"), origen, colLog);
}

void AgregarErroresLog(const QString& origen, const vb::Collection& colErrores, vb::CollectionRef& colLog) {
    const int n = colErrores.Count();
    // These collections count from 1, so the loop runs up to and including n.
    for (int i = 1; i <= n; ++i) AgregarErrorLog(colErrores.Text(i), origen, colLog, false);
}

// The lines go to a temporary file first, which is then encoded into NAME.LOG in the program
// folder. The temporary file is deleted on success and on failure alike. A null colLog still
// produces a log, made from an empty file.
void GuardarLog(const vb::CollectionRef& colLog, const QString& strNombre) {
    const QString destino = ::ZNG_FIC::strComponerRuta(platform::Folders::program(), strNombre + QStringLiteral(".LOG"));
    const QString temporal = ::ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNV"));
    bool ok = !temporal.isEmpty();
    if (ok) {
        // A work file of the run, read back by the encoder and removed.
        platform::WorkFile f(platform::nativeTargetPath(temporal), temporal);
        ok = f.open(QIODevice::WriteOnly);
        if (ok && colLog) {
            for (const auto& e : colLog->entries()) {
                const QByteArray l = internos::lineaCp1252(e.value.toStr());
                // One short write fails the whole log, so no partial text is encoded.
                if (f.write(l) != l.size()) ok = false;
            }
        }
        // The commit has to come before the encoding, because the encoder works from the path and
        // not from f, which ends with this block.
        ok = ok && f.commit();
    }
    if (ok) {
        clsB64 b64;
        b64.booInicializarModoCorvan();
        b64.booCodificarFichero(temporal, destino, true);
    }
    ::ZNG_FIC::booBorrarFichero(temporal);
}

// The mark counts anywhere in the identifier and in any letter case, so "null:3" and "A NULL:3"
// both match.
bool booPaginaNula(const QString& strIdPagina) {
    return strIdPagina.trimmed().toUpper().contains(QStringLiteral("NULL:"));
}

bool booVersionDePruebas() { return TDQ_VERSION_PATCH > 0; }

}  // namespace printengine::B_FUN_IMAGEN
