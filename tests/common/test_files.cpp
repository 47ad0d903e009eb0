/*
 * Pins down the behaviour of the ZNG_FIC file helpers: path text, legacy path lookup, deletion,
 * copying, listings, comparison and temporary files. Tests that need a disk build a small tree in
 * a temporary folder with touch, call a helper, then check its result against what is left on
 * disk. Failures have two more outlets, which the tests watch separately: the text kept by
 * strUltimoError and the message boxes captured by a Boxes object. Several steps depend on earlier
 * ones in the same test, since files, collections and captured boxes carry over from call to call.
 */
#include "B_CARPETAS_SISTEMA.h"
#include "CommonTestHelpers.h"
#include "TestSupport.h"
#include "ZNG_FIC.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using commontest::Boxes;
using commontest::texts;

namespace {
// Creates missing parent folders, so a test can name a deep path straight away. An existing file
// is truncated and rewritten. The file is closed when f goes out of scope, so the content is on
// disk when the caller goes on. A failed ASSERT_TRUE leaves this function but not the test that
// called it.
void touch(const QString& path, const QByteArray& content = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
}  // namespace

TEST(ZNG_FIC, PathsAreComposedAndSplitOnEitherSeparator) {
    struct {
        QString carpeta, nombre, result;
    } compose[] = {
        {u"C:\\DATOS"_s, u"A.TXT"_s, u"C:\\DATOS\\A.TXT"_s},
        {u"C:\\DATOS\\"_s, u"\\A.TXT"_s, u"C:\\DATOS\\A.TXT"_s},
        {u""_s, u" A.TXT "_s, u"A.TXT"_s},
        {u"C:\\DATOS"_s, u""_s, u"C:\\DATOS\\"_s},
        {u"C:\\DATOS"_s, u"\\\\A"_s, u"C:\\DATOS\\\\A"_s},
        {u" /home/u/datos "_s, u"a.txt"_s, u"/home/u/datos/a.txt"_s},
        {u"/home/u/"_s, u"/a.txt"_s, u"/home/u/a.txt"_s},
        {u"DATOS"_s, u"A"_s, u"DATOS/A"_s},  // no separator yet: the native one
    };
    // One separator is dropped at the joint on either side before one is put in: "C:\DATOS\" with
    // "\A.TXT" gives a single backslash, while a name starting with two keeps the second. The
    // separator follows the style already present in the folder, and an empty folder adds none.
    for (const auto& c : compose)
        EXPECT_EQ(ZNG_FIC::strComponerRuta(c.carpeta, c.nombre), c.result) << c.carpeta.toStdString();

    // The folder part keeps its closing separator unless the second argument is true. A name with
    // no separator has no folder part, hence the empty result for B.TXT.
    EXPECT_EQ(ZNG_FIC::strExtraerRuta(u" C:\\A\\B.TXT "_s), u"C:\\A\\"_s);
    EXPECT_EQ(ZNG_FIC::strExtraerRuta(u" C:\\A\\B.TXT "_s, true), u"C:\\A"_s);
    EXPECT_EQ(ZNG_FIC::strExtraerRuta(u"B.TXT"_s), u""_s);
    EXPECT_EQ(ZNG_FIC::strExtraerRuta(u"\\"_s, true), u""_s);
    // The root of this file system stays: the folder above of /a/b is /a, of /f is /.
    EXPECT_EQ(ZNG_FIC::strExtraerRuta(u"/a/b"_s, true), u"/a"_s);
    EXPECT_EQ(ZNG_FIC::strExtraerRuta(u"/f"_s, true), u"/"_s);
    // One separator goes from each end, not the whole run: the two leading backslashes of the
    // share path become one.
    EXPECT_EQ(ZNG_FIC::strQuitarBarrasExtremos(u"\\\\SERVIDOR\\RECURSO\\"_s), u"\\SERVIDOR\\RECURSO"_s);

    EXPECT_EQ(ZNG_FIC::strExtraerNombreFichero(u"C:\\A\\"_s), u""_s);
    EXPECT_EQ(ZNG_FIC::strExtraerNombreFichero(u"B.TXT"_s), u"B.TXT"_s);
    EXPECT_EQ(ZNG_FIC::strExtraerNombreFichero(u"/a/b.txt "_s), u"b.txt"_s);

    // The extension is what follows the last dot of the name, not of the path: the dot in the
    // folder A.B gives C no extension. X.TAR.GZ therefore splits into X.TAR and GZ, and .INI is an
    // extension with an empty name before it.
    struct {
        QString ruta, ext, sinExt;
    } names[] = {
        {u"X.TAR.GZ"_s, u"GZ"_s, u"X.TAR"_s},
        {u".INI"_s, u"INI"_s, u""_s},
        {u"X."_s, u""_s, u"X"_s},
        {u"C:\\A.B\\C"_s, u""_s, u"C"_s},
        {u"C:\\TMP\\DATOS.TXT"_s, u"TXT"_s, u"DATOS"_s},
        {u"C:\\TMP\\"_s, u""_s, u""_s},
        {u"SINPUNTO"_s, u""_s, u"SINPUNTO"_s},
    };
    for (const auto& n : names) {
        EXPECT_EQ(ZNG_FIC::strExtraerExtension(n.ruta), n.ext) << n.ruta.toStdString();
        EXPECT_EQ(ZNG_FIC::strExtraerNombreSinExtension(n.ruta), n.sinExt) << n.ruta.toStdString();
    }
    // The new extension is trimmed like the path and given without its dot. It replaces the last
    // extension alone, so a.b.c becomes a.b.zip.
    EXPECT_EQ(ZNG_FIC::strCambiarExtension(u" C:\\TMP\\DATOS.TXT "_s, u" BAK "_s), u"C:\\TMP\\DATOS.BAK"_s);
    EXPECT_EQ(ZNG_FIC::strCambiarExtension(u"/tmp/a.b.c"_s, u"zip"_s), u"/tmp/a.b.zip"_s);
    // The path keeps its inner blank; just the outer ones are trimmed.
    EXPECT_EQ(ZNG_FIC::strRutaCorta(u"  /a b/c  "_s), u"/a b/c"_s);
}

TEST(ZNG_FIC, LegacyPathsReachTheConfigurationFolderWithoutRegardToCase) {
    testsupport::TempConfig cfg;
    touch(cfg.file(u"Sub/Znv.ini"_s), "x");
    EXPECT_TRUE(ZNG_FIC::booExisteFichero(u"C:\\SUB\\ZNV.INI"_s));
    // Parts that exist take their spelling from the disk, so c:\sub\znv.ini ends as Sub/Znv.ini.
    // In the next check the folder is matched to Sub, but NUEVO.INI does not exist and keeps the
    // letter case it was asked for with.
    EXPECT_EQ(platform::nativePath(u"c:\\sub\\znv.ini"_s), cfg.file(u"Sub/Znv.ini"_s));
    EXPECT_EQ(platform::nativePath(u"C:\\SUB\\NUEVO.INI"_s), cfg.file(u"Sub/NUEVO.INI"_s));
    EXPECT_EQ(ZNG_FIC::strDirectorioWindows(), cfg.path());
    EXPECT_EQ(ZNG_FIC::strDirectorioSystem(), cfg.path());
    // Folder number 38 is answered with a path below the configuration folder, number 5 with an
    // empty string, so callers have to expect an empty answer.
    EXPECT_EQ(B_CARPETAS_SISTEMA::strCarpetaEspecial(38), cfg.path() + u"/Program Files"_s);
    EXPECT_EQ(B_CARPETAS_SISTEMA::strCarpetaEspecial(5), u""_s);
}

// A path to write to: refused only when its file exists beside a twin that
// differs in letter case alone, hidden entries included.
TEST(ZNG_FIC, ATargetBesideItsTwinInLetterCaseIsRefused) {
    QTemporaryDir dir;
    // A folder large enough for names to be checked by looking up their
    // spellings; names of many spellings are checked by reading it.
    for (int i = 0; i < 3000; ++i) touch(dir.filePath(u"otro%1.tmp"_s.arg(i)));
    // Has no twin, so neither this spelling nor SOLO.TXT, which does not exist, is refused below.
    touch(dir.filePath(u"Solo.txt"_s));
    touch(dir.filePath(u"Par.txt"_s));
    touch(dir.filePath(u"PAR.TXT"_s));
    touch(dir.filePath(u".oculto"_s));
    touch(dir.filePath(u".OCULTO"_s));
    touch(dir.filePath(u"Ñandú.txt"_s));
    touch(dir.filePath(u"ñANDÚ.txt"_s));
    // Characters outside ASCII that equal an ASCII letter without regard to
    // case: the Kelvin sign and the long s.
    touch(dir.filePath(u"kilo.tmp"_s));
    touch(dir.filePath(u"\u212Ailo.tmp"_s));
    touch(dir.filePath(u"ZNS1.TMP"_s));
    touch(dir.filePath(u"zn\u017F1.tmp"_s));
    // Starts with a K, which has the Kelvin sign as another spelling, but no such file exists: the
    // possible spelling alone must not cause a refusal.
    touch(dir.filePath(u"Kuso.tmp"_s));
    // Sixteen letters with two cases or more give at least 2^16 = 65,536 spellings, far more than
    // the roughly 3,000 entries here, which makes reading the folder the cheaper check. The pair
    // must be found that way too, and NOPQRSTUVWXYZ.TXT, just as long but without a twin, must
    // pass.
    touch(dir.filePath(u"ABCDEFGHIJKLM.TXT"_s));
    touch(dir.filePath(u"abcdefghijklm.txt"_s));
    touch(dir.filePath(u"NOPQRSTUVWXYZ.TXT"_s));
    const struct {
        const char16_t* nombre;
        bool refusado;
    } casos[] = {{u"Solo.txt", false},          {u"SOLO.TXT", false},         {u"Par.txt", true},
                 {u"PAR.TXT", true},            {u".oculto", true},           {u"Ñandú.txt", true},
                 {u"nuevo.txt", false},         {u"kilo.tmp", true},          {u"ZNS1.TMP", true},
                 {u"Kuso.tmp", false},          {u"ABCDEFGHIJKLM.TXT", true}, {u"NOPQRSTUVWXYZ.TXT", false}};
    for (const auto& c : casos) {
        const QString ruta = dir.filePath(QString::fromUtf16(c.nombre));
        // A refusal is an empty string. An accepted path comes back unchanged: SOLO.TXT is not
        // turned into the existing Solo.txt.
        EXPECT_EQ(platform::nativeTargetPath(ruta), c.refusado ? QString() : ruta) << ruta.toStdString();
    }
}

// Files deleted together go as each would go alone: an exact name is
// deleted, a name beside its twin in letter case is refused (the twin's own
// deletion too), a missing name is a failure that stops no other file, and
// the folders' other files stay.
TEST(ZNG_FIC, AListOfFilesIsDeletedAsEachFileAlone) {
    Boxes boxes;
    // Needs a file system that tells letter case apart, as the twins must exist as separate files.
    // FALTA.TMP exists in capitals only, so that deleting falta.tmp below counts as a missing name
    // and must leave it alone.
    const QStringList existen = {u"a/ZND1.TMP"_s, u"a/ZNP1.TMP"_s, u"a/znp1.tmp"_s, u"a/Par.txt"_s,
                                 u"a/PAR.TXT"_s,  u"a/FALTA.TMP"_s, u"a/otro.tmp"_s, u"b/ZND2.TMP"_s,
                                 u"b/Ñandú.txt"_s, u"b/ñANDÚ.txt"_s, u"b/solo.TMP"_s};
    // The order matters: b/solo.TMP appears twice, deleted the first time and missing the second.
    const struct {
        const char16_t* nombre;
        bool borrado;
    } casos[] = {{u"a/ZND1.TMP", true},  {u"a/ZNP1.TMP", false}, {u"a/Par.txt", false},
                 {u"a/PAR.TXT", false},  {u"a/falta.tmp", false}, {u"b/ZND2.TMP", true},
                 {u"b/Ñandú.txt", false}, {u"b/solo.TMP", true},  {u"b/solo.TMP", false}};
    // One folder deleted file by file, the other through the list.
    QTemporaryDir uno, lista;
    for (const QString& f : existen) {
        touch(uno.filePath(f));
        touch(lista.filePath(f));
    }
    // Starts with a blank entry, which names no file and must not disturb the ones after it.
    QStringList rutas = {u"  "_s};
    for (const auto& c : casos) {
        const QString nombre = QString::fromUtf16(c.nombre);
        EXPECT_EQ(ZNG_FIC::booBorrarFichero(uno.filePath(nombre)), c.borrado) << nombre.toStdString();
        // Written the legacy way too.
        rutas << lista.filePath(nombre).replace(u'/', u'\\');
    }
    EXPECT_FALSE(ZNG_FIC::booBorrarListaFicheros(rutas));
    // The list fails for two reasons, refused twins and missing names. The last entry to fail is
    // the repeated b/solo.TMP, and the text left behind is the one for a missing file, not the one
    // for the refusals before it.
    EXPECT_EQ(ZNG_FIC::strUltimoError(), vb::Error(53).description());
    const auto quedan = [](const QTemporaryDir& d) {
        QStringList r;
        for (const QString& sub : {u"a"_s, u"b"_s})
            for (const QString& e : QDir(d.filePath(sub)).entryList(QDir::Files, QDir::Name))
                r << sub + u'/' + e;
        return r;
    };
    // Of the eleven files created, ZND1.TMP, ZND2.TMP and solo.TMP go; these eight stay in both
    // folders.
    const QStringList esperadas = {u"a/FALTA.TMP"_s, u"a/PAR.TXT"_s, u"a/Par.txt"_s, u"a/ZNP1.TMP"_s,
                                   u"a/otro.tmp"_s,  u"a/znp1.tmp"_s, u"b/Ñandú.txt"_s, u"b/ñANDÚ.txt"_s};
    // Sorted the same way on all sides, so that the comparison does not depend on how QDir orders
    // names that differ in letter case or accents.
    QStringList unoQuedan = quedan(uno), listaQuedan = quedan(lista), ordenadas = esperadas;
    unoQuedan.sort();
    listaQuedan.sort();
    ordenadas.sort();
    EXPECT_EQ(unoQuedan, ordenadas);
    EXPECT_EQ(listaQuedan, ordenadas);
    // A twin refused: its path is no file access, and every other file went.
    EXPECT_FALSE(ZNG_FIC::booBorrarListaFicheros({lista.filePath(u"a/otro.tmp"_s), lista.filePath(u"a/Par.txt"_s)}));
    EXPECT_EQ(ZNG_FIC::strUltimoError(), vb::Error(vb::errPathFileAccess).description());
    EXPECT_FALSE(QFileInfo::exists(lista.filePath(u"a/otro.tmp"_s)));
    // The empty entry is no failure, and a list that succeeds clears the error text left by the
    // failed call above.
    EXPECT_TRUE(ZNG_FIC::booBorrarListaFicheros({lista.filePath(u"a/FALTA.TMP"_s), u""_s}));
    EXPECT_EQ(ZNG_FIC::strUltimoError(), u""_s);
    EXPECT_TRUE(ZNG_FIC::booBorrarListaFicheros({}));
    EXPECT_EQ(boxes.count(), 0);
}

TEST(ZNG_FIC, ExistenceDeletionAndCopy) {
    Boxes boxes;
    QTemporaryDir dir;
    const QString f = dir.filePath(u"a.txt"_s);
    touch(f, "hola");
    EXPECT_TRUE(ZNG_FIC::booExisteFichero(u"  "_s + f + u" "_s));
    // A folder does not count as a file, nor a file as a folder, even though both paths exist.
    EXPECT_FALSE(ZNG_FIC::booExisteFichero(dir.path()));
    EXPECT_FALSE(ZNG_FIC::booExisteFichero(u""_s));
    EXPECT_TRUE(ZNG_FIC::booExisteCarpeta(dir.path()));
    EXPECT_FALSE(ZNG_FIC::booExisteCarpeta(f));

    const QString copia = dir.filePath(u"b.txt"_s);
    // Longer than the new content, 15 bytes against 4, so a copy that overwrote without truncating
    // would leave a tail and fail the check.
    touch(copia, "viejo contenido");
    EXPECT_TRUE(ZNG_FIC::booCopiarFichero(f, copia));
    EXPECT_EQ(testsupport::readAll(copia), QByteArray("hola"));

    // A read-only file is deleted all the same; a missing one is a failure.
    QFile::setPermissions(f, QFileDevice::ReadOwner);
    EXPECT_TRUE(ZNG_FIC::booBorrarFichero(f));
    EXPECT_FALSE(QFileInfo::exists(f));
    EXPECT_EQ(ZNG_FIC::strUltimoError(), u""_s);
    EXPECT_FALSE(ZNG_FIC::booBorrarFichero(f));
    EXPECT_EQ(ZNG_FIC::strUltimoError(), vb::Error(53).description());
    // A blank path counts as nothing to delete and succeeds, unlike the name of a missing file.
    EXPECT_TRUE(ZNG_FIC::booBorrarFichero(u"   "_s));
    // No wildcards: "*" names no file here.
    touch(dir.filePath(u"x1.tmp"_s));
    EXPECT_FALSE(ZNG_FIC::booBorrarFichero(dir.filePath(u"*.tmp"_s)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"x1.tmp"_s)));
    EXPECT_EQ(boxes.count(), 0);
}

