// The print file: composed by the file-mode canvas, read back with its page
// index, appended, and refused when it is faulty.
#include "ApoyoImpresion.h"

#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/F_PROCESADOR_DOC.h"

#include "clsB64.h"

#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace printengine;
namespace BF = printengine::B_FUN_IMAGEN;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a test that depends
// on the content first checks that it is not empty.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when every byte was taken. The file is closed on return, so a reader that opens it
// afterwards finds the whole content.
bool escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A property is a collection of its own, kept under its name, with its text under VALOR. The
// property has to exist, because the result of Sub is used at once; strPropiedadObjeto is the one
// to use for a name that may be missing.
QString valor(const vb::Collection& props, const QString& nombre) {
    return props.Sub(nombre)->Text(QStringLiteral("VALOR"));
}

// Gives each test a temporary program folder with a background, a picture and a folder for the
// print file, and a canvas that records into it. The sink is in place for the whole test, so a
// test can also state that no box was shown.
class FicheroImpresion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The program folder is a setting of the whole process and the base against which
        // background paths are shortened. TearDown sets it to empty again, so the next test does
        // not point to a folder already removed.
        platform::Folders::setProgram(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("_WMF"));
        QDir(dir.path()).mkpath(QStringLiteral("ZNV/P001000"));
        carpeta = dir.filePath(QStringLiteral("ZNV/P001000"));
        ASSERT_TRUE(apoyo::escribirFondo(dir.filePath(QStringLiteral("_WMF/Q7301.SVG")), QStringLiteral("Q7301")));
        QImage logo(8, 8, QImage::Format_Mono);
        // A new QImage holds undefined pixels, so they are set before the picture is saved.
        logo.fill(0);
        ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.bmp")), "BMP"));
        pi.modo = MODO_FICHERO;
        pi.lienzo = &lienzo;
    }
    void TearDown() override { platform::Folders::setProgram(QString()); }

    // Three pages: a text page, a page that is not to be printed and a
    // landscape page with a picture.
    QString componer() {
        // EXPECT and not ASSERT: an ASSERT returns without a value, which a function that returns
        // a QString cannot do.
        EXPECT_TRUE(lienzo.booIniciarDOC(carpeta, QStringLiteral("I"), QStringLiteral("REF1"), 1, &pi, QString(),
                                         nullptr));
        const QString fondo = dir.filePath(QStringLiteral("_WMF/Q7301.SVG"));
        // These arguments come back in the PAG record: sheet number, description, orientation,
        // special mark, identifier and common format page. The page code is not among them; it is
        // taken from the name of the background file.
        lienzo.booCargarPreimpreso(fondo, QStringLiteral("1"), QStringLiteral("Hoja uno"), QStringLiteral("V"),
                                   QString(), QStringLiteral("Q7301"), QStringLiteral("01"));
        // The value holds the characters that matter to the record format: the apostrophe that
        // closes a value, a line break that would end the record, and double quotes, "=" and a
        // letter outside ASCII.
        lienzo.booImprimirValor(1000, 2000, QStringLiteral("O'Neil\r\nX \"q\" a=b ñ"), QString(),
                                QStringLiteral("12"), 0, false, 5, QStringLiteral("TX"), QString(), QString(),
                                QString(), QString(), true, 0, QStringLiteral("T1"));
        // The leading blanks of the value have to survive, while the list mark "s" and the list
        // name " l1 " are expected back as "S" and "L1".
        lienzo.booImprimirValor(3000, 2000, QStringLiteral("  12"), QStringLiteral("NUM"), QStringLiteral("13"), 2,
                                false, 6, QString(), QStringLiteral("s"), QStringLiteral(" l1 "), QString(),
                                QString(), true, 3, QString());
        lienzo.NuevaPagina();
        // The special mark NOIMPRIMIBLE keeps this page in the file but out of the page index,
        // which is why the tests count three pages in one and two in the other.
        lienzo.booCargarPreimpreso(fondo, QStringLiteral("2"), QString(), QStringLiteral("V"),
                                   QStringLiteral("NOIMPRIMIBLE"), QStringLiteral("Q7302"), QString());
        lienzo.booImprimirValor(100, 100, QStringLiteral("oculto"), QString(), QStringLiteral("1"), 0, false, 0,
                                QString(), QString(), QString(), QString(), QString(), true, 0, QString());
        lienzo.NuevaPagina();
        lienzo.NuevaPagina();  // nothing recorded: no empty page
        lienzo.booCargarPreimpreso(fondo, QStringLiteral("3"), QString(), QStringLiteral("H"), QString(),
                                   QStringLiteral("Q7303"), QString());
        // For a BMP entry the value is the path of the picture. The canvas copies the file and
        // records the name of the copy.
        EXPECT_TRUE(lienzo.booImprimirValor(500, 600, dir.filePath(QStringLiteral("logo.bmp")),
                                            QStringLiteral("BMP"), QStringLiteral("20"), 0, false, 0, QString(),
                                            QString(), QString(), QString(), QString(), true, 0, QString()));
        // Ends the last page and puts the file on disk; the tests read it only after this call.
        lienzo.FinDocumento();
        return lienzo.strFicheroDOC();
    }

    QTemporaryDir dir;
    QString carpeta;
    apoyo::ProcesadorPrueba pi;
    F_PROCESADOR_DOC lienzo;
    // The sink has to be declared before scoped, which is built from it: members are built in this
    // order and destroyed in the reverse one.
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
};

