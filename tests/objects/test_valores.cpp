// The screen, file and box-number forms of a value, by data type.
#include "ObjectsFixture.h"
#include "ui/Idioma.h"

#include <QLocale>

using fixture::Prop;
using objects::clsgestorObjetos;

namespace {

// Puts single values through the three text forms of a definition, strValorPAN for the screen,
// strValorFIC for the file and strValorTablaPartidas for the box number, and compares them with
// texts worked out beforehand. `casosTrabajados` supplies the cases, and `comprobarCasos` loads a
// kind with one property for each case and asks for its forms. The same cases run again under
// other program languages and toolkit locales, which must not change a single character. Values
// that cannot be formatted have a test of their own, which also counts the boxes.
struct Caso {
    const char* nombre;
    QString tipoDato;
    QString tipo;  // memory type
    vb::Variant valor;
    QString decimales;
    QString num;
    // Passed only to the box-number form, where it matters for dates: 25122011 gives 20111225 with
    // it, while 25-12-2011 gives an empty text with or without it.
    bool renta;
    // `pan` is the screen form asked with "C" and `panE` with "E". They differ for dates,
    // 25-12-2011 against 2011-12-25.
    QString pan, panE, fic, tabla;
};

// Parses the amount from text, so the decimals of a case are exact and never pass through a
// double.
vb::Currency cur(const char16_t* t) { return vb::Currency::parse(QString::fromUtf16(t)); }

}  // namespace

// An amount is rounded to two decimals: 1234567.891 is 1.234.567,89 on the screen, 1234567.89 in
// the file and 123456789 as a box number, which drops the point. Zero is empty on the screen and
// in the box number but "0" in the file. The test for zero comes before the rounding, so 0.004 is
// not empty and gives 0,00.
std::vector<Caso> casosTrabajados() {
    const QString E;  // the empty text
    // REAL and PORCENTAJE use the property's `decimales` and round a half up: 12.345 with two
    // gives 12,35, and 12.5 with none gives 13. With six, 1.2345 stays 1,2345 on the screen, but
    // the box number is filled up to 1234500. CODIGO is padded on the screen to the length in
    // `num`, so 7 with length 3 is 007, while the file and the box number keep 7.
    return {
        {"importe", u"IMPORTE"_s, u"CUR"_s, cur(u"1234567.891"), {}, {}, false, u"1.234.567,89"_s, u"1.234.567,89"_s, u"1234567.89"_s, u"123456789"_s},
        {"importe negativo", u"IMPORTE"_s, u"CUR"_s, cur(u"-1234.5"), {}, {}, false, u"-1.234,50"_s, u"-1.234,50"_s, u"-1234.50"_s, u"-123450"_s},
        {"importe cero", u"IMPORTE"_s, u"CUR"_s, cur(u"0"), {}, {}, false, E, E, u"0"_s, E},
        {"importe casi cero", u"IMPORTE"_s, u"CUR"_s, cur(u"0.004"), {}, {}, false, u"0,00"_s, u"0,00"_s, u"0.00"_s, u"000"_s},
        {"importe de un long", u"IMPORTE"_s, u"LNG"_s, qint32(-1234567), {}, {}, false, u"-1.234.567,00"_s, u"-1.234.567,00"_s, u"-1234567.00"_s, u"-123456700"_s},
        {"entero editado", u"ENTERO_EDIT"_s, u"LNG"_s, qint32(1234567), {}, {}, false, u"1.234.567"_s, u"1.234.567"_s, u"1234567"_s, u"1234567"_s},
        {"entero editado cero", u"ENTERO_EDIT"_s, u"LNG"_s, qint32(0), {}, {}, false, E, E, u"0"_s, E},
        {"real", u"REAL"_s, u"CUR"_s, cur(u"12.345"), u"2"_s, {}, false, u"12,35"_s, u"12,35"_s, u"12.35"_s, u"1235"_s},
        {"porcentaje", u"PORCENTAJE"_s, u"CUR"_s, cur(u"15"), u"2"_s, {}, false, u"15,00"_s, u"15,00"_s, u"15.00"_s, u"1500"_s},
        {"real sin decimales", u"REAL"_s, u"CUR"_s, cur(u"12.5"), u"0"_s, {}, false, u"13"_s, u"13"_s, u"13"_s, u"13"_s},
        {"real sin miles", u"REAL"_s, u"CUR"_s, cur(u"1234.5"), u"1"_s, {}, false, u"1234,5"_s, u"1234,5"_s, u"1234.5"_s, u"12345"_s},
        {"real de seis decimales", u"REAL"_s, u"CUR"_s, cur(u"1.2345"), u"6"_s, {}, false, u"1,2345"_s, u"1,2345"_s, u"1.2345"_s, u"1234500"_s},
        {"real cero", u"PORCENTAJE"_s, u"CUR"_s, cur(u"0"), u"2"_s, {}, false, E, E, u"0"_s, E},
        {"fecha", u"FECHA"_s, u"STR"_s, u"25-12-2011"_s, {}, {}, false, u"25-12-2011"_s, u"2011-12-25"_s, u"20111225"_s, E},
        {"fecha renta diez caracteres", u"FECHA"_s, u"STR"_s, u"25-12-2011"_s, {}, {}, true, u"25-12-2011"_s, u"2011-12-25"_s, u"20111225"_s, E},
        {"fecha renta ocho", u"FECHA"_s, u"STR"_s, u"25122011"_s, {}, {}, true, u"25-12-2011"_s, u"2011-12-25"_s, u"20111225"_s, u"20111225"_s},
        {"fecha no valida", u"FECHA"_s, u"STR"_s, u"31-04-2011"_s, {}, {}, false, E, E, E, E},
        {"logico verdadero", u"LOGICO"_s, u"BOO"_s, true, {}, {}, false, u"X"_s, u"X"_s, u"X"_s, u"1"_s},
        {"logico falso", u"LOGICO"_s, u"BOO"_s, false, {}, {}, false, E, E, E, E},
        {"codigo", u"CODIGO"_s, u"LNG"_s, qint32(7), {}, u"3"_s, false, u"007"_s, u"007"_s, u"7"_s, u"7"_s},
        {"codigo cero", u"CODIGO"_s, u"LNG"_s, qint32(0), {}, u"3"_s, false, u"000"_s, u"000"_s, u"0"_s, E},
        {"codigo sin longitud", u"CODIGO"_s, u"LNG"_s, qint32(42), {}, u"0"_s, false, u"42"_s, u"42"_s, u"42"_s, u"42"_s},
        {"codigo texto de cifras", u"CODIGO"_s, u"STR"_s, u"12"_s, {}, u"4"_s, false, u"0012"_s, u"0012"_s, u"12"_s, u"12"_s},
        {"entero cero", u"ENTERO"_s, u"LNG"_s, qint32(0), {}, {}, false, E, E, u"0"_s, E},
        {"entero", u"ENTERO"_s, u"LNG"_s, qint32(42), {}, {}, false, u"42"_s, u"42"_s, u"42"_s, u"42"_s},
        {"entero negativo", u"ENTERO"_s, u"LNG"_s, qint32(-42), {}, {}, false, u"-42"_s, u"-42"_s, u"-42"_s, u"-42"_s},
        {"texto", u"TEXTO"_s, u"STR"_s, u"  ABC  "_s, {}, u"1"_s, false, u"ABC"_s, u"ABC"_s, u"ABC"_s, u"ABC"_s},
        {"texto de blancos", u"TEXTO"_s, u"STR"_s, u"   "_s, {}, {}, false, E, E, E, E},
        // Only spaces are trimmed: tabs and line ends are part of the text.
        {"texto con tabulador y salto", u"TEXTO"_s, u"STR"_s, u" \tA B\r\n "_s, {}, {}, false, u"\tA B\r\n"_s, u"\tA B\r\n"_s, u"\tA B\r\n"_s, u"\tA B\r\n"_s},
        {"texto de un tabulador", u"TEXTO"_s, u"STR"_s, u"\t"_s, {}, {}, false, u"\t"_s, u"\t"_s, u"\t"_s, u"\t"_s},
    };
}

