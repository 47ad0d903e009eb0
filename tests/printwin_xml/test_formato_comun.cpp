// The common transmission format, from the page lines to the finished file.
#include "../printfile/ApoyoImpresion.h"
#include "TestSupport.h"
#include "DefinicionesImpresion.h"
#include "comun/B_FUN_IMAGEN_XML.h"
#include "engine/ClsProcesadorImpresion.h"
#include "comun/clsConversorPartidas.h"
#include "comun/clsFicFC_XML.h"
#include "comun/clsGenDatRein.h"
#include "comun/clsGeneradorFtoComun.h"
#include "comun/clsInfoListasXML.h"
#include "jet/Database.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/Internos.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

#include <functional>

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace printengine;

namespace {

class ProcesadorXML : public apoyo::ProcesadorPrueba {
public:
    QStringList anexos;
    // The page name is trimmed and upper-cased before the lookup but the entries of anexos are
    // not, so a test has to store them trimmed and in capitals: "Q73AN" matches " q73an ", while
    // an entry "q73an" would never match.
    bool booEsPaginaAnexo(const QString& c) const override { return anexos.contains(c.trimmed().toUpper()); }
};

// Starts from the engine's own page property list, so the other page properties keep the values
// colPropiedadesRegistroPAG gives them, and then sets the two that these tests vary. Both
// arguments are text: page 1 is passed as "01".
vb::CollectionRef pagina(const QString& id, const QString& identificativo) {
    auto p = B_FUN_IMAGEN::colPropiedadesRegistroPAG();
    B_FUN_IMAGEN::strPropiedadObjeto(*p, QStringLiteral("ID_PAG_FTO_COMUN"), id);
    B_FUN_IMAGEN::strPropiedadObjeto(*p, QStringLiteral("IDENTIFICATIVO"), identificativo);
    return p;
}

// The tests fill this by position, so the order of the members matters: number, sequence, type and
// value come first, then the optional list id, list mark and list format. A plain box stops after
// valor. A box of an ordinary list adds two values and a TFI box adds three. The members desglose
// and tag stay "0" unless a test assigns them.
struct Campo {
    QString numero, secuencia, tipo, valor;
    QString lista{}, marca{}, formato{};
    QString desglose = QStringLiteral("0");
    QString tag = QStringLiteral("0");
};

// Turns a Campo into the property collection that booGenerarRegistroXML takes for a "CAM" record,
// on top of the engine's default field properties. Tests that write several boxes pass a growing
// py, so that the boxes do not share one position.
vb::CollectionRef campo(const Campo& c, int px = 100, int py = 200) {
    auto p = B_FUN_IMAGEN::colPropiedadesRegistroCAM();
    // Called with a value as its third argument, strPropiedadObjeto stores that value under the
    // property name.
    auto set = [&](const char16_t* n, const QString& v) { B_FUN_IMAGEN::strPropiedadObjeto(*p, QString::fromUtf16(n), v); };
    set(u"PX", QString::number(px));
    set(u"PY", QString::number(py));
    set(u"VALOR", c.valor);
    set(u"TIPO", QStringLiteral("TXT"));
    set(u"PARTIDA_NUMERO", c.numero);
    set(u"PARTIDA_SECUENCIA", c.secuencia);
    set(u"PARTIDA_TIPO", c.tipo);
    set(u"PAGINA_DESGLOSE", c.desglose);
    set(u"TAG", c.tag);
    set(u"LISTA_MARCA", c.marca);
    set(u"LISTA_ID", c.lista);
    set(u"LISTA_FTO_COMUN", c.formato);
    return p;
}

// The header values a caller supplies, every property present.
vb::CollectionRef valoresCabecera(const QString& modelo) {
    // Add takes the item first and the key second, so this loop stores an empty text under each
    // name. The properties the tests care about are overwritten below through Item.
    auto cab = vb::Collection::create();
    for (const char16_t* n :
         {u"EJERCICIO", u"MODELO", u"NIF_ENT", u"NOMBRE_ENT", u"NIF_CON", u"NOMBRE_CON", u"TELEFONO_CON", u"EMAIL",
          u"FECHA_INI", u"FECHA_FIN", u"IDIOMA", u"DEC_COMP", u"RES_POS", u"RES_DEV", u"RES_NEG", u"RENUNCIA_DEV",
          u"IMPORTE_RES_POS", u"IMPORTE_RES_DEV", u"BANCO", u"SUCURSAL", u"DIG_CONT", u"NUM_CTA", u"NOMBRE_REP_1",
          u"NIF_REP_1", u"FECHA_REP_1", u"NOTARIA_REP_1", u"NOMBRE_REP_2", u"NIF_REP_2", u"FECHA_REP_2",
          u"NOTARIA_REP_2", u"NOMBRE_REP_3", u"NIF_REP_3", u"FECHA_REP_3", u"NOTARIA_REP_3"})
        cab->Add(QString(), QString::fromUtf16(n));
    cab->Item(QStringLiteral("EJERCICIO")) = QStringLiteral("2011");
    cab->Item(QStringLiteral("MODELO")) = modelo;
    cab->Item(QStringLiteral("NIF_ENT")) = QStringLiteral("B12345678");
    // Holds a Latin-1 letter beyond ASCII, an ampersand, angle brackets and both kinds of quote,
    // so any document built from this header also exercises the escaping of header values.
    cab->Item(QStringLiteral("NOMBRE_ENT")) = QStringLiteral("Construcciones Ñ & <Hijos> \"S.L.\" 'Bilbo'");
    cab->Item(QStringLiteral("IDIOMA")) = QStringLiteral("C");
    // The second object of the header. Closing a document needs it: a test below removes it and
    // expects booCerrar to fail with a message naming 'XML'.
    auto xml = vb::Collection::create();
    xml->Add(QStringLiteral("P"), QStringLiteral("RDO"));
    xml->Add(QStringLiteral("123456"), QStringLiteral("IMPORTETOTAL"));
    xml->Add(QString(), QStringLiteral("FP"));
    // The two objects are nested under their names, so a test can reach a single property with
    // Sub("CABECERA") followed by Item or Remove, and change the header before handing it over.
    auto v = vb::Collection::create();
    v->Add(cab, QStringLiteral("CABECERA"));
    v->Add(xml, QStringLiteral("XML"));
    return v;
}

// Creates a small database naming the boxes that hold list totals: 502 under the model '*' and 503
// under P58. The list test runs with model 73 and still expects 502 to be treated as a total,
// which shows that '*' applies to it. Returns the path, which callers pass on as the definitions
// database.
QString totalesBD(const QString& carpeta) {
    const QString ruta = carpeta + QStringLiteral("/DEF.MDB");
    auto db = jet::Database::create(ruta);
    db->executeScript(QStringLiteral("CREATE TABLE MI_TOTALES_LISTADOS (NUM_PARTIDA INTEGER, MODELO TEXT);"
                                     "INSERT INTO MI_TOTALES_LISTADOS VALUES (502, '*');"
                                     "INSERT INTO MI_TOTALES_LISTADOS VALUES (503, 'P58');"));
    return ruta;
}

// Checks that the file is well-formed XML; no schema is involved. The xmllint program has to be on
// the path: if it cannot be started, or takes longer than 30 seconds, waitForFinished answers
// false and the calling test fails instead of being skipped.
bool xmllintAcepta(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), ruta});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

