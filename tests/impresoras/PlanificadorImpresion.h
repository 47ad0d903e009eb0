#pragma once
// A print scheduler of the test's own: cupsd started as a child process,
// listening on a free port of the loopback address, with its configuration,
// spool, cache, state and logs in a temporary folder. Its queues are raw and
// print to /dev/null; it keeps every job with its document, so that a test
// reads which queue a print went to and what it printed.
//
// The process under test reaches it through CUPS_SERVER (strServidor()),
// which has to be set before anything in the process asks for printers: the
// print system keeps the server it reached first. Where cupsd or its
// commands are missing, or the scheduler does not come up, booIniciado() is
// false and strMotivo() says why, for the test's skip message.
#include "Puertos.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace testsupport {

class PlanificadorImpresion {
public:
    PlanificadorImpresion() { iniciar(); }
    ~PlanificadorImpresion() {
        if (cupsd_.state() == QProcess::NotRunning) return;
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }
    PlanificadorImpresion(const PlanificadorImpresion&) = delete;
    PlanificadorImpresion& operator=(const PlanificadorImpresion&) = delete;

    bool booIniciado() const { return !servidor_.isEmpty(); }
    QString strMotivo() const { return motivo_; }
    // "127.0.0.1:<port>", the value of CUPS_SERVER that reaches it.
    QString strServidor() const { return servidor_; }

    // lpadmin against this scheduler: "" when it did it, else what it said.
    QString strAdministrar(const QStringList& argumentos) const {
        return strOrden(QStringLiteral("/usr/sbin/lpadmin"), argumentos, nullptr);
    }
    QString strAgregarCola(const QString& cola) const {
        return strAdministrar({QStringLiteral("-p"), cola, QStringLiteral("-E"), QStringLiteral("-v"),
                               QStringLiteral("file:///dev/null")});
    }
    QString strQuitarCola(const QString& cola) const { return strAdministrar({QStringLiteral("-x"), cola}); }
    QString strPredeterminada(const QString& cola) const { return strAdministrar({QStringLiteral("-d"), cola}); }

    // The numbers of the jobs sent to a queue, in the scheduler's order,
    // whatever their state.
    QList<int> lstTrabajos(const QString& cola) const {
        QString salida;
        if (!strOrden(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                                          QStringLiteral("-o"), cola},
                      &salida)
                 .isEmpty())
            return {};
        QList<int> trabajos;
        const QRegularExpression linea(QStringLiteral("^") + QRegularExpression::escape(cola) +
                                       QStringLiteral("-(\\d+)\\s"));
        for (const QString& l : salida.split(u'\n')) {
            const auto m = linea.match(l);
            if (m.hasMatch()) trabajos << m.captured(1).toInt();
        }
        return trabajos;
    }
    // The document of a job, as the scheduler received it.
    QString strDocumento(int trabajo) const {
        return dir_.filePath(QStringLiteral("spool/d%1-001").arg(trabajo, 5, 10, QChar(u'0')));
    }

private:
    void iniciar() {
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        for (const QString& p : {cupsd, QStringLiteral("/usr/sbin/lpadmin"), QStringLiteral("/usr/bin/lpstat")})
            if (!QFileInfo(p).isExecutable()) {
                motivo_ = p + QStringLiteral(" is not installed (packages cups-daemon and cups-client)");
                return;
            }
        if (!dir_.isValid()) {
            motivo_ = QStringLiteral("no temporary folder for the scheduler");
            return;
        }
        // Run as root, the scheduler runs its helpers as another user, who
        // has to reach the folder.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                               QFile::ExeOther);
        for (const char* d : {"conf", "spool", "tmp", "cache", "state", "log"})
            QDir(dir_.path()).mkdir(QString::fromLatin1(d));
        const quint16 puerto = puertoLibre();
        const QString conf = dir_.filePath(QStringLiteral("conf/cupsd.conf"));
        const QString ficheros = dir_.filePath(QStringLiteral("conf/cups-files.conf"));
        escribir(conf, QStringLiteral("Listen 127.0.0.1:%1\n"
                                      "LogLevel warn\n"
                                      "Browsing No\n"
                                      "WebInterface No\n"
                                      "DefaultAuthType None\n"
                                      "PreserveJobHistory Yes\n"
                                      "PreserveJobFiles Yes\n"
                                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                      "<Policy default>\n"
                                      "  JobPrivateAccess all\n  JobPrivateValues none\n"
                                      "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                                      "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
                                      "</Policy>\n")
                           .arg(puerto));
        const QString d = dir_.path();
        escribir(ficheros, QStringLiteral("FileDevice Yes\n"
                                          "ServerRoot %1/conf\n"
                                          "RequestRoot %1/spool\n"
                                          "TempDir %1/tmp\n"
                                          "CacheDir %1/cache\n"
                                          "StateDir %1/state\n"
                                          "ErrorLog %1/log/error_log\n"
                                          "AccessLog %1/log/access_log\n"
                                          "PageLog %1/log/page_log\n")
                               .arg(d));
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), ficheros});
        if (!cupsd_.waitForStarted(10000)) {
            motivo_ = QStringLiteral("cupsd does not start: ") + cupsd_.errorString();
            return;
        }
        // Ready when it answers on its port; a scheduler that stops (a
        // refused configuration, a port taken meanwhile) is not waited for.
        for (QDeadlineTimer plazo(20000); !plazo.hasExpired();) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, puerto);
            if (s.waitForConnected(200)) {
                servidor_ = QStringLiteral("127.0.0.1:%1").arg(puerto);
                return;
            }
            if (cupsd_.waitForFinished(50)) break;
        }
        QFile log(dir_.filePath(QStringLiteral("log/error_log")));
        const QString dicho = (QString::fromLocal8Bit(cupsd_.readAll()) + u' ' +
                               (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString()))
                                  .trimmed();
        motivo_ = cupsd_.state() == QProcess::NotRunning
                      ? QStringLiteral("cupsd stopped with exit code %1 %2").arg(cupsd_.exitCode()).arg(dicho)
                      : QStringLiteral("cupsd does not answer on port %1 %2").arg(puerto).arg(dicho);
    }

    static void escribir(const QString& ruta, const QString& texto) {
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly)) f.write(texto.toUtf8());
    }

    // Runs a command of the print system against this scheduler: "" when it
    // ended well (its output in *salida), else what it said.
    QString strOrden(const QString& programa, const QStringList& argumentos, QString* salida) const {
        if (!booIniciado()) return QStringLiteral("the scheduler is not running");
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("CUPS_SERVER"), servidor_);
        p.setProcessEnvironment(entorno);
        p.start(programa, argumentos);
        if (!p.waitForFinished(30000)) return programa + QStringLiteral(" did not end");
        if (salida) *salida = QString::fromLocal8Bit(p.readAllStandardOutput());
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return QString();
        const QString dicho = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return dicho.isEmpty() ? programa + QStringLiteral(" failed") : dicho;
    }

    QTemporaryDir dir_;
    QProcess cupsd_;
    QString servidor_;
    QString motivo_;
};

}  // namespace testsupport