// Each case gets its own database and manager, because they all define the same kind K. A failed
// ASSERT leaves only this function: the remaining cases are skipped, but the caller goes on.
void comprobarCasos(const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
        fixture::Definiciones d;
        clsgestorObjetos g;
        {
            fixture::Cajas carga;
            // A case that gives no `num` is loaded with "10"; a "0" is a value of its own and is
            // kept.
            ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"P"_s, .tipo = c.tipo, .tipoDato = c.tipoDato,
                                      .num = c.num.isEmpty() ? u"10"_s : c.num, .decimales = c.decimales}}));
        }
        vb::Collection obj;
        // The value goes straight into the collection, without the type check of AsignarValor.
        obj.Add(c.valor, u"P"_s);
        fixture::Cajas cajas;
        auto def = g.definicion(u"K"_s);
        EXPECT_EQ(def->strValorPAN(u"P"_s, obj, u"C"_s), c.pan) << c.nombre;
        EXPECT_EQ(def->strValorPAN(u"P"_s, obj, u"E"_s), c.panE) << c.nombre;
        EXPECT_EQ(def->strValorFIC(u"P"_s, obj), c.fic) << c.nombre;
        EXPECT_EQ(def->strValorTablaPartidas(u"P"_s, obj, c.renta), c.tabla) << c.nombre;
        // No case may show a box, not even the invalid date 31-04-2011: its empty texts are a
        // normal answer, not a failure.
        EXPECT_EQ(cajas.cuantas(), 0) << c.nombre << ": " << cajas.resumen().join(u" / "_s).toStdString();
    }
}

TEST(FormasDeValor, WorkedExamples) { comprobarCasos(casosTrabajados()); }

