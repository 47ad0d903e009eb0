/*
 * Reads a two-column view of a rules table into memory and answers lookups by key without going
 * back to the database. Loading fills one hash with descriptions and, if the table has an ORDEN
 * column, a second one with its text. Keys are case-folded both when stored and when looked up, so
 * case never matters.
 */
#include "clsLstDescrip.h"

#include "vb/Trap.h"

namespace printmodule {

namespace {
// The longest table the print module reads as a description list; a larger
// one is a damaged rules database.
constexpr int kFilasMaximas = 100000;
}  // namespace

bool clsLstDescrip::booCargar_Descripciones(jet::Database& p_Dtb, const QString& p_strTabla,
                                            const QString& p_strClave) {
    vb::Trap t(QStringLiteral("Cargar Fichero Descripciones"));
    filas_.clear();
    ordenes_.clear();
    t.step([&] {
        jet::Recordset rs = p_Dtb.openRecordset(QStringLiteral("SELECT * FROM [") + p_strTabla + u']');
        const int clave = rs.fieldIndex(p_strClave);
        const int texto = rs.fieldIndex(QStringLiteral("TXT_CAS"));
        const int orden = rs.fieldIndex(QStringLiteral("ORDEN"));
        // ORDEN may be missing, but without the key or TXT_CAS the list is useless, so the load
        // fails.
        if (clave < 0 || texto < 0) throw vb::Error(3265, QStringLiteral("Elemento no encontrado en esta colección."));
        for (int n = 0; !rs.eof(); rs.moveNext()) {
            // Row 100000 is still accepted; row 100001 throws and ends the load.
            if (++n > kFilasMaximas) throw vb::Error(3000, QStringLiteral("Demasiadas filas en ") + p_strTabla);
            // When two rows have the same key after folding, the later one replaces the earlier.
            filas_.insert(rs.text(clave).toCaseFolded(), rs.text(texto));
            if (orden >= 0) ordenes_.insert(rs.text(clave).toCaseFolded(), rs.text(orden));
        }
    });
    if (t.failed()) {
        // A failure halfway leaves no partial list behind: lookups then find nothing.
        filas_.clear();
        ordenes_.clear();
    }
    return t.ok();
}

bool clsLstDescrip::booObtenerDescripcion(const QString& p_strClave, QString& p_strDescripcion) const {
    const auto it = filas_.constFind(p_strClave.toCaseFolded());
    p_strDescripcion = it == filas_.constEnd() ? QString() : *it;
    return it != filas_.constEnd();
}

bool clsLstDescrip::booObtenerOrdenLista(const QString& p_strClave, qint16& p_intOrden) const {
    p_intOrden = 0;
    const auto it = ordenes_.constFind(p_strClave.toCaseFolded());
    if (it == ordenes_.constEnd()) return false;
    bool ok = false;
    const int n = it->trimmed().toInt(&ok);
    // The range is tested before narrowing to qint16. " 12 " gives 12, while "40000" gives False
    // and 0 instead of a wrapped negative number.
    if (!ok || n < -32768 || n > 32767) return false;
    p_intOrden = qint16(n);
    return true;
}

bool clsLstDescrip::booListado(const QString& p_strClave) const {
    QString d;
    return booObtenerDescripcion(p_strClave, d) && !d.trimmed().isEmpty();
}

}  // namespace printmodule
