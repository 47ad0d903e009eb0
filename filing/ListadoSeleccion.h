#pragma once
// The selection list as fixed-width text, and its printout: every row of
// the filing manager's list (not only the selected ones), each visible column
// preceded by one blank and fitted to its width and alignment.
#include "vb/Collection.h"

#include <QString>
#include <QStringList>

namespace filing {

class clsGesPresentacion;

// The headings of the visible columns; "" after a failure.
QString strLineaTitulos(const clsGesPresentacion& p_Gestor);
// One row's values of the visible columns; "" after a failure.
QString strLineaDeclaracion(const clsGesPresentacion& p_Gestor, const vb::Collection& p_Declaracion);
// The printed lines: rule, title, rule, headings, rule, blank, the rows,
// blank, rule, the count, rule.
QStringList lineasListadoSeleccion(clsGesPresentacion& p_Gestor);
// Prints the lines in an 8-point fixed-width font, landscape, on the system's
// default printer; without one, on the "PDF file" printer, which asks for
// the file (a cancel prints nothing).
void ImprimirListadoSeleccion(clsGesPresentacion& p_Gestor);

}  // namespace filing
