/*
 * Exercises free helper routines for text, files, record look-ups, delimited files and byte
 * ranges. Most tests write small inputs into a temporary folder, call one routine on them and
 * compare the result or the bytes on disk. Failures arrive by two routes: the file and database
 * helpers raise a message, which a test catches by putting a RecordingSink in scope, while the
 * delimited loader returns null and adds to the errores collection passed to it. The last test
 * also switches on a simulated write error that is shared state and has to be switched off again.
 */
#include "jet/Database.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/Cp1252.h"
#include "platform/SaveFile.h"
#include "printfile/ZNG_FOR_FIC.h"
#include "ui/MessageSink.h"
#include "zng/ZNG_BAS.h"
#include "zng/ZNG_COL.h"
#include "zng/ZNG_FIC.h"
#include "zng/ZNG_STR.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace pe = printengine;

namespace {
// Writes the bytes unchanged and returns the full path. The file is closed when f is destroyed on
// return, so the caller finds the content complete on disk.
QString escribir(const QTemporaryDir& dir, const QString& nombre, const QByteArray& bytes) {
    QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return ruta;
}
}  // namespace

TEST(ModulosZNG, Strings) {
    // An empty text counts as all digits, so a caller that needs a number has to test for
    // emptiness itself. Signs, blanks and decimal points make the result false.
    struct {
        QString t;
        bool digitos;
    } d[] = {{QString(), true}, {QStringLiteral("0042"), true}, {QStringLiteral("4 2"), false},
             {QStringLiteral("-42"), false}, {QStringLiteral("4.2"), false}};
    for (const auto& c : d) EXPECT_EQ(pe::ZNG_STR::booTodoDigitos(c.t), c.digitos) << qPrintable(c.t);

    const QString a = QStringLiteral("<VALUE>"), b = QStringLiteral("</VALUE>");
    // Delimiters are matched with case, and blanks between them are kept. A missing closing mark
    // gives an empty text, the same result as an empty pair, so the caller cannot tell the two
    // apart.
    struct {
        QString t, esperado;
    } e[] = {{QStringLiteral("x<VALUE>12</VALUE>y"), QStringLiteral("12")},
             {QStringLiteral("<VALUE> 1 2 </VALUE>"), QStringLiteral(" 1 2 ")},
             {QStringLiteral("<VALUE>12"), QString()},
             {QStringLiteral("<VALUE></VALUE>"), QString()},
             {QStringLiteral("abc<VALUE>"), QString()},
             {QStringLiteral("<value>12</value>"), QString()}};
    for (const auto& c : e) EXPECT_EQ(pe::ZNG_STR::strExtraerTextoDelimitado(c.t, a, b), c.esperado) << qPrintable(c.t);

    // Quotes come off in layers, with blanks trimmed around each pair: the second case loses the
    // outer pair, then the blanks, then the inner pair, and leaves abc. Text that is not enclosed
    // in double quotes comes back untouched, outer blanks included.
    struct {
        QString t, esperado;
    } q[] = {{QStringLiteral("\""), QString()},
             {QStringLiteral("\" \"abc\" \" "), QStringLiteral("abc")},
             {QStringLiteral("  a\"b  "), QStringLiteral("  a\"b  ")},
             {QStringLiteral("'x'"), QStringLiteral("'x'")}};
    for (const auto& c : q) EXPECT_EQ(pe::ZNG_STR::strQuitarComillas(c.t), c.esperado) << qPrintable(c.t);
    // The common routines are reachable through the same module name.
    EXPECT_EQ(pe::ZNG_STR::strBurcarCaracterDesdeElFinal(QStringLiteral("a.b.c"), QStringLiteral(".")), 4);
}

