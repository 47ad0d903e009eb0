// The typed text box: the characters each format lets through, the cut of
// numbers and amounts when the user leaves the field, and its other members.
#include "Pruebas.h"
#include "controls/ctlTextBox.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using controls::ctlTextBox;

namespace {

// Types a text character by character, as the keyboard delivers it.
void teclear(QWidget* w, const QString& texto) {
    // The key code is 0 and only the event's text carries the character, so the box has to filter
    // by text. sendEvent delivers at once and straight to the widget, which needs neither focus
    // nor a visible window.
    for (QChar c : texto) {
        QKeyEvent p(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &p);
        QKeyEvent r(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &r);
    }
}

void salir(ctlTextBox& t) {
    // The focus-out is made by hand, so the box need not have had the focus. The reason matters:
    // Tab counts as leaving, while a window change or a popup does not (see cambioDeVentana).
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(t.Txt(), &e);
}

}  // namespace

// Checks the box from outside, sending events to its inner line edit Txt() and reading back text,
// colours, signals and properties. Qt Test runs a slot ending in _data first and then the slot of
// the same name once for each row. Two stages are kept apart: the filter works as characters come
// in, and the cut of digits and decimals waits until the box is left.
class TstTextBox : public QObject {
    Q_OBJECT
private slots:
    void caracteresTecleados_data() {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("signo");
        QTest::addColumn<bool>("mayusculas");
        QTest::addColumn<bool>("cualquiera");
        QTest::addColumn<QString>("clases");  // letters, digits, spaces as "ADE"
        QTest::addColumn<QString>("otros");
        QTest::addColumn<QString>("prohibidos");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("texto");
        // The minus and the letter are dropped, the comma and the point stay. NUMERO does not
        // check that the text forms a valid number.
        QTest::newRow("numero sin signo") << "NUMERO" << false << false << true << "" << "" << "" << "-12a,5." << "12,5.";
        // With the sign allowed, a minus is accepted in any position, not only at the start.
        QTest::newRow("numero con signo") << "NUMERO" << true << false << true << "" << "" << "" << "1-2" << "1-2";
        QTest::newRow("importe letras") << "IMPORTE" << true << false << true << "" << "" << "" << "añB9" << "9";
        // CODIGO takes digits only: the point and the minus are both dropped.
        QTest::newRow("codigo") << "CODIGO" << false << false << true << "" << "" << "" << "12.3-4" << "1234";
        QTest::newRow("texto mayusculas") << "TEXTO" << false << true << true << "" << "" << "" << "añ b" << "AÑ B";
        // Letters pass in FECHA but stay in lower case, since the capitals option works only with
        // TEXTO.
        QTest::newRow("mayusculas solo en texto") << "FECHA" << false << true << true << "" << "" << "" << "ab/1" << "ab/1";
        // These characters are refused although booCualquierCaracter is true, so that flag does
        // not mean every character.
        QTest::newRow("nunca") << "TEXTO" << false << false << true << "" << "" << "" << "x*#'\"<>[]|çá\u00e9y" << "xy";
        QTest::newRow("clases") << "TEXTO" << false << false << false << "DE" << "" << "" << "a1 2-" << "1 2";
        // Ñ counts as a letter. The hyphen gets in only through strOtrosCaracteres, and the digit
        // belongs to no accepted class.
        QTest::newRow("letras y otros") << "TEXTO" << false << false << false << "A" << "-" << "" << "Ñu-1" << "Ñu-";
        QTest::newRow("sin clases acepta todo") << "TEXTO" << false << false << false << "" << "" << "" << "a1-" << "a1-";
        QTest::newRow("prohibidos") << "TEXTO" << false << false << true << "" << "" << "b" << "abc" << "ac";
        // strProhibidos wins over the format: NUMERO would take the comma.
        QTest::newRow("prohibidos en numero") << "NUMERO" << false << false << true << "" << "" << "," << "1,2" << "12";
    }
    void caracteresTecleados() {
        QFETCH(QString, formato);
        QFETCH(bool, signo);
        QFETCH(bool, mayusculas);
        QFETCH(bool, cualquiera);
        QFETCH(QString, clases);
        QFETCH(QString, otros);
        QFETCH(QString, prohibidos);
        QFETCH(QString, tecleado);
        QFETCH(QString, texto);
        ctlTextBox t;
        // A new box has a maximum length of 0 and would take no typed character. 40 is longer than
        // any row, so only the filter decides here.
        t.setLngMaxLength(40);
        t.setStrFormato(formato);
        t.setBooSigno(signo);
        t.setBooMayusculas(mayusculas);
        t.booCualquierCaracter = cualquiera;
        // The letters A, D and E in the column switch on the three class flags. They count only
        // when booCualquierCaracter is false.
        t.booAlfabeticos = clases.contains(u'A');
        t.booDigitos = clases.contains(u'D');
        t.booEspacios = clases.contains(u'E');
        t.strOtrosCaracteres = otros;
        t.strProhibidos = prohibidos;
        teclear(t.Txt(), tecleado);
        QCOMPARE(t.Txt()->text(), texto);
    }

