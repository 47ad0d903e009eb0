/*
 * Opens a help page in the built-in window or with the program the desktop associates with it, and
 * reports a failed look-up in a message box. Ayuda builds the file's path and lets the extension
 * choose the way; the look-up, the opening and the window are function members that the
 * constructor fills with the defaults of this code. The look-up's codes follow one rule: 32 or
 * less is an error, more is success. MostrarAyuda takes its folder from strRuta, so that must be
 * set before the call.
 */
#include "clsGestorAyuda.h"

#include "F_INTERNET.h"
#include "ZNG_FIC.h"
#include "ui/MessageSink.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace help {

namespace {

const QString kTitulo = QStringLiteral("Gestor Ayuda");

// Runs a desktop query with its arguments and answers its first line.
QString strConsultar(const QString& programa, const QStringList& argumentos) {
    // The calling thread waits here for up to five seconds. An empty answer stands for each kind
    // of failure, so callers need only test for that.
    const QString ruta = QStandardPaths::findExecutable(programa);
    if (ruta.isEmpty()) return QString();
    QProcess p;
    p.start(ruta, argumentos);
    // waitForFinished is also false when the program could not be started, so this one test covers
    // a failed start, a run that takes too long, a crash and a non-zero exit code.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The program a desktop entry starts: the first word of its Exec line.
QString strProgramaDeEntrada(const QString& entrada) {
    // The first folder that has the entry decides, and the user's own folder comes before the
    // system ones in this list. If that entry names no program the search ends there, without
    // trying the later folders.
    const QStringList carpetas = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& carpeta : carpetas) {
        const QString fichero = QDir(carpeta).filePath(entrada);
        if (!QFileInfo::exists(fichero)) continue;
        QSettings escritorio(fichero, QSettings::IniFormat);
        const QString exec = escritorio.value(QStringLiteral("Desktop Entry/Exec")).toString();
        // "viewer %U" gives "viewer", which is then looked up in the PATH; an absolute path is
        // taken as it stands, without a test that it exists.
        const QString programa = exec.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (programa.isEmpty()) return QString();
        return QFileInfo(programa).isAbsolute() ? programa : QStandardPaths::findExecutable(programa);
    }
    return QString();
}

}  // namespace

// Asks twice: first for the file's type, then for the default desktop entry of that type. A
// missing type or entry answers 31, an entry whose program can't be found 27, and success 42,
// which matters only for being above 32.
qint32 lngBuscarProgramaAsociado(const QString& p_strFichero, QString& p_strPrograma) {
    p_strPrograma.clear();
    if (!QFileInfo(p_strFichero).isFile()) return 2;
    const QString tipo = strConsultar(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"),
                                                                   p_strFichero});
    if (tipo.isEmpty()) return 31;
    const QString entrada =
        strConsultar(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), tipo});
    if (entrada.isEmpty()) return 31;
    p_strPrograma = strProgramaDeEntrada(entrada);
    return p_strPrograma.isEmpty() ? 27 : 42;
}

// Without parameters p_strFichero is a document for the desktop to open; with them it is a program
// to start. A plain path goes through fromLocalFile, so that a "#" in a file name is not read as
// the start of a bookmark.
qint32 lngAbrirConEscritorio(const QString& p_strFichero, const QString& p_strParametros) {
    if (p_strParametros.isEmpty()) {
        const QUrl url = p_strFichero.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)
                             ? QUrl(p_strFichero)
                             : QUrl::fromLocalFile(p_strFichero);
        return QDesktopServices::openUrl(url) ? 42 : 0;
    }
    return QProcess::startDetached(p_strFichero, {p_strParametros}, QDir::rootPath()) ? 42 : 0;
}

// exec runs its own event loop and returns on closing, which lets Ayuda keep the window as a local
// variable.
clsGestorAyuda::clsGestorAyuda()
    : buscarPrograma(lngBuscarProgramaAsociado),
      abrir(lngAbrirConEscritorio),
      mostrarVentana([](F_INTERNET& ventana) {
          ventana.setWindowState(ventana.windowState() | Qt::WindowMaximized);
          ventana.exec();
      }) {}

