// The payee: keys, the codes COD_PER and COD_REP, internal NIFs, the save
// paths and the filing record.
#include "Entorno.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"
#include "model/TDQ73_MAIN.h"
#include "clsDefinicionObjeto.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"

#include <functional>

using namespace modeltest;

namespace {

// Saves payees under one withholder stored by SetUp, loads them back, and checks keys, amounts,
// message boxes and filing records. guardar passes payee and withholder to booMEM_BAS, which
// writes the codes and the internal NIF it assigns into the same payee object; tests read them
// from there and use them as the key for booBAS_MEM. Injected triggers and contenido() snapshots
// show that a failed save leaves nothing behind. The tests of the filing record compare it by
// position or with one built another way.
class Perceptor : public ModeloTest {
protected:
    void SetUp() override {
        ModeloTest::SetUp();
        ret = retenedor(u"B12345674"_s);
        vb::Collection grp = grupo({{u"RETENEDOR"_s, ret}});
        ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(grp, true, u"C"_s, false));
    }
    // alta chooses between adding a row and updating the one the payee was loaded from. With
    // importacion or anterior a new payee keeps the COD_PER it brings instead of taking the next
    // one.
    bool guardar(const vb::CollectionRef& per, bool alta = true, bool importacion = false, bool anterior = false) {
        vb::Collection grp = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
        return model::clsPerceptor(g).booMEM_BAS(grp, alta, u"C"_s, importacion, anterior);
    }
    // A payee identified through a representative.
    vb::CollectionRef representado(const QString& nombre, const QString& nifRep = u"12345678Z"_s) {
        // The NIF stays empty, so the save has to supply an internal one. COD_REP "1" is only a
        // start: the save may replace it with the next number of that representative.
        auto p = perceptor(QString(), nombre);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"COD_REP"_s, u"1"_s, *p);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NIF_REP"_s, nifRep, *p);
        return p;
    }
    qint32 codPer(const vb::Collection& p) {
        // Starts at -1, a value no saved payee has here, so a code that was not delivered shows up
        // in a comparison.
        qint32 v = -1;
        g.goGestorObjetos->RecuperarValor(u"PERCEPTOR"_s, u"COD_PER"_s, v, p);
        return v;
    }
    vb::CollectionRef ret;
};

}  // namespace

// Each case spoils one part of the key of a payee that does exist. The load still returns true,
// but with an empty name: an incomplete key means a new payee, not a failed read.
TEST_F(Perceptor, IncompleteKeyGivesANewPayeeWithoutReading) {
    ASSERT_TRUE(guardar(perceptor(dni(7), u"GARCIA LOPEZ JUAN"_s)));
    struct Caso {
        const char* nombre;
        QString nif, codRep;
        qint32 codPer;
    } casos[] = {
        {"empty NIF", u""_s, u"0"_s, 1},
        {"empty code", dni(7), u""_s, 1},
        {"code below 0", dni(7), u"-1"_s, 1},
        {"record code 0", dni(7), u"0"_s, 0},
    };
    for (const Caso& c : casos) {
        auto p = vb::Collection::create();
        EXPECT_TRUE(model::clsPerceptor(g).booBAS_MEM(p, ret, c.nif, c.codRep, c.codPer, false)) << c.nombre;
        EXPECT_EQ(texto(u"PERCEPTOR"_s, *p, u"NOMBRE"_s), u""_s) << c.nombre;
    }
    auto p = vb::Collection::create();
    // Lower case in the NIF and spaces round the code do not prevent a match. Finding the payee
    // here also shows that the blank results above were not due to a missing row.
    ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(p, ret, dni(7).toLower(), u" 0 "_s, 1, false));
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *p, u"NOMBRE"_s), u"GARCIA LOPEZ JUAN"_s);
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *p, u"CLAVE_PER"_s), u"G"_s);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(Perceptor, PayeeWithoutPersonRowIsNotLoaded) {
    // With foreign keys enforced the database would refuse a payee whose NIF is not in PERSONAS.
    // They are switched on again before the load.
    g.goBDEscritura->Dtb()->execute(u"PRAGMA foreign_keys = OFF"_s);
    g.goBDEscritura->Dtb()->execute(
        u"INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER) VALUES ('B12345674', ?, '0', 5, 'A')"_s,
        {dni(5)});
    g.goBDEscritura->Dtb()->execute(u"PRAGMA foreign_keys = ON"_s);
    auto p = vb::Collection::create();
    // The load fails as a whole: CLAVE_PER 'A', which the payee row does hold, is not left behind
    // in the object.
    EXPECT_FALSE(model::clsPerceptor(g).booBAS_MEM(p, ret, dni(5), u"0"_s, 5, false));
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *p, u"CLAVE_PER"_s), u""_s);
}

