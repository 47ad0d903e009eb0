// The mandatory-field rule of a payee against the walk it has always made:
// the kind's property names in order, each asked whether it is mandatory and
// empty, the first such one reported. Run on a manager of the test's own, so
// that its definition may be changed between two validations.
#include "Entorno.h"

#include <functional>

using namespace rulestest;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPerceptor = QStringLiteral("PERCEPTOR");

class CamposObligatorios : public ReglasTest {
protected:
    void SetUp() override {
        ReglasTest::SetUp();
        auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
        gestor = std::make_shared<objects::clsgestorObjetos>();
        ASSERT_TRUE(gestor->booCargarGestorObjetos(*db, QStringLiteral("OBJETOS")));
        ASSERT_TRUE(val.booInicializar(gestor, listas(), QStringLiteral("PRESENTADOR"), QStringLiteral("RETENEDOR"),
                                       QStringLiteral("DEC_Q73"), kPerceptor, QStringLiteral("DEC_6RK"),
                                       QStringLiteral("OTROS"), QStringLiteral("Titulo")));
    }

    void asignar(vb::Collection& o, const QString& tipo, const QString& prop, const vb::Variant& v) {
        ASSERT_TRUE(gestor->AsignarValor(tipo, prop, v, o)) << prop.toStdString();
    }
    // A complete payee of a company: every mandatory field has a value.
    void base(vb::Collection& per, vb::Collection& ret) {
        ASSERT_TRUE(gestor->booCrearObjeto(QStringLiteral("RETENEDOR"), ret));
        asignar(ret, QStringLiteral("RETENEDOR"), QStringLiteral("NIF"), u"B12345674"_s);
        ASSERT_TRUE(gestor->booCrearObjeto(kPerceptor, per));
        asignar(per, kPerceptor, QStringLiteral("NIF"), u"12345678Z"_s);
        asignar(per, kPerceptor, QStringLiteral("NOMBRE"), u"GARCIA LOPEZ JUAN"_s);
        asignar(per, kPerceptor, QStringLiteral("PROVINCIA"), u"GUIPUZCOA"_s);
        asignar(per, kPerceptor, QStringLiteral("PROVINCIA_COD"), u"20"_s);
        asignar(per, kPerceptor, QStringLiteral("CLAVE_PER"), u"G"_s);
        asignar(per, kPerceptor, QStringLiteral("SUBCLAVE"), qint32(1));
        asignar(per, kPerceptor, QStringLiteral("IMP_PERC_INT"), eur("1000"));
    }
    // The empty value of a property by its memory type.
    void vaciar(vb::Collection& per, const QString& prop) {
        const QString tipo = gestor->strTipoMemoria(kPerceptor, prop);
        if (tipo == u"CUR"_s) asignar(per, kPerceptor, prop, vb::Currency());
        else if (tipo == u"LNG"_s) asignar(per, kPerceptor, prop, qint32(0));
        else asignar(per, kPerceptor, prop, u"  "_s);
    }
    // The walk the rule has always made, with the names of the list.
    Codigos esperado(const vb::Collection& per) {
        vb::Collection nombres;
        gestor->ObtenerListaPropiedades(kPerceptor, nombres);
        for (const auto& e : nombres.entries()) {
            const QString p = e.value.toStr();
            if (gestor->booErrorDatoObligatorio(kPerceptor, p, per)) return {"1 PERCEPTOR." + p.toStdString()};
        }
        return {};
    }
    // What the rule reports as a mandatory field left empty.
    Codigos obtenido(const vb::Collection& per, const vb::Collection& ret) {
        lista = Gestores::get().errores->objCrearListaErrores();
        val.booValidarPerceptor(per, ret, u"C"_s, *lista, 0);
        Codigos r;
        for (const std::string& e : errores())
            if (e.rfind("1 ", 0) == 0) r.push_back(e);
        return r;
    }
    // The row of a property in the kind's definition.
    vb::CollectionRef fila(const QString& prop) {
        const auto& filas = gestor->definicion(kPerceptor)->Propiedades();
        for (int k = 1; k <= filas->Count(); ++k)
            if (filas->Sub(k)->Text(u"CAMPO"_s) == prop) return filas->Sub(k);
        ADD_FAILURE() << "no row " << prop.toStdString();
        return vb::Collection::create();
    }
    // The mandatory fields that can be left empty, in the definition's order.
    QStringList obligatorios() {
        QStringList r;
        vb::Collection nombres;
        gestor->ObtenerListaPropiedades(kPerceptor, nombres);
        for (const auto& e : nombres.entries())
            // A mark (BOO) is never empty.
            if (gestor->definicion(kPerceptor)->booObligatorio(e.value.toStr()) &&
                gestor->strTipoMemoria(kPerceptor, e.value.toStr()) != u"BOO"_s)
                r << e.value.toStr();
        return r;
    }