    void longitudMaxima() {
        ctlTextBox t;
        t.setLngMaxLength(3);
        QTest::keyClicks(t.Txt(), QStringLiteral("abcd"));
        QCOMPARE(t.Text(), QStringLiteral("abc"));
        t.Txt()->selectAll();
        // The selected text does not count towards the maximum, because the new character replaces
        // it. Without that, a full box could not be typed over.
        QTest::keyClicks(t.Txt(), QStringLiteral("z"));
        QCOMPARE(t.Text(), QStringLiteral("z"));
        // Return carries a text of its own, which must not end up in the box.
        QTest::keyClick(t.Txt(), Qt::Key_Return);
        QCOMPARE(t.Text(), QStringLiteral("z"));
        // The default maximum is 0 and lets nothing be typed. It limits input only: setText still
        // fills such a box, as salirDeUnNumero shows.
        ctlTextBox cero;
        QTest::keyClicks(cero.Txt(), QStringLiteral("x"));
        QCOMPARE(cero.Text(), QString());
    }

    // Keys as the X keyboard sends them: Delete carries the text DEL, Ctrl+A
    // the control character 1, AltGr its own modifier. Editing keys edit; a
    // key that types more than one unit passes the filter unit by unit.
    void teclasComoLasEnviaX_data() {
        QTest::addColumn<QString>("previo");
        QTest::addColumn<int>("cursor");  // -1: the whole text selected
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QString>("textoTecla");
        QTest::addColumn<QString>("texto");
        // The columns hold plain ints, so the modifiers are converted here and turned back into
        // Qt::KeyboardModifiers when the event is built.
        const int ctrl = int(Qt::ControlModifier), altgr = int(Qt::GroupSwitchModifier);
        QTest::newRow("suprimir") << "abc" << 1 << int(Qt::Key_Delete) << 0 << "\x7f" << "ac";
        QTest::newRow("suprimir la seleccion") << "abc" << -1 << int(Qt::Key_Delete) << 0 << "\x7f" << "";
        QTest::newRow("suprimir del teclado numerico")
            << "abc" << 0 << int(Qt::Key_Delete) << int(Qt::KeypadModifier) << "\x7f" << "bc";
        // Ctrl+Delete removes up to the start of the next word: from position 0 of "ab cd" it
        // leaves "cd".
        QTest::newRow("ctrl suprimir") << "ab cd" << 0 << int(Qt::Key_Delete) << ctrl << "\x7f" << "cd";
        QTest::newRow("retroceso") << "abc" << 3 << int(Qt::Key_Backspace) << 0 << "\b" << "ab";
        // Only the text is compared: the control character must not be inserted and the content
        // must stay as it was.
        QTest::newRow("ctrl a") << "abc" << 1 << int(Qt::Key_A) << ctrl << "\x01" << "abc";
        // AltGr, or Ctrl+Alt in the next row, must not be taken for a shortcut: the character it
        // gives is typed text and passes to the filter.
        QTest::newRow("arroba con altgr") << "ab" << 2 << int(Qt::Key_At) << altgr << "@" << "ab@";
        QTest::newRow("arroba con ctrl alt") << "ab" << 2 << int(Qt::Key_At) << int(ctrl | Qt::AltModifier) << "@"
                                             << "ab@";
        // AltGr does not open the filter: the euro sign is refused all the same.
        QTest::newRow("euro con altgr") << "ab" << 2 << int(Qt::Key_unknown) << altgr << "\u20ac" << "ab";
        // This character takes two UTF-16 units. Filtered one by one, neither is accepted, so no
        // half of the pair is left behind.
        QTest::newRow("fuera del plano basico") << "ab" << 2 << 0 << 0 << "\U0001F600" << "ab";
        QTest::newRow("varios caracteres") << "" << 0 << 0 << 0 << "a*b\u00e1c" << "abc";
    }
    void teclasComoLasEnviaX() {
        QFETCH(QString, previo);
        QFETCH(int, cursor);
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(QString, textoTecla);
        QFETCH(QString, texto);
        ctlTextBox t;
        t.setLngMaxLength(10);
        t.setText(previo);
        // The cursor is placed after setText, so that the key acts at the position the row gives
        // and not where setText left it.
        if (cursor < 0)
            t.Txt()->selectAll();
        else
            t.Txt()->setCursorPosition(cursor);
        // Built by hand so that key, modifiers and text reach the box exactly as in the row.
        QKeyEvent p(QEvent::KeyPress, tecla, Qt::KeyboardModifiers(modificadores), textoTecla);
        QApplication::sendEvent(t.Txt(), &p);
        QKeyEvent r(QEvent::KeyRelease, tecla, Qt::KeyboardModifiers(modificadores), textoTecla);
        QApplication::sendEvent(t.Txt(), &r);
        QCOMPARE(t.Txt()->text(), texto);
    }