TEST_F(FicheroImpresion, TheCanvasWritesCp1252LinesWithCrLfAndRelativePaths) {
    const QString ruta = componer();
    EXPECT_EQ(ruta, carpeta + QStringLiteral("/KZMQ7311.TXT"));
    const QByteArray bytes = leer(ruta);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Splitting at LF leaves the CR at the end of each piece and one empty piece after the last
    // line end. That one is removed so that the count is the number of records.
    QList<QByteArray> lineas = bytes.split('\n');
    lineas.removeLast();
    ASSERT_EQ(lineas.size(), 8);  // DOC, PAG + 2 CAM, PAG + CAM, PAG + CAM
    for (const QByteArray& l : lineas) EXPECT_TRUE(l.endsWith('\r')) << l.constData();

    // The library version, the date and the time are not fixed, so the header is checked in parts
    // and not as one whole line.
    EXPECT_TRUE(lineas[0].startsWith("DOC: CODIGO_APLICACION='KZMQ7311' VERSION_APLICACION='V0100' "
                                     "VERSION_LIBRERIA='"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(" FECHA='\\d\\d/\\d\\d/\\d{4}' HORA='\\d\\d:\\d\\d:\\d\\d'"))
                    .match(QString::fromLatin1(lineas[0]))
                    .hasMatch())
        << lineas[0].constData();
    EXPECT_TRUE(lineas[0].contains("TIPO_EJEMPLAR='I' REFERENCIA='REF1'"));
    // NUM_CAMPOS stands before the fields it counts, and a reader checks it against the CAM
    // records that follow. A field added or removed without changing it makes the page unreadable.
    EXPECT_EQ(lineas[1], QByteArray("PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='_WMF/Q7301.SVG' NUM_CAMPOS='2' "
                                    "NUM_HOJA='1' DESCRIPCION='Hoja uno' GRUPO='G1' ID_CONTENIDO='C1' "
                                    "ORIENTACION='V' ESPECIAL='' IDENTIFICATIVO='Q7301' ID_PAG_FTO_COMUN='01'\r"));
    // Apostrophe, CR and LF become blanks; double quotes and "=" stay; "ñ" is byte F1.
    EXPECT_EQ(lineas[2], QByteArray("CAM: PX='1000' PY='2000' VALOR='O Neil  X \"q\" a=b \xf1' TIPO='TXT' "
                                    "PARTIDA_CONTADOR='12' PARTIDA_NUMERO='5' PARTIDA_SECUENCIA='0' "
                                    "PARTIDA_TIPO='TX' PAGINA_DESGLOSE='0' TAG='T1' LISTA_MARCA='' LISTA_ID='' "
                                    "LISTA_TIPO='' LISTA_FTO_COMUN=''\r"));
    EXPECT_TRUE(lineas[3].contains("LISTA_MARCA='S' LISTA_ID='L1'"));
    EXPECT_TRUE(lineas[3].contains("PARTIDA_SECUENCIA='2'"));
    EXPECT_TRUE(lineas[3].contains("PAGINA_DESGLOSE='3'"));
    EXPECT_TRUE(lineas[6].contains("ORIENTACION='H'"));
    // The picture is copied into the temporary folder and named relative to it.
    EXPECT_TRUE(lineas[7].contains("VALOR='T0000001_logo.bmp' TIPO='BMP'"));
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/T0000001_logo.bmp")));
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}

