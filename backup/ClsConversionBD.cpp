/*
 * Moves registered tables' rows from one database file to another, choosing the route by the two
 * version numbers. Equal versions need no table work: the origin file replaces the destination.
 * Otherwise an optional converter runs first, and unless it did the whole job the tables are
 * checked, a temporary copy of the destination is emptied and filled, and that copy replaces the
 * destination. Tables must be registered before the transfer, since the check and both copy loops
 * read the same collection. A trap in each method holds the failure state that decides whether the
 * next step runs.
 */
#include "ClsConversionBD.h"

#include "Comun.h"
#include "ZNG_FIC.h"
#include "clsFicTemporal.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QHash>
#include <sqlite3.h>

namespace backup {

namespace {

const QString kTabla = QStringLiteral("TABLA");
const QString kDatos = QStringLiteral("DATOS");

// A title left out and an empty title differ: the first reaches the box as no value, the second as
// a given, empty one. The parameter checks of booTranspasarDatos pass the empty one on purpose of
// that difference.
void aviso(const QString& texto, std::optional<QString> titulo = std::nullopt,
           ui::Icon icono = ui::Icon::Information) {
    ui::msgBox(texto, icono, ui::Buttons::Ok, std::move(titulo), strTituloLibreria());
}

// A name for the SQL text: a single quote doubled, as the engine reads it.
QString literal(const QString& texto) {
    // Works on a copy because replace changes the string in place. A path such as /datos/O'Hara.db
    // becomes /datos/O''Hara.db; left single, the quote would end the SQL literal early.
    QString t = texto;
    return t.replace(u'\'', QStringLiteral("''"));
}

}  // namespace

ClsConversionBD::ClsConversionBD() : colTablas_(vb::Collection::create()) {}

// The normalized name is also the collection key, which is how duplicates are caught: "clientes "
// and "CLIENTES" both become CLIENTES, and the second Add fails. booTransferirTodas is reset
// before the Add, so even a refused registration clears it; a caller who wants it True sets it
// after the last registration.
bool ClsConversionBD::booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos) {
    vb::Trap trap(QStringLiteral("booAgregarTabla"), strTituloLibreria());
    const QString nombre = p_strTabla.toUpper().trimmed();
    booTransferirTodas = false;
    trap.step([&] {
        auto item = vb::Collection::create();
        item->Add(nombre, kTabla);
        item->Add(p_booTraspasarDatos, kDatos);
        colTablas_->Add(item, nombre);
    });
    if (trap.failed()) {
        aviso(QStringLiteral("Nombre de Tabla repetido '") + nombre + QStringLiteral("'."), std::nullopt,
              ui::Icon::None);
        return false;
    }
    return true;
}

qint32 ClsConversionBD::lngVersionBD(const QString& p_strBD) {
    const QString titulo = QStringLiteral("Nueva Versión");
    if (!ZNG_FIC::booExisteFichero(p_strBD)) {
        aviso(QStringLiteral("No se encuentra la base de datos cuya versión desea consultar.\r\n\r\n"
                             "Base de datos: ") + p_strBD,
              titulo);
        return 0;
    }
    vb::Trap trap(titulo, strTituloLibreria());
    qint32 version = 0;
    trap.step([&] {
        auto db = jet::Database::open(platform::nativePath(p_strBD), false, true);
        jet::Recordset rs = db->openRecordset(QStringLiteral("SELECT MAX(NUMERO) FROM T_VERSION"));
        // MAX over an empty table still gives one row, holding Null, so testing for the end of the
        // rows is not enough. The error ends the step and the answer becomes 0.
        if (rs.eof() || rs.isNull(0))
            throw vb::Error(94, QStringLiteral("Uso no válido de Null"));
        const vb::Variant v = rs.value(0);
        version = v.toLong();
        rs.close();
        db->close();
    });
    // Asks the trap and not the variable: if closing fails after the number was read, the answer
    // is still 0.
    return trap.ok() ? version : 0;
}

