/*
 * Builds a modal window around one plain text box, fills it from the text the caller has set, and
 * hands the edited text back only when the first button is pressed. Each change to the box goes
 * through a length check, which cuts what is over the limit and puts the cursor back.
 */
#include "F_ALEG_DOCU.h"

#include "PRINCIPAL.h"
#include "clsGestorMensajes.h"
#include "vb/Trap.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace attached {

F_ALEG_DOCU::F_ALEG_DOCU(QWidget* parent) : VentanaDA(QStringLiteral("F_ALEG_DOCU"), false, parent) {
    TamanoTwips(8895, 4230);
    txtMemo_ = conNombre(new QPlainTextEdit(this), QStringLiteral("txtMemo"), 0);
    txtMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMemo_->setTabChangesFocus(true);
    Colocar(txtMemo_, 120, 120, 8655, 3495);
    for (int i = 0; i < 2; ++i) {
        cmd_[size_t(i)] = nuevoBoton(this, QStringLiteral("cmd"), i, i == 0 ? QStringLiteral("Aceptar_") : QStringLiteral("Cancelar_"));
        Colocar(cmd_[size_t(i)], i == 0 ? 6405 : 7560, 3720, 1115, 435);
        connect(cmd_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    // Every way text comes in (typing, paste, drop) ends here.
    connect(txtMemo_, &QPlainTextEdit::textChanged, this, [this] { LimitarTexto(); });
}

void F_ALEG_DOCU::Form_Load() {
    vb::Trap trap(QStringLiteral("Form load"));
    auto mensaje = [&](qint32 n) { return PRINCIPAL::objGestorMensajes->strMensaje(QStringLiteral("PAN"), n, strIdioma); };
    trap.step([&] {
        // Raises Visual Basic's error 91 instead of calling through a null pointer.
        if (!PRINCIPAL::objGestorMensajes) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        setWindowTitle(mensaje(booAlegacion ? 11 : 12));
    });
    trap.step([&] {
        if (!PRINCIPAL::objGestorMensajes) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        cmd_[0]->setText(mensaje(13));
        cmd_[1]->setText(mensaje(14));
    });
    // This fires textChanged, so a loaded text is held to the limit as a typed one is.
    trap.step([&] { txtMemo_->setPlainText(strTexto); });
}

void F_ALEG_DOCU::LimitarTexto() {
    const QString texto = txtMemo_->toPlainText();
    if (texto.size() <= kMaxCaracteres) return;
    // The setPlainText below would emit textChanged and enter this method again.
    QSignalBlocker bloqueo(txtMemo_);
    QTextCursor cursor = txtMemo_->textCursor();
    // Read before setPlainText, which sends the cursor to the start. A character typed at the end
    // of a full text leaves it at 65001, past the cut text, so it is held to 65000.
    const int pos = std::min(cursor.position(), kMaxCaracteres);
    txtMemo_->setPlainText(texto.left(kMaxCaracteres));
    cursor = txtMemo_->textCursor();
    cursor.setPosition(pos);
    txtMemo_->setTextCursor(cursor);
}

// The text is kept as typed: the stores bind it, so an apostrophe needs no
// replacing.
void F_ALEG_DOCU::cmd_Click(int p_intIndice) {
    if (p_intIndice == 0) {
        strTexto = txtMemo_->toPlainText();
        booAceptar = true;
        accept();
    } else {
        booAceptar = false;
        reject();
    }
}

}  // namespace attached