TEST_F(FicheroImpresion, ThePageIndexHoldsThePrintablePagesAtTheirBytePositions) {
    const QString ruta = componer();
    const QByteArray bytes = leer(ruta);
    vb::CollectionRef doc;
    // The function returns the index and hands back the properties of the DOC record through its
    // second argument.
    vb::CollectionRef indice = BF::colCargarIndicePaginas(ruta, doc);
    ASSERT_TRUE(indice);
    ASSERT_TRUE(doc);
    EXPECT_EQ(valor(*doc, QStringLiteral("REFERENCIA")), QStringLiteral("REF1"));
    ASSERT_EQ(indice->Count(), 2);  // the NOIMPRIMIBLE page is left out
    QList<qint64> posiciones;
    // The first page is searched for by "PAG:" alone and the later ones together with the line end
    // before them, so that only the start of a record matches. A hit on the line end is two bytes
    // early, hence i + 2.
    for (qsizetype i = bytes.indexOf("PAG:"); i >= 0; i = bytes.indexOf("\r\nPAG:", i + 1))
        posiciones << (bytes.at(i) == 'P' ? i : i + 2);
    ASSERT_EQ(posiciones.size(), 3);
    // SEEK counts bytes from 1 and the positions found here from 0, so each one is a step higher.
    EXPECT_EQ(valor(*indice->Sub(1), QStringLiteral("SEEK")), QString::number(posiciones[0] + 1));
    // The second entry of the index is the third page of the file, because the one between them is
    // not printable.
    EXPECT_EQ(valor(*indice->Sub(2), QStringLiteral("SEEK")), QString::number(posiciones[2] + 1));
    // The code is that of the background, which all three pages share; the page was composed with
    // Q7303 as its identifier.
    EXPECT_EQ(valor(*indice->Sub(2), QStringLiteral("COD_PAGINA")), QStringLiteral("Q7301"));

    vb::CollectionRef pagina = BF::colCargarPagina_PorIndice(ruta, *indice->Sub(1));
    ASSERT_TRUE(pagina);
    vb::CollectionRef campos = pagina->Sub(QStringLiteral("CAMPOS"));
    ASSERT_EQ(campos->Count(), 2);
    // CR and LF were each replaced by a blank, which gives the two blanks after "Neil". The
    // original characters cannot be had back from the file.
    EXPECT_EQ(valor(*campos->Sub(1), QStringLiteral("VALOR")), QStringLiteral("O Neil  X \"q\" a=b ñ"));
    EXPECT_EQ(valor(*campos->Sub(2), QStringLiteral("VALOR")), QStringLiteral("  12"));

    // A picture named relative to the print file is found beside it.
    vb::CollectionRef tercera = BF::colCargarPagina_PorIndice(ruta, *indice->Sub(2));
    ASSERT_TRUE(tercera);
    // The record holds only the name of the copy. The reader puts the folder of the print file
    // before it, so the file and its pictures have to be moved together.
    EXPECT_EQ(valor(*tercera->Sub(QStringLiteral("CAMPOS"))->Sub(1), QStringLiteral("VALOR")),
              carpeta + QStringLiteral("/T0000001_logo.bmp"));
    EXPECT_TRUE(BF::booValidarFicheroImpresion(ruta));
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}

TEST_F(FicheroImpresion, PagesAreReadOneAfterTheOtherWithTheAdditionalFieldOnce) {
    const QString ruta = componer();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Starts from an empty CAM record, which has all its properties, and sets one of them; with
    // three arguments strPropiedadObjeto writes instead of reading.
    auto extra = BF::colPropiedadesRegistroCAM();
    BF::strPropiedadObjeto(*extra, QStringLiteral("VALOR"), QStringLiteral("EXTRA"));
    // The reader goes on from the current position of the file and passes over the DOC record
    // before the first page. The calls therefore have to follow one another on the same open file.
    vb::CollectionRef p1 = BF::colCargarPagina(f, QStringLiteral("Q7301"), extra);
    vb::CollectionRef p2 = BF::colCargarPagina(f, QStringLiteral("Q7301"), extra);
    vb::CollectionRef p3 = BF::colCargarPagina(f, QStringLiteral("Q7301"), extra);
    ASSERT_TRUE(p1 && p2 && p3);
    vb::CollectionRef c1 = p1->Sub(QStringLiteral("CAMPOS"));
    // Two fields of the page and the additional one, which stands second. It is not held against
    // NUM_CAMPOS, which still says 2.
    ASSERT_EQ(c1->Count(), 3);
    EXPECT_EQ(valor(*c1->Sub(2), QStringLiteral("VALOR")), QStringLiteral("EXTRA"));
    // This page has the same code Q7301 and was given the same field, yet holds only its own: the
    // field was used up by the first page. Reading in sequence also returns the page that the
    // index leaves out.
    EXPECT_EQ(p2->Sub(QStringLiteral("CAMPOS"))->Count(), 1);
    EXPECT_EQ(BF::strPropiedadPagina(*p3, QStringLiteral("IDENTIFICATIVO")), QStringLiteral("Q7303"));
    EXPECT_EQ(sink.count(), 0);
    // At the end of the file no page is left.
    EXPECT_FALSE(BF::colCargarPagina(f, QString(), nullptr));
    EXPECT_EQ(sink.count(), 1);
}

