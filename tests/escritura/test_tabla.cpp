// Every writer of the programs against every way a write fails: a full disk
// with a small and a large content, a read-only folder, a folder at the
// name, no folder, the size limit, a live, a dangling and a hard link, and a
// link swapped in during the write. Each failure leaves the old file's bytes
// and the victim's bytes whole, no work file, and tells the user the file
// and the cause; a link is never written through.
//
// The failures are made through the write routine's own simulation in every
// run; where the machine allows (root), the same table runs on a small
// file system mounted for it, full or read-only for real.
#include "DiscoPequeno.h"
#include "EntornoQtGTest.h"
#include "Escritores.h"
#include "LimiteFichero.h"
#include "SoloLectura.h"
#include "TestSupport.h"
#include "platform/SaveFile.h"
#include "ui/Idioma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using escritura::Escritor;
using escritura::Resultado;
using platform::Causa;
using platform::SaveFile;

namespace {

const QByteArray kViejo = "EL FICHERO QUE HABIA ANTES\r\n";
const QByteArray kVictima = "un fichero de otro usuario\r\n";
constexpr qint64 kPequeno = 900;
constexpr qint64 kGrande = 300000;

void poner(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(contenido);
}

bool enlazar(const QString& destino, const QString& enlace) {
    return ::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(enlace).constData()) == 0;
}

