// The windows of the attached letters, offscreen, over copies of the built
// databases: a program folder with _DA/DAR11.MDB and the backgrounds, the
// rules database beside it and the user database in a working folder.
#include "B_Controles.h"
#include "CarpetaAdjuntos.h"
#include "F_ALEG_DOCU.h"
#include "Impresora.h"
#include "F_IMPRESORA.h"
#include "TeclasX.h"
#include "F_LISTA_DOCUMENTOS.h"
#include "F_PERSONAS.h"
#include "MostrarCarta.h"
#include "F_SOL_SUSPENSION.h"
#include "FlexGrid.h"
#include "clsControladorGrid.h"
#include "FormularioCabecera.h"
#include "FormularioDocumento.h"
#include "IDocumento.h"
#include "Guion.h"
#include "PRINCIPAL.h"
#include "TestSupport.h"
#include "VentanasFormularios.h"
#include "clsRectificacion.h"
#include "clsRecurso.h"
#include "clsRequerimiento.h"
#include "controls/ctlTextBox.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "ui/MessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>

using namespace attached;
using pruebasda::Guion;

namespace {

// The taxpayer handed to the letters. Some queries and inserted rows below spell this NIF out as a
// literal, as in personasCodigoPostalGuardado and listaDeDocumentos, so a change here has to be
// repeated there.
const QString kNif = QStringLiteral("12345678Z");
// The representative typed in personasCodigoPostalGuardado, whose last query repeats the value as
// a literal.
const QString kNifRep = QStringLiteral("87654321X");

// The text is read from the standard output of pdftotext, which the final "-" asks for; -layout
// keeps words placed side by side on one line, as on the page. The exit state is not looked at: if
// the tool cannot start, the text is empty and the caller's check on its contents fails.
QString textoPdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives the first column of the first row, not a number of rows, so it serves both for SELECT
// COUNT(*) and for reading one SECUENCIA. A query without rows gives -1, which no count can be,
// and callers that need a row test for a value above 0.
qint64 filas(const QString& bd, const QString& sql) {
    auto d = jet::Database::open(bd, false, true);
    auto rs = d->openRecordset(sql);
    return rs.eof() ? -1 : rs.value(0).toLong();
}

// A click on a disabled button does nothing in Qt, so the state is checked first and the button is
// named by its object name and index. A failed check returns from this helper only: the test is
// marked failed, the button stays unpressed and the caller goes on.
void pulsar(QPushButton* b) {
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName() + b->property("index").toString()));
    b->click();
}

}  // namespace

// Tests the letter windows in two ways. Some run a whole letter through mostrarCarta while a Guion
// answers each modal window; others start a component with documento() and open one window on it
// directly. Qt Test calls init and cleanup around each test function and each of its data rows, so
// every run has its own program folder, databases, settings and message sink. Results are read
// back from the user database, the printed PDF and the sink.
class TstFormularios : public QObject {
    Q_OBJECT

private:
    // Plain pointers, because init makes these objects anew for each run and cleanup has to delete
    // them in a fixed order.
    QTemporaryDir* dir_ = nullptr;
    testsupport::TempConfig* config_ = nullptr;
    ui::RecordingSink* sink_ = nullptr;
    ui::ScopedSink* scoped_ = nullptr;
    // The program folder and the rules and user databases inside the temporary folder; init fills
    // them before any test body runs.
    QString programa_, reglas_, usuario_;

    // The component started for one letter, as its show member starts it.
    template <class Clase>
    std::unique_ptr<Clase> documento(const QString& codigo, const QString& idioma = QStringLiteral("C")) {
        // The caller owns the component and has to keep it alive for as long as a window started
        // on it, since Inicializar is handed a reference to it.
        auto d = std::make_unique<Clase>();
        d->strBDProgramaAyuda(reglas_);
        d->strBDEscrituraPA(usuario_);
        // A start that fails gives a null pointer, and the component is destroyed on return.
        // Callers check it with QVERIFY before they open a window on it.
        if (!PRINCIPAL::booInicializarEntorno(false, codigo, idioma, *d)) return nullptr;
        return d;
    }
    // The window must already be shown, because the caption check passes over controls that are
    // not visible in it. If the picture cannot be saved, the function returns there and the
    // captions are not checked.
    void captura(QWidget& w, const QString& nombre) {
        const QString ruta = QCoreApplication::applicationDirPath() + u'/' + nombre + QStringLiteral(".png");
        QVERIFY(w.grab().save(ruta));
        captionesEnteros(w, nombre);
    }

    // Every one-line caption of the window shows whole: its label, button or
    // box is as wide as the caption asks and lies inside the window.
    void captionesEnteros(QWidget& w, const QString& nombre) {
        // Every cut caption is collected before the check, so one failure lists them all instead
        // of stopping at the first.
        QStringList cortados;
        // Takes a control, its caption and the width it needs. Hidden controls, blank captions and
        // captions with a line break are passed over, as none of them is a one-line text on the
        // screen.
        auto mirar = [&](QWidget* c, const QString& texto, int necesario) {
            if (!c->isVisibleTo(&w) || texto.trimmed().isEmpty() || texto.contains(u'\n')) return;
            // A control's own position is relative to its parent, which may be a frame, so it is
            // mapped to the window before it is compared with the window's width.
            const QRect enVentana(c->mapTo(&w, QPoint(0, 0)), c->size());
            // QRect::right() is the last pixel inside, x + width - 1. In a window 400 wide, a
            // control at 300 with width 100 ends at 399 and passes; with width 101 it ends at 400
            // and is reported.
            if (c->width() < necesario || enVentana.right() >= w.width())
                cortados << QStringLiteral("%1 (%2 < %3, right %4 of %5)")
                                .arg(texto).arg(c->width()).arg(necesario).arg(enVentana.right()).arg(w.width());
        };
        // Labels that wrap their words are left out, because their text may take several lines and
        // its full width says nothing about whether it fits.
        for (QLabel* l : w.findChildren<QLabel*>())
            if (!l->wordWrap()) mirar(l, l->text(), l->fontMetrics().horizontalAdvance(l->text()));
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
            auto* pulsador = qobject_cast<QPushButton*>(b);
            // For check boxes and other buttons that are not push buttons, the size hint is used,
            // since it counts the mark beside the text as well as the text.
            if (!pulsador) {
                mirar(b, b->text(), b->sizeHint().width());
                continue;
            }
            // A push button's caption fits the room its style leaves for it
            // (its size hint is the style's minimum width, not the caption's).
            QStyleOptionButton opcion;
            opcion.initFrom(pulsador);
            // The room the style leaves for the caption inside the button's border, measured at
            // the button's present size.
            const int sitio = pulsador->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, pulsador).width();
            // The ampersand marks the access key and is not drawn, so it is not measured. The text
            // is copied first because remove() changes the string it is called on.
            const int texto = pulsador->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&'));
            // What the border takes plus the caption's width. A button 100 wide with room for 88
            // and a caption of 80 needs 100 - 88 + 80 = 92 and passes; with a caption of 90 it
            // needs 102 and is reported.
            mirar(b, b->text(), b->width() - sitio + texto);
        }
        QVERIFY2(cortados.isEmpty(), qPrintable(nombre + QStringLiteral(": ") + cortados.join(QStringLiteral("; "))));
        // Reached only when no caption is cut, since the check above returns from the function
        // when it fails.
        teclasDistintas(w, nombre);
    }

    // No two buttons of a window share an access key: Alt and the letter
    // presses one button, it does not wander between two.
    static void teclasDistintas(QWidget& w, const QString& nombre) {
        // Buttons are grouped by the letter after their first ampersand, in lower case, because
        // Alt and a letter does not tell capitals apart: "&Ordenar por NIF" goes under "o". Any
        // group with two or more captions is reported.
        QMap<QChar, QStringList> porTecla;
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
            const QString t = b->text();
            const qsizetype i = t.indexOf(u'&');
            // Hidden buttons do not count, and neither does an ampersand at the very end of a
            // caption, which has no letter after it.
            if (b->isVisibleTo(&w) && i >= 0 && i + 1 < t.size()) porTecla[t.at(i + 1).toLower()] << t;
        }
        QStringList repetidas;
        for (auto it = porTecla.cbegin(); it != porTecla.cend(); ++it)
            if (it.value().size() > 1) repetidas << it.value().join(QStringLiteral(" / "));
        QVERIFY2(repetidas.isEmpty(), qPrintable(nombre + QStringLiteral(": ") + repetidas.join(QStringLiteral("; "))));
    }

