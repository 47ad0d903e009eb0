#pragma once
// The routines of the tabular report printer: column descriptors, header
// lines, cell justification and value formatting. Number texts use the
// system's separators ("1.234,50"), never the machine's locale.
#include <QString>

#include "vb/Collection.h"

namespace attached::FInformes {

// Alignment codes of the cells and titles.
inline constexpr qint32 ALIN_DERECHA = 10;
inline constexpr qint32 ALIN_IZQUIERDA = 11;
inline constexpr qint32 ALIN_CENTRADA = 12;

// Trailing blanks cut; a longer text keeps its first p_intAncho characters
// (then trimmed); a shorter one is filled with blanks as the code says.
QString strJustificar(const QString& p_strTexto, qint32 p_lngAlin, qint32 p_intAncho);
// A value in the form of its type code (32 date, 33 whole number, 34..38
// with 2, 1, 3, 4, 5 decimals, any other code the text itself).
QString strFormatear(qint32 p_lngTipo, const vb::Variant& p_Valor);

// A cell's value as the column's total adds it: a number as it is, a text
// read in the system's number form ("1.234,56"), as its cell shows it;
// more than four decimals are rounded half to even.
vb::Currency curValor(const vb::Variant& p_Valor);

// Builders of the report's lists.
void AgregarColumna(vb::Collection& p_colColumnas, const QString& p_strTitulo, qint16 p_intAncho,
                    qint32 p_lngAlin, qint32 p_lngTipo, qint32 p_lngAlinTit, bool p_booTotal);
void AgregarLineaCabecera(vb::Collection& p_colCabecera);
void AgregarItemCabecera(vb::Collection& p_colCabecera, const QString& p_strValor, qint16 p_intTama);

}  // namespace attached::FInformes
