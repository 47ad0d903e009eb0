/*
 * Tests the texts built from recorded errors and the dialogue that shows them. Entries are added
 * to a list, and their wording is then read one by one, in parts, or as plain and structured
 * listings, in Spanish or Basque according to a language code. GestionMensaje is the last stage: a
 * serious error gives one box and stops, warnings are put as yes/no questions, and plain messages
 * show nothing. Queued answers in the recording sink play the user, and must be in place before
 * the call that asks.
 */
#include "Definiciones.h"
#include "clsListaErrores.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

using namespace messages;

namespace {

class TextosErrores : public ::testing::Test {
protected:
    void SetUp() override {
        g = fixture::gestor(db.path());
        lista = g->objCrearListaErrores();
    }
    clsRegErrorRef agregar(qint32 codigo, const QString& objeto, const QString& campo,
                           const QString& complementario = QString()) {
        // Not a fatal assert, because those need a function returning void. The returned record is
        // the new one only if this expectation holds, since the next line simply takes the last
        // item.
        EXPECT_TRUE(lista->booAgregarError(codigo, objeto, 1, campo, QString(), 0, 0, QString(), QString(),
                                           complementario));
        return lista->colErrores()->Item(lista->colErrores()->Count()).asObjectOf<clsRegError>();
    }

    // The sink must exist before the scope that installs it, and reverse destruction removes the
    // scope first; keep these members in this order.
    fixture::Db db{fixture::definiciones()};
    ui::RecordingSink sink;
    ui::ScopedSink scope{sink};
    clsGestorErroresRef g;
    clsListaErroresRef lista;
};

}  // namespace

TEST_F(TextosErrores, MessageTextOfAnEntry) {
    // campoDevuelto is what the field argument holds after the call. "previo", the value put in
    // beforehand, means that the call left it alone.
    struct Caso {
        qint32 codigo;
        QString campo, complementario, idioma;
        QString texto, campoDevuelto;
    } casos[] = {
        {2, QStringLiteral("$GENERAL"), QStringLiteral("falta"), QStringLiteral("C"),
         QStringLiteral("Error: Dato obligatorio. FALTA"), QStringLiteral("previo")},
        {3, QStringLiteral("$AVISO"), QString(), QStringLiteral("E"), QStringLiteral("Oharra: Zenbateko handia"),
         QStringLiteral("previo")},
        {2, QStringLiteral("$GENERAL"), QString(), QStringLiteral("E"), QStringLiteral("Akatsa: Derrigorrezko datua"),
         QStringLiteral("previo")},
        {1, QStringLiteral("NIF"), QString(), QStringLiteral("C"),
         QStringLiteral("Campo: NIF del retenedor\rNIF incorrecto"), QStringLiteral("NIF")},
        {1, QStringLiteral("NOMBRE"), QStringLiteral("x"), QStringLiteral("E"),
         QStringLiteral("Eremua: Izena\rIFZ okerra. X"), QStringLiteral("NOMBRE")},
        // "e" is not "E": the Spanish labels.
        {4, QStringLiteral("$AVISO"), QString(), QStringLiteral("e"), QStringLiteral("Aviso: Revise el nombre"),
         QStringLiteral("previo")},
    };
    for (const auto& c : casos) {
        auto r = agregar(c.codigo, QStringLiteral("RETENEDOR"), c.campo, c.complementario);
        QString campo = QStringLiteral("previo");
        // A real field gives its label, a carriage return and the description, and hands its name
        // back. $GENERAL and $AVISO give a prefix chosen by the error's type instead. A complement
        // follows in upper case after a full stop: "x" on "IFZ okerra" ends as "IFZ okerra. X".
        EXPECT_EQ(r->strMsgBox(*g, c.idioma, campo), c.texto);
        EXPECT_EQ(campo, c.campoDevuelto) << qPrintable(c.texto);
    }
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(TextosErrores, BlankFieldNameGivesTheFieldLabelAlone) {
    // Recorded directly: the list would refuse a report without a field.
    auto r = std::make_shared<clsRegError>();
    r->lngCodigo = 1;
    r->strObjeto = QStringLiteral("RETENEDOR");
    QString campo = QStringLiteral("antes");
    // An empty field name is treated like a real field without a label, not like $GENERAL, so
    // "Campo: " stays with nothing after it. The argument keeps its old value because there is no
    // name to hand back.
    EXPECT_EQ(r->strMsgBox(*g, QStringLiteral("C"), campo), QStringLiteral("Campo: \rNIF incorrecto"));
    EXPECT_EQ(campo, QStringLiteral("antes"));
    lista->colErrores()->Add(vb::ObjectRef(r));
    auto listado = lista->colListadoGenerico(*g, QStringLiteral("C"));
    ASSERT_TRUE(listado);
    // The structured listing replaces the carriage return with a blank, which lands next to the
    // one after the colon; hence two blanks.
    EXPECT_EQ(listado->Sub(1)->Text(QStringLiteral("MENSAJE_COMPLETO")), QStringLiteral("Campo:  NIF incorrecto"));
}

TEST_F(TextosErrores, CodeWithoutDefinitionGivesEmptyText) {
    auto r = std::make_shared<clsRegError>();
    r->lngCodigo = 404;
    QString campo;
    // The lookup of the definition reports the unknown code in a box, and the caller gets an empty
    // text rather than a failure.
    EXPECT_EQ(r->strMsgBox(*g, QStringLiteral("C"), campo), QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("No existe el error con código 404")));
}

