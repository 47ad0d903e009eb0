/*
 * Tests the error list that a manager object creates: how a report is normalised, refused, capped,
 * counted, ranked and read back as a property record. The fixture builds the manager from a
 * definitions database, takes an empty list from it and records message boxes in a sink, so a test
 * can check the text of a box as well as its absence. Reports go in through booAgregarError, and
 * the tests then read the counters, the entries in colErrores or the first error chosen. The key
 * list of clsIdentificacion is tested at the end without the fixture.
 */
#include "Definiciones.h"
#include "clsIdentificacion.h"
#include "clsListaErrores.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

using namespace messages;

namespace {

class ListaErrores : public ::testing::Test {
protected:
    void SetUp() override {
        g = fixture::gestor(db.path());
        // A box raised while the definitions load fails the set-up here. A fatal failure in SetUp
        // also keeps the test body from running, so no test goes on with a null list.
        ASSERT_EQ(sink.count(), 0);
        lista = g->objCrearListaErrores();
    }
    // Reports code on object/field; asserts that the report was handled.
    void agregar(qint32 codigo, const QString& objeto, const QString& campo) {
        // True means handled, not recorded: a report turned away by a cap also passes, so tests
        // that care must check the counters too. The fatal assert leaves only this helper; the
        // calling test carries on.
        ASSERT_TRUE(lista->booAgregarError(codigo, objeto, 1, campo)) << codigo;
    }
    QList<qint32> codigos() const {
        QList<qint32> c;
        for (const auto& e : lista->colErrores()->entries()) c << e.value.asObjectOf<clsRegError>()->lngCodigo;
        return c;
    }

    // Declaration order matters: members are destroyed in reverse, so the list and the manager go
    // before the scope, the sink and the database they were set up with.
    fixture::Db db{fixture::definiciones()};
    ui::RecordingSink sink;
    ui::ScopedSink scope{sink};
    clsGestorErroresRef g;
    clsListaErroresRef lista;
};

}  // namespace

TEST_F(ListaErrores, ReportsAreNormalisedAndHandedBack) {
    QString objeto = QStringLiteral(" retenedor "), campo = QStringLiteral("nif "), valor = QStringLiteral(" b12 ");
    QString complementario = QStringLiteral("  ");
    qint32 codigo = 1, ndx = 3, ndxCampo = 0, ndxAdicional = 0;
    QString adicional, valorAdicional;
    bool mostrar = false;
    // The texts are passed as variables because the call writes the normalised form back into
    // them: " b12 " returns as "B12", trimmed and in upper case.
    EXPECT_TRUE(lista->booAgregarError(codigo, objeto, ndx, campo, adicional, ndxCampo, ndxAdicional, valor,
                                       valorAdicional, complementario, nullptr, mostrar));
    EXPECT_EQ(objeto, QStringLiteral("RETENEDOR"));
    EXPECT_EQ(campo, QStringLiteral("NIF"));
    EXPECT_EQ(valor, QStringLiteral("B12"));
    EXPECT_EQ(complementario, QStringLiteral("  "));  // blank ones stay as they were
    auto r = lista->colErrores()->Item(1).asObjectOf<clsRegError>();
    // The reported value is kept on the field object of the entry, already normalised.
    EXPECT_EQ(r->objCampo->strValor, QStringLiteral("B12"));
    EXPECT_EQ(r->lngObjetoNdx, 3);
    EXPECT_FALSE(r->booMostrar);
    EXPECT_EQ(lista->lngNumElementosNoMostrados(), 1);
}

TEST_F(ListaErrores, UndefinedReportsAreRefusedWithTheManagersBox) {
    // Each case but the last has one undefined part: the code, the object, the field or the
    // additional field. An empty caja doubles as the expectation that the call answers true.
    struct Caso {
        qint32 codigo;
        QString objeto, campo, adicional;
        QString caja;  // "" = recorded without a box
    } casos[] = {
        {404, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"), QString(),
         QStringLiteral("No existe el error con código 404 en la tabla de errores LISTA_ERRORES")},
        {1, QStringLiteral("NADIE"), QStringLiteral("NIF"), QString(),
         QStringLiteral("No existe el objeto NADIE en la tabla de objetos OBJETOS")},
        {1, QStringLiteral("RETENEDOR"), QString(), QString(),
         QStringLiteral("No existe el campo  en el objeto RETENEDOR")},
        {1, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"), QStringLiteral("iban"),
         QStringLiteral("No existe el campo IBAN en el objeto RETENEDOR")},
        {1, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"), QStringLiteral("$GENERAL"),
         QStringLiteral("No existe el campo $GENERAL en el objeto RETENEDOR")},
        {2, QStringLiteral("RETENEDOR"), QStringLiteral("$general"), QString(), QString()},
    };
    for (const auto& c : casos) {
        // Cleared for each case, so that the count of 0 and the last box belong to this report
        // alone.
        sink.clear();
        bool r = lista->booAgregarError(c.codigo, c.objeto, 1, c.campo, c.adicional);
        EXPECT_EQ(r, c.caja.isEmpty()) << c.codigo << qPrintable(c.campo);
        if (c.caja.isEmpty())
            EXPECT_EQ(sink.count(), 0);
        else
            EXPECT_EQ(sink.last().text, c.caja);
    }
    // Only the last case got in. It shows that $GENERAL is accepted as the main field, in lower
    // case too, although the case before it is refused for naming it as the additional field.
    EXPECT_EQ(codigos(), (QList<qint32>{2}));
}

