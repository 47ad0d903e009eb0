// The programs ignore the signal of a write past the user's file-size
// limit, so that the write fails with its cause (named to the user) instead
// of ending the program unannounced.
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Whether the running process `pid` ignores `senal`, from its status; empty
// while it cannot be read.
std::optional<bool> ignora(qint64 pid, int senal) {
    QFile f(u"/proc/%1/status"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("SigIgn:")) {
            bool ok = false;
            const qulonglong mascara = l.mid(7).trimmed().toULongLong(&ok, 16);
            if (ok) return (mascara >> (senal - 1)) & 1u;
        }
    return std::nullopt;
}

}  // namespace

TEST(Senal, ElProgramaPrincipalNoMuereAlPasarElLimiteDeTamano) {
    QTemporaryDir config;
    QProcess p;
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"TDQ73_CONFIG_DIR"_s, config.path());
    entorno.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(entorno);
    // Started with the signal at its default, as from a shell.
    const auto anterior = std::signal(SIGXFSZ, SIG_DFL);
    p.start(QStringLiteral(TDQ_DIST_DIR "/TDQ73_2011"), {});
    std::signal(SIGXFSZ, anterior);
    ASSERT_TRUE(p.waitForStarted());
    // The program sets it before anything else; the first reading after its
    // start-up began tells.
    std::optional<bool> visto;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 20000 && p.state() == QProcess::Running) {
        visto = ignora(p.processId(), SIGXFSZ);
        QFile cmd(u"/proc/%1/cmdline"_s.arg(p.processId()));
        if (visto && *visto) break;
        if (visto && cmd.open(QIODevice::ReadOnly) && cmd.readAll().contains("TDQ73_2011") && reloj.elapsed() > 3000)
            break;
        QThread::msleep(20);
    }
    p.kill();
    p.waitForFinished();
    ASSERT_TRUE(visto.has_value()) << "the program's status could not be read";
    EXPECT_TRUE(*visto);
}