private slots:
    // The sink is in place before the folders are prepared and the windows installed, so messages
    // raised from then on are recorded and can be listed when a check fails.
    void init() {
        dir_ = new QTemporaryDir;
        config_ = new testsupport::TempConfig;
        sink_ = new ui::RecordingSink;
        scoped_ = new ui::ScopedSink(*sink_);
        programa_ = dir_->path() + QStringLiteral("/programa");
        const QString trabajo = dir_->path() + QStringLiteral("/trabajo");
        // Builds the program and working folders for this run and gives the paths of the two
        // databases, which documento() and mostrarCarta then hand to each component.
        const testsupport::CarpetaAdjuntos c = testsupport::prepararCarpetaAdjuntos(programa_, trabajo);
        reglas_ = c.reglas;
        usuario_ = c.usuario;
        platform::Folders::setProgram(programa_);
        InstalarVentanas();
    }
    // Undoes init from the inside out. The managers are released while the databases they worked
    // on still exist, the scoped sink goes before the sink it refers to, and the temporary folder
    // is deleted last, together with the files in it. Qt Test calls this after a failed test too.
    void cleanup() {
        PRINCIPAL::LiberarGestores();
        platform::Folders::setProgram(QString());
        delete scoped_;
        delete sink_;
        delete config_;
        delete dir_;
    }

    // Each letter from an empty database to a printed PDF, through its main
    // window's steps: header (appeal: persons, identification), persons,
    // allegations, print options with the "PDF file" printer.
    void letraHastaPdf_data() {
        // Each row asks for a different number of copies, so a print that ignored the number would
        // fail in at least two of them.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<int>("copias");
        QTest::newRow("requerimiento") << QStringLiteral("REQ") << QStringLiteral("C") << 1;
        QTest::newRow("rectificacion, dos copias") << QStringLiteral("REC") << QStringLiteral("C") << 2;
        QTest::newRow("recurso, tres copias") << QStringLiteral("REP") << QStringLiteral("C") << 3;
    }
    void letraHastaPdf() {
        QFETCH(QString, codigo);
        QFETCH(QString, idioma);
        QFETCH(int, copias);
        const bool recurso = codigo == u"REP";
        const QString pdf = dir_->path() + QStringLiteral("/carta.pdf");
        // The answer to the file question is set beforehand, because the question comes up while
        // the script is inside the print options and nobody is there to answer it.
        sink_->answerFile(pdf);
        const QString alegacion = QStringLiteral("Alegación del contribuyente O'Donnell sobre el ejercicio");

        // The steps are only queued here and run later, inside the event loops of the modal
        // windows. A step whose check fails returns before pressing its button, so the window of
        // the next step does not come; after about 600 polls 10 ms apart, some six seconds, the
        // script closes the modal windows and completo() gives false.
        Guion g;
        auto persona = [&](F_PERSONAS* f) {
            // The handed-in taxpayer is shown and cannot be changed.
            QCOMPARE(f->txt(4)->Text(), kNif);
            QVERIFY(!f->txt(4)->Enabled());
            // Box 0 is shown in the appeal's window and hidden in the other two letters.
            QCOMPARE(f->txt(0)->isVisible(), recurso);
            f->txt(6)->setText(QStringLiteral("CALLE MAYOR"));
            f->txt(9)->setText(QStringLiteral("48001"));
            pulsar(f->cmd(0));
        };
        auto cabecera = [&](FormularioCabecera* f) {
            // Combos 0, 1 and 2 hold the concept, the year and the period. They must come with a
            // choice already made, since this step accepts the header without touching them.
            QVERIFY(f->cbo(0)->count() > 0);
            QVERIFY(f->cbo(1)->currentIndex() >= 0);
            QVERIFY(f->cbo(2)->currentIndex() >= 0);
            QCOMPARE(f->strModelo(), QStringLiteral("Q73"));
            // The organ comes from the organ list and is locked.
            QVERIFY(!f->txt(0)->Text().trimmed().isEmpty());
            // Only the appeal's header has kinds of act to mark, and one is marked before
            // accepting.
            if (recurso) f->chk(1)->setChecked(true);
            pulsar(f->cmd(0));
        };
        auto principal = [&](FormularioDocumento* f, int paso) { pulsar(f->cmd(paso)); };
        auto texto = [&](F_ALEG_DOCU* f) {
            f->txtMemo()->setPlainText(alegacion);
            pulsar(f->cmd(0));
        };
        auto opciones = [&](F_IMPRESORA* f) {
            // The PDF entry is found by its place at the end of the list, because the number of
            // entries before it may change from one machine to another; its name depends on the
            // language.
            QCOMPARE(f->cboImpresoras()->itemText(f->cboImpresoras()->count() - 1),
                     idioma == u"E" ? QStringLiteral("PDF fitxategia") : QStringLiteral("Archivo PDF"));
            f->cboImpresoras()->setCurrentIndex(f->cboImpresoras()->count() - 1);
            f->txt(0)->setText(QStringLiteral("BILBAO"));
            f->txt(1)->setText(QString::number(copias));
            pulsar(f->cmd(0));
        };
        g.en<FormularioDocumento>([&](FormularioDocumento* f) {
            // A new letter: only the first step, the stored-document and exit buttons.
            QVERIFY(f->cmd(0)->isEnabled());
            QVERIFY(!f->cmd(1)->isEnabled());
            QVERIFY(!f->cmdImprimir()->isEnabled());
            QVERIFY(f->cmdRecuperar()->isEnabled());
            pulsar(f->cmd(0));
        });
        // The appeal asks for the persons first and the header second, and the other letters the
        // other way round, so buttons 0 and 1 of the main window open different windows. The
        // script goes back to the main window between steps because each button is pressed there.
        if (recurso) {
            g.en<F_PERSONAS>(persona);
            g.en<FormularioDocumento>([&](FormularioDocumento* f) { principal(f, 1); });
            g.en<FormularioCabecera>(cabecera);
        } else {
            g.en<FormularioCabecera>(cabecera);
            g.en<FormularioDocumento>([&](FormularioDocumento* f) { principal(f, 1); });
            g.en<F_PERSONAS>(persona);
        }
        g.en<FormularioDocumento>([&](FormularioDocumento* f) { principal(f, 2); });
        g.en<F_ALEG_DOCU>(texto);
        g.en<FormularioDocumento>([&](FormularioDocumento* f) {
            QVERIFY(f->cmdImprimir()->isEnabled());
            pulsar(f->cmdImprimir());
        });
        g.en<F_IMPRESORA>(opciones);
        g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmdSalir()); });
        // Started before the letter is shown, because mostrarCarta blocks in its first modal
        // window. The script's timer fires inside that window's event loop.
        g.empezar();

        // Returns only when the main window has closed, either by the script's last step or
        // because the script gave up and closed the modal windows.
        pruebasda::mostrarCarta(codigo, idioma, reglas_, usuario_, kNif);
        QVERIFY2(g.completo(), qPrintable(QStringLiteral("waiting for ") + g.pendiente() + u'\n' + sink_->summary().join(u'\n')));
        const QString tabla = codigo == u"REQ" ? QStringLiteral("DA_REQUERIMIENTO")
                              : codigo == u"REC" ? QStringLiteral("DA_RECTIFICACION")
                                                 : QStringLiteral("DA_RECURSO");
        // The user database starts without letters, so one row means that the steps stored a
        // single letter and updated it instead of adding another.
        QCOMPARE(filas(usuario_, QStringLiteral("SELECT COUNT(*) FROM ") + tabla), 1);
        QCOMPARE(filas(usuario_, QStringLiteral("SELECT COUNT(*) FROM DA_PERSONAS WHERE NIF = '12345678Z' AND CP = '48001'")), 1);
        // The allegation is stored as typed, apostrophe included.
        QCOMPARE(filas(usuario_, QStringLiteral("SELECT COUNT(*) FROM ") + tabla +
                                     QStringLiteral(" WHERE ALEGACION LIKE '*O''Donnell*'")),
                 1);
        QVERIFY2(QFile::exists(pdf), qPrintable(sink_->summary().join(u'\n')));
        // The file was asked under the letter's name, and the user is told where the letter went.
        QCOMPARE(int(sink_->fileRequests().size()), 1);
        const QString nombres[] = {QStringLiteral("Contestación a requerimiento.pdf"),
                                   QStringLiteral("Escrito de rectificación.pdf"), QStringLiteral("Recurso de reposición.pdf")};
        // The proposed name goes with the letter's kind: index 0 for REQ, 1 for REC and 2 for the
        // appeal.
        QCOMPARE(sink_->fileRequests().back().fileName, nombres[codigo == u"REQ" ? 0 : codigo == u"REC" ? 1 : 2]);
        QCOMPARE(int(sink_->outputs().size()), 1);
        QCOMPARE(sink_->outputs().back().paths, QStringList{pdf});
        const QString t = textoPdf(pdf);
        QVERIFY2(t.contains(kNif), qPrintable(t));
        // Every copy asked for is in the file, each signed once.
        QCOMPARE(t.count(QStringLiteral("BILBAO")), copias);
    }

    // A letter that cannot be loaded is not printed: its message, and no
    // print options.
    void imprimirDocumentoNoGrabado() {
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        // No letter is stored yet, so sequence number 999 finds nothing and the load fails.
        d->lngSecuencia(999);
        F_REQUER f;
        f.Inicializar(*d, nullptr, nullptr, QStringLiteral("C"), QStringLiteral("Q73"));
        // Button 4 prints. Its handler is called directly, as the window is never shown, and it
        // has to return by itself: no script is running to close print options if they opened.
        f.cmd_Click(4);
        QCOMPARE(sink_->count(), 1);
        QCOMPARE(sink_->last().text, QStringLiteral("No se ha podido recuperar el documento grabado. No se imprime."));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A stored letter that fails its checks is not printed either: the
    // letter's own message, and no print options.
    void imprimirDocumentoIncompleto() {
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        Guion g;
        // The header is accepted as proposed, which stores the letter. The letter then exists, but
        // no persons have been entered.
        g.en<F_CAB_REQ>([&](F_CAB_REQ* f) { pulsar(f->cmd(0)); });
        g.empezar();
        F_REQUER f;
        f.Inicializar(*d, nullptr, nullptr, QStringLiteral("C"), QStringLiteral("Q73"));
        // The window has to be visible here, because the last check expects it to be the active
        // modal window again.
        f.show();
        f.cmd_Click(0);
        QVERIFY(g.completo());
        QVERIFY(!f.booAlta());
        // The count is taken just before printing, so that only messages raised by the print are
        // measured.
        const int antes = sink_->count();
        f.cmd_Click(4);
        // The taxpayer is missing: the letter says so, and no print options open.
        QCOMPARE(sink_->count(), antes + 1);
        QVERIFY2(sink_->last().text.contains(QStringLiteral("NIF")), qPrintable(sink_->summary().join(u'\n')));
        // If the print options had opened, they and not this window would be the active modal
        // window.
        QCOMPARE(QApplication::activeModalWidget(), &f);
        f.close();
    }

    // The date typing aid of the print options, in both orders.
    void fechaTecleada_data() {
        // In the first two rows only digits are typed and the slashes come from the box: 31122011
        // becomes 31/12/2011 in Spanish order and 20111231 becomes 2011/12/31 in Basque order. In
        // the third, the keys 3, a, 1 and / leave just "31/".
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("castellano") << QStringLiteral("C") << QStringLiteral("31122011") << QStringLiteral("31/12/2011");
        QTest::newRow("euskera") << QStringLiteral("E") << QStringLiteral("20111231") << QStringLiteral("2011/12/31");
        QTest::newRow("letras y barras no entran") << QStringLiteral("C") << QStringLiteral("3a1/") << QStringLiteral("31/");
    }
    void fechaTecleada() {
        QFETCH(QString, idioma);
        QFETCH(QString, teclas);
        QFETCH(QString, esperado);
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"), idioma);
        QVERIFY(d);
        F_IMPRESORA f;
        f.strIdioma = idioma;
        f.booAdministracion = false;
        f.show();
        // Keys and focus reach a window reliably only once it is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Today's date is proposed in the language's order.
        QCOMPARE(f.txt(3)->text(), QDate::currentDate().toString(idioma == u"E" ? QStringLiteral("yyyy/MM/dd")
                                                                                 : QStringLiteral("dd/MM/yyyy")));
        f.txt(3)->setFocus();
        QTest::keyClick(f.txt(3), Qt::Key_Backspace);
        // One Backspace takes away the whole proposed date, not just its last character, so the
        // keys that follow start from an empty box. The comparison holds for a null and for an
        // empty string alike.
        QCOMPARE(f.txt(3)->text(), QString());
        QTest::keyClicks(f.txt(3), teclas);
        QCOMPARE(f.txt(3)->text(), esperado);
        f.reject();
    }

    // Enter on the focused Cancel cancels, as its click does: nothing is
    // accepted.
    void introEnCancelarCancela() {
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        F_IMPRESORA f;
        f.booAdministracion = false;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.cmd(1)->setFocus();
        // Confirms that Cancel has the focus before the key is sent; otherwise the key could pass
        // the test without having gone through the focused button.
        QCOMPARE(QApplication::focusWidget(), f.cmd(1));
        testsupport::pulsarTeclaX(f.cmd(1), Qt::Key_Return, QStringLiteral("\r"));
        QVERIFY(!f.isVisible());
        // The window closes on accepting as well as on cancelling, so this flag is what tells the
        // two apart.
        QVERIFY(!f.booAceptarPulsado);
    }

    // Copies that are not asked for do not make up for none asked for the
    // interested party: that accept would print nothing.
    void sinCopiasInteresado() {
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        // One copy for the administration is left in the settings, as if remembered from an
        // earlier print. With none for the interested party, a plain sum would give 0 + 1 = 1 and
        // let the accept through.
        platform::IniFile::write(config_->file(QStringLiteral("ZNV.INI")), QStringLiteral("OPCIONES IMPRESION"),
                                 QStringLiteral("Administracion"), QStringLiteral("1"));
        F_IMPRESORA f;
        f.booAdministracion = false;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The administration's box is hidden, so the user could neither see nor correct the
        // remembered copy.
        QVERIFY(!f.txt(2)->isVisible());
        f.txt(0)->setText(QStringLiteral("BILBAO"));
        f.txt(1)->setFocus();
        // Lets whatever the box does on receiving the focus finish before its text is selected and
        // replaced by the typed 0.
        QCoreApplication::processEvents();
        f.txt(1)->selectAll();
        QTest::keyClicks(f.txt(1), QStringLiteral("0"));
        QCOMPARE(f.txt(1)->text(), QStringLiteral("0"));
        // Return in the copies box tries to accept the window, and the message checked below shows
        // that the attempt was refused. The window stays open so the number can be corrected.
        QTest::keyClick(f.txt(1), Qt::Key_Return);
        QVERIFY(!f.booAceptarPulsado);
        QCOMPARE(sink_->last().text, QStringLiteral("Debe imprimir al menos una copia."));
        QVERIFY(f.isVisible());
        f.reject();
        QVERIFY(!f.booAceptarPulsado);
    }

    // The "PDF file" printer remembered from the last print is asked for
    // again at the next one, in the folder of the last file chosen: a second
    // print never silently replaces the first one's file.
    void ficheroPdfPedidoCadaVez() {
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        const QString primero = dir_->path() + QStringLiteral("/primera.pdf");
        const QString segundo = dir_->path() + QStringLiteral("/segunda.pdf");
        // A remembered PDF print is kept as "PDF:" followed by the path of the file, which is what
        // makes the window open with its last printer already chosen.
        platform::IniFile::write(config_->file(QStringLiteral("ZNV.INI")), QStringLiteral("OPCIONES IMPRESION"),
                                 QStringLiteral("Impresora"), QStringLiteral("PDF:") + primero);
        const auto antes = sink_->fileRequests().size();
        // Two prints in a row, each with a new window as in real use. The first already starts
        // from a remembered file, so both rounds would skip the question if the stored path were
        // simply used again.
        for (const QString& elegido : {primero, segundo}) {
            F_IMPRESORA f;
            f.booAdministracion = false;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QCOMPARE(f.cboImpresoras()->currentIndex(), f.cboImpresoras()->count() - 1);
            f.txt(0)->setText(QStringLiteral("BILBAO"));
            sink_->answerFile(elegido);
            pulsar(f.cmd(0));
            QVERIFY(f.booAceptarPulsado);
            // The chosen file reaches the caller through the IMP option, in the same "PDF:" form
            // as it has in the settings.
            QCOMPARE(f.strValorParametro(QStringLiteral("IMP")), QStringLiteral("PDF:") + elegido);
        }
        // Two accepts, two questions.
        QCOMPARE(sink_->fileRequests().size(), antes + 2);
        const auto& segunda = sink_->fileRequests().back();
        // The folder proposed is the one holding the remembered file, here the test's temporary
        // folder.
        QCOMPARE(segunda.folder, dir_->path());
        // The name proposed says what is printed, never the earlier file's.
        QVERIFY(segunda.fileName.endsWith(QStringLiteral(".pdf")));
        QVERIFY(segunda.fileName != QStringLiteral("primera.pdf"));
    }

    // strValorParametro with one argument reads an option and with two writes it. The options can
    // be used without showing the window, and INT starts as "1". An unknown key reads as an empty
    // text and is not accepted for writing; each case gives its own message. LOC shows that a
    // known key gives back what was written.
    void clavesDeOpciones() {
        F_IMPRESORA f;
        QCOMPARE(f.strValorParametro(QStringLiteral("INT")), QStringLiteral("1"));
        QCOMPARE(f.strValorParametro(QStringLiteral("XYZ")), QString());
        QCOMPARE(sink_->last().text, QStringLiteral("No existe la clave: XYZ"));
        QCOMPARE(sink_->last().shownTitle(), QStringLiteral("Get Parametros"));
        f.strValorParametro(QStringLiteral("XYZ"), QStringLiteral("1"));
        QCOMPARE(sink_->last().text, QStringLiteral("Intentaba insertar una Clave XYZ incorrecta"));
        f.strValorParametro(QStringLiteral("LOC"), QStringLiteral("BILBAO"));
        QCOMPARE(f.strValorParametro(QStringLiteral("LOC")), QStringLiteral("BILBAO"));
    }

    // The text editor keeps what was typed; cancel leaves the text as it was;
    // no more than 65000 characters come in, pasted or typed.
    void editorDeTexto() {
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        F_ALEG_DOCU f;
        f.booAlegacion = true;
        f.strTexto = QStringLiteral("antes");
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Alegaciones"));
        QCOMPARE(f.txtMemo()->toPlainText(), QStringLiteral("antes"));
        // Set in one go, as a paste would bring it: of the 70000 characters the box keeps
        // kMaxCaracteres.
        f.txtMemo()->setPlainText(QString(70000, u'a'));
        QCOMPARE(f.txtMemo()->toPlainText().size(), F_ALEG_DOCU::kMaxCaracteres);
        f.cmd(1)->click();
        QVERIFY(!f.booAceptar);
        // Cancel leaves strTexto alone although the box now holds a different and much longer
        // text, so the caller may read strTexto after either button.
        QCOMPARE(f.strTexto, QStringLiteral("antes"));

        // booAlegacion is not set here, and with its initial value the window is the one for the
        // attached documentation.
        F_ALEG_DOCU g;
        g.strIdioma = QStringLiteral("E");
        g.show();
        QCOMPARE(g.windowTitle(), QStringLiteral("Erantsitako dokumentazioa"));
        g.txtMemo()->setPlainText(QStringLiteral("l'agiria"));
        g.cmd(0)->click();
        QVERIFY(g.booAceptar);
        QCOMPARE(g.strTexto, QStringLiteral("l'agiria"));
    }

    // Leaving the NIF and postal code boxes formats them: a short postal
    // code is a province prefix, a four-figure one lost its leading zero.
    void personasAlSalirDeLasCajas() {
        auto d = documento<clsRecurso>(QStringLiteral("REP"));
        QVERIFY(d);
        F_PERSONAS f;
        // Both persons are opened with empty data: the last two arguments, the taxpayer's and the
        // representative's, are null.
        f.Inicializar(*d, QStringLiteral("RECURSO"), QStringLiteral("C"), true, QStringLiteral("PERSONA_RECURRENTE_RECURSO"),
                      QStringLiteral("PERSONA_REPRESENTANTE_RECURSO"), QStringLiteral("RECURSO_REPOSICION"),
                      QStringLiteral("F_RECU_PERSONAS"), QStringLiteral("RECU_REC_"), QStringLiteral("RECU_REP_"), true,
                      nullptr, nullptr);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Box 9 is the taxpayer's postal code, box 19 the representative's and box 4 the NIF. One
        // figure is taken as a province and gets its leading zero and three more, 7 to 07000; two
        // get three zeros, 35 to 35000; four get one in front, 1201 to 01201. A lone 0 empties the
        // box, six figures stay as typed, and the NIF loses its outer blanks and takes a capital
        // letter.
        const struct {
            int caja;
            QString tecleado, mostrado;
        } casos[] = {{9, QStringLiteral("7"), QStringLiteral("07000")},
                     {19, QStringLiteral("35"), QStringLiteral("35000")},
                     {9, QStringLiteral("1201"), QStringLiteral("01201")},
                     {19, QStringLiteral("0"), QString()},
                     {9, QStringLiteral("480011"), QStringLiteral("480011")},
                     {4, QStringLiteral(" 12345678z "), kNif}};
        for (const auto& c : casos) {
            f.txt(c.caja)->setText(c.tecleado);
            // The box needs the focus before it can lose it. The events are processed so that it
            // has really arrived before box 5 takes it away.
            f.txt(c.caja)->Txt()->setFocus();
            QCoreApplication::processEvents();
            f.txt(5)->Txt()->setFocus();
            // The check is repeated for a while, so it also holds if the text is formatted a
            // moment after the focus has moved.
            QTRY_COMPARE(f.txt(c.caja)->Text(), c.mostrado);
        }
        f.reject();
    }

    // A switch of windows is no leaving of a box: the NIF is formatted when
    // the focus moves on, not when another program's window takes the
    // activation and gives it back.
    void personasCambioDeVentana() {
        auto d = documento<clsRecurso>(QStringLiteral("REP"));
        QVERIFY(d);
        F_PERSONAS f;
        f.Inicializar(*d, QStringLiteral("RECURSO"), QStringLiteral("C"), true, QStringLiteral("PERSONA_RECURRENTE_RECURSO"),
                      QStringLiteral("PERSONA_REPRESENTANTE_RECURSO"), QStringLiteral("RECURSO_REPOSICION"),
                      QStringLiteral("F_RECU_PERSONAS"), QStringLiteral("RECU_REC_"), QStringLiteral("RECU_REP_"), true,
                      nullptr, nullptr);
        f.show();
        f.activateWindow();
        // Focus events depend on which window is active, so the test waits for this one before
        // moving the focus.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.txt(4)->Txt()->setFocus(Qt::TabFocusReason);
        f.txt(4)->setText(QStringLiteral("12345678z"));
        // Takes the activation from the program's windows, as another program's window would. Qt
        // then tells the focused box that it lost the focus, with the window switch as the reason,
        // and gives the focus back on the next activation.
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&f);
        QCoreApplication::processEvents();
        QVERIFY(f.txt(4)->Txt()->hasFocus());
        // The small z is still there: the switch of windows did not format the text.
        QCOMPARE(f.txt(4)->Text(), QStringLiteral("12345678z"));
        // Now the focus really moves to another box, and the same text is formatted.
        f.txt(5)->Txt()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(f.txt(4)->Text(), kNif);
        f.reject();
    }

    // Postal codes that reach the letter without leaving their boxes are
    // stored completed as the boxes complete them.
    void personasCodigoPostalGuardado() {
        Guion g;
        g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmd(0)); });
        g.en<FormularioCabecera>([&](FormularioCabecera* f) { pulsar(f->cmd(0)); });
        g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmd(1)); });
        g.en<F_PERSONAS>([&](F_PERSONAS* f) {
            f->txt(6)->setText(QStringLiteral("CALLE MAYOR"));
            // The text is set by code, so the focus never enters or leaves the box and the
            // formatting tested in personasAlSalirDeLasCajas is not set off by a move of the
            // focus. The code has to be completed on accepting.
            f->txt(9)->setText(QStringLiteral("35"));
            f->txt(14)->setText(kNifRep);
            f->txt(15)->setText(QStringLiteral("REPRESENTANTE SL"));
            f->txt(16)->setText(QStringLiteral("CALLE NUEVA"));
            f->txt(19)->setText(QStringLiteral("1201"));
            f->txt(20)->setText(QStringLiteral("VITORIA"));
            f->txt(21)->setText(QStringLiteral("ARABA"));
            pulsar(f->cmd(0));
            // The result can still be read after the click, because the call that opened the
            // window cannot return until this step, running inside its event loop, has ended.
            QVERIFY2(f->booAceptar, qPrintable(sink_->summary().join(u'\n')));
        });
        g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmdSalir()); });
        g.empezar();
        pruebasda::mostrarCarta(QStringLiteral("REQ"), QStringLiteral("C"), reglas_, usuario_, kNif);
        QVERIFY2(g.completo(), qPrintable(QStringLiteral("waiting for ") + g.pendiente() + u'\n' +
                                          sink_->summary().join(u'\n')));
        // The two stored codes show both rules: 35 became 35000 for the taxpayer and 1201 became
        // 01201 for the representative.
        QCOMPARE(filas(usuario_, QStringLiteral("SELECT COUNT(*) FROM DA_PERSONAS WHERE NIF = '12345678Z' AND CP = '35000'")), 1);
        QCOMPARE(filas(usuario_, QStringLiteral("SELECT COUNT(*) FROM DA_PERSONAS WHERE NIF = '87654321X' AND CP = '01201'")), 1);
    }

    // Accepting persons whose letter cannot be stored stores nobody: the
    // three stores are one.
    void personasSinCartaNoQuedan() {
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        // The letter's row is an update of a letter that was never stored.
        F_PERSONAS f;
        auto contribuyente = vb::Collection::create();
        // The fourth argument says that the letter is not a new one, although nothing was stored
        // for it. The persons' own data are valid, so only the letter's part of the accept fails.
        f.Inicializar(*d, QStringLiteral("CONTESTACION"), QStringLiteral("C"), false,
                      QStringLiteral("PERSONA_CONTRIBUYENTE_REQ"), QStringLiteral("PERSONA_REPRESENTANTE_REQ"),
                      QStringLiteral("CONTESTACION_NO_EXISTE"), QStringLiteral("F_REQ_PERSONAS"),
                      QStringLiteral("CONT_CON_"), QStringLiteral("CONT_REP_"), false, contribuyente, nullptr);
        f.show();
        f.txt(4)->setText(kNif);
        f.txt(5)->setText(QStringLiteral("EMPRESA PRUEBA SA"));
        f.cmd(0)->click();
        QVERIFY(!f.booAceptar);
        QVERIFY(f.isVisible());
        // No row at all: the taxpayer was not kept although the NIF and the name were filled in.
        // The window stays open with what was typed, and the component still counts the letter as
        // never stored.
        QCOMPARE(filas(usuario_, QStringLiteral("SELECT COUNT(*) FROM DA_PERSONAS")), 0);
        QVERIFY(d->booPrimeraVez());
        f.reject();
    }

    // The stored letters of one kind and one taxpayer, and the one chosen.
    void listaDeDocumentos() {
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        {
            // The rows are written in a block of their own, so the database is closed again before
            // the list opens it.
            auto bd = jet::Database::open(usuario_);
            bd->executeScript(QStringLiteral(
                "INSERT INTO DA_PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'BETA SL'), ('87654321X', 'ALFA SA');"
                "INSERT INTO DA_REQUERIMIENTO (SECUENCIA, CON_NIF, MODELO, EJERCICIO) VALUES "
                "(1, '12345678Z', 'Q73', 2011), (2, '87654321X', 'Q73', 2011), (3, '12345678Z', 'Q73', 2010);"));
            bd->close();
        }
        // Without a NIF the list shows all three letters; with 12345678Z it shows numbers 1 and 3.
        const struct {
            QString nif;
            int filas;
        } casos[] = {{QString(), 3}, {kNif, 2}};
        for (const auto& c : casos) {
            F_LISTA f;
            // The three flags choose the kind of letter listed: rectification, requirement and
            // appeal, in that order. Exactly one of them is set in each call here.
            f.Inicializar(false, true, false, c.nif, QStringLiteral("Contestación"), QStringLiteral("C"));
            f.show();
            QCOMPARE(f.controlador().lngFilas(), c.filas);
            QCOMPARE(f.windowTitle(), QStringLiteral("Contestación"));
            f.close();
        }
        F_LISTA f;
        f.Inicializar(false, true, false, QString(), QStringLiteral("Contestación"), QStringLiteral("C"));
        f.show();
        // By name: ALFA SA (2) first; sorting twice comes back to it.
        QCOMPARE(f.cmd(1)->text(), QStringLiteral("&Ordenar por NIF"));
        // The button's caption names the order that the next click gives, not the present one. The
        // list opens sorted by name, so the button first offers the NIF.
        f.cmd(1)->click();
        QCOMPARE(f.cmd(1)->text(), QStringLiteral("&Ordenar por nombre"));
        f.cmd(1)->click();
        QCOMPARE(f.cmd(1)->text(), QStringLiteral("&Ordenar por NIF"));
        // The list printed: its title, its count and its letters.
        const QString pdf = dir_->path() + QStringLiteral("/lista.pdf");
        // Replaces the default printer by one that writes a PDF file and keeps the earlier
        // setting. Each call makes a new QPrinter, since the setting holds a function and not a
        // printer.
        const auto antes = printengine::setImpresoraPredeterminada([pdf] {
            auto p = std::make_unique<QPrinter>();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        });
        f.cmd(0)->click();
        // Put back before any check: a failing check returns from the test, and the setting, which
        // is not part of what init builds, would stay changed for the tests that follow.
        printengine::setImpresoraPredeterminada(antes);
        const QString listado = textoPdf(pdf);
        QVERIFY2(listado.contains(QStringLiteral("CONTESTACIONES A REQUERIMIENTOS GRABADAS")), qPrintable(listado));
        QVERIFY2(listado.contains(QStringLiteral("NÚMERO DE CONTESTACIONES: 3")), qPrintable(listado));
        QVERIFY2(listado.contains(QStringLiteral("ALFA SA")) && listado.contains(QStringLiteral("BETA SL")), qPrintable(listado));
        // Row 0 holds the headings, so row 1 is the first letter. Sorted by name that is ALFA SA,
        // whose sequence number is 2, not 1; a row number given back by mistake would show.
        f.controlador().SeleccionarFilaGrid(f.grdLista(), 1);
        f.cmd(2)->click();
        QCOMPARE(f.lngSecuencia, 2);

        // No rectification is stored, so this list is empty: there is nothing to choose or print,
        // and leaving it with the exit button gives sequence number 0, which means no letter.
        F_LISTA vacia;
        vacia.Inicializar(true, false, false, QString(), QString(), QStringLiteral("C"));
        vacia.show();
        QVERIFY(!vacia.cmd(2)->isEnabled());
        QVERIFY(!vacia.cmd(0)->isEnabled());
        vacia.cmd(3)->click();
        QCOMPARE(vacia.lngSecuencia, 0);
    }


    // Letters of three taxpayers stored through the letter's windows, whose
    // order by name is not their order by NIF: the letter the user selects
    // stays selected through both sorts, Modify gives its own sequence
    // number, and the NIF column shows a whole nine-character NIF.
    void listaOrdenadaConservaLaCarta_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("idioma");
        QTest::newRow("requerimiento") << QStringLiteral("REQ") << QStringLiteral("C");
        QTest::newRow("rectificacion, euskera") << QStringLiteral("REC") << QStringLiteral("E");
        QTest::newRow("recurso") << QStringLiteral("REP") << QStringLiteral("C");
    }
    void listaOrdenadaConservaLaCarta() {
        QFETCH(QString, codigo);
        QFETCH(QString, idioma);
        const bool recurso = codigo == u"REP";
        const QString tabla = codigo == u"REQ" ? QStringLiteral("DA_REQUERIMIENTO")
                              : codigo == u"REC" ? QStringLiteral("DA_RECTIFICACION")
                                                 : QStringLiteral("DA_RECURSO");
        // By name the rows are ARANA, MENDI, ZUBIA; by NIF they are MENDI (12345678Z), ZUBIA
        // (A48000012), ARANA (B64717838). Every letter changes its row with the sort: ARANA goes
        // from 1 to 3, MENDI from 2 to 1 and ZUBIA from 3 to 2. A selection kept by row number
        // would therefore land on another letter for each of the three.
        const struct {
            QString nif, nombre;
        } personas[] = {{QStringLiteral("A48000012"), QStringLiteral("ZUBIA TALLERES SA")},
                        {QStringLiteral("B64717838"), QStringLiteral("ARANA SL")},
                        {QStringLiteral("12345678Z"), QStringLiteral("MENDI GARCIA JUAN")}};
        for (const auto& persona : personas) {
            // A new script for each letter, because mostrarCarta opens, stores and closes one
            // letter per call.
            Guion g;
            auto datos = [&](F_PERSONAS* f) {
                f->txt(6)->setText(QStringLiteral("CALLE MAYOR"));
                f->txt(9)->setText(QStringLiteral("48001"));
                pulsar(f->cmd(0));
            };
            auto cabecera = [&](FormularioCabecera* f) {
                if (recurso) f->chk(1)->setChecked(true);
                pulsar(f->cmd(0));
            };
            g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmd(0)); });
            if (recurso) {
                g.en<F_PERSONAS>(datos);
                g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmd(1)); });
                g.en<FormularioCabecera>(cabecera);
            } else {
                g.en<FormularioCabecera>(cabecera);
                g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmd(1)); });
                g.en<F_PERSONAS>(datos);
            }
            g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmdSalir()); });
            g.empezar();
            pruebasda::mostrarCarta(codigo, idioma, reglas_, usuario_, persona.nif, persona.nombre);
            QVERIFY2(g.completo(), qPrintable(QStringLiteral("waiting for ") + g.pendiente() + u'\n' +
                                              sink_->summary().join(u'\n')));
        }
        QCOMPARE(filas(usuario_, QStringLiteral("SELECT COUNT(*) FROM ") + tabla), 3);
        // The list opened from the letter's window, as the document keeps the component started.
        std::unique_ptr<clsRequerimiento> req;
        // Only one of the three pointers is filled. They are declared out here so that the
        // component lives until the last list has been closed.
        std::unique_ptr<clsRectificacion> rec;
        std::unique_ptr<clsRecurso> rep;
        if (codigo == u"REQ") req = documento<clsRequerimiento>(codigo, idioma);
        else if (codigo == u"REC") rec = documento<clsRectificacion>(codigo, idioma);
        else rep = documento<clsRecurso>(codigo, idioma);
        QVERIFY(req || rec || rep);

        for (const auto& persona : personas) {
            // filas reads the stored sequence number here, not a count. Each taxpayer has one
            // letter, so the NIF alone finds it.
            const qint64 secuencia =
                filas(usuario_, QStringLiteral("SELECT SECUENCIA FROM ") + tabla + QStringLiteral(" WHERE CON_NIF = '") +
                                    persona.nif + u'\'');
            QVERIFY(secuencia > 0);
            F_LISTA f;
            f.Inicializar(codigo == u"REC", codigo == u"REQ", recurso, QString(), QStringLiteral("Lista"), idioma);
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QCOMPARE(f.controlador().lngFilas(), 3);
            // The user clicks the taxpayer's row.
            screens::FlexGrid* grid = f.grdLista();
            // The search starts below the heading rows. If the NIF is not found, the row stays at
            // -1 and the check that follows stops the test.
            int fila = -1;
            for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
                if (grid->TextMatrix(r, 0) == persona.nif) fila = r;
            QVERIFY(fila > 0);
            // A real click in the middle of the row's second cell. It is sent to the viewport
            // because that is the part of a Qt item view that receives the mouse.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(fila, 1)).center());
            // The NIF shown in the selected grid row, joined to the NIF of the same row in the
            // list's data, as in "A48000012|A48000012". A sort that moved the grid but not the
            // data, or the reverse, would give two different halves.
            auto elegida = [&] {
                const qint32 r = f.controlador().lngFilaSeleccionada();
                return grid->TextMatrix(r, 0) + u'|' + f.controlador().Datos()->Sub(r)->Text(QStringLiteral("NIF"));
            };
            QCOMPARE(elegida(), persona.nif + u'|' + persona.nif);
            // Sorted by NIF, then by name again: the same letter stays selected.
            // The sort button shows its whole caption, both ways round
            // ("&Ordenar por nombre" is wider than the button's design).
            auto captionEntero = [&] {
                QVERIFY2(f.cmd(1)->width() >= f.cmd(1)->sizeHint().width(),
                         qPrintable(QStringLiteral("%1: %2 < %3")
                                        .arg(f.cmd(1)->text())
                                        .arg(f.cmd(1)->width())
                                        .arg(f.cmd(1)->sizeHint().width())));
                // A button widened for its longer caption must still end before the next button
                // begins.
                QVERIFY(f.cmd(1)->geometry().right() < f.cmd(2)->x());
            };
            captionEntero();
            // Two clicks, to the order by NIF and back to the order by name, so that both captions
            // and both orders are checked.
            for (int vez = 0; vez < 2; ++vez) {
                pulsar(f.cmd(1));
                QCOMPARE(elegida(), persona.nif + u'|' + persona.nif);
                captionEntero();
                // Checked again after each click, because the caption changes and its access key
                // might then clash with another button's.
                teclasDistintas(f, f.cmd(1)->text());
            }
            // With TDQ_CAPTURAS set, the list as it shows, for people to look at.
            const QString capturas = qEnvironmentVariable("TDQ_CAPTURAS");
            if (!capturas.isEmpty())
                QVERIFY(f.grab().save(QDir(capturas).filePath(QStringLiteral("F_LISTA_%1_%2_%3.png")
                                                                  .arg(codigo, idioma, persona.nif))));
            // The whole NIF shows in its column: the room its cell asks for.
            QStyleOptionViewItem opcion;
            opcion.initFrom(grid->viewport());
            // The cell's own font is used, since it may differ from the viewport's and the width
            // depends on it. The row found before the sorts still holds, because the second sort
            // brought the list back to its first order.
            opcion.font = grid->item(fila, 0)->font();
            const int necesario = grid->itemDelegate()->sizeHint(opcion, grid->model()->index(fila, 0)).width();
            QVERIFY2(necesario <= grid->columnWidth(0),
                     qPrintable(QStringLiteral("%1 > %2").arg(necesario).arg(grid->columnWidth(0))));
            pulsar(f.cmd(2));
            // The number given is compared with the one in the database for this NIF, so choosing
            // the right row but returning another letter's number would fail.
            QCOMPARE(qint64(f.lngSecuencia), secuencia);
        }
    }


    // A letter stored through its windows in one language and listed from
    // its window in the other: the list names the letter's concept in the
    // window's language, on the screen and in the list it prints; the
    // letter keeps the concept as it was stored.
    void listaEnElIdiomaDeLaVentana_data() {
        // Both mixed pairs are run, and one with the same language twice, where the stored text is
        // also the one the list has to show.
        QTest::addColumn<QString>("guardadaEn");
        QTest::addColumn<QString>("listadaEn");
        QTest::newRow("euskera, listada en castellano") << QStringLiteral("E") << QStringLiteral("C");
        QTest::newRow("castellano, listada en euskera") << QStringLiteral("C") << QStringLiteral("E");
        QTest::newRow("castellano, listada en castellano") << QStringLiteral("C") << QStringLiteral("C");
    }
    void listaEnElIdiomaDeLaVentana() {
        QFETCH(QString, guardadaEn);
        QFETCH(QString, listadaEn);
        const auto concepto = [](const QString& idioma) {
            return idioma == u"E" ? QStringLiteral("Atxikipenak eta konturako sarrerak. Urteko laburpena")
                                  : QStringLiteral("Retenciones e ingresos a cuenta. Resumen anual");
        };
        {
            Guion g;
            g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmd(0)); });
            g.en<FormularioCabecera>([&](FormularioCabecera* f) { pulsar(f->cmd(0)); });
            g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmd(1)); });
            g.en<F_PERSONAS>([&](F_PERSONAS* f) {
                f->txt(6)->setText(QStringLiteral("CALLE MAYOR"));
                f->txt(9)->setText(QStringLiteral("48001"));
                pulsar(f->cmd(0));
            });
            g.en<FormularioDocumento>([&](FormularioDocumento* f) { pulsar(f->cmdSalir()); });
            g.empezar();
            pruebasda::mostrarCarta(QStringLiteral("REQ"), guardadaEn, reglas_, usuario_, kNif);
            QVERIFY2(g.completo(), qPrintable(QStringLiteral("waiting for ") + g.pendiente() + u'\n' +
                                              sink_->summary().join(u'\n')));
        }
        // Reads the concept and model of every stored letter as "concept|model". Comparing the
        // result with a list of one entry also proves that there is exactly one letter. Inside
        // this function the name filas is the local list and hides the helper of that name.
        const auto guardado = [&] {
            auto bd = jet::Database::open(usuario_, false, true);
            auto rs = bd->openRecordset(QStringLiteral("SELECT CONCEPTO, MODELO FROM DA_REQUERIMIENTO"));
            QStringList filas;
            for (; !rs.eof(); rs.moveNext()) filas << rs.text(0) + u'|' + rs.text(1);
            return filas;
        };
        const QStringList comoSeGuardo{concepto(guardadaEn) + QStringLiteral("|Q73")};
        QCOMPARE(guardado(), comoSeGuardo);

        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"), listadaEn);
        QVERIFY(d);
        auto contribuyente = vb::Collection::create();
        contribuyente->Add(vb::Variant(kNif), QStringLiteral("NIF"));
        F_REQUER f;
        f.Inicializar(*d, contribuyente, nullptr, listadaEn, QStringLiteral("Q73"));
        f.show();
        const QString pdf = dir_->path() + QStringLiteral("/lista-") + guardadaEn + listadaEn + QStringLiteral(".pdf");
        // The printer is changed for the length of the list only, as in listaDeDocumentos.
        const auto antes = printengine::setImpresoraPredeterminada([pdf] {
            auto p = std::make_unique<QPrinter>();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        });
        // Filled in by the script's step and compared after the list has closed: the window no
        // longer exists then, and the printer has already been put back.
        QString enLaRejilla, enLosDatos;
        Guion lista;
        // Row 1 is the only letter and column 2 shows its concept. The concept is taken both from
        // the grid and from the data behind it; then button 0 prints the list and button 3 leaves
        // it.
        lista.en<F_LISTA>([&](F_LISTA* l) {
            QCOMPARE(l->controlador().lngFilas(), 1);
            enLaRejilla = l->grdLista()->TextMatrix(1, 2);
            enLosDatos = l->controlador().Datos()->Sub(1)->Text(QStringLiteral("CONCEPTO"));
            l->cmd(0)->click();
            l->cmd(3)->click();
        });
        lista.empezar();
        // Button 6 opens the list of stored letters and blocks until the script leaves it.
        f.cmd_Click(6);
        printengine::setImpresoraPredeterminada(antes);
        QVERIFY2(lista.completo(), qPrintable(sink_->summary().join(u'\n')));
        f.close();
        QCOMPARE(enLaRejilla, concepto(listadaEn));
        QCOMPARE(enLosDatos, concepto(listadaEn));
        // simplified() turns line breaks and runs of blanks into single blanks, so the columns of
        // the page do not split the text that is looked for.
        const QString impreso = textoPdf(pdf).simplified();
        // Only the first 30 characters are looked for, so the test does not depend on how the end
        // of a long concept is printed.
        QVERIFY2(impreso.contains(concepto(listadaEn).left(30)), qPrintable(impreso));
        // Left out when both languages are the same, because the text would then have to be
        // present and absent at once.
        if (listadaEn != guardadaEn) QVERIFY2(!impreso.contains(concepto(guardadaEn).left(30)), qPrintable(impreso));
        // The stored text is read a second time, to show that listing and printing translated only
        // what is displayed.
        QCOMPARE(guardado(), comoSeGuardo);
    }

    // The chained combos: the model follows the concept, the years the model,
    // the periods the year.
    void cabeceraCombosEncadenados_data() {
        // In the first row the window opens with the model asked for, Q73, and entry 3 of the
        // concept combo leads to T61 with one period. In the second, XXX belongs to no concept, so
        // the window opens with Q73 instead, and entry 2 leads to T11 with 16 periods. Both offer
        // the years 2010 and 2011.
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("modeloAbierto");
        QTest::addColumn<int>("concepto");
        QTest::addColumn<QString>("modeloElegido");
        QTest::addColumn<QStringList>("ejercicios");
        QTest::addColumn<int>("periodos");
        QTest::newRow("Q73 a T61") << QStringLiteral("Q73") << QStringLiteral("Q73") << 3 << QStringLiteral("T61")
                                   << QStringList{QStringLiteral("2010"), QStringLiteral("2011")} << 1;
        QTest::newRow("modelo sin concepto") << QStringLiteral("XXX") << QStringLiteral("Q73") << 2 << QStringLiteral("T11")
                                             << QStringList{QStringLiteral("2010"), QStringLiteral("2011")} << 16;
    }
    void cabeceraCombosEncadenados() {
        QFETCH(QString, modelo);
        QFETCH(QString, modeloAbierto);
        QFETCH(int, concepto);
        QFETCH(QString, modeloElegido);
        QFETCH(QStringList, ejercicios);
        QFETCH(int, periodos);
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        F_CAB_REQ f;
        f.Inicializar(*d, QStringLiteral("C"), modelo, true);
        f.show();
        QCOMPARE(f.strModelo(), modeloAbierto);
        // Only the concept is changed by hand; the model, the years and the periods checked below
        // have to follow from it.
        f.cbo(0)->setCurrentIndex(concepto);
        QCOMPARE(f.strModelo(), modeloElegido);
        QStringList anos;
        for (int i = 0; i < f.cbo(1)->count(); ++i) anos << f.cbo(1)->itemText(i);
        QCOMPARE(anos, ejercicios);
        QCOMPARE(f.cbo(2)->count(), periodos);
        // strPeriodo gives the number kept with the chosen entry, not its caption. Going through
        // toInt means it is expected without leading zeros, as "1" and not "01".
        QCOMPARE(f.strPeriodo(), QString::number(f.cbo(2)->currentData().toInt()));
        f.reject();
        QVERIFY(!f.booAceptar);
    }

    // A letter without year and period: the two combos and their labels are
    // hidden and the window shrinks.
    void cabeceraSinEjercicioNiPeriodo() {
        auto d = documento<clsRectificacion>(QStringLiteral("REC"));
        QVERIFY(d);
        // Set on the component before the header is built on it, so the window is prepared without
        // the two combos from the start.
        d->booSinEjercicioyPeriodo(true);
        F_CAB_REC f;
        f.Inicializar(*d, QStringLiteral("C"), QStringLiteral("Q73"), true);
        f.show();
        QVERIFY(!f.cbo(1)->isVisible());
        QVERIFY(!f.cbo(2)->isVisible());
        // The year combo is left empty as well as hidden.
        QCOMPARE(f.cbo(1)->count(), 0);
        // The height is given in twips, twentieths of a point, so 2600 twips are 130 points before
        // the conversion to pixels.
        QCOMPARE(f.height(), screens::twipsAPixeles(2600));
        f.reject();
    }

    // Models T61 and T67: the organ is the user's until the assessment mark
    // is set, which writes the organ's description over it and locks it.
    void identificacionOrganoT61() {
        auto d = documento<clsRecurso>(QStringLiteral("REP"));
        QVERIFY(d);
        F_IDENTIFICACION f;
        f.Inicializar(*d, QStringLiteral("C"), QStringLiteral("T61"), true);
        f.show();
        QCOMPARE(f.txt(0)->Text(), QString());
        QVERIFY(f.txt(0)->Enabled());
        f.txt(0)->setText(QStringLiteral("ORGANO TECLEADO"));
        // Another mark is set first to show that only mark 0, the assessment, touches the organ.
        f.chk(3)->setChecked(true);
        QCOMPARE(f.txt(0)->Text(), QStringLiteral("ORGANO TECLEADO"));
        f.chk(0)->setChecked(true);
        QCOMPARE(f.txt(0)->Text(), QStringLiteral("Servicio de Gestión de Impuestos Directos"));
        QVERIFY(!f.txt(0)->Enabled());
        // Taking the mark off unlocks the box but does not bring back "ORGANO TECLEADO": the
        // proposed text stays, ready to be edited. organoPropuestoYTecleado relies on this for its
        // retouched case.
        f.chk(0)->setChecked(false);
        QVERIFY(f.txt(0)->Enabled());
        QCOMPARE(f.txt(0)->Text(), QStringLiteral("Servicio de Gestión de Impuestos Directos"));
        f.reject();
    }

    // The organ the header proposes (from the organ list) is stored and shown
    // again as proposed, accents included; typed text, also typed into a
    // proposed organ, is reduced to the host's characters. Every letter.
    void organoPropuestoYTecleado_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("tecleado");  // "" proposed only; "+..." typed after the proposed text
        QTest::addColumn<QString>("guardado");
        const QString organo = QStringLiteral("Servicio de Gestión de Impuestos Directos");
        QTest::newRow("requerimiento, propuesto") << QStringLiteral("REQ") << QStringLiteral("Q73") << QString() << organo;
        QTest::newRow("rectificacion, propuesto") << QStringLiteral("REC") << QStringLiteral("Q73") << QString() << organo;
        QTest::newRow("recurso, propuesto") << QStringLiteral("REP") << QStringLiteral("Q73") << QString() << organo;
        // Typed letters are stored as capitals and each brace becomes a blank. The opening brace
        // adds to the blank before it, which gives the two blanks inside "PEÑA  NORTE"; the blank
        // from the closing brace, at the end, is not kept.
        QTest::newRow("recurso T61, tecleado") << QStringLiteral("REP") << QStringLiteral("T61")
                                                << QStringLiteral("Peña {Norte}") << QStringLiteral("PEÑA  NORTE");
        // Typing " {2}" after the proposed text means it no longer counts as proposed: the ó turns
        // into a capital O, while the plain small letters stay. The opening brace gives the second
        // blank before the 2, and the closing one leaves nothing at the end.
        QTest::newRow("recurso T61, propuesto y retocado")
            << QStringLiteral("REP") << QStringLiteral("T61") << QStringLiteral("+ {2}")
            << QStringLiteral("Servicio de GestiOn de Impuestos Directos  2");
    }
    void organoPropuestoYTecleado() {
        QFETCH(QString, codigo);
        QFETCH(QString, modelo);
        QFETCH(QString, tecleado);
        QFETCH(QString, guardado);
        // The component and a function that makes its header window are kept through their base
        // types, so the same steps serve the three letters. A function is needed because the
        // window is made twice, once to store and once to read back.
        std::unique_ptr<IDocumento> d;
        std::function<std::unique_ptr<FormularioCabecera>()> ventana;
        QString tabla;
        if (codigo == u"REQ") {
            d = documento<clsRequerimiento>(codigo);
            ventana = [] { return std::make_unique<F_CAB_REQ>(); };
            tabla = QStringLiteral("DA_REQUERIMIENTO");
        } else if (codigo == u"REC") {
            d = documento<clsRectificacion>(codigo);
            ventana = [] { return std::make_unique<F_CAB_REC>(); };
            tabla = QStringLiteral("DA_RECTIFICACION");
        } else {
            d = documento<clsRecurso>(codigo);
            ventana = [] { return std::make_unique<F_IDENTIFICACION>(); };
            tabla = QStringLiteral("DA_RECURSO");
        }
        QVERIFY(d);
        // Keys as X gives them, one by one, into the box.
        auto teclear = [](controls::ctlTextBox* c, const QString& texto) {
            c->Txt()->setFocus();
            // Moves the cursor to the end and drops any selection, so the keys are added after a
            // proposed text instead of replacing it.
            c->Txt()->end(false);
            for (const QChar k : texto)
                QTest::sendKeyEvent(QTest::Click, c->Txt(), k == u'ñ' ? Qt::Key_Ntilde : Qt::Key(k.toUpper().unicode()),
                                    QString(k), Qt::NoModifier);
        };
        {
            // This window lives in its own block and is gone before the stored organ is read and
            // shown again.
            auto f = ventana();
            f->Inicializar(*d, QStringLiteral("C"), modelo, true);
            f->show();
            if (modelo == u"T61") {
                // The organ is the user's; the assessment mark proposes it, and
                // taking the mark off gives the box back to the user.
                QCOMPARE(f->txt(0)->Text(), QString());
                // The mark is set and taken off to leave the proposed organ in an unlocked box.
                // The leading plus is only the table's sign for this case and is not typed.
                if (tecleado.startsWith(u'+')) {
                    f->chk(0)->setChecked(true);
                    f->chk(0)->setChecked(false);
                    teclear(f->txt(0), tecleado.mid(1));
                } else {
                    teclear(f->txt(0), tecleado);
                }
            } else {
                QCOMPARE(f->txt(0)->Text(), QStringLiteral("Servicio de Gestión de Impuestos Directos"));
                QVERIFY(!f->txt(0)->Enabled());
            }
            if (codigo == u"REP") f->chk(1)->setChecked(true);  // the kind of act appealed
            pulsar(f->cmd(0));
            QVERIFY2(f->booAceptar, qPrintable(sink_->summary().join(u'\n')));
        }
        auto bd = jet::Database::open(usuario_, false, true);
        auto rs = bd->openRecordset(QStringLiteral("SELECT ORGANO FROM ") + tabla);
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(0), guardado);
        // A second row would mean that accepting the header had stored the letter twice.
        rs.moveNext();
        QVERIFY(rs.eof());
        rs.close();
        bd->close();
        // Opened again, the header shows what was stored.
        auto f = ventana();
        // The last argument is now false, for a letter that already exists, so the organ has to
        // come from the database and not from a new proposal.
        f->Inicializar(*d, QStringLiteral("C"), modelo, false);
        f->show();
        QCOMPARE(f->txt(0)->Text(), guardado);
        f->reject();
    }

    // Picking a stored letter from the list enables every step and print;
    // leaving the list without a choice changes nothing.
    void recuperarDocumentoGrabado() {
        auto d = documento<clsRequerimiento>(QStringLiteral("REQ"));
        QVERIFY(d);
        {
            auto bd = jet::Database::open(usuario_);
            // Sequence number 5 is not a row number or a default value here, so finding it in the
            // window later shows that it came from this letter.
            bd->executeScript(QStringLiteral("INSERT INTO DA_REQUERIMIENTO (SECUENCIA, CON_NIF, MODELO, EJERCICIO) "
                                             "VALUES (5, '12345678Z', 'Q73', 2011);"));
            bd->close();
        }
        auto contribuyente = vb::Collection::create();
        contribuyente->Add(vb::Variant(kNif), QStringLiteral("NIF"));
        F_REQUER f;
        f.Inicializar(*d, contribuyente, nullptr, QStringLiteral("C"), QStringLiteral("Q73"));
        f.show();
        // Two scripts are used because the list is opened twice, first to leave it without a
        // choice and then to choose.
        Guion nada;
        nada.en<F_LISTA>([](F_LISTA* l) { l->cmd(3)->click(); });
        nada.empezar();
        f.cmd_Click(6);
        QVERIFY(nada.completo());
        QCOMPARE(f.lngSecuencia, 0);
        QVERIFY(!f.cmd(1)->isEnabled());
        // The window still treats the letter as a new one after the list is left with its exit
        // button.
        QVERIFY(f.booAlta());
        Guion elegir;
        elegir.en<F_LISTA>([](F_LISTA* l) {
            QCOMPARE(l->controlador().lngFilas(), 1);
            // No row is clicked first, so what is chosen is the row the list has selected on
            // opening, here its only letter.
            l->cmd(2)->click();
        });
        elegir.empezar();
        f.cmd_Click(6);
        QVERIFY(elegir.completo());
        QCOMPARE(f.lngSecuencia, 5);
        // The window and the component must hold the same number, since the next steps work on the
        // component's letter.
        QCOMPARE(d->lngSecuencia(), 5);
        QVERIFY(!d->booPrimeraVez());
        QVERIFY(!f.booAlta());
        // Buttons 0 to 3 are the steps and 4 is print; for a new letter only the first of these
        // was enabled.
        for (int i = 0; i <= 4; ++i) QVERIFY(f.cmd(i)->isEnabled());
        f.close();
    }

    // Every window in both languages, saved beside the test program.
    void capturas() {
        for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
            // The appeal's component serves for the main windows of all three letters here,
            // because only the look of the windows is checked and nothing is stored.
            auto d = documento<clsRecurso>(QStringLiteral("REP"), idioma);
            QVERIFY(d);
            const QString s = u'_' + idioma;
            // Each window is closed before the next one opens. A failed check inside captura
            // returns from captura only, so the windows that follow are still saved.
            F_REQUER req; req.Inicializar(*d, nullptr, nullptr, idioma, QStringLiteral("Q73")); req.show(); captura(req, QStringLiteral("F_REQUER") + s); req.close();
            F_RECTIF rec; rec.Inicializar(*d, nullptr, nullptr, idioma, QStringLiteral("Q73")); rec.show(); captura(rec, QStringLiteral("F_RECTIF") + s); rec.close();
            F_RECURSO rep; rep.Inicializar(*d, nullptr, nullptr, idioma, QStringLiteral("Q73")); rep.show(); captura(rep, QStringLiteral("F_RECURSO") + s); rep.close();
            F_IDENTIFICACION ide; ide.Inicializar(*d, idioma, QStringLiteral("Q73"), true); ide.show(); captura(ide, QStringLiteral("F_IDENTIFICACION") + s); ide.reject();
            F_SOL_SUSPENSION sus; sus.Inicializar(*d, idioma, true); sus.show(); captura(sus, QStringLiteral("F_SOL_SUSPENSION") + s); sus.reject();
            F_PERSONAS per;
            per.Inicializar(*d, QStringLiteral("RECURSO"), idioma, true, QStringLiteral("PERSONA_RECURRENTE_RECURSO"),
                            QStringLiteral("PERSONA_REPRESENTANTE_RECURSO"), QStringLiteral("RECURSO_REPOSICION"),
                            QStringLiteral("F_RECU_PERSONAS"), QStringLiteral("RECU_REC_"), QStringLiteral("RECU_REP_"), true,
                            nullptr, nullptr);
            per.show(); captura(per, QStringLiteral("F_PERSONAS") + s); per.reject();
            F_ALEG_DOCU ale; ale.strIdioma = idioma; ale.booAlegacion = true; ale.show(); captura(ale, QStringLiteral("F_ALEG_DOCU") + s); ale.reject();
            F_IMPRESORA imp; imp.strIdioma = idioma; imp.booAdministracion = false; imp.show(); captura(imp, QStringLiteral("F_IMPRESORA") + s); imp.reject();
            F_LISTA lis; lis.Inicializar(false, true, false, QString(), QStringLiteral("Lista"), idioma); lis.show(); captura(lis, QStringLiteral("F_LISTA") + s); lis.close();
            // The managers are released before another component is started for the two remaining
            // header windows, and again at the end of the round, so the second language starts
            // afresh.
            PRINCIPAL::LiberarGestores();
            auto q = documento<clsRequerimiento>(QStringLiteral("REQ"), idioma);
            QVERIFY(q);
            // Both header windows run on the requirement's component, the rectification's too,
            // with new letters that are cancelled after the picture.
            F_CAB_REQ cab; cab.Inicializar(*q, idioma, QStringLiteral("Q73"), true); cab.show(); captura(cab, QStringLiteral("F_CAB_REQ") + s); cab.reject();
            F_CAB_REC cac; cac.Inicializar(*q, idioma, QStringLiteral("Q73"), true); cac.show(); captura(cac, QStringLiteral("F_CAB_REC") + s); cac.reject();
            PRINCIPAL::LiberarGestores();
        }
    }
};

// Creates the application object the windows need and runs every private slot as a test, apart
// from init, cleanup and the _data functions. The moc output is included after it because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstFormularios)
#include "tst_formularios.moc"
