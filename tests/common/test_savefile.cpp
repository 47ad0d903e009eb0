// platform::SaveFile, the one way a file is written: whole or not at all,
// never through a link, every failure named with its cause.
#include "CommonTestHelpers.h"
#include "DiscoPequeno.h"
#include "LimiteFichero.h"
#include "TestSupport.h"
#include "platform/SaveFile.h"
#include "ui/Idioma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::Causa;
using platform::SaveFile;

namespace {

void ponerFichero(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

// Every name in the folder, hidden ones too.
QStringList entradas(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool enlazarA(const QString& destino, const QString& enlace) {
    return ::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(enlace).constData()) == 0;
}

// Writes `contenido` into `ruta` as one write and commits.
bool grabarTodo(SaveFile& f, const QByteArray& contenido) {
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(contenido) != contenido.size()) {
        f.commit();
        return false;
    }
    return f.commit();
}

struct SinSimulacion {
    ~SinSimulacion() {
        SaveFile::QuitarSimulacion();
        SaveFile::setObservador({});
        SaveFile::setSoloConNombre(false);
    }
};

const QByteArray kViejo = "contenido anterior\r\n";
const QByteArray kPequeno = QByteArray(900, 'p');
const QByteArray kGrande = QByteArray(300000, 'g');

}  // namespace

// A failure of any step, of a small content and of a large one, leaves the
// old file whole and no work file, and names the file and the cause in both
// languages.
TEST(SaveFile, EveryFailureLeavesTheOldFileWholeAndNamesItsCause) {
    struct Caso {
        const char* nombre;
        // Prepares the failure in the folder for the target; false: cannot here.
        std::function<bool(const QString& carpeta, const QString& destino)> preparar;
        Causa causa;
        bool quedaViejo = true;  // the old file is there to be kept
        bool soloGrande = false;  // the failure needs more than the small content
    };
    const auto simular = [](SaveFile::Paso paso, int numero, qint64 tras = 0) {
        return [=](const QString&, const QString&) {
            SaveFile::Simular({paso, numero, tras, QString()});
            return true;
        };
    };
    const std::vector<Caso> casos = {
        {"full disk at the first write", simular(SaveFile::Paso::Escribir, ENOSPC), Causa::DiscoLleno},
        {"full disk past 64 KiB", simular(SaveFile::Paso::Escribir, ENOSPC, 70000), Causa::DiscoLleno, true, true},
        {"quota", simular(SaveFile::Paso::Escribir, EDQUOT), Causa::DiscoLleno},
        {"a disk error at the sync", simular(SaveFile::Paso::Sincronizar, EIO), Causa::Otra},
        {"full disk at the sync (a network share)", simular(SaveFile::Paso::Sincronizar, ENOSPC), Causa::DiscoLleno},
        {"read-only disk", simular(SaveFile::Paso::Abrir, EROFS), Causa::SoloLectura},
        {"another user's folder", simular(SaveFile::Paso::Abrir, EACCES), Causa::AccesoDenegado},
        {"the rename refused", simular(SaveFile::Paso::Renombrar, EACCES), Causa::AccesoDenegado},
        {"the size limit", simular(SaveFile::Paso::Escribir, EFBIG), Causa::LimiteTamano},
        {"a folder at the name",
         [](const QString&, const QString& destino) { return QDir().mkdir(destino); }, Causa::EsCarpeta, false},
        {"a read-only file",
         [](const QString&, const QString& destino) {
             return QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
         },
         Causa::SoloLectura},
    };
    for (const char* idioma : {"C", "E"}) {
        ui::setIdioma(QString::fromLatin1(idioma));
        for (const Caso& c : casos) {
            for (const QByteArray* contenido : {&kPequeno, &kGrande}) {
                if (c.soloGrande && contenido == &kPequeno) continue;
                SCOPED_TRACE(std::string(c.nombre) + (contenido == &kPequeno ? ", small" : ", large") + ", " + idioma);
                SinSimulacion fin;
                QTemporaryDir dir;
                const QString destino = dir.filePath(u"RT2011"_s);
                if (c.quedaViejo) ponerFichero(destino, kViejo);
                ASSERT_TRUE(c.preparar(dir.path(), destino));
                SaveFile f(destino, u"C:\\SOPORTE\\RT2011"_s);
                EXPECT_FALSE(grabarTodo(f, *contenido));
                SaveFile::QuitarSimulacion();
                EXPECT_TRUE(f.booFallo());
                EXPECT_EQ(f.causa(), c.causa);
                EXPECT_EQ(f.strFallo(), platform::strCausa(c.causa, u"C:\\SOPORTE\\RT2011"_s));
                EXPECT_FALSE(f.isOpen());
                if (c.quedaViejo) {
                    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                    EXPECT_EQ(testsupport::readAll(destino), kViejo);
                }
                EXPECT_EQ(entradas(dir.path()), QStringList{u"RT2011"_s});
            }
        }
    }
    ui::setIdioma(u"C"_s);
}

