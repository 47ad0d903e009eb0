#include "EsperaVentana.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

// Ends one round of the wait as soon as the window hides or closes.
class Vigia : public QObject {
public:
    explicit Vigia(QEventLoop& p_Bucle) : bucle_(p_Bucle) {}
    bool eventFilter(QObject* p_Objeto, QEvent* p_Evento) override {
        if (p_Evento->type() == QEvent::Hide || p_Evento->type() == QEvent::Close) bucle_.quit();
        return QObject::eventFilter(p_Objeto, p_Evento);
    }

private:
    QEventLoop& bucle_;
};

// A flag that only the window's own events turn (a button that sets it
// without hiding anything) is looked at again this often.
constexpr int kIntervaloMs = 100;

}  // namespace

void EsperarVentana(QWidget* p_Ventana, const std::function<bool()>& p_Activo) {
    const bool conVentana = p_Ventana != nullptr;
    const QPointer<QWidget> ventana(p_Ventana);
    const auto sigue = [&] {
        if (conVentana && (!ventana || !ventana->isVisible())) return false;
        return !p_Activo || p_Activo();
    };
    if (!conVentana && !p_Activo) return;
    while (sigue()) {
        QEventLoop bucle;
        Vigia vigia(bucle);
        if (ventana) {
            ventana->installEventFilter(&vigia);
            QObject::connect(ventana.data(), &QObject::destroyed, &bucle, &QEventLoop::quit);
        }
        QTimer::singleShot(kIntervaloMs, &bucle, &QEventLoop::quit);
        bucle.exec();
        if (ventana) ventana->removeEventFilter(&vigia);
    }
}

}  // namespace ui
