#pragma once
// The presenter (kind "PRESENTADOR"): the one person or firm that files the
// returns of the user database. Its row in PRESENTADOR is always under the
// key "PRESENTADOR" ("DATOS_PRESENTADOR"); its person row is shared in
// PERSONAS ("DATOS_PERSONA_PRESENTADOR"). Saving a new presenter over an
// existing one updates it. Member pattern of clsRetenedor.
#include "Globales.h"
#include "vb/Collection.h"
#include <QString>

namespace model {

class clsPresentador {
public:
    explicit clsPresentador(Globales& g) : g_(g) {}

    bool booNUEVO(vb::Collection& p_Datos);
    // Loads the presenter row, then its person row. With no presenter
    // stored: False and a new presenter with COD_PRESENTADOR set.
    bool booBAS_MEM(const vb::CollectionRef& p_Datos);
    bool booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma, bool p_booImportacion);
    // Deletes the presenter row; the person row stays.
    bool booELIMINAR(const vb::CollectionRef& p_Datos, const QString& p_strIdioma);
    // Appends the filing records "0" and "6". False when a record could not
    // be built (an empty text is appended in its place).
    bool booObtenerRegistros(const vb::Collection& p_Presentador, const vb::Collection& p_Otros,
                             vb::Collection& p_Registros);
    bool booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma);
    // With TIPO_CONTACTO "P" the presenter's name is its contact's name.
    void Calcular(vb::Collection& p_Datos);

private:
    Globales& g_;
};

}  // namespace model
