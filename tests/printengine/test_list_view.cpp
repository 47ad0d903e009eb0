/*
 * Runs clsListView against real QTreeWidget controls and checks what a user or a saved file would
 * show: cell texts, order, selection, layout files and printed listings. Most tests start from a
 * fixture list that is already attached to a control, then add columns before rows, since a row's
 * values are matched to the columns in order. Messages go to a recording sink instead of the
 * screen, so a refused row or a failed listing is checked by its title and count. Layouts and
 * listings are written to a temporary folder and read back from there.
 */
#include "Impresora.h"
#include "LimiteFichero.h"
#include "TestSupport.h"
#include "clsListView.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/Regional.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <vector>

using printengine::clsListView;

namespace {

// Builds the collection of cell values for one row. The literals are read as UTF-8, so accented
// text such as "Bartolomé" arrives intact, and a number is passed as text like the rest.
vb::CollectionRef fila(std::initializer_list<const char*> valores) {
    auto c = vb::Collection::create();
    for (const char* v : valores) c->Add(QString::fromUtf8(v));
    return c;
}

// The order of the members matters. They are destroyed from last to first, so the list goes before
// the control it is attached to, and the sink's scope ends before the sink itself.
class ListView : public ::testing::Test {
protected:
    void SetUp() override {
        control.setObjectName(QStringLiteral("lvLista"));
        lv.setStrFicheroConfiguracion(dir.filePath(QStringLiteral("lvLista.INI")));
        lv.Conectar(&control, true, true, true);
    }
    // Reads one column from top to bottom as displayed. The index is that of the control: it
    // counts from 0 and knows nothing of hidden columns.
    QStringList textos(int columna) const {
        QStringList t;
        for (int i = 0; i < control.topLevelItemCount(); ++i) t << control.topLevelItem(i)->text(columna);
        return t;
    }
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scope{sink};
    QTreeWidget control;
    clsListView lv;
};

}  // namespace

