// The tabular report printer: cell justification and formats, pagination of
// tables and texts, totals and footers, checked in the PDF it writes.
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "Entorno.h"
#include "FInformes.h"
#include "clsInformeBase.h"

namespace attachedtest {
namespace F = attached::FInformes;

// When centring leaves an odd blank it goes to the right: "abc" in 4 gives "abc ". A text that is
// too long is cut first and then loses its trailing blanks without being filled again, so "ab
// efgh" in 4 becomes "ab" and the result can be shorter than the width. An alignment of 0 leaves
// the text as it is.
TEST(FInformes, JustificaCortaYRellena) {
    const std::vector<std::tuple<QString, qint32, qint32, QString>> casos{
        {QStringLiteral("abc"), F::ALIN_DERECHA, 5, QStringLiteral("  abc")},
        {QStringLiteral("abc"), F::ALIN_CENTRADA, 5, QStringLiteral(" abc ")},
        {QStringLiteral("abc"), F::ALIN_CENTRADA, 4, QStringLiteral("abc ")},
        {QStringLiteral("abc   "), F::ALIN_IZQUIERDA, 4, QStringLiteral("abc ")},
        {QStringLiteral("abcdefgh"), F::ALIN_IZQUIERDA, 5, QStringLiteral("abcde")},
        {QStringLiteral("ab  efgh"), F::ALIN_DERECHA, 4, QStringLiteral("ab")},
        {QStringLiteral("abc"), 0, 5, QStringLiteral("abc")},
    };
    for (const auto& [texto, alin, ancho, esperado] : casos)
        EXPECT_EQ(F::strJustificar(texto, alin, ancho), esperado) << texto.toStdString() << " " << alin;
}

// The type decides the form: 33 prints whole numbers, 35 one decimal, 34 two and 38 five, rounded,
// so 0,123456 becomes 0,12346. Zero prints as nothing, for the date type 32 as well. A negative
// amount shows under 34 but is left empty under 35. Null gives an empty text in each type tried
// here.
TEST(FInformes, FormateaPorTipo) {
    const std::vector<std::tuple<qint32, vb::Variant, QString>> casos{
        {34, vb::Variant(QStringLiteral("-5")), QStringLiteral("-5,00")},
        {35, vb::Variant(QStringLiteral("-5")), QString()},
        {34, vb::Variant(QStringLiteral("0")), QString()},
        {35, vb::Variant(QStringLiteral("0")), QString()},
        {33, vb::Variant(QStringLiteral("1234567")), QStringLiteral("1.234.567")},
        {33, vb::Variant(QStringLiteral("0")), QString()},
        {34, vb::Variant(QStringLiteral("1234,5")), QStringLiteral("1.234,50")},
        // Texts in the system's number form: "." between thousands, "," before the decimals.
        {34, vb::Variant(QStringLiteral("1.234,56")), QStringLiteral("1.234,56")},
        {34, vb::Variant(QStringLiteral("-1.234,5")), QStringLiteral("-1.234,50")},
        {33, vb::Variant(QStringLiteral("1.234")), QStringLiteral("1.234")},
        {35, vb::Variant(QStringLiteral("1.000.000,26")), QStringLiteral("1.000.000,3")},
        {38, vb::Variant(QStringLiteral("0,123456")), QStringLiteral("0,12346")},
        {34, vb::Variant(vb::Currency::parse(QStringLiteral("1234.56"))), QStringLiteral("1.234,56")},
        {38, vb::Variant(QStringLiteral("0,5")), QStringLiteral("0,50000")},
        {32, vb::Variant(QStringLiteral("15/02/2012")), QStringLiteral("15/02/2012")},
        {32, vb::Variant(QStringLiteral("0")), QString()},
        {31, vb::Variant(QStringLiteral("texto")), QStringLiteral("texto")},
        {31, vb::Variant::null(), QString()},
        {32, vb::Variant::null(), QString()},
        {34, vb::Variant::null(), QString()},
    };
    for (const auto& [tipo, valor, esperado] : casos)
        EXPECT_EQ(F::strFormatear(tipo, valor), esperado) << tipo << " " << valor.toStr().toStdString();
}

TEST(FInformes, EstimaLasLineasDeUnTexto) {
    // A text that fits takes one line, and a break adds another. Text without blanks is cut at the
    // width, so only then do the characters alone give the count.
    EXPECT_EQ(attached::clsInformeBase::CalcularNumLineas(QStringLiteral("corto"), 100), 1);
    EXPECT_EQ(attached::clsInformeBase::CalcularNumLineas(QString(), 100), 1);  // one empty line
    EXPECT_EQ(attached::clsInformeBase::CalcularNumLineas(QStringLiteral("a\r\nb"), 100), 2);
    EXPECT_EQ(attached::clsInformeBase::CalcularNumLineas(QString(250, u'x'), 100),
              3);  // lines of 100, 100 and 50
    // A paragraph longer than the line breaks at its last space: three lines, not two.
    const QString parrafo = QStringLiteral("01 ") + QStringList(9, QString(20, u'x')).join(u' ');
    // Each paragraph has 191 characters, which a plain division by 100 would call two lines.
    // Broken at blanks, the number and four words fill 86 characters, the next four words 83, and
    // the ninth word needs a third line; two such paragraphs make 6.
    EXPECT_EQ(attached::clsInformeBase::CalcularNumLineas(parrafo + QStringLiteral("\r\n") + parrafo, 100), 6);
}

// Builds a report, lets it print to a PDF in the test's directory and reads the text back. tabla
// only prepares the report; the tests call Inicializar themselves, so they can still change its
// fields or data before it prints.
class Informe : public Entorno {
protected:
    QString pdf() const { return dir_.path() + QStringLiteral("/informe.pdf"); }
    std::unique_ptr<attached::clsInformeBase> tabla(int filas) {
        auto r = std::make_unique<attached::clsInformeBase>();
        r->strTitulo = QStringLiteral("Relación de documentos");
        r->strSubTitulo = QStringLiteral("Ejercicio 2011");
        // The prefix is in small letters with a blank before it, while other tests write "PDF:";
        // both must lead to the file.
        r->strImpresora = QStringLiteral(" pdf:") + pdf();
        r->Literal_Total = QStringLiteral("TOTAL");
        r->AddLineaCabecera();
        r->AddItemCabecera(QStringLiteral("Presentador:"), 14);
        r->AddItemCabecera(QStringLiteral("B95000006"), 9);
        // The last argument marks a column to be totalled. The name column is not, so the total
        // line has room there for its literal.
        r->AddCol(QStringLiteral("Nombre"), 20, F::ALIN_IZQUIERDA, 31, 0, false);
        r->AddCol(QStringLiteral("Importe"), 15, F::ALIN_DERECHA, 34, 0, true);
        r->AddCol(QStringLiteral("Unidades"), 8, F::ALIN_DERECHA, 33, 0, true);
        auto datos = vb::Collection::create();
        for (int i = 1; i <= filas; ++i) {
            // A row's cells carry no column name: they are added in the order of the AddCol calls,
            // and a missing one would move the rest to the left.
            auto fila = vb::Collection::create();
            fila->Add(vb::Variant(QStringLiteral("Fila %1").arg(i, 3, 10, QChar(u'0'))));
            fila->Add(vb::Variant(QStringLiteral("10,25")));
            fila->Add(vb::Variant(QStringLiteral("0")));
            datos->Add(vb::Variant(fila));
        }
        r->Datos(datos);
        return r;
    }
    QString texto() const {
        QProcess p;
        // The layout option keeps each cell in its printed column, which the tests that compare
        // positions or look for a total at the end of a line depend on.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf(), QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The second argument is a regular expression, so a literal dot, as in the page label, has to
    // be escaped by the caller.
    static int cuenta(const QString& t, const QString& patron) {
        return int(t.count(QRegularExpression(patron)));
    }
};

// Thirty-three rows are the most that fit on one page under this heading; the test with 34 checks
// the other side of the limit.
TEST_F(Informe, TreintaYTresFilasCabenEnUnaPagina) {
    tabla(33)->Inicializar();
    const QString t = texto();
    EXPECT_EQ(t.count(u'\f'), 1) << t.toStdString();
    EXPECT_EQ(cuenta(t, QStringLiteral("Pág\\. 1 / 1")), 1);
    EXPECT_EQ(cuenta(t, QStringLiteral("Fila \\d{3}")), 33);
    // Totals: 33 x 10,25 in its column; the whole-number column sums to 0
    // and shows nothing; the literal in the first column that is not totalled.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("TOTAL\\s+338,25\\s*\\n")).match(t).hasMatch())
        << t.toStdString();
    // Without a language the date is printed day first; the Basque report further down prints it
    // year first.
    EXPECT_TRUE(t.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Presentador:\\s+B95000006")).match(t).hasMatch());
    EXPECT_TRUE(t.contains(QStringLiteral("Relación de documentos")));
}

// A row whose values were left empty in the database (Null) prints those
// cells empty and every other cell in its own column.
TEST_F(Informe, UnValorNuloSeImprimeVacioEnSuColumna) {
    // The rows from tabla are replaced by the second call to Datos below; only its headings and
    // columns are used.
    auto r = tabla(6);
    auto datos = vb::Collection::create();
    for (int i = 1; i <= 6; ++i) {
        auto fila = vb::Collection::create();
        // Even rows have no name, and rows 3 and 6 have no units. Row 6 lacks both, so its amount
        // stands alone on the line.
        fila->Add(i % 2 == 0 ? vb::Variant::null() : vb::Variant(QStringLiteral("Fila %1").arg(i)));
        fila->Add(vb::Variant(QStringLiteral("10,25")));
        fila->Add(i % 3 == 0 ? vb::Variant::null() : vb::Variant(QStringLiteral("2")));
        datos->Add(vb::Variant(fila));
    }
    r->Datos(datos);
    r->Inicializar();
    const QString t = texto();
    // Gathers where the amount starts on each line. If a null cell were dropped instead of printed
    // empty, the amounts of rows 2, 4 and 6 would start further left than the others.
    QList<qsizetype> columnas;
    for (const QString& linea : t.split(u'\n'))
        if (linea.contains(QStringLiteral("10,25"))) columnas << linea.indexOf(QStringLiteral("10,25"));
    ASSERT_EQ(columnas.size(), 6) << t.toStdString();
    for (qsizetype c : columnas) EXPECT_EQ(c, columnas.first()) << t.toStdString();
    // Six amounts of 10,25 make 61,50. Units are summed over rows 1, 2, 4 and 5 only, 4 x 2 = 8,
    // so a null adds nothing and does not stop the sum.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("TOTAL\\s+61,50\\s+8\\s*\\n")).match(t).hasMatch()) << t.toStdString();
}

// A totalled column of texts in the system's number form: each cell and the
// total read the text alike.
TEST_F(Informe, LosTextosDeNumerosSeSumanComoSeMuestran) {
    // valores are the texts given, celdas how each must be shown and total their formatted sum.
    struct Caso {
        const char* nombre;
        qint32 tipo;
        QStringList valores, celdas;
        QString total;
    };
    // Each case would fail if cell and total read the text differently. Taking the point in
    // "1.234" for a decimal mark, for example, would bring the whole-number total to about 3
    // instead of 1.236.
    const std::vector<Caso> casos{
        {"dos decimales", 34, {QStringLiteral("10,50"), QStringLiteral("5,25")},
         {QStringLiteral("10,50"), QStringLiteral("5,25")}, QStringLiteral("15,75")},
        {"miles", 34, {QStringLiteral("1.234,56"), QStringLiteral("1,00")},
         {QStringLiteral("1.234,56"), QStringLiteral("1,00")}, QStringLiteral("1.235,56")},
        {"negativo", 34, {QStringLiteral("-5,00"), QStringLiteral("2,50")},
         {QStringLiteral("-5,00"), QStringLiteral("2,50")}, QStringLiteral("-2,50")},
        {"entero con miles", 33, {QStringLiteral("1.234"), QStringLiteral("2")},
         {QStringLiteral("1.234"), QStringLiteral("2")}, QStringLiteral("1.236")},
        {"tres decimales", 36, {QStringLiteral("0,125"), QStringLiteral("1.000,5")},
         {QStringLiteral("0,125"), QStringLiteral("1.000,500")}, QStringLiteral("1.000,625")},
    };
    for (const Caso& c : casos) {
        attached::clsInformeBase r;
        r.strTitulo = QStringLiteral("Relación de documentos");
        r.strImpresora = QStringLiteral("PDF:") + pdf();
        r.Literal_Total = QStringLiteral("TOTAL");
        r.AddCol(QStringLiteral("Nombre"), 20, F::ALIN_IZQUIERDA, 31, 0, false);
        r.AddCol(QStringLiteral("Valor"), 15, F::ALIN_DERECHA, c.tipo, 0, true);
        auto datos = vb::Collection::create();
        for (int i = 0; i < c.valores.size(); ++i) {
            auto fila = vb::Collection::create();
            fila->Add(vb::Variant(QStringLiteral("Fila %1").arg(i + 1)));
            fila->Add(vb::Variant(c.valores.at(i)));
            datos->Add(vb::Variant(fila));
        }
        r.Datos(datos);
        r.Inicializar();
        const QString t = texto();
        for (int i = 0; i < c.celdas.size(); ++i)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("Fila %1\\s+%2\\s*\\n")
                                               .arg(i + 1)
                                               .arg(QRegularExpression::escape(c.celdas.at(i))))
                            .match(t)
                            .hasMatch())
                << c.nombre << ": " << t.toStdString();
        // The expected number is escaped because its thousands point would otherwise match any
        // character, and the line end after it rules out further digits.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("TOTAL\\s+") + QRegularExpression::escape(c.total) +
                                       QStringLiteral("\\s*\\n"))
                        .match(t)
                        .hasMatch())
            << c.nombre << ": " << t.toStdString();
        // The cases share one path. Removing the file makes sure that a case which writes nothing
        // cannot pass on the report of the one before.
        QFile::remove(pdf());
    }
}

