// Form Q73 as shipped: every page of the document sets up in both languages
// over its background, every field prints its value inside the page, and the
// barcode page carries PDF417 pictures that decode to the encoded data.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Decoders.h"
#include "TestSupport.h"
#include "clsCompresorPkware.h"
#include "clsPDF.h"
#include "engine/ClsProcesadorImpresion.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Hands back standard output alone. The exit status and error output are dropped, and a program
// that can't be started gives an empty text, so a missing tool shows up as a failed check in the
// caller. A run still going after 60 s is killed when p goes out of scope.
QString ejecutar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One field row. contador names the value, under the key K_ plus the number; num caps the length
// of the test value; a field of tipo B gets an empty value and is left out of the text check.
struct Campo {
    QString pagina;
    qint32 contador, num;
    QString tipo;
};

// The fields of document Q73 as the rules database defines them.
std::vector<Campo> camposQ73(jet::Database& db) {
    std::vector<Campo> c;
    jet::Recordset rs = db.openRecordset(
        u"SELECT ID_PAGINA, CONTADORPARTIDA, NUM, TIPO FROM MI_DEFIMP_CAMPOS WHERE ID_DOCUMENTO = ? "
        "ORDER BY ID_PAGINA, PY, PX"_s,
        {vb::Variant(u"Q73"_s)});
    while (!rs.eof()) {
        // The column indexes follow the order of the SELECT list, so a change there must be
        // carried over here.
        c.push_back({rs.text(0), qint32(rs.text(1).toLong()), qint32(rs.text(2).toLong()), rs.text(3)});
        rs.moveNext();
    }
    return c;
}

// A value as long as the field, unique to the field's counter.
QString valor(const Campo& c) {
    // Counter 751 gives V751 in a field of 4 or more. A narrower field keeps the end of it: with
    // num 2 the value is 51.
    const QString base = u"V"_s + QString::number(c.contador);
    return c.num >= base.size() ? base : base.right(c.num);
}

class Formularios : public ::testing::Test {
protected:
    // The sink goes in before the database is opened, so a message box raised by the opening is
    // recorded too. A fatal failure here keeps the test body from running.
    void SetUp() override {
        scoped = std::make_unique<ui::ScopedSink>(sink);
        db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
        ASSERT_TRUE(db);
    }
    // Uses EXPECT because ASSERT needs a void function. A failed start comes back as null, which
    // the callers must assert before they use the engine.
    std::shared_ptr<printengine::ClsProcesadorImpresion> motor(const QString& idioma) {
        auto pi = std::make_shared<printengine::ClsProcesadorImpresion>();
        const bool ok =
            pi->booIniciar(db, idioma, u"Q73"_s, QStringLiteral(TDQ_DIST_DIR "/_WMF"), u"KZMQ7311"_s, 1, 0, 0,
                           u"MI_DEFIMP_DOCUMENTOS"_s, u"MI_DEFIMP_PAGINAS"_s, u"MI_DEFIMP_CAMPOS"_s,
                           u"MI_DEFIMP_LISTAS"_s, u"MI_MENSAJES_PROIMP"_s);
        EXPECT_TRUE(ok) << sink.summary().join(u'\n').toStdString();
        return ok ? pi : nullptr;
    }
    // Declared before scoped, so it is destroyed after it: the scoped object refers to this sink.
    ui::RecordingSink sink;
    std::unique_ptr<ui::ScopedSink> scoped;
    std::shared_ptr<jet::Database> db;
    QTemporaryDir dir;
};

struct Pagina {
    const char* id;
    const char *cas, *eus;  // words of the background in each language
};
// The order matters: pages are printed in this order, and position n is later looked up as page n
// + 1 of the PDF.
const Pagina kPaginas[] = {
    {"Q7311", "Hoja resumen del presentador", "Aurkezlearen laburpen orria"},
    {"Q7301", "Resumen anual del declarante", "Aitortzailearen urteko laburpena"},
    {"Q7302", "Datos de la declaración en código PDF417", "Aitorpenaren datuak PDF417 kodean"},
    {"Q7303", "Etiqueta identificativa de la presentación", "Aurkezpena identifikatzeko etiketa"},
    {"Q7321", "Presentación por internet", "Interneteko aurkezpena"},
    {"Q7306", "Justificante del fichero para internet", "Interneterako fitxategiaren egiaztagiria"},
};

