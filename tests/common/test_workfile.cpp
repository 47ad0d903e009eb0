// platform::WorkFile: the target replaced only once complete, a failed or
// cancelled write leaving it as it was and nothing of its own behind; the
// work copy of ZNG_FIC answering as the copy that waits for the disk.
#include "CommonTestHelpers.h"
#include "TestSupport.h"
#include "ZNG_FIC.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/WorkFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <thread>
#include <functional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using commontest::Boxes;

namespace {
void escribir(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

// Names in the folder: the target alone once the work file is done.
QStringList nombres(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Writes beyond this process's file-size limit fail (EFBIG), as on a full disk.
struct LimiteTamano {
    rlimit antes{};
    void (*senal)(int) = nullptr;
    explicit LimiteTamano(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &antes);
        senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = antes;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteTamano() {
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, senal);
    }
};
}  // namespace

TEST(WorkFile, TheTargetChangesOnlyAtTheCommitAndNothingElseStays) {
    QTemporaryDir dir;
    const QString destino = dir.filePath(u"KZMQ7311.TXT"_s);
    escribir(destino, "antes\r\n");
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QFileDevice::Permissions permisos = QFile::permissions(destino);
    {
        platform::SaveFile::setSoloConNombre(true);
        platform::WorkFile f(destino);
        EXPECT_EQ(f.fileName(), destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        platform::SaveFile::setSoloConNombre(false);
        EXPECT_EQ(f.write("DOC linea 1\r\n"), 13);
        EXPECT_EQ(f.write(QByteArray(200000, 'x')), 200000);
        ASSERT_TRUE(f.flush());
        // Written so far, but the target is still the old file, beside the
        // work file (named here as on a share without unnamed files).
        EXPECT_EQ(testsupport::readAll(destino), QByteArray("antes\r\n"));
        EXPECT_EQ(nombres(dir).size(), 2);
        EXPECT_TRUE(f.commit());
        EXPECT_FALSE(f.isOpen());
    }
    EXPECT_EQ(testsupport::readAll(destino), QByteArray("DOC linea 1\r\n") + QByteArray(200000, 'x'));
    EXPECT_EQ(nombres(dir), QStringList{u"KZMQ7311.TXT"_s});
    // The replaced file keeps the target's permissions.
    EXPECT_EQ(QFile::permissions(destino), permisos);
    EXPECT_FALSE(permisos & QFileDevice::ReadOther);

    // A new target appears whole.
    const QString nuevo = dir.filePath(u"NUEVO.TXT"_s);
    platform::WorkFile g(nuevo);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("uno\r\n");
    EXPECT_FALSE(QFileInfo::exists(nuevo));
    EXPECT_TRUE(g.commit());
    EXPECT_EQ(testsupport::readAll(nuevo), QByteArray("uno\r\n"));
}

// What a run killed before its commit leaves is known by its name as the
// work file of its target; no other name is taken for one.
TEST(WorkFile, TheWorkNameTellsItsTarget) {
    QTemporaryDir dir;
    platform::SaveFile::setSoloConNombre(true);
    platform::WorkFile f(dir.filePath(u"TDQ73W11.MDB"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    platform::SaveFile::setSoloConNombre(false);
    const QStringList abiertos = nombres(dir);
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(platform::WorkFile::strDestinoDeTemporal(abiertos.first()), u"TDQ73W11.MDB"_s);
    f.cancelWriting();
    f.commit();
    EXPECT_TRUE(nombres(dir).isEmpty());
    for (const char* otro : {"TDQ73W11.MDB", "TDQ73W11.MDB.old", "TDQ73W11.MDB.a1b2c3", ".tdq~a1b2c~TDQ73W11.MDB",
                             ".tdq~a1b2c3TDQ73W11.MDB", ".tdq~a1b-c3~TDQ73W11.MDB", "tdq~a1b2c3~TDQ73W11.MDB",
                             ".tdq~a1b2\u00f1c~TDQ73W11.MDB"})
        EXPECT_EQ(platform::WorkFile::strDestinoDeTemporal(QString::fromUtf8(otro)), QString()) << otro;
    EXPECT_EQ(platform::WorkFile::strDestinoDeTemporal(u".tdq~Zx81aa~A.B"_s), u"A.B"_s);
}

TEST(WorkFile, AFailedWriteACancelOrNoCommitLeaveTheTargetAsItWas) {
    struct Caso {
        const char* nombre;
        std::function<bool(platform::WorkFile&)> escribir;  // true: the commit is asked
        bool errorTexto;  // the failure names its cause
    };
    const std::vector<Caso> casos = {
        {"a write beyond the file-size limit",
         [](platform::WorkFile& f) {
             LimiteTamano limite(4096);
             f.write(QByteArray(100000, 'x'));
             f.flush();
             return true;
         },
         true},
        {"cancelled after writing",
         [](platform::WorkFile& f) {
             f.write("nuevo");
             f.cancelWriting();
             EXPECT_EQ(f.write("mas"), -1);
             return true;
         },
         true},
        {"destroyed without its commit",
         [](platform::WorkFile& f) {
             f.write("nuevo");
             return false;
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        const QString destino = dir.filePath(u"ZNVERR.TXT"_s);
        escribir(destino, "intacto");
        {
            platform::WorkFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            if (c.escribir(f)) {
                EXPECT_FALSE(f.commit());
                if (c.errorTexto) {
                    EXPECT_FALSE(f.errorString().isEmpty());
                }
            }
        }
        EXPECT_EQ(testsupport::readAll(destino), QByteArray("intacto"));
        EXPECT_EQ(nombres(dir), QStringList{u"ZNVERR.TXT"_s});
    }

    // A folder that does not exist: the open fails.
    QTemporaryDir dir;
    platform::WorkFile f(dir.filePath(u"no/existe.txt"_s));
    EXPECT_FALSE(f.open(QIODevice::WriteOnly));
    EXPECT_FALSE(f.commit());
    EXPECT_FALSE(f.open(QIODevice::ReadOnly));
}

// A link at the target's name, also one that points at no file yet, is
// never written through by a copy: in a folder that other users can change
// the copy is refused with a box that names the link; in the user's own
// folder the link itself is replaced. Nothing is written where it points.
TEST(ZNG_FIC, ACopyDoesNotWriteThroughALinkAtItsTarget) {
    using Copia = bool (*)(const QString&, const QString&);
    const std::pair<const char*, Copia> copias[] = {{"booCopiarFichero", &ZNG_FIC::booCopiarFichero},
                                                   {"booCopiarFicheroTrabajo", &ZNG_FIC::booCopiarFicheroTrabajo},
                                                   {"booReemplazarFichero", &ZNG_FIC::booReemplazarFichero}};
    for (const auto& [nombre, copiar] : copias) {
        for (const bool existe : {true, false}) {
            for (const bool compartida : {true, false}) {
                SCOPED_TRACE(std::string(nombre) + (existe ? " to a file" : " to no file") +
                             (compartida ? " in a shared folder" : " in an own folder"));
                Boxes boxes;
                QTemporaryDir dir;
                QDir().mkpath(dir.filePath(u"compartida"_s));
                QDir().mkpath(dir.filePath(u"ajena"_s));
                if (compartida)
                    QFile::setPermissions(dir.filePath(u"compartida"_s), QFileDevice::Permissions(0x7777));
                const QString origen = dir.filePath(u"origen.txt"_s);
                const QString ajeno = dir.filePath(u"ajena/suyo.txt"_s);
                const QString destino = dir.filePath(u"compartida/TDQ73W111.BAK"_s);
                escribir(origen, "nuevo");
                if (existe) escribir(ajeno, "suyo");
                ASSERT_TRUE(QFile::link(ajeno, destino));
                EXPECT_EQ(copiar(origen, destino), !compartida);
                EXPECT_EQ(QFileInfo::exists(ajeno), existe);
                if (existe) {
                    EXPECT_EQ(testsupport::readAll(ajeno), QByteArray("suyo"));
                }
                EXPECT_EQ(QFileInfo(destino).isSymLink(), compartida);
                EXPECT_EQ(QDir(dir.filePath(u"compartida"_s)).entryList(QDir::Files | QDir::Hidden | QDir::System),
                          QStringList{u"TDQ73W111.BAK"_s});
                if (compartida) {
                    ASSERT_EQ(boxes.count(), 1);
                    EXPECT_EQ(boxes.text(), u"Origen: "_s + origen + u"\r\nDestino: "_s + destino +
                                                u"\r\nError: "_s +
                                                platform::strCausa(platform::Causa::Enlace, destino));
                } else {
                    EXPECT_EQ(boxes.count(), 0);
                    EXPECT_EQ(testsupport::readAll(destino), QByteArray("nuevo"));
                }
            }
        }
    }
}

// Both copies answer alike: the copy, and the failure with its box.
TEST(ZNG_FIC, TheWorkCopyAnswersAsTheCopyThatWaitsForTheDisk) {
    using Copia = bool (*)(const QString&, const QString&);
    const std::pair<const char*, Copia> copias[] = {{"booCopiarFichero", &ZNG_FIC::booCopiarFichero},
                                                   {"booCopiarFicheroTrabajo", &ZNG_FIC::booCopiarFicheroTrabajo}};
    for (const auto& [nombre, copiar] : copias) {
        SCOPED_TRACE(nombre);
        Boxes boxes;
        QTemporaryDir dir;
        const QString origen = dir.filePath(u"ZNVDAT.TXT"_s), destino = dir.filePath(u"copia.txt"_s);
        escribir(origen, QByteArray(150000, 'd') + "\r\n");
        escribir(destino, "antes");
        EXPECT_TRUE(copiar(origen, destino));
        EXPECT_EQ(testsupport::readAll(destino), QByteArray(150000, 'd') + "\r\n");
        EXPECT_EQ(boxes.count(), 0);
        // A source too large for the file-size limit: the target stays whole.
        escribir(destino, "antes");
        {
            LimiteTamano limite(100000);
            EXPECT_FALSE(copiar(origen, destino));
        }
        EXPECT_EQ(testsupport::readAll(destino), QByteArray("antes"));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.title(), u"Funciones generales de ficheros:booCopiarFichero"_s);
        EXPECT_TRUE(boxes.text().startsWith(u"Origen: "_s + origen + u"\r\nDestino: "_s + destino + u"\r\nError: "_s));
        // The error names the target and why it could not be written.
        EXPECT_EQ(boxes.text(), u"Origen: "_s + origen + u"\r\nDestino: "_s + destino + u"\r\nError: "_s +
                                    platform::strCausa(platform::Causa::LimiteTamano, destino));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        // A missing source: the same box.
        EXPECT_FALSE(copiar(dir.filePath(u"falta.txt"_s), destino));
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_EQ(boxes.text(1), u"Origen: "_s + dir.filePath(u"falta.txt"_s) + u"\r\nDestino: "_s + destino +
                                     u"\r\nError: "_s + vb::Error(53).description());
    }
}

// A fellow user of a shared folder swaps a link to her victim in and out of
// the copy's target name as fast as she can (an exchange of two names needs
// no privilege): no copy of many is ever written through it.
TEST(ZNG_FIC, ACopyIsNeverWrittenThroughALinkSwappedInDuringIt) {
    Boxes boxes;
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(u"compartida"_s);
    QDir().mkpath(carpeta);
    const QString victima = dir.filePath(u"victima.txt"_s), origen = dir.filePath(u"origen.txt"_s);
    escribir(victima, "intacto");
    escribir(origen, QByteArray(5000, 'n'));
    const QString destino = carpeta + u"/ZNVDAT.TXT"_s, enlace = carpeta + u"/enlace"_s;
    ASSERT_TRUE(QFile::link(victima, enlace));
    escribir(destino, "antes");
    std::atomic<bool> seguir{true};
    std::atomic<long> cambios{0};
    std::thread intercambio([&] {
        const QByteArray a = QFile::encodeName(destino), b = QFile::encodeName(enlace);
        while (seguir)
            if (::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), 2 /*RENAME_EXCHANGE*/) == 0)
                ++cambios;
    });
    for (int i = 0; i < 2000; ++i) ZNG_FIC::booCopiarFichero(origen, destino);
    seguir = false;
    intercambio.join();
    EXPECT_GT(cambios.load(), 0);
    EXPECT_EQ(testsupport::readAll(victima), QByteArray("intacto"));
}
