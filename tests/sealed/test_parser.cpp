// XRP form data: fields found, values taken as written, and malformed input
// read without harm and reported in the run log.
#include "ApoyoSellados.h"

#include "sealed/clsParserXML.h"

using printengine::clsParserXML;

namespace {

// Fields as "NAME=VALUE" in file order.
QStringList campos(const vb::CollectionRef& col) {
    QStringList r;
    // Each entry is itself a collection with NOMBRE and VALOR texts. Joining them in entry order
    // lets one list comparison check the names, the values and the order in which the fields were
    // stored.
    for (const auto& e : col->entries()) {
        vb::CollectionRef c = e.value.asCollection();
        r << c->Text(QStringLiteral("NOMBRE")) + u'=' + c->Text(QStringLiteral("VALOR"));
    }
    return r;
}

class Parser : public sellados::EntornoSellados {
protected:
    // Writes the bytes to form.xrp, the same file on each call, and parses it with a fresh parser.
    // The fixture's log is handed over as it stands, so a test that calls this more than once has
    // to reset the log itself if it counts lines.
    vb::CollectionRef leerTexto(const QByteArray& texto) {
        const QString f = ruta(QStringLiteral("form.xrp"));
        sellados::escribir(f, texto);
        return clsParserXML().colObtenerDatosXRP(f, log);
    }
    vb::CollectionRef log;
};

struct Caso {
    const char* nombre;
    QByteArray entrada;
    QStringList esperados;
    QStringList lineasLog;  // every log line must contain one of these, in order
};

TEST_F(Parser, TableOfInputs) {
    // The NUL case passes a length because a QByteArray built from a plain literal would stop at
    // the first NUL. An octal escape takes at most three digits, so \0002 in that case is a NUL
    // byte followed by the character 2, which gives A=12 once the NUL is dropped.
    const QList<Caso> casos{
        {"plain field", "<?xml version='1.0'?><FORM><FIELDS><FIELD NAME=\"A1\"><VALUE>12</VALUE></FIELD></FIELDS></FORM>",
         {"A1=12"}, {}},
        {"lower-case list tag opens the list", "<fields><FIELD NAME=\"A1\"><VALUE>x</VALUE></FIELD></fields>",
         {"A1=x"}, {}},
        {"lower-case field element adds nothing", "<FIELDS><field name=\"A1\"><value>x</value></field></FIELDS>", {}, {}},
        {"quotes become #", "<FIELDS><FIELD NAME=\"N\"><VALUE>O'Neil \"Jr\"</VALUE></FIELD></FIELDS>",
         {"N=O#Neil #Jr#"}, {}},
        {"attributes upper-cased, blanks of the value kept",
         "<FIELDS><FIELD name=a1 TIPO=\"n\"><VALUE> 12 </VALUE></FIELD></FIELDS>", {"A1= 12 "}, {}},
        {"line breaks and tabs vanish", "<FIELDS>\r\n<FIELD\tNAME=\"B\"><VALUE>una\r\nlinea</VALUE></FIELD></FIELDS>",
         {"B=unalinea"}, {}},
        {"second field of one name ignored",
         "<FIELDS><FIELD NAME=\"A1\"><VALUE>1</VALUE></FIELD><FIELD NAME=\"a1\"><VALUE>2</VALUE></FIELD></FIELDS>",
         {"A1=1"}, {"[EJEC]:", "Campo duplicado en el XML: 'A1' (se ignora)."}},
        {"field without NAME skipped", "<FIELDS><FIELD ID=\"3\"><VALUE>1</VALUE></FIELD><FIELD NAME=\"\"><VALUE>2</VALUE></FIELD></FIELDS>",
         {}, {}},
        {"repeated attribute refuses the field",
         "<FIELDS><FIELD NAME=\"A\" NAME=\"B\"><VALUE>1</VALUE></FIELD><FIELD NAME=\"C\"><VALUE>3</VALUE></FIELD></FIELDS>",
         {"C=3"}, {"[ERR]:[AgregarCampoXRP]:[EJEC]:"}},
        {"text after the list ignored", "<FIELDS></FIELDS><FIELD NAME=\"A\"><VALUE>1</VALUE></FIELD>", {}, {}},
        {"no closing list keeps finished fields",
         "<FIELDS><FIELD NAME=\"A\"><VALUE>1</VALUE></FIELD><FIELD NAME=\"B\"><VALUE>2", {"A=1"}, {}},
        {"no value element", "<FIELDS><FIELD NAME=\"A\"></FIELD><FIELD NAME=\"B\"><VALUE>2</FIELD></FIELDS>",
         {"A=", "B="}, {}},
        {"entities are not decoded", "<FIELDS><FIELD NAME=\"A\"><VALUE>a &amp; b</VALUE></FIELD></FIELDS>",
         {"A=a &amp; b"}, {}},
        {"empty input", "", {}, {}},
        {"no list at all", "<FIELD NAME=\"A\"><VALUE>1</VALUE></FIELD>", {}, {}},
        {"NUL bytes dropped", QByteArray("<FIELDS><FIELD NAME=\"A\"><VALUE>1\0002</VALUE></FIELD></FIELDS>", 54),
         {"A=12"}, {}},
        {"three-part attribute ignored", "<FIELDS><FIELD X=a=b NAME=\"A\"><VALUE>v</VALUE></FIELD></FIELDS>", {"A=v"},
         {}},
        {"tag soup", "<FIELDS><<FIELD>>></FIELD></VALUE><VALUE></FIELD NAME=></FIELDS>", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Without this reset the lines logged by an earlier case, such as the duplicate field,
        // would be counted against the next one.
        log.reset();
        vb::CollectionRef r = leerTexto(c.entrada);
        // Malformed or empty text still has to give a collection, possibly with no fields; a null
        // result is what the missing-file test expects. An ASSERT ends the whole table here, while
        // a failed EXPECT lets the following cases run.
        ASSERT_TRUE(r);
        EXPECT_EQ(campos(r), c.esperados);
        const QStringList lineas = sellados::textos(log);
        // The sizes must match before the loop below indexes both lists with the same i. It also
        // makes an unexpected log line fail the cases that list none.
        ASSERT_EQ(lineas.size(), c.lineasLog.size()) << lineas.join(u'\n').toStdString();
        for (int i = 0; i < lineas.size(); ++i) EXPECT_TRUE(lineas[i].contains(c.lineasLog[i])) << lineas[i].toStdString();
    }
}

TEST_F(Parser, AttributesOfAFieldAreKept) {
    vb::CollectionRef r = leerTexto("<FIELDS><FIELD name=a1 TIPO=\"n\"><VALUE>1</VALUE></FIELD></FIELDS>");
    // The field is found under its upper-cased name, and PROPIEDADES holds one entry per
    // attribute, NAME included. The input name=a1 TIPO="n" therefore gives two entries, with the
    // values A1 and N.
    vb::CollectionRef props = r->Sub(QStringLiteral("A1"))->Sub(QStringLiteral("PROPIEDADES"));
    ASSERT_EQ(props->Count(), 2);
    EXPECT_EQ(props->Sub(QStringLiteral("NAME"))->Text(QStringLiteral("VALOR")), QStringLiteral("A1"));
    EXPECT_EQ(props->Sub(QStringLiteral("TIPO"))->Text(QStringLiteral("VALOR")), QStringLiteral("N"));
}

TEST_F(Parser, AMissingFileGivesNothingAndOneErrorLine) {
    vb::CollectionRef r = clsParserXML().colObtenerDatosXRP(ruta(QStringLiteral("no-existe.xrp")), log);
    // A file that cannot be read gives a null reference, which callers can tell apart from the
    // empty collection returned for a readable file without fields.
    EXPECT_FALSE(r);
    const QStringList lineas = sellados::textos(log);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("[ERR]:[colObtenerDatosXRP]:[EJEC]:")));
}

TEST_F(Parser, ALongValueIsKeptWhole) {
    // Values are not cut at 32,767 characters.
    const QByteArray largo(40000, 'x');
    vb::CollectionRef r = leerTexto("<FIELDS><FIELD NAME=\"L\"><VALUE>" + largo + "</VALUE></FIELD></FIELDS>");
    EXPECT_EQ(r->Sub(QStringLiteral("L"))->Text(QStringLiteral("VALOR")).size(), 40000);
}

TEST_F(Parser, ValuesAreReadInTheSingleByteCodePage) {
    // The e is written as \x65 because a hex escape swallows every hex digit after it, so \xF1
    // followed by a plain e would be read as one larger number. Byte 80 is the euro sign in code
    // page 1252 but a control character in Latin-1, so the test tells the two apart.
    vb::CollectionRef r = leerTexto("<FIELDS><FIELD NAME=\"N\"><VALUE>Ib\xE1\xF1\x65z \x80</VALUE></FIELD></FIELDS>");
    EXPECT_EQ(r->Sub(QStringLiteral("N"))->Text(QStringLiteral("VALOR")), QStringLiteral("Ibáñez €"));
}

}  // namespace