// The failures that need no simulation: a missing folder, the real size
// limit of the process, a device without room.
TEST(SaveFile, RealFailuresOfTheMachineAreNamed) {
    QTemporaryDir dir;
    {
        SaveFile f(dir.filePath(u"no/existe/ZNVDAT.TXT"_s));
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.causa(), Causa::SinCarpeta);
        EXPECT_EQ(f.strFallo(), platform::strCausa(Causa::SinCarpeta, dir.filePath(u"no/existe/ZNVDAT.TXT"_s)));
    }
    {
        // A file where the folder should be.
        ponerFichero(dir.filePath(u"fichero"_s), "x");
        SaveFile f(dir.filePath(u"fichero/ZNVDAT.TXT"_s));
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.causa(), Causa::SinCarpeta);
    }
    {
        const QString destino = dir.filePath(u"TDQ73_2011.INI"_s);
        ponerFichero(destino, kViejo);
        SaveFile f(destino);
        testsupport::LimiteFichero limite(4096);
        ASSERT_TRUE(limite.ok());
        EXPECT_FALSE(grabarTodo(f, kGrande));
        EXPECT_EQ(f.causa(), Causa::LimiteTamano);
        EXPECT_EQ(testsupport::readAll(destino), kViejo);
    }
    {
        SaveFile f(u"/dev/full"_s);
        EXPECT_FALSE(grabarTodo(f, kPequeno));
        EXPECT_EQ(f.causa(), Causa::DiscoLleno);
        SaveFile n(u"/dev/null"_s);
        EXPECT_TRUE(grabarTodo(n, kGrande));
        EXPECT_TRUE(QFileInfo(u"/dev/null"_s).exists());
    }
    QStringList esperados{u"fichero"_s, u"TDQ73_2011.INI"_s};
    esperados.sort();
    EXPECT_EQ(entradas(dir.path()), esperados);
}

TEST(SaveFile, TheTargetChangesOnlyWhenWholeAndKeepsItsPermissions) {
    for (const bool conNombre : {false, true}) {
        SCOPED_TRACE(conNombre ? "named work file" : "unnamed work file");
        SinSimulacion fin;
        SaveFile::setSoloConNombre(conNombre);
        QTemporaryDir dir;
        const QString destino = dir.filePath(u"ZNVPAR.TXT"_s);
        ponerFichero(destino, kViejo);
        QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        SaveFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(kGrande), kGrande.size());
        EXPECT_EQ(f.write("fin"), 3);
        EXPECT_TRUE(f.flush());
        EXPECT_EQ(testsupport::readAll(destino), kViejo);
        EXPECT_EQ(entradas(dir.path()).size(), conNombre ? 2 : 1);
        EXPECT_EQ(f.lngEscritos(), kGrande.size() + 3);
        EXPECT_TRUE(f.commit());
        EXPECT_EQ(testsupport::readAll(destino), kGrande + "fin");
        EXPECT_EQ(QFile::permissions(destino),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                      QFileDevice::ReadGroup);
        EXPECT_EQ(entradas(dir.path()), QStringList{u"ZNVPAR.TXT"_s});

        // A new file with the permissions asked for it.
        const QString nuevo = dir.filePath(u"TDQ73.LOG"_s);
        SaveFile g(nuevo);
        g.setPermisosNuevo(0600);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("uno");
        EXPECT_FALSE(QFileInfo::exists(nuevo));
        EXPECT_TRUE(g.commit());
        EXPECT_EQ(testsupport::readAll(nuevo), QByteArray("uno"));
        EXPECT_EQ(QFile::permissions(nuevo) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);

        // A cancel, and an object dropped unsaved, leave the file as it was.
        SaveFile h(nuevo);
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        h.write("dos");
        h.cancelWriting();
        EXPECT_EQ(h.write("tres"), -1);
        EXPECT_FALSE(h.commit());
        {
            SaveFile k(nuevo);
            ASSERT_TRUE(k.open(QIODevice::WriteOnly));
            k.write("cuatro");
        }
        EXPECT_EQ(testsupport::readAll(nuevo), QByteArray("uno"));
        QStringList esperados{u"TDQ73.LOG"_s, u"ZNVPAR.TXT"_s};
        EXPECT_EQ(entradas(dir.path()), esperados);
    }
}

