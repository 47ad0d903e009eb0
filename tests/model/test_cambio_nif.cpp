// The tax-identifier change across tables, its checks, and the person record.
#include "Entorno.h"
#include "model/ClsPersona.h"
#include "model/clsModNifPrivada.h"
#include "model/clsModNifPublica.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"

using namespace modeltest;

namespace {

// Runs the NIF change on a database that SetUp fills with one withholder, three payees and an M6RK
// row, then compares tables, output arguments and message boxes with what each case expects. Most
// tests go through cambiar, which hands booModificacionNif the write connection and the shared
// motor; the others call the person copy, the form's checks and ClsPersona directly. SetUp has to
// register the tables and the PERSONAS names in motor before the first call. Where a change must
// be refused or undone, a contenido() snapshot taken beforehand has to match the one taken
// afterwards.
class CambioNif : public ModeloTest {
protected:
    void SetUp() override {
        ModeloTest::SetUp();
        // Each call pairs a table with its NIF column. M6RK and the payees' NIF_RET are not
        // registered here, yet the first test expects a withholder change to reach both.
        motor.booAgregarTabla(u"PRESENTADOR"_s, u"NIF"_s);
        motor.booAgregarTabla(u"RETENEDOR"_s, u"NIF"_s);
        motor.booAgregarTabla(u"PERCEPTOR"_s, u"NIF"_s);
        motor.strTablaPersonas = u"PERSONAS"_s;
        motor.strCampoNifPersonas = u"NIF"_s;
        motor.strCampoNombrePersonas = u"NOMBRE"_s;
        motor.strMSG_NifCoincidente = u"Coincide:"_s;
        motor.strMSG_DeseaContinuar = u"¿Continuar?"_s;
        // Kept in a member because each payee below is saved against this same object, and
        // ChecksBeforeAChange later hands it to the checks.
        ret = retenedor(u"B12345674"_s, u"TALLERES"_s);
        vb::Collection grp = grupo({{u"RETENEDOR"_s, ret}});
        // The withholder goes in before the payees, whose rows carry its NIF in NIF_RET. A fatal
        // failure here keeps the test body from running on half-filled tables.
        ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(grp, true, u"C"_s, false));
        for (int i = 1; i <= 3; ++i) {
            // Payee i has NIF dni(i) and receives COD_PER i from the save, as the table starts
            // empty. Later tests rely on that numbering: the injected failure waits for COD_PER 3,
            // and the condition test picks rows 2 and 3.
            vb::Collection gp = grupo({{u"PERCEPTOR"_s, perceptor(dni(i), u"PERCEPTOR NUMERO "_s + QString::number(i))},
                                       {u"RETENEDOR"_s, ret}});
            ASSERT_TRUE(model::clsPerceptor(g).booMEM_BAS(gp, true, u"C"_s, false, false));
        }
        // Ties the withholder to payee 1 in a further table, so that a changed withholder NIF has
        // something to update there.
        g.goBDEscritura->Dtb()->execute(
            u"INSERT INTO M6RK (M6RK_RET_NIF, M6RK_PER_NIF, M6RK_COD_REP, EJERCICIO) VALUES ('B12345674', ?, '0', 2011)"_s,
            {dni(1)});
    }
    // Fixes what the tests have in common: the column NIF, the duplicate-key text "DUPLICADO" and
    // "*" as the mark's value. campo and valor narrow the change to matching rows and marca names
    // the mark column; left at their defaults, none of them is in play. mensaje and existente are
    // results.
    bool cambiar(const QString& tabla, const QString& anterior, const QString& nuevo, QString& mensaje,
                 bool& existente, const QString& campo = QString(), const vb::Variant& valor = vb::Variant(),
                 const QString& marca = QString()) {
        return motor.booModificacionNif(tabla, u"NIF"_s, u"DUPLICADO"_s, anterior, nuevo, *g.goBDEscritura->Dtb(),
                                        mensaje, true, true, true, campo, valor, marca, vb::Variant(u"*"_s), existente);
    }
    // Holds the registered tables and the box texts. The test framework builds a fresh fixture for
    // each test, so nothing set here carries over to the next one.
    model::clsModNifPublica motor;
    vb::CollectionRef ret;
};

}  // namespace