TEST_F(Perceptor, NewPayeeWithoutNifTakesTheNextCodeAndAnInternalNif) {
    // The person comes first because the payee row refers to it. Code 14 sets the highest number
    // in use.
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF) VALUES ('X')"_s);
    g.goBDEscritura->Dtb()->execute(
        u"INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER) VALUES ('B12345674', 'X', '0', 14)"_s);
    auto p = perceptor(QString(), u"SIN NIF"_s);
    ASSERT_TRUE(guardar(p)) << cajas().join(u'\n').toStdString();
    // The next code is 14 + 1 = 15, and the internal NIF is built from it: "~~" and the code
    // padded to seven digits.
    EXPECT_EQ(codPer(*p), 15);
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *p, u"NIF"_s), u"~~0000015"_s);
    EXPECT_EQ(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = '~~0000015'"_s), QStringList{u"SIN NIF"_s});

    // Loaded with the option the internal NIF moves aside; without it, it stays.
    auto conOpcion = vb::Collection::create();
    ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(conOpcion, ret, u"~~0000015"_s, u"0"_s, 15, true));
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *conOpcion, u"NIF"_s), u""_s);
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *conOpcion, u"NIF_INTERNO"_s), u"~~0000015"_s);
    auto sinOpcion = vb::Collection::create();
    ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(sinOpcion, ret, u"~~0000015"_s, u"0"_s, 15, false));
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *sinOpcion, u"NIF"_s), u"~~0000015"_s);

    // Saved again as it was loaded for a screen: the internal NIF comes back.
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NOMBRE"_s, u"SIN NIF CAMBIADO"_s, *conOpcion);
    ASSERT_TRUE(guardar(conOpcion, false)) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = '~~0000015'"_s), QStringList{u"SIN NIF CAMBIADO"_s});
    // The payee 'X' and the edited one: saving with alta false updated the row and added none.
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM PERCEPTOR"_s), 2);
}

// With no highest code to build on, numbering starts at 1 and not at 0. A record code of 0 is
// treated as a new payee by the load, so such a row could never be read back.
TEST_F(Perceptor, FirstPayeeOfAnEmptyTableIsLoadable) {
    auto p = perceptor(QString(), u"PRIMERO"_s);
    ASSERT_TRUE(guardar(p));
    EXPECT_EQ(codPer(*p), 1);
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *p, u"NIF"_s), u"~~0000001"_s);
    auto leido = vb::Collection::create();
    EXPECT_TRUE(model::clsPerceptor(g).booBAS_MEM(leido, ret, u"~~0000001"_s, u"0"_s, 1, false));
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *leido, u"NOMBRE"_s), u"PRIMERO"_s);
}

TEST_F(Perceptor, ImportAndPreviousYearKeepTheirCodes) {
    // The first pass marks the save as an import with code 700, the second as data of the previous
    // year with code 800. Both codes lie well beyond the next free one, so a renumbered payee
    // would be noticed.
    for (bool importacion : {true, false}) {
        const qint32 codigo = importacion ? 700 : 800;
        auto p = perceptor(QString(), u"TRAIDO"_s);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"COD_PER"_s, codigo, *p);
        ASSERT_TRUE(guardar(p, true, importacion, !importacion));
        EXPECT_EQ(codPer(*p), codigo);
        // The internal NIF follows the code that was kept, so the two still agree after an import.
        EXPECT_EQ(texto(u"PERCEPTOR"_s, *p, u"NIF"_s), model::TDQ73_MAIN::strObtenerNifInterno(codigo));
    }
}

