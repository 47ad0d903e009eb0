// The withholder: load, save with its person row, delete carrying its
// payees, filing records, validation and the derived contact.
#include "Entorno.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"

using namespace modeltest;

namespace {

// Fixture for the withholder tests: alta and altaPerceptor save through the model classes, while
// persona writes straight to the table to set up states the model would not leave by itself.
class Retenedor : public ModeloTest {
protected:
    // The second argument marks the withholder as new and the last one turns import mode off, so
    // this save writes the person row as well as the withholder's. The result is returned
    // unchecked, because some tests expect a refusal.
    bool alta(const vb::CollectionRef& r) {
        vb::Collection grp = grupo({{u"RETENEDOR"_s, r}});
        return model::clsRetenedor(g).booMEM_BAS(grp, true, u"C"_s, false);
    }
    // The payee's save takes its withholder from the same group, so both objects go in under their
    // own keys.
    bool altaPerceptor(const vb::CollectionRef& ret, const vb::CollectionRef& per) {
        vb::Collection grp = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
        return model::clsPerceptor(g).booMEM_BAS(grp, true, u"C"_s, false, false);
    }
    // Leaves a person with no withholder row. The fixed MUNICIPIO is just a filler that differs
    // from what the tests save.
    void persona(const QString& nif, const QString& nombre) {
        g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE, MUNICIPIO) VALUES (?, ?, 'ANTES')"_s,
                                        {nif, nombre});
    }
};

}  // namespace