TEST_F(FicheroImpresion, AppendingKeepsOneHeaderAndAllPagesInOrder) {
    const QString ruta = componer();
    const QString otro = dir.filePath(QStringLiteral("otro.txt"));
    // A file with a header of its own, a page without fields and a page with one, so that both the
    // dropped header and the place of the new pages can be seen.
    ASSERT_TRUE(escribir(otro, "DOC: CODIGO_APLICACION='X' VERSION_APLICACION='' ESPECIAL=''\r\n"
                               "PAG: COD_PAGINA='A' NUM_CAMPOS='0' ESPECIAL=''\r\n"
                               "PAG: COD_PAGINA='B' NUM_CAMPOS='1' ESPECIAL=''\r\n"
                               "CAM: PX='1' PY='2' VALOR='v' TIPO='TXT'\r\n"));
    // The source comes first and the file that receives it second.
    ASSERT_TRUE(BF::booAgregarFicImpresion(otro, ruta));
    vb::CollectionRef doc;
    vb::CollectionRef indice = BF::colCargarIndicePaginas(ruta, doc);
    ASSERT_TRUE(indice);
    // The two printable pages composed before and the two appended. The header is still the one of
    // the receiving file, as the code X of the other does not appear.
    ASSERT_EQ(indice->Count(), 4);
    EXPECT_EQ(valor(*doc, QStringLiteral("CODIGO_APLICACION")), QStringLiteral("KZMQ7311"));
    EXPECT_EQ(valor(*indice->Sub(3), QStringLiteral("COD_PAGINA")), QStringLiteral("A"));
    EXPECT_EQ(valor(*indice->Sub(4), QStringLiteral("COD_PAGINA")), QStringLiteral("B"));
    // The last page can be loaded through its index entry, so the positions are right for the
    // joined file and not those of the source.
    EXPECT_TRUE(BF::colCargarPagina_PorIndice(ruta, *indice->Sub(4)));

    // A missing source leaves the receiving file as it was.
    const QByteArray antes = leer(ruta);
    EXPECT_FALSE(BF::booAgregarFicImpresion(dir.filePath(QStringLiteral("no.txt")), ruta));
    EXPECT_EQ(leer(ruta), antes);
}

TEST_F(FicheroImpresion, RecordingFaultsAreReportedAndTheDocumentGoesOn) {
    ASSERT_TRUE(lienzo.booIniciarDOC(carpeta, QStringLiteral("I"), QString(), 1, &pi, QString(), nullptr));
    // No background is loaded here: booIniciarDOC has already begun the first page, so a value can
    // be recorded straight away.
    lienzo.booImprimirValor(1, 1, QStringLiteral("a"), QString(), QStringLiteral("1"), 0, false, 0, QString(),
                            QString(), QString(), QString(), QString(), true, 0, QString());
    // A picture whose source is missing is not recorded, and still takes its number.
    EXPECT_FALSE(lienzo.booImprimirValor(1, 1, dir.filePath(QStringLiteral("no.bmp")), QStringLiteral("BMP"),
                                         QStringLiteral("1"), 0, false, 0, QString(), QString(), QString(),
                                         QString(), QString(), true, 0, QString()));
    // The number is taken before the copy is made, so a failed copy leaves a gap: the next picture
    // would be number 2.
    EXPECT_EQ(lienzo.lngImagenesTemporales(), 1);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Origen: "))) << sink.last().text.toStdString();
    lienzo.FinDocumento();
    // A picture that could not be copied does not spoil the document. It is ended as correct, and
    // its page counts only the one field that was recorded.
    EXPECT_TRUE(lienzo.booDocumentoCorrecto());
    EXPECT_EQ(lienzo.lngPaginasIniciadas(), 1);
    EXPECT_TRUE(leer(lienzo.strFicheroDOC()).contains("NUM_CAMPOS='1'"));

    // A value with no page begun, and a document in a folder that does not exist.
    sink.clear();
    // This canvas was never started, so it has no page to record on and the value is refused with
    // a box.
    F_PROCESADOR_DOC otro;
    EXPECT_FALSE(otro.booImprimirValor(1, 1, QStringLiteral("a"), QString(), QStringLiteral("1"), 0, false, 0,
                                       QString(), QString(), QString(), QString(), QString(), true, 0, QString()));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Error de paginación"));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("booImprimirValor"));
    sink.clear();
    const QString falta = dir.filePath(QStringLiteral("falta"));
    EXPECT_FALSE(otro.booIniciarDOC(falta, QStringLiteral("I"), QString(), 1, &pi, QString(), nullptr));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra la carpeta '") + falta + QStringLiteral("'."));
    // The refused start must not have made the folder or a file in it.
    EXPECT_FALSE(QFile::exists(falta + QStringLiteral("/KZMQ7311.TXT")));
}

// A print file that cannot be put on disk (the disk fills at its last
// write) is told at the end of the document, naming it and the cause; the
// document is not correct and no print file is left.
TEST_F(FicheroImpresion, APrintFileThatCannotBeWrittenIsToldWithItsCause) {
    // Lifts the simulated fault also when an ASSERT leaves the test early; otherwise it would hit
    // the next test that saves a file.
    struct Quitar {
        ~Quitar() { platform::SaveFile::QuitarSimulacion(); }
    } quitar;
    // The writing step fails with ENOSPC, and only for a path with this ending, so the background
    // and the picture copy are written as usual.
    platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/KZMQ7311.TXT")});
    // The checks inside componer still pass: recording goes on as normal and the fault shows only
    // when FinDocumento writes the file.
    const QString ruta = componer();
    platform::SaveFile::QuitarSimulacion();
    EXPECT_FALSE(lienzo.booDocumentoCorrecto());
    // Each line of the summary is the title, a bar and the text. Comparing the whole list also
    // shows that there was no second box.
    ASSERT_EQ(sink.summary(), QStringList{QStringLiteral("FinDocumento|") +
                                          platform::strCausa(platform::Causa::DiscoLleno, ruta)});
    EXPECT_FALSE(QFile::exists(ruta));
    // Hidden files are listed too, so a temporary file left by the failed save is found even if
    // its name starts with a dot.
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(platform::SaveFile::booEsNombreTemporal(n)) << n.toStdString();
}

