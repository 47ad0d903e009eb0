// Validation of records with the fault texts in their order, and correction
// of faulty records with its change entries.
#include "Disenos.h"

using namespace records;
using soporte::Fila;
using soporte::textos;

namespace {

// Checks that a record split by a layout reports its faults in a fixed order, and that correction
// puts a field's default in place of faulty text and leaves a change entry. filasValidacion gives
// the layout rows, the fixture loads them into p, and registroV builds a valid record whose parts
// a test overwrites by position. validar gathers the fault texts in a new collection and leaves
// the verdict in ultimo, to be read after the call. Tests that need groups or odd defaults load a
// layout of their own into a second processor.
const QString kSinFormato = "El registro no pertenece a ninguno de los formatos posibles.";

// One field per content test, each at a known position.
std::vector<Fila> filasValidacion() {
    // The fields add up to 38 characters: 1 + 3 + 3 + 3 + 8 + 8 + 10 + 2. M is declared with 6 but
    // takes 10, since the marks *@, the sign and the closing # come on top of its digits. A
    // changed length shifts the positions after it, which registroV and the expected texts repeat.
    return {
        Fila("V", 1, "T", "TXT", "1", "V", "", "", "", "", "", "S"),
        Fila("V", 2, "N", "NUM", "3", "", "", "", "", "", "1"),        // pos 2
        Fila("V", 3, "S", "NUM+-", "3", "", "", "", "", "", "2"),      // pos 5
        Fila("V", 4, "NN", "NUMN", "3", "", "", "", "", "", "3"),      // pos 8
        Fila("V", 5, "DS", "DEC3+-", "8", "", "", "", "", "", "4"),    // pos 11
        Fila("V", 6, "DU", "DEC3", "8", "", "", "", "", "", "5"),      // pos 19
        Fila("V", 7, "M", "NE+", "6", "", "Marca", "", "", "", "6"),   // pos 27, 10 characters
        Fila("V", 8, "O", "TXT", "2", "", "Oblig", "", "", "", "7", "", "S"),  // pos 37
    };
}

// A valid record of type V, with parts replaced by position.
QString registroV(std::initializer_list<std::pair<int, QString>> cambios = {}) {
    QString r = "V123+12N12+123.456" "1234.567" "*@+123456#" "ab";
    // Positions count from 1. As many characters go out as come in, so {5, "123"} turns +12 into
    // 123 and the fields behind it stay in place.
    for (const auto& [pos, texto] : cambios) r.replace(pos - 1, texto.size(), texto);
    return r;
}

class Validacion : public soporte::ConCajas {
protected:
    // A fatal failure here keeps the test body from running on a processor without layouts.
    void SetUp() override { ASSERT_TRUE(soporte::cargar(p, defs)); }
    soporte::Definiciones defs{filasValidacion()};
    clsProcesadorFicheros p;