TEST_F(CambioNif, WithholderChangeCarriesItsRowsAndCopiesThePerson) {
    // A leftover person row of the new NIF goes first.
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A13585625', 'SOBRANTE')"_s);
    // Both results start with wrong values, so the checks below prove that a successful call
    // resets them instead of leaving them alone.
    QString mensaje = u"x"_s;
    bool existente = true;
    ASSERT_TRUE(cambiar(u"RETENEDOR"_s, u"B12345674"_s, u"A13585625"_s, mensaje, existente)) << mensaje.toStdString();
    EXPECT_EQ(mensaje, u""_s);
    EXPECT_FALSE(existente);
    // One call has to reach three places: the table it names, NIF_RET in all three payees, and
    // M6RK.
    EXPECT_EQ(columna(u"SELECT NIF FROM RETENEDOR"_s), QStringList{u"A13585625"_s});
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_RET = 'A13585625'"_s), 3);
    EXPECT_EQ(columna(u"SELECT M6RK_RET_NIF FROM M6RK"_s), QStringList{u"A13585625"_s});
    // The old person row was copied under the new NIF, every column kept.
    EXPECT_EQ(columna(u"SELECT NOMBRE || '|' || NOM FROM (SELECT NOMBRE, NIF AS NOM FROM PERSONAS) "
                      "WHERE NOM IN ('A13585625', 'B12345674') ORDER BY NOM"_s),
              (QStringList{u"TALLERES|A13585625"_s, u"TALLERES|B12345674"_s}));
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// The error comes when part of the work is already done. An unchanged database therefore proves
// that the work was undone, not merely that the change was refused at the start.
TEST_F(CambioNif, FailurePartWayLeavesTheDatabaseWhole) {
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A13585625', 'SOBRANTE')"_s);
    // The cascade to the payees fails at the third payee.
    inyectarFallo(u"F"_s, u"BEFORE UPDATE OF NIF_RET ON PERCEPTOR"_s, u"OLD.COD_PER = 3"_s);
    // Taken after the leftover person is inserted; an earlier snapshot would differ by that row
    // even after a perfect undo.
    const QStringList antes = contenido();
    QString mensaje;
    bool existente = false;
    EXPECT_FALSE(cambiar(u"RETENEDOR"_s, u"B12345674"_s, u"A13585625"_s, mensaje, existente));
    // The database's own error text reaches the caller here. A key that already exists gives the
    // text passed in by cambiar instead.
    EXPECT_TRUE(mensaje.contains(u"fallo inyectado"_s)) << mensaje.toStdString();
    // The leftover row deleted and the person row copied are back as they were.
    EXPECT_EQ(contenido(), antes);
}

// Tries No and Cancel, then Yes, on the same data. A refusal by the user returns false with an
// empty mensaje, which is how a caller can tell it from a database error.
TEST_F(CambioNif, NifOfAKnownPersonAsksFirst) {
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A13585625', 'OTRA EMPRESA')"_s);
    // Puts the new NIF in use in a registered table, unlike the leftover person of the first test,
    // for whom no question was asked.
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO RETENEDOR (NIF) VALUES ('A13585625')"_s);
    const QStringList antes = contenido();
    for (ui::Answer no : {ui::Answer::No, ui::Answer::Cancel}) {
        // Emptied on each turn, so that a count of 1 means one box for this answer. The answer has
        // to be set before the call, because the box appears during it.
        sink.clear();
        sink.answer(no);
        QString mensaje;
        bool existente = false;
        EXPECT_FALSE(cambiar(u"PERCEPTOR"_s, dni(2), u"A13585625"_s, mensaje, existente));
        EXPECT_EQ(mensaje, u""_s);
        EXPECT_FALSE(existente);
        ASSERT_EQ(sink.count(), 1);
        // The question is the first text of motor, a blank line, NIF and name joined by " - ", a
        // blank line and the second text, with CR LF as line ends.
        EXPECT_EQ(sink.last().text, u"Coincide:\r\n\r\nA13585625 - OTRA EMPRESA\r\n\r\n¿Continuar?"_s);
        EXPECT_EQ(sink.last().shownTitle(), u"Valdriako Zenvora"_s);
        EXPECT_EQ(sink.last().buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(contenido(), antes);
    }
    sink.answer(ui::Answer::Yes);
    QString mensaje;
    bool existente = false;
    ASSERT_TRUE(cambiar(u"PERCEPTOR"_s, dni(2), u"A13585625"_s, mensaje, existente)) << mensaje.toStdString();
    // True only after the user has agreed: it tells the caller that the new NIF belonged to a
    // stored person.
    EXPECT_TRUE(existente);
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM PERCEPTOR WHERE NIF = 'A13585625'"_s), 1);
    // The person already stored wins. "PERCEPTOR NUMERO 2", the name held under the payee's old
    // NIF, is not copied over it.
    EXPECT_EQ(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = 'A13585625'"_s), QStringList{u"OTRA EMPRESA"_s});
}

// The new NIF is already a withholder's, so the update of RETENEDOR hits an existing key. The
// caller gets its own text back and the tables stay as they were.
TEST_F(CambioNif, DuplicateKeyGivesTheCallersMessage) {
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF) VALUES ('A13585625')"_s);
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO RETENEDOR (NIF) VALUES ('A13585625')"_s);
    const QStringList antes = contenido();
    QString mensaje;
    bool existente = false;
    // The person has no name: nothing is asked.
    EXPECT_FALSE(cambiar(u"RETENEDOR"_s, u"B12345674"_s, u"A13585625"_s, mensaje, existente));
    EXPECT_EQ(mensaje, u"DUPLICADO"_s);
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(contenido(), antes);
}

TEST_F(CambioNif, ConditionAndMarkLimitTheChange) {
    // Rows 2 and 3 take payee 1's NIF. Row 2 is marked "*", the value cambiar passes, and row 3
    // gets "M", a mark the change must leave alone.
    g.goBDEscritura->Dtb()->execute(u"UPDATE PERCEPTOR SET NIF = ?, MARCA = CASE COD_PER WHEN 2 THEN '*' ELSE 'M' END "
                                    "WHERE COD_PER IN (2, 3)"_s,
                                    {dni(1)});
    // Rows 1, 2 and 3 now share dni(1); only row 2 carries the mark.
    for (const auto& [codigo, marcaTrasCambio] : {std::pair{3, u"M"_s}, {2, u""_s}}) {
        QString mensaje;
        bool existente = false;
        // Gives dni(103) and then dni(102), NIFs that no row holds yet, so neither a question nor
        // a duplicate key gets in the way.
        const QString nuevo = dni(100 + codigo);
        ASSERT_TRUE(cambiar(u"PERCEPTOR"_s, dni(1), nuevo, mensaje, existente, u"COD_PER"_s, qint32(codigo),
                            u"MARCA"_s))
            << mensaje.toStdString();
        // Just one row may move on each pass. Without the COD_PER condition the first pass would
        // take all three rows to dni(103) and leave nothing for the second.
        EXPECT_EQ(columna(u"SELECT COD_PER FROM PERCEPTOR WHERE NIF = ?"_s, {nuevo}), QStringList{QString::number(codigo)});
        // Row 3 keeps its "M", while the "*" of row 2 is emptied together with the change of NIF.
        EXPECT_EQ(columna(u"SELECT MARCA FROM PERCEPTOR WHERE NIF = ?"_s, {nuevo}), QStringList{marcaTrasCambio});
    }
    // Row 1 shared the old NIF throughout but was never selected, so it alone still has it.
    EXPECT_EQ(columna(u"SELECT COD_PER FROM PERCEPTOR WHERE NIF = ?"_s, {dni(1)}), QStringList{u"1"_s});
}

TEST_F(CambioNif, PersonRowCopyNeedsTheRowAndNullsEmptyTexts) {
    g.goBDEscritura->Dtb()->execute(
        u"INSERT INTO PERSONAS (NIF, NOMBRE, VIA, NUMERO, LETRA, PISO) VALUES ('Q1', 'COPIA', 'MAYOR', 7, 'B', '')"_s);
    // A source NIF without a row gives false, and no empty person is created under the target NIF.
    EXPECT_FALSE(motor.booDuplicarRegistro(*g.goBDEscritura->Dtb(), u"NO EXISTE"_s, u"Q9"_s));
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM PERSONAS WHERE NIF = 'Q9'"_s), 0);
    ASSERT_TRUE(motor.booDuplicarRegistro(*g.goBDEscritura->Dtb(), u"Q1"_s, u"Q2"_s));
    // IFNULL makes the null visible. In SQL a null joined with || turns the whole result null,
    // which would hide the other columns. PISO was stored as an empty text and arrives as null.
    EXPECT_EQ(columna(u"SELECT NOMBRE || '|' || VIA || '|' || NUMERO || '|' || LETRA || '|' || IFNULL(PISO, 'NULO') "
                      "FROM PERSONAS WHERE NIF = 'Q2'"_s),
              QStringList{u"COPIA|MAYOR|7|B|NULO"_s});
}

namespace {
// The form as the checks see it: on showing it confirms a new NIF the way
// the real form does, through the call-backs.
struct FormularioPrueba : model::IFormularioNif {
    // The test fills objeto and nuevo before the form is shown; mensaje and aceptado hold the
    // outcome for the checks afterwards.
    QString objeto, nuevo, mensaje;
    bool aceptado = false;
    // Runs inside ModificarNif, when objModNifPrivada has already been set. The outcome is kept in
    // fields because this call returns nothing.
    void MostrarModal() override {
        objModNifPrivada->booCargarMensajes();
        aceptado = objModNifPrivada->booValidarNif(objeto, nuevo, mensaje);
    }
};
}  // namespace

TEST_F(CambioNif, ChecksBeforeAChange) {
    FormularioPrueba* form = nullptr;
    g.crearFormularioNif = [&] {
        // The plain pointer is taken before the return hands ownership over. The form then belongs
        // to whoever called the factory, so form may be used only while that owner lives.
        auto f = std::make_unique<FormularioPrueba>();
        form = f.get();
        return f;
    };
    // A13585625 is a plain withholder. A58818501 is one with a payee of its own, B64717838, who is
    // no payee of the fixture's withholder.
    g.goBDEscritura->Dtb()->executeScript(
        u"INSERT INTO PERSONAS (NIF) VALUES ('A13585625'), ('A58818501'), ('B64717838');"
        "INSERT INTO RETENEDOR (NIF) VALUES ('A13585625'), ('A58818501');"
        "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER) VALUES ('A58818501', 'B64717838', '0', 50);"_s);
    struct Caso {
        QString objeto, nuevo;
        bool aceptado;
        QString mensaje;
    } casos[] = {
        {u"RETENEDOR"_s, u"A13585625"_s, false, u"Ya existe un retenedor con ese NIF."_s},
        {u"RETENEDOR"_s, dni(2), false,
         u"El nuevo NIF del retenedor figura como perceptor de su propia declaración."_s},
        {u"RETENEDOR"_s, u"B64717838"_s, true, u""_s},  // a payee of another withholder
        {u"RETENEDOR"_s, u"x' OR '1'='1"_s, true, u""_s},
        {u"PERCEPTOR"_s, u"A13585625"_s, true, u""_s},
        {u"PRESENTADOR"_s, u"A13585625"_s, false, u"No se puede modificar Nif del objeto 'PRESENTADOR'."_s},
    };
    // dni(2) is refused because payee 2 belongs to the withholder being changed, while B64717838,
    // another's payee, is accepted. The value with quotes must be compared as plain text: read as
    // SQL, its '1'='1' would match existing rows and bring a refusal.
    for (const Caso& c : casos) {
        model::clsModNifPrivada privada(g);
        ASSERT_TRUE(form);
        // The checks need the current withholder under this key to tell its own payees from those
        // of others, so it goes in before ModificarNif.
        privada.Datos->Add(vb::Variant(ret), u"RETENEDOR"_s);
        // Must be set before ModificarNif, which shows the form and has the values checked before
        // it returns.
        form->objeto = c.objeto;
        form->nuevo = c.nuevo;
        privada.ModificarNif();
        EXPECT_EQ(form->aceptado, c.aceptado) << c.objeto.toStdString() << ' ' << c.nuevo.toStdString();
        EXPECT_EQ(form->mensaje, c.mensaje) << c.nuevo.toStdString();
        // These values were put into the form and its public object from outside: the database
        // path, the three tables and the texts loaded by the call-back.
        EXPECT_EQ(form->strBaseDatos, dir.path() + u"/TDQ73W11.MDB"_s);
        EXPECT_EQ(form->objModNifPublica->colTablas().Count(), 3);
        EXPECT_EQ(form->objModNifPublica->strMSG_NifCoincidente, u"El NIF introducido ya corresponde a la persona:"_s);
        EXPECT_EQ(form->strMSG_NoSeModificoNif, u"No se ha modificado el NIF."_s);
    }
    // Refusals reach the form as text in mensaje; the checks themselves open no box.
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(CambioNif, PersonRecordLoadsAndTakesOverPersonalData) {
    g.goBDEscritura->Dtb()->execute(
        u"INSERT INTO PERSONAS (NIF, NOMBRE, NUMERO, MUNICIPIO, PISO) VALUES ('00000000T', 'CONOCIDA', 7, 'IRUN', NULL)"_s);
    model::ClsPersona persona(g);
    auto p = vb::Collection::create();
    // An unknown NIF gives false but still leaves the NIF in the object, so a new person can be
    // filled in from there. The same object is then loaded again with a known one.
    EXPECT_FALSE(persona.booBAS_MEM(p, u"99999999R"_s));
    EXPECT_EQ(texto(u"PERSONA"_s, *p, u"NIF"_s), u"99999999R"_s);
    ASSERT_TRUE(persona.booBAS_MEM(p, u"00000000T"_s));
    EXPECT_EQ(texto(u"PERSONA"_s, *p, u"NOMBRE"_s), u"CONOCIDA"_s);

    // Into a payee: the properties both kinds define; PISO (empty) is not a
    // payee property, PROVINCIA empties the payee's.
    auto per = objeto(u"PERCEPTOR"_s, {{u"NIF"_s, u"TECLEADO"_s}, {u"PROVINCIA"_s, u"ANTES"_s}, {u"CLAVE_PER"_s, u"A"_s}});
    vb::Collection pantalla = grupo({{u"PERCEPTOR"_s, per}});
    persona.TraspasarDatosPersonales(*p, pantalla, u"PERCEPTOR"_s);
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *per, u"NIF"_s), u"00000000T"_s);
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *per, u"NOMBRE"_s), u"CONOCIDA"_s);
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *per, u"PROVINCIA"_s), u""_s);
    // The person record has no CLAVE_PER, so the payee's own value survives, while the typed NIF
    // was replaced.
    EXPECT_EQ(texto(u"PERCEPTOR"_s, *per, u"CLAVE_PER"_s), u"A"_s);
    // Into a withholder, whole numbers too.
    auto r = objeto(u"RETENEDOR"_s);
    vb::Collection pr = grupo({{u"RETENEDOR"_s, r}});
    persona.TraspasarDatosPersonales(*p, pr, u"RETENEDOR"_s);
    // Starts at 0, so the 7 can only come from the transfer.
    qint32 numero = 0;
    g.goGestorObjetos->RecuperarValor(u"RETENEDOR"_s, u"NUMERO"_s, numero, *r);
    EXPECT_EQ(numero, 7);
    EXPECT_EQ(texto(u"RETENEDOR"_s, *r, u"MUNICIPIO"_s), u"IRUN"_s);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}
