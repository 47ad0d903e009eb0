// The print module installed for all users: a paper filing by an account that
// cannot write the program folder, then one by a second account on the same
// machine with the same temporary folder. Both print, deliver their disk copy
// and end as the main program stamps a return: exit 0, the error file read
// whole, no serious error, the success line last. The accounts are switched
// with setpriv (numeric ids, no account needs to exist); where this test
// cannot switch (not run as root, no setpriv) it is skipped with a message.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "Entorno.h"
#include "LecturaFicheroErrores.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr uint kCuentas[] = {61001, 61002};

struct Presentacion {
    uint cuenta;
    bool internet;
};
// A paper filing by each account, then an internet filing by the first.
constexpr Presentacion kPresentaciones[] = {{kCuentas[0], false}, {kCuentas[1], false}, {kCuentas[0], true}};

// Runs a program as the given account (user and group id), with its own home.
QProcess::ExitStatus ejecutarComo(uint cuenta, const QString& hogar, const QStringList& orden, int& estado,
                                  QString& salida, const QString& temporal = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"HOME"_s, hogar);
    env.remove(u"XDG_RUNTIME_DIR"_s);
    if (!temporal.isEmpty()) env.insert(u"TMPDIR"_s, temporal);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(
        QStandardPaths::findExecutable(u"setpriv"_s),
        QStringList{u"--reuid=%1"_s.arg(cuenta), u"--regid=%1"_s.arg(cuenta), u"--clear-groups"_s, u"--"_s} +
            orden);
    p.waitForFinished(180000);
    estado = p.exitCode();
    salida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus();
}

TEST(Cuentas, PaperFilingsByAccountsThatCannotWriteTheProgramFolder) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
        GTEST_SKIP() << "this test switches accounts with setpriv, which needs root";
    pmtest::Registros r;
    pmtest::Instalacion inst;
    const QString modulo = inst.ejecutable();
    ASSERT_FALSE(modulo.isEmpty());
    // The installation: the program folder belongs to root and others may
    // only read it; a temporary folder that every account shares.
    for (const QString& c : {inst.raiz(), inst.programa(), inst.raiz() + u"/_WMF"_s})
        QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // As installed, every account may read the rules database.
    QFile::setPermissions(inst.raiz() + u"/TDQ73R11.MDB"_s,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString temporal = inst.raiz() + u"/tmp"_s;
    ASSERT_TRUE(QDir().mkpath(temporal));
    ASSERT_EQ(::chmod(QFile::encodeName(temporal).constData(), 01777), 0);
    {
        int estado = -1;
        QString salida;
        if (ejecutarComo(kCuentas[0], temporal, {u"test"_s, u"-r"_s, inst.raiz() + u"/TDQ73R11.MDB"_s},
                         estado, salida) != QProcess::NormalExit ||
            estado != 0)
            GTEST_SKIP() << "another account cannot reach the test's folder " << inst.raiz().toStdString()
                         << " (a parent folder is closed to others): " << salida.toStdString();
    }
    auto reglas = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    for (const Presentacion& pr : kPresentaciones) {
        const uint cuenta = pr.cuenta;
        SCOPED_TRACE(cuenta);
        SCOPED_TRACE(pr.internet ? "internet" : "paper");
        // Each account's own work folder, as its home.
        const QString trabajo = u"cuenta%1%2"_s.arg(cuenta).arg(pr.internet ? u"-internet"_s : QString());
        inst.carpetaTrabajo(trabajo);
        QDir(inst.raiz()).mkpath(trabajo + u"/destino"_s);
        inst.escribirDatos({r.declarante1(), r.declarante8(), r.perceptor2()});
        const QString internet = inst.trabajo(u"Q73.Q73"_s);
        if (pr.internet)
            inst.escribirParametros({{u"FICHEROINTERNET"_s, internet},
                                     {u"COPIASINTERESADO"_s, u"0"_s},
                                     {u"COPIASADMINISTRACION"_s, u"0"_s}});
        else
            inst.escribirParametros({{u"UNIDAD"_s, inst.trabajo(u"destino"_s)}});
        const QByteArray carpeta = QFile::encodeName(inst.raiz() + u'/' + trabajo);
        for (const QString& f :
             QDir(inst.raiz() + u'/' + trabajo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            ASSERT_EQ(::chown(QFile::encodeName(inst.trabajo(f)).constData(), cuenta, cuenta), 0);
        ASSERT_EQ(::chown(carpeta.constData(), cuenta, cuenta), 0);
        int estado = -1;
        QString salida;
        EXPECT_EQ(ejecutarComo(cuenta, inst.raiz() + u'/' + trabajo, {modulo, inst.parametros()}, estado,
                               salida, temporal),
                  QProcess::NormalExit);
        QStringList codigos;
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            codigos << l.codigo + u' ' + l.tipo + u' ' + l.texto;
        EXPECT_EQ(estado, 0) << codigos.join(u'\n').toStdString() << salida.toStdString();
        EXPECT_TRUE(printsupport::LeerFicheroErrores(inst.errores(), *reglas).booEjecucionCorrecta())
            << codigos.join(u'\n').toStdString();
        if (pr.internet) {
            EXPECT_GT(QFileInfo(internet).size(), 0);
        } else {
            EXPECT_GT(QFileInfo(inst.trabajo(u"salida.pdf"_s)).size(), 0);
            EXPECT_TRUE(QFileInfo::exists(inst.trabajo(u"destino/RT2011"_s)));
        }
        // Nothing was written into the program folder, and the shared
        // temporary folder keeps nothing of the run.
        EXPECT_EQ(QDir(inst.programa()).entryList(QDir::Files), QStringList{u"KZMQ7311"_s});
        // (Qt keeps its own "runtime-<user>" there when no runtime folder is set.)
        QStringList quedan = QDir(temporal).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        quedan.removeIf([](const QString& n) { return n.startsWith(u"runtime-"_s); });
        EXPECT_EQ(quedan, QStringList());
    }
}

}  // namespace
