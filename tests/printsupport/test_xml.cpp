// The declaration file, its printed-forms section and the sending file,
// against reference files (tests/printsupport/data/envio_<n>.txt). Dates,
// times and the seal change with every run: they are replaced by markers
// before the comparison, and the seal is recomputed on its own. A missing
// reference is written beside the test program; run with
// TDQ_ACTUALIZAR_REFERENCIAS=1 to write it into the source folder.
#include "ZNG_STR.h"
#include "Entorno.h"
#include "clsGestor_XML.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "LimiteFichero.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <set>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using printsupport::clsGestor_XML;

namespace {

const QString kClave = "CLAVE DE PRUEBA";

vb::CollectionRef valores(const QString& nif, const QString& nombre, bool presentador) {
    auto v = vb::Collection::create();
    const QStringList textos = {"C", nif, nombre, "2011", presentador ? "PRESENTADOR" : "DECLARANTE",
                                "944000000", "", "", "A12345678" + nif.right(4),
                                presentador ? "S" : "N", presentador ? "S" : "N", presentador ? "N" : "S",
                                "3", "12", "1.234,50", "SELLO" + nif.left(4)};
    for (int i = 0; i < textos.size(); ++i) v->Add(textos[i], QString("K_%1").arg(9201 + i));
    return v;
}

vb::CollectionRef registros(const QString& nif, int n) {
    auto r = vb::Collection::create();
    r->Add(QString("1Q732011" + nif + QString(20, ' ') + "FIN"));
    for (int i = 0; i < n; ++i) r->Add(QString("2Q732011%1 & <PERCEPTOR %2>").arg(nif).arg(i + 1));
    return r;
}

QString impresos(const QString& dir, int k, const QString& nombre) {
    const QString ruta = QDir(dir).filePath(QString("impresos_%1.txt").arg(k));
    pstest::escribir(ruta, platform::toCp1252("DOC:CODIGO='Q73' VERSION='1'\r\n"
                                               "PAG:NUM_HOJA='1' GRUPO='A'\r\n"
                                               "CAM:PX='10' PY='20' VALOR='" + nombre + "'\r\n"
                                               "PAG:NUM_HOJA='2' GRUPO='A'\r\n"
                                               "CAM:PX='10' PY='40' VALOR='Pág. 2'\r\n"));
    return ruta;
}

QString normalizar(QString t) {
    t.replace(QRegularExpression("<FCREAC>\\d{8}</FCREAC>"), "<FCREAC>AAAAMMDD</FCREAC>");
    t.replace(QRegularExpression("<HCREAC>\\d{6}</HCREAC>"), "<HCREAC>HHMMSS</HCREAC>");
    t.replace(QRegularExpression("<HASH>[0-9A-F]{32}</HASH>"), "<HASH>SELLO</HASH>");
    return t;
}

// The declaration file's bytes inside a sending file, and its seal.
QByteArray declaracion(const QByteArray& envio) {
    const qsizetype a = envio.indexOf("</RC>\r\n");
    const QByteArray fin = "\r\n</ENVIO>\r\n";
    if (a < 0 || !envio.endsWith(fin)) return {};
    return envio.mid(a + 7, envio.size() - (a + 7) - fin.size());
}
QString selloIndependiente(const QByteArray& bytes) {
    QByteArray bloque = kClave.toLatin1().leftJustified(64, ' ');
    return QCryptographicHash::hash(bloque + bytes, QCryptographicHash::Md5).toHex().toUpper();
}

// The file is Windows-1252 without a prolog: xmllint reads it with one put
// in front, which names that encoding.
bool xmllint(const QString& fichero, QString& salida) {
    const QString conProlog = fichero + ".xml";
    pstest::escribir(conProlog, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n" + pstest::leer(fichero));
    QProcess p;
    p.start("xmllint", {"--noout", conProlog});
    if (!p.waitForFinished(20000)) {
        salida = "xmllint did not run (install libxml2-utils)";
        return false;
    }
    salida = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class Xml : public ::testing::Test {
protected:
    void SetUp() override {
        // The seal key is the program's setting: a test key here.
        platform::Folders::setProgram(dir.path());
        pstest::escribir(dir.filePath("TDQ73_2011.INI"), ("[ZNV]\r\nClaveSello=" + kClave + "\r\n").toLatin1());
        db = pstest::reglas();
        x = std::make_unique<clsGestor_XML>();
        x->lngMaxDeclaraciones = 101;
        x->lngMaxTamano = 2000000;
        x->strZNVNET = dir.filePath("ZNVNET.TXT");
        ASSERT_TRUE(x->booCargarFormato(*db, "MI_FORMATO_XML"));
    }
    void TearDown() override { platform::Folders::setProgram(QString()); }
    vb::CollectionRef cabecera() const {
        auto c = vb::Collection::create();
        c->Add(QString("Q73"), "K_9101");
        c->Add(QString("2011"), "K_402");
        return c;
    }
    // Adds n declarations (the first one the presenter's when n > 1).
    void agregar(int n) {
        const QStringList nombres = {"ASESORÍA \"LÓPEZ\" & HIJOS", "TALLERES <NORTE> S.L.", "O'NEILL, ANA"};
        for (int i = 0; i < n; ++i) {
            const QString nif = QString("1234567%1X").arg(i);
            x->AddDeclaracion(valores(nif, nombres[i % 3], n > 1 && i == 0), vb::Collection::create(),
                              registros(nif, i + 1), n > 1 && i == 0, impresos(dir.path(), i + 1, nombres[i % 3]),
                              1);
        }
    }
    void comparar(const QString& referencia) {
        const QByteArray envio = pstest::leer(dir.filePath("ZNVNET.TXT"));
        ASSERT_FALSE(envio.isEmpty());
        const QString real = normalizar(platform::fromCp1252(envio));
        const QString ruta = QString(TDQ_TEST_DATA_DIR "/") + referencia;
        const QByteArray esperado = pstest::leer(ruta);
        if (esperado.isEmpty() || qEnvironmentVariableIsSet("TDQ_ACTUALIZAR_REFERENCIAS")) {
            const QString destino = qEnvironmentVariableIsSet("TDQ_ACTUALIZAR_REFERENCIAS")
                                        ? ruta
                                        : QCoreApplication::applicationDirPath() + "/" + referencia;
            pstest::escribir(destino, platform::toCp1252(real));
            FAIL() << "reference written to " << destino.toStdString()
                   << "; read it, then copy it to " << ruta.toStdString();
        }
        EXPECT_EQ(real, platform::fromCp1252(esperado));
        // The seal covers exactly the declaration file's bytes.
        const QRegularExpressionMatch m = QRegularExpression("<HASH>([0-9A-F]{32})</HASH>").match(platform::fromCp1252(envio));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1), selloIndependiente(declaracion(envio)));
        QString salida;
        EXPECT_TRUE(xmllint(dir.filePath("ZNVNET.TXT"), salida)) << salida.toStdString();
    }

    ui::RecordingSink cajas;
    ui::ScopedSink ambito{cajas};
    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
    std::unique_ptr<clsGestor_XML> x;
};

TEST_F(Xml, SinDeclaraciones) {
    ASSERT_TRUE(x->booGenerarFichero(dir.filePath("2011A00c.Q73"), cabecera(), true, 0, "1", "2", "0", false));
    comparar("envio_0.txt");
    EXPECT_EQ(pstest::leer(dir.filePath("2011A00c.Q73")), pstest::leer(dir.filePath("ZNVNET.TXT")))
        << "plain: the sending file and its copy are equal";
    EXPECT_EQ(cajas.count(), 0) << cajas.summary().join('\n').toStdString();
}

TEST_F(Xml, UnaDeclaracion) {
    agregar(1);
    ASSERT_TRUE(x->booGenerarFichero(dir.filePath("2011A00i12345670.Q73"), cabecera(), true, 1, "1", "2", "0", false));
    comparar("envio_1.txt");
    EXPECT_FALSE(QFile::exists(dir.filePath("impresos_1.txt"))) << "the printed-forms file is removed";
    EXPECT_EQ(cajas.count(), 0) << cajas.summary().join('\n').toStdString();
}

TEST_F(Xml, TresDeclaracionesComprimidas) {
    agregar(3);
    ASSERT_EQ(x->colObtenerMAC_RP(true, 0)->Text("K_9202"), "12345670X");
    ASSERT_EQ(x->colObtenerMAC_RP(false, 2)->Text("K_9202"), "12345672X");
    const QString salida = dir.filePath("2011A00cE000001.Q73");
    ASSERT_TRUE(x->booGenerarFichero(salida, cabecera(), false, 3, "1", "2", "0", true));
    comparar("envio_3.txt");
    // One entry, named after the sending file, holding the plain copy.
    QProcess unzip;
    unzip.start("unzip", {"-Z1", salida});
    ASSERT_TRUE(unzip.waitForFinished(20000));
    EXPECT_EQ(QString::fromLocal8Bit(unzip.readAllStandardOutput()).trimmed(), "2011A00cE000001_Q73.tmp");
    QProcess contenido;
    contenido.start("unzip", {"-p", salida});
    ASSERT_TRUE(contenido.waitForFinished(20000));
    EXPECT_EQ(contenido.readAllStandardOutput(), pstest::leer(dir.filePath("ZNVNET.TXT")));
    EXPECT_EQ(cajas.count(), 0) << cajas.summary().join('\n').toStdString();
}

TEST_F(Xml, LimitesDeDeclaracionesYTamano) {
    // E1: more declarations than allowed; nothing is written.
    x->lngMaxDeclaraciones = 2;
    agregar(3);
    EXPECT_FALSE(x->booGenerarFichero(dir.filePath("e1.Q73"), cabecera(), true, 3, "1", "2", "0", false));
    EXPECT_EQ(x->strCodigoError, "E1");
    EXPECT_FALSE(QFile::exists(dir.filePath("e1.Q73")));

    // E2: a sending file of exactly the limit takes its name; one byte more
    // does not, and the one there stays as it was.
    clsGestor_XML a;
    a.strZNVNET = dir.filePath("ZNVNET.TXT");
    ASSERT_TRUE(a.booCargarFormato(*db, "MI_FORMATO_XML"));
    const QString decl = dir.filePath("decl.txt");
    pstest::escribir(decl, "<R0>\r\n</R0>\r\n");
    a.lngMaxTamano = 2000000;
    ASSERT_TRUE(a.booCrearFicNet(decl, dir.filePath("t.Q73"), false));
    const qint32 tamano = qint32(QFileInfo(dir.filePath("t.Q73")).size());
    a.lngMaxTamano = tamano;
    EXPECT_TRUE(a.booCrearFicNet(decl, dir.filePath("t.Q73"), false));
    EXPECT_TRUE(QFile::exists(dir.filePath("t.Q73")));
    pstest::escribir(dir.filePath("t.Q73"), "EL ENVIO ANTERIOR");
    a.lngMaxTamano = tamano - 1;
    EXPECT_FALSE(a.booCrearFicNet(decl, dir.filePath("t.Q73"), false));
    EXPECT_EQ(a.strCodigoError, "E2");
    EXPECT_EQ(pstest::leer(dir.filePath("t.Q73")), QByteArray("EL ENVIO ANTERIOR"));
    EXPECT_FALSE(a.booCrearFicNet(decl, dir.filePath("nuevo.Q73"), false));
    EXPECT_FALSE(QFile::exists(dir.filePath("nuevo.Q73"))) << "one too large is never left under its name";
    EXPECT_TRUE(QFile::exists(dir.filePath("ZNVNET.TXT"))) << "the plain copy stays";
}

// A disk that fills while the zipped sending file is written (the
// process may write no file past a size between the plain copy's and the
// archive's: a declaration of bytes that do not compress makes the archive
// the larger): one box, the compression's, naming the sending file and the
// cause in the user's language, no box of a missing file after it, the
// result False and no sending file; the cause stays for the caller's error
// line.
TEST_F(Xml, EnvioComprimidoEnDiscoLlenoDiceLaCausa) {
    const QString decl = dir.filePath("aleatorio.txt");
    QByteArray bytes(200000, Qt::Uninitialized);
    quint32 semilla = 12345;
    for (char& b : bytes) {
        semilla = semilla * 1103515245u + 12345u;
        b = char(semilla >> 24);
    }
    pstest::escribir(decl, bytes);
    const QString salida = dir.filePath("2011A00d.Q73");
    qint64 copia = 0, archivo = 0;
    {
        clsGestor_XML g;
        g.strZNVNET = dir.filePath("ZNVNET.TXT");
        g.lngMaxTamano = 2000000;
        ASSERT_TRUE(g.booCargarFormato(*db, "MI_FORMATO_XML"));
        ASSERT_TRUE(g.booCrearFicNet(decl, salida, true)) << cajas.summary().join('\n').toStdString();
        copia = QFileInfo(g.strZNVNET).size();
        archivo = QFileInfo(salida).size();
    }
    ASSERT_GT(archivo, copia + 20);
    const std::pair<const char*, QString> casos[] = {
        {"C", QString("Crear Fichero|Error al comprimir fichero\n\nNo se puede grabar «%1»: supera el tamaño máximo de fichero que el sistema permite a este usuario.")},
        {"E", QString("Crear Fichero|Error al comprimir fichero\n\nEzin da «%1» gorde: sistemak erabiltzaile honi onartzen dion fitxategi-tamaina handiena gainditzen du.")}};
    // Each language in a child process: the language's translations stay
    // out of this process, whose other tests read the toolkit's own texts.
    for (const auto& [idioma, caja] : casos) {
        SCOPED_TRACE(idioma);
        QFile::remove(salida);
        const QString informe = dir.filePath("informe_envio.txt");
        QFile::remove(informe);
        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            ui::RecordingSink propias;
            ui::ScopedSink suyo{propias};
            ui::setIdioma(QString::fromLatin1(idioma));
            clsGestor_XML g;
            g.strZNVNET = dir.filePath("ZNVNET.TXT");
            g.lngMaxTamano = 2000000;
            bool ok = g.booCargarFormato(*db, "MI_FORMATO_XML");
            {
                testsupport::LimiteFichero limite(rlim_t(copia + (archivo - copia) / 2));
                ok = limite.ok() && ok && g.booCrearFicNet(decl, salida, true);
            }
            QStringList lineas{QString("result %1 code '%2'").arg(ok ? "true" : "false", g.strCodigoError),
                               QString("sending file %1").arg(QFile::exists(salida) ? "left" : "gone")};
            lineas << propias.summary() << "cause|" + g.strFalloEscritura;
            pstest::escribir(informe, lineas.join("\n---\n").toUtf8());
            _exit(0);
        }
        int estado = 0;
        waitpid(hijo, &estado, 0);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        const QString cajaEsperada = caja.arg(salida);
        const QString causa = cajaEsperada.section("\n\n", 1);
        EXPECT_EQ(QString::fromUtf8(pstest::leer(informe)),
                  QStringList({"result false code ''", "sending file gone", cajaEsperada, "cause|" + causa})
                      .join("\n---\n"));
    }
}

