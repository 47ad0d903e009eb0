#pragma once
// Small pieces the return's data classes share: object groups, statements
// generated from a named SQL connection, and running them on the user
// database with values bound.
#include "Globales.h"
#include "clsConexionTabla.h"
#include "vb/Collection.h"
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace jet {
class Transaction;
}

namespace model {

// An object group: each business object under its kind's name.
vb::Collection Grupo(std::initializer_list<std::pair<QString, vb::CollectionRef>> p_Objetos);

enum class ClaseSQL { Insert, Update, Delete, Select };

using Sentencias = std::vector<storage::SentenciaSQL>;

// Appends the statements of a connection (one per table, in the
// connection's order) generated from an object group. False when the
// generator failed; it has shown its own box. The INSERT and UPDATE of one
// group, generated one after the other with the same p_Valores, read the
// group's values once (the group must not change in between).
bool booGenerarSQL(const Globales& g, ClaseSQL p_Clase, const QString& p_strConexion, const vb::Collection& p_Datos,
                   Sentencias& p_Sentencias, storage::ValoresConexion* p_Valores = nullptr);

// Runs one generated statement on the user database, with the storage
// interface's two message flags. True when it ran.
bool booEjecutar(const Globales& g, const storage::SentenciaSQL& p_Sentencia, bool p_booMensajeError,
                 bool p_booMensajeSiDuplicado);

// Runs an UPDATE of one stored row as booEjecutar does; a statement that
// matched no row fails too, in the storage interface's box, so that a save
// is never reported done when nothing was written.
bool booEjecutarFila(const Globales& g, const storage::SentenciaSQL& p_Sentencia, bool p_booMensajeError,
                     bool p_booMensajeSiDuplicado);

// True when the last statement run failed on a duplicate key.
bool booClaveDuplicada(const Globales& g);

// The user database; raises 91 when the storage interface has none open.
jet::Database& BaseDatosUsuario(const Globales& g);

// A typed property read through the object manager; the fallback when the
// manager cannot deliver it (it has shown why).
QString strPropiedad(const Globales& g, const QString& p_strObjeto, const QString& p_strPropiedad,
                     const vb::Collection& p_Objeto);
qint32 lngPropiedad(const Globales& g, const QString& p_strObjeto, const QString& p_strPropiedad,
                    const vb::Collection& p_Objeto);
vb::Currency curPropiedad(const Globales& g, const QString& p_strObjeto, const QString& p_strPropiedad,
                          const vb::Collection& p_Objeto);
// Assigns through the object manager; False when the value was refused
// (the manager has shown why).
bool Asignar(const Globales& g, const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Variant& p_valor,
             vb::Collection& p_Objeto);

}  // namespace model