// Loads the conversion table of each model and checks that the index by internal number and the
// index by common-format number have the same expected size. An entry lost from one index, for
// example through a repeated key, would make the counts differ.
TEST(ConversorPartidas, LaTablaNoRepiteClavesYTieneSusRegistros) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    // These totals belong to the tables themselves: adding or removing a conversion for either
    // model means changing the number here too.
    for (auto [modelo, registros] : {std::pair{QStringLiteral("P58"), 339}, std::pair{QStringLiteral("73"), 307}}) {
        clsConversorPartidas c;
        c.AgregarConversiones(modelo);
        EXPECT_TRUE(c.booAgregada);
        EXPECT_EQ(c.colIndiceValdria().Count(), registros) << modelo.toStdString();
        EXPECT_EQ(c.colIndiceComun().Count(), registros) << modelo.toStdString();
    }
    // The sink takes the place of the message boxes while scoped is alive, so this also proves
    // that loading the tables reported nothing.
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}

// Checks the conversion from an internal number and sequence to the common format, including pairs
// that the table does not hold.
TEST(ConversorPartidas, CasosDeLaTabla) {
    struct Caso {
        const char* modelo;
        qint32 n, s, nc, sc;
        const char* tipo;
        const char* vec;
    };
    // In the last two columns "=" means the function left the argument alone and "" means it
    // cleared it. P58 turns 2025/2 into 2025/0, but 2025/31 is not in its table and comes back
    // unchanged. The model may be in lower case, since "p58" still converts 1815/1, but it is not
    // trimmed: with " P58" the pair 2025/2 stays as it was.
    const Caso casos[] = {
        {"P58", 2025, 1, 2020, -1, "", ""},        {"P58", 2025, 2, 2025, 0, "", ""},
        {"P58", 2025, 30, 2025, 28, "", ""},       {"P58", 2025, 31, 2025, 31, "=", "="},
        {"P58", 2002, 7, 2002, 7, "ENT", "99"},    {"P58", 2002, -5, 2002, -1, "ENT", "99"},
        {"P58", -1711, 0, 1710, 3, "", ""},        {"P58", 10143, 12, 2805, 12, "", ""},
        {"P58", 6420, -1, 6420, -1, "ENT", "0000"}, {"73", 1815, 1, 1815, 0, "", ""},
        {"73", -5249, 4, 6605, 4, "", ""},         {"73", 9805, 0, 2320, 3, "", ""},
        {"p58", 1815, 1, 1815, 0, "", ""},         {" P58", 2025, 2, 2025, 2, "=", "="},
        {"73", 1, 1, 1, 1, "=", "="},              {"73", 4035, 3, 4035, 3, "ENT", "0000"},
    };
    for (const Caso& c : casos) {
        clsConversorPartidas conv;
        conv.AgregarConversiones(QString::fromLatin1(c.modelo));
        qint32 nc = 0, sc = 0;
        // Both texts start as "=", a value no conversion yields, so the checks can tell an
        // argument that was cleared from one that was never touched.
        QString tipo = QStringLiteral("="), vec = QStringLiteral("=");
        conv.ConversionValdria_Comun(c.n, c.s, nc, sc, tipo, vec);
        EXPECT_EQ(nc, c.nc) << c.modelo << " " << c.n << "," << c.s;
        EXPECT_EQ(sc, c.sc) << c.modelo << " " << c.n << "," << c.s;
        EXPECT_EQ(tipo, QString::fromLatin1(c.tipo)) << c.modelo << " " << c.n << "," << c.s;
        EXPECT_EQ(vec, QString::fromLatin1(c.vec)) << c.modelo << " " << c.n << "," << c.s;
    }
}

// Checks the way back, from the common format to the internal number and sequence, and the flag
// that comes with each answer.
TEST(ConversorPartidas, ConversionInversa) {
    struct Caso {
        qint32 nc, sc, n, s;
        bool generable;
    };
    // With model 73, 6605/4 goes back to -5249/4, the reverse of a case in the test above. The
    // pair 1/1 is not converted: it returns as given and counts as generable. 1814 is the one case
    // here that is not generable.
    const Caso casos[] = {{1814, 0, 1814, 1, false}, {1815, 0, 1815, 1, true}, {6605, 4, -5249, 4, true},
                          {2383, 10, 9885, 0, true}, {1, 1, 1, 1, true}};
    clsConversorPartidas conv;
    conv.AgregarConversiones(QStringLiteral("73"));
    for (const Caso& c : casos) {
        // The outputs start at 0, 0 and false, so a pair that comes back equal to its input shows
        // that the function did write it.
        qint32 n = 0, s = 0;
        QString tipo;
        bool generable = false;
        conv.ConversionComun_Valdria(c.nc, c.sc, n, s, tipo, generable);
        EXPECT_EQ(n, c.n) << c.nc;
        EXPECT_EQ(s, c.s) << c.nc;
        EXPECT_EQ(generable, c.generable) << c.nc;
    }
}

// Checks how a box type and its text become the type and text of the XML file, for valid values,
// odd ones and refused ones.
TEST(ValorTipoXML, TablaDeConversiones) {
    struct Caso {
        const char16_t *tipo, *valor, *tipoXML, *valorXML;
        bool ok;
    };
    // Amounts lose both separators, so "1.234,56" becomes "123456", while "12" stays "12" with no
    // decimals added. Decimal types drop the thousands points and turn the comma into a point.
    // Dates are rearranged by position: "<5/03/2011" gives year 2011, month 03 and day "<5",
    // escaped at the end as "201103&lt;5". An empty date is accepted, a short one is refused and
    // handed back unchanged, and an unknown type leaves both results empty.
    const Caso casos[] = {
        {u"IM", u"1.234,56", u"IMP", u"123456", true}, {u"IM", u"12", u"IMP", u"12", true},
        {u"tx", u" A&B<c> ", u"TXT", u"A&amp;B&lt;c&gt;", true}, {u"EP", u"B 12 345", u"TXT", u"B12345", true},
        {u"MR", u" X ", u"MAR", u"X", true}, {u"N0", u"1.234", u"ENT", u"1234", true},
        {u"N3", u"1.234,567", u"DEC", u"1234.567", true}, {u"PR", u"12,5", u"PCT", u"12.5", true},
        {u"FE", u"05/03/2011", u"FEC", u"20110305", true}, {u"FE", u"05032011", u"FEC", u"20110305", true},
        {u"FE", u"", u"FEC", u"", true}, {u"FE", u"5/3/201", u"FEC", u"5/3/201", false},
        {u"ZZ", u"1", u"", u"", false},
        // A box of numbers or dates that holds other text still writes it escaped.
        {u"N0", u"\u00d1 & <H", u"ENT", u"\u00d1 &amp; &lt;H", true}, {u"IM", u"<1>", u"IMP", u"&lt;1&gt;", true},
        {u"PR", u"a&b", u"PCT", u"a&amp;b", true}, {u"FE", u"<5/03/2011", u"FEC", u"201103&lt;5", true},
    };
    for (const Caso& c : casos) {
        // A fresh sink per case keeps the count at the end of the loop down to the boxes of this
        // case alone.
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        QString t, v;
        EXPECT_EQ(B_FUN_IMAGEN::booConversionValorTipoXML(QString::fromUtf16(c.tipo), QString::fromUtf16(c.valor), t, v), c.ok)
            << QString::fromUtf16(c.tipo).toStdString();
        EXPECT_EQ(t, QString::fromUtf16(c.tipoXML));
        EXPECT_EQ(v, QString::fromUtf16(c.valorXML));
        // A refused value must show exactly one message box, and an accepted one must show none.
        EXPECT_EQ(sink.count(), c.ok ? 0 : 1);
    }
}

