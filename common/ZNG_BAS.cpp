/*
 * Runs SQL queries and copies their rows into keyed collections, and checks whether tables, stored
 * queries or records exist. The booConsultaDAO overloads and booDAO_ExisteRegistro go straight to
 * consulta, which empties the target, opens the recordset and builds one collection per row;
 * colConsultaDAO reaches it through booConsultaDAO and supplies the collection itself. Errors
 * raised while reading are caught by a vb::Trap and come back as False or a null collection,
 * whereas the table and query lookups swallow theirs without a box. No state is kept between
 * calls.
 */
#include "ZNG_BAS.h"

#include "ZNG_COL.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "platform/Regional.h"
#include "ui/Idioma.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QRegularExpression>

namespace ZNG_BAS {

using ZNG_STR::Trim;

namespace {

const QString kTituloConsulta = QStringLiteral("Consulta Base Datos");

// Whole names are compared without regard to case, so "clientes" finds "CLIENTES"; nothing is
// trimmed, so a stray space makes a name different.
bool containsName(const QStringList& names, const QString& name) {
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The query routine, with values bound to the statement's parameters.
bool consulta(jet::Database* db, vb::Collection* col, const QString& strSQL, const jet::Params& params,
              qint32 lngMaxRegistros, const QString& strCamposClave, bool booNombreValor,
              bool booClaveK) {
    vb::Trap trap(kTituloConsulta);
    QStringList campos;
    {
        vb::Collection partes;
        ZNG_STR::DescomponerCadena(strCamposClave, QStringLiteral(","), partes, 0, true, false);
        // Empty parts are dropped, so an empty strCamposClave leaves campos empty and the key is
        // then decided by booClaveK.
        for (const auto& e : partes.entries())
            if (!e.value.toStr().isEmpty()) campos.append(e.value.toStr());
    }
    // Emptied before the query is tried, so a failed call cannot leave rows of an earlier one
    // behind. Rows are then added as they are read, so a failure halfway leaves the ones already
    // added in col, with False as the result.
    if (col) ZNG_COL::VaciarColeccion(*col);
    trap.step([&] {
        // A null database is raised inside the step, so it is reported in the same way as a
        // failing query.
        if (!db) throw vb::Error(91);
        jet::Recordset rs = db->openRecordset(strSQL, params);
        const QChar decimal = platform::Regional::current().decimalSeparator;
        QStringList nombres;
        // These normalised names serve both as the keys of each row and as the NOMBRE values, and
        // their positions match the field indexes used to read the texts.
        for (int i = 0; i < rs.fieldCount(); ++i) nombres.append(Trim(rs.fieldName(i)).toUpper());
        qint32 fila = 0;
        while (!rs.eof()) {
            ++fila;
            auto row = vb::Collection::create();
            for (int i = 0; i < nombres.size(); ++i) {
                const QString texto = rs.text(i, decimal);
                // With booNombreValor a field is stored as a small collection of its own, holding
                // NOMBRE and VALOR, instead of as plain text; code that reads the rows must know
                // which form was asked for.
                if (booNombreValor) {
                    auto par = vb::Collection::create();
                    par->Add(vb::Variant(nombres.at(i)), QStringLiteral("NOMBRE"));
                    par->Add(vb::Variant(texto), QStringLiteral("VALOR"));
                    row->Add(vb::Variant(par), nombres.at(i));
                } else {
                    row->Add(vb::Variant(texto), nombres.at(i));
                }
            }
            QString clave;
            if (!campos.isEmpty()) {
                for (const QString& campo : campos) {
                    // The "_" goes in only once the key has some text: values "12" and "ab" give
                    // "12_AB", but an empty first value followed by "ab" gives just "AB". An empty
                    // value further on still keeps its "_", so "a", "" and "b" give "A__B".
                    if (!clave.isEmpty()) clave += u'_';
                    clave += Trim(row->Item(campo).toStr()).toUpper();
                }
            } else if (booClaveK) {
                // Used only when no key fields were given, since those take precedence. The count
                // starts at 1, so the first row is "K_1".
                clave = QStringLiteral("K_") + QString::number(fila);
            }
            // Tested only when there is a row to add: a query without rows succeeds even with an
            // unset collection.
            if (!col) throw vb::Error(91);
            col->Add(vb::Variant(row), clave);
            // The test comes after the addition, so a limit of 2 stores two rows and stops before
            // moving to a third. Zero or a negative limit reads to the end.
            if (lngMaxRegistros > 0 && fila == lngMaxRegistros) break;
            rs.moveNext();
        }
        rs.close();
    });
    return trap.ok();
}

// An SQL literal as a value to bind: a quoted text ('' or "" inside for one
// quote) or a number. Nothing else is accepted.
bool literal(const QString& text, vb::Variant& out) {
    const QString t = text.trimmed();
    // The minimum of two characters keeps a single quote mark from counting as both the opening
    // and the closing one.
    if (t.size() >= 2 && (t.front() == u'\'' || t.front() == u'"') && t.back() == t.front()) {
        const QChar q = t.front();
        const QString inner = t.mid(1, t.size() - 2);
        QString value;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner.at(i) == q) {
                // A doubled quote becomes one and the second is skipped: 'D''Or' gives D'Or. The
                // other kind of quote is ordinary text, so "D'Or" in double quotes needs no
                // doubling.
                if (i + 1 < inner.size() && inner.at(i + 1) == q) {
                    value += q;
                    ++i;
                    continue;
                }
                return false;  // a lone quote would end the literal early
            }
            value += inner.at(i);
        }
        out = vb::Variant(value);
        return true;
    }
    // Digits are required on both sides of the point, and the point is fixed whatever the regional
    // settings: "-2.50" passes, while ".5", "2,50" and "1e3" are refused.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    if (!number.match(t).hasMatch()) return false;
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    // Whole numbers that fit 32 bits are bound as qint32. Others become a double: "2.50" because
    // toLongLong rejects it, "3000000000" because it exceeds 2147483647.
    if (ok && whole >= std::numeric_limits<qint32>::min() && whole <= std::numeric_limits<qint32>::max())
        out = vb::Variant(qint32(whole));
    else
        out = vb::Variant(t.toDouble());
    return true;
}

}  // namespace

