// Temporary file names and zip archives (checked with the unzip tool and
// with archives written by Python's zipfile, hostile names included).
#include "BarcodeTestSupport.h"
#include "Decoders.h"
#include "TestSupport.h"
#include "clsCompresorPkware.h"
#include "clsCompresorZip.h"
#include "clsFicTemporal.h"
#include "clsServicioZip.h"
#include "ZNG_FINI.h"
#include "ui/MessageSink.h"
#include "zng/ZNG_FIC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The bytes are flushed when f closes on return, so a tool or class given the returned path finds
// the whole content. Old content is cut off first. Parent folders are not made here, so a caller
// with a nested path makes them beforehand.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// An archive written by Python's zipfile with the given member names.
bool pythonZip(const QString& archive, const QStringList& members) {
    // The names are pasted as they are into single-quoted Python literals, so Python reads
    // backslashes in them a second time and a quote would end the literal. With "-c", sys.argv[1]
    // is the first argument after the script: the archive's path.
    QString script = QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n");
    for (const QString& m : members) script += QStringLiteral("z.writestr(%1, b'data')\n").arg(QStringLiteral("'") + m + u'\'');
    script += QStringLiteral("z.close()\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive});
    // False covers a python3 that does not start, one still running after 30 seconds and a script
    // that raised an error, so callers assert this before trusting the archive.
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// Sets an environment variable for the life of a scope. Nested instances for one variable unwind
// in reverse order, each putting back what it found. The name is kept as a bare pointer, so it
// must outlive the object; the callers pass literals.
class EnvVar {
public:
    EnvVar(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) { qputenv(name, value); }
    // A null old value means the variable was not set, so it is removed again; a variable that was
    // set but empty is put back as empty.
    ~EnvVar() { old_.isNull() ? qunsetenv(name_) : qputenv(name_, old_); }

private:
    const char* name_;
    QByteArray old_;
};

TEST(FicTemporal, NewEmptyDistinctFilesInTheTemporaryFolder) {
    QTemporaryDir tmp;
    // Declared after tmp, so TMPDIR is put back before the folder it names is deleted.
    EnvVar env("TMPDIR", QFile::encodeName(tmp.path()));
    general::clsFicTemporal t;
    const QString folder = t.strGetTempPath();
    EXPECT_TRUE(folder.endsWith(u'/'));
    const QString a = t.strCrear();
    const QString b = t.strCrear();
    EXPECT_NE(a, b);
    // Existence is checked along with the name because strCrear makes the file, which is what
    // keeps the second call from returning the first one's name. absolutePath has no final slash
    // while strGetTempPath has one, hence the added '/'.
    for (const QString& f : {a, b}) {
        const QFileInfo fi(f);
        EXPECT_TRUE(fi.exists() && fi.size() == 0) << f.toStdString();
        EXPECT_EQ(fi.absolutePath() + u'/', folder);
        EXPECT_TRUE(fi.fileName().startsWith(QStringLiteral("ZNV")));
        EXPECT_TRUE(fi.fileName().endsWith(QStringLiteral(".TMP")));
    }
    // A missing temporary folder gives no folder and no file (never one in "/").
    EnvVar gone("TMPDIR", QFile::encodeName(tmp.filePath(QStringLiteral("missing"))));
    // The same object is asked again after TMPDIR changed, so a folder remembered from the earlier
    // calls would fail here.
    EXPECT_EQ(t.strGetTempPath(), QString());
    EXPECT_EQ(t.strCrear(), QString());
    EXPECT_EQ(general::strNombreFicheroTemporal(QStringLiteral("PDF")), QString());
}

TEST(Zip, ArchiveHoldsBareNamesAndReplacesAnOldOne) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("a/b")));
    const QString one = writeFile(dir.filePath(QStringLiteral("a/uno.txt")), "first file");
    const QString two = writeFile(dir.filePath(QStringLiteral("a/b/Dos.xml")), "<second/>");
    // The target starts as a plain text file: appending to it or updating it in place would spoil
    // the listing and the "unzip -t" test below.
    const QString zip = writeFile(dir.filePath(QStringLiteral("out.zip")), "old content, not an archive");
    general::clsCompresorZip z;
    // Blanks around a name are trimmed, and the all-blank name that follows is skipped instead of
    // making the archive fail. That is why three AddFile calls give two members.
    z.AddFile(QStringLiteral("  ") + one + QStringLiteral(" "));
    z.AddFile(QStringLiteral("   "));
    z.AddFile(two);
    ASSERT_TRUE(z.booComprimir(zip));
    // A successful archive empties the list of files, so the same object starts afresh. The
    // refusal further down relies on this: nothing was added in between.
    EXPECT_EQ(z.colFiles()->Count(), 0);
    const QString listing = decoders::run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    // The order is that of the AddFile calls, and the folders "a/" and "a/b/" are gone from the
    // names.
    EXPECT_EQ(listing.split(u'\n', Qt::SkipEmptyParts), (QStringList{QStringLiteral("uno.txt"), QStringLiteral("Dos.xml")}));
    EXPECT_TRUE(decoders::run(QStringLiteral("unzip"), {QStringLiteral("-t"), zip}).contains(QStringLiteral("No errors")));
    // A second archive with nothing listed is not made.
    EXPECT_FALSE(z.booComprimir(dir.filePath(QStringLiteral("empty.zip"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.zip"))));
}

TEST(Zip, PasswordEncryptsAndExtractionRoundTrips) {
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath(QStringLiteral("datos.txt")), "secret payload");
    const QString zip = dir.filePath(QStringLiteral("p.zip"));
    general::clsCompresorZip z;
    z.setStrPassword(QStringLiteral("clave"));
    z.AddFile(file);
    ASSERT_TRUE(z.booComprimir(zip));
    EXPECT_EQ(decoders::run(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("-P"), QStringLiteral("clave"), zip}),
              QStringLiteral("secret payload"));
    // The archive's own password check is one byte: about one archive in 256
    // lets a wrong password through to decryption, which then yields
    // garbage, never the payload.
    EXPECT_NE(decoders::run(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("-P"), QStringLiteral("wrong"), zip}),
              QStringLiteral("secret payload"));

    // A separate object, so the password and the file list come from the calls below and not from
    // the writing side. Neither "new" nor "new/folder" exists yet; the extraction has to make both
    // levels.
    general::clsCompresorZip reader;
    reader.setStrPassword(QStringLiteral("clave"));
    const QString target = dir.filePath(QStringLiteral("new/folder"));
    ASSERT_TRUE(reader.booDescomprimir(zip, target));
    EXPECT_EQ(testsupport::readAll(reader.strArchivo(1)), QByteArray("secret payload"));
    EXPECT_EQ(reader.strArchivo(1), target + QStringLiteral("/datos.txt"));
}