TEST(ModulosZNG, FileNamesAndAppending) {
    EXPECT_EQ(pe::ZNG_FIC::strExtraerNombreSinExtension(QStringLiteral("C:\\TMP\\DATOS.TXT")), QStringLiteral("DATOS"));
    // Only the last extension is cut, so .TAR stays part of the name.
    EXPECT_EQ(pe::ZNG_FIC::strExtraerNombreSinExtension(QStringLiteral("C:\\ARCHIVO.TAR.GZ")), QStringLiteral("ARCHIVO.TAR"));
    EXPECT_EQ(pe::ZNG_FIC::strExtraerNombreSinExtension(QStringLiteral("C:\\TMP\\.INI")), QString());

    QTemporaryDir dir;
    // An odd length, so copying in even-sized blocks ends with a partial one.
    QByteArray origen(12345, Qt::Uninitialized);
    // Since 7 is odd, i * 7 runs through all 256 byte values, including zero and the line-end
    // characters. A copy that treated the data as text would change it.
    for (int i = 0; i < origen.size(); ++i) origen[i] = char(i * 7);
    const QString src = escribir(dir, QStringLiteral("src"), origen);
    // The target already has content, which has to stay in front of the appended bytes.
    const QString dst = escribir(dir, QStringLiteral("dst"), "cabecera");
    EXPECT_TRUE(pe::ZNG_FIC::booAgregarFichero(dst, src));
    QFile f(dst);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), QByteArray("cabecera") + origen);
    // A missing source appends nothing, and is not created.
    EXPECT_TRUE(pe::ZNG_FIC::booAgregarFichero(dst, dir.filePath(QStringLiteral("falta"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("falta"))));
}

TEST(ModulosZNG, EmptyingAFolder) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    QTemporaryDir dir;
    escribir(dir, QStringLiteral("a.tmp"), "1");
    escribir(dir, QStringLiteral("b.txt"), "2");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    QFile sub(dir.filePath(QStringLiteral("sub/c.txt")));
    sub.open(QIODevice::WriteOnly);
    sub.close();
    // Removes the files directly in the folder whatever their extension, but does not go down into
    // subfolders: sub/c.txt must survive.
    pe::ZNG_FIC::VaciarCarpeta(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(sub.exists());
    EXPECT_EQ(sink.count(), 0);
    // No folder named: refused, nothing deleted.
    pe::ZNG_FIC::VaciarCarpeta(QStringLiteral("  "));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Vaciar Carpeta"));
}

TEST(ModulosZNG, RecordExists) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("l.MDB"));
    jet::Database::create(ruta)->executeScript(
        QStringLiteral("CREATE TABLE LISTAS (CODIGO TEXT, TIPO TEXT); INSERT INTO LISTAS VALUES ('A1', 'X');"));
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    // Extra conditions that narrow the look-up; an empty one leaves the key comparison on its own.
    QString sinCondicion, condicion = QStringLiteral("TIPO = 'X'"), otra = QStringLiteral("TIPO = 'Y'");
    EXPECT_TRUE(pe::ZNG_BAS::booExisteRegistro(ruta, QStringLiteral("LISTAS"), QStringLiteral("CODIGO"), QStringLiteral("'A1'"), sinCondicion));
    EXPECT_TRUE(pe::ZNG_BAS::booExisteRegistro(ruta, QStringLiteral("LISTAS"), QStringLiteral("CODIGO"), QStringLiteral("'A1'"), condicion));
    // The key and the condition must hold for the same row: A1 exists, but its TIPO is X, so
    // asking for Y finds nothing.
    EXPECT_FALSE(pe::ZNG_BAS::booExisteRegistro(ruta, QStringLiteral("LISTAS"), QStringLiteral("CODIGO"), QStringLiteral("'A1'"), otra));
    // The value is passed as a finished SQL literal, quotes included. The doubled quotes keep it a
    // single text, A1' OR '1'='1, which equals no CODIGO.
    EXPECT_FALSE(pe::ZNG_BAS::booExisteRegistro(ruta, QStringLiteral("LISTAS"), QStringLiteral("CODIGO"),
                                                QStringLiteral("'A1'' OR ''1''=''1'"), sinCondicion));
    // Not finding a row is an ordinary answer and raises no message. A database that is not there,
    // tried next, also gives false, and only the message marks the difference.
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FALSE(pe::ZNG_BAS::booExisteRegistro(dir.filePath(QStringLiteral("no.MDB")), QStringLiteral("LISTAS"),
                                                QStringLiteral("CODIGO"), QStringLiteral("'A1'"), sinCondicion));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("booExisteRegistro"));
}

