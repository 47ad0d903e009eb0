// The presenter (one row per database, insert-or-update) and the return
// summary (an update of the withholder's row, its totals and mark).
#include "Entorno.h"
#include "model/clsDeclaracion.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"

using namespace modeltest;

namespace {

// Fixture for the presenter tests. Each presenter built here has the same COD_PRESENTADOR, so
// every save aims at one and the same row whatever the NIF.
class Presentador : public ModeloTest {
protected:
    // The contact name repeats the presenter's name under type P, which is what Calcular would
    // give for an own contact, so the tests can save the object without calling Calcular first.
    vb::CollectionRef presentador(const QString& nif, const QString& nombre) {
        return objeto(u"PRESENTADOR"_s, {{u"COD_PRESENTADOR"_s, u"PRESENTADOR"_s},
                                          {u"NIF"_s, nif},
                                          {u"NOMBRE"_s, nombre},
                                          {u"TIPO_CONTACTO"_s, u"P"_s},
                                          {u"NOM_CONTACTO"_s, nombre},
                                          {u"TEL_CONTACTO"_s, u"943000000"_s}});
    }
    // alta asks for a new row when true and for an update when false. A failed save comes back as
    // false, and its messages can be read through cajas().
    bool guardar(const vb::CollectionRef& p, bool alta) {
        vb::Collection grp = grupo({{u"PRESENTADOR"_s, p}});
        return model::clsPresentador(g).booMEM_BAS(grp, alta, u"C"_s, false);
    }
};

using Declaracion = ModeloTest;

}  // namespace

