/*
 * Checks the INI layer from the bytes up: the Windows-1252 conversion, then IniFile's reads and
 * writes on real files, then the ZNG_FINI and B_Utilidades_Comun routines built around them.
 * IniFile reports a failed write by throwing vb::Error, and the outer routines turn that into
 * message boxes, which the tests collect in a Boxes object. Tests that write work in temporary
 * folders, often on files laid down byte by byte, and compare the raw bytes as well as the values
 * read back. The program folder and the simulated disk failure are shared by the whole process, so
 * a test that sets one must undo it.
 */
#include "B_Utilidades_Comun.h"
#include "CommonTestHelpers.h"
#include "TestSupport.h"
#include "platform/SaveFile.h"
#include "platform/CausaAlmacenamiento.h"
#include "ZNG_FINI.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <functional>

using namespace Qt::StringLiterals;
using commontest::Boxes;
using platform::IniFile;

namespace {
// Shared by several tests and only read; the test that needs to change it works on a copy.
const QString kSample = QStringLiteral(TDQ_TEST_DATA_DIR "/sample.ini");

// Gives 300 letters running from A to Z and round again, so a cut at the wrong place changes the
// text. It is longer than the 255 characters that fit a 256-character buffer, and has no blanks
// that trimming could remove.
QString largo() {
    QString s;
    for (int i = 0; i < 300; ++i) s += QChar(u'A' + i % 26);
    return s;
}

// Writes the bytes without going through IniFile, so a test's starting point doesn't depend on the
// class it checks. The file is closed on return, ready for the next read. A failed ASSERT here
// leaves only this helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Restores the program folder after a test that sets it.
struct ProgramFolder {
    explicit ProgramFolder(const QString& f) { platform::Folders::setProgram(f); }
    // Runs also when an ASSERT leaves the test early, so the folder doesn't carry over into the
    // tests that follow.
    ~ProgramFolder() { platform::Folders::setProgram(QString()); }
};
}  // namespace

