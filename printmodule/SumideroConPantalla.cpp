/*
 * Adds a one-line text prompt to the Qt message sink and hands the result out as a plain
 * ui::MessageSink, so callers need no Qt dialog types.
 */
#include "SumideroConPantalla.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include "shell/QtMessageSink.h"

namespace printmodule {

namespace {
class SumideroConPantalla : public shell::QtMessageSink {
public:
    QString askText(const ui::TextRequest& r) override {
        bool aceptado = false;
        const QString texto = QInputDialog::getText(QApplication::activeWindow(), r.title, r.prompt,
                                                    QLineEdit::Normal, r.defaultText, &aceptado);
        // Cancel answers a null QString, whatever had been typed.
        return aceptado ? texto : QString();
    }
};
}  // namespace

std::unique_ptr<ui::MessageSink> crearSumideroConPantalla() {
    return std::make_unique<SumideroConPantalla>();
}

}  // namespace printmodule