    std::shared_ptr<objects::clsgestorObjetos> gestor;
};

}  // namespace

TEST_F(CamposObligatorios, EachMandatoryFieldLeftEmptyIsTheOneTheWalkFinds) {
    const QStringList campos = obligatorios();
    ASSERT_GE(campos.size(), 3);
    // The complete payee, each mandatory field left empty, and two at once
    // (the one first in the definition's order is reported).
    std::vector<std::pair<std::string, QStringList>> casos = {{"complete", {}}};
    for (const QString& c : campos) casos.push_back({c.toStdString(), {c}});
    casos.push_back({"last and first", {campos.last(), campos.first()}});
    for (const auto& [nombre, vacios] : casos) {
        SCOPED_TRACE(nombre);
        vb::Collection per, ret;
        base(per, ret);
        for (const QString& v : vacios) vaciar(per, v);
        const Codigos antes = esperado(per);
        EXPECT_EQ(antes.size(), vacios.isEmpty() ? 0u : 1u);
        if (!vacios.isEmpty()) {
            EXPECT_EQ(antes, Codigos{"1 PERCEPTOR." + (vacios.size() == 1 ? vacios.first() : campos.first()).toStdString()});
        }
        // Twice: the second validation reads what the first one kept.
        EXPECT_EQ(obtenido(per, ret), antes);
        EXPECT_EQ(obtenido(per, ret), antes);
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(CamposObligatorios, ADefinitionChangedBetweenTwoValidationsIsReadAgain) {
    const QStringList campos = obligatorios();
    ASSERT_GE(campos.size(), 2);
    const QString primero = campos.first(), segundo = campos.at(1);
    // A payee with its first two mandatory fields and NIF_REP empty (NIF_REP is
    // optional in the shipped definition).
    vb::Collection per, ret;
    base(per, ret);
    vaciar(per, primero);
    vaciar(per, segundo);
    ASSERT_FALSE(campos.contains(u"NIF_REP"_s));
    const auto poner = [&](const QString& prop, const QString& columna, const QString& valor) {
        return [=, this] { fila(prop)->Item(columna) = vb::Variant(valor); };
    };
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        std::string esperado;  // what the walk finds, checked as well
    } casos[] = {
        {"as loaded", [] {}, "1 PERCEPTOR." + primero.toStdString()},
        {"the first one no longer mandatory", poner(primero, u"OBLIGATORIO"_s, u"N"_s),
         "1 PERCEPTOR." + segundo.toStdString()},
        {"neither of them", poner(segundo, u"OBLIGATORIO"_s, u"n"_s), ""},
        {"an optional field made mandatory, written loosely", poner(u"NIF_REP"_s, u"OBLIGATORIO"_s, u" s "_s),
         "1 PERCEPTOR.NIF_REP"},
        {"the first one mandatory again", poner(primero, u"OBLIGATORIO"_s, u"S"_s),
         "1 PERCEPTOR." + primero.toStdString()},
        // A row whose name finds another row: its attributes are asked by name.
        {"a name of another row", poner(primero, u"CAMPO"_s, segundo.toLower()), ""},
        // An entry that is no row: the list of names, every attribute by name.
        {"an entry that is no row",
         [&] { gestor->definicion(kPerceptor)->Propiedades()->Add(u"texto"_s, u"ZZ_NO_FILA"_s); }, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.cambio();
        const Codigos antes = esperado(per);
        if (!c.esperado.empty()) {
            EXPECT_EQ(antes, Codigos{c.esperado});
        }
        EXPECT_EQ(obtenido(per, ret), antes);
        EXPECT_EQ(obtenido(per, ret), antes);
    }
}