TEST(Cp1252, MatchesTheCodePageTable) {
    QFile f(QStringLiteral(TDQ_TEST_DATA_DIR "/cp1252.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int rows = 0;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // A row is two hexadecimal digits, one separator and the character, so the byte is read in
        // base 16 and the character starts at position 3.
        const char byte = char(line.left(2).toInt(nullptr, 16));
        const QString ch = line.mid(3);
        EXPECT_EQ(platform::fromCp1252(QByteArray(1, byte)), ch) << line.toStdString();
        // Set to the opposite of what is expected, so a conversion that never touches the flag
        // fails the check.
        bool lossless = false;
        EXPECT_EQ(platform::toCp1252(ch, &lossless), QByteArray(1, byte)) << line.toStdString();
        EXPECT_TRUE(lossless);
        ++rows;
    }
    // Without the count, an empty or shortened table would pass, since the loop checks only the
    // rows it finds.
    EXPECT_EQ(rows, 123);
    bool lossless = true;
    // A character that has no byte becomes a question mark and clears the flag, while its
    // neighbours convert as usual.
    EXPECT_EQ(platform::toCp1252(u"a\u4E2Db"_s, &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);

    // A whole line converts as its bytes one by one, and comes back whole.
    QByteArray todos;
    // All 256 values go in, the zero byte and those without a table row included. None may end the
    // line early or be lost on the way back.
    for (int b = 0; b < 256; ++b) todos.append(char(b));
    QString uno;
    for (const char c : todos) uno += platform::fromCp1252(QByteArray(1, c));
    EXPECT_EQ(platform::fromCp1252(todos), uno);
    EXPECT_EQ(platform::toCp1252(uno, &lossless), todos);
    EXPECT_TRUE(lossless);
    EXPECT_TRUE(platform::fromCp1252(QByteArray()).isEmpty());
    EXPECT_TRUE(platform::toCp1252(QString()).isEmpty());
}

TEST(Cp1252, EveryByteAtEveryPlaceOfAShortLineAsAlone) {
    // Lines are converted several bytes or characters at a time: each byte
    // (and each character that has none) at every place of lines of 1 to 19,
    // among plain letters or among Latin-1 letters, converts as it does alone.
    QString solo[256];
    // One-byte lines serve as the reference for the longer ones; the test above compares them with
    // the table.
    for (int b = 0; b < 256; ++b) solo[b] = platform::fromCp1252(QByteArray(1, char(b)));
    for (int largo = 1; largo < 20; ++largo)
        for (const char relleno : {'a', char(0xF1)})
            for (int p = 0; p < largo; ++p) {
                for (int b = 0; b < 256; ++b) {
                    QByteArray linea(largo, relleno);
                    linea[p] = char(b);
                    QString esperado;
                    // The cast matters where char is signed: 0xF1 would otherwise be a negative
                    // index into solo.
                    for (const char c : linea) esperado += solo[static_cast<unsigned char>(c)];
                    EXPECT_EQ(platform::fromCp1252(linea), esperado) << largo << ' ' << p << ' ' << b;
                    bool lossless = false;
                    EXPECT_EQ(platform::toCp1252(esperado, &lossless), linea) << largo << ' ' << p << ' ' << b;
                    EXPECT_TRUE(lossless);
                }
                // Single-character conversions decide what is expected here, so nothing is assumed
                // about which of these have a byte. The euro sign does, 0x80 in Windows-1252, and
                // U+4E2D doesn't. The line as a whole is lossless only when each of its characters
                // is.
                for (const char16_t fuera : {u'\u0080', u'\u0081', u'\u009F', u'\u0100', u'\u4E2D', u'\u20AC'}) {
                    QString texto(largo, QChar(relleno == 'a' ? u'a' : u'\u00F1'));
                    texto[p] = QChar(fuera);
                    QByteArray esperado;
                    bool todo = true;
                    for (const QChar c : texto) {
                        bool uno = true;
                        esperado += platform::toCp1252(QString(c), &uno);
                        todo = todo && uno;
                    }
                    bool lossless = !todo;
                    EXPECT_EQ(platform::toCp1252(texto, &lossless), esperado) << largo << ' ' << p << ' ' << int(fuera);
                    EXPECT_EQ(lossless, todo) << largo << ' ' << p << ' ' << int(fuera);
                }
            }
    // Empty input gives an empty result that isn't null, a difference that isEmpty alone wouldn't
    // show.
    EXPECT_FALSE(platform::fromCp1252(QByteArray()).isNull());
    EXPECT_FALSE(platform::toCp1252(QString()).isNull());
}

TEST(IniFile, ReadsWithThePrivateProfileRules) {
    const struct {
        QString section, key;
        // No value means that the section or the key is missing; an empty string means that the
        // key is there with nothing behind its equals sign. Callers can tell the two apart.
        std::optional<QString> value;
    } cases[] = {
        {u"OPCIONES"_s, u"idioma"_s, u"E"_s},  // case ignored, blanks gone, first section wins
        {u" Opciones "_s, u" Nombre "_s, u"  con comillas  "_s},
        {u"Opciones"_s, u"Vacio"_s, u""_s},
        {u"Opciones"_s, u"Falta"_s, std::nullopt},
        {u"NoHay"_s, u"Idioma"_s, std::nullopt},
        {u"Euro"_s, u"Simbolo"_s, u"€ñá"_s},
        {u"Opciones"_s, u"Largo"_s, largo()},
    };
    for (const auto& c : cases) EXPECT_EQ(IniFile::value(kSample, c.section, c.key), c.value) << c.key.toStdString();
    // A missing file reads like a missing key: no value and no exception.
    EXPECT_EQ(IniFile::value(kSample + u".falta"_s, u"Opciones"_s, u"Idioma"_s), std::nullopt);

    QString out;
    // The size counts a closing null as the Windows call does, so a buffer of 256 takes 255 of the
    // 300 letters, and the result is the length copied.
    EXPECT_EQ(IniFile::getString(u"Opciones"_s, u"Largo"_s, u""_s, out, 256, kSample), 255);
    EXPECT_EQ(out, largo().left(255));
    // The default comes back with its blanks, which count towards the length: one, three letters
    // and one make 5.
    EXPECT_EQ(IniFile::getString(u"Opciones"_s, u"Falta"_s, u" def "_s, out, 256, kSample), 5);
    EXPECT_EQ(out, u" def "_s);
}

TEST(IniFile, WritesInPlaceAppendKeysAndSectionsAndKeepEveryOtherLine) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"copia.ini"_s);
    QFile::copy(kSample, file);
    // QFile::copy carries the permissions over, so a copy of a read-only sample couldn't be
    // written without this.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    IniFile::write(file, u"Opciones"_s, u"IDIOMA"_s, u"X"_s);
    IniFile::write(file, u"OPCIONES"_s, u"Nuevo"_s, u"1"_s);
    IniFile::write(file, u"Otra"_s, u"K"_s, u"€"_s);
    // IDIOMA replaces the line of the first matching section and brings its own spelling of the
    // key. Nuevo goes behind that section's last entry, ahead of the blank line. The second
    // [opciones] keeps its Idioma=C, and the unknown section is added at the end.
    const QStringList expected = {u"; comentario"_s, u"[Opciones]"_s, u"IDIOMA=X"_s,
                                  u"Nombre=\"  con comillas  \""_s, u"Vacio="_s, u"Largo="_s + largo(),
                                  u"Nuevo=1"_s, u""_s, u"[opciones]"_s, u"Idioma=C"_s, u"[Euro]"_s,
                                  u"Simbolo=€ñá"_s, u"[Otra]"_s, u"K=€"_s};
    EXPECT_EQ(testsupport::readAll(file), platform::toCp1252(expected.join(u"\r\n"_s) + u"\r\n"_s));

    const QString nuevo = dir.filePath(u"nuevo.ini"_s);
    // A missing file is created, provided that its folder exists; the next test has the case where
    // it doesn't.
    IniFile::write(nuevo, u"S"_s, u"K"_s, u"v"_s);
    EXPECT_EQ(testsupport::readAll(nuevo), QByteArray("[S]\r\nK=v\r\n"));
    EXPECT_EQ(IniFile::value(nuevo, u"s"_s, u"k"_s), u"v"_s);
}

