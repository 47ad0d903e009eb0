#pragma once
// One custom record format: its fields in record order, the index of its key
// fields and its record length (both rebuilt by GenerarDatosCalculados).
#include "clsFPCampo.h"

namespace records {

class clsFPFormato : public vb::Object {
public:
    QString strNombre;
    QString strDescripcionCAS;
    QString strDescripcionEUS;
    qint32 lngNumero = 0;
    vb::CollectionRef colCampos = vb::Collection::create();

    // "Formato" + the number with at least two digits.
    QString strClaveFormatoINI() const;
    bool booGuardar(const QString& p_strFichero, qint32 p_lngNumero);
    bool booGuardarCampo(const QString& p_strFichero, const clsFPCampo& p_objCampo) const;
    bool booCargar(const QString& p_strFichero, qint32 p_lngNumero);
    void ObtenerValores(const QString& p_strRegistro, vb::Collection* p_colValores, bool p_booRecuperarNoImportables,
                        bool p_booRecuperarConNombre) const;
    // True when every key field holds its identifying value; a format without
    // key fields identifies no record.
    bool booIdentificarRegistro(const QString& p_strRegistro) const;
    void GenerarDatosCalculados();
    bool booValidar(const vb::Collection& p_colDatos, vb::Collection& p_colErrores,
                    bool p_booValidarCamposNoImportables, bool p_booValidarCamposObligatorios) const;
    qint32 lnglongitud() const { return lngLongitud_; }
    void ObtenerDatosFormato(vb::Collection& p_colDatos) const;

    clsFPCampoRef Campo(int posicion) const;

private:
    vb::CollectionRef colCamposClave_ = vb::Collection::create();
    qint32 lngLongitud_ = 0;
};

using clsFPFormatoRef = std::shared_ptr<clsFPFormato>;

}  // namespace records