bool booConsultaDAO(jet::Database& db, vb::Collection& col, const QString& strSQL,
                    qint32 lngMaxRegistros, const QString& strCamposClave, bool booNombreValor,
                    bool /*booSinOpciones*/, bool booClaveK) {
    // Every recordset here is read-only and read once from start to end, with
    // or without the legacy options.
    return consulta(&db, &col, strSQL, {}, lngMaxRegistros, strCamposClave, booNombreValor, booClaveK);
}

bool booConsultaDAO(jet::Database& db, const vb::CollectionRef& col, const QString& strSQL,
                    qint32 lngMaxRegistros, const QString& strCamposClave, bool booNombreValor,
                    bool /*booSinOpciones*/, bool booClaveK) {
    return consulta(&db, col.get(), strSQL, {}, lngMaxRegistros, strCamposClave, booNombreValor,
                    booClaveK);
}

// Neither pointer is checked here: get() turns an unset one into a null pointer, and consulta
// raises error 91 for it inside its own trap.
bool booConsultaDAO(const std::shared_ptr<jet::Database>& db, const vb::CollectionRef& col,
                    const QString& strSQL, qint32 lngMaxRegistros, const QString& strCamposClave,
                    bool booNombreValor, bool /*booSinOpciones*/, bool booClaveK) {
    return consulta(db.get(), col.get(), strSQL, {}, lngMaxRegistros, strCamposClave,
                    booNombreValor, booClaveK);
}