// A sending file whose folder is not there, zipped or plain: one box,
// that of the compression or that of the missing file, saying why and
// naming the file; no box of a file not found.
TEST_F(Xml, EnvioEnCarpetaInexistenteDiceLaCausa) {
    const QString decl = dir.filePath("decl.txt");
    pstest::escribir(decl, "<R0>\r\n</R0>\r\n");
    const QString salida = dir.filePath("no-existe/2011A00e.Q73");
    const QString causa = QString("No se puede grabar «%1»: la carpeta «%2» no existe.")
                              .arg(salida, dir.filePath("no-existe"));
    for (const bool comprimir : {true, false}) {
        SCOPED_TRACE(comprimir ? "zipped" : "plain");
        cajas.clear();
        clsGestor_XML g;
        g.strZNVNET = dir.filePath("ZNVNET.TXT");
        g.lngMaxTamano = 2000000;
        ASSERT_TRUE(g.booCargarFormato(*db, "MI_FORMATO_XML"));
        EXPECT_FALSE(g.booCrearFicNet(decl, salida, comprimir));
        EXPECT_EQ(cajas.summary(), QStringList{comprimir ? "Crear Fichero|Error al comprimir fichero\n\n" + causa
                                                         : "Crear fichero|" + causa})
            << cajas.summary().join('\n').toStdString();
        EXPECT_EQ(g.strFalloEscritura, causa);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("no-existe")));
    }
}