QStringList entradas(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Where one case of the table runs.
struct Caso {
    QString raiz;      // a folder of the test's own
    QString carpeta;   // the writer's folder
    QString destino;   // carpeta + the writer's file
    QString victima;   // another user's file, outside
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
};

enum class Espera { Fallo, Reemplazo };

struct Fallo {
    const char* nombre;
    Causa causa;
    Espera espera = Espera::Fallo;
    bool soloGrande = false;
    // Prepares the case; a text: why it cannot be made here (skipped).
    std::function<QString(Caso&, const Escritor&)> preparar;
    // The old file is at the name before the write (not for a link or a folder there).
    bool viejo = true;
};

QString simular(Caso& c, const Escritor& e, SaveFile::Paso paso, int numero, qint64 tras = 0) {
    static const char* const pasos[] = {"open", "write", "fsync", "rename"};
    static const std::pair<int, const char*> nombres[] = {{ENOSPC, "ENOSPC"}, {EROFS, "EROFS"}, {EACCES, "EACCES"}};
    const char* n = "EIO";
    for (const auto& [num, nom] : nombres)
        if (num == numero) n = nom;
    if (e.programa)
        c.entorno.insert(u"TDQ_SIMULAR_ESCRITURA"_s, u"%1:%2:%3:%4"_s.arg(QString::fromLatin1(n),
                                                                           QString::fromLatin1(pasos[int(paso)]))
                                                         .arg(tras)
                                                         .arg(e.fichero));
    else
        SaveFile::Simular({paso, numero, tras, u"/"_s + e.fichero});
    return {};
}

std::vector<Fallo> fallos() {
    return {
        {"full disk, small content", Causa::DiscoLleno, Espera::Fallo, false,
         [](Caso& c, const Escritor& e) { return simular(c, e, SaveFile::Paso::Escribir, ENOSPC); }},
        {"full disk, large content", Causa::DiscoLleno, Espera::Fallo, true,
         [](Caso& c, const Escritor& e) { return simular(c, e, SaveFile::Paso::Escribir, ENOSPC, 70000); }},
        {"full disk at the sync", Causa::DiscoLleno, Espera::Fallo, false,
         [](Caso& c, const Escritor& e) {
             if (e.sinEspera) return u"its commit does not wait for the disk"_s;
             return simular(c, e, SaveFile::Paso::Sincronizar, ENOSPC);
         }},
        {"read-only disk", Causa::SoloLectura, Espera::Fallo, false,
         [](Caso& c, const Escritor& e) { return simular(c, e, SaveFile::Paso::Abrir, EROFS); }},
        {"access denied", Causa::AccesoDenegado, Espera::Fallo, false,
         [](Caso& c, const Escritor& e) { return simular(c, e, SaveFile::Paso::Abrir, EACCES); }},
        {"a folder at the name", Causa::EsCarpeta, Espera::Fallo, false,
         [](Caso& c, const Escritor&) {
             QDir().mkdir(c.destino);
             poner(c.destino + u"/dentro"_s, kVictima);
             return QString();
         },
         false},
        {"no folder", Causa::SinCarpeta, Espera::Fallo, false,
         [](Caso& c, const Escritor& e) {
             if (e.creaCarpeta) return u"the writer makes its folder"_s;
             QDir(c.carpeta).removeRecursively();
             return QString();
         },
         false},
        {"live link, shared folder", Causa::Enlace, Espera::Fallo, false,
         [](Caso& c, const Escritor&) {
             QFile::remove(c.destino);
             enlazar(c.victima, c.destino);
             ::chmod(QFile::encodeName(c.carpeta).constData(), 01777);
             return QString();
         },
         false},
        {"dangling link, shared folder", Causa::Enlace, Espera::Fallo, false,
         [](Caso& c, const Escritor&) {
             QFile::remove(c.destino);
             QFile::remove(c.victima);
             enlazar(c.victima, c.destino);
             ::chmod(QFile::encodeName(c.carpeta).constData(), 01777);
             return QString();
         },
         false},
        {"link swapped in during the write, shared folder", Causa::Enlace, Espera::Fallo, false,
         [](Caso& c, const Escritor& e) {
             if (e.programa) return u"a program's steps cannot be watched from the test"_s;
             if (e.anexa) return u"an append writes into the file it opened, not through the name"_s;
             ::chmod(QFile::encodeName(c.carpeta).constData(), 01777);
             const QString destino = c.destino, victima = c.victima;
             SaveFile::setObservador([=](SaveFile::Paso paso, const QString& ruta) {
                 if (paso == SaveFile::Paso::Renombrar && QFileInfo(ruta).fileName() == QFileInfo(destino).fileName() &&
                     !QFileInfo(destino).isSymLink()) {
                     QFile::remove(destino);
                     enlazar(victima, destino);
                 }
             });
             return QString();
         }},
        {"live link, own folder", Causa::Otra, Espera::Reemplazo, false,
         [](Caso& c, const Escritor&) {
             QFile::remove(c.destino);
             enlazar(c.victima, c.destino);
             return QString();
         },
         false},
        {"dangling link, own folder", Causa::Otra, Espera::Reemplazo, false,
         [](Caso& c, const Escritor&) {
             QFile::remove(c.destino);
             QFile::remove(c.victima);
             enlazar(c.victima, c.destino);
             return QString();
         },
         false},
        {"hard link", Causa::Otra, Espera::Reemplazo, false,
         [](Caso& c, const Escritor&) {
             QFile::remove(c.destino);
             poner(c.victima, kViejo);
             ::link(QFile::encodeName(c.victima).constData(), QFile::encodeName(c.destino).constData());
             return QString();
         },
         false},
    };
}

struct Limpieza {
    ~Limpieza() {
        SaveFile::QuitarSimulacion();
        SaveFile::setObservador({});
    }
};

// One writer against one failure, with `tamano` bytes where it can choose.
void probar(const Escritor& e, const Fallo& f, qint64 tamano, const QString& raiz) {
    Limpieza limpieza;
    Caso c;
    c.raiz = raiz;
    c.carpeta = raiz + u"/salida"_s;
    c.destino = c.carpeta + u'/' + e.fichero;
    c.victima = raiz + u"/ajena/suyo.txt"_s;
    QDir().mkpath(c.carpeta);
    QDir().mkpath(raiz + u"/ajena"_s);
    poner(c.victima, kVictima);
    if (f.viejo) poner(c.destino, kViejo);
    if (e.preparar) e.preparar(c.carpeta, tamano);
    if (const QString no = f.preparar(c, e); !no.isEmpty()) return;
    const QByteArray victimaAntes = QFileInfo::exists(c.victima) ? testsupport::readAll(c.victima) : QByteArray();
    const bool victimaExistia = QFileInfo::exists(c.victima);
    const Resultado r = e.escribir(c.carpeta, tamano, c.entorno);
    SaveFile::QuitarSimulacion();
    SaveFile::setObservador({});
    const QString todo = r.mensajes.join(u"\n"_s);

    // The victim is never written, nor made.
    EXPECT_EQ(QFileInfo::exists(c.victima), victimaExistia);
    if (victimaExistia) {
        EXPECT_EQ(testsupport::readAll(c.victima), victimaAntes);
    }
    if (f.espera == Espera::Reemplazo) {
        EXPECT_TRUE(r.ok && r.estado == 0) << todo.toStdString();
        EXPECT_TRUE(QFileInfo(c.destino).isFile() && !QFileInfo(c.destino).isSymLink());
        EXPECT_NE(testsupport::readAll(c.destino), kViejo);
    } else {
        EXPECT_FALSE(r.ok && r.estado == 0) << "reported as written";
        if (e.programa) {
            EXPECT_NE(r.estado, 0);
        }
        const QString esperado = e.mensaje ? e.mensaje(f.causa, c.destino) : platform::strCausa(f.causa, c.destino);
        EXPECT_TRUE(todo.contains(esperado)) << "expected: " << esperado.toStdString() << "\ngot: " << todo.toStdString();
        // The old file stays, unless a link planted at its name took its place.
        if (f.viejo && !QFileInfo(c.destino).isSymLink()) {
            EXPECT_EQ(testsupport::readAll(c.destino), kViejo);
        }
        if (QFileInfo(c.destino).isSymLink()) {
            EXPECT_EQ(QFileInfo(c.destino).symLinkTarget(), c.victima);
        }
    }
    // No work file left in the writer's folder.
    for (const QString& n : entradas(c.carpeta)) EXPECT_FALSE(SaveFile::booEsNombreTemporal(n)) << n.toStdString();
}

class Tabla : public ::testing::TestWithParam<size_t> {};

TEST_P(Tabla, CadaFalloDeCadaEscritor) {
    const Escritor& e = escritura::escritores().at(GetParam());
    for (const char* idioma : {"C", "E"}) {
        ui::setIdioma(QString::fromLatin1(idioma));
        for (const Fallo& f : fallos()) {
            for (const qint64 tamano : {kPequeno, kGrande}) {
                if ((tamano == kGrande && e.soloPequeno) || (tamano == kPequeno && f.soloGrande)) continue;
                // The other language is tried on the failures only.
                if (idioma[0] == 'E' && (f.espera != Espera::Fallo || tamano != kPequeno)) continue;
                SCOPED_TRACE(std::string(e.nombre) + ": " + f.nombre + (tamano == kGrande ? ", large" : ", small") +
                             ", " + idioma);
                QTemporaryDir dir;
                probar(e, f, tamano, dir.path());
                ::chmod(QFile::encodeName(dir.path() + u"/salida"_s).constData(), 0755);
            }
        }
    }
    ui::setIdioma(u"C"_s);
}

// The process's own size limit, the real one: the write past it fails with
// its cause, and a program that writes is not killed by the signal.
TEST_P(Tabla, ElLimiteDeTamano) {
    const Escritor& e = escritura::escritores().at(GetParam());
    if (e.soloPequeno) GTEST_SKIP() << "its content is too small to reach a limit";
    if (e.limiteEnTrabajo) GTEST_SKIP() << "a work file of its run meets the limit first";
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(u"salida"_s);
    QDir().mkpath(carpeta);
    const QString destino = carpeta + u'/' + e.fichero;
    poner(destino, kViejo);
    if (e.preparar) e.preparar(carpeta, kGrande);
    Resultado r;
    {
        // For a program the signal keeps its default: the program ignores it itself.
        testsupport::LimiteFichero limite(64 * 1024);
        ASSERT_TRUE(limite.ok());
        if (e.programa) std::signal(SIGXFSZ, SIG_DFL);
        r = e.escribir(carpeta, kGrande, QProcessEnvironment::systemEnvironment());
        std::signal(SIGXFSZ, SIG_IGN);
    }
    const QString todo = r.mensajes.join(u"\n"_s);
    EXPECT_FALSE(r.ok && r.estado == 0);
    if (e.programa) {
        EXPECT_NE(r.estado, 128 + SIGXFSZ) << "killed by the size limit";
        EXPECT_NE(r.estado, 0);
    }
    const QString esperado = e.mensaje ? e.mensaje(Causa::LimiteTamano, destino)
                                       : platform::strCausa(Causa::LimiteTamano, destino);
    EXPECT_TRUE(todo.contains(esperado)) << "expected: " << esperado.toStdString() << "\ngot: " << todo.toStdString();
    EXPECT_EQ(testsupport::readAll(destino), kViejo);
    for (const QString& n : entradas(carpeta)) EXPECT_FALSE(SaveFile::booEsNombreTemporal(n)) << n.toStdString();
}

// A real full disk and a real read-only one, where a small file system can
// be mounted (root); said when it cannot.
TEST_P(Tabla, EnUnDiscoPequenoDeVerdad) {
    const Escritor& e = escritura::escritores().at(GetParam());
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(u"salida"_s);
    QDir().mkpath(carpeta);
    testsupport::DiscoPequeno disco(carpeta, "128k");
    if (!disco.ok()) GTEST_SKIP() << disco.porque().toStdString();
    const QString destino = carpeta + u'/' + e.fichero;
    poner(destino, kViejo);
    ASSERT_TRUE(disco.booLlenar());
    for (const qint64 tamano : {kPequeno, kGrande}) {
        if (tamano == kGrande && e.soloPequeno) continue;
        // A small append fits in the room left in the file's last block.
        if (tamano == kPequeno && e.anexa) continue;
        SCOPED_TRACE(tamano == kGrande ? "full, large" : "full, small");
        if (e.preparar) e.preparar(carpeta, tamano);
        const Resultado r = e.escribir(carpeta, tamano, QProcessEnvironment::systemEnvironment());
        const QString todo = r.mensajes.join(u"\n"_s);
        EXPECT_FALSE(r.ok && r.estado == 0);
        const QString esperado = e.mensaje ? e.mensaje(Causa::DiscoLleno, destino)
                                           : platform::strCausa(Causa::DiscoLleno, destino);
        EXPECT_TRUE(todo.contains(esperado)) << "expected: " << esperado.toStdString() << "\ngot: " << todo.toStdString();
        EXPECT_EQ(testsupport::readAll(destino), kViejo);
    }
    ASSERT_TRUE(disco.booVaciar());
    ASSERT_TRUE(disco.booSoloLectura());
    SCOPED_TRACE("read-only");
    if (e.preparar) e.preparar(carpeta, kPequeno);
    const Resultado r = e.escribir(carpeta, kPequeno, QProcessEnvironment::systemEnvironment());
    const QString todo = r.mensajes.join(u"\n"_s);
    EXPECT_FALSE(r.ok && r.estado == 0);
    const QString esperado = e.mensaje ? e.mensaje(Causa::SoloLectura, destino)
                                       : platform::strCausa(Causa::SoloLectura, destino);
    EXPECT_TRUE(todo.contains(esperado)) << "expected: " << esperado.toStdString() << "\ngot: " << todo.toStdString();
    EXPECT_EQ(testsupport::readAll(destino), kViejo);
}

std::string nombreDe(const ::testing::TestParamInfo<size_t>& i) {
    std::string n;
    for (const char* c = escritura::escritores().at(i.param).nombre; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Escritores, Tabla, ::testing::Range<size_t>(0, escritura::escritores().size()), nombreDe);

}  // namespace