TEST(ZNG_FIC, AFailedCopyShowsSourceTargetAndErrorAndKeepsTheTarget) {
    Boxes boxes;
    QTemporaryDir dir;
    const QString origen = dir.filePath(u"falta.txt"_s), destino = dir.filePath(u"dest.txt"_s);
    touch(destino, "intacto");
    EXPECT_FALSE(ZNG_FIC::booCopiarFichero(origen, destino));
    EXPECT_EQ(testsupport::readAll(destino), QByteArray("intacto"));
    // The checks below read the first captured box, so the test stops here if there is none.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"Funciones generales de ficheros:booCopiarFichero"_s);
    EXPECT_EQ(boxes.text(), u"Origen: "_s + origen + u"\r\nDestino: "_s + destino + u"\r\nError: "_s +
                                vb::Error(53).description());
    EXPECT_EQ(boxes.icon(), ui::Icon::Information);

    // A read-only target stays as it was.
    const QString fuente = dir.filePath(u"fuente.txt"_s);
    touch(fuente, "nuevo");
    QFile::setPermissions(destino, QFileDevice::ReadOwner);
    EXPECT_FALSE(ZNG_FIC::booCopiarFichero(fuente, destino));
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(testsupport::readAll(destino), QByteArray("intacto"));
    ASSERT_EQ(boxes.count(), 2);
    // The reason shown here comes from platform::strCausa and concerns the target, whereas the
    // missing source above gave the text of a vb::Error.
    EXPECT_EQ(boxes.text(1), u"Origen: "_s + fuente + u"\r\nDestino: "_s + destino + u"\r\nError: "_s +
                                 platform::strCausa(platform::Causa::SoloLectura, destino));
}

