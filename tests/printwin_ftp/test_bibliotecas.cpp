// Print libraries: names, the FTP transfer against a loopback server
// (python3-pyftpdlib), the signature check and the unpacking.
#include "DiscoPequeno.h"
#include "FirmanteBibliotecas.h"
#include "ServidorFTP.h"
#include "TestSupport.h"
#include "bibliotecas/B_DOCZNV.h"
#include "bibliotecas/F_FTP.h"
#include "bibliotecas/clsFTP.h"
#include "clsCompresorZip.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/SaveFile.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <iostream>
#include <optional>

using namespace printengine;
using testsupport::Firmante;

namespace {

using testsupport::kPython;

// Creates the missing parent folders first, and WriteOnly truncates, so an older file at ruta is
// replaced whole. ASSERT_TRUE in a void helper returns from the helper only: the failure is
// recorded, but the calling test goes on.
void escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// A zip made by Python's zipfile, so that member names can be anything.
void zip(const QString& ruta, const QStringList& miembros) {
    // The archive path travels as sys.argv[1], so blanks in it need no quoting. Member names are
    // pasted between single quotes without escaping, so a name must not hold a quote or a
    // backslash. Mode 'w' replaces an archive already at that path; its folder must exist, because
    // nothing here creates it.
    QString guion = QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n");
    for (const QString& m : miembros) guion += QStringLiteral("z.writestr(%1,'contenido')\n").arg(u'\'' + m + u'\'');
    guion += QStringLiteral("z.close()\n");
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), guion, ruta});
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
}

// The unpacking the sealed-document manager does, for these tests: the
// program's zip extraction, which writes nothing outside its folder.
class GestorPrueba : public IGestorDescompresion {
public:
    // Counts how often the unpacking was reached. It tells a library refused before unpacking (0)
    // from one refused by the extraction itself (1).
    int llamadas = 0;
    // The log collection is left unnamed and untouched, so a failed extraction shows only in the
    // returned false.
    bool booDescomprimirCarpeta(const QString& archivo, const QString& carpeta, vb::CollectionRef&) override {
        ++llamadas;
        general::clsCompresorZip z;
        return z.booDescomprimir(archivo, carpeta);
    }
};

// Fixture for the tests that need a program folder, a signer or a server. Each test gets its own
// temporary program folder, signer, configuration and message sink; the FTP server and its root
// folder are static and shared by the suite.
class Bibliotecas : public ::testing::Test {
protected:
    // The program folder must be set before the test body runs, since the settings are written
    // into an INI inside it. The public key belongs to this test's own firmante_, so a library
    // signed by another signer would not match it.
    void SetUp() override {
        platform::Folders::setProgram(programa_.path());
        ajuste(QStringLiteral("ClavePublicaBibliotecas"), firmante_.publica());
        ajuste(QStringLiteral("TiempoEsperaFTP"), QStringLiteral("2"));
        B_FUN_IMAGEN::setBooLogActivo(true);
    }
    // Undoes the two process-wide settings of SetUp, so that tests outside this fixture don't
    // inherit a folder about to be deleted.
    void TearDown() override {
        B_FUN_IMAGEN::setBooLogActivo(false);
        platform::Folders::setProgram(QString());
    }
    // One FTP server for the whole suite, on a folder the tests fill.
    static void SetUpTestSuite() {
        raiz_ = new QTemporaryDir;
        // release() hands the server over to the raw static pointer, so TearDownTestSuite has to
        // delete it. The user and password here must stay equal to those in conectar.
        servidor_ = testsupport::ServidorFTP::pyftpdlib(raiz_->path(), QStringLiteral("lector"),
                                                        QStringLiteral("secreto")).release();
        puertoServidor_ = servidor_->puerto();
    }
    // The server goes before the folder it serves. The pointers are cleared because the statics
    // outlive the suite and SetUpTestSuite assigns them anew if it runs again.
    static void TearDownTestSuite() {
        delete servidor_;
        servidor_ = nullptr;
        delete raiz_;
        raiz_ = nullptr;
    }
    void ajuste(const QString& clave, const QString& valor) {
        platform::IniFile::write(programa_.filePath(QStringLiteral("TDQ73_2011.INI")), QStringLiteral("ZNV"), clave, valor);
    }
    // The suite's FTP server; false (and the test skipped) without pyftpdlib.
    bool servidorFTP() {
        puerto_ = puertoServidor_;
        return puerto_ != 0;
    }
    // Path of a file under the server's root. The root is shared, so files of earlier tests
    // remain: DEF/B.TXT is written by two tests with different contents, and each test must write
    // what it relies on.
    static QString srv(const QString& ruta) { return raiz_->filePath(ruta); }
    // Needs puerto_ to be set already, either by servidorFTP() or, as in the timeout test,
    // directly from a listening socket.
    void conectar(clsFTP& ftp) {
        ftp.setStrURL(QStringLiteral("127.0.0.1:") + QString::number(puerto_));
        ftp.setStrUsuario(QStringLiteral("lector"));
        ftp.setStrPassword(QStringLiteral("secreto"));
    }