TEST(ModulosZNG, DelimitedFiles) {
    QTemporaryDir dir;
    vb::Collection errores;
    EXPECT_FALSE(pe::ZNG_COL::colCargarFicheroGenerico(dir.filePath(QStringLiteral("no")), QStringLiteral(";"), QString(),
                                                       true, QString(), false, QString(), QString(), errores));
    // A missing file is reported as one entry in errores, next to the null result.
    EXPECT_EQ(errores.Count(), 1);

    // Header of three names; a short line is filled, a long one cut; empty lines skipped.
    const QString f1 = escribir(dir, QStringLiteral("f1"), platform::toCp1252(QStringLiteral(
        "GRUPO;CONTADOR;VALOR\r\n\r\nA;1;uno\rA;0;\r\nB;2;dos;extra\r\nB;;ñ\r\n")));
    // errores is cleared between loads so that each count belongs to a single call.
    errores.Clear();
    // Groups rows by GRUPO and keys them by CONTADOR within each group. The input mixes CR LF with
    // a lone CR, and both end a line.
    auto r = pe::ZNG_COL::colCargarFicheroGenerico(f1, QStringLiteral(";"), QStringLiteral("GRUPO"), true,
                                                   QStringLiteral("CONTADOR"), true, QString(), QString(), errores);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Keys(), (QStringList{QStringLiteral("K_A"), QStringLiteral("K_B")}));
    auto a = r->Sub(QStringLiteral("K_A"));
    // Keys carry the prefix K_. The row whose CONTADOR is 0 gets no key and can be reached by
    // position only.
    EXPECT_EQ(a->Keys(), (QStringList{QStringLiteral("K_1"), QString()}));
    EXPECT_EQ(a->Sub(2)->Text(QStringLiteral("VALOR")), QString());
    auto b = r->Sub(QStringLiteral("K_B"));
    // The line B;2;dos;extra has four values for three names, so the fourth is dropped.
    EXPECT_EQ(b->Sub(1)->Count(), 3);
    // The file was written in code page 1252, so this also checks that the loader decodes it as
    // such.
    EXPECT_EQ(b->Sub(2)->Text(QStringLiteral("VALOR")), QStringLiteral("ñ"));

    // A group that comes back after another has started is a failure.
    const QString f2 = escribir(dir, QStringLiteral("f2"), "G;V\r\nA;1\r\nA;2\r\nB;3\r\nA;4\r\n");
    errores.Clear();
    EXPECT_FALSE(pe::ZNG_COL::colCargarFicheroGenerico(f2, QStringLiteral(";"), QStringLiteral("G"), true, QString(), false,
                                                       QString(), QString(), errores));
    EXPECT_EQ(errores.Count(), 1);
    EXPECT_TRUE(errores.Text(1).startsWith(QStringLiteral("Error de ejecución: colCargarFicheroGenerico: ")));

    // Filter: the value upper-cased against the file's text, exactly.
    const QString f3 = escribir(dir, QStringLiteral("f3"), "T;V\r\nSI;1\r\nsi;2\r\nNO;3\r\n");
    errores.Clear();
    auto filtrado = pe::ZNG_COL::colCargarFicheroGenerico(f3, QStringLiteral(";"), QString(), true, QString(), false,
                                                          QStringLiteral("T"), QStringLiteral(" si"), errores);
    ASSERT_TRUE(filtrado);
    // The filter " si" is trimmed and upper-cased to SI. The row SI passes, while the row si does
    // not, because the file's own text is not converted.
    ASSERT_EQ(filtrado->Count(), 1);
    EXPECT_EQ(filtrado->Sub(1)->Text(QStringLiteral("V")), QStringLiteral("1"));

    // Without a header: grouped by position; a filter by name fails.
    auto posicional = pe::ZNG_COL::colCargarFicheroGenerico(f3, QStringLiteral(";"), QStringLiteral("2"), false, QString(),
                                                            false, QString(), QString(), errores);
    ASSERT_TRUE(posicional);
    // With no header the first line counts as data, so column 2 holds V, 1, 2 and 3 and gives four
    // groups.
    EXPECT_EQ(posicional->Count(), 4);
    EXPECT_FALSE(pe::ZNG_COL::colCargarFicheroGenerico(f3, QStringLiteral(";"), QString(), false, QString(), false,
                                                       QStringLiteral("T"), QStringLiteral("SI"), errores));
}

