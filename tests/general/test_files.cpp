// Temporary file names and zip archives (checked with the unzip tool and
// with archives written by Python's zipfile, hostile names included).
#include "BarcodeTestSupport.h"
#include "Decoders.h"
#include "TestSupport.h"
#include "clsCompresorZip.h"
#include "clsFicTemporal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// An archive written by Python's zipfile with the given member names.
bool pythonZip(const QString& archive, const QStringList& members) {
    QString script = QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n");
    for (const QString& m : members) script += QStringLiteral("z.writestr(%1, b'data')\n").arg(QStringLiteral("'") + m + u'\'');
    script += QStringLiteral("z.close()\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

class EnvVar {
public:
    EnvVar(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) { qputenv(name, value); }
    ~EnvVar() { old_.isNull() ? qunsetenv(name_) : qputenv(name_, old_); }

private:
    const char* name_;
    QByteArray old_;
};

TEST(FicTemporal, NewEmptyDistinctFilesInTheTemporaryFolder) {
    QTemporaryDir tmp;
    EnvVar env("TMPDIR", QFile::encodeName(tmp.path()));
    general::clsFicTemporal t;
    const QString folder = t.strGetTempPath();
    EXPECT_TRUE(folder.endsWith(u'/'));
    const QString a = t.strCrear();
    const QString b = t.strCrear();
    EXPECT_NE(a, b);
    for (const QString& f : {a, b}) {
        const QFileInfo fi(f);
        EXPECT_TRUE(fi.exists() && fi.size() == 0) << f.toStdString();
        EXPECT_EQ(fi.absolutePath() + u'/', folder);
        EXPECT_TRUE(fi.fileName().startsWith(QStringLiteral("ZNV")));
        EXPECT_TRUE(fi.fileName().endsWith(QStringLiteral(".TMP")));
    }
    // A missing temporary folder gives no folder and no file (never one in "/").
    EnvVar gone("TMPDIR", QFile::encodeName(tmp.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(t.strGetTempPath(), QString());
    EXPECT_EQ(t.strCrear(), QString());
    EXPECT_EQ(general::strNombreFicheroTemporal(QStringLiteral("PDF")), QString());
}

TEST(Zip, ArchiveHoldsBareNamesAndReplacesAnOldOne) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("a/b")));
    const QString one = writeFile(dir.filePath(QStringLiteral("a/uno.txt")), "first file");
    const QString two = writeFile(dir.filePath(QStringLiteral("a/b/Dos.xml")), "<second/>");
    const QString zip = writeFile(dir.filePath(QStringLiteral("out.zip")), "old content, not an archive");
    general::clsCompresorZip z;
    z.AddFile(QStringLiteral("  ") + one + QStringLiteral(" "));
    z.AddFile(QStringLiteral("   "));
    z.AddFile(two);
    ASSERT_TRUE(z.booComprimir(zip));
    EXPECT_EQ(z.colFiles()->Count(), 0);
    const QString listing = decoders::run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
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
    EXPECT_NE(decoders::run(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("-P"), QStringLiteral("clave"), zip}), QString());
    EXPECT_EQ(decoders::run(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("-P"), QStringLiteral("wrong"), zip}), QString());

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
    ASSERT_TRUE(pythonZip(zip, {QStringLiteral("b.txt"), QStringLiteral("a.txt")}));
    general::clsCompresorZip z;
    EXPECT_EQ(z.strArchivo(1), QString());
    z.setStrPassword(QStringLiteral("unused"));  // members without encryption still extract
    const QString target = dir.filePath(QStringLiteral("x"));
    ASSERT_TRUE(z.booDescomprimir(zip, target));
    EXPECT_EQ(z.strArchivo(1), target + QStringLiteral("/b.txt"));
    EXPECT_EQ(z.strArchivo(2), target + QStringLiteral("/a.txt"));
    EXPECT_EQ(z.strArchivo(0), QString());
    EXPECT_EQ(z.strArchivo(3), QString());
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/a.txt")));

    const QString empty = dir.filePath(QStringLiteral("empty.zip"));
    ASSERT_TRUE(pythonZip(empty, {}));
    EXPECT_TRUE(z.booDescomprimir(empty, dir.filePath(QStringLiteral("none"))));
    EXPECT_EQ(z.colFiles()->Count(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none"))));

    const QString damaged = writeFile(dir.filePath(QStringLiteral("bad.zip")), "PK\x03\x04 garbage");
    EXPECT_FALSE(z.booDescomprimir(damaged, target));
    EXPECT_EQ(z.colFiles()->Count(), 0);
    EXPECT_EQ(z.strArchivo(1), QString());
    EXPECT_FALSE(z.booDescomprimir(dir.filePath(QStringLiteral("absent.zip")), target));
}

TEST(Zip, HostileMemberNamesExtractNothing) {
    QTemporaryDir dir;
    const QStringList hostile{QStringLiteral("../escape.txt"), QStringLiteral("/abs.txt"),
                              QStringLiteral("C:/drive.txt"), QStringLiteral("ok/../../up.txt"),
                              QStringLiteral("..\\\\\\\\win.txt")};
    for (const QString& name : hostile) {
        const QString zip = dir.filePath(QStringLiteral("h.zip"));
        QFile::remove(zip);
        ASSERT_TRUE(pythonZip(zip, {QStringLiteral("first.txt"), name})) << name.toStdString();
        general::clsCompresorZip z;
        const QString target = dir.filePath(QStringLiteral("t/inner"));
        EXPECT_FALSE(z.booDescomprimir(zip, target)) << name.toStdString();
        EXPECT_FALSE(QFile::exists(target + QStringLiteral("/first.txt")));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("t/escape.txt"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("up.txt"))));
    }
    EXPECT_TRUE(general::booNombreMiembroSeguro(QStringLiteral("sub/file.txt")));
}