    QTemporaryDir programa_;
    testsupport::TempConfig config_;
    Firmante firmante_;
    quint16 puerto_ = 0;
    static inline QTemporaryDir* raiz_ = nullptr;
    static inline testsupport::ServidorFTP* servidor_ = nullptr;
    static inline quint16 puertoServidor_ = 0;
    ui::RecordingSink sink_;
    // Holds a reference to sink_, so it must be declared after it: members are destroyed in
    // reverse order and the redirection ends while the sink still exists.
    ui::ScopedSink scoped_{sink_};
};

}  // namespace

TEST(NombresBiblioteca, NombresYCarpetas) {
    // The code is trimmed and both parts are put in upper case, with the version after an
    // underscore: " q73 " and "v1" give Q73_V1.ZNL.
    EXPECT_EQ(B_DOCZNV::strNombreComprimidoBiblioteca(QStringLiteral(" q73 "), QStringLiteral("v1")),
              QStringLiteral("Q73_V1.ZNL"));
    EXPECT_EQ(B_DOCZNV::strCarpetaFTPBiblioteca(QStringLiteral(" q73 ")), QStringLiteral("Q73"));
    // The local folder is trimmed but keeps its case, unlike the server folder and the archive
    // name. On a case-sensitive file system /lib/q73 and /lib/Q73 are different folders, so
    // callers must spell the code the same way throughout.
    EXPECT_EQ(B_DOCZNV::strCarpetaLocalBiblioteca(QStringLiteral("/lib"), QStringLiteral(" q73 ")), QStringLiteral("/lib/q73"));
    EXPECT_EQ(B_DOCZNV::strCarpetaVersionBiblioteca(QStringLiteral("/lib"), QStringLiteral("q73"), QStringLiteral("v1")),
              QStringLiteral("/lib/q73/v1"));
    EXPECT_EQ(B_DOCZNV::strRutaComprimidoBiblioteca(QStringLiteral("/lib"), QStringLiteral("q73"), QStringLiteral("v1")),
              QStringLiteral("/lib/q73/Q73_V1.ZNL"));
    // A valid name is one single path component: not empty, not a dot entry, and without
    // separators, a colon or a line break. A dot inside the name is allowed, as V2011.1 shows
    // below.
    for (const char* malo : {"", "..", ".", "a/b", "a\\b", "c:", "a\nb"})
        EXPECT_FALSE(B_DOCZNV::booNombreCarpetaValido(QString::fromLatin1(malo))) << malo;
    EXPECT_TRUE(B_DOCZNV::booNombreCarpetaValido(QStringLiteral("V2011.1")));
}

