#pragma once
// A person of the user database (kind "PERSONA"): the one PERSONAS row a tax
// identifier has, whatever its roles. The entry forms load it when a known
// NIF is typed and may copy its personal data into the record being entered.
// It never writes a person: the withholder, payee and presenter do, through
// their own person connections.
#include "Globales.h"
#include "vb/Collection.h"
#include <QString>

namespace model {

class ClsPersona {
public:
    explicit ClsPersona(Globales& g) : g_(g) {}

    // Empties p_Datos and fills it as a new person with default values.
    bool booNUEVO(vb::Collection& p_Datos);
    // Loads the person of a NIF through the connection "DATOS_PERSONA". False
    // when PERSONAS has no such row (no message); p_Datos then holds a new
    // person with only its NIF set.
    bool booBAS_MEM(const vb::CollectionRef& p_Datos, const QString& p_strNif);
    // Copies into the item p_strObjeto of the screen data every text and whole
    // number property that both "PERSONA" and that kind define, empty values
    // and the NIF included.
    void TraspasarDatosPersonales(const vb::Collection& p_colPersona, vb::Collection& p_colDatosPantalla,
                                  const QString& p_strObjeto);

private:
    // True when an item, trimmed and in capitals, equals the text so; an
    // error counts as a match.
    bool booExisteEnLista(const QString& p_strTexto, const vb::Collection& p_Lista);

    Globales& g_;
};

}  // namespace model