// The paths are copied into locals because the converter may rewrite them; the caller's strings
// stay as they were. Both parameters are checked before leaving, so two empty paths give two
// boxes.
bool ClsConversionBD::booTranspasarDatos(const QString& p_strBD_Origen, const QString& p_strBD_Destino) {
    vb::Trap trap(QStringLiteral("Transpasar Datos"), strTituloLibreria());
    QString origen = p_strBD_Origen;
    QString destino = p_strBD_Destino;
    QString salida;
    bool completo = false;

    if (origen.trimmed().isEmpty()) {
        aviso(QStringLiteral("Debe establecer el parametro 'strBD_Origen'."), QString());
        trap.markFailed();
    }
    if (destino.trimmed().isEmpty()) {
        aviso(QStringLiteral("Debe establecer el parametro 'strBD_Destino'."), QString());
        trap.markFailed();
    }

    if (trap.ok()) {
        const qint32 vOrigen = lngVersionBD(origen);
        const qint32 vDestino = lngVersionBD(destino);
        // A version that cannot be read names no database of this program:
        // nothing is copied over the destination then.
        if (vOrigen == 0 || vDestino == 0) {
            trap.markFailed();
        } else if (vOrigen == vDestino) {
            // Same design on both sides, so the whole file goes across and the registrations are
            // not consulted, not even for tables marked as not carried. completo is set after a
            // failure too, but the trap then already blocks the later stages.
            if (!ZNG_FIC::booReemplazarFichero(origen, destino)) trap.markFailed();
            completo = true;
        }
    }

    // Reached only with differing versions. A True answer with no output file means the converter
    // did everything; with an output file, that file becomes the origin of the standard route. A
    // False or empty answer without the failure flag falls through to the standard route, using
    // whatever paths the converter left.
    if (trap.ok() && !completo && objConversorPersonalizado) {
        bool fallo = false;
        std::optional<bool> r;
        trap.step([&] { r = objConversorPersonalizado->booTraspasarDatos(*this, origen, destino, salida, fallo); });
        if (fallo) trap.markFailed();
        if (r.value_or(false)) {
            if (salida.isEmpty())
                completo = true;
            else
                origen = salida;
        }
    }

    // The order protects the destination: check it, copy it to a temporary file, fill the copy,
    // and only then replace. Each step needs the trap still clean, so a failure in copying rows
    // never reaches the replacement.
    if (trap.ok() && !completo) {
        QString temporal;
        if (!booComprobarTablas(destino)) trap.markFailed();
        if (trap.ok()) {
            temporal = general::clsFicTemporal().strCrear();
            if (temporal.isEmpty()) trap.fail(vb::Error::standardDescription(vb::errPathFileAccess));
        }
        if (trap.ok() && !ZNG_FIC::booCopiarFichero(destino, temporal)) trap.markFailed();
        if (trap.ok() && !booCopiarRegistrosTablas(origen, temporal)) trap.markFailed();
        if (trap.ok() && !ZNG_FIC::booReemplazarFichero(temporal, destino)) trap.markFailed();
        // Runs after success and failure alike, whenever a temporary name was obtained.
        if (!temporal.isEmpty()) BorrarFichero(temporal);
    }

    // The converter's output is removed at the very end because the standard route may have been
    // reading it as its origin. It goes even if the transfer failed.
    if (!salida.isEmpty()) ZNG_FIC::booBorrarFichero(salida);
    return trap.ok();
}

// Two tests together show that both sets of tables match. The loop stops at a destination table
// that nobody registered; the count then finds registered tables that the destination lacks. With
// 5 registered and 4 present, all known, the loop passes and 4 against 5 fails.
bool ClsConversionBD::booComprobarTablas(const QString& p_strBD) {
    vb::Trap trap(QStringLiteral("booComprobarTablas"), strTituloLibreria());
    if (!ZNG_FIC::booExisteFichero(p_strBD)) {
        aviso(QStringLiteral("No se encuentra el archivo '") + p_strBD + QStringLiteral("'."));
        return false;
    }
    qint32 cuenta = 0;
    trap.step([&] {
        auto db = jet::Database::open(platform::nativeTargetPath(p_strBD), false, false);
        if (!booTransferirTodas) {
            for (const QString& t : db->tableNames()) {
                const QString nombre = t.toUpper().trimmed();
                // The engine's own tables are not the program's.
                if (nombre.startsWith(QStringLiteral("MSYS")) || nombre.startsWith(QStringLiteral("SQLITE_")))
                    continue;
                ++cuenta;
                if (!booTablaRegistrada(nombre)) {
                    aviso(QStringLiteral("No se encuentra la tabla '") + nombre + QStringLiteral("'."));
                    trap.markFailed();
                    break;
                }
            }
        }
        db->close();
    });
    // After an unknown table the loop broke off early and the count is partial, so this comparison
    // is made only while the trap is clean.
    if (!booTransferirTodas && trap.ok() && cuenta != colTablas_->Count()) {
        aviso(QStringLiteral("El número de tablas de la BD ") + QString::number(cuenta) +
              QStringLiteral(" es diferente al de tablas consignadas ") + QString::number(colTablas_->Count()) +
              QStringLiteral("."));
        trap.markFailed();
    }
    return trap.ok();
}