// Two runs making a sending file of the same name at the same time (two
// users, two test programs): the other run's work file and its plain copy in
// the making are in place when this run begins. This run writes its own
// sending file and copy whole, touches neither of the other's files, and
// leaves nothing of its own in the temporary folder.
TEST_F(Xml, OtraEjecucionALaVezConservaSusFicheros) {
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    const QByteArray tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporal.path()));
    struct Restaurar {
        QByteArray valor;
        ~Restaurar() { valor.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", valor); }
    } restaurar{tmpAnterior};

    const QByteArray otra = "<ENVIO>\r\n<RC>\r\nOTRA EJECUCION\r\n";
    const QString trabajoOtra = QDir(temporal.path()).filePath("2011A00c_Q73.tmp");
    const QString copiaOtra = dir.filePath("ZNVNET.TXT.part");
    pstest::escribir(trabajoOtra, otra);
    pstest::escribir(copiaOtra, otra);

    const QString decl = dir.filePath("decl.txt");
    pstest::escribir(decl, "<R0>\r\n</R0>\r\n");
    const QString salida = dir.filePath("2011A00c.Q73");
    for (const bool comprimir : {true, false}) {
        SCOPED_TRACE(comprimir ? "zipped" : "plain");
        cajas.clear();
        {
            clsGestor_XML g;
            g.strZNVNET = dir.filePath("ZNVNET.TXT");
            ASSERT_TRUE(g.booCargarFormato(*db, "MI_FORMATO_XML"));
            EXPECT_TRUE(g.booCrearFicNet(decl, salida, comprimir));
        }
        EXPECT_EQ(cajas.count(), 0) << cajas.summary().join('\n').toStdString();
        const QByteArray copia = pstest::leer(dir.filePath("ZNVNET.TXT"));
        EXPECT_EQ(declaracion(copia), "<R0>\r\n</R0>\r\n");
        if (comprimir) {
            QProcess unzip;
            unzip.start("unzip", {"-Z1", salida});
            ASSERT_TRUE(unzip.waitForFinished(20000));
            EXPECT_EQ(QString::fromLocal8Bit(unzip.readAllStandardOutput()).trimmed(), "2011A00c_Q73.tmp");
            QProcess contenido;
            contenido.start("unzip", {"-p", salida});
            ASSERT_TRUE(contenido.waitForFinished(20000));
            EXPECT_EQ(contenido.readAllStandardOutput(), copia);
        } else {
            EXPECT_EQ(pstest::leer(salida), copia);
        }
        EXPECT_EQ(pstest::leer(trabajoOtra), otra) << "the other run's work file";
        EXPECT_EQ(pstest::leer(copiaOtra), otra) << "the other run's copy in the making";
        EXPECT_EQ(QDir(temporal.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"2011A00c_Q73.tmp"});
    }
}