// A hidden column still gets its own key, K_1 here, and still consumes a value of each row, but
// the control has no column for it. Three columns with one hidden give a column count of 2.
TEST_F(ListView, HiddenColumnsTakeNoCell) {
    ASSERT_TRUE(lv.booAgregarColumna(QStringLiteral("Nombre")));
    ASSERT_TRUE(lv.booAgregarColumna(QStringLiteral("Oculta"), -1, -1, false));
    ASSERT_TRUE(lv.booAgregarColumna(QStringLiteral("Edad")));
    EXPECT_EQ(lv.colColumnas()->Keys(), (QStringList{QStringLiteral("K_0"), QStringLiteral("K_1"), QStringLiteral("K_2")}));
    EXPECT_EQ(control.columnCount(), 2);
    // "secreto" is used up by the hidden column, so the third value lands in the control's cell 1.
    // That value is empty and is stored as one blank, which is what the check on text(1) expects.
    ASSERT_TRUE(lv.booAgregarFila(fila({"Ana", "secreto", ""}), QStringLiteral("K1")));
    EXPECT_EQ(control.topLevelItem(0)->text(0), QStringLiteral("Ana"));
    EXPECT_EQ(control.topLevelItem(0)->text(1), QStringLiteral(" "));
    // A repeated row key adds nothing.
    EXPECT_FALSE(lv.booAgregarFila(fila({"Otra", "", "1"}), QStringLiteral("k1")));
    // The refused row has the key "k1" against the stored "K1", so keys are compared without
    // regard to case. The count stays at 1 and the refusal shows up as a message.
    EXPECT_EQ(lv.lngElementos(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Agregar Fila"));
}

// A row with more values than columns keeps the cells added before the
// failure; the failure is reported and the later values take no cell.
TEST_F(ListView, ExtraValuesStopTheRowButKeepIt) {
    struct Caso {
        const char* nombre;
        vb::CollectionRef valores;
        QStringList celdas;
    };
    // In the last case the hidden column takes "x", so four values meet three columns: "Eva" and
    // "41" become cells and only "sobra" is one too many.
    const std::vector<Caso> casos{
        {"un valor de mas", fila({"Ana", "30", "sobra"}), {QStringLiteral("Ana"), QStringLiteral("30")}},
        {"dos valores de mas", fila({"Luis", "", "sobra", "otra"}), {QStringLiteral("Luis"), QStringLiteral(" ")}},
        {"tras una columna oculta", fila({"Eva", "x", "41", "sobra"}), {QStringLiteral("Eva"), QStringLiteral("41")}},
    };
    for (const Caso& c : casos) {
        // Each case gets its own control and list, which hide the fixture's control, so that rows
        // and keys of one case cannot affect the next.
        QTreeWidget control;
        clsListView lista;
        lista.setStrFicheroConfiguracion(dir.filePath(QStringLiteral("lvOtra.INI")));
        lista.Conectar(&control, true, false, true);
        lista.booAgregarColumna(QStringLiteral("Nombre"));
        if (QString::fromUtf8(c.nombre).contains(QStringLiteral("oculta")))
            lista.booAgregarColumna(QStringLiteral("Oculta"), -1, -1, false);
        lista.booAgregarColumna(QStringLiteral("Edad"));
        // Clearing here, after the columns are added, makes the count below refer to the row
        // alone.
        sink.clear();
        EXPECT_FALSE(lista.booAgregarFila(c.valores, QStringLiteral("F1"))) << c.nombre;
        // One message even when two values are left over: the row stops at the first value without
        // a column, and "otra" is never tried.
        ASSERT_EQ(sink.count(), 1) << c.nombre;
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Agregar Fila")) << c.nombre;
        ASSERT_EQ(lista.lngElementos(), 1) << c.nombre;
        QStringList celdas;
        for (int i = 0; i < control.columnCount(); ++i) celdas << control.topLevelItem(0)->text(i);
        EXPECT_EQ(celdas, c.celdas) << c.nombre;
        // The row holds its key: another row under it is refused.
        EXPECT_FALSE(lista.booAgregarFila(fila({"Otro", "1"}), QStringLiteral("f1"))) << c.nombre;
        EXPECT_EQ(lista.lngElementos(), 1) << c.nombre;
    }
}

// Numbers written the machine's way are read so, and shown in the system's
// notation ("," before the decimals, "." between thousands) whatever the
// machine's separators. A text whose leading number (read with a point) is 0
// is left as it is.
TEST_F(ListView, NumberDetection) {
    // Each case pairs the machine's separators with values written in that notation. The expected
    // texts are in sorted order because the test sorts what it reads.
    struct Caso {
        QChar decimal, miles;
        std::vector<const char*> valores;
        QStringList mostrados;  // sorted
    };
    // With a decimal comma, "0,5" read with a point yields a leading 0, so the text stays "0,5".
    // With a decimal point, "0.5" is not 0 and becomes "0,50". Two decimals are kept, so
    // 1234567.891 turns into "1.234.567,89".
    const Caso casos[] = {
        {u',', u'.', {"12,5", "0", "0,5", "abc", "1234567,891", "-3"},
         {"-3,00", "0", "0,5", "1.234.567,89", "12,50", "abc"}},
        {u'.', u',', {"12.5", "0", "0.5", "abc", "1234567.891", "-3"},
         {"-3,00", "0", "0,50", "1.234.567,89", "12,50", "abc"}},
    };
    lv.booAgregarColumna(QStringLiteral("Valor"));
    lv.booPermitirOrdenar(false);
    for (const Caso& c : casos) {
        platform::ScopedRegional regional(c.decimal, c.miles);
        lv.Clear();
        // Six rows go in under a null key and all of them are expected back, so rows without a key
        // do not clash with one another.
        for (const char* v : c.valores) lv.booAgregarFila(fila({v}), QString(), QString(), false, QString(), true);
        QStringList t = textos(0);
        // Sorting by character code puts "-3,00" first, then the digits, then "abc".
        // "1.234.567,89" comes before "12,50" because the point sorts before the digit 2.
        t.sort();
        EXPECT_EQ(t, c.mostrados) << c.decimal.toLatin1();
    }
}

// ColumnClick counts columns from 1, while columnaOrden() and the control count from 0. The mark
// is part of the header text: " +" for ascending and " -" for descending.
TEST_F(ListView, SortingByHeaderClicksMovesTheMark) {
    lv.booAgregarColumna(QStringLiteral("Nombre"));
    lv.booAgregarColumna(QStringLiteral("Ciudad"));
    lv.booAgregarFila(fila({"Carmen", "Bilbao"}), QStringLiteral("C"));
    lv.booAgregarFila(fila({"Ane", "Vitoria"}), QStringLiteral("A"));
    lv.booAgregarFila(fila({"Berta", "Astigarraga"}), QStringLiteral("B"));
    // The rows were added as Carmen, Ane, Berta. The list was connected with sorting on, so they
    // are already in ascending order of the first column before any click.
    EXPECT_EQ(textos(0), (QStringList{QStringLiteral("Ane"), QStringLiteral("Berta"), QStringLiteral("Carmen")}));

    // The list is already ascending by this column, so the first click reverses it instead of
    // sorting it afresh.
    lv.ColumnClick(1);
    EXPECT_EQ(control.headerItem()->text(0), QStringLiteral("Nombre -"));
    EXPECT_EQ(textos(0), (QStringList{QStringLiteral("Carmen"), QStringLiteral("Berta"), QStringLiteral("Ane")}));
    lv.ColumnClick(1);
    EXPECT_EQ(control.headerItem()->text(0), QStringLiteral("Nombre +"));
    lv.ColumnClick(2);  // another column keeps the order and takes the mark
    EXPECT_EQ(control.headerItem()->text(0), QStringLiteral("Nombre"));
    EXPECT_EQ(control.headerItem()->text(1), QStringLiteral("Ciudad +"));
    EXPECT_EQ(textos(1), (QStringList{QStringLiteral("Astigarraga"), QStringLiteral("Bilbao"), QStringLiteral("Vitoria")}));

    // Sorting off: the sort column changes, the headers do not.
    lv.booPermitirOrdenar(false);
    // Only the internal sort column moves to 0 here. The mark stays on "Ciudad", so a header must
    // not be taken as proof of the current sort column while sorting is off.
    lv.ColumnClick(1);
    EXPECT_EQ(lv.columnaOrden(), 0);
    EXPECT_EQ(control.headerItem()->text(1), QStringLiteral("Ciudad +"));
}

// Row numbers count from 1, and 0 means no row. The row to select after a deletion is the next
// one, or the previous one when the last row is selected: 3 gives 4, and 5 gives 4.
TEST_F(ListView, SelectionAndTheRowAfterADeletion) {
    lv.booAgregarColumna(QStringLiteral("N"));
    for (const char* k : {"1", "2", "3", "4", "5"}) lv.booAgregarFila(fila({k}), QStringLiteral("F") + QLatin1String(k));
    EXPECT_EQ(lv.lngSigSel_AlBorrar(), 0);  // nothing selected
    lv.SeleccionarFila(3);
    EXPECT_EQ(lv.lngSigSel_AlBorrar(), 4);
    // The key belongs to the same row as the number above, so a caller can find the row again by
    // key once the deletion has shifted the numbers.
    EXPECT_EQ(lv.strSigKey_AlBorrar(), QStringLiteral("F4"));
    control.clearSelection();
    // The key is matched without its surrounding blanks and in any case, so " f5 " finds "F5".
    lv.SeleccionarFilaPorKey(QStringLiteral(" f5 "), false);
    EXPECT_EQ(lv.lngSigSel_AlBorrar(), 4);
    EXPECT_EQ(lv.strKeyElementoSeleccionado(), QStringLiteral("F5"));
    control.clearSelection();
    // No row has this key. With the second argument true, the search falls back to selecting the
    // first row.
    lv.SeleccionarFilaPorKey(QStringLiteral("nada"), true);
    EXPECT_EQ(lv.lngElementoSeleccionado(), 1);
    lv.SeleccionarTodos();
    vb::Collection sel;
    EXPECT_TRUE(lv.booElementosSeleccionados(sel));
    EXPECT_EQ(sel.Count(), 5);
    lv.Clear();
    EXPECT_EQ(lv.lngElementos(), 0);
    // Clear takes away the rows only; the column defined at the start remains.
    EXPECT_EQ(lv.colColumnas()->Count(), 1);
}

// A list on screen stretches its last column to its right edge; the layout
// file keeps the width each column was given (loaded, set or dragged), so
// that a width reads back as it was saved, close after close.
TEST_F(ListView, LastColumnSavedAtItsOwnWidthNotStretched) {
    // Widths are given in units of a fifteenth of a pixel: 1500 is 100 pixels, and 900 pixels are
    // saved as 13500.
    lv.booAgregarColumna(QStringLiteral("A"), 1500);
    lv.booAgregarColumna(QStringLiteral("B"), 1500);
    lv.booAgregarColumna(QStringLiteral("C"), 1500);
    // Three columns of 100 pixels leave about half of the 600 free, so the last column is visibly
    // stretched once the control is shown.
    control.resize(600, 200);
    control.show();
    ASSERT_TRUE(control.header()->stretchLastSection());
    ASSERT_GT(control.columnWidth(2), 100);  // stretched on screen
    QString fichero;
    // Each round saves, checks and loads again. If the stretched width were saved even once, the
    // next load would take it for the column's own and the following rounds would carry the wrong
    // value.
    for (int vez = 0; vez < 3; ++vez) {
        lv.GuardarConfiguracion(fichero);
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(platform::IniFile::value(fichero, QStringLiteral("Columna%1").arg(c), QStringLiteral("Ancho")),
                      std::optional<QString>(QStringLiteral("1500")))
                << vez << ' ' << c;
        lv.CargarConfiguracion(fichero);
    }
    EXPECT_GT(control.columnWidth(2), 100);  // still stretched
    // A column the user dragged wider than the list keeps the dragged width.
    control.header()->resizeSection(2, 900);
    lv.GuardarConfiguracion(fichero);
    // After a drag the saved width follows the new size: 900 pixels times 15 is 13500. The drag
    // replaces the 1500 that was loaded before.
    EXPECT_EQ(platform::IniFile::value(fichero, QStringLiteral("Columna3"), QStringLiteral("Ancho")),
              std::optional<QString>(QStringLiteral("13500")));
    EXPECT_EQ(control.columnWidth(2), 900);
}

TEST_F(ListView, LayoutFileKeepsWidthsAndSortState) {
    lv.setStrNombre(QStringLiteral("Lista"));
    lv.booAgregarColumna(QStringLiteral("A"), 1500);
    lv.booAgregarColumna(QStringLiteral("B"), 3000);
    // The first call sorts column 2 ascending and the second, with true, turns it to descending.
    // The file then holds SortKey=1, the column counted from 0, and SortOrder=1.
    lv.OrdenarPorColumna(2, false);
    lv.OrdenarPorColumna(2, true);
    QString fichero;
    lv.GuardarConfiguracion(fichero);
    // GuardarConfiguracion hands back the path it wrote to, which is how an empty fichero becomes
    // the configured file name.
    EXPECT_EQ(fichero, lv.strFicheroConfiguracion());
    const QString ini = platform::fromCp1252(testsupport::readAll(fichero));
    EXPECT_TRUE(ini.contains(QStringLiteral("[Lista - Configuracion]\r\n")));
    EXPECT_TRUE(ini.contains(QStringLiteral("SortKey=1")));
    EXPECT_TRUE(ini.contains(QStringLiteral("SortOrder=1")));
    EXPECT_TRUE(ini.contains(QStringLiteral("[Lista - Columna2]\r\nAncho=3000")));

    QTreeWidget otro;
    clsListView lv2;
    // The name is the prefix of the section names, as in "Lista - Columna2", so the second list
    // needs the same name to find what the first one saved.
    lv2.setStrNombre(QStringLiteral("Lista"));
    lv2.Conectar(&otro, true, false, false);
    lv2.booAgregarColumna(QStringLiteral("A"));
    lv2.booAgregarColumna(QStringLiteral("B"));
    lv2.CargarConfiguracion(fichero);
    EXPECT_EQ(otro.columnWidth(1), control.columnWidth(1));
    // This list was connected with sorting off, so the sort flag, the column, the direction and
    // the header mark all come from the file.
    EXPECT_TRUE(lv2.ordenado());
    EXPECT_EQ(lv2.columnaOrden(), 1);
    EXPECT_EQ(lv2.sentidoOrden(), 1);
    EXPECT_EQ(otro.headerItem()->text(1), QStringLiteral("B -"));

    // A missing file changes nothing.
    QString falta = dir.filePath(QStringLiteral("no.INI"));
    const int antes = otro.columnWidth(0);
    lv2.CargarConfiguracion(falta);
    EXPECT_EQ(otro.columnWidth(0), antes);
}

// Given an output path, Imprimir writes text instead of using a printer. No widths are passed, so
// each column's own print width applies, given as text in its last argument.
TEST_F(ListView, ListingToATextFile) {
    lv.booAgregarColumna(QStringLiteral("Nombre"), -1, -1, true, 0, QStringLiteral("6"));
    lv.booAgregarColumna(QStringLiteral("Edad"), -1, 1, true, 0, QStringLiteral("4"));
    lv.booAgregarColumna(QStringLiteral("Nada"), -1, -1, true, 0, QString());
    lv.booPermitirOrdenar(false);
    // The first value is longer than its width of 6 and is cut to "Bartol". The third column has
    // no print width, so neither its title nor "x" appears.
    lv.booAgregarFila(fila({"Bartolomé", " abc ", "x"}));
    auto titulos = vb::Collection::create();
    titulos->Add(QStringLiteral("Empresa"));
    const QString salida = dir.filePath(QStringLiteral("listado.txt"));
    lv.Imprimir(QStringLiteral("Perceptores"), nullptr, 1, QStringLiteral("Courier New"), 9, titulos, salida);
    EXPECT_EQ(sink.count(), 0);
    const QStringList lineas = platform::fromCp1252(testsupport::readAll(salida)).split(QStringLiteral("\r\n"));
    // The title line has a margin of 5, then the 6 of "Nombre", a blank, the 4 of "Edad" and 6
    // closing blanks: 22 characters, which is also the number of dashes in the rule.
    const QString h = QStringLiteral("     Nombre Edad      ");
    const QString r = QStringLiteral("     ") + QString(h.size(), u'-');
    ASSERT_EQ(lineas.size(), 15);  // 14 lines, each ended by CR LF
    EXPECT_EQ(lineas[0], r);
    EXPECT_EQ(lineas[2], QStringLiteral("          Empresa"));
    EXPECT_EQ(lineas[3], QStringLiteral("          Listado     : Perceptores"));
    // Only the start is compared, since the rest of the line depends on the day of the run.
    EXPECT_TRUE(lineas[4].startsWith(QStringLiteral("          Fecha       : ")));
    EXPECT_EQ(lineas[8], QStringLiteral("     ") + h);
    EXPECT_EQ(lineas[11], QStringLiteral("          Bartol  abc "));
    EXPECT_EQ(lineas[13], r);
}

TEST_F(ListView, ListingOnThePrinterAsPdf) {
    const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));
    // The default printer is replaced by a factory that makes a PDF printer. It captures the path
    // by value, and the earlier factory is kept so that it can be put back.
    auto previa = printengine::setImpresoraPredeterminada([pdf] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    });
    lv.booAgregarColumna(QStringLiteral("Nombre"));
    lv.booAgregarColumna(QStringLiteral("Ciudad"));
    lv.booAgregarFila(fila({"Ane", "Bilbao"}));
    lv.OrdenarPorColumna(1, false);
    // Here the widths come in a collection, one per column, because the columns were added without
    // a print width.
    auto anchos = vb::Collection::create();
    anchos->Add(qint32(8));
    anchos->Add(qint32(10));
    lv.Imprimir(QStringLiteral("Lista de prueba"), anchos, 2, QStringLiteral("Liberation Mono"), 10, nullptr, QString());
    // Put back before the first ASSERT below, which could leave the test early and let later tests
    // print to this PDF.
    printengine::setImpresoraPredeterminada(previa);
    EXPECT_EQ(sink.count(), 0);

    QProcess p;
    // The check needs the pdftotext tool on the machine. With -layout it keeps the columns side by
    // side on one line, and "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Listado     : Lista de prueba"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Nombre +"))) << qPrintable(texto);
    // The pattern asks for both cells on a line of their own, so a row split over two lines or
    // mixed with other text does not pass.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\n\\s+Ane\\s+Bilbao\\s*\\n")))) << qPrintable(texto);
}

