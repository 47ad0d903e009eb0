#pragma once
// A repeated group of a record format: a fixed number of rows laid one after
// another, each row made of the same column fields. Opened in a definition
// table by a row whose counter is "TAB".
#include "ClsCampo.h"
#include "vb/Collection.h"

#include <QString>

namespace records {

class clsInformeErrores;

class clsTabla : public MiembroFormato {
public:
    // Columns still expected while the definition table is read.
    qint32 intCamposEsperados = 0;

    void strNombre(const QString& nombre) { strNombre_ = RecortarMayusTabla(nombre); }
    const QString& strNombre() const { return strNombre_; }
    qint32 lngCampos() const { return colCampos_->Count(); }
    qint32 lngFilas() const { return lngFilas_; }
    qint16 intCampos() const { return qint16(colCampos_->Count()); }
    QString strTipoObjeto() const override { return QStringLiteral("TABLA"); }
    bool esCampo() const override { return false; }
    // The columns, in order, keyed by field name.
    const vb::CollectionRef& colCampos() const { return colCampos_; }

    // Sum of the columns' full lengths; the group's length is that times the rows.
    qint32 lngLongitudFila() const;
    qint32 lngLongRealTabla() const;
    // Declared length of a column (0 and a box when there is none).
    qint32 lngLongitudCampo(const QString& p_strCampo) const;

    QString strExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo) const;

    void AsignarPropiedades(const vb::Collection& p_Datos);
    void AgregarCampo(const vb::Collection& p_Datos, const QString& p_strFormato, const QString& p_strTablaBD);

    bool booAgregar_LngIni_Campos(qint32& p_lngInicial);

    bool booObtenerValorCampo(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    bool booCargar_Maestro(const QString& p_strRegistro, vb::Collection& p_Maestro, const QString& p_strMaestro) const;
    bool booLstbox_Maestro(vb::Collection& p_Datos, vb::Collection& p_colLst, QString& p_strObjeto) const;
    // All rows in file form, values by column name from the row collections
    // kept under the group's name. p_booRechazado is set when a column refused
    // its value.
    QString strValorFichero(const vb::Collection& p_Datos, const QString& p_strMa,
                            bool* p_booRechazado = nullptr) const;
    bool booVerificarRegistro(const QString& p_strRegistro, qint32 p_lngFila, vb::Collection& p_Errores,
                              clsInformeErrores* p_objInforme, bool p_booValidarNum) const;
    void ObtenerInforme(vb::Collection& p_Datos, qint16& p_intNumCampo) const;
    void ObtenerDatosTabla(vb::Collection& p_Datos, qint16& p_intNumCampo, const QString& p_strRegistro) const;

    // The column at a position (1-based).
    ClsCampoRef Columna(int posicion) const;

private:
    static QString RecortarMayusTabla(const QString& s);

    QString strNombre_;
    qint32 lngFilas_ = 0;
    vb::CollectionRef colCampos_ = vb::Collection::create();
};

using clsTablaRef = std::shared_ptr<clsTabla>;

}  // namespace records
