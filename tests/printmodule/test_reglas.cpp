// The print module's own rules, seen from the outside: a data file in, the
// lines of the error file out. Each row changes a good filing so that one
// rule fires; the expected lines are the rules' codes and types in the order
// the loaders call the rules (the start and end lines of the run, and the
// lines of the outputs, are left out of the comparison).
#include "Entorno.h"
#include "Principal.h"
#include "clsGestorProgreso.h"
#include "ui/MessageSink.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

using pmtest::Campos;

// One row of the ErrorFileLines table. The rows fill it by position, so the order of the members
// matters: first the changes for records 0, 6, 1, 8 and 2, which is also the order the records
// take in a collective filing, then the expected lines. An empty Campos leaves that record as the
// builder makes it.
struct Caso {
    // Becomes the test's name through the lambda at the end of the table, so it must be unique and
    // hold just letters, digits and underscores, as GoogleTest requires.
    const char* nombre;
    // Changes to the records of a single filing (1, 8, 2) or, with
    // colectiva, of a collective one (0, 6, then 1, 8, 2 for two withholders).
    Campos c0, c6, c1, c8, c2;
    // In file order, separated by one space, as in "095 GRV". An empty list means that the filing
    // must give no finding. The type is GRV in the rows except for codes 940, 997 and 998, which
    // expect AVI.
    std::vector<const char*> esperado;  // "code type"
    // Comes last and has a default, so that just the rows of a collective filing need to write it.
    // A row that changes c0 or c6 must set it to true, since a single filing has no presenter
    // records and would drop those changes without notice.
    bool colectiva = false;
};

// Lines that frame the run or report its outputs, not a rule's finding.
const QSet<QString> kMarco{u"094"_s, u"098"_s, u"099"_s, u"111"_s, u"1007"_s};

