// The utility classes: temporary and unique files, the remembering
// collection, typed property reads and texts by language.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

#include "Printers.h"
#include "clsColPropiedades.h"
#include "clsColeccion.h"
#include "clsFicheroTemporal.h"
#include "clsFicheroUnico.h"
#include "clsTextoIdioma.h"
#include "vb/Error.h"

using namespace validators;

namespace {
// Runs the call and gives back the number of the vb::Error it raised, or 0 when it ended normally.
// Other exception types are not caught, so they fail the test instead of passing as a number.
long errorDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}
}  // namespace

TEST(FicheroTemporal, FourFilesOfTheFilingRun) {
    QStringList nombres;
    {
        // The object ends with this block, before the checks. The files have to outlive it, which
        // is why the test removes each one itself.
        clsFicheroTemporal t;
        // The number 0 asks for a free name and creates the file. A non-zero number, as in the
        // later tests, only forms the name.
        for (int i = 0; i < 4; ++i)
            nombres << t.strCrear(QString(), vb::Variant(u"ZNV"_s), vb::Variant(qint32(0)));
    }
    const QString temporal = QDir::cleanPath(QDir::tempPath());
    // A set drops duplicates, so a size of 4 proves that the names differ although prefix and
    // folder are the same.
    EXPECT_EQ(QSet<QString>(nombres.begin(), nombres.end()).size(), 4);
    for (const QString& n : nombres) {
        QFileInfo fi(n);
        EXPECT_TRUE(fi.exists()) << n.toStdString();
        EXPECT_EQ(fi.size(), 0);
        EXPECT_EQ(fi.absolutePath(), temporal);
        EXPECT_TRUE(fi.fileName().startsWith(u"ZNV"_s));
        EXPECT_TRUE(fi.fileName().endsWith(u".TMP"_s));
        // The mask keeps just the read bits of group and others, and both must be off: the
        // temporary folder may be shared with other users.
        EXPECT_EQ(fi.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                  QFileDevice::Permissions());
        QFile::remove(n);
    }
}