// Folders and names as users give them: an apostrophe, blanks, an Ñ, a
// name as long as a name can be.
TEST(SaveFile, NamesAsUsersWriteThem) {
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(u"Declaración d'Añoña 2011  (copia)"_s);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    for (const QString& nombre : {u"Perceptores de «Peña» S.L..pdf"_s, u"ñ' ~$x"_s, QString(120, u'ñ')}) {
        SCOPED_TRACE(nombre.toStdString());
        const QString destino = carpeta + u'/' + nombre;
        for (const bool conNombre : {false, true}) {
            SinSimulacion fin;
            SaveFile::setSoloConNombre(conNombre);
            SaveFile f(destino);
            f.setEsperarDisco(false);
            EXPECT_TRUE(grabarTodo(f, kPequeno));
            EXPECT_EQ(testsupport::readAll(destino), kPequeno);
        }
        SaveFile::Simular({SaveFile::Paso::Escribir, ENOSPC, 0, QString()});
        SaveFile g(destino);
        EXPECT_FALSE(grabarTodo(g, kGrande));
        SaveFile::QuitarSimulacion();
        EXPECT_EQ(g.strFallo(), platform::strCausa(Causa::DiscoLleno, destino));
        EXPECT_EQ(testsupport::readAll(destino), kPequeno);
    }
    for (const QString& n : entradas(carpeta)) EXPECT_FALSE(SaveFile::booEsNombreTemporal(n)) << n.toStdString();
    EXPECT_EQ(entradas(carpeta).size(), 3);
}

// A link at the name: replaced as a name in the user's own folder; refused,
// with the link named, in a folder other users can change. Whatever it points
// to is never written, nor made.
TEST(SaveFile, ALinkAtTheNameIsNeverWrittenThrough) {
    struct Caso {
        const char* nombre;
        bool compartida;
        bool victimaExiste;
    };
    for (const Caso& c : {Caso{"own folder, live link", false, true}, Caso{"own folder, dangling link", false, false},
                          Caso{"shared folder, live link", true, true}, Caso{"shared folder, dangling link", true, false}}) {
        for (const bool conNombre : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (conNombre ? ", named" : ", unnamed"));
            SinSimulacion fin;
            SaveFile::setSoloConNombre(conNombre);
            QTemporaryDir dir;
            const QString carpeta = dir.filePath(u"Soporte"_s);
            QDir().mkpath(carpeta);
            QDir().mkpath(dir.filePath(u"ajena"_s));
            const QString victima = dir.filePath(u"ajena/suyo.txt"_s);
            if (c.victimaExiste) ponerFichero(victima, "de otro usuario");
            if (c.compartida) ::chmod(QFile::encodeName(carpeta).constData(), 01777);
            const QString destino = carpeta + u"/RT2011"_s;
            ASSERT_TRUE(enlazarA(victima, destino));
            SaveFile f(destino);
            const bool ok = grabarTodo(f, kPequeno);
            EXPECT_EQ(ok, !c.compartida);
            if (c.compartida) {
                EXPECT_EQ(f.causa(), Causa::Enlace);
                EXPECT_EQ(f.strFallo(), platform::strCausa(Causa::Enlace, destino));
                EXPECT_TRUE(QFileInfo(destino).isSymLink());
            } else {
                EXPECT_FALSE(QFileInfo(destino).isSymLink());
                EXPECT_EQ(testsupport::readAll(destino), kPequeno);
            }
            EXPECT_EQ(QFileInfo::exists(victima), c.victimaExiste);
            if (c.victimaExiste) {
                EXPECT_EQ(testsupport::readAll(victima), QByteArray("de otro usuario"));
            }
            EXPECT_EQ(entradas(carpeta), QStringList{u"RT2011"_s});
        }
    }
}

