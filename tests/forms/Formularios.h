#pragma once
// What the form tests share: a started main program on its own folders,
// typing into a form's boxes by index, pressing its buttons, and screenshots.
#include "Programa.h"
#include "controls/ctlTextBox.h"
#include "forms/FormularioEntrada.h"
#include "shell/GlobalesPrograma.h"
#include "TeclasX.h"
#include "ui/MessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "F_LISTA.h"
#include "FlexGrid.h"

namespace pruebas {

inline QLineEdit* linea(QWidget* p_Caja) { return p_Caja ? p_Caja->findChild<QLineEdit*>() : nullptr; }

template <class W = QAbstractButton>
W* control(QWidget* p_Form, const QString& p_strNombre, int p_intIndice) {
    for (auto* w : p_Form->findChildren<W*>(p_strNombre))
        if (w->property("index").toInt() == p_intIndice) return w;
    return nullptr;
}

// Puts the focus on the box and replaces its text by typing; the focus stays.
// A letter beyond ASCII ("ñ") comes as the key event of a keyboard that has it.
inline void escribir(forms::FormularioEntrada& f, int p_intIndice, const QString& p_strTexto) {
    QLineEdit* l = linea(f.Txt(p_intIndice));
    QVERIFY2(l, qPrintable(QStringLiteral("Txt %1").arg(p_intIndice)));
    l->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    l->selectAll();
    testsupport::suprimir(l);
    for (QChar c : p_strTexto) {
        if (c.unicode() < 128) QTest::keyClick(l, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, l, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Puts the focus on the box, replaces its text by typing, and leaves it with Tab.
inline void teclear(forms::FormularioEntrada& f, int p_intIndice, const QString& p_strTexto) {
    escribir(f, p_intIndice, p_strTexto);
    QTest::keyClick(linea(f.Txt(p_intIndice)), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Another program's window takes the activation and gives it back to the
// form, through the application's own change of its active window (what
// the platform makes it do on a user's switch of windows); the form's focus
// stays where it was.
inline void cambiarDeVentana(QWidget& f) {
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco && foco->window() == &f);
    QApplication::setActiveWindow(nullptr);
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QApplication::setActiveWindow(&f);
    QCOMPARE(QApplication::focusWidget(), foco);
}

// Clicks a check or option button on its indicator.
inline void marcar(QAbstractButton* b) {
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    QCoreApplication::processEvents();
}

inline void pulsar(QWidget* p_Form, const QString& p_strNombre, int p_intIndice) {
    auto* b = control(p_Form, p_strNombre, p_intIndice);
    QVERIFY2(b, qPrintable(p_strNombre));
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

inline void mostrar(QWidget& f) {
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCoreApplication::processEvents();
}

// Presses Accept on a form whose data the business class refuses: its
// message is shown, nothing is kept as saved, the form stays open with the
// focus on the box at fault.
inline void aceptarRechazado(forms::FormularioEntrada& f, ui::RecordingSink& sink, int p_intCajaErronea) {
    const int cajas = sink.count();
    pulsar(&f, QStringLiteral("Cmd"), 0);
    QVERIFY(sink.count() > cajas);
    QVERIFY(!f.booAceptar);
    QVERIFY(!f.DatosGrabados);
    QVERIFY(f.isVisible());
    QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget() == linea(f.Txt(p_intCajaErronea)),
             qPrintable(sink.summary().mid(cajas).join(u'\n')));
}

// The form's picture at its default size, beside the test program.
inline void captura(QWidget& f, const QString& p_strNombre) {
    const QString ruta = QCoreApplication::applicationDirPath() + u'/' + p_strNombre + QStringLiteral(".png");
    QVERIFY(f.grab().save(ruta));
}

// Runs p_Hacer on the window p_Buscar finds, as soon as there is one: the
// caller is about to start a command that opens it and waits for it.
inline void cuandoAbra(std::function<QWidget*()> p_Buscar, std::function<void(QWidget*)> p_Hacer, int p_intIntentos = 500) {
    QTimer::singleShot(10, [=] {
        QWidget* w = p_Buscar();
        if (w && w->isVisible()) {
            p_Hacer(w);
            // A script that failed leaves no window for its opener to wait on.
            if (w->isVisible()) w->close();
        } else if (p_intIntentos > 0) {
            cuandoAbra(p_Buscar, p_Hacer, p_intIntentos - 1);
        } else {
            QFAIL("the expected window did not open");
        }
    });
}

// The open pick list: the row of the code is clicked, then Accept; an
// empty code closes it with Cancel.
inline void elegirEnLista(const QString& p_strCodigo) {
    cuandoAbra([] { return qobject_cast<screens::F_LISTA*>(QApplication::activeModalWidget()); },
               [p_strCodigo](QWidget* w) {
                   auto* lista = static_cast<screens::F_LISTA*>(w);
                   if (p_strCodigo.isEmpty()) {
                       QTest::mouseClick(lista->cmd(1), Qt::LeftButton);
                       return;
                   }
                   auto* grid = lista->grdLista();
                   for (int r = 0; r < grid->rowCount(); ++r) {
                       if (grid->TextMatrix(r, 0).trimmed() != p_strCodigo) continue;
                       auto* item = grid->item(r, 1);
                       QVERIFY(item);
                       grid->scrollToItem(item);
                       QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
                       break;
                   }
                   QTest::mouseClick(lista->cmd(0), Qt::LeftButton);
               });
}

}  // namespace pruebas
