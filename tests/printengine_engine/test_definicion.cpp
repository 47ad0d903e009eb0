// Loading of the print definitions: documents, pages, marks, lists and fields.
#include "Fixture.h"
#include "engine/clsDocumentoImpresion.h"
#include "engine/clsListaImpresion.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/clsCampoImpresion.h"

using namespace printengine;

namespace {

// Adds nothing to the base; it gives these tests their own suite name.
class Definicion : public fixture::Base {};

// Lists page codes in collection order, counting from 1 as the collection does. Every element must
// be a page, since the converted pointer is used unchecked.
QStringList codigos(const vb::CollectionRef& paginas) {
    QStringList r;
    for (int i = 1; i <= paginas->Count(); ++i) r << paginas->Item(i).asObjectOf<clsPaginaImpresion>()->strCodigo;
    return r;
}

// The rows are inserted with P2 before P1, so the expected order comes from the order column. P3
// counts as a normal page although L1 continues on it: the page's own type decides, and only PA
// has an A there.
TEST_F(Definicion, PagesLoadInOrderSplitIntoNormalAndAnnexAndSkipNullRows) {
    ASSERT_TRUE(iniciar()) << sink.summary().join(u'\n').toStdString();
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    EXPECT_EQ(codigos(pi->colPaginas()), (QStringList{"P1", "P2", "PA", "P3"}));
    EXPECT_EQ(codigos(pi->colPaginasNormales()), (QStringList{"P1", "P2", "P3"}));
    EXPECT_EQ(codigos(pi->colPaginasAnexo()), (QStringList{"PA"}));
    // The code is trimmed and matched without regard to case; an unknown code simply gives false.
    EXPECT_TRUE(pi->booEsPaginaAnexo(QStringLiteral(" pa ")));
    EXPECT_FALSE(pi->booEsPaginaAnexo(QStringLiteral("P1")));
    EXPECT_FALSE(pi->booEsPaginaAnexo(QStringLiteral("NADA")));
    EXPECT_EQ(pi->lngNumPaginas(), 4);
    EXPECT_EQ(pi->strCodigoPagina(1), QStringLiteral("P1"));
    // A position past the last page gives an empty text.
    EXPECT_EQ(pi->strCodigoPagina(9), QString());
    EXPECT_EQ(pi->strCodigoAplicacion(), QStringLiteral("KZMQ7311"));
}

// Codes and file names are trimmed and upper-cased, but descriptions are only trimmed at the ends:
// the double space inside "Segunda  hoja" and its lower case letters stay.
TEST_F(Definicion, PageAttributesAreReadTrimmedAndUpperCased) {
    ASSERT_TRUE(iniciar());
    auto p1 = pi->objPagina(QStringLiteral(" p1 "));
    auto p2 = pi->objPagina(QStringLiteral("P2"));
    ASSERT_TRUE(p1 && p2);
    EXPECT_TRUE(p1->booVital);     // "s"
    EXPECT_FALSE(p2->booVital);    // "N"
    EXPECT_EQ(p1->strIdPagFtoComun, QStringLiteral("C1"));
    EXPECT_EQ(p2->strIdPagFtoComun, QStringLiteral("02"));  // from the sheet number
    EXPECT_EQ(p2->lngOrientacion(), 2);
    EXPECT_EQ(p2->strOrientacion, QStringLiteral("H"));
    EXPECT_EQ(p1->lngOrientacion(), 1);
    EXPECT_EQ(p2->strDescripcion, QStringLiteral("Segunda  hoja"));
    EXPECT_EQ(p2->strFichero, QStringLiteral("P2_CAS.SVG"));
    EXPECT_EQ(p2->strPropiedadesGrid(), QStringLiteral("P2\tSegunda  hoja\tP2_CAS.SVG\tN\tT2"));
    EXPECT_EQ(p1->strDocumento, QStringLiteral("TST"));
}

// E and EUS select the Basque columns, and C and CAS the Spanish ones, whatever the case or outer
// spaces. An empty code falls back to Spanish.
TEST_F(Definicion, LanguageCodesSelectTheColumns) {
    struct Caso {
        const char* idioma;
        const char* descripcion;
        const char* fichero;
    } casos[] = {{"E", "Lehena", "P1_EUS.SVG"},    {"eus", "Lehena", "P1_EUS.SVG"},
                 {" EUS ", "Lehena", "P1_EUS.SVG"}, {"C", "Primera", "P1_CAS.SVG"},
                 {"CAS", "Primera", "P1_CAS.SVG"},  {"", "Primera", "P1_CAS.SVG"}};
    for (const auto& c : casos) {
        ASSERT_TRUE(iniciar(QString(), QString::fromUtf8(c.idioma))) << c.idioma;
        auto p1 = pi->objPagina(QStringLiteral("P1"));
        EXPECT_EQ(p1->strDescripcion, QString::fromUtf8(c.descripcion)) << c.idioma;
        EXPECT_EQ(p1->strFichero, QString::fromLatin1(c.fichero)) << c.idioma;
    }
}

// With " tst " the page of OTRO is left out, which leaves 4 pages; the empty code adds it and
// gives 5.
TEST_F(Definicion, DocumentCodeSelectsDocumentsAndEmptyLoadsAll) {
    const QString otro = QStringLiteral(
        "INSERT INTO MI_DEFIMP_DOCUMENTOS VALUES ('OTRO','Otro','Beste','');"
        "INSERT INTO MI_DEFIMP_PAGINAS (ID_DOCUMENTO,ID_PAGINA,ORDEN,DES_CAS,DES_EUS) VALUES ('OTRO','O1',1,'o','o');");
    ASSERT_TRUE(iniciar(otro, QStringLiteral("C"), QStringLiteral(" tst ")));
    EXPECT_EQ(pi->lngNumPaginas(), 4);
    ASSERT_TRUE(iniciar(otro, QStringLiteral("C"), QString()));
    EXPECT_EQ(pi->lngNumPaginas(), 5);
}

// Pages of all loaded documents are found by page code alone, so a code must be unique across
// them. The empty document code is needed here to load both documents together.
TEST_F(Definicion, SamePageCodeInTwoDocumentsFailsTheLoad) {
    const QString otro = QStringLiteral(
        "INSERT INTO MI_DEFIMP_DOCUMENTOS VALUES ('OTRO','Otro','Beste','');"
        "INSERT INTO MI_DEFIMP_PAGINAS (ID_DOCUMENTO,ID_PAGINA,ORDEN,DES_CAS,DES_EUS) VALUES ('OTRO','P1',1,'o','o');");
    EXPECT_FALSE(iniciar(otro, QStringLiteral("C"), QString()));
    EXPECT_TRUE(huboCaja(QStringLiteral("Error en la carga de la definición de los impresos de 'DEFIMP.MDB'.")));
}

// The document decides which marks exist, and the page gives them values. M2 is registered but not
// set on P2, so it reads as empty without a message, while the unregistered M9 is also empty but
// is reported.
TEST_F(Definicion, MarksOfThePageAreRegisteredByTheDocument) {
    ASSERT_TRUE(iniciar());
    auto p2 = pi->objPagina(QStringLiteral("P2"));
    EXPECT_EQ(p2->strMarca(QStringLiteral(" m1 ")), QStringLiteral("X"));
    EXPECT_EQ(p2->strMarca(QStringLiteral("M2")), QString());
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(p2->strMarca(QStringLiteral("M9")), QString());
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra la marca 'M9' en la página 'P2'."));
    // Only the mark's name is normalized here. The value keeps its spaces and case, unlike "m1=x"
    // in the page row, which was loaded as X.
    p2->setStrMarca(QStringLiteral("m2"), QStringLiteral(" v "));
    EXPECT_EQ(p2->strMarca(QStringLiteral("M2")), QStringLiteral(" v "));
}

// Marks are separated by commas, each a name with an optional value. A mark without a value and an
// empty piece between two commas are accepted; a second equals sign or a name the document does
// not register stops the load.
TEST_F(Definicion, FaultyMarkTextsFailThePageLoad) {
    struct Caso {
        const char* marcas;
        bool ok;
        const char* mensaje;
    } casos[] = {
        {"m1", true, ""},
        {"m1=a=b", false, "Error de sintaxis en la marca: 'M1=A=B'."},
        {"m3=1", false, "Marca no registrada: M3=1'."},
        {"m1=a,,m2=b", true, ""},
    };
    for (const auto& c : casos) {
        // Drops the messages of the previous case, so that they cannot satisfy this one's checks.
        sink.clear();
        const QString extra = QStringLiteral("UPDATE MI_DEFIMP_PAGINAS SET MARCAS='%1' WHERE ID_PAGINA='P1';")
                                  .arg(QString::fromLatin1(c.marcas));
        EXPECT_EQ(iniciar(extra), c.ok) << c.marcas;
        if (!c.ok) {
            EXPECT_TRUE(huboCaja(QString::fromUtf8(c.mensaje))) << sink.summary().join(u'\n').toStdString();
            // The message must also name the document and the page, so that the faulty row can be
            // found.
            EXPECT_TRUE(huboCaja(QStringLiteral("Documento: 'TST'.\r\nPágina: 'P1'.\r\n")));
        }
    }
}

TEST_F(Definicion, DocumentMarksAreUpperCasedTrimmedAndUnique) {
    clsDocumentoImpresion doc;
    // Asking before the properties are assigned is allowed and finds no marks.
    EXPECT_FALSE(doc.booMarcaRegistrada(QStringLiteral("A")));
    vb::Collection fila;
    fila.Add(QStringLiteral(" tst "), QStringLiteral("ID_DOCUMENTO"));
    fila.Add(QStringLiteral("  Mi  documento "), QStringLiteral("DESCRIPCION"));
    fila.Add(QStringLiteral(" a , b "), QStringLiteral("MARCAS"));
    ASSERT_TRUE(doc.booAsignarPopiedades(fila));
    EXPECT_EQ(doc.strCodigo, QStringLiteral("TST"));
    EXPECT_EQ(doc.strDescripcion, QStringLiteral("Mi  documento"));
    EXPECT_TRUE(doc.booMarcaRegistrada(QStringLiteral(" a")));
    EXPECT_TRUE(doc.booMarcaRegistrada(QStringLiteral("B ")));
    EXPECT_FALSE(doc.booMarcaRegistrada(QStringLiteral("C")));
    EXPECT_FALSE(doc.booMarcaRegistrada(QString()));
    // DESCRIPCION and MARCAS are absent here. Absent differs from empty: a document row whose
    // MARCAS is an empty text loads normally.
    vb::Collection sinMarcas;
    sinMarcas.Add(QStringLiteral("X"), QStringLiteral("ID_DOCUMENTO"));
    EXPECT_FALSE(doc.booAsignarPopiedades(sinMarcas));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("booAsignarPopiedades"));
}

