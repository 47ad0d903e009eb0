#pragma once
// Drives one list window that shows business objects of one list kind in a
// grid: loads them with a query made from a named SQL connection, conditions
// and an order (values bound, never pasted), shows one object per row with
// the values formatted by the screen interface named like the kind, keeps the
// objects in Datos, reselects the row whose key values were named, enables
// the window's dependent controls while the list has rows, and prints the
// list as a fixed-pitch text listing.
#include "vb/Collection.h"
#include <QString>
#include <functional>

class QWidget;

namespace objects {
class clsgestorObjetos;
}
namespace storage {
class clsGestorConexSQL;
class clsInterfazAlmacDAO36;
}  // namespace storage

namespace screens {

class clsGestorPantallas;
class FlexGrid;

class clsControladorGrid {
public:
    clsControladorGrid();

    const vb::CollectionRef& Datos() const { return Datos_; }
    void Datos(vb::CollectionRef d) { Datos_ = std::move(d); }
    QString strIdioma = QStringLiteral("C");
    // Called on each loaded row object before the grid shows it: the values
    // the window shows otherwise than stored (a text of a stored code in the
    // window's language). The objects are the list's own, never saved.
    std::function<void(vb::Collection& p_Objeto)> Presentar;

    void ValoresSeleccion_ADD(const vb::Variant& p_varValor);
    void ValoresSeleccion_RESET();
    void AddColumna(qint32 p_lngColumna, qint32 p_lngAncho, qint32 p_lngAlineacion);
    void Inicializar(clsGestorPantallas* p_GestorPantallas, storage::clsGestorConexSQL* p_GestorConexionesSQL,
                     storage::clsInterfazAlmacDAO36* p_GestorAlmacenamiento,
                     objects::clsgestorObjetos* p_GestorObjetos, QWidget* p_Form, const QString& p_strConexion,
                     const QString& p_strItem, const QString& p_strIdioma, FlexGrid* p_Grid);
    qint32 lngFilas() const;
    qint32 lngFilaSeleccionada() const;
    void AddCondicionConsulta(const QString& p_strCampoItem, const QString& p_strOperando,
                              const vb::Variant& p_varValor, const QString& p_strCampo = QString());
    void RemoveCondicionConsulta(const QString& p_strCampoItem);
    void AddControlDependiente(const QString& p_strNombre, qint16 p_intIndex);
    // A selection field: a position in a loaded row object, or the name of
    // one of its properties. A row object holds its properties in the order
    // its connection maps them, not in the order of the list's columns: a
    // key is safest named.
    void AddCampoSeleccion(qint16 p_intNumero);
    void AddCampoSeleccion(const QString& p_strPropiedad);
    void CargarGrid(vb::Collection& p_CamposOrden, bool p_booFilaTopRow);
    void CargarFlexGrid(FlexGrid* p_Grid, vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                        const QString& p_strObjeto, const QString& p_strIdioma);
    void ImprimirFlexGrid(const QString& p_strTitulo, const QString& p_strTitulo2, FlexGrid* p_Grid,
                          vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                          const QString& p_strObjeto, const QString& p_strIdioma, vb::Collection& p_colTotales,
                          bool p_booHorizontal, qint32& p_lngTama);
    void SeleccionarFilaGrid(FlexGrid* p_Grid, qint32 p_lngNum);

    // The conditions as kept (PROPIEDAD, OPERADOR, VALOR and CAMPO).
    const vb::CollectionRef& colCondiciones() const { return colCondiciones_; }

private:
    bool booCargarLista(vb::Collection& p_Destino, vb::Collection& p_CamposOrden);
    void AplicarColumnas();
    qint32 lngBuscarFilaSeleccion();
    void HabilitarControlesDependientes(bool p_booHabilitar);

    vb::CollectionRef Datos_;
    vb::CollectionRef colValoresSeleccion_, colCondiciones_, colControlesDependientes_, colCamposSeleccion_,
        colColumnas_;
    clsGestorPantallas* objGestorPantallas_ = nullptr;
    storage::clsGestorConexSQL* objGestorConexionesSQL_ = nullptr;
    storage::clsInterfazAlmacDAO36* objGestorAlmacenamiento_ = nullptr;
    objects::clsgestorObjetos* objGestorObjetos_ = nullptr;
    QWidget* objFormulario_ = nullptr;
    QString strConexion_;
    QString strItem_;
    FlexGrid* objGrid_ = nullptr;
    bool cargando_ = false;
};

}  // namespace screens
