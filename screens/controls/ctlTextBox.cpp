/*
 * Wraps a line edit so that text the user enters is filtered character by character and entering
 * or leaving the box is tracked. The event filter on the inner edit takes over keys, paste, drops
 * and input-method commits, passes them through strFiltrar and booRechazar, and inserts what
 * remains. Text set by the program bypasses that filter. On entry RecibirFoco highlights the box;
 * on leaving, Salir runs PerderFoco, which trims numbers to their permitted digits, and then emits
 * LostFocus. booConFoco_ ties the two together and stays set while another window or a popup has
 * the focus.
 */
#include "controls/ctlTextBox.h"

#include "B_Controles.h"
#include "ZNG_FOR.h"
#include "platform/Cp1252.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace controls {

namespace {

// Ñ is listed because it lies outside the plain A to Z range; the lower-case set is derived from
// this one.
const QString MAYUSCULAS = QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
const QString DIGITOS = QStringLiteral("0123456789");

}  // namespace

// The inner edit is a child of this widget and is freed with it.
ctlTextBox::ctlTextBox(QWidget* parent) : QWidget(parent), Txt_(new QLineEdit(this)) {
    Txt_->setObjectName(QStringLiteral("Txt"));
    // Wide limit of the edit itself; the limit for entered text is lngMaxLength_, applied in
    // booRechazar.
    Txt_->setMaxLength(32767);
    Txt_->installEventFilter(this);
    // Giving the focus to this control hands it to the inner edit, which is where the event filter
    // watches for it.
    setFocusProxy(Txt_);
    setFocusPolicy(Qt::StrongFocus);
    connect(Txt_, &QLineEdit::textChanged, this, [this] { emit Change(); });
    // Watches focus moves of the whole application, since some of them reach the box without a
    // focus-out event. FocoCambiado sorts out those that matter.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* p_Nuevo) { FocoCambiado(p_Nuevo); });
    resize(Txt_->sizeHint());
}