// What the message of each finding is about, in Spanish and in Basque: the
// words that name what its rule checks. A message that names another rule's
// subject (a disability code told that its payment key is wrong) fails here.
struct Tema {
    // Fragments of the message in each language. All the fragments of a list must appear in the
    // text, in any order, so two fragments ask more of a message than one.
    QStringList cas, eus;
};
// Returns a reference to one map, built on the first call. The iterators taken from two calls
// therefore belong to the same container and can be compared, which the lookup in nombraSuTema
// needs.
const QMap<QString, Tema>& temas() {
    // Keyed by the rule's code alone, without its type. A code must have one entry, because a
    // second one would replace the first when the map is built. Fragments need not be unique to a
    // code: 955 and 968 share theirs in both languages, and it is the expected list of the row
    // that tells such codes apart. Fragments stop short of the full sentence, so a message can be
    // reworded around them without a change here.
    static const QMap<QString, Tema> t{
        // Record-level rules.
        {u"095"_s, {{u"dato obligatorio"_s}, {u"Nahitaezko datu"_s}}},
        // Presenter records against the filing's year, the others against
        // their declaration's.
        {u"834"_s, {{u"ejercicio del registro"_s, u"presentación o declaración a la que pertenece"_s},
                    {u"Erregistroaren ekitaldia"_s, u"aurkezpenarena edo aitorpenarena"_s}}},
        {u"862"_s, {{u"importe supera el máximo"_s}, {u"Zenbatekoak gehieneko"_s}}},
        // Identifiers and names.
        {u"942"_s, {{u"Falta el NIF del perceptor y el de su representante"_s}, {u"ordezkariaren IFZak falta"_s}}},
        {u"939"_s, {{u"NIF del perceptor es igual al de su representante"_s}, {u"ordezkariarenaren berdina"_s}}},
        {u"936"_s, {{u"NIF del perceptor coincide con el de su representante"_s}, {u"ordezkariarenarekin bat"_s}}},
        {u"810"_s, {{u"NIF del perceptor no es correcto"_s, u"no puede ser el de un perceptor"_s},
                    {u"Hartzailearen IFZ ez da zuzena"_s, u"ezin da hartzaile batena"_s}}},
        {u"995"_s, {{u"NIF del perceptor coincide con el del retenedor"_s}, {u"atxikitzailearenarekin bat"_s}}},
        {u"012"_s, {{u"persona física"_s, u"apellidos y nombre"_s}, {u"Pertsona fisikoaren izenak"_s}}},
        {u"013"_s, {{u"persona extranjera"_s, u"dos palabras"_s}, {u"Atzerriko pertsonaren izenak"_s, u"bi hitz"_s}}},
        {u"014"_s, {{u"persona de contacto"_s, u"dos palabras"_s}, {u"Harremanetarako pertsonaren"_s, u"bi hitz"_s}}},
        {u"944"_s, {{u"clave de percepción no es válida para un perceptor"_s}, {u"Ordainsari gakoa ez da baliozkoa"_s}}},
        {u"934"_s, {{u"clave o subclave"_s, u"organismo público"_s}, {u"Gako edo azpigako"_s, u"erakunde publikoa"_s}}},
        {u"938"_s, {{u"NIF del representante no es válido"_s}, {u"Ordezkariaren IFZ ez da baliozkoa"_s}}},
        {u"937"_s, {{u"NIF del representante no es correcto"_s}, {u"Ordezkariaren IFZ ez da zuzena"_s}}},
        {u"935"_s, {{u"persona jurídica no puede tener representante"_s}, {u"ezin du ordezkaririk"_s}}},
        {u"802"_s, {{u"NIF del declarante no es correcto"_s}, {u"egiten duenaren IFZ ez da zuzena"_s}}},
        {u"833"_s, {{u"NIF del declarante no coincide en sus dos registros"_s}, {u"IFZ ez dator bat bere bi"_s}}},
        {u"832"_s, {{u"nombre del declarante no coincide"_s}, {u"egiten duenaren izena ez dator bat"_s}}},
        {u"811"_s, {{u"NIF del presentador no es correcto"_s, u"no coincide en sus dos registros"_s},
                    {u"Aurkezlearen IFZ ez da zuzena"_s, u"ez dator bat bere bi erregistroetan"_s}}},
        // Codes.
        {u"829"_s, {{u"provincia del perceptor"_s}, {u"Hartzailearen probintzia"_s}}},
        {u"831"_s, {{u"provincia del presentador"_s}, {u"Aurkezlearen probintzia"_s}}},
        {u"827"_s, {{u"código postal"_s, u"provincia"_s}, {u"Posta kodea"_s, u"probintzia"_s}}},
        {u"945"_s, {{u"subclave no es correcta para la clave de percepción"_s}, {u"Azpigakoa ez da zuzena"_s}}},
        {u"999"_s, {{u"discapacidad"_s, u"clave de percepción"_s}, {u"Desgaitasun"_s, u"ordainsari gako"_s}}},
        {u"818"_s, {{u"La clave de percepción no es correcta"_s}, {u"Ordainsari gakoa ez da zuzena"_s}}},
        {u"946"_s, {{u"ejercicio de devengo no puede ser posterior"_s}, {u"Sortzapen ekitaldia ezin da"_s, u"geroagokoa"_s}}},
        {u"926"_s, {{u"ejercicio de devengo debe ser posterior a 2000"_s}, {u"Sortzapen ekitaldiak 2000"_s}}},
        // Payee amounts.
        {u"836"_s, {{u"signo de la percepción dineraria"_s}, {u"Diruzko ordainsariaren zeinua"_s}}},
        {u"835"_s, {{u"signo de la percepción en especie"_s}, {u"Gauzazko ordainsariaren zeinua"_s}}},
        {u"947"_s, {{u"percepción dineraria del ejercicio no puede ser negativa"_s}, {u"Ekitaldiko diruzko ordainsaria"_s}}},
        {u"948"_s, {{u"percepción en especie del ejercicio no puede ser negativa"_s}, {u"Ekitaldiko gauzazko ordainsaria"_s}}},
        {u"950"_s, {{u"ambas cero"_s}, {u"biak zero"_s}}},
        {u"951"_s, {{u"signos incompatibles"_s}, {u"zeinu bateraezinak"_s}}},
        {u"952"_s, {{u"no puede haber retenciones"_s}, {u"ezin da atxikipenik"_s}}},
        {u"953"_s, {{u"clave o subclave"_s, u"ingresos a cuenta efectuados"_s}, {u"Gako edo azpigako"_s, u"konturako sarrera eginik"_s}}},
        {u"954"_s, {{u"clave o subclave"_s, u"ingresos a cuenta repercutidos"_s},
                    {u"Gako edo azpigako"_s, u"konturako sarrera jasanarazirik"_s}}},
        {u"955"_s, {{u"cantidades no integrables"_s}, {u"integratu ezin diren kopururik"_s}}},
        {u"956"_s, {{u"subclave 12 la percepción dineraria no puede superar 30.050,61 euros"_s},
                    {u"12 azpigakoarekin diruzko ordainsariak ezin ditu 30.050,61 euro"_s}}},
        {u"957"_s, {{u"subclave 12 la percepción en especie no puede superar 30.050,61 euros"_s},
                    {u"12 azpigakoarekin gauzazko ordainsariak ezin ditu 30.050,61 euro"_s}}},
        {u"958"_s, {{u"subclave 15 la percepción dineraria no puede superar 60.101,21 euros"_s},
                    {u"15 azpigakoarekin diruzko ordainsariak ezin ditu 60.101,21 euro"_s}}},
        {u"959"_s, {{u"subclave 15 la percepción en especie no puede superar 60.101,21 euros"_s},
                    {u"15 azpigakoarekin gauzazko ordainsariak ezin ditu 60.101,21 euro"_s}}},
        {u"960"_s, {{u"clave o subclave"_s, u"percepciones en especie"_s}, {u"Gako edo azpigako"_s, u"gauzazko ordainsaririk"_s}}},
        {u"927"_s, {{u"ejercicio de devengo no es válido para esta clave"_s}, {u"Sortzapen ekitaldia ez da baliozkoa"_s}}},
        {u"962"_s, {{u"descendientes debe estar entre 0 y 40"_s}, {u"Ondorengo kopuruak 0 eta 40 artean"_s}}},
        {u"963"_s, {{u"no se pueden declarar descendientes"_s}, {u"ezin da ondorengorik aitortu"_s}}},
        {u"964"_s, {{u"retención no puede ser igual o mayor que la percepción dineraria"_s}, {u"Atxikipena ezin da diruzko"_s}}},
        {u"965"_s, {{u"repercutido no puede ser mayor que el efectuado"_s}, {u"Jasanarazitako konturako sarrera"_s}}},
        {u"966"_s, {{u"ingreso a cuenta no puede ser igual o mayor que la percepción en especie"_s},
                    {u"Konturako sarrera ezin da gauzazko"_s}}},
        {u"967"_s, {{u"no puede haber gastos de Seguridad Social"_s}, {u"ezin da Gizarte Segurantzako gasturik"_s}}},
        {u"968"_s, {{u"cantidades no integrables"_s}, {u"integratu ezin diren kopururik"_s}}},
        {u"969"_s, {{u"cantidades no integrables superan el 75 % de las percepciones"_s, u"negativa"_s},
                    {u"integratu ezin diren kopuruek ordainsarien % 75"_s, u"negatiboa"_s}}},
        {u"973"_s, {{u"clave M las cantidades no integrables superan el 65 % de las percepciones"_s, u"negativa"_s},
                    {u"M gakoarekin integratu ezin diren kopuruek ordainsarien % 65"_s, u"negatiboa"_s}}},
        {u"970"_s, {{u"pensiones compensatorias"_s}, {u"konpentsazio pentsiorik"_s}}},
        {u"971"_s, {{u"percepciones son menores que la suma de la retención, el ingreso a cuenta y las cantidades no "
                     "integrables"_s},
                    {u"atxikipenaren, konturako sarreraren eta integratu ezin diren kopuruen batura"_s}}},
        {u"972"_s, {{u"gastos de Seguridad Social superan las percepciones"_s}, {u"Gizarte Segurantzako gastuek"_s}}},
        // Declarant, return summary and presenter.
        {u"837"_s, {{u"declaración complementaria"_s}, {u"Aitorpen osagarriaren marka"_s}}},
        {u"838"_s, {{u"declaración sustitutiva"_s}, {u"Ordezko aitorpenaren marka"_s}}},
        {u"839"_s, {{u"complementaria y sustitutiva"_s}, {u"osagarria eta ordezkoa"_s}}},
        {u"841"_s, {{u"signo del importe total de las percepciones"_s}, {u"zenbateko osoaren zeinua"_s}}},
        {u"847"_s, {{u"al menos dos declarantes"_s}, {u"gutxienez bi aitorpen-egile"_s}}},
        {u"940"_s, {{u"importes mensuales"_s, u"total"_s}, {u"Hileko zenbatekoen batura"_s}}},
        {u"997"_s, {{u"fecha de firma"_s}, {u"Sinaduraren data"_s}}},
        {u"998"_s, {{u"teléfono"_s}, {u"telefonoa"_s}}},
        // The order of the records and their layout.
        {u"804"_s, {{u"registros del declarante"_s}, {u"egiten duenaren erregistroak"_s}}},
        {u"803"_s, {{u"Registro de declaración fuera de orden o repetido"_s}, {u"ordenaz kanpo edo errepikatuta"_s}}},
        {u"806"_s, {{u"ningún perceptor"_s}, {u"hartzailerik"_s}}},
        {u"1001"_s, {{u"registros del presentador"_s, u"orden"_s}, {u"Aurkezlearen erregistroak"_s, u"ordena"_s}}},
        {u"805"_s, {{u"registros del presentador"_s, u"orden"_s}, {u"Aurkezlearen erregistroak"_s, u"ordenan"_s}}},
        {u"812"_s, {{u"ninguna declaración"_s}, {u"aitorpenik"_s}}},
        {u"050"_s, {{u"formato"_s}, {u"formatua"_s}}},
    };
    return t;
}