// A link planted between the open and the rename, and one swapped in and out
// of the name in a loop while files are written: neither is written through.
TEST(SaveFile, ALinkSwappedInDuringTheWriteIsNeverWrittenThrough) {
    {
        SinSimulacion fin;
        QTemporaryDir dir;
        const QString carpeta = dir.filePath(u"compartida"_s);
        QDir().mkpath(carpeta);
        ::chmod(QFile::encodeName(carpeta).constData(), 01777);
        const QString victima = dir.filePath(u"victima.txt"_s);
        ponerFichero(victima, "intacto");
        const QString destino = carpeta + u"/ZNVERR.TXT"_s;
        ponerFichero(destino, kViejo);
        SaveFile::setObservador([&](SaveFile::Paso paso, const QString& ruta) {
            if (paso == SaveFile::Paso::Renombrar && ruta == destino) {
                QFile::remove(destino);
                enlazarA(victima, destino);
            }
        });
        SaveFile f(destino);
        EXPECT_FALSE(grabarTodo(f, kGrande));
        EXPECT_EQ(f.causa(), Causa::Enlace);
        EXPECT_EQ(testsupport::readAll(victima), QByteArray("intacto"));
        EXPECT_EQ(entradas(carpeta), QStringList{u"ZNVERR.TXT"_s});
    }
    // The exchange of a link and a file at the name, as fast as it goes.
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(u"compartida"_s);
    QDir().mkpath(carpeta);
    const QString victima = dir.filePath(u"victima.txt"_s);
    ponerFichero(victima, "intacto");
    const QString destino = carpeta + u"/copia.txt"_s;
    const QString enlace = carpeta + u"/enlace"_s;
    ASSERT_TRUE(enlazarA(victima, enlace));
    ponerFichero(destino, kViejo);
    std::atomic<bool> seguir{true};
    std::atomic<long> cambios{0};
    std::thread intercambio([&] {
        const QByteArray a = QFile::encodeName(destino), b = QFile::encodeName(enlace);
        while (seguir)
            if (::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), 2 /*RENAME_EXCHANGE*/) == 0)
                ++cambios;
    });
    for (int i = 0; i < 2000; ++i) {
        SaveFile f(destino);
        f.setEsperarDisco(false);  // the race is the same without the wait
        grabarTodo(f, QByteArray::number(i));
    }
    seguir = false;
    intercambio.join();
    EXPECT_GT(cambios.load(), 0);
    EXPECT_EQ(testsupport::readAll(victima), QByteArray("intacto"));
    for (const QString& n : entradas(carpeta)) EXPECT_FALSE(SaveFile::booEsNombreTemporal(n)) << n.toStdString();
}

// A hard link is replaced as a name: the other name keeps the old content.
TEST(SaveFile, AHardLinkIsReplacedAsAName) {
    QTemporaryDir dir;
    const QString otro = dir.filePath(u"otro.txt"_s), destino = dir.filePath(u"ZNVMAR.TXT"_s);
    ponerFichero(otro, kViejo);
    ASSERT_EQ(::link(QFile::encodeName(otro).constData(), QFile::encodeName(destino).constData()), 0);
    SaveFile f(destino);
    EXPECT_TRUE(grabarTodo(f, kPequeno));
    EXPECT_EQ(testsupport::readAll(destino), kPequeno);
    EXPECT_EQ(testsupport::readAll(otro), kViejo);
    // Appending to a hard link is appending to a copy that takes the name.
    SaveFile g(otro);
    ASSERT_EQ(::link(QFile::encodeName(otro).constData(), QFile::encodeName(dir.filePath(u"tercero"_s)).constData()),
              0);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Append));
    g.write("mas");
    EXPECT_TRUE(g.commit());
    EXPECT_EQ(testsupport::readAll(otro), kViejo + "mas");
    EXPECT_EQ(testsupport::readAll(dir.filePath(u"tercero"_s)), kViejo);
}