// Inserted as 1, 2, 3, the fields come back by position: 3 at 500, 1000, then 2 at 500, 2000 and 1
// at 1000, 2000. Field 99 has no row in [PARTIDAS MAESTRO] and is dropped; 10, 11 and 12 belong to
// L1.
TEST_F(Definicion, PageFieldsComeInPrintOrderWithoutListFieldsAndUnjoinedCounters) {
    ASSERT_TRUE(iniciar());
    auto campos = pi->colCamposPagina(QStringLiteral("p1"));
    ASSERT_TRUE(campos);
    QList<int> contadores;
    for (int i = 1; i <= campos->Count(); ++i)
        contadores << campos->Item(i).asObjectOf<clsCampoImpresion>()->lngContador;
    EXPECT_EQ(contadores, (QList<int>{3, 2, 1}));
    EXPECT_EQ(pi->lngNumCampos(QStringLiteral("P1")), 3);
    EXPECT_EQ(pi->lngNumCampos(QStringLiteral("NADA")), 0);
    qint32 n = 1;
    EXPECT_EQ(pi->strCamposGrid(*pi, QStringLiteral("P1"), n), QStringLiteral("\t500\t1000\t3\tS"));
    // One past the three fields gives an empty text instead of an error.
    n = 4;
    EXPECT_EQ(pi->strCamposGrid(*pi, QStringLiteral("P1"), n), QString());
}