TEST(FicheroTemporal, StatesAndFolder) {
    QTemporaryDir dir, otra;
    clsFicheroTemporal t;
    EXPECT_EQ(t.strNF_Temporal(), QString());
    // There is no file to empty before the first strCrear, so this is a False result and not an
    // error.
    EXPECT_FALSE(t.booReCrear());

    const QString primero = t.strCrear(dir.path());
    ASSERT_FALSE(primero.isEmpty());
    // The prefix used when none is passed.
    EXPECT_TRUE(QFileInfo(primero).fileName().startsWith(u"_$$"_s));
    EXPECT_EQ(QFileInfo(primero).absolutePath(), dir.path());
    EXPECT_EQ(t.strNF_Temporal(), primero);

    // The folder of the first call stays, whatever is passed later.
    const QString segundo = t.strCrear(otra.path(), vb::Variant(u"ABCDEF"_s));
    EXPECT_EQ(QFileInfo(segundo).absolutePath(), dir.path());
    EXPECT_TRUE(QFileInfo(segundo).fileName().startsWith(u"ABC"_s));
    // Only the first three characters of the prefix, then four hex digits.
    EXPECT_TRUE(QRegularExpression(u"^ABC[0-9A-F]{4}\\.TMP$"_s).match(QFileInfo(segundo).fileName()).hasMatch())
        << QFileInfo(segundo).fileName().toStdString();
    EXPECT_TRUE(QFile::exists(primero)) << "an earlier file stays";

    {
        // The file is closed at the end of this block, so the five bytes are written out before
        // booReCrear has to empty it.
        QFile f(segundo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datos");
    }
    EXPECT_TRUE(t.booReCrear());
    EXPECT_EQ(QFileInfo(segundo).size(), 0);

    // Besides deleting the current file, this clears the name and the created flag, so both read
    // as they did before the first strCrear.
    t.Borrar();
    EXPECT_FALSE(QFile::exists(segundo));
    EXPECT_EQ(t.strNF_Temporal(), QString());
    EXPECT_FALSE(t.booCreado());
}

// Emptied again as every file is written: a link planted at its name in a
// shared folder is not written through, and a disk that refuses the write
// leaves the file as it was.
TEST(FicheroTemporal, EmptiedAgainNeverThroughALink) {
    QTemporaryDir dir, ajena;
    const QString suyo = ajena.filePath(u"suyo.txt"_s);
    {
        QFile f(suyo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de otro usuario");
    }
    clsFicheroTemporal t;
    // The number 1 forms the name without creating a file, which leaves the place free for the
    // link below.
    const QString n = t.strCrear(dir.path(), vb::Variant(u"ZNV"_s), vb::Variant(qint32(1)));
    ASSERT_TRUE(QFile::link(suyo, n));
    // Write access for others makes this look like a shared folder, where someone else could have
    // placed the link.
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::WriteOther | QFile::ExeOther);
    EXPECT_FALSE(t.booReCrear());
    // The 15 bytes of "de otro usuario" are all still there, so nothing was emptied through the
    // link. The link itself also stays and is not replaced by a new file.
    EXPECT_EQ(QFileInfo(suyo).size(), 15);
    EXPECT_TRUE(QFileInfo(n).isSymLink());
}

TEST(FicheroTemporal, NumberGivenOnlyFormsTheName) {
    QTemporaryDir dir;
    clsFicheroTemporal t;
    const QString n = t.strCrear(dir.path(), vb::Variant(u"ZNV"_s), vb::Variant(qint32(0x1A2B)));
    EXPECT_EQ(n, dir.path() + u"/ZNV1A2B.TMP"_s);
    // The flag says that a name was formed, not that a file is on disk: with a number given it is
    // True while the file does not exist.
    EXPECT_TRUE(t.booCreado());
    EXPECT_FALSE(QFile::exists(n));
}

TEST(FicheroTemporal, MissingFolder) {
    QTemporaryDir dir;
    clsFicheroTemporal t;
    EXPECT_EQ(t.strCrear(dir.filePath(u"no"_s)), QString());
    EXPECT_FALSE(t.booCreado());
    clsFicheroTemporal u;
    // The name has room for four hex digits, up to FFFF or 65535. 70000 does not fit and gives an
    // empty name instead of a shortened number.
    EXPECT_EQ(u.strCrear(QString(), vb::Variant(u"X"_s), vb::Variant(qint32(70000))), QString());
}

TEST(FicheroUnico, NumberedLockedFiles) {
    QTemporaryDir dir;
    // Held by pointer so that the test can end this object at a chosen moment and look at the
    // folder afterwards.
    auto primero = std::make_unique<clsFicheroUnico>();
    // The length 8 covers prefix and number together, not the extension: "DOC" takes three
    // characters and leaves five digits, so the first name is DOC00000.
    const QString a = primero->strCrear(vb::Variant(dir.path()), vb::Variant(u"DOC"_s),
                                        vb::Variant(qint32(8)), vb::Variant(u"txt"_s));
    EXPECT_EQ(a, dir.path() + u"/DOC00000.txt"_s);
    EXPECT_TRUE(primero->booAbierto());
    EXPECT_EQ(primero->strCodigo(), u"00000"_s);
    EXPECT_EQ(primero->strFileName(), u"DOC00000.txt"_s);
    EXPECT_EQ(primero->strPath(), dir.path() + u"/"_s);
    EXPECT_EQ(primero->strCrear(), QString()) << "a file is already open";

    clsFicheroUnico segundo;
    // The first object still holds 00000, so the same request moves on to 00001.
    const QString b = segundo.strCrear(vb::Variant(dir.path()), vb::Variant(u"DOC"_s), vb::Variant(qint32(8)),
                                       vb::Variant(u"txt"_s));
    EXPECT_EQ(b, dir.path() + u"/DOC00001.txt"_s);

    primero.reset();
    EXPECT_FALSE(QFile::exists(a)) << "releasing deletes the file";
    EXPECT_TRUE(QFile::exists(b));
    // Closing gives the file up but leaves it on disk. From here on neither booBorrar nor the
    // object may delete it, though its name can still be read.
    segundo.booCerrar();
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_FALSE(segundo.booBorrar());
    EXPECT_TRUE(QFile::exists(b)) << "a closed file is no longer the object's to delete";
    EXPECT_EQ(segundo.strFileName(), u"DOC00001.txt"_s);
}

// After booBorrar the name is free: a later holder of the same name keeps its
// file when the first object ends or deletes again.
TEST(FicheroUnico, DeletesOnlyTheFileItHolds) {
    QTemporaryDir dir;
    // Every object asks with the same folder, prefix and length, so they compete for the same
    // numbers.
    auto crear = [&](clsFicheroUnico& u) {
        return u.strCrear(vb::Variant(dir.path()), vb::Variant(u"DOC"_s), vb::Variant(qint32(8)), vb::Variant(u"txt"_s));
    };
    auto primero = std::make_unique<clsFicheroUnico>();
    const QString a = crear(*primero);
    ASSERT_FALSE(a.isEmpty());
    // The result is False here, where the file is deleted, and also for a closed file that stays,
    // so the disk has to be checked as well.
    EXPECT_FALSE(primero->booBorrar());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(primero->strFileName(), u"DOC00000.txt"_s);

    clsFicheroUnico segundo;
    ASSERT_EQ(crear(segundo), a) << "the deleted number is free again";
    // The first object still remembers the name DOC00000.txt, which now belongs to the second.
    // Deleting must depend on holding the file, not on the remembered name, or it would take away
    // the other holder's file.
    EXPECT_FALSE(primero->booBorrar());
    EXPECT_TRUE(QFile::exists(a));
    primero.reset();
    EXPECT_TRUE(QFile::exists(a)) << "the second holder's file stays";
    EXPECT_TRUE(segundo.booAbierto());

    // A closed file taken by another holder is not deleted by the first.
    clsFicheroUnico tercero, cuarto;
    // The second object still holds 00000, so the third gets 00001.
    const QString c = crear(tercero);
    ASSERT_EQ(c, dir.path() + u"/DOC00001.txt"_s);
    tercero.booCerrar();
    // Closing released the file, so the number can be taken again although the file still exists.
    ASSERT_EQ(crear(cuarto), c);
    tercero.booBorrar();
    EXPECT_TRUE(QFile::exists(c));
}

TEST(FicheroUnico, FreeExistingFileIsTakenAndEmptied) {
    QTemporaryDir dir;
    {
        // A file left on disk that nobody holds counts as free: its number is not skipped and its
        // old content is lost. Callers must not keep data under such names.
        QFile f(dir.filePath(u"DOC00000.txt"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    clsFicheroUnico u;
    EXPECT_EQ(u.strCrear(vb::Variant(dir.path()), vb::Variant(u"DOC"_s), vb::Variant(qint32(8)),
                         vb::Variant(u".txt"_s)),
              dir.path() + u"/DOC00000.txt"_s);
    EXPECT_EQ(QFileInfo(dir.filePath(u"DOC00000.txt"_s)).size(), 0);
}

// A link at a number's name (planted in a shared folder) is passed over: the
// file it points to is neither emptied nor locked, live or dangling.
TEST(FicheroUnico, ALinkAtANumbersNameIsPassedOver) {
    QTemporaryDir dir, ajena;
    const QString suyo = ajena.filePath(u"suyo.txt"_s);
    {
        QFile f(suyo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de otro usuario");
    }
    // One live link and one dangling link take the first two numbers, so 00002 is the first name
    // that can be used.
    ASSERT_TRUE(QFile::link(suyo, dir.filePath(u"DOC00000.txt"_s)));
    ASSERT_TRUE(QFile::link(ajena.filePath(u"no_esta.txt"_s), dir.filePath(u"DOC00001.txt"_s)));
    clsFicheroUnico u;
    EXPECT_EQ(u.strCrear(vb::Variant(dir.path()), vb::Variant(u"DOC"_s), vb::Variant(qint32(8)),
                         vb::Variant(u".txt"_s)),
              dir.path() + u"/DOC00002.txt"_s);
    EXPECT_EQ(QFileInfo(suyo).size(), 15);
    // Creating a file through a dangling link would make its target appear, so the target must
    // still be absent.
    EXPECT_FALSE(QFileInfo::exists(ajena.filePath(u"no_esta.txt"_s)));
}

TEST(FicheroUnico, StartNumberAndLimits) {
    QTemporaryDir dir;
    clsFicheroUnico u;
    // Folder, prefix and length are set beforehand here; strCrear uses these values for the
    // arguments passed as nullopt.
    u.strPath(dir.path());
    u.strPrefijo(u"A"_s);
    u.intLongitud(3);
    // Length 3 less the one-letter prefix leaves two digits, and the search starts at 98. With no
    // extension set, the name ends after the number.
    EXPECT_EQ(u.strCrear(std::nullopt, std::nullopt, std::nullopt, std::nullopt, vb::Variant(qint32(98))),
              dir.path() + u"/A98"_s);
    clsFicheroUnico v;
    // 99 is the last number of two digits.
    EXPECT_EQ(v.strCrear(vb::Variant(dir.path()), vb::Variant(u"A"_s), vb::Variant(qint32(3)), std::nullopt,
                         vb::Variant(qint32(99))),
              dir.path() + u"/A99"_s);
    clsFicheroUnico w;
    // The search goes up from the start number and does not wrap round: A00 is free, yet the
    // result is empty once 98 and 99 are taken.
    EXPECT_EQ(w.strCrear(vb::Variant(dir.path()), vb::Variant(u"A"_s), vb::Variant(qint32(3)), std::nullopt,
                         vb::Variant(qint32(98))),
              QString())
        << "98 and 99 are held";

    clsFicheroUnico corto;
    // "DOC" uses up the whole length of 3 and leaves no digit for a number.
    EXPECT_EQ(corto.strCrear(vb::Variant(dir.path()), vb::Variant(u"DOC"_s), vb::Variant(qint32(3))),
              QString());
    clsFicheroUnico sinCarpeta;
    EXPECT_EQ(sinCarpeta.strCrear(std::nullopt, vb::Variant(u"DOC"_s), vb::Variant(qint32(8))), QString());
    clsFicheroUnico enFichero;
    // strPath ends in a slash, so the name can be added directly. The file exists at this point
    // because u still holds it.
    EXPECT_EQ(enFichero.strCrear(vb::Variant(u.strPath() + u"A98"_s), vb::Variant(u"DOC"_s),
                                 vb::Variant(qint32(8))),
              QString())
        << "a file is no folder";
    clsFicheroUnico carpetaQueFalta;
    EXPECT_EQ(carpetaQueFalta.strCrear(vb::Variant(dir.filePath(u"no/existe"_s)), vb::Variant(u"D"_s),
                                       vb::Variant(qint32(9))),
              QString());
}

TEST(FicheroUnico, Extension) {
    clsFicheroUnico u;
    u.strFileExt(u"tar.gz"_s);
    // A missing leading dot is added, and then further dots inside are accepted.
    EXPECT_EQ(u.strFileExt(), u".tar.gz"_s);
    u.strFileExt(u".txt"_s);
    EXPECT_EQ(u.strFileExt(), u".txt"_s);
    // With the leading dot already given, a second dot is refused and the former extension stays.
    // A lone dot and blanks are ignored in the same way.
    u.strFileExt(u".tar.gz"_s);
    EXPECT_EQ(u.strFileExt(), u".txt"_s);
    u.strFileExt(u"."_s);
    EXPECT_EQ(u.strFileExt(), u".txt"_s);
    u.strFileExt(u"  "_s);
    EXPECT_EQ(u.strFileExt(), u".txt"_s);
    u.strPath(u"  "_s);
    EXPECT_EQ(u.strPath(), QString());
    // The path is trimmed and gets a closing slash, so a file name can be added to it directly.
    u.strPath(u" /tmp/Datos "_s);
    EXPECT_EQ(u.strPath(), u"/tmp/Datos/"_s);
}

TEST(Coleccion, KeysAndIndexes) {
    clsColeccion c;
    EXPECT_EQ(c.lngCount(), 0);
    // An unknown key gives an Empty value here, where the typed property reads below raise error
    // 5.
    EXPECT_TRUE(c.Item(vb::Variant(u"x"_s)).isEmpty());
    c.Add(vb::Variant(u"uno"_s), u"a"_s);
    c.Add(vb::Variant(u"dos"_s), u"b"_s);
    c.Add(vb::Variant(u"otro"_s), u"A"_s);  // key present: nothing added
    c.Add(vb::Variant(u"tres"_s), u"c"_s);
    c.Add(vb::Variant(u"sin clave"_s));
    EXPECT_EQ(c.lngCount(), 4);
    // Positions start at 1. The refused "A" took none, as keys ignore case, so "c" is the third.
    EXPECT_EQ(c.lngIndice(u"c"_s), 3);
    EXPECT_EQ(c.strClave(3), u"c"_s);
    // An item added without a key and a position past the end both give an empty key, so this read
    // cannot tell them apart.
    EXPECT_EQ(c.strClave(4), QString());
    EXPECT_EQ(c.strClave(9), QString());
    // A text argument is looked up as a key, and a number as a position.
    EXPECT_EQ(c.Item(vb::Variant(u"B"_s)), vb::Variant(u"dos"_s));
    EXPECT_EQ(c.Item(vb::Variant(qint32(4))), vb::Variant(u"sin clave"_s));
    EXPECT_TRUE(c.Item(vb::Variant(u"zz"_s)).isEmpty());

    c.Remove(vb::Variant(u"a"_s));
    EXPECT_EQ(c.lngCount(), 3);
    // After the removal "c" is the second item, but lngIndice still gives 3, while strClave counts
    // the items as they are now. Once something has been removed, do not pass the result of
    // lngIndice on as a position.
    EXPECT_EQ(c.lngIndice(u"c"_s), 3) << "the position when it was added";
    EXPECT_EQ(c.lngIndice(u"a"_s), 0);
    EXPECT_EQ(c.strClave(1), u"b"_s);

    QStringList vistos;
    for (const auto& e : c) vistos << e.value.toStr();
    EXPECT_EQ(vistos, (QStringList{u"dos"_s, u"tres"_s, u"sin clave"_s}));

    // Clearing frees the keys and restarts the positions: "a" can be added again and gets 1.
    c.Clear();
    EXPECT_EQ(c.lngCount(), 0);
    c.Add(vb::Variant(u"de nuevo"_s), u"a"_s);
    EXPECT_EQ(c.lngIndice(u"a"_s), 1);
}

TEST(ColPropiedades, TypedReads) {
    auto col = vb::Collection::create();
    col->Add(vb::Variant::null(), u"NULO"_s);
    col->Add(vb::Variant(2.5), u"MEDIO"_s);
    col->Add(vb::Variant(3.5), u"TRES"_s);
    col->Add(vb::Variant(u"12"_s), u"TEXTO"_s);
    col->Add(vb::Variant(u"abc"_s), u"LETRAS"_s);
    col->Add(vb::Variant(qint32(40000)), u"GRANDE"_s);
    col->Add(vb::Variant(), u"VACIO"_s);
    clsColPropiedades p;
    // With no collection set, the existence test just answers False, while reading a property
    // raises error 91.
    EXPECT_FALSE(p.booExiste(vb::Variant(u"NULO"_s))) << "no collection yet";
    EXPECT_EQ(errorDe([&] { p.Propiedad(vb::Variant(u"NULO"_s)); }), 91);
    p.colPropiedades(col);

    EXPECT_EQ(p.strPropiedad(vb::Variant(u"NULO"_s)), QString());
    // Null does not raise an error in the typed reads: it becomes an empty text or 0.
    EXPECT_EQ(p.lngPropiedad(vb::Variant(u"NULO"_s)), 0);
    // Halves go to the even neighbour: 2.5 becomes 2 here and 3.5 becomes 4 below.
    EXPECT_EQ(p.lngPropiedad(vb::Variant(u"MEDIO"_s)), 2);
    EXPECT_EQ(p.intPropiedad(vb::Variant(u"TRES"_s)), 4);
    EXPECT_EQ(p.lngPropiedad(vb::Variant(u"TEXTO"_s)), 12);
    EXPECT_EQ(p.curPropiedad(vb::Variant(u"MEDIO"_s)), vb::Currency::parse(u"2.5"_s));
    EXPECT_DOUBLE_EQ(p.dblPropiedad(vb::Variant(u"TEXTO"_s)), 12.0);
    // A number selects by position, and the fourth item added is TEXTO.
    EXPECT_EQ(p.strPropiedad(vb::Variant(qint32(4))), u"12"_s);
    EXPECT_EQ(p.dblPropiedad(vb::Variant(u"VACIO"_s)), 0.0);

    EXPECT_FALSE(p.booExiste(vb::Variant(u"FALTA"_s)));
    vb::Variant valor;
    // The optional second argument receives the value found. A Null property exists but does not
    // count as having a value, so the two tests differ for it.
    EXPECT_TRUE(p.booExiste(vb::Variant(u"NULO"_s), &valor));
    EXPECT_TRUE(valor.isNull());
    EXPECT_FALSE(p.booTieneValor(vb::Variant(u"NULO"_s)));
    EXPECT_TRUE(p.booTieneValor(vb::Variant(u"MEDIO"_s), &valor));
    EXPECT_EQ(valor, vb::Variant(2.5));

    // Three separate failures: a missing key gives 5, a text that is no number 13, and 40000 gives
    // 6 because it is above the 32767 of a 16-bit integer.
    EXPECT_EQ(errorDe([&] { p.Propiedad(vb::Variant(u"FALTA"_s)); }), 5);
    EXPECT_EQ(errorDe([&] { p.lngPropiedad(vb::Variant(u"LETRAS"_s)); }), 13);
    EXPECT_EQ(errorDe([&] { p.intPropiedad(vb::Variant(u"GRANDE"_s)); }), 6);
}

TEST(TextoIdioma, Languages) {
    clsTextoIdioma t;
    EXPECT_EQ(t.intCount(), 0);
    t.Add(u"C"_s, u"  Hola "_s);
    // The first text of a language wins: this one is ignored, so the count stays at 2 and "C"
    // still gives "Hola", without its outer blanks.
    t.Add(u"C"_s, u"Otra"_s);
    t.Add(u"E"_s, u"Kaixo"_s);
    EXPECT_EQ(t.intCount(), 2);
    // The language is found whatever its case.
    EXPECT_EQ(t.strTexto(u"c"_s), u"Hola"_s);
    EXPECT_EQ(t.strTexto(u"E"_s), u"Kaixo"_s);
    EXPECT_EQ(t.strTexto(u"F"_s), QString());
}