vb::CollectionRef colConsultaDAO(jet::Database& db, const QString& strSQL, qint32 lngMaxRegistros,
                                 const QString& strCamposClave, bool /*booReservado*/,
                                 bool booNombreValor, bool booSinOpciones, bool booClaveK) {
    auto col = vb::Collection::create();
    // On failure the partly filled collection is dropped and null returned. A query that finds
    // nothing returns an empty collection instead, so callers must tell null from empty.
    if (!booConsultaDAO(db, col, strSQL, lngMaxRegistros, strCamposClave, booNombreValor,
                        booSinOpciones, booClaveK))
        return nullptr;
    return col;
}

vb::CollectionRef colConsultaDAO(const std::shared_ptr<jet::Database>& db, const QString& strSQL,
                                 qint32 lngMaxRegistros, const QString& strCamposClave,
                                 bool booReservado, bool booNombreValor, bool booSinOpciones,
                                 bool booClaveK) {
    // Checked here because the call below dereferences db, so a null one could not reach the test
    // in consulta.
    if (!db) {
        vb::Trap trap(QStringLiteral("colConsultaDAO"));
        trap.fail(vb::Error(91).description());
        return nullptr;
    }
    return colConsultaDAO(*db, strSQL, lngMaxRegistros, strCamposClave, booReservado,
                          booNombreValor, booSinOpciones, booClaveK);
}

bool booConsultaDAO(jet::Database& db, vb::Collection& col, const QString& strSQL,
                    const jet::Params& params, qint32 lngMaxRegistros, const QString& strCamposClave,
                    bool booNombreValor, bool /*booSinOpciones*/, bool booClaveK) {
    return consulta(&db, &col, strSQL, params, lngMaxRegistros, strCamposClave, booNombreValor,
                    booClaveK);
}

bool booConsultaDAO(const std::shared_ptr<jet::Database>& db, const vb::CollectionRef& col,
                    const QString& strSQL, const jet::Params& params, qint32 lngMaxRegistros,
                    const QString& strCamposClave, bool booNombreValor, bool /*booSinOpciones*/,
                    bool booClaveK) {
    return consulta(db.get(), col.get(), strSQL, params, lngMaxRegistros, strCamposClave,
                    booNombreValor, booClaveK);
}

vb::CollectionRef colConsultaDAO(jet::Database& db, const QString& strSQL, const jet::Params& params,
                                 qint32 lngMaxRegistros, const QString& strCamposClave,
                                 bool /*booReservado*/, bool booNombreValor, bool booSinOpciones,
                                 bool booClaveK) {
    auto col = vb::Collection::create();
    // The overloads with parameters pair a database reference with a collection reference, hence
    // the dereference of col.
    if (!booConsultaDAO(db, *col, strSQL, params, lngMaxRegistros, strCamposClave, booNombreValor,
                        booSinOpciones, booClaveK))
        return nullptr;
    return col;
}

vb::CollectionRef colConsultaDAO(const std::shared_ptr<jet::Database>& db, const QString& strSQL,
                                 const jet::Params& params, qint32 lngMaxRegistros,
                                 const QString& strCamposClave, bool booReservado,
                                 bool booNombreValor, bool booSinOpciones, bool booClaveK) {
    // As in the overload without parameters, a null db has to be stopped before it is
    // dereferenced.
    if (!db) {
        vb::Trap trap(QStringLiteral("colConsultaDAO"));
        trap.fail(vb::Error(91).description());
        return nullptr;
    }
    return colConsultaDAO(*db, strSQL, params, lngMaxRegistros, strCamposClave, booReservado,
                          booNombreValor, booSinOpciones, booClaveK);
}

bool booExisteConsulta(jet::Database& db, const QString& strNombreConsulta) {
    try {
        // The named statements are read only when no view has the name.
        return containsName(db.viewNames(), strNombreConsulta) ||
               containsName(db.namedStatementNames(), strNombreConsulta);
    } catch (...) {
        return false;
    }
}

bool booExisteConsulta(const std::shared_ptr<jet::Database>& db, const QString& strNombreConsulta) {
    // An unset database gives False without a box, unlike booDAO_ExisteRegistro, which reports it.
    return db && booExisteConsulta(*db, strNombreConsulta);
}

bool booExisteTabla(jet::Database& db, const QString& strNombreTabla) {
    try {
        return containsName(db.tableNames(), strNombreTabla);
    } catch (...) {
        return false;
    }
}

