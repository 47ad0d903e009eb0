/*
 * Checks how an object dictionary defines objects and typed properties, builds records with
 * default values from them, and reads, writes, validates and turns those records into SQL text.
 * The fixture defines one object, CONTROL, with four properties of different types before each
 * test body runs. A test then usually has booCrearObjeto fill a vb::Collection, passes that record
 * back through the typed accessors, and compares the values with what it expects. Refusals do not
 * throw here: they show up as a false or empty result together with a message caught by the
 * recording sink, so tests clear the sink before counting messages.
 */
#include "clsMiniGesObj.h"
#include "platform/Regional.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>
#include <vector>

using printengine::clsMiniGesObj;

namespace {

class MiniGesObj : public ::testing::Test {
protected:
    // Object and property names are trimmed and upper-cased when defined: " control " is found
    // afterwards as "CONTROL" or "control". A fatal failure in here makes gtest skip the test
    // body, so the tests can rely on the four definitions.
    void SetUp() override {
        ASSERT_TRUE(g.booAgregarObjeto(QStringLiteral(" control "), QStringLiteral("Controles"), QStringLiteral("T_CTL")));
        QString campo;
        // campo is both input and output. It goes in empty here, so the column takes the
        // property's own name and comes back as NOMBRE.
        ASSERT_TRUE(g.booAgregarPropiedad(QStringLiteral("CONTROL"), QStringLiteral("nombre"), QStringLiteral(" Nombre "),
                                          QStringLiteral("str"), true, QString(), campo, QStringLiteral("SIN_DEFINIR")));
        EXPECT_EQ(campo, QStringLiteral("NOMBRE"));
        // A column name given on entry is kept, so ANCHO is stored in COL_ANCHO. The variable is
        // not reset afterwards, so the next two calls are handed COL_ANCHO as well; the tests read
        // back the column of NOMBRE and ANCHO only.
        campo = QStringLiteral("COL_ANCHO");
        ASSERT_TRUE(g.booAgregarPropiedad(QStringLiteral("control"), QStringLiteral("ANCHO"), QStringLiteral("Ancho"),
                                          QStringLiteral("LNG"), true, QStringLiteral(" "), campo, QStringLiteral("SIN_DEFINIR")));
        // The default is text in the regional format: with the decimal comma set by the fixture,
        // "12,50" becomes 12.5.
        ASSERT_TRUE(g.booAgregarPropiedad(QStringLiteral("control"), QStringLiteral("IMPORTE"), QStringLiteral("Importe"),
                                          QStringLiteral("CUR"), false, QStringLiteral("12,50"), campo, QString()));
        ASSERT_TRUE(g.booAgregarPropiedad(QStringLiteral("control"), QStringLiteral("ACTIVO"), QStringLiteral("Activo"),
                                          QStringLiteral("BOO"), true, QStringLiteral("x"), campo, QStringLiteral("SIN_DEFINIR")));
        // Four good definitions raise no message, so each test starts with an empty sink and can
        // count from zero.
        ASSERT_EQ(sink.count(), 0);
    }

    // Must be in force before SetUp defines IMPORTE, whose default is written with a decimal
    // comma. As a member it is constructed earlier and restored when the fixture is destroyed.
    platform::ScopedRegional regional{u',', u'.'};
    ui::RecordingSink sink;
    // Holds a reference to sink, so it has to be declared after it: members are destroyed in
    // reverse order, and the redirection ends before the sink goes away.
    ui::ScopedSink scope{sink};
    clsMiniGesObj g;
};

}  // namespace

