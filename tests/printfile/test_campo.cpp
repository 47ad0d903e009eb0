// The printable field: assignment from a definition row, value adjustment,
// positions of every print entry, and the alignment routines.
#include "ApoyoImpresion.h"

#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/B_Impresion.h"
#include "printfile/clsCampoImpresion.h"

#include "ui/MessageSink.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printengine;
namespace BF = printengine::B_FUN_IMAGEN;

namespace {

// Builds a definition row as text, the form in which booAsignarPropiedadesCampo takes it. Some
// values are padded or in lower case on purpose (" t1 ", "im", "total"), so that the tests can see
// them trimmed and put in upper case. NUM is the length of the field: the "5" here is why "12" is
// later printed as "   12".
vb::Collection fila(const QString& tipo, const QString& alineacion = QStringLiteral("I"),
                    const QString& tabla = QStringLiteral("N"), const QString& vital = QString()) {
    vb::Collection f;
    const std::pair<const char16_t*, QString> columnas[] = {
        {u"PX", QStringLiteral("1000")},  {u"PY", QStringLiteral("2000.5")}, {u"NUM", QStringLiteral("5")},
        {u"CONTADORPARTIDA", QStringLiteral("12")}, {u"TAG", QStringLiteral(" t1 ")}, {u"VITAL", vital},
        {u"PARTIDA_NUMERO", QStringLiteral("7")}, {u"PARTIDA_TIPO", QStringLiteral("im")},
        {u"ALINEACION", alineacion}, {u"TABLA", tabla}, {u"TIPO", tipo}, {u"LST_ID", QStringLiteral("l1")},
        {u"LST_TIPO", QStringLiteral("total")}, {u"LST_FTO_COMUN", QString()}};
    // Add takes the value first and the key second.
    for (const auto& [n, v] : columnas) f.Add(v, QString::fromUtf16(n));
    return f;
}

// The three steps differ from one another, so that an expected position shows which of them was
// applied and how many times.
class Lista : public IListaImpresion {
public:
    qint32 lngIncrementoX() const override { return 300; }
    qint32 lngIncrementoY() const override { return 250; }
    qint32 lngSublista_Salto() const override { return 1000; }
};

TEST(CampoImpresion, AssignmentFromADefinitionRow) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    struct Caso {
        const char16_t* tipo;
        const char16_t* esperado;
        bool ok;
    };
    const Caso casos[] = {{u"T", u"TXT", true},  {u"n", u"NUM", true}, {u"%", u"NUM", true}, {u"Q", u"NUM", true},
                          {u"I", u"IMP", true},  {u"$", u"IMP", true}, {u" b ", u"BMP", true}, {u"IMP", u"IMP", true},
                          {u"X", u"TXT", false}};
    for (const Caso& c : casos) {
        // The sink serves all the cases, so it is emptied for the count below to belong to this
        // case alone.
        sink.clear();
        clsCampoImpresion campo;
        const vb::Collection f = fila(QString::fromUtf16(c.tipo));
        EXPECT_EQ(campo.booAsignarPropiedadesCampo(&f, false, QStringLiteral("Q7301")), c.ok);
        EXPECT_EQ(campo.strTipo, QString::fromUtf16(c.esperado));
        EXPECT_EQ(sink.count(), c.ok ? 0 : 1);
        // Every other column is assigned all the same.
        EXPECT_EQ(campo.lngPx, 1000);
        EXPECT_EQ(campo.lngPy, 2000);  // 2000.5: half to even
        EXPECT_EQ(campo.lngContador, 12);
        EXPECT_EQ(campo.strTag, QStringLiteral("T1"));
        EXPECT_EQ(campo.strPartida_Tipo, QStringLiteral("IM"));
        EXPECT_EQ(campo.strLST_Tipo, QStringLiteral("TOTAL"));
        EXPECT_EQ(campo.strPagina, QStringLiteral("Q7301"));
    }
    // X is the last case and nothing clears the sink after it, so its box is still the last one.
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Error en el campo TIPO de la tabla de Definición de impresos: Valor incorrecto 'X'."));

