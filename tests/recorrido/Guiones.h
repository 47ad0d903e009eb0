#pragma once
// The user at the keyboard: a script for each window the road opens, played
// once on the window as soon as it is shown, however the program shows it
// (modal or not, from the main window, a list or a run). A script that
// leaves its window open gets it closed, so that no step waits for good;
// a window nobody wrote a script for is closed after a while and reported.
#include "TeclasX.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace pruebas {

// Replaces a line's text by typing, and leaves it with Tab.
inline void teclearLinea(QLineEdit* p_Linea, const QString& p_strTexto) {
    p_Linea->setFocus(Qt::TabFocusReason);
    p_Linea->selectAll();
    testsupport::suprimir(p_Linea);
    QTest::keyClicks(p_Linea, p_strTexto);
    QTest::keyClick(p_Linea, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

class Guiones : public QObject {
public:
    Guiones() {
        reloj_.setInterval(20);
        QObject::connect(&reloj_, &QTimer::timeout, this, [this] { Mirar(); });
        reloj_.start();
    }

    // A script for the next shown window of class T.
    template <class T>
    void Cuando(std::function<void(T&)> p_Guion) {
        pendientes_.push_back({[](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
                               [p_Guion](QWidget* w) { p_Guion(*dynamic_cast<T*>(w)); }, QString()});
    }
    // A script for the next shown window of that name.
    void Cuando(const QString& p_strNombre, std::function<void(QWidget&)> p_Guion) {
        pendientes_.push_back({[p_strNombre](QWidget* w) { return w->objectName() == p_strNombre; },
                               [p_Guion](QWidget* w) { p_Guion(*w); }, p_strNombre});
    }
    bool Pendientes() const { return !pendientes_.empty(); }
    // Windows that were shown with no script and closed by the guard.
    QStringList inesperadas;
    // The windows the scripts were played on, in order (class or name).
    QStringList jugadas;
    // Windows that may stay shown without a script (the main window, the
    // progress windows of a run).
    std::function<bool(QWidget*)> permitida = [](QWidget*) { return false; };
    int esperaMaximaMs = 300000;

private:
    struct Guion {
        std::function<bool(QWidget*)> reconoce;
        std::function<void(QWidget*)> jugar;
        QString nombre;
    };

    void Mirar() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) continue;
            for (size_t i = 0; i < pendientes_.size(); ++i) {
                if (!pendientes_[i].reconoce(w)) continue;
                Guion g = pendientes_[i];
                pendientes_.erase(pendientes_.begin() + qsizetype(i));
                jugadas << (g.nombre.isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                               : g.nombre);
                QPointer<QWidget> ventana(w);
                enJuego_.push_back(ventana);
                // Played from a timer of its own: a timer does not fire again
                // while its handler runs, and a script waits in the windows it
                // opens, whose scripts must play meanwhile.
                QTimer::singleShot(0, this, [this, g, ventana] {
                    if (ventana) g.jugar(ventana);
                    std::erase(enJuego_, ventana);
                    if (ventana && ventana->isVisible()) ventana->close();
                });
                return;  // the next window at the next turn: the list may have changed
            }
            if (!permitida(w) && std::find(enJuego_.begin(), enJuego_.end(), w) == enJuego_.end()) Vigilar(w);
        }
    }
    // A window without a script would hold the road: closed after a while.
    void Vigilar(QWidget* w) {
        const auto it = vigiladas_.find(w);
        if (it != vigiladas_.end() && it->second) return;
        vigiladas_[w] = QPointer<QWidget>(w);
        QPointer<QWidget> ventana(w);
        QTimer::singleShot(esperaMaximaMs, this, [this, ventana] {
            if (!ventana || !ventana->isVisible()) return;
            inesperadas << ventana->objectName() + u'/' +
                               QString::fromLatin1(ventana->metaObject()->className()) + u'/' +
                               ventana->windowTitle();
            ventana->close();
        });
    }

    QTimer reloj_;
    std::vector<Guion> pendientes_;
    std::map<QWidget*, QPointer<QWidget>> vigiladas_;
    std::vector<QPointer<QWidget>> enJuego_;
};

}  // namespace pruebas