TEST(NombresBiblioteca, CarpetaDelServidor) {
    auto entrada = [](const char* sr) {
        vb::Collection e;
        e.Add(QString::fromLatin1(sr), QStringLiteral("SR_FTP"));
        return e;
    };
    // The result starts with exactly one backslash: an empty SR_FTP gives the root, a bare name
    // gets the backslash after trimming, and a name that already has one is not given a second.
    EXPECT_EQ(F_FTP::strCarpetaFTP(entrada("")), QStringLiteral("\\"));
    EXPECT_EQ(F_FTP::strCarpetaFTP(entrada(" Q73 ")), QStringLiteral("\\Q73"));
    EXPECT_EQ(F_FTP::strCarpetaFTP(entrada("\\Q73")), QStringLiteral("\\Q73"));
}

TEST_F(Bibliotecas, SoloSeTraenLosArchivosQueFaltanYSeCreanLasCarpetas) {
    if (!servidorFTP()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    QTemporaryDir local;
    for (const char* n : {"A.TXT", "B.TXT", "C.TXT"})
        escribir(srv(QStringLiteral("DEF/") + QString::fromLatin1(n)), QByteArray("servidor ") + n);
    const QString presente = local.filePath(QStringLiteral("lib"));
    const QString profunda = local.filePath(QStringLiteral("lib/Q73/V1/DEF"));
    // The local copy differs from the server's "servidor A.TXT", so an unwanted download would
    // show as changed content.
    escribir(presente + QStringLiteral("/A.TXT"), "copia local");

    clsFTP ftp;
    conectar(ftp);
    ftp.NuevaTransferencia();
    ftp.AgregarArchivo(QStringLiteral("A.TXT"), QStringLiteral("DEF"), presente, false);
    // The server folder is given with a leading backslash here and without one for C.TXT; both
    // must lead to the same DEF. The local folder lib/Q73/V1/DEF does not exist yet and has to be
    // created by the transfer.
    ftp.AgregarArchivo(QStringLiteral("B.TXT"), QStringLiteral("\\DEF"), profunda, false);
    ftp.AgregarArchivo(QStringLiteral("C.TXT"), QStringLiteral("DEF"), profunda, false);
    // The count is of requests, not of pending downloads: A.TXT is already present and is still
    // counted.
    EXPECT_EQ(ftp.lngNumArchivos(), 3);
    // Starts false so that the true expected below must come from the call. The log likewise
    // starts null and stays null on success, hence the guard in the failure message.
    bool hecho = false;
    vb::CollectionRef log;
    ASSERT_TRUE(ftp.booRecuperarArchivos(true, hecho, QString(), log)) << (log ? log->Text(1).toStdString() : "");
    EXPECT_TRUE(hecho);
    EXPECT_EQ(testsupport::readAll(presente + QStringLiteral("/A.TXT")), QByteArray("copia local"));
    EXPECT_EQ(testsupport::readAll(profunda + QStringLiteral("/B.TXT")), QByteArray("servidor B.TXT"));
    EXPECT_EQ(testsupport::readAll(profunda + QStringLiteral("/C.TXT")), QByteArray("servidor C.TXT"));
    EXPECT_FALSE(log);

    // Everything present: no connection, nothing done.
    ASSERT_TRUE(ftp.booRecuperarArchivos(true, hecho, QString(), log));
    EXPECT_FALSE(hecho);
    EXPECT_EQ(sink_.count(), 0);

    // A file the server does not have: the failure reaches the run log.
    ftp.NuevaTransferencia();
    ftp.AgregarArchivo(QStringLiteral("NOESTA.TXT"), QStringLiteral("DEF"), profunda, false);
    EXPECT_FALSE(ftp.booRecuperarArchivos(true, hecho, QString(), log));
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->Text(1).startsWith(QStringLiteral("[ERR]:[FTP]:"))) << log->Text(1).toStdString();
    // The log line may describe the connection but must not carry the password.
    EXPECT_FALSE(log->Text(1).contains(QStringLiteral("secreto")));
    // A failed download must not leave an empty file either, because a file that is present is not
    // requested again.
    EXPECT_FALSE(QFileInfo::exists(profunda + QStringLiteral("/NOESTA.TXT")));
}