TEST(Zip, ExtractionListsMembersInArchiveOrder) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("two.zip"));
    // "b.txt" goes in before "a.txt", so a list sorted by name would show up as the wrong order.
    ASSERT_TRUE(pythonZip(zip, {QStringLiteral("b.txt"), QStringLiteral("a.txt")}));
    general::clsCompresorZip z;
    EXPECT_EQ(z.strArchivo(1), QString());
    z.setStrPassword(QStringLiteral("unused"));  // members without encryption still extract
    const QString target = dir.filePath(QStringLiteral("x"));
    ASSERT_TRUE(z.booDescomprimir(zip, target));
    EXPECT_EQ(z.strArchivo(1), target + QStringLiteral("/b.txt"));
    EXPECT_EQ(z.strArchivo(2), target + QStringLiteral("/a.txt"));
    // Positions count from 1: with two members, 0 and 3 are both out of range and give an empty
    // string, as does any position before the first extraction.
    EXPECT_EQ(z.strArchivo(0), QString());
    EXPECT_EQ(z.strArchivo(3), QString());
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/a.txt")));

    const QString empty = dir.filePath(QStringLiteral("empty.zip"));
    ASSERT_TRUE(pythonZip(empty, {}));
    // An archive without members is a success, not an error. It replaces the two names left by the
    // previous extraction with an empty list, and the target folder is not made, since there is
    // nothing to put in it.
    EXPECT_TRUE(z.booDescomprimir(empty, dir.filePath(QStringLiteral("none"))));
    EXPECT_EQ(z.colFiles()->Count(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none"))));

    // The bytes begin like a member's header, but no directory of members follows, so recognising
    // the first four bytes is not enough to accept a file.
    const QString damaged = writeFile(dir.filePath(QStringLiteral("bad.zip")), "PK\x03\x04 garbage");
    EXPECT_FALSE(z.booDescomprimir(damaged, target));
    EXPECT_EQ(z.colFiles()->Count(), 0);
    EXPECT_EQ(z.strArchivo(1), QString());
    EXPECT_FALSE(z.booDescomprimir(dir.filePath(QStringLiteral("absent.zip")), target));
}

TEST(Zip, HostileMemberNamesExtractNothing) {
    QTemporaryDir dir;
    // The last name is unescaped twice: C++ turns its eight backslashes into four, and Python
    // turns those into two. The archive thus holds a name that climbs out with backslashes in
    // place of slashes.
    const QStringList hostile{QStringLiteral("../escape.txt"), QStringLiteral("/abs.txt"),
                              QStringLiteral("C:/drive.txt"), QStringLiteral("ok/../../up.txt"),
                              QStringLiteral("..\\\\\\\\win.txt")};
    for (const QString& name : hostile) {
        const QString zip = dir.filePath(QStringLiteral("h.zip"));
        QFile::remove(zip);
        // The harmless member comes first, so finding no "first.txt" afterwards shows that one bad
        // name rejects the whole archive, including members that precede it.
        ASSERT_TRUE(pythonZip(zip, {QStringLiteral("first.txt"), name})) << name.toStdString();
        general::clsCompresorZip z;
        // The target lies two levels down so that a climbing name would still land inside the
        // temporary folder: "../escape.txt" resolves to "t/escape.txt", where the check below
        // looks for it.
        const QString target = dir.filePath(QStringLiteral("t/inner"));
        EXPECT_FALSE(z.booDescomprimir(zip, target)) << name.toStdString();
        EXPECT_FALSE(QFile::exists(target + QStringLiteral("/first.txt")));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("t/escape.txt"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("up.txt"))));
    }
    // A slash alone is no reason to refuse: names that go down into a subfolder are accepted.
    EXPECT_TRUE(general::booNombreMiembroSeguro(QStringLiteral("sub/file.txt")));
}