// One row more than fits. The language also changes the page label to "Orr." and the date order,
// and the page total must be known when the first footer is printed.
TEST_F(Informe, LaFila34AbreLaSegundaPagina) {
    auto r = tabla(34);
    r->strIdioma = QStringLiteral("EUS");
    r->Inicializar();
    const QString t = texto();
    EXPECT_EQ(t.count(u'\f'), 2) << t.toStdString();
    const QStringList paginas = t.split(u'\f');
    EXPECT_EQ(cuenta(paginas.at(0), QStringLiteral("Orr\\. 1 / 2")), 1);
    EXPECT_EQ(cuenta(paginas.at(1), QStringLiteral("Orr\\. 2 / 2")), 1);
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Fila 033")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Fila 034")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Relación de documentos")));  // the title block again
    if (qEnvironmentVariableIsSet("TDQ_GUARDAR_PDF"))
        QFile::copy(pdf(), qEnvironmentVariable("TDQ_GUARDAR_PDF") + QStringLiteral("/informe.pdf"));
    EXPECT_TRUE(t.contains(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))));
}

// A table without rows writes no file at all, unlike an empty text, which still prints a page.
TEST_F(Informe, SinDatosNoSeImprimeNadaYElPieFijoSustituyeAlNumero) {
    tabla(0)->Inicializar();
    EXPECT_FALSE(QFile::exists(pdf()));
    auto r = tabla(2);
    // A fixed footer line takes the place of the page number, so the label must not appear
    // anywhere.
    r->strLineaPie = QStringLiteral("Documento informativo");
    r->Orientacion = 2;
    r->Inicializar();
    // With Orientacion 2 a page has 40 lines. The value is read after Inicializar has run.
    EXPECT_EQ(r->lngLineasPagina(), 40);
    const QString t = texto();
    EXPECT_TRUE(t.contains(QStringLiteral("Documento informativo")));
    EXPECT_EQ(cuenta(t, QStringLiteral("Pág\\.")), 0);
}

