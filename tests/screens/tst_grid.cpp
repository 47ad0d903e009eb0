// The grid list controller over the FILA list: the bound list query with
// conditions and order, the rows formatted by the screen interface, the
// reselection by key values, the dependent controls and the printed listing.
#include "Fixture.h"
#include "FlexGrid.h"
#include "Impresora.h"
#include "Pruebas.h"
#include "clsControladorGrid.h"
#include "clsGestorConexSQL.h"
#include "clsGestorPantallas.h"
#include "ui/MessageSink.h"

#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using screens::FlexGrid;

namespace {

// Pads the number to eight digits and adds a letter, so nif(3) is "00000003A". The result has 9
// characters, the width the printed listing expects, and the padding makes the text order agree
// with the numeric one.
QString nif(int n) { return QStringLiteral("%1A").arg(n, 8, 10, QLatin1Char('0')); }

// A grid on a bare form with its controller, over a FILA list of the given number of rows. The
// form owns the grid and the button through Qt parentage. The controller is declared after the
// form, so it is destroyed before the widgets it was given.
struct Lista {
    pruebas::Fixture fx;
    screens::clsGestorPantallas pantallas;
    storage::clsGestorConexSQL conexiones;
    QWidget form;
    FlexGrid* grid;
    QPushButton* cmd;
    screens::clsControladorGrid c;
    explicit Lista(int filas) {
        fx.filas(filas);
        pantallas.booCargarGestorPantallas(fx.almacen);
        conexiones.booCargarConexiones(fx.almacen);
        grid = new FlexGrid(&form);
        // One heading row and one blank row, the same shape the grid returns to when a query lists
        // nothing.
        grid->setRows(2);
        grid->setCols(3);
        grid->setFixedRows(1);
        cmd = new QPushButton(&form);
        cmd->setObjectName(QStringLiteral("Cmd"));
        // The dependent button is known by its object name together with this index. Both must
        // agree with the AddControlDependiente call below.
        cmd->setProperty("index", 2);
        // The arguments are the column counted from 1, its width and its alignment. The grid
        // counts from 0, so the column added as 2 with width 3000 is read back as ColWidth(1).
        c.AddColumna(1, 1500, 0);
        c.AddColumna(2, 3000, 1);
        c.AddColumna(3, 1500, 7);
        c.AddControlDependiente(QStringLiteral("Cmd"), 2);
    }
    // Kept apart from the constructor so that a test can first add its conditions and selection
    // fields.
    void iniciar() {
        c.Inicializar(&pantallas, &conexiones, &fx.almacen, &fx.objetos, &form, QStringLiteral("DATOS_FILA"),
                      QStringLiteral("FILA"), QStringLiteral("C"), grid);
    }
};

// Builds an order of one entry. The entry is itself a collection, with the field under CAMPO and
// the direction under TIPO_ORDEN.
vb::Collection ordenDescendente(const char16_t* campo) {
    vb::Collection orden;
    auto e = vb::Collection::create();
    e->Add(vb::Variant(QString::fromUtf16(campo)), QStringLiteral("CAMPO"));
    e->Add(vb::Variant(QStringLiteral("DESC")), QStringLiteral("TIPO_ORDEN"));
    orden.Add(vb::Variant(e));
    return orden;
}

}  // namespace

// The list's print, with the default printer a PDF file of the test's
// folder, totalling p_strTotal: the file's path.
QString imprimirEnPdf(Lista& l, const QString& p_strNombre, const QString& p_strTotal) {
    const QString pdf = l.fx.config.file(p_strNombre);
    // The call hands back the previous printer factory. The new one captures the local path by
    // reference, so it must not stay installed after this function returns.
    auto previa = printengine::setImpresoraPredeterminada([&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    });
    vb::Collection totales;
    totales.Add(vb::Variant(p_strTotal));
    qint32 tama = 10;
    l.c.ImprimirFlexGrid(QStringLiteral("Retenedores"), QString(), l.grid, *l.c.Datos(), l.fx.objetos,
                         QStringLiteral("FILA"), QStringLiteral("C"), totales, false, tama);
    // Put back before returning, since the installed factory refers to a local variable and later
    // tests would otherwise print into this file.
    printengine::setImpresoraPredeterminada(previa);
    return pdf;
}

