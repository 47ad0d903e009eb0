/*
 * Starts programs and opens documents or folders through the desktop, telling the user in a
 * message box when that fails. Both routes go through replaceable functions held for the whole
 * process, so a caller can put its own in place of QProcess and QDesktopServices. A command line
 * is split into program and arguments and then takes the same path as a program given directly.
 * Desktop failures travel as vb::Error up to the public functions, which turn them into a box.
 */
#include "B_API.h"

#include "platform/Folders.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace general::B_API {

namespace {

bool escritorioPropio(const PeticionEscritorio& p) {
    // The desktop takes a location, not a command line: quotes and parameters
    // have no meaning to it, the path goes as it is.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(platform::nativePath(p.strRuta)));
}

// Returned by reference so that the setter can replace it. A static inside a function is made at
// first use, so the built-in one is in place whenever this is called.
FuncionEscritorio& funcion() {
    static FuncionEscritorio f = escritorioPropio;
    return f;
}

FuncionTextoNoAbierto& textoNoAbierto() {
    static FuncionTextoNoAbierto f;
    return f;
}

// Hands the request to the desktop; raises the "could not open" text when the
// desktop could not open it.
void pedirAlEscritorio(const PeticionEscritorio& p) {
    if (funcion()(p)) return;
    // The installed text function is asked first; if there is none, or it returns an empty text,
    // the fixed sentence with the path is used.
    QString texto = textoNoAbierto() ? textoNoAbierto()(p.strRuta) : QString();
    if (texto.isEmpty()) texto = QStringLiteral("No se pudo abrir '") + p.strRuta + QStringLiteral("'.");
    throw vb::Error(vb::errFileNotFound, texto);
}

// The result tells only whether the program started. When waiting, its exit code is not looked at,
// so a program that ends with an error still gives true.
bool lanzamientoPropio(const QString& programa, const QStringList& argumentos, bool esperar) {
    if (!esperar) return QProcess::startDetached(programa, argumentos);
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso.start(programa, argumentos);
    if (!proceso.waitForStarted(-1)) return false;
    // The caller resumes only once the program has ended, however long it takes.
    proceso.waitForFinished(-1);
    return true;
}

FuncionLanzar& lanzador() {
    static FuncionLanzar f = lanzamientoPropio;
    return f;
}

}  // namespace

// An empty function is kept as it is and brings the fixed sentence back. The previous one is
// returned so that the caller can restore it.
FuncionTextoNoAbierto setTextoNoAbierto(FuncionTextoNoAbierto f) {
    FuncionTextoNoAbierto anterior = textoNoAbierto();
    textoNoAbierto() = std::move(f);
    return anterior;
}

// An empty function restores the built-in launcher, so the stored one can always be called without
// a check.
FuncionLanzar setFuncionLanzar(FuncionLanzar f) {
    FuncionLanzar anterior = lanzador();
    lanzador() = f ? std::move(f) : FuncionLanzar(lanzamientoPropio);
    return anterior;
}

FuncionEscritorio setFuncionEscritorio(FuncionEscritorio f) {
    FuncionEscritorio anterior = funcion();
    funcion() = f ? std::move(f) : FuncionEscritorio(escritorioPropio);
    return anterior;
}

bool booLanzarProceso(const QString& strComando, qint32 intEstilo, bool booEsperar, QString& strError) {
    strError.clear();
    const QString linea = strComando.trimmed();
    // A blank command counts as success and starts nothing.
    if (linea.isEmpty()) return true;
    QStringList palabras = platform::splitCommandLine(linea);
    const QString programa = palabras.isEmpty() ? QString() : palabras.takeFirst();
    return booLanzarPrograma(programa, palabras, intEstilo, booEsperar, strError);
}

bool booLanzarPrograma(const QString& strPrograma, const QStringList& colArgumentos, qint32 /*intEstilo*/,
                       bool booEsperar, QString& strError) {
    strError.clear();
    const QString programa = strPrograma.isEmpty() ? QString() : platform::nativePath(strPrograma);
    // An empty name never reaches the launcher and is reported like a program that could not be
    // started.
    if (!programa.isEmpty() && lanzador()(programa, colArgumentos, booEsperar)) return true;
    strError = QStringLiteral("Archivo no encontrado: '") + programa + u'\'';
    ui::msgBox(strError, ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("booLanzarProceso"));
    return false;
}

bool booAbrirConProgramaAsociado(QWidget* /*p_Propietario*/, const QString& strDocumento, QString& strParametros,
                                 QString& strCarpetaTrabajo) {
    try {
        // The built-in desktop function uses only the path; the verb, parameters and folder matter
        // to a replacement. The two reference arguments are read here, not changed.
        pedirAlEscritorio({QStringLiteral("open"), strDocumento, strParametros, strCarpetaTrabajo});
    } catch (const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok,
                   QStringLiteral("Abrir con programa asociado"));
        return false;
    }
    return true;
}

// Nothing is returned, so the box is the only sign of a failure.
void ExplorarCarpeta(QWidget* /*p_Propietario*/, const QString& strCarpeta) {
    try {
        pedirAlEscritorio({QStringLiteral("explore"), strCarpeta, QString(), QString()});
    } catch (const vb::Error& e) {
        ui::msgBox(e.description());
    }
}

}  // namespace general::B_API