// In text mode the report needs neither columns nor Datos; the content comes from m_Texto.
TEST_F(Informe, ElModoTextoEmpiezaCadaParrafoEnSuLineaYNoPierdeLaUltimaPalabra) {
    attached::clsInformeBase r;
    r.ModoTexto = true;
    r.strImpresora = QStringLiteral("PDF:") + pdf();
    QStringList parrafos;
    // Each paragraph is 256 characters long, so it has to wrap. The numbered last word shows
    // whether the rest after the last break is printed too.
    for (int i = 1; i <= 3; ++i)
        parrafos << QStringLiteral("Parrafo %1 ").arg(i) +
                        QString(30, u'x').replace(u'x', QStringLiteral("palabra ")) +
                        QStringLiteral("final%1").arg(i);
    r.m_Texto = parrafos.join(QStringLiteral("\r\n"));
    r.Inicializar();
    const QString t = texto();
    for (int i = 1; i <= 3; ++i) {
        // Only blanks may stand between the line break and the paragraph's start, so a paragraph
        // that ran on from the one before would not match.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n\\s*Parrafo %1 ").arg(i)).match(t).hasMatch()) << i;
        EXPECT_TRUE(t.contains(QStringLiteral("final%1").arg(i))) << i;
    }
    EXPECT_EQ(cuenta(t, QStringLiteral("Pág\\. 1 / 1")), 1);
}

