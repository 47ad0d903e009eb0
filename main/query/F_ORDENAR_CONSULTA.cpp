/*
 * Adapts an inherited two-list sort dialog to the query's fields. The constructor names and places
 * the inherited controls and installs elegirDireccion, the callback that asks for a direction
 * through a popup menu. Form_Load then applies the screen definition, records each sortable field
 * in colInfoCampos_ and fills the lists in a way that depends on booOrdenEstablecido. strIdioma,
 * strNombre and CamposOrdenables must be set before Form_Load runs.
 */
#include "F_ORDENAR_CONSULTA.h"

#include "B_Controles.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "shell/GlobalesPrograma.h"
#include "vb/Trap.h"

#include <QCursor>
#include <QToolButton>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace query {

F_ORDENAR_CONSULTA::F_ORDENAR_CONSULTA(shell::GlobalesPrograma& g, QWidget* parent) : frmListaOrdenar(parent) {
    setObjectName(QStringLiteral("F_ORDENAR_CONSULTA"));
    setWindowTitle(QStringLiteral("Ordenar por ..._"));
    const char* botones[2] = {"&Aceptar_", "&Cancelar_"};
    const char* etiquetas[2] = {"Campos disponibles_", "Campos por los que se ordenará la lista_"};
    for (int i = 0; i < 2; ++i) {
        cmdOrdenar(i)->setObjectName(QStringLiteral("cmd"));
        cmdOrdenar(i)->setText(QString::fromUtf8(botones[i]));
        lblOrdenar(i)->setObjectName(QStringLiteral("lbl"));
        lblOrdenar(i)->setText(QString::fromUtf8(etiquetas[i]));
    }
    // Lists wide enough for the query's longer field descriptions.
    const int px = screens::twipsAPixeles(15);
    // Positions are in units of 15 twips, one pixel at 96 dpi, and are scaled by px. The panel's
    // height is divided by px first because caja multiplies it again.
    auto caja = [px](QWidget* w, int x, int y, int ancho, int alto) { w->setGeometry(x * px, y * px, ancho * px, alto * px); };
    resize(760 * px, height());
    caja(lvCampos()->parentWidget(), 0, 0, 662, height() / px);
    caja(lvCampos(), 10, 41, 290, 192);
    caja(lvOrden(), 352, 41, 300, 192);
    caja(lblOrdenar(0), 10, 11, 290, 29);
    caja(lblOrdenar(1), 352, 11, 300, 29);
    // Four buttons in a column, 27 units apart: tops at 83, 110, 137 and 164.
    for (int i = 0; i < 4; ++i) caja(cmdOrden(i), 312, 83 + 27 * i, 28, 22);
    for (int i = 0; i < 2; ++i) caja(cmdOrdenar(i), 672, 8 + 29 * i, 80, 25);
    // Captions come from the program's screen definitions when there are some.
    pantallas_ = g.goGestorPantallas.get();
    // Gives 1 for ascending, 2 for descending and 0 when the menu closes without a choice: exec()
    // then returns null, which matches neither action.
    elegirDireccion = [this] {
        QMenu menu(this);
        QAction* asc = menu.addAction(strCaptionMenu(0));
        menu.addSeparator();
        QAction* desc = menu.addAction(strCaptionMenu(2));
        QAction* elegida = menu.exec(QCursor::pos());
        return elegida == asc ? 1 : elegida == desc ? 2 : 0;
    };
}

// Index 0 is ascending and every other value descending; the menu passes 2 because its separator
// takes place 1.
QString F_ORDENAR_CONSULTA::strCaptionMenu(int p_intIndice) const {
    const bool asc = p_intIndice == 0;
    if (strIdioma == u"C") return asc ? QStringLiteral("Ascendente ") : QStringLiteral("Descendente");
    if (strIdioma == u"E") return asc ? QStringLiteral("Behetik gora") : QStringLiteral("Goitik behera");
    return asc ? QStringLiteral("Ascendente") : QStringLiteral("Descendente");
}

QString F_ORDENAR_CONSULTA::strObtenerCampo(const QString& p_strDescripcion) const {
    vb::Trap t(QStringLiteral("Obtener Campo"));
    QString r;
    t.step([&] {
        for (int i = 1; i <= CamposOrdenables->Count(); ++i) {
            const vb::CollectionRef e = CamposOrdenables->Sub(i);
            // An entry may lack DESCRIPCION, as the engine adds it only for the languages C and E.
            // The first match wins; without one the result stays empty.
            if (e->Contains(QStringLiteral("DESCRIPCION")) && e->Text(QStringLiteral("DESCRIPCION")) == p_strDescripcion) {
                r = e->Text(QStringLiteral("CAMPO"));
                return;
            }
        }
    });
    return r;
}

void F_ORDENAR_CONSULTA::Form_Load() {
    vb::Trap t(QStringLiteral("Carga de Pantalla"));
    t.step([&] {
        // A raw pointer taken from the program globals, not owned here; when it is null the
        // constructor's captions stay.
        if (pantallas_)
            if (auto d = pantallas_->definicion(strNombre)) d->booInicializarPantalla(this, strIdioma, false);
    });
    const QString titulo = strIdioma == u"C" ? QStringLiteral("Nombre") : QStringLiteral("Izena");
    for (QTreeWidget* l : {lvCampos(), lvOrden()}) {
        l->setHeaderLabels({titulo});
        l->setColumnWidth(0, screens::twipsAPixeles(4080));
    }
    lvCampos()->headerItem()->setIcon(0, style()->standardIcon(QStyle::SP_ArrowUp));
    for (int i = 1; i <= CamposOrdenables->Count(); ++i)
        t.step([&] {
            const vb::CollectionRef e = CamposOrdenables->Sub(i);
            const QString descripcion =
                e->Contains(QStringLiteral("DESCRIPCION")) ? e->Text(QStringLiteral("DESCRIPCION")) : QString();
            // With an order already set the fields are not listed here; the end of the method
            // fills both lists instead.
            if (!booOrdenEstablecido && !descripcion.isEmpty()) agregarDisponible(descripcion);
            auto info = vb::Collection::create();
            info->Add(vb::Variant(descripcion), QStringLiteral("DESCRIPCION"));
            info->Add(vb::Variant(strObtenerCampo(descripcion)), QStringLiteral("CAMPO_BD"));
            // The description is the key, so each field needs a description of its own.
            colInfoCampos_->Add(vb::Variant(info), descripcion);
        });
    if (!booOrdenEstablecido) return;
    t.step([&] { CargarOrdenEstablecido(); });
    EliminarSeleccion(lvOrden());
    t.step([&] { CargarDisponiblesRestantes(); });
    EliminarSeleccion(lvCampos());
}

}  // namespace query