TEST_F(Bibliotecas, LaBibliotecaSeTraeSeComprueba_YSeDesempaqueta) {
    if (!servidorFTP()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    QTemporaryDir local;
    const QString znl = srv(QStringLiteral("Q73/Q73_V1.ZNL"));
    // zip() creates no folders, unlike escribir(), so the folder has to exist beforehand.
    QDir().mkpath(srv(QStringLiteral("Q73")));
    zip(znl, {QStringLiteral("DOCS.TXT"), QStringLiteral("PAGS.TXT")});
    // Signing comes after the archive is complete, because the signature covers its bytes. The
    // signature is stored next to it with .SIG added to the name.
    firmante_.firmar(znl);
    escribir(srv(QStringLiteral("DEF/B.TXT")), "no se pide");
    const QString lib = local.filePath(QStringLiteral("lib"));
    const QString version = B_DOCZNV::strCarpetaVersionBiblioteca(lib, QStringLiteral("Q73"), QStringLiteral("V1"));

    clsFTP ftp;
    conectar(ftp);
    ftp.AgregarArchivo(QStringLiteral("DOCS.TXT"), QStringLiteral("DEF"), version, false);
    ftp.AgregarArchivo(QStringLiteral("B.TXT"), QStringLiteral("DEF"), version, false);
    // The last argument, true, marks this request as the compressed library. It goes to lib/Q73,
    // one level above the version folder that the two loose files were meant for.
    ftp.AgregarArchivo(B_DOCZNV::strNombreComprimidoBiblioteca(QStringLiteral("Q73"), QStringLiteral("V1")),
                       B_DOCZNV::strCarpetaFTPBiblioteca(QStringLiteral("Q73")),
                       B_DOCZNV::strCarpetaLocalBiblioteca(lib, QStringLiteral("Q73")), true);
    // Three requests were added but two are counted: the library request changes what is pending.
    // B.TXT is on the server and still must not arrive.
    EXPECT_EQ(ftp.lngNumArchivos(), 2);
    bool hecho = false;
    vb::CollectionRef log;
    ASSERT_TRUE(ftp.booRecuperarArchivos(true, hecho, QStringLiteral("Q73"), log));
    EXPECT_TRUE(hecho);
    EXPECT_FALSE(QFileInfo::exists(version + QStringLiteral("/B.TXT")));  // only the library came
    GestorPrueba gestor;
    // No request named the .SIG, yet an unsigned library is refused, so success here also proves
    // that the transfer brought the signature along. The members end up in lib/Q73/V1.
    ASSERT_TRUE(B_DOCZNV::booGestionarComprimidoBiblioteca(hecho, lib, QStringLiteral("Q73"), QStringLiteral("V1"), log, gestor));
    EXPECT_TRUE(QFileInfo::exists(version + QStringLiteral("/DOCS.TXT")));
    EXPECT_TRUE(QFileInfo::exists(version + QStringLiteral("/PAGS.TXT")));
    // The archive itself stays in lib/Q73 after it has been unpacked.
    EXPECT_TRUE(QFileInfo::exists(B_DOCZNV::strRutaComprimidoBiblioteca(lib, QStringLiteral("Q73"), QStringLiteral("V1"))));
    // Nothing fetched: nothing unpacked, even without a library.
    EXPECT_TRUE(B_DOCZNV::booGestionarComprimidoBiblioteca(false, lib, QStringLiteral("X"), QStringLiteral("V9"), log, gestor));
    // Still 1: the call with false returned success without reaching the unpacking.
    EXPECT_EQ(gestor.llamadas, 1);
}

TEST_F(Bibliotecas, BibliotecasSinFirmaRotasOHostilesSeRechazan) {
    QTemporaryDir local;
    const QString lib = local.filePath(QStringLiteral("lib"));
    const QString ruta = B_DOCZNV::strRutaComprimidoBiblioteca(lib, QStringLiteral("Q73"), QStringLiteral("V1"));
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // One library to be refused. llegaAlGestor tells where: false for a refusal by the signature
    // check, true for a correctly signed archive that only the extraction can reject.
    struct Caso {
        const char* nombre;
        QStringList miembros;  // empty: bytes that are no archive
        bool firmar;
        bool llegaAlGestor;
    };
    const Caso casos[] = {
        {"sin firma", {QStringLiteral("DOCS.TXT")}, false, false},
        {"fuera de su carpeta", {QStringLiteral("DOCS.TXT"), QStringLiteral("../../FUERA.TXT")}, true, true},
        {"ruta absoluta", {QStringLiteral("/tmp/ABSOLUTA_PRINTWIN.TXT")}, true, true},
        {"archivo roto", {}, true, true},
    };
    for (const Caso& c : casos) {
        // All cases share one path, so a signature left by an earlier case must go. Removing a
        // file that does not exist merely returns false.
        QFile::remove(ruta + QStringLiteral(".SIG"));
        // The bytes begin like a zip entry but hold no archive. The length 10 is the nine visible
        // and control characters plus the literal's closing zero, given explicitly instead of
        // being measured.
        if (c.miembros.isEmpty()) escribir(ruta, QByteArray("PK\x03\x04 roto", 10));
        else zip(ruta, c.miembros);
        if (c.firmar) firmante_.firmar(ruta);
        GestorPrueba gestor;
        vb::CollectionRef log;
        EXPECT_FALSE(B_DOCZNV::booGestionarComprimidoBiblioteca(true, lib, QStringLiteral("Q73"), QStringLiteral("V1"), log, gestor))
            << c.nombre;
        EXPECT_EQ(gestor.llamadas, c.llegaAlGestor ? 1 : 0) << c.nombre;
        // Checks one level above lib as well, where the file would land if the extraction started
        // from lib/Q73 instead of lib/Q73/V1.
        EXPECT_FALSE(QFileInfo::exists(local.filePath(QStringLiteral("FUERA.TXT")))) << c.nombre;
        EXPECT_FALSE(QFileInfo::exists(lib + QStringLiteral("/FUERA.TXT"))) << c.nombre;
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/ABSOLUTA_PRINTWIN.TXT"))) << c.nombre;
        // A refused library leaves nothing in its version folder, not even its valid members. As
        // lib is shared by the cases, a leftover would also fail the later ones.
        EXPECT_FALSE(QFileInfo::exists(lib + QStringLiteral("/Q73/V1/DOCS.TXT"))) << c.nombre;
    }
    // A signed library with a changed byte is refused before it is unpacked.
    zip(ruta, {QStringLiteral("DOCS.TXT")});
    firmante_.firmar(ruta);
    QByteArray bytes = testsupport::readAll(ruta);
    // XOR with 1 flips the lowest bit, so the byte is certain to differ whatever its value was.
    // The size stays the same and the .SIG still belongs to the earlier bytes.
    bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 1);
    escribir(ruta, bytes);
    GestorPrueba gestor;
    vb::CollectionRef log;
    EXPECT_FALSE(B_DOCZNV::booGestionarComprimidoBiblioteca(true, lib, QStringLiteral("Q73"), QStringLiteral("V1"), log, gestor));
    EXPECT_EQ(gestor.llamadas, 0);
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->Text(1).contains(QStringLiteral("no es válida")));
    // Code or version that are no single folder name.
    EXPECT_FALSE(B_DOCZNV::booGestionarComprimidoBiblioteca(true, lib, QStringLiteral(".."), QStringLiteral("V1"), log, gestor));
    EXPECT_FALSE(B_DOCZNV::booGestionarComprimidoBiblioteca(true, lib, QStringLiteral("Q73"), QStringLiteral("a/b"), log, gestor));
    EXPECT_EQ(gestor.llamadas, 0);
}

