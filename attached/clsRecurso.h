#pragma once
// The appeal for reconsideration (document "REP", object "RECURSO", table
// DA_RECURSO): seven connections, the appellant's bank account and the act
// appealed among its checks, yes/no marks and a model-dependent organ when
// it prints.
#include "clsDocumento.h"

namespace attached {

class clsRecurso : public clsDocumento {
public:
    clsRecurso();
    // Opens the appeal's main window modally and returns when it closes.
    void MostrarRecurso(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas);

    // The model passed to MostrarRecurso (read by Tratar).
    const QString& strModelo() const { return strModelo_; }
    void strModelo(const QString& v) { strModelo_ = v; }

protected:
    bool booValidarPersonasAdicional(vb::Collection& p_colDatos, clsValidaciones& p_Val,
                                     vb::Collection& p_colErrores, QString& p_strCampo) override;
    bool booValidarDocumentoAdicional(vb::Collection& p_colDatos, const QString& p_strForm,
                                      clsValidaciones& p_Val, vb::Collection& p_colErrores,
                                      QString& p_strCampo) override;
    void TratarOrgano(vb::Collection& p_colObjeto, const QString& p_strIdioma) override;
    void TratarMarcas(vb::Collection& p_colObjeto) override;

private:
    void BooleanToCheck(const QString& p_strPropiedad, vb::Collection& p_colObjeto);
};

}  // namespace attached
