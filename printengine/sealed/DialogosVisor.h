#pragma once
// The viewer's dialogs as the print engine shows them: the page list
// (F_LISTA_PAGINAS) and the print options (F_OPCIMP), with the messages of
// the manager's print processor. The manager uses it unless the host hands
// another.
#include "clsGesDocZNV.h"

namespace printengine {

class DialogosVisor : public IDialogosVisor {
public:
    // The manager that owns this object; it outlives it.
    explicit DialogosVisor(const clsGesDocZNV& p_objGesDoc) : objGesDoc_(p_objGesDoc) {}

    bool booElegirPagina(const QString& p_strTitulo, const vb::CollectionRef& p_colPaginas,
                         qint32& p_lngPagina) override;
    bool booOpcionesImpresion(qint32 p_lngPaginaMin, qint32 p_lngPaginaMax, qint32 p_lngPaginaActual,
                              const vb::CollectionRef& p_colPaginasDocumento, QString& p_strImpresora,
                              QList<qint32>& p_colPaginas, qint32& p_lngCopias) override;

private:
    const clsGesDocZNV& objGesDoc_;
};

}  // namespace printengine
