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

void escritorioPropio(const PeticionEscritorio& p) {
    // The desktop takes a location, not a command line: quotes and parameters
    // have no meaning to it, the path goes as it is.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(platform::nativePath(p.strRuta))))
        throw vb::Error(vb::errFileNotFound, QStringLiteral("No se pudo abrir '") + p.strRuta + QStringLiteral("'."));
}

FuncionEscritorio& funcion() {
    static FuncionEscritorio f = escritorioPropio;
    return f;
}

}  // namespace

FuncionEscritorio setFuncionEscritorio(FuncionEscritorio f) {
    FuncionEscritorio anterior = funcion();
    funcion() = f ? std::move(f) : FuncionEscritorio(escritorioPropio);
    return anterior;
}

bool booLanzarProceso(const QString& strComando, qint32 /*intEstilo*/, bool booEsperar, QString& strError) {
    strError.clear();
    const QString linea = strComando.trimmed();
    if (linea.isEmpty()) return true;
    QStringList palabras = platform::splitCommandLine(linea);
    const QString programa = palabras.isEmpty() ? QString() : platform::nativePath(palabras.takeFirst());
    bool ok = false;
    if (!programa.isEmpty()) {
        if (booEsperar) {
            QProcess proceso;
            proceso.setProcessChannelMode(QProcess::ForwardedChannels);
            proceso.start(programa, palabras);
            ok = proceso.waitForStarted(-1);
            // The caller resumes only once the program has ended, however long it takes.
            if (ok) proceso.waitForFinished(-1);
        } else {
            ok = QProcess::startDetached(programa, palabras);
        }
    }
    if (ok) return true;
    strError = QStringLiteral("Archivo no encontrado: '") + programa + u'\'';
    ui::msgBox(strError, ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("booLanzarProceso"));
    return false;
}

bool booAbrirConProgramaAsociado(QWidget* /*p_Propietario*/, const QString& strDocumento, QString& strParametros,
                                 QString& strCarpetaTrabajo) {
    try {
        funcion()({QStringLiteral("open"), strDocumento, strParametros, strCarpetaTrabajo});
    } catch (const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok,
                   QStringLiteral("Abrir con programa asociado"));
        return false;
    }
    return true;
}

void ExplorarCarpeta(QWidget* /*p_Propietario*/, const QString& strCarpeta) {
    try {
        funcion()({QStringLiteral("explore"), strCarpeta, QString(), QString()});
    } catch (const vb::Error& e) {
        ui::msgBox(e.description());
    }
}

}  // namespace general::B_API