// Where the machine has no printer a listing goes to the PDF file the user
// picks. On a disk that fills up (the file may not grow past 8 kB) the
// listing fails with one box naming the file and the cause in the user's
// language, the user is told of no output, and no cut PDF is left.
TEST_F(ListView, ListingToAPdfFileOnAFullDiskFailsAndLeavesNone) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    testsupport::TempConfig config;  // where the PDF folder is remembered
    const QLocale regional;            // the language's locale goes back at the end
    lv.booAgregarColumna(QStringLiteral("Nombre"));
    lv.booAgregarColumna(QStringLiteral("Ciudad"));
    // 400 rows make the PDF larger than the 8000 bytes allowed below.
    for (int i = 1; i <= 400; ++i) lv.booAgregarFila(fila({"Ane", "Bilbao"}));
    auto anchos = vb::Collection::create();
    anchos->Add(qint32(8));
    anchos->Add(qint32(10));
    struct Caso {
        const char* idioma;
        const char* caja;
        const char* titulo;
    };
    // Language "C" is expected in Spanish and "E" in Basque. %1 stands for the path of the PDF and
    // is filled in when the texts are compared.
    for (const Caso& c : {Caso{"C",
                               "No se puede grabar «%1»: supera el tamaño máximo de fichero que el sistema permite "
                               "a este usuario.",
                               "Archivo PDF"},
                          Caso{"E",
                               "Ezin da «%1» gorde: sistemak erabiltzaile honi onartzen dion fitxategi-tamaina "
                               "handiena gainditzen du.",
                               "PDF fitxategia"}}) {
        SCOPED_TRACE(c.idioma);
        ui::setIdioma(QString::fromLatin1(c.idioma));
        sink.clear();
        // Each language writes to its own file, so a file found at the end can only come from that
        // round.
        const QString pdf = dir.filePath(QStringLiteral("lleno-%1.pdf").arg(QString::fromLatin1(c.idioma)));
        // Queues the path that the file dialog will return, since no user is there to pick one.
        sink.answerFile(pdf);
        {
            // The inner block limits how long the size limit lasts: it must be lifted before the
            // checks, and before the next round sets it again.
            testsupport::LimiteFichero limite(8'000);
            ASSERT_TRUE(limite.ok());
            lv.Imprimir(QStringLiteral("Lista de prueba"), anchos, 1, QStringLiteral("Liberation Mono"), 10, nullptr,
                        QString());
        }
        ASSERT_EQ(sink.count(), 1) << sink.summary().join(u'\n').toStdString();
        EXPECT_EQ(sink.last().text, QString::fromUtf8(c.caja).arg(pdf));
        EXPECT_EQ(sink.last().icon, ui::Icon::Critical);
        EXPECT_EQ(sink.last().shownTitle(), QString::fromUtf8(c.titulo));
        EXPECT_TRUE(sink.outputs().empty());
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    ui::setIdioma(QStringLiteral("C"));
    QLocale::setDefault(regional);
}

TEST_F(ListView, RowsAddedToASortedListLandWhereAFullSortPutsThem) {
    // Equal texts keep the order in which they came, in both directions; a
    // row with no cell in the sort column goes last.
    const char* filas[][2] = {{"b", "1"}, {"a", "2"}, {"b", "3"}, {"C", "4"}, {"a", "5"},
                              {"b", "6"}, {"", "7"},  {"c", "8"}, {"a", "9"}};
    // 0 is ascending and 1 descending. List a is sorted first and then receives its rows one by
    // one; list r takes them as they come and is sorted once at the end by Qt.
    for (int sentido : {0, 1}) {
        QTreeWidget ordenado, referencia;
        clsListView a, r;
        a.Conectar(&ordenado, true, true, false);
        r.Conectar(&referencia, true, false, false);
        for (clsListView* l : {&a, &r}) {
            l->booAgregarColumna(QStringLiteral("Clave"));
            l->booAgregarColumna(QStringLiteral("Orden"));
        }
        a.OrdenarPorColumna(1, false);
        if (sentido == 1) a.OrdenarPorColumna(1, true);
        for (const auto& f : filas) {
            a.booAgregarFila(fila({f[0], f[1]}));
            r.booAgregarFila(fila({f[0], f[1]}));
        }
        // Qt's sort is stable, which makes it a fair reference for equal keys: the rows with "a"
        // must read 2, 5, 9 in both directions.
        referencia.sortItems(0, sentido == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
        QStringList esperado, obtenido;
        // The second column holds the order of arrival, so comparing it shows both the sorting and
        // the order among equal keys.
        for (int i = 0; i < referencia.topLevelItemCount(); ++i) esperado << referencia.topLevelItem(i)->text(1);
        for (int i = 0; i < ordenado.topLevelItemCount(); ++i) obtenido << ordenado.topLevelItem(i)->text(1);
        EXPECT_EQ(obtenido, esperado) << "order " << sentido;
    }
}

TEST_F(ListView, RowsAlreadyInTheControlAreSortedWithTheFirstRowAdded) {
    QTreeWidget t;
    t.setColumnCount(1);
    // These items go straight into the control, unsorted and unknown to any list. Placing "ab"
    // among b, c, a by position alone would give a wrong order, so the first added row has to sort
    // them all.
    for (const char* v : {"b", "c", "a"}) t.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(v)}));
    clsListView l;
    l.Conectar(&t, true, true, false);
    l.booAgregarColumna(QStringLiteral("Clave"));
    l.booAgregarFila(fila({"ab"}));
    QStringList textos;
    for (int i = 0; i < t.topLevelItemCount(); ++i) textos << t.topLevelItem(i)->text(0);
    EXPECT_EQ(textos, (QStringList{QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("b"), QStringLiteral("c")}));
}