// The save looks for the same name under the same representative, ignoring case and outer spaces.
// A match reuses NIF and COD_REP; a new name takes the next COD_REP of that representative.
TEST_F(Perceptor, RepresentedPersonsAreNumberedPerRepresentative) {
    auto a = representado(u"HIJO UNO GARCIA"_s);
    ASSERT_TRUE(guardar(a)) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *a, u"COD_REP"_s), u"1"_s);
    auto b = representado(u"HIJA DOS GARCIA"_s);
    ASSERT_TRUE(guardar(b));
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *b, u"COD_REP"_s), u"2"_s);
    // Another record of the first person: same NIF and code, a new record code.
    auto a2 = representado(u"  hijo uno garcia "_s);
    ASSERT_TRUE(guardar(a2));
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *a2, u"COD_REP"_s), u"1"_s);
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *a2, u"NIF"_s), texto(u"PERCEPTOR"_s, *a, u"NIF"_s));
    // COD_PER tells the two records of one person apart, so it must differ even though NIF and
    // COD_REP are shared.
    EXPECT_NE(codPer(*a2), codPer(*a));
    // Another representative starts again at 1.
    auto c = representado(u"OTRO HIJO LOPEZ"_s, u"00000000T"_s);
    ASSERT_TRUE(guardar(c));
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *c, u"COD_REP"_s), u"1"_s);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// Compared as text, '9' is greater than '10', and the next code would be 10, which is already
// taken. Compared as numbers the highest is 10 and the new payee gets 11.
TEST_F(Perceptor, HighestRepresentativeCodeIsTakenAsANumber) {
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('~~0000091', 'A'), ('~~0000092', 'B')"_s);
    g.goBDEscritura->Dtb()->execute(
        u"INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, NIF_REP) VALUES "
        "('B12345674', '~~0000091', '9', 91, '12345678Z'), ('B12345674', '~~0000092', '10', 92, '12345678Z')"_s);
    auto p = representado(u"NUEVO REPRESENTADO"_s);
    ASSERT_TRUE(guardar(p));
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *p, u"COD_REP"_s), u"11"_s);
}

TEST_F(Perceptor, DuplicateKeyShowsTheMessageAndKeepsOnlyEarlierPersons) {
    auto p = perceptor(dni(8), u"ORIGINAL"_s);
    ASSERT_TRUE(guardar(p));
    // Taken after the first save, so it holds the person as ORIGINAL. The refused save must not
    // leave OTRO NOMBRE in that row.
    const QStringList antes = contenido();
    // Same key again: the person existed before and is not updated.
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NOMBRE"_s, u"OTRO NOMBRE"_s, *p);
    vb::Collection grp = grupo({{u"PERCEPTOR"_s, p}, {u"RETENEDOR"_s, ret}});
    EXPECT_FALSE(model::clsPerceptor(g).booMEM_BAS(grp, true, u"C"_s, true, false));  // keeps its COD_PER
    ASSERT_EQ(sink.count(), 1) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(sink.last().text, u"Ya existe un perceptor con esos datos para este retenedor."_s);
    EXPECT_EQ(sink.last().shownTitle(), u"Valdriako Zenvora"_s);
    EXPECT_EQ(contenido(), antes);

    // A new person whose payee row is refused leaves no person row.
    inyectarFallo(u"F"_s, u"BEFORE INSERT ON PERCEPTOR"_s, u"NEW.COD_PER > 1"_s);
    sink.clear();
    // The table holds code 1, so this payee would get 2 and the trigger stops it. The snapshot
    // then shows that NUEVA PERSONA did not stay in PERSONAS on her own.
    EXPECT_FALSE(guardar(perceptor(dni(9), u"NUEVA PERSONA"_s)));
    EXPECT_EQ(contenido(), antes);
}

TEST_F(Perceptor, FailedPersonUpdateUndoesThePayeeRow) {
    // The person is known already, so the save has to update that row rather than insert one,
    // which is what the trigger waits for.
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, 'CONOCIDO')"_s, {dni(10)});
    // The condition 1 is true for every row, so no update of a person can succeed.
    inyectarFallo(u"F"_s, u"BEFORE UPDATE ON PERSONAS"_s, u"1"_s);
    const QStringList antes = contenido();
    EXPECT_FALSE(guardar(perceptor(dni(10), u"CONOCIDO CAMBIADO"_s)));
    EXPECT_EQ(contenido(), antes);
}

// Persons are stored apart from the payees and may be needed by other rows, so deleting a payee
// removes only its own row.
TEST_F(Perceptor, DeleteKeepsThePersonRow) {
    auto p = perceptor(dni(11), u"BORRADO"_s);
    ASSERT_TRUE(guardar(p));
    ASSERT_TRUE(model::clsPerceptor(g).booELIMINAR(p, ret, u"C"_s));
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM PERCEPTOR"_s), 0);
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM PERSONAS WHERE NIF = ?"_s, {dni(11)}), 1);
}

