// The operations by control kind, and the list control's layout: language,
// button slots, the header row and the rows per page.
#include "B_Controles.h"
#include "controls/ctlTextBox.h"
#include "Pruebas.h"
#include "controls/ctrlLista.h"
#include "ui/MessageSink.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace BC = screens::B_Controles;

// QtTest runs each private slot as one test. Every slot builds its own controls, so none depends
// on another having run.
class TstControles : public QObject {
    Q_OBJECT
private slots:
    // Option buttons of one frame: selecting one by its value clears the one
    // selected before, as a click does; "N" clears a button and may leave
    // none selected.
    void opcionesDeUnGrupo() {
        // Messages go to this sink until the slot ends, so the count at the end covers each step.
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        QWidget w;
        QRadioButton* r[3];
        for (int i = 0; i < 3; ++i) {
            // The shared parent makes the three buttons one exclusive group in Qt; they also share
            // a name and differ in their index.
            r[i] = new QRadioButton(&w);
            r[i]->setObjectName(QStringLiteral("opt"));
            r[i]->setProperty("index", i);
        }
        r[0]->setChecked(true);
        // Reads the group in index order, one letter for each button: NSN means that only the
        // second is selected.
        auto valores = [&] {
            QString t;
            for (QRadioButton* b : r) t += BC::strRecuperarValor(b, QStringLiteral("OPTION"));
            return t;
        };
        BC::AsignarValorControl(r[1], QStringLiteral("OPTION"), QStringLiteral("S"));
        QCOMPARE(valores(), QStringLiteral("NSN"));
        // An empty value selects, just as S does.
        BC::AsignarValorControl(r[2], QStringLiteral("OPTION"), QString());
        QCOMPARE(valores(), QStringLiteral("NNS"));
        // Qt ignores setChecked(false) on the selected button of an exclusive group, so reaching
        // NNN takes more than that call. The click further down shows that the group is exclusive
        // again.
        BC::AsignarValorControl(r[2], QStringLiteral("OPTION"), QStringLiteral("n"));
        QCOMPARE(valores(), QStringLiteral("NNN"));
        // The kind is taken in small letters too, and the value without its blanks and in either
        // case.
        BC::AsignarValorControl(r[0], QStringLiteral("option"), QStringLiteral(" s "));
        QCOMPARE(valores(), QStringLiteral("SNN"));
        // Still one group for the user's clicks afterwards.
        r[2]->click();
        QCOMPARE(valores(), QStringLiteral("NNS"));
        QCOMPARE(sink.count(), 0);
    }

    void porTipo() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        QWidget w;
        auto* cbo = new QComboBox(&w);
        cbo->setObjectName(QStringLiteral("cbo"));
        // The number is the item's data, and it is this, not the text, that is read and assigned
        // as the combo's value.
        cbo->addItem(QStringLiteral("a"), 5);
        cbo->addItem(QStringLiteral("b"), 7);
        auto* r0 = new QRadioButton(&w);
        r0->setObjectName(QStringLiteral("opt"));
        r0->setProperty("index", 0);
        auto* chk = new QCheckBox(&w);
        chk->setObjectName(QStringLiteral("chk"));
        // Allows the half-checked state that is read further down.
        chk->setTristate(true);
        auto* marco = new QGroupBox(&w);
        marco->setObjectName(QStringLiteral("fra"));
        auto* menu = new QAction(&w);
        menu->setObjectName(QStringLiteral("mnuArchivo"));

        QObject* c = nullptr;
        // The name is matched in any case. No button has index 1, and -1 does not find the one
        // with index 0; the two misses leave one message each.
        QVERIFY(BC::booAsignarControl(&w, QStringLiteral("OPT"), 0, QStringLiteral("OPTION"), c));
        QCOMPARE(c, static_cast<QObject*>(r0));
        QVERIFY(!BC::booAsignarControl(&w, QStringLiteral("opt"), 1, QStringLiteral("OPTION"), c));
        QVERIFY(!BC::booAsignarControl(&w, QStringLiteral("opt"), -1, QStringLiteral("OPTION"), c));
        QCOMPARE(sink.count(), 2);
        QCOMPARE(*sink.last().title, QStringLiteral("Asignar control"));
        // For the kind FORM the window itself is returned, whatever the name. This holds for
        // capitals only: with form in small letters the call fails.
        QVERIFY(BC::booAsignarControl(&w, QStringLiteral("cualquiera"), -1, QStringLiteral("FORM"), c));
        QCOMPARE(c, static_cast<QObject*>(&w));
        QVERIFY(!BC::booAsignarControl(&w, QStringLiteral("nada"), -1, QStringLiteral("form"), c));
        sink.clear();

