/*
 * Gives one row-by-row view of a database whichever engine wrote it. AbrirLectorBaseDatos looks at
 * the file header and returns the Jet or the SQLite reader; callers then ask for columnas and
 * receive the rows through recorrer in that same order. VolcarEnSQLite is built on that interface
 * alone, so it can dump either kind of file.
 */
#include "install/LectorBaseDatos.h"

#include "install/LectorJet.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "ui/Idioma.h"
#include "vb/Error.h"

#include <QFile>

namespace install {

namespace {

// This system's own databases.
class LectorSQLite : public ILectorBaseDatos {
public:
    LectorSQLite(const QString& ruta, bool exclusivo)
        : ruta_(ruta), db_(jet::Database::open(platform::nativePath(ruta), exclusivo, true)) {}
    QString ruta() const override { return ruta_; }
    QStringList tablas() const override { return db_->tableNames(); }
    // An unknown table yields an empty list, which recorrer turns into an error and VolcarEnSQLite
    // into a skipped table.
    QStringList columnas(const QString& t) const override { return db_->hasTable(t) ? db_->fieldNames(t) : QStringList(); }
    void recorrer(const QString& t, const std::function<bool(const std::vector<vb::Variant>&)>& f) const override {
        const QStringList cols = columnas(t);
        if (cols.isEmpty()) throw errTablaInexistente(ruta_, t);
        // The table name comes from this list of the file's own tables, bracketed.
        auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM [") + t + u']');
        // One vector is refilled for each row, so a callback must copy whatever it wants to keep.
        std::vector<vb::Variant> fila(size_t(cols.size()));
        while (!rs.eof()) {
            for (int i = 0; i < cols.size(); ++i) fila[size_t(i)] = rs.value(i);
            if (!f(fila)) break;
            rs.moveNext();
        }
    }

private:
    QString ruta_;
    std::shared_ptr<jet::Database> db_;
};

}  // namespace

void VolcarEnSQLite(const ILectorBaseDatos& p_Origen, const QString& p_strDestino) {
    auto db = jet::Database::create(p_strDestino);
    // One transaction spans all tables: an error before the commit keeps none of the rows.
    jet::Transaction tx(*db);
    for (const QString& tabla : p_Origen.tablas()) {
        const QStringList cols = p_Origen.columnas(tabla);
        // A CREATE TABLE without columns is not valid SQL.
        if (cols.isEmpty()) continue;
        // Names come from the file's own catalogue; quotes inside them are doubled.
        auto nombre = [](QString n) { return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
        QStringList definicion, marcas;
        for (const QString& c : cols) {
            // Columns are declared by name only; without a type SQLite applies no conversion and
            // stores values as they are bound.
            definicion << nombre(c);
            marcas << QStringLiteral("?");
        }
        db->executeScript(QStringLiteral("CREATE TABLE ") + nombre(tabla) + u'(' + definicion.join(u',') + u')');
        const QString sql = QStringLiteral("INSERT INTO ") + nombre(tabla) + QStringLiteral(" VALUES (") +
                            marcas.join(u',') + u')';
        p_Origen.recorrer(tabla, [&](const std::vector<vb::Variant>& fila) {
            db->execute(sql, jet::Params(fila.begin(), fila.end()));
            return true;
        });
    }
    tx.commit();
}

// The signature is the 15 bytes from offset 4. A shorter file fails the comparison, and one that
// cannot be opened also answers False, so AbrirLectorBaseDatos passes it to the SQLite reader.
bool booEsFicheroJet(const QString& p_strRuta) {
    QFile f(platform::nativePath(p_strRuta));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray cabecera = f.read(32);
    return cabecera.mid(4, 15) == QByteArrayLiteral("Standard Jet DB");
}

std::unique_ptr<ILectorBaseDatos> AbrirLectorBaseDatos(const QString& p_strRuta, bool p_booExclusivo) {
    // The exclusive request has no effect on a Jet file.
    if (booEsFicheroJet(p_strRuta)) return std::make_unique<LectorJet>(p_strRuta);
    return std::make_unique<LectorSQLite>(p_strRuta, p_booExclusivo);
}

vb::Error errTablaInexistente(const QString& p_strRuta, const QString& p_strTabla) {
    // Both arguments go into one arg() call, so a "%2" within the path is not taken for a
    // placeholder.
    return vb::Error(3078, ui::strTexto(QStringLiteral("La base de datos «%1» no tiene la tabla %2: no es una base de "
                                                       "datos de este programa."),
                                        QStringLiteral("«%1» datu-baseak ez dauka %2 taula: ez da programa honen "
                                                       "datu-base bat."))
                               .arg(platform::nativePath(p_strRuta), p_strTabla));
}

}  // namespace install
