// The multi-file container: layout of an entry, listing, extraction, and a
// reader that never trusts what it reads.
#include "B_FICHEROS_ESPECIALES.h"
#include "Soporte.h"
#include "TestSupport.h"
#include "clsFicheroMultiple.h"

#include <QDir>
#include <QFile>

using namespace records;

namespace {

// Exercises the container that packs several files into one, both through clsFicheroMultiple and
// through the functions that write and read a directory record. An entry is a nine-digit record
// length, a space, the record with size, name and description in braces, a line end, and then the
// file's bytes. Tests create or forge containers in a temporary folder, then list, extract or
// append, comparing bytes on disk and recorded boxes. A container must be created or opened before
// entries can be added, and its entries are numbered from 1.
class Contenedor : public soporte::ConCajas {
protected:
    // Replaces a file of the same name. The file is closed on return, so its bytes are on disk
    // before the container reads them. A folder within the name must already exist.
    QString fichero(const QString& nombre, const QByteArray& bytes) {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return ruta;
    }
    // The pattern 3, 10, 17... repeats only after 256 bytes, so a block that is lost or shifted by
    // a few bytes shows up in the comparison.
    static QByteArray bytes(int n) {
        QByteArray b(n, '\0');
        for (int i = 0; i < n; ++i) b[i] = char(i * 7 + 3);
        return b;
    }
    QTemporaryDir dir;
};

TEST_F(Contenedor, EntradaDelEjemplo) {
    clsFicheroMultiple c;
    const QString cont = dir.filePath("cont.bin");
    ASSERT_TRUE(c.booCrear(cont));
    const QByteArray datos = bytes(12345);
    ASSERT_TRUE(c.booAgregarFichero(" " + fichero("DATOS.TXT", datos) + " ", " Datos "));
    ASSERT_TRUE(c.booAgregarFichero(fichero("VACIO.TXT", {}), "nada"));
    ASSERT_TRUE(c.booAgregarFichero(fichero("DIEZMIL", bytes(10000)), "bloques, {justos}"));
    const QByteArray todo = testsupport::readAll(cont);
    // The record takes 27 characters plus the line end, 29 in all; with the 10 of the prefix that
    // makes 39, so the data begins at position 40 counting from 1. The spaces around the path and
    // the description are gone.
    EXPECT_EQ(todo.left(39), QByteArray("000000029 {12345},{DATOS.TXT},{Datos}\r\n"));
    EXPECT_EQ(todo.mid(39, 12345), datos);
    EXPECT_EQ(todo.mid(12384, 10), QByteArray("000000024 "));
    ASSERT_EQ(c.lngItemNumero(), 3);
    EXPECT_EQ(c.lngItemPosicion(1), 40);
    EXPECT_EQ(c.lngItemTamano(1), 12345);
    EXPECT_EQ(c.strItemNombre(1), "DATOS.TXT");
    EXPECT_EQ(c.strItemDescripcion(1), "Datos");
    EXPECT_EQ(c.lngItemTamano(2), 0);
    // The 39 is the third record as written, with its full description. Reading it back stops at
    // the first closing brace, so the description loses its last character.
    EXPECT_EQ(c.lngItemPosicion(3), c.lngItemPosicion(2) + 10 + 39) << "an empty entry is followed directly";
    EXPECT_EQ(c.strItemDescripcion(3), "bloques, {justos") << "a closing brace ends the value";
    EXPECT_EQ(c.strItemNombre(4), "");
    EXPECT_EQ(c.lngItemTamano(0), 0);

    clsFicheroMultiple otro;
    // A second object has only the file to go by, so the three entries must really be on disk.
    ASSERT_TRUE(otro.booAbrir(cont));
    EXPECT_EQ(otro.lngItemNumero(), 3);
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Contenedor, ExtraerTodasOUna) {
    clsFicheroMultiple c;
    const QString cont = dir.filePath("cont.bin");
    ASSERT_TRUE(c.booCrear(cont));
    QDir().mkpath(dir.filePath("origen"));
    ASSERT_TRUE(c.booAgregarFichero(fichero("origen/A.TXT", bytes(15001)), "a"));
    ASSERT_TRUE(c.booAgregarFichero(fichero("origen/B.TXT", bytes(3)), "b"));
    // With its source gone, A.TXT can only come from the container.
    QFile::remove(dir.filePath("origen/A.TXT"));

    QString carpeta;
    // Number 0 extracts all entries. An empty folder means the container's own and is filled in
    // for the caller; the new name is ignored, as it could not serve several files.
    ASSERT_TRUE(c.booExtraerFichero(0, carpeta, "IGNORADO"));
    EXPECT_EQ(QDir(carpeta).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(testsupport::readAll(dir.filePath("A.TXT")), bytes(15001));
    EXPECT_EQ(testsupport::readAll(dir.filePath("B.TXT")), bytes(3));
    EXPECT_FALSE(QFile::exists(dir.filePath("IGNORADO")));

    // The folder is trimmed in the caller's variable too. With a single entry, the given name
    // replaces the stored one.
    QString otra = " " + dir.filePath("origen") + " ";
    ASSERT_TRUE(c.booExtraerFichero(2, otra, "NUEVO.BIN"));
    EXPECT_EQ(otra, dir.filePath("origen"));
    EXPECT_EQ(testsupport::readAll(dir.filePath("origen/NUEVO.BIN")), bytes(3));

    EXPECT_FALSE(c.booExtraerFichero(5, otra, ""));
    ASSERT_EQ(cajas.count(), 1);
    EXPECT_EQ(cajas.last().shownTitle(), "");

    clsFicheroMultiple cerrado;
    QString nada;
    // With no container open there are no entries to extract, and that counts as success.
    EXPECT_TRUE(cerrado.booExtraerFichero(0, nada, ""));
}

TEST_F(Contenedor, AbrirLoQueNoEsUnContenedor) {
    clsFicheroMultiple c;
    // An empty file is a valid container without entries.
    EXPECT_TRUE(c.booAbrir(fichero("vacio", {})));
    EXPECT_EQ(c.lngItemNumero(), 0);
    EXPECT_FALSE(c.booAbrir(fichero("doce", QByteArray(12, 'x'))));
    EXPECT_EQ(c.strNombre(), "");
    EXPECT_EQ(cajas.count(), 0) << "1 to 12 bytes fail without a message";
    EXPECT_FALSE(c.booAbrir(fichero("trece", QByteArray(13, 'x'))));
    EXPECT_EQ(cajas.count(), 1);
    EXPECT_EQ(cajas.last().shownTitle(), "Cargar");
}

// A damaged container is reported, never read past its end or backwards.
TEST_F(Contenedor, ContenedorDanado) {
    const QByteArray casos[] = {
        "000000015 {999},{A},{B}\r\nxyz",        // size past the end
        "000000014 {-5},{A},{B}\r\nxxxxxxxx",    // negative size
        "000000099 {1},{A},{B}\r\nx",            // record past the end
        "000000010 {1},{A}\r\nx",                // fewer than three values
        "000000015 {1.6},{A},{B}\r\nx",          // a size that rounds past the end
        "000000032 {99999999999999999999},{A},{B}\r\nx",  // a size beyond any file
    };
    for (const QByteArray& b : casos) {
        // Boxes pile up in the fixture's sink, so it is cleared to count those of one case alone.
        cajas.clear();
        clsFicheroMultiple c;
        EXPECT_FALSE(c.booAbrir(fichero("danado", b))) << b.constData();
        EXPECT_EQ(cajas.count(), 1) << b.constData();
        EXPECT_EQ(c.lngItemNumero(), 0);
    }
}

// Entry names that are paths are never written out.
TEST_F(Contenedor, NombresQueSonRutas) {
    for (const QByteArray& nombre : {QByteArray("../fuera.txt"), QByteArray("/tmp/abs.txt"), QByteArray("C:\\x.txt"),
                                     QByteArray("sub/x.txt"), QByteArray("..")}) {
        cajas.clear();
        const QByteArray registro = "{1},{" + nombre + "},{d}";
        // The prefix is computed so that the entry is well formed: for "..", 12 characters plus
        // the line end give 000000014. Opening therefore succeeds, and it is the extraction that
        // refuses the name.
        const QByteArray cab = QByteArray::number(registro.size() + 2).rightJustified(9, '0') + ' ' + registro + "\r\n";
        QDir().mkpath(dir.filePath("dentro"));
        // The container sits one folder down, so "../fuera.txt" would land in the test's own
        // folder, where it is looked for at the end.
        const QString cont = fichero("dentro/malo.bin", cab + "x");
        clsFicheroMultiple c;
        ASSERT_TRUE(c.booAbrir(cont)) << nombre.constData();
        QString carpeta;
        EXPECT_FALSE(c.booExtraerFichero(0, carpeta, "")) << nombre.constData();
        EXPECT_EQ(cajas.count(), 1);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("fuera.txt")));
    EXPECT_FALSE(QFile::exists("/tmp/abs.txt"));
}

TEST_F(Contenedor, AgregarQueFallaNoCambiaElContenedor) {
    clsFicheroMultiple c;
    const QString cont = dir.filePath("cont.bin");
    ASSERT_TRUE(c.booCrear(cont));
    ASSERT_TRUE(c.booAgregarFichero(fichero("A", "abc"), "a"));
    const QByteArray antes = testsupport::readAll(cont);
    // The source cannot be read, and the container must keep exactly the bytes it had before.
    EXPECT_FALSE(c.booAgregarFichero(dir.filePath("no-existe"), "x"));
    EXPECT_EQ(cajas.last().shownTitle(), "Agregar Archivo: '" + dir.filePath("no-existe") + "'.");
    EXPECT_EQ(testsupport::readAll(cont), antes);
    clsFicheroMultiple cerrado;
    EXPECT_FALSE(cerrado.booAgregarFichero(fichero("B", "b"), "b"));
}

// An entry appended whole to a container that turns out damaged when its
// directory is read again (bytes of another program at its end): one box of
// the reading and one of the entry, never a second reading.
TEST_F(Contenedor, AgregarAUnContenedorDanadoDaUnaSolaLectura) {
    clsFicheroMultiple c;
    const QString cont = dir.filePath("cont.bin");
    ASSERT_TRUE(c.booCrear(cont));
    ASSERT_TRUE(c.booAgregarFichero(fichero("A", "abc"), "a"));
    {
        // The inner block closes the file, so the stray bytes are written out before the next
        // entry is appended.
        QFile f(cont);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("basura");
    }
    const QString b = fichero("B", "de");
    EXPECT_FALSE(c.booAgregarFichero(b, "b"));
    QStringList titulos;
    for (const auto& caja : cajas.boxes()) titulos << caja.shownTitle();
    EXPECT_EQ(titulos, QStringList({"Cargar", "Agregar Archivo: '" + b + "'."}));
    EXPECT_EQ(c.lngItemNumero(), 0) << "the directory of a damaged container is empty";
}

TEST_F(Contenedor, RegistroDeDirectorio) {
    using namespace B_FICHEROS_ESPECIALES;
    vb::Collection v;
    v.Add(qint32(12345));
    v.Add(QString(" DATOS.TXT "));
    v.Add(QString("a,{b"));
    // Values are trimmed and wrapped in braces, but a brace or comma inside one is written as it
    // is.
    EXPECT_EQ(strComponerRegistroDirectorio(v), "{12345},{DATOS.TXT},{a,{b}");
    vb::Collection vacia;
    EXPECT_EQ(strComponerRegistroDirectorio(vacia), "");
    // A value runs from an opening brace to the next closing one, and another is read only after a
    // comma: "{a}{b}" gives just a. An unclosed value is dropped, text outside the braces is
    // skipped, and a second opening brace belongs to the value, as in "a,{b".
    const struct {
        QString registro;
        QStringList valores;
    } casos[] = {
        {"{a}{b}", {"a"}},
        {"{a},{b", {"a"}},
        {"", {}},
        {"x{ a },y{b}\r\n", {"a", "b"}},
        {"{1},{a,{b},{c}", {"1", "a,{b", "c"}},
    };
    for (const auto& c : casos) {
        vb::Collection r;
        // Whatever the collection held before must be gone, even when the record is empty and
        // gives no values.
        r.Add(QString("viejo"));
        EXPECT_TRUE(booDescomponerRegistroDirectorio(c.registro, r));
        EXPECT_EQ(soporte::textos(r), c.valores) << c.registro.toStdString();
    }
}

}  // namespace