TEST_F(ListaErrores, CapsRefuseFurtherEntriesButAnswerTrue) {
    lista->setLngNumMax_Errores(2);
    // With a cap of 2 the third report is dropped but still answered with true, which sets the
    // overflow flag and leaves both counts at 2.
    for (int i = 0; i < 3; ++i) agregar(1, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    EXPECT_EQ(lista->lng_NumErroresGraves_Rapida(), 2);
    EXPECT_EQ(lista->lngNumErrores(), 2);
    EXPECT_TRUE(lista->booDemasiados_ErroresGraves());
    EXPECT_FALSE(lista->booDemasiados_Avisos());
    // Code 3 is a warning, and warnings have a cap of their own, so the full list of serious
    // errors does not hold it back.
    agregar(3, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    EXPECT_EQ(lista->lng_NumAvisos_Rapida(), 1);

    // Lifting the cap hides the overflow and lets entries through again.
    lista->setLngNumMax_Errores(0);
    EXPECT_FALSE(lista->booDemasiados_ErroresGraves());
    agregar(1, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    EXPECT_EQ(lista->lng_NumErroresGraves_Rapida(), 3);
    // The flag stayed set inside: a new cap brings it back.
    lista->setLngNumMax_Errores(-1);
    // A negative cap means no limit, just as 0 does, so the overflow is not reported.
    EXPECT_FALSE(lista->booDemasiados_ErroresGraves());
    lista->setLngNumMax_Errores(10);
    // Three serious errors are well below the new cap of 10; the answer comes from the remembered
    // overflow, not from comparing the count with the cap.
    EXPECT_TRUE(lista->booDemasiados_ErroresGraves());
}

TEST_F(ListaErrores, HiddenReportRefusedAtTheCapIsStillCounted) {
    lista->setLngNumMax_Avisos(1);
    agregar(3, QStringLiteral("PERCEPTOR"), QStringLiteral("IMPORTE"));
    // Code 4 is a second warning over a cap of 1, reported with the show flag false. It is not
    // recorded, yet the hidden counter rises to 1, so that counter can exceed the hidden entries
    // in the list.
    EXPECT_TRUE(lista->booAgregarError(4, QStringLiteral("PERCEPTOR"), 1, QStringLiteral("NIF"), QString(), 0, 0,
                                       QString(), QString(), QString(), nullptr, false));
    EXPECT_EQ(lista->lngNumErrores(), 1);
    EXPECT_EQ(lista->lngNumElementosNoMostrados(), 1);
    EXPECT_TRUE(lista->booDemasiados_Avisos());
}

TEST_F(ListaErrores, CountersFollowAdditionsOnly) {
    agregar(1, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    agregar(3, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    agregar(5, QStringLiteral("RETENEDOR"), QStringLiteral("$AVISO"));
    // Removing straight from the collection goes round the list's own counters. The Rapida count
    // stays at 1, while the counts that take the manager, and the booHay queries, follow what is
    // left: no serious error, one warning and one message.
    lista->colErrores()->Remove(1);
    EXPECT_EQ(lista->lngNumErrores(), 2);
    EXPECT_EQ(lista->lng_NumErroresGraves_Rapida(), 1);
    EXPECT_EQ(lista->lngNumErroresGraves(*g), 0);
    EXPECT_EQ(lista->lngNumAvisos(*g), 1);
    EXPECT_EQ(lista->lngNumMensajes(*g), 1);
    EXPECT_FALSE(lista->booHayErroresGraves());
    EXPECT_TRUE(lista->booHayAvisos());
    EXPECT_TRUE(lista->booHayMensajes());
}

TEST_F(ListaErrores, TypeWrittenWithBlanksCountsButIsNotFoundAsSerious) {
    agregar(6, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    // Both counts accept the type in spite of its blanks; the booHay query does not match it, so
    // the two kinds of answer differ for the same entry.
    EXPECT_EQ(lista->lng_NumErroresGraves_Rapida(), 1);
    EXPECT_EQ(lista->lngNumErroresGraves(*g), 1);
    EXPECT_FALSE(lista->booHayErroresGraves());
}

TEST_F(ListaErrores, FirstErrorIsChosenByObjectThenFieldThenDefinitionRank) {
    // Object ranks: RETENEDOR 2, PERCEPTOR 5. Field ranks in RETENEDOR: NIF 10, NOMBRE 20.
    agregar(1, QStringLiteral("PERCEPTOR"), QStringLiteral("NIF"));
    agregar(7, QStringLiteral("RETENEDOR"), QStringLiteral("NOMBRE"));
    // This entry has the best object rank too, but a report on $GENERAL does not come ahead of one
    // on the ranked field NIF.
    agregar(7, QStringLiteral("RETENEDOR"), QStringLiteral("$GENERAL"));
    agregar(1, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));  // rank 10
    agregar(2, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));  // rank 5
    agregar(7, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));  // rank 10
    auto primero = lista->objPrimerError();
    ASSERT_TRUE(primero);
    // Item 5 wins step by step: object rank 2 beats 5, field rank 10 beats 20, then definition
    // rank 5 beats the 10 of items 4 and 6. The comparison is by pointer, so it must be the stored
    // entry itself.
    EXPECT_EQ(primero, lista->colErrores()->Item(5).asObjectOf<clsRegError>());

    // Equal ranks keep the list order.
    lista->colErrores()->Remove(5);
    // Items 4 and 6 tied at rank 10; after the removal the latter has moved to position 5, and the
    // earlier one is chosen.
    EXPECT_EQ(lista->objPrimerError(), lista->colErrores()->Item(4).asObjectOf<clsRegError>());
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(ListaErrores, NoEntryOfTheType) {
    agregar(3, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    // Looking for a serious error in a list that holds only a warning gives null and a box.
    EXPECT_FALSE(lista->objPrimerError());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("KZ11_GERR"));
    EXPECT_EQ(sink.last().text, QStringLiteral("No se pudo encontrar ningún registro del tipo 'GRAVE' en la lista de errores."));
    sink.clear();
    auto otra = g->objCrearListaErrores();
    // An empty list also gives null, but without a box.
    EXPECT_FALSE(otra->objPrimerAviso());
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(ListaErrores, PropertyRecords) {
    vb::CollectionRef extra = vb::Collection::create();
    extra->Add(QStringLiteral("x"));
    ASSERT_TRUE(lista->booAgregarError(1, QStringLiteral("PERCEPTOR"), 4, QStringLiteral("NIF"), QStringLiteral("IMPORTE"),
                                       2, 3, QStringLiteral("b1"), QStringLiteral("100"), QStringLiteral("texto"), extra));
    // Positions start at 1. The language "E" selects the Basque descriptions; the names, the code
    // and the type do not change with it.
    auto p = lista->objPropiedadesRegistro(1, *g, QStringLiteral("E"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->strObjeto_Descripcion, QStringLiteral("Hartzailea"));
    EXPECT_EQ(p->strObjeto_Index, QStringLiteral("4"));
    EXPECT_EQ(p->strCampo_Descripcion, QStringLiteral("Hartzailearen IFZ"));
    EXPECT_EQ(p->strCampo_Index, QStringLiteral("2"));
    EXPECT_EQ(p->strCampoAdicional_Nombre, QStringLiteral("IMPORTE"));
    EXPECT_EQ(p->strCampoAdicional_Valor, QStringLiteral("100"));
    EXPECT_EQ(p->strError_Codigo, 1);
    EXPECT_EQ(p->strError_Tipo, QStringLiteral("GRAVE"));
    EXPECT_EQ(p->strError_Descripcion, QStringLiteral("IFZ okerra"));
    EXPECT_EQ(p->strTextoComplementario, QStringLiteral("TEXTO"));
    EXPECT_EQ(p->colValoresAdicionales, extra);  // shared, not copied
    // With one entry, positions 0 and 2 lie just outside the range on either side; both give null
    // and show nothing.
    EXPECT_FALSE(lista->objPropiedadesRegistro(0, *g, QString()));
    EXPECT_FALSE(lista->objPropiedadesRegistro(2, *g, QString()));
    EXPECT_EQ(sink.count(), 0);
}

TEST(Identificacion, KeysIgnoreCaseAndBlanks) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsIdentificacion id;
    QString clave = QStringLiteral(" nif "), valor = QStringLiteral(" b123 ");
    EXPECT_TRUE(id.booAgregarClave(clave, valor));
    EXPECT_EQ(clave, QStringLiteral("NIF"));
    EXPECT_EQ(valor, QStringLiteral("B123"));
    // "Nif  " becomes NIF before the lookup, so it counts as a duplicate. The call answers false
    // and the first value, B123, is kept, as the read below confirms.
    EXPECT_FALSE(id.booAgregarClave(QStringLiteral("Nif  "), QStringLiteral("otro")));
    EXPECT_EQ(sink.last().text, QStringLiteral("La clave NIF ya existe en la lista de claves"));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Agregar Clave"));
    EXPECT_EQ(id.strValorClave(QStringLiteral("nif")), QStringLiteral("B123"));
    // A missing key gives an empty text together with a box, so the box is what tells it from a
    // key stored with an empty value.
    EXPECT_EQ(id.strValorClave(QStringLiteral("cif")), QString());
    EXPECT_EQ(sink.last().text, QStringLiteral("La clave CIF no existe en la lista de claves"));
}