        QCOMPARE(BC::strRecuperarValor(cbo, QStringLiteral("COMBO")), QStringLiteral("5"));
        // No item carries these values: an empty one, one that is not a number and an unknown
        // number all end on the first item.
        for (const char16_t* v : {u"", u"x", u"9"}) {
            BC::AsignarValorControl(cbo, QStringLiteral("combo"), QString::fromUtf16(v));
            QCOMPARE(cbo->currentIndex(), 0);
        }
        BC::AsignarValorControl(cbo, QStringLiteral(" COMBO "), QStringLiteral(" 7 "));
        QCOMPARE(BC::strRecuperarValor(cbo, QStringLiteral("COMBO")), QStringLiteral("7"));
        // With nothing selected the combo reads as an empty string, not as 0.
        cbo->setCurrentIndex(-1);
        QCOMPARE(BC::strRecuperarValor(cbo, QStringLiteral("COMBO")), QString());

        BC::AsignarValorControl(r0, QStringLiteral("OPTION"), QString());
        QVERIFY(r0->isChecked());
        BC::AsignarValorControl(r0, QStringLiteral("OPTION"), QStringLiteral("n"));
        QVERIFY(!r0->isChecked());
        QCOMPARE(BC::strRecuperarValor(r0, QStringLiteral("OPTION")), QStringLiteral("N"));
        // Only a full check reads as S; half-checked counts as N.
        chk->setCheckState(Qt::PartiallyChecked);
        QCOMPARE(BC::strRecuperarValor(chk, QStringLiteral("CHECK")), QStringLiteral("N"));
        BC::AsignarValorControl(chk, QStringLiteral("CHECK"), QStringLiteral(" s"));
        QCOMPARE(BC::strRecuperarValor(chk, QStringLiteral("CHECK")), QStringLiteral("S"));
        QCOMPARE(sink.count(), 0);