TEST_F(Bibliotecas, UnServidorQueNoContestaAgotaElTiempo) {
    // A server that takes connections and never says a word.
    QTcpServer mudo;
    // Port 0 lets the system pick a free port, which is then read back. The system completes
    // incoming connections for a listening socket by itself, so the client connects and then waits
    // in vain. This test needs no pyftpdlib and is not skipped.
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    puerto_ = mudo.serverPort();
    // Replaces the 2 written by SetUp, to shorten the wait.
    ajuste(QStringLiteral("TiempoEsperaFTP"), QStringLiteral("1"));
    QTemporaryDir local;
    const QString previa = local.filePath(QStringLiteral("Q73/Q73_V1.ZNL"));
    escribir(previa, "copia previa");
    clsFTP ftp;
    conectar(ftp);
    ftp.AgregarArchivo(QStringLiteral("DOCS.TXT"), QStringLiteral("DEF"), local.filePath(QStringLiteral("Q73/V1")), false);
    ftp.AgregarArchivo(QStringLiteral("Q73_V1.ZNL"), QStringLiteral("Q73"), local.filePath(QStringLiteral("Q73")), true);
    bool hecho = false;
    vb::CollectionRef log;
    EXPECT_FALSE(ftp.booRecuperarArchivos(true, hecho, QString(), log));
    // hecho means that a transfer was attempted, not that it succeeded: it is true although the
    // call returned false.
    EXPECT_TRUE(hecho);
    ASSERT_TRUE(log);
    // Two requests were pending, but the timeout is logged once, not once per file.
    ASSERT_EQ(log->Count(), 1);
    EXPECT_TRUE(log->Text(1).startsWith(QStringLiteral("[ERR]:[FTP]:")));
    EXPECT_TRUE(log->Text(1).endsWith(QStringLiteral(" => Tiempo de espera agotado."))) << log->Text(1).toStdString();
    // The copy that was there before the failed transfer is still whole.
    EXPECT_EQ(testsupport::readAll(previa), QByteArray("copia previa"));
    ftp.GuardarInformeErrores(local.filePath(QStringLiteral("FTP_ERR.TXT")));
    EXPECT_TRUE(testsupport::readAll(local.filePath(QStringLiteral("FTP_ERR.TXT"))).contains("Tiempo de espera agotado."));
}

