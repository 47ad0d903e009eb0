#include "Impresoras.h"

#include "B_Utilidades_Comun.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QComboBox>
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
        // The file of exactly the name chosen, never one named in another case.
        const QString ruta = platform::nativeTargetPath(n.mid(kPrefijoPDF.size()).trimmed());
        if (ruta.isEmpty()) return nullptr;
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(ruta);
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

namespace {

const QString kCarpetaIni = QStringLiteral("($WINDIR)");
const QString kFicheroIni = QStringLiteral("ZNV.INI");
const QString kSeccionIni = QStringLiteral("OPCIONES IMPRESION");

// Key of the INI, option key, value when absent.
struct OpcionRecordada {
    const char* clave;
    const char* opcion;
    const char* defecto;
};
constexpr OpcionRecordada kRecordadas[] = {
    {"Localidad", "LOC", ""}, {"Interesado", "INT", "1"}, {"Administracion", "ADM", "1"}, {"Impresora", "IMP", ""}};

}  // namespace

void LeerOpcionesRecordadas(QMap<QString, QString>& p_Opciones) {
    for (const OpcionRecordada& o : kRecordadas)
        p_Opciones[QString::fromLatin1(o.opcion)] = ZNG_STR::Trim(B_Utilidades_Comun::strLeerIni(
            kCarpetaIni, kFicheroIni, kSeccionIni, QString::fromLatin1(o.clave), QString::fromLatin1(o.defecto)));
}

void GrabarOpcionesRecordadas(const QMap<QString, QString>& p_Opciones) {
    for (const OpcionRecordada& o : kRecordadas)
        B_Utilidades_Comun::GrabarIni(kCarpetaIni, kFicheroIni, kSeccionIni, QString::fromLatin1(o.clave),
                                      p_Opciones.value(QString::fromLatin1(o.opcion)));
}

void SeleccionarImpresora(QComboBox& p_Lista, const QString& p_strImpresora) {
    if (p_strImpresora.isEmpty()) return;
    const int i = booEsNombrePDF(p_strImpresora) ? p_Lista.count() - 1 : p_Lista.findText(p_strImpresora, Qt::MatchExactly);
    if (i >= 0) p_Lista.setCurrentIndex(i);
}

}  // namespace printengine::Impresoras