TEST(ZNG_FIC, FolderChains) {
    QTemporaryDir dir;
    EXPECT_TRUE(ZNG_FIC::booCrearRuta(u""_s));
    EXPECT_FALSE(ZNG_FIC::booCrearRuta(u"\\DATOS\\X"_s));
    const QString chain = dir.path() + u"/A/B"_s;
    EXPECT_TRUE(ZNG_FIC::booCrearRuta(chain));
    EXPECT_TRUE(QFileInfo(chain).isDir());
    // The closing separator adds no level, and levels that already exist are a success, unlike in
    // booCrearCarpeta below.
    EXPECT_TRUE(ZNG_FIC::booCrearRuta(chain + u"/"_s));  // everything exists already
    // A level that cannot be created: a file stands in its way.
    touch(dir.filePath(u"F"_s));
    EXPECT_FALSE(ZNG_FIC::booCrearRuta(dir.path() + u"/F/G"_s));

    // Creates a single level: an existing folder or a missing parent makes it fail, where
    // booCrearRuta accepts the first and fills in the second.
    EXPECT_TRUE(ZNG_FIC::booCrearCarpeta(dir.filePath(u"uno"_s)));
    EXPECT_FALSE(ZNG_FIC::booCrearCarpeta(dir.filePath(u"uno"_s)));      // exists
    EXPECT_FALSE(ZNG_FIC::booCrearCarpeta(dir.filePath(u"no/tiene"_s))); // no parent
    EXPECT_TRUE(ZNG_FIC::booBorrarCarpeta(dir.filePath(u"uno"_s)));
    EXPECT_FALSE(ZNG_FIC::booBorrarCarpeta(dir.filePath(u"uno"_s)));
}

