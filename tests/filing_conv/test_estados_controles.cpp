/*
 * Checks that the enabled state of a window's controls can be saved, switched off and put back.
 * GuardarYDeshabilitarControles fills a list with name, index and enabled flag for the named
 * controls, and RestaurarEstadoControles or AplicarEstadoControles later uses that list to find
 * the same controls and set them. The save has to come first, because a restore knows only what
 * the list holds.
 */
#include "EntornoQtGTest.h"
#include "ZNG_BAS_Controles.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace filing::ZNG_BAS;

namespace {
// Both buttons are called "Cmd", so only the index property tells them apart, while chk has no
// index and is recorded with -1. frm must stay the first member: the pointers below are built with
// it as parent, and it deletes them.
struct Ventana {
    QWidget frm;
    QPushButton* cmd0 = new QPushButton(&frm);
    QPushButton* cmd1 = new QPushButton(&frm);
    QCheckBox* chk = new QCheckBox(&frm);
    QLabel* sinNombre = new QLabel(&frm);
    Ventana() {
        cmd0->setObjectName(QStringLiteral("Cmd"));
        cmd0->setProperty(kPropiedadIndice, 0);
        cmd1->setObjectName(QStringLiteral("Cmd"));
        cmd1->setProperty(kPropiedadIndice, 1);
        chk->setObjectName(QStringLiteral("chk"));
        cmd1->setEnabled(false);
    }
};
}  // namespace

TEST(EstadosControles, GuardarDeshabilitarYRestaurar) {
    Ventana v;
    EstadosControles col{{QStringLiteral("viejo"), -1, true}};
    GuardarYDeshabilitarControles(v.frm, col, true);
    ASSERT_EQ(col.size(), 3);  // the old entry is gone, the unnamed label not recorded
    EXPECT_EQ(col[0].NAME, QStringLiteral("Cmd"));
    EXPECT_EQ(col[0].INDEX, 0);
    EXPECT_TRUE(col[0].ENABLED);
    EXPECT_EQ(col[1].INDEX, 1);
    EXPECT_FALSE(col[1].ENABLED);
    EXPECT_EQ(col[2].INDEX, -1);
    EXPECT_FALSE(v.cmd0->isEnabled());
    EXPECT_FALSE(v.chk->isEnabled());
    EXPECT_TRUE(v.sinNombre->isEnabled());
    RestaurarEstadoControles(v.frm, col);
    EXPECT_TRUE(v.cmd0->isEnabled());
    EXPECT_FALSE(v.cmd1->isEnabled());  // disabled before, disabled after
    EXPECT_TRUE(v.chk->isEnabled());
}

TEST(EstadosControles, Modos) {
    // Saved flags are true, false, true; at the time of the call the controls stand at true, true,
    // false. Mode 1 enables all three, 2 disables them, 3 brings back the saved flags, and 0 and 4
    // leave the controls as they stand.
    const struct {
        int modo;
        bool cmd0, cmd1, chk;
    } casos[] = {{1, true, true, true}, {2, false, false, false}, {3, true, false, true}, {0, true, true, false}, {4, true, true, false}};
    for (const auto& c : casos) {
        Ventana v;
        EstadosControles col;
        GuardarYDeshabilitarControles(v.frm, col, false);
        // Two controls are moved away from their saved state, otherwise mode 3 could not be told
        // from a mode that does nothing.
        v.cmd1->setEnabled(true);
        v.chk->setEnabled(false);
        AplicarEstadoControles(v.frm, col, c.modo);
        EXPECT_EQ(v.cmd0->isEnabled(), c.cmd0) << c.modo;
        EXPECT_EQ(v.cmd1->isEnabled(), c.cmd1) << c.modo;
        EXPECT_EQ(v.chk->isEnabled(), c.chk) << c.modo;
    }
}

TEST(EstadosControles, EntradaSinControlYVentanaVacia) {
    Ventana v;
    // The first entry matches no name and the second matches a name but not the index 7. Both are
    // passed over, and the third must still take effect.
    const EstadosControles col{{QStringLiteral("noExiste"), -1, true}, {QStringLiteral("Cmd"), 7, false},
                               {QStringLiteral("chk"), -1, false}};
    AplicarEstadoControles(v.frm, col, Restaurar);
    EXPECT_TRUE(v.cmd0->isEnabled());
    EXPECT_FALSE(v.chk->isEnabled());
    QWidget vacia;
    EstadosControles otra{{QStringLiteral("x"), -1, true}};
    GuardarYDeshabilitarControles(vacia, otra, true);
    EXPECT_TRUE(otra.isEmpty());
}

// A control inside a frame that was already disabled keeps its own setting:
// once the frame is enabled again, the control is usable again.
TEST(EstadosControles, ControlDentroDeMarcoDeshabilitado) {
    QWidget frm;
    auto* fra = new QWidget(&frm);
    fra->setObjectName(QStringLiteral("fra"));
    auto* cmd = new QPushButton(fra);
    cmd->setObjectName(QStringLiteral("cmd"));
    fra->setEnabled(false);
    EstadosControles col;
    GuardarYDeshabilitarControles(frm, col, true);
    ASSERT_EQ(col.size(), 2);
    EXPECT_FALSE(col[0].ENABLED);
    // isEnabled() is false for cmd here because its parent is off, so the saved flag has to come
    // from the control's own setting.
    EXPECT_TRUE(col[1].ENABLED);
    RestaurarEstadoControles(frm, col);
    EXPECT_FALSE(fra->isEnabled());
    EXPECT_FALSE(cmd->isEnabled());
    fra->setEnabled(true);
    EXPECT_TRUE(cmd->isEnabled());
}
