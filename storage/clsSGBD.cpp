/*
 * Runs queries, action statements and design checks on a database that the caller passes in, and
 * turns engine errors into a box and a False result. The list reads open a recordset through
 * booConsulta and copy it record by record with valoresRegistro, using column positions that
 * columnasDe looks up before the first record is copied. Most operations run their steps in a
 * vb::Trap named after the operation. booEjecutarSQL catches the error itself, because its number,
 * description and row count must stay in the object until the next action statement replaces them.
 */
#include "clsSGBD.h"

#include "LecturaFila.h"

#include "platform/Folders.h"
#include "platform/Regional.h"
#include "platform/Registro.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <optional>
#include <vector>

namespace storage {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

jet::Database& abierta(const std::shared_ptr<jet::Database>& db) {
    // Error 91 is raised inside the caller's trap or try, so a missing or closed database takes
    // the same path as an engine failure.
    if (!db || !db->isOpen()) throw vb::Error(91);
    return *db;
}

void caja(const QString& titulo, const QString& texto) {
    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, titulo);
}

// A bracketed name stands for the bare name.
QString sinCorchetes(const QString& nombre) {
    QString n = nombre.trimmed();
    // "[Clientes]" has 10 characters and gives the 8 from position 1, "Clientes". The size test
    // keeps a lone "[" as it is, and a name with a bracket at one end only is also left alone.
    if (n.size() >= 2 && n.startsWith(u'[') && n.endsWith(u']')) n = n.mid(1, n.size() - 2);
    return n;
}

// The named columns of the current record; `columnas`, when given, holds the
// column of each name, found once for all the records of a query.
bool valoresRegistro(const jet::Recordset& p_Rst, const vb::Collection& p_Campos, vb::Collection& p_Valores,
                     bool p_booIndexar, const std::vector<int>* columnas) {
    // Once set, the loop goes on without reading values, so the record still gets one entry per
    // name and positions stay aligned. With names A, X, B and no column X, the result is A's
    // value, "" and "", one box for X, and False.
    bool fallo = false;
    p_Valores.Clear();
    p_Valores.Reserve(p_Campos.Count());  // one value per column, made room for at once
    for (int i = 1; i <= p_Campos.Count(); ++i) {
        QString nombre;
        try {
            nombre = p_Campos.Text(i);
            QString valor;
            if (!fallo) {
                // Names count from 1 and positions from 0, so name 1 uses entry 0. The vector must
                // have been built from this same list of names, or the index would run past its
                // end.
                const int col = columnas ? (*columnas)[size_t(i - 1)] : p_Rst.fieldIndex(nombre);
                if (col < 0) throw vb::Error(3265, QStringLiteral("Elemento no encontrado en esta colección."));
                valor = strQuitarEspacios(strTextoValor(p_Rst, col));
            }
            p_Valores.Add(vb::Variant(valor), p_booIndexar ? nombre : QString());
        } catch (const vb::Error& e) {
            // This column and the later ones of the record stay empty texts.
            if (!fallo && p_Valores.Count() < i) {
                // The first Add may have failed because of the key, and then this one can fail for
                // the same reason. That second error is dropped, since the box below already
                // reports the column.
                try {
                    p_Valores.Add(vb::Variant(QString()), p_booIndexar ? nombre : QString());
                } catch (const vb::Error&) {
                }
            }
            fallo = true;
            // The name in the title is empty when reading the name itself was what failed.
            caja(QStringLiteral("booObtenerValores '") + nombre + u'\'', e.description());
        }
    }
    return !fallo;
}

// The column of each name asked for (-1 when the query has none), found once
// for all the records of a query: the names and the query's columns stay the
// same meanwhile. Null when a name cannot be read; each record then reports it.
std::optional<std::vector<int>> columnasDe(const jet::Recordset& rs, const vb::Collection& campos) {
    std::vector<int> columnas;
    columnas.reserve(size_t(campos.Count()));
    try {
        for (int i = 1; i <= campos.Count(); ++i) columnas.push_back(rs.fieldIndex(campos.Text(i)));
    } catch (const vb::Error&) {
        // Without positions the caller passes a null pointer, and valoresRegistro looks the names
        // up itself and shows the box for the unreadable one.
        return std::nullopt;
    }
    return columnas;
}

}  // namespace