// Follows list boxes from generation to file: the page lines receive a bookmark, the data waits in
// the list object, and booGenerarDatosListas later puts the rows where the bookmark stands, with
// new sequence numbers.
TEST(InfoListasXML, RenumeraFilasYRespetaLosTotales) {
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    const QString bd = totalesBD(dir.path());
    clsFicFC_XML fic;  // only for its generator's box builder
    // The header supplies the model, which the generator needs while boxes are being built even
    // though this test never creates a document with fic.
    fic.objGeneradorFtoComun()->setColValoresObjetoPropiedad(valoresCabecera(QStringLiteral("73")));
    ProcesadorXML pi;
    vb::Collection items;
    auto pag = pagina(QStringLiteral("02"), QStringLiteral("Q7302"));
    // Incoming sequences 3, 3, 4, a totals box (502) of sequence 9, then 1, 1.
    const std::pair<const char*, const char*> cajas[] = {{"500", "3"}, {"501", "3"}, {"500", "4"},
                                                         {"502", "9"}, {"500", "1"}, {"501", "1"}};
    // The list id is given as " l1 ", with blanks and in lower case, to check that the boxes still
    // end up in one list under a normalised name.
    for (auto [n, s] : cajas) {
        Campo c{QString::fromLatin1(n), QString::fromLatin1(s), QStringLiteral("N0"), QStringLiteral("7"),
                QStringLiteral(" l1 "), QStringLiteral("S"), QString()};
        ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("CAM"), items, *pag, campo(c).get(), false, fic));
    }
    ASSERT_EQ(items.Count(), 1);  // one bookmark for the list
    // The id is trimmed, put in capitals and followed by "_0". Six boxes leave a single bookmark
    // line, because only the first box of a list adds one.
    EXPECT_EQ(items.Text(1), QStringLiteral(">>>LIST-BOOKMARK<<<L1_0"));
    // The lookup normalises its argument in the same way, so blanks and lower case make no
    // difference.
    EXPECT_TRUE(fic.objInfoListasXML()->booListaRegistrada(QStringLiteral(" l1_0 ")));

    const QString ruta = dir.filePath(QStringLiteral("rim.txt"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A page written by hand with the bookmark on a line of its own, which is where the rows of
    // the list are expected to appear.
    f.write("   <PAGINA NUM='02'>\r\n>>>LIST-BOOKMARK<<<L1_0\r\n   </PAGINA>\r\n");
    f.close();
    ASSERT_TRUE(fic.objInfoListasXML()->booGenerarDatosListas(ruta, bd, QStringLiteral("73")));
    QStringList secuencias;
    for (const QString& l : QString::fromLatin1(testsupport::readAll(ruta)).split(QStringLiteral("\r\n")))
        if (l.contains(QStringLiteral("<SECUENCIA>"))) secuencias << l.trimmed();
    // A new row starts whenever the incoming sequence changes, even if it goes down: 3, 3 become
    // 1, 1, then 4 becomes 2, and the final 1, 1 become 3, 3. The totals box 502 keeps its 9 and
    // does not move the counter.
    EXPECT_EQ(secuencias.join(u' '),
              QStringLiteral("<SECUENCIA>1</SECUENCIA> <SECUENCIA>1</SECUENCIA> <SECUENCIA>2</SECUENCIA> "
                             "<SECUENCIA>9</SECUENCIA> <SECUENCIA>3</SECUENCIA> <SECUENCIA>3</SECUENCIA>"));
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();

    // A second bookmark of a list already written fails and leaves the file alone.
    const QByteArray antes = testsupport::readAll(ruta);
    QFile g(ruta);
    ASSERT_TRUE(g.open(QIODevice::Append));
    g.write(">>>LIST-BOOKMARK<<<L1_0\r\n");
    g.close();
    const QByteArray conMarca = testsupport::readAll(ruta);
    // List OTRA has no bookmark in the file, yet the message expected below names L1_0, so it is
    // the repeated bookmark that makes the pass fail.
    ASSERT_TRUE(fic.objInfoListasXML()->booAgregarDatosLista(QStringLiteral("OTRA"), vb::Collection::create(), 0));
    EXPECT_FALSE(fic.objInfoListasXML()->booGenerarDatosListas(ruta, bd, QStringLiteral("73")));
    EXPECT_EQ(testsupport::readAll(ruta), conMarca);
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("'L1_0'")));
    // Shows that the extra bookmark really reached the file, without which the comparison with
    // conMarca would say little.
    EXPECT_NE(antes, conMarca);
}

// Checks the boxes that are added by themselves when an origin box of a reinvestment row is
// written: once per row and page, and laid out according to the model.
TEST(GenDatRein, CajasGeneradasUnaVezPorPagina) {
    clsGenDatRein g;
    EXPECT_EQ(g.colInfoGenerable().Count(), 112);
    // Imitates the lines of a finished box, reduced to the code and the value. The code is what
    // picks the row.
    auto caja = [](const char* codigo) {
        vb::Collection c;
        c.Add(QStringLiteral("<CODIGO>") + QString::fromLatin1(codigo) + QStringLiteral("</CODIGO>"));
        c.Add(QStringLiteral("<VALOR>1</VALOR>"));
        return c;
    };
    vb::Collection extras;
    g.ControlDatosReinvesion(caja("1815"), extras);
    g.ControlDatosReinvesion(caja("1819"), extras);  // same row, same page: nothing more
    ASSERT_EQ(extras.Count(), 16);
    EXPECT_EQ(extras.Text(2), QStringLiteral("      <CODIGO>1814</CODIGO>"));
    EXPECT_EQ(extras.Text(4), QStringLiteral("      <VALOR>Hasta 31-12-1983</VALOR>"));
    EXPECT_EQ(extras.Text(10), QStringLiteral("      <CODIGO>1817</CODIGO>"));
    EXPECT_EQ(extras.Text(12), QStringLiteral("      <VALOR>2.372</VALOR>"));
    EXPECT_EQ(extras.Text(13), QStringLiteral("      <TIPO>PCT</TIPO>"));
    // Forgets which rows the current page already has. Without this call box 1815 would add
    // nothing on the next page, just as 1819 added nothing above.
    g.ClearRegistroPagina();
    vb::Collection otra;
    g.ControlDatosReinvesion(caja("1815"), otra);
    EXPECT_EQ(otra.Count(), 16);
    vb::Collection nada;
    // A generated box is not an origin itself, so 1814 adds nothing, and neither does a box
    // without lines.
    g.ControlDatosReinvesion(caja("1814"), nada);
    g.ControlDatosReinvesion(vb::Collection(), nada);
    EXPECT_EQ(nada.Count(), 0);
    g.strModelo = QStringLiteral("P58");
    g.ClearRegistroPagina();
    vb::Collection p58;
    g.ControlDatosReinvesion(caja("1905"), p58);
    ASSERT_EQ(p58.Count(), 18);
    EXPECT_EQ(p58.Text(3), QStringLiteral("      <DESGLOSE>0</DESGLOSE>"));
    EXPECT_EQ(p58.Text(14), QStringLiteral("      <VALOR>1.338</VALOR>"));
}