// Archives "<kind>.zip" in a folder, of two members ("first.txt",
// "second.txt") by Python's zipfile, damaged or swollen as the kind says.
bool pythonZipKinds(const QString& folder, const QStringList& kinds) {
    // The second local header is found by searching from offset 1, as the first starts at 0. "crc"
    // flips one bit of the stored text, which stays readable in the file because nothing
    // compresses it. "halfway" skips the 30 fixed header bytes, the name and the extra field, then
    // inverts the byte in the middle of the compressed data. "lies" writes 10 as the uncompressed
    // size in both the local header and the second central entry, so the two agree with each other
    // and only the data contradict them.
    static const char* script = R"(
import sys, zipfile, os, struct
D = zipfile.ZIP_DEFLATED
for kind in sys.argv[2:]:
    path = os.path.join(sys.argv[1], kind + '.zip')
    with zipfile.ZipFile(path, 'w') as z:
        z.writestr('first.txt', b'new first')
        if kind == 'crc':
            z.writestr('second.txt', b'second member')
        elif kind == 'halfway':
            z.writestr('second.txt', b''.join(b'line %d\n' % i for i in range(150000)), compress_type=D)
        elif kind in ('ratio', 'lies'):
            z.writestr('second.txt', bytes(20 << 20), compress_type=D)
        elif kind in ('total', 'fits'):
            z.writestr('second.txt', os.urandom(1536 << 10))
    data = bytearray(open(path, 'rb').read())
    local = data.index(b'PK\x03\x04', 1)
    if kind == 'crc':
        data[data.index(b'second member')] ^= 1
    if kind == 'halfway':
        csize, = struct.unpack_from('<I', data, local + 18)
        n, e = struct.unpack_from('<HH', data, local + 26)
        data[local + 30 + n + e + csize // 2] ^= 0xFF
    if kind == 'lies':
        struct.pack_into('<I', data, local + 22, 10)
        central = data.index(b'PK\x01\x02', data.index(b'PK\x01\x02') + 1)
        struct.pack_into('<I', data, central + 24, 10)
    open(path, 'wb').write(data)
)";
    // The folder arrives as sys.argv[1] and the kinds from sys.argv[2] on, so one Python run makes
    // all the archives. "total" and "fits" are built alike, from random bytes; they differ in the
    // setting under which the test extracts them.
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script), folder} + kinds);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// A damaged archive, or one that expands past its bound, leaves nothing: no
// member, no folder it created, and a file it would have replaced unchanged.
TEST(Zip, AnExtractionThatFailsLeavesNothingBehind) {
    testsupport::TempConfig cfg;
    // The bound is 1 MiB, or 1,048,576 bytes, and the "total" archive needs 1,572,864 for its
    // second member alone.
    writeFile(cfg.file(QStringLiteral("ZNV.INI")), "[Zip]\r\nTamanoMaximoMB=1\r\n");
    QTemporaryDir dir;
    const char* cases[] = {
        "crc",      // the second member's CRC does not match
        "halfway",  // the second member's data are damaged half-way
        "ratio",    // 20 MiB of zeros from an archive of some 20 KiB
        "lies",     // the same, declaring 10 bytes
        "total",    // 1.5 MiB that do not compress, past the 1 MiB setting
    };
    QStringList kinds{QStringLiteral("fits")};
    for (const char* kindName : cases) kinds << QString::fromLatin1(kindName);
    ASSERT_TRUE(pythonZipKinds(dir.path(), kinds));
    for (const char* kindName : cases) {
        const QString kind = QString::fromLatin1(kindName);
        const QString zip = dir.filePath(kind + QStringLiteral(".zip"));
        general::clsCompresorZip z;
        // Three levels are missing here. The check looks at the topmost one, so removing just "b"
        // after the failure would not be enough.
        const QString nuevo = dir.filePath(kind + QStringLiteral("/a/b"));
        EXPECT_FALSE(z.booDescomprimir(zip, nuevo)) << kindName;
        EXPECT_FALSE(QDir(dir.filePath(kind)).exists()) << kindName;
        EXPECT_EQ(z.colFiles()->Count(), 0) << kindName;

        const QString existente = dir.filePath(QStringLiteral("existing"));
        QDir().mkpath(existente);
        // "old first" and "new first" are both nine bytes long, so a replaced file would not show
        // in its size; the content is compared instead. The fault lies in the second member, so
        // the first has already been read without error when the extraction fails.
        writeFile(existente + QStringLiteral("/first.txt"), "old first");
        EXPECT_FALSE(z.booDescomprimir(zip, existente)) << kindName;
        // Hidden entries are listed too, so a working file with a leading dot would count as
        // something left behind.
        EXPECT_EQ(QDir(existente).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("first.txt")})
            << kindName;
        EXPECT_EQ(testsupport::readAll(existente + QStringLiteral("/first.txt")), QByteArray("old first")) << kindName;
    }

    // Within the bound the same archive extracts; the bound is the setting.
    const QString zip = dir.filePath(QStringLiteral("fits.zip"));
    general::clsCompresorZip z;
    EXPECT_FALSE(z.booDescomprimir(zip, dir.filePath(QStringLiteral("fits"))));
    // The same object then succeeds, so the setting is read at each extraction and not when the
    // object is made. The two members need 9 + 1,572,864 = 1,572,873 bytes, which is over 1 MiB
    // and under 2 MiB.
    writeFile(cfg.file(QStringLiteral("ZNV.INI")), "[Zip]\r\nTamanoMaximoMB=2\r\n");
    ASSERT_TRUE(z.booDescomprimir(zip, dir.filePath(QStringLiteral("fits"))));
    EXPECT_EQ(QFileInfo(z.strArchivo(2)).size(), 1536 << 10);
    EXPECT_EQ(testsupport::readAll(z.strArchivo(1)), QByteArray("new first"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("fits"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

// A member that expands far past the size its archive declares: the
// extraction stops there, and what it wrote on the way stays within it.
TEST(Zip, AMemberLargerThanItDeclaresStopsAtItsDeclaredSize) {
    testsupport::TempConfig cfg;
    QTemporaryDir dir;
    ASSERT_TRUE(pythonZipKinds(dir.path(), {QStringLiteral("lies")}));
    general::clsCompresorZip z;
    // The count is taken after the archive exists, so the difference below covers the extraction
    // alone. Looking at the folder afterwards could not tell how much had been written and then
    // deleted.
    const qint64 antes = testsupport::bytesEscritos();
    ASSERT_GE(antes, 0);
    EXPECT_FALSE(
        z.booDescomprimir(dir.filePath(QStringLiteral("lies.zip")), dir.filePath(QStringLiteral("out"))));
    // "first.txt" (9 bytes) and at most the 10 declared bytes of the second.
    EXPECT_LE(testsupport::bytesEscritos() - antes, 4096);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("out"))).exists());
}