TEST_F(Formularios, EveryPagePrintsItsValuesOverItsBackgroundInBothLanguages) {
    const std::vector<Campo> campos = camposQ73(*db);
    // Without this check a page with no fields would pass the loops below with nothing compared.
    for (const Pagina& p : kPaginas)
        EXPECT_TRUE(std::any_of(campos.begin(), campos.end(), [&](const Campo& c) {
            return c.pagina == p.id;
        })) << p.id;
    for (const char* idioma : {"C", "E"}) {
        auto pi = motor(QString::fromLatin1(idioma));
        ASSERT_TRUE(pi);
        const QString pdf = dir.filePath(u"Q73_"_s + QString::fromLatin1(idioma) + u".pdf"_s);
        auto copia = pi->objProcesadorImpresion_ModoImpresion(u"PDF:"_s + pdf);
        ASSERT_TRUE(copia);
        for (const Pagina& p : kPaginas) {
            auto datos = vb::Collection::create();
            // Fields may share a counter, and the collection takes one value per key, so the first
            // field in query order supplies it.
            for (const Campo& c : campos)
                if (c.pagina == p.id && !datos->Contains(u"K_%1"_s.arg(c.contador)))
                    datos->Add(c.tipo == u"B"_s ? QString() : valor(c), u"K_%1"_s.arg(c.contador));
            bool impresa = false;
            copia->ImprimirPagina(datos, QString::fromLatin1(p.id), u"Q73"_s, false, nullptr, impresa);
            EXPECT_TRUE(impresa) << p.id << idioma;
        }
        // The document must be finished before the external tools open the PDF.
        copia->FinalizarDocumento();
        // One PDF page for each entry of kPaginas. The word boundary keeps 6 from matching the
        // start of 60.
        EXPECT_TRUE(ejecutar(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Pages:\\s+6\\b"_s)));
        for (int n = 0; n < int(std::size(kPaginas)); ++n) {
            const Pagina& p = kPaginas[n];
            const QString pagina = QString::number(n + 1);
            // The same number as first and last page limits the text to one page, so a value
            // printed on the wrong page isn't accepted. The final dash sends the text to standard
            // output, where ejecutar reads it.
            const QString texto =
                ejecutar(u"pdftotext"_s, {u"-f"_s, pagina, u"-l"_s, pagina, u"-layout"_s, pdf, u"-"_s});
            for (const Campo& c : campos)
                if (c.pagina == p.id && c.tipo != u"B"_s) {
                    EXPECT_TRUE(texto.contains(valor(c))) << p.id << ' ' << c.contador << ' ' << idioma;
                }
        }
    }
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}

// A round trip: the data goes through clsPDF into a picture, the picture is printed, and the PDF
// is rasterised, decoded, expanded and compared byte by byte with the start. It is skipped where
// the decoding tools are not installed.
TEST_F(Formularios, BarcodePageDecodesToTheEncodedData) {
    if (!decoders::have(u"ZXingReader"_s) || !decoders::have(u"pdftoppm"_s)) GTEST_SKIP() << "no decoder";
    testsupport::TempConfig config;
    QByteArray datos;
    for (int i = 0; i < 6; ++i)
        datos += "2Q732011B12345674" + QByteArray::number(10000000 + i) + "Z GARCIA LOPEZ JUAN" +
                 QByteArray(40, ' ') + "\r\n";
    const QString origen = dir.filePath(u"ZNP.TXT"_s);
    {
        // The block closes the file, which flushes it before clsPDF reads it by name.
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    general::clsPDF cod;
    // The picture has to outlive booGenerar, because the page is given its path later. The test
    // removes it at the end.
    cod.setBooBorrarBMPsCreados(false);
    cod.setIntNum_Maximo_Bloques(8);
    cod.setIntFormato(58);
    cod.setStrNF_Origen(origen);
    bool rc = true;
    ASSERT_TRUE(cod.booGenerar(rc));
    // Up to 8 blocks are allowed, but just block 1 is printed and decoded below, so the data has
    // to fit in one.
    ASSERT_EQ(cod.intNum_Bloques(), 1);
    auto pi = motor(u"C"_s);
    ASSERT_TRUE(pi);
    const QString pdf = dir.filePath(u"Q7302.pdf"_s);
    auto copia = pi->objProcesadorImpresion_ModoImpresion(u"PDF:"_s + pdf);
    ASSERT_TRUE(copia);
    auto valores = vb::Collection::create();
    // The barcode field takes the path of the picture as its value, not the encoded data.
    valores->Add(cod.strNF_Bloque(1).toStr(), u"K_751"_s);
    valores->Add(u"B12345674"_s, u"K_201"_s);
    bool impresa = false;
    copia->ImprimirPagina(valores, u"Q7302"_s, u"Q73"_s, false, nullptr, impresa);
    copia->FinalizarDocumento();
    ASSERT_TRUE(impresa);
    ejecutar(u"pdftoppm"_s, {u"-r"_s, u"200"_s, u"-gray"_s, u"-png"_s, pdf, dir.filePath(u"p"_s)});
    // pdftoppm adds a page number to the prefix p, so the name is found by pattern. One match also
    // proves that one page was printed.
    QStringList png = QDir(dir.path()).entryList({u"p*.png"_s});
    ASSERT_EQ(png.size(), 1);
    const auto leido = decoders::zxing(dir.filePath(png.first()), u"PDF417"_s);
    ASSERT_TRUE(leido.found);
    const QString junto = dir.filePath(u"junto"_s), explotado = dir.filePath(u"explotado"_s);
    {
        QFile f(junto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(leido.bytes);
    }
    // The symbol holds compressed bytes, so they are expanded before booExtraerRC can take the
    // data out of them.
    ASSERT_TRUE(general::clsCompresorPkware().bPKWExtract(junto, explotado));
    general::clsPDF lector;
    QString resto, codigo;
    ASSERT_TRUE(lector.booExtraerRC(explotado, resto, codigo)) << codigo.toStdString();
    // resto is the path of the extracted file, not its content.
    QFile r(resto);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), datos);
    // Closed first, since Windows doesn't delete a file that is open.
    r.close();
    QFile::remove(resto);
    QFile::remove(cod.strNF_Bloque(1).toStr());
}

}  // namespace