TEST_F(Presentador, LoadWithoutPresenterGivesANewOneWithItsKey) {
    auto p = vb::Collection::create();
    // With no row to read, the load returns false but still fills p with the fixed key, and it
    // shows no message: an empty table is a normal start, not an error.
    EXPECT_FALSE(model::clsPresentador(g).booBAS_MEM(p));
    EXPECT_EQ(texto(u"PRESENTADOR"_s, *p, u"COD_PRESENTADOR"_s), u"PRESENTADOR"_s);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(Presentador, NewPresenterOverAnExistingOneUpdatesIt) {
    ASSERT_TRUE(guardar(presentador(u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s), true));
    // The form saves as new whenever the NIF changed; the new NIF is a known person.
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('00000000T', 'VIEJO')"_s);
    // alta is true although the row is already there, so the save has to end as an update and
    // still return true.
    ASSERT_TRUE(guardar(presentador(u"00000000T"_s, u"PEREZ RUIZ ANA"_s), true)) << cajas().join(u'\n').toStdString();
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
    // The query has no WHERE, so a list of exactly one NIF proves both that no second row was
    // added and that the old NIF is gone.
    EXPECT_EQ(columna(u"SELECT NIF FROM PRESENTADOR"_s), QStringList{u"00000000T"_s});
    // Saving the presenter also writes its person: the name VIEJO, stored beforehand under this
    // NIF, has to give way to the presenter's name.
    EXPECT_EQ(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = '00000000T'"_s), QStringList{u"PEREZ RUIZ ANA"_s});

    auto leido = vb::Collection::create();
    ASSERT_TRUE(model::clsPresentador(g).booBAS_MEM(leido));
    EXPECT_EQ(texto(u"PRESENTADOR"_s, *leido, u"NIF"_s), u"00000000T"_s);
    EXPECT_EQ(texto(u"PRESENTADOR"_s, *leido, u"NOMBRE"_s), u"PEREZ RUIZ ANA"_s);
}

TEST_F(Presentador, FailedSavesLeaveTheDatabaseWhole) {
    ASSERT_TRUE(guardar(presentador(u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s), true));
    // The injected fault strikes updates of PRESENTADOR only; writes to PERSONAS still work, so a
    // person written earlier in the same save would show up if it were not rolled back.
    inyectarFallo(u"F"_s, u"BEFORE UPDATE ON PRESENTADOR"_s, u"1"_s);
    // The snapshot comes after the first good save and the injected fault, so both comparisons
    // below measure nothing but the failing saves.
    const QStringList antes = contenido();
    // Existing presenter: the presenter update fails, the person is untouched.
    EXPECT_FALSE(guardar(presentador(u"12345678Z"_s, u"OTRO NOMBRE"_s), false));
    EXPECT_EQ(contenido(), antes);
    // New presenter with a new person: insert and update of the presenter fail.
    EXPECT_FALSE(guardar(presentador(u"00000000T"_s, u"NUEVA PERSONA"_s), true));
    // NUEVA PERSONA must not stay behind in PERSONAS without a presenter that uses it.
    EXPECT_EQ(contenido(), antes);
}

TEST_F(Presentador, RecordsZeroAndSixWithoutAmountConversion) {
    auto p = presentador(u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s);
    auto o = objeto(u"OTROS"_s, {{u"REF_6"_s, u"12345678Z"_s}, {u"TOT_RETENEDORES"_s, qint32(2)}});
    vb::Collection registros;
    ASSERT_TRUE(model::clsPresentador(g).booObtenerRegistros(*p, *o, registros)) << cajas().join(u'\n').toStdString();
    ASSERT_EQ(registros.Count(), 2);
    // The collection counts from 1, so record zero is item 1 and record six is item 2. Their
    // lengths differ: 500 and 400 characters.
    const QString cero = registros.Text(1), seis = registros.Text(2);
    ASSERT_EQ(cero.size(), 500);
    ASSERT_EQ(seis.size(), 400);
    // mid counts from 0. The first 17 characters are the record digit, Q73, 2011 and the nine
    // characters of the NIF: 1 + 3 + 4 + 9.
    EXPECT_EQ(cero.mid(0, 17), u"0Q73201112345678Z"_s);
    // The name field is 60 characters wide and filled up with blanks, hence the trim before
    // comparing.
    EXPECT_EQ(cero.mid(26, 60).trimmed(), u"GARCIA LOPEZ JUAN"_s);
    // The count 2 is written as a plain whole number padded with zeros to nine digits; scaling it
    // like an amount would move the 2 away from the last place.
    EXPECT_EQ(cero.mid(187, 9), u"000000002"_s);
    EXPECT_EQ(seis.mid(0, 17), u"6Q73201112345678Z"_s);
    EXPECT_EQ(seis.mid(67, 9), u"943000000"_s);
}

TEST_F(Presentador, ContactIsTheNameUnchangedForOwnContact) {
    // A lower-case p counts as P, and the name is copied with its small letters, comma and full
    // stop as they are.
    auto p = objeto(u"PRESENTADOR"_s, {{u"TIPO_CONTACTO"_s, u"p"_s}, {u"NOMBRE"_s, u"garcia, juan."_s}});
    model::clsPresentador(g).Calcular(*p);
    EXPECT_EQ(texto(u"PRESENTADOR"_s, *p, u"NOM_CONTACTO"_s), u"garcia, juan."_s);
    auto otro = objeto(u"PRESENTADOR"_s, {{u"TIPO_CONTACTO"_s, u"O"_s}, {u"NOMBRE"_s, u"X"_s}, {u"NOM_CONTACTO"_s, u"Y"_s}});
    model::clsPresentador(g).Calcular(*otro);
    // For type O the contact belongs to someone else, so Y stays and X is not copied over it.
    EXPECT_EQ(texto(u"PRESENTADOR"_s, *otro, u"NOM_CONTACTO"_s), u"Y"_s);
}

TEST_F(Declaracion, TotalAndMark) {
    // One row of the table: the months to set, the mark before and after, and sinMarca, which goes
    // to Calcular as its second argument. Amounts are kept as text and parsed to Currency, so no
    // binary rounding gets in.
    struct Caso {
        const char* nombre;
        std::vector<std::pair<QString, const char*>> meses;
        QString marca;
        bool sinMarca;
        QString marcaEsperada;
        const char* total;
    } casos[] = {
        {"all zero", {}, u""_s, false, u""_s, "0"},
        {"one negative month", {{u"MARZO"_s, "-0.01"}}, u""_s, false, u"S"_s, "-0.01"},
        {"N kept with amounts", {{u"ENERO"_s, "5"}}, u"N"_s, false, u"N"_s, "5"},
        {"mark left alone", {{u"ENERO"_s, "5"}}, u""_s, true, u""_s, "5"},
        {"four decimals exact",
         {{u"ENERO"_s, "0.0001"}, {u"JUNIO"_s, "1234.5678"}, {u"DICIEMBRE"_s, "0.0003"}},
         u" "_s, false, u"S"_s, "1234.5682"},
    };
    for (const Caso& c : casos) {
        // TOTAL starts at 99, a wrong value in every case, so a Calcular that left it alone would
        // fail even where the expected total is 0.
        auto d = objeto(u"DEC_Q73"_s, {{u"TIPO_RESUMEN"_s, c.marca}, {u"TOTAL"_s, vb::Currency::parse(u"99"_s)}});
        for (const auto& [mes, v] : c.meses)
            g.goGestorObjetos->AsignarValor(u"DEC_Q73"_s, mes, vb::Currency::parse(QString::fromLatin1(v)), *d);
        // An empty or blank mark turns into S as soon as there is an amount, be it -0.01; an N
        // stays, and with sinMarca true the mark is not touched. The last case adds 0.0001 +
        // 1234.5678 + 0.0003 to 1234.5682 with no decimal lost.
        model::clsDeclaracion(g).Calcular(*d, c.sinMarca);
        vb::Currency total;
        g.goGestorObjetos->RecuperarValor(u"DEC_Q73"_s, u"TOTAL"_s, total, *d);
        EXPECT_EQ(total, vb::Currency::parse(QString::fromLatin1(c.total))) << c.nombre;
        EXPECT_EQ(texto(u"DEC_Q73"_s, *d, u"TIPO_RESUMEN"_s).trimmed(), c.marcaEsperada) << c.nombre;
    }
}

TEST_F(Declaracion, TotalBeyondTheRangeIsRefused) {
    // Two months at the largest amount add up to twice what a Currency can hold.
    auto d = objeto(u"DEC_Q73"_s, {{u"ENERO"_s, vb::Currency::max()}, {u"FEBRERO"_s, vb::Currency::max()},
                                    {u"TOTAL"_s, vb::Currency::parse(u"7"_s)}});
    model::clsDeclaracion(g).Calcular(*d, false);
    vb::Currency total;
    g.goGestorObjetos->RecuperarValor(u"DEC_Q73"_s, u"TOTAL"_s, total, *d);
    // The old total of 7 stays: the sum neither wraps round nor is cut to the maximum, and the
    // user gets exactly one message.
    EXPECT_EQ(total, vb::Currency::parse(u"7"_s));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Calcular"_s);
}

TEST_F(Declaracion, SavedInTheWithholderRowAndLoadedBack) {
    auto r = retenedor(u"B12345674"_s);
    vb::Collection gr = grupo({{u"RETENEDOR"_s, r}});
    // The summary lives in columns of the withholder's row, so that row has to exist before the
    // summary can be saved as an update.
    ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(gr, true, u"C"_s, false));
    auto d = objeto(u"DEC_Q73"_s, {{u"ABRIL"_s, vb::Currency::parse(u"10.25"_s)}, {u"TIPO_RESUMEN"_s, u"S"_s}});
    // Calcular puts 10.25 into TOTAL; the save and the load below must then bring that total back
    // along with the month.
    model::clsDeclaracion(g).Calcular(*d, false);
    vb::Collection grp = grupo({{u"DEC_Q73"_s, d}, {u"RETENEDOR"_s, r}});
    ASSERT_TRUE(model::clsDeclaracion(g).booMEM_BAS(grp, false, u"C"_s)) << cajas().join(u'\n').toStdString();

    auto leida = vb::Collection::create();
    ASSERT_TRUE(model::clsDeclaracion(g).booBAS_MEM(leida, r));
    vb::Currency abril, total;
    g.goGestorObjetos->RecuperarValor(u"DEC_Q73"_s, u"ABRIL"_s, abril, *leida);
    g.goGestorObjetos->RecuperarValor(u"DEC_Q73"_s, u"TOTAL"_s, total, *leida);
    EXPECT_EQ(abril, vb::Currency::parse(u"10.25"_s));
    EXPECT_EQ(total, vb::Currency::parse(u"10.25"_s));

    // Clearing the summary keeps the withholder.
    ASSERT_TRUE(model::clsDeclaracion(g).booELIMINAR(leida, r, u"C"_s));
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM RETENEDOR"_s), 1);
    auto vacia = vb::Collection::create();
    ASSERT_TRUE(model::clsDeclaracion(g).booBAS_MEM(vacia, r));
    // abril still holds 10.25 from the first load, so the comparison with zero also proves that
    // the value was really read again.
    g.goGestorObjetos->RecuperarValor(u"DEC_Q73"_s, u"ABRIL"_s, abril, *vacia);
    EXPECT_EQ(abril, vb::Currency());
    EXPECT_EQ(texto(u"DEC_Q73"_s, *vacia, u"TIPO_RESUMEN"_s), u""_s);

    // A summary is never inserted.
    EXPECT_FALSE(model::clsDeclaracion(g).booMEM_BAS(grp, true, u"C"_s));
    // One message in all: the refused insert gave it, and the save, the loads and the clearing
    // before it gave none.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"(Declaración) MEM->BAS"_s);
}

TEST_F(Declaracion, PayeesOfAWithholderByNameWithTheNifBound) {
    g.goBDEscritura->Dtb()->executeScript(
        u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('O''NIF', 'X'), ('P1', 'ZETA'), ('P2', 'ALFA');"
        "INSERT INTO RETENEDOR (NIF) VALUES ('O''NIF');"
        "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER) VALUES ('O''NIF', 'P1', '0', 1), ('O''NIF', 'P2', '0', 2);"_s);
    vb::Collection filas;
    ASSERT_TRUE(model::clsDeclaracion(g).booObtenerPerceptores(u"O'NIF"_s, filas));
    ASSERT_EQ(filas.Count(), 2);
    // NIF, COD_REP, COD_PER, NOMBRE, CLAVE_PER, SUBCLAVE
    EXPECT_EQ(filas.Sub(1)->Text(4), u"ALFA"_s);
    EXPECT_EQ(filas.Sub(1)->Text(3), u"2"_s);
    EXPECT_EQ(filas.Sub(2)->Text(1), u"P1"_s);
    vb::Collection ninguna;
    // Pasted into the SQL text, this value would make the condition true for every row. Bound, it
    // is just a NIF nobody has, and an empty list still counts as success.
    EXPECT_TRUE(model::clsDeclaracion(g).booObtenerPerceptores(u"' OR '1'='1"_s, ninguna));
    EXPECT_EQ(ninguna.Count(), 0);
}

TEST_F(Declaracion, ValidationReportsTheMarkAgainstTheMonths) {
    // TOTAL is set by hand to match ENERO, so the mark N beside an amount is the one thing left to
    // refuse.
    auto d = objeto(u"DEC_Q73"_s, {{u"ENERO"_s, vb::Currency::parse(u"5"_s)},
                                    {u"TOTAL"_s, vb::Currency::parse(u"5"_s)},
                                    {u"TIPO_RESUMEN"_s, u"N"_s}});
    vb::Collection grp = grupo({{u"DEC_Q73"_s, d}});
    QString prop;
    EXPECT_FALSE(model::clsDeclaracion(g).booValidar(grp, prop, u"C"_s));
    // The check hands back the name of the property at fault through prop.
    EXPECT_EQ(prop, u"TIPO_RESUMEN"_s);
    g.goGestorObjetos->AsignarValor(u"DEC_Q73"_s, u"TIPO_RESUMEN"_s, u"S"_s, *d);
    sink.clear();
    EXPECT_TRUE(model::clsDeclaracion(g).booValidar(grp, prop, u"C"_s)) << cajas().join(u'\n').toStdString();
}

TEST_F(Declaracion, SavingASummaryKeepsTheWithholdersYear) {
    auto r = retenedor(u"B12345674"_s);
    // The withholder's year is set to 2010 so that it differs from the summary's 2011 and an
    // overwrite would show.
    g.goGestorObjetos->AsignarValor(u"RETENEDOR"_s, u"EJERCICIO"_s, qint32(2010), *r);
    vb::Collection gr = grupo({{u"RETENEDOR"_s, r}});
    ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(gr, true, u"C"_s, false));
    // A summary made anew carries the default year 2011, as the entry form sets it.
    auto d = objeto(u"DEC_Q73"_s, {{u"ENERO"_s, vb::Currency::parse(u"5"_s)}, {u"EJERCICIO"_s, qint32(2011)}});
    vb::Collection grp = grupo({{u"DEC_Q73"_s, d}, {u"RETENEDOR"_s, r}});
    ASSERT_TRUE(model::clsDeclaracion(g).booMEM_BAS(grp, false, u"C"_s)) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(columna(u"SELECT EJERCICIO || ' ' || ENERO FROM RETENEDOR"_s), QStringList{u"2010 5"_s});
    qint32 ejercicio = 0;
    EXPECT_TRUE(g.goGestorObjetos->RecuperarValor(u"DEC_Q73"_s, u"EJERCICIO"_s, ejercicio, *d));
    // The save also corrects the object in memory: d went in with 2011 and comes out with the year
    // of the row.
    EXPECT_EQ(ejercicio, 2010);
}