    struct Otro {
        const char16_t* alineacion;
        const char16_t* tabla;
        const char16_t* vital;
        const char16_t* alineada;
        bool enTabla;
        bool esVital;
    };
    // Fallbacks of three columns: an unknown alignment "r" becomes I; in TABLA "x" counts as being
    // in a table just as "S" does, while "n" does not; and an empty VITAL makes the field vital,
    // which only "N" prevents here.
    const Otro otros[] = {{u"r", u"x", u"", u"I", true, true},
                          {u" d ", u"S", u"N", u"D", true, false},
                          {u"C", u"n", u"S", u"C", false, true}};
    for (const Otro& o : otros) {
        clsCampoImpresion campo;
        const vb::Collection f = fila(QStringLiteral("T"), QString::fromUtf16(o.alineacion),
                                      QString::fromUtf16(o.tabla), QString::fromUtf16(o.vital));
        EXPECT_TRUE(campo.booAsignarPropiedadesCampo(&f, false, QString()));
        EXPECT_EQ(campo.strAlineacion, QString::fromUtf16(o.alineada));
        EXPECT_EQ(campo.booTabla, o.enTabla);
        EXPECT_EQ(campo.booVital(), o.esVital);
    }

    // A column missing: a box and False, unless errors are to be ignored.
    vb::Collection corta = fila(QStringLiteral("T"));
    // TAG is taken out after the row is built, so the row is good but for that one column.
    corta.Remove(QStringLiteral("TAG"));
    sink.clear();
    clsCampoImpresion campo;
    EXPECT_FALSE(campo.booAsignarPropiedadesCampo(&corta, false, QString()));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Asignar Propiedades"));
    // The same row with errors ignored: the call returns True, and the count staying at 1 shows
    // that no second box came up.
    EXPECT_TRUE(campo.booAsignarPropiedadesCampo(&corta, true, QString()));
    EXPECT_EQ(sink.count(), 1);
    EXPECT_FALSE(campo.booAsignarPropiedadesCampo(nullptr, false, QString()));
}

