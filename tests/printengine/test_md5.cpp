/*
 * Checks clsMD5 on texts and files against known digests and against the md5sum tool. File
 * contents are random but repeatable, and their lengths sit around the 64-byte block and the
 * 65536-byte piece, where padding and reading change course. Further tests cover the optional key,
 * the mark at the end of a sealed file, errors, progress and cancelling. A failed digest does not
 * throw for files, so the state left in the object has to be read after each call.
 */
#include "TestSupport.h"
#include "clsMD5.h"
#include "platform/Regional.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using printengine::clsMD5;

namespace {

// Writes the bytes and returns the path. The file is closed when f goes out of scope, so the
// contents are on disk before the caller digests them. A file of the same name is replaced.
QString escribir(const QTemporaryDir& dir, const QString& nombre, const QByteArray& bytes) {
    QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return ruta;
}

// Receiver that keeps the first text of each progress notice, in the order they arrive.
class Progreso : public printengine::IControlProceso {
public:
    void ControlProceso(vb::CollectionRef d) override { textos << d->Text(1); }
    QStringList textos;
};

}  // namespace

// Padding takes at least 9 bytes: one marker byte and 8 for the length. 55 + 9 fills one block
// exactly, 56 needs a second block, and 120, being 64 + 56, needs a third.
TEST(MD5, Rfc1321TestSuiteAndLengthsAroundTheLastBlock) {
    struct {
        QString texto;
        const char* digest;
    } casos[] = {
        {QString(), "D41D8CD98F00B204E9800998ECF8427E"},
        {QStringLiteral("a"), "0CC175B9C0F1B6A831C399E269772661"},
        {QStringLiteral("abc"), "900150983CD24FB0D6963F7D28E17F72"},
        {QStringLiteral("message digest"), "F96B697D7CB7938D525A2F31AAF161D0"},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz"), "C3FCD3D76192E4007DFB496CCA67E13B"},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {QStringLiteral("1234567890").repeated(8), "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // Lengths whose padding spills into a further block.
        {QString(55, u'a'), "EF1772B6DFF9A122358552954AD0DF65"},
        {QString(56, u'a'), "3B0C8AC703F828B04C6C197006D17218"},
        {QString(57, u'a'), "652B906D60AF96844EBD21B674F35E93"},
        {QString(120, u'a'), "5F61C0CCAD4CAC44C75FF505E1F1E537"},
    };
    // One object digests all the texts, so anything left over from one digest would spoil the
    // next.
    clsMD5 md5;
    for (const auto& c : casos) EXPECT_EQ(md5.DigestStrToHexStr(c.texto), QLatin1String(c.digest)) << c.texto.size();
}