// Red is in the low byte, green in the middle, blue above: 0x0000FF is red and 0xFF0000 is blue.
QColor ctlTextBox::colorDesdeEntero(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Inverse of colorDesdeEntero; the alpha part of the colour is dropped.
qint32 ctlTextBox::enteroDesdeColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

bool ctlTextBox::booTabStop() const { return Txt_->focusPolicy() & Qt::TabFocus; }

// Without the tab stop the box can still be focused by a click. Both widgets are kept in step, and
// booTabStop reads the inner one.
void ctlTextBox::setBooTabStop(bool v) {
    Txt_->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
    setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

// Builds the set of characters the current format admits. An empty result means no restriction
// from this list, which is the case for FECHA and HORA; booRechazar still applies its other tests.
QString ctlTextBox::strCaracteresAceptados() const {
    if (strFormato_ == u"NUMERO" || strFormato_ == u"IMPORTE")
        return DIGITOS + QStringLiteral(",.") + (booSigno_ ? QStringLiteral("-") : QString());
    if (strFormato_ == u"CODIGO") return DIGITOS;
    if (strFormato_ == u"TEXTO") {
        if (booCualquierCaracter) return QString();
        QString r;
        if (booDigitos) r += DIGITOS;
        if (booAlfabeticos) r += MAYUSCULAS + MAYUSCULAS.toLower();
        if (booEspacios) r += u' ';
        return r + strOtrosCaracteres;
    }
    return QString();
}

// Any failure to read a number gives 0, so the caller cannot tell it from a code that really is 0.
qint32 ctlTextBox::lngCodigo() const {
    try {
        return screens::lngNumeroInicial(strCodigo_);
    } catch (...) {
        return 0;
    }
}

// Spaces at the ends stay in the box while the user types but are not part of the value handed
// out.
QString ctlTextBox::Text() const { return Txt_->text().trimmed(); }

void ctlTextBox::setText(const QString& v) { Txt_->setText(v.trimmed()); }

// The edit's own flag: insertions set it and setting the text from the program clears it.
bool ctlTextBox::booTecleado() const { return Txt_->isModified(); }

QString ctlTextBox::strToolTipText() const { return Txt_->toolTip(); }

void ctlTextBox::setStrToolTipText(const QString& v) { Txt_->setToolTip(v); }

// 1 aligns right, 2 centres, and other values align left.
void ctlTextBox::setIntAlineacion(qint16 v) {
    intAlineacion_ = v;
    Qt::Alignment a = Qt::AlignLeft;
    if (v == 1) a = Qt::AlignRight;
    if (v == 2) a = Qt::AlignHCenter;
    Txt_->setAlignment(a | Qt::AlignVCenter);
}

bool ctlTextBox::Enabled() const { return Txt_->isEnabled(); }

// Either way the background returns to white; the text colour is left as it is.
void ctlTextBox::setEnabledTexto(bool v) {
    Txt_->setEnabled(v);
    setLngBackColor(0xFFFFFF);
}

// Sets the three palette groups, so the colours do not change when the window loses its activation
// or the box is disabled.
void ctlTextBox::colores(const QColor& fondo, const QColor& texto) {
    QPalette p = Txt_->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(grupo, QPalette::Base, fondo);
        p.setColor(grupo, QPalette::Text, texto);
    }
    Txt_->setPalette(p);
}

qint32 ctlTextBox::lngBackColor() const { return enteroDesdeColor(Txt_->palette().color(QPalette::Base)); }

void ctlTextBox::setLngBackColor(qint32 v) {
    QPalette p = Txt_->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(grupo, QPalette::Base, colorDesdeEntero(v));
    Txt_->setPalette(p);
}

// Case and outer spaces are ignored, and an unknown name falls back to TEXTO. Text already in the
// box is not checked against the new format.
void ctlTextBox::setStrFormato(const QString& v) {
    static const QStringList formatos = {QStringLiteral("FECHA"),  QStringLiteral("HORA"),    QStringLiteral("TEXTO"),
                                         QStringLiteral("NUMERO"), QStringLiteral("IMPORTE"), QStringLiteral("CODIGO")};
    const QString f = v.trimmed().toUpper();
    strFormato_ = formatos.contains(f) ? f : QStringLiteral("TEXTO");
}

// Returns true when the character must not enter, and may change c to upper case on the way.
// longitud is the length without the selected text, counting characters accepted so far.
bool ctlTextBox::booRechazar(QChar& c, qsizetype longitud, bool seleccion) const {
    const ushort u = c.unicode();
    if (u < 127) {
        static const QString rechazados = QStringLiteral("<>[]'\"|*#");
        // Control characters never enter: no file the program writes can carry them.
        if (rechazados.contains(c) || u < 32) return true;
    } else if (c != u'ñ' && c != u'Ñ') {
        // Above the ASCII range just ñ and Ñ pass, so accented letters, DEL and the halves of
        // surrogate pairs are refused.
        return true;
    }
    // While a selection is waiting to be replaced, one character is let through whatever the
    // length.
    if (!(longitud < lngMaxLength_ || seleccion)) return true;
    // Done before the lists are consulted, so they see the upper-case letter: a lower-case "a" in
    // strProhibidos does not stop an "a" typed here.
    if (strFormato_ == u"TEXTO" && booMayusculas_) c = c.toUpper();
    const QString aceptados = strCaracteresAceptados();
    if (!aceptados.isEmpty() && !aceptados.contains(c)) return true;
    if (!strProhibidos.isEmpty() && strProhibidos.contains(c)) return true;
    return false;
}

// Returns the characters that may be inserted at this moment. With lngMaxLength_ 5, "abcd" in the
// box and "cd" selected, counting starts at 2; of "123456" the first three are taken, raising it
// to 5, and the rest are dropped, giving "ab123".
QString ctlTextBox::strFiltrar(const QString& p_strTexto) const {
    qsizetype longitud = Txt_->text().size() - Txt_->selectedText().size();
    bool seleccion = Txt_->hasSelectedText();
    QString r;
    for (QChar c : p_strTexto) {
        if (booRechazar(c, longitud, seleccion)) continue;
        r += c;
        ++longitud;
        seleccion = false;  // the first character has replaced the selection
    }
    return r;
}

void ctlTextBox::Pegar(bool p_booSeleccion) {
    const QClipboard* portapapeles = QGuiApplication::clipboard();
    if (!portapapeles || Txt_->isReadOnly()) return;
    const QString pegado =
        strFiltrar(portapapeles->text(p_booSeleccion ? QClipboard::Selection : QClipboard::Clipboard));
    // Inserting an empty text would still delete the selection, so nothing is done when the filter
    // leaves nothing.
    if (!pegado.isEmpty()) Txt_->insert(pegado);
}

bool ctlTextBox::eventFilter(QObject* o, QEvent* e) {
    if (o == Txt_) {
        // Text that arrives otherwise than key by key (paste, drop, input
        // method) passes the same filter as typed characters.
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Must be tested before the key's text: Ctrl+V carries a control character and would
            // otherwise go on to the edit, whose own paste does not filter.
            if (k->matches(QKeySequence::Paste)) {
                Pegar();
                return true;
            }
            if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) break;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return true;  // swallowed
            // Editing keys (arrows, Home, End, Delete, Ctrl+A, ...) carry no
            // text or a control character (X gives Delete the text DEL): they
            // go to the box, which edits with them; they type nothing.
            const QString t = k->text();
            if (t.isEmpty() || t.at(0).category() == QChar::Other_Control) break;
            // An access key or a shortcut that nothing took types nothing
            // (Ctrl+Alt is AltGr on some keyboards: that types).
            const Qt::KeyboardModifiers m = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (m == Qt::AltModifier || m == Qt::ControlModifier || (m & Qt::MetaModifier)) return true;
            // A key may type more than one unit (a character beyond the basic
            // plane, a composed sequence): each passes the filter.
            const QString tecleado = strFiltrar(t);
            if (!tecleado.isEmpty()) Txt_->insert(tecleado);
            return true;
        }
        case QEvent::ContextMenu: {
            // The standard menu, its Paste through the filter.
            auto* m = static_cast<QContextMenuEvent*>(e);
            // The caller owns this menu; it deletes itself on closing, because popup returns at
            // once and the menu outlives this call.
            QMenu* menu = Txt_->createStandardContextMenu();
            // Paste is recognised by Qt's own translated label. The comparison is by prefix
            // because the action's text can go on with the shortcut.
            const QString pegar = QCoreApplication::translate("QLineEdit", "&Paste");
            for (QAction* a : menu->actions()) {
                if (!a->text().startsWith(pegar)) continue;
                // Cuts the link to the edit's own paste; without this the unfiltered text would be
                // inserted as well.
                a->disconnect();
                connect(a, &QAction::triggered, this, [this] { Pegar(); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m->globalPos());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the mouse selection where the system has one.
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) break;
            // Dropping the selection first makes the paste an insertion at the click, and makes
            // the filter count the full length of the text.
            Txt_->deselect();
            Txt_->setCursorPosition(Txt_->cursorPositionAt(m->position().toPoint()));
            Pegar(true);
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves the
            // two cases.
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasText() || Txt_->isReadOnly()) break;
            // Asking for a copy keeps the source from removing its text, as a move would.
            d->setDropAction(Qt::CopyAction);
            d->accept();
            return true;
        }
        case QEvent::Drop: {
            // Dropped text is inserted where it falls, as a copy.
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasText() || Txt_->isReadOnly()) break;
            Txt_->deselect();
            Txt_->setCursorPosition(Txt_->cursorPositionAt(d->position().toPoint()));
            const QString soltado = strFiltrar(d->mimeData()->text());
            if (!soltado.isEmpty()) Txt_->insert(soltado);
            d->setDropAction(Qt::CopyAction);
            d->accept();
            return true;
        }
        case QEvent::InputMethod: {
            auto* im = static_cast<QInputMethodEvent*>(e);
            // The filtered event sent below comes back through this same filter; the flag lets it
            // pass to the edit and avoids endless recursion. Composition without a commit also
            // goes through untouched.
            if (booReenviando_ || im->commitString().isEmpty()) break;
            QInputMethodEvent filtrado(im->preeditString(), im->attributes());
            // The composition text and the range to replace are kept; just the committed text is
            // filtered.
            filtrado.setCommitString(strFiltrar(im->commitString()), im->replacementStart(),
                                     im->replacementLength());
            booReenviando_ = true;
            QCoreApplication::sendEvent(Txt_, &filtrado);
            booReenviando_ = false;
            return true;
        }
        case QEvent::FocusIn:
            // Coming back from another window or a popup is not getting the
            // focus: the box never left it.
            if (booConFoco_ && booCambioDeVentana(static_cast<QFocusEvent*>(e)->reason())) break;
            RecibirFoco();
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            // On a change of window booConFoco_ stays set, which is how the next focus-in knows
            // that the box was not left.
            if (!booCambioDeVentana(motivo)) Salir(motivo);
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

