// A province saved by its name in one language, read back and validated in
// the other: the presenter and the payee stay valid, also under a Spanish
// name that the list writes under the official one; a name in neither list
// is refused on its province, and every province name is kept whole.
#include "Entorno.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"

using namespace modeltest;

namespace {

// One province name with its code, run through save, load and check by both the payee and the
// presenter test. valido is the result expected of the check alone; the save has to succeed in
// every case.
struct Caso {
    const char* nombre;
    QString provincia, codigo;
    QString guardado, validado;  // the languages of the save and of the check
    bool valido;
};

// Codes are filled in for the refused names too, so a known code does not make up for an unknown
// name. Vizcay lacks just the last letter of Vizcaya, which shows that a matching beginning is not
// enough.
const Caso kCasos[] = {
    {"Spanish name, checked in Basque", u"Álava"_s, u"01"_s, u"C"_s, u"E"_s, true},
    {"Basque name, checked in Spanish", u"Araba"_s, u"01"_s, u"E"_s, u"C"_s, true},
    {"the longest Spanish name", u"Santa Cruz de Tenerife"_s, u"38"_s, u"C"_s, u"C"_s, true},
    {"the longest Basque name, checked in Spanish", u"Santa Cruz Tenerifekoa"_s, u"38"_s, u"E"_s, u"C"_s, true},
    {"the longest Spanish name, checked in Basque", u"Santa Cruz de Tenerife"_s, u"38"_s, u"C"_s, u"E"_s, true},
    {"a Spanish name the list does not write, checked in Basque", u"Vizcaya"_s, u"48"_s, u"C"_s, u"E"_s, true},
    {"a Spanish name the list does not write, checked in Spanish", u"Guipúzcoa"_s, u"20"_s, u"E"_s, u"C"_s, true},
    {"a beginning of a Spanish name", u"Vizcay"_s, u"48"_s, u"C"_s, u"C"_s, false},
    {"in neither list, Basque", u"Atlantida"_s, u"01"_s, u"C"_s, u"E"_s, false},
    {"in neither list, Spanish", u"Atlantida"_s, u"01"_s, u"E"_s, u"C"_s, false},
};

class ProvinciasGuardadas : public ModeloTest {
protected:
    QString provincia(const QString& tipo, const vb::Collection& o) { return texto(tipo, o, u"PROVINCIA"_s); }
};

}  // namespace

TEST_F(ProvinciasGuardadas, SavedPayeeValidatesInTheOtherLanguage) {
    auto ret = retenedor(u"B12345674"_s);
    vb::Collection gr = grupo({{u"RETENEDOR"_s, ret}});
    // The payees hang from this withholder, so it is saved once before the loop and shared by all
    // cases.
    ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(gr, true, u"C"_s, false));
    int n = 0;
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        sink.clear();
        // n goes up before use, so the cases run from 40000001 onwards. A NIF of its own for each
        // case lets every payee be saved as new and found again by NIF alone.
        const QString nif = dni(40000000 + ++n);
        auto per = perceptor(nif, u"GARCIA LOPEZ JUAN"_s);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"PROVINCIA"_s, c.provincia, *per);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"PROVINCIA_COD"_s, c.codigo, *per);
        vb::Collection gp = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
        ASSERT_TRUE(model::clsPerceptor(g).booMEM_BAS(gp, true, c.guardado, false, false)) << cajas().join(u'\n').toStdString();

        auto leido = vb::Collection::create();
        // The load needs COD_PER besides the NIF, so the number stored by the save is looked up
        // first.
        const qint32 codPer = cuenta(u"SELECT COD_PER FROM PERCEPTOR WHERE NIF = ?"_s, {vb::Variant(nif)});
        ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(leido, ret, nif, u"0"_s, codPer, false));
        // The name comes back as it was typed, not turned into the official or the other
        // language's form, even when the check will refuse it.
        EXPECT_EQ(provincia(u"PERCEPTOR"_s, *leido), c.provincia);
        vb::Collection gv = grupo({{u"PERCEPTOR"_s, leido}, {u"RETENEDOR"_s, ret}});
        QString prop;
        // The check runs on the copy read from the database, so a name cut short or altered on the
        // way would fail here.
        EXPECT_EQ(model::clsPerceptor(g).booValidar(gv, prop, c.validado), c.valido) << cajas().join(u'\n').toStdString();
        EXPECT_EQ(prop, c.valido ? QString() : u"PROVINCIA"_s);
        // A refused name gives exactly one message, so nothing else in the payee is at fault.
        EXPECT_EQ(cajas().size(), c.valido ? 0 : 1) << cajas().join(u'\n').toStdString();
    }
}

