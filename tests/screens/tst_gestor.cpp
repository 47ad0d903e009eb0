// The screen manager: loading its tables, the transfers between business
// objects and a window, captions by language and the control operations.
#include "Fixture.h"
#include "Pruebas.h"
#include "clsGestorPantallas.h"
#include "controls/ctlTextBox.h"
#include "ui/MessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "B_Controles.h"
#include "F_LISTA.h"
#include <QPushButton>
#include <QRadioButton>

using screens::clsGestorPantallas;

namespace {

// A storage stand-in that answers each table with fixed rows (by position).
class AlmacenFijo : public storage::RecuperadorDatos {
public:
    // Rows by table name. A table that a test leaves out is answered with no rows, not with a
    // failure.
    std::map<QString, std::vector<QStringList>> tablas;
    // Counts the reads, which shows how far a load went before it stopped.
    int lecturas = 0;
    // Uses two of its five arguments: the first item of the second one names the table, and the
    // last one receives the rows.
    bool booRecuperarDatos(vb::CollectionRef&, vb::CollectionRef& t, vb::CollectionRef&, vb::CollectionRef&,
                           vb::CollectionRef& d) override {
        ++lecturas;
        for (const QStringList& fila : tablas[t->Text(1)]) {
            auto c = vb::Collection::create();
            // Added without a key, so the loader has to find these values by position.
            for (const QString& v : fila) c->Add(vb::Variant(v));
            d->Add(vb::Variant(c));
        }
        // Reading succeeds even for an unknown table, so a load that fails in these tests was
        // refused because of its rows.
        return true;
    }
};

// A format row of 17 columns in the order the table read has them: name first, generic type
// second, the rest empty.
QStringList formato(const QString& nombre, const QString& generico) {
    QStringList f(17);
    f[0] = nombre;
    f[1] = generico;
    return f;
}

// The window of screen F_PRUEBA.
struct Ventana {
    // Parent of the controls below and owner of them, so the raw pointers are good for as long as
    // the Ventana lives.
    QWidget w;
    controls::ctlTextBox* txt[3];
    QCheckBox* chk;
    QComboBox* cbo;
    QLineEdit* codigo;
    QLabel* lblNombre;
    Ventana() {
        w.setObjectName(QStringLiteral("F_PRUEBA"));
        for (int i = 0; i < 3; ++i) {
            txt[i] = new controls::ctlTextBox(&w);
            // The three boxes share one name and differ in their "index" property, 0 to 2, so a
            // binding needs both to find its box.
            txt[i]->setObjectName(QStringLiteral("Txt"));
            txt[i]->setProperty("index", i);
        }
        chk = new QCheckBox(&w);
        chk->setObjectName(QStringLiteral("chkActivo"));
        cbo = new QComboBox(&w);
        cbo->setObjectName(QStringLiteral("cboProvincia"));
        // Each item carries its province code as data. The codes do not follow the item order, so
        // a position taken for a code would show up.
        cbo->addItem(QStringLiteral("Bizkaia"), 48);
        cbo->addItem(QStringLiteral("Araba"), 1);
        cbo->addItem(QStringLiteral("Gipuzkoa"), 20);
        // Adding the first item to an empty combo selects it. Clearing the selection makes sure
        // that a later one comes from the transfer.
        cbo->setCurrentIndex(-1);
        codigo = new QLineEdit(&w);
        codigo->setObjectName(QStringLiteral("txtCodigo"));
        lblNombre = new QLabel(&w);
        lblNombre->setObjectName(QStringLiteral("lblNombre"));
    }
};

}  // namespace