// Archives "<kind>.zip" in a folder, of two members ("first.txt",
// "second.txt") by Python's zipfile, damaged or swollen as the kind says.
bool pythonZipKinds(const QString& folder, const QStringList& kinds) {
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
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script), folder} + kinds);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// A damaged archive, or one that expands past its bound, leaves nothing: no
// member, no folder it created, and a file it would have replaced unchanged.
TEST(Zip, AnExtractionThatFailsLeavesNothingBehind) {
    testsupport::TempConfig cfg;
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
        const QString nuevo = dir.filePath(kind + QStringLiteral("/a/b"));
        EXPECT_FALSE(z.booDescomprimir(zip, nuevo)) << kindName;
        EXPECT_FALSE(QDir(dir.filePath(kind)).exists()) << kindName;
        EXPECT_EQ(z.colFiles()->Count(), 0) << kindName;

        const QString existente = dir.filePath(QStringLiteral("existing"));
        QDir().mkpath(existente);
        writeFile(existente + QStringLiteral("/first.txt"), "old first");
        EXPECT_FALSE(z.booDescomprimir(zip, existente)) << kindName;
        EXPECT_EQ(QDir(existente).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("first.txt")})
            << kindName;
        EXPECT_EQ(testsupport::readAll(existente + QStringLiteral("/first.txt")), QByteArray("old first")) << kindName;
    }

    // Within the bound the same archive extracts; the bound is the setting.
    const QString zip = dir.filePath(QStringLiteral("fits.zip"));
    general::clsCompresorZip z;
    EXPECT_FALSE(z.booDescomprimir(zip, dir.filePath(QStringLiteral("fits"))));
    writeFile(cfg.file(QStringLiteral("ZNV.INI")), "[Zip]\r\nTamanoMaximoMB=2\r\n");
    ASSERT_TRUE(z.booDescomprimir(zip, dir.filePath(QStringLiteral("fits"))));
    EXPECT_EQ(QFileInfo(z.strArchivo(2)).size(), 1536 << 10);
    EXPECT_EQ(testsupport::readAll(z.strArchivo(1)), QByteArray("new first"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("fits"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

}  // namespace