TEST(RegistroImpresion, SplittingAndReadingPairs) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    struct Caso {
        const char16_t* linea;
        bool parte;
        const char16_t* tipo;
        QStringList nombres;
        QStringList valores;
    };
    // A line needs a colon with a type before it, or it does not split and the type stays empty.
    // Type and names are trimmed and put in upper case. A value opened by a double quote may be
    // closed by an apostrophe, but not the other way round, so d='3" is dropped like the unclosed
    // B. Double quotes inside apostrophes are part of the value, and an "=" inside a name is left
    // out: a=b gives AB.
    const Caso casos[] = {
        {u"PAG: COD_PAGINA='P1' NUM_CAMPOS='2'", true, u"PAG", {u"COD_PAGINA"_qs, u"NUM_CAMPOS"_qs}, {u"P1"_qs, u"2"_qs}},
        {u":PAG X='1'", false, u"", {}, {}},
        {u"PAG X='1'", false, u"", {}, {}},
        {u"PAG:", true, u"PAG", {}, {}},
        {u" pag : A = 'x'", true, u"PAG", {u"A"_qs}, {u"x"_qs}},
        {u"CAM: A=''", true, u"CAM", {u"A"_qs}, {u""_qs}},
        {u"CAM: A=\"x y'", true, u"CAM", {u"A"_qs}, {u"x y"_qs}},
        {u"CAM: A='dice \"no\"' B='2'", true, u"CAM", {u"A"_qs, u"B"_qs}, {u"dice \"no\""_qs, u"2"_qs}},
        {u"CAM: A='1' B='sin cierre", true, u"CAM", {u"A"_qs}, {u"1"_qs}},
        {u"CAM: a=b='1' c = \"2\" d='3\"", true, u"CAM", {u"AB"_qs, u"C"_qs}, {u"1"_qs, u"2"_qs}},
    };
    for (const Caso& c : casos) {
        QString tipo, resto;
        EXPECT_EQ(BF::booDescomponerRegistroImpresion(QString::fromUtf16(c.linea), tipo, resto), c.parte)
            << QString::fromUtf16(c.linea).toStdString();
        // Checked for refused lines too, which have to leave the type empty.
        EXPECT_EQ(tipo, QString::fromUtf16(c.tipo));
        if (!c.parte) continue;
        vb::CollectionRef props = BF::colObtenerValoresRegistro(resto);
        ASSERT_TRUE(props);
        ASSERT_EQ(props->Count(), c.nombres.size()) << QString::fromUtf16(c.linea).toStdString();
        for (int i = 0; i < c.nombres.size(); ++i) {
            // The properties keep the order of the line, and the collection counts from 1.
            EXPECT_EQ(props->KeyAt(i + 1), c.nombres[i]);
            EXPECT_EQ(props->Sub(i + 1)->Text(QStringLiteral("VALOR")), c.valores[i]);
        }
    }
    // Neither a line that does not split nor a pair that is cut off shows a box here; the caller
    // has to act on the result.
    EXPECT_EQ(sink.count(), 0);

    // A name given twice keeps its first value, after the adder's box.
    vb::CollectionRef dup = BF::colObtenerValoresRegistro(QStringLiteral(" A='1' a='2'"));
    EXPECT_EQ(dup->Count(), 1);
    EXPECT_EQ(BF::strPropiedadObjeto(*dup, QStringLiteral(" a ")), QStringLiteral("1"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("AgregarPropiedad"));
    EXPECT_EQ(BF::strPropiedadObjeto(*dup, QStringLiteral(" Falta ")), QString());
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encontró la propiedad ' Falta '."));
}

