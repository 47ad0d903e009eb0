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

}  // namespace
