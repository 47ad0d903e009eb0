// One page and what overflows it: rows dealt over copies of the page or over
// an annex page of the list's own, detail items with their annex pages,
// listings, and the capacity of a list.
#include <QCoreApplication>

#include "Fixture.h"
#include "LectorFicheroImpresion.h"
#include "engine/clsListaImpresion.h"
#include "engine/clsPaginaImpresion.h"

using namespace printengine;
using fixture::leerPaginas;

namespace {

// PL: a simple list LS of 5 lines in 2 sublists (capacity 10), no annex page
// of its own unless a test names PX. PD: a detail list LD (5 lines, 2
// sublists) whose items continue on PDA (20 lines per page); PDA shows the
// item's total 51 in a field of its own. PG: a listing page.
const char* kAnexos = R"SQL(
INSERT INTO MI_DEFIMP_PAGINAS VALUES
 ('TST','PL',6,'Lista','Zerrenda','pl.svg','pl.svg','06','','','','','N','',''),
 ('TST','PX',7,'Anexo lista','Zerrenda eranskina','px.svg','px.svg','07','','','A','','N','',''),
 ('TST','PD',8,'Detalle','Xehetasuna','pd.svg','pd.svg','08','','','','','N','',''),
 ('TST','PDA',9,'Detalle anexo','Xehetasun eranskina','pda.svg','pda.svg','09','','','A','','N','',''),
 ('TST','PG',10,'Listado','Zerrenda','pg.svg','pg.svg','10','','','','','S','','');
INSERT INTO [PARTIDAS MAESTRO] VALUES (40,140,'TX'),(41,141,'IM'),(42,142,'TX'),(50,150,'TX'),(51,151,'IM'),
 (52,152,'TX'),(60,160,'TX'),(61,161,'TX');
INSERT INTO MI_DEFIMP_CAMPOS (ID_DOCUMENTO,ID_PAGINA,PX,PY,CONTADORPARTIDA,NUM,TIPO,ALINEACION,VITAL,TABLA,TAG,LST_ID,LST_TIPO)
 VALUES
 ('TST','PL',1000,3000,40,6,'T','I','','','','LS','DETALLE'),
 ('TST','PL',3000,6000,41,6,'I','D','','','','LS','TOTAL'),
 ('TST','PL',1000,3000,42,6,'T','I','','','','LT','DETALLE'),
 ('TST','PD',1000,2000,50,6,'T','I','','','','LD','DETALLE'),
 ('TST','PD',3000,3500,51,6,'I','D','','','','LD','TOTAL'),
 ('TST','PD',5000,500,52,6,'T','I','S','','','',''),
 ('TST','PDA',3000,9000,51,6,'I','D','','','','',''),
 ('TST','PG',500,500,60,6,'T','I','S','','','',''),
 ('TST','PG',500,2000,61,6,'T','I','','S','','','');
INSERT INTO MI_DEFIMP_LISTAS VALUES
 ('TST','PL','LS',0,5,200,'F','',0,0,0,1,1500,'SIMPLE',''),
 ('TST','PD','LD',0,5,200,'F','PDA',800,1000,20,1,2000,'DETALLE','');
)SQL";

// Base for the annex tests, which share one cycle: `preparar` loads the definitions and opens the
// processor `copia` that writes to a file, the test prints through `copia`, and `terminar` closes
// the file and returns its pages. Tests that loop over cases call `preparar` again each time,
// which replaces `db`, `pi` and `copia`, so no printed page carries over from one case to the
// next.
class Anexos : public fixture::Base {
protected:
    // Runs `extra` after `kAnexos`, so a test can UPDATE the rows inserted there. When the set-up
    // fails it returns before `copia` is assigned, which is why the tests wrap the call in
    // ASSERT_TRUE.
    bool preparar(const QString& extra = QString()) {
        if (!iniciar(QString::fromUtf8(kAnexos) + extra)) return false;
        // `copia` is obtained from `pi` and works on the same page definitions: what a test
        // changes through `pi`, such as removing a page, takes effect when `copia` prints.
        copia = pi->objProcesadorImpresion_ModoFichero(QStringLiteral("A"), QStringLiteral("R"), true,
                                                       QString(), nullptr);
        return bool(copia);
    }
    // The order matters: the document is finalized before its file is read, and the file is read
    // before the temporary folders are removed. The pages are returned by value, so they stay
    // usable afterwards.
    std::vector<fixture::PaginaLeida> terminar() {
        copia->FinalizarDocumento();
        auto r = leerPaginas(copia->strFicheroDOC());
        pi->DestruirCarpetasTemporales();
        return r;
    }
    std::shared_ptr<ClsProcesadorImpresion> copia;
};