// A text page holds 65 lines: 70 lines put 65 on the first page and 5 on the second, where the
// title must be printed again.
TEST_F(Informe, UnTextoLargoSigueEnOtraPaginaConSuCabecera) {
    attached::clsInformeBase r;
    r.ModoTexto = true;
    r.strTitulo = QStringLiteral("Alegaciones");
    r.strImpresora = QStringLiteral("PDF:") + pdf();
    QStringList lineas;
    for (int i = 1; i <= 70; ++i) lineas << QStringLiteral("Linea %1").arg(i, 2, 10, QChar(u'0'));
    r.m_Texto = lineas.join(QStringLiteral("\r\n"));
    r.Inicializar();
    const QStringList paginas = texto().split(u'\f');
    // Must stop the test on a wrong page count, because the checks below read the first two pieces
    // by index.
    ASSERT_EQ(paginas.size(), 3);  // two pages and what follows the last form feed
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Linea 65")));
    EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("Linea 66")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Linea 70")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Alegaciones")));
    EXPECT_EQ(cuenta(paginas.at(0), QStringLiteral("Pág\\. 1 / 2")), 1);
    EXPECT_EQ(cuenta(paginas.at(1), QStringLiteral("Pág\\. 2 / 2")), 1);
}

// An empty text still prints its one page, and its footer says so.
TEST_F(Informe, UnTextoVacioEsLaPaginaUnoDeUna) {
    struct Caso {
        QString idioma, pie;
    };
    // The page total must be at least 1 in both languages, even though m_Texto is left empty.
    for (const Caso& c : {Caso{QString(), QStringLiteral("Pág. 1 / 1")}, Caso{QStringLiteral("EUS"), QStringLiteral("Orr. 1 / 1")}}) {
        attached::clsInformeBase r;
        r.ModoTexto = true;
        r.strIdioma = c.idioma;
        r.strTitulo = QStringLiteral("Alegaciones");
        r.strImpresora = QStringLiteral("PDF:") + pdf();
        r.Inicializar();
        const QString t = texto();
        EXPECT_EQ(t.count(u'\f'), 1) << t.toStdString();
        EXPECT_EQ(t.count(c.pie), 1) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral(" / 0"))) << t.toStdString();
        QFile::remove(pdf());
    }
}