TEST(ZNG_FIC, ListingsInNameOrderWithoutHiddenEntries) {
    Boxes boxes;
    QTemporaryDir dir;
    const QString r = dir.path() + u"/R"_s;
    touch(r + u"/R1"_s);
    touch(r + u"/b.txt"_s);
    touch(r + u"/.oculto"_s);
    touch(r + u"/A/A1"_s);
    touch(r + u"/A/Deep/D1"_s);

    auto col = vb::Collection::create();
    // Left in the collection on purpose: the plain listing must discard it, the recursive one must
    // keep it.
    col->Add(vb::Variant(u"previo"_s));
    ASSERT_TRUE(ZNG_FIC::booObtenerListaArchivos(r, u""_s, col, false, 0, true));
    // Bare names, without the folder A or the hidden file. The order disregards letter case: by
    // character code R1 would come before b.txt.
    EXPECT_EQ(texts(*col), (QStringList{u"b.txt"_s, u"R1"_s}));

    // Recursive: deepest folders first, full paths, the collection kept.
    col->Clear();
    col->Add(vb::Variant(u"previo"_s));
    // The pattern *.* also matches names without a dot, such as D1 and R1.
    ASSERT_TRUE(ZNG_FIC::booObtenerListaArchivos(r, u"*.*"_s, col, true, 0, true));
    EXPECT_EQ(texts(*col), (QStringList{u"previo"_s, r + u"/A/Deep/D1"_s, r + u"/A/A1"_s,
                                         r + u"/b.txt"_s, r + u"/R1"_s}));

    // The maximum counts what the collection already held.
    ASSERT_TRUE(ZNG_FIC::booObtenerListaArchivos(r, u"*.*"_s, col, false, 1, true));
    EXPECT_EQ(col->Count(), 1);
    ASSERT_TRUE(ZNG_FIC::booObtenerListaArchivos(r, u"*.TXT"_s, col, false, 0, true));
    EXPECT_EQ(texts(*col), (QStringList{u"b.txt"_s}));  // patterns ignore letter case

    // A folder that does not exist is a successful, empty listing that still clears the old
    // entries. A folder that exists but cannot be read is a failure, as the next test shows.
    ASSERT_TRUE(ZNG_FIC::booObtenerListaArchivos(dir.filePath(u"no-existe"_s), u""_s, col, false, 0, true));
    EXPECT_EQ(col->Count(), 0);

    // Bare names of the direct subfolders: Deep, one level further down, is not listed.
    ASSERT_TRUE(ZNG_FIC::booObtenerListaCarpetas(r, col, 0));
    EXPECT_EQ(texts(*col), (QStringList{u"A"_s}));
    EXPECT_EQ(boxes.count(), 0);
}

