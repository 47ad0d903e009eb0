// The keyed MD5 seal: RFC 1321 MD5 of a 64-byte key block and the content,
// appended as "Z" + 32 upper-case hex digits + CR LF, and checked again.
#include "ApoyoImpresion.h"

#include "printfile/clsZnvMD5.h"

#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "ui/MessageSink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using printengine::clsZnvMD5;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with non-empty bytes fails in either case.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it. A failed open leaves only this helper, and the
// calling test goes on.
void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The expected digest, by an independent MD5.
QString md5(const QByteArray& clave, const QByteArray& contenido) {
    QByteArray bloque;
    // A shorter key is filled with blanks to 64 bytes, one whole MD5 block. An empty key adds no
    // block at all, so the digest is then the plain MD5 of the content.
    if (!clave.isEmpty()) bloque = clave.leftJustified(64, ' ');
    return QString::fromLatin1(QCryptographicHash::hash(bloque + contenido, QCryptographicHash::Md5).toHex().toUpper());
}

class Sello : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The program folder is process-wide state, so TearDown clears it. The new folder holds no
        // INI, which leaves the built-in key in force unless a test writes one.
        platform::Folders::setProgram(dir.path());
        fichero = dir.filePath(QStringLiteral("DECLARACION.XML"));
        // 200 bytes: lengths that are not a multiple of 64 and cross blocks.
        for (int i = 0; i < 200; ++i) contenido.append(char('A' + i % 26));
        escribir(fichero, contenido);
    }
    void TearDown() override { platform::Folders::setProgram(QString()); }

    QTemporaryDir dir;
    QString fichero;
    QByteArray contenido;
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
};

TEST_F(Sello, TheMarkIsTheRfcMd5OfTheKeyBlockAndTheContent) {
    // The lengths lie around the MD5 padding limits. Padding takes at least 9 bytes: 55 + 9 = 64
    // still fits one block, while 56 needs a second; 119 and 120 do the same one block later. The
    // key block shifts everything by 64 bytes, so the limits stay the same.
    for (int n : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 200}) {
        escribir(fichero, contenido.left(n));
        clsZnvMD5 sinClave;
        sinClave.strClave(QString());
        sinClave.setBooUtilizarTemporal(false);
        ASSERT_TRUE(sinClave.booCodificarFichero(fichero)) << n;
        EXPECT_EQ(sinClave.strMD5(), md5(QByteArray(), contenido.left(n))) << n;
        EXPECT_EQ(leer(fichero), contenido.left(n) + 'Z' + sinClave.strMD5().toLatin1() + "\r\n") << n;
        EXPECT_TRUE(sinClave.booDecodificarFichero(fichero)) << n;

        // The file now carries the mark of the seal made in place, so it is written afresh;
        // otherwise the digest would cover n + 35 bytes.
        escribir(fichero, contenido.left(n));
        clsZnvMD5 conClave;  // the built-in key
        ASSERT_TRUE(conClave.booCodificarFichero(fichero)) << n;
        EXPECT_EQ(conClave.strMD5(), md5("CLAVE DE SELLO IMPRESO", contenido.left(n))) << n;
        conClave.DestruirFicheroTemporal();  // the sealed copy is the caller's to remove
    }
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(Sello, TheKeyIsASettingOfTheProgramIni) {
    escribir(dir.filePath(QStringLiteral("TDQ73_2011.INI")), "[ZNV]\r\nClaveSello=OTRA CLAVE DE PRUEBA\r\n");
    clsZnvMD5 sello;
    ASSERT_TRUE(sello.booCodificarFichero(fichero));
    EXPECT_EQ(sello.strMD5(), md5("OTRA CLAVE DE PRUEBA", contenido));
    sello.DestruirFicheroTemporal();  // each sealed copy is the caller's to remove
    // A key followed by blanks seals alike; a key of 65 characters is refused
    // and the key in force stays.
    clsZnvMD5 otro;
    // The key has 20 characters and here 6 blanks more; filled to 64, both give the same block.
    otro.strClave(QStringLiteral("OTRA CLAVE DE PRUEBA      "));
    ASSERT_TRUE(otro.booCodificarFichero(fichero));
    EXPECT_EQ(otro.strMD5(), sello.strMD5());
    otro.DestruirFicheroTemporal();
    otro.strClave(QString(65, u'K'));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("La longitud de la clave no puede ser superior a 64 caracteres."));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("ZNV"));
    // The refused key is reported only through the message, so sealing again is what shows that
    // the earlier key still holds. The content is unchanged because these seals go to copies.
    ASSERT_TRUE(otro.booCodificarFichero(fichero));
    EXPECT_EQ(otro.strMD5(), sello.strMD5());
    otro.DestruirFicheroTemporal();
    otro.strClave(QString(64, u'K'));
    ASSERT_TRUE(otro.booCodificarFichero(fichero));
    EXPECT_EQ(otro.strMD5(), md5(QByteArray(64, 'K'), contenido));
    otro.DestruirFicheroTemporal();
}

TEST_F(Sello, SealingOnATemporaryCopyLeavesTheFileAsItWas) {
    clsZnvMD5 sello;
    ASSERT_TRUE(sello.booCodificarFichero(fichero));
    EXPECT_EQ(leer(fichero), contenido);
    // The path is kept here for the last check, made after the copy has been removed.
    const QString copia = sello.strFicheroCodificado();
    ASSERT_NE(copia, fichero);
    EXPECT_EQ(leer(copia), contenido + 'Z' + sello.strMD5().toLatin1() + "\r\n");
    EXPECT_TRUE(sello.booDecodificarFichero(copia));
    EXPECT_EQ(sello.strMarcaFichero(), sello.strMD5());
    sello.DestruirFicheroTemporal();
    EXPECT_FALSE(QFile::exists(copia));
}

