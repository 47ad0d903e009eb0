// The printed listing of a list: a heading block, the column headings and
// one line per row, every cell filled out with spaces to its column's width.
//
//   -----------------------------------   rule: 5 spaces + one "-" per heading character
//   (empty)
//             further title lines          10 spaces + text
//          Listado     : <title>          5 + 19-character label + text
//          Fecha       : dd/mm/yyyy
//          Hora        : hh:mm:ss
//   (empty)
//   rule
//        <H>                               H = 5 spaces, each heading + " ", 5 spaces
//   rule
//   (empty)
//             cell cell ...                5 + 5 spaces, each cell + " "
//   (empty)
//   rule
#include "Impresora.h"
#include "printfile/Impresoras.h"
#include "ZNG_STR.h"
#include "jet/Dialect.h"
#include "clsListView.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "vb/Trap.h"
#include "ui/Fuentes.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QTreeWidget>

#include <functional>

namespace printengine {

namespace {

constexpr int RolEtiqueta = Qt::UserRole + 1;
constexpr int RolAlineacion = Qt::UserRole + 2;

qint16 alineacionTexto(qint32 alineacionColumna) {
    if (alineacionColumna == 1) return ::ZNG_STR::ALINEACION_DERECHA;
    if (alineacionColumna == 2) return ::ZNG_STR::ALINEACION_CENTRADA;
    return ::ZNG_STR::ALINEACION_IZQUIERDA;
}

// Writes lines on a printer page after page in one font.
class SalidaImpresora {
public:
    SalidaImpresora(QPagedPaintDevice& p, const QString& fuente, int puntos) : printer_(p) {
        if (!painter_.begin(&printer_)) throw vb::Error(482, QStringLiteral("Error de impresora"));
        font_ = QFont(fuente, puntos > 0 ? puntos : 10);
        font_.setStyleHint(QFont::Monospace);
        font_ = ui::fuente(font_);
        painter_.setFont(font_);
    }
    void negrita(bool b) {
        font_.setBold(b);
        painter_.setFont(font_);
    }
    void linea(const QString& texto) {
        const QFontMetrics fm(painter_.font(), painter_.device());
        if (y_ + fm.height() > painter_.viewport().height() && y_ > 0) {
            printer_.newPage();
            y_ = 0;
        }
        painter_.drawText(0, y_ + fm.ascent(), texto);
        y_ += fm.height();
    }
    void fin() { painter_.end(); }

private:
    QPagedPaintDevice& printer_;
    QPainter painter_;
    QFont font_;
    int y_ = 0;
};

}  // namespace

void clsListView::Imprimir(const QString& p_strTitulo, const vb::CollectionRef& p_colAnchos, qint32 p_lngOrientacion,
                           const QString& p_strFont, qint32 p_lngTama, const vb::CollectionRef& p_colTitulos,
                           const QString& p_strFichero) {
    vb::Trap trap(QStringLiteral("Imprimir"));
    const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    const bool impresora = p_strFichero.isEmpty();
    vb::CollectionRef anchos;
    std::unique_ptr<platform::SaveFile> fichero;
    std::unique_ptr<QPagedPaintDevice> printer;
    std::unique_ptr<SalidaImpresora> salida;
    bool preparado = trap.step([&] {
        if (!control_) throw vb::Error(91);
        if (p_colAnchos) {
            anchos = p_colAnchos;
        } else {
            anchos = vb::Collection::create();
            for (int n = 0; n < control_->columnCount(); ++n)
                anchos->Add(jet::jetVal(control_->headerItem()->data(n, RolEtiqueta).toString()));
        }
        if (!impresora) {
            const QString ruta = platform::nativeTargetPath(p_strFichero);
            if (ruta.isEmpty()) throw vb::Error(vb::errPathFileAccess);
            // The listing takes the file's name only when it is whole.
            fichero = std::make_unique<platform::SaveFile>(ruta, p_strFichero);
            if (!fichero->open(QIODevice::WriteOnly)) throw fichero->errFallo();
        }
    });

    if (preparado) {
        if (impresora) {
            trap.step([&] {
                printer = impresoraPredeterminada(p_strTitulo);
                if (!printer) return;  // the user cancelled the file of the "PDF file" printer
                printer->setPageOrientation(p_lngOrientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
                salida = std::make_unique<SalidaImpresora>(*printer, p_strFont, p_lngTama);
            });
        }
        // One line to the printer or the file; a line that cannot be written is skipped.
        auto ImprimirLinea = [&](const QString& texto) {
            if (impresora) {
                if (salida) salida->linea(texto);
            } else {
                fichero->write(platform::toCp1252(texto + QStringLiteral("\r\n")));
            }
        };
        auto ancho = [&](int columna1) -> qint32 {
            return anchos->Item(columna1).toLong();  // a missing width is a failure of its step
        };
        const QString cinco(5, u' ');

        QString h = cinco;
        trap.step([&] {
            for (int n = 1; n <= control_->columnCount(); ++n) {
                const qint32 w = ancho(n);
                if (w > 0)
                    h += ::ZNG_STR::strJustificarTexto(control_->headerItem()->text(n - 1), ::ZNG_STR::ALINEACION_IZQUIERDA, w) +
                         u' ';
            }
        });
        h += cinco;
        const QString r = cinco + QString(h.size(), u'-');

        const QDateTime ahora = QDateTime::currentDateTime();
        trap.step([&] {
            ImprimirLinea(r);
            ImprimirLinea(QString());
            if (salida) salida->negrita(true);
            if (p_colTitulos)
                for (const auto& t : p_colTitulos->entries()) ImprimirLinea(QString(10, u' ') + t.value.toStr());
            ImprimirLinea(cinco + QStringLiteral("     Listado     : ") + p_strTitulo);
            ImprimirLinea(cinco + QStringLiteral("     Fecha       : ") + ahora.toString(QStringLiteral("dd/MM/yyyy")));
            ImprimirLinea(cinco + QStringLiteral("     Hora        : ") + ahora.toString(QStringLiteral("hh:mm:ss")));
            if (salida) salida->negrita(false);
            ImprimirLinea(QString());
            ImprimirLinea(r);
            ImprimirLinea(cinco + h);
            ImprimirLinea(r);
            ImprimirLinea(QString());
        });
        for (int i = 0; i < control_->topLevelItemCount(); ++i) {
            trap.step([&] {
                QTreeWidgetItem* it = control_->topLevelItem(i);
                QString linea = cinco;
                for (int n = 1; n <= control_->columnCount(); ++n) {
                    const qint32 w = ancho(n);
                    if (w <= 0) continue;
                    const qint32 a = control_->headerItem()->data(n - 1, RolAlineacion).toInt();
                    linea += ::ZNG_STR::strJustificarTexto(it->text(n - 1), alineacionTexto(a), w) + u' ';
                }
                ImprimirLinea(cinco + linea);
            });
        }
        trap.step([&] {
            ImprimirLinea(QString());
            ImprimirLinea(r);
        });
        trap.step([&] {
            if (salida) salida->fin();
            if (fichero && !fichero->commit()) throw fichero->errFallo();
        });
        salida.reset();
        // A PDF file that missed a write is no listing: it goes, and a box says why.
        const bool completa = !printer || Impresoras::booImpresionCompleta(*printer);
        if (printer && completa && !trap.failed()) AvisarSalida(*printer);
    }
    if (cursor) QGuiApplication::restoreOverrideCursor();
}

}  // namespace printengine