TEST(ZNG_FIC, AnUnreadableFolderIsAFailedListing) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    Boxes boxes;
    QTemporaryDir dir;
    const QString cerrada = dir.filePath(u"cerrada"_s);
    touch(cerrada + u"/f"_s);
    // Without read permission the folder exists but its entries cannot be listed.
    QFile::setPermissions(cerrada, QFileDevice::WriteOwner);
    vb::Collection col;
    EXPECT_FALSE(ZNG_FIC::booObtenerListaArchivos(cerrada, u""_s, col, false, 0, true));
    // Restored before the next ASSERT can leave the test, because QTemporaryDir has to read and
    // enter the folder to remove it.
    QFile::setPermissions(cerrada, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"Funciones generales de ficheros:Obtener lista archivos"_s);
}

TEST(ZNG_FIC, EmptyFolders) {
    QTemporaryDir dir;
    const QString d = dir.filePath(u"d"_s);
    QDir().mkpath(d);
    touch(d + u"/.oculto"_s);
    // Hidden files do not make a folder count as occupied, and a missing folder counts as empty. A
    // visible subfolder is enough to change the answer, even with nothing in it.
    EXPECT_TRUE(ZNG_FIC::booCarpetaVacia(d));
    EXPECT_TRUE(ZNG_FIC::booCarpetaVacia(dir.filePath(u"no-existe"_s)));
    QDir().mkpath(d + u"/sub"_s);
    EXPECT_FALSE(ZNG_FIC::booCarpetaVacia(d));
    touch(dir.filePath(u"e/f"_s));
    EXPECT_FALSE(ZNG_FIC::booCarpetaVacia(dir.filePath(u"e"_s)));
}

