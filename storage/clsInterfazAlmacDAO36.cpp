/*
 * Gives the rest of the program access to one Jet database: opening, statements, transactions,
 * reads and code lists. Dtb_ is the shared state; booConectar fills it, CerrarBD releases it, and
 * nearly all other methods work on it, mostly by handing it to SGBD_. Structured reads pass
 * through construirWhere, which turns condition items into a parametrized clause and its values.
 * Code lists are built on top of those reads, so a condition or read that fails also fails the
 * list.
 */
#include "clsInterfazAlmacDAO36.h"

#include "ZNG_BAS.h"
#include "jet/Dialect.h"
#include "platform/Folders.h"
#include "platform/Regional.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QRegularExpression>
#include <cmath>

namespace storage {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The text of a number as the legacy conversion wrote it: digits without
// leading zeros, the regional separator before decimals.
QString textoNumero(double v) {
    // Whole numbers below 1e15 are exact in a double and fit a qint64, so the cast loses nothing:
    // 12.0 gives "12". Anything else, such as 12.5 or a value outside that range, goes to realText
    // with the regional separator.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return jet::realText(v, platform::Regional::current().decimalSeparator);
}

// A "NUMERICO" condition value: an optional sign, digits, optionally a
// decimal point and digits.
bool esTextoNumero(const QString& s) {
    // The pattern is built once and covers the whole text: "-12.50" passes, while "1,5", ".5",
    // "5." and an empty text do not. construirWhere writes the value without quotes, so this test
    // must stay strict. The decimal sign is a point whatever the regional settings say.
    static const QRegularExpression re(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    return re.match(s).hasMatch();
}

}  // namespace

clsInterfazAlmacDAO36::~clsInterfazAlmacDAO36() { CerrarBD(); }

// ---------------------------------------------------------------- connection

bool clsInterfazAlmacDAO36::booConectar(const QString& p_strBD, bool p_booExclusivo, bool p_booSoloLectura) {
    // The previous database is closed before the new one is tried, so after a failed attempt the
    // earlier connection is gone as well. p_booExclusivo is passed twice, as the exclusive flag
    // and again as the last argument.
    CerrarBD();
    return SGBD_.booAbrirBaseDatos(Dtb_, p_strBD, p_booExclusivo, p_booSoloLectura, p_booExclusivo);
}

// Can be called repeatedly or with nothing open: a null Dtb_ skips the close, and reset leaves it
// null. Both booConectar and the destructor depend on this.
void clsInterfazAlmacDAO36::CerrarBD() {
    if (Dtb_) Dtb_->close();
    Dtb_.reset();
}

// Probes whether the file can be opened exclusively, asking the user to retry or cancel after each
// failure. Read the result together with p_booCancel: true with no cancel means it opened, true
// with cancel means another user holds it, and false means the user gave up on some other error.
bool clsInterfazAlmacDAO36::booModoExclusivo(const QString& p_strBD, bool& p_booCancel) {
    p_booCancel = false;
    for (;;) {
        try {
            // The opened database is released at once, because this is only a test. Dtb_ is not
            // touched, and the file is not held when the method returns.
            jet::Database::open(platform::nativePath(p_strBD), true, true).reset();
            return true;
        } catch (const vb::Error& e) {
            const bool otroUsuario = e.number() == vb::errDbLocked;
            QString texto = otroUsuario ? QStringLiteral("No se ha podido abrir la base de datos ") + kCrLf + p_strBD +
                                              kCrLf + QStringLiteral("porque está siendo utilizada por otro usuario")
                                        : e.description();
            ui::Answer a = ui::msgBox(texto, ui::Icon::Warning, ui::Buttons::RetryCancel,
                                      QStringLiteral("Base de Datos"));
            if (a != ui::Answer::Retry) {
                p_booCancel = true;
                return otroUsuario;
            }
        }
    }
}

// ---------------------------------------------------------------- statements

bool clsInterfazAlmacDAO36::booEjecutarSQL(const QString& p_strSQL, bool p_booMensajeError,
                                           bool p_booMensajeSiDuplicado) {
    return SGBD_.booEjecutarSQL(p_strSQL, p_booMensajeError, p_booMensajeSiDuplicado, Dtb_);
}

bool clsInterfazAlmacDAO36::booEjecutarSQL(const QString& p_strSQL, const jet::Params& p_Parametros,
                                           bool p_booMensajeError, bool p_booMensajeSiDuplicado,
                                           const QString& p_strSQLMensaje) {
    // The statement to run and the one for messages are separate arguments, so the values can
    // travel as parameters while p_strSQLMensaje holds a readable text.
    return SGBD_.booEjecutarSQL(p_strSQL, p_booMensajeError, p_booMensajeSiDuplicado, Dtb_, p_Parametros,
                                p_strSQLMensaje);
}

bool clsInterfazAlmacDAO36::booIniciarTransaccion() {
    vb::Trap t;
    return t.silent([&] {
        // A missing or closed database raises error 91 before begin is reached, so Dtb_ is never
        // used while null. The trap has no title, and the outcome reaches the caller only as the
        // returned bool.
        if (!Dtb_ || !Dtb_->isOpen()) throw vb::Error(91);
        Dtb_->begin();
    });
}

bool clsInterfazAlmacDAO36::booConfirmarTransaccion() {
    vb::Trap t;
    return t.silent([&] {
        // Same guard as in booIniciarTransaccion: a database closed in the meantime gives false,
        // so callers must check the result before taking the changes as saved.
        if (!Dtb_ || !Dtb_->isOpen()) throw vb::Error(91);
        Dtb_->commit();
    });
}

bool clsInterfazAlmacDAO36::booDeshacerTransaccion() {
    vb::Trap t;
    return t.silent([&] {
        if (!Dtb_ || !Dtb_->isOpen()) throw vb::Error(91);
        Dtb_->rollback();
    });
}

// ---------------------------------------------------------------- reads

bool clsInterfazAlmacDAO36::construirWhere(const vb::Collection& p_Opciones, QString& p_strTexto,
                                           QString& p_strParametrizada, jet::Params& p_Parametros) {
    // All three outputs are emptied first, so callers may reuse them. With no conditions they stay
    // empty and the result is true. After an error they hold the conditions built so far, so they
    // may be used only when the result is true.
    p_strTexto.clear();
    p_strParametrizada.clear();
    p_Parametros.clear();
    vb::Trap t(QStringLiteral("Construir Where"));
    t.step([&] {
        for (int i = 1; i <= p_Opciones.Count(); ++i) {
            // Positions start at 1. An item that is not itself a collection gives null here and
            // raises error 424 instead of being skipped, since a skipped condition would widen the
            // query.
            vb::CollectionRef item = p_Opciones.Sub(i);
            if (!item) throw vb::Error(424);
            QString campo = item->Text(QStringLiteral("CAMPO"));
            QString tipo = item->Text(QStringLiteral("TIPO"));
            QString valor = item->Text(QStringLiteral("VALOR"));
            // A column name cannot be bound as a parameter, so it is written into both forms
            // between brackets. A "]" inside it would close the name early and let the rest be
            // read as SQL.
            if (campo.contains(u']'))
                throw vb::Error(3000, QStringLiteral("Nombre de campo no válido: '%1'.").arg(campo));
            QString escrito;
            vb::Variant ligado;
            // Only the exact text "NUMERICO" selects the number branch; any other type, even
            // "numerico" or an empty one, is handled as text.
            if (tipo == u"NUMERICO") {
                QString n = strQuitarEspacios(valor);
                if (!esTextoNumero(n))
                    throw vb::Error(vb::errTypeMismatch,
                                    QStringLiteral("El valor '%1' del campo '%2' no es un número.").arg(valor, campo));
                escrito = n;
                // Whole numbers in the 32-bit range are bound as integers and the rest as doubles.
                // "30" binds as the integer 30; "5000000000" parses as a whole number but is out
                // of range, so it becomes a double, as does "2.5".
                bool entero = false;
                qlonglong l = n.toLongLong(&entero);
                if (entero && l >= INT32_MIN && l <= INT32_MAX)
                    ligado = vb::Variant(qint32(l));
                else
                    ligado = vb::Variant(n.toDouble());
            } else {
                // Quotes are doubled on a copy, because replace changes the string it is called on
                // and the bound value must keep the original. O'Brien is written as 'O''Brien' but
                // bound as O'Brien.
                escrito = u'\'' + QString(valor).replace(u'\'', QStringLiteral("''")) + u'\'';
                ligado = vb::Variant(valor);
            }
            // Both forms grow together, so one emptiness test serves for the two. The n-th "?"
            // must match the n-th parameter: EDAD numeric 30 and then NOMBRE text Ana give
            // [EDAD]=30 AND [NOMBRE]='Ana', [EDAD]=? AND [NOMBRE]=?, and the values 30 and Ana in
            // that order.
            if (!p_strTexto.isEmpty()) {
                p_strTexto += QStringLiteral(" AND ");
                p_strParametrizada += QStringLiteral(" AND ");
            }
            p_strTexto += u'[' + campo + QStringLiteral("]=") + escrito;
            p_strParametrizada += u'[' + campo + QStringLiteral("]=?");
            p_Parametros.push_back(ligado);
        }
    });
    return t.ok();
}

// Gives just the form with the values written in; the reads of this class use the parametrized one
// instead.
QString clsInterfazAlmacDAO36::strConstruirWhere(const vb::Collection& p_Opciones) {
    QString texto, parametrizada;
    jet::Params parametros;
    construirWhere(p_Opciones, texto, parametrizada, parametros);
    return texto;
}

bool clsInterfazAlmacDAO36::booRecuperarDatos(vb::Collection& p_Campos, vb::Collection& p_Tablas,
                                              vb::Collection& p_Opciones, vb::Collection& p_CamposOrdenacion,
                                              vb::Collection& p_Datos) {
    // texto is filled because construirWhere produces both forms together, but only donde and its
    // parameters go on to the query.
    QString texto, donde;
    jet::Params parametros;
    // A condition that cannot be built fails the read: running it without
    // the condition would answer with rows that were not asked for.
    if (!construirWhere(p_Opciones, texto, donde, parametros)) return false;
    return SGBD_.booRecuperarDatos(Dtb_, p_Campos, p_Tablas, donde, p_CamposOrdenacion, p_Datos, QString(),
                                   parametros);
}

bool clsInterfazAlmacDAO36::booRecuperarDatosSQL(const QString& p_strSQL, vb::Collection& p_Datos,
                                                 bool p_booIndexar) {
    return booRecuperarDatosSQL(p_strSQL, jet::Params{}, p_Datos, p_booIndexar);
}

bool clsInterfazAlmacDAO36::booRecuperarDatosSQL(const QString& p_strSQL, const jet::Params& p_Parametros,
                                                 vb::Collection& p_Datos, bool p_booIndexar) {
    // The complete statement comes in p_strSQL, so the columns, tables, condition and order that
    // the extended read also accepts are passed empty.
    vb::Collection campos, tablas, orden;
    return SGBD_.booRecuperarDatos_Extendida(Dtb_, campos, tablas, QString(), orden, p_Datos, p_strSQL, p_booIndexar,
                                             p_Parametros);
}

bool clsInterfazAlmacDAO36::booObtenerDatosQuery(const QString& p_strNombreQuery,
                                                 const vb::Collection& p_colParametrosQuery,
                                                 vb::Collection& p_colResultado) {
    return SGBD_.booObtenerDatosQuery(Dtb_, p_strNombreQuery, p_colParametrosQuery, p_colResultado);
}

bool clsInterfazAlmacDAO36::booCargarColeccion(vb::Collection& p_Col, const QString& p_strSQL, qint32 p_lngMaximo) {
    // Must come first, because both namedStatement and the final query dereference Dtb_. p_Col is
    // emptied so the caller does not keep rows from an earlier load.
    if (!Dtb_) {
        // No database: the query step fails as it would on a closed one.
        p_Col.Clear();
        vb::Trap t(QStringLiteral("Consulta Base Datos"));
        t.fail(vb::Error(91).description());
        return false;
    }
    QString sql = p_strSQL.trimmed();
    // A bare name stands for the whole table or stored query.
    static const QRegularExpression nombre(QStringLiteral("^(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_$]*)$"));
    // A single word or one bracketed name matches; a statement with spaces outside brackets does
    // not and runs as written. "[Mis Datos]" is reduced to Mis Datos, and becomes SELECT * FROM
    // [Mis Datos] when no stored statement has that name.
    if (nombre.match(sql).hasMatch()) {
        QString bare = sql.startsWith(u'[') ? sql.mid(1, sql.size() - 2) : sql;
        vb::Trap t;
        // A stored statement wins over a table of the same name. If the lookup raises an error,
        // the assignment is not reached, sql keeps the bare name and the query below runs with
        // that.
        t.silent([&] {
            QString guardada = Dtb_->namedStatement(bare);
            sql = !guardada.isEmpty() ? guardada : QStringLiteral("SELECT * FROM [") + bare + u']';
        });
    }
    return ZNG_BAS::booConsultaDAO(*Dtb_, p_Col, sql, p_lngMaximo, QString(), false, false);
}

bool clsInterfazAlmacDAO36::booValidarDiseñoBaseDatos(vb::Collection& p_Diseño) {
    return SGBD_.booValidarDiseno(Dtb_, p_Diseño);
}

// ---------------------------------------------------------------- code lists

bool clsInterfazAlmacDAO36::booCrearLista(vb::Collection& p_Lista, const QStringList& p_Descripcion,
                                          bool p_booCodigoNumerico, bool p_booKeyOrden) {
    p_Lista.Clear();
    vb::Collection campos, tablas, opciones, orden, filas;
    // p_Descripcion must hold at least five texts: code, two descriptions and order column at 0 to
    // 3, table at 4. The order column is read in either case; p_booKeyOrden decides whether it
    // also sorts the rows and supplies their keys. The rows return these columns as positions 1 to
    // 4.
    for (int i = 0; i < 4; ++i) campos.Add(vb::Variant(p_Descripcion[i]));
    tablas.Add(vb::Variant(p_Descripcion[4]));
    if (p_booKeyOrden) orden.Add(vb::Variant(p_Descripcion[3]));
    if (!booRecuperarDatos(campos, tablas, opciones, orden, filas)) return false;

    vb::Trap t(QStringLiteral("Crear Lista"));
    t.step([&] {
        for (int i = 1; i <= filas.Count(); ++i) {
            vb::CollectionRef fila = filas.Sub(i);
            // The code is upper-cased and stripped of spaces before use. For numeric codes it also
            // goes through a number and back, so if jetVal reads "007" as 7, the stored code is
            // "7" and the key "K_7".
            QString codigo = strQuitarEspacios(fila->Text(1).toUpper());
            if (p_booCodigoNumerico) codigo = textoNumero(jet::jetVal(codigo));
            QString ordenValor = p_booKeyOrden ? fila->Text(4) : QString();
            auto entrada = vb::Collection::create();
            entrada->Add(vb::Variant(codigo), QStringLiteral("CODIGO"));
            entrada->Add(vb::Variant(fila->Text(2)), QStringLiteral("DES_CAS"));
            entrada->Add(vb::Variant(fila->Text(3)), QStringLiteral("DES_EUS"));
            // The key is "K_" plus the order value or the code, so order value 3 gives "K_3".
            // Callers must build the same prefix to find an entry, and two rows with the same
            // value ask for the same key.
            p_Lista.Add(vb::Variant(entrada), QStringLiteral("K_") + (p_booKeyOrden ? ordenValor : codigo));
        }
    });
    return t.ok();
}

bool clsInterfazAlmacDAO36::booAgregarLista(const QString& p_strNombre, const QString& p_strCampoCodigo,
                                            bool p_booCodigoNumerico, const QString& p_strCampoDesCas,
                                            const QString& p_strCampoDesEus, const QString& p_strCampoOrden,
                                            const QString& p_strTabla, vb::Collection& p_Listas,
                                            bool p_booKeyOrden) {
    auto lista = vb::Collection::create();
    // The order of these five texts is the contract with booCrearLista, which picks them by index;
    // swapping two would load the wrong column without any compile error.
    QStringList descripcion{p_strCampoCodigo, p_strCampoDesCas, p_strCampoDesEus, p_strCampoOrden, p_strTabla};
    if (!booCrearLista(*lista, descripcion, p_booCodigoNumerico, p_booKeyOrden)) return false;
    vb::Trap t(QStringLiteral("Agregar Lista"));
    // The list is added only once it is fully built, so a failed read leaves p_Listas as it was.
    // Its key is upper-cased, so a list named "paises" is stored under "PAISES".
    return t.step([&] { p_Listas.Add(vb::Variant(lista), strQuitarEspacios(p_strNombre).toUpper()); });
}

}  // namespace storage
