#pragma once
// A script of modal windows: each step waits for the active modal window of
// its type and acts on it. The next step is looked for while an action is
// still blocked in the modal window it opened, so a chain of nested windows
// runs without blocking the test. A step that does not come closes every
// modal window and is reported.
#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

namespace pruebasda {

class Guion {
public:
    template <class T>
    Guion& en(std::function<void(T*)> accion) {
        pasos_.push_back({[] { return qobject_cast<T*>(QApplication::activeModalWidget()); },
                          [accion](QWidget* w) { accion(static_cast<T*>(w)); }, QString::fromLatin1(T::staticMetaObject.className())});
        return *this;
    }
    void empezar() { QTimer::singleShot(10, &contexto_, [this] { sondear(); }); }
    bool completo() const { return pasos_.empty() && pendiente_.isEmpty(); }
    QString pendiente() const { return pendiente_.isEmpty() && !pasos_.empty() ? pasos_.front().nombre : pendiente_; }

private:
    struct Paso {
        std::function<QWidget*()> buscar;
        std::function<void(QWidget*)> hacer;
        QString nombre;
    };
    void sondear() {
        if (pasos_.empty()) return;
        QWidget* w = pasos_.front().buscar();
        if (w && w->isVisible()) {
            Paso p = pasos_.front();
            pasos_.pop_front();
            esperas_ = 0;
            QTimer::singleShot(10, &contexto_, [this] { sondear(); });
            p.hacer(w);
            return;
        }
        if (++esperas_ > 600) {
            pendiente_ = pasos_.front().nombre;
            pasos_.clear();
            while (QWidget* m = QApplication::activeModalWidget()) m->close();
            return;
        }
        QTimer::singleShot(10, &contexto_, [this] { sondear(); });
    }
    QObject contexto_;  // pending polls end with the script
    std::deque<Paso> pasos_;
    int esperas_ = 0;
    QString pendiente_;
};

}  // namespace pruebasda
