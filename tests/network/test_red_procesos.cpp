// Network users and record locks across real processes: each workstation is
// a copy of the helper program red_puesto sharing one working folder.
#include "RedFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <memory>

#include <csignal>
#include <sys/types.h>

namespace {

class Puesto {
public:
    explicit Puesto(const QString& programa) {
        proceso_.setProgram(QStringLiteral(RED_PUESTO));
        proceso_.setArguments({programa});
        proceso_.start();
        proceso_.waitForStarted(10000);
    }
    ~Puesto() {
        if (proceso_.state() != QProcess::NotRunning) {
            proceso_.closeWriteChannel();
            if (!proceso_.waitForFinished(10000)) proceso_.kill();
        }
    }
    // Sends one command and returns its answer line.
    QString Orden(const QString& orden) {
        proceso_.write((orden + u'\n').toUtf8());
        proceso_.waitForBytesWritten(5000);
        while (!proceso_.canReadLine()) {
            if (!proceso_.waitForReadyRead(10000)) return QStringLiteral("<sin respuesta>");
        }
        return QString::fromUtf8(proceso_.readLine()).trimmed();
    }
    // Ends the program at once, as a crash or kill -9 would: nothing is released.
    void Matar() {
        ::kill(pid_t(proceso_.processId()), SIGKILL);
        proceso_.waitForFinished(10000);
    }

private:
    QProcess proceso_;
};

class RedProcesos : public RedFixture {
protected:
    std::unique_ptr<Puesto> Arrancar(const QString& usuarioEsperado) {
        auto p = std::make_unique<Puesto>(programa);
        EXPECT_EQ(p->Orden(QStringLiteral("ALTA ") + usuarios), QStringLiteral("1 ") + usuarioEsperado);
        EXPECT_EQ(p->Orden(QStringLiteral("COMPARTIDO ") + bdRed), QStringLiteral("1"));
        return p;
    }
};

TEST_F(RedProcesos, DosProgramasSeNumeranYVenSusBloqueos) {
    auto a = Arrancar(QStringLiteral("Usuario_0001.TXT"));
    auto b = Arrancar(QStringLiteral("Usuario_0002.TXT"));
    EXPECT_EQ(a->Orden(QStringLiteral("BLOQUEAR RETENEDOR B11111111")), QStringLiteral("1"));
    EXPECT_EQ(b->Orden(QStringLiteral("BLOQUEAR RETENEDOR B11111111")), QStringLiteral("0 Usuario_0001.TXT"));
    EXPECT_EQ(b->Orden(QStringLiteral("BLOQUEAR RETENEDOR B22222222")), QStringLiteral("1"));
    EXPECT_EQ(a->Orden(QStringLiteral("BLOQUEAR RETENEDOR B22222222")), QStringLiteral("0 Usuario_0002.TXT"));
    EXPECT_EQ(FilasBloqueos(bdRed), (QStringList{QStringLiteral("RETENEDOR|B11111111|Usuario_0001.TXT"),
                                                 QStringLiteral("RETENEDOR|B22222222|Usuario_0002.TXT")}));

    // Exclusive access is refused while the other is connected; the refused
    // workstation is shared again and keeps working.
    EXPECT_EQ(a->Orden(QStringLiteral("EXCLUSIVO")), QStringLiteral("0"));
    EXPECT_EQ(a->Orden(QStringLiteral("BLOQUEAR PRESENTADOR -")), QStringLiteral("1"));

    // When the first ends normally, its locks and its user file go, and the
    // next start takes its number again.
    EXPECT_EQ(a->Orden(QStringLiteral("FIN")), QStringLiteral("1"));
    a.reset();
    EXPECT_EQ(FilasBloqueos(bdRed), QStringList{QStringLiteral("RETENEDOR|B22222222|Usuario_0002.TXT")});
    EXPECT_FALSE(QFileInfo::exists(usuarios + QStringLiteral("/Usuario_0001.TXT")));
    auto c = Arrancar(QStringLiteral("Usuario_0001.TXT"));
    EXPECT_EQ(b->Orden(QStringLiteral("EXCLUSIVO")), QStringLiteral("0"));
    EXPECT_EQ(c->Orden(QStringLiteral("FIN")), QStringLiteral("1"));
    c.reset();
    EXPECT_EQ(b->Orden(QStringLiteral("EXCLUSIVO")), QStringLiteral("1"));
    auto d = std::make_unique<Puesto>(programa);
    EXPECT_EQ(d->Orden(QStringLiteral("ALTA ") + usuarios), QStringLiteral("1 Usuario_0001.TXT"));
    EXPECT_EQ(d->Orden(QStringLiteral("COMPARTIDO ") + bdRed), QStringLiteral("0"));
}

TEST_F(RedProcesos, LosBloqueosDeUnProgramaMatadoSeToman) {
    auto a = Arrancar(QStringLiteral("Usuario_0001.TXT"));
    auto b = Arrancar(QStringLiteral("Usuario_0002.TXT"));
    EXPECT_EQ(a->Orden(QStringLiteral("BLOQUEAR RETENEDOR B11111111")), QStringLiteral("1"));
    EXPECT_EQ(a->Orden(QStringLiteral("BLOQUEAR PRESENTADOR -")), QStringLiteral("1"));
    EXPECT_EQ(b->Orden(QStringLiteral("BLOQUEAR RETENEDOR B11111111")), QStringLiteral("0 Usuario_0001.TXT"));

    a->Matar();
    a.reset();
    // Its user file and locks are left behind, until someone needs one of them.
    EXPECT_TRUE(QFileInfo::exists(usuarios + QStringLiteral("/Usuario_0001.TXT")));
    EXPECT_EQ(FilasBloqueos(bdRed).size(), 2);
    EXPECT_EQ(b->Orden(QStringLiteral("BLOQUEAR RETENEDOR B11111111")), QStringLiteral("1"));
    EXPECT_EQ(FilasBloqueos(bdRed), QStringList{QStringLiteral("RETENEDOR|B11111111|Usuario_0002.TXT")});
    EXPECT_FALSE(QFileInfo::exists(usuarios + QStringLiteral("/Usuario_0001.TXT")));

    // A killed program no longer keeps the others from exclusive access.
    auto c = Arrancar(QStringLiteral("Usuario_0001.TXT"));
    c->Matar();
    c.reset();
    EXPECT_EQ(b->Orden(QStringLiteral("EXCLUSIVO")), QStringLiteral("1"));
    EXPECT_TRUE(FilasBloqueos(bdRed).isEmpty());
}

}  // namespace