TEST(ModulosZNG, IndexingAndKeyProbe) {
    vb::Collection valores, cabecera, errores;
    // Three values against two names: "1" is stored under A, "2" fails because a equals A as a
    // key, and "3" has no name and disappears without an error of its own.
    for (const char* v : {"1", "2", "3"}) valores.Add(QString::fromLatin1(v));
    for (const char* h : {"A", "a"}) cabecera.Add(QString::fromLatin1(h));
    pe::ZNG_COL::IndexarValores(valores, cabecera, errores);
    EXPECT_EQ(valores.Keys(), (QStringList{QStringLiteral("A")}));
    EXPECT_EQ(errores.Count(), 1);  // the repeated name loses its value

    vb::Collection c;
    c.Add(1, QStringLiteral("ABC"));
    // The name is trimmed and compared without case, but it must match the whole key: "ab" does
    // not find ABC.
    EXPECT_TRUE(pe::ZNG_COL::booExisteElemento(QStringLiteral(" abc "), c));
    EXPECT_FALSE(pe::ZNG_COL::booExisteElemento(QStringLiteral("ab"), c));
}

TEST(ModulosZNG, GroupValuesCompareExactly) {
    // "a" after "A" starts another group whose key is already taken.
    QTemporaryDir dir;
    vb::Collection errores;
    const QString f = escribir(dir, QStringLiteral("g"), "G;V\r\nA;1\r\na;2\r\n");
    EXPECT_FALSE(pe::ZNG_COL::colCargarFicheroGenerico(f, QStringLiteral(";"), QStringLiteral("G"), true, QString(), false,
                                                       QString(), QString(), errores));
    EXPECT_EQ(errores.Count(), 1);
}

// A byte range copied over an older file replaces it whole; one that cannot
// be written (a full disk) says why, naming the file, and leaves the old
// file whole and nothing beside it.
TEST(ModulosZNG, ARangeOverAnOldFileReplacesItWholeOrNotAtAll) {
    // Lifts the simulated error on every way out, including the early return of a failed ASSERT.
    // Otherwise it would stay on for tests that run later in the same process.
    struct Quitar {
        ~Quitar() { platform::SaveFile::QuitarSimulacion(); }
    } quitar;
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    QTemporaryDir dir;
    QByteArray datos(12000, Qt::Uninitialized);
    for (int i = 0; i < datos.size(); ++i) datos[i] = char(i * 13 + 5);
    const QString origen = escribir(dir, QStringLiteral("origen"), datos);
    // 900 lines of 12 bytes make 10800, more than the 6000 written over them. Overwriting in place
    // would leave a tail of old text that the last comparison would notice.
    const QByteArray viejo = QByteArray("el de ayer\r\n").repeated(900);
    QString destino = escribir(dir, QStringLiteral("rango.dat"), viejo);

    // Makes the writing step fail with ENOSPC for the path ending in /rango.dat, so a full disk
    // can be tested without filling one.
    platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/rango.dat")});
    EXPECT_FALSE(pe::ZNG_FOR_FIC::booExtraerCadenadeFichero(origen, 11, 6000, destino, true));
    platform::SaveFile::QuitarSimulacion();
    // A summary entry is the title and the text joined by a bar. The comparison with a one-element
    // list also proves that there was just one message.
    EXPECT_EQ(sink.summary(), QStringList{QStringLiteral("booExtraerCadenadeFichero|") +
                                          platform::strCausa(platform::Causa::DiscoLleno, destino)});
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), viejo);
    // The same QFile is opened again after the second attempt, and opening one that is still open
    // fails.
    f.close();
    // Hidden files are listed too, so a leftover temporary file would show even if its name began
    // with a point.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("origen"), QStringLiteral("rango.dat")}));

    sink.clear();
    ASSERT_TRUE(pe::ZNG_FOR_FIC::booExtraerCadenadeFichero(origen, 11, 6000, destino, true));
    EXPECT_EQ(sink.count(), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The start position counts from 1: position 11 is offset 10, hence mid(10, 6000).
    EXPECT_EQ(f.readAll(), datos.mid(10, 6000));
}