// Builds a row of one value. `Add` takes the value first and the key second; the keys have the
// form K_ plus the counter of the field that prints the value, so K_40 feeds field 40.
vb::CollectionRef fila(const QString& clave, const QString& valor) {
    auto c = vb::Collection::create();
    c->Add(valor, clave);
    return c;
}

// Builds what one simple list, or one item of a detail list, expects: DATOS with rows numbered
// from 1 and TOTALES with a single row. With `filas` at 0 DATOS is present but empty, which is
// valid input and not the same as a missing collection.
vb::CollectionRef simple(const QString& clave, int filas, const QString& claveTotal) {
    auto datos = vb::Collection::create();
    for (int i = 1; i <= filas; ++i) datos->Add(fila(clave, QString::number(i)));
    auto c = vb::Collection::create();
    c->Add(datos, QStringLiteral("DATOS"));
    c->Add(fila(claveTotal, QStringLiteral("T")), QStringLiteral("TOTALES"));
    return c;
}

// Gives one count per page in printed order, so comparing it with an expected list also checks the
// number of pages.
QList<int> cuentas(const std::vector<fixture::PaginaLeida>& paginas, const QString& contador) {
    QList<int> r;
    for (const auto& p : paginas) r << p.cuenta(contador);
    return r;
}

// LS has no annex page here, so the rows that do not fit go to further copies of PL: 25 rows at 10
// per page give 10, 10 and 5. Exactly 10 rows must not start a second page, and 0 rows print none,
// since PL has no vital field and printing is not forced.
TEST_F(Anexos, RowsContinueOnCopiesOfThePageWithTheirTotals) {
    struct Caso {
        int filas;
        QList<int> porPagina;
    } casos[] = {{25, {10, 10, 5}}, {10, {10}}, {11, {10, 1}}, {0, {}}};
    for (const auto& c : casos) {
        ASSERT_TRUE(preparar());
        auto listas = vb::Collection::create();
        listas->Add(simple(QStringLiteral("K_40"), c.filas, QStringLiteral("K_41")), QStringLiteral("LS"));
        bool impresa = false;
        // The page code is given in lower case on purpose: the lookup has to find PL all the same.
        EXPECT_TRUE(copia->booImprimirPagina_y_Anexos(QStringLiteral("pl"), vb::Collection::create(), listas,
                                                      false, impresa));
        auto paginas = terminar();
        EXPECT_EQ(cuentas(paginas, QStringLiteral("40")), c.porPagina) << c.filas;
        // Each sublist in use prints its own total. A sublist holds 5 rows, so a page with 10 rows
        // has two totals, and one with 5 rows or 1 row has one.
        for (const auto& p : paginas)
            EXPECT_EQ(p.cuenta(QStringLiteral("41")), p.cuenta(QStringLiteral("40")) > 5 ? 2 : 1);
        // With no rows the call still returns true and only `impresa` is false: success and having
        // printed are separate results.
        EXPECT_EQ(impresa, c.filas > 0);
    }
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}

