#pragma once
// The bindings of one screen (rows of INTERFACES_PAN keyed by binding key, in
// CONTROL, INDICE order) and the one transfer that moves values along them:
// initialise the window's controls, objects to window, window to objects,
// objects to a grid row (tab-separated) and objects to a list of texts.
//
// The value set is a keyed collection of business objects (each a keyed
// collection of property values) keyed by object kind.
#include "vb/Collection.h"
#include <QString>

class QObject;
class QWidget;

namespace objects {
class clsgestorObjetos;
}

namespace screens {

class clsGestorPantallas;

class clsInterfazPantalla : public vb::Object {
public:
    QString strPantalla;
    vb::CollectionRef Controles = vb::Collection::create();
    clsGestorPantallas* GestorPantallas = nullptr;  // not owned

    const QString& strKey() const { return strPantalla; }

    QString strMEM_GRID(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                        clsGestorPantallas* p_GestorPantallas, const QString& p_strIdioma);
    void MEM_LIST(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                  clsGestorPantallas* p_GestorPantallas, const QString& p_strIdioma,
                  vb::Collection* p_colValoresListado);
    bool booPAN_INI(QWidget* p_Form, objects::clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma);
    bool booMEM_PAN(QWidget* p_Form, vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                    const QString& p_strIdioma);
    bool booPAN_MEM(QWidget* p_Form, vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                    const QString& p_strIdioma);
    bool booObtenerControl(QWidget* p_Form, const QString& p_strObjeto, const QString& p_strPropiedad,
                           QObject*& p_Control);

    enum Direccion { Inicializar = 0, MemPan = 1, PanMem = 2, MemGrid = 3, MemList = 4 };

private:
    bool booTransferir(QWidget* p_Form, vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                       Direccion p_Direccion, QString& p_strFila, const QString& p_strIdioma,
                       vb::Collection* p_colLista);
};

using clsInterfazPantallaRef = std::shared_ptr<clsInterfazPantalla>;

}  // namespace screens