        // The caption goes where each kind keeps it: the title of a group box, the text of an
        // action, the title of a window.
        BC::AsignarDescripcion(marco, QStringLiteral("FRAME"), QStringLiteral("Datos"));
        QCOMPARE(marco->title(), QStringLiteral("Datos"));
        BC::AsignarDescripcion(menu, QStringLiteral("menu"), QStringLiteral("&Archivo"));
        QCOMPARE(menu->text(), QStringLiteral("&Archivo"));
        BC::AsignarDescripcion(&w, QStringLiteral("FORM"), QStringLiteral("Título"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Título"));
        QCOMPARE(sink.count(), 0);

        // A kind without a value reads as empty and reports. The message quotes the kind as it was
        // passed, which is why Menu below keeps its small letters.
        QCOMPARE(BC::strRecuperarValor(marco, QStringLiteral("FRAME")), QString());
        QCOMPARE(sink.last().text, QStringLiteral("Tipo de control no tratable: 'FRAME'"));
        QCOMPARE(*sink.last().title, QStringLiteral("Recuperar Valor"));
        BC::AsignarValorControl(menu, QStringLiteral("Menu"), QStringLiteral("x"));
        QCOMPARE(sink.last().text, QStringLiteral("Tipo de control no tratable: 'Menu'"));
        QCOMPARE(*sink.last().title, QStringLiteral("Asignar Valor"));
        BC::AsignarDescripcion(chk, QStringLiteral("RARO"), QStringLiteral("x"));
        QCOMPARE(sink.last().text, QStringLiteral("No se encuentra el tipo de control 'RARO' del control 'chk'"));
        QCOMPARE(*sink.last().title, QStringLiteral("Asignar Descripcion"));
        // A window has no tooltip: the initialise step reports it.
        sink.clear();
        BC::InicializarControl(&w, QStringLiteral("FORM"), QString(), QString(), true, false, 0, QStringLiteral("t"), 0, 0,
                               true, false, false, false, QString(), QString());
        QCOMPARE(sink.count(), 1);
        QCOMPARE(*sink.last().title, QStringLiteral("Inicializar Control"));
        // A kind in lower case is initialised with its tooltip only.
        BC::InicializarControl(chk, QStringLiteral("custom_textbox"), QString(), QString(), true, false, 0,
                               QStringLiteral("ayuda"), 0, 0, true, false, false, false, QString(), QString());
        QCOMPARE(chk->toolTip(), QStringLiteral("ayuda"));
        QCOMPARE(sink.count(), 1);
    }

    // A value the program put in a control comes back as put; only text the
    // user typed into a text box since counts as typed. Lists, labels and
    // buttons take no typing.
    void valorPuestoOTecleado() {
        QWidget w;
        auto* txt = new QLineEdit(&w);
        auto* caja = new controls::ctlTextBox(&w);
        caja->setLngMaxLength(40);
        auto* lbl = new QLabel(&w);
        auto* cbo = new QComboBox(&w);
        cbo->addItem(QStringLiteral("Álava"), 1);
        auto* chk = new QCheckBox(&w);
        struct Caso {
            QObject* control;
            const char* tipo;
        };
        // The same box is tried under two kinds. Gestión matches no item of the combo and is
        // neither S nor N for the check box, but an assignment must not count as typing there
        // either.
        for (const Caso& c : {Caso{txt, "TEXTBOX"}, Caso{caja, "CUSTOM_TEXTBOX"}, Caso{caja, "custom_sino"},
                              Caso{lbl, "LABEL"}, Caso{cbo, "COMBO"}, Caso{chk, "CHECK"}}) {
            const QString tipo = QString::fromLatin1(c.tipo);
            BC::AsignarValorControl(c.control, tipo, QStringLiteral("Gestión"));
            QVERIFY2(!BC::booValorTecleado(c.control, tipo), c.tipo);
        }
        QTest::keyClicks(txt, QStringLiteral("x"));
        QVERIFY(BC::booValorTecleado(txt, QStringLiteral("TEXTBOX")));
        // The keys go to the inner edit line, while the question is asked of the whole control.
        QTest::keyClicks(caja->Txt(), QStringLiteral("x"));
        QVERIFY(BC::booValorTecleado(caja, QStringLiteral(" CUSTOM_TEXTBOX ")));
        // Assigning again makes the value the program's once more, so the x typed before no longer
        // counts.
        BC::AsignarValorControl(txt, QStringLiteral("TEXTBOX"), QStringLiteral("Gestión"));
        QVERIFY(!BC::booValorTecleado(txt, QStringLiteral("TEXTBOX")));
    }

    void disposicionDeLaLista() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        controls::ctrlLista l;
        auto left = [](QWidget* w) { return screens::pixelesATwips(w->x()); };
        // The values that start with C, in either case, give the Spanish caption; the others
        // tried, the unknown X among them, give the Basque one.
        for (auto [valor, texto] : {std::pair{u"e", u"Erregistro kop.:"}, std::pair{u"CAS", u"Núm. Registros:"},
                                    std::pair{u"EUS", u"Erregistro kop.:"}, std::pair{u"X", u"Erregistro kop.:"},
                                    std::pair{u"c", u"Núm. Registros:"}}) {
            l.Idioma(QString::fromUtf16(valor));
            QCOMPARE(l.lblNReg(0)->text(), QString::fromUtf16(texto));
        }
        // The language is handed back as it was set, not in a normal form.
        QCOMPARE(l.Idioma(), QStringLiteral("c"));
        const int buscar = left(l.cmdBuscar()), orden = left(l.cmdOrden()), imprimir = left(l.cmdImprimirLista());
        QVERIFY(buscar < orden && orden < imprimir);
        // The buttons close up to the right: with the order button hidden the search button takes
        // its place, and with the print button hidden too it moves on to that one's. Showing both
        // again restores the first positions.
        l.VisibleOrdenar(false);
        QCOMPARE(left(l.cmdBuscar()), orden);
        QCOMPARE(left(l.cmdImprimirLista()), imprimir);
        l.VisibleImprimir(false);
        QCOMPARE(left(l.cmdBuscar()), imprimir);
        l.VisibleOrdenar(true);
        l.VisibleImprimir(true);
        QCOMPARE(left(l.cmdBuscar()), buscar);
        QCOMPARE(left(l.cmdOrden()), orden);

        // Hiding the header row moves the list up and shrinks the control.
        const int alto = screens::pixelesATwips(l.height());
        // Height and list position are taken while the whole header is shown; the checks below are
        // relative to them.
        const int arriba = screens::pixelesATwips(l.lsvLista()->y());
        l.VisibleBuscar(false);
        l.VisibleOrdenar(false);
        l.VisibleImprimir(false);
        QCOMPARE(screens::pixelesATwips(l.lsvLista()->y()), arriba);  // the counter still shows
        l.VisibleNReg(false);
        // The list goes up and the control shrinks by the same 315 twips. The margin of 15 is one
        // pixel at 96 dots an inch, for the rounding to whole pixels.
        QVERIFY(std::abs(screens::pixelesATwips(l.lsvLista()->y()) - (arriba - 315)) <= 15);
        QVERIFY(std::abs(screens::pixelesATwips(l.height()) - (alto - 315)) <= 15);
        l.VisibleNReg(false);  // already hidden: nothing more
        QVERIFY(std::abs(screens::pixelesATwips(l.height()) - (alto - 315)) <= 15);
        l.VisibleBuscar(true);
        // Showing the search button does not simply undo the shrinking: from alto - 315 the
        // control grows by 415 and ends at alto + 100.
        QVERIFY(std::abs(screens::pixelesATwips(l.height()) - (alto + 100)) <= 15);

        // A new control, untouched by the changes above. VisibleBuscar is not set on it, and so it
        // is missing from what it writes.
        controls::ctrlLista p;
        p.ReadProperties({{QStringLiteral("HeightLista"), 4215}});
        // A list height of 4215 gives 18 rows; setting 18 directly keeps that figure, and it is
        // then written out.
        QCOMPARE(p.lngFilasPorPagina(), 18);
        p.FilasPagina(18);
        QCOMPARE(p.lngFilasPorPagina(), 18);
        QCOMPARE(p.WriteProperties().value(QStringLiteral("FilasPagina")).toInt(), 18);
        QVERIFY(!p.WriteProperties().contains(QStringLiteral("VisibleBuscar")));
        QCOMPARE(sink.count(), 0);
    }
};

// The class is declared in a .cpp with Q_OBJECT, so the moc output has to be included below, or
// its meta-object would have no definition.
REGISTRAR_PRUEBA(TstControles)
#include "tst_controles.moc"