    QStringList validar(const QString& r, bool numeros = true) {
        vb::Collection e;
        ultimo = p.booFTO_Validar(r, e, numeros);
        return textos(e);
    }
    bool ultimo = false;
};

TEST_F(Validacion, RegistroValido) {
    EXPECT_EQ(validar(registroV()), QStringList{});
    EXPECT_TRUE(ultimo);
}

TEST_F(Validacion, FaltasDeContenido) {
    // Each change breaks one field, so exactly one text is expected, ending in the field's name
    // and starting position. For M that is 27, where its marks begin, although the wrong character
    // stands at 32.
    const struct {
        std::pair<int, QString> cambio;
        QString falta;
    } casos[] = {
        {{2, "1a3"}, "Contenido Alfanumerico en un Campo numérico N 2"},
        {{5, "123"}, "Contenido Erroneo en un Campo numérico con signoS 5"},
        {{5, "+1 "}, "Contenido Erroneo en un Campo numérico con signoS 5"},
        {{8, "A12"}, "Contenido Erroneo en un Campo numérico con signoNN 8"},
        {{11, "1234.567"}, "Contenido Erroneo en un Campo numérico con 3 decimalesDS 11"},
        {{11, "+1234567"}, "Contenido Erroneo en un Campo numérico con 3 decimalesDS 11"},
        {{19, "+234.567"}, "Contenido Erroneo en un Campo numérico con 3 decimalesDU 19"},
        {{30, "12x456"}, "Contenido Alfanumerico en un Campo numérico M 27"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(validar(registroV({c.cambio})), QStringList{c.falta}) << c.cambio.second.toStdString();
        EXPECT_FALSE(ultimo);
    }
    // The first character of a NUMN field may be N, a sign, a blank or a digit; other letters
    // fail, as A12 does above.
    for (const char* nn : {"N12", "+12", "-12", " 12", "912"})
        EXPECT_EQ(validar(registroV({{8, QString::fromLatin1(nn)}})), QStringList{}) << nn;
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Validacion, NumerosSinComprobarSoloParaNUM) {
    EXPECT_EQ(validar(registroV({{2, "1a3"}}), false), QStringList{});
    EXPECT_TRUE(ultimo);
    EXPECT_EQ(validar(registroV({{30, "12x456"}}), false).size(), 1) << "a marked type is always tested";
}

TEST_F(Validacion, PrefijoYContenidoEnOrden) {
    // The new text covers M whole, positions 27 to 36: the minus breaks the prefix *@+, the !
    // stands where # belongs and the x spoils the digits. One field can thus give three faults,
    // marks before content.
    EXPECT_EQ(validar(registroV({{27, "*@-12x456!"}})),
              (QStringList{"El prefijo de campo no es correcto M 27", "El sufijo de campo no es correcto M 27",
                           "Contenido Alfanumerico en un Campo numérico M 27"}));
}

TEST_F(Validacion, RegistroCorto) {
    // Nothing left after position 4: the signed fields fail on the empty
    // text, the unsigned and decimal ones pass it, the marked field misses
    // its prefix and suffix, and the mandatory field its value.
    EXPECT_EQ(validar("V123"),
              (QStringList{"Contenido Erroneo en un Campo numérico con signoS 5",
                           "Contenido Erroneo en un Campo numérico con signoNN 8",
                           "El prefijo de campo no es correcto M 27", "El sufijo de campo no es correcto M 27",
                           "El campo Oes obligatorio. No tiene valor."}));
    EXPECT_EQ(validar(registroV({{37, "  "}})), QStringList{}) << "blanks are a value";
}

TEST_F(Validacion, SinFormatoYFormatoNombrado) {
    EXPECT_EQ(validar("X"), QStringList{kSinFormato});
    EXPECT_FALSE(ultimo);
    vb::Collection e;
    // Starts with a text so that the check below proves the call empties it when no layout fits.
    QString formato = "x";
    EXPECT_FALSE(p.booFTO_Validar_Extendida("X", e, formato));
    EXPECT_EQ(formato, "");
    e.Clear();
    // With a named layout the general text follows the field's own fault, so one wrong field gives
    // two entries.
    EXPECT_FALSE(p.booFTO_VerificarRegistro(registroV({{2, "1a3"}}), e, "V"));
    EXPECT_EQ(textos(e), (QStringList{"Contenido Alfanumerico en un Campo numérico N 2", kSinFormato}));
    e.Clear();
    QString nombrado = "V";
    EXPECT_TRUE(p.booVerificarRegistro_Extendida("W" + registroV().mid(1), e, nombrado))
        << "a named format is used without identification";
    // Must be zero here, so that the box expected at the end can only come from the unknown layout
    // Z.
    EXPECT_EQ(cajas.count(), 0);
    EXPECT_FALSE(p.booVerificarRegistro_Extendida(registroV(), e, nombrado = "Z"));
    EXPECT_EQ(e.Count(), 0);
    EXPECT_EQ(vistas(), QStringList{"booVerificarRegistro_Extendida: 'Z'|" + vb::Error::standardDescription(5)});
}

TEST_F(Validacion, GrupoInformaLaFilaDelFallo) {
    // The TAB row takes no characters itself and repeats X three times: G12a456 holds 12, a4 and
    // 56 at positions 2, 4 and 6. The fault names position 4, the start of the failing row.
    soporte::Definiciones d({Fila("G", 1, "T", "TXT", "1", "G", "", "", "", "", "", "S"),
                             Fila("G", 2, "L", "3", "1", "", "", "", "", "", "TAB"),
                             Fila("G", 3, "X", "NUM", "2")});
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));
    vb::Collection e;
    EXPECT_FALSE(q.booFTO_Validar("G12a456", e, false)) << "columns are always tested for numbers";
    EXPECT_EQ(textos(e), QStringList{"Contenido Alfanumerico en un Campo numérico X 4"});
}

class Correccion : public Validacion {};

TEST_F(Correccion, SinFaltasNiCambios) {
    vb::Collection cambios;
    EXPECT_EQ(p.strCorregirErroresFormato(registroV(), "V", cambios), registroV());
    EXPECT_EQ(cambios.Count(), 0);
    // The cut at 36 leaves O without any characters, and the result is not padded back to 38.
    EXPECT_EQ(p.strCorregirErroresFormato(registroV({{37, "  "}}).left(36), "V", cambios), registroV().left(36))
        << "a missing mandatory value is noted, never repaired";
    EXPECT_EQ(cambios.Count(), 0);
}