TEST(ZNG_FIC, RecursiveDeletion) {
    Boxes boxes;
    QTemporaryDir dir;
    const QString d = dir.filePath(u"arbol"_s);
    touch(d + u"/f1"_s);
    touch(d + u"/s/f2"_s);
    touch(d + u"/s/t/f3"_s);
    // Three levels, each with a file, so folders have to be emptied from the bottom up before they
    // can be removed.
    EXPECT_TRUE(ZNG_FIC::booEliminarCarpeta(d, true));
    EXPECT_FALSE(QFileInfo::exists(d));
    EXPECT_EQ(boxes.count(), 0);

    // Without deleting its files the folder cannot go.
    touch(d + u"/f1"_s);
    EXPECT_FALSE(ZNG_FIC::booEliminarCarpeta(d, false));
    EXPECT_TRUE(QFileInfo::exists(d + u"/f1"_s));
    // One box for the whole failed call, with an empty title and the critical icon.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.text(), u"No se pudo borrar la carpeta '"_s + d + u"'"_s);
    EXPECT_EQ(boxes.title(), u""_s);
    EXPECT_EQ(boxes.icon(), ui::Icon::Critical);
}

// Links in the folder go as links, whether they point at a file, at a
// folder or nowhere; what they point at stays.
TEST(ZNG_FIC, RecursiveDeletionRemovesLinksAsLinks) {
    Boxes boxes;
    QTemporaryDir dir;
    const QString d = dir.filePath(u"arbol"_s);
    touch(d + u"/f1"_s);
    touch(dir.filePath(u"ajena/suyo"_s), "suyo");
    ASSERT_TRUE(QFile::link(dir.filePath(u"ajena/suyo"_s), d + u"/a_fichero"_s));
    ASSERT_TRUE(QFile::link(dir.filePath(u"ajena"_s), d + u"/a_carpeta"_s));
    // Points at nothing, so QFileInfo::exists reports false for it. A deletion relying on that
    // check would skip the link, and the folder holding it could not be removed.
    ASSERT_TRUE(QFile::link(dir.filePath(u"ajena/ninguno"_s), d + u"/a_nada"_s));
    EXPECT_TRUE(ZNG_FIC::booEliminarCarpeta(d, true)) << boxes.sink.summary().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(d));
    EXPECT_EQ(boxes.count(), 0);
    // The target folder must still hold its file: following a_carpeta instead of removing the link
    // would have emptied it.
    EXPECT_EQ(QDir(dir.filePath(u"ajena"_s)).entryList(QDir::Files | QDir::System | QDir::Hidden),
              QStringList{u"suyo"_s});
    EXPECT_EQ(testsupport::readAll(dir.filePath(u"ajena/suyo"_s)), QByteArray("suyo"));
}

