#pragma once
// A field format: how one bound field is typed, shown and read back. Loaded
// from one row of INTERFACES_PAN_FORMATOS (booCargar); every other member is a
// plain field, read and written freely by the screen manager.
#include "vb/Collection.h"
#include <QString>

namespace screens {

class clsFormato : public vb::Object {
public:
    QString strFormato;
    QString strFormatoGenerico;
    bool booSigno = true;
    bool booSeparadoresMiles = false;
    qint32 lngNumeroMaximoDigitos = 0;
    bool booCerosIZQ = false;
    bool booCerosDER = false;
    bool booCualquierCaracter = true;
    bool booAlfabeticos = false;
    bool booDigitos = false;
    bool booEspacios = false;
    QString strOtrosCaracteres;
    QString strProhibidos;
    qint32 lngLongitud = 0;
    qint32 lngDecimales = 0;
    bool booPuntoComa = false;
    bool booMostrarCero = false;
    bool booMayusculas = false;

    // Fills the fields from one table row keyed by column name. False when a
    // value could not be read (the field then keeps its previous value).
    bool booCargar(const vb::Collection& p_Valores);

    // The flag reading of the format table: "S"/"X" true, "N"/"" false,
    // numbers true unless 0, the words True/False, anything else false.
    static bool booLeerIndicador(const QString& p_strValor);
};

}  // namespace screens