// A file fetched onto a full disk: the transfer fails with an error line in
// the run log that names the file and the cause, in the user's language;
// neither the file nor a work file of it is left. The disk is a small one
// filled for real where one can be mounted (root), else the write routine's
// simulated full disk.
TEST_F(Bibliotecas, UnaDescargaSobreUnDiscoLlenoDiceElFicheroYLaCausa) {
    if (!servidorFTP()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    escribir(srv(QStringLiteral("DEF/LLENO.TXT")), QByteArray(900, 'x'));
    struct Caso {
        const char* idioma;
        bool real;
    };
    for (const Caso& c : {Caso{"C", false}, Caso{"E", false}, Caso{"C", true}}) {
        SCOPED_TRACE(std::string(c.idioma) + (c.real ? ", real" : ", simulated"));
        QTemporaryDir local;
        const QString carpeta = local.filePath(QStringLiteral("lib"));
        QDir().mkpath(carpeta);
        // Restores the process-wide simulation and language when the iteration ends, also through
        // continue or a failed ASSERT. Without it a simulated full disk or the other language
        // would leak into the next case.
        struct Quitar {
            ~Quitar() {
                platform::SaveFile::QuitarSimulacion();
                ui::setIdioma(QStringLiteral("C"));
            }
        } quitar;
        // Declared after local, so it is destroyed first: the small disk sits on a folder inside
        // local and must be gone before that tree is deleted. It stays empty in the simulated
        // cases.
        std::optional<testsupport::DiscoPequeno> disco;
        if (c.real) {
            disco.emplace(carpeta, "128k");
            // Where the disk can't be mounted, the reason is printed and only this case is left
            // out; the simulated ones have already run.
            if (!disco->ok()) {
                std::cout << disco->porque().toStdString() << "\n";
                continue;
            }
            ASSERT_TRUE(disco->booLlenar());
        } else {
            // Makes the write step for LLENO.TXT fail with ENOSPC, the system's error for a full
            // disk, without needing one.
            platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/LLENO.TXT")});
        }
        ui::setIdioma(QString::fromLatin1(c.idioma));
        // Taken after the disk has been mounted and filled, so whatever that put there belongs to
        // the expected listing. Hidden entries are included so that a work file with a dot name
        // would be noticed too.
        const QStringList antes = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        clsFTP ftp;
        conectar(ftp);
        ftp.AgregarArchivo(QStringLiteral("LLENO.TXT"), QStringLiteral("DEF"), carpeta, false);
        bool hecho = false;
        vb::CollectionRef log;
        const QDateTime desde = QDateTime::currentDateTime();
        EXPECT_FALSE(ftp.booRecuperarArchivos(true, hecho, QString(), log));
        const QDateTime hasta = QDateTime::currentDateTime();
        EXPECT_TRUE(hecho);
        ASSERT_TRUE(log);
        ASSERT_EQ(log->Count(), 1);
        const QString fichero = carpeta + QStringLiteral("/LLENO.TXT");
        // The line whole: its time is one of the seconds the call took.
        QStringList esperadas;
        // The start is cut down to its whole second before stepping. From 10:00:00.900 to
        // 10:00:02.100 this yields :00, :01 and :02; stepping from .900 would go past the end at
        // 10:00:02.900 and miss :02.
        for (QDateTime s = desde.addMSecs(-desde.time().msec()); s <= hasta; s = s.addSecs(1))
            esperadas << QStringLiteral("[ERR]:[FTP]:") + s.toString(QStringLiteral("yyyy-MM-dd,HH:mm:ss")) +
                             QStringLiteral(" => ") + platform::strCausa(platform::Causa::DiscoLleno, fichero);
        EXPECT_TRUE(esperadas.contains(log->Text(1)))
            << log->Text(1).toStdString() << "\n" << esperadas.join(u'\n').toStdString();
        EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes);
        EXPECT_EQ(sink_.count(), 0);
    }
}

