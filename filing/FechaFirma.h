#pragma once
// The date of signature as the user types it in the print options: day,
// month and year, separated by "/", "-" or "." or not at all, the year with
// two or four digits. The print-options dialog accepts exactly the texts
// that this routine turns into a date, and the filing run and the
// certificate run take their date from it, so every text the dialog accepts
// prints.
#include <QDate>
#include <QString>

namespace filing {

// The date of the text (blanks around it do not count); an invalid date when
// the text is not one.
QDate datFechaFirma(const QString& p_strTexto);

}  // namespace filing