// GoogleTest finds this overload through the namespace of Caso, so it has to stay in the same one.
// Without it a failing row would be printed as the raw bytes of the structure instead of its name.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// Fixture for both the table and the hand-written tests. GoogleTest builds a new one for each
// test, so each row starts with its own installation. GetParam() has a value just in the TEST_P
// body: the TEST_F tests share the class but must not call it.
class Reglas : public ::testing::TestWithParam<Caso> {
protected:
    // Runs the print module once over the given records and returns its findings as "code type",
    // in the order of the error file. Each finding's text is checked on the way, so every caller
    // gets that check as well. Several calls may be made on the same installation; the callers'
    // comparisons then count on the error file holding the lines of the latest run alone.
    std::vector<std::string> ejecutar(const QStringList& registros, const QString& idioma = u"C"_s) {
        // The data and the parameters must both be written before Main is called, since Main is
        // handed just the parameters and the program, not the records.
        inst.escribirDatos(registros);
        inst.escribirParametros({{u"IDIOMA"_s, idioma}});
        // Declared before the scoped object that refers to it, so that it is destroyed after it.
        // What it records is not examined: the findings come from the error file alone.
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        auto progreso = std::make_shared<printsupport::clsGestorProgreso>(std::make_unique<printsupport::RegistroProgreso>());
        // No result is taken from the call. A run that finds errors is judged in the same way as a
        // good one, by the lines it leaves in the error file.
        printmodule::Principal::Main(inst.parametros(), inst.programa(), progreso);
        std::vector<std::string> lineas;
        for (const auto& l : pmtest::leerErrores(inst.errores())) {
            // Skipped before the subject check too, which is why the codes in kMarco need no entry
            // in temas(). A code added to kMarco disappears from every expected list, so it must
            // never be a rule's finding.
            if (kMarco.contains(l.codigo)) continue;
            // Builds the same form the expected lists use: code "095" and type "GRV" give "095
            // GRV".
            lineas.push_back((l.codigo + u' ' + l.tipo).toStdString());
            // Failures inside are not fatal, so the loop goes on and the caller still compares the
            // whole list. Just "E" counts as Basque; with any other language the line is taken to
            // be in Spanish.
            nombraSuTema(l, idioma == u"E"_s);
        }
        return lineas;
    }
    // The line's text, written in the run's language, and the text of its
    // code and type in the other language name what the rule of the code
    // checks.
    void nombraSuTema(const pmtest::Linea& l, bool euskera) {
        // Looks at the static map without copying it, so the iterator stays valid for the rest of
        // the method.
        const auto tema = temas().constFind(l.codigo);
        if (tema == temas().cend()) {
            // A finding whose code has no entry fails the test even when the row expects it. A new
            // rule therefore needs an entry in temas() as well as a row. The return is needed
            // because there is no entry to read the words from.
            ADD_FAILURE() << "no subject for " << l.codigo.toStdString() << ": " << l.texto.toStdString();
            return;
        }
        // Opened at the first finding and then kept for the other findings of the test. A filing
        // without findings never opens it.
        if (!reglas) reglas = jet::Database::open(inst.raiz() + u"/TDQ73R11.MDB"_s, false, true);
        // Asks for the column of the language the run did not use, so that one run checks both.
        // For 095 GRV in a Spanish run, the line's own text is searched for "dato obligatorio" and
        // DES_EUS for "Nahitaezko datu". The query takes the type as well as the code, so the
        // message read is the one for the type that was reported.
        auto rs = reglas->openRecordset(
            (euskera ? u"SELECT DES_CAS"_s : u"SELECT DES_EUS"_s) + u" FROM MI_MENSAJES WHERE CODIGO = ? AND TIPO = ?"_s,
            {vb::Variant(l.codigo), vb::Variant(l.tipo)});
        // With no row for that code and type the text stays empty. No fragment can be found in it,
        // so the missing message shows up as failed expectations rather than as a read past the
        // end of the recordset.
        const QString otro = rs.eof() ? QString() : rs.text(0);
        // From here on cas is the Spanish text and eus the Basque one, whichever of them came from
        // the error file. The two loops below need not know the language of the run.
        const QString& cas = euskera ? otro : l.texto;
        const QString& eus = euskera ? l.texto : otro;
        // A search and not a comparison, because the line's text goes on after the message with
        // details such as "NIF: 12345678Z". Case is ignored so that a fragment matches at the
        // start of a sentence as well as inside it.
        for (const QString& p : tema->cas)
            EXPECT_TRUE(cas.contains(p, Qt::CaseInsensitive)) << l.codigo.toStdString() << ": " << cas.toStdString();
        for (const QString& p : tema->eus)
            EXPECT_TRUE(eus.contains(p, Qt::CaseInsensitive)) << l.codigo.toStdString() << ": " << eus.toStdString();
    }
    // Null until nombraSuTema first needs it.
    std::shared_ptr<jet::Database> reglas;
    // Builds the records. Called without changes it gives the records of a good filing, as the
    // Good row shows; each change replaces a field by its name.
    pmtest::Registros r;
    pmtest::Instalacion inst;
};