// These tests recognise the lines on which the repeated-page pass relies. Case and leading blanks
// do not matter, but the tag has to be the first thing on the line.
TEST(FicFC_XML, PruebasDeLineaDelPaseDePaginasRepetidas) {
    EXPECT_TRUE(clsFicFC_XML::booEsInicioPagina(QStringLiteral("   <pagina NUM='25'>"), 25));
    // The number may end at the end of the line as well as at the quote; what must not follow is
    // another digit.
    EXPECT_TRUE(clsFicFC_XML::booEsInicioPagina(QStringLiteral("<PAGINA NUM='25"), 25));
    // Page numbers below ten are written with two digits, so 5 has to match '05'.
    EXPECT_TRUE(clsFicFC_XML::booEsInicioPagina(QStringLiteral("<PAGINA NUM='05'>"), 5));
    // Pages 250 to 259 are other pages.
    EXPECT_FALSE(clsFicFC_XML::booEsInicioPagina(QStringLiteral("<PAGINA NUM='250'>"), 25));
    EXPECT_FALSE(clsFicFC_XML::booEsInicioPagina(QStringLiteral("<X> <PAGINA NUM='25'>"), 25));
    EXPECT_TRUE(clsFicFC_XML::booEsFinPagina(QStringLiteral("  </pagina >")));
    EXPECT_TRUE(clsFicFC_XML::booEsInicioPartida(QStringLiteral("   <partida>")));
}

// Walks one object through its states: not created, open, closed and destroyed. Calls that do not
// fit the state answer false, and two of them are checked for their message.
TEST(FicFC_XML, EstadosYFallos) {
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    QString temporal;
    {
        // The block ends the life of fic before the last checks, because its destructor is what
        // removes the temporary file.
        clsFicFC_XML fic;
        EXPECT_FALSE(fic.booEscribirRegistro(QStringLiteral("x")));
        EXPECT_EQ(sink.last().text, QStringLiteral("No se puede escribir en el archivo ya que no está abierto."));
        // An empty path asks for a temporary file, whose name the object picks and strFichero
        // reports.
        ASSERT_TRUE(fic.booCrear(QString(), valoresCabecera(QStringLiteral("73"))));
        temporal = fic.strFichero();
        EXPECT_TRUE(QFileInfo(temporal).fileName().startsWith(QStringLiteral("ZOD")));
        // An open object refuses a second booCrear, and the first document stays usable: the steps
        // below still close and copy it.
        EXPECT_FALSE(fic.booCrear(dir.filePath(QStringLiteral("b.xml")), nullptr));
        EXPECT_EQ(sink.last().text, QStringLiteral("No puede utilizar este objeto sin cerrar previamente."));
        // Copying is refused while the document is open; the same call succeeds once it has been
        // closed.
        EXPECT_FALSE(fic.booCopiar(dir.filePath(QStringLiteral("c.xml"))));
        // A null collection counts as nothing to write, not as an error.
        EXPECT_TRUE(fic.booEscribirColeccion(nullptr));
        EXPECT_TRUE(fic.booCerrar());
        // Closing an already closed document is harmless and answers true again.
        EXPECT_TRUE(fic.booCerrar());
        EXPECT_TRUE(xmllintAcepta(temporal));
        ASSERT_TRUE(fic.booCopiar(dir.filePath(QStringLiteral("c.xml"))));
    }
    // The temporary file went away with its object, while the copy made earlier stays and is still
    // complete XML.
    EXPECT_FALSE(QFileInfo::exists(temporal));
    EXPECT_TRUE(xmllintAcepta(dir.filePath(QStringLiteral("c.xml"))));
}

// A document that is refused, or that one of the completing steps cannot
// finish, is not written: an older file at its name stays whole, nothing
// is left beside it, and the step's own box is the one box shown.
TEST(FicFC_XML, UnDocumentoQueNoSeCompletaDejaElFicheroAnterior) {
    // Each case damages a different step. The function preparar may be empty; when it is set, it
    // runs before booCrear and can change both the document object and its header.
    struct Caso {
        const char* nombre;
        std::function<void(clsFicFC_XML&, vb::CollectionRef&)> preparar;
        QStringList lineas;
        QString caja;  // "<title>|<text>" ("" title: the component's own); %1: the file
    };
    const QString pagina01 = QStringLiteral("   <PAGINA NUM='01'>"), fin = QStringLiteral("   </PAGINA>");
    // In order, the cases fail while a line is written, while list data is inserted, while
    // repeated pages are removed and while the header is read. In the expected text the control
    // character shows as '?', so the value A, code 1, B is reported as 'A?B' with position 2.
    const std::vector<Caso> casos{
        {"a value XML cannot carry",
         {},
         {pagina01, QStringLiteral("A\x01"
                                   "B"),
          fin},
         QStringLiteral("booEscribirRegistro|El valor 'A?B' lleva en la posición 2 un carácter (código 1) que no "
                        "puede ir en un fichero XML.")},
        {"a list without its data",
         [](clsFicFC_XML& f, vb::CollectionRef&) {
             // Registers a list other than the one the bookmark names, so the search for 'NADA'
             // finds no data.
             f.objInfoListasXML()->booAgregarDatosLista(QStringLiteral("OTRA"), vb::Collection::create(), 0);
         },
         {pagina01, QStringLiteral(">>>LIST-BOOKMARK<<<NADA"), fin},
         QStringLiteral("booGenerarDatosListas|Proceso de generación del formato de transmisión común.\r\n\r\n"
                        "No se encontró la información asociada a la lista 'NADA'.")},
        {"a line too long for the repeated-page pass",
         {},
         {pagina01, QString(2 * internos::MaxLinea, u'x'), fin},
         QStringLiteral("booEliminarSegundasPaginasTFI|Línea demasiado larga en '%1'.")},
        {"a header without its XML object",
         [](clsFicFC_XML&, vb::CollectionRef& valores) { valores->Remove(QStringLiteral("XML")); },
         {pagina01, fin},
         QStringLiteral("|No se encuentra el objeto 'XML' en la colección Objeto/Propiedad.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        const QString ruta = dir.filePath(QStringLiteral("X.XML"));
        // Yesterday's document, which must survive byte for byte. Its full length is compared
        // later, so truncating or partly overwriting it would be noticed.
        const QByteArray ayer = QByteArray("<ENVIO>el documento de ayer</ENVIO>\r\n").repeated(20);
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ayer);
        }
        {
            clsFicFC_XML fic;
            auto valores = valoresCabecera(QStringLiteral("73"));
            if (c.preparar) c.preparar(fic, valores);
            ASSERT_TRUE(fic.booCrear(ruta, valores));
            // The results are ignored on purpose of the table: the first case is already refused
            // here and the others only later, but booCerrar has to answer false for each of them.
            for (const QString& l : c.lineas) fic.booEscribirRegistro(l);
            EXPECT_FALSE(fic.booCerrar());
            EXPECT_FALSE(fic.booAbierto());
        }
        // Compares the whole list of boxes, so a second message fails the test as much as a wrong
        // one. The %1 is replaced by the path, which changes on every run.
        EXPECT_EQ(sink.summary(), QStringList{QString(c.caja).replace(QStringLiteral("%1"), ruta)});
        EXPECT_EQ(testsupport::readAll(ruta), ayer);
        // Hidden and system entries are included, so a working file left under any name would show
        // up. The object is already destroyed by now, so whatever its destructor cleans up is
        // gone.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("X.XML")});
    }
}