TEST_F(Perceptor, DisabilityDefaultsToZero) {
    // Blanks count as empty and both become "0", while a value that is present stays. Calcular
    // works on the object in memory, so nothing needs to be saved.
    for (const auto& [antes, despues] : {std::pair{u"   "_s, u"0"_s}, {u""_s, u"0"_s}, {u"2"_s, u"2"_s}}) {
        auto p = objeto(u"PERCEPTOR"_s, {{u"DISCAPACIDAD"_s, antes}});
        model::clsPerceptor(g).Calcular(*p, *ret);
        EXPECT_EQ(texto(u"PERCEPTOR"_s, *p, u"DISCAPACIDAD"_s), despues);
    }
}

TEST_F(Perceptor, FilingRecordOfAPayeeWithoutNif) {
    auto p = representado(u"MENOR SIN NIF"_s);
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"PROVINCIA_COD"_s, u"20"_s, *p);
    // A year other than the filing's 2011, so the checks can tell the two year fields of the
    // record apart.
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"EJ_DEVENGO"_s, qint32(2010), *p);
    ASSERT_TRUE(guardar(p));
    auto leido = vb::Collection::create();
    // Loaded from the database with the internal NIF moved aside, as for a filing; otherwise "~~"
    // and the number would stand where the record needs nine blanks.
    ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(leido, ret, texto(u"PERCEPTOR"_s, *p, u"NIF"_s), u"1"_s, codPer(*p),
                                                  true));
    auto otros = objeto(u"OTROS"_s);
    vb::Collection registros;
    ASSERT_TRUE(model::clsPerceptor(g).booObtenerRegistroPerceptor(*ret, *leido, *otros, registros))
        << cajas().join(u'\n').toStdString();
    ASSERT_EQ(registros.Count(), 1);
    const QString r = registros.Text(1);
    ASSERT_EQ(r.size(), 500);
    // The record type 2, then Q73, then the year of the filing.
    EXPECT_EQ(r.mid(0, 8), u"2Q732011"_s);
    EXPECT_EQ(r.mid(8, 9), u"B12345674"_s);
    EXPECT_EQ(r.mid(17, 9), u"         "_s);  // no NIF of its own
    EXPECT_EQ(r.mid(26, 9), u"12345678Z"_s);
    EXPECT_EQ(r.mid(35, 40).trimmed(), u"MENOR SIN NIF"_s);
    EXPECT_EQ(r.mid(75, 2), u"20"_s);
    EXPECT_EQ(r.mid(77, 3), u"G01"_s);
    // Amounts are in cents without a point: 1000.00 is 100000 in 13 digits. The withholding has
    // its sign in front, so 150.00 becomes + and 13 digits ending in 15000.
    EXPECT_EQ(r.mid(81, 13), u"0000000100000"_s);
    EXPECT_EQ(r.mid(94, 14), u"+0000000015000"_s);
    EXPECT_EQ(r.mid(150, 4), u"2010"_s);
}

