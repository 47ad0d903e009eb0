// The query engine on its screen: clearing the filters and the list, a new
// query object, and the layout that follows the window's size.
#include "clsConsultas.h"

#include "ZNG_STR.h"
#include "clsgestorObjetos.h"
#include "controls/ctlTextBox.h"
#include "shell/GlobalesPrograma.h"
#include "query/ControlesConsulta.h"
#include "vb/Trap.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <map>

namespace query {

namespace {
// Only the Base role changes, which is what a list paints behind its rows; the rest of its palette
// stays as it was.
void fondo(QTreeWidget* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::Base, c);
    l->setPalette(pal);
}
}  // namespace

void clsConsultas::VaciarCampos(QWidget* p_Form, QTreeWidget* p_objListView) {
    vb::Trap t(QStringLiteral("VaciarCampos"));
    // The highest index seen of each option-button array (this call only).
    vb::Collection opciones;
    // Each control is cleared in a step of its own, and the type name from strTipoControl decides
    // both the action and the cast, so a new type name here needs a cast to the matching widget
    // class.
    for (QWidget* w : controles(p_Form)) {
        t.step([&] {
            const qint32 indice = w->property("index").toInt();
            const QString tipo = strTipoControl(w);
            if (tipo == u"ListView") {
                auto* l = static_cast<QTreeWidget*>(w);
                l->clear();
                // Every list on the form turns white here. The tint for p_objListView has to come
                // after the loop, or this line would paint over it when that list is one of the
                // form's controls.
                fondo(l, Qt::white);
            } else if (tipo == u"ctlTextBox") {
                const QString clave = QStringLiteral("K_") + QString::number(indice);
                // A text box keeps its contents when its index has a selection field whose text 5
                // is not blank. The existence test stands first so that the key, such as K_3 for
                // index 3, is looked up only for an index that passed it.
                const bool especial = booExisteCampoSeleccion(indice) &&
                                      !ZNG_STR::Trim(colCamposSeleccion->Sub(clave)->Text(5)).isEmpty();
                if (!especial) static_cast<controls::ctlTextBox*>(w)->setText(QString());
            } else if (tipo == u"Label") {
                if (w->objectName().toUpper() == u"LBLESTADO") static_cast<QLabel*>(w)->clear();
            } else if (tipo == u"TextBox") {
                static_cast<QLineEdit*>(w)->clear();
            } else if (tipo == u"OptionButton") {
                const QString nombre = w->objectName();
                // Within one array the button with the highest index ends up chosen. With indexes
                // met in the order 1, 0, 2: 1 >= 0 is checked and stored, 0 >= 1 fails and is
                // skipped, 2 >= 1 is checked and stored. The comparison includes equality because
                // an array not met yet reads as 0, and its button 0 must still pass.
                if (indice >= intIndiceOpcion(nombre, opciones)) {
                    GuardarIndiceOpcion(nombre, indice, opciones);
                    static_cast<QRadioButton*>(w)->setChecked(true);
                }
            } else if (tipo == u"CheckBox") {
                static_cast<QCheckBox*>(w)->setChecked(false);
            }
        });
    }
    t.step([&] {
        // The check comes after the loop, so the form's fields have already been gone through when
        // a null list raises the error.
        if (!p_objListView) throw vb::Error(vb::errObjectRequired);
        fondo(p_objListView, QColor(255, 255, 192));
    });
}

// Answers 0 for an array that has no entry yet, the same value as a stored index 0.
qint32 clsConsultas::intIndiceOpcion(const QString& p_strArray, vb::Collection& p_col) const {
    vb::Trap t;
    qint32 indice = 0;
    t.silent([&] {
        if (p_col.Contains(p_strArray)) indice = p_col.Item(p_strArray).toLong();
    });
    return indice;
}

void clsConsultas::GuardarIndiceOpcion(const QString& p_strArray, qint32 p_intIndice, vb::Collection& p_col) const {
    vb::Trap t;
    t.silent([&] {
        // The old entry goes first so that the key holds a single value, the latest index.
        if (p_col.Contains(p_strArray)) p_col.Remove(p_strArray);
        p_col.Add(p_intIndice, p_strArray);
    });
}

