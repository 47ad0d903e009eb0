/*
 * Puts clsB64 through encoding and decoding of strings and of files, and checks both the returned
 * flag and the list that colErrores() gives back. The string tests fix the alphabets, the line
 * breaks and what malformed input does; the file tests add sources longer than one piece, missing
 * or read-only files and a simulated full disk. A new instance works with AlfabetoPropio, so tests
 * that compare with standard base64 text first call booInicializarModoStandard. Errors pile up in
 * the instance across calls, which is why expected counts grow within a test. File tests work in a
 * QTemporaryDir, with escribir and leer as a route to the bytes that bypasses clsB64.
 */
#include "clsB64.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using printengine::clsB64;

namespace {

// The QFile is closed by its destructor on return, so the bytes are on file before the caller uses
// the path. WriteOnly truncates, so a second call with the same name replaces the earlier content.
QString escribir(const QTemporaryDir& dir, const QString& nombre, const QByteArray& bytes) {
    QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return ruta;
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Standard base64 text rewritten into another alphabet, character by character.
QString traducir(const QString& estandar, const QString& alfabeto) {
    QString out;
    for (QChar c : estandar) {
        // The position in the standard alphabet picks the letter: "Z" is at 25, so it becomes
        // alfabeto[25]. A character without a position, such as "=", is copied unchanged.
        int p = int(clsB64::AlfabetoEstandar.indexOf(c));
        out += p < 0 ? c : alfabeto[p];
    }
    return out;
}

}  // namespace

TEST(B64, Rfc4648VectorsInTheStandardAlphabet) {
    struct {
        const char* texto;
        // The texts cover the three remainders of a length divided by 3: "foo" fills its group,
        // "fo" leaves two bytes and ends in one "=", and "f" leaves one byte and ends in two.
        const char* b64;
    } casos[] = {{"f", "Zg=="},     {"fo", "Zm8="},         {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"Man", "TWFu"}, {"Ma", "TWE="}, {"M", "TQ=="}};
    clsB64 b;
    ASSERT_TRUE(b.booInicializarModoStandard());
    for (const auto& c : casos) {
        QString salida, vuelta;
        ASSERT_TRUE(b.booCodificarCadena(QLatin1String(c.texto), salida, false));
        EXPECT_EQ(salida, QLatin1String(c.b64));
        ASSERT_TRUE(b.booDecodificarCadena(salida, vuelta));
        EXPECT_EQ(vuelta, QLatin1String(c.texto));
    }
    // Successful calls must not add entries, since other tests take the count as the number of
    // failures.
    EXPECT_EQ(b.colErrores()->Count(), 0);
}

TEST(B64, TheProgramsOwnAlphabetIsAReorderingOfTheStandardOne) {
    const QString& propio = clsB64::AlfabetoPropio;
    ASSERT_EQ(propio.size(), 64);
    // A set drops duplicates, so a 64-character string whose set equals the standard one has each
    // letter exactly once. Without that, two values would share a letter and could not be told
    // apart when decoding.
    QSet<QChar> a(propio.begin(), propio.end()), s(clsB64::AlfabetoEstandar.begin(), clsB64::AlfabetoEstandar.end());
    EXPECT_EQ(a, s);
    EXPECT_NE(propio, clsB64::AlfabetoEstandar);

    // A new instance uses it: "foobar" is the standard text in the own letters.
    clsB64 b;
    QString salida;
    ASSERT_TRUE(b.booCodificarCadena(QStringLiteral("foobar"), salida, false));
    EXPECT_EQ(salida, traducir(QStringLiteral("Zm9vYmFy"), propio));
    // The comparison above reads the alphabet from the same constant as the encoder, so it would
    // still pass if the constant were changed. This literal would not.
    EXPECT_EQ(salida, QStringLiteral("eYTLaYvs"));  // pinned: run logs and sealed documents depend on it
}

TEST(B64, LineBreaksEvery76Characters) {
    clsB64 b;
    // Three bytes give four characters, so 57 bytes fill one line of 76. With 58 bytes there are
    // 80 characters plus one CR LF, 82 in total; 115 bytes give 156 characters plus two breaks,
    // 160.
    struct {
        int bytes;
        int largo;
        int saltos;
    } casos[] = {{57, 76, 0}, {58, 82, 1}, {114, 154, 1}, {115, 160, 2}};
    for (const auto& c : casos) {
        QString salida;
        ASSERT_TRUE(b.booCodificarCadena(QString(c.bytes, u'x'), salida, true));
        EXPECT_EQ(salida.size(), c.largo) << c.bytes;
        EXPECT_EQ(salida.count(QStringLiteral("\r\n")), c.saltos) << c.bytes;
        // Breaks stand between lines, not after each one: the 57 and 114 byte cases end on a full
        // line and still get no CR LF at the end.
        EXPECT_FALSE(salida.endsWith(QStringLiteral("\r\n")));
    }
}

TEST(B64, EmptyAndShortInputsFailWithOneEntry) {
    clsB64 b;
    QString salida = QStringLiteral("previo");
    // Encoding an empty text is a failure, and it clears the output instead of leaving "previo"
    // there. The entry carries the name booCodificarByteArray although booCodificarCadena was
    // called, and entries are numbered from 1.
    EXPECT_FALSE(b.booCodificarCadena(QString(), salida, false));
    EXPECT_EQ(salida, QString());
    ASSERT_EQ(b.colErrores()->Count(), 1);
    EXPECT_TRUE(b.colErrores()->Text(1).startsWith(QStringLiteral("booCodificarByteArray: ")));

    QString texto = QStringLiteral("previo");
    // Once "=" and the line end are dropped, a single "A" remains: six bits, too few for a byte.
    // Unlike the failed encoding above, a failed decoding leaves the caller's string untouched.
    EXPECT_FALSE(b.booDecodificarCadena(QStringLiteral("A==\r\n"), texto));
    EXPECT_EQ(texto, QStringLiteral("previo"));
    EXPECT_EQ(b.colErrores()->Count(), 2);
}

TEST(B64, DecodingIsLenient) {
    clsB64 b;
    b.booInicializarModoStandard();
    QString t;
    // "=" anywhere and CR LF pairs are dropped; a single trailing character is ignored.
    ASSERT_TRUE(b.booDecodificarCadena(QStringLiteral("Zm=9v\r\nYmFyZ"), t));
    // Nine characters remain after the dropping. The first eight give the six bytes of "foobar";
    // the ninth holds six bits and completes no byte.
    EXPECT_EQ(t, QStringLiteral("foobar"));
    // Characters outside the alphabet count as 0: a space reads as "A".
    ASSERT_TRUE(b.booDecodificarCadena(QStringLiteral("Zm9 "), t));
    QString esperado;
    // With the space read as 0, both texts hold the values 25, 38, 61, 0, which are the bytes of
    // "fo@".
    b.booDecodificarCadena(QStringLiteral("Zm9A"), esperado);
    EXPECT_EQ(t, esperado);
}

TEST(B64, CallerTables) {
    clsB64 b;
    const QString invertida = QString(clsB64::AlfabetoEstandar).chopped(0);
    QString inversa;
    // The reversed alphabet is a valid table that differs from the standard one: position p holds
    // the standard letter at 63 - p, so "Z" (25) turns into "m" (38) and "m" into "Z".
    for (int i = 63; i >= 0; --i) inversa += clsB64::AlfabetoEstandar[i];
    // The surrounding blanks make 67 characters, yet the table is accepted: outer spaces are
    // removed before the length is checked.
    EXPECT_TRUE(b.booInicializarModoPersonalizado(QStringLiteral("  ") + inversa + QStringLiteral(" ")));
    QString salida;
    b.booCodificarCadena(QStringLiteral("foobar"), salida, false);
    EXPECT_EQ(salida, traducir(QStringLiteral("Zm9vYmFy"), inversa));

    const QString posiciones = QStringLiteral("booInicializarModoPersonalizado: La tabla debe tener 64 posiciones.");
    const QString distintos = QStringLiteral(
        "booInicializarModoPersonalizado: La tabla debe tener 64 caracteres distintos, sin '=' ni saltos de línea.");
    // A table that could not decode what it encodes is refused.
    const struct {
        QString tabla, error;
    } malas[] = {
        {inversa.left(63), posiciones},
        {inversa + u'x', posiciones},
        {inversa.left(63) + inversa[0], distintos},
        {inversa.left(63) + u'=', distintos},
        {inversa.left(63) + u'\n', distintos},
        {inversa.left(63) + QChar(0x4E2D), distintos},
    };
    // The table ending in a line feed must get the second message. If trimming removed line ends
    // as well as spaces, 63 characters would remain and the first message would appear. Each
    // refusal adds an entry, so the newest one is at Count().
    for (const auto& m : malas) {
        EXPECT_FALSE(b.booInicializarModoPersonalizado(m.tabla));
        EXPECT_EQ(b.colErrores()->Text(b.colErrores()->Count()), m.error);
    }
    // The table chosen before stays in force.
    b.booCodificarCadena(QStringLiteral("foobar"), salida, false);
    EXPECT_EQ(salida, traducir(QStringLiteral("Zm9vYmFy"), inversa));
    Q_UNUSED(invertida);
}

TEST(B64, FilesMatchCoreutilsWithCrLfLines) {
    QTemporaryDir dir;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    // 57 bytes fill exactly one line, 3000 bytes become exactly 4000 characters, 3003 go one group
    // beyond that, and 1 and 9001 both leave one byte over and so end in "==".
    for (int largo : {1, 57, 3000, 3003, 9001}) {
        QByteArray bytes(largo, Qt::Uninitialized);
        for (char& c : bytes) c = char(rng.bounded(256));
        const QString origen = escribir(dir, QStringLiteral("o%1").arg(largo), bytes);
        const QString b64 = dir.filePath(QStringLiteral("o%1.b64").arg(largo));
        clsB64 b;
        b.booInicializarModoStandard();
        ASSERT_TRUE(b.booCodificarFichero(origen, b64, true)) << largo;

        QProcess p;
        // Needs a base64 program on the PATH. Its output has LF line ends and one more after the
        // last line, so the final one is trimmed and the others become CR LF before comparing.
        p.start(QStringLiteral("base64"), {QStringLiteral("-w"), QStringLiteral("76"), origen});
        ASSERT_TRUE(p.waitForFinished());
        QByteArray esperado = p.readAllStandardOutput().trimmed().replace("\n", "\r\n");
        EXPECT_EQ(leer(b64), esperado) << largo;

        const QString vuelta = dir.filePath(QStringLiteral("v%1").arg(largo));
        ASSERT_TRUE(b.booDecodificarFichero(b64, vuelta)) << largo;
        EXPECT_EQ(leer(vuelta), bytes) << largo;
    }
}

TEST(B64, FileOf3003BytesHas53LinesWithoutFill) {
    QTemporaryDir dir;
    const QString origen = escribir(dir, QStringLiteral("o"), QByteArray(3003, 'z'));
    const QString b64 = dir.filePath(QStringLiteral("o.b64"));
    clsB64 b;
    ASSERT_TRUE(b.booCodificarFichero(origen, b64, true));
    const QByteArray t = leer(b64);
    // 3003 bytes are 1001 groups, or 4004 characters: 52 full lines of 76 take 3952 and the last
    // line holds the other 52. The 52 breaks add two bytes each. The counts don't depend on the
    // alphabet, so the default one serves.
    EXPECT_EQ(t.size(), 4004 + 52 * 2);
    EXPECT_EQ(t.count("\r\n"), 52);
    EXPECT_FALSE(t.contains('='));
    EXPECT_EQ(t.mid(t.lastIndexOf("\r\n") + 2).size(), 52);
}

TEST(B64, FillCharactersAloneInTheLastPieceStillDecode) {
    // 4000 characters of data followed by "==": the last piece holds only fill.
    QTemporaryDir dir;
    clsB64 b;
    b.booInicializarModoStandard();
    // The first 4000 characters are the 3998 "Q" plus "Zg", which complete 1000 groups and give
    // 3000 bytes. The remaining "==" has no letters at all, and that must not count as the failure
    // that a too short string gives.
    QByteArray texto = QByteArray(3998, 'Q') + "Zg==";  // 4002 characters, no line ends
    const QString b64 = escribir(dir, QStringLiteral("t.b64"), texto);
    const QString destino = dir.filePath(QStringLiteral("t.bin"));
    ASSERT_TRUE(b.booDecodificarFichero(b64, destino));
    EXPECT_EQ(leer(destino).size(), 3000);
}

TEST(B64, MissingSourceAndReadOnlyTarget) {
    QTemporaryDir dir;
    clsB64 b;
    const QString destino = escribir(dir, QStringLiteral("d"), "viejo");
    // Read-only is set before the call, so the checks below show that a missing source is noticed
    // before the target's content or permissions are changed.
    QFile::setPermissions(destino, QFile::ReadOwner);
    EXPECT_FALSE(b.booCodificarFichero(dir.filePath(QStringLiteral("no")), destino, false));
    ASSERT_EQ(b.colErrores()->Count(), 1);
    EXPECT_EQ(b.colErrores()->Text(1), QStringLiteral("booCodificarFichero: No se encuentra: ") + dir.filePath(QStringLiteral("no")));
    // The target keeps what it held, read-only as it was.
    EXPECT_EQ(leer(destino), QByteArray("viejo"));
    // The mask keeps the owner, group and other bits and leaves out Qt's 0x0700 bits, which
    // describe the user running the test and would vary with it.
    EXPECT_EQ(QFileInfo(destino).permissions() & 0x7077, QFile::ReadOwner);

    // An existing read-only target is replaced; an empty source gives an empty file.
    const QString vacio = escribir(dir, QStringLiteral("vacio"), QByteArray());
    escribir(dir, QStringLiteral("d"), "viejo");
    QFile::setPermissions(destino, QFile::ReadOwner);
    // An empty file encodes successfully, whereas an empty string is an error.
    EXPECT_TRUE(b.booCodificarFichero(vacio, destino, true));
    EXPECT_EQ(leer(destino), QByteArray());
}

TEST(B64, LineEndSplitBetweenTwoPiecesIsStillALineEnd) {
    // Text written by another program with its own line lengths: the CR of
    // one line end is the last character of the first 4000-character piece
    // and its LF the first of the next.
    QTemporaryDir dir;
    QByteArray datos(4500, Qt::Uninitialized);
    for (int i = 0; i < datos.size(); ++i) datos[i] = char((i * 37 + 11) & 0xff);
    QByteArray texto = datos.toBase64();
    // The positions refer to the text as it grows, and ascending order keeps earlier breaks in
    // place. The last insertion puts CR at index 3999 and LF at 4000, on either side of the piece
    // boundary.
    for (int corte : {60, 2000, 3999}) texto.insert(corte, "\r\n");
    ASSERT_EQ(texto.mid(3999, 2), QByteArray("\r\n"));
    clsB64 b;
    b.booInicializarModoStandard();
    const QString destino = dir.filePath(QStringLiteral("d.bin"));
    ASSERT_TRUE(b.booDecodificarFichero(escribir(dir, QStringLiteral("t.b64"), texto), destino));
    // If either half of the split line end were taken as a data character, the groups after it
    // would shift and the bytes would differ from there on.
    EXPECT_EQ(leer(destino), datos);
}

// A file encoded or decoded onto a full disk: the one error names the file
// and the cause, and no file (not even a part of one) is left at its name.
TEST(B64, AFileThatCannotBeWrittenNamesItsCauseAndLeavesNothing) {
    // A failed ASSERT leaves the test early; the destructor still removes the simulated fault, so
    // it cannot reach later tests.
    struct Quitar {
        ~Quitar() { platform::SaveFile::QuitarSimulacion(); }
    } quitar;
    QTemporaryDir dir;
    QByteArray datos(5000, Qt::Uninitialized);
    for (int i = 0; i < datos.size(); ++i) datos[i] = char((i * 31 + 7) & 0xff);
    const QString claro = escribir(dir, QStringLiteral("claro.bin"), datos);
    const QString codificado = dir.filePath(QStringLiteral("codificado.b64"));
    {
        // The input for the decode case is made before any fault is set, so that decoding can fail
        // only at its own write.
        clsB64 b;
        ASSERT_TRUE(b.booCodificarFichero(claro, codificado, true));
    }
    struct Caso {
        const char* nombre;
        const char* operacion;
        QString destino;
        bool codificar;
    };
    for (const Caso& c : {Caso{"encode", "booCodificarFichero", dir.filePath(QStringLiteral("nuevo.b64")), true},
                          Caso{"decode", "booDecodificarFichero", dir.filePath(QStringLiteral("nuevo.bin")), false}}) {
        SCOPED_TRACE(c.nombre);
        // The last field is the end of the target's path: "/nuevo.b64" when encoding and
        // "/nuevo.bin" when decoding.
        platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/nuevo.") +
                                                                                        QFileInfo(c.destino).suffix()});
        clsB64 b;
        EXPECT_FALSE(c.codificar ? b.booCodificarFichero(claro, c.destino, true)
                                 : b.booDecodificarFichero(codificado, c.destino));
        platform::SaveFile::QuitarSimulacion();
        ASSERT_TRUE(b.colErrores());
        EXPECT_EQ(b.colErrores()->Count(), 1);
        EXPECT_EQ(b.colErrores()->Text(1), QString::fromLatin1(c.operacion) + QStringLiteral(": ") +
                                               platform::strCausa(platform::Causa::DiscoLleno, c.destino));
        EXPECT_FALSE(QFile::exists(c.destino));
        // Hidden files are listed too, so a temporary file with a dotted name would also be
        // noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("claro.bin"), QStringLiteral("codificado.b64")}));
    }
}