// Reading and setting one property: the entry keeps its place; a missing one
// shows the same box, untitled, whether read or set, and changes nothing.
TEST(RegistroImpresion, APropertyIsReadAndSetInPlace) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    vb::Collection props;
    BF::AgregarPropiedad(props, QStringLiteral("Px"), QStringLiteral("x"), QStringLiteral("1"));
    BF::AgregarPropiedad(props, QStringLiteral("VALOR"), QStringLiteral("v"), QStringLiteral("2"));
    // With a third argument the function sets the property. The name is trimmed and put in upper
    // case first, so " px " finds PX.
    BF::strPropiedadObjeto(props, QStringLiteral(" px "), QStringLiteral("9"));
    // Still the first key: the value is changed without removing and adding the entry, which would
    // have moved it to the end.
    EXPECT_EQ(props.KeyAt(1), QStringLiteral("PX"));
    EXPECT_EQ(BF::strPropiedadObjeto(props, QStringLiteral("PX")), QStringLiteral("9"));
    EXPECT_EQ(BF::strPropiedadObjeto(props, QStringLiteral(" valor ")), QStringLiteral("2"));
    EXPECT_EQ(sink.count(), 0);
    // The loop variable hides the file helper of the same name, which cannot be called inside this
    // loop.
    for (bool escribir : {false, true}) {
        sink.clear();
        if (escribir) BF::strPropiedadObjeto(props, QStringLiteral(" Falta "), QStringLiteral("3"));
        else EXPECT_EQ(BF::strPropiedadObjeto(props, QStringLiteral(" Falta ")), QString());
        ASSERT_EQ(sink.count(), 1) << escribir;
        EXPECT_EQ(sink.last().text, QStringLiteral("No se encontró la propiedad ' Falta '."));
        // The title itself is tested here and not shownTitle, as the point is that the box was
        // given none.
        EXPECT_FALSE(sink.last().title.has_value()) << escribir;
        EXPECT_EQ(sink.last().icon, ui::Icon::Information);
    }
    // Setting a missing property did not add it, so new ones have to go through AgregarPropiedad.
    EXPECT_EQ(props.Count(), 2);
    // A page keeps its properties in a list inside it. This one has no such list, so the message
    // speaks of the list and not of the property asked for.
    vb::Collection pagina;
    for (bool escribir : {false, true}) {
        sink.clear();
        if (escribir) BF::strPropiedadPagina(pagina, QStringLiteral("PX"), QStringLiteral("3"));
        else EXPECT_EQ(BF::strPropiedadPagina(pagina, QStringLiteral("PX")), QString());
        ASSERT_EQ(sink.count(), 1) << escribir;
        EXPECT_EQ(sink.last().text, QStringLiteral("No se encontró la lista de propiedades de la página."));
        EXPECT_FALSE(sink.last().title.has_value()) << escribir;
    }
}

TEST(RegistroImpresion, AFieldCountThatDoesNotMatchGivesNoPage) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.txt"));
    ASSERT_TRUE(escribir(ruta, "DOC: A=''\r\nPAG: NUM_CAMPOS='3' ESPECIAL=''\r\nCAM: PX='1'\r\nCAM: PX='2'\r\n"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The two fields that were read are not handed over: a page whose count does not match is
    // given up as a whole.
    EXPECT_FALSE(BF::colCargarPagina(f, QString(), nullptr));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Error al cargar la página, se esperaba cargar 3, pero se cargaron 2."));
}

// Faulty print files are refused whole, with the reader's messages.
TEST(RegistroImpresion, FaultyFilesAreRefused) {
    // The three records make a good file when put together in this order, so each case below
    // breaks a single thing.
    const QByteArray doc = "DOC: CODIGO_APLICACION='K' VERSION_APLICACION='V'\r\n";
    const QByteArray pag = "PAG: COD_PAGINA='P' PREIMPRESO_WMF='' NUM_CAMPOS='1' ORIENTACION='V' ESPECIAL=''\r\n";
    // The case that is cut short keeps 30 bytes of this record, up to and including the apostrophe
    // that opens VALOR. That is why its message shows the line ending there, followed by the
    // closing quote of the message.
    const QByteArray cam = "CAM: PX='100' PY='200' VALOR='a' TIPO='TXT'\r\n";
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        const char16_t* mensaje;  // nullptr: accepted
    };
    // Position 1250.5 is accepted, while 12000, -5 and "1O0" with a letter O are refused. A
    // complete last record is still refused without its CR LF, since it cannot be told from one
    // that was cut. Most messages quote the record where reading stopped, and for a missing header
    // that is the PAG line. The longest line has over 2 MB, twice the limit, and is not quoted:
    // its message is the same as for an empty file.
    const Caso casos[] = {
        {"whole", doc + pag + cam, nullptr},
        {"decimal position", doc + pag + "CAM: PX='1250.5' PY='200' VALOR='a' TIPO='TXT'\r\n", nullptr},
        {"cut short", doc + pag + cam.left(30), u"Error al cargar 'CAM: PX='100' PY='200' VALOR=''."},
        {"no final line end", doc + pag + cam.left(cam.size() - 2),
         u"Error al cargar 'CAM: PX='100' PY='200' VALOR='a' TIPO='TXT''."},
        {"fewer fields", doc + pag, u"Error al cargar la página, se esperaba cargar 1, pero se cargaron 0."},
        {"more fields", doc + pag + cam + cam, u"Error al cargar la página, se esperaba cargar 1, pero se cargaron 2."},
        {"off the page", doc + pag + "CAM: PX='12000' PY='200' VALOR='a' TIPO='TXT'\r\n",
         u"Error al cargar 'CAM: PX='12000' PY='200' VALOR='a' TIPO='TXT''."},
        {"negative position", doc + pag + "CAM: PX='-5' PY='200' VALOR='a' TIPO='TXT'\r\n",
         u"Error al cargar 'CAM: PX='-5' PY='200' VALOR='a' TIPO='TXT''."},
        {"position not a number", doc + pag + "CAM: PX='1O0' PY='200' VALOR='a' TIPO='TXT'\r\n",
         u"Error al cargar 'CAM: PX='1O0' PY='200' VALOR='a' TIPO='TXT''."},
        {"unknown record type", doc + pag + cam + "XYZ: A='1'\r\n", u"Error al cargar 'XYZ: A='1''."},
        {"two headers", doc + pag + cam + doc, u"El archivo contiene 2 registros de tipo 'DOC '."},
        {"field before any page", doc + cam + pag + cam,
         u"Error al cargar 'CAM: PX='100' PY='200' VALOR='a' TIPO='TXT''."},
        {"no header", pag + cam, u"Error al cargar 'PAG: COD_PAGINA='P' PREIMPRESO_WMF='' NUM_CAMPOS='1' "
                                  u"ORIENTACION='V' ESPECIAL='''."},
        {"empty file", QByteArray(), u"Error al cargar ''."},
        {"line beyond 1 MB", doc + pag + "CAM: PX='1' PY='1' TIPO='TXT' VALOR='" + QByteArray(1 << 21, 'x') + "'\r\n",
         u"Error al cargar ''."},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        // A new sink for each case, so that the counts start from zero.
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        const QString ruta = dir.filePath(QStringLiteral("f.txt"));
        // The same file is used for all the cases; opening it for writing cuts off what the case
        // before left in it.
        ASSERT_TRUE(escribir(ruta, c.contenido) || c.contenido.isEmpty());
        const bool ok = BF::booValidarFicheroImpresion(ruta);
        EXPECT_EQ(ok, c.mensaje == nullptr) << c.nombre;
        if (c.mensaje) {
            // Just one box: the check ends at the first fault and does not list the ones that may
            // follow.
            ASSERT_EQ(sink.count(), 1) << c.nombre << " " << sink.summary().join(u'\n').toStdString();
            EXPECT_EQ(sink.last().text, QString::fromUtf16(c.mensaje)) << c.nombre;
        } else {
            EXPECT_EQ(sink.count(), 0) << c.nombre;
        }
    }
}

