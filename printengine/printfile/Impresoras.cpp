#include "Impresoras.h"

#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

namespace printengine::Impresoras {

QString strEntradaPDF(const QString& strIdioma) {
    return strIdioma.trimmed().toUpper() == QStringLiteral("E") ? QStringLiteral("PDF fitxategia")
                                                                : QStringLiteral("Archivo PDF");
}

QStringList lstImpresoras(const QString& strIdioma) {
    QStringList lista = QPrinterInfo::availablePrinterNames();
    lista.append(strEntradaPDF(strIdioma));
    return lista;
}

bool booEsNombrePDF(const QString& nombre) {
    return nombre.trimmed().startsWith(kPrefijoPDF, Qt::CaseInsensitive);
}

QString strImpresoraInstalada(const QString& nombre) {
    const QString buscado = nombre.trimmed();
    if (buscado.isEmpty()) return QString();
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        if (n.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return n;
    return QString();
}

std::unique_ptr<QPrinter> impresoraPorNombre(const QString& nombre) {
    const QString n = nombre.trimmed();
    if (booEsNombrePDF(n)) {
        const QString ruta = n.mid(kPrefijoPDF.size()).trimmed();
        if (ruta.isEmpty()) return nullptr;
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(platform::nativePath(ruta));
        // A PDF page is all printable area: positions are measured from the paper's corner.
        p->setFullPage(true);
        p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        return p;
    }
    QPrinterInfo info;
    if (n.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
    } else {
        const QString instalada = strImpresoraInstalada(n);
        if (instalada.isEmpty()) return nullptr;
        info = QPrinterInfo::printerInfo(instalada);
    }
    if (info.isNull()) return nullptr;
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    p->setPageSize(QPageSize(QPageSize::A4));
    return p;
}

QString strNombreDeEntrada(const QString& entrada, const QString& strIdioma) {
    if (entrada != strEntradaPDF(strIdioma)) return entrada;
    ui::FileRequest r;
    r.kind = ui::FileRequest::Kind::Save;
    r.title = entrada;
    r.filter = QStringLiteral("PDF (*.pdf)");
    const QString ruta = ui::sink().askFile(r);
    return ruta.isEmpty() ? QString() : kPrefijoPDF + ruta;
}

}  // namespace printengine::Impresoras