TEST_F(TextosErrores, PartsListingsAndFirstTexts) {
    // The four entries are, in order, a warning, a serious error, a message and a serious error;
    // the positions and counts below rest on this order.
    agregar(3, QStringLiteral("PERCEPTOR"), QStringLiteral("IMPORTE"));
    agregar(1, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"), QStringLiteral("dígito"));
    agregar(5, QStringLiteral("RETENEDOR"), QStringLiteral("$AVISO"));
    agregar(2, QStringLiteral("PERCEPTOR"), QStringLiteral("$GENERAL"));

    QString desCampo = QStringLiteral("x"), desError = QStringLiteral("x"), tipo = QStringLiteral("x");
    lista->ObtenerPartesError(*g, 2, QStringLiteral("C"), desCampo, desError, tipo);
    EXPECT_EQ(desCampo, QStringLiteral("NIF del retenedor"));
    EXPECT_EQ(desError, QStringLiteral("NIF incorrecto. DÍGITO"));
    EXPECT_EQ(tipo, QStringLiteral("GRAVE"));
    // Position 9 is past the end. All three outputs are emptied, so nothing from the previous call
    // is left in them.
    lista->ObtenerPartesError(*g, 9, QStringLiteral("C"), desCampo, desError, tipo);
    EXPECT_TRUE(desCampo.isEmpty() && desError.isEmpty() && tipo.isEmpty());

    auto errores = lista->colListadoErrores(*g, QStringLiteral("C"));
    ASSERT_TRUE(errores);
    EXPECT_EQ(errores->Count(), 2);
    // The listing numbers only its own type: its second text is entry 4 of the list.
    EXPECT_EQ(errores->Text(2), QStringLiteral("Error: Dato obligatorio"));
    auto avisos = lista->colListadoAvisos(*g, QStringLiteral("E"));
    ASSERT_EQ(avisos->Count(), 1);
    EXPECT_EQ(avisos->Text(1), QStringLiteral("Eremua: Zenbatekoa\rZenbateko handia"));

    auto generico = lista->colListadoGenerico(*g, QStringLiteral("C"));
    ASSERT_EQ(generico->Count(), 4);
    auto item = generico->Sub(2);
    // The order of the keys is checked too, since Keys() is compared as a list.
    EXPECT_EQ(item->Keys(), (QStringList{QStringLiteral("TIPO"), QStringLiteral("MENSAJE_COMPLETO"),
                                         QStringLiteral("DES_CAMPO"), QStringLiteral("DES_ERROR"),
                                         QStringLiteral("MOSTRAR")}));
    EXPECT_EQ(item->Text(QStringLiteral("MENSAJE_COMPLETO")), QStringLiteral("Campo: NIF del retenedor NIF incorrecto. DÍGITO"));
    EXPECT_EQ(generico->Sub(3)->Text(QStringLiteral("TIPO")), QStringLiteral("MENSAJE"));
    // A report on $AVISO has no field to describe, so this part is present but empty.
    EXPECT_EQ(generico->Sub(3)->Text(QStringLiteral("DES_CAMPO")), QString());
    EXPECT_TRUE(generico->Sub(1)->Item(QStringLiteral("MOSTRAR")).asBoolean());

    // The first serious error is the one on the lower-ranked object kind.
    EXPECT_EQ(lista->strMensajePrimerError(*g, QStringLiteral("C")), QStringLiteral("Campo: NIF del retenedor\rNIF incorrecto. DÍGITO"));
    // Only one warning was added, so entry 1 is chosen; the text keeps its carriage return here,
    // unlike in the structured listing.
    EXPECT_EQ(lista->strMensajePrimerAviso(*g, QStringLiteral("C")), QStringLiteral("Campo: Importe\rImporte elevado"));
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(TextosErrores, ShortTypeCodesBecomeLongOnesInTheStructuredListing) {
    // Long codes pass through and the three short ones are expanded. The comparison is exact:
    // "grave" in lower case gives an empty type, just like an unknown code.
    struct {
        QString almacenado, listado;
    } casos[] = {{QStringLiteral("GRV"), QStringLiteral("GRAVE")},
                 {QStringLiteral("AVI"), QStringLiteral("AVISO")},
                 {QStringLiteral("MEN"), QStringLiteral("MENSAJE")},
                 {QStringLiteral("AVISO"), QStringLiteral("AVISO")},
                 {QStringLiteral("grave"), QString()},
                 {QStringLiteral("OTRO"), QString()}};
    agregar(1, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    for (const auto& c : casos) {
        // Changing the definition after the entry was recorded is enough to change the listing,
        // because the type is read from the definition each time and not stored with the entry.
        g->objDefError(1)->strTipo = c.almacenado;
        auto listado = lista->colListadoGenerico(*g, QStringLiteral("C"));
        ASSERT_TRUE(listado);
        EXPECT_EQ(listado->Sub(1)->Text(QStringLiteral("TIPO")), c.listado) << qPrintable(c.almacenado);
    }
}

TEST_F(TextosErrores, SeriousErrorStopsWithOneBox) {
    agregar(3, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    agregar(1, QStringLiteral("PERCEPTOR"), QStringLiteral("NIF"));
    agregar(4, QStringLiteral("RETENEDOR"), QStringLiteral("NOMBRE"));
    agregar(3, QStringLiteral("PERCEPTOR"), QStringLiteral("IMPORTE"));
    // Each flag starts with the opposite of the expected result, so a flag the call failed to
    // write would show up.
    bool grave = false, continuar = true, enfocar = false;
    QString objeto, propiedad;
    // The serious error is second in the list, behind a warning on another object. It is still the
    // only one shown, and none of the three warnings is asked about.
    lista->GestionMensaje(QStringLiteral("C"), QStringLiteral("Retenedor"), grave, continuar, enfocar, objeto, propiedad);
    EXPECT_TRUE(grave);
    EXPECT_FALSE(continuar);
    EXPECT_TRUE(enfocar);
    EXPECT_EQ(objeto, QStringLiteral("PERCEPTOR"));
    // The object and field of the shown error come back so that the caller can move the focus
    // there.
    EXPECT_EQ(propiedad, QStringLiteral("NIF"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().icon, ui::Icon::Warning);
    EXPECT_EQ(sink.last().buttons, ui::Buttons::Ok);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Retenedor"));
    EXPECT_EQ(sink.last().text, QStringLiteral("Campo: NIF del perceptor\rNIF incorrecto"));

    sink.clear();
    // The trailing true changes the icon from Warning to Critical. An empty title is passed on as
    // it is, with no default put in its place.
    lista->GestionMensaje(QStringLiteral("C"), QString(), grave, continuar, enfocar, objeto, propiedad, true);
    EXPECT_EQ(sink.last().icon, ui::Icon::Critical);
    EXPECT_EQ(sink.last().shownTitle(), QString());
}

TEST_F(TextosErrores, EachWarningCodeIsAskedOnceAfterTheFirst) {
    // Codes 3 (rank 1) and 4 (rank 2) on one field: 3 is the first warning.
    agregar(4, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    agregar(3, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"));
    agregar(3, QStringLiteral("PERCEPTOR"), QStringLiteral("$AVISO"));
    agregar(5, QStringLiteral("PERCEPTOR"), QStringLiteral("$AVISO"));
    // One Yes for each expected question. Code 3 is asked first by its rank, then code 4; the
    // second entry with code 3 is skipped because that code was already asked, and code 5 is only
    // a message.
    sink.answer(ui::Answer::Yes);
    sink.answer(ui::Answer::Yes);
    bool grave = true, continuar = false, enfocar = true;
    QString objeto = QStringLiteral("x"), propiedad = QStringLiteral("x");
    lista->GestionMensaje(QStringLiteral("E"), QStringLiteral("T"), grave, continuar, enfocar, objeto, propiedad);
    EXPECT_FALSE(grave);
    EXPECT_TRUE(continuar);
    EXPECT_FALSE(enfocar);
    ASSERT_EQ(sink.count(), 2);
    // The question is appended to the warning's own text after an empty line, in the same
    // language.
    EXPECT_EQ(sink.boxes()[0].text, QStringLiteral("Eremua: Atxikitzailearen IFZ\rZenbateko handia\r\n\r\nJarraitu nahi duzu?"));
    EXPECT_EQ(sink.boxes()[0].icon, ui::Icon::Question);
    EXPECT_EQ(sink.boxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(sink.boxes()[1].text.startsWith(QStringLiteral("Eremua: Atxikitzailearen IFZ\rBerrikusi izena")));
    // The place of the warning is handed back even though every answer was Yes and no focus is
    // wanted.
    EXPECT_EQ(objeto, QStringLiteral("RETENEDOR"));
    EXPECT_EQ(propiedad, QStringLiteral("NIF"));
}

TEST_F(TextosErrores, NoToAWarningStopsAndFocusesOnlyARealField) {
    struct Caso {
        QString campo;
        bool enfocar;
    } casos[] = {{QStringLiteral("IMPORTE"), true}, {QStringLiteral("$AVISO"), false}};
    for (const auto& c : casos) {
        // A fresh list for each case, so that the warnings of the first case are not asked again
        // in the second.
        lista = g->objCrearListaErrores();
        agregar(3, QStringLiteral("PERCEPTOR"), c.campo);
        agregar(4, QStringLiteral("PERCEPTOR"), c.campo);
        sink.clear();
        // A single answer is enough: No ends the round, so code 4 is never asked and the count
        // stays at 1.
        sink.answer(ui::Answer::No);
        // The flags have no value yet; the call has to write those checked below.
        bool grave, continuar, enfocar;
        QString objeto, propiedad;
        lista->GestionMensaje(QStringLiteral("C"), QStringLiteral("T"), grave, continuar, enfocar, objeto, propiedad);
        EXPECT_FALSE(continuar);
        // $AVISO is not a field that can take the focus, so refusing its warning stops the process
        // without asking for focus.
        EXPECT_EQ(enfocar, c.enfocar) << qPrintable(c.campo);
        EXPECT_EQ(sink.count(), 1);
        EXPECT_TRUE(sink.last().text.endsWith(QStringLiteral("\r\n\r\n¿Desea continuar?")));
    }
}

TEST_F(TextosErrores, OnlyMessagesShowNothing) {
    agregar(5, QStringLiteral("RETENEDOR"), QStringLiteral("$AVISO"));
    bool grave = true, continuar = false, enfocar = true;
    QString objeto, propiedad;
    lista->GestionMensaje(QStringLiteral("C"), QStringLiteral("T"), grave, continuar, enfocar, objeto, propiedad);
    EXPECT_FALSE(grave);
    // With nothing serious and nothing to ask, the caller may go on; the flag began as false, so
    // the call itself set it.
    EXPECT_TRUE(continuar);
    EXPECT_EQ(sink.count(), 0);
}