TEST(IniFile, AWriteThatCannotBeDoneIsAFailure) {
    QTemporaryDir dir;
    const QString ro = dir.filePath(u"ro.ini"_s);
    writeFile(ro, "[S]\r\nK=1\r\n");
    QFile::setPermissions(ro, QFileDevice::ReadOwner);
    try {
        IniFile::write(ro, u"S"_s, u"K"_s, u"2"_s);
        // FAIL leaves the test by returning, not by throwing, so the handler below doesn't catch
        // it.
        FAIL() << "a read-only file was written";
    } catch (const vb::Error& e) {
        // The failure names the file and why.
        EXPECT_EQ(e.number(), 3027);
        EXPECT_EQ(e.description(), platform::strCausa(platform::Causa::SoloLectura, ro));
    }
    EXPECT_EQ(testsupport::readAll(ro), QByteArray("[S]\r\nK=1\r\n"));
    try {
        IniFile::write(dir.filePath(u"no/existe.ini"_s), u"S"_s, u"K"_s, u"2"_s);
        FAIL() << "a file in a missing folder was written";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 76);
        EXPECT_EQ(e.description(), platform::strCausa(platform::Causa::SinCarpeta, dir.filePath(u"no/existe.ini"_s)));
    }
    // A folder at the file's name, and a disk without room: the old file stays.
    QDir().mkdir(dir.filePath(u"carpeta.ini"_s));
    try {
        IniFile::write(dir.filePath(u"carpeta.ini"_s), u"S"_s, u"K"_s, u"2"_s);
        FAIL() << "a folder was taken for a file";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.description(), platform::strCausa(platform::Causa::EsCarpeta, dir.filePath(u"carpeta.ini"_s)));
    }
    const QString lleno = dir.filePath(u"TDQ73_2011.INI"_s);
    writeFile(lleno, "[INSTALACION]\r\nTipo=RED\r\n[RED]\r\nCarpeta=/srv/tdq\r\n");
    // Makes the write step report a full disk (ENOSPC), a state that a test can't easily bring
    // about for real.
    platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QString()});
    try {
        IniFile::write(lleno, u"IDIOMA"_s, u"Idioma"_s, u"E"_s);
        // Has to come before FAIL, which returns at once and would leave the simulated failure in
        // place for later tests. The handler removes it for the same reason before its checks.
        platform::SaveFile::QuitarSimulacion();
        FAIL() << "a write onto a full disk was taken for done";
    } catch (const vb::Error& e) {
        platform::SaveFile::QuitarSimulacion();
        EXPECT_EQ(e.number(), 3026);
        EXPECT_EQ(e.description(), platform::strCausa(platform::Causa::DiscoLleno, lleno));
    }
    EXPECT_EQ(testsupport::readAll(lleno), QByteArray("[INSTALACION]\r\nTipo=RED\r\n[RED]\r\nCarpeta=/srv/tdq\r\n"));
    // The two files are ro.ini and TDQ73_2011.INI; carpeta.ini is a folder and isn't counted.
    // Hidden files are, so a temporary file left behind by a failed write would raise the number.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// An entry is written only when it reads back under its own section and key;
