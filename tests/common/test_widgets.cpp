/*
 * Exercises the bilingual message catalogue, the caption and focus helpers and the decimal
 * separator check through what a user would notice: captions, focus, and the number, title and
 * text of message boxes. A Boxes object declared at the start of a test records the boxes raised
 * while it runs, so counts add up through the test and the indexes follow the order of the
 * failures. Tests that build widgets call commontest::app() first, because Qt needs an application
 * object before a QWidget exists.
 */
#include "B_Utilidades_Comun.h"
#include "CommonTestHelpers.h"
#include "ZNG_ConfigRegional.h"
#include "clsGesMsgSencillo.h"
#include "platform/Program.h"
#include "platform/Regional.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using commontest::Boxes;

namespace {

// The contact page's shape: a window, two arrays of labels, a frame and a button.
struct Contacto {
    // Owns the other widgets as their Qt parent and deletes them with itself, so the raw pointers
    // below need no delete.
    QWidget form;
    QLabel* etiquetas[3];
    QLabel* datos[2];
    QGroupBox* marco;
    QPushButton* boton;
    Contacto() {
        for (int i = 0; i < 3; ++i) {
            etiquetas[i] = new QLabel(&form);
            etiquetas[i]->setObjectName(u"lblEtiqueta"_s);
            // The three labels share one object name, so this property is what tells them apart
            // when a caption is assigned.
            etiquetas[i]->setProperty("index", i);
        }
        for (int i = 0; i < 2; ++i) {
            datos[i] = new QLabel(&form);
            datos[i]->setObjectName(u"lblDato"_s);
            // Starts at 1, so datos[0] answers to index 1. A caption for lblDato 1 must land
            // there, which shows that the property counts and not the position in the array.
            datos[i]->setProperty("index", i + 1);
        }
        marco = new QGroupBox(&form);
        marco->setObjectName(u"fraDatos"_s);
        boton = new QPushButton(&form);
        boton->setObjectName(u"cmdCerrar"_s);
    }
};

}  // namespace

TEST(clsGesMsgSencillo, SimpleMessagesInBothLanguages) {
    Boxes boxes;
    clsGesMsgSencillo m;
    EXPECT_EQ(m.strIdioma, u"C"_s);
    // The code is trimmed when it is added and compared without regard to case, so " cod1 " and
    // "COD1" collide and the second add is refused with a box.
    EXPECT_TRUE(m.booAgregarMensajeSimple(u" cod1 "_s, u"Hola"_s, u"Kaixo"_s));
    EXPECT_FALSE(m.booAgregarMensajeSimple(u"COD1"_s, u"Otra"_s, u"Beste"_s));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"booAgregarMensajeSimple"_s);

    EXPECT_EQ(m.strObtenerMensaje(u"cod1"_s), u"Hola"_s);
    m.strIdioma = u"E"_s;
    EXPECT_EQ(m.strObtenerMensaje(u"COD1"_s), u"Kaixo"_s);
    // The language is case-sensitive: "E" gives the second text, while "e" falls back to the
    // first.
    m.strIdioma = u"e"_s;
    EXPECT_EQ(m.strObtenerMensaje(u"COD1"_s), u"Hola"_s);
    // Unlike the add, the lookup does not trim. The padded code is not found, so the result is
    // empty and a second box appears.
    EXPECT_EQ(m.strObtenerMensaje(u" cod1 "_s), u""_s);
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.text(1), u"No se pudo encontrar el mensaje ' cod1 ' en el idioma 'e'."_s);
    EXPECT_FALSE(boxes.sink.boxes()[1].title.has_value());
}