// A whole run: pages with plain boxes, an ordinary list, a TFI list, a
// reinvestment origin, an annex page and a repeated page 25, closed into the
// finished document, compared with the golden file and checked by xmllint.
TEST(FicFC_XML, DocumentoCompletoComoElDeReferencia) {
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    ProcesadorXML pi;
    // Marks this page as an annex, in capitals as the lookup requires.
    pi.anexos << QStringLiteral("Q73AN");
    clsFicFC_XML fic;
    // The database tells which list boxes are totals, and it has to be set before closing, when
    // the lists are written out.
    fic.setStrBD(totalesBD(dir.path()));
    // Fixes the clock of the generator. With the real time the document would differ on each run
    // and could not be compared with a stored file.
    fic.objGeneradorFtoComun()->setAhora(QDateTime(QDate(2012, 1, 31), QTime(9, 5, 7)));
    const QString ruta = dir.filePath(QStringLiteral("Q73.XML"));
    ASSERT_TRUE(fic.booCrear(ruta, valoresCabecera(QStringLiteral("73"))));

    // Writes a page in the order the format needs: the opening PAG record, its boxes, the closing
    // PAG record (the argument true), and then the gathered lines go to the document in one go. An
    // ASSERT inside a lambda leaves only the lambda, so it has to return void.
    auto escribirPagina = [&](const QString& id, const QString& identificativo, const std::vector<Campo>& campos) {
        vb::Collection items;
        auto pag = pagina(id, identificativo);
        ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("PAG"), items, *pag, nullptr, false, fic));
        // y grows before each box is built, so the first one stands at 1250, the next at 1500, and
        // so on.
        int y = 1000;
        for (const Campo& c : campos)
            ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("CAM"), items, *pag,
                                                            campo(c, 500, y += 250).get(), false, fic));
        ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("PAG"), items, *pag, nullptr, true, fic));
        ASSERT_TRUE(fic.booEscribirColeccion(&items));
    };
    const QString TFI = QStringLiteral("TFI"), S = QStringLiteral("S");
    // Covers the kinds of box in one page: text to escape, an amount, a date, a box numbered 0,
    // the reinvestment origin 1815, an ordinary list (L1), a TFI list (T1) in which two rows share
    // an entity but not the second text, and a list marked NO_AGRUPAR (L2).
    escribirPagina(QStringLiteral("01"), QStringLiteral("Q7301"),
                   {{QStringLiteral("101"), QStringLiteral("0"), QStringLiteral("TX"), QStringLiteral("Bar & <Grill> 'O'")},
                    {QStringLiteral("102"), QStringLiteral("0"), QStringLiteral("IM"), QStringLiteral("1.234,56")},
                    {QStringLiteral("103"), QStringLiteral("0"), QStringLiteral("FE"), QStringLiteral("05/03/2011")},
                    {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("TX"), QStringLiteral("sin casilla")},
                    {QStringLiteral("1815"), QStringLiteral("1"), QStringLiteral("N0"), QStringLiteral("7")},
                    {QStringLiteral("3576"), QStringLiteral("0"), QStringLiteral("TX"), QStringLiteral("x1")},
                    {QStringLiteral("500"), QStringLiteral("3"), QStringLiteral("N0"), QStringLiteral("10"), QStringLiteral("L1"), S},
                    {QStringLiteral("500"), QStringLiteral("4"), QStringLiteral("N0"), QStringLiteral("20"), QStringLiteral("L1"), S},
                    {QStringLiteral("4170"), QStringLiteral("1"), QStringLiteral("TX"), QStringLiteral("ENTIDAD A"), QStringLiteral("T1"), S, TFI},
                    {QStringLiteral("4174"), QStringLiteral("1"), QStringLiteral("TX"), QStringLiteral("ADMIN X"), QStringLiteral("T1"), S, TFI},
                    {QStringLiteral("4170"), QStringLiteral("2"), QStringLiteral("TX"), QStringLiteral("ENTIDAD A"), QStringLiteral("T1"), S, TFI},
                    {QStringLiteral("4174"), QStringLiteral("2"), QStringLiteral("TX"), QStringLiteral("ADMIN Y"), QStringLiteral("T1"), S, TFI},
                    {QStringLiteral("600"), QStringLiteral("1"), QStringLiteral("N0"), QStringLiteral("9"), QStringLiteral("L2"), QString(), QStringLiteral("NO_AGRUPAR")}});
    // An annex page: no lines of its own, its list box goes to the list.
    escribirPagina(QStringLiteral("01"), QStringLiteral("Q73AN"),
                   {{QStringLiteral("104"), QStringLiteral("0"), QStringLiteral("TX"), QStringLiteral("anexo")},
                    {QStringLiteral("500"), QStringLiteral("1"), QStringLiteral("N0"), QStringLiteral("30"), QStringLiteral("L1"), S}});
    escribirPagina(QStringLiteral("25"), QStringLiteral("Q7325"),
                   {{QStringLiteral("1821"), QStringLiteral("1"), QStringLiteral("N0"), QStringLiteral("5")}});
    // The same page number again with another value, 6 instead of 5, so the golden file shows what
    // happens to a repeated page 25.
    escribirPagina(QStringLiteral("25"), QStringLiteral("Q7325"),
                   {{QStringLiteral("1821"), QStringLiteral("1"), QStringLiteral("N0"), QStringLiteral("6")}});
    // Page 250 begins with the same digits as page 25 and must not be mistaken for one more
    // repetition of it.
    escribirPagina(QStringLiteral("250"), QStringLiteral("Q73250"),
                   {{QStringLiteral("1815"), QStringLiteral("1"), QStringLiteral("N0"), QStringLiteral("8")}});
    ASSERT_TRUE(fic.booCerrar()) << sink.summary().join(u'\n').toStdString();
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();

    const QByteArray obtenido = testsupport::readAll(ruta);
    // TDQ_TEST_DATA_DIR has to be defined by the build as a string literal, since it is joined to
    // the file name at compile time.
    const QString referencia = QStringLiteral(TDQ_TEST_DATA_DIR "/formato_comun.xml");
    // With the variable set, whatever its value, this run's output replaces the golden file, and
    // the comparison below then passes whatever was written. It is meant for deliberate changes of
    // format, not for normal runs.
    if (qEnvironmentVariableIsSet("TDQ_REGENERAR_REFERENCIAS")) {
        QFile f(referencia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obtenido);
    }
    ASSERT_TRUE(QFileInfo::exists(referencia))
        << "no golden file: run with TDQ_REGENERAR_REFERENCIAS=1, check it by hand and add it";
    // Both sides are decoded as Latin-1, which maps every byte to one character, so no difference
    // is lost in the conversion.
    EXPECT_EQ(QString::fromLatin1(obtenido), QString::fromLatin1(testsupport::readAll(referencia)));
    EXPECT_TRUE(xmllintAcepta(ruta));
}