// one that would add lines or change names is refused and the file stays.
TEST(IniFile, AnEntryIsWrittenOnlyWhenItReadsBackAsWritten) {
    // A line break is refused in each of the three parts, and a lone \r counts as one. A section
    // can't hold "]", and a key can't hold "=" or begin with "[" or ";", since the line would then
    // read as something else. Inside a value those signs are harmless, as the reader has already
    // passed the first equals sign.
    const struct {
        QString section, key, value;
        bool written;
    } cases[] = {
        {u"Opciones"_s, u"Carpeta"_s, u"/home/x\r\n[CSA]\r\nActiva=S\r\nPrograma=/bin/sh"_s, false},
        {u"Opciones"_s, u"Carpeta"_s, u"/home/x\n[CSA]"_s, false},
        {u"Opciones"_s, u"Carpeta"_s, u"/home/x\r"_s, false},
        {u"Opciones\r\n[CSA]"_s, u"Activa"_s, u"S"_s, false},
        {u"Opci]ones"_s, u"K"_s, u"v"_s, false},
        {u"Opciones"_s, u"Activa\nPrograma"_s, u"x"_s, false},
        {u"Opciones"_s, u"a=b"_s, u"v"_s, false},
        {u"Opciones"_s, u"[CSA]"_s, u"v"_s, false},
        {u"Opciones"_s, u";nota"_s, u"v"_s, false},
        {u"Opciones"_s, u"Carpeta"_s, u"/home/x [CSA] a=b ; c"_s, true},
        {u"[Opciones"_s, u"Clave"_s, u"v=w"_s, true},
        {u"Opciones"_s, u"Nombre"_s, u"€ñá"_s, true},
        {u"Opciones"_s, u"Vacio"_s, u""_s, true},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(u"prog.ini"_s);
    writeFile(file, "[Opciones]\r\nCarpeta=/home/y\r\n");
    for (const auto& c : cases) {
        // Taken anew for each case, because the accepted entries change the file as the loop goes
        // on.
        const QByteArray before = testsupport::readAll(file);
        // Stays 0 when nothing is thrown, so one variable covers both outcomes. A refusal has to
        // carry 5, the classic number for an invalid argument.
        long error = 0;
        try {
            IniFile::write(file, c.section, c.key, c.value);
        } catch (const vb::Error& e) {
            error = e.number();
        }
        if (c.written) {
            EXPECT_EQ(error, 0) << c.key.toStdString();
            EXPECT_EQ(IniFile::value(file, c.section, c.key), c.value) << c.key.toStdString();
        } else {
            EXPECT_EQ(error, 5) << c.key.toStdString();
            EXPECT_EQ(testsupport::readAll(file), before) << c.key.toStdString();
        }
    }
    // Looked up at the end as well, so that no refused text has become an entry by way of a later
    // write that rewrote the file.
    EXPECT_EQ(IniFile::value(file, u"CSA"_s, u"Activa"_s), std::nullopt);
    EXPECT_EQ(IniFile::value(file, u"Opciones"_s, u"Programa"_s), std::nullopt);

    // The INI routines show the refusal in their boxes.
    Boxes boxes;
    ZNG_FINI::GrabarValorIni(file, u"Opciones"_s, u"Carpeta"_s, u"a\r\n[CSA]"_s);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.text().contains(u"'Carpeta'"_s)) << boxes.text().toStdString();
    EXPECT_TRUE(boxes.text().contains(u"a\r\n[CSA]"_s)) << boxes.text().toStdString();
    // The refused value left the last accepted one in place, the case with brackets and signs
    // inside the value.
    EXPECT_EQ(ZNG_FINI::strLeerValorIni(file, u"Opciones"_s, u"Carpeta"_s, u""_s), u"/home/x [CSA] a=b ; c"_s);
}