// Loading L1 also creates a second list on P3 under the same code, which prints the rows that
// continue there. It has its own line count and start position, and fields derived from those of
// L1.
TEST_F(Definicion, DetailListAndItsExternalCopyOnTheAdditionalPage) {
    ASSERT_TRUE(iniciar());
    auto l1 = pi->objPagina(QStringLiteral("P1"))->objListaImpresion(QStringLiteral(" l1 "));
    ASSERT_TRUE(l1);
    EXPECT_FALSE(l1->booExterna());
    EXPECT_TRUE(l1->booNuevaVersion());
    EXPECT_EQ(l1->strSublista_Tipo, QStringLiteral("DETALLE"));
    EXPECT_EQ(l1->strOrientacion, QStringLiteral("F"));
    EXPECT_EQ(l1->strID_PaginaAnexo, QStringLiteral("P3"));
    // 3 lines in each of 2 sublists; the row gives the sublists after the first, here 1.
    EXPECT_EQ(l1->lngCapacidad(), 6);
    // With orientation F the rows advance downwards only, 200 at a time.
    EXPECT_EQ(l1->lngIncrementoY(), 200);
    EXPECT_EQ(l1->lngIncrementoX(), 0);
    EXPECT_EQ(l1->strCampoLibre, QStringLiteral("LIBRE"));
    EXPECT_EQ(l1->colCampos()->Count(), 3);

    auto externa = pi->objPagina(QStringLiteral("P3"))->objListaImpresion(QStringLiteral("L1"));
    ASSERT_TRUE(externa);
    EXPECT_TRUE(externa->booExterna());
    // The copy names no further annex page, so the continuation does not lead to yet another page.
    EXPECT_EQ(externa->strID_PaginaAnexo, QString());
    EXPECT_EQ(externa->lngLineas, 5);
    EXPECT_EQ(externa->strSublista_Tipo, QStringLiteral("SIMPLE"));
    auto campos = externa->colCampos();
    ASSERT_EQ(campos->Count(), 2);  // the totals field stays on the definition page
    auto a = campos->Item(1).asObjectOf<clsCampoImpresion>();
    auto b = campos->Item(2).asObjectOf<clsCampoImpresion>();
    // The detail fields move together so that the first lands on the additional position. Field 10
    // goes from 700, 4000 to 600, 3000, a shift of -100, -1000, and field 11 from 1500, 4000 to
    // 1400, 3000.
    EXPECT_EQ(QPoint(a->lngPx, a->lngPy), QPoint(600, 3000));
    EXPECT_EQ(QPoint(b->lngPx, b->lngPy), QPoint(1400, 3000));

    // An unknown list gives null along with a message, so callers have to test the pointer.
    EXPECT_EQ(pi->objPagina(QStringLiteral("P1"))->objListaImpresion(QStringLiteral("L9")), nullptr);
    EXPECT_TRUE(huboCaja(QStringLiteral("No se encuentra la lista de impresión 'L9' en la página 'P1'.")));
}

