/*
 * Builds one parameterised INSERT per table from the column names that source and target share,
 * and runs it for each row the reader hands over. booCopiar calls CopiarTabla table by table, then
 * corrects the year-dependent fields with plain UPDATEs, which therefore have to follow the copy
 * they correct. Everything happens before the single commit, and a vb::Error raised on the way
 * skips that commit and comes back as text.
 */
#include "install/CopiaEjercicioAnterior.h"

#include "jet/Database.h"
#include "vb/Error.h"

#include <optional>

namespace install {

namespace {

using namespace Qt::StringLiterals;

// Copies the rows of p_strTabla: the columns of p_Columnas (all shared ones
// when empty) that both tables have, plus the constant columns.
void CopiarTabla(const ILectorBaseDatos& origen, jet::Database& destino, const QString& tabla,
                 const QStringList& p_Columnas, const std::vector<std::pair<QString, vb::Variant>>& constantes) {
    const QStringList deOrigen = origen.columnas(tabla);
    if (deOrigen.isEmpty()) throw errTablaInexistente(origen.ruta(), tabla);
    const QStringList deDestino = destino.fieldNames(tabla);
    auto tiene = [](const QStringList& l, const QString& c) { return l.contains(c, Qt::CaseInsensitive); };
    QStringList columnas;
    // Indexes into the source row, parallel to the copied part of columnas: with source A, B, C
    // and target A, C, the columns are [A], [C] and the positions 0, 2.
    std::vector<int> posiciones;
    for (int i = 0; i < deOrigen.size(); ++i) {
        const QString& c = deOrigen[i];
        if (!tiene(deDestino, c)) continue;
        if (!p_Columnas.isEmpty() && !tiene(p_Columnas, c)) continue;
        // A column given as a constant is left out here, so that it appears once in the INSERT and
        // the constant replaces the old value.
        bool esConstante = false;
        for (const auto& k : constantes) esConstante = esConstante || k.first.compare(c, Qt::CaseInsensitive) == 0;
        if (esConstante) continue;
        // Column names come from the two tables themselves and are bracketed.
        columnas << u'[' + c + u']';
        posiciones.push_back(i);
    }
    // Constants follow the copied columns; the row callback applies the same test in the same
    // order, or values and markers would no longer match.
    for (const auto& k : constantes)
        if (tiene(deDestino, k.first)) columnas << u'[' + k.first + u']';
    // With no common column the table is skipped without an error, unlike a table absent from the
    // source.
    if (columnas.isEmpty()) return;
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i) marcas << u"?"_s;
    const QString sql = u"INSERT INTO ["_s + tabla + u"] ("_s + columnas.join(u", "_s) + u") VALUES ("_s +
                        marcas.join(u", "_s) + u')';
    jet::Params valores;
    origen.recorrer(tabla, [&](const std::vector<vb::Variant>& fila) {
        valores.clear();
        for (int p : posiciones) valores.push_back(fila[size_t(p)]);
        for (const auto& k : constantes)
            if (tiene(deDestino, k.first)) valores.push_back(k.second);
        destino.execute(sql, valores);
        return true;
    });
}

}  // namespace

bool CopiaEjercicioAnterior::booCopiar(const ILectorBaseDatos& p_Origen, jet::Database& p_Destino,
                                       bool p_booCopiaExacta, QString& p_strError) {
    try {
        jet::Transaction tx(p_Destino);
        p_Destino.execute(u"DELETE FROM [PRESENTADOR]"_s);
        CopiarTabla(p_Origen, p_Destino, u"PERSONAS"_s, {}, {});
        CopiarTabla(p_Origen, p_Destino, u"PRESENTADOR"_s, {}, {});
        CopiarTabla(p_Origen, p_Destino, u"RETENEDOR"_s,
                    {u"NIF"_s, u"NOM_CONTACTO"_s, u"TEL_CONTACTO"_s, u"TIPO_CONTACTO"_s, u"NIFREPRESENT6RK"_s,
                     u"NOMBREREPRESENT6RK"_s, u"TITULOREPRESENT6RK"_s},
                    {});
        p_Destino.execute(u"UPDATE [RETENEDOR] SET EJERCICIO = 2011, FECHA = NULL, HORA = NULL, ACCESO = NULL, "
                          "DESTINO = '-', TIPO = 'N'"_s);
        if (p_booCopiaExacta) {
            CopiarTabla(p_Origen, p_Destino, u"PERCEPTOR"_s, {}, {});
            // Only rows holding exactly 2010 are emptied; other accrual years stay as copied.
            p_Destino.execute(u"UPDATE [PERCEPTOR] SET EJ_DEVENGO = NULL WHERE EJ_DEVENGO = 2010"_s);
        } else {
            CopiarTabla(p_Origen, p_Destino, u"PERCEPTOR"_s,
                        {u"NIF_RET"_s, u"NIF"_s, u"COD_REP"_s, u"COD_PER"_s, u"PRO_COD_REP"_s, u"NIF_REP"_s,
                         u"PRO_DES_REP"_s},
                        {{u"MARCAGASTOS"_s, vb::Variant(u"N"_s)}});
        }
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        p_strError = e.description();
        return false;
    }
}

}  // namespace install