// Appends one record for each control and does not empty colControles first. After a second call
// for the same form, objControlForm still finds the record of the first call, since it searches
// from the front.
void clsConsultas::CargarControlesForm(QWidget* p_Form) {
    vb::Trap t(QStringLiteral("Cargar Controles Form"));
    for (QWidget* w : controles(p_Form))
        t.step([&] {
            auto e = vb::Collection::create();
            e->Add(w->objectName(), QStringLiteral("NAME"));
            e->Add(qint32(w->property("index").toInt()), QStringLiteral("INDEX"));
            e->Add(strTipoControl(w), QStringLiteral("TYPENAME"));
            e->Add(qint32(w->x()), QStringLiteral("LEFT"));
            e->Add(qint32(w->width()), QStringLiteral("WIDTH"));
            e->Add(qint32(w->height()), QStringLiteral("HEIGHT"));
            colControles->Add(e);
        });
}

vb::CollectionRef clsConsultas::objControlForm(QWidget* p_Control) const {
    vb::Trap t;
    vb::CollectionRef encontrado;
    t.silent([&] {
        if (!p_Control) return;
        const QString nombre = p_Control->objectName();
        const qint32 indice = p_Control->property("index").toInt();
        const QString tipo = strTipoControl(p_Control);
        // Positions count from 1, and the loop stops at the first match. Name, index and type must
        // all agree, because the buttons of one array share a name and differ only in index.
        // Without a match, or for a null control, the result stays null.
        for (int i = 1; i <= colControles->Count() && !encontrado; ++i) {
            const vb::CollectionRef e = colControles->Sub(i);
            if (e->Text(QStringLiteral("NAME")) == nombre && e->Item(QStringLiteral("INDEX")).toLong() == indice &&
                e->Text(QStringLiteral("TYPENAME")) == tipo)
                encontrado = e;
        }
    });
    return encontrado;
}

bool clsConsultas::booNUEVO(const QString& p_strOBJConsulta, vb::Collection& p_Objeto) {
    vb::Trap t(QStringLiteral("Perceptor NUEVO"));
    return t.step([&] {
        while (p_Objeto.Count() > 0) p_Objeto.Remove(1);
        // The caller's collection is already empty at this point, so a missing object manager
        // leaves it without its former contents.
        if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        g_.goGestorObjetos->booCrearObjeto(p_strOBJConsulta, p_Objeto);
    });
}

// Buttons "Cmd" keep their distance from the right edge, the list grows with
// the window in both directions, frames, combo boxes, picture boxes and
// options tagged "E" grow in width, the bottom bar "pic" keeps its distance
// from the bottom edge. Never laid out below the size at set-up.
void clsConsultas::Resize(QWidget* p_Form) {
    if (!p_Form) return;
    const qint32 W = p_Form->width(), H = p_Form->height();
    // Only a window too small in both directions is skipped whole; if just one is too small, that
    // difference becomes 0 and the other is still applied.
    if (W < intAnchoMinimo_ && H < intAltoMinimo_) return;
    const bool horizontal = W >= intAnchoMinimo_, vertical = H >= intAltoMinimo_;
    // The difference is taken from the last size laid out, not from the set-up size, since each
    // control's current geometry already contains the earlier changes. Going from 800 to 900 gives
    // 100, and then from 900 to 850 gives -50.
    const qint32 dW = horizontal ? W - intAnchoAnterior_ : 0;
    const qint32 dH = vertical ? H - intAltoAnterior_ : 0;
    vb::Trap t;
    for (QWidget* w : controles(p_Form)) {
        t.silent([&] {
            const QString tipo = strTipoControl(w);
            const QString nombre = w->objectName().toUpper();
            QRect g = w->geometry();
            auto ancho = [&](qint32 nuevo) {
                // A result of 0 or less is dropped and the control keeps its present size.
                if (nuevo > 0) g.setWidth(nuevo);
            };
            auto alto = [&](qint32 nuevo) {
                if (nuevo > 0) g.setHeight(nuevo);
            };
            if (tipo == u"CommandButton" && nombre == u"CMD") {
                // moveLeft shifts the whole rectangle, where setLeft would hold the right edge and
                // change the width.
                g.moveLeft(g.left() + dW);
            } else if (tipo == u"PictureBox") {
                ancho(g.width() + dW);
                if (nombre == u"PIC") g.moveTop(g.top() + dH);
            } else if (tipo == u"Frame" || tipo == u"ComboBox") {
                ancho(g.width() + dW);
            } else if (tipo == u"OptionButton" && w->property("Tag").toString().toUpper() == u"E") {
                ancho(g.width() + dW);
            } else if (tipo == u"ListView") {
                ancho(g.width() + dW);
                alto(g.height() + dH);
            }
            if (g != w->geometry()) w->setGeometry(g);
        });
    }
    // A direction below its minimum keeps its former value, so the next difference still starts
    // from the size the controls really have.
    if (horizontal) intAnchoAnterior_ = W;
    if (vertical) intAltoAnterior_ = H;
}

}  // namespace query