// Each private slot is run by Qt Test as a test of its own and builds its own Lista, so no rows,
// conditions or selection pass from one to another.
class TstGrid : public QObject {
    Q_OBJECT
private slots:
    void carga() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Lista l(5);
        // The amount of row n is n times 1.000,50. Row 1 is therefore below 1500 and rows 2 to 5
        // pass, which gives the four rows checked below.
        l.c.AddCondicionConsulta(QStringLiteral("IMPORTE"), QStringLiteral(">"), vb::Currency::parse(QStringLiteral("1500")));
        // A loaded row holds its mapped properties in the connection's column
        // order (IMPORTE, NIF, NOMBRE): NIF is the second.
        l.c.AddCampoSeleccion(2);
        l.iniciar();
        QCOMPARE(l.c.colCondiciones()->Sub(1)->Text(QStringLiteral("CAMPO")), QStringLiteral("IMPORTE"));
        QCOMPARE(l.grid->ColWidth(1), 3000);
        QCOMPARE(l.grid->ColAlignment(2), 7);
        // One value for the single selection field added above. The counts have to agree for the
        // reselection to take place.
        l.c.ValoresSeleccion_ADD(vb::Variant(nif(3)));
        vb::Collection orden = ordenDescendente(u"NOMBRE");
        l.c.CargarGrid(orden, true);
        QCOMPARE(l.c.lngFilas(), 4);
        // The four rows and the heading row.
        QCOMPARE(l.grid->Rows(), 5);
        QCOMPARE(l.grid->TextMatrix(0, 0), QStringLiteral("NIF"));
        QCOMPARE(l.grid->TextMatrix(0, 2), QStringLiteral("Importe"));
        QCOMPARE(l.grid->TextMatrix(1, 0), nif(5));
        // Row 5 comes first in descending order, and 5 times 1.000,50 is 5.002,50, written with a
        // point for thousands and a comma for decimals.
        QCOMPARE(l.grid->TextMatrix(1, 2), QStringLiteral("5.002,50"));
        QCOMPARE(l.grid->TextMatrix(4, 0), nif(2));
        QCOMPARE(l.c.lngFilaSeleccionada(), 3);  // nif 3 is the third row
        QCOMPARE(l.c.Datos()->Sub(3)->Text(QStringLiteral("NIF")), nif(3));
        QVERIFY(l.cmd->isEnabled());

        // Selection values of another count: the first row stays selected.
        l.c.ValoresSeleccion_RESET();
        l.c.CargarGrid(orden, false);
        QCOMPARE(l.c.lngFilaSeleccionada(), 1);
        QCOMPARE(sink.count(), 0);

        // A condition without a value lists nothing (not every row).
        l.c.RemoveCondicionConsulta(QStringLiteral("IMPORTE"));
        l.c.AddCondicionConsulta(QStringLiteral("NIF"), QStringLiteral("="), vb::Variant(QString()), QStringLiteral("NIF"));
        l.c.CargarGrid(orden, false);
        QCOMPARE(l.c.lngFilas(), 0);
        // An empty result keeps a blank row under the headings, so Rows() is not lngFilas() + 1 in
        // this case.
        QCOMPARE(l.grid->Rows(), 2);
        QCOMPARE(l.grid->TextMatrix(1, 0), QString());
        QVERIFY(!l.cmd->isEnabled());