// With the withholder's and the run's file values kept, every record still
// follows each change of either object, made in place or by another object:
// each record is the one a payee object without kept values writes.
TEST_F(Perceptor, KeptWithholderAndRunValuesFollowEveryChange) {
    auto p = perceptor(dni(13), u"GARCIA LOPEZ JUAN"_s);
    ASSERT_TRUE(guardar(p));
    auto leido = vb::Collection::create();
    ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(leido, ret, dni(13), u"0"_s, codPer(*p), true));
    auto otros = objeto(u"OTROS"_s);
    g.goGestorObjetos->AsignarValor(u"OTROS"_s, u"EJERCICIO"_s, qint32(2011), *otros);
    // Never saved: the record is built from the objects passed in, so a withholder in memory is
    // enough.
    auto otroRet = retenedor(u"A13585625"_s);
    auto asignar = [&](const vb::CollectionRef& o, const QString& tipo, const QString& propiedad, const vb::Variant& v) {
        g.goGestorObjetos->AsignarValor(tipo, propiedad, v, *o);
    };
    struct Caso {
        // cambio runs just before the record is built, and its effect stays for the later cases.
        // The order of the table is therefore part of the test: the year case still expects the
        // NIF changed in the case before it.
        const char* nombre;
        std::function<void()> cambio;
        vb::CollectionRef retenedor;
        const char* nif;  // positions 9-17
        const char* ejercicio;  // positions 5-8
    };
    const std::vector<Caso> casos = {
        {"first record", [] {}, ret, "B12345674", "2011"},
        {"same objects again", [] {}, ret, "B12345674", "2011"},
        {"another withholder", [] {}, otroRet, "A13585625", "2011"},
        {"back to the first", [] {}, ret, "B12345674", "2011"},
        {"withholder's NIF changed in place", [&] { asignar(ret, u"RETENEDOR"_s, u"NIF"_s, u"A13585625"_s); }, ret,
         "A13585625", "2011"},
        {"the run's year changed in place", [&] { asignar(otros, u"OTROS"_s, u"EJERCICIO"_s, qint32(2012)); }, ret,
         "A13585625", "2012"},
        {"both changed back", [&] {
             asignar(ret, u"RETENEDOR"_s, u"NIF"_s, u"B12345674"_s);
             asignar(otros, u"OTROS"_s, u"EJERCICIO"_s, qint32(2011));
         }, ret, "B12345674", "2011"},
    };
    // One payee object serves all cases, so values kept from one record could leak into the next.
    // The Memoria is declared after it and so is destroyed before it.
    model::clsPerceptor guardando(g);
    model::clsPerceptor::Memoria memoria(guardando);
    for (const Caso& c : casos) {
        c.cambio();
        vb::Collection conMemoria, sinMemoria;
        ASSERT_TRUE(guardando.booObtenerRegistroPerceptor(*c.retenedor, *leido, *otros, conMemoria)) << c.nombre;
        // A new object on each pass has nothing kept, so its record is the reference for the one
        // above.
        ASSERT_TRUE(model::clsPerceptor(g).booObtenerRegistroPerceptor(*c.retenedor, *leido, *otros, sinMemoria))
            << c.nombre;
        ASSERT_EQ(conMemoria.Count(), 1);
        const QString r = conMemoria.Text(1);
        EXPECT_EQ(r, sinMemoria.Text(1)) << c.nombre;
        // Checked against fixed values as well, because two records that were wrong in the same
        // way would still be equal.
        EXPECT_EQ(r.mid(8, 9), QString::fromLatin1(c.nif)) << c.nombre;
        EXPECT_EQ(r.mid(4, 4), QString::fromLatin1(c.ejercicio)) << c.nombre;
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// A payee with the withholder's own NIF is refused and prop names the field to correct. The second
// payee differs in NIF and name and passes, so the withholder in the group does not block payees
// in general.
TEST_F(Perceptor, ValidationUsesTheWithholder) {
    auto p = perceptor(u"B12345674"_s, u"EL PROPIO RETENEDOR"_s);  // payee = withholder
    vb::Collection grp = grupo({{u"PERCEPTOR"_s, p}, {u"RETENEDOR"_s, ret}});
    QString prop;
    EXPECT_FALSE(model::clsPerceptor(g).booValidar(grp, prop, u"C"_s));
    EXPECT_EQ(prop, u"NIF"_s);
    ASSERT_GE(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Valdriako Zenvora"_s);
    sink.clear();
    vb::Collection bueno = grupo({{u"PERCEPTOR"_s, perceptor(dni(12), u"GARCIA LOPEZ JUAN"_s)}, {u"RETENEDOR"_s, ret}});
    EXPECT_TRUE(model::clsPerceptor(g).booValidar(bueno, prop, u"C"_s)) << cajas().join(u'\n').toStdString();
}

TEST_F(Perceptor, AmountsAtTheLargestTheRulesAcceptComeBackExactly) {
    // A negative withholding is accepted as far as its field in the data
    // file holds it (eleven whole digits and the cents); beyond it the rules
    // refuse it (99), and the store still keeps it exactly.
    struct Caso {
        const char* columna;
        const char* importe;
        bool aceptado = true;
    } casos[] = {
        {"IMP_PERC_INT", "10000000000"},
        {"IMP_PERC_INT", "9999999999.9999"},
        {"IMP_PERC_INT", "-10000000000"},
        {"RETEN_PRACT", "-99999999999.99"},
        {"RETEN_PRACT", "-987654321098.7654", false},
        {"RETEN_PRACT", "-922337203685477.5807", false},
    };
    // Raised before each use, so the cases take dni(31) onwards and no two of them share a person.
    int n = 30;
    for (const Caso& c : casos) {
        const QString campo = QString::fromLatin1(c.columna);
        // Currency keeps four decimals as a scaled 64-bit integer. The last case, with 19 digits,
        // lies at the edge of that range.
        const vb::Currency importe = vb::Currency::parse(QString::fromLatin1(c.importe));
        auto p = perceptor(dni(++n), u"GARCIA LOPEZ JUAN"_s);
        if (importe.isNegative() && campo == u"IMP_PERC_INT"_s) {  // a past year's refund, nothing withheld
            g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"EJ_DEVENGO"_s, qint32(2010), *p);
            g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"RETEN_PRACT"_s, vb::Currency(), *p);
        }
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, campo, importe, *p);
        vb::Collection grp = grupo({{u"PERCEPTOR"_s, p}, {u"RETENEDOR"_s, ret}});
        QString prop;
        EXPECT_EQ(model::clsPerceptor(g).booValidar(grp, prop, u"C"_s), c.aceptado)
            << c.importe << ' ' << cajas().join(u'\n').toStdString();
        if (!c.aceptado) {
            EXPECT_EQ(prop, campo) << c.importe;
            EXPECT_EQ(sink.count(), 1) << c.importe;  // the rule's box, naming the field
            sink.clear();
        }
        // Saving does not repeat the validation: the amounts refused just above are stored too,
        // which lets the test check their exactness.
        ASSERT_TRUE(guardar(p)) << c.importe;
        // A floating-point column value holds some 15 to 17 significant digits and would change
        // the last digits of -922337203685477.5807. The stored type must therefore not be real.
        EXPECT_NE(columna(u"SELECT typeof("_s + campo + u") FROM PERCEPTOR WHERE COD_PER = ?"_s, {codPer(*p)}),
                  QStringList{u"real"_s})
            << c.importe;
        auto leido = vb::Collection::create();
        ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(leido, ret, dni(n), u"0"_s, codPer(*p), false)) << c.importe;
        vb::Currency vuelto;
        ASSERT_TRUE(g.goGestorObjetos->RecuperarValor(u"PERCEPTOR"_s, campo, vuelto, *leido));
        // Compared as text, so a difference in the last decimal shows in full.
        EXPECT_EQ(vuelto.toString(), importe.toString()) << c.columna;
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(Perceptor, EditedRepresentedPayeeKeepsItsRowAndAVanishedRowFailsTheSave) {
    ASSERT_TRUE(guardar(representado(u"HIJO UNO GARCIA"_s)));
    auto b = representado(u"HIJA DOS GARCIA"_s);
    // An amount of its own makes it visible later that the edit kept this row and its values.
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"IMP_PERC_INT"_s, vb::Currency::parse(u"1234.56"_s), *b);
    ASSERT_TRUE(guardar(b));
    // The rest needs a payee whose code is not the "1" that the form hands back, hence the sister
    // saved first.
    ASSERT_EQ(texto(u"PERCEPTOR"_s, *b, u"COD_REP"_s), u"2"_s);
    const QString nif = texto(u"PERCEPTOR"_s, *b, u"NIF"_s);

    // The entry form loads it, corrects the name and hands COD_REP "1" back.
    auto editado = vb::Collection::create();
    ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(editado, ret, nif, u"2"_s, codPer(*b), true));
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NOMBRE"_s, u"HIJA DOS GARCIA LOPEZ"_s, *editado);
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"COD_REP"_s, u"1"_s, *editado);
    // The corrected name matches no stored person, and COD_REP says "1", the brother's code. The
    // save must still find the row that was loaded and restore "2", not renumber the payee or
    // touch the other row.
    ASSERT_TRUE(guardar(editado, false)) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *editado, u"COD_REP"_s), u"2"_s);
    EXPECT_EQ(columna(u"SELECT COD_REP || ' ' || IMP_PERC_INT FROM PERCEPTOR WHERE COD_PER = ?"_s, {codPer(*b)}),
              QStringList{u"2 1234.56"_s});
    EXPECT_EQ(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = ?"_s, {nif}), QStringList{u"HIJA DOS GARCIA LOPEZ"_s});
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();

    // Saved again after its row went: nothing is written and the save fails.
    g.goBDEscritura->Dtb()->execute(u"DELETE FROM PERCEPTOR WHERE COD_PER = ?"_s, {codPer(*b)});
    // Taken after the delete, so it shows that the failed save neither brings the row back nor
    // changes the name in PERSONAS.
    const QStringList antes = contenido();
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NOMBRE"_s, u"OTRO NOMBRE"_s, *editado);
    EXPECT_FALSE(guardar(editado, false));
    EXPECT_EQ(contenido(), antes);
    ASSERT_EQ(sink.count(), 1);
    // The title is that of a database error, not the application name used for the messages about
    // a payee's data.
    EXPECT_EQ(sink.last().shownTitle(), u"Error de grabación en Base de Datos "_s);
}