// The worked example of docs/print-file.md reads as the page it describes.
TEST(RegistroImpresion, TheDocumentedExampleReadsBack) {
    // TDQ_SOURCE_DIR has to be defined by the build as a string literal, because it is joined to
    // the path here. A document that cannot be read gives an empty text, and the check on inicio
    // then fails.
    const QString md = QString::fromUtf8(leer(QStringLiteral(TDQ_SOURCE_DIR "/docs/print-file.md")));
    // The opening fence is searched together with "DOC:", so other code blocks of the document are
    // passed over. The 4 added below skips its three marks and the line end, which also keeps the
    // search for the closing fence from finding the opening one.
    const qsizetype inicio = md.indexOf(QStringLiteral("```\nDOC:"));
    ASSERT_GE(inicio, 0);
    const qsizetype fin = md.indexOf(QStringLiteral("```"), inicio + 4);
    QByteArray ejemplo = md.mid(inicio + 4, fin - inicio - 4).toUtf8();
    // The document is expected to have plain LF line ends, and a print file needs CR LF.
    ejemplo.replace("\n", "\r\n");
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("ejemplo.txt"));
    ASSERT_TRUE(escribir(ruta, ejemplo));
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    vb::CollectionRef doc;
    vb::CollectionRef indice = BF::colCargarIndicePaginas(ruta, doc);
    ASSERT_TRUE(indice);
    ASSERT_EQ(indice->Count(), 1);
    // Positions count from 1, so the DOC line of the example takes 156 bytes with its CR LF. Any
    // change to that line in the document changes this number.
    EXPECT_EQ(valor(*indice->Sub(1), QStringLiteral("SEEK")), QStringLiteral("157"));
    EXPECT_TRUE(BF::booValidarFicheroImpresion(ruta));
    vb::CollectionRef pagina = BF::colCargarPagina_PorIndice(ruta, *indice->Sub(1));
    ASSERT_TRUE(pagina);
    EXPECT_EQ(valor(*pagina->Sub(QStringLiteral("CAMPOS"))->Sub(1), QStringLiteral("VALOR")),
              QStringLiteral("O NEIL, MARIA"));
    EXPECT_EQ(sink.count(), 0);
}