QString strQuitarEspacios(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ') ++a;
    while (b > a && s[b - 1] == u' ') --b;
    // For "  ab " a ends at 2 and b at 4, which gives the two characters "ab". A text of spaces
    // alone ends with a equal to b and gives an empty text. Tabs and line breaks are kept, unlike
    // with QString::trimmed.
    return s.mid(a, b - a);
}

QString strTextoValor(const jet::Recordset& rs, int index0) {
    // Only a real number is written with the regional separator: the settings
    // are read for it alone (reading them costs more than the value).
    return rs.text(index0, +[] { return platform::Regional::current().decimalSeparator; });
}

// ---------------------------------------------------------------- names, SELECT

QString clsSGBD::strListaCampos(const vb::Collection& p_Lista) {
    QString texto;
    vb::Trap t(QStringLiteral("Lista Campos"));
    t.step([&] {
        for (int i = 1; i <= p_Lista.Count(); ++i) {
            // Names are written into the statement as text, since they cannot be bound like
            // values. A "]" inside one would close the bracket early and let the rest be read as
            // SQL, so a name that already comes in brackets is refused too.
            QString nombre = p_Lista.Text(i);
            if (nombre.contains(u']'))
                throw vb::Error(3000, QStringLiteral("Nombre de campo o tabla no válido: '%1'.").arg(nombre));
            if (!texto.isEmpty()) texto += u',';
            texto += u'[' + nombre + u']';
        }
    });
    // One bad name empties the whole result, although texto may already hold the names before it.
    // A shortened list would be a valid statement that reads the wrong columns.
    return t.failed() ? QString() : texto;
}

QString clsSGBD::strConstruirSELECT(const vb::Collection& p_Campos, const vb::Collection& p_Tablas,
                                    const QString& p_strWhere, const vb::Collection& p_CamposOrdenacion) {
    // Each list reports its own failure ("Lista Campos"); a failed list
    // leaves the statement without it, which the engine then refuses.
    QString columnas = strListaCampos(p_Campos);
    QString desde = QStringLiteral("FROM ") + strListaCampos(p_Tablas);
    QString donde = p_strWhere.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + p_strWhere;
    // Counting the names, not testing the finished text, keeps "ORDER BY" in the statement when
    // its list failed, so the engine refuses it instead of returning unordered rows.
    QString orden = p_CamposOrdenacion.Count() > 0 ? QStringLiteral("ORDER BY ") + strListaCampos(p_CamposOrdenacion)
                                                   : QString();
    // Columns A and B of T ordered by A, with no condition, give "SELECT DISTINCT [A],[B] FROM [T]
    // ORDER BY [A]". The empty condition leaves two spaces, which SQL ignores, and the trim
    // removes those left at the end when there is no order.
    return (QStringLiteral("SELECT DISTINCT ") + columnas + u' ' + desde + u' ' + donde + u' ' + orden).trimmed();
}

// ---------------------------------------------------------------- reads

bool clsSGBD::booConsulta(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strSQL,
                          jet::Recordset& p_Rst, const jet::Params& p_Parametros) {
    vb::Trap t(QStringLiteral("Consulta SQL"));
    // The recordset is assigned only after the open succeeded, so p_Rst keeps its former content
    // on failure.
    t.step([&] { p_Rst = abierta(p_Dtb).openRecordset(p_strSQL, p_Parametros); });
    return t.ok();
}

bool clsSGBD::booObtenerValores_Extendida(const jet::Recordset& p_Rst, const vb::Collection& p_Campos,
                                          vb::Collection& p_Valores, bool p_booIndexar) {
    // The null pointer means that each name is looked up for this one record. A loop over many
    // records passes positions found beforehand.
    return valoresRegistro(p_Rst, p_Campos, p_Valores, p_booIndexar, nullptr);
}

bool clsSGBD::booObtenerValores(const jet::Recordset& p_Rst, const vb::Collection& p_Campos,
                                vb::Collection& p_Valores, bool p_booIndexar) {
    return booObtenerValores_Extendida(p_Rst, p_Campos, p_Valores, p_booIndexar);
}

