#pragma once
// The error tree of a filing run: every group in one flat keyed collection
// (the hierarchy lies in the parent keys and child lists), a count of the
// errors added with a cap, and the model code the printed listing shows.
#include "clsGrupoErrores.h"

#include <QString>
#include <functional>

class QDialog;

namespace printengine {
class clsGesMSG;
}

namespace filing {

class clsArbolErrores {
public:
    clsArbolErrores();

    qint32 lngNumErrores = 0;
    qint32 lngNumeroMaximoErrores = 500;
    vb::CollectionRef colErrores = vb::Collection::create();
    bool booDemasiadosErrores = false;
    QString strModelo;

    void Inicializar();
    void AgregarGrupo(const QString& p_strTexto, const QString& p_strClave, const QString& p_strClavePadre,
                      bool p_booDesplegado, const QString& p_strTipoGrupo);
    // Each entry gets empty texts up to three items (in place), then is added
    // with booAgregarError; a refused entry ends the loop.
    void AgregarColeccionErrores(const QString& p_strClaveGrupo, vb::Collection& p_colErrores);
    // False only when the group does not exist; at the cap nothing is added
    // and the answer is True with booDemasiadosErrores set.
    bool booAgregarError(const QString& p_strClaveGrupo, const QString& p_strDescripcion,
                         const QString& p_strCampo, const QString& p_strValor);
    // Shows the tree window modally (nothing when there is no group), after
    // removing the empty groups when asked.
    void MostrarVentana(printengine::clsGesMSG& p_objGesMensajes, bool p_booEliminarNodosVacios);
    // Removes the groups without children and errors, repeatedly.
    void EliminarNodosVacios(printengine::clsGesMSG& p_objGesMensajes);

    // How a modal window is shown: QDialog::exec by default; tests replace it
    // so that no window blocks them.
    std::function<void(QDialog&)> mostrarModal;
};

}  // namespace filing