TEST(MD5, TextsAreDigestedInWindows1252) {
    clsMD5 md5;
    // "ñ" is the byte F1; a character outside the code page is an overflow.
    EXPECT_EQ(md5.DigestStrToHexStr(QStringLiteral("ñ")), clsMD5().DigestStrToHexStr(QString(QChar(0xF1))));
    // Unlike a file that cannot be read, a text that cannot be converted does throw, so the test
    // fails if this point is passed without an error.
    try {
        md5.DigestStrToHexStr(QStringLiteral("\u4e2d"));
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(MD5, FilesAgreeWithMd5sumForEveryLengthAroundABlock) {
    QTemporaryDir dir;
    // The fixed seed gives the same bytes on each run, so a failing length can be repeated.
    QRandomGenerator rng(42);
    // 4096 + 61 ends with a remainder of 61 bytes after 64 full blocks, which leaves no room for
    // the padding in the last one.
    for (int largo : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096 + 61}) {
        QByteArray bytes(largo, Qt::Uninitialized);
        for (char& c : bytes) c = char(rng.bounded(256));
        QString ruta = escribir(dir, QStringLiteral("f%1.bin").arg(largo), bytes);
        QProcess p;
        p.start(QStringLiteral("md5sum"), {ruta});
        ASSERT_TRUE(p.waitForFinished());
        // md5sum prints the digest in lower case followed by the file name; the first word in
        // upper case is what clsMD5 returns.
        QString esperado = QString::fromLatin1(p.readAllStandardOutput()).section(u' ', 0, 0).toUpper();
        clsMD5 md5;
        EXPECT_EQ(md5.DigestFileToHexStr(ruta, 0), esperado) << largo;
        EXPECT_TRUE(md5.booProcesoOK());
    }
}

TEST(MD5, LargeFilesReadInPiecesAgreeWithMd5sumAndWithTheBlockByBlockReading) {
    // Lengths around the pieces a file is read in when no progress is asked
    // for; the same digest with a receiver (read 64 bytes at a time), with a
    // key and with a trailing mark left out.
    QTemporaryDir dir;
    QRandomGenerator rng(7);
    // Does nothing with the notices. Passing it is enough to switch the reading to one block at a
    // time.
    class Nada : public printengine::IControlProceso {
    public:
        void ControlProceso(vb::CollectionRef) override {}
    };
    // With a mark of 35 bytes, 65536 + 35 leaves exactly one piece to digest. In 3 * 65536 + 17
    // the mark is split: 18 of its bytes end the third piece and 17 form the last one.
    for (int largo : {65535, 65536, 65537, 65536 + 35, 3 * 65536 + 17, 5 * 65536}) {
        QByteArray bytes(largo, Qt::Uninitialized);
        for (char& c : bytes) c = char(rng.bounded(256));
        const QString ruta = escribir(dir, QStringLiteral("g%1.bin").arg(largo), bytes);
        QProcess p;
        p.start(QStringLiteral("md5sum"), {ruta});
        ASSERT_TRUE(p.waitForFinished());
        const QString esperado = QString::fromLatin1(p.readAllStandardOutput()).section(u' ', 0, 0).toUpper();
        clsMD5 md5;
        EXPECT_EQ(md5.DigestFileToHexStr(ruta, 0), esperado) << largo;
        EXPECT_TRUE(md5.booProcesoOK());
        Nada nada;
        for (qint32 marca : {0, 35})
            for (const std::optional<QString>& clave : {std::optional<QString>(), std::optional<QString>(QStringLiteral("k"))}) {
                // Two objects, because the mark each one found is compared after both digests are
                // done.
                clsMD5 piezas, bloques;
                EXPECT_EQ(piezas.DigestFileToHexStr(ruta, marca, clave),
                          bloques.DigestFileToHexStr(ruta, marca, clave, &nada))
                    << largo << ' ' << marca;
                EXPECT_EQ(piezas.strMarcaFichero(), bloques.strMarcaFichero()) << largo;
                EXPECT_TRUE(piezas.booProcesoOK());
            }
    }
}

TEST(MD5, EveryByteOfAFileCounts) {
    // A change in the last byte of a file of 64 or of 121 bytes changes the digest.
    QTemporaryDir dir;
    // 64 is one full block, and 121 ends in a partial block of 57 bytes, so the changed byte is
    // tried in both positions.
    for (int largo : {64, 121}) {
        QByteArray a(largo, 'a'), b = a;
        b[largo - 1] = 'b';
        clsMD5 md5;
        EXPECT_NE(md5.DigestFileToHexStr(escribir(dir, QStringLiteral("a"), a), 0),
                  md5.DigestFileToHexStr(escribir(dir, QStringLiteral("b"), b), 0))
            << largo;
    }
}

TEST(MD5, KeyBlockAndTrailingMark) {
    QTemporaryDir dir;
    const QString contenido = escribir(dir, QStringLiteral("c.txt"), "hello world");
    clsMD5 md5;
    // The key is padded with blanks to 64 bytes and cut at 64.
    EXPECT_EQ(md5.DigestFileToHexStr(contenido, 0, QStringLiteral("abc")), QStringLiteral("0079E609F44DF4A701F7EC7EB200C185"));
    // "abc" plus 61 blanks is already 64 characters, the same block that padding makes from "abc"
    // alone.
    EXPECT_EQ(md5.DigestFileToHexStr(contenido, 0, QStringLiteral("abc") + QString(61, u' ')),
              QStringLiteral("0079E609F44DF4A701F7EC7EB200C185"));
    const QString larga = QString(64, u'k');
    EXPECT_EQ(md5.DigestFileToHexStr(contenido, 0, larga + QStringLiteral("extra")),
              md5.DigestFileToHexStr(contenido, 0, larga));
    // An empty key is a block of blanks; no key is no block.
    const QString vacio = escribir(dir, QStringLiteral("vacio"), QByteArray());
    // Passing QString() still counts as giving a key, while leaving the argument out does not, so
    // the two digests of the same empty file differ.
    EXPECT_EQ(md5.DigestFileToHexStr(vacio, 0, QString()), QStringLiteral("4763107EC64E92A517D228FB2743CB96"));
    EXPECT_EQ(md5.DigestFileToHexStr(vacio, 0), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));

    // A sealed file: the mark line (marker, 32 digits, CR LF) stays out of the digest.
    const QByteArray cuerpo = QByteArray("datos del documento\r\n").repeated(7);
    // One marker, 32 digits and CR LF add up to the 35 passed as the length of the mark.
    const QByteArray sello = "#0123456789ABCDEF0123456789ABCDEF\r\n";
    const QString sellado = escribir(dir, QStringLiteral("s.znv"), cuerpo + sello);
    const QString solo = escribir(dir, QStringLiteral("cuerpo"), cuerpo);
    EXPECT_EQ(md5.DigestFileToHexStr(sellado, 35, QStringLiteral("clave")), md5.DigestFileToHexStr(solo, 0, QStringLiteral("clave")));
    // Digested again on its own because the two calls above may run in either order, and
    // strMarcaFichero() must refer to the sealed file.
    md5.DigestFileToHexStr(sellado, 35, QStringLiteral("clave"));
    EXPECT_EQ(md5.strMarcaFichero(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
}

TEST(MD5, FailuresAreKeptNotRaised) {
    QTemporaryDir dir;
    clsMD5 md5;
    QString r = md5.DigestFileToHexStr(dir.filePath(QStringLiteral("no-existe")), 0);
    // Even a failed digest returns 32 characters, so the result alone does not reveal the failure;
    // booProcesoOK() does.
    EXPECT_EQ(r.size(), 32);
    EXPECT_FALSE(md5.booProcesoOK());
    EXPECT_FALSE(md5.strError().isEmpty());
    // A file shorter than its mark.
    md5.DigestFileToHexStr(escribir(dir, QStringLiteral("corto"), "abc"), 35);
    EXPECT_FALSE(md5.booProcesoOK());
    // The next digest starts clean.
    md5.DigestFileToHexStr(escribir(dir, QStringLiteral("bien"), "abc"), 0);
    EXPECT_TRUE(md5.booProcesoOK());
    EXPECT_EQ(md5.strError(), QString());
}

TEST(MD5, ProgressBeforeEachBlockAndCancelBetweenBlocks) {
    QTemporaryDir dir;
    // 150 bytes make blocks of 64, 64 and 22. Progress counts blocks, not bytes: 1 of 3 is 33,33%,
    // whereas 64 of 150 bytes would be 42,67%.
    const QString ruta = escribir(dir, QStringLiteral("tres"), QByteArray(150, 'x'));
    // The system's decimal comma, whatever the machine's regional settings.
    for (const QChar decimal : {QChar(u','), QChar(u'.')}) {
        platform::ScopedRegional regional(decimal, decimal == u',' ? u'.' : u',');
        Progreso progreso;
        clsMD5 md5;
        md5.DigestFileToHexStr(ruta, 0, std::nullopt, &progreso);
        EXPECT_EQ(progreso.textos, (QStringList{QStringLiteral("33,33%"), QStringLiteral("66,67%"), QStringLiteral("100,00%")}))
            << decimal.toLatin1();
    }

    // A receiver that asks to cancel: No goes on, Yes ends with "".
    class Cancelador : public printengine::IControlProceso {
    public:
        // Holds a reference to the digest under way, since the request to cancel is made on that
        // object from inside its own notice.
        explicit Cancelador(clsMD5& m) : m_(m) {}
        void ControlProceso(vb::CollectionRef) override { m_.setBooSolicitudCancelacion(true); }
        clsMD5& m_;
    };
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsMD5 md5;
    md5.setStrMensajeSolicitudCancelacion(QStringLiteral("¿Cancelar?"));
    Cancelador c(md5);
    // Answers are used in the order they are queued: No at the first question, Yes at the second.
    sink.answer(ui::Answer::No);
    sink.answer(ui::Answer::Yes);
    EXPECT_EQ(md5.DigestFileToHexStr(ruta, 0, std::nullopt, &c), QString());
    // Two questions for three blocks: the digest stopped at the second one.
    EXPECT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.last().text, QStringLiteral("¿Cancelar?"));
    EXPECT_EQ(sink.last().shownTitle(), QString());
    EXPECT_TRUE(md5.booSolicitudCancelacion());
    // Cancelling is not an error. An empty result with booProcesoOK() true and the request still
    // set tells it apart from a failure.
    EXPECT_TRUE(md5.booProcesoOK());
}
