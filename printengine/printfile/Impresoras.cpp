/*
 * Turns a printer name into a device to draw on: a name with the PDF prefix gives a PDF writer, an
 * installed or empty name gives a QPrinter. An entry picked in a list goes first through
 * strNombreDeEntrada, whose answer is the name that the other functions take. Callers hold only
 * the base device, so the functions that work on it later find its kind by dynamic_cast. The rest
 * fills and selects in the combo box and keeps the remembered options in an INI file.
 */
#include "Impresoras.h"

#include "B_Utilidades_Comun.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "ui/EscritorPDF.h"
#include "ui/FicheroPDF.h"
#include "ui/Idioma.h"
#include "ui/ImpresoraPredeterminada.h"

#include <QComboBox>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinterInfo>

#include <algorithm>

namespace printengine::Impresoras {

QString strEntradaPDF(const QString& strIdioma) { return ui::strEntradaPDF(strIdioma); }

QStringList lstImpresoras(const QString& strIdioma) {
    QStringList lista = QPrinterInfo::availablePrinterNames();
    // The caption has to stay last, because SeleccionarImpresora finds it by position and not by
    // text.
    lista.append(strEntradaPDF(strIdioma));
    return lista;
}

bool booEsNombrePDF(const QString& nombre) {
    return nombre.trimmed().startsWith(kPrefijoPDF, Qt::CaseInsensitive);
}

QString strImpresoraInstalada(const QString& nombre) {
    const QString buscado = nombre.trimmed();
    // A blank name finds nothing here; it is impresoraPorNombre that turns it into the default
    // printer.
    if (buscado.isEmpty()) return QString();
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        if (n.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return n;
    return QString();
}

std::unique_ptr<QPagedPaintDevice> impresoraPorNombre(const QString& nombre) {
    const QString n = nombre.trimmed();
    if (booEsNombrePDF(n)) {
        // The file of exactly the name chosen, never one named in another case.
        const QString ruta = platform::nativeTargetPath(n.mid(kPrefijoPDF.size()).trimmed());
        if (ruta.isEmpty()) return nullptr;
        auto p = std::make_unique<ui::EscritorPDF>(ruta, ui::EscritorPDF::FicheroPropioAlEmpezar{});
        // A PDF page is all printable area: positions are measured from the paper's corner.
        QPageLayout pagina(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        pagina.setMode(QPageLayout::FullPageMode);
        p->setPageLayout(pagina);
        return p;
    }
    QPrinterInfo info;
    if (n.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
    } else {
        // The search forgives case and outer blanks, and printerInfo is then given the system's
        // own spelling.
        const QString instalada = strImpresoraInstalada(n);
        if (instalada.isEmpty()) return nullptr;
        info = QPrinterInfo::printerInfo(instalada);
    }
    // A system without a default printer ends here, with no device.
    if (info.isNull()) return nullptr;
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    p->setPageSize(QPageSize(QPageSize::A4));
    return p;
}

bool booImpresionCompleta(QPaintDevice& d) {
    auto* escritor = dynamic_cast<ui::EscritorPDF*>(&d);
    // A device that is not an EscritorPDF counts as whole without any check; for a PDF the answer
    // is booCerrar's.
    if (!escritor || escritor->booCerrar()) return true;
    // A cut document never took the name: what was there stays.
    ui::AvisarFalloFicheroPDF(escritor->strFallo(), ui::idioma());
    return false;
}

QString strFicheroPDF(const QPaintDevice& d) {
    const QString ruta = ui::strFicheroEscritorPDF(d);
    if (!ruta.isEmpty()) return ruta;
    // A printer a caller made itself may write a PDF file too.
    const auto* p = dynamic_cast<const QPrinter*>(&d);
    // The && binds tighter than the ?:, so a device that is no QPrinter gives an empty text and p
    // is not dereferenced.
    return p && p->outputFormat() == QPrinter::PdfFormat ? p->outputFileName() : QString();
}

void PonerNombreDocumento(QPagedPaintDevice& d, const QString& nombre) {
    // A device of neither kind is left as it was.
    if (auto* p = dynamic_cast<QPrinter*>(&d))
        p->setDocName(nombre);
    else if (auto* w = dynamic_cast<QPdfWriter*>(&d))
        w->setTitle(nombre);
}

QString strNombreDeEntrada(const QString& entrada, const QString& strIdioma, const QString& strDocumento) {
    // The caption is compared exactly, so strIdioma must be the language the list was filled in;
    // with another one the caption would be returned as if it were a printer's name.
    if (entrada != strEntradaPDF(strIdioma)) return entrada;
    return strPedirFicheroPDF(strDocumento, strIdioma);
}

QString strPedirFicheroPDF(const QString& strDocumento, const QString& strIdioma) {
    const QString ruta = ui::strPedirFicheroPDF(strDocumento, strIdioma);
    // A cancelled question must stay empty: a bare "PDF:" would still pass booEsNombrePDF.
    return ruta.isEmpty() ? QString() : kPrefijoPDF + ruta;
}

void AvisarSalida(const QString& nombreImpresora, const QString& strIdioma) {
    // Trimming comes before the cut so that leading blanks do not shift it: " PDF:C:\a.pdf" gives
    // "C:\a.pdf".
    if (booEsNombrePDF(nombreImpresora))
        ui::AvisarFicheroPDF(nombreImpresora.trimmed().mid(kPrefijoPDF.size()), strIdioma);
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
// Reading and writing both walk this table, so an option added here is handled by both with the
// same key.
constexpr OpcionRecordada kRecordadas[] = {
    {"Localidad", "LOC", ""}, {"Interesado", "INT", "1"}, {"Administracion", "ADM", "1"}, {"Impresora", "IMP", ""}};

}  // namespace

void LeerOpcionesRecordadas(QMap<QString, QString>& p_Opciones) {
    for (const OpcionRecordada& o : kRecordadas)
        p_Opciones[QString::fromLatin1(o.opcion)] = ZNG_STR::Trim(B_Utilidades_Comun::strLeerIni(
            kCarpetaIni, kFicheroIni, kSeccionIni, QString::fromLatin1(o.clave), QString::fromLatin1(o.defecto)));
}

void GrabarOpcionesRecordadas(const QMap<QString, QString>& p_Opciones) {
    // An option the map lacks is handed on as an empty text, so the map should carry every option
    // of the table.
    for (const OpcionRecordada& o : kRecordadas)
        B_Utilidades_Comun::GrabarIni(kCarpetaIni, kFicheroIni, kSeccionIni, QString::fromLatin1(o.clave),
                                      p_Opciones.value(QString::fromLatin1(o.opcion)));
}

void SeleccionarImpresora(QComboBox& p_Lista, const QString& p_strImpresora) {
    if (p_strImpresora.isEmpty()) return;
    // The path of a PDF name is not in the list, hence the last entry by position. In an empty
    // list that gives -1 and nothing is selected.
    const int i = booEsNombrePDF(p_strImpresora) ? p_Lista.count() - 1 : p_Lista.findText(p_strImpresora, Qt::MatchExactly);
    if (i >= 0) p_Lista.setCurrentIndex(i);
}

void LlenarListaImpresoras(QComboBox& p_Lista, const QString& strIdioma) {
    p_Lista.clear();
    p_Lista.addItems(lstImpresoras(strIdioma));
    const QString predeterminada = ui::strImpresoraPredeterminada();
    const int i = predeterminada.isEmpty()
                      ? -1
                      : p_Lista.findText(predeterminada, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A default that is missing or not listed gives -1, raised here to 0. With no printers
    // installed, entry 0 is the PDF caption.
    p_Lista.setCurrentIndex(std::max(i, 0));
}

}  // namespace printengine::Impresoras