TEST(RegistroImpresion, RunLogLinesAndNullPages) {
    vb::CollectionRef log;
    BF::setBooLogActivo(false);
    BF::AgregarInfoLog(QStringLiteral("Carga ZNV"), QStringLiteral("booCargar"), log);
    // While the log is off nothing is added and the collection is not even created, so a caller
    // has to expect a null log.
    EXPECT_FALSE(log);
    BF::setBooLogActivo(true);
    // The first line written with the log on creates the collection in the caller's variable.
    BF::AgregarInfoLog(QStringLiteral("Carga ZNV"), QStringLiteral("booCargar"), log);
    // The last argument adds the [EJEC] mark between origin and text; the next call leaves it out.
    BF::AgregarErrorLog(QStringLiteral("File not found"), QStringLiteral("booCargar"), log, true);
    BF::AgregarErrorLog(QStringLiteral("File not found"), QStringLiteral("booCargar"), log, false);
    BF::AgregarLineaLog(QStringLiteral("t"), QStringLiteral("inf "), QStringLiteral("o"), log);
    // The switch holds for the whole process, so it is turned off before the checks, as an ASSERT
    // that fails would leave the test at once.
    BF::setBooLogActivo(false);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->Text(1), QStringLiteral("[INF]:[booCargar]:Carga ZNV"));
    EXPECT_EQ(log->Text(2), QStringLiteral("[ERR]:[booCargar]:[EJEC]:File not found"));
    EXPECT_EQ(log->Text(3), QStringLiteral("[ERR]:[booCargar]:File not found"));
    EXPECT_EQ(log->Text(4), QStringLiteral("[INF]:[o]:t"));

    // What counts is "NULL:" with its colon, anywhere in the text and in either case; "NULL" alone
    // is an ordinary code.
    for (const char16_t* s : {u"NULL:P1", u"null:p1", u"X_NULL:1"}) EXPECT_TRUE(BF::booPaginaNula(QString::fromUtf16(s)));
    for (const char16_t* s : {u"NULL", u""}) EXPECT_FALSE(BF::booPaginaNula(QString::fromUtf16(s)));
}

// The run log is written base64-coded with the program's own alphabet into
// the program folder, replacing an earlier one.
TEST(RegistroImpresion, TheRunLogIsSavedCoded) {
    QTemporaryDir dir;
    platform::Folders::setProgram(dir.path());
    auto log = vb::Collection::create();
    log->Add(QStringLiteral("[INF]:[booCargar]:primera"));
    BF::GuardarLog(log, QStringLiteral("ZNV-LOAD"));
    log->Add(QStringLiteral("[ERR]:[booCargar]:[EJEC]:segunda ñ"));
    // Saves a log that now has both lines. If the earlier file were kept and added to, the decoded
    // text below would show the first line twice.
    BF::GuardarLog(log, QStringLiteral("ZNV-LOAD"));
    const QString ruta = dir.filePath(QStringLiteral("ZNV-LOAD.LOG"));
    const QByteArray codificado = leer(ruta);
    ASSERT_FALSE(codificado.isEmpty());
    EXPECT_FALSE(codificado.contains("booCargar"));
    printengine::clsB64 b64;
    // The alphabet has to be set before decoding, and it must be the one GuardarLog codes with, or
    // the text does not come back.
    b64.booInicializarModoCorvan();
    const QString claro = dir.filePath(QStringLiteral("claro.txt"));
    ASSERT_TRUE(b64.booDecodificarFichero(ruta, claro));
    // The decoded lines end in CR LF and are in Windows-1252, where "ñ" is the single byte F1.
    EXPECT_EQ(leer(claro), QByteArray("[INF]:[booCargar]:primera\r\n[ERR]:[booCargar]:[EJEC]:segunda \xf1\r\n"));
    // A null log, as left when logging is off, still produces its file.
    BF::GuardarLog(nullptr, QStringLiteral("ZNV-SAVE"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ZNV-SAVE.LOG"))));
    platform::Folders::setProgram(QString());
}

TEST(RegistroImpresion, RelativePathsStayInsideTheirFolders) {
    QTemporaryDir dir;
    platform::Folders::setProgram(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("_WMF"));
    QDir(dir.path()).mkpath(QStringLiteral("tmp"));
    EXPECT_EQ(BF::strRutaRelativa(dir.filePath(QStringLiteral("_WMF/A.SVG")), QString()), QStringLiteral("_WMF/A.SVG"));
    // With a second folder given, a path inside it is shortened against that one: T1.BMP and not
    // tmp/T1.BMP, although the file is inside the program folder too.
    EXPECT_EQ(BF::strRutaRelativa(dir.filePath(QStringLiteral("tmp/T1.BMP")), dir.filePath(QStringLiteral("tmp"))),
              QStringLiteral("T1.BMP"));
    // A path outside the folders cannot be shortened and is returned whole.
    EXPECT_EQ(BF::strRutaRelativa(QStringLiteral("/otra/A.SVG"), QString()), QStringLiteral("/otra/A.SVG"));
    EXPECT_EQ(BF::strResolverRuta(QStringLiteral("_WMF/A.SVG"), QString()), dir.filePath(QStringLiteral("_WMF/A.SVG")));
    // A path that climbs out of its folder gives an empty text instead of a path, so a caller has
    // to be ready for "".
    EXPECT_EQ(BF::strResolverRuta(QStringLiteral("../etc/passwd"), QString()), QString());
    // Backslashes separate folders as well. The path goes into _WMF, back to the program folder
    // and then one above it, so it is refused like the one before.
    EXPECT_EQ(BF::strResolverRuta(QStringLiteral("_WMF\\..\\..\\x"), QString()), QString());
    platform::Folders::setProgram(QString());
}

}  // namespace
