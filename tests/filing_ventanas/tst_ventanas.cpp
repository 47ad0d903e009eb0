// The error tree window and the text viewer, offscreen in both languages:
// what they show, screenshots, and their print to the "PDF file" printer
// read back with pdftotext.
#include "F_ARBOL_ERRORES.h"
#include "F_AVANCE.h"
#include "F_MOSTRAR.h"
#include "LimiteFichero.h"
#include "TestSupport.h"
#include "clsArbolErrores.h"
#include "clsGesMSG.h"
#include "jet/Database.h"
#include "printfile/Impresoras.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"

#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// Notes every progress window that opens or closes: its title, cancel
// caption and whether the cancel is enabled, and a picture at its closing.
class VigiaAvance : public QObject {
public:
    // One entry for each show or hide, in order of arrival, such as "abre Generando informe |
    // Cancelar inactivo". arbol compares the whole list, so an extra window, a missing one or a
    // changed caption fails it.
    QStringList sucesos;
    // No pictures are taken while carpeta is empty; prefijo starts the file names.
    QString carpeta, prefijo;
    int fotos = 0;
    // A filter on qApp sees the events of the application's widgets, so the progress windows need
    // no hook of their own. It must be in place before the code that opens them runs, as earlier
    // windows leave no entry.
    VigiaAvance() { qApp->installEventFilter(this); }
    ~VigiaAvance() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // Returning false on each path lets the event go on to its widget, so watching does not
        // change how the windows behave.
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
        auto* a = dynamic_cast<filing::F_AVANCE*>(o);
        if (!a) return false;
        const bool abre = e->type() == QEvent::Show;
        // The captions are read at the moment of the event, so what is noted is the title the
        // window had when it appeared, not one set later.
        sucesos << (abre ? u"abre "_s : u"cierra "_s) + a->lblTitulo->text() + u" | "_s + a->cmdCancelar->text() +
                       (a->cmdCancelar->isEnabled() ? u" activo"_s : u" inactivo"_s);
        // The number goes up before it is used: the first closing gives prefijo plus 1, the second
        // prefijo plus 2.
        if (!abre && !carpeta.isEmpty())
            a->grab().save(carpeta + u"/"_s + prefijo + QString::number(++fotos) + u".png"_s);
        return false;
    }
    // Counts the progress windows still in view. The visibility test is needed because
    // topLevelWidgets also returns windows that exist but are hidden.
    int abiertas() const {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<filing::F_AVANCE*>(w) && w->isVisible()) ++n;
        return n;
    }
};

// An error file of p_intLineas serious-error lines, as the print module
// writes them, for the viewer to show and print.
bool escribirFicheroErrores(const QString& p_strFichero, int p_intLineas) {
    // Opened without the Text flag, so the \r\n in the format reaches the disk as written on every
    // platform. WriteOnly also empties a file left by an earlier test under the same name.
    QFile f(p_strFichero);
    if (!f.open(QIODevice::WriteOnly)) return false;
    for (int i = 1; i <= p_intLineas; ++i)
        f.write(QStringLiteral("%1 A13585625-2011 810  GRV   Linea %2: falta un dato obligatorio\r\n")
                    .arg(i, 6, 10, QChar(u'0'))
                    .arg(i)
                    .toLatin1());
    return true;
}

// The tree tests fill a clsArbolErrores and work on its window inside the mostrarModal callback;
// the viewer tests write an error file and load it into F_MOSTRAR. In both, a RecordingSink
// collects the messages and gives the file name the print asks for, so no test waits for a user.
class TstVentanas : public QObject {
    Q_OBJECT
private:
    testsupport::TempConfig config;  // the printers remember their folder there
    // Shared by the tests and deleted with its contents at the end. PDF names carry the language,
    // so one data row does not read the listing of another; pictures meant to be kept go to the
    // program's folder instead.
    QTemporaryDir dir;
    std::shared_ptr<jet::Database> reglas;

    // The filing windows' messages in the language, from the rules database.
    bool cargarMensajes(printengine::clsGesMSG& msg, const QString& p_strIdioma) {
        // booCargar receives just the database, so the table and the language have to be set
        // before it.
        msg.setStrTabla(u"PRESENTACION_MENSAJES"_s);
        msg.setStrIdioma(p_strIdioma);
        return msg.booCargar(*reglas);
    }

