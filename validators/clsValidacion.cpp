/*
 * Keeps the text under test and its flags for a validator that embeds it. A new text lowers the
 * format flag, which takes the value flag with it, and clears the error code; if it is not empty
 * it also raises the changed flag. The embedding class then analyses the text, sets the outcome
 * and lowers the changed flag itself.
 */
#include "clsValidacion.h"

#include "ui/MessageSink.h"

namespace validators {

void clsValidacion::Iniciar_Propiedades() {
    strValor_.clear();
    strTag_.clear();
    booValor_Iniciado_ = false;
    booValor_Cambiado_ = false;
    booFormato_Correcto_ = false;
    booValor_Correcto_ = false;
    booProvincia_Correcto_ = false;
    intTag_ = 0;
}

void clsValidacion::strValor(const QString& valor) {
    const bool iniciado = booValor_Iniciado_;
    const bool cambiado = booValor_Cambiado_;
    // Raising the changed flag beforehand forces the same text through again, as a change of the
    // accepted separators needs.
    if (valor == strValor_ && !cambiado && iniciado) return;  // already analysed
    strValor_ = valor;
    booFormato_Correcto(false);
    intError_ = 0;
    if (!valor.isEmpty()) {
        booValor_Iniciado_ = true;
        booValor_Cambiado_ = true;
    } else {
        booValor_Iniciado_ = false;
    }
}

void clsValidacion::booFormato_Correcto(bool b) {
    booFormato_Correcto_ = b;
    if (!b) booValor_Correcto(false);
}

void clsValidacion::booValor_Correcto(bool b) {
    booValor_Correcto_ = b;
    if (b) intError_ = 0;
}

void clsValidacion::booProvincia_Correcto(bool b) {
    booProvincia_Correcto_ = b;
    if (b) intError_ = 0;
}

void clsValidacion::MostrarError(const QString& titulo, const vb::Error& error) {
    try {
        // The legacy style value 10 carries no icon of its own; an error box
        // with a single OK button is shown.
        ui::msgBox(QStringLiteral("[") + QString::number(error.number()) + QStringLiteral("]:") +
                       error.description(),
                   ui::Icon::Critical, ui::Buttons::Ok, titulo);
    } catch (const vb::Error&) {
    }
}

}  // namespace validators