TEST_F(ProvinciasGuardadas, SavedPresenterValidatesInTheOtherLanguage) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        sink.clear();
        // The postcode is built from the province code, 01 giving 01001, so the two agree and the
        // name is the only doubtful part.
        auto pre = objeto(u"PRESENTADOR"_s, {{u"COD_PRESENTADOR"_s, u"PRESENTADOR"_s},
                                              {u"NIF"_s, u"12345678Z"_s},
                                              {u"NOMBRE"_s, u"GARCIA LOPEZ JUAN"_s},
                                              {u"CP"_s, c.codigo + u"001"_s},
                                              {u"PROVINCIA"_s, c.provincia},
                                              {u"PROVINCIA_COD"_s, c.codigo},
                                              {u"TIPO_CONTACTO"_s, u"P"_s},
                                              {u"TEL_CONTACTO"_s, u"943000000"_s}});
        // The object has no contact name yet; for type P Calcular fills it from NOMBRE before the
        // save.
        model::clsPresentador(g).Calcular(*pre);
        vb::Collection gp = grupo({{u"PRESENTADOR"_s, pre}});
        // There is one presenter row for all cases: the first round inserts it and the later ones
        // update it, so each province has to replace the one before.
        const bool alta = columna(u"SELECT COUNT(*) FROM PRESENTADOR"_s).value(0) == u"0";
        ASSERT_TRUE(model::clsPresentador(g).booMEM_BAS(gp, alta, c.guardado, false)) << cajas().join(u'\n').toStdString();

        auto leido = vb::Collection::create();
        ASSERT_TRUE(model::clsPresentador(g).booBAS_MEM(leido));
        EXPECT_EQ(provincia(u"PRESENTADOR"_s, *leido), c.provincia);
        vb::Collection gv = grupo({{u"PRESENTADOR"_s, leido}});
        QString prop;
        EXPECT_EQ(model::clsPresentador(g).booValidar(gv, prop, c.validado), c.valido)
            << cajas().join(u'\n').toStdString();
        // prop is declared afresh in each round, so an empty text means that this check named no
        // property.
        EXPECT_EQ(prop, c.valido ? QString() : u"PROVINCIA"_s);
    }
}

// The withholder and the person keep the longest names whole too.
TEST_F(ProvinciasGuardadas, SavedWithholderKeepsTheWholeName) {
    // Both names are 22 characters long, so a narrower field anywhere on the way would cut them.
    for (const QString& nombre : {u"Santa Cruz de Tenerife"_s, u"Santa Cruz Tenerifekoa"_s}) {
        SCOPED_TRACE(nombre.toStdString());
        // Each name gets its own NIF, so both withholders can be saved as new and the second does
        // not overwrite the first.
        const QString nif = nombre.endsWith(u"koa") ? u"A13585625"_s : u"B12345674"_s;
        auto ret = retenedor(nif);
        g.goGestorObjetos->AsignarValor(u"RETENEDOR"_s, u"PROVINCIA"_s, nombre, *ret);
        g.goGestorObjetos->AsignarValor(u"RETENEDOR"_s, u"PROVINCIA_COD"_s, u"38"_s, *ret);
        vb::Collection gr = grupo({{u"RETENEDOR"_s, ret}});
        ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(gr, true, u"C"_s, false)) << cajas().join(u'\n').toStdString();
        auto leido = vb::Collection::create();
        ASSERT_TRUE(model::clsRetenedor(g).booBAS_MEM(leido, nif));
        EXPECT_EQ(provincia(u"RETENEDOR"_s, *leido), nombre);
        // The save writes the province to PERSONAS as well, so that copy is read directly, apart
        // from what the withholder's load returns.
        EXPECT_EQ(columna(u"SELECT PROVINCIA FROM PERSONAS WHERE NIF = ?"_s, {vb::Variant(nif)}), QStringList{nombre});
    }
}
