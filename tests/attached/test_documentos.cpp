// The letters' classes: person setters, storing and loading through their
// connections, the sequence numbers, and the print preparation.
#include "Documentos.h"
#include "Ventanas.h"
#include "clsGestorPeriodos.h"
#include "clsRectificacion.h"
#include "clsRecurso.h"
#include "clsRequerimiento.h"

namespace attachedtest {
namespace P = attached::PRINCIPAL;

using Documentos = EntornoDocumento;

// Follows one letter through its whole life. The header store creates the row and fixes the
// number, the later stores add persons and texts under that number, and booBAS_MEM then puts
// everything back into one object. The order matters, since the steps after the header work on the
// number it took.
TEST_F(Documentos, UnaContestacionSeGuardaPorPasosYSeRecuperaEntera) {
    attached::clsRequerimiento doc;
    ASSERT_TRUE(iniciar(doc)) << cajas().join(u'\n').toStdString();
    // Header first: a new letter, which takes the first free number.
    vb::Collection cab = nuevo(doc);
    poner(cab, doc, QStringLiteral("CONT_MODELO"), QStringLiteral("Q73"));
    poner(cab, doc, QStringLiteral("CONT_EJERCICIO"), qint32(2011));
    poner(cab, doc, QStringLiteral("CONT_PERIODO"), QStringLiteral("0"));
    poner(cab, doc, QStringLiteral("CONT_CONC_IMP"), QStringLiteral("Impuesto sobre Sociedades"));
    poner(cab, doc, QStringLiteral("CONT_ORGANO"), QStringLiteral("Órgano"));
    poner(cab, doc, QStringLiteral("CONT_NUM_REQ"), QStringLiteral("R-77"));
    ASSERT_TRUE(
        doc.booMEM_BAS(cab, QStringLiteral("C"), QStringLiteral("CABECERA_REQUERIMIENTO"), true, false));
    // The letters table starts empty, so the first free number is 1.
    EXPECT_EQ(doc.lngSecuencia(), 1);
    EXPECT_TRUE(doc.booPrimeraVez());
    // Persons, then the letter's row.
    vb::Collection per = nuevo(doc);
    // One collection carries both persons; the connection named in each store decides which of its
    // properties are written, so the same object serves three stores.
    poner(per, doc, QStringLiteral("CONT_CON_NIF"), QStringLiteral("B95000006"));
    poner(per, doc, QStringLiteral("CONT_CON_NOM"), QStringLiteral("Retenedor, S.L."));
    poner(per, doc, QStringLiteral("CONT_CON_VIA"), QStringLiteral("Calle Mayor"));
    poner(per, doc, QStringLiteral("CONT_REP_NIF"), QStringLiteral("12345678Z"));
    poner(per, doc, QStringLiteral("CONT_REP_NOM"), QStringLiteral("Asesor"));
    ASSERT_TRUE(
        doc.booMEM_BAS(per, QStringLiteral("C"), QStringLiteral("PERSONA_CONTRIBUYENTE_REQ"), true, true));
    // The flag was still true after the header and drops with the first store that follows it.
    EXPECT_FALSE(doc.booPrimeraVez());
    ASSERT_TRUE(
        doc.booMEM_BAS(per, QStringLiteral("C"), QStringLiteral("PERSONA_REPRESENTANTE_REQ"), true, true));
    ASSERT_TRUE(
        doc.booMEM_BAS(per, QStringLiteral("C"), QStringLiteral("CONTESTACION_REQUERIMIENTO"), false, false));
    // A long text through the shared routine, with its apostrophes kept.
    bool nuevoDoc = false;
    // Apostrophes and a line break are the characters that a text placed in an SQL statement can
    // lose or break on; the text must come back identical by both ways of reading.
    const QString texto = QStringLiteral("Primera línea con 'comillas'.\r\nSegunda línea.");
    P::GuardarTexto(texto, QStringLiteral("REQ_ALEGACION"), QStringLiteral("CONTESTACION"),
                    QStringLiteral("CONT_CON_ALEG"), doc, QStringLiteral("C"), nuevoDoc);
    EXPECT_EQ(sink_.count(), 0) << cajas().join(u'\n').toStdString();

    vb::Collection leido;
    ASSERT_TRUE(doc.booBAS_MEM(leido));
    EXPECT_EQ(leer(leido, doc, QStringLiteral("CONT_NUM_REQ")), QStringLiteral("R-77"));
    EXPECT_EQ(leer(leido, doc, QStringLiteral("CONT_CON_NOM")), QStringLiteral("Retenedor, S.L."));
    EXPECT_EQ(leer(leido, doc, QStringLiteral("CONT_REP_NOM")), QStringLiteral("Asesor"));
    EXPECT_EQ(leer(leido, doc, QStringLiteral("CONT_CON_ALEG")), texto);
    QString recuperado;
    // Starts as true so that the false expected below can only come from RecuperarTexto.
    bool flag = true;
    P::RecuperarTexto(recuperado, QStringLiteral("CONTESTACION"), QStringLiteral("CONT_CON_ALEG"), doc, flag);
    EXPECT_EQ(recuperado, texto);
    EXPECT_FALSE(flag);
    // A single row shows that the later steps completed the header's row and did not add rows of
    // their own.
    EXPECT_EQ(filas(QStringLiteral("SELECT SECUENCIA, CON_NIF, REP_NIF FROM DA_REQUERIMIENTO")),
              QStringList{QStringLiteral("1|B95000006|12345678Z")});
}

// The number read on opening is only a proposal. When the header is stored and the number is
// already taken, the letter moves on to the next: both start with 1, the first keeps it and the
// second ends with 2, with no box shown.
TEST_F(Documentos, DosUsuariosQueAbrenAlaVezNoObtienenElMismoNumero) {
    attached::clsRectificacion primero;
    ASSERT_TRUE(iniciar(primero));
    attached::clsRectificacion segundo;  // opened at the same time: both read MAX + 1 = 1
    primero.lngSecuencia(1);
    segundo.lngSecuencia(1);
    // Only the first letter went through iniciar, so the second is given its period by hand; both
    // use the same managers, which belong to PRINCIPAL.
    segundo.objPeriodo(primero.objPeriodo());
    for (attached::clsRectificacion* d : {&primero, &segundo}) {
        vb::Collection cab = nuevo(*d);
        poner(cab, *d, QStringLiteral("RECT_EJERCICIO"), qint32(2011));
        ASSERT_TRUE(
            d->booMEM_BAS(cab, QStringLiteral("C"), QStringLiteral("CABECERA_RECTIFICACION"), true, false))
            << cajas().join(u'\n').toStdString();
    }
    EXPECT_EQ(primero.lngSecuencia(), 1);
    EXPECT_EQ(segundo.lngSecuencia(), 2);
    EXPECT_EQ(sink_.count(), 0) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT SECUENCIA FROM DA_RECTIFICACION ORDER BY 1")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// Both passes ask for a new person with the same NIF. The second does not fail or add a row but
// overwrites the first, so "Calle Nueva" is what remains.
TEST_F(Documentos, UnaPersonaYaGuardadaSeReescribeConLosDatosNuevos) {
    attached::clsRequerimiento doc;
    ASSERT_TRUE(iniciar(doc));
    for (const QString& via : {QStringLiteral("Calle Vieja"), QStringLiteral("Calle Nueva")}) {
        vb::Collection per = nuevo(doc);
        poner(per, doc, QStringLiteral("CONT_CON_NIF"), QStringLiteral("B95000006"));
        poner(per, doc, QStringLiteral("CONT_CON_VIA"), via);
        EXPECT_TRUE(doc.booMEM_BAS(per, QStringLiteral("C"), QStringLiteral("PERSONA_CONTRIBUYENTE_REQ"),
                                   true, true));
    }
    EXPECT_EQ(sink_.count(), 0) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT NIF, VIA FROM DA_PERSONAS")),
              QStringList{QStringLiteral("B95000006|Calle Nueva")});
}

TEST_F(Documentos, CargarUnaCartaQueNoExisteOYaCargadaFalla) {
    attached::clsRequerimiento doc;
    ASSERT_TRUE(iniciar(doc));
    // No letter has number 41. A missing letter gives false in silence, unlike the second load,
    // which shows a box.
    doc.lngSecuencia(41);
    vb::Collection datos;
    EXPECT_FALSE(doc.booBAS_MEM(datos));
    EXPECT_EQ(sink_.count(), 0);
    EXPECT_FALSE(doc.booBAS_MEM(datos));  // "CONTESTACION" is there already
    ASSERT_EQ(sink_.count(), 1);
    EXPECT_EQ(sink_.last().shownTitle(), QStringLiteral("(Requerimiento) BAS->MEM"));
}

// The person rows are looked up through the appellant's NIF. Without it the load still succeeds,
// and the representative's NIF is read from the letter's own row, not from a person.
TEST_F(Documentos, SinNifDelRecurrenteNoSeCarganLasPersonas) {
    attached::clsRecurso doc;
    ASSERT_TRUE(iniciar(doc));
    vb::Collection d = nuevo(doc);
    poner(d, doc, QStringLiteral("RECU_REP_NIF"), QStringLiteral("12345678Z"));
    ASSERT_TRUE(doc.booMEM_BAS(d, QStringLiteral("C"), QStringLiteral("RECURSO_REPOSICION"), true, false));
    bool nuevoDoc = false;
    for (const char* c :
         {"RECURSO_IDENTIFICACION", "RECURSO_SOLICITUD", "RECURSO_ALEGACION", "RECURSO_DOCUMENTACION"})
        ASSERT_TRUE(doc.booMEM_BAS(d, QStringLiteral("C"), QLatin1String(c), nuevoDoc, false)) << c;
    vb::Collection leido;
    EXPECT_TRUE(doc.booBAS_MEM(leido));  // no person row exists, and none is looked for
    EXPECT_EQ(leer(leido, doc, QStringLiteral("RECU_REP_NIF")), QStringLiteral("12345678Z"));
}

// The first argument chooses the person, and false means the taxpayer. A field already filled is
// not overwritten: the second NIF shows a box, the first stays, and the representative's
// collection is untouched.
TEST_F(Documentos, LosSettersRellenanUnaVezCadaCampo) {
    attached::clsRecurso doc;
    doc.AsignarNIF(false, QStringLiteral("B95000006"));
    doc.AsignarNIF(false, QStringLiteral("A00000000"));
    ASSERT_EQ(sink_.count(), 1);
    EXPECT_EQ(sink_.last().shownTitle(), QStringLiteral("AsignarCampo"));
    EXPECT_EQ(doc.colContribuyente().Text(QStringLiteral("NIF")), QStringLiteral("B95000006"));
    EXPECT_EQ(doc.colRepresentante().Count(), 0);
}

TEST_F(Documentos, MostrarCompletaLasPersonasAbreLaVentanaYLiberaLosGestores) {
    attached::clsRequerimiento doc;
    doc.AsignarNIF(false, QStringLiteral("B95000006"));
    doc.AsignarNombre(false, QStringLiteral("Retenedor"));
    doc.strBDProgramaAyuda(reglas_);
    doc.strBDEscrituraPA(usuario_);
    // Counts the calls, because the expectations inside the lambda would pass unnoticed if it
    // never ran.
    int abierta = 0;
    attached::ventanas().MostrarFormularioDocumento = [&](attached::IDocumento& d, const QString& codigo,
                                                          vb::Collection& con, vb::Collection& rep,
                                                          const QString& idioma, const QString& modelo) {
        ++abierta;
        // Compares addresses: the window must work on the caller's letter and not on a copy.
        EXPECT_EQ(&d, &doc);
        EXPECT_EQ(codigo, QStringLiteral("REQ"));
        // Two fields were set, yet twelve arrive: the missing ones, such as EMAIL, are added as
        // empty. A person with no field at all is left at 0.
        EXPECT_EQ(con.Count(), 12);
        EXPECT_EQ(con.Text(QStringLiteral("NOM")), QStringLiteral("Retenedor"));
        EXPECT_EQ(con.Text(QStringLiteral("EMAIL")), QString());
        EXPECT_EQ(rep.Count(), 0);
        // The caller passed "EUS"; the window receives the one-letter form.
        EXPECT_EQ(idioma, QStringLiteral("E"));
        EXPECT_EQ(modelo, QStringLiteral("Q73"));
        // The managers are alive while the window is open and gone once MostrarRequerimiento
        // returns, as the last check confirms.
        EXPECT_TRUE(P::objGestorObjetos);
        EXPECT_EQ(d.lngSecuencia(), 1);
    };
    doc.MostrarRequerimiento(QStringLiteral("EUS"), QStringLiteral("Q73"), false);
    // Cleared at once, since the lambda refers to local variables of this test and the window
    // table is shared.
    attached::ventanas().MostrarFormularioDocumento = nullptr;
    EXPECT_EQ(abierta, 1);
    EXPECT_FALSE(P::objGestorObjetos || P::objBDEscritura);
}

TEST_F(Documentos, UnArranqueFallidoNoAbreLaVentanaNiDejaNadaAbierto) {
    attached::clsRecurso doc;
    // Only the user database is given; the missing rules database is what makes the start fail.
    doc.strBDEscrituraPA(usuario_);
    int abierta = 0;
    attached::ventanas().MostrarFormularioDocumento = [&](auto&&...) { ++abierta; };
    doc.MostrarRecurso(QStringLiteral("C"), QStringLiteral("Q73"), false);
    attached::ventanas().MostrarFormularioDocumento = nullptr;
    EXPECT_EQ(abierta, 0);
    EXPECT_EQ(sink_.last().text, QStringLiteral("Falta pasar el parámetro de la base de datos"));
    // The failed start must also release whatever it had managed to open before it stopped.
    EXPECT_FALSE(P::objBDEscritura || P::objBDLectura || P::objProcesadorImpresion);
}

TEST_F(Documentos, SinBaseDeEscrituraLasCartasVanALaBasePropia) {
    attached::clsRequerimiento doc;
    // With no call to strBDEscrituraPA, the component writes to DAW11.MDB in the program folder,
    // here the test's own folder.
    doc.strBDProgramaAyuda(reglas_);
    ASSERT_TRUE(P::booInicializarEntorno(false, QStringLiteral("REQ"), QStringLiteral("C"), doc));
    vb::Collection cab = nuevo(doc);
    ASSERT_TRUE(
        doc.booMEM_BAS(cab, QStringLiteral("C"), QStringLiteral("CABECERA_REQUERIMIENTO"), true, false));
    // The component lets go of its databases before the test opens the same file to count the
    // rows.
    P::LiberarGestores();
    auto db = jet::Database::open(programa_ + QStringLiteral("/_DA/DAW11.MDB"), false, true);
    EXPECT_EQ(
        db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM DA_REQUERIMIENTO")).allTexts().at(0).at(0),
        QStringLiteral("1"));
    db->close();
}

// The model, the assessment mark and the organ go in; organoImpreso and marcaImpresa are what must
// be found after Tratar.
struct CasoTratar {
    const char* nombre;
    QString modelo;
    QString liquidacion;
    QString organo;
    QString organoImpreso;
    QString marcaImpresa;
};

// Tratar changes the data in place for printing. A stored "S" becomes a printed "X", with case and
// trailing blanks ignored, so "s " works too; "N" becomes empty. An "X" also becomes empty, so
// treating the same data twice would lose the mark.
TEST_F(Documentos, TratarDelRecursoMarcasOrganoYConcepto) {
    const QString desc = QStringLiteral("Servicio de Gestión de Impuestos Directos");
    // The organ depends on the model: T61 takes the description only when the assessment is
    // marked, while Q73 takes it whenever the stored organ is not empty.
    const std::vector<CasoTratar> casos{
        {"T61 with the assessment marked: the organ's description", QStringLiteral("T61"),
         QStringLiteral("s "), QStringLiteral("Escrito"), desc, QStringLiteral("X")},
        {"T61 without it: the stored organ", QStringLiteral("T61"), QStringLiteral("N"),
         QStringLiteral("Escrito"), QStringLiteral("Escrito"), QString()},
        {"Q73 with a filled organ: replaced", QStringLiteral("Q73"), QStringLiteral("N"),
         QStringLiteral("Escrito"), desc, QString()},
        {"Q73 with an empty organ: stays empty", QStringLiteral("Q73"), QStringLiteral("S"), QString(),
         QString(), QStringLiteral("X")},
        {"a mark already X becomes empty", QStringLiteral("Q73"), QStringLiteral("X"), QString(), QString(),
         QString()},
    };
    for (const CasoTratar& c : casos) {
        SCOPED_TRACE(c.nombre);
        attached::clsRecurso doc;
        ASSERT_TRUE(iniciar(doc));
        doc.strModelo(c.modelo);
        vb::Collection d = nuevo(doc);
        poner(d, doc, QStringLiteral("RECU_LIQ_ING_DEV"), c.liquidacion);
        poner(d, doc, QStringLiteral("RECU_ORGANO"), c.organo);
        poner(d, doc, QStringLiteral("RECU_PERIODO"), QStringLiteral("2"));
        // Stored in Basque but printed in "C", so the concept has to come out under its Castilian
        // name. Likewise period "2" gives "Segundo trimestre" in its description.
        poner(d, doc, QStringLiteral("RECU_CONC_IMP"), QStringLiteral("Sozietateen gaineko Zerga"));
        doc.Tratar(d, QStringLiteral("C"));
        EXPECT_EQ(leer(d, doc, QStringLiteral("RECU_ORGANO")), c.organoImpreso);
        EXPECT_EQ(leer(d, doc, QStringLiteral("RECU_LIQ_ING_DEV")), c.marcaImpresa);
        EXPECT_EQ(leer(d, doc, QStringLiteral("RECU_PER_DES")), QStringLiteral("Segundo trimestre"));
        EXPECT_EQ(leer(d, doc, QStringLiteral("RECU_CONC_IMP")), QStringLiteral("Impuesto sobre Sociedades"));
        EXPECT_EQ(sink_.count(), 0) << cajas().join(u'\n').toStdString();
        // Each case starts the component again, so its managers are released inside the loop;
        // TearDown runs only once, at the end.
        P::LiberarGestores();
    }
}

// A concept missing from the reference list is printed as empty, not as the text that was stored.
// The organ, which this test never fills, still comes out with its Basque description, unlike the
// empty organ of an appeal.
TEST_F(Documentos, TratarDeUnaContestacionConUnConceptoDesconocidoLoVacia) {
    attached::clsRequerimiento doc;
    ASSERT_TRUE(iniciar(doc, QStringLiteral("E")));
    vb::Collection d = nuevo(doc);
    poner(d, doc, QStringLiteral("CONT_CONC_IMP"), QStringLiteral("No existe"));
    poner(d, doc, QStringLiteral("CONT_PERIODO"), QString());
    doc.Tratar(d, QStringLiteral("E"));
    EXPECT_EQ(leer(d, doc, QStringLiteral("CONT_CONC_IMP")), QString());
    EXPECT_EQ(leer(d, doc, QStringLiteral("CONT_PER_DES")), QStringLiteral("Urtekoa"));  // order 0
    EXPECT_EQ(leer(d, doc, QStringLiteral("CONT_ORGANO")),
              QStringLiteral("Zuzeneko Zergak Kudeatzeko Zerbitzua"));
}

}  // namespace attachedtest