// The zipped sending file is written straight to its place: no archive is
// made on the way (here every file whose name ends in ".zip" refuses its
// writes), so a temporary disk that cannot take one fails nothing.
TEST_F(Xml, EnvioComprimidoSinArchivoIntermedio) {
    agregar(1);
    const QString salida = dir.filePath("2011A00i12345670.Q73");
    platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, ".zip"});
    const bool ok = x->booGenerarFichero(salida, cabecera(), true, 1, "1", "2", "0", true);
    platform::SaveFile::QuitarSimulacion();
    EXPECT_TRUE(ok);
    EXPECT_EQ(cajas.count(), 0) << cajas.summary().join('\n').toStdString();
    comparar("envio_1.txt");
    QProcess contenido;
    contenido.start("unzip", {"-p", salida});
    ASSERT_TRUE(contenido.waitForFinished(20000));
    EXPECT_EQ(contenido.readAllStandardOutput(), pstest::leer(dir.filePath("ZNVNET.TXT")));
}

// The files a sending file is made from (the declarations, the declaration
// file, the sending file's work file) are read back and removed within the
// run: none of them waits for the disk, so a disk whose sync fails for them
// fails nothing. The sending file itself does wait.
TEST_F(Xml, LosFicherosDeTrabajoNoEsperanAlDisco) {
    for (const char* nombre : {".TMP", "_Q73.tmp", ".Q73"}) {
        SCOPED_TRACE(nombre);
        const bool envio = QByteArray(nombre) == ".Q73";
        cajas.clear();
        x = std::make_unique<clsGestor_XML>();
        x->lngMaxDeclaraciones = 101;
        x->lngMaxTamano = 2000000;
        x->strZNVNET = dir.filePath("ZNVNET.TXT");
        ASSERT_TRUE(x->booCargarFormato(*db, "MI_FORMATO_XML"));
        const QString salida = dir.filePath("2011A00i12345670.Q73");
        QFile::remove(salida);
        platform::SaveFile::Simular(
            {platform::SaveFile::Paso::Sincronizar, EIO, 0, QString::fromLatin1(nombre)});
        agregar(1);
        const bool ok = x->booGenerarFichero(salida, cabecera(), true, 1, "1", "2", "0", false);
        platform::SaveFile::QuitarSimulacion();
        if (envio) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(cajas.summary(),
                      QStringList{"Crear fichero|" + platform::strCausa(platform::Causa::Otra, salida)});
            EXPECT_FALSE(QFile::exists(salida));
            continue;
        }
        EXPECT_TRUE(ok);
        EXPECT_EQ(cajas.count(), 0) << cajas.summary().join('\n').toStdString();
        comparar("envio_1.txt");
        EXPECT_EQ(pstest::leer(salida), pstest::leer(dir.filePath("ZNVNET.TXT")));
    }
}

