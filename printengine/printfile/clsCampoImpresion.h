#pragma once
// One printable field of a print definition: a box of a form page, a column
// of a print list or an annex line. It reads its value from a page's data
// (texts keyed "K_" + counter), pads or cuts it to its length and alignment,
// and sends it to the processor's output: the printer or the print file.
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class IProcesadorImpresion;
class IListaImpresion;

class clsCampoImpresion : public vb::Object {
public:
    clsCampoImpresion() = default;

    // Public properties, in interface order.
    QString strDescripcion;
    QString strPagina;
    qint32 lngPx = 0;
    qint32 lngPy = 0;
    qint32 lngLongitud = 0;
    QString strTipo;  // "TXT", "NUM", "IMP" or "BMP"
    QString strAlineacion;  // "I", "D" or "C"
    qint32 lngContador = 0;
    qint32 lngPartida_Numero = 0;
    QString strPartida_Tipo;
    QString strObjeto;
    QString strPropiedad;
    QString strVital;
    QString strTag;
    bool booTabla = false;
    QString strLST_ID;
    QString strLST_Tipo;
    QString strLST_FtoComun;
    qint32 lngSalto = 200;

    bool booListaConAnexoPersonalizado() const { return true; }
    void ImprimirCampoPrueba(IProcesadorImpresion* p_objPi);
    // The field's value from the data, adjusted for printing; "" after a box.
    QString strValor(const vb::Collection& p_Datos, IProcesadorImpresion* p_objPi);
    void ImprimirAnexo(IProcesadorImpresion* p_objPi, const vb::Collection& p_Datos, qint32 p_lngNumBarra);
    void ImprimirCampo(IProcesadorImpresion* p_objPi, const vb::Collection& p_Datos, qint32 p_lngNumBarra);
    void ImprimirCampoListaImpresion(IProcesadorImpresion* p_objPi, const IListaImpresion& p_objLista,
                                     qint32 p_lngNumSubLista, qint32 p_lngNumElemento, const QString& p_strValor,
                                     qint32 p_lngNumBarra, bool p_booRecuperarValorColeccion,
                                     const vb::Collection* p_colDatos);
    void ImprimirCampoListado(IProcesadorImpresion* p_objPi, const vb::Collection& p_Datos, qint32 p_lngFila,
                              qint32 p_lngNumBarra, qint32 p_lngSalto);
    QString StrDatoPrueba();
    bool booListaNueva() const { return !strLST_ID.isEmpty(); }
    QString strPropiedadesGrid() const;
    bool booVital() const { return strVital != QStringLiteral("N"); }

    // Fills the field from a definition row (columns PX, PY, NUM,
    // CONTADORPARTIDA, TAG, VITAL, PARTIDA_NUMERO, PARTIDA_TIPO, ALINEACION,
    // TABLA, TIPO, LST_ID, LST_TIPO, LST_FTO_COMUN). With p_booIgnorarErrores
    // a column that cannot be read is passed over silently.
    bool booAsignarPropiedadesCampo(const vb::Collection* p_colDefinicion, bool p_booIgnorarErrores,
                                    const QString& p_strPagina);

private:
    void EnviarValorSalida(IProcesadorImpresion* p_objPi, const QString& valor, qint32 X, qint32 Y,
                           qint32 secuencia, qint32 numBarra);
    void ImprimirValorCampo(IProcesadorImpresion* p_objPi, const QString& valor, qint32 numBarra);
    void ImprimirValorCampoFila(IProcesadorImpresion* p_objPi, const QString& valor, qint32 fila, qint32 numBarra);
    QString strAjustarValorImpresion(const QString& valor, IProcesadorImpresion* p_objPi);
};

}  // namespace printengine
