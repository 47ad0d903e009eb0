// The payee list of one withholder on a copy of the user database: only its
// payees, Delete after its question, New cancelled, and its pictures.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "forms/F_NIF.h"
#include "forms/F_PERCEPTOR.h"
#include "forms/F_PERCEPTOR_LISTA.h"
#include "forms/RegistroFormularios.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"
#include "clsgestorObjetos.h"
#include "network/clsGestorRed.h"
#include "shell/Componentes.h"
#include "shell/GlobalesPrograma.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

// The tests drive the list through queued answers, typed text and pressed buttons, then compare
// what the list shows with what the PERCEPTOR table holds, as read by nifs. Whatever must happen
// in a window that a button opens is set up before that button is pressed.
class TstListaPerceptores : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    // Loads the withholder A48000012 and its declaration, makes an empty payee, and hands all
    // three to the list in Datos before it is shown. The list deletes itself on close, so each
    // test ends with l->close() and must not use the pointer after it.
    forms::F_PERCEPTOR_LISTA* abrir(const QString& idioma = u"C"_s) {
        auto& g = shell::gPrograma();
        auto r = vb::Collection::create();
        model::clsRetenedor(g).booBAS_MEM(r, u"A48000012"_s);
        auto d = vb::Collection::create();
        model::clsDeclaracion(g).booBAS_MEM(d, r);
        auto per = vb::Collection::create();
        model::clsPerceptor(g).booNUEVO(*per);
        auto* l = new forms::F_PERCEPTOR_LISTA;
        l->setAttribute(Qt::WA_DeleteOnClose);
        l->strIdioma = idioma;
        l->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
        l->Datos->Add(vb::Variant(per), u"PERCEPTOR"_s);
        l->Datos->Add(vb::Variant(d), u"DEC_Q73"_s);
        pruebas::mostrar(*l);
        return l;
    }
    // Selects the payee of that NIF and code, without representative.
    static void posicionar(forms::F_PERCEPTOR_LISTA* l, const QString& p_strNif, int p_intCodPer) {
        // The selection is initialised first, then its three key fields are set, and Posicionar
        // moves the list to the row they name.
        auto sel = vb::Collection::create();
        l->grdPerceptores()->InicializarColeccionSeleccion(sel);
        l->grdPerceptores()->ModificarCampoElementoSel(sel, u"NIF"_s, p_strNif);
        l->grdPerceptores()->ModificarCampoElementoSel(sel, u"COD_REP"_s, u"0"_s);
        l->grdPerceptores()->ModificarCampoElementoSel(sel, u"COD_PER"_s, QString::number(p_intCodPer));
        l->grdPerceptores()->Posicionar(sel);
    }
    // A payee without NIF of the listed withholder, saved as the payee form
    // saves it; its stored NIF.
    static QString guardarSinNif(const QString& p_strNombre) {
        // Just the name and CLAVE_PER are set; the NIF stays as booNUEVO left it, and that is how
        // the payee comes to be stored under an internal NIF. The save needs the withholder too,
        // so both go into grupo.
        auto& g = shell::gPrograma();
        auto ret = vb::Collection::create();
        model::clsRetenedor(g).booBAS_MEM(ret, u"A48000012"_s);
        auto per = vb::Collection::create();
        model::clsPerceptor(g).booNUEVO(*per);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NOMBRE"_s, p_strNombre, *per);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"CLAVE_PER"_s, u"A"_s, *per);
        model::clsPerceptor(g).Calcular(*per, *ret);
        vb::Collection grupo;
        grupo.Add(vb::Variant(per), u"PERCEPTOR"_s);
        grupo.Add(vb::Variant(ret), u"RETENEDOR"_s);
        if (!model::clsPerceptor(g).booMEM_BAS(grupo, true, u"C"_s, false, false)) return QString();
        // grupo refers to the same collection as per, so the NIF given by the save can be read
        // here. The empty string returned above stands for a failed save.
        return per->Text(u"NIF"_s);
    }
    // The list's rows as shown: NIF and name.
    static QStringList mostrados(forms::F_PERCEPTOR_LISTA* l) {
        // Each row becomes "NIF|name", for example "12345678Z|GARCIA JUAN"; a payee shown without
        // NIF gives a line that starts with the bar.
        QStringList r;
        for (QTreeWidgetItemIterator it(l->findChild<QTreeWidget*>()); *it; ++it)
            r << (*it)->text(0).trimmed() + u'|' + (*it)->text(1).trimmed();
        return r;
    }
    // Reads the table and not the list, for both withholders, so a change to the wrong one shows
    // up. The order by COD_PER gives each payee a fixed place in the result.
    QStringList nifs() {
        vb::Collection filas;
        shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(u"SELECT NIF_RET, NIF FROM PERCEPTOR ORDER BY COD_PER"_s,
                                                               filas, false);
        QStringList r;
        for (int i = 1; i <= filas.Count(); ++i) r << filas.Sub(i)->Text(1) + u'|' + filas.Sub(i)->Text(2);
        return r;
    }

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        // The person 12345678Z is a payee of both withholders, with COD_PER 1 and 3, so an action
        // that went by NIF alone would show in the other withholder's row.
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF) VALUES ('PRESENTADOR', 'B20000001');"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A48000012', 'TALLERES SA'), ('B64717838', 'OTRA SL');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('A48000012', 2011), ('B64717838', 2011);"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'GARCIA JUAN'), ('87654321X', 'PEREZ ANA');"
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, MARCA) VALUES"
            " ('A48000012', '12345678Z', '0', 1, 'A', '*'), ('A48000012', '87654321X', '0', 2, 'A', NULL),"
            " ('B64717838', '12345678Z', '0', 3, 'A', NULL);"_s);
    }
    void cleanup() { p.reset(); }

    // The withholder's payees only; Delete asks first (No keeps, Yes deletes).
    void borrar() {
        auto* l = abrir();
        QCOMPARE(l->grdPerceptores()->lngNumRegistros(), 2);
        posicionar(l, u"12345678Z"_s, 1);
        // The answer is queued before the press, because the question is asked while the button's
        // command runs.
        p->sink.answer(ui::Answer::No);
        pruebas::pulsar(l, u"Cmd"_s, 2);
        QCOMPARE(p->sink.last().text, model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"PAN"_s, 3, u"C"_s));
        QCOMPARE(nifs().size(), 3);
        p->sink.answer(ui::Answer::Yes);
        pruebas::pulsar(l, u"Cmd"_s, 2);
        QCOMPARE(nifs(), (QStringList{u"A48000012|87654321X"_s, u"B64717838|12345678Z"_s}));
        // The list must follow the table: two payees less the one deleted.
        QCOMPARE(l->grdPerceptores()->lngNumRegistros(), 1);
        l->close();
    }

    // New, then Cancel in the payee form: nothing saved, the list as it was.
    void nuevoCancelado() {
        auto* l = abrir();
        // QPointer turns null when the form is destroyed, so the check after the press proves that
        // the form is gone. The check inside the timer proves that it was open; without it, a form
        // that did not open would pass too.
        QPointer<forms::F_PERCEPTOR> abierto;
        // The timer is armed before New is pressed, so that it fires from the event loop once the
        // form is open. A QVERIFY that fails in the lambda ends the lambda, not the test.
        QTimer::singleShot(0, [&] {
            abierto = l->formularioAbierto();
            QVERIFY(abierto);
            QVERIFY(abierto->booAlta);
            pruebas::pulsar(abierto, u"Cmd"_s, 1);
        });
        pruebas::pulsar(l, u"Cmd"_s, 0);
        QVERIFY(!abierto);
        QCOMPARE(nifs().size(), 3);
        QCOMPARE(l->grdPerceptores()->lngNumRegistros(), 2);
        l->close();
    }

    // Modify, then Accept: the list shows what was saved, on the saved payee.
    void modificarMuestraLoGrabado() {
        auto* l = abrir();
        posicionar(l, u"87654321X"_s, 2);
        QCOMPARE(l->grdPerceptores()->colElementoSeleccionado()->Text(u"NOMBRE"_s), u"PEREZ ANA"_s);
        // The seeded payee has just its keys, CLAVE_PER and MARCA, so several boxes are filled
        // before Accept; booAceptar tells whether the form took them.
        pruebas::cuandoAbra([&] { return l->formularioAbierto(); }, [&](QWidget* w) {
            auto& f = static_cast<forms::F_PERCEPTOR&>(*w);
            pruebas::mostrar(f);
            pruebas::teclear(f, 1, u"PEREZ LOPEZ ANA"_s);
            pruebas::teclear(f, 4, u"bizk"_s);
            pruebas::teclear(f, 5, u"A"_s);
            pruebas::teclear(f, 7, u"2011"_s);
            pruebas::teclear(f, 8, u"500"_s);
            pruebas::teclear(f, 15, u"30"_s);
            pruebas::pulsar(w, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
        });
        pruebas::pulsar(l, u"Cmd"_s, 1);
        // The name is a column of PERSONAS, so a change made in the payee form must reach that
        // table.
        vb::Collection filas;
        shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = '87654321X'"_s,
                                                               filas, false);
        QCOMPARE(filas.Sub(1)->Text(1), u"PEREZ LOPEZ ANA"_s);
        QCOMPARE(l->grdPerceptores()->lngNumRegistros(), 2);
        const auto elegido = l->grdPerceptores()->colElementoSeleccionado();
        QCOMPARE(elegido->Text(u"NIF"_s) + u'|' + elegido->Text(u"NOMBRE"_s), u"87654321X|PEREZ LOPEZ ANA"_s);
        // This local list hides the helper of the same name and takes every column. contains
        // compares whole cells, so the old name is found just where a cell still shows exactly
        // that.
        QStringList mostrados;
        for (QTreeWidgetItemIterator it(l->findChild<QTreeWidget*>()); *it; ++it)
            for (int c = 0; c < (*it)->columnCount(); ++c) mostrados << (*it)->text(c).trimmed();
        QVERIFY2(mostrados.contains(u"PEREZ LOPEZ ANA"_s) && !mostrados.contains(u"PEREZ ANA"_s),
                 qPrintable(mostrados.join(u',')));
        l->close();
    }

    // The withholder list locks the withholder before it opens its payees;
    // a payee's NIF change takes the network database exclusively and back,
    // and the withholder is still locked afterwards: changed, cancelled, or
    // refused while another workstation is connected.
    void cambioNifConservaElBloqueo_data() {
        // An empty nuevo stands for Cancel in the NIF form.
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<bool>("otroUsuario");
        QTest::newRow("cambiado") << u"50000001W"_s << false;
        QTest::newRow("cancelado") << QString() << false;
        QTest::newRow("otro usuario conectado") << u"50000001W"_s << true;
    }
    void cambioNifConservaElBloqueo() {
        QFETCH(QString, nuevo);
        QFETCH(bool, otroUsuario);
        forms::RegistrarFormularios();
        auto& g = shell::gPrograma();
        // Without the network database there would be no locks to compare, so the test insists on
        // it.
        QVERIFY(g.goGestorRed && g.goGestorRed->booHabilitado());
        // Each call opens its own connection and closes it before returning. It must not stay
        // open: a second open connection is just what the otroUsuario row uses to have the change
        // refused.
        auto bloqueos = [&] {
            auto red = jet::Database::open(g.goGestorRed->strBD_RED, false, true);
            jet::Recordset rs = red->openRecordset(u"SELECT OBJETO, VALOR FROM BLOQUEOS ORDER BY VALOR"_s);
            QStringList r;
            for (; !rs.eof(); rs.moveNext()) r << rs.text(0) + u'|' + rs.text(1);
            rs.close();
            red->close();
            return r;
        };
        QVERIFY(g.goGestorRed->booBloquear(u"RETENEDOR"_s, u"A48000012"_s));
        auto* l = abrir();
        posicionar(l, u"87654321X"_s, 2);
        QCOMPARE(bloqueos(), QStringList{u"RETENEDOR|A48000012"_s});
        bool abierto = false;
        const auto anterior = shell::mostrarModal();
        // This hook plays the user in the NIF form: it types the new NIF and accepts, or cancels
        // when nuevo is empty. Other modal windows are ignored.
        shell::mostrarModal() = [&](QWidget* w) {
            auto* f = dynamic_cast<forms::F_NIF*>(w);
            if (!f) return;
            abierto = true;
            if (nuevo.isEmpty()) {
                pruebas::pulsar(f, u"Cmd"_s, 1);
                return;
            }
            QTest::keyClicks(f->Txt(), nuevo);
            pruebas::pulsar(f, u"Cmd"_s, 0);
            QVERIFY2(f->booModificado, qPrintable(p->cajas().join(u'\n')));
        };
        {
            // Another workstation keeps the network database open.
            std::shared_ptr<jet::Database> otro;
            if (otroUsuario) otro = jet::Database::open(g.goGestorRed->strBD_RED, false, true);
            // The other connection has to be open during the press and closed before bloqueos
            // reads the locks again.
            pruebas::pulsar(l, u"Cmd"_s, 3);
            if (otro) otro->close();
        }
        // The hook captures locals by reference, so it must not outlive this function. It is put
        // back before the checks because a failed QCOMPARE returns at once.
        shell::mostrarModal() = anterior;
        // With another workstation connected the NIF form must not even open; the refusal, message
        // 19, comes in its place.
        QCOMPARE(abierto, !otroUsuario);
        if (otroUsuario)
            QCOMPARE(p->sink.last().text, model::TDQ73_MAIN::strObtenerTextoMensaje(g, u"PAN"_s, 19, u"C"_s));
        // The first data row alone changes the NIF. The second gives no new one and the third is
        // refused, so both expect 87654321X to stay.
        const bool cambiado = !nuevo.isEmpty() && !otroUsuario;
        QCOMPARE(nifs(), (QStringList{u"A48000012|12345678Z"_s, u"A48000012|"_s + (cambiado ? nuevo : u"87654321X"_s),
                                      u"B64717838|12345678Z"_s}));
        QCOMPARE(bloqueos(), QStringList{u"RETENEDOR|A48000012"_s});
        l->close();
    }

    // A payee without NIF is listed, selected and printed with an empty NIF,
    // as its form shows it; the list keeps the stored key, so Modify opens
    // that payee and the stored NIF stays.
    void nifInternoVacio() {
        const QString interno = guardarSinNif(u"SIN NIF LOPEZ ANA"_s);
        QVERIFY2(model::TDQ73_MAIN::booEsNifInterno(interno), qPrintable(interno + p->cajas().join(u'\n')));
        auto* l = abrir();
        QCOMPARE(l->grdPerceptores()->lngNumRegistros(), 3);
        QStringList filas = mostrados(l);
        // Sorting takes the list's own order out of the comparison. The bar has a higher code than
        // the digits, so the payee without NIF comes last.
        filas.sort();
        QCOMPARE(filas, (QStringList{u"12345678Z|GARCIA JUAN"_s, u"87654321X|PEREZ ANA"_s, u"|SIN NIF LOPEZ ANA"_s}));
        // After its first two characters the internal NIF carries the payee's COD_PER, so mid(2)
        // gives the code that posicionar needs.
        posicionar(l, interno, interno.mid(2).toInt());
        QCOMPARE(l->grdPerceptores()->colElementoSeleccionado()->Text(u"NIF"_s), interno);
        // The form's texts are copied out while it is open and compared once the list has control
        // again.
        QString nombre, nif;
        pruebas::cuandoAbra([&] { return l->formularioAbierto(); }, [&](QWidget* w) {
            auto& f = static_cast<forms::F_PERCEPTOR&>(*w);
            nombre = f.Txt(1)->Text();
            nif = f.Txt(0)->Text();
            pruebas::pulsar(w, u"Cmd"_s, 1);
        });
        pruebas::pulsar(l, u"Cmd"_s, 1);
        QCOMPARE(nombre, u"SIN NIF LOPEZ ANA"_s);
        QCOMPARE(nif, QString());
        QCOMPARE(mostrados(l).size(), 3);
        QVERIFY(mostrados(l).contains(u"|SIN NIF LOPEZ ANA"_s));

        // The printed list: the payee's line with a blank NIF.
        const QString pdf = p->carpeta.filePath(u"perceptores.pdf"_s);
        // The answers are queued in the order of the dialogs: Yes to the question, then the file
        // name for the PDF.
        p->sink.clear();
        p->sink.answer(ui::Answer::Yes);
        p->sink.answerFile(pdf);
        QTest::mouseClick(l->grdPerceptores()->cmdImprimirLista(), Qt::LeftButton);
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(p->cajas().join(u'\n')));
        QProcess texto;
        // Courier of 10 points: 6 points a character.
        texto.start(u"pdftotext"_s, {u"-layout"_s, u"-fixed"_s, u"6"_s, pdf, u"-"_s});
        // The result is false as well when pdftotext cannot be started, so the tool has to be on
        // the search path.
        QVERIFY(texto.waitForFinished(60000));
        const QString impreso = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY2(!impreso.contains(u"~~"_s), qPrintable(impreso));
        // Number, mark, then NIF (9) and name (40), each after a blank.
        static const QRegularExpression linea(u"^\\s*\\d+\\.(.) (.{9}) (.{1,40})"_s);
        QStringList impresas;
        // In "1.* 12345678Z GARCIA JUAN" the groups are the mark, the NIF and the name. A payee
        // without NIF has nine blanks in the second group, which trimmed gives "|SIN NIF LOPEZ
        // ANA". Lines that do not start with a number and a point are skipped.
        for (const QString& l : impreso.split(u'\n')) {
            const auto m = linea.match(l);
            if (m.hasMatch()) impresas << m.captured(2).trimmed() + u'|' + m.captured(3).trimmed();
        }
        // This list is not sorted, so the order of the printed lines is checked too.
        QCOMPARE(impresas, (QStringList{u"12345678Z|GARCIA JUAN"_s, u"87654321X|PEREZ ANA"_s, u"|SIN NIF LOPEZ ANA"_s}));
        QCOMPARE(nifs().filter(interno).size(), 1);
        l->close();
    }

    void capturas() {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            auto* l = abrir(idioma);
            pruebas::captura(*l, u"F_PERCEPTOR_LISTA_SOLA_"_s + idioma);
            l->close();
        }
    }
};

REGISTRAR_PRUEBA(TstListaPerceptores);
#include "tst_lista_perceptores.moc"