// Appending adds in place; a failed append takes back what it added; a link
// at the name of a shared folder is refused.
TEST(SaveFile, AnAppendThatFailsTakesBackWhatItAdded) {
    SinSimulacion fin;
    QTemporaryDir dir;
    const QString destino = dir.filePath(u"TDQ73.LOG"_s);
    ponerFichero(destino, kViejo);
    struct stat antes {};
    ::stat(QFile::encodeName(destino).constData(), &antes);
    {
        SaveFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write("linea 1\r\n");
        EXPECT_TRUE(f.commit());
    }
    struct stat despues {};
    ::stat(QFile::encodeName(destino).constData(), &despues);
    EXPECT_EQ(antes.st_ino, despues.st_ino);
    EXPECT_EQ(testsupport::readAll(destino), kViejo + "linea 1\r\n");
    {
        SaveFile::Simular({SaveFile::Paso::Escribir, ENOSPC, 70000, QString()});
        SaveFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(kGrande);
        f.write(kGrande);
        EXPECT_FALSE(f.commit());
        EXPECT_EQ(f.causa(), Causa::DiscoLleno);
    }
    EXPECT_EQ(testsupport::readAll(destino), kViejo + "linea 1\r\n");
    // What was settled stays; a failure takes back only what came after.
    {
        SaveFile::Simular({SaveFile::Paso::Escribir, ENOSPC, 20, QString()});
        SaveFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write("linea 2\r\n");
        EXPECT_TRUE(f.booAsentar());
        f.write("la linea 3, que no cabe\r\n");
        EXPECT_FALSE(f.booAsentar());
        EXPECT_FALSE(f.commit());
        SaveFile::QuitarSimulacion();
    }
    EXPECT_EQ(testsupport::readAll(destino), kViejo + "linea 1\r\nlinea 2\r\n");
    // A new file appended to appears whole.
    {
        SaveFile::QuitarSimulacion();
        SaveFile f(dir.filePath(u"nuevo.log"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write("a");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"nuevo.log"_s)));
        EXPECT_TRUE(f.commit());
        EXPECT_EQ(testsupport::readAll(dir.filePath(u"nuevo.log"_s)), QByteArray("a"));
    }
    // A link in a shared folder.
    const QString carpeta = dir.filePath(u"compartida"_s);
    QDir().mkpath(carpeta);
    ::chmod(QFile::encodeName(carpeta).constData(), 0777);
    ASSERT_TRUE(enlazarA(destino, carpeta + u"/TDQ73.LOG"_s));
    SaveFile f(carpeta + u"/TDQ73.LOG"_s);
    EXPECT_FALSE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    EXPECT_EQ(f.causa(), Causa::Enlace);
    EXPECT_EQ(testsupport::readAll(destino), kViejo + "linea 1\r\nlinea 2\r\n");
}