// Paragraphs that break at their words take more lines than a count of
// characters says: the page total counts the lines as printed, so the
// footer never reads "2 / 1".
TEST_F(Informe, ElTotalDePaginasCuentaLasLineasComoSeParten) {
    struct Caso {
        QString idioma, etiqueta;
    };
    for (const Caso& c : {Caso{QString(), QStringLiteral("Pág\\.")}, Caso{QStringLiteral("EUS"), QStringLiteral("Orr\\.")}}) {
        attached::clsInformeBase r;
        r.ModoTexto = true;
        r.strIdioma = c.idioma;
        r.strTitulo = QStringLiteral("Alegaciones");
        r.strImpresora = QStringLiteral("PDF:") + pdf();
        QStringList parrafos;
        // A paragraph has 190 characters, two lines by plain division, and 30 of those would be 60
        // lines on a single page. Broken at blanks, the number and four words take 86 characters
        // and four more words 83. The last word would bring that line to 103, so it goes to a
        // third.
        for (int i = 1; i <= 30; ++i)
            parrafos << QStringLiteral("%1 ").arg(i, 2, 10, QChar(u'0')) +
                            QStringList(8, QStringLiteral("documentacionadjunta")).join(u' ') +
                            QStringLiteral(" ultimapalabra%1").arg(i, 6, 10, QChar(u'0'));
        r.m_Texto = parrafos.join(QStringLiteral("\r\n"));
        // 30 paragraphs of three printed lines: 90 lines, two pages of 65.
        EXPECT_EQ(attached::clsInformeBase::CalcularNumLineas(r.m_Texto, 100), 90);
        r.Inicializar();
        const QString t = texto();
        const QStringList paginas = t.split(u'\f');
        ASSERT_EQ(paginas.size(), 3) << t.toStdString();
        EXPECT_EQ(cuenta(paginas.at(0), c.etiqueta + QStringLiteral(" 1 / 2")), 1) << t.toStdString();
        EXPECT_EQ(cuenta(paginas.at(1), c.etiqueta + QStringLiteral(" 2 / 2")), 1) << t.toStdString();
        EXPECT_EQ(cuenta(t, c.etiqueta + QStringLiteral(" \\d+ / 1")), 0);
        // Each closing word must be printed exactly once, neither lost nor repeated at a line or
        // page break. The six-digit number keeps the word for 1 from also matching those for 10 to
        // 19.
        for (int i = 1; i <= 30; ++i)
            EXPECT_EQ(cuenta(t, QStringLiteral("ultimapalabra%1").arg(i, 6, 10, QChar(u'0'))), 1) << i;
        if (qEnvironmentVariableIsSet("TDQ_GUARDAR_PDF"))
            QFile::copy(pdf(), qEnvironmentVariable("TDQ_GUARDAR_PDF") + QStringLiteral("/texto_") +
                                   (c.idioma.isEmpty() ? QStringLiteral("C") : c.idioma) + QStringLiteral(".pdf"));
        // Removed so that the second language cannot be checked against the first one's PDF.
        QFile::remove(pdf());
    }
}

}  // namespace attachedtest