// Runs once for each row of the table, with the filing built from the row's changes.
TEST_P(Reglas, ErrorFileLines) {
    const Caso& c = GetParam();
    QStringList registros;
    if (c.colectiva) {
        // The changes go to the presenter and to the first withholder. The second one differs from
        // the default in its identifier alone, so a finding can be traced to the row's own
        // changes. That identifier has to be the same in all three of its records: with it changed
        // in the second declarant record alone, rule 833 fires, as the DeclarantIds833 row shows.
        registros << r.presentador0(c.c0) << r.presentador6(c.c6) << r.declarante1(c.c1) << r.declarante8(c.c8)
                  << r.perceptor2(c.c2)
                  << r.declarante1({{"NIF_RET", u"A12345674"_s}})
                  << r.declarante8({{"NIF_RET", u"A12345674"_s}, {"REF_8", u"A12345674"_s}})
                  << r.perceptor2({{"NIF_RET", u"A12345674"_s}});
    } else {
        // Uses neither c0 nor c6, and has a single withholder, which needs no presenter.
        registros << r.declarante1(c.c1) << r.declarante8(c.c8) << r.perceptor2(c.c2);
    }
    // Turned into strings to match the result of ejecutar, so that the texts are compared and not
    // the addresses of the literals.
    std::vector<std::string> esperado(c.esperado.begin(), c.esperado.end());
    // Compares the whole list, so a missing line, an extra one or a change of order fails. Key818
    // shows why the order counts: a payment key "Z" must give 945, then 999, then 818. Reordering
    // the rules in a loader means reordering such rows.
    EXPECT_EQ(ejecutar(registros), esperado);
}

