#pragma once
// Custom ("personalizado") record formats kept in an INI file: the file
// (clsFPFichero), its formats (clsFPFormato) and their fields (clsFPCampo).
// Fields are NUM (digits only) or TXT; key fields identify a record's format.
//
// INI layout: section "General" (DES_CAS, DES_EUS, NUM_FORMATOS), one section
// "FormatoNN" per format (NOMBRE, DES_CAS, DES_EUS, NUM_CAMPOS) and one section
// "FormatoNN_CampoMM" per field (NOMBRE, OBLIGATORIO, CLAVE, DES_CAS, DES_EUS,
// TIPO, P_INICIAL, LONGITUD, LMAX, VDEF, IMPORTABLE, MODIFICABLE, TAG,
// CONTADOR), numbers with at least two digits. Booleans are "S"/"N".
#include "vb/Collection.h"

#include <QString>
#include <algorithm>
#include <cstdint>

namespace records {

class clsFPCampo : public vb::Object {
public:
    QString strNombre;
    QString strDescripcionCAS;
    QString strDescripcionEUS = QStringLiteral("@");
    QString strTipo = QStringLiteral("TXT");
    qint32 lngPosicionInicial = 0;
    qint32 lnglongitud = 0;
    qint32 lngLongitudMaxima = -1;
    QString strValorDefecto;
    QString strTag;
    bool booImportable = false;
    bool booModificable = true;
    bool booObligatorio = false;
    bool booClave = false;
    qint32 lngContador = 0;
    qint32 lngNumero = 0;

    bool booGuardar(const QString& p_strFichero, const QString& p_strClaveFormato, qint32 p_lngNumero) const;
    bool booCargar(const QString& p_strFichero, const QString& p_strClaveFormatoINI, qint32 p_lngNumero);
    // The field's characters in a record, not trimmed.
    QString strExtraerValor(const QString& p_strRegistro) const;
    // The form in which key values are compared.
    QString strValorClave(const QString& p_strValor) const;
    bool booValidar(const QString& p_strValor, bool& p_booErrorObligatorio, bool& p_booErrorTipo) const;
    // The value under the field's name, fitted to the field's width; a text
    // is cut to the width, a number longer than the width is refused (a box,
    // and the empty text). p_booFallo, when given, is set when the value
    // could not be had.
    QString strObtenerValorSalida(const vb::Collection& p_colValores, bool* p_booFallo = nullptr) const;
    void ObtenerDatosCampo(vb::Collection& p_colValores) const;
    // Position of the last character; computed without overflow (a value
    // beyond 32 bits, possible only for fields set out of bounds in memory,
    // is held at the 32-bit limit: ComprobarPosicion refuses such fields).
    qint32 lngPosicionFinal() const {
        return qint32(std::clamp<qint64>(qint64(lngPosicionInicial) + lnglongitud - 1, INT32_MIN, INT32_MAX));
    }
    // Raises vb::Error (6, with the reason) when the position or the length
    // is negative or the field ends past fp::kMaxLongitudRegistro.
    void ComprobarPosicion() const;

    static QString strClaveCampoINI(const QString& p_strClaveFormato, qint32 p_lngNumero);
    static bool booComprobarValorNumerico(const QString& p_strValor, QString& p_strDigitos, bool& p_booCeros);
};

using clsFPCampoRef = std::shared_ptr<clsFPCampo>;

// Reading and writing of the keys (legacy profile rules, Windows-1252).
namespace fp {
// The key's value (at most 255 characters), trimmed; the default, trimmed,
// when the file, section or key is missing.
QString strLeer(const QString& fichero, const QString& seccion, const QString& clave, const QString& defecto);
// Raises vb::Error when the file cannot be written.
void Grabar(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor);
// A strict whole number ("12", "-3", "2.5" rounded half to even); 13 otherwise.
qint32 lngEstricto(const QString& texto);
// What a definition file may ask for: formats per file, fields per format,
// and the characters of a record (the last position any field may reach).
constexpr qint32 kMaxFormatos = 999;
constexpr qint32 kMaxCampos = 999;
constexpr qint32 kMaxLongitudRegistro = 99999;
// lngEstricto within 0..maximo; a number outside raises vb::Error 6 whose
// description names the key and the bounds.
qint32 lngAcotado(const QString& texto, qint32 maximo, const QString& clave);
QString strNumero(qint32 n);
QString strSN(bool b);
}  // namespace fp

}  // namespace records