// PL takes the first 10 of the 25 rows, and the other 15 go to PX at 4 lines a page: 4, 4, 4 and
// 3.
TEST_F(Anexos, RowsContinueOnTheListsOwnAnnexPageWithoutTotals) {
    // Gives LS an annex page of its own: PX, where the list starts at 500, 1000 and holds 4 lines.
    ASSERT_TRUE(preparar(QStringLiteral(
        "UPDATE MI_DEFIMP_LISTAS SET ID_PAGINA_ADICIONAL='PX',ADI_PX=500,ADI_PY=1000,ADI_NUM_LINEAS=4 "
        "WHERE ID_LISTA='LS';")));
    auto listas = vb::Collection::create();
    listas->Add(simple(QStringLiteral("K_40"), 25, QStringLiteral("K_41")), QStringLiteral("LS"));
    bool impresa = false;
    // Set on PL alone; the last check expects PX to have taken the number over during printing.
    pi->objPagina(QStringLiteral("PL"))->lngNumBarra = 7;
    EXPECT_TRUE(copia->booImprimirPagina_y_Anexos(QStringLiteral("PL"), vb::Collection::create(), listas,
                                                  false, impresa));
    auto paginas = terminar();
    EXPECT_EQ(fixture::codigos(paginas), (QStringList{"PL", "PX", "PX", "PX", "PX"}));
    EXPECT_EQ(cuentas(paginas, QStringLiteral("40")), (QList<int>{10, 4, 4, 4, 3}));
    // The two totals belong to the two full sublists on PL. The list on PX prints rows only,
    // although field 41 belongs to LS too.
    EXPECT_EQ(cuentas(paginas, QStringLiteral("41")), (QList<int>{2, 0, 0, 0, 0}));
    // The annex page's list starts at its own position.
    EXPECT_EQ(paginas[1].campos[0].px, 500);
    EXPECT_EQ(paginas[1].campos[0].py, 1000);
    EXPECT_EQ(pi->objPagina(QStringLiteral("PX"))->lngNumBarra, 7);
}

// Of the 12 rows 10 fit on PL, so 2 need PX. When PX cannot be found the call has to return false,
// because a true result would hide the loss of those rows.
TEST_F(Anexos, AnOwnAnnexPageThatIsNotDefinedFailsInsteadOfDroppingRows) {
    ASSERT_TRUE(preparar(QStringLiteral(
        "UPDATE MI_DEFIMP_LISTAS SET ID_PAGINA_ADICIONAL='PX',ADI_PX=500,ADI_PY=1000,ADI_NUM_LINEAS=4 "
        "WHERE ID_LISTA='LS';")));
    // The list keeps its additional page; the page itself goes away.
    pi->colPaginas()->Remove(QStringLiteral("PX"));
    auto listas = vb::Collection::create();
    listas->Add(simple(QStringLiteral("K_40"), 12, QStringLiteral("K_41")), QStringLiteral("LS"));
    bool impresa = false;
    EXPECT_FALSE(copia->booImprimirPagina_y_Anexos(QStringLiteral("PL"), vb::Collection::create(), listas,
                                                   false, impresa));
    EXPECT_TRUE(huboCaja(QStringLiteral("No se pudo recuperar la página 'PX'.")));
    // Called for the clean-up only; what reached the file before the failure is left unchecked.
    terminar();
}

// LS continues on PX while LT would continue on copies of PL, so no single sequence of following
// pages suits both. The refusal does not depend on overflow: both lists have just 3 rows and would
// fit on the first page.
TEST_F(Anexos, ListsOfBothKindsOnOnePageAreRefused) {
    ASSERT_TRUE(preparar(QStringLiteral(
        "UPDATE MI_DEFIMP_LISTAS SET ID_PAGINA_ADICIONAL='PX',ADI_PX=500,ADI_PY=1000,ADI_NUM_LINEAS=4 "
        "WHERE ID_LISTA='LS';"
        "INSERT INTO MI_DEFIMP_LISTAS VALUES ('TST','PL','LT',0,5,200,'F','',0,0,0,1,1500,'SIMPLE','');")));
    auto listas = vb::Collection::create();
    listas->Add(simple(QStringLiteral("K_40"), 3, QStringLiteral("K_41")), QStringLiteral("LS"));
    listas->Add(simple(QStringLiteral("K_42"), 3, QStringLiteral("K_41")), QStringLiteral("LT"));
    bool impresa = false;
    EXPECT_FALSE(copia->booImprimirPagina_y_Anexos(QStringLiteral("PL"), vb::Collection::create(), listas,
                                                   false, impresa));
    EXPECT_TRUE(
        huboCaja(QStringLiteral("Los anexos de las listas de la página deben ser, TODOS IGUALES ó TODOS "
                                "DIFERENTES a la primera página.")));
    // An empty file shows that the check comes before the first page is written.
    EXPECT_TRUE(terminar().empty());
}

