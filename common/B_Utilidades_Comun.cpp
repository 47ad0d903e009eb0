/*
 * Resolves INI file paths, reads and writes their values, launches programs, passes on a Tab key
 * and adds the version to window titles. Reading and GrabarIni turn folder and file name into one
 * path through strRutaFicheroIni, while GrabarIniRuta takes a finished path. Work that may fail
 * runs as a step of a vb::Trap, and what follows the step still has to give the caller a sensible
 * result.
 */
#include "B_Utilidades_Comun.h"

#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Program.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QWidget>

namespace B_Utilidades_Comun {

using ZNG_STR::Trim;

namespace {
const QString kTituloIni = QStringLiteral("Leer INI");
bool isSep(QChar c) { return c == u'\\' || c == u'/'; }
}  // namespace

// Replaces the Windows token first and tests for an empty folder second, so an empty result from
// the token also falls back to the current folder. "C:\APP" with "a.ini" gives "C:\APP\a.ini", and
// "datos" gives "datos/a.ini".
QString strRutaFicheroIni(const QString& carpeta, const QString& fichero) {
    QString c = carpeta;
    // Letter case and outer spaces are ignored, but the token must be the whole folder text; with
    // a subfolder after it, it is left as it is.
    if (Trim(c.toUpper()) == u"($WINDIR)") c = strCarpetaWindows();
    if (c.isEmpty()) c = QDir::currentPath();
    if (!c.isEmpty() && !isSep(c.back())) {
        // The separator the folder already uses, "/" when it has none.
        const qsizetype p = std::max(c.lastIndexOf(u'\\'), c.lastIndexOf(u'/'));
        c += p >= 0 ? c.at(p) : QChar(u'/');
    }
    return Trim(Trim(c) + Trim(fichero));
}

QString strCarpetaWindows() {
    const QString carpeta = platform::Folders::windows();
    return strRecortarBuffer(carpeta, qint32(carpeta.size()));
}

QString strRecortarBuffer(const QString& buffer, qint32 longitud) {
    // Needed because QString::left returns the whole text for a negative length. A length beyond
    // the end simply gives all of it.
    if (longitud <= 0) return QString();
    return buffer.left(longitud);
}

QString strLeerIni(const QString& carpeta, const QString& fichero, const QString& seccion,
                   const QString& clave, const QString& valorDefecto) {
    vb::Trap trap(kTituloIni);
    // Stays empty if the step fails; valorDefecto is only handed to getString and is not used as a
    // fallback here.
    QString resultado;
    trap.step([&] {
        QString buffer;
        const int n = platform::IniFile::getString(seccion, clave, valorDefecto, buffer, 1024,
                                                   strRutaFicheroIni(carpeta, fichero));
        resultado = strRecortarBuffer(buffer, n);
    });
    return resultado;
}

void GrabarIni(const QString& carpeta, const QString& fichero, const QString& seccion,
               const QString& clave, const QString& valor) {
    vb::Trap trap(kTituloIni);
    trap.step([&] { platform::IniFile::write(strRutaFicheroIni(carpeta, fichero), seccion, clave, valor); });
}

void GrabarIniRuta(const QString& rutaFichero, const QString& seccion, const QString& clave,
                   const QString& valor) {
    vb::Trap trap(kTituloIni);
    trap.step([&] { platform::IniFile::write(rutaFichero, seccion, clave, valor); });
}

// Returns true for a blank command line without launching anything. With booEsperar false, success
// means only that the program started; with true, it must also end normally with exit code 0.
bool booLanzarProceso(const QString& lineaComando, bool booEsperar, qint32 /*lngEstiloVentana*/) {
    vb::Trap trap(QStringLiteral("booLanzarProceso"));
    const QString linea = Trim(lineaComando);
    if (linea.isEmpty()) return true;
    trap.step([&] {
        QStringList palabras = platform::splitCommandLine(linea);
        // Catches a line whose first word is an empty pair of quotes, which would leave no program
        // to start.
        if (palabras.isEmpty() || palabras.first().isEmpty()) throw vb::Error(vb::errFileNotFound);
        const QString programa = platform::nativePath(palabras.takeFirst());
        if (!booEsperar) {
            if (!QProcess::startDetached(programa, palabras)) throw vb::Error(vb::errFileNotFound);
            return;
        }
        QProcess proceso;
        proceso.setProcessChannelMode(QProcess::ForwardedChannels);
        proceso.setInputChannelMode(QProcess::ForwardedInputChannel);
        proceso.start(programa, palabras);
        // -1 removes the time limit, so false means the program could not be started, not that it
        // was slow.
        if (!proceso.waitForStarted(-1)) throw vb::Error(vb::errFileNotFound);
        // The caller resumes only once the program has ended, whatever it takes.
        proceso.waitForFinished(-1);
        // A program that crashed or ended with a failure status did not do its work.
        if (proceso.exitStatus() == QProcess::CrashExit)
            throw vb::Error(vb::errInvalidCall,
                            QStringLiteral("El programa '") + programa + QStringLiteral("' terminó de forma anormal."));
        // Tested after the crash check because an exit code is only meaningful for a normal end.
        // Code 3 gives "... terminó con el código de salida 3." and a false result.
        if (proceso.exitCode() != 0)
            throw vb::Error(vb::errInvalidCall, QStringLiteral("El programa '") + programa +
                                                    QStringLiteral("' terminó con el código de salida ") +
                                                    QString::number(proceso.exitCode()) + u'.');
    });
    return trap.ok();
}

void EnviarTecla_Tab(qint16& KeyAscii) {
    vb::Trap trap(QStringLiteral("Error"));
    trap.step(
        [&] {
            QWidget* foco = QApplication::focusWidget();
            if (!foco) return;
            // One key-down of Tab to the focused control, as the keyboard would send it.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack.
            QCoreApplication::sendEvent(foco, &tab);
        },
        [](const vb::Error& e) {
            return e.description() + QStringLiteral("\r\nen B_Utilidades_Comun.EnviarTecla_Tab.\r\n");
        });
    // Outside the step, so the caller's key is cleared even when no control has the focus or the
    // step failed.
    KeyAscii = 0;
}

// Version 1.2 with revision 0 adds "(v1.2)", and revision 3 adds "(Test v1.2.3)". The suffix goes
// after the current title, so a second call on the same window would add it again.
void AgregarVersionTitulo(QWidget& ventana) {
    const platform::Version v = platform::programVersion();
    QString sufijo;
    if (v.revision == 0)
        sufijo = QStringLiteral("(v%1.%2)").arg(v.major).arg(v.minor);
    else
        sufijo = QStringLiteral("(Test v%1.%2.%3)").arg(v.major).arg(v.minor).arg(v.revision);
    ventana.setWindowTitle(ventana.windowTitle() + u' ' + sufijo);
}

}  // namespace B_Utilidades_Comun