// The two reasons that take the focus away for a while without the user leaving the box.
bool ctlTextBox::booCambioDeVentana(Qt::FocusReason p_Motivo) {
    return p_Motivo == Qt::ActiveWindowFocusReason || p_Motivo == Qt::PopupFocusReason;
}

void ctlTextBox::RecibirFoco() {
    // A box of this window that held the focus when the window lost its
    // activation, and whose focus went elsewhere meanwhile, leaves it now.
    if (QWidget* ventana = window())
        for (ctlTextBox* otra : ventana->findChildren<ctlTextBox*>())
            if (otra != this && otra->booConFoco_ && otra->window() == ventana) otra->Salir(Qt::OtherFocusReason);
    // Set after the other boxes have left, so their LostFocus signals come before this box counts
    // as entered.
    booConFoco_ = true;
    // The text on entry, untrimmed, for comparison with what the box holds later.
    strValorGotFocus = Txt_->text();
    // Everything is selected, so the first typed character replaces the old content.
    Txt_->setSelection(0, int(Txt_->text().size()));
    colores(QColor(0, 0, 255), QColor(255, 255, 255));
}

// Setting the focus sends no focus-in event if the box already has it or the window is inactive,
// so RecibirFoco is called directly as well. Pending events are then processed, which means other
// handlers can run before this returns.
void ctlTextBox::Enfocar() {
    Txt_->setFocus(Qt::OtherFocusReason);
    RecibirFoco();
    QCoreApplication::processEvents();
}