// A flag of one digit given 26 is refused by the save, not cut to 2.
TEST_F(Perceptor, OutOfRangeFlagIsRefusedNotCut) {
    auto p = perceptor(dni(40), u"GARCIA LOPEZ JUAN"_s);
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"CEUTAMELILLA"_s, qint32(26), *p);
    // The box quotes the value as it was given, '26', and no payee row is left. Cut to one digit
    // it would have been stored as 2 without notice.
    EXPECT_FALSE(guardar(p));
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM PERCEPTOR"_s), 0);
    EXPECT_TRUE(cajas().join(u'\n').contains(u"'26'"_s)) << cajas().join(u'\n').toStdString();

    sink.clear();
    // The same object can be saved once the value is corrected; the refused attempt does not spoil
    // it for a second one.
    g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"CEUTAMELILLA"_s, qint32(1), *p);
    ASSERT_TRUE(guardar(p)) << cajas().join(u'\n').toStdString();
    auto leido = vb::Collection::create();
    ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(leido, ret, dni(40), u"0"_s, codPer(*p), false));
    qint32 ceuta = -1;
    g.goGestorObjetos->RecuperarValor(u"PERCEPTOR"_s, u"CEUTAMELILLA"_s, ceuta, *leido);
    EXPECT_EQ(ceuta, 1);
}