// Each list defined on the page needs an entry under its code in the data passed. Leaving LS out
// is an error, whereas an LS entry with an empty DATOS is accepted.
TEST_F(Anexos, MissingListDataAndUndefinedPageFail) {
    ASSERT_TRUE(preparar());
    bool impresa = false;
    EXPECT_FALSE(copia->booImprimirPagina_y_Anexos(QStringLiteral("PL"), vb::Collection::create(),
                                                   vb::Collection::create(), false, impresa));
    EXPECT_TRUE(huboCaja(QStringLiteral(
        "No se encontró la colección de datos de la lista 'LS' en la colección p_colDatosImpresionListas")));
    // An unknown page code fails in both print methods, even when printing is forced and no lists
    // are passed.
    EXPECT_FALSE(
        copia->booImprimirPagina(QStringLiteral("NADA"), vb::Collection::create(), nullptr, true, impresa));
    EXPECT_FALSE(copia->booImprimirPagina_y_Anexos(QStringLiteral("NADA"), vb::Collection::create(), nullptr,
                                                   true, impresa));
    EXPECT_TRUE(terminar().empty());
}

// Items of 3, 30 and 2 lines, 2 items per page, 5 lines per item on the
// page and 20 per annex page.
TEST_F(Anexos, DetailItemsOverflowOntoTheirAnnexPagesWithTheirTotals) {
    ASSERT_TRUE(preparar());
    auto elementos = vb::Collection::create();
    // The first page takes the 3 lines of the first item and 5 of the second, which makes 8. The
    // other 25 lines of the second item fill PDA with 20 and 5, and the third item starts a new PD
    // with its 2 lines.
    for (int lineas : {3, 30, 2}) {
        auto datos = vb::Collection::create();
        for (int i = 1; i <= lineas; ++i) datos->Add(fila(QStringLiteral("K_50"), QString::number(i)));
        auto elemento = vb::Collection::create();
        elemento->Add(datos, QStringLiteral("DATOS"));
        elemento->Add(fila(QStringLiteral("K_51"), QStringLiteral("S%1").arg(lineas)),
                      QStringLiteral("TOTALES"));
        // Items are added without a key, so their order in the collection is their print order.
        elementos->Add(elemento);
    }
    auto listas = vb::Collection::create();
    listas->Add(elementos, QStringLiteral("LD"));
    auto maestros = vb::Collection::create();
    maestros->Add(QStringLiteral("M"), QStringLiteral("K_52"));
    // PDA shows field 51 outside any list, so it takes its value from the master data. The item's
    // total has to stand in for ORIG while the annex pages print.
    maestros->Add(QStringLiteral("ORIG"), QStringLiteral("K_51"));
    bool impresa = false;
    EXPECT_TRUE(copia->booImprimirPagina_y_Anexos(QStringLiteral("PD"), maestros, listas, false, impresa))
        << sink.summary().join(u'\n').toStdString();
    // The caller's master data must come back as it was: the old value under K_51 and no keys
    // added.
    EXPECT_EQ(maestros->Text(QStringLiteral("K_51")), QStringLiteral("ORIG"));
    EXPECT_EQ(maestros->Count(), 2);
    auto paginas = terminar();
    // The annex pages come straight after the page where their item began, before the next items.
    EXPECT_EQ(fixture::codigos(paginas), (QStringList{"PD", "PDA", "PDA", "PD"}));
    EXPECT_EQ(cuentas(paginas, QStringLiteral("50")), (QList<int>{8, 20, 5, 2}));
    // Both annex pages carry the total of the whole 30-line item, not of the part they show.
    EXPECT_EQ(paginas[1].valor(QStringLiteral("51")).trimmed(), QStringLiteral("S30"));
    EXPECT_EQ(paginas[2].valor(QStringLiteral("51")).trimmed(), QStringLiteral("S30"));
    // A second call on the same, used-up data fails.
    EXPECT_FALSE(copia->booImprimirPagina_y_Anexos(QStringLiteral("PD"), maestros, listas, false, impresa));
}

