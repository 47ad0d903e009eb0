/*
 * Runs a query with bound values and turns its recordset into a collection of rows, with run-time
 * errors trapped.
 */
#include "Consulta.h"

#include "vb/Trap.h"

namespace messages {

bool booConsultarFilas(jet::Database& db, const QString& sql, const jet::Params& params,
                       vb::Collection& filas) {
    vb::Trap trap(QStringLiteral("Consulta Base Datos"));
    // Rows are added as they are read, so after a failure midway filas may hold the first rows
    // beside the False result.
    filas.Clear();
    trap.step([&] {
        jet::Recordset rs = db.openRecordset(sql, params);
        QStringList nombres;
        for (int i = 0; i < rs.fieldCount(); ++i) nombres << rs.fieldName(i).trimmed().toUpper();
        for (; !rs.eof(); rs.moveNext()) {
            auto fila = vb::Collection::create();
            for (int i = 0; i < nombres.size(); ++i) fila->Add(rs.text(i), nombres[i]);
            filas.Add(fila);
        }
        rs.close();
    });
    return trap.ok();
}

}  // namespace messages