TEST(clsGesMsgSencillo, CaptionsGoToTheWindowAndItsControls) {
    commontest::app();
    Boxes boxes;
    Contacto c;
    clsGesMsgSencillo m;
    m.strIdioma = u"E"_s;
    // An empty control name with index 0 stands for the window itself, so this text becomes its
    // title.
    m.booAgregarMensajePantalla(u" contacto "_s, u""_s, 0, u"Contacto"_s, u"Harremana"_s);
    m.booAgregarMensajePantalla(u"CONTACTO"_s, u"lblEtiqueta"_s, 0, u"Teléfono"_s, u"Telefonoa"_s);
    m.booAgregarMensajePantalla(u"CONTACTO"_s, u"LBLETIQUETA"_s, 2, u"Correo"_s, u"Posta"_s);
    m.booAgregarMensajePantalla(u"CONTACTO"_s, u"lblDato"_s, 1, u"uno"_s, u"bat"_s);
    // Repeating a control and index raises no box here, unlike a repeated simple code; the two
    // boxes counted below come from the unmatched entries.
    m.booAgregarMensajePantalla(u"CONTACTO"_s, u"lblDato"_s, 1, u"último"_s, u"azkena"_s);
    m.booAgregarMensajePantalla(u"CONTACTO"_s, u"fraDatos"_s, 0, u"Datos"_s, u"Datuak"_s);
    m.booAgregarMensajePantalla(u"CONTACTO"_s, u"cmdCerrar"_s, 0, u"Cerrar"_s, u"Itxi"_s);
    // Same control name on another screen: its text must not reach the button of this one.
    m.booAgregarMensajePantalla(u"OTRA"_s, u"cmdCerrar"_s, 0, u"No"_s, u"Ez"_s);
    // The empty name means the window only with index 0. This entry and the next match no control,
    // and each gives its own box, so the first miss does not stop the pass.
    m.booAgregarMensajePantalla(u"CONTACTO"_s, u""_s, 1, u"x"_s, u"x"_s);
    m.booAgregarMensajePantalla(u"CONTACTO"_s, u"lblEtiqueta"_s, 7, u"x"_s, u"x"_s);
    m.Pantalla_CargarMensajes(c.form, u"Contacto"_s);

    EXPECT_EQ(c.form.windowTitle(), u"Harremana"_s);
    EXPECT_EQ(c.etiquetas[0]->text(), u"Telefonoa"_s);
    // No entry was added for index 1; a control without a caption stays as it was and raises no
    // box.
    EXPECT_EQ(c.etiquetas[1]->text(), u""_s);
    EXPECT_EQ(c.etiquetas[2]->text(), u"Posta"_s);
    EXPECT_EQ(c.datos[0]->text(), u"azkena"_s);  // the entry added last wins
    EXPECT_EQ(c.marco->title(), u"Datuak"_s);
    EXPECT_EQ(c.boton->text(), u"Itxi"_s);
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.text(0), u"No se encuentra el control (1) de la pantalla 'CONTACTO'."_s);
    EXPECT_EQ(boxes.text(1), u"No se encuentra el control lblEtiqueta(7) de la pantalla 'CONTACTO'."_s);
    EXPECT_EQ(boxes.title(1), u""_s);
    EXPECT_EQ(boxes.icon(1), ui::Icon::Information);
}

TEST(clsGesMsgSencillo, LoadsFromQueries) {
    Boxes boxes;
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the folder outlives the database handle.
    auto db = jet::Database::create(dir.filePath(u"m.db"_s));
    db->executeScript(uR"(
        CREATE TABLE MS (CODIGO TEXT COLLATE NOCASE, TXT_CAS TEXT COLLATE NOCASE, TXT_EUS TEXT COLLATE NOCASE);
        INSERT INTO MS VALUES ('a', 'Uno', 'Bat'), ('b', 'Dos', 'Bi');
        CREATE TABLE MP (CODIGO TEXT COLLATE NOCASE, PANTALLA TEXT, CONTROL TEXT, IDX TEXT, TXT_CAS TEXT, TXT_EUS TEXT);
        INSERT INTO MP VALUES ('1', 'P', 'lbl', '0', 'Hola', 'Kaixo'), ('2', 'P', 'lbl', 'x', 'Mal', 'Txarto'),
                              ('3', 'P', 'lbl', '2', 'Luego', 'Gero');
    )"_s);
    clsGesMsgSencillo m;
    EXPECT_TRUE(m.booCargarMensajesSimplesBD(*db, u"SELECT CODIGO, TXT_CAS, TXT_EUS FROM MS"_s));
    EXPECT_EQ(m.strObtenerMensaje(u"B"_s), u"Dos"_s);
    // The row holds 'a', and the stored code reads "A": codes are put in upper case as they are
    // loaded.
    EXPECT_EQ(m.colMensajes().Sub(u"A"_s)->Text(u"CODIGO"_s), u"A"_s);

    // A row whose index is not a number ends the load there.
    EXPECT_FALSE(m.booCargarMensajesPantallaBD(
        *db, u"SELECT PANTALLA, CONTROL, IDX, TXT_CAS, TXT_EUS, CODIGO FROM MP ORDER BY CODIGO"_s));
    // Of the rows with indexes '0', 'x' and '2', the first stays loaded although the call returns
    // false. Skipping just the bad row would have given 2.
    EXPECT_EQ(m.colPantallas().Count(), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"booCargarMensajesPantallaBD"_s);

    // A query that fails is reported by the query routine alone.
    EXPECT_FALSE(m.booCargarMensajesSimplesBD(*db, u"SELECT * FROM NOHAY"_s));
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.title(1), u"Consulta Base Datos"_s);
}

