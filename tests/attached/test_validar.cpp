// The letters' checks: the rules one by one, and booValidar of each letter
// for its screens, with the box it shows and the field it hands back.
#include <functional>

#include "Documentos.h"
#include "clsRectificacion.h"
#include "clsRecurso.h"
#include "clsRequerimiento.h"
#include "clsValidaciones.h"

namespace attachedtest {

using Validar = EntornoDocumento;
using Valores = std::vector<std::pair<QString, QString>>;

// One row of the tables that correr runs. The answers are queued in order before the check, so a
// row that expects no question leaves them empty.
struct CasoValidar {
    const char* nombre;
    QString form;
    Valores valores;  // properties set (as text; years as numbers)
    std::vector<ui::Answer> respuestas;
    bool resultado;
    QString campo;  // the field handed back ("-" when left as it was)
    QString caja;   // "title|text" of the only box ("" for none)
};

// Writes the pairs in their order through the shared objGestorObjetos into the document's own part
// of datos, which must already exist under strObjeto(). It returns void because ASSERT_TRUE leaves
// the function without a value.
void rellenar(attached::IDocumento& doc, vb::Collection& datos, const Valores& valores) {
    for (const auto& [prop, valor] : valores) {
        // Decided by the end of the property's name: CONT_EJERCICIO turns "2011" into the number
        // 2011, while CONT_PERIODO keeps "0" as text.
        const bool numero = prop.endsWith(QStringLiteral("EJERCICIO"));
        ASSERT_TRUE(attached::PRINCIPAL::objGestorObjetos->AsignarValor(
            doc.strObjeto(), prop, numero ? vb::Variant(qint32(valor.toInt())) : vb::Variant(valor),
            *datos.Sub(doc.strObjeto())))
            << prop.toStdString();
    }
}

// Runs each row on a fresh document from crear, so no value or state passes from one row to the
// next. These documents are not initialised here: the tests call iniciar on a separate one first,
// and that one must stay alive during the run.
void correr(const std::function<std::unique_ptr<attached::IDocumento>()>& crear,
            const std::vector<CasoValidar>& casos, ui::RecordingSink& sink) {
    for (const CasoValidar& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto doc = crear();
        vb::Collection datos;
        {
            // booNuevo prepares the empty object before it is stored under the document's object
            // name, the key that both rellenar and booValidar's argument look up.
            auto objeto = vb::Collection::create();
            ASSERT_TRUE(doc->booNuevo(*objeto));
            datos.Add(vb::Variant(objeto), doc->strObjeto());
        }
        rellenar(*doc, datos, c.valores);
        // Cleared after the values are set, so that the boxes counted below come from booValidar
        // alone, and before this row's answers are queued.
        sink.clear();
        for (ui::Answer a : c.respuestas) sink.answer(a);
        // The mark for "not touched". A row that expects "-" proves that booValidar left the
        // caller's field alone, which an empty start could not tell from a field that was cleared.
        QString campo = QStringLiteral("-");
        EXPECT_EQ(doc->booValidar(*datos.Sub(doc->strObjeto()), QStringLiteral("C"), campo, c.form),
                  c.resultado);
        EXPECT_EQ(campo, c.campo);
        if (c.caja.isEmpty()) {
            EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
        } else {
            // Exactly one box is allowed: a failed rule must stop the checks, or a second message
            // would appear for the same screen. The ASSERT also guards the at(0) that follows.
            ASSERT_EQ(sink.count(), 1) << sink.summary().join(u'\n').toStdString();
            EXPECT_EQ(sink.summary().at(0), c.caja);
        }
    }
}

// Period 0 counts as given. With these two values the persons screen gets past year and period and
// stops at the taxpayer's NIF.
const Valores kCabecera{{QStringLiteral("CONT_EJERCICIO"), QStringLiteral("2011")},
                        {QStringLiteral("CONT_PERIODO"), QStringLiteral("0")}};

// Takes base by value, so the shared lists stay unchanged. The additions go at the end, and
// rellenar assigns in order, so a property given twice ends with the later value.
Valores mas(Valores base, const Valores& otros) {
    base.insert(base.end(), otros.begin(), otros.end());
    return base;
}

TEST_F(Validar, ContestacionPorPantallas) {
    attached::clsRequerimiento inicio;
    ASSERT_TRUE(iniciar(inicio));
    const QString t = QStringLiteral("Contestación a requerimiento|");
    // Enough to pass both the persons screen and, once the question about the texts is answered
    // Yes, the whole letter. Rows built on it therefore fail for what they add.
    const Valores personas =
        mas(kCabecera, {{QStringLiteral("CONT_CON_NIF"), QStringLiteral("B95000006")},
                        {QStringLiteral("CONT_CON_NOM"), QStringLiteral("Retenedor")},
                        {QStringLiteral("CONT_CONC_IMP"), QStringLiteral("Impuesto sobre Sociedades")}});
    const QString P = QStringLiteral("F_REQ_PERSONAS");
    // The first rows follow the order of the checks: year, period, taxpayer's NIF present, then
    // correct, then name. The representative is optional until some of its data is given: a
    // telephone is enough, but staircase, door and a postcode of 0 are not. Its NIF is compared
    // without case or outer blanks, so " b95000006 " equals B95000006. An empty form name means
    // the whole letter, where missing texts raise a question instead of an error and No gives
    // false without naming a field.
    const std::vector<CasoValidar> casos{
        {"persons screen with the year missing: one box, for the year",
         P,
         {},
         {},
         false,
         QStringLiteral("CONT_EJERCICIO"),
         t + QStringLiteral("Falta un dato obligatorio:\nEjercicio")},
        {"period missing",
         P,
         {{QStringLiteral("CONT_EJERCICIO"), QStringLiteral("2011")}},
         {},
         false,
         QStringLiteral("CONT_PERIODO"),
         t + QStringLiteral("Falta un dato obligatorio:\nPeríodo")},
        {"taxpayer NIF missing",
         P,
         kCabecera,
         {},
         false,
         QStringLiteral("CONT_CON_NIF"),
         t + QStringLiteral("Falta un dato obligatorio:\nNIF del contribuyente")},
        {"taxpayer NIF wrong",
         P,
         mas(kCabecera, {{QStringLiteral("CONT_CON_NIF"), QStringLiteral("12345678A")}}),
         {},
         false,
         QStringLiteral("CONT_CON_NIF"),
         t + QStringLiteral("El NIF no es correcto:\nNIF del contribuyente")},
        {"name missing: the screen's mandatory fields",
         P,
         mas(kCabecera, {{QStringLiteral("CONT_CON_NIF"), QStringLiteral("B95000006")}}),
         {},
         false,
         QStringLiteral("CONT_CON_NOM"),
         t + QStringLiteral(
                 "Falta un dato obligatorio:\nApellidos y nombre o razón social del contribuyente")},
        {"all given, no representative", P, personas, {}, true, QStringLiteral("-"), QString()},
        {"representative NIF wrong",
         P,
         mas(personas, {{QStringLiteral("CONT_REP_NIF"), QStringLiteral("X1")}}),
         {},
         false,
         QStringLiteral("CONT_REP_NIF"),
         t + QStringLiteral("El NIF no es correcto:\nNIF del representante")},
        {"representative = taxpayer, other case and blanks",
         P,
         mas(personas, {{QStringLiteral("CONT_REP_NIF"), QStringLiteral(" b95000006 ")}}),
         {},
         false,
         QStringLiteral("CONT_REP_NIF"),
         t + QStringLiteral(
                 "El NIF del representante no puede ser el del contribuyente:\nNIF del representante")},
        {"a telephone alone asks for the representative's NIF",
         P,
         mas(personas, {{QStringLiteral("CONT_REP_TEL"), QStringLiteral("944000000")}}),
         {},
         false,
         QStringLiteral("CONT_REP_NIF"),
         t + QStringLiteral("Falta un dato obligatorio:\nNIF del representante")},
        {"staircase, door and postcode 0 alone ask nothing",
         P,
         mas(personas, {{QStringLiteral("CONT_REP_ESC"), QStringLiteral("2")},
                        {QStringLiteral("CONT_REP_PTA"), QStringLiteral("B")},
                        {QStringLiteral("CONT_REP_CPO"), QStringLiteral("0")}}),
         {},
         true,
         QStringLiteral("-"),
         QString()},
        {"representative without street: the first missing of name, street, postcode...",
         P,
         mas(personas, {{QStringLiteral("CONT_REP_NIF"), QStringLiteral("12345678Z")},
                        {QStringLiteral("CONT_REP_NOM"), QStringLiteral("Asesor")}}),
         {},
         false,
         QStringLiteral("CONT_REP_VIA"),
         t + QStringLiteral("Falta un dato obligatorio:\nDomicilio del representante")},
        {"whole letter without texts: Yes goes on",
         QString(),
         personas,
         {ui::Answer::Yes},
         true,
         QStringLiteral("-"),
         t + QStringLiteral(
                 "No se han cumplimentado ni las alegaciones ni la documentación. ¿Desea continuar?")},
        {"whole letter without texts: No fails, field unchanged",
         QString(),
         personas,
         {ui::Answer::No},
         false,
         QStringLiteral("-"),
         t + QStringLiteral(
                 "No se han cumplimentado ni las alegaciones ni la documentación. ¿Desea continuar?")},
        {"whole letter with documentation only",
         QString(),
         mas(personas, {{QStringLiteral("CONT_CON_DOC"), QStringLiteral("Copia")}}),
         {},
         true,
         QStringLiteral("-"),
         QString()},
    };
    correr([] { return std::make_unique<attached::clsRequerimiento>(); }, casos, sink_);
}

TEST_F(Validar, RectificacionSinEjercicioNiPeriodoYConSuTitulo) {
    attached::clsRectificacion inicio;
    ASSERT_TRUE(iniciar(inicio));
    // Year and period are given, so the concept is the first thing missing.
    const std::vector<CasoValidar> casos{
        {"header without concept",
         QStringLiteral("F_CAB_REC"),
         {{QStringLiteral("RECT_EJERCICIO"), QStringLiteral("2011")},
          {QStringLiteral("RECT_PERIODO"), QStringLiteral("1")}},
         {},
         false,
         QStringLiteral("RECT_CONC_IMP"),
         QStringLiteral("Solicitud de rectificación|Falta un dato obligatorio:\nConcepto impositivo")},
    };
    correr([] { return std::make_unique<attached::clsRectificacion>(); }, casos, sink_);
    // Without year and period, the header asks only for the concept.
    auto doc = std::make_unique<attached::clsRectificacion>();
    // Set before the object is created and checked. Year and period then stay unset, and the same
    // header must pass with the concept alone.
    doc->booSinEjercicioyPeriodo(true);
    vb::Collection datos = nuevo(*doc);
    poner(datos, *doc, QStringLiteral("RECT_CONC_IMP"), QStringLiteral("Impuesto sobre Sociedades"));
    sink_.clear();
    QString campo;
    EXPECT_TRUE(doc->booValidar(*datos.Sub(doc->strObjeto()), QStringLiteral("C"), campo,
                                QStringLiteral("F_CAB_REC")));
    EXPECT_EQ(sink_.count(), 0) << cajas().join(u'\n').toStdString();
}

TEST_F(Validar, RecursoCuentaYActoRecurrido) {
    attached::clsRecurso inicio;
    ASSERT_TRUE(iniciar(inicio));
    const QString t = QStringLiteral("Recurso de reposición|");
    const Valores base{{QStringLiteral("RECU_EJERCICIO"), QStringLiteral("2011")},
                       {QStringLiteral("RECU_PERIODO"), QStringLiteral("0")},
                       {QStringLiteral("RECU_CONC_IMP"), QStringLiteral("Impuesto sobre Sociedades")}};
    // The account rows add to this. All zeros count as no account, but any other part brings in
    // the check digits. For 2085 0103 99 0330181813 the weights 1, 2, 4, 8, 5, 10, 9, 7, 3, 6
    // apply to 0020850103, sum 123, and to 0330181813, sum 189. Both leave 2 when divided by 11,
    // and 11 minus 2 gives 9 twice.
    const Valores personas = mas(base, {{QStringLiteral("RECU_REC_NIF"), QStringLiteral("B95000006")},
                                        {QStringLiteral("RECU_REC_NOM"), QStringLiteral("Retenedor")}});
    const QString P = QStringLiteral("F_RECU_PERSONAS");
    const QString I = QStringLiteral("F_IDENTIFICACION");
    // This message carries no field name, and the rows that expect it also expect the field to
    // stay as it was.
    const QString acto = t + QStringLiteral("Debe marcar un único tipo de acto recurrido");
    // Adds the marks to a valid header, so the result depends on them alone. A single S is enough
    // whatever X marks stand beside it; with no S there must be a single X. Two S, two X or a
    // lower-case s fail.
    const auto marcas = [&](std::initializer_list<std::pair<const char*, const char*>> m) {
        Valores v = base;
        for (auto [p, x] : m) v.push_back({QLatin1String(p), QLatin1String(x)});
        return v;
    };
    const std::vector<CasoValidar> casos{
        {"account all zero: not given",
         P,
         mas(personas, {{QStringLiteral("RECU_REC_CODENT"), QStringLiteral("0000")},
                        {QStringLiteral("RECU_REC_NUMCTA"), QStringLiteral("0000000000")}}),
         {},
         true,
         QStringLiteral("-"),
         QString()},
        {"a branch alone goes to the validator and fails",
         P,
         mas(personas, {{QStringLiteral("RECU_REC_CODSUC"), QStringLiteral("0103")}}),
         {},
         false,
         QStringLiteral("RECU_REC_NUMCTA"),
         t + QStringLiteral(
                 "Los dígitos de control de la cuenta bancaria no son correctos:\nNúmero de cuenta")},
        {"a right ten-digit account",
         P,
         mas(personas, {{QStringLiteral("RECU_REC_CODENT"), QStringLiteral("2085")},
                        {QStringLiteral("RECU_REC_CODSUC"), QStringLiteral("0103")},
                        {QStringLiteral("RECU_REC_DIGCON"), QStringLiteral("99")},
                        {QStringLiteral("RECU_REC_NUMCTA"), QStringLiteral("0330181813")}}),
         {},
         true,
         QStringLiteral("-"),
         QString()},
        {"one S", I, marcas({{"RECU_SANCION", "S"}}), {}, true, QStringLiteral("-"), QString()},
        {"one X", I, marcas({{"RECU_OTROS", "X"}}), {}, true, QStringLiteral("-"), QString()},
        {"one S beside X marks",
         I,
         marcas({{"RECU_EMBARGOS", "X"}, {"RECU_SANCION", "S"}, {"RECU_OTROS", "X"}}),
         {},
         true,
         QStringLiteral("-"),
         QString()},
        {"two S",
         I,
         marcas({{"RECU_EMBARGOS", "S"}, {"RECU_SANCION", "S"}}),
         {},
         false,
         QStringLiteral("-"),
         acto},
        {"two X",
         I,
         marcas({{"RECU_EMBARGOS", "X"}, {"RECU_OTROS", "X"}}),
         {},
         false,
         QStringLiteral("-"),
         acto},
        {"no mark, lower case does not count",
         I,
         marcas({{"RECU_EMBARGOS", "s"}}),
         {},
         false,
         QStringLiteral("-"),
         acto},
        {"suspension screen: year, period and its own fields only",
         QStringLiteral("F_SOL_SUSPENSION"),
         {{QStringLiteral("RECU_EJERCICIO"), QStringLiteral("2011")},
          {QStringLiteral("RECU_PERIODO"), QStringLiteral("0")}},
         {},
         true,
         QStringLiteral("-"),
         QString()},
    };
    // The last row leaves out the concept, which shows that the suspension screen does not ask for
    // it.
    correr([] { return std::make_unique<attached::clsRecurso>(); }, casos, sink_);
}

}  // namespace attachedtest
