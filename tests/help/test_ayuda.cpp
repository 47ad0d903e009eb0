// The help viewer: the page file name and address, the associated-program
// branch, the help window's history and commands, and the program's own
// help pages.
#include "F_INTERNET.h"
#include "clsGestorAyuda.h"
#include "TestSupport.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"
#include "ui/MessageSink.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

using help::clsGestorAyuda;
using help::F_INTERNET;

namespace {

// QFile closes when it goes out of scope, so the page is whole on disk once this returns. A failed
// QVERIFY leaves just this helper: the test is marked as failed but its caller goes on. The text
// is written as UTF-8, and the window titles compared later carry accents.
void Escribir(const QString& ruta, const QString& texto) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// The two-argument form of arg fills both places in one pass, so a "%1" inside the title or the
// body would stay as it is.
QString Pagina(const QString& titulo, const QString& cuerpo) {
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>").arg(titulo, cuerpo);
}

// Texts of a button's drop-down list from top to bottom: button 1 holds the back entries, button 2
// the forward ones. Tests compare the whole list, so order and count are checked together.
QStringList TextosMenu(F_INTERNET& v, int boton) {
    QStringList r;
    for (QAction* a : v.menu(boton)->actions()) r << a->text();
    return r;
}

}  // namespace

// Tests of the help manager and its window over a set of small pages in a temporary folder. The
// pages are written once, before the first test, and shared by the rest; each test builds its own
// window or manager, so no history passes from one to another. Manager tests replace its callbacks
// to see what it would show, look up or open. Window tests send links and commands and read back
// the title, the lists and the buttons at once, which works because the window handles them before
// returning.
class TestAyuda : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Pages "p0" … "p11": each links to the next one, "p3" also links to
    // itself and to a picture link, "sin" has no title.
    void CrearPaginas() {
        // Page 11 links to a p12 that is never written; the tests stop at page 10.
        for (int i = 0; i <= 11; ++i) {
            // The link text matters as much as its target, because the history lists show it. For
            // i = 3 the page says "Página 3" and links to p4_C.HTML with the text "siguiente 4".
            QString cuerpo = QStringLiteral("<p>Página %1</p><a href=\"p%2_C.HTML\">siguiente %2</a>").arg(i).arg(i + 1);
            if (i == 3) cuerpo += QStringLiteral(" <a href=\"p3_C.HTML\">otra vez</a>");
            cuerpo += QStringLiteral(" <a href=\"sin_C.HTML\">sin título</a>");
            // Eighty lines make the page taller than the window and longer than one printed sheet;
            // the scroll bar tests and the printing test depend on that.
            for (int k = 0; k < 80; ++k) cuerpo += QStringLiteral("<p>línea %1</p>").arg(k);
            // The anchor sits at the very end, so reaching it needs scrolling.
            cuerpo += QStringLiteral("<p><a name=\"abajo\"></a>abajo</p>");
            Escribir(dir.filePath(QStringLiteral("p%1_C.HTML").arg(i)), Pagina(QStringLiteral("Título %1").arg(i), cuerpo));
        }
        Escribir(dir.filePath(QStringLiteral("sin_C.HTML")), QStringLiteral("<html><body>nada</body></html>"));
    }

    // A window on page p0, as the help manager opens it.
    std::unique_ptr<F_INTERNET> Abrir(const QString& idioma = QStringLiteral("C")) {
        // Language and address are set before show(), and the tests read the title straight after
        // it without waiting. The address ends in "#", as the manager builds it when there is no
        // bookmark.
        auto v = std::make_unique<F_INTERNET>();
        v->strIdioma = idioma;
        v->strURL = dir.filePath(QStringLiteral("p0_C.HTML")) + QStringLiteral("#");
        v->show();
        return v;
    }

    // Emits the browser's signal directly, so the link need not be in view, nor even exist on the
    // page; mismaPaginaOtraVez uses this to send a link the page lacks.
    void Seguir(F_INTERNET& v, const QString& href) { emit v.Explorador->anchorClicked(QUrl(href)); }

    // Clicks with the mouse, as the user does, the link of the page whose
    // text is `texto`.
    static bool ClicEnEnlace(F_INTERNET& v, const QString& texto) {
        // A fragment is a run of text with one format, so a link in plain text is a fragment of
        // its own and its text can be compared whole. The result is false when no link has that
        // text, and callers must check it.
        for (QTextBlock b = v.Explorador->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.charFormat().isAnchor() || f.text() != texto) continue;
                QTextCursor c(v.Explorador->document());
                // One character into the link: the caret then lies between its first two letters,
                // not on its left edge, where the click could miss it.
                c.setPosition(f.position() + 1);
                const QPoint punto = v.Explorador->cursorRect(c).center();
                // cursorRect gives viewport coordinates, so the click goes to the viewport and not
                // to the browser widget. Nothing is scrolled first: the link has to be in the
                // visible part, as those near the top of the test pages are.
                QTest::mouseClick(v.Explorador->viewport(), Qt::LeftButton, {}, punto);
                return true;
            }
        }
        return false;
    }

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so no test starts
    // without a valid folder.
    void initTestCase() {
        QVERIFY(dir.isValid());
        CrearPaginas();
    }

    // The page file name, and the address the window is given.
    void direccionDeLaPagina_data() {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("marcador");
        QTest::addColumn<QString>("exten");
        QTest::addColumn<QString>("esperada");
        // The address is folder, slash, page, "_", language, ".", extension, "#" and bookmark. The
        // "#" stays when the bookmark is empty, and an empty folder adds no leading slash.
        QTest::newRow("marcador vacío") << "/ayuda/_html" << "" << "HTML" << "/ayuda/_html/Normativa_C.HTML#";
        QTest::newRow("con marcador") << "/ayuda/_html" << "rellenar" << "HTM" << "/ayuda/_html/Normativa_C.HTM#rellenar";
        QTest::newRow("sin carpeta") << "" << "" << "HTML" << "Normativa_C.HTML#";
    }
    void direccionDeLaPagina() {
        QFETCH(QString, ruta);
        QFETCH(QString, marcador);
        QFETCH(QString, exten);
        QFETCH(QString, esperada);
        clsGestorAyuda g;
        g.strRuta = ruta;
        QString vista, idioma;
        bool buscado = false;
        // Takes the place of the modal window, so the test does not block; the address and
        // language are copied out during the call.
        g.mostrarVentana = [&](F_INTERNET& v) {
            vista = v.strURL;
            idioma = v.strIdioma;
        };
        // Must not be called for these extensions. The flag would show that the page had gone to
        // the associated program instead of the help window.
        g.buscarPrograma = [&](const QString&, QString&) {
            buscado = true;
            return 2;
        };
        g.MostrarAyuda(QStringLiteral("Normativa"), QStringLiteral("C"), marcador, exten);
        QCOMPARE(vista, esperada);
        QCOMPARE(idioma, QStringLiteral("C"));
        QVERIFY(!buscado);
    }

    // Other extensions (lower-case "html" included) go to the associated program.
    void programaAsociado_data() {
        QTest::addColumn<QString>("exten");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("marcador");
        QTest::addColumn<QString>("caja");        // text of the box, "" for none
        QTest::addColumn<QString>("fichero");     // what is opened
        QTest::addColumn<QString>("parametros");
        const QString pag = QStringLiteral("/ayuda/Normativa_C.");
        // A row expects either a box or something opened, never both. In the first three rows the
        // look-up's code selects the box text; 42 in the others means a program was found.
        QTest::newRow("pdf ausente") << "PDF" << 2 << "" << "" << "File not found" << "" << "";
        QTest::newRow("sin asociación") << "html" << 31 << "" << "" << "No association for file extension" << "" << "";
        QTest::newRow("código desconocido") << "PDF" << 7 << "" << "" << "Unknown error" << "" << "";
        // A bookmark of blanks counts as none: the page itself is opened, with no parameters.
        QTest::newRow("iexplore, marcador en blanco")
            << "html" << 42 << "C:/Programas/IEXPLORE.EXE" << "   " << "" << pag + "html" << "";
        // With a real bookmark the program is what gets opened, and the page with "#uno" becomes
        // its parameter.
        QTest::newRow("iexplore con marcador")
            << "html" << 42 << "/usr/bin/iexplore" << "uno" << "" << "/usr/bin/iexplore" << pag + "html#uno";
        QTest::newRow("otro programa con marcador")
            << "PDF" << 42 << "/usr/bin/evince" << "uno" << "" << "file:///ayuda/Normativa_C.PDF" << "";
    }
    void programaAsociado() {
        QFETCH(QString, exten);
        QFETCH(int, codigo);
        QFETCH(QString, programa);
        QFETCH(QString, marcador);
        QFETCH(QString, caja);
        QFETCH(QString, fichero);
        QFETCH(QString, parametros);
        // Message boxes are recorded here instead of waiting for a user, so their text, icon and
        // buttons can be checked.
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        clsGestorAyuda g;
        g.strRuta = QStringLiteral("/ayuda");
        bool ventana = false;
        g.mostrarVentana = [&](F_INTERNET&) { ventana = true; };
        QString buscado;
        // Stands in for the desktop's look-up: the program comes back through the reference and
        // the code as the result, both from the data row.
        g.buscarPrograma = [&](const QString& f, QString& p) {
            buscado = f;
            p = programa;
            return qint32(codigo);
        };
        QStringList abierto;
        // Each call adds two strings, so comparing the list with one pair also proves that exactly
        // one thing was opened.
        g.abrir = [&](const QString& f, const QString& p) {
            abierto << f << p;
            return 42;
        };
        g.MostrarAyuda(QStringLiteral("Normativa"), QStringLiteral("C"), marcador, exten);
        QVERIFY(!ventana);
        // The look-up gets the plain path, without the bookmark, even in the rows that have one.
        QCOMPARE(buscado, QStringLiteral("/ayuda/Normativa_C.") + exten);
        if (caja.isEmpty()) {
            QCOMPARE(sink.count(), 0);
            QCOMPARE(abierto, (QStringList{fichero, parametros}));
        } else {
            QCOMPARE(sink.count(), 1);
            QCOMPARE(sink.last().text, caja);
            QCOMPARE(sink.last().icon, ui::Icon::None);
            QCOMPARE(sink.last().buttons, ui::Buttons::Ok);
            QVERIFY(abierto.isEmpty());
        }
    }

    // The look-up of this desktop reports a missing page as "file not found".
    void busquedaRealPaginaAusente() {
        QString programa;
        // The same code that programaAsociado turns into "File not found", here from the real
        // look-up instead of the replaced one.
        QCOMPARE(help::lngBuscarProgramaAsociado(dir.filePath(QStringLiteral("no_existe.PDF")), programa), 2);
    }

    // The manager shows the window modally and returns once it is closed.
    void ventanaModal() {
        clsGestorAyuda g;
        g.strRuta = dir.path();
        QString titulo;
        // The timer has to be set before MostrarAyuda, which blocks until the window closes. It
        // fires inside the window's own event loop, finds the window among the top-level widgets,
        // reads its title and closes it with SALIR; without that the test would never go on.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = dynamic_cast<F_INTERNET*>(w); v && v->isVisible()) {
                    titulo = v->windowTitle();
                    v->ButtonClick(QStringLiteral("SALIR"));
                }
        });
        g.MostrarAyuda(QStringLiteral("p0"), QStringLiteral("C"), QString(), QStringLiteral("HTML"));
        QCOMPARE(titulo, QStringLiteral("Título 0"));
    }

    // Just the exact "E" gives Basque; an empty language or a lower-case "e" falls back to
    // Spanish.
    void captions_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("textos");
        const QStringList es{"Atrás", "Adelante", "Imprimir", "Actualizar", "Salir"};
        QTest::newRow("euskera") << "E" << QStringList{"Aurrekoa", "Hurrengoa", "Inprimatu", "Oraingotu", "Irten"};
        QTest::newRow("castellano") << "C" << es;
        QTest::newRow("vacío") << "" << es;
        QTest::newRow("e minúscula") << "e" << es;
    }
    void captions() {
        QFETCH(QString, idioma);
        QFETCH(QStringList, textos);
        auto v = Abrir(idioma);
        QStringList vistos;
        // The button indices follow the order of the expected texts: back, forward, print, start
        // page and exit.
        for (int i : {1, 2, 4, 6, 14}) vistos << v->boton(i)->text();
        QCOMPARE(vistos, textos);
        // The tooltip stays in Spanish in all the rows, the Basque one included.
        QCOMPARE(v->boton(1)->toolTip(), QStringLiteral("Atrás"));
    }

    // The first page records nothing; the first link makes it the first back entry.
    void primeraPaginaYPrimerEnlace() {
        auto v = Abrir();
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 0"));
        QVERIFY(!v->boton(1)->isEnabled());
        QVERIFY(!v->boton(2)->isEnabled());
        Seguir(*v, QStringLiteral("p1_C.HTML"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 1"));
        QVERIFY(v->boton(1)->isEnabled());
        // The start page was not reached through a link, so its entry shows the page title; pages
        // reached by a link are listed by the link's text.
        QCOMPARE(TextosMenu(*v, 1), QStringList{QStringLiteral("Título 0")});
        // The entry's data is the page's address without the "#" it was opened with.
        QVERIFY(v->menu(1)->actions().first()->data().toString().endsWith(QStringLiteral("p0_C.HTML")));
    }

    // A link clicked with the mouse is recorded: "Atrás" becomes usable and
    // a click on it goes back to the page left, then "Adelante" forward again.
    void enlaceConElRaton_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << "C";
        QTest::newRow("euskera") << "E";
    }
    void enlaceConElRaton() {
        QFETCH(QString, idioma);
        auto v = Abrir(idioma);
        QVERIFY(ClicEnEnlace(*v, QStringLiteral("siguiente 1")));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 1"));
        QVERIFY(v->boton(1)->isEnabled());
        QCOMPARE(TextosMenu(*v, 1), QStringList{QStringLiteral("Título 0")});
        QVERIFY(ClicEnEnlace(*v, QStringLiteral("siguiente 2")));
        // Page 1 is listed as "siguiente 1", the text of the link that led to it, although its
        // window title is "Título 1". The newest entry comes first.
        QCOMPARE(TextosMenu(*v, 1), (QStringList{"siguiente 1", "Título 0"}));
        // A click near the button's top left corner must run its own action, going back one page,
        // and not just open its list.
        QTest::mouseClick(v->boton(1), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 1"));
        QVERIFY(v->boton(2)->isEnabled());
        QTest::mouseClick(v->boton(1), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 0"));
        QVERIFY(!v->boton(1)->isEnabled());
        QTest::mouseClick(v->boton(2), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 1"));
        // Saves a picture of the window when this variable names a folder; the outcome of saving
        // does not affect the test.
        if (const QString carpeta = qEnvironmentVariable("TDQ_CAPTURAS"); !carpeta.isEmpty())
            v->grab().save(carpeta + QStringLiteral("/F_INTERNET_atras_%1.png").arg(idioma));
    }

    // Ten links keep nine back entries, newest first; the same page again adds none.
    void nueveEntradas() {
        auto v = Abrir();
        // The ten links leave pages 0 to 9 behind, ten candidates for nine places. The oldest,
        // "Título 0", is dropped, so the list runs from "siguiente 9" to "siguiente 1"; page 10 is
        // the current one and is not in it.
        for (int i = 1; i <= 10; ++i) Seguir(*v, QStringLiteral("p%1_C.HTML").arg(i));
        const QStringList m = TextosMenu(*v, 1);
        QCOMPARE(m.size(), 9);
        QCOMPARE(m.first(), QStringLiteral("siguiente 9"));
        QCOMPARE(m.last(), QStringLiteral("siguiente 1"));
    }

    void mismaPaginaOtraVez() {
        auto v = Abrir();
        for (int i = 1; i <= 3; ++i) Seguir(*v, QStringLiteral("p%1_C.HTML").arg(i));
        // Before this the list holds pages 2, 1 and 0; leaving page 3 for itself makes four
        // entries.
        Seguir(*v, QStringLiteral("p3_C.HTML"));  // "otra vez": page 3 becomes the newest entry
        const QStringList antes = TextosMenu(*v, 1);
        QCOMPARE(antes.size(), 4);
        // Page 3 is now both the current page and the newest entry, so leaving it for itself once
        // more adds nothing.
        Seguir(*v, QStringLiteral("p3_C.HTML"));
        QCOMPARE(TextosMenu(*v, 1), antes);
        // A link that is not on the page was not followed by the user: nothing recorded.
        Seguir(*v, QStringLiteral("p9_C.HTML"));
        QCOMPARE(TextosMenu(*v, 1), antes);
    }

    void sinTitulo() {
        auto v = Abrir();
        Seguir(*v, QStringLiteral("sin_C.HTML"));
        // A page without a title gets this fixed caption, not an empty one or its file name.
        QCOMPARE(v->windowTitle(), QStringLiteral("Ayuda"));
    }

    // Back and forward move the pages between the two lists.
    void atrasYAdelante() {
        auto v = Abrir();
        Seguir(*v, QStringLiteral("p1_C.HTML"));
        Seguir(*v, QStringLiteral("p2_C.HTML"));
        // Page 2 moves to the forward list with its link text, "siguiente 2", and page 1 leaves
        // the back list because it is now the current page.
        v->ButtonClick(QStringLiteral("ATRAS"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 1"));
        QCOMPARE(TextosMenu(*v, 1), QStringList{QStringLiteral("Título 0")});
        QCOMPARE(TextosMenu(*v, 2), QStringList{QStringLiteral("siguiente 2")});
        QVERIFY(v->boton(2)->isEnabled());
        v->ButtonClick(QStringLiteral("ATRAS"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 0"));
        QVERIFY(!v->boton(1)->isEnabled());
        v->ButtonClick(QStringLiteral("ADELANTE"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 1"));
        v->ButtonClick(QStringLiteral("ADELANTE"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 2"));
        QVERIFY(!v->boton(2)->isEnabled());
        // The same list the two links had built: going back twice and forward twice loses no entry
        // and no text.
        QCOMPARE(TextosMenu(*v, 1), (QStringList{"siguiente 1", "Título 0"}));
    }

    // A jump to back entry k: the forward list reads k-1 … 1, the page left,
    // then what it held before.
    void saltoDelMenu() {
        auto v = Abrir();
        for (int i = 1; i <= 4; ++i) Seguir(*v, QStringLiteral("p%1_C.HTML").arg(i));
        QCOMPARE(TextosMenu(*v, 1), (QStringList{"siguiente 3", "siguiente 2", "siguiente 1", "Título 0"}));
        // Index 2 is the third entry. The forward list then takes entry 2 ("siguiente 2"), entry 1
        // ("siguiente 3") and the page left ("siguiente 4"), so going forward visits pages 2, 3
        // and 4 in order. It was empty before, so nothing follows them.
        v->menu(1)->actions().at(2)->trigger();  // entry 3: page 1
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 1"));
        QCOMPARE(TextosMenu(*v, 1), QStringList{QStringLiteral("Título 0")});
        QCOMPARE(TextosMenu(*v, 2), (QStringList{"siguiente 2", "siguiente 3", "siguiente 4"}));
    }

    // The start page: from another page it goes back to it; on it, only to the top.
    void paginaInicial() {
        auto v = Abrir();
        Seguir(*v, QStringLiteral("p1_C.HTML"));
        Seguir(*v, QStringLiteral("p2_C.HTML"));
        v->ButtonClick(QStringLiteral("ACTUALIZAR"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Título 0"));
        // Returning to the start page counts as a new visit: the page left goes on top of the back
        // list, where ATRAS would have taken an entry off.
        QCOMPARE(TextosMenu(*v, 1).first(), QStringLiteral("siguiente 2"));
        const int entradas = TextosMenu(*v, 1).size();
        // Scrolled to the end first, so that a position of 0 afterwards can only come from the
        // command.
        v->Explorador->verticalScrollBar()->setValue(v->Explorador->verticalScrollBar()->maximum());
        v->ButtonClick(QStringLiteral("ACTUALIZAR"));
        QCOMPARE(v->Explorador->verticalScrollBar()->value(), 0);
        QCOMPARE(TextosMenu(*v, 1).size(), entradas);
    }

    // A bookmark given by the caller stays in view.
    void marcador() {
        // Built by hand because Abrir always gives an address with an empty bookmark. The small
        // size keeps "abajo" well below the first screen, so a position above 0 shows that the
        // window scrolled to it.
        auto v = std::make_unique<F_INTERNET>();
        v->strURL = dir.filePath(QStringLiteral("p0_C.HTML")) + QStringLiteral("#abajo");
        v->resize(400, 300);
        v->show();
        QVERIFY(v->Explorador->verticalScrollBar()->value() > 0);
        // A "#" with nothing after it is removed; one with a bookmark is kept.
        QCOMPARE(v->strFormatearURL(QStringLiteral("a.HTML#")), QStringLiteral("a.HTML"));
        QCOMPARE(v->strFormatearURL(QStringLiteral("a.HTML#x")), QStringLiteral("a.HTML#x"));
    }

    void progreso() {
        auto v = Abrir();
        v->ProgressChange(30, 100);
        QVERIFY(v->pgb->isVisible());
        QCOMPARE(v->pgb->value(), 30);
        // Integer division: 466 pixels while the bar is shown and 566 once it is hidden, so the
        // text panel widens when the bar and the second panel go.
        QCOMPARE(v->panel1->width(), 7000 / 15);
        // A progress of 0 out of 0 marks the end of loading and hides the bar instead of showing
        // it empty.
        v->ProgressChange(0, 0);
        QVERIFY(!v->pgb->isVisible());
        QVERIFY(!v->panel2->isVisible());
        QCOMPARE(v->panel1->width(), 8500 / 15);
        v->StatusTextChange(QStringLiteral("file:///x"));
        QCOMPARE(v->panel1->text(), QStringLiteral("file:///x"));
    }

    // Smaller than its design size, the window keeps what would not be above 0.
    void tamano() {
        auto v = Abrir();
        v->resize(900, 700);
        // The browser takes all the extra height: 354 + 281 = 635 for a window 700 high.
        QCOMPARE(v->Explorador->height(), 354 + (700 - 419));
        const int ancho = v->Explorador->width();
        // At a height of 5 the same sum would give 354 - 414 = -60. The window must not apply such
        // a value, so the browser's height and width both stay above 0.
        v->resize(5, 5);
        v->Resize();
        QVERIFY(v->Explorador->height() > 0);
        QVERIFY(v->Explorador->width() > 0);
        Q_UNUSED(ancho);
    }

    // The page printed to a PDF file: its text whole, the user told where it
    // went; on a full disk the box names the file and the cause, and the PDF
    // that was there stays as it was.
    void imprimir() {
        auto v = Abrir();
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        const QString pdf = dir.filePath(QStringLiteral("pagina.pdf"));
        // Takes the place of asking the user for a printer; the "PDF:" prefix sends the output to
        // that file.
        v->pedirImpresora = [&] { return QStringLiteral("PDF:") + pdf; };
        v->ButtonClick(QStringLiteral("IMPRIMIR"));
        QProcess t;
        // Needs the pdftotext tool on the machine; the final "-" sends the text to standard
        // output.
        t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(t.waitForFinished());
        // Every page ends with its number; the rest is the page's text, whole.
        QStringList paginas = QString::fromUtf8(t.readAllStandardOutput()).split(u'\f');
        // pdftotext ends each page with a form feed, so the split leaves an empty piece after the
        // last page; it would otherwise be taken for a page without a number.
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
        QVERIFY(paginas.size() > 1);
        QString impreso;
        for (qsizetype i = 0; i < paginas.size(); ++i) {
            QStringList lineas = paginas.at(i).trimmed().split(u'\n');
            // takeLast checks the page number, counted from 1, and also removes it, so the numbers
            // do not get into the text compared below.
            QCOMPARE(lineas.takeLast().trimmed(), QString::number(i + 1));
            impreso += lineas.join(u'\n') + u'\n';
        }
        // Line breaks and spacing differ between paper and screen, so both texts are reduced to
        // words with single spaces before they are compared.
        QCOMPARE(impreso.simplified(), v->Explorador->toPlainText().simplified());
        QCOMPARE(sink.count(), 0);
        QCOMPARE(int(sink.outputs().size()), 1);
        QCOMPARE(sink.outputs().front().paths, QStringList{pdf});

        // The bytes of the good PDF, to be compared after the failed attempt over the same file.
        const QByteArray antes = testsupport::readAll(pdf);
        // Makes the writing step fail with ENOSPC for this file, as a full disk would. It is taken
        // off right after the command so that it cannot reach later writes.
        platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/pagina.pdf")});
        v->ButtonClick(QStringLiteral("IMPRIMIR"));
        platform::SaveFile::QuitarSimulacion();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().text, platform::strCausa(platform::Causa::DiscoLleno, pdf));
        QCOMPARE(sink.last().icon, ui::Icon::Critical);
        // Still the one output from the first print: the failed one must not be announced as done.
        QCOMPARE(int(sink.outputs().size()), 1);
        QCOMPARE(testsupport::readAll(pdf), antes);
        // No temporary file may stay in the folder after the failure; hidden files are listed too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tdq~")),
                 QStringList());
    }

    // The program's own pages: the start page in both languages, the same
    // pages in both, every link resolving to a page and its anchor.
    void paginasDelPrograma() {
        const QDir html(QStringLiteral(TDQ_DIST_DIR "/_html"));
        QVERIFY(html.exists(QStringLiteral("Normativa_C.HTML")));
        QVERIFY(html.exists(QStringLiteral("Normativa_E.HTML")));
        QStringList c = html.entryList({QStringLiteral("*_C.HTML")});
        QStringList e = html.entryList({QStringLiteral("*_E.HTML")});
        // Without their language suffix both lists must hold the same names, so a page added in
        // one language needs its pair in the other.
        c.replaceInStrings(QStringLiteral("_C.HTML"), QString());
        e.replaceInStrings(QStringLiteral("_E.HTML"), QString());
        QCOMPARE(c, e);
        // Keeps the test from passing on a nearly empty folder, where the two lists could match
        // trivially.
        QVERIFY(c.size() > 20);
        // The first group is the file and the second the anchor: "p1.HTML#uno" gives "p1.HTML" and
        // "uno", and "#uno" gives an empty file, which means the page itself.
        const QRegularExpression enlace(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
        for (const QString& nombre : html.entryList({QStringLiteral("*.HTML")})) {
            QFile f(html.filePath(nombre));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString texto = QString::fromUtf8(f.readAll());
            QVERIFY2(texto.contains(QStringLiteral("<title>")), qPrintable(nombre));
            for (auto it = enlace.globalMatch(texto); it.hasNext();) {
                const auto m = it.next();
                const QString destino = m.captured(1).isEmpty() ? nombre : m.captured(1);
                // Each target is looked up as a file relative to this folder, so a link to a web
                // address in these pages would fail here.
                QVERIFY2(html.exists(destino), qPrintable(nombre + " -> " + destino));
                if (!m.captured(2).isEmpty()) {
                    QFile d(html.filePath(destino));
                    QVERIFY(d.open(QIODevice::ReadOnly));
                    // The anchor is searched for as the literal text name="…", so one declared
                    // with id alone does not count.
                    QVERIFY2(d.readAll().contains("name=\"" + m.captured(2).toUtf8() + "\""),
                             qPrintable(nombre + " -> " + m.captured(0)));
                }
            }
        }
        // The start page opens in the window with its own title.
        clsGestorAyuda g;
        g.strRuta = html.path();
        QString titulo;
        // Shows the window without blocking; the title is read after show(), once the page is
        // loaded. Each call overwrites the title, which is why it is compared after each language.
        // The picture goes to the working directory.
        g.mostrarVentana = [&](F_INTERNET& v) {
            v.show();
            titulo = v.windowTitle();
            v.grab().save(QStringLiteral("ayuda_%1.png").arg(v.strIdioma));
        };
        g.MostrarAyuda(QStringLiteral("Normativa"), QStringLiteral("E"), QString(), QStringLiteral("HTML"));
        QCOMPARE(titulo, QStringLiteral("Q73 ereduaren laguntza - 2011 ekitaldia"));
        g.MostrarAyuda(QStringLiteral("Normativa"), QStringLiteral("C"), QString(), QStringLiteral("HTML"));
        QCOMPARE(titulo, QStringLiteral("Ayuda del modelo Q73 - Ejercicio 2011"));
    }
};

// Creates the QApplication these widgets need and runs the slots. The moc file is included after
// it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestAyuda)
#include "test_ayuda.moc"
