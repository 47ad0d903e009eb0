#pragma once
// The paging buttons the print engine's viewers share.
#include <QtGlobal>

class QAbstractButton;

namespace printengine::Paginacion {

// Page p of n: "first" and "previous" off on the first page, "next" and
// "last" off on the last one, the others on; a single page changes nothing.
void Habilitar(QAbstractButton* p_cmdPrimera, QAbstractButton* p_cmdAnterior, QAbstractButton* p_cmdSiguiente,
               QAbstractButton* p_cmdUltima, qint32 p_lngPagina, qint32 p_lngNumPaginas);

}  // namespace printengine::Paginacion