TEST_F(MiniGesObj, DefaultsSeparatorsAndColumns) {
    vb::Collection r;
    ASSERT_TRUE(g.booCrearObjeto(QStringLiteral("Control"), r));
    // A new record lists its properties in the order of their definition, not alphabetically.
    EXPECT_EQ(r.Keys(), (QStringList{QStringLiteral("NOMBRE"), QStringLiteral("ANCHO"), QStringLiteral("IMPORTE"),
                                     QStringLiteral("ACTIVO")}));
    // The blank default " " of a LNG property gives 0 rather than a conversion failure.
    EXPECT_EQ(g.lngValor(r, QStringLiteral("control"), QStringLiteral("ancho")), 0);
    EXPECT_EQ(g.curValor(r, QStringLiteral("control"), QStringLiteral("importe")), vb::Currency::parse(QStringLiteral("12.5")));
    // The default "x" of a BOO property reads as true.
    EXPECT_TRUE(g.booValor(r, QStringLiteral("control"), QStringLiteral("activo")));
    EXPECT_EQ(g.strPropiedadSeparadorBD(QStringLiteral("control"), QStringLiteral("NOMBRE")), QStringLiteral("'"));
    EXPECT_EQ(g.strPropiedadSeparadorBD(QStringLiteral("control"), QStringLiteral("ANCHO")), QString());
    // A BOO is quoted like text because its SQL value is a letter, as SqlTexts shows; a LNG gets
    // no separator.
    EXPECT_EQ(g.strPropiedadSeparadorBD(QStringLiteral("control"), QStringLiteral("ACTIVO")), QStringLiteral("'"));
    EXPECT_EQ(g.strPropiedadCampoBD(QStringLiteral("control"), QStringLiteral("ANCHO")), QStringLiteral("COL_ANCHO"));
    EXPECT_EQ(g.strPropiedadDescripcion(QStringLiteral("control"), QStringLiteral("NOMBRE")), QStringLiteral("Nombre"));
    EXPECT_EQ(g.strObjetoTabla(QStringLiteral("control")), QStringLiteral("T_CTL"));
    EXPECT_EQ(g.colPropiedades(QStringLiteral("CONTROL"))->Count(), 4);
    EXPECT_EQ(sink.count(), 0);
    // Look-ups take names as given: blanks make them fail.
    EXPECT_EQ(g.strObjetoTabla(QStringLiteral(" control")), QString());
    // The failed look-up returns an empty string, which could also be a real value, so the message
    // is what tells the two apart.
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Tabla del objeto"));
}

TEST_F(MiniGesObj, DefinitionFailures) {
    QString campo;
    // Trimming turns "CONTROL " into the name that SetUp has already defined, so this is refused
    // as a duplicate.
    EXPECT_FALSE(g.booAgregarObjeto(QStringLiteral("CONTROL "), QString(), QString()));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Agregar Objeto"));
    sink.clear();
    // An unknown object gives two messages: the first carries the title of the operation, the last
    // the reason, with both names already upper-cased.
    EXPECT_FALSE(g.booAgregarPropiedad(QStringLiteral("nadie"), QStringLiteral("x"), QString(), QStringLiteral("STR"), false,
                                       QString(), campo, QString()));
    EXPECT_EQ(campo, QString());
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.boxes()[0].shownTitle(), QStringLiteral("Agregar Propiedad"));
    EXPECT_EQ(sink.last().text, QStringLiteral("Antes de agregar la propiedad 'X', debe crear el objeto 'NADIE'."));
    sink.clear();
    EXPECT_FALSE(g.booAgregarPropiedad(QStringLiteral("control"), QStringLiteral("fecha"), QString(), QStringLiteral("dat"),
                                       false, QString(), campo, QString()));
    EXPECT_EQ(sink.last().text, QStringLiteral("La propiedad 'FECHA' tiene un tipo desconocido: 'DAT'."));
    // The default has to convert to the declared type when the property is defined: "doce" is no
    // LNG, so the definition is refused there instead of failing later when a record is created.
    EXPECT_FALSE(g.booAgregarPropiedad(QStringLiteral("control"), QStringLiteral("cifra"), QString(), QStringLiteral("LNG"),
                                       false, QStringLiteral("doce"), campo, QString()));
    EXPECT_FALSE(g.booAgregarPropiedad(QStringLiteral("control"), QStringLiteral("nombre"), QString(), QStringLiteral("STR"),
                                       false, QString(), campo, QString()));
    // None of the refused definitions left a partial entry behind: the object still has the four
    // properties of SetUp.
    EXPECT_EQ(g.colPropiedades(QStringLiteral("control"))->Count(), 4);
}