TEST_F(Correccion, CamposReparadosConSuValorPorDefecto) {
    vb::Collection cambios;
    // An entry from before the call, to show that changes are appended and the caller's collection
    // is not cleared.
    cambios.Add(QStringLiteral("anterior"));
    const QString r = registroV({{2, "1a3"}, {5, "123"}, {19, "1234567."}, {27, "*@-123456#"}});
    // The whole field is replaced, not just the wrong character: M loses its digits 123456
    // although only its sign was refused.
    EXPECT_EQ(p.strCorregirErroresFormato(r, "V", cambios),
              registroV({{2, "000"}, {5, "+00"}, {19, "0000.000"}, {27, "*@+000000#"}}));
    ASSERT_EQ(cambios.Count(), 5);
    EXPECT_EQ(cambios.Text(1), "anterior");
    auto entrada = [&](int i, const char* clave) { return cambios.Sub(i)->Text(QString::fromLatin1(clave)); };
    EXPECT_EQ(entrada(2, "ERROR_DESCRIPCION"), "Contenido no numérico, se asume '000'.");
    EXPECT_EQ(entrada(2, "CAMPO_VALOR"), "1a3");
    EXPECT_EQ(entrada(3, "ERROR_DESCRIPCION"), "Contenido no numérico, se asume '+00'.");
    EXPECT_EQ(entrada(4, "CAMPO_VALOR"), "1234567.");
    EXPECT_EQ(entrada(5, "ERROR_DESCRIPCION"), "Contenido no numérico, se asume '*@+000000#'.");
    EXPECT_EQ(entrada(5, "CAMPO_DESCRIPCION"), "Marca");
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Correccion, FormatoDesconocido) {
    vb::Collection cambios;
    // An unknown layout gives an empty text instead of the record, so a caller that stores the
    // result has to check for it.
    EXPECT_EQ(p.strCorregirErroresFormato(registroV({{2, "1a3"}}), "Z", cambios), "");
    EXPECT_EQ(cambios.Count(), 0);
    EXPECT_EQ(vistas(), QStringList{"strCorregirErroresFormato|" + vb::Error::standardDescription(5)});
}

// A default that its field refuses is never claimed as a repair: the field
// keeps its text and no change entry says "se asume".
TEST_F(Correccion, SoloSeInformanLasReparacionesHechas) {
    // N holds 3 digits but its default has 4 and cannot be written; M has no default and falls
    // back to zeros.
    soporte::Definiciones d({Fila("W", 1, "T", "TXT", "1", "W", "", "", "", "", "", "S"),
                             Fila("W", 2, "N", "NUM", "3", "1234", "Largo", "", "", "", "1"),
                             Fila("W", 3, "M", "NUM", "2", "", "Corto", "", "", "", "2")});
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));
    vb::Collection cambios;
    EXPECT_EQ(q.strCorregirErroresFormato("W1a3x1", "W", cambios), "W1a300");
    ASSERT_EQ(cambios.Count(), 1);
    EXPECT_EQ(cambios.Sub(1)->Text("CAMPO_DESCRIPCION"), "Corto");
    EXPECT_EQ(cambios.Sub(1)->Text("ERROR_DESCRIPCION"), "Contenido no numérico, se asume '00'.");
    EXPECT_EQ(vistas(), QStringList{"Formatear Valor Fichero|Valor incorrecto '1234' para el campo numérico sin signo 'N'"});

    cambios.Clear();
    EXPECT_EQ(q.strCorregirErroresFormato("W1a300", "W", cambios), "W1a300") << "nothing repaired: the record as given";
    EXPECT_EQ(cambios.Count(), 0);
}

TEST_F(Correccion, SinContadorSeReparaPeroNoSeLista) {
    soporte::Definiciones d({Fila("G", 1, "T", "TXT", "1", "G", "", "", "", "", "", "S"),
                             Fila("G", 2, "L", "2", "1", "", "", "", "", "", "TAB"), Fila("G", 3, "X", "NUM", "2")});
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));
    vb::Collection cambios;
    // The rows are 12 and a4, and the second becomes 00 without a change entry. An empty
    // collection therefore does not prove that the record came back unchanged.
    EXPECT_EQ(q.strCorregirErroresFormato("G12a4", "G", cambios), "G1200") << "row 2 only";
    EXPECT_EQ(cambios.Count(), 0);
}

}  // namespace