TEST(B_Utilidades_Comun, EnterMovesTheFocusAsTab) {
    commontest::app();
    QWidget w;
    auto* a = new QLineEdit(&w);
    auto* b = new QLineEdit(&w);
    w.show();
    // Focus is granted only in an active window and after its events have run; the assertion below
    // stops the test if that setup did not work.
    QApplication::setActiveWindow(&w);
    a->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), a);
    qint16 key = 13;
    B_Utilidades_Comun::EnviarTecla_Tab(key);
    QApplication::processEvents();
    // The key is passed by reference and cleared, so the caller has no Enter left to handle.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(QApplication::focusWidget(), b);
    // The Tab must move the focus without leaving a character in the field.
    EXPECT_EQ(a->text(), u""_s);
}

TEST(B_Utilidades_Comun, VersionInTheCaption) {
    commontest::app();
    QWidget w;
    w.setWindowTitle(u"Programa"_s);
    B_Utilidades_Comun::AgregarVersionTitulo(w);
    const platform::Version v = platform::programVersion();
    // With revision 0 the title reads "Programa (v2011.1)"; with revision 5 it would read
    // "Programa (Test v2011.1.5)". Major and minor are pinned below, so changing either means
    // updating this test.
    const QString esperado = v.revision == 0
                                 ? u"Programa (v%1.%2)"_s.arg(v.major).arg(v.minor)
                                 : u"Programa (Test v%1.%2.%3)"_s.arg(v.major).arg(v.minor).arg(v.revision);
    EXPECT_EQ(w.windowTitle(), esperado);
    EXPECT_EQ(v.major, 2011);
    EXPECT_EQ(v.minor, 1);
}

TEST(ZNG_ConfigRegional, AcceptedSeparatorsReturnSilently) {
    Boxes boxes;
    for (QChar sep : {QChar(u','), QChar(u'.')}) {
        platform::ScopedRegional r(sep, u' ');
        ZNG_ConfigRegional::ComprobarSeparadorDecimal();
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST(ZNG_ConfigRegional, AnyOtherSeparatorEndsTheProgramAfterTheBox) {
    Boxes boxes;
    // Throwing takes the place of ending the process, which would end the test run too, and lets
    // the loop see that the end was requested.
    auto previous = platform::setEndProgramHandler([](int code) { throw platform::ProgramEnded{code}; });
    for (QChar sep : {QChar(u'\''), QChar(u'\u00B7')}) {
        platform::ScopedRegional r(sep, u'.');
        bool ended = false;
        try {
            ZNG_ConfigRegional::ComprobarSeparadorDecimal();
        } catch (const platform::ProgramEnded&) {
            ended = true;
        }
        EXPECT_TRUE(ended);
        // The boxes of both passes add up, so this only makes sure that last() has one to return;
        // the exact total is checked after the loop.
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.sink.last().shownTitle(), u"Valdriako Zenvora"_s);
        EXPECT_EQ(boxes.sink.last().icon, ui::Icon::Critical);
        // Adjacent literals join before the _s suffix applies, so the whole first part is one
        // QString and the separator of this pass can be appended to it.
        EXPECT_EQ(boxes.sink.last().text,
                  u"Revise la Configuración Regional de su equipo en el Panel de Control.\r\n"
                  u"\r\n"
                  u"  Configuración incorrecta del símbolo separador de decimales.\r\n"
                  u"  Separador   utilizado: '"_s +
                      sep +
                      u"'\r\n"
                      u"  Separadores admitidos: ',' ó '.'"_s);
    }
    // The handler is shared by the whole process; left in place, it would throw in later tests.
    platform::setEndProgramHandler(previous);
    EXPECT_EQ(boxes.count(), 2);
}