// L2 has a guide counter, 20, where L1 has NULL and gets its fields by LST_ID. The table fields at
// the height of the guide, PY 6000, form the list from left to right: 20 at 1000, then 21 at 3000,
// although 21 was inserted first.
TEST_F(Definicion, OlderKindListTakesTheTableFieldsOnTheGuideLine) {
    ASSERT_TRUE(iniciar());
    auto l2 = pi->objPagina(QStringLiteral("P2"))->objListaImpresion(QStringLiteral("L2"));
    ASSERT_TRUE(l2);
    EXPECT_FALSE(l2->booNuevaVersion());
    EXPECT_EQ(l2->lngContador, 20);
    auto campos = l2->colCampos();
    ASSERT_EQ(campos->Count(), 2);
    EXPECT_EQ(campos->Item(1).asObjectOf<clsCampoImpresion>()->lngContador, 20);
    EXPECT_EQ(campos->Item(2).asObjectOf<clsCampoImpresion>()->lngContador, 21);
}

// The guide counter must match exactly one table field: 21 is made to match two and 77 matches
// none, and both give the same message. A list without fields also stops the load, but an unknown
// subtype is only reported and the set-up goes on.
TEST_F(Definicion, ListRowFaults) {
    struct Caso {
        const char* sql;
        bool ok;
        const char* mensaje;
    } casos[] = {
        {"UPDATE MI_DEFIMP_LISTAS SET SUBL_TIPO='otro' WHERE ID_LISTA='L2';", true,
         "Error al cargar el subtipo de lista: 'OTRO'."},
        {"UPDATE MI_DEFIMP_LISTAS SET CONTADOR=21 WHERE ID_LISTA='L2';", false,
         "Hay varios campos tipo tabla con el mismo contador: 21"},
        {"UPDATE MI_DEFIMP_LISTAS SET CONTADOR=77 WHERE ID_LISTA='L2';", false,
         "Hay varios campos tipo tabla con el mismo contador: 77"},
        {"UPDATE MI_DEFIMP_CAMPOS SET LST_ID='' WHERE LST_ID='L1';", false,
         "La tabla 'L1' de la página 'P1' no tiene campos asociados."},
    };
    for (const auto& c : casos) {
        sink.clear();
        // Only the CONTADOR=21 case needs more rows: a second table field with counter 21, at PY
        // 7000, makes the guide counter ambiguous.
        const QString extra = QString::fromUtf8(c.sql) +
                              (QString::fromUtf8(c.sql).contains(QStringLiteral("CONTADOR=21"))
                                   ? QStringLiteral("UPDATE MI_DEFIMP_CAMPOS SET TABLA='S',PY=6000 WHERE "
                                                    "CONTADORPARTIDA=30; INSERT INTO MI_DEFIMP_CAMPOS "
                                                    "(ID_DOCUMENTO,ID_PAGINA,PX,PY,CONTADORPARTIDA,NUM,TIPO,TABLA) "
                                                    "VALUES ('TST','P2',5000,7000,21,4,'T','S');")
                                   : QString());
        EXPECT_EQ(iniciar(extra), c.ok) << c.sql;
        EXPECT_TRUE(huboCaja(QString::fromUtf8(c.mensaje))) << c.sql << sink.summary().join(u'\n').toStdString();
    }
}

