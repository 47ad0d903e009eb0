/*
 * Sets four paging buttons from the page number; with one page or none it returns without touching
 * them, so a caller that wants them off must do that first.
 */
#include "Paginacion.h"

#include <QAbstractButton>

namespace printengine::Paginacion {

void Habilitar(QAbstractButton* p_cmdPrimera, QAbstractButton* p_cmdAnterior, QAbstractButton* p_cmdSiguiente,
               QAbstractButton* p_cmdUltima, qint32 p_lngPagina, qint32 p_lngNumPaginas) {
    if (p_lngNumPaginas <= 1) return;
    const bool primera = p_lngPagina == 1, ultima = p_lngPagina == p_lngNumPaginas;
    p_cmdPrimera->setEnabled(!primera);
    p_cmdAnterior->setEnabled(!primera);
    p_cmdSiguiente->setEnabled(!ultima);
    p_cmdUltima->setEnabled(!ultima);
}

}  // namespace printengine::Paginacion