    // Gives the text of a PDF, with -layout keeping words where they stand on the page and a form
    // feed closing each page. If pdftotext cannot start or takes over 30 seconds the result is
    // empty, which then fails the caller's text checks.
    QString pdfATexto(const QString& pdf) {
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        if (!p.waitForFinished(30000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // A run's tree: a withholder with a payees group and one payee's errors.
    void llenar(filing::clsArbolErrores& a) {
        // AgregarGrupo takes the text, the group's key and its parent's key; an empty parent makes
        // a top node. The parent goes in before its children: K_1, then K_2 under it, then K_3 and
        // K_4 under K_2.
        a.AgregarGrupo(u"Retenedor: TALLERES ARGIA SL"_s, u"K_1"_s, QString(), true, u"INFORMATIVO"_s);
        a.booAgregarError(u"K_1"_s, u"No se ha completado el resumen de la declaración."_s, QString(), QString());
        a.AgregarGrupo(u"Perceptores"_s, u"K_2"_s, u"K_1"_s, true, u"GRUPO"_s);
        a.AgregarGrupo(u"Perceptor: GARCIA LOPEZ JUAN"_s, u"K_3"_s, u"K_2"_s, true, u"INFORMATIVO"_s);
        a.booAgregarError(u"K_3"_s, u"El NIF introducido no es correcto."_s, u"NIF del perceptor"_s, u"30000002A"_s);
        // 500 letters make a row far wider than the window, which is what gives arbol a sideways
        // scroll bar to check.
        a.booAgregarError(u"K_3"_s, QString(500, u'x'), u"Clave"_s, u"Z"_s);
        // A group with no error under it, next to one that has some: arbol expects this one gone
        // and its neighbour K_3 kept.
        a.AgregarGrupo(u"Perceptor: SIN ERRORES"_s, u"K_4"_s, u"K_2"_s, true, u"INFORMATIVO"_s);
    }

private slots:
    // A check that fails here makes Qt Test skip the test functions, which could not load their
    // messages without the database.
    void initTestCase() {
        QVERIFY(dir.isValid());
        reglas = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
        QVERIFY(reglas);
    }

    void arbol_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QStringList>("avances");
        // The close of the first window comes before the opening of the second, so the list also
        // states that the two are not open together.
        QTest::newRow("castellano") << u"C"_s << u"Lista de errores"_s << u"Fecha"_s
                                    << QStringList{u"abre Generando informe | Cancelar inactivo"_s,
                                                   u"cierra Generando informe | Cancelar inactivo"_s,
                                                   u"abre Cargando errores | Cancelar inactivo"_s,
                                                   u"cierra Cargando errores | Cancelar inactivo"_s};
        QTest::newRow("euskera") << u"E"_s << u"Akatsen zerrenda"_s << u"Data"_s
                                 << QStringList{u"abre Txostena sortzen | Utzi inactivo"_s,
                                                u"cierra Txostena sortzen | Utzi inactivo"_s,
                                                u"abre Akatsak kargatzen | Utzi inactivo"_s,
                                                u"cierra Akatsak kargatzen | Utzi inactivo"_s};
    }
    // Every group goes under the group its parent key names, however deep
    // and however many groups came before it; a group whose parent is not
    // in the window is told and left out, the groups after it still placed.
    void arbol_padres() {
        ui::RecordingSink sink;
        // Declared after sink so that it is destroyed first and the recorder outlives its use.
        ui::ScopedSink s(sink);
        printengine::clsGesMSG msg;
        QVERIFY(cargarMensajes(msg, u"C"_s));
        filing::clsArbolErrores a;
        a.AgregarGrupo(u"Presentador: GARCIA LOPEZ JUAN"_s, u"K_1"_s, QString(), true, u"INFORMATIVO"_s);
        // Entries read "node < parent", and a top node ends in " <" with nothing after it, the
        // same form the loop over the window's tree builds below.
        QStringList esperado{u"Presentador: GARCIA LOPEZ JUAN <"_s};
        // Each round adds a withholder, its payees group and three payees with one error apiece, 8
        // nodes; with the top node, 17 are expected.
        for (int r = 0; r < 2; ++r) {
            const QString ret = u"K_R%1"_s.arg(r), per = u"K_P%1"_s.arg(r);
            a.AgregarGrupo(u"Retenedor %1"_s.arg(r), ret, u"K_1"_s, true, u"INFORMATIVO"_s);
            a.AgregarGrupo(u"Perceptores %1"_s.arg(r), per, ret, true, u"GRUPO"_s);
            esperado << u"Retenedor %1 < Presentador: GARCIA LOPEZ JUAN"_s.arg(r)
                     << u"Perceptores %1 < Retenedor %1"_s.arg(r);
            for (int p = 0; p < 3; ++p) {
                const QString clave = u"K_%1_%2"_s.arg(r).arg(p);
                a.AgregarGrupo(u"Perceptor %1 %2"_s.arg(r).arg(p), clave, per, true, u"INFORMATIVO"_s);
                // With no value given, the node reads "NIF: message" and has no quoted part at the
                // end.
                a.booAgregarError(clave, u"El NIF introducido no es correcto."_s, u"NIF"_s, QString());
                esperado << u"Perceptor %1 %2 < Perceptores %1"_s.arg(r).arg(p)
                         << u"NIF: El NIF introducido no es correcto. < Perceptor %1 %2"_s.arg(r).arg(p);
            }
            // Put in after the first withholder so that the second, added later, shows that an
            // orphan does not stop the groups behind it. It is not added to esperado.
            if (r == 0) a.AgregarGrupo(u"Huerfano"_s, u"K_H"_s, u"K_NINGUNO"_s, true, u"INFORMATIVO"_s);
        }
        // The window is built straight from the collection, without MostrarVentana.
        filing::F_ARBOL_ERRORES v(msg, a.colErrores, u"Q73"_s);
        QStringList nodos;
        for (QTreeWidgetItemIterator it(v.Arbol()); *it; ++it)
            nodos << (*it)->text(0) + u" <"_s + ((*it)->parent() ? u" "_s + (*it)->parent()->text(0) : QString());
        // Equal sizes plus each expected entry found, and those entries all different, mean the
        // tree holds exactly these nodes. Their order is not compared.
        QCOMPARE(nodos.size(), esperado.size());
        for (const QString& n : esperado) QVERIFY2(nodos.contains(n), qPrintable(n));
        // The tree told it as the group came, the window as it loads.
        QVERIFY2(sink.count() == 2, qPrintable(sink.summary().join(u" / "_s)));
        QVERIFY2(sink.last().text.contains(u"No se encuentra el nodo 'K_NINGUNO'"_s), qPrintable(sink.last().text));
    }
    void arbol() {
        QFETCH(QString, idioma);
        QFETCH(QString, titulo);
        QFETCH(QString, fecha);
        QFETCH(QStringList, avances);
        // Has to exist before MostrarVentana is called, since the progress windows come and go
        // before the callback runs.
        VigiaAvance vigia;
        vigia.carpeta = QCoreApplication::applicationDirPath();
        vigia.prefijo = u"avance-arbol-"_s + idioma + u"-"_s;
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        printengine::clsGesMSG msg;
        QVERIFY(cargarMensajes(msg, idioma));
        filing::clsArbolErrores a;
        a.strModelo = u"Q73"_s;
        llenar(a);
        QString captura;
        QStringList nodos;
        // Called with the finished dialog in place of a modal loop. A check that fails in here
        // leaves just the lambda, and MostrarVentana carries on, so what the test needs to know
        // afterwards is passed out through captura and nodos.
        a.mostrarModal = [&](QDialog& d) {
            auto& v = static_cast<filing::F_ARBOL_ERRORES&>(d);
            // Removing the empty groups and loading the tree each had its
            // progress window, closed before the tree shows.
            QCOMPARE(vigia.sucesos, avances);
            QCOMPARE(vigia.abiertas(), 0);
            v.show();
            // Lets the pending show and layout events run, so the sizes measured below are the
            // final ones.
            QCoreApplication::processEvents();
            // At its opening size every line reads whole, the long ones
            // reached by scrolling sideways.
            QTreeWidget* t = v.Arbol();
            for (QTreeWidgetItemIterator it(t); *it; ++it) {
                const QModelIndex i = t->indexFromItem(*it);
                // sizeHintForIndex is the width the text needs and visualRect the width it has; a
                // narrower one would be cut with an ellipsis. A node inside a closed branch has an
                // empty rectangle, so this also requires the tree to be fully open.
                QVERIFY2(t->visualRect(i).width() >= t->sizeHintForIndex(i).width(), qPrintable((*it)->text(0)));
            }
            QVERIFY(t->horizontalScrollBar()->maximum() > 0);
            // A fixed dialog.
            QCOMPARE(v.minimumSize(), v.maximumSize());
            QCOMPARE(v.windowTitle(), titulo);
            QCOMPARE(v.cboImpresoras()->itemText(v.cboImpresoras()->count() - 1),
                     printengine::Impresoras::strEntradaPDF(idioma));
            QVERIFY(v.cmdImprimir()->isEnabled());
            // Copied as plain text so that the nodes can be checked after MostrarVentana has
            // returned.
            for (QTreeWidgetItemIterator it(v.Arbol()); *it; ++it) nodos << (*it)->text(0);
            captura = dir.filePath(u"arbol-"_s + idioma + u".png"_s);
            QVERIFY(v.grab().save(captura));
            // Print the listing to a PDF file.
            v.cboImpresoras()->setCurrentIndex(v.cboImpresoras()->count() - 1);
            // The answer must be ready before Imprimir, which asks for the file name while it
            // runs.
            sink.answerFile(dir.filePath(u"arbol-"_s + idioma + u".pdf"_s));
            v.Imprimir();
        };
        a.MostrarVentana(msg, true);
        // An empty captura would mean that the callback did not run or stopped at a check before
        // the screenshot.
        QVERIFY(!captura.isEmpty());
        // Compared again after the print: the list has not grown, so printing opened no progress
        // window.
        QCOMPARE(vigia.sucesos, avances);
        // The empty payee group was removed; error lines read field: message 'value'.
        QVERIFY(!nodos.contains(u"Perceptor: SIN ERRORES"_s));
        QVERIFY(nodos.contains(u"NIF del perceptor: El NIF introducido no es correcto. '30000002A'"_s));
        QCOMPARE(nodos.first(), u"Retenedor: TALLERES ARGIA SL"_s);
        const QString texto = pdfATexto(dir.filePath(u"arbol-"_s + idioma + u".pdf"_s));
        QVERIFY2(texto.contains(u"Perceptor: GARCIA LOPEZ JUAN"_s), qPrintable(texto));
        QVERIFY(texto.contains(fecha));
        QVERIFY(texto.contains(titulo));
        QVERIFY(texto.contains(u"Q73"_s));
        QVERIFY(texto.contains(u"'30000002A'"_s));
    }

    // The exit button answers to its access key, Alt+S in Spanish and
    // Alt+I in Basque, from anywhere in the window.
    void arbolSalirConSuTecla_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tecla");
        QTest::newRow("castellano") << u"C"_s << u"&Salir"_s << int(Qt::Key_S);
        QTest::newRow("euskera") << u"E"_s << u"&Irten"_s << int(Qt::Key_I);
    }
    void arbolSalirConSuTecla() {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        QFETCH(int, tecla);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        printengine::clsGesMSG msg;
        QVERIFY(cargarMensajes(msg, idioma));
        filing::clsArbolErrores a;
        a.strModelo = u"Q73"_s;
        llenar(a);
        bool cerrada = false;
        a.mostrarModal = [&](QDialog& d) {
            auto& v = static_cast<filing::F_ARBOL_ERRORES&>(d);
            QPushButton* salir = nullptr;
            // Found by its tag, which does not depend on the language, so that its caption can be
            // checked apart from the search.
            for (auto* b : v.findChildren<QPushButton*>())
                if (b->property("tag").toString() == u"M_SALIR"_s) salir = b;
            QVERIFY(salir);
            QCOMPARE(salir->text(), texto);
            v.show();
            v.activateWindow();
            // Qt matches access keys just in the active window, so the key press has to wait until
            // this one is.
            QVERIFY(QTest::qWaitForWindowActive(&v));
            // The key goes to the tree and not to the button, which is what shows that it works
            // from elsewhere in the window.
            v.Arbol()->setFocus();
            QTest::keyClick(v.Arbol(), Qt::Key(tecla), Qt::AltModifier);
            // An access key clicks its button a moment later.
            QTRY_VERIFY(!v.isVisible());
            // Reached just when the window has closed; the check after MostrarVentana depends on
            // it, as a failed check here ends the lambda alone.
            cerrada = true;
        };
        a.MostrarVentana(msg, true);
        QVERIFY(cerrada);
        QCOMPARE(sink.count(), 0);
    }

    // A listing of several pages, printed and read back: 78 listing lines a
    // page under its header, whose page line counts the pages, every payee
    // once.
    void arbolListadoDeVariasPaginas_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("pagina");
        QTest::newRow("castellano") << u"C"_s << u"Página"_s;
        QTest::newRow("euskera") << u"E"_s << u"Orria"_s;
    }
    void arbolListadoDeVariasPaginas() {
        QFETCH(QString, idioma);
        QFETCH(QString, pagina);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        printengine::clsGesMSG msg;
        QVERIFY(cargarMensajes(msg, idioma));
        filing::clsArbolErrores a;
        a.strModelo = u"Q73"_s;
        a.AgregarGrupo(u"Retenedor: TALLERES ARGIA SL"_s, u"K_1"_s, QString(), true, u"INFORMATIVO"_s);
        a.AgregarGrupo(u"Perceptores"_s, u"K_2"_s, u"K_1"_s, true, u"GRUPO"_s);
        constexpr int kPerceptores = 100;
        for (int i = 1; i <= kPerceptores; ++i) {
            // K_1 and K_2 are taken, so payee 1 gets K_3 and payee 100 gets K_102.
            const QString k = u"K_%1"_s.arg(i + 2);
            a.AgregarGrupo(u"Perceptor: APELLIDO NOMBRE %1"_s.arg(i), k, u"K_2"_s, true, u"INFORMATIVO"_s);
            a.booAgregarError(k, u"Falta un dato obligatorio."_s, u"Clave"_s, QString());
        }
        QString pdf = dir.filePath(u"arbol-largo-"_s + idioma + u".pdf"_s);
        int lineas = 0;
        a.mostrarModal = [&](QDialog& d) {
            auto& v = static_cast<filing::F_ARBOL_ERRORES&>(d);
            // The lines are counted without printing. A "\f" entry marks a page change and is not
            // a line of text, so it is left out.
            for (const QString& l : v.lineasImpresas(u"01/01/2012"_s, u"10:00:00"_s))
                if (l != u"\f") ++lineas;
            v.cboImpresoras()->setCurrentIndex(v.cboImpresoras()->count() - 1);
            sink.answerFile(pdf);
            v.Imprimir();
        };
        a.MostrarVentana(msg, true);
        // 2 + 2 x 100 nodes and a blank line on each way up from an error
        // line to the next payee: 301 listing lines, 4 pages.
        const int paginas = (301 + 77) / 78;
        // 8 header lines on each page: 301 + 8 x 4 = 333.
        QCOMPARE(lineas, 301 + 8 * paginas);
        // The last page also ends in a form feed, which would leave an empty piece at the end and
        // one page too many.
        const QStringList hojas = pdfATexto(pdf).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(int(hojas.size()), paginas);
        for (int p = 1; p <= paginas; ++p)
            QVERIFY2(hojas[p - 1].contains(pagina + u" %1/%2"_s.arg(p).arg(paginas)), qPrintable(hojas[p - 1].left(800)));
        const QString texto = hojas.join(QString());
        // The line break closes the search text, so that payee 1 is not also found in 10 or 100.
        for (int i = 1; i <= kPerceptores; ++i)
            QCOMPARE(texto.count(u"Perceptor: APELLIDO NOMBRE %1\n"_s.arg(i)), 1);
    }