// An implode stream stops at the size its caller expects and at the
// settings' largest extraction; a failed extraction leaves no file.
// Another run making the same archive at the same time has its archive in
// the making beside it: the zip service writes its own archive whole and
// leaves the other's as it was, and nothing else of its own beside it.
TEST(ServicioZip, AnotherRunOnTheSameArchiveKeepsItsArchiveInTheMaking) {
    QTemporaryDir dir;
    const QString origen = writeFile(dir.filePath(QStringLiteral("datos.txt")), "this run's data");
    const QString zip = dir.filePath(QStringLiteral("envio.zip"));
    const QString enCurso = writeFile(dir.filePath(QStringLiteral(".envio.zip.part")), "another run's archive");
    // The other run's file starts with a dot, so without the Hidden flag it would be missing from
    // both lists and its loss would go unnoticed.
    const QStringList antes = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    vb::Collection p;
    p.Add(origen, QStringLiteral("FICHERO"));
    p.Add(zip, QStringLiteral("FIC_ZIP"));
    vb::CollectionRef log = vb::Collection::create();
    ASSERT_TRUE(general::clsServicioZip().booEjecutarServicio(QStringLiteral("ZIP"), QStringLiteral("COMPRIMIR"), p, log));
    EXPECT_EQ(decoders::run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip}), QStringLiteral("this run's data"));
    EXPECT_EQ(testsupport::readAll(enCurso), QByteArray("another run's archive"));
    QStringList despues = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // With the new archive taken out, the two lists must match exactly: the source file and the
    // other run's file are still there, and no working file has been added.
    despues.removeOne(QStringLiteral("envio.zip"));
    EXPECT_EQ(despues, antes);
}