bool clsSGBD::booRecuperarDatos_Extendida(const std::shared_ptr<jet::Database>& p_Dtb, vb::Collection& p_Campos,
                                          vb::Collection& p_Tablas, const QString& p_strWhere,
                                          vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos,
                                          const QString& p_strSQL, bool p_booIndexar,
                                          const jet::Params& p_Parametros) {
    vb::Trap t(QStringLiteral("booRecuperarDatos"));
    t.step([&] { p_Datos.Clear(); });
    // A given statement wins over the lists. p_Campos still matters then, because it names the
    // columns to copy from each record.
    QString sql = p_strSQL.isEmpty() ? strConstruirSELECT(p_Campos, p_Tablas, p_strWhere, p_CamposOrdenacion)
                                     : p_strSQL;
    if (sql.isEmpty()) return false;
    jet::Recordset rs;
    // booConsulta has already shown its own box, so nothing is added here.
    if (!booConsulta(p_Dtb, sql, rs, p_Parametros)) return false;

    // Kept apart from the trap because valoresRegistro has shown its box by then. After a failed
    // record the loop still moves on through the others but delivers no more rows, and the result
    // is False.
    bool filaFallida = false;
    std::optional<std::vector<int>> columnas;
    // A flag of its own is needed because an empty columnas is also the answer for unreadable
    // names, and would otherwise repeat the search on the next record.
    bool columnasBuscadas = false;
    while (!rs.eof()) {
        t.step([&] {
            // An empty list is filled at the first record, so a result without rows leaves it
            // empty. The names stay in the caller's collection, and a later read with the same
            // collection will look for them.
            if (p_Campos.isEmpty()) {
                p_Campos.Reserve(rs.fieldCount());
                for (int i = 0; i < rs.fieldCount(); ++i) p_Campos.Add(vb::Variant(rs.fieldName(i)));
            }
        });
        if (!filaFallida && t.ok()) {
            if (!columnasBuscadas) {
                columnas = columnasDe(rs, p_Campos);
                columnasBuscadas = true;
            }
            auto fila = vb::Collection::create();
            if (valoresRegistro(rs, p_Campos, *fila, p_booIndexar, columnas ? &*columnas : nullptr))
                t.step([&] { p_Datos.Add(vb::Variant(fila)); });
            else
                filaFallida = true;
        }
        // A record that cannot be reached ends the read.
        if (!t.step([&] { rs.moveNext(); })) break;
    }
    t.step([&] { rs.close(); });
    return t.ok() && !filaFallida;
}

// Copies the values of the first record and counts the records it reaches: three rows give the
// first row's values and 3. No rows is a success, with p_Fila empty and a count of 0.
bool booRecuperarPrimeraFila(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strSQL,
                             const jet::Params& p_Parametros, vb::Collection& p_Fila, int& p_lngFilas) {
    vb::Trap t(QStringLiteral("booRecuperarDatos"));
    p_Fila.Clear();
    p_lngFilas = 0;
    if (p_strSQL.isEmpty()) return false;
    jet::Recordset rs;
    // A temporary object is enough, since booConsulta uses none of the members that hold the last
    // failure.
    if (!clsSGBD().booConsulta(p_Dtb, p_strSQL, rs, p_Parametros)) return false;
    while (!rs.eof()) {
        if (++p_lngFilas == 1) {
            // Each column's value under its own name, as a read that is given
            // no names takes them: the query's names, each found by name.
            const int n = rs.fieldCount();
            p_Fila.Reserve(n);
            for (int i = 0; i < n; ++i) {
                const int col = rs.firstIndexOfName(i);
                p_Fila.Add(vb::Variant(strQuitarEspacios(strTextoValor(rs, col))));
            }
        }
        // A record that cannot be reached ends the read.
        if (!t.step([&] { rs.moveNext(); })) break;
    }
    t.step([&] { rs.close(); });
    return t.ok();
}