// A definition that cannot print stops the set-up with the load message.
TEST_F(Definicion, FaultyDefinitionsStopTheSetUp) {
    // Positions are checked for every sublist, not only as stored: field 10 at 700, 4000 is inside
    // the page, but a jump of 20000 to the second sublist takes it out. An additional page must
    // also exist when the list is loaded.
    struct Caso {
        const char* sql;
        const char* mensaje;
    } casos[] = {
        {"UPDATE MI_DEFIMP_CAMPOS SET TIPO='W' WHERE CONTADORPARTIDA=1;",
         "Error en el campo TIPO de la tabla de Definición de impresos: Valor incorrecto 'W"},
        {"UPDATE MI_DEFIMP_CAMPOS SET PX=20000 WHERE CONTADORPARTIDA=1;",
         "El campo de contador '1' de la página 'P1' queda fuera de la página (PX 20000, PY 2000)."},
        {"UPDATE MI_DEFIMP_CAMPOS SET PY=-5 WHERE CONTADORPARTIDA=30;",
         "El campo de contador '30' de la página 'P2' queda fuera de la página (PX 1000, PY -5)."},
        {"UPDATE MI_DEFIMP_LISTAS SET SUBL_SALTO=20000 WHERE ID_LISTA='L1';",
         "El campo de contador '10' de la página 'P1' queda fuera de la página"},
        {"UPDATE MI_DEFIMP_LISTAS SET ID_PAGINA_ADICIONAL='P9' WHERE ID_LISTA='L1';",
         "No se pudo recuperar la página 'P9'."},
    };
    for (const auto& c : casos) {
        // Needed because every case ends with the same general load message, which would otherwise
        // remain from the case before.
        sink.clear();
        EXPECT_FALSE(iniciar(QString::fromUtf8(c.sql))) << c.sql;
        EXPECT_TRUE(huboCaja(QString::fromUtf8(c.mensaje))) << c.sql << sink.summary().join(u'\n').toStdString();
        EXPECT_TRUE(huboCaja(QStringLiteral("Error en la carga de la definición de los impresos de 'DEFIMP.MDB'.")));
    }
}

// The folder is checked after the definitions are loaded, so a failed set-up can leave the pages
// available. Callers must go by the result, not by the page count.
TEST_F(Definicion, MissingBackgroundsFolderFailsAfterTheDefinitionsLoaded) {
    // Replaces the folder made in `SetUp`; `iniciar` passes on whatever `wmf` holds at that
    // moment.
    wmf = dir.filePath(QStringLiteral("NOEXISTE"));
    EXPECT_FALSE(iniciar());
    EXPECT_TRUE(huboCaja(QStringLiteral("No se encuentra la carpeta '%1'.").arg(wmf)));
    EXPECT_EQ(pi->lngNumPaginas(), 4);
    // The missing folder is not stored, so its path stays empty.
    EXPECT_EQ(pi->strCarpetaWMF(), QString());
}

TEST_F(Definicion, TableNamesCannotCloseTheirBrackets) {
    // Sets up by hand what `iniciar` does, because that method always passes the regular table
    // names.
    db = testsupport::crearDefiniciones(dir.path(), QString::fromUtf8(fixture::kFilas));
    pi = std::make_shared<ClsProcesadorImpresion>();
    // The closing bracket in the first table name would end the quoted name early and turn the
    // rest into SQL, so the set-up stops with a message of its own.
    EXPECT_FALSE(pi->booIniciar(db, QStringLiteral("C"), QStringLiteral("TST"), wmf, QStringLiteral("A"), 1, 0, 0,
                                QStringLiteral("MI_DEFIMP_DOCUMENTOS] WHERE 1=0 --"), QStringLiteral("MI_DEFIMP_PAGINAS"),
                                QStringLiteral("MI_DEFIMP_CAMPOS"), QStringLiteral("MI_DEFIMP_LISTAS"),
                                QStringLiteral("MI_MENSAJES_PROIMP")));
    EXPECT_TRUE(huboCaja(QStringLiteral("Nombre de tabla incorrecto")));
}

}  // namespace