        // A quote in a value is a value.
        l.c.RemoveCondicionConsulta(QStringLiteral("NIF"));
        l.c.AddCondicionConsulta(QStringLiteral("NIF"), QStringLiteral("="), vb::Variant(QStringLiteral("x' OR '1'='1")),
                                 QStringLiteral("NIF"));
        l.c.CargarGrid(orden, false);
        QCOMPARE(l.c.lngFilas(), 0);
        l.c.RemoveCondicionConsulta(QStringLiteral("NIF"));
        l.c.CargarGrid(orden, false);
        // With no condition left the whole table is listed again, which also shows that the quoted
        // value did not touch the rows.
        QCOMPARE(l.c.lngFilas(), 5);
    }

    // A list longer than the grid: the headings stay above the rows while
    // the list scrolls, and neither the arrow keys nor Ctrl+Home take the
    // selection onto them.
    void cabeceraFijaConMasFilasDeLasQueCaben() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Lista l(40);
        l.c.AddCampoSeleccion(2);
        l.iniciar();
        // The form has no layout, so the grid gets its geometry by hand. A height of 200 pixels is
        // too little for 40 rows and forces scrolling.
        l.form.resize(600, 200);
        l.grid->setGeometry(0, 0, 600, 200);
        l.form.show();
        // Row visibility depends on the laid out viewport, so the window has to be exposed before
        // the list is loaded and measured.
        QVERIFY(QTest::qWaitForWindowExposed(&l.form));
        l.c.ValoresSeleccion_ADD(vb::Variant(nif(35)));
        vb::Collection orden;
        l.c.CargarGrid(orden, true);
        QCOMPARE(l.c.lngFilas(), 40);
        // No order is passed to the query, so the selected row is read from the controller and
        // then checked by its key.
        const int fila = l.c.lngFilaSeleccionada();
        QCOMPARE(l.grid->TextMatrix(fila, 0), nif(35));
        QVERIFY(l.grid->RowIsVisible(fila));
        // The first data row being out of view proves that the grid really scrolled to reach the
        // selected one.
        QVERIFY(!l.grid->RowIsVisible(1));
        // Accepts either way of keeping the headings in view: a horizontal header carrying the
        // texts, or row 0 still standing inside the viewport. A row scrolled off the top has a
        // negative viewport position.
        auto cabeceraVisible = [&] {
            auto* h = l.grid->horizontalHeader();
            if (h->isVisible() && l.grid->model()->headerData(0, Qt::Horizontal).toString() == u"NIF" &&
                l.grid->model()->headerData(2, Qt::Horizontal).toString() == u"Importe")
                return true;
            return !l.grid->isRowHidden(0) && l.grid->rowViewportPosition(0) >= 0 &&
                   l.grid->TextMatrix(0, 0) == u"NIF";
        };
        QVERIFY(cabeceraVisible());
        QCOMPARE(l.grid->TextMatrix(0, 0), QStringLiteral("NIF"));

        l.grid->setFocus();
        // A Qt table view takes Ctrl+Home to its row 0, which here holds the headings. The
        // selection must stop at row 1 both in the controller and in the grid.
        QTest::keyClick(l.grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(l.c.lngFilaSeleccionada(), 1);
        QCOMPARE(l.grid->Row(), 1);
        QTest::keyClick(l.grid, Qt::Key_Up);
        QCOMPARE(l.c.lngFilaSeleccionada(), 1);
        QVERIFY(cabeceraVisible());
        QTest::keyClick(l.grid, Qt::Key_End, Qt::ControlModifier);
        // Data rows are counted from 1 below the heading, so the last of 40 rows is row 40.
        QCOMPARE(l.c.lngFilaSeleccionada(), 40);
        QVERIFY(cabeceraVisible());
        QCOMPARE(sink.count(), 0);
    }

    // A list longer than a page: the printer starts the next pages by itself.
    void impresionLarga() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Lista l(150);
        l.iniciar();
        vb::Collection orden;
        l.c.CargarGrid(orden, false);
        const QString pdf = imprimirEnPdf(l, QStringLiteral("largo.pdf"), QStringLiteral("IMPORTE"));
        QCOMPARE(sink.count(), 0);
        QProcess p;
        // The pdftotext program must be installed. The -layout option keeps the columns apart and
        // the final "-" sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString t = QString::fromUtf8(p.readAllStandardOutput());
        // Three pages; every row once, in order, across the page breaks;
        // the rule and the headings only at the top, the total at the end.
        QVERIFY2(t.count(u'\f') >= 3, qPrintable(t));
        // A form feed stands before the first line of a following page, so it is allowed ahead of
        // the row number. The captures are the printed number and the key after it.
        const QRegularExpression fila(QStringLiteral("^[\\f ]*(\\d+)\\. (\\S+) "), QRegularExpression::MultilineOption);
        int n = 0;
        for (auto it = fila.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            ++n;
            QCOMPARE(m.captured(1).toInt(), n);
            QCOMPARE(m.captured(2), nif(n));
        }
        // The loop alone would pass with no match at all, or with the last rows lost. The count
        // closes that gap.
        QCOMPARE(n, 150);
        // The title is passed as "Retenedores" and printed in capitals.
        QCOMPARE(t.count(QStringLiteral("RETENEDORES")), 1);
        QCOMPARE(t.count(QStringLiteral("Importe")), 1);
        // The numbers 1 to 150 add up to 11.325, and 11.325 times 1.000,50 is 11.330.662,50.
        QVERIFY2(t.contains(QStringLiteral("11.330.662,50")), qPrintable(t.right(500)));
        QVERIFY(t.indexOf(QStringLiteral("11.330.662,50")) > t.indexOf(nif(150)));
    }

    void impresion() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Lista l(3);
        // A large amount makes the total longer than any single row: 1.000,50 + 2.001,00 +
        // 9.999.999,99 is 10.003.001,49, 13 characters against the 12 of the longest amount. The
        // column must widen to hold it.
        l.fx.db->execute(QStringLiteral("UPDATE FILAS SET IMPORTE = 9999999.99 WHERE NIF = ?"), {vb::Variant(nif(3))});
        l.c.AddColumna(2, 0, 0);  // after Inicializar in effect: never applied
        l.iniciar();
        vb::Collection orden;
        l.c.CargarGrid(orden, false);
        l.grid->setColWidth(1, 0);  // a hidden column is not printed
        // The leading space and the small letters are deliberate input: the field to total is
        // still found as IMPORTE.
        const QString pdf = imprimirEnPdf(l, QStringLiteral("grid.pdf"), QStringLiteral(" importe"));
        QCOMPARE(sink.count(), 0);
        QProcess p;
        // The listing is printed at 10 points and a fixed-pitch character is taken as 0.6 of that,
        // hence a cell width of 6. This lets the text be compared column by column.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("6"), pdf,
                                              QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        QStringList t = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        for (QString& x : t) {
            x.remove(u'\f');
            while (x.endsWith(u' ')) x.chop(1);
        }
        // Finds the smallest indentation of the lines that are not empty, which is the page
        // margin. The start value only has to exceed any real indentation.
        int margen = 1000;
        for (const QString& x : t)
            if (!x.isEmpty()) margen = std::min<int>(margen, int(x.size() - QString(x).remove(QRegularExpression(QStringLiteral("^ +"))).size()));
        for (QString& x : t) x = x.mid(margen);
        // NIF 9 wide, Importe widened to its total 10.011.001,49 (13).
        const QString regla(1 + 9 + 1 + 13 + 10, u'-');
        // Builds an expected row of 29 characters: the number in 4 places with its point, a space,
        // the key in 9, a space and the amount right-aligned in 13.
        auto fila = [](int n, const QString& a, const QString& b) {
            return QStringLiteral("%1.").arg(n, 4) + u' ' + a.leftJustified(9) + u' ' + b.rightJustified(13);
        };
        // The headings and the total carry no row number, so they are built as row 0 and the six
        // characters of "   0. " are replaced by spaces.
        const QStringList esperado = {regla,
                                      QString(),
                                      QStringLiteral("           RETENEDORES"),
                                      QString(),
                                      QStringLiteral("      ") + fila(0, QStringLiteral("NIF"), QStringLiteral("Importe")).mid(6),
                                      regla,
                                      QString(),
                                      fila(1, nif(1), QStringLiteral("1.000,50")),
                                      fila(2, nif(2), QStringLiteral("2.001,00")),
                                      fila(3, nif(3), QStringLiteral("9.999.999,99")),
                                      QString(),
                                      regla,
                                      QStringLiteral("      ") + fila(0, QString(), QStringLiteral("10.003.001,49")).mid(6),
                                      regla};
        QVERIFY2(t.size() >= esperado.size(), qPrintable(t.join(u'\n')));
        // Compares only the expected lines. What the converter may add after them is ignored.
        for (int i = 0; i < esperado.size(); ++i) QCOMPARE(t[i], esperado[i]);
    }
};

// Adds the class to the test program. As the class with Q_OBJECT is declared in a .cpp file, its
// moc output has to be included after it.
REGISTRAR_PRUEBA(TstGrid)
#include "tst_grid.moc"
