#pragma once
// A program folder of its own for each test: the built databases and the
// shipped program INI copied into a temporary folder that stands in for the
// program folder, a temporary configuration folder, a recording message
// sink, the first-run question answered "stand-alone", and modal windows
// recorded instead of run.
#include "TestSupport.h"
#include "install/ClsConfInstalacion.h"
#include "shell/Componentes.h"
#include "shell/GlobalesPrograma.h"
#include "shell/Inicio.h"
#include "shell/Mdi.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "ui/MessageSink.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

namespace pruebas {

class DialogosGuion : public install::IDialogosInstalacion {
public:
    int preguntas = 0;
    bool booRed() override {
        ++preguntas;
        return false;
    }
    bool booRutaBD(QString&) override { return false; }
};

// Where the next Programa makes its program folder (a QTemporaryDir
// template); empty: the temporary folder's default.
inline QString& plantillaCarpetaPrograma() {
    static QString plantilla;
    return plantilla;
}

struct Programa {
    testsupport::TempConfig config;
    QTemporaryDir carpeta = plantillaCarpetaPrograma().isEmpty() ? QTemporaryDir()
                                                                  : QTemporaryDir(plantillaCarpetaPrograma());
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    std::shared_ptr<DialogosGuion> dialogos = std::make_shared<DialogosGuion>();
    QStringList modales;  // objectName of every window shown modally
    QPointer<shell::Mdi> mdi;

    Programa() {
        for (const char* f : {"TDQ73R11.MDB", "TD6RKR11.MDB", "TDQ73W11.MDB", "TDQ73N11.MDB", "TDQ73W11VB.MDB"})
            testsupport::copyDist(QString::fromLatin1(f), carpeta.path());
        QFile::copy(QStringLiteral(TDQ_SOURCE_DIR "/main/app/TDQ73_2011.INI"), ini());
        QFile::setPermissions(ini(), QFile::ReadOwner | QFile::WriteOwner);
        // An installation that has run before, unless a test says otherwise.
        escribirIni(QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"), QStringLiteral("N"));
        platform::Folders::setProgram(carpeta.path());
        shell::mostrarModal() = [this](QWidget* w) { modales << w->objectName(); };
    }
    ~Programa() {
        if (mdi) {
            mdi->close();
            if (mdi) delete mdi.data();
        }
        shell::LiberarObjetosGlobales();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Folders::setProgram(QString());
        shell::mostrarModal() = nullptr;
    }

    // The working folder of a stand-alone installation: under the configuration folder.
    QString trabajo() const { return config.file(QStringLiteral("TDQ73_2011")); }
    QString ini() const { return carpeta.filePath(QStringLiteral("TDQ73_2011.INI")); }
    QString leerIni(const QString& seccion, const QString& clave) const {
        return platform::IniFile::value(ini(), seccion, clave).value_or(QStringLiteral("<ninguno>"));
    }
    void escribirIni(const QString& seccion, const QString& clave, const QString& valor) const {
        platform::IniFile::write(ini(), seccion, clave, valor);
    }
    shell::Mdi* iniciar() {
        shell::OpcionesInicio o;
        o.dialogosInstalacion = dialogos;
        mdi = shell::Main(o);
        QCoreApplication::processEvents();
        return mdi;
    }
    QStringList cajas() const { return sink.summary(); }
};

}  // namespace pruebas