// Every value that is written reads back as it was given: characters outside
// Windows-1252 (the file turns to UTF-8 with its byte-order mark, and its
// earlier entries stay as they were), blanks around a value and quotes
// around it. A file that needs nothing else stays Windows-1252.
TEST(IniFile, EveryValueWrittenReadsBackAsGiven) {
    // A plain read drops outer blanks and a pair of quotes, as the sample's Nombre shows, so these
    // values come back whole only if the write protects them. The quote cases cover a full pair,
    // an empty pair and one that is never closed.
    const QString cases[] = {
        u"/home/Дмитрий/Documentos/ZNVDAT.TXT"_s,
        u"/srv/数据/年度"_s,
        u"/tmp/emoji \U0001F600 carpeta"_s,
        u"  con blancos  "_s,
        u" "_s,
        u"\"entre comillas\""_s,
        u"'simples'"_s,
        u"\"\""_s,
        u"\"mitad"_s,
        u"\t/tab/\t"_s,
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(u"ZNVPAR.TXT"_s);
    // The á takes one byte here and two in UTF-8, so LUGAR shows whether earlier entries are
    // converted when the file changes its encoding.
    writeFile(file, platform::toCp1252(u"[Parametros]\r\nIDIOMA=C\r\nLUGAR=Donostia-San Sebastián\r\n"_s));
    // Blanks need protecting but no other encoding, so this write must leave the file without the
    // byte-order mark checked next.
    IniFile::write(file, u"Parametros"_s, u"COPIAS"_s, u"  2 "_s);
    EXPECT_FALSE(testsupport::readAll(file).startsWith("\xEF\xBB\xBF"))
        << "a Windows-1252 value made the file UTF-8";
    EXPECT_EQ(IniFile::value(file, u"Parametros"_s, u"COPIAS"_s), u"  2 "_s);
    int n = 0;
    for (const QString& v : cases) {
        const QString key = u"V"_s + QString::number(++n);
        IniFile::write(file, u"Parametros"_s, key, v);
        EXPECT_EQ(IniFile::value(file, u"Parametros"_s, key), v) << key.toStdString();
    }
    // Every entry, the earlier ones included, reads back after all the writes.
    n = 0;
    // Read again after the last write, because each write could have damaged an entry that had
    // read back well just before.
    for (const QString& v : cases)
        EXPECT_EQ(IniFile::value(file, u"Parametros"_s, u"V"_s + QString::number(++n)), v) << n;
    EXPECT_EQ(IniFile::value(file, u"Parametros"_s, u"LUGAR"_s), u"Donostia-San Sebastián"_s);
    EXPECT_EQ(IniFile::value(file, u"Parametros"_s, u"IDIOMA"_s), u"C"_s);
    const QByteArray bytes = testsupport::readAll(file);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Parametros]\r\n")) << bytes.left(20).toStdString();
    EXPECT_TRUE(bytes.contains(u"V1=/home/Дмитрий/Documentos/ZNVDAT.TXT\r\n"_s.toUtf8()));
    // The legacy read, with its buffer, gives the same.
    QString out;
    IniFile::getString(u"Parametros"_s, u"V1"_s, QString(), out, 256, file);
    EXPECT_EQ(out, cases[0]);
    // A UTF-8 file stays UTF-8 when a later value would fit Windows-1252.
    IniFile::write(file, u"Parametros"_s, u"IDIOMA"_s, u"E"_s);
    EXPECT_TRUE(testsupport::readAll(file).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(IniFile::value(file, u"Parametros"_s, u"LUGAR"_s), u"Donostia-San Sebastián"_s);
}

// Reads are served from the file read once; every change to the file shows
// in the next read, however it was made: through the class, by another
// writer in the same tick of the clock and at the same size, by a new file
// put in its place, by deleting it, or by a change whose modification time
// was set back to the old one.
TEST(IniFile, EveryChangeShowsInTheNextRead) {
    QTemporaryDir dir;
    const QString f = dir.filePath(u"cambios.ini"_s);
    // A missing entry reads as "(nada)", which lets the deleted file be compared like the other
    // cases.
    auto leer = [&] { return IniFile::value(f, u"S"_s, u"K"_s).value_or(u"(nada)"_s); };
    auto viejo = [&] {
        // Modification time an hour back: the read is trusted without a look at the bytes.
        const QByteArray n = QFile::encodeName(f);
        timespec t[2];
        clock_gettime(CLOCK_REALTIME, &t[0]);
        t[0].tv_sec -= 3600;
        t[1] = t[0];
        ASSERT_EQ(utimensat(AT_FDCWD, n.constData(), t, 0), 0);
    };
    // The order matters: each change starts from the file that the one before left. The third
    // expects to find 33 before it writes 44, and the last creates the file that the fifth
    // deleted.
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        QString esperado;
    } casos[] = {
        {"written through the class", [&] { IniFile::write(f, u"S"_s, u"K"_s, u"22"_s); }, u"22"_s},
        {"same size, same tick", [&] { writeFile(f, "[S]\r\nK=33\r\n"); }, u"33"_s},
        {"same size, old time set again",
         [&] {
             // The read between the two time changes makes sure that the 33 is already held with
             // an old time. The rewrite then keeps the size and gets a time about an hour back
             // again, so neither size nor an old-looking time may be taken as proof that nothing
             // changed.
             viejo();
             ASSERT_EQ(leer(), u"33"_s);
             writeFile(f, "[S]\r\nK=44\r\n");
             viejo();
         },
         u"44"_s},
        {"a new file in its place",
         [&] {
             writeFile(f + u".tmp"_s, "[S]\r\nK=55\r\n");
             // QFile::rename doesn't replace an existing file, so the old one has to go first.
             QFile::remove(f);
             QFile::rename(f + u".tmp"_s, f);
         },
         u"55"_s},
        {"deleted", [&] { QFile::remove(f); }, u"(nada)"_s},
        {"created again", [&] { writeFile(f, "[s]\r\nk=6\r\n"); }, u"6"_s},
    };
    writeFile(f, "[S]\r\nK=11\r\n");
    EXPECT_EQ(leer(), u"11"_s);
    for (const auto& c : casos) {
        c.cambio();
        EXPECT_EQ(leer(), c.esperado) << c.nombre;
        // The first read takes in the change; the second checks that what was kept from it is
        // right too.
        EXPECT_EQ(leer(), c.esperado) << c.nombre << " (read again)";
    }
}