// The same class built for the backup report: its rows can be bold and its layout file leaves
// sorting out.
TEST_F(ListView, BackupReportBuild) {
    QTreeWidget t;
    t.setObjectName(QStringLiteral("lvContenido"));
    clsListView l(clsListView::Construccion::CopiaSeguridad);
    l.setStrFicheroConfiguracion(dir.filePath(QStringLiteral("lvContenido.INI")));
    l.Conectar(&t, true, true);
    EXPECT_EQ(t.selectionMode(), QAbstractItemView::ExtendedSelection);
    l.booAgregarColumna(QStringLiteral("Tabla"), 1500);
    l.booAgregarColumna(QStringLiteral("Filas"), 900, 1);
    ASSERT_TRUE(l.booAgregarFila(fila({"RETENEDOR", "12"}), QStringLiteral("R"), -1, true, QString(), false));
    ASSERT_TRUE(l.booAgregarFila(fila({"PERCEPTOR", "40"}), QStringLiteral("P"), -1, false, QString(), false));
    // The rows are sorted by the first column, so PERCEPTOR, added second, is item 0 and the bold
    // RETENEDOR is item 1.
    QTreeWidgetItem* negrita = t.topLevelItem(1);
    ASSERT_EQ(negrita->text(0), QStringLiteral("RETENEDOR"));
    EXPECT_TRUE(negrita->font(0).bold());
    // The fourth argument set to true makes the first cell bold and dark blue. The other cells of
    // the row keep the default look, as the checks below confirm.
    EXPECT_EQ(negrita->foreground(0).color(), QColor(0, 0, 128));
    EXPECT_FALSE(negrita->font(1).bold());
    EXPECT_EQ(negrita->foreground(1).style(), Qt::NoBrush);
    EXPECT_EQ(t.topLevelItem(0)->foreground(0).style(), Qt::NoBrush);
    // An image number that the list does not have refuses the row.
    EXPECT_FALSE(l.booAgregarFila(fila({"X", "1"}), QStringLiteral("X"), 3, false, QString(), false));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Agregar Fila"));

    // Its layout file keeps the widths, never the sort state.
    QString fichero;
    l.GuardarConfiguracion(fichero);
    const QString ini = platform::fromCp1252(testsupport::readAll(fichero));
    EXPECT_TRUE(ini.contains(QStringLiteral("Columnas=2")));
    // This list has no name, so its sections carry no prefix: "[Columna1]" rather than "[name -
    // Columna1]".
    EXPECT_TRUE(ini.contains(QStringLiteral("[Columna1]\r\nAncho=1500")));
    EXPECT_FALSE(ini.contains(QStringLiteral("Sorted")));
    // Nor does it read one written by another build.
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // A complete sort state is added by hand. ordenado() can then stay false only if this build
    // ignores those entries, while the width from the same file is still applied.
    f.write("[Configuracion]\r\nSorted=S\r\nSortKey=1\r\nSortOrder=1\r\n");
    f.close();
    QTreeWidget otro;
    clsListView l2(clsListView::Construccion::CopiaSeguridad);
    l2.Conectar(&otro, true, false);
    l2.booAgregarColumna(QStringLiteral("Tabla"));
    l2.booAgregarColumna(QStringLiteral("Filas"));
    l2.CargarConfiguracion(fichero);
    EXPECT_FALSE(l2.ordenado());
    EXPECT_EQ(otro.columnWidth(0), t.columnWidth(0));
}