QString clsGestorAyuda::strTextoError(qint32 p_lngCodigo) {
    switch (p_lngCodigo) {
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Path not found");
    case 5: return QStringLiteral("Access denied");
    case 8: return QStringLiteral("Out of memory");
    case 11: return QStringLiteral("Invalid EXE file or error in EXE image");
    case 26: return QStringLiteral("A sharing violation occurred");
    case 27: return QStringLiteral("Incomplete or invalid file association");
    case 28: return QStringLiteral("DDE Time out");
    case 29: return QStringLiteral("DDE transaction failed");
    case 30: return QStringLiteral("DDE busy");
    case 31: return QStringLiteral("No association for file extension");
    case 32: return QStringLiteral("DLL not found");
    default: return QStringLiteral("Unknown error");
    }
}

// With no opener set the answer is 0, which lies in the error range.
qint32 clsGestorAyuda::lngEjecutarFichero(const QString& strFichero, const QString& strParametros) {
    return abrir ? abrir(strFichero, strParametros) : 0;
}

vb::Variant clsGestorAyuda::Ayuda(QString p_strRuta, QString p_strNombre, QString p_strIdioma,
                                  const QString& p_strMarcador, const QString& p_strExtenFichero) {
    try {
        QString fichero = ZNG_FIC::strComponerRuta(p_strRuta, p_strNombre);
        // Page "Intro", language "C" and extension "HTML" give a file name of "Intro_C.HTML".
        fichero += QLatin1Char('_') + p_strIdioma + QLatin1Char('.') + p_strExtenFichero;

        if (p_strExtenFichero == u"HTML" || p_strExtenFichero == u"HTM") {
            F_INTERNET ventana;
            ventana.strIdioma = p_strIdioma;
            // The "#" is added even when the bookmark is empty. Language and address must both be
            // in place before mostrarVentana runs, since the window reads them when shown.
            ventana.strURL = fichero + QLatin1Char('#') + p_strMarcador;
            if (mostrarVentana) mostrarVentana(ventana);
            return vb::Variant();
        }

        QString programa;
        // A missing look-up counts as 31, no association.
        const qint32 resultado = buscarPrograma ? buscarPrograma(fichero, programa) : 31;
        if (resultado <= 32) {
            ui::msgBox(strTextoError(resultado), ui::Icon::None, ui::Buttons::Ok, std::nullopt, kTitulo);
            return vb::Variant();
        }
        const QString nombre = ZNG_FIC::strExtraerNombreFichero(programa).toUpper();
        if (nombre.contains(QStringLiteral("IEXPLORE"))) {
            // With a bookmark the program itself is started and gets the address as its argument;
            // a bookmark of blanks counts as none, and the file is then opened through the
            // desktop.
            if (!p_strMarcador.trimmed().isEmpty())
                lngEjecutarFichero(programa, fichero + QLatin1Char('#') + p_strMarcador);
            else
                lngEjecutarFichero(fichero, QString());
        } else {
            // A local address: "file:///" and the path without its root.
            const QString absoluta = QFileInfo(fichero).absoluteFilePath();
            lngEjecutarFichero(QStringLiteral("file:///") +
                                   (absoluta.startsWith(QLatin1Char('/')) ? absoluta.mid(1) : absoluta),
                               QString());
        }
    } catch (const std::exception& e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Icon::Information, ui::Buttons::Ok, kTitulo);
    }
    return vb::Variant();
}

void clsGestorAyuda::MostrarAyuda(const QString& p_strNombre, const QString& p_strIdioma,
                                  const QString& p_strMarcador, const QString& p_strExtenFichero) {
    // Ayuda handles standard exceptions itself; whatever else is thrown stops here, so a failing
    // help page does not disturb the command that asked for it.
    try {
        Ayuda(strRuta, p_strNombre, p_strIdioma, p_strMarcador, p_strExtenFichero);
    } catch (...) {
    }
}

}  // namespace help