bool clsSGBD::booRecuperarDatos(const std::shared_ptr<jet::Database>& p_Dtb, vb::Collection& p_Campos,
                                vb::Collection& p_Tablas, const QString& p_strWhere,
                                vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos,
                                const QString& p_strSQL, const jet::Params& p_Parametros) {
    return booRecuperarDatos_Extendida(p_Dtb, p_Campos, p_Tablas, p_strWhere, p_CamposOrdenacion, p_Datos,
                                       p_strSQL, false, p_Parametros);
}

bool clsSGBD::booObtenerDatosQuery(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strNombreQuery,
                                   const vb::Collection& p_colParametros, vb::Collection& p_colResultado) {
    vb::Trap t(QStringLiteral("booObtenerDatosQuery"));
    jet::Recordset rs;
    t.step([&] {
        jet::Database& db = abierta(p_Dtb);
        // Brackets are removed because the lookups below use the bare name and the SELECT adds
        // them again.
        QString nombre = sinCorchetes(p_strNombreQuery);
        QString sql = db.namedStatement(nombre);
        if (sql.isEmpty()) {
            if (!db.viewNames().contains(nombre, Qt::CaseInsensitive))
                throw vb::Error(3265, QStringLiteral("Elemento no encontrado en esta colección."));
            sql = QStringLiteral("SELECT * FROM [") + nombre + u']';
        }
        // The result is emptied only once the query is known to exist, so an unknown name leaves
        // the caller's rows untouched.
        p_colResultado.Clear();
        jet::NamedParams parametros;
        for (int i = 1; i <= p_colParametros.Count(); ++i) {
            vb::CollectionRef item = p_colParametros.Sub(i);
            // An item that is not itself a collection cannot hold PARAMETRO and VALOR, so it stops
            // the query before it is opened.
            if (!item) throw vb::Error(424);
            parametros.emplace_back(item->Text(QStringLiteral("PARAMETRO")), item->Item(QStringLiteral("VALOR")));
        }
        rs = db.openRecordset(sql, parametros);
        // The loop is part of one step, so an error on any record ends the read, and the rows
        // added before it stay in p_colResultado.
        while (!rs.eof()) {
            auto fila = vb::Collection::create();
            for (int c = 0; c < rs.fieldCount(); ++c) fila->Add(vb::Variant(strTextoValor(rs, c)), rs.fieldName(c));
            p_colResultado.Add(vb::Variant(fila));
            rs.moveNext();
        }
    });
    t.step([&] { rs.close(); });
    return t.ok();
}

// ---------------------------------------------------------------- open, execute

bool clsSGBD::booAbrirBaseDatos(std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strNombre,
                                bool p_booExclusiva, bool p_booSoloLectura, bool p_booSinMensajes) {
    for (;;) {
        try {
            // A database opened for writing is the file of exactly this name.
            p_Dtb = jet::Database::open(p_booSoloLectura ? platform::nativePath(p_strNombre)
                                                         : platform::nativeTargetPath(p_strNombre),
                                        p_booExclusiva, p_booSoloLectura);
            return true;
        } catch (const vb::Error& e) {
            // The silent mode gives up at the first failure and does not pass the reason on.
            // Otherwise the loop repeats the open for as long as the user answers Retry.
            if (p_booSinMensajes) return false;
            ui::Answer a = ui::msgBox(e.description(), ui::Icon::Warning, ui::Buttons::RetryCancel,
                                      QStringLiteral("Base de Datos"));
            if (a != ui::Answer::Retry) return false;
        }
    }
}