// Model 220 leaves a barcode page of 20 items or fewer out of the XML file;
// a longer one, another page and another model keep it. A page's items are
// its opening and closing lines, eight lines per box and one bookmark line
// per list it opens.
TEST(FicFC_XML, PaginaDeBarrasCortaDelModelo220NoSeEscribe) {
    // The number of lists is given apart from the number of plain boxes because a box in a list
    // adds no lines of its own to the page, just the bookmark of its list.
    struct Caso {
        const char* modelo;
        const char* especial;
        int casillas;
        int listas;
        bool escrita;
    };
    // The first case has 2 + 2 x 8 + 2 = 20 items and is left out; one more list makes 21 and the
    // page is kept. The third has 2 + 8 = 10. The mark must be exactly "BARRA", since "barra"
    // keeps the page, and model 73 ignores it even at 20 items.
    const Caso casos[] = {{"220", "BARRA", 2, 2, false}, {"220", "BARRA", 2, 3, true}, {"220", "BARRA", 1, 0, false},
                          {"220", "barra", 1, 0, true},  {"220", "", 2, 2, true},      {"73", "BARRA", 2, 2, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " '" + c.especial + "' " + std::to_string(c.casillas) + " boxes, " +
                     std::to_string(c.listas) + " lists");
        QTemporaryDir dir;
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        ProcesadorXML pi;
        clsFicFC_XML fic;
        fic.setStrBD(totalesBD(dir.path()));
        const QString ruta = dir.filePath(QStringLiteral("X.XML"));
        ASSERT_TRUE(fic.booCrear(ruta, valoresCabecera(QString::fromLatin1(c.modelo))));
        auto props = pagina(QStringLiteral("01"), QStringLiteral("Q7301"));
        B_FUN_IMAGEN::strPropiedadObjeto(*props, QStringLiteral("ESPECIAL"), QString::fromLatin1(c.especial));
        auto campos = vb::Collection::create();
        int y = 1000;
        for (int i = 0; i < c.casillas; ++i)
            campos->Add(campo({QString::number(101 + i), QStringLiteral("0"), QStringLiteral("TX"), QStringLiteral("v")},
                              500, y += 250));
        // Each list gets a name of its own, L1, L2 and so on. Under a shared name the boxes would
        // fall into one list and leave a single bookmark.
        for (int i = 1; i <= c.listas; ++i)
            campos->Add(campo({QStringLiteral("500"), QStringLiteral("1"), QStringLiteral("N0"), QStringLiteral("7"),
                               QStringLiteral("L%1").arg(i), QStringLiteral("S")},
                              500, y += 250));
        // A page as booAgregarPagina takes it: its properties and its fields, each under a fixed
        // name.
        vb::Collection pag;
        pag.Add(props, QStringLiteral("PROPIEDADES"));
        pag.Add(campos, QStringLiteral("CAMPOS"));
        // The print output goes to memory and is not looked at; this test is about the XML
        // document that the same call fills.
        QBuffer impresion;
        ASSERT_TRUE(impresion.open(QIODevice::WriteOnly));
        ASSERT_TRUE(B_FUN_IMAGEN::booAgregarPagina(&impresion, pag, &fic, &pi));
        ASSERT_TRUE(fic.booCerrar()) << sink.summary().join(u'\n').toStdString();
        const QString texto = QString::fromLatin1(testsupport::readAll(ruta));
        EXPECT_EQ(texto.count(QStringLiteral("<PAGINA NUM=")), c.escrita ? 1 : 0) << texto.toStdString();
        // Only the plain boxes hold "v", since the list boxes hold 7, so the count reveals whether
        // the boxes of the page itself were written.
        EXPECT_EQ(texto.count(QStringLiteral("<VALOR>v</VALOR>")), c.escrita ? c.casillas : 0);
        EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    }
}

