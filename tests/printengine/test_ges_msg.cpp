/*
 * Checks how clsGesMSG loads a table of captions, finds a text by code and language, and puts
 * texts on the widgets and actions of a form. Most tests load a small table made in a temporary
 * database; the last one reads the tables of the delivered database. Table and code field are set
 * before booCargar, while the language can change afterwards without another load. Complaints go
 * to a RecordingSink, whose count tells a reported problem from a silent one.
 */
#include "TestSupport.h"
#include "clsGesMSG.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using printengine::clsGesMSG;

namespace {

// The order of the members matters: dir is destroyed after db, so the database goes before its
// folder, and sink must exist before scope, which refers to it.
class GesMSG : public ::testing::Test {
protected:
    void SetUp() override {
        db = jet::Database::create(dir.filePath(QStringLiteral("R.MDB")));
        // VACIO has a row but a NULL Spanish text, a different case from a code with no row.
        db->executeScript(QStringLiteral(
            "CREATE TABLE VISOR_MENSAJES (CODIGO TEXT, DES_CAS TEXT, DES_EUS TEXT);"
            "INSERT INTO VISOR_MENSAJES VALUES ('TITULO', 'Título', 'Izenburua');"
            "INSERT INTO VISOR_MENSAJES VALUES ('ACEPTAR_BOTON', '&Aceptar', '&Onartu');"
            "INSERT INTO VISOR_MENSAJES VALUES ('AYUDA_1', 'Pulse para aceptar', 'Sakatu onartzeko');"
            "INSERT INTO VISOR_MENSAJES VALUES ('VACIO', NULL, 'Hutsa');"));
        // The code field is left at its default, which matches the CODIGO column here.
        m.setStrTabla(QStringLiteral("VISOR_MENSAJES"));
        ASSERT_TRUE(m.booCargar(*db));
    }
    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
    ui::RecordingSink sink;
    ui::ScopedSink scope{sink};
    clsGesMSG m;
};

}  // namespace

TEST_F(GesMSG, TextsByCodeAndLanguage) {
    // Codes are found regardless of case, and without a chosen language the text comes from
    // DES_CAS. A lower case "e" then switches to DES_EUS.
    EXPECT_EQ(m.strMensaje(QStringLiteral("titulo")), QStringLiteral("Título"));
    m.setStrIdioma(QStringLiteral("e"));
    EXPECT_EQ(m.strMensaje(QStringLiteral("TITULO")), QStringLiteral("Izenburua"));
    EXPECT_EQ(sink.count(), 0);
    m.setStrIdioma(QStringLiteral("X"));
    // An unknown language gives an empty text and one message, not the text of another language.
    EXPECT_EQ(m.strMensaje(QStringLiteral("TITULO")), QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se pudo encontrar el mensaje 'TITULO' en el idioma 'X'."));
    EXPECT_FALSE(sink.last().title.has_value());
}

TEST_F(GesMSG, RepeatedCodeFailsTheLoadKeepingWhatWasRead) {
    // "titulo" repeats "TITULO" because case is ignored. The load stops at that row, so ULTIMO,
    // inserted after it, is not read.
    db->executeScript(QStringLiteral("INSERT INTO VISOR_MENSAJES VALUES ('titulo', 'Otra', 'Beste');"
                                     "INSERT INTO VISOR_MENSAJES VALUES ('ULTIMO', 'Último', 'Azkena');"));
    EXPECT_FALSE(m.booCargar(*db));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QString());
    EXPECT_TRUE(m.colMensajes()->Contains(QStringLiteral("AYUDA_1")));
    EXPECT_FALSE(m.colMensajes()->Contains(QStringLiteral("ULTIMO")));
}

