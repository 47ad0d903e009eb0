#pragma once
// The three bar-coded labels of a payment document (identification "F01",
// receipt "F02", accounting data "F03"): a fixed-length record per label and
// its EAN-128 bitmap, and the 13-digit receipt number.
//
// Settings: ZNVCODE1D.INI in the configuration folder ([F01]/[F02]/[F03],
// a field name = its default value), read when the object is created; and
// ZNVBARCODE.INI in the same folder ([TEST] ENABLED=Y, VALUE=<8 characters>),
// read at every call, which fixes the receipt part for tests of the labels.
//
// Bitmap names carry the printed size: "ZNVBMPRBC_<code>_<width>_<height>_
// <receipt part or 14-digit time>.BMP" in the temporary folder.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <random>

namespace general {

// The receipt part drawn from a digest: its last p_intLongitud decimal digits
// in their order, filled with zeros in front when it holds fewer, so that the
// check digit always covers the number the labels print.
QString strDigitosJustificante(const QString& p_strResumen, int p_intLongitud);

class clsZnvCode1D {
public:
    clsZnvCode1D();

    // The three records and bitmaps, and the 13-digit receipt number in
    // p_strJustificante_REG. False, with every output empty and no bitmap
    // left, when a bitmap fails or the receipt part cannot be computed.

    bool booGenerarEtiquetas(const QString& p_strModelo, const QString& p_strNif, bool p_booPF,
                             const QString& p_strNombre, qint32 p_lngEjDevengo, const QString& p_strPeriodo,
                             vb::Currency p_curResultado, QString& p_strIdentificativo_REG,
                             QString& p_strIdentificativo_BMP, QString& p_strJustificante_REG,
                             QString& p_strJustificante_BMP, QString& p_strDatosContables_REG,
                             QString& p_strDatosContables_BMP);

    // A free EAN-128 bitmap of any record; on success p_strArchivo receives
    // its full path, on failure it keeps the caller's value.
    bool booObtenerBMP_EAN128(const QString& p_strRegistro, QString& p_strArchivo,
                              qint32 p_lngAnchoImpresion = 7900, qint32 p_lngAltoImpresion = 600,
                              qint32 p_lngAnchoOCX = 7800);

private:
    void CargarFormatos();
    void AgregarFormato(const QString& nombre, const QString& codigoBmp, qint32 anchoBmp, qint32 altoBmp,
                        qint32 anchoOcx);
    void AgregarCampo(const QString& formato, const QString& campo, qint32 longitud, qint16 alineacion,
                      qint16 tipo, const QString& valorDefecto, bool constante);
    QString strValorDefecto(const QString& formato, const QString& campo);
    QString strValorCampo(const QString& campo, const vb::Collection& valores);
    QString strGenerarRegistro(const QString& formato, const vb::Collection& valores);
    QString strGenerarClaveMD5(const QString& nif, const QString& fecha, const QString& hora, int longitud);
    qint32 lngResto(double dividendo, double divisor);
    qint32 lngAleatorio(qint32 menor, qint32 mayor);
    QString strAnagrama(bool personaFisica, const QString& nombre);
    bool booObtenerBMP(const QString& formato, const QString& justificante, const QString& registro,
                       QString& ruta);
    QString strCarpetaTemporal() const;

    vb::CollectionRef colFormatos_;
    QString strFicheroIni_;
    std::mt19937 aleatorio_;
};

}  // namespace general