TEST(ZNG_FIC, FileComparison) {
    QTemporaryDir dir;
    // The copy that differs has the same size and changes one byte at offset 12000 of 12345, so
    // neither the sizes nor the start of the files can tell them apart.
    const QByteArray big(12345, 'x');
    QByteArray other = big;
    other[12000] = 'y';
    touch(dir.filePath(u"a"_s), big);
    touch(dir.filePath(u"b"_s), big);
    touch(dir.filePath(u"c"_s), other);
    touch(dir.filePath(u"d"_s), "corto");
    // Both are filled by the call: v with the verdict, d with the detail. After a failure v tells
    // a missing file, "Error", from files that were compared.
    QString v, d;
    EXPECT_TRUE(ZNG_FIC::booCompararFicheros(dir.filePath(u"a"_s), dir.filePath(u"b"_s), v, d));
    EXPECT_EQ(v, u"Iguales"_s);
    EXPECT_FALSE(ZNG_FIC::booCompararFicheros(dir.filePath(u"a"_s), dir.filePath(u"c"_s), v, d));
    EXPECT_EQ(d, u"Contenido diferente"_s);
    EXPECT_FALSE(ZNG_FIC::booCompararFicheros(dir.filePath(u"a"_s), dir.filePath(u"d"_s), v, d));
    EXPECT_EQ(d, u"Tamaño diferente"_s);
    EXPECT_FALSE(ZNG_FIC::booCompararFicheros(dir.filePath(u"z"_s), dir.filePath(u"a"_s), v, d));
    EXPECT_EQ(v, u"Error"_s);
    EXPECT_EQ(d, u"No se encuentra "_s + dir.filePath(u"z"_s));
}