// Every change to a sealed file fails the check with -2; a file that cannot
// be read fails with a positive code.
TEST_F(Sello, ChangedFilesFailTheCheck) {
    clsZnvMD5 sello;
    sello.setBooUtilizarTemporal(false);
    ASSERT_TRUE(sello.booCodificarFichero(fichero));
    const QByteArray sellado = leer(fichero);
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        qint16 error;
    };
    QByteArray byteCambiado = sellado;
    // Offset 100 lies in the 200 content bytes, which are all capitals, so a small z is sure to
    // differ.
    byteCambiado[100] = 'z';
    QByteArray finDeLinea = sellado.left(sellado.size() - 2) + "\n";
    // Of the 235 sealed bytes, the first 202 stay: content, Z and the first hex digit. The other
    // 31 digits are lowered and CR LF is put back.
    QByteArray minusculas = sellado.left(sellado.size() - 33) + sellado.mid(sellado.size() - 33, 31).toLower() + "\r\n";
    QByteArray otraLetra = sellado;
    // 235 - 35 = 200, the place of the Z. The check is expected to pass, as the letter takes no
    // part in the comparison.
    otraLetra[sellado.size() - 35] = 'Y';
    const Caso casos[] = {
        {"sealed", sellado, 0},
        {"a changed byte", byteCambiado, -2},
        {"line end changed to LF", finDeLinea, -2},
        {"lower-case digest", minusculas, -2},
        {"never sealed", contenido, -2},
        {"first letter not Z", otraLetra, 0},
        {"sealed twice", QByteArray(), 0},
        {"shorter than the mark", QByteArray("Z12\r\n"), 5},
    };
    for (const Caso& c : casos) {
        // Empty bytes stand for the row sealed twice: the second seal covers the content and the
        // first mark, and the file grows from 235 to 270 bytes.
        if (c.bytes.isEmpty()) {
            escribir(fichero, sellado);
            ASSERT_TRUE(sello.booCodificarFichero(fichero));
        } else {
            escribir(fichero, c.bytes);
        }
        // A new object for each row keeps the error of one row out of the next.
        clsZnvMD5 comprobador;
        EXPECT_EQ(comprobador.booDecodificarFichero(fichero), c.error == 0) << c.nombre;
        EXPECT_EQ(comprobador.intError(), c.error) << c.nombre;
        EXPECT_EQ(comprobador.booClaveIncorrecta(), c.error == -2) << c.nombre;
        if (c.error == -2) {
            EXPECT_EQ(comprobador.strError(), QStringLiteral("La clave del fichero no coincide con su contenido."));
        }
    }
    clsZnvMD5 falta;
    EXPECT_FALSE(falta.booDecodificarFichero(dir.filePath(QStringLiteral("no.xml"))));
    EXPECT_EQ(falta.intError(), 53);
    EXPECT_FALSE(falta.booClaveIncorrecta());
    EXPECT_FALSE(falta.booCodificarFichero(dir.filePath(QStringLiteral("no.xml"))));
    EXPECT_EQ(falta.intError(), 53);
    falta.MsgBoxError();
    // A count of one shows that the failed calls above reported nothing themselves; only
    // MsgBoxError did.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("MD5"));
}

}  // namespace

// A seal that cannot be written for want of room fails with the cause,
// naming the file it was to go into: sealed in place, the file keeps its
// bytes without half a mark; on a copy, no copy is left.
TEST_F(Sello, ASealThatCannotBeWrittenNamesTheFileAndTheCause) {
    // The simulated failure is shared by the whole process. The destructor lifts it however the
    // test ends, so that it cannot reach later tests.
    struct Quitar {
        ~Quitar() { platform::SaveFile::QuitarSimulacion(); }
    } quitar;
    {
        clsZnvMD5 sello;
        sello.setBooUtilizarTemporal(false);
        platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/DECLARACION.XML")});
        EXPECT_FALSE(sello.booCodificarFichero(fichero));
        platform::SaveFile::QuitarSimulacion();
        EXPECT_EQ(sello.strError(), platform::strCausa(platform::Causa::DiscoLleno, fichero));
        EXPECT_EQ(leer(fichero), contenido);
    }
    {
        const QString temporal = dir.filePath(QStringLiteral("tmp"));
        QDir().mkpath(temporal);
        const QByteArray antes = qgetenv("TMPDIR");
        // The sealed copy goes to an empty folder of the test's own, where any file left over can
        // be seen.
        qputenv("TMPDIR", QFile::encodeName(temporal));
        clsZnvMD5 sello;
        platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral(".TMP")});
        const bool sellado = sello.booCodificarFichero(fichero);
        platform::SaveFile::QuitarSimulacion();
        const QStringList quedan = QDir(temporal).entryList(QDir::Files | QDir::Hidden);
        // The environment is restored before the expectations. An empty earlier value is treated
        // as unset.
        if (antes.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", antes);
        EXPECT_FALSE(sellado);
        // The copy's name is not known beforehand, so \x01 takes its place in the expected text
        // and section keeps what comes before it: the cause as far as the folder and its slash.
        EXPECT_TRUE(sello.strError().startsWith(
            platform::strCausa(platform::Causa::DiscoLleno, temporal + QStringLiteral("/\x01")).section(u'\x01', 0, 0)))
            << sello.strError().toStdString();
        EXPECT_TRUE(sello.strFicheroCodificado().isEmpty());
        EXPECT_EQ(quedan, QStringList());
        EXPECT_EQ(leer(fichero), contenido);
    }
}