bool ClsConversionBD::booCopiarRegistrosTablas(const QString& p_strOrigen, const QString& p_strDestino) {
    vb::Trap trap(QStringLiteral("Copia Registro de Tablas"), strTituloLibreria());
    if (p_strDestino.isEmpty()) return false;

    // Both phases run on the destination, a private copy that replaces the
    // real destination only when everything went in. Emptying goes with the
    // reference checks off (every carried table is emptied, in any order);
    // the rows then go in with them on, in registration order.
    std::shared_ptr<jet::Database> destino;
    trap.step([&] { destino = jet::Database::open(platform::nativeTargetPath(p_strDestino), false, false); });
    if (trap.ok()) {
        // The copy is private until it is copied whole over the destination:
        // its writes need not reach the disk one by one.
        sqlite3_exec(destino->handle(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        // SQLite ignores this setting inside an open transaction, so it has to be changed outside
        // one, before the deletes begin.
        sqlite3_exec(destino->handle(), "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
        trap.step([&] {
            for (const auto& e : colTablas_->entries()) {
                const auto item = e.value.asCollection();
                // Must skip the same tables as the insert loop below: a table emptied here but not
                // refilled there would lose the destination's rows.
                if (!item->Item(kDatos).toBool()) continue;
                destino->execute(QStringLiteral("DELETE * FROM [") + item->Text(kTabla) + QStringLiteral("]"));
            }
        });
        // Outside the step, so the checks come back on even if a delete failed.
        sqlite3_exec(destino->handle(), "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    }
    if (trap.ok()) {
        // The origin is read, never written: it is attached to the
        // destination's connection for each statement. A registered table
        // that the origin (an older design) lacks has no rows to carry.
        QStringList tablasOrigen;
        // Table and column names are gathered in one pass and the origin is closed again before
        // the inserts attach it. Keys are upper-cased to match the registered names.
        QHash<QString, QStringList> camposOrigen;
        trap.step([&] {
            auto origen = jet::Database::open(platform::nativePath(p_strOrigen), false, true);
            for (const QString& t : origen->tableNames()) {
                tablasOrigen << t.toUpper();
                camposOrigen.insert(t.toUpper(), origen->fieldNames(t));
            }
            origen->close();
        });
        const QString ruta = literal(platform::nativePath(ZNG_FIC::strRutaCorta(p_strOrigen)));
        if (trap.ok()) trap.step([&] {
            for (const auto& e : colTablas_->entries()) {
                const auto item = e.value.asCollection();
                if (!item->Item(kDatos).toBool()) continue;
                const QString tabla = item->Text(kTabla);
                if (!tablasOrigen.contains(tabla)) continue;
                // A column of the origin that the destination lacks refuses
                // the table, as the engine refuses an append by name: its
                // values are never dropped on the way.
                const QStringList camposDestino = destino->fieldNames(tabla);
                // The comparison goes one way: a column that only the destination has does not
                // stop the table. Case is ignored, so Nombre and NOMBRE count as the same column.
                for (const QString& campo : camposOrigen.value(tabla))
                    if (!camposDestino.contains(campo, Qt::CaseInsensitive))
                        throw vb::Error(3127, QStringLiteral("La instrucción INSERT INTO contiene el siguiente nombre "
                                                             "de campo desconocido: '%1'. Asegúrese de que ha escrito "
                                                             "el nombre correctamente e inténtelo de nuevo.")
                                                  .arg(campo));
                destino->execute(QStringLiteral("INSERT INTO [") + tabla + QStringLiteral("] SELECT * FROM [") + tabla +
                                 QStringLiteral("]IN '") + ruta + QStringLiteral("'"));
            }
        });
    }
    // Closed on failure too, and before the caller copies this file over the destination or
    // deletes it.
    if (destino) destino->close();
    return trap.ok();
}

void ClsConversionBD::BorrarFichero(const QString& p_strFichero) { ZNG_FIC::booBorrarFichero(p_strFichero); }

// Normalizes exactly as booAgregarTabla does; otherwise a registered table could be missed by its
// key.
bool ClsConversionBD::booTablaRegistrada(const QString& p_strTabla) {
    return colTablas_->Contains(p_strTabla.toUpper().trimmed());
}

}  // namespace backup
