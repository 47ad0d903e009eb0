// Presenter and withholder rules, and the frame of the rule library.
#include "Entorno.h"

#include <functional>

using namespace rulestest;

namespace {

// One row of a rule table: cambios is applied to a freshly built valid object, and esperado lists
// the codes the rules must then report. The whole list is compared, so order and repeats count,
// and an empty esperado also demands that the validator returns true.
struct Caso {
    const char* nombre;
    std::function<void(vb::Collection&)> cambios;
    Codigos esperado;
    // Passed on in the withholder's loop alone; the presenter's loop leaves it unread. A row sets
    // it with a trailing 1.
    qint16 revision = 0;
};

class Presentador : public ReglasTest {
protected:
    // This object must stay free of errors, since each row changes a few of its properties and
    // expects the codes of those changes alone.
    vb::Collection base() {
        vb::Collection p = nuevo("PRESENTADOR");
        // The letter fits the number: 12345678 mod 23 is 14, which stands for Z. The row that puts
        // an A there gets code 2.
        poner(p, "PRESENTADOR", "NIF", u"12345678Z");
        poner(p, "PRESENTADOR", "NOMBRE", u"GARCIA LOPEZ JUAN");
        poner(p, "PRESENTADOR", "TIPO_CONTACTO", u"P");
        poner(p, "PRESENTADOR", "NOM_CONTACTO", u"JUAN GARCIA");
        poner(p, "PRESENTADOR", "TEL_CONTACTO", u"943000000");
        poner(p, "PRESENTADOR", "CP", u"20001");
        poner(p, "PRESENTADOR", "PROVINCIA", u"GUIPUZCOA");
        // Both the name and the code of the province are needed: clearing the code alone reports 1
        // on PROVINCIA_COD. The two are not compared, as the row with code 2 between blanks passes
        // beside GUIPUZCOA.
        poner(p, "PRESENTADOR", "PROVINCIA_COD", u"20");
        return p;
    }
};

}  // namespace