TEST(Pkware, ExtractionStopsAtItsBoundsWhileExpanding) {
    testsupport::TempConfig cfg;
    QTemporaryDir dir;
    const qint64 kOriginal = qint64(24) << 20;  // zeros: some 150 KiB imploded
    const QString original = dir.filePath(QStringLiteral("ceros"));
    {
        QFile f(original);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray mega(1 << 20, '\0');
        for (qint64 i = 0; i < kOriginal >> 20; ++i) ASSERT_EQ(f.write(mega), mega.size());
    }
    const QString cuerpo = dir.filePath(QStringLiteral("cuerpo"));
    ASSERT_TRUE(general::clsCompresorPkware().bPKWCompress(original, cuerpo));
    // At most 503,316 bytes for 25,165,824: the input has to be small against its output, or the
    // byte counts below would say little about stopping early.
    ASSERT_LT(QFileInfo(cuerpo).size(), kOriginal / 50);
    struct Caso {
        const char* nombre;
        qint64 esperado;      // the caller's bound
        const char* ajustes;  // ZNV.INI
        bool valida;
        qint64 tope;  // the most bytes the extraction may write
    };
    // The smaller bound wins: 24 MiB declared under a setting of 2 MiB fails after 2 MiB at most.
    // Ending exactly on the bound is valid, while one byte less makes the extraction fail instead
    // of giving a shortened file. An esperado of -1 leaves just the setting, and empty settings
    // let the 24 MiB through.
    const Caso casos[] = {
        {"declared 1000", 1000, "", false, 1000},
        {"declared one byte short", kOriginal - 1, "", false, kOriginal - 1},
        {"setting of 1 MiB", -1, "[Zip]\r\nTamanoMaximoMB=1\r\n", false, 1 << 20},
        {"declared past the setting", kOriginal, "[Zip]\r\nTamanoMaximoMB=2\r\n", false, 2 << 20},
        {"declared exactly", kOriginal, "", true, kOriginal},
        {"no bound of the caller", -1, "", true, kOriginal},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rewritten for each case, or the 2 MiB of the fourth would still apply to the two valid
        // ones after it. It comes before the byte count starts, so it is not part of the measured
        // writes.
        writeFile(cfg.file(QStringLiteral("ZNV.INI")), c.ajustes);
        const QString destino = dir.filePath(QStringLiteral("destino"));
        const qint64 antes = testsupport::bytesEscritos();
        ASSERT_GE(antes, 0);
        EXPECT_EQ(general::clsCompresorPkware().bPKWExtract(cuerpo, destino, c.esperado), c.valida);
        EXPECT_LE(testsupport::bytesEscritos() - antes, c.tope + 4096);
        EXPECT_EQ(QFileInfo::exists(destino), c.valida);
        if (c.valida) {
            EXPECT_EQ(QFileInfo(destino).size(), kOriginal);
        }
        // The valid cases leave their file; removing it lets the next existence check speak for
        // its own extraction.
        QFile::remove(destino);
    }
}