TEST(CampoImpresion, ValuesAreAdjustedToTheirLengthAndAlignment) {
    apoyo::ProcesadorPrueba pi;
    struct Caso {
        const char16_t* alineacion;
        qint32 longitud;
        bool xml;
        const char16_t* valor;
        const char16_t* resultado;
    };
    const Caso casos[] = {
        {u"D", 5, false, u"12", u"   12"},
        {u"I", 4, false, u"123456", u"1234"},
        {u"D", 4, false, u"123456", u"3456"},
        {u"C", 5, false, u"AB", u" AB  "},
        {u"I", 3, false, u"($12$x$)", u"($12$X$)"},
        {u"I", 7, false, u"($1$)", u"($1$)  "},
        {u"I", 3, false, u"($A1$B$)", u"($A"},
        {u"I", 8, true, u"123456789012", u"123456789012"},
        {u"I", 8, true, u"12345", u"12345   "},
        {u"I", 4, false, u"", u"    "},
    };
    for (const Caso& c : casos) {
        clsCampoImpresion campo;
        campo.strAlineacion = QString::fromUtf16(c.alineacion);
        campo.lngLongitud = c.longitud;
        campo.lngContador = 3;
        pi.xml = c.xml;
        vb::Collection datos;
        // The value is looked up under "K_" and the counter of the field, so counter 3 reads K_3.
        datos.Add(QString::fromUtf16(c.valor), QStringLiteral("K_3"));
        EXPECT_EQ(campo.strValor(datos, &pi), QString::fromUtf16(c.resultado)) << QString::fromUtf16(c.valor).toStdString();
    }
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    clsCampoImpresion largo;
    // A length of 40000 cannot be applied: the box comes up and the value is returned as it was,
    // neither padded nor lost.
    largo.lngLongitud = 40000;
    largo.lngContador = 1;
    vb::Collection datos;
    datos.Add(QStringLiteral("abc"), QStringLiteral("K_1"));
    EXPECT_EQ(largo.strValor(datos, &pi), QStringLiteral("abc"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("strAjustarValorImpresion"));
    sink.clear();
    // There is no K_9 in the data, so the value is empty and the box names the counter that was
    // looked for.
    largo.lngContador = 9;
    EXPECT_EQ(largo.strValor(datos, &pi), QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Valor Campo"));
    EXPECT_TRUE(sink.last().text.endsWith(QStringLiteral(" Contador '9'")));
}

TEST(CampoImpresion, TestValueAndGridLine) {
    struct Caso {
        qint32 contador, longitud;
        const char16_t* valor;
    };
    // The test value is the counter filled up with X to the length: 7 in 3 places gives "7XX". A
    // counter that does not fit is not cut, as that would show a wrong number: 12345 in 3 places
    // gives "XXX".
    for (const Caso& c : {Caso{7, 3, u"7XX"}, Caso{12345, 3, u"XXX"}, Caso{123, 3, u"123"}}) {
        clsCampoImpresion campo;
        campo.lngContador = c.contador;
        campo.lngLongitud = c.longitud;
        EXPECT_EQ(campo.StrDatoPrueba(), QString::fromUtf16(c.valor));
    }
    {
        // A negative length, from a damaged definition row: the box, and no test value.
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        clsCampoImpresion campo;
        campo.lngContador = 7;
        campo.lngLongitud = -1;
        EXPECT_EQ(campo.StrDatoPrueba(), QString());
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Valor Prueba"));
        // Zero is a valid length that gives an empty value without a box, so the count stays at
        // the 1 left by the negative length.
        campo.lngLongitud = 0;
        EXPECT_EQ(campo.StrDatoPrueba(), QString());
        EXPECT_EQ(sink.count(), 1);
    }
    clsCampoImpresion campo;
    campo.strDescripcion = QStringLiteral("Casilla");
    campo.lngPx = 10;
    campo.lngPy = 20;
    campo.lngContador = 30;
    campo.strVital = QStringLiteral("N");
    EXPECT_EQ(campo.strPropiedadesGrid(), QStringLiteral("Casilla\t10\t20\t30\tN"));
}

// Every print entry records its value at its place in the print file.
TEST(CampoImpresion, PrintEntriesRecordTheirValuesAtTheirPlaces) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    QTemporaryDir dir;
    apoyo::ProcesadorPrueba pi;
    F_PROCESADOR_DOC lienzo;
    // The canvas is given the address of the processor, and the processor gets that of the canvas
    // below. Both live to the end of the test, and the folder, declared before them, is removed
    // after the canvas is gone.
    ASSERT_TRUE(lienzo.booIniciarDOC(dir.path(), QStringLiteral("I"), QString(), 1, &pi, QString(), nullptr));
    pi.lienzo = &lienzo;

    clsCampoImpresion campo;
    // Right alignment and the length 5 of the row shape the values below; the annex brings its own
    // place, alignment and length.
    const vb::Collection f = fila(QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("S"));
    ASSERT_TRUE(campo.booAsignarPropiedadesCampo(&f, false, QString()));
    vb::Collection datos;
    datos.Add(QStringLiteral("12"), QStringLiteral("K_12"));
    vb::Collection vacio;
    vacio.Add(QStringLiteral("   "), QStringLiteral("K_12"));

    // Mode 0: nothing, and no box.
    campo.ImprimirCampo(&pi, datos, 0);
    // From here on the entries are recorded; the processor was at MODO_NINGUNO until now.
    pi.modo = MODO_FICHERO;
    campo.ImprimirCampo(&pi, datos, 4);
    campo.ImprimirCampo(&pi, vacio, 4);                 // blank: nothing
    // The first row stands at the place of the field itself, so row 3 is two steps down: 2000 + 2
    // * 200 = 2400.
    campo.ImprimirCampoListado(&pi, datos, 3, 0, 200);   // row 3: 400 lower
    Lista lista;
    // A total moves by the sublist jump alone: 2000 + 2 * 1000 = 4000, with x still 1000. The 5 is
    // recorded as the sequence and does not move it.
    campo.ImprimirCampoListaImpresion(&pi, lista, 2, 5, QStringLiteral("9"), 0, false, nullptr);  // a total
    campo.strLST_Tipo = QStringLiteral("SIMPLE");
    // A simple entry uses all three steps: sublist 1 and element 3 give x = 1000 + 2 * 300 = 1600
    // and y = 2000 + 1 * 1000 + 2 * 250 = 3500.
    campo.ImprimirCampoListaImpresion(&pi, lista, 1, 3, QStringLiteral("8"), 0, false, nullptr);
    vb::Collection anexo;
    for (const auto& [k, v] : {std::pair{u"K_PX", u"50"}, {u"K_PY", u"60"}, {u"K_ALIN", u"C"}, {u"K_LON", u"4"},
                               {u"K_TIP", u"T"}, {u"K_VALOR", u"A"}})
        anexo.Add(QString::fromUtf16(v), QString::fromUtf16(k));
    // The annex is printed through a copy, so whatever it sets does not reach campo, which is used
    // again at the end of the test.
    clsCampoImpresion(campo).ImprimirAnexo(&pi, anexo, 0);
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();

    // The document has to be ended before it is read back, as the print file is put on disk at
    // this point.
    lienzo.FinDocumento();
    vb::CollectionRef doc;
    vb::CollectionRef indice = BF::colCargarIndicePaginas(lienzo.strFicheroDOC(), doc);
    ASSERT_TRUE(indice);
    ASSERT_EQ(indice->Count(), 1);
    vb::CollectionRef pagina = BF::colCargarPagina_PorIndice(lienzo.strFicheroDOC(), *indice->Sub(1));
    ASSERT_TRUE(pagina);
    vb::CollectionRef campos = pagina->Sub(QStringLiteral("CAMPOS"));
    struct Esperado {
        const char16_t *px, *py, *valor, *secuencia;
    };
    // In the order of the calls above. The blank value and the call in mode 0 have no row here,
    // which is why five fields are expected and not seven.
    const Esperado esperados[] = {{u"1000", u"2000", u"   12", u"0"},
                                  {u"1000", u"2400", u"   12", u"3"},
                                  {u"1000", u"4000", u"    9", u"5"},
                                  {u"1600", u"3500", u"    8", u"3"},
                                  {u"50", u"60", u" A  ", u"0"}};
    ASSERT_EQ(campos->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const vb::Collection& c = *campos->Sub(i + 1);
        EXPECT_EQ(BF::strPropiedadObjeto(c, QStringLiteral("PX")), QString::fromUtf16(esperados[i].px)) << i;
        EXPECT_EQ(BF::strPropiedadObjeto(c, QStringLiteral("PY")), QString::fromUtf16(esperados[i].py)) << i;
        EXPECT_EQ(BF::strPropiedadObjeto(c, QStringLiteral("VALOR")), QString::fromUtf16(esperados[i].valor)) << i;
        EXPECT_EQ(BF::strPropiedadObjeto(c, QStringLiteral("PARTIDA_SECUENCIA")),
                  QString::fromUtf16(esperados[i].secuencia))
            << i;
    }
    // The first field also carries the columns that do not move it: the tag and the list name
    // trimmed and in upper case, and as PAGINA_DESGLOSE the 4 that was passed to ImprimirCampo.
    const vb::Collection& primero = *campos->Sub(1);
    EXPECT_EQ(BF::strPropiedadObjeto(primero, QStringLiteral("LISTA_MARCA")), QStringLiteral("S"));
    EXPECT_EQ(BF::strPropiedadObjeto(primero, QStringLiteral("PAGINA_DESGLOSE")), QStringLiteral("4"));
    EXPECT_EQ(BF::strPropiedadObjeto(primero, QStringLiteral("PARTIDA_CONTADOR")), QStringLiteral("12"));
    EXPECT_EQ(BF::strPropiedadObjeto(primero, QStringLiteral("PARTIDA_NUMERO")), QStringLiteral("7"));
    EXPECT_EQ(BF::strPropiedadObjeto(primero, QStringLiteral("TAG")), QStringLiteral("T1"));
    EXPECT_EQ(BF::strPropiedadObjeto(primero, QStringLiteral("LISTA_ID")), QStringLiteral("L1"));

    // A counter missing from the data: its box, titled by the entry.
    campo.lngContador = 99;
    campo.ImprimirCampo(&pi, datos, 0);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Imprimir Campo"));
}

// An annex item missing one of its place keys shows the "Imprimir Anexo" box and
// still prints, the missing column keeping the field's current value.
TEST(CampoImpresion, AnAnnexItemMissingAKeyStillPrints) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    QTemporaryDir dir;
    apoyo::ProcesadorPrueba pi;
    F_PROCESADOR_DOC lienzo;
    ASSERT_TRUE(lienzo.booIniciarDOC(dir.path(), QStringLiteral("I"), QString(), 1, &pi, QString(), nullptr));
    pi.lienzo = &lienzo;
    pi.modo = MODO_FICHERO;
    struct Caso {
        const char16_t* falta;
        const char16_t *px, *py, *valor;
    };
    // Each row names the key left out and the place and value expected. Without K_LON the length 3
    // of the field gives "  A"; without K_ALIN its centring within the annex length 4 gives " A
    // ".
    const Caso casos[] = {{u"K_PX", u"11", u"60", u"   A"}, {u"K_PY", u"50", u"22", u"   A"},
                          {u"K_LON", u"70", u"80", u"  A"}, {u"K_ALIN", u"90", u"100", u" A  "}};
    for (const Caso& c : casos) {
        // Each item at its own place (the missing column from the field).
        const QString px = c.falta == std::u16string_view(u"K_PX") ? QStringLiteral("0") : QString::fromUtf16(c.px);
        const QString py = c.falta == std::u16string_view(u"K_PY") ? QStringLiteral("0") : QString::fromUtf16(c.py);
        vb::Collection anexo;
        for (const auto& [k, v] : {std::pair{u"K_PX", px}, {u"K_PY", py}, {u"K_ALIN", QStringLiteral("D")},
                                   {u"K_LON", QStringLiteral("4")}, {u"K_TIP", QStringLiteral("T")},
                                   {u"K_VALOR", QStringLiteral("A")}})
            if (std::u16string_view(k) != c.falta) anexo.Add(v, QString::fromUtf16(k));
        // A fresh field for each item, so that nothing set by the one before is left in it. Its
        // values 11, 22, 3 and C differ from those of the annex, and so a result tells which side
        // it came from.
        clsCampoImpresion campo;
        campo.lngPx = 11;
        campo.lngPy = 22;
        campo.lngLongitud = 3;
        campo.strAlineacion = QStringLiteral("C");
        sink.clear();
        campo.ImprimirAnexo(&pi, anexo, 0);
        ASSERT_EQ(sink.count(), 1) << QString::fromUtf16(c.falta).toStdString();
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Imprimir Anexo"));
    }
    lienzo.FinDocumento();
    vb::CollectionRef doc;
    vb::CollectionRef indice = BF::colCargarIndicePaginas(lienzo.strFicheroDOC(), doc);
    ASSERT_TRUE(indice);
    ASSERT_EQ(indice->Count(), 1);
    vb::CollectionRef pagina = BF::colCargarPagina_PorIndice(lienzo.strFicheroDOC(), *indice->Sub(1));
    ASSERT_TRUE(pagina);
    vb::CollectionRef campos = pagina->Sub(QStringLiteral("CAMPOS"));
    // The four items were recorded on one page in the order of the cases, so field i + 1 belongs
    // to case i.
    ASSERT_EQ(campos->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const vb::Collection& c = *campos->Sub(i + 1);
        EXPECT_EQ(BF::strPropiedadObjeto(c, QStringLiteral("PX")), QString::fromUtf16(casos[i].px)) << i;
        EXPECT_EQ(BF::strPropiedadObjeto(c, QStringLiteral("PY")), QString::fromUtf16(casos[i].py)) << i;
        EXPECT_EQ(BF::strPropiedadObjeto(c, QStringLiteral("VALOR")), QString::fromUtf16(casos[i].valor)) << i;
    }
}