// A page whose detail list has no items is not skipped: it goes once to the
// page's own print, whose rules decide (a vital field with a value, printing
// always); with neither it prints nothing.
TEST_F(Anexos, DetailListWithoutItemsStillPrintsItsPageOnce) {
    struct Caso {
        const char* maestro;  // the value of the vital field 52
        bool siempre;
        bool impresa;
    } casos[] = {{"M", false, true}, {"", true, true}, {"", false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("'") + c.maestro + "' " + (c.siempre ? "always" : "when it has content"));
        ASSERT_TRUE(preparar());
        auto listas = vb::Collection::create();
        // The entry for LD exists but holds no items; without the entry the call would fail for
        // missing list data.
        listas->Add(vb::Collection::create(), QStringLiteral("LD"));
        auto maestros = vb::Collection::create();
        // For an empty value the key K_52 is left out altogether instead of being added with an
        // empty text.
        if (*c.maestro) maestros->Add(QString::fromLatin1(c.maestro), QStringLiteral("K_52"));
        // Starts as the opposite of the expected result, so the check fails if the call leaves
        // `impresa` untouched.
        bool impresa = !c.impresa;
        EXPECT_TRUE(
            copia->booImprimirPagina_y_Anexos(QStringLiteral("PD"), maestros, listas, c.siempre, impresa));
        EXPECT_EQ(impresa, c.impresa);
        auto paginas = terminar();
        // An ASSERT, because the next check reads `paginas[0]`.
        ASSERT_EQ(paginas.size(), c.impresa ? 1u : 0u);
        if (*c.maestro) {
            EXPECT_EQ(paginas[0].valor(QStringLiteral("52")).trimmed(), QStringLiteral("M"));
        }
    }
}

// Rows are dealt in order, `maximo` per page: 25 rows at 10 give 10, 10 and 5. Without rows no
// page is printed, even though PG has a vital field, 60, that is given a value.
TEST_F(Anexos, ListingPagesTakeRowsFromTheFront) {
    struct Caso {
        int filas, maximo;
        QList<int> porPagina;
    } casos[] = {{25, 10, {10, 10, 5}}, {3, 15, {3}}, {0, 10, {}}};
    for (const auto& c : casos) {
        ASSERT_TRUE(preparar());
        auto filas = vb::Collection::create();
        for (int i = 1; i <= c.filas; ++i) filas->Add(fila(QStringLiteral("K_61"), QString::number(i)));
        // Kept so the test can check that the application name is the same after a listing printed
        // with its own title.
        const QString titulo = QCoreApplication::applicationName();
        copia->MAC_ImprimirListado(fila(QStringLiteral("K_60"), QStringLiteral("cab")), filas,
                                   QStringLiteral("PG"), c.maximo, QStringLiteral("Listado"), 300);
        EXPECT_EQ(QCoreApplication::applicationName(), titulo);
        // The listing empties the caller's own collection. Code that needs the rows later has to
        // keep a copy.
        EXPECT_EQ(filas->Count(), 0);
        auto paginas = terminar();
        EXPECT_EQ(cuentas(paginas, QStringLiteral("61")), c.porPagina) << c.filas;
        if (!paginas.empty()) {
            EXPECT_EQ(paginas[0].cuenta(QStringLiteral("60")), 1);
            // Field 0 is the heading, and fields 1 and 2 are the first two rows; their distance is
            // the last argument of the call, 300. Both cases that print have at least two rows.
            EXPECT_EQ(paginas[0].campos[2].py - paginas[0].campos[1].py, 300);
        }
    }
}