// A file encoded or decoded over an older one onto a full disk: the one
// error names the file and the cause; the old file stays whole and nothing
// is left beside it.
TEST(B64, AFailedWriteKeepsTheOldFileWhole) {
    struct Quitar {
        ~Quitar() { platform::SaveFile::QuitarSimulacion(); }
    } quitar;
    QTemporaryDir dir;
    const QString claro = escribir(dir, QStringLiteral("claro.bin"), QByteArray(5000, 'c'));
    const QString codificado = dir.filePath(QStringLiteral("codificado.b64"));
    {
        clsB64 b;
        ASSERT_TRUE(b.booCodificarFichero(claro, codificado, true));
    }
    // 12 bytes repeated 40 times make 480, less than either new content, so a partial overwrite
    // would change the size or the bytes.
    const QByteArray viejo = QByteArray("el de ayer\r\n").repeated(40);
    for (const bool codificar : {true, false}) {
        SCOPED_TRACE(codificar ? "encode" : "decode");
        // The old file is written again on each pass, before the fault is set, so the decode case
        // doesn't depend on what the encode case left.
        const QString destino = escribir(dir, QStringLiteral("viejo.dat"), viejo);
        platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/viejo.dat")});
        clsB64 b;
        EXPECT_FALSE(codificar ? b.booCodificarFichero(claro, destino, true)
                               : b.booDecodificarFichero(codificado, destino));
        platform::SaveFile::QuitarSimulacion();
        ASSERT_TRUE(b.colErrores());
        ASSERT_EQ(b.colErrores()->Count(), 1);
        EXPECT_EQ(b.colErrores()->Text(1),
                  QString::fromLatin1(codificar ? "booCodificarFichero" : "booDecodificarFichero") +
                      QStringLiteral(": ") + platform::strCausa(platform::Causa::DiscoLleno, destino));
        EXPECT_EQ(leer(destino), viejo);
        // The old file must still be listed, with no working file next to it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("claro.bin"), QStringLiteral("codificado.b64"),
                               QStringLiteral("viejo.dat")}));
    }
}