class TstGestor : public QObject {
    Q_OBJECT
private slots:
    // Loads from the fixture database, then checks lookups by name, which ignore case and outer
    // spaces, and finally loads again into the same manager.
    void cargaDesdeLaBaseDeDatos() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        pruebas::Fixture fx;
        clsGestorPantallas g;
        QVERIFY(g.booCargarGestorPantallas(fx.almacen));
        QVERIFY(g.Interfaces()->Contains(QStringLiteral("F_PRUEBA")));
        QCOMPARE(g.interfaz(QStringLiteral("f_prueba"))->Controles->Count(), 6);
        QCOMPARE(g.definicion(QStringLiteral("F_PRUEBA"))->Controles->Count(), 5);
        QVERIFY(g.booExisteFormato(QStringLiteral("  importe ")));
        // A blank format name counts as existing, so a control without a format is not an error.
        QVERIFY(g.booExisteFormato(QStringLiteral("   ")));
        QVERIFY(!g.booExisteFormato(QStringLiteral("NINGUNO")));
        // The key is object and property, each trimmed and in capitals, joined by an underscore.
        QCOMPARE(g.strClaveCampoInterfaz(QStringLiteral(" prueba "), QStringLiteral("nombre ")), QStringLiteral("PRUEBA_NOMBRE"));
        QCOMPARE(sink.count(), 0);
        // A second load gives the same content.
        QVERIFY(g.booCargarGestorPantallas(fx.almacen));
        // Compared with the distinct screens in the table: rows of one screen share an interface,
        // and a reload must not add to the earlier content.
        QCOMPARE(g.Interfaces()->Count(), fx.db->openRecordset(QStringLiteral("SELECT COUNT(DISTINCT PANTALLA) FROM INTERFACES_PAN")).value(0).toLong());
        QCOMPARE(g.Formatos()->Count(), fx.db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM INTERFACES_PAN_FORMATOS")).value(0).toLong());
    }