// The outputs of a run take their names only when the run confirms them.
TEST(SaveFile, ABatchPutsItsOutputsInPlaceOnlyWhenConfirmed) {
    for (const bool conNombre : {false, true}) {
        SCOPED_TRACE(conNombre ? "named" : "unnamed");
        SinSimulacion fin;
        SaveFile::setSoloConNombre(conNombre);
        QTemporaryDir dir;
        const QString disco = dir.filePath(u"RT2011"_s), pdf = dir.filePath(u"RT2011.pdf"_s);
        ponerFichero(disco, kViejo);
        {
            platform::LoteSalidas lote;
            for (const QString& ruta : {disco, pdf}) {
                SaveFile f(ruta);
                f.setLote(&lote);
                EXPECT_TRUE(grabarTodo(f, kPequeno));
            }
            EXPECT_EQ(lote.lstDestinos(), (QStringList{disco, pdf}));
            EXPECT_EQ(testsupport::readAll(disco), kViejo);
            EXPECT_FALSE(QFileInfo::exists(pdf));
            // Dropped unconfirmed: a run cut short.
        }
        EXPECT_EQ(testsupport::readAll(disco), kViejo);
        EXPECT_EQ(entradas(dir.path()), QStringList{u"RT2011"_s});
        platform::LoteSalidas lote;
        for (const QString& ruta : {disco, pdf}) {
            SaveFile f(ruta);
            f.setLote(&lote);
            EXPECT_TRUE(grabarTodo(f, kGrande));
        }
        EXPECT_TRUE(lote.booConfirmar());
        EXPECT_TRUE(lote.booVacio());
        EXPECT_EQ(testsupport::readAll(disco), kGrande);
        EXPECT_EQ(testsupport::readAll(pdf), kGrande);
        EXPECT_EQ(entradas(dir.path()), (QStringList{u"RT2011"_s, u"RT2011.pdf"_s}));
    }
}

// A batch whose second target cannot take its name (a link planted in a
// shared folder) places none of them; close() gives a write up.
TEST(SaveFile, ABatchThatCannotPlaceOneOutputPlacesNone) {
    QTemporaryDir dir;
    const QString compartida = dir.filePath(u"Soporte"_s);
    QDir().mkpath(compartida);
    ::chmod(QFile::encodeName(compartida).constData(), 01777);
    const QString pdf = dir.filePath(u"salida.pdf"_s), disco = compartida + u"/RT2011"_s;
    ponerFichero(pdf, kViejo);
    ponerFichero(dir.filePath(u"victima"_s), "suyo");
    {
        platform::LoteSalidas lote;
        for (const QString& ruta : {pdf, disco}) {
            SaveFile f(ruta);
            f.setLote(&lote);
            EXPECT_TRUE(grabarTodo(f, kPequeno));
        }
        ASSERT_TRUE(enlazarA(dir.filePath(u"victima"_s), disco));
        EXPECT_FALSE(lote.booConfirmar());
        EXPECT_EQ(lote.strFallo(), platform::strCausa(Causa::Enlace, disco));
    }
    EXPECT_EQ(testsupport::readAll(pdf), kViejo);
    EXPECT_EQ(testsupport::readAll(dir.filePath(u"victima"_s)), QByteArray("suyo"));
    for (const QString& n : entradas(dir.path()) + entradas(compartida))
        EXPECT_FALSE(SaveFile::booEsNombreTemporal(n)) << n.toStdString();

    SinSimulacion fin;
    SaveFile::setSoloConNombre(true);
    SaveFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kGrande);
    f.close();
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(testsupport::readAll(pdf), kViejo);
    for (const QString& n : entradas(dir.path())) EXPECT_FALSE(SaveFile::booEsNombreTemporal(n)) << n.toStdString();
}