TEST_F(MiniGesObj, TypedAccessRefusesOtherTypes) {
    vb::Collection r;
    g.booCrearObjeto(QStringLiteral("CONTROL"), r);
    g.lngValor(r, QStringLiteral("control"), QStringLiteral("ancho"), 7);
    // Positions count from 1. ANCHO was second; after the write the order is NOMBRE, IMPORTE,
    // ACTIVO, ANCHO, so code that walks a record by position must not expect definition order.
    EXPECT_EQ(r.KeyAt(4), QStringLiteral("ANCHO"));  // a written value goes to the end
    EXPECT_EQ(g.lngValor(r, QStringLiteral("CONTROL"), QStringLiteral("ANCHO")), 7);

    // The accessor's type must equal the declared one; there is no conversion. The write is
    // dropped with a single message, and the two reads below show that strValor yields an empty
    // string while the stored 7 survives.
    g.strValor(r, QStringLiteral("control"), QStringLiteral("ancho"), QStringLiteral("siete"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text,
              QStringLiteral("El tipo de la propiedad 'ANCHO' del objeto 'CONTROL' es 'LNG' pretende utilizarla como 'STR'"));
    EXPECT_EQ(sink.last().icon, ui::Icon::None);
    EXPECT_EQ(g.strValor(r, QStringLiteral("control"), QStringLiteral("ancho")), QString());
    EXPECT_EQ(g.lngValor(r, QStringLiteral("control"), QStringLiteral("ancho")), 7);

    // A property the record lacks is never added.
    r.Remove(QStringLiteral("NOMBRE"));
    // The refused accesses above left messages behind, and the count of two below must belong to
    // the next write alone.
    sink.clear();
    g.strValor(r, QStringLiteral("control"), QStringLiteral("nombre"), QStringLiteral("x"));
    EXPECT_FALSE(r.Contains(QStringLiteral("NOMBRE")));
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.boxes()[0].shownTitle(), QStringLiteral("Property Let strValor"));
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra la propiedad 'NOMBRE' del objeto 'CONTROL'."));
}

TEST_F(MiniGesObj, SqlTexts) {
    vb::Collection r;
    g.booCrearObjeto(QStringLiteral("CONTROL"), r);
    // Exercises both text rules at once: outer blanks are trimmed and the inner quote is doubled,
    // so "  O'Brien " becomes O''Brien. The surrounding quotes are not part of the result;
    // strPropiedadSeparadorBD supplies them.
    g.strValor(r, QStringLiteral("control"), QStringLiteral("nombre"), QStringLiteral("  O'Brien "));
    EXPECT_EQ(g.strValorSQL(r, QStringLiteral("control"), QStringLiteral("nombre")), QStringLiteral("O''Brien"));
    // SQL needs a decimal point, so the amount is written as 12.5 although the regional decimal
    // sign is a comma.
    EXPECT_EQ(g.strValorSQL(r, QStringLiteral("control"), QStringLiteral("importe")), QStringLiteral("12.5"));
    g.lngValor(r, QStringLiteral("control"), QStringLiteral("ancho"), 7);
    EXPECT_EQ(g.strValorSQL(r, QStringLiteral("control"), QStringLiteral("ancho")), QStringLiteral("7"));
    EXPECT_EQ(g.strValorSQL(r, QStringLiteral("control"), QStringLiteral("activo")), QStringLiteral("S"));
    g.booValor(r, QStringLiteral("control"), QStringLiteral("activo"), false);
    // True is written as S and false as an empty text, not as N.
    EXPECT_EQ(g.strValorSQL(r, QStringLiteral("control"), QStringLiteral("activo")), QString());
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(MiniGesObj, MandatoryCheckAndAllowedValues) {
    vb::Collection r, errores;
    g.booCrearObjeto(QStringLiteral("CONTROL"), r);
    g.strValor(r, QStringLiteral("control"), QStringLiteral("nombre"), QStringLiteral("   "));
    // A leftover entry that the check must discard: the count of 2 below would be 3 if errores
    // were not emptied first.
    errores.Add(QStringLiteral("viejo"));
    EXPECT_FALSE(g.booValidarDatosObligatorios(QStringLiteral("CONTROL"), r, errores));
    ASSERT_EQ(errores.Count(), 2);  // NOMBRE blank, ANCHO zero; never ACTIVO
    EXPECT_EQ(errores.Sub(1)->Text(QStringLiteral("CAMPO")), QStringLiteral("NOMBRE"));
    EXPECT_EQ(errores.Sub(2)->Text(QStringLiteral("ERROR")), QStringLiteral("Falta dato obligatorio."));

    // The box shows the description "Ancho", whereas an entry's CAMPO holds the upper-case
    // property name.
    g.MostrarError(QStringLiteral("Datos"), *errores.Sub(2));
    EXPECT_EQ(sink.last().text, QStringLiteral("Campo: Ancho\r\nError: Falta dato obligatorio."));
    // AgregarError appends, so this becomes the third entry. With an empty second argument the box
    // leaves out the "Campo:" line.
    g.AgregarError(QStringLiteral("X"), QString(), QStringLiteral("Otro"), errores);
    g.MostrarError(QStringLiteral("Datos"), *errores.Sub(3));
    EXPECT_EQ(sink.last().text, QStringLiteral("Error: Otro"));

    g.strValor(r, QStringLiteral("control"), QStringLiteral("nombre"), QStringLiteral("a"));
    g.lngValor(r, QStringLiteral("control"), QStringLiteral("ancho"), 1);
    // A successful check empties errores too; the three entries gathered above are gone.
    EXPECT_TRUE(g.booValidarDatosObligatorios(QStringLiteral("CONTROL"), r, errores));
    EXPECT_EQ(errores.Count(), 0);

    sink.clear();
    EXPECT_TRUE(g.booAgregarValorPosible(QStringLiteral("control"), QStringLiteral("nombre"), QStringLiteral("A"), QStringLiteral("Uno")));
    // Allowed values are told apart without regard to case, so "a" collides with "A". The first
    // entry keeps its description "Uno".
    EXPECT_FALSE(g.booAgregarValorPosible(QStringLiteral("control"), QStringLiteral("nombre"), QStringLiteral("a"), QStringLiteral("Dos")));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QString());
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Agregar Valor  (a,Dos).\r\n")));
    EXPECT_EQ(g.colValoresPosibles(QStringLiteral("control"), QStringLiteral("nombre"))->Sub(1)->Text(QStringLiteral("DESCRIPCION")),
              QStringLiteral("Uno"));
}