TEST_F(Xml, NumeroAnunciadoDistintoEsE3YNoDejaFichero) {
    agregar(1);
    EXPECT_FALSE(x->booGenerarFichero(dir.filePath("e3.Q73"), cabecera(), true, 2, "1", "2", "0", false));
    EXPECT_EQ(x->strCodigoError, "E3");
    EXPECT_FALSE(QFile::exists(dir.filePath("e3.Q73"))) << "no defective file where the user files from";
    const QString envio = platform::fromCp1252(pstest::leer(dir.filePath("ZNVNET.TXT")));
    EXPECT_TRUE(envio.contains("</DATOS>"));
    EXPECT_FALSE(envio.contains("<IMPRESOS>"));
}

// The printed-forms groups of one file, one group per page or by GRUPO.
TEST_F(Xml, GruposDeImpresos) {
    struct Caso {
        const char* nombre;
        QByteArray fichero;
        bool unoPorPagina;
        QStringList grupos;  // "name:subreg count" per group
        bool ok;
    };
    const QByteArray doc = "DOC:CODIGO='Q73'\r\n";
    auto pag = [](const char* g) { return QByteArray("PAG:GRUPO='") + g + "'\r\nCAM:VALOR='v'\r\n"; };
    const std::vector<Caso> casos = {
        {"mismo grupo", doc + pag("A") + pag("a "), false, {"1:5"}, true},
        {"una por pagina", doc + pag("A") + pag("A") + pag("A"), true, {"1:3", "2:3", "3:3"}, true},
        {"A B A", doc + pag("A") + pag("B") + pag("A"), false, {"1:3", "2:3", "3:3"}, true},
        {"sin DOC ni PAG", "CAM:VALOR='v'\r\n", false, {}, false},
    };
    for (const auto& c : casos) {
        clsGestor_XML g;
        g.strZNVNET = dir.filePath("ZNVNET.TXT");
        ASSERT_TRUE(g.booCargarFormato(*db, "MI_FORMATO_XML"));
        const QString f = dir.filePath("imp.txt");
        pstest::escribir(f, c.fichero);
        g.AddDeclaracion(valores("11111111H", "N", false), vb::Collection::create(), registros("11111111H", 1),
                         false, f, 1);
        EXPECT_EQ(g.booGenerarFichero(dir.filePath("g.Q73"), cabecera(), c.unoPorPagina, 1, "1", "0", "0", false),
                  c.ok)
            << c.nombre;
        const QString envio = platform::fromCp1252(pstest::leer(dir.filePath("ZNVNET.TXT")));
        const QString seccion = envio.section("<IMPRESOS>", 1).section("</IMPRESOS>", 0, 0);
        QStringList grupos;
        for (const QString& reg : seccion.split("</REG>", Qt::SkipEmptyParts)) {
            const auto m = QRegularExpression("<REG NAME='(\\d+)'>").match(reg);
            if (m.hasMatch()) grupos << m.captured(1) + ":" + QString::number(reg.count("<SUBREG"));
            if (m.hasMatch()) {
                EXPECT_TRUE(reg.contains("<SUBREG ORDEN='1'>DOC:")) << c.nombre;
            }
        }
        EXPECT_EQ(grupos, c.grupos) << c.nombre;
        if (!c.ok) {
            EXPECT_EQ(g.strCodigoError, "E3") << c.nombre;
        }
        QString salida;
        if (c.ok) {
            EXPECT_TRUE(xmllint(dir.filePath("ZNVNET.TXT"), salida)) << c.nombre << salida.toStdString();
        }
    }
    // A line that cannot be split: its box, the rest of the file unread.
    clsGestor_XML g;
    g.strZNVNET = dir.filePath("ZNVNET.TXT");
    ASSERT_TRUE(g.booCargarFormato(*db, "MI_FORMATO_XML"));
    pstest::escribir(dir.filePath("imp.txt"), doc + pag("A") + "\r\n" + pag("B"));
    g.AddDeclaracion(valores("11111111H", "N", false), vb::Collection::create(), registros("11111111H", 1), false,
                     dir.filePath("imp.txt"), 1);
    cajas.clear();
    EXPECT_FALSE(g.booGenerarFichero(dir.filePath("g.Q73"), cabecera(), true, 1, "1", "0", "0", false));
    EXPECT_TRUE(cajas.summary().join('\n').contains("Error al descomponer el registro ''."));
}