TEST(ZNG_FIC, TemporaryFilesAreNewEmptyAndPrivate) {
    const QString tmp = ZNG_FIC::strDirectorioTemporal();
    EXPECT_TRUE(tmp.endsWith(u'/'));
    // The prefix is trimmed, put in capitals and cut to three characters, so znvx becomes ZNV. An
    // empty one is replaced by _$$.
    struct {
        QString prefijo, esperado;
    } cases[] = {{u""_s, u"_$$"_s}, {u" abc "_s, u"ABC"_s}, {u"znvx"_s, u"ZNV"_s}};
    for (const auto& c : cases) {
        const QString a = ZNG_FIC::strNombreFicheroTemporal(c.prefijo);
        // Asked for while the first file still exists, so the same prefix has to lead to another
        // name.
        const QString b = ZNG_FIC::strNombreFicheroTemporal(c.prefijo);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_NE(a, b);
        EXPECT_TRUE(a.startsWith(tmp + c.esperado)) << a.toStdString();
        EXPECT_TRUE(a.endsWith(u".TMP"_s));
        const QFileInfo info(a);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
        // The call creates the file as well as naming it, so whoever asks for a name has to remove
        // the file.
        QFile::remove(a);
        QFile::remove(b);
    }
}

TEST(ZNG_FIC, NoTemporaryFileWithoutATemporaryFolder) {
    // The environment belongs to the whole process, so the old value has to be put back for the
    // tests that run later. The loop uses EXPECT rather than ASSERT, which lets a failure still
    // reach that step.
    const QByteArray old = qgetenv("TMPDIR");
    for (const char* where : {"/nonexistent-tdq73-folder"}) {
        qputenv("TMPDIR", where);
        EXPECT_TRUE(ZNG_FIC::strNombreFicheroTemporal(u"ZNV"_s).isEmpty()) << where;
    }
    qputenv("TMPDIR", old);
    // qgetenv gives an empty array for a variable that was not set, and putting that back would
    // leave TMPDIR set but empty.
    if (old.isEmpty()) qunsetenv("TMPDIR");
}