// A property that cannot be defined: the column is handed back only when the
// definition got as far as naming it, which a name already defined does.
TEST_F(MiniGesObj, TheColumnIsHandedBackBeforeTheDuplicateFails) {
    // One refused definition: campo is the column passed in and campoDespues the column expected
    // afterwards. nombre only labels the failure output.
    struct Caso {
        const char* nombre;
        QString objeto, propiedad, tipo, defecto, campo, campoDespues;
    };
    const std::vector<Caso> casos{
        {"nombre repetido", QStringLiteral("control"), QStringLiteral(" nombre "), QStringLiteral("STR"), QString(),
         QString(), QStringLiteral("NOMBRE")},
        {"nombre repetido con columna", QStringLiteral("control"), QStringLiteral("ANCHO"), QStringLiteral("LNG"),
         QString(), QStringLiteral("OTRA"), QStringLiteral("OTRA")},
        {"objeto sin definir", QStringLiteral("nadie"), QStringLiteral("x"), QStringLiteral("STR"), QString(),
         QString(), QString()},
        {"tipo desconocido", QStringLiteral("control"), QStringLiteral("fecha"), QStringLiteral("DAT"), QString(),
         QString(), QString()},
        {"defecto que no es numero", QStringLiteral("control"), QStringLiteral("cifra"), QStringLiteral("LNG"),
         QStringLiteral("doce"), QString(), QString()},
    };
    for (const Caso& c : casos) {
        sink.clear();
        // A copy, because the call writes to this argument and the table is const.
        QString campo = c.campo;
        EXPECT_FALSE(g.booAgregarPropiedad(c.objeto, c.propiedad, QString(), c.tipo, false, c.defecto, campo,
                                           QStringLiteral("SIN_DEFINIR")))
            << c.nombre;
        EXPECT_EQ(campo, c.campoDespues) << c.nombre;
        // A lower bound, since the number of messages depends on the reason: an undefined object
        // alone gives two.
        EXPECT_GE(sink.count(), 1) << c.nombre;
    }
    // The first definitions stay as they were.
    EXPECT_EQ(g.colPropiedades(QStringLiteral("control"))->Count(), 4);
    EXPECT_EQ(g.strPropiedadCampoBD(QStringLiteral("control"), QStringLiteral("NOMBRE")), QStringLiteral("NOMBRE"));
    // The second case offered OTRA for ANCHO and got it back, yet the stored definition still says
    // COL_ANCHO. The returned column is therefore no sign that anything was saved.
    EXPECT_EQ(g.strPropiedadCampoBD(QStringLiteral("control"), QStringLiteral("ANCHO")), QStringLiteral("COL_ANCHO"));
    EXPECT_EQ(g.strPropiedadTipo(QStringLiteral("control"), QStringLiteral("ANCHO")), QStringLiteral("LNG"));
}
