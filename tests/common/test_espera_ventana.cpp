// The one wait on a window shown without blocking: it ends however the
// window goes away, and not before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "CommonTestHelpers.h"
#include "ui/EsperaVentana.h"

namespace {

struct Salida {
    const char* nombre;
    std::function<void(QDialog&)> irse;
};

// Every way a window goes: its button, Escape, its close box, hidden by its
// own code, destroyed, or its flag turned off without hiding. Each wait is
// guarded, so that a wait that outlives its window fails instead of holding
// the tests.
TEST(EsperaVentana, TerminaComoSeVayaLaVentana) {
    commontest::app();
    const Salida salidas[] = {
        {"boton", [](QDialog& d) { d.findChild<QPushButton*>()->click(); }},
        {"escape",
         [](QDialog& d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&d, &escape);
         }},
        {"cierre", [](QDialog& d) { d.close(); }},
        {"oculta", [](QDialog& d) { d.hide(); }},
        {"destruida", [](QDialog& d) { d.deleteLater(); }},
    };
    for (const Salida& s : salidas) {
        SCOPED_TRACE(s.nombre);
        QPointer<QDialog> d = new QDialog;
        auto* b = new QPushButton(QStringLiteral("Aceptar"), d);
        QObject::connect(b, &QPushButton::clicked, d, &QDialog::accept);
        d->show();
        bool activo = true;
        QTimer::singleShot(20, d, [&] { s.irse(*d); });
        bool colgada = false;
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            colgada = true;
            activo = false;
        });
        guarda.start(10000);
        ui::EsperarVentana(d, [&] { return activo; });
        EXPECT_FALSE(colgada);
        delete d.data();
    }
}

// A flag turned off ends the wait of a window that stays shown; a window
// not shown, or none, is not waited for.
TEST(EsperaVentana, SigueLaMarcaYNoEsperaSinVentana) {
    commontest::app();
    QDialog d;
    d.show();
    bool activo = true;
    QTimer::singleShot(20, &d, [&] { activo = false; });
    ui::EsperarVentana(&d, [&] { return activo; });
    EXPECT_TRUE(d.isVisible());
    d.hide();
    ui::EsperarVentana(&d);  // returns at once
    ui::EsperarVentana(nullptr);
    int vueltas = 0;
    ui::EsperarVentana(nullptr, [&] { return ++vueltas < 3; });
    EXPECT_EQ(vueltas, 3);
}

}  // namespace
