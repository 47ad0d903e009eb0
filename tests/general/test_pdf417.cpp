// The PDF417 pictures of a file: decoded by an outside reader, joined in
// order, exploded and stripped of their control record, they give the file
// back byte for byte. Also the control record itself and the DCL codec.
#include "BarcodeTestSupport.h"
#include "Decoders.h"
#include "TestSupport.h"
#include "clsCompresorPkware.h"
#include "ZNG_FIC_Extraer.h"
#include "clsPDF.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using general::clsPDF;

namespace {

// Returns the path it was given, so that a file can be created inside the call that uses it.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// A fixed seed gives the same bytes on each run. Such data hardly compresses, so its size steers
// how many blocks a generation needs, which repetitive text would not allow.
QByteArray randomBytes(int n, quint32 seed) {
    QRandomGenerator g(seed);
    QByteArray b(n, 0);
    for (char& c : b) c = char(g.bounded(256));
    return b;
}

// Filing-like text: fixed-length records, one per line.
QByteArray records(int lines) {
    QByteArray out;
    // Counting from 100000 keeps the number at six digits, and so the records at one length, for
    // the line counts used here.
    for (int i = 0; i < lines; ++i)
        out += "2731" + QByteArray::number(2011) + "12345678Z" + QByteArray::number(100000 + i) +
               " GARCIA LOPEZ JUAN                       0000012345600\r\n";
    return out;
}

// --- DCL codec --------------------------------------------------------------------

TEST(Pkware, RoundTripsAnyContentWithTheAsciiHeader) {
    QTemporaryDir dir;
    general::clsCompresorPkware pk;
    // Covers no data, a single byte, text that repeats a lot and noise with the full range of byte
    // values. The last two are longer than the 4096-byte dictionary, so the window has to slide.
    const QByteArray cases[] = {QByteArray(), QByteArray("A"), records(200), randomBytes(100000, 7)};
    int i = 0;
    for (const QByteArray& data : cases) {
        const QString src = writeFile(dir.filePath(QStringLiteral("s%1").arg(i)), data);
        const QString packed = dir.filePath(QStringLiteral("p%1").arg(i));
        const QString back = dir.filePath(QStringLiteral("b%1").arg(i));
        ASSERT_TRUE(pk.bPKWCompress(src, packed));
        const QByteArray stream = testsupport::readAll(packed);
        // Even the empty source must produce the two header bytes; stopping here keeps a shorter
        // stream from being compared or exploded.
        ASSERT_GE(stream.size(), 2);
        EXPECT_EQ(stream.left(2), QByteArray("\x01\x06", 2));  // coded literals, 4096 dictionary
        ASSERT_TRUE(pk.bPKWExtract(packed, back));
        EXPECT_EQ(testsupport::readAll(back), data) << i;
        ++i;
    }
}

TEST(Pkware, ReadsThePublishedExampleStreamAndRefusesOthers) {
    QTemporaryDir dir;
    general::clsCompresorPkware pk;
    // This stream opens with 00 04, plain literals and a 1024-byte dictionary, while bPKWCompress
    // writes 01 06. The extractor must therefore follow the header it reads and not assume the
    // compressor's own settings.
    const QString blast = writeFile(dir.filePath(QStringLiteral("blast")), QByteArray::fromHex("00048224258f807f"));
    ASSERT_TRUE(pk.bPKWExtract(blast, dir.filePath(QStringLiteral("out"))));
    EXPECT_EQ(testsupport::readAll(dir.filePath(QStringLiteral("out"))), QByteArray("AIAIAIAIAIAIA"));

    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    const QString text = writeFile(dir.filePath(QStringLiteral("text")), "not a compressed stream at all");
    EXPECT_FALSE(pk.bPKWExtract(text, dir.filePath(QStringLiteral("o2"))));
    const QString packed = dir.filePath(QStringLiteral("cut"));
    ASSERT_TRUE(pk.bPKWCompress(writeFile(dir.filePath(QStringLiteral("r")), records(50)), packed));
    // Forty bytes keep a valid header but lose the end of the stream, so the refusal must come
    // from running out of data, not from the first two bytes as with the plain text above.
    writeFile(packed, testsupport::readAll(packed).left(40));
    EXPECT_FALSE(pk.bPKWExtract(packed, dir.filePath(QStringLiteral("o3"))));
    EXPECT_FALSE(pk.bPKWCompress(text, dir.filePath(QStringLiteral("missing/folder/x"))));
    // A failure leaves the destination as it was: none is made for a missing source.
    EXPECT_FALSE(pk.bPKWCompress(dir.filePath(QStringLiteral("absent")), dir.filePath(QStringLiteral("made"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("made"))));
    // The codec reports failure by its return value alone; none of the refusals above may raise a
    // box.
    EXPECT_EQ(sink.count(), 0);
}

// --- control record -----------------------------------------------------------------

TEST(ControlRecord, Layouts) {
    QTemporaryDir dir;
    clsPDF pdf;
    struct Row {
        const char* name;
        QByteArray content;
        QString type;
        QString data;  // positions 10 onwards up to the filler
    };
    // A0 carries the size in bytes over nine digits. A1 adds three counts of nine digits, the
    // first of vowels and the second of digits: "Abc 12" has size 6, one vowel and two digits.
    // Line ends count towards the size, so the two-line row gives 12, and upper and lower case
    // vowels count alike (A, E, e give 3).
    const Row rows[] = {
        {"a0", QByteArray(1234, 'x'), QStringLiteral("A0"), QStringLiteral("A0000001234")},
        {"a1", QByteArray("Abc 12"), QStringLiteral("A1"), QStringLiteral("A1000000006000000001000000002000000001")},
        {"a1_lines", QByteArray("Ab 1\r\nEe 22\n"), QStringLiteral("A1"),
         QStringLiteral("A1000000012000000003000000003000000002")},
        {"empty", QByteArray(), QStringLiteral("A1"), QStringLiteral("A1000000000000000000000000000000000000")},
    };
    for (const Row& r : rows) {
        const QString f = writeFile(dir.filePath(QString::fromLatin1(r.name)), r.content);
        const QString rc = pdf.strRegistroControl(r.type, f);
        ASSERT_EQ(rc.size(), 100) << r.name;
        // Nine characters in front and three at the end are fixed, which is the 12 taken off. The
        // 38 characters of A1 leave 50 spaces of filler, the 11 of A0 leave 77.
        EXPECT_EQ(rc, QStringLiteral("ZNVCORVAN") + r.data + QString(100 - 12 - int(r.data.size()), u' ') +
                          QStringLiteral("ZNV"))
            << r.name;
    }
}

TEST(ControlRecord, UnknownTypesAndMissingFilesGiveNothingAfterTheirBoxes) {
    QTemporaryDir dir;
    clsPDF pdf;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    const QString f = writeFile(dir.filePath(QStringLiteral("f")), "abc");
    // The type is compared with its case, so a1 is as unknown as A2. The TipoRC setting is more
    // tolerant: LogAndRecordType below writes it as " a0 " and gets A0.
    for (const QString& type : {QStringLiteral("A2"), QStringLiteral("a1")}) {
        // Emptied for each type, so that the pair of boxes is checked for one call at a time.
        sink.clear();
        EXPECT_EQ(pdf.strRegistroControl(type, f), QString());
        EXPECT_EQ(sink.summary(),
                  (QStringList{QStringLiteral("KZ11_GDLL|Error de longitud en el área de datos al generar el "
                                              "registro de control."),
                               QStringLiteral("KZ11_GDLL|No se pudo generar el registro de control del PDF")}));
    }
    sink.clear();
    const QString missing = dir.filePath(QStringLiteral("nope"));
    EXPECT_EQ(pdf.strRegistroControl(QStringLiteral("A0"), missing), QString());
    EXPECT_EQ(sink.summary(),
              QStringList{QStringLiteral("strRegistroControl|No se encuentra el archivo '") + missing +
                          QStringLiteral("'.")});
}

TEST(ControlRecord, ExtractionChecksTheRecordAgainstTheRest) {
    QTemporaryDir dir;
    clsPDF pdf;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    const QByteArray data = records(3);
    const QString plain = writeFile(dir.filePath(QStringLiteral("plain")), data);
    // Latin-1 gives one byte per character, so the record takes exactly 100 bytes at the head of
    // the file.
    const QByteArray rc = pdf.strRegistroControl(QStringLiteral("A1"), plain).toLatin1();
    auto variant = [&](const char* name, const QByteArray& head, const QByteArray& rest) {
        return writeFile(dir.filePath(QString::fromLatin1(name)), head + rest);
    };
    QByteArray badLength = rc;
    // Index 19 is the last digit of the size, after nine characters of marker, two of type and
    // eight digits. Moving it by one, downwards from 9, keeps it a digit, so the field stays
    // readable and just its value is wrong.
    badLength[19] = badLength[19] == '9' ? '8' : char(badLength[19] + 1);
    QByteArray badType = rc;
    badType.replace(9, 2, "B1");
    QByteArray lowerType = rc;
    lowerType.replace(9, 2, "a1");
    QByteArray changedData = data;
    // The size stays the same, so the length check passes and the difference must be found by the
    // vowel count.
    changedData[changedData.indexOf('A')] = 'B';  // one vowel fewer
    struct Row {
        QString file;
        bool ok;
        QString code;
        QByteArray rest;
    };
    // A file with no record in front, whether shorter than 100 bytes or longer, is accepted and
    // comes back whole with an empty code. When a record is found but does not match, the call
    // gives false with a letter for the check that failed, yet still hands over the remaining
    // data. B1 is answered with F, but a1 with V.
    const Row rows[] = {
        {variant("good", rc, data), true, QString(), data},
        {variant("short", "", "tiny"), true, QString(), "tiny"},
        {variant("nomarker", "", QByteArray(150, 'q')), true, QString(), QByteArray(150, 'q')},
        {variant("empty", "", ""), true, QString(), ""},
        {variant("length", badLength, data), false, QStringLiteral("L"), data},
        {variant("vowel", rc, changedData), false, QStringLiteral("V"), changedData},
        {variant("type", badType, data), false, QStringLiteral("F"), data},
        {variant("lower", lowerType, data), false, QStringLiteral("V"), data},
    };
    for (const Row& r : rows) {
        QString rest, code;
        EXPECT_EQ(pdf.booExtraerRC(r.file, rest, code), r.ok) << r.file.toStdString();
        EXPECT_EQ(code, r.code) << r.file.toStdString();
        EXPECT_EQ(testsupport::readAll(rest), r.rest) << r.file.toStdString();
        // booExtraerRC creates the file with the rest and picks its name; deleting it is left to
        // the caller.
        QFile::remove(rest);
    }
    QString rest, code;
    EXPECT_FALSE(pdf.booExtraerRC(dir.filePath(QStringLiteral("absent")), rest, code));
    // A source that does not exist has its own code, distinct from the letters of a record that
    // fails its checks.
    EXPECT_EQ(code, QStringLiteral("-"));
}

// --- the generation ---------------------------------------------------------------------

// Reads every block, joins the segments in order and gives back the source.
QByteArray decodeGeneration(const clsPDF& pdf, QString& failure) {
    QByteArray joined;
    const int n = pdf.intNum_Bloques();
    for (int i = 1; i <= n; ++i) {
        // Blocks are numbered from 1, in the order in which their contents follow one another.
        const auto r = decoders::zxing(pdf.strNF_Bloque(qint16(i)).toStr(), QStringLiteral("PDF417"));
        if (!r.found) {
            failure = QStringLiteral("block %1 not read").arg(i);
            return {};
        }
        const QString expected = n > 1 ? QStringLiteral("symbol %1 of %2").arg(i).arg(n) : QString();
        // With several blocks the reader must report the position and total that match the loop.
        // With a single one, expected is empty and startsWith accepts whatever comes, so the
        // second condition is what demands that no append data is present.
        if (!r.structuredAppend.startsWith(expected) || (n == 1 && !r.structuredAppend.isEmpty())) {
            failure = QStringLiteral("block %1: structured append '%2'").arg(i).arg(r.structuredAppend);
            return {};
        }
        // The blocks are pieces of one compressed stream, so they cannot be exploded separately;
        // they are joined first, in order.
        joined += r.bytes;
    }
    QTemporaryDir dir;
    const QString packed = writeFile(dir.filePath(QStringLiteral("joined")), joined);
    const QString exploded = dir.filePath(QStringLiteral("exploded"));
    if (!general::clsCompresorPkware().bPKWExtract(packed, exploded)) {
        failure = QStringLiteral("joined stream does not explode");
        return {};
    }
    // A new object reads the result back, so nothing remembered by the one that generated the
    // pictures can help.
    clsPDF reader;
    QString rest, code;
    if (!reader.booExtraerRC(exploded, rest, code)) {
        failure = QStringLiteral("control record code ") + code;
        return {};
    }
    const QByteArray out = testsupport::readAll(rest);
    QFile::remove(rest);
    return out;
}

// A row of the generation table: the source bytes, the limit given to the object and the number of
// blocks expected.
struct GenerationCase {
    const char* name;
    QByteArray data;
    qint16 maxBlocks;
    int blocks;  // 0 = more than one, counted by the encoder
};

void PrintTo(const GenerationCase& c, std::ostream* os) { *os << c.name; }

class GenerationTest : public ::testing::TestWithParam<GenerationCase> {};

TEST_P(GenerationTest, DecodedBlocksGiveTheSourceBack) {
    if (!decoders::have(QStringLiteral("ZXingReader"))) GTEST_SKIP() << "ZXingReader not installed";
    const GenerationCase& c = GetParam();
    testsupport::TempConfig config;
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("ZNVDAT.TXT")), c.data);
    clsPDF pdf;
    // Keeps the object from deleting its pictures, which the outside reader needs on disk; in
    // exchange the test removes them at the end.
    pdf.setBooBorrarBMPsCreados(false);
    pdf.setIntNum_Maximo_Bloques(c.maxBlocks);
    pdf.setStrNF_Origen(source);
    bool rc = false;
    ASSERT_TRUE(pdf.booGenerar(rc));
    EXPECT_TRUE(rc);
    // Zero skips the exact comparison, for a case where the count depends on how well the data
    // compresses.
    if (c.blocks) {
        EXPECT_EQ(pdf.intNum_Bloques(), c.blocks);
    }
    EXPECT_GE(pdf.intNum_Bloques(), 1);
    QStringList names;
    for (int i = 1; i <= pdf.intNum_Bloques(); ++i) names << pdf.strNF_Bloque(qint16(i)).toStr();
    // Two blocks sharing a name would overwrite one another, so the list must be as long without
    // duplicates as the block count.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), pdf.intNum_Bloques());
    QString failure;
    // On failure the helper returns an empty array, which differs from the source of each case,
    // and the message names the step that went wrong.
    EXPECT_EQ(decodeGeneration(pdf, failure), c.data) << failure.toStdString();
    for (const QString& n : names) QFile::remove(n);
}