// The program's own number and date texts never come from the toolkit's
// locale: the program's language sets it (Spanish or Basque of Spain), and
// another one changes nothing either.
TEST(FormasDeValor, WorkedExamplesWhateverTheLocale) {
    // Language and default locale belong to the whole process, so the destructor puts them back on
    // every way out, also when an ASSERT returns early. The locale comes last because setIdioma
    // changes it too.
    struct Restaurar {
        ~Restaurar() {
            ui::setIdioma(QStringLiteral("C"));
            QLocale::setDefault(QLocale::c());
        }
    } restaurar;
    const std::vector<Caso> casos = casosTrabajados();
    for (const char* idioma : {"C", "E"}) {
        ui::setIdioma(QString::fromLatin1(idioma));
        // Makes sure that the language really changed the toolkit's default locale; otherwise the
        // cases would pass without testing anything new.
        ASSERT_EQ(QLocale().language(), *idioma == 'C' ? QLocale::Spanish : QLocale::Basque);
        comprobarCasos(casos);
    }
    // These write numbers differently: 1234.5 is 1,234.5 in the United States and 1.234,5 in
    // Germany, and France groups thousands with a space.
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::French, QLocale::France)}) {
        // Only the toolkit's locale changes here; the program's language stays at "E" from the
        // loop above.
        QLocale::setDefault(l);
        comprobarCasos(casos);
    }
}

TEST(FormasDeValor, LanguageCodeIsComparedExactly) {
    fixture::Definiciones d;
    clsgestorObjetos g;
    fixture::Cajas cajas;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"F"_s, .tipoDato = u"FECHA"_s}}));
    vb::Collection obj;
    obj.Add(u"1-2-3"_s, u"F"_s);
    // A small "e" is not "E", so the date comes out day first; with "E" it would be 2003-02-01.
    // Day and month are filled up to two digits, and the year 3 is read as 2003.
    EXPECT_EQ(g.definicion(u"K"_s)->strValorPAN(u"F"_s, obj, u"e"_s), u"01-02-2003"_s);
}

TEST(FormasDeValor, FailuresGiveEmptyTextOrZeroInTheFile) {
    fixture::Definiciones d;
    clsgestorObjetos g;
    {
        fixture::Cajas carga;
        // The kind mixes types that the forms know with RARO, which none of them knows, and MARCA,
        // which has a screen and a file form but no box number.
        ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"I"_s, .orden = 1, .tipoDato = u"IMPORTE"_s},
                                 {.objeto = u"K"_s, .campo = u"E"_s, .orden = 2, .tipoDato = u"ENTERO"_s},
                                 {.objeto = u"K"_s, .campo = u"M"_s, .orden = 3, .tipoDato = u"MARCA"_s},
                                 {.objeto = u"K"_s, .campo = u"X"_s, .orden = 4, .tipoDato = u"RARO"_s},
                                 {.objeto = u"K"_s, .campo = u"L"_s, .orden = 5, .tipoDato = u"LOGICO"_s}}));
    }
    auto def = g.definicion(u"K"_s);
    vb::Collection obj;
    obj.Add(u"abc"_s, u"I"_s);  // no number under IMPORTE
    obj.Add(u"abc"_s, u"E"_s);  // cannot be compared with 0
    obj.Add(u" m "_s, u"M"_s);
    obj.Add(u"x"_s, u"X"_s);
    obj.Add(u"abc"_s, u"L"_s);  // no Boolean
    struct Caso {
        QString prop;
        QString pan, fic, tabla;
        int cajas;  // boxes of the three forms together
    };
    const std::vector<Caso> casos = {
        {u"I"_s, {}, u"0"_s, {}, 3},
        {u"E"_s, {}, u"abc"_s, {}, 2},  // the file form does not compare, so it does not fail
        {u"M"_s, u"m"_s, u"m"_s, {}, 1},  // no box-number rule for MARCA
        {u"X"_s, {}, {}, {}, 3},
        {u"L"_s, {}, {}, {}, 3},
        {u"FALTA"_s, {}, {}, {}, 3},  // missing from the instance: empty in the file form too
    };
    for (const Caso& c : casos) {
        // New for each case, so the count starts from zero and the boxes of one property do not
        // add to the next.
        fixture::Cajas cajas;
        EXPECT_EQ(def->strValorPAN(c.prop, obj, u"C"_s), c.pan) << c.prop.toStdString();
        EXPECT_EQ(def->strValorFIC(c.prop, obj), c.fic) << c.prop.toStdString();
        EXPECT_EQ(def->strValorTablaPartidas(c.prop, obj, true), c.tabla) << c.prop.toStdString();
        EXPECT_EQ(cajas.cuantas(), c.cajas) << c.prop.toStdString() << cajas.resumen().join(u" / "_s).toStdString();
    }
    // Opened after the loop, so the single box of the next call can be compared whole.
    fixture::Cajas cajas;
    def->strValorTablaPartidas(u"X"_s, obj, false);
    EXPECT_EQ(cajas.resumen(),
              QStringList({u"Valor Tabla Partidas|La propiedad 'X' del objeto 'K' tiene un tipo desconocido 'RARO'"_s}));
    def->strValorFIC(u"FALTA"_s, obj);
    // Each form puts its own name in the title of its box. `last()` is needed because the earlier
    // boxes are still in the list.
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"Valor FIC"_s);
    def->strValorPAN(u"FALTA"_s, obj, u"C"_s);
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"Valor PAN"_s);
}
