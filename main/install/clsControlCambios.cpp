/*
 * Runs the configured outside program and reduces its outcome to true or false. The registration
 * and the deletion notice differ just in their arguments; both go through booLanzar, which asks
 * strPrograma for the program on each call and blocks the caller until the process ends or the
 * wait runs out.
 */
#include "install/clsControlCambios.h"

#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_STR.h"
#include "jet/Database.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace install {

clsControlCambios::clsControlCambios(QString strFicheroINI) : strFicheroINI_(std::move(strFicheroINI)) {
    if (strFicheroINI_.isEmpty())
        strFicheroINI_ = ZNG_FIC::strComponerRuta(platform::Folders::program(), QStringLiteral("TDQ73_2011.INI"));
}

QString clsControlCambios::strPrograma() const {
    return ZNG_STR::Trim(
        ZNG_FINI::strLeerValorIni(strFicheroINI_, QStringLiteral("ControlCambios"), QStringLiteral("Programa"), QString()));
}

bool clsControlCambios::booLanzar(const QStringList& argumentos) {
    const QString programa = strPrograma();
    if (programa.isEmpty()) return true;  // off
    // A path, or a name in the program folder; it must be an executable file.
    QString ruta = platform::nativePath(programa);
    // A relative name is taken from the program folder, not from the current directory, which may
    // be another one.
    if (QDir::isRelativePath(ruta)) ruta = QDir(platform::Folders::program()).filePath(ruta);
    const QFileInfo info(ruta);
    if (!info.isFile() || !info.isExecutable()) return false;
    QProcess proceso;
    proceso.setProgram(info.absoluteFilePath());
    proceso.setArguments(argumentos);
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso.start();
    if (!proceso.waitForStarted()) return false;
    // With the default of 120000 the wait is two minutes. After the kill, the second wait lets the
    // process end before proceso is destroyed.
    if (!proceso.waitForFinished(intEsperaMs)) {
        proceso.kill();
        proceso.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out as well.
    return proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
}

bool clsControlCambios::booRegistrarBaseDatos(jet::Database& p_Dtb) {
    return booLanzar({QStringLiteral("REGISTRAR"), p_Dtb.path()});
}

void clsControlCambios::NotificarBorradoRetenedor(const QString& p_strNif, jet::Database& p_Dtb,
                                                  bool& p_booResultado) {
    // Also true when no program is configured.
    p_booResultado = booLanzar({QStringLiteral("BORRADO"), p_strNif, p_Dtb.path()});
}

std::function<std::unique_ptr<model::IControlCambios>()> clsControlCambios::fabrica(QString strFicheroINI) {
    // The lambda keeps its own copy of the path, so it can be called long after fabrica has
    // returned.
    return [strFicheroINI] { return std::make_unique<clsControlCambios>(strFicheroINI); };
}

}  // namespace install