// Keys stay unique (any case) through rows taken away by other hands, an
// emptied list and a second control.
TEST_F(ListView, RowKeysStayUniqueWhenRowsGoByOtherHands) {
    ASSERT_TRUE(lv.booAgregarColumna(QStringLiteral("Nombre")));
    // All the rows show the same "x", and equal texts keep their order of arrival, so item 7 is
    // the row keyed "Ñ7". The letter Ñ also checks that case is ignored outside ASCII.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(lv.booAgregarFila(fila({"x"}), QStringLiteral("Ñ%1").arg(i)));
    EXPECT_FALSE(lv.booAgregarFila(fila({"x"}), QStringLiteral("ñ7")));
    // takeTopLevelItem hands the item over to the caller, who must delete it. The list is not
    // told, yet it has to notice that the key is free again.
    delete control.takeTopLevelItem(7);  // the row keyed "Ñ7" goes
    EXPECT_TRUE(lv.booAgregarFila(fila({"x"}), QStringLiteral("ñ7")));
    EXPECT_FALSE(lv.booAgregarFila(fila({"x"}), QStringLiteral("Ñ8")));
    // The control is emptied directly, not through lv.Clear(), so any record of keys the list
    // keeps has to follow the control.
    control.clear();
    EXPECT_TRUE(lv.booAgregarFila(fila({"x"}), QStringLiteral("Ñ8")));
    EXPECT_FALSE(lv.booAgregarFila(fila({"x"}), QStringLiteral("ñ8")));
    lv.Clear();
    EXPECT_TRUE(lv.booAgregarFila(fila({"x"}), QStringLiteral("ñ8")));

    QTreeWidget otro;
    auto* previa = new QTreeWidgetItem;
    // The row key is stored in the item's user data in column 0. A row made elsewhere with a key
    // there counts as taken once the list is connected.
    previa->setData(0, Qt::UserRole, QStringLiteral("CLAVE"));
    otro.addTopLevelItem(previa);
    lv.Conectar(&otro, false, false, false);
    EXPECT_FALSE(lv.booAgregarFila(fila({"x"}), QStringLiteral("clave")));
    // "ñ8" was in use in the first control. Keys belong to the control in use, so it is free in
    // this one.
    EXPECT_TRUE(lv.booAgregarFila(fila({"x"}), QStringLiteral("ñ8")));
    EXPECT_EQ(otro.topLevelItemCount(), 2);
}