// A value that XML cannot carry (a control character) in a declaration's
// data, its records or its printed forms: a message names it, the result is
// False, no sending file is left, and no file written holds the character.
TEST_F(Xml, ValorQueXMLNoAdmiteNoDejaFicheroDeEnvio) {
    struct Caso {
        const char* donde;
        QString nombre;
        QString registro;
        QString impreso;
        QString mostrado;
    };
    const std::vector<Caso> casos = {
        {"nombre", "TALLERES\x01SA", "2Q73", "Pag. 1", "'TALLERES?SA'"},
        {"registro", "TALLERES SA", "2Q73\x02X", "Pag. 1", "'2Q73?X'"},
        {"impreso", "TALLERES SA", "2Q73", "Pag.\x1f", "Pag.?"},
    };
    for (const Caso& c : casos) {
        cajas.clear();
        QFile::remove(dir.filePath("ZNVNET.TXT"));
        clsGestor_XML g;
        g.strZNVNET = dir.filePath("ZNVNET.TXT");
        ASSERT_TRUE(g.booCargarFormato(*db, "MI_FORMATO_XML"));
        auto regs = vb::Collection::create();
        regs->Add(c.registro);
        g.AddDeclaracion(valores("11111111H", c.nombre, false), vb::Collection::create(), regs, false,
                         impresos(dir.path(), 1, c.impreso), 1);
        const QString envio = dir.filePath("c.Q73");
        EXPECT_FALSE(g.booGenerarFichero(envio, cabecera(), true, 1, "1", "0", "0", false)) << c.donde;
        EXPECT_FALSE(QFile::exists(envio)) << c.donde;
        EXPECT_TRUE(cajas.summary().join('\n').contains(c.mostrado))
            << c.donde << cajas.summary().join('\n').toStdString();
        // The plain copy, kept for reading, holds no such character.
        const QByteArray copia = pstest::leer(dir.filePath("ZNVNET.TXT"));
        for (char control : {'\x01', '\x02', '\x1f'}) EXPECT_FALSE(copia.contains(control)) << c.donde;
    }
}