// Calling the list directly skips the dealing over pages. Rows beyond the capacity are then left
// out with a notice, yet the result is still true.
TEST_F(Anexos, SimpleListPrintsNoMoreThanItsCapacity) {
    ASSERT_TRUE(preparar());
    auto lista = pi->objPagina(QStringLiteral("PL"))->objListaImpresion(QStringLiteral("LS"));
    // The last argument chooses how values find their fields: true matches by key, false by
    // position.
    EXPECT_TRUE(lista->booImprimir(*copia, simple(QStringLiteral("K_40"), 25, QStringLiteral("K_41")), true));
    EXPECT_EQ(
        sink.last().text,
        QStringLiteral("Página: PL\r\nLista: LS\r\nTamaño (núm.elementos): 10\r\nElementos solicitados para "
                       "imprimir: 25\r\nAviso: Solo se imprimirán los 10 primeros elementos."));
    // By position: the element's n-th value for the n-th field.
    auto porPosicion = vb::Collection::create();
    auto datos = vb::Collection::create();
    // The key X matches no field, so this value can only print by its position.
    datos->Add(fila(QStringLiteral("X"), QStringLiteral("p1")));
    porPosicion->Add(datos, QStringLiteral("DATOS"));
    porPosicion->Add(fila(QStringLiteral("Y"), QStringLiteral("t")), QStringLiteral("TOTALES"));
    EXPECT_TRUE(lista->booImprimir(*copia, porPosicion, false));
    // Both collections are missing, and both messages are expected: the check does not stop at the
    // first.
    EXPECT_FALSE(lista->booImprimir(*copia, vb::Collection::create(), true));
    EXPECT_TRUE(huboCaja(
        QStringLiteral("No se pasó la colección 'DATOS' para imprimir la Lista 'LS' de la página 'PL'.")));
    EXPECT_TRUE(huboCaja(
        QStringLiteral("No se pasó la colección 'TOTALES' para imprimir la Lista 'LS' de la página 'PL'.")));
    copia->FinalizarDocumento();
    auto paginas = leerPaginas(copia->strFicheroDOC());
    ASSERT_EQ(paginas.size(), 1u);
    // 10 rows from the first call plus 1 by position. The list itself starts no new page, so both
    // calls print on the same one.
    EXPECT_EQ(paginas[0].cuenta(QStringLiteral("40")), 11);
    // The totals field is the list's second field: by position it finds no
    // second value in a totals row of one value, and prints nothing.
    EXPECT_EQ(paginas[0].cuenta(QStringLiteral("41")), 2);
    pi->DestruirCarpetasTemporales();
}

// The 10 lines asked for equal the capacity of 10, but an item cannot spill into another sublist:
// the first is cut from 7 lines to 5, and the third finds no sublist left.
TEST_F(Anexos, DetailListReportsItemsThatDoNotFit) {
    ASSERT_TRUE(preparar());
    auto lista = pi->objPagina(QStringLiteral("PD"))->objListaImpresion(QStringLiteral("LD"));
    auto entradas = vb::Collection::create();
    for (int lineas : {7, 2, 1})
        entradas->Add(simple(QStringLiteral("K_50"), lineas, QStringLiteral("K_51")));
    EXPECT_TRUE(lista->booImprimir(*copia, entradas, true));
    EXPECT_EQ(
        sink.last().text,
        QStringLiteral("Página: PD\r\nLista: LD\r\nTamaño (núm.elementos): 10\r\nElementos solicitados para "
                       "imprimir: 10\r\nAviso: Solo se imprimirán los 5 primeros elementos de las 2 primeras "
                       "sublistas."));
    copia->FinalizarDocumento();
    auto paginas = leerPaginas(copia->strFicheroDOC());
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].cuenta(QStringLiteral("50")), 7);  // 5 of the first item, 2 of the second
    // One total for each of the two items printed; the dropped item leaves none.
    EXPECT_EQ(paginas[0].cuenta(QStringLiteral("51")), 2);
    pi->DestruirCarpetasTemporales();
}

// With two items per page, 3 and 5 lines share the first page and 2 go to the second. None exceeds
// the 5 lines of a sublist, so no annex page is needed.
TEST_F(Anexos, DetailListWithoutAnnexPagePrintsOnePagePerGroup) {
    ASSERT_TRUE(
        preparar(QStringLiteral("UPDATE MI_DEFIMP_LISTAS SET ID_PAGINA_ADICIONAL='' WHERE ID_LISTA='LD';")));
    auto elementos = vb::Collection::create();
    for (int lineas : {3, 5, 2})
        elementos->Add(simple(QStringLiteral("K_50"), lineas, QStringLiteral("K_51")));
    auto listas = vb::Collection::create();
    listas->Add(elementos, QStringLiteral("LD"));
    auto maestros = vb::Collection::create();
    maestros->Add(QStringLiteral("M"), QStringLiteral("K_52"));
    bool impresa = false;
    EXPECT_TRUE(copia->booImprimirPagina_y_Anexos(QStringLiteral("PD"), maestros, listas, false, impresa))
        << sink.summary().join(u'\n').toStdString();
    auto paginas = terminar();
    EXPECT_EQ(fixture::codigos(paginas), (QStringList{"PD", "PD"}));
    EXPECT_EQ(cuentas(paginas, QStringLiteral("50")), (QList<int>{8, 2}));
}

}  // namespace