TEST(ZNG_FINI, ReadsTrimAndCutTo255) {
    Boxes boxes;
    // This routine cuts at 255 and trims both the value and the default, even blanks that quotes
    // had kept. The strLeerIni calls further down return all 300 letters and leave the default's
    // blanks alone.
    EXPECT_EQ(ZNG_FINI::strLeerValorIni(kSample, u"Opciones"_s, u"Largo"_s, u""_s), largo().left(255));
    EXPECT_EQ(ZNG_FINI::strLeerValorIni(kSample, u"Opciones"_s, u"Falta"_s, u"  def  "_s), u"def"_s);
    EXPECT_EQ(ZNG_FINI::strLeerValorIni(kSample, u"Opciones"_s, u"Nombre"_s, u""_s), u"con comillas"_s);
    // An empty entry is still an entry, so the default isn't used for it.
    EXPECT_EQ(ZNG_FINI::strLeerValorIni(kSample, u"Opciones"_s, u"Vacio"_s, u"def"_s), u""_s);
    EXPECT_EQ(B_Utilidades_Comun::strLeerIni(QStringLiteral(TDQ_TEST_DATA_DIR), u" sample.ini "_s,
                                             u"Opciones"_s, u"Largo"_s, u""_s),
              largo());
    EXPECT_EQ(B_Utilidades_Comun::strLeerIni(QStringLiteral(TDQ_TEST_DATA_DIR "/"), u"sample.ini"_s,
                                             u"Opciones"_s, u"Falta"_s, u"  def  "_s),
              u"  def  "_s);
    EXPECT_EQ(boxes.count(), 0);
}

