/*
 * Wraps one QLineEdit and controls which characters may be typed into it and how its text and
 * colours look. Key presses reach the event filter first, which asks booRechazar about the
 * character and inserts an accepted one itself. Gaining the focus paints the box blue and selects
 * its text; losing it restores black on white and, for the formats NUMERO and IMPORTE, cuts
 * surplus digits. Format, flags and limits are read at each key, so a change holds from the next
 * one.
 */
#include "controls/ctlTextBox.h"

#include "B_Controles.h"
#include "ZNG_FOR.h"
#include "platform/Cp1252.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace controls {

namespace {

const QString MAYUSCULAS = QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
const QString DIGITOS = QStringLiteral("0123456789");

}  // namespace

ctlTextBox::ctlTextBox(QWidget* parent) : QWidget(parent), Txt_(new QLineEdit(this)) {
    Txt_->setObjectName(QStringLiteral("Txt"));
    Txt_->setMaxLength(32767);
    Txt_->installEventFilter(this);
    // Focus given to the wrapper passes to the inner edit, which is where the focus events are
    // caught.
    setFocusProxy(Txt_);
    setFocusPolicy(Qt::StrongFocus);
    connect(Txt_, &QLineEdit::textChanged, this, [this] { emit Change(); });
    resize(Txt_->sizeHint());
}

// Red sits in the lowest byte and blue in the third: 0xFF0000 is blue, not red. enteroDesdeColor
// is the exact inverse.
QColor ctlTextBox::colorDesdeEntero(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

qint32 ctlTextBox::enteroDesdeColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

bool ctlTextBox::booTabStop() const { return Txt_->focusPolicy() & Qt::TabFocus; }

// Without the tab stop the box is skipped by the Tab key but can still be entered with a click.
void ctlTextBox::setBooTabStop(bool v) {
    Txt_->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
    setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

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
    // Empty text means no list of accepted characters: booRechazar then skips that test. FECHA and
    // HORA end here.
    return QString();
}

qint32 ctlTextBox::lngCodigo() const {
    try {
        return screens::lngNumeroInicial(strCodigo_);
    } catch (...) {
        return 0;
    }
}

QString ctlTextBox::Text() const { return Txt_->text().trimmed(); }

void ctlTextBox::setText(const QString& v) { Txt_->setText(v.trimmed()); }

QString ctlTextBox::strToolTipText() const { return Txt_->toolTip(); }

void ctlTextBox::setStrToolTipText(const QString& v) { Txt_->setToolTip(v); }

void ctlTextBox::setIntAlineacion(qint16 v) {
    intAlineacion_ = v;
    Qt::Alignment a = Qt::AlignLeft;
    if (v == 1) a = Qt::AlignRight;
    if (v == 2) a = Qt::AlignHCenter;
    Txt_->setAlignment(a | Qt::AlignVCenter);
}

bool ctlTextBox::Enabled() const { return Txt_->isEnabled(); }

void ctlTextBox::setEnabledTexto(bool v) {
    Txt_->setEnabled(v);
    // Enabling and disabling both reset the background to white, so a special colour has to be set
    // after this call.
    setLngBackColor(0xFFFFFF);
}

void ctlTextBox::colores(const QColor& fondo, const QColor& texto) {
    QPalette p = Txt_->palette();
    // Qt picks the palette group by the state of the widget and its window, so all three are set
    // to keep the colours the same in each.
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

void ctlTextBox::setStrFormato(const QString& v) {
    static const QStringList formatos = {QStringLiteral("FECHA"),  QStringLiteral("HORA"),    QStringLiteral("TEXTO"),
                                         QStringLiteral("NUMERO"), QStringLiteral("IMPORTE"), QStringLiteral("CODIGO")};
    const QString f = v.trimmed().toUpper();
    // An unknown format name falls back to TEXTO.
    strFormato_ = formatos.contains(f) ? f : QStringLiteral("TEXTO");
}

// May change the character it is given: in TEXTO with capitals on, "a" becomes "A" before the
// accepted and forbidden lists are consulted, and the caller inserts the changed one.
bool ctlTextBox::booRechazar(QChar& c) const {
    const ushort u = c.unicode();
    if (u < 127) {
        static const QString rechazados = QStringLiteral("<>[]'\"|*#");
        // From code 127 upwards only ñ and Ñ pass, so "é" is refused whatever the format.
        if (rechazados.contains(c) || u == 10 || u == 13) return true;
    } else if (c != u'ñ' && c != u'Ñ') {
        return true;
    }
    // A full box still takes a key when text is selected, because the insertion replaces the
    // selection.
    if (!(Txt_->text().size() < lngMaxLength_ || Txt_->hasSelectedText())) return true;
    if (strFormato_ == u"TEXTO" && booMayusculas_) c = c.toUpper();
    const QString aceptados = strCaracteresAceptados();
    if (!aceptados.isEmpty() && !aceptados.contains(c)) return true;
    if (!strProhibidos.isEmpty() && strProhibidos.contains(c)) return true;
    return false;
}

bool ctlTextBox::eventFilter(QObject* o, QEvent* e) {
    if (o == Txt_) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) break;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return true;  // swallowed
            const QString t = k->text();
            // Ctrl+C, for example, carries character 3 and arrows carry no text; both go on to the
            // edit's own handling.
            if (t.size() != 1 || t.at(0).unicode() < 32) break;  // editing keys and shortcuts
            QChar c = t.at(0);
            if (booRechazar(c)) return true;
            Txt_->insert(QString(c));
            return true;
        }
        case QEvent::FocusIn: RecibirFoco(); break;
        case QEvent::FocusOut: PerderFoco(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void ctlTextBox::RecibirFoco() {
    strValorGotFocus = Txt_->text();
    Txt_->setSelection(0, int(Txt_->text().size()));
    colores(QColor(0, 0, 255), QColor(255, 255, 255));
}

void ctlTextBox::Enfocar() {
    Txt_->setFocus(Qt::OtherFocusReason);
    // Called directly because setFocus sends no focus event when the box already has the focus.
    RecibirFoco();
    QCoreApplication::processEvents();
}

void ctlTextBox::PerderFoco() {
    Txt_->deselect();
    Txt_->setCursorPosition(0);
    colores(QColor(255, 255, 255), QColor(0, 0, 0));
    const QString texto = Txt_->text().trimmed();
    if (texto.isEmpty() || (strFormato_ != u"IMPORTE" && strFormato_ != u"NUMERO")) return;
    QString signo, entero, decimales;
    ZNG_FOR::strTrocearNumero(texto, signo, entero, decimales);
    // With 8 digits at most and 2 decimals, 6 remain for the integer part: 1234567 with decimals
    // 891 becomes 234567,89. A result of zero or less turns the cutting off.
    const qint32 permitidos = lngNumeroMaximoDigitos - lngDecimales;
    if (permitidos <= 0) return;
    if (entero.size() <= permitidos && decimales.size() <= lngDecimales) return;
    if (entero.size() > permitidos) entero = entero.right(permitidos);
    if (decimales.size() > lngDecimales) decimales = decimales.left(lngDecimales > 0 ? lngDecimales : 0);
    if (entero.isEmpty()) entero = QStringLiteral("0");
    Txt_->setText(signo + entero + (decimales.isEmpty() ? QString() : u',' + decimales));
}

void ctlTextBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Txt_->setGeometry(0, 0, width(), height());
}

}  // namespace controls