// What a killed writer left is removed at the next start; what a living
// writer holds stays, and so does every other name.
TEST(SaveFile, WorkFilesOfACutRunAreRemovedAtTheNextStart) {
    QTemporaryDir dir;
    const QString destino = dir.filePath(u"TDQ73_2011.INI"_s);
    ponerFichero(destino, kViejo);
    // A writer killed in the middle of its write.
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        SaveFile::setSoloConNombre(true);
        SaveFile f(destino);
        f.open(QIODevice::WriteOnly);
        f.write(kGrande);
        f.flush();
        char c = 'x';
        (void)!::write(tubo[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(tubo[0], &c, 1), 1);
    ::kill(hijo, SIGKILL);
    ::waitpid(hijo, nullptr, 0);
    ::close(tubo[0]);
    ::close(tubo[1]);
    // A living writer, and names that only look alike.
    SinSimulacion fin;
    SaveFile::setSoloConNombre(true);
    SaveFile vivo(dir.filePath(u"ZNV.INI"_s));
    ASSERT_TRUE(vivo.open(QIODevice::WriteOnly));
    for (const char* otro : {".tdq~abc~x", "tdq~abcdef~x", ".tdq~abcde-~x", "TDQ73_2011.INI.EpzhEI"})
        ponerFichero(dir.filePath(QString::fromLatin1(otro)), "usuario");
    const QStringList antes = entradas(dir.path());
    ASSERT_EQ(antes.size(), 7);
    QStringList temporales;
    for (const QString& n : antes)
        if (SaveFile::booEsNombreTemporal(n)) temporales << n;
    ASSERT_EQ(temporales.size(), 2);
    for (const QString& n : temporales) EXPECT_TRUE(SaveFile::strDestinoDeTemporal(n).endsWith(u"INI"_s));

    // Only the targets asked for, then all.
    EXPECT_TRUE(SaveFile::BorrarTemporales(dir.path(), [](const QString& d) { return d == u"OTRO"_s; }).isEmpty());
    const QStringList borrados = SaveFile::BorrarTemporales(dir.path());
    ASSERT_EQ(borrados.size(), 1);
    EXPECT_EQ(SaveFile::strDestinoDeTemporal(QFileInfo(borrados.first()).fileName()), u"TDQ73_2011.INI"_s);
    EXPECT_EQ(entradas(dir.path()).size(), 6);
    vivo.write("x");
    EXPECT_TRUE(vivo.commit());
    EXPECT_EQ(testsupport::readAll(destino), kViejo);
    EXPECT_EQ(entradas(dir.path()).size(), 6);

    // A name too long to be kept whole in the work name.
    const QString largo = dir.filePath(QString(250, u'n'));
    SaveFile f(largo);
    EXPECT_TRUE(grabarTodo(f, "x"));
    EXPECT_EQ(testsupport::readAll(largo), QByteArray("x"));
}

// The same failures on a real small file system, where the machine allows
// one to be mounted (root): a full disk and a read-only one, nothing
// simulated.
TEST(SaveFile, OnARealFullOrReadOnlyDisk) {
    QTemporaryDir dir;
    testsupport::DiscoPequeno disco(dir.path(), "256k");
    if (!disco.ok()) GTEST_SKIP() << disco.porque().toStdString();
    const QString destino = dir.filePath(u"RT2011"_s);
    ponerFichero(destino, kViejo);
    ASSERT_TRUE(disco.booLlenar());
    for (const QByteArray* contenido : {&kPequeno, &kGrande}) {
        SCOPED_TRACE(contenido == &kPequeno ? "small" : "large");
        SaveFile f(destino);
        EXPECT_FALSE(grabarTodo(f, *contenido));
        EXPECT_EQ(f.causa(), Causa::DiscoLleno);
        EXPECT_EQ(testsupport::readAll(destino), kViejo);
        EXPECT_EQ(entradas(dir.path()), (QStringList{u"RT2011"_s, u"relleno"_s}));
    }
    ASSERT_TRUE(disco.booSoloLectura());
    SaveFile f(destino);
    EXPECT_FALSE(grabarTodo(f, kPequeno));
    EXPECT_EQ(f.causa(), Causa::SoloLectura);
    EXPECT_EQ(testsupport::readAll(destino), kViejo);
}

// The environment's failure reaches a program started by a test.
TEST(SaveFile, TheEnvironmentSetsAFailureForAWholeProgram) {
    QTemporaryDir dir;
    const QString destino = dir.filePath(u"RT2011"_s), otro = dir.filePath(u"OTRO"_s);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::setenv("TDQ_SIMULAR_ESCRITURA", "ENOSPC:write:100:RT2011", 1);
        SaveFile::SimularDesdeEntorno();
        SaveFile f(destino);
        const bool lleno = !grabarTodo(f, kGrande) && f.causa() == Causa::DiscoLleno;
        SaveFile p(destino);
        const bool pequeno = grabarTodo(p, "x");
        SaveFile g(otro);
        const bool otroBien = grabarTodo(g, kGrande);
        ::_exit(lleno && pequeno && otroBien ? 0 : 1);
    }
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
}