TEST(ZNG_FINI, FailedWritesAreShownInTheirRoutinesBoxes) {
    Boxes boxes;
    QTemporaryDir dir;
    const QString falta = dir.filePath(u"no/existe.ini"_s);
    ZNG_FINI::GrabarValorIni(falta, u"S"_s, u"K"_s, u"v"_s);
    // An ASSERT, because the lines below index into the list of boxes. The same holds for the
    // count of three further down.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_FALSE(boxes.sink.boxes()[0].title.has_value());
    EXPECT_EQ(boxes.icon(), ui::Icon::None);
    EXPECT_EQ(boxes.text(), platform::strCausa(platform::Causa::SinCarpeta, falta));
    // The same missing folder reached by two other routes, one with folder and name apart and one
    // with the full path. Each call adds one box, and both carry the title "Leer INI".
    B_Utilidades_Comun::GrabarIni(dir.filePath(u"no"_s), u"existe.ini"_s, u"S"_s, u"K"_s, u"v"_s);
    B_Utilidades_Comun::GrabarIniRuta(falta, u"S"_s, u"K"_s, u"v"_s);
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.title(1), u"Leer INI"_s);
    EXPECT_EQ(boxes.title(2), u"Leer INI"_s);
    EXPECT_EQ(boxes.icon(2), ui::Icon::Information);
}

TEST(B_Utilidades_Comun, IniPathsWithTheWindowsFolderMacro) {
    // Its temporary folder stands in for the Windows folder, so the macro leads there and the real
    // settings aren't touched.
    testsupport::TempConfig cfg;
    const QString enWindows = cfg.path() + u"/ZNV.INI"_s;
    EXPECT_EQ(B_Utilidades_Comun::strRutaFicheroIni(u"($WINDIR)"_s, u"ZNV.INI"_s), enWindows);
    EXPECT_EQ(B_Utilidades_Comun::strRutaFicheroIni(u"  ($windir) "_s, u" ZNV.INI "_s), enWindows);
    // An empty folder means the current one. The separator is added only where it's missing, and a
    // path written with backslashes is joined with a backslash.
    EXPECT_EQ(B_Utilidades_Comun::strRutaFicheroIni(u""_s, u"a.ini"_s), QDir::currentPath() + u"/a.ini"_s);
    EXPECT_EQ(B_Utilidades_Comun::strRutaFicheroIni(u"/x/y"_s, u"a.ini"_s), u"/x/y/a.ini"_s);
    EXPECT_EQ(B_Utilidades_Comun::strRutaFicheroIni(u"/x/y/"_s, u"a.ini"_s), u"/x/y/a.ini"_s);
    EXPECT_EQ(B_Utilidades_Comun::strRutaFicheroIni(u"C:\\X"_s, u"a.ini"_s), u"C:\\X\\a.ini"_s);
    EXPECT_EQ(B_Utilidades_Comun::strCarpetaWindows(), cfg.path());
    EXPECT_EQ(B_Utilidades_Comun::strRecortarBuffer(u"abcdef"_s, 3), u"abc"_s);
    EXPECT_EQ(B_Utilidades_Comun::strRecortarBuffer(u"abcdef"_s, 0), u""_s);

    B_Utilidades_Comun::GrabarIni(u"($WINDIR)"_s, u"ZNV.INI"_s, u"Impresion"_s, u"Copias"_s, u"2"_s);
    // The name is written as ZNV.INI and read as znv.ini, so case must not matter for the file
    // name either, even on a file system that tells the two apart.
    EXPECT_EQ(B_Utilidades_Comun::strLeerIni(u"($WINDIR)"_s, u"znv.ini"_s, u"IMPRESION"_s, u"copias"_s, u""_s),
              u"2"_s);
}