// The payee's record converts its amounts where they stand; the record is the
// one the values give with every amount moved to the end of them, for amounts
// of every sign and size, one the record refuses, and a property's Tag changed
// between two payees and back.
TEST_F(Perceptor, RecordAsWithTheAmountsMovedToTheEnd) {
    objects::clsgestorObjetos& objetos = *g.goGestorObjetos;
    auto otros = objeto(u"OTROS"_s);
    objetos.AsignarValor(u"OTROS"_s, u"EJERCICIO"_s, qint32(2011), *otros);
    // Builds the expected record step by step: calculate the record's own values, collect those of
    // all four objects in v, convert the amounts, add the duplicated data, then write the layout.
    // The conversion comes before the duplicates are added, and the record's own values are not
    // converted.
    auto movido = [&](const vb::Collection& per) {
        vb::Collection reg, v;
        EXPECT_TRUE(model::clsPerceptor(g).booCalcularRegPerceptor(per, reg));
        objetos.booObtenerMAC_FIC(*ret, u"RETENEDOR"_s, v, false);
        objetos.booObtenerMAC_FIC(per, u"PERCEPTOR"_s, v, false);
        objetos.booObtenerMAC_FIC(*otros, u"OTROS"_s, v, false);
        objetos.booObtenerMAC_FIC(reg, u"REG_PERCEPTOR"_s, v, false);
        for (const QString& k : {u"RETENEDOR"_s, u"PERCEPTOR"_s, u"OTROS"_s})
            model::TDQ73_MAIN::ConvertirImportes(v, objetos, k);
        for (const QString& k : {u"RETENEDOR"_s, u"PERCEPTOR"_s, u"OTROS"_s, u"REG_PERCEPTOR"_s})
            model::TDQ73_MAIN::AgregarDatosDuplicados(v, objetos, k);
        return g.goProcesadorFicheros->strMAC_FTO(u"2"_s, v);
    };
    // This is the live row of the shared property definition, not a copy. A Tag changed here
    // counts for each payee handled afterwards, including by enRun, which already holds kept
    // values.
    const vb::CollectionRef fila = objetos.definicion(u"PERCEPTOR"_s)->Propiedades()->Sub(u"IMP_PERC_INT"_s);
    const QString tag = fila->Text(u"TAG"_s);
    // The Tag must mark the property as an amount to begin with, or emptying it below would change
    // nothing.
    ASSERT_TRUE(tag.toUpper().contains(u"IMP"_s));
    auto ponerTag = [&](const QString& t) { fila->Item(u"TAG"_s) = vb::Variant(t); };
    const struct {
        const char* nombre;
        const char* importe;
        std::function<void()> cambio;
        bool aceptado;
    } casos[] = {
        {"an amount with cents", "1234.56", [] {}, true},
        {"a negative amount, which the record refuses", "-15.5", [] {}, false},
        {"no amount", "0", [] {}, true},
        {"the largest amount", "99999999999.99", [] {}, true},
        {"amounts no longer converted", "1234.56", [&] { ponerTag(u""_s); }, false},
        {"converted again", "1234.56", [&] { ponerTag(tag); }, true},
        {"the same payee again", "1234.56", [] {}, true},
    };
    // Used for all cases, so the Tag changes fall between two records of the same object and
    // anything kept about the properties has to follow them.
    model::clsPerceptor enRun(g);
    model::clsPerceptor::Memoria memoria(enRun);
    for (const auto& c : casos) {
        c.cambio();
        auto per = perceptor(dni(21), u"GARCIA LOPEZ JUAN"_s, c.importe);
        // Emptied before each of the two ways of building the record, so the boxes of one are not
        // counted for the other and both lists can be compared.
        sink.clear();
        const QString esperado = movido(*per);
        const QStringList cajasEsperadas = cajas();
        sink.clear();
        vb::Collection registros;
        EXPECT_EQ(enRun.booObtenerRegistroPerceptor(*ret, *per, *otros, registros), c.aceptado) << c.nombre;
        // A refused payee still adds one entry, an empty text. The caller has to look at the
        // returned false, as the number of records does not show the refusal.
        ASSERT_EQ(registros.Count(), 1) << c.nombre;
        EXPECT_EQ(registros.Text(1), esperado) << c.nombre;
        EXPECT_EQ(registros.Text(1).isEmpty(), !c.aceptado) << c.nombre;
        EXPECT_EQ(cajas(), cajasEsperadas) << c.nombre;
    }
    ponerTag(tag);
}