TEST_F(GesMSG, CaptionsFromTagsAndTooltips) {
    QDialog form;
    auto* aceptar = new QPushButton(QStringLiteral("original"), &form);
    // The prefix is accepted in lower case and with a blank after it; the code is still found as
    // ACEPTAR_BOTON.
    aceptar->setProperty("tag", QStringLiteral("msg: aceptar_boton"));
    aceptar->setToolTip(QStringLiteral("TTT:ayuda_1"));
    auto* sinPrefijo = new QLabel(QStringLiteral("queda"), &form);
    // TITULO does exist in the table, so this label keeps its text just because the prefix is
    // required in the first call.
    sinPrefijo->setProperty("tag", QStringLiteral("TITULO"));
    auto* falta = new QLabel(QStringLiteral("x"), &form);
    falta->setProperty("tag", QStringLiteral("MSG:no_esta"));
    auto* nulo = new QLabel(QStringLiteral("x"), &form);
    nulo->setProperty("tag", QStringLiteral("MSG:VACIO"));
    auto* fijo = new QLabel(QStringLiteral("x"), &form);
    fijo->setToolTip(QStringLiteral("sin prefijo"));
    auto* menu = new QMenu(&form);
    QAction* accion = menu->addAction(QStringLiteral("menu"));
    accion->setProperty("tag", QStringLiteral("MSG:ACEPTAR_BOTON"));

    // With true, a tag needs "MSG:" to be used. A code without text falls back to the code itself
    // in upper case, so "no_esta" shows as NO_ESTA. The NULL text of VACIO does the same but adds
    // no message.
    m.CargarMensajes(&form, QStringLiteral("TITULO"), true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Título"));
    EXPECT_EQ(aceptar->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(aceptar->toolTip(), QStringLiteral("Pulse para aceptar"));
    EXPECT_EQ(sinPrefijo->text(), QStringLiteral("queda"));
    EXPECT_EQ(falta->text(), QStringLiteral("NO_ESTA"));
    EXPECT_EQ(nulo->text(), QStringLiteral("VACIO"));
    EXPECT_EQ(fijo->toolTip(), QStringLiteral("sin prefijo"));
    EXPECT_EQ(accion->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(sink.count(), 1);  // the code missing from the table

    // Without the prefix the whole tag is the code.
    sink.clear();
    // The empty title code leaves the window title from the previous call in place.
    m.CargarMensajes(&form, QString(), false);
    EXPECT_EQ(sinPrefijo->text(), QStringLiteral("Título"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Título"));

    // The plain form: the tag as it is, no fall-back to the code.
    sink.clear();
    QDialog otro;
    auto* b = new QPushButton(&otro);
    b->setProperty("tag", QStringLiteral("M_FALTA"));
    m.CargarMensajes(&otro, QStringLiteral("NO_ESTA"));
    EXPECT_EQ(otro.windowTitle(), QString());
    EXPECT_EQ(b->text(), QString());
    // One message is for the title and one for the button, each left empty.
    EXPECT_EQ(sink.count(), 2);
}

// The caption tables of the shipped rules database, read the way their
// components read them, hold the codes those components' windows ask for.
TEST(GesMSGTablasEntregadas, NamedCodesInBothLanguages) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
    const struct {
        const char* tabla;
        const char* campoCodigo;
        QStringList codigos;
    } tablas[] = {
        {"MI_MENSAJES_PROIMP", "CODIGO",
         {QStringLiteral("PREVISUALIZACION"), QStringLiteral("TITULO_OPCIONES_IMPRESION"), QStringLiteral("VISOR_IMPRESOS")}},
        {"PRESENTACION_MENSAJES", "CODIGO", {QStringLiteral("M_FORM_ORDEN"), QStringLiteral("M_LISTA_ERRORES")}},
        {"VISOR_MENSAJES", "TAG", {QStringLiteral("M_FRM_ARCHIVOS")}},
    };
    for (const auto& t : tablas) {
        // A new object per table keeps codes of one table from answering for another.
        clsGesMSG m;
        m.setStrTabla(QString::fromLatin1(t.tabla));
        // The code column differs between tables: the third one uses TAG. It has to be set before
        // the load that reads it.
        m.setStrCampoCodigo(QString::fromLatin1(t.campoCodigo));
        ASSERT_TRUE(m.booCargar(*db)) << t.tabla;
        for (const QString& codigo : t.codigos) {
            for (const char* idioma : {"C", "E"}) {
                m.setStrIdioma(QString::fromLatin1(idioma));
                // Trimming makes a text of blanks count as missing.
                EXPECT_FALSE(m.strMensaje(codigo).trimmed().isEmpty()) << t.tabla << " " << qPrintable(codigo) << " " << idioma;
            }
        }
    }
    // The sink covers the loads as well as the lookups, so a repeated code in a delivered table
    // would also show up here.
    EXPECT_EQ(sink.count(), 0);
}
