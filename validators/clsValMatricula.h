#pragma once
// A Spanish vehicle registration plate: a letter prefix (0 to 2), digits (1 to
// 6) and a letter suffix (0 to 3), with an optional separator after the prefix
// that may repeat between the digits and the suffix. The parts give a format
// code ("2E", "2R", "2C", "2N", "11" to "15"); the provincial formats also need
// a known province prefix (one-letter provinces are written with a blank after
// the letter). The text is taken exactly: no trimming, no case change.
//
// Codes in intError: 1 a character before the digits that is neither a
// letter, a blank, a digit nor an accepted separator, or a separator with no
// prefix; 2 no digit; 3 a character after the digits that is neither a letter
// nor a blank; 4 characters left after the suffix. Parts that make no listed
// format, or an unknown province, leave the code 0 and the value not valid.
#include "clsValidacion.h"
#include "vb/Collection.h"

namespace validators {

class clsValMatricula {
public:
    clsValMatricula();

    // The plate with separators: the one found, else "-".
    QString strMatriculaS() const;
    QString strMatricula() const { return gated(strPrefijo_ + strDigitos_ + strSufijo_); }
    qint16 intNum_Car_Prefijo() const { return gated(intNum_Car_Prefijo_); }
    qint16 intNum_Digitos() const { return gated(intNum_Digitos_); }
    qint16 intNum_Car_Sufijo() const { return gated(intNum_Car_Sufijo_); }
    // A different set is stored and a given value analysed again. Empty
    // accepts any character that is not a capital letter, a blank or a digit.
    void strSeparadores_Validos(const QString& separadores);
    QString strSeparadores_Validos() const { return strSeparadores_Validos_; }
    // Not gated: the results of the last analysis.
    QString strFormato() const { return strFormato_; }
    QString strProvincia() const { return strProvincia_; }
    QString strPrefijo() const { return gated(strPrefijo_); }
    bool booFmt_Correcto() const { return objValidacion.booFormato_Correcto(); }
    bool booVal_Correcto() const { return objValidacion.booValor_Correcto(); }
    bool booHay_Separador() const { return gated(booHay_Separador_); }
    bool booHay_Espacio_Sufijo() const { return gated(booHay_Espacio_Sufijo_); }
    bool booHay_Espacio_Prefijo() const { return gated(booHay_Espacio_Prefijo_); }
    QString strDigitos() const { return gated(strDigitos_); }
    QString strSeparador() const { return gated(strSeparador_); }
    QString strSufijo() const { return gated(strSufijo_); }
    void strValor(const QString& valor);
    QString strValor() const { return objValidacion.strValor(); }
    qint16 intError() const { return objValidacion.intError(); }

private:
    template <class T>
    T gated(const T& campo) const {
        return booFmt_Correcto() ? campo : T{};
    }
    bool Validar();
    bool ValidarProvincia();
    void Iniciar_Propiedades();
    bool Analizar();
    qsizetype Analizar_Sufijo(qsizetype pos);
    qsizetype Analizar_Digitos(qsizetype pos);
    qsizetype Analizar_Prefijo(qsizetype pos);
    bool esSeparadorValido(QChar c) const;

    clsValidacion objValidacion;
    vb::CollectionRef colProvincias_;
    QString strSeparadores_Validos_ = QStringLiteral("-");

    bool booErrorFormato_ = false;
    qint16 intNum_Car_Prefijo_ = 0;
    QString strPrefijo_;
    bool booHay_Espacio_Prefijo_ = false;
    qint16 intNum_Digitos_ = 0;
    QString strDigitos_;
    qint16 intNum_Car_Sufijo_ = 0;
    QString strSufijo_;
    bool booHay_Espacio_Sufijo_ = false;
    bool booHay_Separador_ = false;
    QString strSeparador_;
    QString strFormato_;
    QString strProvincia_;
};

}  // namespace validators