TEST_F(Presentador, RulesReportInTheirOrder) {
    // Builds a change that writes one text property. The lambda keeps the two pointers, not the
    // text, so the arguments have to be literals or live as long as the table.
    auto P = [this](const char* prop, const char16_t* v) {
        return [this, prop, v](vb::Collection& o) { poner(o, "PRESENTADOR", prop, QString::fromUtf16(v)); };
    };
    auto N = [this](qint32 n) { return [this, n](vb::Collection& o) { poner(o, "PRESENTADOR", "NUMERO", n); }; };
    // Applies a and then b to the same object. Calls nest, so dos(dos(x, y), z) makes three
    // changes, as the rows with type, street and number do.
    auto dos = [](auto a, auto b) { return [a, b](vb::Collection& o) { a(o); b(o); }; };
    // Rows to know before changing a rule: a type and a number without a street give 86 on VIA
    // twice, once for each of the two. An empty name gives both 1 and 4, but with the telephone
    // empty as well only the first mandatory field gets a 1. Province code 00 beside an empty name
    // gives 1 on the name and then 91 on the code. A postal code of four digits passes, while
    // 98001 and 53001 give 87, a letter gives 88 and a sixth digit 64.
    const std::vector<Caso> casos = {
        {"valid", [](vb::Collection&) {}, {}},
        {"street without type", P("VIA", u"MAYOR"), {"86 PRESENTADOR.SIGLAS"}},
        {"type without street", P("SIGLAS", u"CL"), {"86 PRESENTADOR.VIA"}},
        {"type and number without street", dos(P("SIGLAS", u"CL"), N(12)), {"86 PRESENTADOR.VIA", "86 PRESENTADOR.VIA"}},
        {"street and number without type", dos(P("VIA", u"MAYOR"), N(12)),
         {"86 PRESENTADOR.SIGLAS", "86 PRESENTADOR.SIGLAS"}},
        {"unknown street type", dos(P("SIGLAS", u"XX"), P("VIA", u"MAYOR")), {"64 PRESENTADOR.SIGLAS"}},
        {"street type in small letters with blanks", dos(P("SIGLAS", u" cl "), P("VIA", u"MAYOR")), {}},
        {"short postal code padded", P("CP", u"1234"), {}},
        {"postal code of province 98", P("CP", u"98001"), {"87 PRESENTADOR.CP"}},
        {"postal code of no province", P("CP", u"53001"), {"87 PRESENTADOR.CP"}},
        {"postal code with a letter", P("CP", u"20A01"), {"88 PRESENTADOR.CP"}},
        {"blank postal code", P("CP", u"   "), {}},
        {"province typed in small letters", P("PROVINCIA", u"  guipuzcoa "), {}},
        {"unknown province", P("PROVINCIA", u"ATLANTIDA"), {"64 PRESENTADOR.PROVINCIA"}},
        {"province code", P("PROVINCIA_COD", u"20"), {}},
        {"unknown province code", P("PROVINCIA_COD", u"60"), {"91 PRESENTADOR.PROVINCIA_COD"}},
        {"province code 0 with a name", P("PROVINCIA_COD", u"0"), {"91 PRESENTADOR.PROVINCIA_COD"}},
        {"province code of letters", P("PROVINCIA_COD", u"AB"), {"91 PRESENTADOR.PROVINCIA_COD"}},
        {"province code with a letter", P("PROVINCIA_COD", u"2A"), {"91 PRESENTADOR.PROVINCIA_COD"}},
        {"province code with a sign", P("PROVINCIA_COD", u"+2"), {"91 PRESENTADOR.PROVINCIA_COD"}},
        {"province code with blanks", P("PROVINCIA_COD", u" 2 "), {}},
        {"province code of three digits", P("PROVINCIA_COD", u"020"), {}},
        {"no province", dos(P("PROVINCIA", u""), P("PROVINCIA_COD", u"")), {"1 PRESENTADOR.PROVINCIA"}},
        {"province code 0 names no province", dos(P("PROVINCIA", u""), P("PROVINCIA_COD", u"00")),
         {"1 PRESENTADOR.PROVINCIA", "91 PRESENTADOR.PROVINCIA_COD"}},
        {"postal code of six digits", P("CP", u"200011"), {"64 PRESENTADOR.CP"}},
        {"negative street number", dos(dos(P("SIGLAS", u"CL"), P("VIA", u"MAYOR")), N(-5)), {"64 PRESENTADOR.NUMERO"}},
        {"street number of six digits", dos(dos(P("SIGLAS", u"CL"), P("VIA", u"MAYOR")), N(100000)),
         {"64 PRESENTADOR.NUMERO"}},
        {"street number of five digits", dos(dos(P("SIGLAS", u"CL"), P("VIA", u"MAYOR")), N(99999)), {}},
        {"province without its code", P("PROVINCIA_COD", u""), {"1 PRESENTADOR.PROVINCIA_COD"}},
        {"own contact but a company", dos(P("NIF", u"A12345674"), P("TIPO_CONTACTO", u" p")),
         {"7 PRESENTADOR.NOM_CONTACTO"}},
        {"other contact of one word", dos(P("TIPO_CONTACTO", u"O"), P("NOM_CONTACTO", u"JUAN")),
         {"6 PRESENTADOR.NOM_CONTACTO"}},
        {"telephone of zeros", P("TEL_CONTACTO", u"000000000"), {"62 PRESENTADOR.TEL_CONTACTO"}},
        {"telephone of eight digits", P("TEL_CONTACTO", u"94300000"), {"64 PRESENTADOR.TEL_CONTACTO"}},
        {"telephone with a letter", P("TEL_CONTACTO", u"94300000A"), {"64 PRESENTADOR.TEL_CONTACTO"}},
        {"telephone with blanks", P("TEL_CONTACTO", u" 943000000 "), {}},
        {"missing telephone is mandatory", P("TEL_CONTACTO", u""), {"1 PRESENTADOR.TEL_CONTACTO"}},
        {"wrong check letter", P("NIF", u"12345678A"), {"2 PRESENTADOR.NIF"}},
        {"person with two words", P("NOMBRE", u"GARCIA  JUAN"), {"4 PRESENTADOR.NOMBRE"}},
        {"foreigner with two words", dos(P("NIF", u"X1234567L"), P("NOMBRE", u"JOHN SMITH")), {}},
        {"empty name", P("NOMBRE", u""), {"1 PRESENTADOR.NOMBRE", "4 PRESENTADOR.NOMBRE"}},
        {"only the first empty mandatory field", dos(P("NOMBRE", u" "), P("TEL_CONTACTO", u"")),
         {"1 PRESENTADOR.NOMBRE", "4 PRESENTADOR.NOMBRE"}},
        {"three words between double blanks", P("NOMBRE", u"GARCIA  LOPEZ   JUAN"), {}},
        {"only blanks are trimmed from a telephone", P("TEL_CONTACTO", u"943000000\t"), {"64 PRESENTADOR.TEL_CONTACTO"}},
        {"PRDA form needs no revision here", P("NIF", u"PRDA00001"), {"2 PRESENTADOR.NIF", "7 PRESENTADOR.NOM_CONTACTO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new list for each row, or the codes of the rows before would be counted in this one.
        lista = Gestores::get().errores->objCrearListaErrores();
        vb::Collection p = base();
        c.cambios(p);
        bool ok = val.booValidarPresentador(p, QStringLiteral("C"), *lista);
        EXPECT_EQ(errores(), c.esperado);
        EXPECT_EQ(ok, c.esperado.empty());
    }
    // Checked once for the whole table: a row's codes must reach the list without leaving anything
    // in cajas(), whose text is printed if this fails.
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

namespace {
class Retenedor : public ReglasTest {
protected:
    // A withholder needs less than a presenter to pass: there is no telephone, province or postal
    // code here, and a name of one word is enough beside a company's NIF.
    vb::Collection base() {
        vb::Collection r = nuevo("RETENEDOR");
        poner(r, "RETENEDOR", "NIF", u"B12345674");
        poner(r, "RETENEDOR", "NOMBRE", u"TALLERES");
        // P passes for a company here, though the same letter gives a company presenter code 7.
        // For a withholder it is the row with a small r that clashes with the company and gives 8.
        poner(r, "RETENEDOR", "TIPO_CONTACTO", u"P");
        poner(r, "RETENEDOR", "NOM_CONTACTO", u"ANA PEREZ");
        return r;
    }
};
}  // namespace

TEST_F(Retenedor, RulesReportInTheirOrder) {
    auto P = [this](const char* prop, const char16_t* v) {
        return [this, prop, v](vb::Collection& o) { poner(o, "RETENEDOR", prop, QString::fromUtf16(v)); };
    };
    auto dos = [](auto a, auto b) { return [a, b](vb::Collection& o) { a(o); b(o); }; };
    // The representative is checked as a pair. A name alone gives 86 on the NIF; a NIF of two
    // blanks counts as given, so it gives 2 for itself and 5 for the missing name. A company's NIF
    // gives 96 and K1234567L gives 92. Revision 1 lets PRDA00001 pass as the withholder's own NIF,
    // but as the representative's it is still refused with 2.
    const std::vector<Caso> casos = {
        {"valid", [](vb::Collection&) {}, {}},
        {"own contact but a company", P("TIPO_CONTACTO", u"r"), {"8 RETENEDOR.NOM_CONTACTO"}},
        {"contact of one word", P("NOM_CONTACTO", u"ANA"), {"6 RETENEDOR.NOM_CONTACTO"}},
        {"contact of one word and a comma", P("NOM_CONTACTO", u"ANA ,"), {"6 RETENEDOR.NOM_CONTACTO"}},
        {"representative's name alone", P("NOMBREREPRESENT6RK", u"JUAN"), {"86 RETENEDOR.NIFREPRESENT6RK"}},
        {"representative is a company", dos(P("NIFREPRESENT6RK", u"B12345674"), P("NOMBREREPRESENT6RK", u"ANA PEREZ GIL")),
         {"96 RETENEDOR.NIFREPRESENT6RK"}},
        {"representative is a minor", dos(P("NIFREPRESENT6RK", u"K1234567L"), P("NOMBREREPRESENT6RK", u"ANA PEREZ GIL")),
         {"92 RETENEDOR.NIFREPRESENT6RK"}},
        {"representative's NIF invalid", dos(P("NIFREPRESENT6RK", u"12345678A"), P("NOMBREREPRESENT6RK", u"ANA PEREZ GIL")),
         {"2 RETENEDOR.NIFREPRESENT6RK"}},
        {"representative's name of one word", dos(P("NIFREPRESENT6RK", u"12345678Z"), P("NOMBREREPRESENT6RK", u"ANA")),
         {"4 RETENEDOR.NOMBREREPRESENT6RK"}},
        {"representative's NIF of blanks counts as given", P("NIFREPRESENT6RK", u"  "),
         {"2 RETENEDOR.NIFREPRESENT6RK", "5 RETENEDOR.NOMBREREPRESENT6RK"}},
        {"company name of blanks", P("NOMBRE", u"   "), {"1 RETENEDOR.NOMBRE", "5 RETENEDOR.NOMBRE"}},
        {"PRDA form without revision", P("NIF", u"PRDA00001"), {"2 RETENEDOR.NIF"}},
        {"PRDA representative whatever the revision",
         dos(P("NIFREPRESENT6RK", u"PRDA00001"), P("NOMBREREPRESENT6RK", u"ANA PEREZ GIL")),
         {"2 RETENEDOR.NIFREPRESENT6RK"}, 1},
        {"PRDA form with revision 1", P("NIF", u"PRDA00001"), {}, 1},
        {"postal code", P("CP", u"20001"), {}},
        {"postal code with blanks", P("CP", u" 20001 "), {}},
        {"short postal code", P("CP", u"1234"), {}},
        {"postal code with a letter", P("CP", u"2000A"), {"88 RETENEDOR.CP"}},
        {"postal code of six digits", P("CP", u"200011"), {"64 RETENEDOR.CP"}},
        {"negative street number", [this](vb::Collection& o) { poner(o, "RETENEDOR", "NUMERO", qint32(-5)); },
         {"64 RETENEDOR.NUMERO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        lista = Gestores::get().errores->objCrearListaErrores();
        vb::Collection r = base();
        c.cambios(r);
        bool ok = val.booValidarRetenedor(r, QStringLiteral("C"), *lista, c.revision);
        EXPECT_EQ(errores(), c.esperado);
        EXPECT_EQ(ok, c.esperado.empty());
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(ReglasTest, InitialisationKeepsWhatItIsGiven) {
    rules::clsGesValQ73 v;
    auto l = listas();
    // Seven different letters, so that two names stored in each other's place would show in the
    // comparison below.
    EXPECT_TRUE(v.booInicializar(Gestores::get().objetos, l, QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("M"), QStringLiteral("O"), QStringLiteral("T")));
    EXPECT_EQ(v.goGestorObjetos(), Gestores::get().objetos);
    EXPECT_EQ(v.colListas(), l);
    EXPECT_EQ(QStringList({v.strOBJ_PRESENTADOR(), v.strOBJ_RETENEDOR(), v.strOBJ_DECLARACION(), v.strOBJ_PERCEPTOR(),
                           v.strOBJ_M6RK(), v.strOBJ_OTROS(), v.strOBJ_TITULO()}),
              QStringList({QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("M"), QStringLiteral("O"), QStringLiteral("T")}));
    // Without an object manager the call fails and reports. The count of one below also proves
    // that the first call reported nothing.
    EXPECT_FALSE(v.booInicializar(nullptr, l, QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("M"), QStringLiteral("O"), QStringLiteral("T")));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Inicializar Gestor Validaciones"));
}

TEST_F(ReglasTest, MessageStoreRefusesADuplicateKey) {
    val.AgregarMsg(QStringLiteral("uno"), QStringLiteral("K"));
    // The keys differ only in case and count as the same, so the second text is refused with one
    // message and the first one stays.
    val.AgregarMsg(QStringLiteral("dos"), QStringLiteral("k"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Agregar mensaje al Gestor de Validaciones"));
    EXPECT_EQ(val.colMensajes().Text(QStringLiteral("K")), QStringLiteral("uno"));
    val.VaciarMsg();
    EXPECT_EQ(val.colMensajes().Count(), 0);
    // Emptying an empty store is allowed: the count stays at the one message of the duplicate key.
    val.VaciarMsg();
    EXPECT_EQ(sink.count(), 1);
}
