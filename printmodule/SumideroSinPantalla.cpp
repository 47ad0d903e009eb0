/*
 * Notes each box or request through a callback, then lets the wrapped sink answer it. The callback
 * and the queue of waiting texts are static, so all instances share them and texts shown before a
 * callback is set are kept until one arrives.
 */
#include "SumideroSinPantalla.h"

#include <QGuiApplication>
#include <utility>
#include <vector>

namespace printmodule {

namespace {
SumideroSinPantalla::Anotador& anotador() {
    static SumideroSinPantalla::Anotador a;
    return a;
}
std::vector<std::pair<QString, QString>>& pendientes() {
    static std::vector<std::pair<QString, QString>> p;
    return p;
}
}  // namespace

void SumideroSinPantalla::setAnotador(Anotador p_Anotador) {
    anotador() = std::move(p_Anotador);
    if (!anotador()) return;
    // The queue is emptied before the replay, so a text is delivered once, in the order it came.
    const auto esperando = std::exchange(pendientes(), {});
    for (const auto& [titulo, texto] : esperando) anotador()(titulo, texto);
}

void SumideroSinPantalla::Anotar(const QString& p_strTitulo, const QString& p_strTexto) {
    // A box shown while a text is being written (the error file itself
    // failing) is not written again: it would only fail the same way.
    static bool anotando = false;
    if (anotando) return;
    if (!anotador()) {
        pendientes().emplace_back(p_strTitulo, p_strTexto);
        return;
    }
    anotando = true;
    anotador()(p_strTitulo, p_strTexto);
    anotando = false;
}

bool SumideroSinPantalla::booHayPantalla() {
    const QString plataforma = QGuiApplication::platformName();
    // Qt's platform name is empty until the application object exists, so asking earlier answers
    // False.
    return !plataforma.isEmpty() && plataforma != QLatin1String("offscreen") &&
           plataforma != QLatin1String("minimal");
}

ui::Answer SumideroSinPantalla::show(const ui::MessageBox& box) {
    // Noted before the answer is asked for, so the text is recorded first.
    Anotar(box.shownTitle(), box.text);
    return respuesta_.show(box);
}

QString SumideroSinPantalla::askFile(const ui::FileRequest& request) {
    Anotar(request.title, QStringLiteral("no se puede pedir sin pantalla."));
    return respuesta_.askFile(request);
}

QString SumideroSinPantalla::askText(const ui::TextRequest& request) {
    Anotar(request.title, request.prompt + QStringLiteral(" (no se puede pedir sin pantalla)"));
    return respuesta_.askText(request);
}

}  // namespace printmodule