TEST_F(Retenedor, EmptyNifGivesANewWithholderWithoutReadingTheDatabase) {
    g.goBDEscritura->CerrarBD();  // a read would fail and show a box
    // The name is filled in beforehand so that the test can tell a cleared object from one left as
    // it was.
    auto r = objeto(u"RETENEDOR"_s, {{u"NOMBRE"_s, u"RESTO"_s}});
    // A NIF of blanks alone counts as empty.
    EXPECT_TRUE(model::clsRetenedor(g).booBAS_MEM(r, u"   "_s));
    EXPECT_EQ(texto(u"RETENEDOR"_s, *r, u"NOMBRE"_s), u""_s);
    EXPECT_EQ(texto(u"RETENEDOR"_s, *r, u"TIPO_CONTACTO"_s), u"R"_s);  // the definition's default
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(Retenedor, SavedWithholderLoadsBackByItsNifInAnyCase) {
    auto r = retenedor(u"B12345674"_s, u"TALLERES DEL NORTE"_s);
    // NUMERO is set and read back as a qint32, so the test also covers a property that is not
    // text.
    g.goGestorObjetos->AsignarValor(u"RETENEDOR"_s, u"NUMERO"_s, qint32(12), *r);
    g.goGestorObjetos->AsignarValor(u"RETENEDOR"_s, u"MUNICIPIO"_s, u"BILBAO"_s, *r);
    ASSERT_TRUE(alta(r)) << cajas().join(u'\n').toStdString();

    auto leido = vb::Collection::create();
    // The blanks and small letters are deliberate: the load has to bring "  b12345674 " to the
    // stored form "B12345674" before it searches.
    ASSERT_TRUE(model::clsRetenedor(g).booBAS_MEM(leido, u"  b12345674 "_s));
    EXPECT_EQ(texto(u"RETENEDOR"_s, *leido, u"NIF"_s), u"B12345674"_s);
    EXPECT_EQ(texto(u"RETENEDOR"_s, *leido, u"NOMBRE"_s), u"TALLERES DEL NORTE"_s);
    EXPECT_EQ(texto(u"RETENEDOR"_s, *leido, u"MUNICIPIO"_s), u"BILBAO"_s);
    EXPECT_EQ(texto(u"RETENEDOR"_s, *leido, u"NOM_CONTACTO"_s), u"ANA PEREZ"_s);
    qint32 numero = 0;
    g.goGestorObjetos->RecuperarValor(u"RETENEDOR"_s, u"NUMERO"_s, numero, *leido);
    EXPECT_EQ(numero, 12);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(Retenedor, LoadNeedsBothRowsAndReadsThePersonFirst) {
    persona(u"B12345674"_s, u"SOLO PERSONA"_s);
    auto r = vb::Collection::create();
    EXPECT_FALSE(model::clsRetenedor(g).booBAS_MEM(r, u"B12345674"_s));
    // The load has failed, yet the name is there: the person's values reach the object before the
    // missing withholder row is noticed.
    EXPECT_EQ(texto(u"RETENEDOR"_s, *r, u"NOMBRE"_s), u"SOLO PERSONA"_s);

    // A withholder row whose person row is missing is not read.
    g.goBDEscritura->Dtb()->execute(u"PRAGMA foreign_keys = OFF"_s);
    g.goBDEscritura->Dtb()->execute(
        u"INSERT INTO RETENEDOR (NIF, NOM_CONTACTO) VALUES ('A13585625', 'NO LEIDO')"_s);
    g.goBDEscritura->Dtb()->execute(u"PRAGMA foreign_keys = ON"_s);
    EXPECT_FALSE(model::clsRetenedor(g).booBAS_MEM(r, u"A13585625"_s));
    // An empty contact shows that the load stopped at the missing person and never copied 'NO
    // LEIDO' from the withholder row.
    EXPECT_EQ(texto(u"RETENEDOR"_s, *r, u"NOM_CONTACTO"_s), u""_s);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(Retenedor, NewWithholderOfAKnownPersonUpdatesThePerson) {
    persona(u"B12345674"_s, u"NOMBRE VIEJO"_s);
    // The person exists but the withholder does not, so a single save has to update one table and
    // insert into the other.
    ASSERT_TRUE(alta(retenedor(u"B12345674"_s, u"NOMBRE NUEVO"_s))) << cajas().join(u'\n').toStdString();
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = 'B12345674'"_s), QStringList{u"NOMBRE NUEVO"_s});
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM RETENEDOR"_s), 1);
}

TEST_F(Retenedor, NewWithholderThatExistsShowsTheMessageAndChangesNothing) {
    ASSERT_TRUE(alta(retenedor(u"B12345674"_s, u"PRIMERO"_s)));
    // A snapshot of the database; comparing it after the refused save catches a change in either
    // table, not only in RETENEDOR.
    const QStringList antes = contenido();
    // The second name differs on purpose: had the person row been updated before the duplicate was
    // noticed, the snapshot would show "SEGUNDO".
    EXPECT_FALSE(alta(retenedor(u"B12345674"_s, u"SEGUNDO"_s)));
    ASSERT_EQ(sink.count(), 1) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(sink.last().shownTitle(), u"Valdriako Zenvora"_s);
    EXPECT_EQ(sink.last().text, u"Ya existe un retenedor con ese NIF."_s);
    EXPECT_EQ(sink.last().icon, ui::Icon::Information);
    EXPECT_EQ(contenido(), antes);
}

TEST_F(Retenedor, FailedSavesLeaveTheDatabaseWhole) {
    ASSERT_TRUE(alta(retenedor(u"A13585625"_s, u"EXISTENTE"_s)));
    // Each injected failure is tied to one NIF and one operation, so the insert of B12345674 and
    // the update of A13585625 fail separately. Both strike RETENEDOR, after the person row has
    // been written, which is the point where a save without rollback would leave half its work.
    inyectarFallo(u"F_ALTA"_s, u"BEFORE INSERT ON RETENEDOR"_s, u"NEW.NIF = 'B12345674'"_s);
    inyectarFallo(u"F_CAMBIO"_s, u"BEFORE UPDATE ON RETENEDOR"_s, u"NEW.NIF = 'A13585625'"_s);
    const QStringList antes = contenido();

    // A new withholder: its person row was inserted first.
    EXPECT_FALSE(alta(retenedor(u"B12345674"_s)));
    EXPECT_EQ(contenido(), antes);
    // An existing one: its person row was updated first.
    auto r = retenedor(u"A13585625"_s, u"CAMBIADO"_s);
    vb::Collection grp = grupo({{u"RETENEDOR"_s, r}});
    // False as the second argument saves an existing withholder, which takes the update path and
    // so meets the second injected failure.
    EXPECT_FALSE(model::clsRetenedor(g).booMEM_BAS(grp, false, u"C"_s, false));
    EXPECT_EQ(contenido(), antes);
    // Each refusal was shown by the storage interface.
    EXPECT_EQ(sink.count(), 2) << cajas().join(u'\n').toStdString();
    // The blank at the end belongs to the title; the comparison is exact.
    EXPECT_EQ(sink.last().shownTitle(), u"Error de grabación en Base de Datos "_s);
}

TEST_F(Retenedor, ImportModeWritesNoPersonRowAndReportsRealFailures) {
    // A known person: the withholder's row alone goes in, silently.
    persona(u"B12345674"_s, u"IMPORTADO"_s);
    // The name in the object differs from the stored one, so a person row written by mistake would
    // show up as "OTRO NOMBRE".
    vb::Collection grp = grupo({{u"RETENEDOR"_s, retenedor(u"B12345674"_s, u"OTRO NOMBRE"_s)}});
    EXPECT_TRUE(model::clsRetenedor(g).booMEM_BAS(grp, true, u"C"_s, true));
    EXPECT_EQ(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = 'B12345674'"_s), QStringList{u"IMPORTADO"_s});
    // Known already: the importer has reported it, the save counts as done.
    EXPECT_TRUE(model::clsRetenedor(g).booMEM_BAS(grp, true, u"C"_s, true));
    // Without a person row the database refuses the row: that is a failure.
    vb::Collection sinPersona = grupo({{u"RETENEDOR"_s, retenedor(u"A13585625"_s)}});
    // The refusal comes from the foreign key to PERSONAS. In import mode no box is shown for it,
    // so the returned false is the caller's only sign of the failure.
    EXPECT_FALSE(model::clsRetenedor(g).booMEM_BAS(sinPersona, true, u"C"_s, true));
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

namespace {
// Records each notice with what the database held at that moment.
struct ControlEspia : model::IControlCambios {
    // Not owned: the list belongs to the test and has to outlive every call made to the spy.
    QStringList* avisos;
    explicit ControlEspia(QStringList* a) : avisos(a) {}
    bool booRegistrarBaseDatos(jet::Database&) override { return true; }
    void NotificarBorradoRetenedor(const QString& nif, jet::Database& db, bool& resultado) override {
        // The count goes through the connection passed in, so it gives what that connection sees
        // during the notice. The text also records the incoming value of resultado, which the spy
        // leaves unchanged.
        auto rs = db.openRecordset(u"SELECT COUNT(*) FROM RETENEDOR WHERE NIF = ?"_s, {nif});
        *avisos << nif + u" filas="_s + rs.text(0) + (resultado ? u" True"_s : u" False"_s);
    }
};
}  // namespace

TEST_F(Retenedor, DeleteCarriesPayeesAndCertificatesButKeepsPersons) {
    QStringList avisos;
    // Set before the delete so that the model gets the spy from this factory. Each call makes a
    // new spy, but all of them write to the same list, so no notice is lost if several are
    // created.
    g.crearControlCambios = [&] { return std::make_unique<ControlEspia>(&avisos); };
    // r1 is the one deleted; r2 and its payee stay, to show that the delete is limited to one NIF.
    auto r1 = retenedor(u"B12345674"_s), r2 = retenedor(u"A13585625"_s);
    ASSERT_TRUE(alta(r1));
    ASSERT_TRUE(alta(r2));
    ASSERT_TRUE(altaPerceptor(r1, perceptor(dni(1001), u"UNO PRIMERO PRIMERO"_s)));
    ASSERT_TRUE(altaPerceptor(r1, perceptor(dni(1002), u"DOS SEGUNDO SEGUNDO"_s)));
    ASSERT_TRUE(altaPerceptor(r2, perceptor(dni(1003), u"TRES TERCERO TERCERO"_s)));
    // The certificate and the import mark are inserted directly, as rows that depend on r1 without
    // being part of its saved object.
    g.goBDEscritura->Dtb()->execute(
        u"INSERT INTO M6RK (M6RK_RET_NIF, M6RK_PER_NIF, M6RK_COD_REP, EJERCICIO) VALUES (?, ?, '0', 2011)"_s,
        {u"B12345674"_s, dni(1001)});
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO MARCAS_IMPORTACION (NIF) VALUES ('B12345674')"_s);

    ASSERT_TRUE(model::clsRetenedor(g).booELIMINAR(r1, u"C"_s)) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(columna(u"SELECT NIF FROM RETENEDOR"_s), QStringList{u"A13585625"_s});
    EXPECT_EQ(columna(u"SELECT NIF FROM PERCEPTOR"_s), QStringList{dni(1003)});
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM M6RK"_s), 0);
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM MARCAS_IMPORTACION"_s), 0);
    // Two withholders and three payees make five persons, and all five remain after one withholder
    // and two payees have gone.
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM PERSONAS"_s), 5);
    // The component heard of it after the row had gone.
    EXPECT_EQ(avisos, QStringList{u"B12345674 filas=0 False"_s});
}

TEST_F(Retenedor, FilingRecordsOneAndEightInOrderWithTheirValues) {
    auto r = retenedor(u"B12345674"_s, u"TALLERES DEL NORTE"_s);
    auto d = objeto(u"DEC_Q73"_s, {{u"ENERO"_s, vb::Currency::parse(u"1234.5"_s)},
                                    {u"TOTAL"_s, vb::Currency::parse(u"1234.5"_s)},
                                    {u"TIPO_RESUMEN"_s, u"S"_s}});
    auto o = objeto(u"OTROS"_s, {{u"TOT_PER"_s, qint32(3)},
                                  {u"IMP_TOT_PER_IMPORTE"_s, vb::Currency::parse(u"3000"_s)},
                                  {u"IMP_TOT_RET_ING_CUENTA"_s, vb::Currency::parse(u"-12.34"_s)}});
    vb::Collection registros;
    // An entry already in the collection shows that the records are appended: record one lands at
    // index 2 and record eight at index 3.
    registros.Add(u"ANTERIOR"_s);
    ASSERT_TRUE(model::clsRetenedor(g).booObtenerRegistros(*r, *d, *o, registros)) << cajas().join(u'\n').toStdString();
    ASSERT_EQ(registros.Count(), 3);
    const QString uno = registros.Text(2), ocho = registros.Text(3);
    ASSERT_EQ(uno.size(), 500);
    ASSERT_EQ(ocho.size(), 798);
    // Positions are 1-based in the layouts; mid() counts from 0.
    EXPECT_EQ(uno.mid(0, 8), u"1Q732011"_s);
    EXPECT_EQ(uno.mid(8, 9), u"B12345674"_s);
    EXPECT_EQ(uno.mid(17, 60).trimmed(), u"TALLERES DEL NORTE"_s);
    EXPECT_EQ(uno.mid(180, 9), u"000000003"_s);
    // Amounts are written in cents without a decimal point: 3000 becomes 300000, padded with zeros
    // to 13 digits.
    EXPECT_EQ(uno.mid(190, 13), u"0000000300000"_s);
    // The sign takes the first place and 13 digits follow, so -12.34 becomes "-" and 1234 padded
    // on the left.
    EXPECT_EQ(uno.mid(203, 14), u"-0000000001234"_s);
    EXPECT_EQ(ocho.mid(0, 8), u"8Q732011"_s);
    EXPECT_EQ(ocho.mid(87, 40).trimmed(), u"ANA PEREZ"_s);
    EXPECT_EQ(ocho.mid(235, 1), u"S"_s);
    // In record eight an amount is a sign and 11 digits: 1234.5 is 123450 cents, hence
    // "+00000123450".
    EXPECT_EQ(ocho.mid(236, 12), u"+00000123450"_s);
    EXPECT_EQ(ocho.mid(380, 12), u"+00000123450"_s);
    EXPECT_EQ(ocho.mid(438, 1), u"C"_s);
}

TEST_F(Retenedor, RecordThatCannotBeBuiltIsAnEmptyTextAndAFailure) {
    auto r = retenedor(u"B12345674"_s);
    // In cents this needs 14 digits, while the amount field of record eight holds 11, so that
    // record cannot be built.
    auto d = objeto(u"DEC_Q73"_s, {{u"ENERO"_s, vb::Currency::parse(u"999999999999"_s)}});  // 12 digits + 2
    auto o = objeto(u"OTROS"_s);
    vb::Collection registros;
    EXPECT_FALSE(model::clsRetenedor(g).booObtenerRegistros(*r, *d, *o, registros));
    // The failed record still takes its place as an empty text, and record one before it stays
    // complete, so callers must go by the returned value and not by the count.
    ASSERT_EQ(registros.Count(), 2);
    EXPECT_EQ(registros.Text(1).size(), 500);
    EXPECT_EQ(registros.Text(2), u""_s);
    EXPECT_FALSE(cajas().isEmpty());  // the record engine said why
}

TEST_F(Retenedor, ValidationShowsTheFirstSeriousErrorAndNamesItsField) {
    auto r = retenedor(u"B12345675"_s);  // wrong check digit
    vb::Collection grp = grupo({{u"RETENEDOR"_s, r}});
    // A marker value: it shows whether booValidar wrote to this output argument.
    QString prop = u"SIN TOCAR"_s;
    EXPECT_FALSE(model::clsRetenedor(g).booValidar(grp, prop, u"C"_s));
    EXPECT_EQ(prop, u"NIF"_s);
    ASSERT_EQ(sink.count(), 1) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(sink.last().shownTitle(), u"Valdriako Zenvora"_s);
    EXPECT_EQ(sink.last().icon, ui::Icon::Warning);

    // Emptied so that the last check counts only boxes from the second validation.
    sink.clear();
    prop = u"SIN TOCAR"_s;
    vb::Collection bueno = grupo({{u"RETENEDOR"_s, retenedor(u"B12345674"_s)}});
    EXPECT_TRUE(model::clsRetenedor(g).booValidar(bueno, prop, u"C"_s)) << cajas().join(u'\n').toStdString();
    // On success the output keeps its earlier value, so it means something only after a false
    // result.
    EXPECT_EQ(prop, u"SIN TOCAR"_s);
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(Retenedor, ContactDerivedFromPresenterOrWithholder) {
    // Small letters, doubled blanks, a comma and a full stop, all of which have to go from the
    // derived name.
    auto p = objeto(u"PRESENTADOR"_s, {{u"NOM_CONTACTO"_s, u" lopez,  ruiz. maria "_s},
                                        {u"TEL_CONTACTO"_s, u"944000000"_s}});
    // Type "p" takes the presenter's contact and telephone, whatever the letter case. "R" takes
    // the withholder's own name as contact and keeps the telephone. "O" and an empty type change
    // nothing.
    struct Caso {
        QString tipo, nombre, contactoEsperado, telefonoEsperado;
    } casos[] = {
        {u"p"_s, u"X"_s, u"LOPEZ RUIZ MARIA"_s, u"944000000"_s},
        {u"R"_s, u"perez. ana"_s, u"PEREZ ANA"_s, u"111111111"_s},
        {u"O"_s, u"X"_s, u"ANTES"_s, u"111111111"_s},
        {u""_s, u"X"_s, u"ANTES"_s, u"111111111"_s},
    };
    for (const Caso& c : casos) {
        // No NIF is set here, so "perez. ana" loses its full stop without an identifier to go by.
        // The starting values "ANTES" and "111111111" make an untouched field recognisable.
        auto r = objeto(u"RETENEDOR"_s, {{u"TIPO_CONTACTO"_s, c.tipo},
                                          {u"NOMBRE"_s, c.nombre},
                                          {u"NOM_CONTACTO"_s, u"ANTES"_s},
                                          {u"TEL_CONTACTO"_s, u"111111111"_s}});
        model::clsRetenedor(g).Calcular(*p, *r);
        EXPECT_EQ(texto(u"RETENEDOR"_s, *r, u"NOM_CONTACTO"_s), c.contactoEsperado) << c.tipo.toStdString();
        EXPECT_EQ(texto(u"RETENEDOR"_s, *r, u"TEL_CONTACTO"_s), c.telefonoEsperado) << c.tipo.toStdString();
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// The filing date is kept as the filing run writes it (day/month/year): it
// reads back as written, and a save of the loaded withholder keeps it.
TEST_F(Retenedor, FilingDateComesBackAsWritten) {
    auto r = retenedor(u"B12345674"_s);
    g.goGestorObjetos->AsignarValor(u"RETENEDOR"_s, u"FECHA"_s, u"15/03/2012"_s, *r);
    ASSERT_TRUE(alta(r)) << cajas().join(u'\n').toStdString();
    auto leido = vb::Collection::create();
    ASSERT_TRUE(model::clsRetenedor(g).booBAS_MEM(leido, u"B12345674"_s));
    EXPECT_EQ(texto(u"RETENEDOR"_s, *leido, u"FECHA"_s), u"15/03/2012"_s);

    // The stamp of a filing run, then a save of the withholder as loaded.
    g.goBDEscritura->Dtb()->execute(u"UPDATE RETENEDOR SET FECHA = '02/01/2012'"_s);
    // The object still holds the first date, so this load must replace it. 02/01 is also the
    // telling value: unlike 15/03 it stays a valid date with day and month swapped, so a
    // conversion on the way would show.
    ASSERT_TRUE(model::clsRetenedor(g).booBAS_MEM(leido, u"B12345674"_s));
    EXPECT_EQ(texto(u"RETENEDOR"_s, *leido, u"FECHA"_s), u"02/01/2012"_s);
    vb::Collection grp = grupo({{u"RETENEDOR"_s, leido}});
    ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(grp, false, u"C"_s, false)) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(columna(u"SELECT FECHA FROM RETENEDOR"_s), QStringList{u"02/01/2012"_s});
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// A number with more digits than its property would come back cut: the save
// refuses it with a message naming it, and the database keeps what it had.
TEST_F(Retenedor, NumberLongerThanItsPropertyIsRefusedNotCut) {
    ASSERT_TRUE(alta(retenedor(u"B12345674"_s, u"ANTES"_s)));
    const QStringList antes = contenido();
    // The changed name would reveal a person row updated before the number was refused.
    auto r = retenedor(u"B12345674"_s, u"DESPUES"_s);
    // The assignment itself accepts the six digits; the refusal comes only with the save.
    ASSERT_TRUE(g.goGestorObjetos->AsignarValor(u"RETENEDOR"_s, u"NUMERO"_s, qint32(123456), *r));
    vb::Collection grp = grupo({{u"RETENEDOR"_s, r}});
    EXPECT_FALSE(model::clsRetenedor(g).booMEM_BAS(grp, false, u"C"_s, false));
    EXPECT_EQ(contenido(), antes);
    // The message quotes the rejected value, so the user can find it.
    EXPECT_TRUE(cajas().join(u'\n').contains(u"'123456'"_s)) << cajas().join(u'\n').toStdString();
}