bool clsSGBD::booEjecutarSQL(const QString& p_strSQL, bool p_booMensajeError, bool p_booMensajeSiDuplicado,
                             const std::shared_ptr<jet::Database>& p_Dtb, const jet::Params& p_Parametros,
                             const QString& p_strSQLMensaje) {
    // The last result is cleared before the attempt, so booClaveDuplicada and the row count speak
    // of this call even when it fails. After a failure the count stays 0.
    lngUltimoError_ = 0;
    strUltimoError_.clear();
    strDescripcionUltimoError_.clear();
    lngFilasAfectadas_ = 0;
    try {
        lngFilasAfectadas_ = abierta(p_Dtb).execute(p_strSQL, p_Parametros);
        return true;
    } catch (const vb::Error& e) {
        lngUltimoError_ = qint32(e.number());
        strUltimoError_ = QStringLiteral("Error ") + QString::number(e.number());
        strDescripcionUltimoError_ = e.description();
        // The statement is for support, in the log; the user reads the cause.
        platform::Registrar(strUltimoError_ + QStringLiteral(": ") + e.description() + QStringLiteral(" | ") +
                            (p_strSQLMensaje.isEmpty() ? p_strSQL : p_strSQLMensaje));
        // A duplicate key is logged but shown only when the caller asks for it. With the flag off,
        // the caller gets False and can tell the case apart through booClaveDuplicada.
        if (p_booMensajeError && (p_booMensajeSiDuplicado || e.number() != vb::errDbDuplicateKey))
            caja(QStringLiteral("Error de grabación en Base de Datos "), strUltimoError_ + kCrLf + kCrLf + e.description());
        return false;
    }
}

// ---------------------------------------------------------------- design check

bool clsSGBD::booComprobarTabla(const std::shared_ptr<jet::Database>& p_Dtb, const vb::Collection& p_Tabla) {
    const QString titulo = QStringLiteral("Comprobación del diseño de la Base de Datos");
    QString nombre;
    vb::CollectionRef campos;
    QString tipo = QStringLiteral("Tabla");
    QStringList existentes;
    try {
        nombre = p_Tabla.Text(QStringLiteral("TABLA"));
        campos = p_Tabla.Sub(QStringLiteral("CAMPOS"));
        jet::Database& db = abierta(p_Dtb);
        QString bare = sinCorchetes(nombre);
        // The name is tried as a table, then as a view, then as a stored statement, whose columns
        // come from its SQL. The last two are both called "consulta" in the field message.
        if (db.tableNames().contains(bare, Qt::CaseInsensitive)) {
            existentes = db.fieldNames(bare);
        } else if (db.viewNames().contains(bare, Qt::CaseInsensitive)) {
            tipo = QStringLiteral("consulta");
            existentes = db.fieldNames(bare);
        } else {
            QString sql = db.namedStatement(bare);
            if (sql.isEmpty()) throw vb::Error(3265);
            tipo = QStringLiteral("consulta");
            existentes = db.columnNames(sql);
        }
    } catch (const vb::Error&) {
        // Any error above ends here, so a closed database or an unreadable item gives this same
        // box.
        caja(titulo, QStringLiteral("No existe la tabla ni la consulta '") + nombre + QStringLiteral("' en la base de datos."));
        return false;
    }
    // A null or empty list checks just that the table or query exists. Each name is removed before
    // it is looked up, so the loop always ends and the failing name is gone from the list as well.
    while (campos && campos->Count() > 0) {
        QString campo;
        bool existe = false;
        try {
            campo = campos->Text(1);
            campos->Remove(1);
            existe = existentes.contains(sinCorchetes(campo), Qt::CaseInsensitive);
        } catch (const vb::Error&) {
            existe = false;
        }
        if (!existe) {
            caja(titulo, QStringLiteral("No existe el campo '") + campo + QStringLiteral("' en la ") + tipo +
                             QStringLiteral(" '") + nombre + QStringLiteral("' de la base de datos."));
            return false;
        }
    }
    return true;
}

bool clsSGBD::booValidarDiseno(const std::shared_ptr<jet::Database>& p_Dtb, vb::Collection& p_Diseño) {
    vb::Trap t(QStringLiteral("Validación del diseño de la base de datos"));
    bool completo = true;
    t.step([&] {
        while (p_Diseño.Count() > 0) {
            vb::CollectionRef tabla = p_Diseño.Sub(1);
            // Removed before the check, so a table that fails is no longer in the description
            // while those after it remain.
            p_Diseño.Remove(1);
            if (!tabla) throw vb::Error(424);
            if (!booComprobarTabla(p_Dtb, *tabla)) {
                // A flag is used instead of an error because booComprobarTabla has already shown
                // its box, and raising one would make the trap report the same failure again.
                completo = false;
                return;
            }
        }
    });
    return t.ok() && completo;
}

}  // namespace storage
