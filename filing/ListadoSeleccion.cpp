/*
 * Builds the selection list as fixed-width text and sends it to a printer. Titles and rows go
 * through one helper that walks the visible columns in their stored order, so both lay out alike.
 * lineasListadoSeleccion frames them with rules and a count, and ImprimirListadoSeleccion picks
 * the device, prints and reports. The lines are complete before a printer is chosen.
 */
#include "ListadoSeleccion.h"

#include "F_ARBOL_ERRORES.h"
#include "clsCampoConsulta.h"
#include "clsGesMSG.h"
#include "clsGesPresentacion.h"
#include "platform/Program.h"
#include "printfile/Impresoras.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace filing {

namespace {

// The callback decides what a column shows, its title or its value in a row; the column then fits
// that text to its own width. A failure drops the whole line, not just the column that failed.
QString linea(const clsGesPresentacion& g, const std::function<QString(const clsCampoConsulta&)>& valor) {
    vb::Trap trap(QString(), platform::appTitle());
    QString r;
    if (!trap.step([&] {
            for (const auto& e : g.colCampos->entries()) {
                const auto c = e.value.asObjectOf<clsCampoConsulta>();
                if (c && c->booVisible) r += u' ' + c->strValorFormateado(valor(*c));
            }
        }))
        return QString();
    return r;
}

}  // namespace

QString strLineaTitulos(const clsGesPresentacion& p_Gestor) {
    return linea(p_Gestor, [](const clsCampoConsulta& c) { return c.strTitulo; });
}

QString strLineaDeclaracion(const clsGesPresentacion& p_Gestor, const vb::Collection& p_Declaracion) {
    return linea(p_Gestor, [&](const clsCampoConsulta& c) { return p_Declaracion.Text(c.strCampoTabla()); });
}

QStringList lineasListadoSeleccion(clsGesPresentacion& p_Gestor) {
    const QString blancos(5, u' ');
    // The margin on both sides is part of the heading, so the rules span it too: visible widths 10
    // and 20 give 5 + 11 + 21 + 5 = 42 dashes.
    const QString cabecera = blancos + strLineaTitulos(p_Gestor) + blancos;
    const QString raya(cabecera.size(), u'-');
    QStringList r{raya, blancos + p_Gestor.objGestorMensajes().strMensaje(u"M_IMPRESO_TITULO"_qs), raya, cabecera,
                  raya, QString()};
    for (const auto& e : p_Gestor.colDeclaraciones->entries())
        r << blancos + strLineaDeclaracion(p_Gestor, *e.value.asCollection());
    r << QString() << raya
      << blancos + p_Gestor.objGestorMensajes().strMensaje(u"M_IMPRESO_NUMERO"_qs) + u": "_qs +
             QString::number(p_Gestor.colDeclaraciones->Count())
      << raya;
    return r;
}

void ImprimirListadoSeleccion(clsGesPresentacion& p_Gestor) {
    const QStringList lineas = lineasListadoSeleccion(p_Gestor);
    QString nombre;
    if (QPrinterInfo::defaultPrinter().isNull()) {
        const QString entrada = printengine::Impresoras::strEntradaPDF(p_Gestor.strIdioma);
        nombre = printengine::Impresoras::strNombreDeEntrada(
            entrada, p_Gestor.strIdioma, p_Gestor.objGestorMensajes().strMensaje(u"M_IMPRESO_TITULO"_qs));
        // Leaving here comes before the wait cursor is set, so there is nothing to restore.
        if (nombre.isEmpty()) return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<QPagedPaintDevice> impresora = printengine::Impresoras::impresoraPorNombre(nombre);
    bool impreso = false;
    if (impresora) {
        impresora->setPageOrientation(QPageLayout::Landscape);
        // The completeness check below stands first in its && so that it also runs when
        // ImprimirLineas returned false.
        impreso = ImprimirLineas(*impresora, lineas, 8, AjusteLineas::Ancho);
        // A PDF file that missed a write is no print: it goes, and a box says why.
        impreso = printengine::Impresoras::booImpresionCompleta(*impresora) && impreso;
    }
    impresora.reset();
    QApplication::restoreOverrideCursor();
    if (impreso) printengine::Impresoras::AvisarSalida(nombre, p_Gestor.strIdioma);
}

}  // namespace filing