// The order of the records, enforced by the reader and the loaders.
TEST_F(Reglas, RecordOrder) {
    // The three records of the first withholder. Unchanged and in this order they make a good
    // filing, so in the cases below just the order, the repetition or the one altered record can
    // cause a finding.
    const QString uno = r.declarante1(), ocho = r.declarante8(), dos = r.perceptor2();
    // A second withholder, whose identifier is changed in all its records so that they agree with
    // one another.
    const QString otro1 = r.declarante1({{"NIF_RET", u"A12345674"_s}});
    const QString otro8 = r.declarante8({{"NIF_RET", u"A12345674"_s}, {"REF_8", u"A12345674"_s}});
    const QString otro2 = r.perceptor2({{"NIF_RET", u"A12345674"_s}});
    // Each faulty case expects exactly one line. The third has two declarations and no presenter,
    // as the fourth has, but its first declaration lacks a payee: it must give 806 and not 1001.
    // The unknown record replaces the first character of a good one and keeps its length, so
    // nothing else in it changes. The last case expects no finding, because a line of spaces
    // between records does not break their order.
    const struct {
        const char* nombre;
        QStringList registros;
        std::vector<std::string> esperado;
    } casos[] = {
        {"payee before its additional record", {uno, dos}, {"804 GRV"}},
        {"second additional record", {uno, ocho, ocho}, {"803 GRV"}},
        {"declaration without payees", {uno, ocho, otro1, otro8, otro2}, {"806 GRV"}},
        {"two declarations without presenter", {uno, ocho, dos, otro1, otro8, otro2}, {"1001 GRV"}},
        {"presenter without declarations", {r.presentador0(), r.presentador6()}, {"812 GRV"}},
        {"presenter after a declarant", {uno, ocho, dos, r.presentador0(), r.presentador6()}, {"1001 GRV"}},
        {"presenter's second record first", {r.presentador6(), r.presentador0()}, {"805 GRV"}},
        {"unknown record", {u"X"_s + uno.mid(1)}, {"050 GRV"}},
        {"blank lines are skipped", {uno, u"   "_s, ocho, dos}, {}},
    };
    // The cases share one installation and run in turn. The name is added to the message because
    // these are not separate tests, and a failure does not stop the cases that follow.
    for (const auto& c : casos) EXPECT_EQ(ejecutar(c.registros), c.esperado) << c.nombre;
}

// The texts of the lines: a message and what follows it are told apart, and
// the end line gives the number of declarations it announces (a run that
// ends well is in the barcode tests, which print).
TEST_F(Reglas, LineTexts) {
    // The same three good records again, from which each case below swaps at most one.
    const QString uno = r.declarante1(), ocho = r.declarante8(), dos = r.perceptor2();
    // A payee's disability code and its payment key, each told in its own words.
    const QString discapacidad = r.perceptor2({{"CLAVE_PER", u"D"_s}, {"DISCAPACIDAD", u"9"_s}});
    // In the Key818 row a key "Z" alone also brings 945 and 999. Here the subkey and the
    // disability code are set along with it, and the cases look just at the text of 818.
    const QString clave = r.perceptor2({{"CLAVE_PER", u"Z"_s}, {"SUBCLAVE", u"00"_s}, {"DISCAPACIDAD", u"0"_s}});
    // The language comes last with Spanish as its default, so just the Basque cases give it. Apart
    // from 050 the texts are compared in full, including the punctuation between message and
    // detail: 940 goes on with ". NIF:" and 999 and 818 with ".: NIF:".
    const struct {
        const char* nombre;
        QStringList registros;
        QString codigo, texto;
        QString idioma = u"C"_s;
    } casos[] = {
        {"end line with errors", {uno, ocho, r.perceptor2({{"NIF_PER", u"12345678A"_s}})}, u"099"_s,
         u"Proceso terminado con errores. Número de declaraciones: 1 Ref.: B12345674"_s},
        {"layout fault", {u"X"_s + uno.mid(1)}, u"050"_s,
         u"El registro no tiene el formato esperado: "_s},
        {"warning", {uno, r.declarante8({{"ENERO", u"99999"_s}}), dos}, u"940"_s,
         u"La suma de los importes mensuales no coincide con el total declarado. NIF: B12345674"_s},
        {"disability", {uno, ocho, discapacidad}, u"999"_s,
         u"El código de discapacidad no es correcto para la clave de percepción.: NIF: 12345678Z"_s},
        {"disability in Basque", {uno, ocho, discapacidad}, u"999"_s,
         u"Desgaitasun kodea ez da zuzena ordainsari gakoarentzat.: NIF: 12345678Z"_s, u"E"_s},
        {"payment key", {uno, ocho, clave}, u"818"_s, u"La clave de percepción no es correcta.: NIF: 12345678Z"_s},
        {"payment key in Basque", {uno, ocho, clave}, u"818"_s, u"Ordainsari gakoa ez da zuzena.: NIF: 12345678Z"_s,
         u"E"_s},
    };
    for (const auto& c : casos) {
        // The returned list is not used. The call is made for the error file it leaves, and its
        // subject checks still apply.
        ejecutar(c.registros, c.idioma);
        QString texto;
        // The file is read again because ejecutar leaves out the framing lines, and 099 is one of
        // the texts wanted here. If a code appears more than once the last line counts; if it does
        // not appear the text stays empty and the expectation below fails.
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            if (l.codigo == c.codigo) texto = l.texto;
        // The detail after this message is not fixed in the test, so just the beginning is
        // compared. The expected beginning already ends in a colon and a space, and the second
        // check makes sure that no further colon was joined to it.
        if (c.codigo == u"050"_s) {
            EXPECT_TRUE(texto.startsWith(c.texto)) << texto.toStdString();
            EXPECT_FALSE(texto.contains(u"::"_s)) << texto.toStdString();
        } else {
            EXPECT_EQ(texto, c.texto) << c.nombre;
        }
    }
}