// A stream whose container declares its size (a backup's entry) is bounded
// by that size alone, never by the settings' bound on outside archives; an
// output that cannot be made says why.
TEST(Pkware, ADeclaredSizeIsTheOnlyBoundOfItsExtraction) {
    testsupport::TempConfig cfg;
    QTemporaryDir dir;
    const qint64 kOriginal = qint64(3) << 20;
    const QString original = dir.filePath(QStringLiteral("original"));
    {
        QFile f(original);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kOriginal));
    }
    const QString cuerpo = dir.filePath(QStringLiteral("cuerpo"));
    // Starts with a cause in it, so the check after the call proves that a success clears the
    // variable and does not merely leave it alone.
    std::optional<platform::Causa> causa = platform::Causa::Otra;
    ASSERT_TRUE(general::clsCompresorPkware().bPKWCompress(original, cuerpo, &causa));
    EXPECT_FALSE(causa.has_value());
    writeFile(cfg.file(QStringLiteral("ZNV.INI")), "[Zip]\r\nTamanoMaximoMB=1\r\n");
    struct Caso {
        const char* nombre;
        qint64 declarado;
        const char* destino;  // in the folder
        bool valida;
        std::optional<platform::Causa> causa;
    };
    // The setting is 1 MiB and the stream expands to 3 MiB, so the first case passes because the
    // setting is not applied. Here -1 is refused, whereas bPKWExtract takes it as no bound from
    // the caller. A wrong size gives no cause; a missing parent folder gives SinCarpeta and is not
    // created.
    const Caso casos[] = {
        {"declared exactly, past the setting", kOriginal, "destino", true, std::nullopt},
        {"declared one byte short", kOriginal - 1, "destino", false, std::nullopt},
        {"no declared size", -1, "destino", false, std::nullopt},
        {"a folder that does not exist", kOriginal, "falta/destino", false, platform::Causa::SinCarpeta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString destino = dir.filePath(QString::fromUtf8(c.destino));
        // No case expects this value, so a call that left the variable untouched would be caught,
        // on success and on failure alike.
        causa = platform::Causa::Bloqueado;
        EXPECT_EQ(general::clsCompresorPkware().bPKWExtractDeclarado(cuerpo, destino, c.declarado, &causa), c.valida);
        EXPECT_EQ(causa, c.causa);
        EXPECT_EQ(QFileInfo::exists(destino), c.valida);
        if (c.valida) {
            EXPECT_EQ(testsupport::readAll(destino), testsupport::readAll(original));
        }
        QFile::remove(destino);
    }
    // The general form keeps the settings' bound.
    EXPECT_FALSE(general::clsCompresorPkware().bPKWExtract(cuerpo, dir.filePath(QStringLiteral("d")), kOriginal));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("d"))));
}