// The print engine's file mode writes the XML file beside the print file
// when its caller names one; an annex page adds nothing to it.
TEST(FicFC_XML, ElModoFicheroEscribeElFicheroXML) {
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    const QString wmf = dir.filePath(QStringLiteral("_WMF"));
    QDir().mkpath(wmf);
    for (const char* n : {"P1.SVG", "PA.SVG"}) {
        QFile f(wmf + u'/' + QString::fromLatin1(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An empty A4 drawing, 210 by 297 mm, with one viewBox unit per millimetre.
        f.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\"/>");
    }
    // Page P1 places two fields, which the master table links to box 101 of type TX and box 102 of
    // type IM. Page PA differs by its 'A' mark, which makes it an annex, and it repeats the first
    // field.
    auto db = testsupport::crearDefiniciones(dir.path(), QStringLiteral(R"SQL(
INSERT INTO MI_DEFIMP_DOCUMENTOS VALUES ('TST','Prueba','Proba','');
INSERT INTO MI_DEFIMP_PAGINAS VALUES
 ('TST','P1',1,'Primera','Lehena','p1.svg','p1.svg','01','01','V','','','S','',''),
 ('TST','PA',2,'Anexo','Eranskina','pa.svg','pa.svg','02','02','V','A','','S','','');
INSERT INTO [PARTIDAS MAESTRO] VALUES (1,101,'TX'),(2,102,'IM');
INSERT INTO MI_DEFIMP_CAMPOS (ID_DOCUMENTO,ID_PAGINA,PX,PY,CONTADORPARTIDA,NUM,TIPO,ALINEACION,VITAL,TABLA,TAG,LST_ID,LST_TIPO)
 VALUES ('TST','P1',1500,2500,1,30,'T','I','S','','','',''), ('TST','P1',1500,4000,2,12,'I','D','S','','','',''),
        ('TST','PA',1500,2500,1,30,'T','I','S','','','','');
)SQL"));
    auto pi = std::make_shared<ClsProcesadorImpresion>();
    ASSERT_TRUE(pi->booIniciar(db, QStringLiteral("C"), QStringLiteral("TST"), wmf, QStringLiteral("KZMQ7311"), 1, 0, 0,
                               QStringLiteral("MI_DEFIMP_DOCUMENTOS"), QStringLiteral("MI_DEFIMP_PAGINAS"),
                               QStringLiteral("MI_DEFIMP_CAMPOS"), QStringLiteral("MI_DEFIMP_LISTAS"),
                               QStringLiteral("MI_MENSAJES_PROIMP")));
    const QString xml = dir.filePath(QStringLiteral("Q73.XML"));
    // The file mode hands back a separate processor. Pages are printed through copia, while pi
    // remains the one that has to clean up the temporary folders at the end.
    auto copia = pi->objProcesadorImpresion_ModoFichero(QStringLiteral("I"), QStringLiteral("REF"), false, xml,
                                                        valoresCabecera(QStringLiteral("73")));
    ASSERT_TRUE(copia);
    EXPECT_TRUE(copia->booModoGeneracionFicXML());
    for (const char* pagina : {"P1", "PA"}) {
        // The keys K_1 and K_2 match the counters 1 and 2 of the field definitions. The same data
        // is given to both pages, so a box from the annex would show up as a repeated value.
        auto datos = vb::Collection::create();
        datos->Add(QStringLiteral("A & B <c>"), QStringLiteral("K_1"));
        datos->Add(QStringLiteral("1.234,56"), QStringLiteral("K_2"));
        bool impresa = false;
        copia->ImprimirPagina(datos, QString::fromLatin1(pagina), QString(), true, nullptr, impresa);
        EXPECT_TRUE(impresa) << pagina;
    }
    // Finishes the document. The checks below read the files from disk, so they have to come after
    // it.
    copia->FinalizarDocumento();
    EXPECT_TRUE(QFileInfo::exists(copia->strFicheroDOC()));
    EXPECT_TRUE(xmllintAcepta(xml));
    const QString texto = QString::fromLatin1(testsupport::readAll(xml));
    // Two pages were printed but only P1 has an element here.
    EXPECT_EQ(texto.count(QStringLiteral("<PAGINA NUM=")), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("<VALOR>A &amp; B &lt;c&gt;</VALOR>")));
    // The amount "1.234,56" with its separators removed, as for any IM box.
    EXPECT_TRUE(texto.contains(QStringLiteral("<VALOR>123456</VALOR>")));
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    pi->DestruirCarpetasTemporales();
}

// A value that XML cannot carry (a control character) is refused with a
// message naming it: closing answers False and no finished document is
// written, whether the value comes from a box or from the header.
TEST(FicFC_XML, ValorQueXMLNoAdmiteRechazaElDocumento) {
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    ProcesadorXML pi;
    {
        clsFicFC_XML fic;
        const QString ruta = dir.filePath(QStringLiteral("caja.xml"));
        ASSERT_TRUE(fic.booCrear(ruta, valoresCabecera(QStringLiteral("73"))));
        vb::Collection items;
        auto pag = pagina(QStringLiteral("01"), QStringLiteral("Q7301"));
        ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("PAG"), items, *pag, nullptr,
                                                        false, fic));
        const Campo bueno{QStringLiteral("101"), QStringLiteral("0"), QStringLiteral("TX"),
                          QStringLiteral("BIEN")};
        // The literal is cut in two because B is also a hexadecimal digit: written together, \x01B
        // would be read as one single character.
        const Campo malo{QStringLiteral("102"), QStringLiteral("0"), QStringLiteral("TX"),
                         QStringLiteral("A\x01"
                                        "B")};
        ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("CAM"), items, *pag,
                                                        campo(bueno).get(), false, fic));
        EXPECT_FALSE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("CAM"), items, *pag,
                                                         campo(malo).get(), false, fic));
        EXPECT_EQ(sink.count(), 1);
        EXPECT_TRUE(sink.last().text.contains(QStringLiteral("'A?B'"))) << sink.last().text.toStdString();
        EXPECT_TRUE(sink.last().text.contains(QStringLiteral("(código 1)")))
            << sink.last().text.toStdString();
        // The lines gathered before the refusal can still be written without error, so it is the
        // closing that has to turn the document down.
        EXPECT_TRUE(fic.booEscribirColeccion(&items));
        EXPECT_FALSE(fic.booCerrar());
        const QByteArray escrito = testsupport::readAll(ruta);
        EXPECT_FALSE(escrito.contains("<ENVIO>"));
        EXPECT_FALSE(escrito.contains('\x01'));
    }
    {
        // The sink is shared by both halves of the test, so it is emptied to count the header's
        // message alone.
        sink.clear();
        clsFicFC_XML fic;
        const QString ruta = dir.filePath(QStringLiteral("cabecera.xml"));
        auto valores = valoresCabecera(QStringLiteral("73"));
        valores->Sub(QStringLiteral("CABECERA"))->Item(QStringLiteral("NOMBRE_ENT")) =
            QStringLiteral("ENTIDAD\x1f");
        // Creating the document accepts the header as it is; the bad value comes to light when
        // closing, as the header is written.
        ASSERT_TRUE(fic.booCrear(ruta, valores));
        EXPECT_FALSE(fic.booCerrar());
        EXPECT_EQ(sink.count(), 1) << sink.summary().join(u'\n').toStdString();
        EXPECT_TRUE(sink.last().text.contains(QStringLiteral("'ENTIDAD?'")))
            << sink.last().text.toStdString();
        EXPECT_FALSE(testsupport::readAll(ruta).contains("<ENVIO>"));
    }
}

