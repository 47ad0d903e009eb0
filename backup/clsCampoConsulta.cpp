/*
 * Fills one column definition from a row of texts and turns its alignment letter into a number.
 * The language must be set before loading, as it picks which of the two description and title
 * columns is read.
 */
#include "clsCampoConsulta.h"

#include "Comun.h"
#include "vb/Trap.h"

namespace backup {

bool clsCampoConsulta::booCargar(const vb::Collection& p_Valores) {
    vb::Trap trap(QStringLiteral("Cargar Valores de Campo"), strTituloLibreria());
    const bool cas = strIdioma == QStringLiteral("C");
    trap.step([&] { strNombre = p_Valores.Text(QStringLiteral("CAMPO")).trimmed().toUpper(); });
    trap.step([&] { strTipo = p_Valores.Text(QStringLiteral("TIPO")).trimmed().toUpper(); });
    trap.step([&] {
        bool ok = false;
        // Read as a double and then rounded, so "12.6" gives 13. An empty or non-numeric text
        // leaves ok false and raises a type mismatch.
        const double v = p_Valores.Text(QStringLiteral("LONGITUD")).trimmed().toDouble(&ok);
        if (!ok) throw vb::Error(vb::errTypeMismatch);
        lngLongitud = qint32(qRound(v));
    });
    trap.step([&] { strAlinecion = p_Valores.Text(QStringLiteral("ALINEACION")).trimmed().toUpper(); });
    trap.step([&] { strDescripcion = p_Valores.Text(cas ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS")); });
    strValorSeleccion.clear();
    trap.step([&] { strTitulo = p_Valores.Text(cas ? QStringLiteral("TIT_CAS") : QStringLiteral("TIT_EUS")); });
    trap.step([&] {
        booVisible = p_Valores.Text(QStringLiteral("VISIBLE")).trimmed().toUpper() == QStringLiteral("S");
    });
    return trap.ok();
}

qint32 clsCampoConsulta::lngColAlignment() const {
    // The letter was trimmed and upper-cased on loading, so exact comparison is enough; an unknown
    // letter falls through to left.
    if (strAlinecion == QStringLiteral("C")) return 2;
    if (strAlinecion == QStringLiteral("D")) return 1;
    return 0;
}

}  // namespace backup