bool booExisteTabla(const std::shared_ptr<jet::Database>& db, const QString& strNombreTabla) {
    return db && booExisteTabla(*db, strNombreTabla);
}

bool booDAO_ExisteRegistro(jet::Database& db, const QString& strTabla, const QString& strCampo,
                           const QString& strValor, const QString& strCondicion) {
    vb::Trap trap(QStringLiteral("booDAO_ExisteRegistro"));
    vb::Variant valor;
    // Names go between brackets and the value is bound: neither can change the statement.
    if (strTabla.contains(u']') || strCampo.contains(u']') || !literal(strValor, valor)) {
        trap.fail(vb::Error(vb::errInvalidCall).description());
        return false;
    }
    // For table Clientes, field Codigo and value 'A1' this gives SELECT [Codigo] FROM [Clientes]
    // WHERE [Codigo]=? with A1 bound to the mark.
    QString sql = QStringLiteral("SELECT [") + strCampo + QStringLiteral("] FROM [") + strTabla +
                  QStringLiteral("] WHERE [") + strCampo + QStringLiteral("]=?");
    if (!strCondicion.isEmpty()) sql += QStringLiteral(" AND ") + strCondicion;
    vb::Collection filas;
    // A failed query has already been reported by consulta, so False can mean either no matching
    // row or an error.
    if (!consulta(&db, &filas, sql, {valor}, 0, QString(), false, false)) return false;
    return filas.Count() > 0;
}

bool booDAO_ExisteRegistro(const std::shared_ptr<jet::Database>& db, const QString& strTabla,
                           const QString& strCampo, const QString& strValor,
                           const QString& strCondicion) {
    if (!db) {
        vb::Trap trap(QStringLiteral("booDAO_ExisteRegistro"));
        trap.fail(vb::Error(91).description());
        return false;
    }
    return booDAO_ExisteRegistro(*db, strTabla, strCampo, strValor, strCondicion);
}

bool booComprobarBaseDatos(const QString& strRuta, qint32 lngTipo, const QString& strNombre) {
    vb::Trap trap(QStringLiteral("Comprobar Base de Datos"));
    std::shared_ptr<jet::Database> db;
    // A file that cannot be opened ends the check here, before db is dereferenced below.
    if (!trap.step([&] { db = jet::Database::open(platform::nativePath(strRuta), true, true); }))
        return false;
    // Stays False for an lngTipo other than 1 or 2, even though the file opened.
    bool result = false;
    if (lngTipo == 1)
        result = booExisteTabla(*db, strNombre);
    else if (lngTipo == 2)
        result = booExisteConsulta(*db, strNombre);
    db.reset();
    return result;
}

bool booPreguntarRecuperarSinInstalacion() {
    const QString texto = ui::strTexto(
        QStringLiteral("No se ha encontrado la instalación del programa del ejercicio anterior.\r\n"
                       "¿Desea intentar recuperar datos del Ejercicio anterior de todas formas?"),
        QStringLiteral("Ez da aurkitu aurreko ekitaldiko programaren instalazioa.\r\n"
                       "Hala ere, aurreko ekitaldiko datuak berreskuratzen saiatu nahi duzu?"));
    // Only an explicit Yes counts as consent; whatever else the box answers gives False.
    return ui::msgBox(texto, ui::Icon::Question, ui::Buttons::YesNo, QStringLiteral("Valdriako Zenvora"),
                      platform::appTitle(), 1) == ui::Answer::Yes;
}

// Only informs: it returns nothing, so stopping or choosing another database is up to the caller.
void AvisarBDNoCorresponde() {
    ui::msgBox(ui::strTexto(QStringLiteral("La base de datos escogida no corresponde al programa del ejercicio anterior"),
                            QStringLiteral("Aukeratutako datu-basea ez dagokio aurreko ekitaldiko programari")),
               ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Valdriako Zenvora"),
               platform::appTitle());
}

}  // namespace ZNG_BAS
