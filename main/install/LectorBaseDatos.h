#pragma once
// Read-only access to the tables of another database, whatever engine wrote
// it: an SQLite file of this system, or a Jet file of the previous year's
// program (read through mdbtools). The previous-year recovery reads through
// this and maps the columns onto this year's tables by name.
//
// Values come as vb::Variant: Null for a missing value, texts as QString,
// whole numbers as qint32, other numbers as double, amounts (Jet currency)
// as vb::Currency, dates as QDateTime.
#include "vb/Error.h"
#include "vb/Variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace install {

class ILectorBaseDatos {
public:
    virtual ~ILectorBaseDatos() = default;
    // The file read, as the user named it: the failures name it.
    virtual QString ruta() const = 0;
    virtual QStringList tablas() const = 0;
    // The table's columns in their order; empty when there is no such table.
    // Raises vb::Error when the table is there but cannot be read.
    virtual QStringList columnas(const QString& p_strTabla) const = 0;
    // Calls p_Fila with each row's values, in the order of columnas(); stops
    // when p_Fila answers False. Raises vb::Error when the table cannot be
    // read (errTablaInexistente when there is no such table).
    virtual void recorrer(const QString& p_strTabla,
                          const std::function<bool(const std::vector<vb::Variant>&)>& p_Fila) const = 0;
};

// The reader for the file: Jet when the file says so, SQLite otherwise
// (held exclusively while the reader lives when p_booExclusivo). Raises
// vb::Error when the file cannot be opened read-only.
std::unique_ptr<ILectorBaseDatos> AbrirLectorBaseDatos(const QString& p_strRuta, bool p_booExclusivo = false);
// Writes every table of p_Origen, columns by name and values as read, into
// a new SQLite file p_strDestino (so that an SQL query can run on a Jet
// file's data). Raises vb::Error on failure.
void VolcarEnSQLite(const ILectorBaseDatos& p_Origen, const QString& p_strDestino);
// A Jet file of the former engine (by its header).
bool booEsFicheroJet(const QString& p_strRuta);
// The failure of a read of a table that the database p_strRuta does not
// hold (3078): it names the table and the file, which is then no database
// of this program, in the language last set (ui::setIdioma).
vb::Error errTablaInexistente(const QString& p_strRuta, const QString& p_strTabla);

}  // namespace install
