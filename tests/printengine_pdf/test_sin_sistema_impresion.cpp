// A print to a PDF file is the PDF writer's alone: with the print server out
// of reach, the print engine and the line listings write the same PDF as a
// PDF printer did, and the print system is never loaded into the process.
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../printengine_engine/Fixture.h"
#include "F_ARBOL_ERRORES.h"
#include "platform/CausaAlmacenamiento.h"
#include "printfile/Impresoras.h"
#include "ui/EscritorPDF.h"
#include "ui/Idioma.h"

#include <QPainter>
#include <cerrno>

namespace {

QString ejecutar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::string texto(const QString& pdf) {
    return ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).toStdString();
}

// "Pages: N" and "Page size: W x H pts", page by page.
std::string paginas(const QString& pdf) {
    const QString info = ejecutar(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("99"), pdf});
    QStringList r;
    static const QRegularExpression linea(QStringLiteral("^(Pages:.*|Page +\\d+ size:.*)$"),
                                          QRegularExpression::MultilineOption);
    for (auto it = linea.globalMatch(info); it.hasNext();) r << it.next().captured(1).simplified();
    return r.join(u'\n').toStdString();
}

// The print system's libraries mapped into this process.
std::string sistemaImpresionCargado() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return "/proc/self/maps unreadable";
    std::string r;
    for (const QByteArray& l : maps.readAll().split('\n'))
        if (l.contains("libcups") || l.contains("/printsupport/")) r += l.toStdString() + '\n';
    return r;
}

// A checked-in reference; a missing one is written from `actual` into the
// working folder, to be checked and copied into the test's data/ folder.
std::string referencia(const QString& nombre, const std::string& actual) {
    QFile f(QStringLiteral(TDQ_TEST_DATA_DIR "/") + nombre);
    if (f.open(QIODevice::ReadOnly)) return f.readAll().toStdString();
    QFile nuevo(nombre);
    if (nuevo.open(QIODevice::WriteOnly)) nuevo.write(actual.c_str());
    ADD_FAILURE() << "No reference " << nombre.toStdString() << ": written into the working folder";
    return {};
}

class SinSistemaImpresion : public fixture::Base {};

TEST_F(SinSistemaImpresion, PdfPrintsAreTheSameAndLoadNoPrintSystem) {
    // A print server address where nothing answers.
    quint16 puerto = 0;
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof a;
        const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0;
        ::close(s);  // bound, never listening: nothing answers there
        ASSERT_TRUE(ok);
        puerto = ntohs(a.sin_port);
    }
    qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(puerto).toUtf8());

    // The print engine: a landscape page of the fixture.
    ASSERT_TRUE(iniciar());
    const QString motor = dir.filePath(QStringLiteral("motor.pdf"));
    auto copia = pi->objProcesadorImpresion_ModoImpresion(QStringLiteral("PDF:") + motor);
    ASSERT_TRUE(copia) << sink.summary().join(u'\n').toStdString();
    auto datos = vb::Collection::create();
    datos->Add(QStringLiteral("UNO"), QStringLiteral("K_20"));
    datos->Add(QStringLiteral("DOS"), QStringLiteral("K_21"));
    datos->Add(QStringLiteral("HOLA"), QStringLiteral("K_30"));
    bool impresa = false;
    copia->ImprimirPagina(datos, QStringLiteral("P2"), QStringLiteral("T"), false, nullptr, impresa);
    ASSERT_TRUE(impresa);
    copia->FinalizarDocumento();
    copia.reset();

    // A listing of lines on the "PDF file" printer, two pages.
    QStringList lineas;
    for (int i = 1; i <= 70; ++i) lineas << QStringLiteral("Linea %1 del listado de errores: NIF 12345678Z").arg(i);
    lineas.insert(40, QStringLiteral("\f"));
    const QString listado = dir.filePath(QStringLiteral("listado.pdf"));
    {
        auto d = printengine::Impresoras::impresoraPorNombre(QStringLiteral("PDF:") + listado);
        ASSERT_TRUE(d);
        EXPECT_EQ(printengine::Impresoras::strFicheroPDF(*d), listado);
        ASSERT_TRUE(filing::ImprimirLineas(*d, lineas, 8, filing::AjusteLineas::Paginas));
        ASSERT_TRUE(printengine::Impresoras::booImpresionCompleta(*d));
    }

    EXPECT_EQ(sistemaImpresionCargado(), "");

    // The engine's page as a PDF printer wrote it.
    EXPECT_EQ(texto(motor), referencia(QStringLiteral("motor.txt"), texto(motor)));
    EXPECT_EQ(paginas(motor), referencia(QStringLiteral("motor-paginas.txt"), paginas(motor)));

    // The listing as a PDF printer writes it: A4, all printable, from the paper's corner.
    const QString impresora = dir.filePath(QStringLiteral("impresora.pdf"));
    {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(impresora);
        p.setFullPage(true);
        p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        ASSERT_TRUE(filing::ImprimirLineas(p, lineas, 8, filing::AjusteLineas::Paginas));
    }
    EXPECT_EQ(paginas(listado), paginas(impresora));
    EXPECT_EQ(paginas(listado), "Pages: 2\nPage 1 size: 595 x 842 pts (A4)\nPage 2 size: 595 x 842 pts (A4)");
    EXPECT_EQ(texto(listado), texto(impresora));
    EXPECT_NE(texto(listado).find("Linea 70 del listado de errores: NIF 12345678Z"), std::string::npos);
}

}  // namespace