    // Each block uses its own store and manager but shares the sink, so the sink is cleared
    // between blocks that count messages.
    void cargaCasosLimite() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        {
            AlmacenFijo vacio;
            clsGestorPantallas g;
            QVERIFY(g.booCargarGestorPantallas(vacio));
            // One read for each of the three tables, even when they are empty.
            QCOMPARE(vacio.lecturas, 3);
            QVERIFY(g.Interfaces()->isEmpty() && g.Definiciones()->isEmpty() && g.Formatos()->isEmpty());
        }
        {
            AlmacenFijo a;
            // "cod" and "COD" are the same key, so the second row is a duplicate and the load
            // fails.
            a.tablas[QStringLiteral("INTERFACES_PAN_FORMATOS")] = {formato(QStringLiteral("cod"), QStringLiteral("CODIGO")),
                                                                   formato(QStringLiteral("COD"), QStringLiteral("CODIGO"))};
            a.tablas[QStringLiteral("INTERFACES_PAN")] = {{QStringLiteral("P"), QStringLiteral("O"), QStringLiteral("A"),
                                                           QStringLiteral("c"), QStringLiteral("-1"), QStringLiteral("TEXTBOX"),
                                                           QString(), QString()}};
            clsGestorPantallas g;
            QVERIFY(!g.booCargarGestorPantallas(a));
            // Formats are read first and their failure ends the load, so the valid binding row is
            // never asked for.
            QCOMPARE(a.lecturas, 1);
            QVERIFY(g.Interfaces()->isEmpty());
            QCOMPARE(*sink.last().title, QStringLiteral("Cargar Formatos"));
        }
        sink.clear();
        {
            AlmacenFijo a;
            // Builds a binding row of eight columns: screen, object, property, control name,
            // index, control type, format, and a last one left empty. The index -1 is the one that
            // shows up in the message as "c(-1)".
            auto b = [](const char16_t* p, const char16_t* prop, const char16_t* fto) {
                return QStringList{QString::fromUtf16(p), QStringLiteral("OBJ"), QString::fromUtf16(prop), QStringLiteral("c"),
                                   QStringLiteral("-1"), QStringLiteral("TEXTBOX"), QString::fromUtf16(fto), QString()};
            };
            // The first two rows name a missing format, the third has none, and the last has a
            // blank screen name, which is accepted as a screen of its own.
            a.tablas[QStringLiteral("INTERFACES_PAN")] = {b(u"P1", u"A", u"FALTA"), b(u"P1", u"B", u"FALTA"),
                                                          b(u"P2", u"A", u""), b(u"", u"A", u"")};
            clsGestorPantallas g;
            QVERIFY(g.booCargarGestorPantallas(a));
            // A missing format warns once per binding and binds anyway.
            QCOMPARE(sink.count(), 2);
            QCOMPARE(sink.last().text, QStringLiteral("Error en el control 'c(-1) de la pantalla 'P1: Su formato 'FALTA' no está "
                                                      "definido en la tabla INTERFACES_PAN_FORMATOS."));
            QCOMPARE(g.interfaz(QStringLiteral("P1"))->Controles->Count(), 2);
            QCOMPARE(g.Interfaces()->Count(), 3);
            // Positions start at 1 and follow the order of the rows, so the blank screen is the
            // third.
            QCOMPARE(g.Interfaces()->KeyAt(3), QString());

            // Trimmed and in capitals, "a " repeats property A of the blank screen. Unlike a
            // missing format, a repeated binding makes the load fail.
            a.tablas[QStringLiteral("INTERFACES_PAN")].push_back(b(u"", u"a ", u""));
            QVERIFY(!g.booCargarGestorPantallas(a));
            QCOMPARE(*sink.last().title, QStringLiteral("Cargar Interfaces"));
            QVERIFY(g.Definiciones()->isEmpty());
        }
        sink.clear();
        {
            // Two groups whose screen keys differ only in case: the second is
            // refused with one box and the load stops there.
            AlmacenFijo a;
            auto b = [](const char16_t* p, const char16_t* prop) {
                return QStringList{QString::fromUtf16(p), QStringLiteral("OBJ"), QString::fromUtf16(prop), QStringLiteral("c"),
                                   QStringLiteral("-1"), QStringLiteral("TEXTBOX"), QString(), QString()};
            };
            // P1 and p1 differ as row groups but clash as keys. P2 comes after the clash and would
            // load by itself, so its absence shows that the load stopped.
            a.tablas[QStringLiteral("INTERFACES_PAN")] = {b(u"P1", u"A"), b(u"p1", u"B"), b(u"P2", u"A")};
            clsGestorPantallas g;
            QVERIFY(!g.booCargarGestorPantallas(a));
            QCOMPARE(sink.count(), 1);
            QCOMPARE(*sink.last().title, QStringLiteral("Agregar elemento"));
            QCOMPARE(g.Interfaces()->Count(), 1);
            QCOMPARE(g.interfaz(QStringLiteral("P1"))->Controles->Count(), 1);
            QVERIFY(g.Definiciones()->isEmpty());
        }
    }

    // Runs one window through a whole cycle: limits and formats set on the controls, an object
    // shown on them, the controls edited, and the values read back into the same object.
    void transferencias() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        pruebas::Fixture fx;
        clsGestorPantallas g;
        QVERIFY(g.booCargarGestorPantallas(fx.almacen));
        Ventana v;
        // Comes before the transfers because it sets up the boxes: maximum lengths, decimals,
        // alignment and tooltips are checked before any value is shown.
        g.InicializarInterfaz(&v.w, fx.objetos, QStringLiteral("F_PRUEBA"), QStringLiteral("C"));
        QCOMPARE(sink.count(), 0);
        QCOMPARE(v.txt[0]->lngMaxLength(), 40);  // TEXTO: the property's length
        QCOMPARE(v.txt[0]->strToolTipText(), QStringLiteral("Nombre"));
        QCOMPARE(v.txt[1]->lngMaxLength(), 21);  // IMPORTE keeps its own
        QCOMPARE(v.txt[1]->lngDecimales, 2);
        QCOMPARE(v.txt[1]->lngNumeroMaximoDigitos, 12);
        QCOMPARE(v.txt[1]->intAlineacion(), qint16(1));
        QCOMPARE(v.txt[1]->strFormato(), QStringLiteral("IMPORTE"));
        QCOMPARE(v.codigo->maxLength(), 5);
        // Masked because a line edit's alignment also holds a vertical flag, which would spoil the
        // comparison.
        QCOMPARE(v.codigo->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        auto obj = vb::Collection::create();
        QVERIFY(fx.objetos.booCrearObjeto(QStringLiteral("PRUEBA"), *obj));
        fx.objetos.AsignarValor(QStringLiteral("PRUEBA"), QStringLiteral("NOMBRE"), QStringLiteral("Ana"), *obj);
        fx.objetos.AsignarValor(QStringLiteral("PRUEBA"), QStringLiteral("IMPORTE"), vb::Currency::parse(QStringLiteral("1234.5")), *obj);
        fx.objetos.AsignarValor(QStringLiteral("PRUEBA"), QStringLiteral("CANTIDAD"), qint32(1234567), *obj);
        fx.objetos.AsignarValor(QStringLiteral("PRUEBA"), QStringLiteral("ACTIVO"), true, *obj);
        fx.objetos.AsignarValor(QStringLiteral("PRUEBA"), QStringLiteral("PROVINCIA"), qint32(20), *obj);
        fx.objetos.AsignarValor(QStringLiteral("PRUEBA"), QStringLiteral("CODIGO"), QStringLiteral("42"), *obj);
        vb::Collection valores;
        // The value set finds an object by its kind. It shares the object with obj, so what
        // booPAN_MEM writes can be read from obj afterwards.
        valores.Add(vb::Variant(obj), QStringLiteral("PRUEBA"));
        // Each value is shown in its control's format: 1234.5 as 1.234,50, code 42 as 00042, and
        // province 20 by selecting the item that carries that data.
        QVERIFY(g.interfaz(QStringLiteral("F_PRUEBA"))->booMEM_PAN(&v.w, valores, fx.objetos, QStringLiteral("C")));
        QCOMPARE(v.txt[0]->Text(), QStringLiteral("Ana"));
        QCOMPARE(v.txt[1]->Text(), QStringLiteral("1.234,50"));
        QCOMPARE(v.txt[2]->Text(), QStringLiteral("1.234.567"));
        QVERIFY(v.chk->isChecked());
        QCOMPARE(v.cbo->currentText(), QStringLiteral("Gipuzkoa"));
        QCOMPARE(v.codigo->text(), QStringLiteral("00042"));

        // Back: a text the program put in the box as it was put, typed text
        // in host characters, thousands points of a whole number, a code.
        v.txt[0]->setText(QStringLiteral("josé \"pepe\""));
        v.chk->setChecked(false);
        // Item 1 is Araba, whose data is also 1. The object must receive the data, not the
        // caption.
        v.cbo->setCurrentIndex(1);
        QVERIFY(g.interfaz(QStringLiteral("F_PRUEBA"))->booPAN_MEM(&v.w, valores, fx.objetos, QStringLiteral("C")));
        QCOMPARE(obj->Item(QStringLiteral("NOMBRE")).asString(), QStringLiteral("josé \"pepe\""));
        // Moves the cursor to the end without selecting, so the typed characters are added and the
        // text already there stays.
        v.txt[0]->Txt()->end(false);
        // Sent as key events because typing goes through the box's own handling, which setText
        // passes by: typed letters turn into capitals, and the text then counts as typed when it
        // is read back.
        for (const QChar c : QStringLiteral(" Peña {2}"))
            QTest::sendKeyEvent(QTest::Click, v.txt[0]->Txt(), c == u'ñ' ? Qt::Key_Ntilde : Qt::Key(c.toUpper().unicode()),
                                QString(c), Qt::NoModifier);
        QCOMPARE(v.txt[0]->Text(), QStringLiteral("josé \"pepe\" PEÑA {2}"));  // a box in capitals
        QVERIFY(g.interfaz(QStringLiteral("F_PRUEBA"))->booPAN_MEM(&v.w, valores, fx.objetos, QStringLiteral("C")));
        // Once something is typed, the whole text is converted, including the part set by the
        // program. The é becomes E, quotes and braces become spaces, ordinary small letters stay,
        // and the space left by the closing brace is trimmed off.
        QCOMPARE(obj->Item(QStringLiteral("NOMBRE")).asString(), QStringLiteral("josE  pepe  PEÑA  2"));
        QCOMPARE(obj->Item(QStringLiteral("CANTIDAD")).asLong(), 1234567);
        QCOMPARE(obj->Item(QStringLiteral("IMPORTE")).asCurrency(), vb::Currency::parse(QStringLiteral("1234.5")));
        QCOMPARE(obj->Item(QStringLiteral("ACTIVO")).asBoolean(), false);
        QCOMPARE(obj->Item(QStringLiteral("PROVINCIA")).asLong(), 1);
        // The object started with 42 and now holds the padded text, since a code is read back as
        // the screen shows it.
        QCOMPARE(obj->Item(QStringLiteral("CODIGO")).asString(), QStringLiteral("00042"));
        QCOMPARE(sink.count(), 0);

        // A grid row: tab-separated, an empty first value keeps its column.
        auto fila = vb::Collection::create();
        fx.objetos.booCrearObjeto(QStringLiteral("FILA"), *fila);
        fx.objetos.AsignarValor(QStringLiteral("FILA"), QStringLiteral("NOMBRE"), QStringLiteral("Luis"), *fila);
        vb::Collection vf;
        vf.Add(vb::Variant(fila), QStringLiteral("FILA"));
        // Three columns of which only the middle one has a value, hence a tab on either side of
        // the name. Dropping an empty first value would shift the name into the wrong column.
        QCOMPARE(g.interfaz(QStringLiteral("FILA"))->strMEM_GRID(vf, fx.objetos, &g, QStringLiteral("C")),
                 QStringLiteral("\tLuis\t"));
        vb::Collection lista;
        // Adds one item per column, empty ones included, so the list keeps the same three places.
        g.interfaz(QStringLiteral("FILA"))->MEM_LIST(vf, fx.objetos, &g, QStringLiteral("C"), &lista);
        QCOMPARE(lista.Count(), 3);
        // A null list is accepted and raises no message.
        g.interfaz(QStringLiteral("FILA"))->MEM_LIST(vf, fx.objetos, &g, QStringLiteral("C"), nullptr);
        QCOMPARE(sink.count(), 0);
    }

    // A transfer that fails in one place returns False but still handles the controls it can
    // reach.
    void transferenciaConFallos() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        pruebas::Fixture fx;
        clsGestorPantallas g;
        QVERIFY(g.booCargarGestorPantallas(fx.almacen));
        Ventana v;
        // F_DEC binds a text box that the window lacks: reported, the others done.
        QVERIFY(!g.interfaz(QStringLiteral("F_DEC"))->booPAN_INI(&v.w, fx.objetos, QStringLiteral("C")));
        QCOMPARE(sink.count(), 1);
        QCOMPARE(*sink.last().title, QStringLiteral("Asignar control"));
        // The format has no length of its own, so the limit comes from the property: 10 digits,
        // and room for 11 characters.
        QCOMPARE(v.txt[0]->lngMaxLength(), 11);  // NUMERO, length 0, 2 decimals, property length 10
        QCOMPARE(v.txt[0]->lngNumeroMaximoDigitos, 10);
        QCOMPARE(v.txt[1]->lngMaxLength(), 21);

        // An object kind absent from the value set: False, its control untouched.
        sink.clear();
        // Holds no PRUEBA object, so the bindings of F_PRUEBA have nothing to read from.
        vb::Collection vacio;
        // A known text, so that a box emptied by the failed transfer would be noticed.
        v.txt[0]->setText(QStringLiteral("sin cambio"));
        QVERIFY(!g.interfaz(QStringLiteral("F_PRUEBA"))->booMEM_PAN(&v.w, vacio, fx.objetos, QStringLiteral("C")));
        QCOMPARE(v.txt[0]->Text(), QStringLiteral("sin cambio"));
        QCOMPARE(*sink.last().title, QStringLiteral("Transferencia"));
    }

    // Sets the captions in Basque and then in Spanish on the same window, so the second pass also
    // shows that captions are replaced.
    void captionsPorIdioma() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        pruebas::Fixture fx;
        clsGestorPantallas g;
        QVERIFY(g.booCargarGestorPantallas(fx.almacen));
        Ventana v;
        auto def = g.definicion(QStringLiteral("F_PRUEBA"));
        def->booInicializarPantalla(&v.w, QStringLiteral("E"), false);
        QCOMPARE(v.w.windowTitle(), QStringLiteral("Proba fitxa"));
        QCOMPARE(v.chk->text(), QStringLiteral("Aktiboa"));
        QCOMPARE(v.lblNombre->text(), QStringLiteral("Izena"));
        QCOMPARE(sink.count(), 1);  // lblFalta is not on the window
        QCOMPARE(*sink.last().title, QStringLiteral("Asignar control"));
        // The language code is case-sensitive: a small "e" is not Basque and falls back to
        // Spanish.
        def->booInicializarPantalla(&v.w, QStringLiteral("e"), false);
        QCOMPARE(v.w.windowTitle(), QStringLiteral("Ficha de prueba"));
        QCOMPARE(v.lblNombre->text(), QStringLiteral("Nombre"));
        QCOMPARE(v.txt[0]->Text(), QString());  // a typed box takes no caption
    }

    // Works on controls by object and property, going through the binding of the screen, so the
    // test never names a control to the manager.
    void operacionesDeControl() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        pruebas::Fixture fx;
        clsGestorPantallas g;
        QVERIFY(g.booCargarGestorPantallas(fx.almacen));
        Ventana v;
        const QString P = QStringLiteral("PRUEBA"), F = QStringLiteral("F_PRUEBA");
        // Disabling a typed box also changes its background and takes it out of the tab order.
        // Habilitar has to undo all three.
        g.DesHabilitar(P, QStringLiteral("NOMBRE"), &v.w, F);
        QVERIFY(!v.txt[0]->Enabled());
        QCOMPARE(v.txt[0]->lngBackColor(), 0xC0FFFF);
        QVERIFY(!v.txt[0]->booTabStop());
        // The extra argument picks another background for the disabled box.
        g.DesHabilitar(P, QStringLiteral("IMPORTE"), &v.w, F, true);
        QCOMPARE(v.txt[1]->lngBackColor(), 0xCCFFCC);
        g.Habilitar(P, QStringLiteral("NOMBRE"), &v.w, F);
        QVERIFY(v.txt[0]->Enabled());
        QCOMPARE(v.txt[0]->lngBackColor(), 0xFFFFFF);
        QVERIFY(v.txt[0]->booTabStop());
        g.DesHabilitar(P, QStringLiteral("CODIGO"), &v.w, F);  // a plain box: disabled, no colour
        QVERIFY(!v.codigo->isEnabled());
        // The box leaves the tab order but keeps click focus, so the policy is not NoFocus.
        QCOMPARE(v.codigo->focusPolicy(), Qt::ClickFocus);

        // The value goes in as it is: " 7 " is neither trimmed nor padded, although a transfer
        // would format this code.
        g.EnviarValor(P, QStringLiteral("CODIGO"), QStringLiteral(" 7 "), &v.w, F);
        QCOMPARE(v.codigo->text(), QStringLiteral(" 7 "));
        g.Vaciar(P, QStringLiteral("CODIGO"), &v.w, F);
        QCOMPARE(v.codigo->text(), QString());
        v.chk->setText(QStringLiteral("Activo"));
        // Emptying a check box must not erase its caption, which is the text a user reads beside
        // it.
        g.Vaciar(P, QStringLiteral("ACTIVO"), &v.w, F);
        QCOMPARE(v.chk->text(), QStringLiteral("Activo"));
        QCOMPARE(sink.count(), 0);

        // The screen name is not among the loaded ones, so the call reports it and does nothing to
        // the window.
        g.Enfocar(P, QStringLiteral("NOMBRE"), &v.w, QStringLiteral("NO_CARGADA"));
        QCOMPARE(sink.count(), 1);
        QCOMPARE(*sink.last().title, QStringLiteral("Obtener Referencia de Control"));
        QObject* c = nullptr;
        // The screen exists but has no binding for this property. That is False with a title of
        // its own, different from the one for an unknown screen.
        QVERIFY(!g.booObtenerReferenciaControl(&v.w, F, P, QStringLiteral("SIN_ENLACE"), c));
        QCOMPARE(*sink.last().title, QStringLiteral("Obtener Control"));
        QVERIFY(g.booObtenerReferenciaControl(&v.w, F, P, QStringLiteral("importe"), c));
        // IMPORTE is bound to index 1, so the right one of the three boxes with the same name must
        // come back.
        QCOMPARE(c, static_cast<QObject*>(v.txt[1]));
    }

    // Drives the modal list four times: accept, cancel, a given width, and an empty list.
    void listaDeDescripciones() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        clsGestorPantallas g;
        auto lista = vb::Collection::create();
        // Entered in neither code nor description order, so both sorts have to move rows.
        for (auto [cod, cas, eus] : {std::tuple{u"20", u"Gipuzkoa", u"Gipuzkoa"}, std::tuple{u"1", u"Álava", u"Araba"},
                                     std::tuple{u"48", u"Bizkaia", u"Bizkaia"}}) {
            auto e = vb::Collection::create();
            e->Add(vb::Variant(QString::fromUtf16(cod)), QStringLiteral("CODIGO"));
            e->Add(vb::Variant(QString::fromUtf16(cas)), QStringLiteral("DES_CAS"));
            e->Add(vb::Variant(QString::fromUtf16(eus)), QStringLiteral("DES_EUS"));
            lista->Add(vb::Variant(e));
        }
        // Accept after sorting by description: the row shown first is Álava.
        QString titulo;
        // The call below blocks until the dialog closes, so the steps are queued first and run
        // inside the dialog's own event loop. They must end by closing it, or the call would not
        // return.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<screens::F_LISTA*>(QApplication::activeModalWidget());
            QVERIFY(d);
            titulo = d->windowTitle();
            QCOMPARE(d->grdLista()->TextMatrix(0, 0), QStringLiteral("1"));  // opens sorted by code
            // Sorting by description has to put Álava before Bizkaia. Compared by bare character
            // codes, Á would come after Z and the accepted row would be another one.
            d->opt(1)->click();
            d->cmd(0)->click();
        });
        // Filled beforehand, so that values left untouched by the dialog would be noticed.
        QString codigo = QStringLiteral("x"), descripcion = QStringLiteral("y");
        QVERIFY(g.booDesplegarListaDescripciones(lista, QStringLiteral("C"), codigo, descripcion));
        QCOMPARE(titulo, QStringLiteral(" Valdriako Zenvora"));
        QCOMPARE(codigo, QStringLiteral("1"));
        QCOMPARE(descripcion, QStringLiteral("Álava"));

        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<screens::F_LISTA*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->opt(0)->text(), QStringLiteral("Ordenatu kodearen arabera"));
            // The options are hidden here but still get their Basque captions, so the text can be
            // checked.
            QVERIFY(d->opt(0)->isHidden());
            d->cmd(1)->click();
        });
        QVERIFY(!g.booDesplegarListaDescripciones(lista, QStringLiteral("E"), codigo, descripcion, QStringLiteral("T"), 0,
                                                  0, false, QStringLiteral("  ")));
        // Cancelling clears both results, which until now held the row accepted in the first run.
        QVERIFY(codigo.isEmpty() && descripcion.isEmpty());

        // A width in twips: the buttons follow the window's right edge.
        int desplazamiento = -1;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<screens::F_LISTA*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->width(), screens::twipsAPixeles(7460));
            // How far the button has moved from its place at 4185 twips.
            desplazamiento = d->cmd(1)->x() - screens::twipsAPixeles(4185);
            d->reject();
        });
        g.booDesplegarListaDescripciones(lista, QStringLiteral("C"), codigo, descripcion, QString(), 7460);
        // The shift equals the gain in width over 5460 twips, which is 2000 twips here. Each
        // figure is turned into pixels before subtracting, because rounding the difference could
        // be one pixel off.
        QCOMPARE(desplazamiento, screens::twipsAPixeles(7460) - screens::twipsAPixeles(5460));

        // An empty list: accept and grid disabled, one blank row.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<screens::F_LISTA*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(!d->cmd(0)->isEnabled());
            QVERIFY(!d->grdLista()->isEnabled());
            // The grid keeps one blank row, so a row count of 1 does not mean that there is an
            // entry to accept.
            QCOMPARE(d->grdLista()->Rows(), 1);
            d->reject();
        });
        QVERIFY(!g.booDesplegarListaDescripciones(vb::Collection::create(), QStringLiteral("C"), codigo, descripcion));
        QCOMPARE(sink.count(), 0);
    }

    // The sort options show their whole captions in both languages
    // ("Ordenatu deskripzioaren arabera"), beside the buttons.
    void listaDeDescripcionesConOpcionesEnteras_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << "C";
        QTest::newRow("euskera") << "E";
    }
    // Opens the list in each language and measures the sort options. The list holds a single entry
    // because only the layout matters.
    void listaDeDescripcionesConOpcionesEnteras() {
        QFETCH(QString, idioma);
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        clsGestorPantallas g;
        auto lista = vb::Collection::create();
        auto e = vb::Collection::create();
        e->Add(vb::Variant(QStringLiteral("CL")), QStringLiteral("CODIGO"));
        e->Add(vb::Variant(QStringLiteral("Calle")), QStringLiteral("DES_CAS"));
        e->Add(vb::Variant(QStringLiteral("Kalea")), QStringLiteral("DES_EUS"));
        lista->Add(vb::Variant(e));
        // Collected inside the dialog and checked after it has closed, so the failure message can
        // list every caption that does not fit.
        QStringList cortados;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<screens::F_LISTA*>(QApplication::activeModalWidget());
            QVERIFY(d);
            for (int i = 0; i < 2; ++i) {
                QRadioButton* o = d->opt(i);
                QStyleOptionButton so;
                // Takes size, font and state from the button, so the style works out the label
                // area of the real control.
                so.initFrom(o);
                so.text = o->text();
                const QRect texto = o->style()->subElementRect(QStyle::SE_RadioButtonContents, &so, o);
                // The contents area leaves out the round indicator, so the text is compared with
                // the room that is really left for it.
                if (o->fontMetrics().horizontalAdvance(o->text()) > texto.width()) cortados << o->text();
                // right() is the last pixel inside the option, so being equal to the button's left
                // edge is already an overlap of one pixel.
                if (o->geometry().right() >= d->cmd(0)->x()) cortados << o->text() + QStringLiteral(" (under the button)");
            }
            d->reject();
        });
        QString codigo, descripcion;
        g.booDesplegarListaDescripciones(lista, idioma, codigo, descripcion);
        // Shows the captions that failed, which tells a cut text from one that runs under the
        // button.
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QStringLiteral(" | "))));
    }
};

REGISTRAR_PRUEBA(TstGestor)
#include "tst_gestor.moc"