// The negative sign of an amount in the rows below. With the default accrual year it brings 947 or
// 948. Rows that need a negative amount to get past those rules also set EJ_DEVENGO to 2010, an
// earlier year, and so reach 951 or 972.
const QString N = u"N"_s;

// Amounts are in cents and the default payment is 100000, or 1,000.00 euros. Withholding 99999
// therefore passes and 100000 gives 964; 75001 not included is just over 75 % and gives 969, and
// 65001 with key M is just over 65 % and gives 973. Subkey 12 passes at 3005061 and fails at
// 3005062. A row that changes the payment or the withholding and expects no finding also sets the
// matching total in the declarant record. Changing a default of the builder moves these edges.
INSTANTIATE_TEST_SUITE_P(
    Codigos, Reglas,
    ::testing::Values(
        // A good filing: no rule fires.
        Caso{"Good", {}, {}, {}, {}, {}, {}},
        Caso{"GoodCollective", {}, {}, {}, {}, {}, {}, true},
        // Record-level rules.
        Caso{"Mandatory095", {}, {}, {}, {}, {{"NOMBRE_PER", u""_s}}, {"095 GRV", "012 GRV"}},
        Caso{"Year834", {}, {}, {}, {}, {{"EJERCICIO", u"2010"_s}}, {"834 GRV"}},
        // Amounts up to the capacity of their record field pass: the main
        // program's largest amount (10,000,000,000.00) and the field's own.
        Caso{"MainProgramsLargestAmount", {}, {}, {{"IMP_TOT_PER_IMPORTE", u"1000000000000"_s}}, {},
             {{"IMP_PERC_INT", u"1000000000000"_s}}, {}},
        Caso{"FieldCapacity", {}, {}, {{"IMP_TOT_PER_IMPORTE", u"9999999999999"_s}}, {},
             {{"IMP_PERC_INT", u"9999999999999"_s}}, {}},
        Caso{"PresenterMandatory095", {{"NOMBRE_PRE", u""_s}}, {}, {}, {}, {}, {"095 GRV"}, true},
        // Identifiers and names.
        Caso{"NoIds942", {}, {}, {}, {}, {{"NIF_PER", u""_s}, {"NIF_REP", u""_s}}, {"942 GRV"}},
        Caso{"SameIds939", {}, {}, {}, {}, {{"NIF_REP", u"12345678Z"_s}}, {"939 GRV"}},
        Caso{"BadPayee810", {}, {}, {}, {}, {{"NIF_PER", u"12345678A"_s}}, {"810 GRV"}},
        Caso{"PayeeIsWithholder995", {}, {}, {}, {}, {{"NIF_PER", u"B12345674"_s}}, {"995 GRV", "810 GRV"}},
        Caso{"ShortName012", {}, {}, {}, {}, {{"NOMBRE_PER", u"GARCIA JUAN"_s}}, {"012 GRV"}},
        Caso{"ForeignerOneWord013", {}, {}, {}, {}, {{"NIF_PER", u"X1234567L"_s}, {"NOMBRE_PER", u"SMITH"_s}},
             {"013 GRV"}},
        Caso{"AssociationKeyA944", {}, {}, {}, {}, {{"NIF_PER", u"G12345674"_s}}, {"944 GRV"}},
        Caso{"KeyCWithholder934", {}, {}, {}, {}, {{"CLAVE_PER", u"C"_s}}, {"934 GRV"}},
        Caso{"Representative938", {}, {}, {}, {}, {{"NIF_REP", u"X0000000T"_s}}, {"938 GRV"}},
        Caso{"Representative937", {}, {}, {}, {}, {{"NIF_REP", u"12345678A"_s}}, {"937 GRV"}},
        Caso{"LegalWithRepresentative935", {}, {}, {}, {},
             {{"NIF_PER", u"G12345674"_s}, {"CLAVE_PER", u"F"_s}, {"SUBCLAVE", u"01"_s}, {"NIF_REP", u"87654321X"_s}},
             {"935 GRV"}},
        Caso{"Declarant802", {}, {}, {{"NIF_RET", u"B12345675"_s}}, {{"NIF_RET", u"B12345675"_s}}, {}, {"802 GRV"}},
        Caso{"DeclarantIds833", {}, {}, {}, {{"NIF_RET", u"A12345674"_s}}, {}, {"833 GRV"}},
        Caso{"DeclarantNames832", {}, {}, {}, {{"NOMBRE_RET", u"OTRA EMPRESA SL"_s}}, {}, {"832 GRV"}},
        Caso{"Contact014", {}, {}, {}, {{"NOM_CONTACTO", u"ANA"_s}}, {}, {"014 GRV"}},
        // Codes.
        Caso{"Province829", {}, {}, {}, {}, {{"PROVINCIA_COD", u"00"_s}}, {"829 GRV"}},
        Caso{"Subkey945", {}, {}, {}, {}, {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"99"_s}, {"RETEN_PRACT", u"0"_s}},
             {"945 GRV"}},
        Caso{"Disability999", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"DISCAPACIDAD", u"1"_s}}, {"999 GRV"}},
        Caso{"Key818", {}, {}, {}, {}, {{"CLAVE_PER", u"Z"_s}}, {"945 GRV", "999 GRV", "818 GRV"}},
        Caso{"Accrual946", {}, {}, {}, {}, {{"EJ_DEVENGO", u"2012"_s}}, {"946 GRV"}},
        Caso{"Accrual926", {}, {}, {}, {}, {{"EJ_DEVENGO", u"1999"_s}}, {"926 GRV"}},
        // Payee amounts.
        Caso{"Sign836", {}, {}, {}, {}, {{"SIGNO_PERC_INT", u"X"_s}}, {"836 GRV"}},
        Caso{"Sign835", {}, {}, {}, {}, {{"SIGNO_PERC_ESP", u"X"_s}}, {"835 GRV"}},
        Caso{"Negative947", {}, {}, {}, {}, {{"SIGNO_PERC_INT", N}}, {"947 GRV"}},
        Caso{"Negative948", {}, {}, {}, {}, {{"SIGNO_PERC_ESP", N}}, {"948 GRV"}},
        Caso{"BothZero950", {}, {}, {}, {}, {{"IMP_PERC_INT", u"0"_s}, {"RETEN_PRACT", u"0"_s}}, {"950 GRV"}},
        Caso{"MixedSigns951", {}, {}, {}, {},
             {{"EJ_DEVENGO", u"2010"_s}, {"SIGNO_PERC_INT", N}, {"VAL_PERC_ESP", u"5000"_s}, {"RETEN_PRACT", u"0"_s}},
             {"951 GRV"}},
        Caso{"ExemptWithheld952", {}, {}, {}, {}, {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"01"_s}}, {"952 GRV"}},
        Caso{"ExemptAccount953", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"01"_s}, {"RETEN_PRACT", u"0"_s}, {"ING_CUEN_EFEC", u"100"_s}},
             {"953 GRV"}},
        Caso{"ExemptPassedOn954", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"01"_s}, {"RETEN_PRACT", u"0"_s}, {"ING_CUEN_REP", u"100"_s}},
             {"954 GRV"}},
        Caso{"ExemptNotIncluded955", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"01"_s}, {"RETEN_PRACT", u"0"_s}, {"CANT_NO_INTEG", u"100"_s}},
             {"955 GRV"}},
        Caso{"Subkey12Money956", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"12"_s}, {"RETEN_PRACT", u"0"_s}, {"IMP_PERC_INT", u"3005062"_s}},
             {"956 GRV"}},
        Caso{"Subkey12Kind957", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"12"_s}, {"RETEN_PRACT", u"0"_s}, {"VAL_PERC_ESP", u"3005062"_s}},
             {"957 GRV"}},
        Caso{"Subkey15Money958", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"15"_s}, {"RETEN_PRACT", u"0"_s}, {"IMP_PERC_INT", u"6010122"_s}},
             {"958 GRV"}},
        Caso{"Subkey15Kind959", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"15"_s}, {"RETEN_PRACT", u"0"_s}, {"VAL_PERC_ESP", u"6010122"_s}},
             {"959 GRV"}},
        Caso{"Subkey04Kind960", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"04"_s}, {"RETEN_PRACT", u"0"_s}, {"VAL_PERC_ESP", u"100"_s}},
             {"960 GRV"}},
        Caso{"KeyM2009_927", {}, {}, {}, {}, {{"CLAVE_PER", u"M"_s}, {"EJ_DEVENGO", u"2009"_s}}, {"927 GRV"}},
        Caso{"Descendants962", {}, {}, {}, {}, {{"TOTAL_DESCEND", u"41"_s}}, {"962 GRV"}},
        Caso{"Descendants963", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"TOTAL_DESCEND", u"1"_s}}, {"963 GRV"}},
        Caso{"Withheld964", {}, {}, {}, {}, {{"RETEN_PRACT", u"100000"_s}}, {"964 GRV"}},
        Caso{"PassedOn965", {}, {}, {}, {},
             {{"VAL_PERC_ESP", u"100000"_s}, {"ING_CUEN_EFEC", u"100"_s}, {"ING_CUEN_REP", u"200"_s}}, {"965 GRV"}},
        Caso{"Account966", {}, {}, {}, {}, {{"ING_CUEN_EFEC", u"100"_s}}, {"966 GRV"}},
        Caso{"SocialSecurity967", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"GAS_SEG_SOC", u"100"_s}}, {"967 GRV"}},
        Caso{"NotIncluded968", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"CANT_NO_INTEG", u"100"_s}}, {"968 GRV"}},
        Caso{"Share969", {}, {}, {}, {}, {{"CANT_NO_INTEG", u"75001"_s}}, {"969 GRV"}},
        Caso{"ShareM973", {}, {}, {}, {}, {{"CLAVE_PER", u"M"_s}, {"CANT_NO_INTEG", u"65001"_s}}, {"973 GRV"}},
        Caso{"Pension970", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"PENS_COMP_CONY", u"100"_s}}, {"970 GRV"}},
        Caso{"Declared971", {}, {}, {}, {}, {{"RETEN_PRACT", u"90000"_s}, {"CANT_NO_INTEG", u"20000"_s}}, {"971 GRV"}},
        Caso{"SocialSecurity972", {}, {}, {}, {}, {{"GAS_SEG_SOC", u"200000"_s}}, {"972 GRV"}},
        // Declarant, return summary and presenter.
        Caso{"Complementary837", {}, {}, {{"COMPLEMENTARIA", u"X"_s}}, {}, {}, {"837 GRV"}},
        Caso{"Substitute838", {}, {}, {{"SUSTITUTIVA", u"X"_s}}, {}, {}, {"838 GRV"}},
        Caso{"Both839", {}, {}, {{"COMPLEMENTARIA", u"C"_s}, {"SUSTITUTIVA", u"S"_s}}, {}, {}, {"839 GRV"}},
        Caso{"SummarySign841", {}, {}, {{"IMP_TOT_PER_SIGNO", u"X"_s}}, {}, {}, {"841 GRV"}},
        Caso{"Months940", {}, {}, {}, {{"ENERO", u"99999"_s}}, {}, {"940 AVI"}},
        Caso{"Signature997", {}, {}, {}, {{"FIRMA_ANO", u"2010"_s}}, {}, {"997 AVI"}},
        Caso{"Telephone998", {}, {}, {}, {{"TEL_CONTACTO", u"94300000"_s}}, {}, {"998 AVI"}},
        Caso{"Presenter811", {{"NIF_PRE", u"12345678A"_s}}, {{"NIF_PRE", u"12345678A"_s}}, {}, {}, {}, {"811 GRV"},
             true},
        Caso{"PresenterContact014", {}, {{"NOM_CONTACTO", u"ANA"_s}}, {}, {}, {}, {"014 GRV"}, true},
        Caso{"OneWithholder847", {{"TOT_RETENEDORES", u"1"_s}}, {}, {}, {}, {}, {"847 GRV"}, true},
        Caso{"PresenterProvince831", {}, {{"COD_PRO", u"00"_s}}, {}, {}, {}, {"831 GRV"}, true},
        Caso{"PostalCode827", {{"CP", u"99001"_s}}, {}, {}, {}, {}, {"827 GRV"}, true},
        // The edges of the rules: the last value that passes and the first that fails.
        // The reader puts every record in capitals: a sign "n" is read as "N".
        Caso{"LowerCaseSignReadAsN947", {}, {}, {}, {}, {{"SIGNO_PERC_INT", u"n"_s}}, {"947 GRV"}},
        Caso{"PlusSign836", {}, {}, {}, {}, {{"SIGNO_PERC_INT", u"+"_s}}, {"836 GRV"}},
        Caso{"Accrual2001", {}, {}, {}, {}, {{"EJ_DEVENGO", u"2001"_s}}, {}},
        Caso{"Accrual2011", {}, {}, {}, {}, {{"EJ_DEVENGO", u"2011"_s}}, {}},
        Caso{"Accrual2000_926", {}, {}, {}, {}, {{"EJ_DEVENGO", u"2000"_s}}, {"926 GRV"}},
        Caso{"WithheldJustBelow", {}, {}, {{"IMP_TOT_RET_ING_CUENTA", u"99999"_s}}, {}, {{"RETEN_PRACT", u"99999"_s}}, {}},
        Caso{"Subkey12Limit", {}, {}, {{"IMP_TOT_PER_IMPORTE", u"3005061"_s}, {"IMP_TOT_RET_ING_CUENTA", u"0"_s}}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"12"_s}, {"RETEN_PRACT", u"0"_s}, {"IMP_PERC_INT", u"3005061"_s}}, {}},
        Caso{"ExemptWithheldSkipsSubkeys", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"12"_s}, {"IMP_PERC_INT", u"3005062"_s}}, {"952 GRV"}},
        Caso{"ExemptSubkey05SocialSecurity", {}, {}, {{"IMP_TOT_RET_ING_CUENTA", u"0"_s}}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"05"_s}, {"RETEN_PRACT", u"0"_s}, {"GAS_SEG_SOC", u"1000"_s}}, {}},
        Caso{"ExemptSubkey04SocialSecurity967", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"04"_s}, {"RETEN_PRACT", u"0"_s}, {"GAS_SEG_SOC", u"1000"_s}},
             {"967 GRV"}},
        Caso{"NegativePreviousYear972", {}, {}, {}, {},
             {{"EJ_DEVENGO", u"2010"_s}, {"SIGNO_PERC_INT", N}, {"IMP_PERC_INT", u"10000"_s}, {"RETEN_PRACT", u"0"_s},
              {"GAS_SEG_SOC", u"1000"_s}},
             {"972 GRV"}},
        Caso{"Descendants40", {}, {}, {}, {}, {{"TOTAL_DESCEND", u"40"_s}}, {}},
        Caso{"NoTelephone", {}, {}, {}, {{"TEL_CONTACTO", u""_s}}, {}, {}},
        Caso{"SignatureNoMonth997", {}, {}, {}, {{"FIRMA_MES", u""_s}}, {}, {"997 AVI"}},
        Caso{"SignatureDay32_997", {}, {}, {}, {{"FIRMA_DIA", u"32"_s}}, {}, {"997 AVI"}},
        Caso{"PresenterProvinceAndPostalCode0", {{"PROVINCIA_COD", u"00"_s}, {"CP", u"00000"_s}}, {}, {}, {}, {}, {},
             true}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
