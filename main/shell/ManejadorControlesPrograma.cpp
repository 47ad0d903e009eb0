/*
 * Keeps a registry that maps a normalised tag to a control and reads or writes the value of the
 * control found there. RecuperarTagControles fills the registry from a window's descendants and
 * has to run before the strValorControl pair can find anything. That pair normalises its tag in
 * the same way, looks the control up through objControl, and tries the control's text before its
 * caption. Those lookups run in silent steps of a trap.
 */
#include "ManejadorControlesPrograma.h"

#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <optional>

namespace shell {

namespace {

// The control's Text: the typed text box's "Text" property, or the text of a
// standard text box or combo box. Empty when the control has no text.
std::optional<QString> texto(const QObject* c) {
    // The declared property wins over the class. The name is case-sensitive, so the lower-case
    // "text" of a plain QLineEdit does not match and the casts below handle it.
    if (c->metaObject()->indexOfProperty("Text") >= 0) return c->property("Text").toString();
    if (auto* l = qobject_cast<const QLineEdit*>(c)) return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(c)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(c)) return t->toPlainText();
    if (auto* b = qobject_cast<const QComboBox*>(c)) return b->currentText();
    return std::nullopt;
}

// Mirrors texto. False means no text was set, which sends the caller on to the caption. A combo
// box that is not editable changes only when one of its items matches the value, yet the result is
// still true.
bool ponerTexto(QObject* c, const QString& v) {
    if (c->metaObject()->indexOfProperty("Text") >= 0) return c->setProperty("Text", v);
    if (auto* l = qobject_cast<QLineEdit*>(c)) return l->setText(v), true;
    if (auto* p = qobject_cast<QPlainTextEdit*>(c)) return p->setPlainText(v), true;
    if (auto* t = qobject_cast<QTextEdit*>(c)) return t->setPlainText(v), true;
    if (auto* b = qobject_cast<QComboBox*>(c)) return b->setCurrentText(v), true;
    return false;
}

// The control's Caption; raises 438 when it has none.
QString caption(const QObject* c) {
    if (auto* l = qobject_cast<const QLabel*>(c)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(c)) return g->title();
    if (auto* a = qobject_cast<const QAction*>(c)) return a->text();
    if (auto* m = qobject_cast<const QMenu*>(c)) return m->title();
    // Only a top-level widget has a window title to offer; a plain embedded widget falls through
    // to the error.
    if (auto* w = qobject_cast<const QWidget*>(c); w && w->isWindow()) return w->windowTitle();
    throw vb::Error(438);
}

// Tests the same kinds in the same order as caption, so a value written here is read back from the
// same place.
void ponerCaption(QObject* c, const QString& v) {
    if (auto* l = qobject_cast<QLabel*>(c)) return l->setText(v);
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->setText(v);
    if (auto* g = qobject_cast<QGroupBox*>(c)) return g->setTitle(v);
    if (auto* a = qobject_cast<QAction*>(c)) return a->setText(v);
    if (auto* m = qobject_cast<QMenu*>(c)) return m->setTitle(v);
    if (auto* w = qobject_cast<QWidget*>(c); w && w->isWindow()) return w->setWindowTitle(v);
    throw vb::Error(438);
}

}  // namespace

void clsManejadorControles::RecuperarTagControles(QWidget* p_Form) {
    // Cleared before the null test, so a null window leaves an empty registry.
    colControlesTag_.clear();
    if (!p_Form) return;
    vb::Trap t;
    for (QObject* c : p_Form->findChildren<QObject*>()) t.silent([&] { AgregarControlTag(c); });
}

void clsManejadorControles::AgregarControlTag(QObject* p_Control) {
    // A control without the property gives an empty string and is skipped. A tag " nif " is stored
    // as "NIF".
    const QString clave = p_Control->property("tag").toString().trimmed().toUpper();
    if (clave.isEmpty()) return;
    if (colControlesTag_.contains(clave)) {
        ui::msgBox(QStringLiteral("Hay valor de Tag duplicado: '") + clave + QStringLiteral("'."), ui::Icon::None,
                   ui::Buttons::Ok, std::nullopt, platform::appTitle());
        return;
    }
    colControlesTag_.insert(clave, p_Control);
}

// Expects a key already trimmed and upper-cased. The entries are guarded pointers, so a control
// destroyed since registration gives null without the box.
QObject* clsManejadorControles::objControl(const QString& p_strClave) {
    if (!colControlesTag_.contains(p_strClave)) {
        ui::msgBox(QStringLiteral("No se pudo encontrar ningún control con el TAG: '") + p_strClave + u'\'',
                   ui::Icon::Information, ui::Buttons::Ok, std::nullopt, platform::appTitle());
        return nullptr;
    }
    return colControlesTag_.value(p_strClave);
}

QString clsManejadorControles::strValorControl(const QString& p_strTag) {
    const QString clave = p_strTag.trimmed().toUpper();
    QString valor;
    vb::Trap t;
    t.silent([&] {
        QObject* c = objControl(clave);
        if (!c) return;
        // An empty text still counts as a text and is returned as "". The caption is read only for
        // controls of no text kind; one with neither raises 438 and valor stays empty.
        if (const auto v = texto(c))
            valor = *v;
        else
            valor = caption(c);
    });
    return valor;
}

void clsManejadorControles::strValorControl(const QString& p_strTag, const QString& p_strValor) {
    const QString clave = p_strTag.trimmed().toUpper();
    // Unlike the reader, which shows the not-found box for an empty tag, the writer leaves before
    // the lookup.
    if (clave.isEmpty()) return;
    vb::Trap t;
    t.silent([&] {
        QObject* c = objControl(clave);
        if (!c) return;
        if (!ponerTexto(c, p_strValor)) ponerCaption(c, p_strValor);
    });
}

}  // namespace shell
