#pragma once
// Driving modal windows from a Qt test without blocking on them.
#include <QApplication>
#include <QTimer>
#include <functional>

namespace testsupport {

// Runs `accion` on the modal window of type T as soon as it is shown.
template <class T>
void alAbrirse(std::function<void(T*)> accion, int intentos = 200) {
    QTimer::singleShot(10, [accion, intentos] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) accion(w);
        else if (intentos > 0) alAbrirse<T>(accion, intentos - 1);
    });
}

}  // namespace testsupport