// Forty records compress into one block, while random bytes spread over several. The last case
// needs exactly the eight blocks it is allowed, so it also shows that reaching the limit is not
// exceeding it.
INSTANTIATE_TEST_SUITE_P(
    Files, GenerationTest,
    ::testing::Values(GenerationCase{"one_block", records(40), 8, 1},
                      GenerationCase{"several_blocks", randomBytes(2500, 3), 8, 0},
                      GenerationCase{"eight_blocks", randomBytes(4800, 5), 8, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Generation, TooManyBlocksFailsWithNoPicture) {
    testsupport::TempConfig config;
    QTemporaryDir dir;
    clsPDF pdf;
    // No limit is set, so the object's own default applies, and 3000 random bytes need more blocks
    // than it allows.
    pdf.setStrNF_Origen(writeFile(dir.filePath(QStringLiteral("d")), randomBytes(3000, 9)));
    bool rc = false;
    EXPECT_FALSE(pdf.booGenerar(rc));
    EXPECT_EQ(pdf.intError(), 30);
    // The list must be empty, not partly filled, so that a caller cannot print an incomplete set.
    EXPECT_EQ(pdf.intNum_Bloques(), 0);
    EXPECT_TRUE(pdf.strNF_Bloque(1).isEmpty());
}

TEST(Generation, NothingHappensBeforeASourceIsSet) {
    testsupport::TempConfig config;
    QFile ini(config.file(QStringLiteral("ZNV.INI")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[PDF]\r\nDebug=S\r\n");
    ini.close();
    clsPDF pdf;
    bool rc = false;
    // Without a source the call returns false but sets rc to true and leaves the error at 0:
    // nothing was generated, yet nothing went wrong. A caller has to look at both values to tell
    // this from a failure. No log is started either, although Debug=S asks for one.
    EXPECT_FALSE(pdf.booGenerar(rc));
    EXPECT_TRUE(rc);
    EXPECT_EQ(pdf.intError(), 0);
    EXPECT_FALSE(QFile::exists(config.file(QStringLiteral("Znv.log"))));
    // A source made of spaces is trimmed to nothing and counts as not set.
    pdf.setStrNF_Origen(QStringLiteral("   "));
    EXPECT_EQ(pdf.strNF_Origen(), QString());
    EXPECT_FALSE(pdf.booIniciado());
}

// CopiaRC=S keeps the file without and with its record in the folder that
// stands for the root of drive C:, readable by their owner only.
TEST(Generation, DebugCopiesOfTheRecordFile) {
    testsupport::TempConfig config;
    QFile ini(config.file(QStringLiteral("ZNV.INI")));
    ini.open(QIODevice::WriteOnly);
    // The lower-case s must switch the copies on just as S does.
    ini.write("[PDF]\r\nCopiaRC=s\r\nTipoRC=A0\r\n");
    ini.close();
    QTemporaryDir dir;
    const QByteArray data = records(4);
    clsPDF pdf;
    pdf.setStrNF_Origen(writeFile(dir.filePath(QStringLiteral("d")), data));
    bool rc = false;
    ASSERT_TRUE(pdf.booGenerar(rc));
    const QString sin = config.file(QStringLiteral("ZNVPDF_SIN_RC.TXT"));
    const QString con = config.file(QStringLiteral("ZNVPDF_CON_RC.TXT"));
    EXPECT_EQ(testsupport::readAll(sin), data);
    const QByteArray withRecord = testsupport::readAll(con);
    ASSERT_EQ(withRecord.size(), data.size() + 100);
    // With A0 the first 20 bytes are the nine of the marker, two of type and nine of size. The
    // size is that of the data alone, without the 100 bytes of the record.
    EXPECT_EQ(withRecord.left(20), QByteArray("ZNVCORVANA0") + QByteArray::number(data.size()).rightJustified(9, '0'));
    EXPECT_EQ(withRecord.mid(100), data);
    for (const QString& f : {sin, con})
        EXPECT_EQ(QFile::permissions(f) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions()) << f.toStdString();
    EXPECT_FALSE(QFile::exists(config.file(QStringLiteral("Znv.log"))));  // Debug is off
}

// The files of a generation are written as every file is. The copy with the
// record that the disk refuses is told with its name and the cause under the
// step's title (the generation then goes on without it); a debug copy that
// cannot be made is given up without a word and leaves the earlier one
// whole, and a link planted at its name is not written through.
TEST(Generation, FilesTheDiskRefuses) {
    testsupport::TempConfig config;
    QTemporaryDir dir;
    const QString origen = writeFile(dir.filePath(QStringLiteral("d")), records(4));
    {
        const QByteArray tmpdir = qgetenv("TMPDIR");
        // The working files of the generation then land in this folder, which lets the pattern
        // below tie the name in the message to a known path.
        qputenv("TMPDIR", QFile::encodeName(dir.filePath(QString())));
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        // From here on, writes to names matching .TMP fail as on a full disk. The setting is
        // shared by the whole program, so it has to be lifted again before other files are
        // written.
        platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral(".TMP")});
        clsPDF pdf;
        pdf.setStrNF_Origen(origen);
        bool rc = false;
        pdf.booGenerar(rc);
        platform::SaveFile::QuitarSimulacion();
        qputenv("TMPDIR", tmpdir);
        // The working file has a name not known beforehand, PDF and hexadecimal digits, so it is
        // found by pattern in the message. The name caught, without its quotation marks, then
        // serves to build the exact text expected.
        const QRegularExpression nombre(QStringLiteral("«") + QRegularExpression::escape(dir.path()) +
                                        QStringLiteral("/PDF[0-9A-F]+\\.TMP»"));
        bool dicho = false;
        for (const auto& b : sink.boxes()) {
            // Other steps may raise boxes of their own once the record is missing; just those
            // under this title are judged, and dicho makes sure there was at least one.
            if (b.shownTitle() != QStringLiteral("booAgregarRC")) continue;
            const QRegularExpressionMatch m = nombre.match(b.text);
            ASSERT_TRUE(m.hasMatch()) << b.text.toStdString();
            const QString fichero = m.captured(0).mid(1).chopped(1);
            EXPECT_EQ(b.text, platform::strCausa(platform::Causa::DiscoLleno, fichero));
            dicho = true;
        }
        EXPECT_TRUE(dicho) << sink.summary().join(u'\n').toStdString();
    }

    QFile ini(config.file(QStringLiteral("ZNV.INI")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[PDF]\r\nCopiaRC=S\r\n");
    ini.close();
    const QString sin = config.file(QStringLiteral("ZNVPDF_SIN_RC.TXT"));
    const QString con = config.file(QStringLiteral("ZNVPDF_CON_RC.TXT"));
    const QString suyo = dir.filePath(QStringLiteral("suyo.txt"));
    writeFile(suyo, "de otro usuario");
    writeFile(con, "la copia anterior");
    // The copy without the record now has a link in its place, leading to another file. The folder
    // then gets mode 01777, writable for everyone with the sticky bit, as a shared /tmp has.
    ASSERT_TRUE(QFile::link(suyo, sin));
    ::chmod(QFile::encodeName(config.path()).constData(), 01777);
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    // Just the copy with the record is made to fail on disk; the other one has to be given up
    // because of the link.
    platform::SaveFile::Simular(
        {platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/ZNVPDF_CON_RC.TXT")});
    clsPDF pdf;
    pdf.setStrNF_Origen(origen);
    bool rc = false;
    // The debug copies are extras: losing both must not stop the generation or raise a box.
    EXPECT_TRUE(pdf.booGenerar(rc));
    platform::SaveFile::QuitarSimulacion();
    ::chmod(QFile::encodeName(config.path()).constData(), 0700);
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    EXPECT_EQ(testsupport::readAll(con), QByteArray("la copia anterior"));
    EXPECT_EQ(testsupport::readAll(suyo), QByteArray("de otro usuario"));
    // The link must still be there as a link, neither followed nor replaced by a regular file.
    EXPECT_TRUE(QFileInfo(sin).isSymLink());
}

// The rest of a file cut after its head is written as every file is: a
// write the disk refuses is told under the routine's title with the file
// and the cause, and leaves nothing at the file's name.
TEST(ControlRecord, TheRestOfAFileTheDiskRefuses) {
    QTemporaryDir dir;
    const QString origen =
        writeFile(dir.filePath(QStringLiteral("con_rc")), QByteArray(100, 'h') + records(3));
    const QString destino = dir.filePath(QStringLiteral("sin_rc"));
    // One case fails while writing, the other already on opening, and the two must end alike: one
    // box with the matching cause and no file.
    for (const auto& [paso, numero, causa] :
         {std::tuple{platform::SaveFile::Paso::Escribir, ENOSPC, platform::Causa::DiscoLleno},
          std::tuple{platform::SaveFile::Paso::Abrir, EROFS, platform::Causa::SoloLectura}}) {
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        platform::SaveFile::Simular({paso, numero, 0, QStringLiteral("/sin_rc")});
        QString cabecera;
        // The first 100 bytes go to cabecera and the remainder to destino.
        EXPECT_FALSE(general::ZNG_FIC::booExtraerCadenaFichero(origen, destino, 100, cabecera));
        platform::SaveFile::QuitarSimulacion();
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("booExtraerCadenaFichero"));
        EXPECT_EQ(sink.last().text, platform::strCausa(causa, destino));
        EXPECT_FALSE(QFileInfo::exists(destino));
        // The source is the single file left. Hidden files are listed too, so a temporary one with
        // a leading dot would be noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST(Generation, LogAndRecordTypeFollowTheSettings) {
    testsupport::TempConfig config;
    QFile ini(config.file(QStringLiteral("ZNV.INI")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[PDF]\r\nDebug=S\r\nTipoRC= a0 \r\n");
    ini.close();
    QTemporaryDir dir;
    clsPDF pdf;
    pdf.setStrNF_Origen(writeFile(dir.filePath(QStringLiteral("d")), records(5)));
    bool rc = false;
    ASSERT_TRUE(pdf.booGenerar(rc));
    // The log is written in Latin-1, where \xf3 is the accented o, so it is decoded that way
    // before the lines are compared.
    const QStringList lines = QString::fromLatin1(testsupport::readAll(config.file(QStringLiteral("Znv.log"))))
                                  .split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.first().startsWith(QString::fromLatin1("Proceso de codificaci\xf3n iniciado a las ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Tipo de RC: A0")));
    EXPECT_TRUE(lines.contains(QString::fromLatin1("  Funcion Codificaci\xf3n: Ok")));
    // The difference in size between the file with its record and without it, which is the fixed
    // length of the record.
    EXPECT_TRUE(lines.contains(QStringLiteral("    Diferencia:                    100 bytes.")));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QString(), QString()}));  // empty line, then CR LF end

    // Borrar keeps the pictures when asked to, and still resets the list.
    const QString first = pdf.strNF_Bloque(1).toStr();
    pdf.setBooBorrarBMPsCreados(false);
    pdf.Borrar();
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(pdf.intNum_Bloques(), 0);
    // Numbering starts at 1, so 0 must give an empty name and not the first block.
    EXPECT_TRUE(pdf.strNF_Bloque(0).isEmpty());
    QFile::remove(first);
}

}  // namespace
