#pragma once
// Value conversions between the forms in which the system holds a value:
// BAS (database text), MEM (typed value of a business object), PAN (screen
// and print text) and FIC (fixed-format file text); number texts; dates and
// times.
//
// Screen texts always use "," before the decimals and "." between thousands,
// whatever the machine's settings. A routine with a title shows a failure in
// an information box with that title and goes on; what the failed step
// should have set keeps its start value (the empty text, 0, False). The
// caller is never told. Date and time routines are silent.
#include "vb/Currency.h"
#include "vb/Variant.h"

#include <QString>

namespace FCC {

// --- Value conversions by type ---
QString strBAS_MEM_String(const QString& texto, qint32 longitud, const QString& tipoBD);
qint32 lngBAS_MEM(const QString& texto, qint32 longitud);
bool booBAS_MEM_Boolean(const QString& texto);
vb::Currency curBAS_MEM(const QString& texto, qint32 decimales);
QString strMEM_BAS(const vb::Variant& valor, qint32 numero);
QString strMEM_BAS_Currency(vb::Currency valor, qint32 decimales);
QString strMEM_FIC_Currency(vb::Currency valor, qint32 decimales);
QString strQuitarPuntoDecimal(const QString& texto);
vb::Currency curPAN_MEM(const QString& texto, qint32 decimales);
// The leading number of a text ("." decimal point, blanks skipped), rounded
// half to even; 0 after an overflow (box "PAN->MEM (long)").
qint32 lngPAN_MEM(const QString& texto);
// The same number without a box of its own: a number outside the long range
// raises the overflow error, for callers that read silently or report it
// under their own title.
qint32 lngValorNumerico(const QString& texto);
QString strMEM_PAN_Currency(vb::Currency valor, bool booSeparadoresMiles, qint16 decimales,
                            bool booMostrarCero);
QString strLNG_PAN(qint32 valor, qint32 longitud, bool booMostrarCero, bool booSeparadoresMiles,
                   bool booAnchoFijo);
QString strMEM_PAN_String(const QString& texto, qint32 longitud, const QString& formato,
                          bool booRellenarCeros, bool booCerosDetras, bool booCerosDelante);
QString strMEM_PAN_Boolean(bool valor);
bool booSoloDigitos(const QString& texto);

// --- Number texts ---
QString strSeparadorDecimal();
QString strSeparadorMiles();
void SepararNumeroEnPartes(const QString& texto, const QString& separador, QString& signo,
                           QString& entero, QString& decimales, qint16 maxDecimales);
vb::Currency curFormarCurrency(const QString& signo, const QString& entero,
                               const QString& decimales);
// Rounds half away from zero to 0..4 decimals.
vb::Currency curRedondear(vb::Currency valor, qint16 decimales);
// Groups in thousands; a "-" goes after the digits ("1.234-").
QString strPonerSeparadoresMiles(const QString& texto);

// --- Dates and times (silent) ---
void DescomponerFecha(const QString& texto, qint32& dia, qint32& mes, qint32& anio);
QString strFormatearFecha(const QString& texto);       // dd-mm-yyyy or ""
QString strFechaDD_MM_YYYY(const QString& texto);      // dd/mm/yyyy -> dd-mm-yyyy or ""
QString strFechaBAS_MEM(const QString& texto);         // yyyy-mm-dd -> dd-mm-yyyy or ""
QString strFechaMEM_BAS(const QString& texto);         // -> yyyy-mm-dd or ""
QString strFechaYYYYMMDD(const QString& texto);        // ddmmyyyy -> yyyymmdd or ""
void DescomponerHora(const QString& texto, qint32& horas, qint32& minutos, qint32& segundos);
QString strFormatearHora(const QString& texto);        // HH:MM:SS or ""

}  // namespace FCC