TEST(ZNG_FINI, DataFolderOfAnotherInstalledProgram) {
    Boxes boxes;
    testsupport::TempConfig cfg;
    QTemporaryDir progs;
    // Three installations: one without an installation type, one on the network with its data
    // folder, and one on the network that names no folder.
    const QString local = progs.filePath(u"local"_s), red = progs.filePath(u"red"_s),
                  redSin = progs.filePath(u"redsin"_s);
    writeFile(cfg.file(u"ZNV.INI"_s),
              ("[PROGRAMAS DE AYUDA]\r\nXV10=" + local + "/PROG.EXE\r\nXV11=" + red +
               "/PROG.EXE\r\nXV12=" + redSin + "/PROG.EXE\r\n")
                  .toLocal8Bit());
    writeFile(local + u"/PROG.INI"_s, "[Instalacion]\r\nOtra=1\r\n");
    writeFile(red + u"/PROG.INI"_s, "[Instalacion]\r\nTipoInstalacion= Red \r\nCarpetaRed=/srv/datos\r\n");
    writeFile(redSin + u"/PROG.INI"_s, "[Instalacion]\r\nTipoInstalacion=red\r\n");

    EXPECT_EQ(ZNG_FINI::strCarpetaDatosProgramaAyuda(u"NOESTA"_s, u"PROG.INI"_s), u""_s);
    // A local program gives its own folder with a closing slash, whereas the network one gives
    // CarpetaRed just as written. The type is compared without blanks or case, so " Red " counts
    // as network.
    EXPECT_EQ(ZNG_FINI::strCarpetaDatosProgramaAyuda(u"XV10"_s, u"PROG.INI"_s), local + u"/"_s);
    EXPECT_EQ(ZNG_FINI::strCarpetaDatosProgramaAyuda(u"xv11"_s, u"prog.ini"_s), u"/srv/datos"_s);
    // A network installation without a folder gives an empty text and doesn't fall back on the
    // program's own folder.
    EXPECT_EQ(ZNG_FINI::strCarpetaDatosProgramaAyuda(u"XV12"_s, u"PROG.INI"_s), u""_s);
    EXPECT_EQ(boxes.count(), 0);
}

TEST(ZNG_FINI, OriginMarkIsCopiedIntoTheParameterFile) {
    QTemporaryDir prog;
    ProgramFolder folder(prog.path());
    const QString param = prog.filePath(u"param.txt"_s);
    // There is no Instal.ini in the program folder yet, so the mark takes its default, "I".
    ZNG_FINI::GrabarMarcaOrigenPrograma(param);
    EXPECT_EQ(IniFile::value(param, u"Parametros"_s, u"TIPO_ORIGEN"_s), u"I"_s);
    writeFile(prog.filePath(u"Instal.ini"_s), "[Opciones]\r\nTIPO_ORIGEN= W \r\n");
    ZNG_FINI::GrabarMarcaOrigenPrograma(param);
    EXPECT_EQ(IniFile::value(param, u"Parametros"_s, u"TIPO_ORIGEN"_s), u"W"_s);
    // The second call replaced the mark, trimmed of its blanks, and didn't add another line;
    // comparing the whole file shows that nothing else was written.
    EXPECT_EQ(testsupport::readAll(param), QByteArray("[Parametros]\r\nTIPO_ORIGEN=W\r\n"));
}
