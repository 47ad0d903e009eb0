/*
 * Runs the viewer's two modal dialogs and hands the user's choice back as plain values. Each
 * method fills the public fields of a dialog, blocks in exec() and then reads the same fields
 * again. The page number, the printer and the copies passed in keep their values unless the method
 * returns true.
 */
#include "DialogosVisor.h"

#include "clsGesMSG.h"
#include "engine/ClsProcesadorImpresion.h"
#include "ventanas/F_LISTA_PAGINAS.h"
#include "ventanas/F_OPCIMP.h"
#include "vb/Error.h"

#include <QApplication>
#include <QFileInfo>

namespace printengine {

namespace {
// Throws before a dialog is shown when the manager has no processor or the processor has no
// messages.
std::shared_ptr<clsGesMSG> mensajes(const clsGesDocZNV& gesDoc) {
    std::shared_ptr<ClsProcesadorImpresion> pi = gesDoc.objPI();
    if (!pi || !pi->objGesMensajes()) throw vb::Error(vb::errObjectRequired);
    return pi->objGesMensajes();
}
}  // namespace

bool DialogosVisor::booElegirPagina(const QString& p_strTitulo, const vb::CollectionRef& p_colPaginas,
                                    qint32& p_lngPagina) {
    F_LISTA_PAGINAS lista(QApplication::activeWindow());
    lista.objGesMensajes = mensajes(objGesDoc_);
    lista.strTituloAlternativo = p_strTitulo;
    lista.colPaginas = p_colPaginas;
    lista.lngPaginaSeleccionada = p_lngPagina;
    lista.exec();
    // An accepted dialog with a page below 1 counts as cancelled.
    if (!lista.booAceptar || lista.lngPaginaSeleccionada < 1) return false;
    p_lngPagina = lista.lngPaginaSeleccionada;
    return true;
}

bool DialogosVisor::booOpcionesImpresion(qint32 p_lngPaginaMin, qint32 p_lngPaginaMax, qint32 p_lngPaginaActual,
                                         const vb::CollectionRef& p_colPaginasDocumento, QString& p_strImpresora,
                                         QList<qint32>& p_colPaginas, qint32& p_lngCopias) {
    F_OPCIMP opciones(QApplication::activeWindow());
    opciones.objGestorMensajes = mensajes(objGesDoc_);
    opciones.lngPaginaMin = p_lngPaginaMin;
    opciones.lngPaginaMax = p_lngPaginaMax;
    opciones.lngPaginaActual = p_lngPaginaActual;
    opciones.strImpresora = p_strImpresora;
    // The viewer's title is the document's file: its name is what is printed.
    if (const QWidget* visor = QApplication::activeWindow())
        opciones.strDocumento = QFileInfo(visor->windowTitle()).completeBaseName();
    opciones.colPaginasDocumento = p_colPaginasDocumento;
    opciones.exec();
    if (!opciones.booAceptar || !opciones.colPaginas) return false;
    p_colPaginas.clear();
    for (const auto& e : opciones.colPaginas->entries()) {
        const qint32 p = qint32(e.value.toLong());
        // Keeps the pages inside the range, in the dialog's order: with limits 1 to 5, the entries
        // 0, 3 and 9 leave just 3.
        if (p >= p_lngPaginaMin && p <= p_lngPaginaMax) p_colPaginas.append(p);
    }
    // With no page left the call reports a cancel, although the caller's list has been emptied by
    // then.
    if (p_colPaginas.isEmpty()) return false;
    p_strImpresora = opciones.strImpresora;
    p_lngCopias = opciones.lngCopias;
    return true;
}

}  // namespace printengine
