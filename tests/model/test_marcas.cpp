// The payee's error mark: "*" while every error is one of identification
// (code 1 on the NIF, codes 2 and 89), "@" from the first other error on.
#include "clsListaErrores.h"
#include "clsRegError.h"
#include "filing/clsGestorMarcas.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Builds error lists from pairs of field name and code, with no database, and checks the mark
// strMarcaPerceptor gives each of them; a second test registers marks and looks them up by number.
// Each error must already own its objCampo when created, since the name is written straight into
// it.
QString marca(const std::vector<std::pair<const char*, qint32>>& errores) {
    messages::clsListaErrores lista;
    for (const auto& [campo, codigo] : errores) {
        auto e = std::make_shared<messages::clsRegError>();
        e->lngCodigo = codigo;
        e->objCampo->strNombre = QString::fromLatin1(campo);
        lista.colErrores()->Add(vb::Variant(e));
    }
    return model::clsGestorMarcas::strMarcaPerceptor(lista);
}

}  // namespace

TEST(MarcasPerceptor, LaReglaDeLasMarcas) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, qint32>> errores;
        QString esperada;
    };
    const std::vector<Caso> casos = {
        {"código 1 en el NIF", {{"NIF", 1}}, "*"},
        {"1 en el NIF y 89", {{"NIF", 1}, {"NIF", 89}}, "*"},
        {"89 y 2", {{"NOMBRE", 89}, {"CLAVE_PER", 2}}, "*"},
        {"2 y 17", {{"NIF", 2}, {"NIF", 17}}, "@"},
        {"2, 15 y luego 1 en el NIF", {{"NIF", 2}, {"CLAVE_PER", 15}, {"NIF", 1}}, "@"},
        {"1 en otro campo", {{"NOMBRE", 1}}, "@"},
        {"3 en el NIF", {{"NIF", 3}}, "@"},
        {"sin errores", {}, ""},
    };
    // The order of errors matters in one direction only: after code 15 has given "@", a later code
    // 1 on the NIF does not bring "*" back.
    for (const Caso& c : casos) EXPECT_EQ(marca(c.errores), c.esperada) << c.nombre;
}

TEST(MarcasPerceptor, GestorDeMarcas) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    model::clsGestorMarcas m;
    EXPECT_EQ(m.strObtenerMarca(0), "@");
    // A number without a mark gives "@", as 0 does above. Registering 2 a second time shows one
    // box and keeps the first mark, "*".
    m.AgregarMarca(2, "*");
    m.AgregarMarca(2, "#");
    EXPECT_EQ(m.strObtenerMarca(2), "*");
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), "");
    EXPECT_EQ(sink.last().icon, ui::Icon::Information);
}