// A PDF written into a file of the writer's own that the disk refuses (the
// full device): the writer knows it once the painter has ended, with the
// system's reason, which says a full disk in words; a file that takes every
// page is whole.
TEST(EscritorPDF, AFileOfItsOwnTellsARefusedWrite) {
    ui::EscritorPDF lleno(QStringLiteral("/dev/full"), ui::EscritorPDF::FicheroPropio{});
    ASSERT_TRUE(lleno.booFicheroAbierto());
    {
        QPainter p(&lleno);
        for (int i = 0; i < 3; ++i) {
            if (i > 0) lleno.newPage();
            p.drawText(QPointF(100, 100), QStringLiteral("Página %1").arg(i + 1));
        }
    }
    EXPECT_FALSE(lleno.booCerrar());
    EXPECT_FALSE(lleno.booSinFallos());
    EXPECT_EQ(lleno.intErrnoFallo(), ENOSPC);
    ui::setIdioma(QStringLiteral("C"));
    EXPECT_EQ(platform::strCausa(platform::causaDeErrno(lleno.intErrnoFallo()), lleno.ruta()),
              QStringLiteral("No queda espacio en el disco para grabar «/dev/full»."));

    QTemporaryDir dir;
    ui::EscritorPDF bueno(dir.filePath(QStringLiteral("bueno.pdf")), ui::EscritorPDF::FicheroPropio{});
    ASSERT_TRUE(bueno.booFicheroAbierto());
    {
        QPainter p(&bueno);
        p.drawText(QPointF(100, 100), QStringLiteral("Página 1"));
    }
    EXPECT_TRUE(bueno.booCerrar());
    EXPECT_NE(texto(bueno.ruta()).find("Página 1"), std::string::npos);
}

// A PDF file that cannot be made: under a folder that is not there, or at
// the path of a folder. The writer knows it when the painter begins, and
// the cause names the file and why, the missing folder by its path.
TEST(EscritorPDF, AFileThatCannotBeMadeNamesWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("carpeta.pdf")));
    const QString sinCarpeta = dir.filePath(QStringLiteral("no-existe/a.pdf"));
    const QString carpeta = dir.filePath(QStringLiteral("carpeta.pdf"));
    ui::setIdioma(QStringLiteral("C"));
    const std::pair<QString, QString> casos[] = {
        {sinCarpeta, QStringLiteral("No se puede grabar «%1»: la carpeta «%2» no existe.")
                         .arg(sinCarpeta, dir.filePath(QStringLiteral("no-existe")))},
        {carpeta, QStringLiteral("No se puede grabar «%1»: es una carpeta, no un fichero.").arg(carpeta)}};
    for (const auto& [ruta, causa] : casos) {
        SCOPED_TRACE(ruta.toStdString());
        ui::EscritorPDF escritor(ruta, ui::EscritorPDF::FicheroPropioAlEmpezar{});
        {
            QPainter p(&escritor);
            p.drawText(QPointF(100, 100), QStringLiteral("Página 1"));
        }
        EXPECT_FALSE(escritor.booCerrar());
        EXPECT_EQ(platform::strCausa(escritor.causaFallo(), ruta).toStdString(), causa.toStdString());
    }
    EXPECT_FALSE(QFileInfo::exists(sinCarpeta));
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
}
