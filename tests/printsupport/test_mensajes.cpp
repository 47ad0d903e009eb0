// The print module's message table: look-ups and the consistency of the
// shipped table with every code the print module and its libraries ask for.
#include "Entorno.h"
#include "ZNG_BAS.h"
#include "clsGestorMensajes.h"
#include "ui/MessageSink.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using printsupport::clsGestorMensajes;

namespace {

TEST(Mensajes, BusquedaNormalizaYCaeEnCastellano) {
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    auto db = pstest::reglas();
    clsGestorMensajes m;
    ASSERT_TRUE(m.booCargarMensajes(*db, "MI_MENSAJES"));
    const QString cas = m.strMensaje("308", "GRV", "C");
    const QString eus = m.strMensaje("308", "GRV", "E");
    EXPECT_FALSE(cas.isEmpty());
    EXPECT_FALSE(eus.isEmpty());
    EXPECT_NE(cas, eus);
    EXPECT_EQ(m.strMensaje(" 308 ", "grv", "e "), eus);
    for (const char* idioma : {"", "X", "c", "EU"}) EXPECT_EQ(m.strMensaje("308", "GRV", idioma), cas) << idioma;
    EXPECT_EQ(cajas.count(), 0);
    // Missing: a warning box titled "Mensaje" and an empty text.
    EXPECT_EQ(m.strMensaje("308", "MEN", "C"), "");
    ASSERT_EQ(cajas.count(), 1);
    EXPECT_EQ(cajas.last().shownTitle(), "Mensaje");
    EXPECT_EQ(cajas.last().icon, ui::Icon::Warning);
    EXPECT_EQ(cajas.last().text, "No se encuentra el mensaje Tipo: 'MEN', Código: '308'");
}

TEST(Mensajes, MismoCodigoEnDosTiposYDuplicados) {
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    QTemporaryDir dir;
    auto db = jet::Database::create(dir.filePath("m.mdb"));
    db->executeScript("CREATE TABLE T (CODIGO TEXT, TIPO TEXT, DES_CAS TEXT, DES_EUS TEXT);"
                      "INSERT INTO T VALUES ('100','GRV','grave',NULL);"
                      "INSERT INTO T VALUES ('100','MEN','mensaje','mezua');"
                      "INSERT INTO T VALUES ('100','men','otro','beste');");
    clsGestorMensajes m;
    EXPECT_FALSE(m.booCargarMensajes(*db, "T"));
    ASSERT_EQ(cajas.count(), 1);
    EXPECT_EQ(cajas.last().shownTitle(), "Agregar Mensaje");
    EXPECT_EQ(m.strMensaje("100", "GRV", "C"), "grave");
    EXPECT_EQ(m.strMensaje("100", "GRV", "E"), "") << "a null Basque text reads empty";
    EXPECT_EQ(m.strMensaje("100", "MEN", "C"), "mensaje") << "the first row loaded stays";
    EXPECT_EQ(cajas.count(), 1);
}

// Every code written or shown by the print module and its support libraries,
// with its type. The print module's own codes are those its rules, reader,
// outputs and filing root record.
const char* const kCodigos[][2] = {
    // output copy and folder dialog
    {"300", "MEN"}, {"301", "MEN"}, {"302", "MEN"}, {"303", "MEN"}, {"305", "MEN"}, {"306", "MEN"},
    {"307", "MEN"}, {"308", "GRV"},
    // run framing, start-up and reading
    {"094", "MEN"}, {"098", "MEN"}, {"099", "MEN"}, {"111", "MEN"}, {"114", "MEN"}, {"149", "MEN"},
    {"229", "MEN"}, {"846", "MEN"}, {"1002", "MEN"}, {"1005", "MEN"}, {"501", "MEN"}, {"502", "MEN"},
    {"503", "MEN"}, {"1000", "GRV"}, {"826", "GRV"}, {"050", "GRV"}, {"005", "GRV"}, {"1001", "GRV"},
    {"806", "GRV"}, {"803", "GRV"}, {"804", "GRV"}, {"809", "GRV"}, {"812", "GRV"}, {"304", "AVI"},
    // progress of the outputs
    {"100", "MEN"}, {"101", "MEN"}, {"400", "MEN"}, {"401", "MEN"}, {"402", "MEN"}, {"404", "MEN"},
    // filing root, declaration and loaders
    {"800", "GRV"}, {"801", "GRV"}, {"994", "GRV"}, {"805", "GRV"}, {"814", "GRV"}, {"840", "GRV"},
    {"842", "GRV"}, {"852", "GRV"}, {"853", "GRV"}, {"105", "GRV"}, {"106", "GRV"}, {"107", "GRV"},
    // validation rules
    {"095", "GRV"}, {"834", "GRV"}, {"862", "GRV"}, {"012", "GRV"}, {"013", "GRV"}, {"014", "GRV"},
    {"802", "GRV"}, {"810", "GRV"}, {"811", "GRV"}, {"832", "GRV"}, {"833", "GRV"}, {"934", "GRV"},
    {"935", "GRV"}, {"936", "GRV"}, {"937", "GRV"}, {"938", "GRV"}, {"939", "GRV"}, {"942", "GRV"},
    {"944", "GRV"}, {"995", "GRV"}, {"818", "GRV"}, {"827", "GRV"}, {"829", "GRV"}, {"831", "GRV"},
    {"926", "GRV"}, {"945", "GRV"}, {"946", "GRV"}, {"999", "GRV"}, {"835", "GRV"}, {"836", "GRV"},
    {"927", "GRV"}, {"947", "GRV"}, {"948", "GRV"}, {"950", "GRV"}, {"951", "GRV"}, {"952", "GRV"},
    {"953", "GRV"}, {"954", "GRV"}, {"955", "GRV"}, {"956", "GRV"}, {"957", "GRV"}, {"958", "GRV"},
    {"959", "GRV"}, {"960", "GRV"}, {"962", "GRV"}, {"963", "GRV"}, {"964", "GRV"}, {"965", "GRV"},
    {"966", "GRV"}, {"967", "GRV"}, {"968", "GRV"}, {"969", "GRV"}, {"970", "GRV"}, {"971", "GRV"},
    {"972", "GRV"}, {"973", "GRV"}, {"837", "GRV"}, {"838", "GRV"}, {"839", "GRV"}, {"841", "GRV"},
    {"847", "GRV"}, {"940", "AVI"}, {"997", "AVI"}, {"998", "AVI"},
    // run failures that end the print module with a serious error
    {"1003", "GRV"}, {"1004", "GRV"}, {"1006", "GRV"}, {"1007", "GRV"},
    // a presentation whose totals the presenter sheet cannot hold
    {"1051", "GRV"},
    // a declaration printed without its barcode page
    {"1029", "AVI"},
    // warnings of the run: diagnostic copies, boxes shown without a display
    {"1008", "AVI"}, {"1049", "AVI"}, {"1050", "AVI"},
};

TEST(Mensajes, CadaCodigoPedidoExisteEnLosDosIdiomas) {
    auto db = pstest::reglas();
    const vb::CollectionRef filas = ZNG_BAS::colConsultaDAO(*db, "SELECT * FROM [MI_MENSAJES]");
    ASSERT_TRUE(filas);
    QSet<QString> enTabla;
    for (const auto& e : filas->entries()) {
        const auto f = e.value.asCollection();
        const QString clave = f->Text("TIPO") + "_" + f->Text("CODIGO");
        EXPECT_FALSE(f->Text("DES_CAS").trimmed().isEmpty()) << clave.toStdString();
        EXPECT_FALSE(f->Text("DES_EUS").trimmed().isEmpty()) << clave.toStdString();
        enTabla.insert(clave);
    }
    QSet<QString> pedidos;
    for (const auto& c : kCodigos) {
        const QString clave = QString(c[1]) + "_" + c[0];
        EXPECT_TRUE(enTabla.contains(clave)) << clave.toStdString();
        pedidos.insert(clave);
    }
    EXPECT_EQ(enTabla, pedidos) << "the table holds no code that nothing asks for";
}

}  // namespace