TEST(Alineacion, RightLeftAndCentre) {
    namespace BI = printengine::B_Impresion;
    struct Caso {
        const char16_t* codigo;
        const char16_t* texto;
        qint32 ancho;
        const char16_t* resultado;
    };
    const Caso casos[] = {
        {u"C", u"AB", 5, u" AB  "},   {u"C", u"AB", 3, u" AB"},       {u"C", u"A", 6, u"   A  "},
        {u"C", u"A", 8, u"   A    "}, {u"C", u"ABCDEF", 4, u"ABCD"},  {u"D", u"ABCDEF", 4, u"CDEF"},
        {u"I", u"ABCDEF", 4, u"ABCD"}, {u"D", u"12", 5, u"   12"},    {u" d ", u"12", 5, u"   12"},
        {u"D", u"AB", 0, u""},        {u"C", u"AB", 0, u""},          {u"I", u"AB", -1, u"AB"},
        {u"X", u"AB", 5, u""},        {u"", u"AB", 5, u""},           {u"I", u"AB", 2, u"AB"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BI::Alinear(QString::fromUtf16(c.codigo), QString::fromUtf16(c.texto), c.ancho),
                  QString::fromUtf16(c.resultado))
            << QString::fromUtf16(c.codigo).toStdString() << " " << c.ancho;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    // Unlike strValor, which returns the value unadjusted at this length, Alinear itself returns
    // an empty text along with its box.
    EXPECT_EQ(BI::Alinear(QStringLiteral("D"), QStringLiteral("AB"), 40000), QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Alinear"));
}

}  // namespace