    void visor_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("lista");
        QTest::newRow("texto castellano") << u"C"_s << false;
        QTest::newRow("lista euskera") << u"E"_s << true;
    }
    void visor() {
        QFETCH(QString, idioma);
        QFETCH(bool, lista);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        const QString fichero = dir.filePath(u"ZNVERR.TXT"_s);
        {
            // The block closes the file at its end, so its contents are on disk before the viewer
            // reads them.
            QFile f(fichero);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // \xC1 is the single Latin-1 byte for Á, and the escape stops at the l, which is no
            // hexadecimal digit. The viewer has to turn it into "Álava".
            f.write("000001,REF 1 ,810 ,GRV  ,NIF incorrecto\r\n000000,   ,098 ,MEN  ,Fin\r\n\xC1lava\r\n");
        }
        filing::F_MOSTRAR v(idioma);
        // Added before the load, so it is entry 1 and the three lines of the file follow as 2 to
        // 4; the collection counts from 1.
        v.AddMensaje(u"Primera"_s);
        v.strFichero = fichero;
        if (lista) v.EstiloLista();
        else v.EstiloTexto();
        v.Cargar();
        v.resize(600, 400);
        v.show();
        QCoreApplication::processEvents();
        QCOMPARE(v.colMensajes->Count(), 4);
        QCOMPARE(v.colMensajes->Text(1), u"Primera"_s);
        QCOMPARE(v.colMensajes->Text(4), u"Álava"_s);
        if (lista) {
            // The two styles use different controls, and the list style has to hide the text one.
            QVERIFY(v.lstMensajes()->isVisible() && !v.txtMensajes()->isVisible());
            QCOMPARE(v.lstMensajes()->count(), 4);
        } else {
            QVERIFY(v.txtMensajes()->isVisible());
            QVERIFY(v.txtMensajes()->toPlainText().contains(u"NIF incorrecto"_s));
        }
        const QString captura = dir.filePath(u"visor-"_s + idioma + u".png"_s);
        QVERIFY(v.grab().save(captura));
        v.cboImpresoras()->setCurrentIndex(v.cboImpresoras()->count() - 1);
        const QString pdf = dir.filePath(u"visor-"_s + idioma + u".pdf"_s);
        sink.answerFile(pdf);
        v.Imprimir();
        // The user is told where the listing went.
        QCOMPARE(int(sink.outputs().size()), 1);
        QCOMPARE(sink.outputs().front().paths, QStringList{pdf});
        const QString texto = pdfATexto(pdf);
        QVERIFY2(texto.contains(u"NIF incorrecto"_s) && texto.contains(u"Primera"_s), qPrintable(texto));
    }

    // The error file of a return with hundreds of faulty payees, longer than
    // a page: the viewer opens maximised, and its print keeps the list's
    // font, one printed line per line, going on on new pages.
    void visorImprimeVariasPaginas_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << u"C"_s;
        QTest::newRow("euskera") << u"E"_s;
    }
    void visorImprimeVariasPaginas() {
        QFETCH(QString, idioma);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        constexpr int kLineas = 300;
        const QString fichero = dir.filePath(u"ZNVERR-largo.TXT"_s);
        QVERIFY(escribirFicheroErrores(fichero, kLineas));
        filing::F_MOSTRAR v(idioma);
        v.strFichero = fichero;
        v.EstiloTexto();
        v.Cargar();
        v.show();
        QCoreApplication::processEvents();
        QVERIFY(v.isMaximized());
        // The line break after the last line must not count as one more, empty entry.
        QCOMPARE(v.colMensajes->Count(), kLineas);
        v.cboImpresoras()->setCurrentIndex(v.cboImpresoras()->count() - 1);
        QCOMPARE(v.cboImpresoras()->currentText(), printengine::Impresoras::strEntradaPDF(idioma));
        const QString pdf = dir.filePath(u"visor-largo-"_s + idioma + u".pdf"_s);
        sink.answerFile(pdf);
        v.Imprimir();
        QVERIFY(QFileInfo::exists(pdf));
        // Every line once, in order, whole.
        const QString texto = pdfATexto(pdf);
        const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
        qsizetype desde = 0;
        for (int i = 1; i <= kLineas; ++i) {
            const QString linea = u"Linea %1: falta un dato obligatorio"_s.arg(i);
            // With the line break right after the text, this fails if the printed line is cut or
            // carried over to a second one, as well as if it is repeated.
            QCOMPARE(texto.count(linea + u'\n'), 1);
            const qsizetype en = texto.indexOf(linea + u'\n');
            // Each position must lie beyond the one before. Starting from 0 is enough for the
            // first, since its number and reference are printed ahead of it.
            QVERIFY2(en > desde, qPrintable(linea));
            desde = en;
        }
        // At 8.25 points an A4 page holds under a hundred lines.
        QVERIFY2(paginas.size() >= kLineas / 100 + 1, qPrintable(QString::number(paginas.size())));
        for (const QString& p : paginas) QVERIFY(p.count(u'\n') <= 100);
        // The letters are those of the list: one line below the other 8.25
        // points and the font's own leading apart, not shrunk.
        QProcess p;
        // -bbox writes the box of each word, here for page 1 alone, in points from the top of the
        // page.
        p.start(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
        QVERIFY(p.waitForFinished(30000));
        const QString cajas = QString::fromUtf8(p.readAllStandardOutput());
        // Takes the top edge of the word "Linea", which stands once in each error line, so the
        // list holds one height per printed line.
        const QRegularExpression palabra(uR"re(yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">Linea<)re"_s);
        QList<double> alturas;
        for (auto it = palabra.globalMatch(cajas); it.hasNext();) alturas << it.next().captured(1).toDouble();
        // The subtraction below reads the first two heights, so they must be known to exist.
        QVERIFY2(alturas.size() > 2, qPrintable(cajas.left(2000)));
        const double paso = alturas[1] - alturas[0];
        // The accepted step runs from 8.25 to just under 12.375 points; a page shrunk to fit would
        // fall below it.
        QVERIFY2(paso >= 8.25 && paso < 8.25 * 1.5, qPrintable(QString::number(paso)));
    }

    // An error file after a failed run, at the window's own size: each
    // entry's message is in view without scrolling sideways.
    void mensajesDelFicheroDeErroresALaVista() {
        const QString mensaje = u"El NIF del perceptor no es correcto."_s;
        const QString fichero = dir.filePath(u"ZNVERR.TXT"_s);
        {
            QFile f(fichero);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The reference is padded to 40 characters, so both messages start after 59
            // characters, whether the reference is empty or not. The message itself is padded to
            // 150, and those trailing blanks must not make the text scroll sideways.
            for (const QString& ref : {QString(), u"A12345678-2011"_s})
                f.write((u"000002 "_s + ref.leftJustified(40) + u" 810  GRV   "_s + mensaje.leftJustified(150) +
                         u"\r\n"_s)
                            .toLatin1());
        }
        filing::F_MOSTRAR v;
        v.strFichero = fichero;
        v.EstiloTexto();
        v.Cargar();
        v.show();
        QCoreApplication::processEvents();
        QPlainTextEdit* t = v.txtMensajes();
        QCOMPARE(t->horizontalScrollBar()->maximum(), 0);
        const QString texto = t->toPlainText();
        // Goes from one find to the next by starting a character further on, until indexOf gives
        // -1. With nothing found the body would not run, so the count of 2 after the loop is
        // needed.
        for (qsizetype desde = 0, en; (en = texto.indexOf(mensaje, desde)) >= 0; desde = en + 1) {
            QTextCursor c(t->document());
            c.setPosition(int(en + mensaje.size()));
            // cursorRect is given in viewport coordinates, so the end of the message can be
            // compared directly with the viewport's size.
            const QRect fin = t->cursorRect(c);
            QVERIFY(fin.right() <= t->viewport()->width());
            QVERIFY(fin.bottom() <= t->viewport()->height());
        }
        QCOMPARE(texto.count(mensaje), 2);
        QVERIFY(v.grab().save(QCoreApplication::applicationDirPath() + u"/F_MOSTRAR_errores.png"_s));
        QVERIFY(v.width() <= 1280);
    }

    // A print to a PDF file on a disk that fills up (the file may not grow
    // past 20 kB): the print fails with one box naming the file and the
    // cause in the user's language, the user is not told of an output, and
    // no cut PDF is left.
    void pdfEnDiscoLleno_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("caja");
        // %1 stays open here and is filled with the path of the PDF when the box is compared.
        const QString cas = u"No se puede grabar «%1»: supera el tamaño máximo de fichero que el sistema permite a este usuario."_s;
        const QString eus = u"Ezin da «%1» gorde: sistemak erabiltzaile honi onartzen dion fitxategi-tamaina handiena gainditzen du."_s;
        QTest::newRow("visor castellano") << u"visor"_s << u"C"_s << cas;
        QTest::newRow("visor euskera") << u"visor"_s << u"E"_s << eus;
        QTest::newRow("arbol castellano") << u"arbol"_s << u"C"_s << cas;
        QTest::newRow("arbol euskera") << u"arbol"_s << u"E"_s << eus;
    }
    void pdfEnDiscoLleno() {
        QFETCH(QString, ventana);
        QFETCH(QString, idioma);
        QFETCH(QString, caja);
        // The language is global to the program. Restaurar puts "C" back on leaving the function,
        // also when a failed check returns early, so the tests that follow are not left in Basque.
        ui::setIdioma(idioma);
        struct Restaurar {
            ~Restaurar() { ui::setIdioma(u"C"_s); }
        } restaurar;
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        const QString pdf = dir.filePath(u"lleno-"_s + ventana + u"-"_s + idioma + u".pdf"_s);
        // Enough lines for the PDF to pass the limit of 20,000 bytes in both windows.
        constexpr int kLineas = 3000;
        if (ventana == u"visor") {
            const QString fichero = dir.filePath(u"ZNVERR-lleno.TXT"_s);
            QVERIFY(escribirFicheroErrores(fichero, kLineas));
            filing::F_MOSTRAR v(idioma);
            v.strFichero = fichero;
            v.EstiloTexto();
            v.Cargar();
            v.cboImpresoras()->setCurrentIndex(v.cboImpresoras()->count() - 1);
            sink.answerFile(pdf);
            // Set after the error file is written, as that file, at about 69 bytes a line, takes
            // over 200 kB and would itself hit the limit.
            testsupport::LimiteFichero limite(20'000);
            QVERIFY(limite.ok());
            v.Imprimir();
        } else {
            printengine::clsGesMSG msg;
            QVERIFY(cargarMensajes(msg, idioma));
            filing::clsArbolErrores a;
            a.strModelo = u"Q73"_s;
            a.AgregarGrupo(u"Perceptores"_s, u"K_1"_s, QString(), true, u"GRUPO"_s);
            // 1000 payees with their error lines and the blanks between them, plus the top group,
            // come to 3000 listing lines, the same as in the viewer case.
            for (int i = 1; i <= kLineas / 3; ++i) {
                const QString k = u"K_%1"_s.arg(i + 1);
                a.AgregarGrupo(u"Perceptor: APELLIDO NOMBRE %1"_s.arg(i), k, u"K_1"_s, true, u"INFORMATIVO"_s);
                a.booAgregarError(k, u"Falta un dato obligatorio."_s, u"Clave"_s, QString());
            }
            a.mostrarModal = [&](QDialog& d) {
                auto& v = static_cast<filing::F_ARBOL_ERRORES&>(d);
                v.cboImpresoras()->setCurrentIndex(v.cboImpresoras()->count() - 1);
                sink.answerFile(pdf);
                // Lives inside the callback, so the limit is set once the window has been built
                // and covers the print alone.
                testsupport::LimiteFichero limite(20'000);
                QVERIFY(limite.ok());
                v.Imprimir();
            };
            a.MostrarVentana(msg, true);
        }
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().text, caja.arg(pdf));
        QCOMPARE(sink.last().icon, ui::Icon::Critical);
        // The box carries the name of the PDF printer as its title, in the same language as its
        // text.
        QCOMPARE(sink.last().shownTitle(), printengine::Impresoras::strEntradaPDF(idioma));
        QVERIFY(sink.outputs().empty());
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // Loading a path that does not exist leaves the viewer with no entries and no text.
    void visorSinFichero() {
        filing::F_MOSTRAR v;
        v.strFichero = dir.filePath(u"no-existe.txt"_s);
        v.Cargar();
        QCOMPARE(v.colMensajes->Count(), 0);
        QVERIFY(v.txtMensajes()->toPlainText().isEmpty());
    }
};

// Supplies a main with the QApplication that widgets need. The .moc include is required because
// the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TstVentanas)
#include "tst_ventanas.moc"