// Writes, deletes, renames and folder removals act on the name they are
// given: a name that differs from it only in letter case is another file,
// never touched; when both exist the operation refuses.
TEST(NombresSinMayusculas, NoOperationTouchesANameOfAnotherCase) {
    testsupport::TempConfig cfg;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    struct Caso {
        const char* nombre;
        bool carpeta;  // the names are folders holding one file
        // ruta is the exact name to act on, origen a file holding "nuevo" for the operations that
        // need a source. The result tells whether the operation took effect.
        std::function<bool(const QString& ruta, const QString& origen)> operacion;
        bool rehusa = true;  // when both names exist (making a folder that exists changes nothing)
    };
    const Caso casos[] = {
        {"copy onto", false,
         [](const QString& r, const QString& o) { return ZNG_FIC::booCopiarFichero(o, r); }},
        {"settings write", false,
         [](const QString& r, const QString&) {
             ZNG_FINI::GrabarValorIni(vb::Variant(r), QStringLiteral("S"), QStringLiteral("K"),
                                      QStringLiteral("v"));
             // The write is judged by reading the value back: if it was refused, the read gives
             // the empty default and the operation counts as failed.
             return ZNG_FINI::strLeerValorIni(vb::Variant(r), QStringLiteral("S"), QStringLiteral("K"),
                                              QString()) == QStringLiteral("v");
         }},
        {"delete", false, [](const QString& r, const QString&) { return ZNG_FIC::booBorrarFichero(r); }},
        {"rename into place", false,
         [](const QString& r, const QString& o) {
             vb::Collection p;
             p.Add(o, QStringLiteral("FICHERO"));
             p.Add(r, QStringLiteral("FIC_ZIP"));
             vb::CollectionRef log = vb::Collection::create();
             return general::clsServicioZip().booEjecutarServicio(QStringLiteral("ZIP"),
                                                                  QStringLiteral("COMPRIMIR"), p, log);
         }},
        {"create folder", true, [](const QString& r, const QString&) { return ZNG_FIC::booCrearRuta(r); }, false},
        {"remove folder tree", true,
         [](const QString& r, const QString&) { return ZNG_FIC::booEliminarCarpeta(r, true); }},
        {"empty folder", true,
         [](const QString& r, const QString&) {
             // Success is read from the disk: the folder must still exist and be empty. A refused
             // call leaves "pagina.htm" inside and so gives false.
             printengine::ZNG_FIC::VaciarCarpeta(r);
             return QFileInfo::exists(r) && QDir(r).isEmpty();
         }},
    };
    for (const Caso& c : casos) {
        for (const bool tambienExacto : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (tambienExacto ? ", the exact name exists too" : ""));
            sink.clear();
            // A new folder for each round, so that files from an earlier operation cannot pass for
            // the other name.
            QTemporaryDir dir;
            const QString origen = writeFile(dir.filePath(QStringLiteral("origen.txt")), "nuevo");
            // The two names differ in letter case alone, so the test needs a file system that
            // keeps them as two separate files. For the folder cases they are folder names,
            // despite the ending.
            const QString otro = dir.filePath(QStringLiteral("x_BARRA.xml"));
            const QString exacto = dir.filePath(QStringLiteral("x_barra.xml"));
            auto poner = [&](const QString& ruta, const QByteArray& contenido) {
                if (c.carpeta) {
                    QDir().mkpath(ruta);
                    writeFile(ruta + QStringLiteral("/pagina.htm"), contenido);
                } else {
                    writeFile(ruta, contenido);
                }
            };
            auto contenido = [&](const QString& ruta) {
                return testsupport::readAll(c.carpeta ? ruta + QStringLiteral("/pagina.htm") : ruta);
            };
            poner(otro, "otro");
            if (tambienExacto) poner(exacto, "exacto");
            const bool resultado = c.operacion(exacto, origen);
            // Checked in both rounds: the other name must still be there with its content, which
            // rules out deleting, renaming and overwriting it alike.
            EXPECT_EQ(contenido(otro), QByteArray("otro"));
            if (tambienExacto) {
                // rehusa true demands a result of false, and the folder creation, with rehusa
                // false, demands true. With just the other name present the result is left open,
                // as operations may differ there.
                EXPECT_NE(resultado, c.rehusa);
                EXPECT_EQ(contenido(exacto), QByteArray("exacto"));
            }
        }
    }
}

}  // namespace