// A disk that fills up while the files are written (a limit on the size of
// any file the process writes, set in a child process): at each limit, the
// boxes shown (in order, repeats counted), the result, the error code, and
// the files left (sending file, plain copy: size and digest) against a
// reference (tests/printsupport/data/disco_lleno.txt) taken when every line
// was written and flushed on its own. One record holds a value XML cannot
// carry: its box comes among the lines' boxes, where it came.
TEST_F(Xml, DiscoLlenoMismasCajasMismoResultado) {
    const int declaraciones = 30;
    QStringList rutasImpresos;
    for (int i = 0; i < declaraciones; ++i) rutasImpresos << impresos(dir.path(), i + 1, "IMPRESO");
    // One whole run; with limite > 0, in a child process under that limit.
    auto ejecutar = [&](qint64 limite) -> QString {
        const QString informe = dir.filePath("informe.txt");
        QFile::remove(informe);
        for (const char* f : {"ZNVNET.TXT", "d.Q73"}) QFile::remove(dir.filePath(f));
        // The printed-forms files are removed once read: written again for each run.
        for (int i = 0; i < declaraciones; ++i) impresos(dir.path(), i + 1, "IMPRESO");
        const pid_t hijo = fork();
        if (hijo < 0) return "fork failed";
        if (hijo == 0) {
            ui::RecordingSink propias;
            ui::ScopedSink suyo{propias};
            rlimit antes{};
            getrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit r = antes;
            r.rlim_cur = rlim_t(limite);
            setrlimit(RLIMIT_FSIZE, &r);
            clsGestor_XML g;
            g.lngMaxDeclaraciones = 101;
            g.lngMaxTamano = 20000000;
            g.strZNVNET = dir.filePath("ZNVNET.TXT");
            bool ok = g.booCargarFormato(*db, "MI_FORMATO_XML");
            for (int i = 0; i < declaraciones; ++i) {
                const QString nif = QString("1234%1X").arg(i, 4, 10, QLatin1Char('0'));
                // One record that XML cannot carry, among the others.
                const vb::CollectionRef regs = registros(nif, 40 + 7 * i);
                if (i == 17) regs->AddBefore(QString("2Q73\x02") + nif, QString(), 20);
                g.AddDeclaracion(valores(nif, "DECLARANTE " + nif, i == 0), vb::Collection::create(), regs, i == 0,
                                 rutasImpresos[i], 1);
            }
            ok = g.booGenerarFichero(dir.filePath("d.Q73"), cabecera(), true, declaraciones, "1", "2", "0", false) &&
                 ok;
            setrlimit(RLIMIT_FSIZE, &antes);
            QStringList lineas;
            lineas << QString("result %1 code '%2'").arg(ok ? "true" : "false", g.strCodigoError);
            for (const char* f : {"d.Q73", "ZNVNET.TXT"}) {
                const QByteArray b = pstest::leer(dir.filePath(f));
                lineas << QString("%1 %2").arg(f, QFile::exists(dir.filePath(f)) ? QString::number(b.size()) : "-");
                // The plain copy's dates, times and seal vary between runs.
                if (!b.isEmpty())
                    lineas.last() += " " + QCryptographicHash::hash(normalizar(platform::fromCp1252(b)).toUtf8(),
                                                                    QCryptographicHash::Md5)
                                               .toHex();
            }
            QString anterior;
            int veces = 0;
            auto cerrar = [&] {
                if (veces) lineas << QString("%1 x %2").arg(veces).arg(anterior);
            };
            for (QString caja : propias.summary()) {
                caja.replace(dir.path(), "DIR").replace(QRegularExpression("[^ |]*/[^ |]*"), "PATH");
                if (caja != anterior) cerrar(), anterior = caja, veces = 0;
                ++veces;
            }
            cerrar();
            pstest::escribir(informe, lineas.join('\n').toUtf8() + '\n');
            _exit(0);
        }
        int estado = 0;
        waitpid(hijo, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return "the child process failed";
        return QString::fromUtf8(pstest::leer(informe));
    };
    // The limits: fractions of the plain copy's size in a run without one,
    // so that the disk fills while each file is written.
    const QString libre = ejecutar(RLIM_INFINITY);
    ASSERT_TRUE(libre.contains("Formar linea") || libre.contains("Generar fichero")) << libre.toStdString();
    const qint64 total = QFileInfo(dir.filePath("ZNVNET.TXT")).size();
    ASSERT_GT(total, 100000);
    QString real = "no limit\n" + libre;
    for (const double f : {0.0, 0.0005, 0.002, 0.01, 0.03, 0.06, 0.1, 0.15, 0.2, 0.3, 0.45, 0.6, 0.75, 0.9,
                           0.97, 0.999})
        real += QString("limit %1 of the plain copy\n").arg(f) + ejecutar(std::max<qint64>(1, qint64(total * f)));
    const QString ruta = QString(TDQ_TEST_DATA_DIR "/disco_lleno.txt");
    const QByteArray esperado = pstest::leer(ruta);
    if (esperado.isEmpty() || qEnvironmentVariableIsSet("TDQ_ACTUALIZAR_REFERENCIAS")) {
        const QString destino = qEnvironmentVariableIsSet("TDQ_ACTUALIZAR_REFERENCIAS")
                                    ? ruta
                                    : QCoreApplication::applicationDirPath() + "/disco_lleno.txt";
        pstest::escribir(destino, real.toUtf8());
        FAIL() << "reference written to " << destino.toStdString();
    }
    EXPECT_EQ(real.toStdString(), QString::fromUtf8(esperado).toStdString());
}

// A declaration of many records, whose lines go into the file's blocks in
// bytes, against the lines' texts made from the same values (the same
// expressions, in the same order): values XML cannot carry (first, last, in
// runs and alone), empty values, characters to escape and characters the
// code page lacks; the same lines, in order, and the same boxes.
TEST_F(Xml, MuchosRegistrosComoUnoTrasOtro) {
    const int total = 3000;
    const std::set<int> rechazados = {0, 1, 2, 1000, 2047, total - 1};
    auto regs = vb::Collection::create();
    for (int i = 0; i < total; ++i) {
        QString v;
        if (rechazados.count(i))
            v = QString("2Q73 %1\x01").arg(i);
        else if (i % 97 == 0)
            v = QString();
        else if (i % 13 == 0)
            v = QString("2Q73 PEÑA & <HIJOS> \u20AC \u4E2D '%1'").arg(i);
        else
            v = QString("2Q73%1").arg(i, 8, 10, QLatin1Char('0')) + QString(60, 'X');
        regs->Add(v);
    }
    // The lines and the boxes, each value in its turn.
    QStringList esperadas{"<REG NAME='1'>"};
    QStringList motivos;
    int j = 0;
    for (const auto& e : regs->entries()) {
        QString texto;
        if (vb::Trap().silent([&] {
                texto = QStringLiteral("<SUBREG ORDEN='%1'>").arg(j + 1) + ::ZNG_STR::strEscaparXML(e.value.toStr()) +
                        QStringLiteral("</SUBREG>");
            })) {
            ++j;
            esperadas << platform::fromCp1252(platform::toCp1252(texto));
            continue;
        }
        vb::Trap().silent([&] {
            texto = QStringLiteral("<SUBREG ORDEN='%1'>").arg(++j) + ::ZNG_STR::strEscaparXML(e.value.toStr()) +
                    QStringLiteral("</SUBREG>");
        });
        motivos << ::ZNG_STR::strMotivoNoXML(e.value.toStr());
    }
    esperadas << "</REG>";
    ASSERT_EQ(motivos.size(), int(rechazados.size()));

    auto ejecutar = [&](const char* como) {
        cajas.clear();
        QFile::remove(dir.filePath("ZNVNET.TXT"));
        clsGestor_XML g;
        g.strZNVNET = dir.filePath("ZNVNET.TXT");
        g.lngMaxTamano = 20000000;
        ASSERT_TRUE(g.booCargarFormato(*db, "MI_FORMATO_XML"));
        g.AddDeclaracion(valores("11111111H", "TALLERES SA", false), vb::Collection::create(), regs, false,
                         impresos(dir.path(), 1, "IMPRESO"), 1);
        EXPECT_FALSE(g.booGenerarFichero(dir.filePath("m.Q73"), cabecera(), true, 1, "1", "0", "0", false)) << como;
        const QString copia = platform::fromCp1252(pstest::leer(dir.filePath("ZNVNET.TXT")));
        const qsizetype a = copia.indexOf("<DATOS>\r\n"), z = copia.indexOf("\r\n</DATOS>");
        ASSERT_TRUE(a >= 0 && z > a) << como;
        EXPECT_EQ(copia.mid(a + 9, z - a - 9).split("\r\n"), esperadas) << como;
        const QStringList vistas = cajas.summary();
        ASSERT_EQ(vistas.size(), motivos.size()) << como << vistas.join('\n').toStdString();
        for (qsizetype k = 0; k < motivos.size(); ++k) EXPECT_TRUE(vistas[k].contains(motivos[k])) << como << k;
    };
    ejecutar("records");
}

TEST_F(Xml, ValoresEscapados) {
    EXPECT_EQ(::ZNG_STR::strEscaparXML("A&B <c> \"d\" 'e'"), "A&amp;B &lt;c&gt; &quot;d&quot; &apos;e&apos;");
}

}  // namespace