// The flag is cleared first so that a focus change caused by a LostFocus handler does not make the
// box leave twice. PerderFoco comes before the signal, so listeners read the adjusted text.
void ctlTextBox::Salir(Qt::FocusReason p_Motivo) {
    booConFoco_ = false;
    PerderFoco();
    emit LostFocus(p_Motivo);
}

// A null p_Nuevo means that no widget of the application has the focus, and this does not count as
// leaving.
void ctlTextBox::FocoCambiado(QWidget* p_Nuevo) {
    // The focus went to another control of this window while the window was
    // not active (a program's move of the focus sends no focus-out then):
    // the box is left when the window shows that control focused.
    if (booConFoco_ && p_Nuevo && p_Nuevo != Txt_ && p_Nuevo->window() == window()) Salir(Qt::OtherFocusReason);
}

// Restores the normal look for all formats, then cuts NUMERO and IMPORTE values to size.
void ctlTextBox::PerderFoco() {
    Txt_->deselect();
    Txt_->setCursorPosition(0);
    colores(QColor(255, 255, 255), QColor(0, 0, 0));
    const QString texto = Txt_->text().trimmed();
    if (texto.isEmpty() || (strFormato_ != u"IMPORTE" && strFormato_ != u"NUMERO")) return;
    QString signo, entero, decimales;
    ZNG_FOR::strTrocearNumero(texto, signo, entero, decimales);
    // The whole part gets what the decimals leave over. With lngNumeroMaximoDigitos 8 and
    // lngDecimales 2, six digits are permitted: whole part 1234567 and decimals 891 become
    // "234567,89".
    const qint32 permitidos = lngNumeroMaximoDigitos - lngDecimales;
    // Without room for a whole digit no cut is made and the text stays as typed.
    if (permitidos <= 0) return;
    if (entero.size() <= permitidos && decimales.size() <= lngDecimales) return;
    if (entero.size() > permitidos) entero = entero.right(permitidos);
    // A negative count would make left return the entire text, so it is taken as 0.
    if (decimales.size() > lngDecimales) decimales = decimales.left(lngDecimales > 0 ? lngDecimales : 0);
    // Decimals typed without a whole part get a leading zero when they are cut: decimals 567 with
    // two permitted become "0,56".
    if (entero.isEmpty()) entero = QStringLiteral("0");
    Txt_->setText(signo + entero + (decimales.isEmpty() ? QString() : u',' + decimales));
}

// The inner edit fills the control, so the control's size is the visible size of the box.
void ctlTextBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Txt_->setGeometry(0, 0, width(), height());
}

}  // namespace controls