    // Text put in at once (paste, drop, input method) passes the same
    // filter as typed characters, the maximum length included.
    void textoDeUnaVez_data() {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("previo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("texto");
        // The filter runs before the length limit, so refused characters take up no room:
        // 9ABC'*#123456789 becomes 9123456789, and its first five characters are 91234.
        QTest::newRow("pegado en importe") << "IMPORTE" << 5 << "pegar" << "" << "9ABC'*#123456789" << "91234";
        // All of "abc" is selected before pasting, so the three places are free again: "xyz*w"
        // filters to "xyzw" and is cut to "xyz".
        QTest::newRow("pegado sobre la seleccion") << "TEXTO" << 3 << "pegar" << "abc" << "xyz*w" << "xyz";
        QTest::newRow("pegado desde el menu") << "CODIGO" << 4 << "menu" << "" << "1a2b345" << "1234";
        QTest::newRow("soltado") << "TEXTO" << 10 << "soltar" << "" << "a*b\u00e1c" << "abc";
        // Two of the four places are taken, so only "34" of "3456" fits. The drop point is at the
        // left edge, hence "34" before "12".
        QTest::newRow("soltado al maximo") << "CODIGO" << 4 << "soltar" << "12" << "3456" << "3412";
        QTest::newRow("metodo de entrada acentuado") << "TEXTO" << 10 << "metodo" << "" << "\u00e1" << "";
        // Unlike á in the row above, ñ is accepted. With a maximum of 2, "ñab" keeps "ña".
        QTest::newRow("metodo de entrada con enie") << "TEXTO" << 2 << "metodo" << "" << "\u00f1ab" << "\u00f1a";
        // Control characters, which no XML file can carry, never enter.
        QTest::newRow("pegado con caracteres de control") << "TEXTO" << 10 << "pegar"
                                                          << ""
                                                          << "A\u0001B\tC\u001f"
                                                          << "ABC";
        QTest::newRow("soltado con caracteres de control") << "TEXTO" << 10 << "soltar"
                                                           << ""
                                                           << "A\u000bB\u0008C"
                                                           << "ABC";
        QTest::newRow("metodo de entrada con control") << "TEXTO" << 10 << "metodo"
                                                       << ""
                                                       << "A\u0002"
                                                       << "A";
    }
    void textoDeUnaVez() {
        QFETCH(QString, formato);
        QFETCH(int, maximo);
        QFETCH(QString, via);
        QFETCH(QString, previo);
        QFETCH(QString, entrada);
        QFETCH(QString, texto);
        ctlTextBox t;
        t.setLngMaxLength(maximo);
        t.setStrFormato(formato);
        t.setText(previo);
        if (via == u"pegar") {
            // Makes the paste replace the earlier text instead of being added to it.
            t.Txt()->selectAll();
            QGuiApplication::clipboard()->setText(entrada);
            QTest::keyClick(t.Txt(), Qt::Key_V, Qt::ControlModifier);
        } else if (via == u"menu") {
            QGuiApplication::clipboard()->setText(entrada);
            // The box builds its context menu on this event, so the test has to find that menu
            // among the application's top-level widgets.
            QContextMenuEvent m(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
            QApplication::sendEvent(t.Txt(), &m);
            QAction* pegar = nullptr;
            // The text is matched by its beginning because Qt may add the shortcut after it. The
            // match also relies on Qt's own texts being untranslated.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
                    for (QAction* a : menu->actions())
                        if (a->text().startsWith(QStringLiteral("&Paste"))) pegar = a;
            QVERIFY(pegar);
            pegar->trigger();
            // trigger() runs the action but leaves the menu open. Closing it keeps it from being
            // found, or from holding the input, in a later row.
            qobject_cast<QMenu*>(pegar->parent())->close();
        } else if (via == u"soltar") {
            // The events keep only a pointer to this object, so it has to outlive both of them.
            QMimeData datos;
            datos.setText(entrada);
            // A drop is preceded by a drag entering the widget, so both events are sent in that
            // order.
            QDragEnterEvent entrar(QPoint(1, 1), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(t.Txt(), &entrar);
            QDropEvent d(QPointF(1, 1), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(t.Txt(), &d);
        } else {
            QInputMethodEvent im;
            im.setCommitString(entrada);
            QApplication::sendEvent(t.Txt(), &im);
        }
        QCOMPARE(t.Txt()->text(), texto);
        // What came in counts as typed; a text the program puts back does not.
        QCOMPARE(t.booTecleado(), texto != previo);
        t.setText(texto);
        QVERIFY(!t.booTecleado());
    }

    // The box tells a text the program put in from one the user typed or
    // edited since: a key, the Delete key as X sends it, Backspace.
    void textoPuestoOTecleado() {
        ctlTextBox t;
        t.setLngMaxLength(40);
        QVERIFY(!t.booTecleado());
        t.setText(QStringLiteral("Servicio de Gestión"));
        QVERIFY(!t.booTecleado());
        // Reading a property that does not exist would also give false. The check for true further
        // down is the one that proves the property is there.
        QCOMPARE(t.property("booTecleado").toBool(), false);
        teclear(t.Txt(), QStringLiteral("x"));
        QVERIFY(t.booTecleado());
        QCOMPARE(t.property("booTecleado").toBool(), true);
        t.setText(QStringLiteral("Servicio de Gestión"));
        QVERIFY(!t.booTecleado());
        // Puts the cursor before the first letter without selecting, so that Delete removes just
        // the S.
        t.Txt()->home(false);
        QKeyEvent borrar(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(t.Txt(), &borrar);
        QCOMPARE(t.Text(), QStringLiteral("ervicio de Gestión"));
        QVERIFY(t.booTecleado());
        // setText clears the flag, so the Backspace below has to set it again by itself.
        t.setText(QStringLiteral("Servicio"));
        t.Txt()->end(false);
        QTest::keyClick(t.Txt(), Qt::Key_Backspace);
        QCOMPARE(t.Text(), QStringLiteral("Servici"));
        QVERIFY(t.booTecleado());
    }

    void salirDeUnImporte_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("texto");
        // Three decimals are over the limit of 2, so the text is rewritten: decimals are cut, not
        // rounded, and the thousands point goes.
        QTest::newRow("decimales de mas") << "1.234,567" << "1234,56";
        // A text within the limits is left exactly as typed, its thousands point included.
        QTest::newRow("dentro de los limites") << "1.234,56" << "1.234,56";
        // Of the 13 digits, 2 are kept for decimals, which leaves 11 for the whole part. The last
        // 11 of the 15 stay, so the leading 1234 is lost.
        QTest::newRow("quince cifras") << "123456789012345" << "56789012345";
        // When the cut rewrites a text with no whole part, it puts a 0 before the comma. The next
        // row does the same after the minus sign.
        QTest::newRow("solo decimales") << ",567" << "0,56";
        QTest::newRow("negativo solo decimales") << "-,567" << "-0,56";
        QTest::newRow("dos puntos") << "1.234.567" << "1.234.567";
        QTest::newRow("signo en medio") << "12-3" << "12-3";
    }
    void salirDeUnImporte() {
        QFETCH(QString, tecleado);
        QFETCH(QString, texto);
        ctlTextBox t;
        t.setLngMaxLength(30);
        t.setStrFormato(QStringLiteral("IMPORTE"));
        t.setBooSigno(true);
        t.lngNumeroMaximoDigitos = 13;
        t.lngDecimales = 2;
        teclear(t.Txt(), tecleado);
        // Nothing is cut while typing, although the text may already be over the limits.
        QCOMPARE(t.Txt()->text(), tecleado);
        salir(t);
        QCOMPARE(t.Txt()->text(), texto);
    }

    void salirDeUnNumero() {
        // NUMERO drops the decimals on leaving. The text comes from setText, so the cut does not
        // depend on the user having typed.
        for (auto [tecleado, texto] : {std::pair{u"12,5", u"12"}, std::pair{u"12", u"12"}}) {
            ctlTextBox t;
            t.setStrFormato(QStringLiteral("numero"));
            t.lngNumeroMaximoDigitos = 5;
            t.setText(QString::fromUtf16(tecleado));
            salir(t);
            QCOMPARE(t.Text(), QString::fromUtf16(texto));
        }
        ctlTextBox sinLimite;  // the default maximum of 0 cuts nothing
        sinLimite.setStrFormato(QStringLiteral("IMPORTE"));
        sinLimite.setText(QStringLiteral("123456789,123"));
        salir(sinLimite);
        QCOMPARE(sinLimite.Text(), QStringLiteral("123456789,123"));
    }

    void miembros() {
        ctlTextBox t;
        t.setStrFormato(QStringLiteral(" importe  "));
        QCOMPARE(t.strFormato(), QStringLiteral("IMPORTE"));
        // A format the box does not know becomes TEXTO instead of being kept or refused.
        t.setStrFormato(QStringLiteral("MONEDA"));
        QCOMPARE(t.strFormato(), QStringLiteral("TEXTO"));
        t.setStrCodigo(QStringLiteral(" 12a "));
        QCOMPARE(t.strCodigo(), QStringLiteral("12A"));
        // The number comes from the digits the code starts with: "12A" gives 12, and "a1", which
        // starts with a letter, gives 0.
        QCOMPARE(t.lngCodigo(), 12);
        t.setStrCodigo(QStringLiteral("a1"));
        QCOMPARE(t.lngCodigo(), 0);
        // The spy starts here, so the count of 1 belongs to the single setText below, which also
        // trims its text.
        QSignalSpy cambios(&t, &ctlTextBox::Change);
        t.setText(QStringLiteral("  hola "));
        QCOMPARE(t.Txt()->text(), QStringLiteral("hola"));
        QCOMPARE(cambios.count(), 1);
        QCOMPARE(t.property("Text").toString(), QStringLiteral("hola"));
        t.setStrFormato(QStringLiteral("TEXTO"));
        // With this flag off, the accepted characters are made up from the classes and
        // strOtrosCaracteres.
        t.booCualquierCaracter = false;
        t.booDigitos = true;
        t.booEspacios = true;
        t.strOtrosCaracteres = QStringLiteral("-");
        QCOMPARE(t.strCaracteresAceptados(), QStringLiteral("0123456789 -"));
        // In NUMERO the class flags no longer count: booEspacios is still true, but the list has
        // no space.
        t.setStrFormato(QStringLiteral("NUMERO"));
        t.setBooSigno(true);
        QCOMPARE(t.strCaracteresAceptados(), QStringLiteral("0123456789,.-"));
    }

    // Another window taking the activation, or a popup taking the focus, and
    // the focus coming back is no leaving of the box: no cut, no LostFocus,
    // the marking and the value it held when the focus came stay. Tab then
    // leaves it, with that value still kept.
    void cambioDeVentana_data() {
        QTest::addColumn<bool>("ventana");  // another window, else a popup menu
        QTest::newRow("otra ventana") << true;
        QTest::newRow("menu emergente") << false;
    }
    void cambioDeVentana() {
        QFETCH(bool, ventana);
        // Declared before the boxes so that it is destroyed after them. The layout makes them its
        // children, and a child destroyed first removes itself from its parent; in the other order
        // the window would delete objects that live on the stack.
        QWidget w;
        auto* capa = new QVBoxLayout(&w);
        ctlTextBox t;
        ctlTextBox siguiente;
        capa->addWidget(&t);
        capa->addWidget(&siguiente);
        t.setLngMaxLength(20);
        t.setStrFormato(QStringLiteral("IMPORTE"));
        t.lngNumeroMaximoDigitos = 5;
        t.lngDecimales = 2;
        t.setText(QStringLiteral("1,5"));
        w.show();
        w.activateWindow();
        // A widget gets the focus only in the active window, so the test waits here before calling
        // setFocus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        t.Txt()->setFocus(Qt::TabFocusReason);
        QVERIFY(t.Txt()->hasFocus());
        QCOMPARE(t.strValorGotFocus, QStringLiteral("1,5"));
        // Gaining the focus selected the whole text, so the first character typed replaces "1,5".
        teclear(t.Txt(), QStringLiteral("1234,567"));
        QSignalSpy salidas(&t, &ctlTextBox::LostFocus);
        QWidget otra;
        QMenu menu;
        menu.addAction(QStringLiteral("x"));
        if (ventana) {
            otra.show();
            otra.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&otra));
        } else {
            menu.popup(w.mapToGlobal(QPoint(5, 5)));
            QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
        }
        QCOMPARE(salidas.count(), 0);
        QCOMPARE(t.Txt()->text(), QStringLiteral("1234,567"));  // not cut
        // The blue background marks the box as focused, and it has to stay while the focus is only
        // lent.
        QCOMPARE(t.Txt()->palette().color(QPalette::Base), QColor(0, 0, 255));
        if (ventana) {
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        } else {
            menu.close();
        }
        QTRY_VERIFY(t.Txt()->hasFocus());
        QCOMPARE(t.strValorGotFocus, QStringLiteral("1,5"));
        QCOMPARE(salidas.count(), 0);
        // The values are read inside the signal, to show what a receiver of LostFocus sees: the
        // text already cut and the earlier value still there. With 5 digits and 2 decimals, three
        // remain for the whole part, so 1234,567 becomes 234,56.
        QString alSalir;
        connect(&t, &ctlTextBox::LostFocus, &t, [&] { alSalir = t.strValorGotFocus + u'|' + t.Text(); });
        QTest::keyClick(t.Txt(), Qt::Key_Tab);
        QVERIFY(siguiente.Txt()->hasFocus());
        QCOMPARE(salidas.count(), 1);
        QCOMPARE(alSalir, QStringLiteral("1,5|234,56"));
        QCOMPARE(t.Txt()->palette().color(QPalette::Base), QColor(255, 255, 255));
    }

    // The focus moved to another control while its window was not active
    // (a program's move sends no focus-out then): the box is left when the
    // window comes back with that control focused, once.
    void focoMovidoEnVentanaInactiva() {
        QWidget w;
        auto* capa = new QVBoxLayout(&w);
        ctlTextBox t;
        QPushButton boton(QStringLiteral("b"));
        ctlTextBox otraCaja;
        capa->addWidget(&t);
        capa->addWidget(&boton);
        capa->addWidget(&otraCaja);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        t.Txt()->setFocus(Qt::TabFocusReason);
        QSignalSpy salidas(&t, &ctlTextBox::LostFocus);
        QWidget otra;
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        // In an inactive window this only records which control will have the focus, so no leaving
        // is reported yet.
        boton.setFocus();
        QCOMPARE(salidas.count(), 0);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(boton.hasFocus());
        // The box learns that it was left only now that its window is active again and the button
        // really has the focus.
        QCOMPARE(salidas.count(), 1);
        QCOMPARE(t.Txt()->palette().color(QPalette::Base), QColor(255, 255, 255));
        // Another box focused by the program while the window is inactive:
        // the first leaves it at once, before the second's marking.
        t.Txt()->setFocus(Qt::TabFocusReason);
        QVERIFY(t.Txt()->hasFocus());
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        // Enfocar marks the second box even though its window is inactive, so the first has to
        // give up its marking at once or both would be blue.
        otraCaja.Enfocar();
        QCOMPARE(salidas.count(), 2);
        QCOMPARE(t.Txt()->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(otraCaja.Txt()->palette().color(QPalette::Base), QColor(0, 0, 255));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(otraCaja.Txt()->hasFocus());
        // Coming back to the window must not report the same leaving a second time.
        QCOMPARE(salidas.count(), 2);
    }

    void focoYColores() {
        QWidget w;
        ctlTextBox t(&w);
        w.show();
        // Being exposed is enough here, since Enfocar does not need the window to be active.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        t.setText(QStringLiteral("abc"));
        t.setLngBackColor(0x00FFFF);
        t.Enfocar();
        QCOMPARE(t.strValorGotFocus, QStringLiteral("abc"));
        QCOMPARE(t.Txt()->selectedText(), QStringLiteral("abc"));
        QCOMPARE(t.Txt()->palette().color(QPalette::Base), QColor(0, 0, 255));
        QCOMPARE(t.Txt()->palette().color(QPalette::Text), QColor(255, 255, 255));
        salir(t);
        // Leaving paints white, not the back colour set before the focus came.
        QCOMPARE(t.Txt()->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(t.Txt()->palette().color(QPalette::Text), QColor(0, 0, 0));
        QVERIFY(!t.Txt()->hasSelectedText());
        // A back colour set while the text is disabled can be read back, but enabling the text
        // returns it to white.
        t.setEnabledTexto(false);
        t.setLngBackColor(0xC0FFFF);
        QCOMPARE(t.lngBackColor(), 0xC0FFFF);
        t.setEnabledTexto(true);
        QCOMPARE(t.lngBackColor(), 0xFFFFFF);
    }
};

REGISTRAR_PRUEBA(TstTextBox)
#include "tst_textbox.moc"