TEST_F(Bibliotecas, LaBibliotecaSeBuscaEnLosProgramasInstalados) {
    // The print module three levels deep; its folder has no ZNL, the folder above has.
    const QString modulo = config_.file(QStringLiteral("prog/Q73/MODIMP/KZMQ7311"));
    const QString ayuda = config_.file(QStringLiteral("ayuda/Q73/AYUDA"));
    escribir(modulo, "programa");
    escribir(ayuda, "programa");
    escribir(config_.file(QStringLiteral("prog/Q73/ZNL/Q73_V1.ZNL")), "del modulo");
    escribir(config_.file(QStringLiteral("prog/Q73/ZNL/Q73_V1.ZNL.SIG")), "firma");
    // A second candidate with other content, reachable through the help program. The content found
    // in destino shows which one was chosen: the print module's wins.
    escribir(config_.file(QStringLiteral("ayuda/Q73/ZNL/Q73_V1.ZNL")), "de la ayuda");
    const QString ini = config_.file(QStringLiteral("ZNV.INI"));
    platform::IniFile::write(ini, QStringLiteral("Módulos de impresión"), QStringLiteral("Q73"), modulo);
    platform::IniFile::write(ini, QStringLiteral("Programas de Ayuda"), QStringLiteral("Q73"), ayuda);
    QTemporaryDir local;
    const QString destino = local.filePath(QStringLiteral("Q73_V1.ZNL"));
    clsFTP ftp;
    vb::CollectionRef log;
    // Without a destination path the search fails, even though a library exists for Q73.
    EXPECT_FALSE(ftp.booLocalizarLibreriaEnProgramaAyuda(QStringLiteral("Q73"), QString(), log));
    // The code is found despite its blanks and lower case.
    ASSERT_TRUE(ftp.booLocalizarLibreriaEnProgramaAyuda(QStringLiteral(" q73 "), destino, log));
    EXPECT_EQ(testsupport::readAll(destino), QByteArray("del modulo"));
    // The signature is copied along under the destination's name. Its content is a plain word
    // here, so this step copies without verifying.
    EXPECT_EQ(testsupport::readAll(destino + QStringLiteral(".SIG")), QByteArray("firma"));
    // A code with no registered program is a plain false: it adds no log line, so log is still
    // null after all three calls.
    EXPECT_FALSE(ftp.booLocalizarLibreriaEnProgramaAyuda(QStringLiteral("OTRO"), destino, log));
    EXPECT_FALSE(log);
}