// Model 220 takes the box number of boxes 2850 and 2851 from their tag and
// keeps box 13 on page 01 only; other models write the boxes as numbered.
TEST(FicFC_XML, CasillasDelModelo220SegunSuEtiquetaYSuPagina) {
    struct Caso {
        const char* modelo;
        const char* pagina;
        const char* numero;
        const char* tag;
        const char* codigo;  // nullptr: no box is written
    };
    // A tag of "0" means there is none, so 2850 keeps its number. The tag is applied before the
    // page rule: on page 02, box 2850 with tag 13 becomes box 13 and is then dropped, while box
    // 2851 with tag 13 on page 01 is kept. Box 2849 ignores its tag, and so do P58 and 73 for 2850
    // and 2851.
    const Caso casos[] = {
        {"220", "02", "2850", "7", "7"},      {"220", "02", "2851", "12", "12"},  {"220", "02", "2850", "0", "2850"},
        {"220", "02", "2849", "7", "2849"},   {"220", "02", "13", "0", nullptr},  {"220", "01", "13", "0", "13"},
        {"220", "02", "2850", "13", nullptr}, {"220", "01", "2851", "13", "13"},  {"P58", "02", "2850", "7", "2850"},
        {"P58", "02", "13", "0", "13"},       {"73", "02", "2851", "7", "2851"},  {"73", "02", "13", "0", "13"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " page " + c.pagina + " box " + c.numero + " tag " + c.tag);
        QTemporaryDir dir;
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        ProcesadorXML pi;
        clsFicFC_XML fic;
        ASSERT_TRUE(fic.booCrear(dir.filePath(QStringLiteral("X.XML")), valoresCabecera(QString::fromLatin1(c.modelo))));
        auto props = pagina(QString::fromLatin1(c.pagina), QStringLiteral("Q73") + QString::fromLatin1(c.pagina));
        Campo datos{QString::fromLatin1(c.numero), QStringLiteral("0"), QStringLiteral("TX"), QStringLiteral("v")};
        datos.tag = QString::fromLatin1(c.tag);
        vb::Collection items;
        // Leaving a box out is not a failure: the call answers true and simply adds no lines.
        ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("CAM"), items, *props, campo(datos).get(),
                                                        false, fic));
        if (!c.codigo) {
            EXPECT_EQ(items.Count(), 0);
        } else {
            // The first line opens the box and the second holds its code, which is the one under
            // test.
            ASSERT_GE(items.Count(), 2);
            EXPECT_EQ(items.Text(2), QStringLiteral("      <CODIGO>") + QString::fromLatin1(c.codigo) +
                                         QStringLiteral("</CODIGO>"));
        }
        EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    }
}

// The document is declared ISO-8859-1: a character that this charset lacks
// (the euro sign, typographic quotes, letters of other alphabets) travels as
// a character reference, so that an XML reader gets back the very value.
TEST(FicFC_XML, LosCaracteresFueraDeLatin1SeLeenIgual) {
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    ProcesadorXML pi;
    clsFicFC_XML fic;
    fic.setStrBD(totalesBD(dir.path()));
    // Mixes characters outside Latin-1 with one inside it (U+00D1) and with markup. U+1F600 takes
    // two UTF-16 units in a QString, yet it has to come out as one reference; a reference for each
    // half would not be valid XML.
    const QString nombre = QStringLiteral("Bar d\u2019Or \u20AC \u0152uvre \u017D \u03A9 \U0001F600 \u00D1 & <x>");
    // U+00FF is the last character that Latin-1 can hold. U+0080 also has a byte there, but it is
    // a control code that many readers take for the Windows-1252 euro sign, so the byte check
    // below expects it not to be written raw.
    const QString valor = QStringLiteral("Caf\u00E9 \u201Cd\u2019Or\u201D \u20AC \u0142 \u00FF \u0080");
    auto cabecera = valoresCabecera(QStringLiteral("73"));
    cabecera->Sub(QStringLiteral("CABECERA"))->Item(QStringLiteral("NOMBRE_ENT")) = nombre;
    const QString ruta = dir.filePath(QStringLiteral("Q73.XML"));
    ASSERT_TRUE(fic.booCrear(ruta, cabecera));
    vb::Collection items;
    auto pag = pagina(QStringLiteral("01"), QStringLiteral("Q7301"));
    ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("PAG"), items, *pag, nullptr, false, fic));
    ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(
        &pi, QStringLiteral("CAM"), items, *pag,
        campo({QStringLiteral("101"), QStringLiteral("0"), QStringLiteral("TX"), valor}).get(), false, fic));
    // The same value again through a list, because list boxes reach the file by another path: they
    // are stored apart and inserted when the document is closed.
    ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(
        &pi, QStringLiteral("CAM"), items, *pag,
        campo({QStringLiteral("500"), QStringLiteral("1"), QStringLiteral("TX"), valor, QStringLiteral("L1"),
               QStringLiteral("S")})
            .get(),
        false, fic));
    ASSERT_TRUE(B_FUN_IMAGEN::booGenerarRegistroXML(&pi, QStringLiteral("PAG"), items, *pag, nullptr, true, fic));
    ASSERT_TRUE(fic.booEscribirColeccion(&items));
    ASSERT_TRUE(fic.booCerrar()) << sink.summary().join(u'\n').toStdString();
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    EXPECT_TRUE(xmllintAcepta(ruta));
    // Every byte of the file is one the declared charset reads as the program wrote it.
    const QByteArray bytes = testsupport::readAll(ruta);
    // Rejects raw bytes from 0x7F to 0x9F. The cast to uchar is needed because char may be signed,
    // and such bytes would then compare as negative numbers.
    for (char b : bytes) EXPECT_FALSE(uchar(b) >= 0x7F && uchar(b) < 0xA0) << int(uchar(b));

    // What an XML reader gets: the header value and the two box values.
    QProcess p;
    // Needs python3 on the path. The script prints the header name and then each VALOR in document
    // order, one per line in UTF-8. No value contains a line break, so splitting the output gives
    // the three texts back.
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,xml.etree.ElementTree as E\n"
                            "r=E.parse(sys.argv[1]).getroot()\n"
                            "t=[r.find('.//NOMD').text]+[v.text for v in r.iter('VALOR')]\n"
                            "sys.stdout.buffer.write('\\n'.join(t).encode('utf-8'))\n"),
             ruta});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'), (QStringList{nombre, valor, valor}));
}

// The model is the header's CABECERA:MODELO: without it the generator says
// which object or property is missing and gives no model.
TEST(GeneradorFtoComun, ElModeloSinCabeceraAvisaYQuedaVacio) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    clsGeneradorFtoComun sinValores;
    // Asking for the model without any header values gives an empty text and one message that
    // names the missing object.
    EXPECT_EQ(sinValores.strModelo(), QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra el objeto 'CABECERA' en la colección Objeto/Propiedad."));

    clsGeneradorFtoComun sinModelo;
    auto valores = valoresCabecera(QStringLiteral("P58"));
    // The header is there this time but lacks one property, so the message has to name both the
    // property and its object.
    valores->Sub(QStringLiteral("CABECERA"))->Remove(QStringLiteral("MODELO"));
    sinModelo.setColValoresObjetoPropiedad(valores);
    EXPECT_EQ(sinModelo.strModelo(), QString());
    // The sink is not cleared between the steps, so the counts add up: one message from the first
    // generator and one from the second.
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra la propiedad 'MODELO' del objeto 'CABECERA' en la "
                                                "colección Objeto/Propiedad."));

    clsGeneradorFtoComun conModelo;
    conModelo.setColValoresObjetoPropiedad(valoresCabecera(QStringLiteral("P58")));
    EXPECT_EQ(conModelo.strModelo(), QStringLiteral("P58"));
    // Still two: a complete header gives the model without showing anything.
    EXPECT_EQ(sink.count(), 2);
}
