// The payee form typed into and saved on a copy of the user database, and
// read back from it: field checks on leaving a box, the refusal of the
// withholder's own NIF, the takeover of a known person, a refused save.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "forms/F_PERCEPTOR.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace {

const QString kRet = u"A20000002"_s;

vb::CollectionRef retenedor() {
    auto r = vb::Collection::create();
    model::clsRetenedor(shell::gPrograma()).booBAS_MEM(r, kRet);
    return r;
}

// The stored payee rows of the withholder, in COD_PER order: "NIF|value of
// the column asked" (a column of the payee record P or of its person S).
QStringList filas(const QString& columna) {
    vb::Collection f;
    shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(
        u"SELECT P.NIF, "_s + columna +
            u" FROM PERCEPTOR P LEFT JOIN PERSONAS S ON S.NIF = P.NIF WHERE P.NIF_RET = ? ORDER BY P.COD_PER"_s,
        {kRet}, f, false);
    QStringList r;
    for (int i = 1; i <= f.Count(); ++i) r << f.Sub(i)->Text(1) + u'|' + f.Sub(i)->Text(2);
    return r;
}

}  // namespace

class TstPerceptor : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    std::unique_ptr<forms::F_PERCEPTOR> formulario(bool alta, const QString& nif = QString(),
                                                   const QString& idioma = u"C"_s) {
        auto& g = shell::gPrograma();
        auto f = std::make_unique<forms::F_PERCEPTOR>();
        auto r = retenedor();
        auto d = vb::Collection::create();
        model::clsDeclaracion(g).booBAS_MEM(d, r);
        auto per = vb::Collection::create();
        model::clsPerceptor(g).booBAS_MEM(per, r, nif, u"0"_s, 1, true);
        f->strIdioma = idioma;
        f->booAlta = alta;
        f->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
        f->Datos->Add(vb::Variant(d), u"DEC_Q73"_s);
        f->Datos->Add(vb::Variant(per), u"PERCEPTOR"_s);
        return f;
    }

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF) VALUES ('PRESENTADOR', 'B20000001');"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO, TIPO, TIPO_CONTACTO) VALUES ('A20000002', 2011, 'N', 'R');"
            "INSERT INTO PERSONAS (NIF, NOMBRE, PROVINCIA, PROVINCIA_COD) "
            "VALUES ('12345678Z', 'GARCIA LOPEZ JUAN', 'GIPUZKOA', '20');"_s);
    }
    void cleanup() { p.reset(); }

    // Accrual years typed with one or two digits get their century on
    // leaving the box; longer texts stay.
    void ejercicioDevengo_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("una cifra") << u"9"_s << u"2009"_s;
        QTest::newRow("cero") << u"0"_s << u"2000"_s;
        QTest::newRow("hasta 50") << u"10"_s << u"2010"_s;
        QTest::newRow("51") << u"51"_s << u"1951"_s;
        QTest::newRow("99") << u"99"_s << u"1999"_s;
        QTest::newRow("cuatro cifras") << u"2010"_s << u"2010"_s;
    }
    void ejercicioDevengo() {
        QFETCH(QString, tecleado);
        QFETCH(QString, resultado);
        auto f = formulario(true);
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 7, tecleado);
        QCOMPARE(f->Txt(7)->Text(), resultado);
    }

    // An amount typed with more whole digits than its 11 keeps its last 11
    // on leaving the box, and the box shows the amount it keeps as the form
    // shows amounts, with its thousands points.
    void importeDeMasCifras_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("once nueves") << u"99999999999"_s << u"99.999.999.999,00"_s;
        QTest::newRow("doce nueves") << u"999999999999"_s << u"99.999.999.999,00"_s;
        QTest::newRow("doce cifras") << u"123456789012"_s << u"23.456.789.012,00"_s;
        QTest::newRow("doce cifras y decimales") << u"123456789012,345"_s << u"23.456.789.012,34"_s;
    }
    void importeDeMasCifras() {
        QFETCH(QString, tecleado);
        QFETCH(QString, mostrado);
        auto f = formulario(true);
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 8, tecleado);
        QCOMPARE(f->Txt(8)->Text(), mostrado);
    }

    // A new payee: the NIF box has the focus; the withholder's own NIF is
    // refused with its message and an empty box; a valid payee is saved and
    // read back, with a blank mark and COD_REP "0".
    void altaYNifDelRetenedor() {
        auto f = formulario(true);
        pruebas::mostrar(*f);
        QVERIFY(pruebas::linea(f->Txt(0))->hasFocus());
        const int antes = p->sink.count();
        pruebas::teclear(*f, 0, u"a20000002"_s);
        QCOMPARE(p->sink.count(), antes + 1);
        QCOMPARE(p->sink.last().text,
                 model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"CLS"_s, 5, u"C"_s));
        QCOMPARE(f->Txt(0)->Text(), QString());
        QVERIFY(pruebas::linea(f->Txt(0))->hasFocus());

        pruebas::teclear(*f, 0, u"87654321x"_s);
        QCOMPARE(f->Txt(0)->Text(), u"87654321X"_s);
        pruebas::teclear(*f, 1, u"PEREZ PEREZ ANA"_s);
        pruebas::teclear(*f, 4, u"bizk"_s);
        QCOMPARE(f->Txt(4)->Text(), u"BIZKAIA"_s);
        pruebas::teclear(*f, 5, u"A"_s);
        pruebas::teclear(*f, 7, u"11"_s);
        pruebas::teclear(*f, 8, u"1000,50"_s);
        pruebas::teclear(*f, 9, u"150"_s);
        pruebas::teclear(*f, 15, u"63,5"_s);
        const int cajas = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QVERIFY(f->DatosGrabados);
        QVERIFY(!f->isVisible());
        QCOMPARE(filas(u"S.NOMBRE"_s), QStringList{u"87654321X|PEREZ PEREZ ANA"_s});
        QCOMPARE(filas(u"P.EJ_DEVENGO"_s), QStringList{u"87654321X|2011"_s});
        QCOMPARE(filas(u"P.CLAVE_PER"_s), QStringList{u"87654321X|A"_s});
        QCOMPARE(filas(u"P.COD_REP"_s), QStringList{u"87654321X|0"_s});
        QCOMPARE(filas(u"COALESCE(TRIM(P.MARCA), '')"_s), QStringList{u"87654321X|"_s});
        QCOMPARE(filas(u"S.PROVINCIA"_s), QStringList{u"87654321X|BIZKAIA"_s});
        auto per = f->DatosGrabados->Sub(u"PERCEPTOR"_s);
        QCOMPARE(per->Text(u"IMP_PERC_INT"_s).isEmpty(), false);
    }

    // An unknown key opens the key pick list while it is typed; closed
    // without a choice, the focus is back on the key. Leaving the box with
    // the key still unknown empties it and opens the pick list again.
    void claveDesconocida() {
        auto f = formulario(true);
        pruebas::mostrar(*f);
        QLineEdit* l = pruebas::linea(f->Txt(5));
        l->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        pruebas::elegirEnLista(QString());
        QTest::keyClicks(l, u"Z"_s);
        QCoreApplication::processEvents();
        QCOMPARE(f->Txt(5)->Text(), u"Z"_s);
        QVERIFY(l->hasFocus());
        pruebas::elegirEnLista(QString());
        QTest::keyClick(l, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(f->Txt(5)->Text(), QString());
        QVERIFY(l->hasFocus());
    }

    // A NIF of a known person offers the takeover; Yes fills the name and
    // puts the focus on the first empty box.
    // Also when the user switched windows before leaving the box: that is
    // no leaving, and the box still knows it held no NIF when it got the
    // focus (a NIF typed as it is kept, so that its formatting changes nothing).
    void personaExistente_data() {
        QTest::addColumn<QString>("nif");
        QTest::addColumn<bool>("cambioDeVentana");
        QTest::newRow("tecleado y Tab") << u"12345678z"_s << false;
        QTest::newRow("otra ventana antes del Tab") << u"12345678Z"_s << true;
    }
    void personaExistente() {
        QFETCH(QString, nif);
        QFETCH(bool, cambioDeVentana);
        auto f = formulario(true);
        pruebas::mostrar(*f);
        p->sink.answer(ui::Answer::Yes);
        const int antes = p->sink.count();
        pruebas::escribir(*f, 0, nif);
        if (cambioDeVentana) {
            pruebas::cambiarDeVentana(*f);
            QCOMPARE(p->sink.count(), antes);
        }
        QTest::keyClick(pruebas::linea(f->Txt(0)), Qt::Key_Tab);
        QCOMPARE(p->sink.count(), antes + 1);
        QCOMPARE(p->sink.last().text,
                 model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"CLS"_s, 4, u"C"_s));
        QCOMPARE(f->Txt(1)->Text(), u"GARCIA LOPEZ JUAN"_s);
        QCOMPARE(f->Txt(0)->Text(), u"12345678Z"_s);
        QVERIFY(QApplication::focusWidget() == pruebas::linea(f->Txt(17)));
    }

    // A refused save keeps everything typed, saves nothing and focuses the
    // box at fault after its message. A payee without a province is refused
    // on the province box, as the print module refuses a payee whose
    // province code is missing or 0.
    void rechazoEnfocaElCampo_data() {
        QTest::addColumn<int>("cajaVacia");
        QTest::newRow("sin clave") << 5;
        QTest::newRow("sin provincia") << 4;
    }
    void rechazoEnfocaElCampo() {
        QFETCH(int, cajaVacia);
        auto f = formulario(true);
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 0, u"87654321X"_s);
        pruebas::teclear(*f, 1, u"PEREZ PEREZ ANA"_s);
        if (cajaVacia != 4) pruebas::teclear(*f, 4, u"bizk"_s);
        if (cajaVacia != 5) pruebas::teclear(*f, 5, u"A"_s);
        pruebas::teclear(*f, 8, u"1000"_s);
        pruebas::aceptarRechazado(*f, p->sink, cajaVacia);
        QCOMPARE(f->Txt(1)->Text(), u"PEREZ PEREZ ANA"_s);
        QCOMPARE(f->Txt(8)->Text().isEmpty(), false);
        QCOMPARE(filas(u"S.NOMBRE"_s), QStringList{});
    }

    // An existing payee: the NIF box is disabled, the focus on the name;
    // Accept updates the same record.
    void modificacion() {
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, EJ_DEVENGO, MARCA, MARCAGASTOS, IMP_PERC_INT)"
            " VALUES ('A20000002', '12345678Z', '0', 1, 'A', 2011, '*', 's', '1000');"_s);
        auto f = formulario(false, u"12345678Z"_s);
        pruebas::mostrar(*f);
        QVERIFY(!f->Txt(0)->isEnabled() || !pruebas::linea(f->Txt(0))->isEnabled() ||
                pruebas::linea(f->Txt(0))->isReadOnly());
        QVERIFY(pruebas::linea(f->Txt(1))->hasFocus());
        QVERIFY(f->chk(1)->isChecked());
        pruebas::teclear(*f, 1, u"GARCIA LOPEZ JUANA"_s);
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().join(u'\n')));
        QCOMPARE(filas(u"S.NOMBRE"_s), QStringList{u"12345678Z|GARCIA LOPEZ JUANA"_s});
        QCOMPARE(filas(u"P.MARCAGASTOS"_s), QStringList{u"12345678Z|S"_s});
        QCOMPARE(filas(u"COALESCE(TRIM(P.MARCA), '')"_s), QStringList{u"12345678Z|"_s});
    }

    // The subkey list needs a payment key first; with key B it offers B's
    // subkeys and the choice lands in the subkey box.
    void subclaveDesdeLaLista() {
        auto f = formulario(true);
        pruebas::mostrar(*f);
        p->sink.clear();
        pruebas::pulsar(f.get(), u"cmdL"_s, 2);
        QCOMPARE(p->cajas(), QStringList{u"Valdriako Zenvora|Indique primero la clave de percepción."_s});
        QVERIFY(pruebas::linea(f->Txt(5))->hasFocus());
        pruebas::teclear(*f, 5, u"B"_s);
        pruebas::elegirEnLista(u"02"_s);
        pruebas::pulsar(f.get(), u"cmdL"_s, 2);
        QCOMPARE(f->Txt(6)->Text(), u"02"_s);
        QCOMPARE(p->sink.count(), 1);
    }

    // The Ceuta-or-Melilla box is saved as 1 or 0 and shown again when the
    // payee is opened.
    void ceutaMelilla() {
        auto f = formulario(true);
        pruebas::mostrar(*f);
        QVERIFY(!f->chk(2)->isChecked());
        pruebas::teclear(*f, 0, u"87654321X"_s);
        pruebas::teclear(*f, 1, u"PEREZ PEREZ ANA"_s);
        pruebas::teclear(*f, 4, u"bizk"_s);
        pruebas::teclear(*f, 5, u"A"_s);
        pruebas::teclear(*f, 8, u"1000"_s);
        pruebas::teclear(*f, 15, u"63,5"_s);
        f->chk(2)->setChecked(true);
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().join(u'\n')));
        QCOMPARE(filas(u"P.CEUTAMELILLA"_s), QStringList{u"87654321X|1"_s});
        // Opened again, the payee shows its stored mark; each change is saved.
        bool guardada = true;
        for (const bool nueva : {false, true}) {
            auto g = formulario(false, u"87654321X"_s);
            pruebas::mostrar(*g);
            QCOMPARE(g->chk(2)->isChecked(), guardada);
            g->chk(2)->setChecked(nueva);
            pruebas::pulsar(g.get(), u"Cmd"_s, 0);
            QVERIFY2(g->booAceptar, qPrintable(p->cajas().join(u'\n')));
            QCOMPARE(filas(u"COALESCE(P.CEUTAMELILLA, 0)"_s),
                     QStringList{u"87654321X|"_s + (nueva ? u"1"_s : u"0"_s)});
            guardada = nueva;
        }
    }

    void capturas() {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            auto f = formulario(true, QString(), idioma);
            pruebas::mostrar(*f);
            pruebas::captura(*f, u"F_PERCEPTOR_"_s + idioma);
            f->close();
        }
    }
};

REGISTRAR_PRUEBA(TstPerceptor);
#include "tst_perceptor.moc"