TEST_F(Bibliotecas, UnNombreConBlancosSeTraeConSuNombre) {
    // A background named with a blank, into a folder whose path has blanks too.
    if (!servidorFTP()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    QTemporaryDir local;
    escribir(srv(QStringLiteral("Q73/FONDO 1.WMF")), "fondo uno");
    // A decoy: if the name were cut at its blank, the server would deliver this file with its
    // different content instead of reporting an error.
    escribir(srv(QStringLiteral("Q73/FONDO")), "otro archivo");
    const QString destino = local.filePath(QStringLiteral("Mis fondos/Q73"));
    clsFTP ftp;
    conectar(ftp);
    ftp.AgregarArchivo(QStringLiteral("FONDO 1.WMF"), QStringLiteral("Q73"), destino, false);
    bool hecho = false;
    vb::CollectionRef log;
    EXPECT_TRUE(ftp.booRecuperarArchivos(true, hecho, QString(), log)) << (log ? log->Text(1).toStdString() : "");
    EXPECT_TRUE(hecho);
    EXPECT_EQ(testsupport::readAll(destino + QStringLiteral("/FONDO 1.WMF")), QByteArray("fondo uno"));
    // The exact listing rules out a stray folder "Mis", which a local path split at its blank
    // would leave behind.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Mis fondos")});
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList{QStringLiteral("FONDO 1.WMF")});
}

TEST_F(Bibliotecas, LaDireccionSirveConOSinEsquema) {
    // A sealed document may carry its server's address with its "ftp://".
    if (!servidorFTP()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    escribir(srv(QStringLiteral("DEF/E.TXT")), "servidor E");
    for (const QString& esquema : {QString(), QStringLiteral("ftp://"), QStringLiteral("FTP://")}) {
        SCOPED_TRACE(esquema.toStdString());
        // A new folder for each form of the address. In a shared one E.TXT would be present after
        // the first round, and the later rounds would succeed without connecting.
        QTemporaryDir local;
        clsFTP ftp;
        conectar(ftp);
        // Puts the scheme before the address that conectar has just set. The first round adds
        // nothing, and the upper-case form checks that the scheme is recognised in either case.
        ftp.setStrURL(esquema + ftp.strURL());
        ftp.AgregarArchivo(QStringLiteral("E.TXT"), QStringLiteral("DEF"), local.path(), false);
        bool hecho = false;
        vb::CollectionRef log;
        EXPECT_TRUE(ftp.booRecuperarArchivos(true, hecho, QString(), log)) << (log ? log->Text(1).toStdString() : "");
        EXPECT_EQ(testsupport::readAll(local.filePath(QStringLiteral("E.TXT"))), QByteArray("servidor E"));
    }
}
