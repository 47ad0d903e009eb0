// Values in file form: every data type writes a value in its field exactly
// as the layout rules say, refusals included; and the converters offered to
// clients.
#include "Comun.h"
#include "ModFunction.h"
#include "Soporte.h"
#include "platform/Regional.h"

#include <algorithm>
#include <string>

using namespace records;
using soporte::campo;

namespace {

// Checks how a field turns a value into text of fixed width, along two routes that must agree:
// strFormatearValorFichero, which also gives a message and a verdict, and booEscribirFormaFichero,
// which writes straight into a buffer. Tables of type, length and value drive both, and the second
// is measured against the first for every combination. Further tests cover the texts of refusals,
// the default values, and the helpers that trim, strip zeros, convert amounts and align columns.
// The message boxes are watched throughout the fixture's tests, since a box may appear only when
// it was asked for or the type is unknown.
struct Caso {
    const char* tipo;
    // The length as declared, which the marked types exceed when written: NE+ with 5 gives the 9
    // characters of *@+00042#.
    int longitud;
    QString valor;
    bool aceptado;
    // The full field text, expected for refused values too: these give the type's zeros, not an
    // empty text.
    QString texto;
};

class Valores : public soporte::ConCajas {};

TEST_F(Valores, EjemplosDeCadaTipo) {
    // Text that is too long is cut, but a number that does not fit is refused: 1234567 in six
    // places gives zeros. Leading zeros do not count, so 000123 fits in three. A sign takes one
    // place of the length in the signed types, hence 123456 fails in NUM+- with 6. CENT drops the
    // point after filling up to two decimals, 12.5 becoming 1250; 1.230 passes because its last
    // zero carries no value, while 1.234 is refused.
    const Caso casos[] = {
        {"TXT", 6, "Abc", true, "Abc   "},
        {"TXT", 6, "Abcdefgh", true, "Abcdef"},
        {"TXT", 6, "", true, "      "},
        {"TXT", 4, "a\tb", true, "ab  "},
        {"NUM", 6, "123", true, "000123"},
        {"NUM", 6, " 42 ", true, "000042"},
        {"NUM", 3, "000123", true, "123"},
        {"NUM", 6, "", true, "000000"},
        {"NUM", 6, "1234567", false, "000000"},
        {"NUM", 6, "12.5", false, "000000"},
        {"NUM", 6, "-5", false, "000000"},
        {"NUM", 6, "+5", false, "000000"},
        {"NUM+-", 6, "123", true, "+00123"},
        {"NUM+-", 6, "-123", true, "-00123"},
        {"NUM+-", 6, "+0007", true, "+00007"},
        {"NUM+-", 6, "", true, "+00000"},
        {"NUM+-", 6, "-", false, "+00000"},
        {"NUM+-", 6, "123456", false, "+00000"},
        {"NUM+-", 6, "12a", false, "+00000"},
        {"NUMN", 6, "N123", true, "-00123"},
        {"NUMN", 6, "N", false, "+00000"},
        {"DEC3", 9, "12.5", true, "00012.500"},
        {"DEC3", 9, "+7.25", true, "00007.250"},
        {"DEC3", 9, "12345.1", true, "12345.100"},
        {"DEC3", 9, "1234.5678", false, "00000.000"},
        {"DEC3", 9, "-1", false, "00000.000"},
        {"DEC3", 9, "1,5", false, "00000.000"},
        {"DEC3+-", 9, "-12.5", true, "-0012.500"},
        {"DEC3+-", 9, "", true, "+0000.000"},
        {"CENT", 8, "12.5", true, "00001250"},
        {"CENT", 8, "1234.56", true, "00123456"},
        {"CENT", 8, "1.230", true, "00000123"},
        {"CENT", 8, "0.05", true, "00000005"},
        {"CENT", 8, "1.234", false, "00000000"},
        {"CENT", 8, "-1", false, "00000000"},
        {"CENT", 8, "abc", false, "00000000"},
        {"CENT", 8, " 12.5", false, "00000000"},
        {"CENT+-", 8, "-0.01", true, "-0000001"},
        {"CENT+-", 8, "123456.78", false, "+0000000"},
        {"CENT3", 8, "1.5", true, "00001500"},
        {"CENT3+-", 8, "2", true, "+0002000"},
        {"NE+", 5, "42", true, "*@+00042#"},
        {"NE+-", 5, "-42", true, "*@-0042#"},
        {"INE+", 3, "7", true, "*\\+007#"},
        {"NNE+", 3, "x", false, "*&+000#"},
    };
    for (const Caso& c : casos) {
        ClsCampo f = campo(QString::fromLatin1(c.tipo), c.longitud);
        QString mensaje;
        bool aceptado = false;
        QString texto = f.strFormatearValorFichero(c.valor, false, mensaje, aceptado);
        EXPECT_EQ(texto, c.texto) << c.tipo << " " << c.longitud << " '" << c.valor.toStdString() << "'";
        EXPECT_EQ(aceptado, c.aceptado) << c.tipo << " '" << c.valor.toStdString() << "'";
        // The message is filled on refusal even though the false above keeps the box from showing.
        EXPECT_EQ(mensaje.isEmpty(), c.aceptado) << c.tipo << " '" << c.valor.toStdString() << "'";
        EXPECT_EQ(texto.size(), f.lngLongRealCampo());
    }
    EXPECT_EQ(cajas.count(), 0) << "no box when messages are not asked for";
}

// The direct writer used by record generation puts out exactly what the full
// routine gives for every value that routine accepts (a value holding
// characters below a blank excepted, which it leaves to the full routine),
// refuses every value the full routine refuses, and writes nothing past the
// field's full length.
TEST_F(Valores, EscrituraDirectaComoLaCompleta) {
    const char* tipos[] = {"TXT",  "NUM",    "NUM+-", "NUMN",    "DEC3",  "DEC3+-", "CENT", "CENT+-",
                           "CENT3", "CENT3+-", "NE+",   "NE+-",    "INE+",  "NNE+",   "NNE+-"};
    // The small lengths leave little or no room for a sign, a point or three decimals; 40 is
    // enough for the longest number below, which has 39 digits.
    const int longitudes[] = {0, 1, 2, 3, 4, 5, 8, 10, 15, 20, 40};
    // Besides ordinary forms, these try characters easily mistaken for digits: / and : stand next
    // to 0 and 9 in ASCII, and U+8031 has the low byte 0x31, the code of 1, so code that looked at
    // the low byte alone would accept it. Digits from other scripts must be treated alike by both
    // routes.
    const QString valores[] = {
        "", " ", "  ", "0", "00", "000", "7", "-0", "+0", "-", "+", "N", "N0", "N12", "n12", "123", "0012300",
        "-0012300", "12.5", ".5", "5.", ".", "0.0", "-0.01", "+1234.567", "1.2345", "1.2300", "99999999",
        "123456789012", "1.2.3", "1,5", " 12 ", "12 ", " 12", " -12", "- 12", "abc", "Ñandú €", "a\tb", "x\r\n",
        "12\n", "1e5", "--1", "+-1", "\u0663", "Texto 1 de la muestra 7 con más de veinte caracteres",
        "-12345678.90", "12345678901234567890.1", "0.000001", "+.", "-.", "00.00", "  abc  ", "\x01x",
        "123456789012345678901234567890123456789", "12a45", "1234/", "123:5678", "-98:7654", "1\u80312345",
        "12\u8039.5", "\uff11\uff12\uff13\uff14", "0000", "+00000000", "1234.5678", "12345.6",
        "123.456", "12.3456", "1.23456", "-1.2", "12345a", "1234a6", "123a56", "9/", "/9", "12.3.4", "1234.",
        "1234.5.", "12\uffff34", "\uffff1234", "123\u0039", "12.\u00b2"};
    int aceptados = 0, directos = 0;
    for (const char* tipo : tipos) {
        for (int L : longitudes) {
            const ClsCampo f = campo(QString::fromLatin1(tipo), L);
            const qsizetype R = f.lngLongRealCampo();
            for (const QString& v : valores) {
                QString mensaje;
                bool aceptado = false;
                const QString completo = f.strFormatearValorFichero(v, false, mensaje, aceptado);
                // Eight more characters than the field needs, filled with a sign that occurs in
                // none of the values, so that writing past the end shows up.
                QString buf(R + 8, u'~');
                QChar* d = buf.data();
                // The writer moves d forward as it writes and must not go beyond the end pointer
                // given last.
                const bool directo = f.booEscribirFormaFichero(v, d, buf.data() + R);
                // The text is built only when a check fails, because googletest evaluates what is
                // streamed into an expectation only then.
                const auto donde = [&] { return std::string(tipo) + " " + std::to_string(L) + " '" + v.toStdString() + "'"; };
                aceptados += aceptado;
                directos += directo;
                EXPECT_EQ(buf.mid(R), QString(8, u'~')) << donde();
                if (directo) {
                    EXPECT_TRUE(aceptado) << donde();
                    EXPECT_EQ(d - buf.data(), R) << donde();
                    EXPECT_EQ(buf.left(R), completo) << donde();
                } else {
                    // On refusal the pointer must be back at the start, so a caller can go on with
                    // the full routine from the same place. The buffer's content below R is not
                    // checked.
                    EXPECT_EQ(d, buf.data()) << donde();
                    // The full routine drops such characters, a tab between a and b giving ab, so
                    // here alone may it accept what the direct writer declines.
                    const bool control = std::any_of(v.begin(), v.end(), [](QChar c) { return c.unicode() < 0x20; });
                    EXPECT_TRUE(!aceptado || control) << "accepted by the full routine only: " << donde();
                }
                // One character short of room: never written.
                QChar* e = buf.data();
                // With a field of no length, R - 1 would point before the buffer.
                if (R > 0) {
                    EXPECT_FALSE(f.booEscribirFormaFichero(v, e, buf.data() + R - 1)) << donde();
                }
            }
        }
    }
    // Keeps the loop from passing emptily: a direct writer that refused everything would meet most
    // of the checks above.
    EXPECT_GT(directos, 1000);
    // Strictly greater, so at least one value with a control character must have taken the way
    // through the full routine.
    EXPECT_GT(aceptados, directos);
    EXPECT_EQ(cajas.count(), 0);
}

// Blanks trimmed at both ends and the rest in upper case, the letters
// outside ASCII included.
TEST(Comun, RecortarMayus) {
    // Only blanks are trimmed: the tab in front of x stays. Upper case may lengthen the text, as
    // Straße goes from six letters to seven. The last row holds the ASCII neighbours of the letter
    // ranges, which must not change.
    const struct {
        QString texto, esperado;
    } casos[] = {
        {"", ""},           {"   ", ""},          {"abc", "ABC"},       {" B ", "B"},
        {"ABC 12-#", "ABC 12-#"}, {" ñandú ", "ÑANDÚ"}, {"Straße", "STRASSE"}, {"a\tb ", "A\tB"},
        {"\tx", "\tX"},     {"ÉCOLE", "ÉCOLE"}, {"z", "Z"},           {"{`@[", "{`@["},
    };
    for (const auto& c : casos) EXPECT_EQ(RecortarMayus(c.texto), c.esperado) << c.texto.toStdString();
}

TEST_F(Valores, MensajesDeRechazo) {
    const struct {
        const char* tipo;
        QString valor;
        QString mensaje;
    } casos[] = {
        {"NUM", "x", "Valor incorrecto 'x' para el campo numérico sin signo 'C'"},
        {"NE+", "x", "Valor incorrecto 'x' para el campo numérico sin signo 'C'"},
        {"NUM+-", "x", "Valor incorrecto 'x' para campo numérico con signo 'C'"},
        {"NUMN", "x", "Valor incorreco 'x' para campo tipo NUMN 'C'"},
        {"DEC3+-", "x", "Valor incorrecto 'x' para campo con 3 decimales y signo 'C'"},
        {"DEC3", "x", "Valor incorrecto  'x' para campo con 3 decimales sin signo 'C'"},
        {"CENT", "x", "Valor incorrecto 'x' para campo en centieuros sin signo 'C'"},
        {"CENT+-", "x", "Valor incorrecto 'x' para campo en centieuros con signo 'C'"},
        {"CENT3", "x", "Valor incorrecto 'x' para campo en milieuros sin signo 'C'"},
        {"CENT3+-", "x\r\n", "Valor incorrecto 'x' para campo en milieuros con signo 'C'"},
    };
    for (const auto& c : casos) {
        // Emptied per row, so that the list compared below holds this row's box alone.
        cajas.clear();
        QString mensaje;
        // Here true asks for the box, which must carry the same text as the message. The line
        // break after x in the last row does not reach either of them.
        campo(QString::fromLatin1(c.tipo), 8).strFormatearValorFichero(c.valor, true, mensaje);
        EXPECT_EQ(mensaje, c.mensaje);
        EXPECT_EQ(vistas(), QStringList{QStringLiteral("Formatear Valor Fichero|") + c.mensaje});
    }
}

TEST_F(Valores, ValorPorDefectoDeCadaTipo) {
    // The default and its file form can differ: CENT has an empty default and still writes zeros.
    // FILLER in a NUM field counts as no default, and a given one is trimmed or put in upper case,
    // " 7 " becoming 7 and abc becoming ABC.
    const struct {
        const char* tipo;
        QString valDef;
        QString defecto;
        QString fichero;
    } casos[] = {
        {"TXT", "", "", "      "},          {"NUM", "FILLER", "0", "000000"},   {"NUM+-", "", "+0", "+00000"},
        {"NUMN", "", "+0", "+00000"},       {"DEC3+-", "", "+0.000", "+0.000"}, {"DEC3", "", "0.000", "00.000"},
        {"CENT", "", "", "000000"},         {"CENT3+-", "", "", "+00000"},      {"NUM", " 7 ", "7", "000007"},
        {"TXT", "abc", "ABC", "ABC   "},
    };
    for (const auto& c : casos) {
        ClsCampo f = campo(QString::fromLatin1(c.tipo), 6, c.valDef);
        EXPECT_EQ(f.strValorDefecto(), c.defecto) << c.tipo;
        EXPECT_EQ(f.strValorFichero_ValDefect(), c.fichero) << c.tipo;
    }
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Valores, TipoDesconocidoSeAvisaEnCadaPeticion) {
    ClsCampo nuevo;  // a field that was never defined: data type of one blank
    EXPECT_EQ(nuevo.strTipoFormateo(), "FTO_TXT");
    EXPECT_EQ(nuevo.strTipoFormateo(), "FTO_TXT");
    // Two requests give two boxes, so the fallback to text is not remembered. The check is fatal
    // because the lines below read the first box.
    ASSERT_EQ(cajas.count(), 2);
    EXPECT_EQ(cajas.boxes()[0].text, "Tipo de campo desconocido ' '");
    EXPECT_EQ(cajas.boxes()[0].icon, ui::Icon::None);
    EXPECT_FALSE(cajas.boxes()[0].title.has_value());
}

TEST_F(Valores, CerosIzquierdaYDerecha) {
    // One zero is kept when there is nothing else, so a number never becomes empty; a text that
    // was empty stays so.
    EXPECT_EQ(ClsCampo::strQuitarCerosIzquierda("000"), "0");
    EXPECT_EQ(ClsCampo::strQuitarCerosIzquierda("007"), "7");
    EXPECT_EQ(ClsCampo::strQuitarCerosIzquierda(""), "");
    EXPECT_EQ(ClsCampo::strQuitarCerosDerecha("500"), "5");
    EXPECT_EQ(ClsCampo::strQuitarCerosDerecha("000"), "0");
    EXPECT_EQ(ClsCampo::strQuitarCerosDerecha("0"), "0");
}

TEST_F(Valores, ConversoresDelProcesador) {
    platform::ScopedRegional regional(u'.', u',');
    // No layouts are loaded, as the converters do not need them.
    clsProcesadorFicheros p;
    using vb::Currency;
    // Halves round away from zero, -0.125 giving -0.13. The separator stays even with no decimals,
    // hence "7,". One of two characters overwrites the digit after the point as well: 1.50 becomes
    // 1ab0.
    EXPECT_EQ(p.strCUR_FIC(Currency::parse("1234.5"), 2, ",", false), "1234,50");
    EXPECT_EQ(p.strCUR_FIC(Currency::parse("-0.125"), 2, ".", false), "-0.13");
    EXPECT_EQ(p.strCUR_FIC(Currency::parse("12.3456"), 3, ".", true), "12.346");
    EXPECT_EQ(p.strCUR_FIC(Currency::parse("7"), 0, ",", false), "7,");
    EXPECT_EQ(p.strCUR_FIC(Currency::parse("1.5"), 2, "", false), "1.50") << "empty separator keeps the regional one";
    EXPECT_EQ(p.strCUR_FIC(Currency::parse("1.5"), 2, "ab", false), "1ab0") << "the length never changes";
    EXPECT_EQ(p.strLNG_FIC(-42), "-42");
    EXPECT_EQ(p.strBOO_FIC_SN(true), "S");
    EXPECT_EQ(p.strBOO_FIC_SN(false), "N");
    EXPECT_EQ(p.strBOO_FIC_X(true), "X");
    EXPECT_EQ(p.strBOO_FIC_X(false), " ");
}

TEST_F(Valores, ConversorConSeparadorRegionalComa) {
    // The first argument is the decimal sign; with the separator left empty it reaches the result,
    // where the test above got a point.
    platform::ScopedRegional regional(u',', u'.');
    clsProcesadorFicheros p;
    EXPECT_EQ(p.strCUR_FIC(vb::Currency::parse("1.5"), 2, "", false), "1,50");
}

TEST_F(Valores, Columnas) {
    using namespace ModFunction;
    // Numbers are aligned to the right, and one that is too wide loses its last digits without
    // notice: 123456 in five places reads 12345. Zero gives blanks only.
    EXPECT_EQ(strAjustarNumero(123, 5), "  123");
    EXPECT_EQ(strAjustarNumero(123456, 5), "12345");
    EXPECT_EQ(strAjustarNumero(0, 5), "     ");
    EXPECT_EQ(strAjustarNumero(-12, 4), " -12");
    EXPECT_EQ(strAjustarTexto(5, "AB", true), "AB   ");
    // The last argument decides whether a longer text is cut; with false it comes back whole and
    // exceeds the column.
    EXPECT_EQ(strAjustarTexto(3, "ABCDE", false), "ABCDE");
    EXPECT_EQ(strAjustarTexto(3, "ABCDE", true), "ABC");
}

}  // namespace