// The payees the filing would refuse are refused at entry with a box in the
// user's language that names the field.
TEST_F(Perceptor, RefusalsTheFilingWouldMakeAreShownInBothLanguages) {
    // propiedad is the value that is spoilt and campo the one the refusal names. They differ in
    // the second case: with -10 paid on account, a passed-on amount of 0 is already the greater,
    // so ING_CUEN_REP is reported.
    struct Caso {
        const char* propiedad;
        vb::Variant valor;
        const char* campo;
        const char16_t* cas;
        const char16_t* eus;
    } casos[] = {
        {"NIF_REP", vb::Variant(u"X0000000T"_s), "NIF_REP", u"El NIF no es correcto.", u"IFZ ez da zuzena."},
        {"ING_CUEN_EFEC", vb::Variant(vb::Currency::parse(u"-10"_s)), "ING_CUEN_REP",
         u"El ingreso a cuenta repercutido no puede ser mayor que el ingreso a cuenta efectuado.",
         u"Jasanarazitako konturako sarrera ezin da egindako konturako sarrera baino handiagoa izan."},
        {"PROVINCIA_COD", vb::Variant(u"0"_s), "PROVINCIA_COD", u"El código de provincia no es correcto.",
         u"Probintziaren kodea ez da zuzena."},
    };
    int n = 60;
    for (const Caso& c : casos) {
        for (const auto& [idioma, texto] : {std::pair{u"C"_s, c.cas}, std::pair{u"E"_s, c.eus}}) {
            SCOPED_TRACE(std::string(c.propiedad) + ' ' + idioma.toStdString());
            // A new NIF for each language as well as each case. Nothing is saved here, since the
            // refusal has to come from booValidar alone.
            auto p = perceptor(dni(++n), u"GARCIA LOPEZ JUAN"_s);
            g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, QString::fromLatin1(c.propiedad), c.valor, *p);
            vb::Collection grp = grupo({{u"PERCEPTOR"_s, p}, {u"RETENEDOR"_s, ret}});
            QString prop;
            sink.clear();
            EXPECT_FALSE(model::clsPerceptor(g).booValidar(grp, prop, idioma));
            EXPECT_EQ(prop, QString::fromLatin1(c.campo));
            // One box and no more: the spoilt value must not set off a second rule, or the user
            // would get a message about another field.
            ASSERT_EQ(sink.count(), 1);
            EXPECT_TRUE(sink.last().text.contains(QString::fromUtf16(texto))) << sink.last().text.toStdString();
        }
    }
    sink.clear();
}
