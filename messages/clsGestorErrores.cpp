/*
 * Loads the definitions of errors, object kinds and their fields from the rules database into
 * keyed collections, and answers lookups from them. booInicializar opens the database, fills both
 * collections and closes it again, so the lookups work in memory and find nothing before it has
 * run. Fields are read object by object and hang from their object's definition. A lookup that
 * misses shows a box and gives null. The manager also creates the error lists, each tied back to
 * it.
 */
#include "clsGestorErrores.h"

#include "Sql.h"
#include "ZNG_BAS.h"
#include "clsListaErrores.h"
#include "clsRegError.h"
#include "jet/Database.h"
#include "vb/Trap.h"

namespace messages {

namespace {

void caja(const QString& texto, const QString& titulo) {
    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, titulo);
}

QString consultaFallida(const QString& sql) {
    return QStringLiteral("No se ha podido ejecutar la consulta [ ") + sql +
           QStringLiteral(" ] en la base de datos");
}

// The rows of a definition table in ORDEN order, after an optional bound
// condition (shown in boxes as condicionTexto). A missing table or a failed
// read shows its box and answers false.
bool booLeerDefiniciones(const std::shared_ptr<jet::Database>& db, const QString& tabla, const QString& sinTabla,
                         const QString& columnas, const QString& condicion, const QString& condicionTexto,
                         const jet::Params& valores, const QString& titulo, vb::Collection& filas) {
    // Tested before the query so that a missing table gets its own box instead of the general one
    // of a failed query.
    if (!db || !ZNG_BAS::booExisteTabla(*db, tabla)) {
        caja(sinTabla + tabla + QStringLiteral(" en la base de datos"), titulo);
        return false;
    }
    const QString orden = QStringLiteral(" ORDER BY ORDEN");
    // The query run has the bracketed name and a "?"; the box shows the plain name and the value,
    // as in WHERE OBJETO = 'CLIENTE'. A name that ident refuses raises an error that is not
    // trapped here: it passes through to the trap.step around the loader's call.
    if (!ZNG_BAS::booConsultaDAO(*db, filas, columnas + ident(tabla) + condicion + orden, valores)) {
        caja(consultaFallida(columnas + tabla + condicionTexto + orden), titulo);
        return false;
    }
    return true;
}

}  // namespace

clsGestorErrores::clsGestorErrores() = default;

// Meant for one run per manager: the collections are not emptied first, so a second load would
// meet its own codes and object names as duplicates and fail.
bool clsGestorErrores::booInicializar() {
    vb::Trap trap(QStringLiteral("Inicializar Gestor de Errores"));
    bool errores = false, objetos = false;
    trap.step([&] {
        // The loaders use these names in their queries and boxes, so they are normalised before
        // the first load.
        strTablaErrores_ = normalizar(strTablaErrores_);
        strTablaObjetos_ = normalizar(strTablaObjetos_);
        strTablaMaestroObjetos_ = normalizar(strTablaMaestroObjetos_);
        // A path is only trimmed: this file system tells letter case apart.
        strBDL_ = strBDL_.trimmed();
    });
    if (!booAbrirBaseDatos()) return false;
    // Each load has its own step and its own result: when the errors cannot be loaded because of a
    // bad row, the objects are still tried, and the user sees the boxes of both. One failure is
    // enough for False.
    trap.step([&] { errores = booCargarErrores(); });
    trap.step([&] { objetos = booCargarObjetos(); });
    CerrarBD();
    return errores && objetos && trap.ok();
}

bool clsGestorErrores::booAbrirBaseDatos() {
    vb::Trap trap(QStringLiteral("Abrir Base Datos"));
    trap.step([&] { db_ = jet::Database::open(strBDL_, false, true); });
    return trap.ok();
}

// Has a trap of its own, so an error while closing does not change the result of booInicializar.
void clsGestorErrores::CerrarBD() {
    vb::Trap trap(QStringLiteral("CerrarBD"));
    trap.step([&] { db_.reset(); });
}

bool clsGestorErrores::booCargarErrores() {
    const QString titulo = QStringLiteral("Cargar Errores");
    vb::Trap trap(titulo);
    const QString& tabla = strTablaErrores_;
    vb::Collection filas;
    if (!booLeerDefiniciones(db_, tabla, QStringLiteral("No existe la tabla de errores "),
                             QStringLiteral("SELECT CODIGO, TXT_CAS, TXT_EUS, TIPO, ORDEN FROM "), QString(), QString(),
                             {}, titulo, filas))
        return false;
    // A return inside the step leaves only the lambda; fallo carries the stop out to the loop. A
    // trapped run-time error does not set it, and is caught by trap.ok() in the final result.
    bool fallo = false;
    for (int i = 1; i <= filas.Count() && !fallo; ++i) {
        trap.step([&] {
            vb::CollectionRef fila = filas.Sub(i);
            auto def = std::make_shared<clsDefError>();
            // Columns are read by their 1-based position in the SELECT: CODIGO 1, TXT_CAS 2,
            // TXT_EUS 3, TIPO 4, ORDEN 5. A change of the column list must change these numbers
            // too.
            def->lngCodigo = vb::Variant(fila->Text(1)).toLong();
            def->strDesCas = fila->Text(2);
            def->strDesEus = fila->Text(3);
            def->lngOrden = vb::Variant(fila->Text(5)).toLong();
            // A local copy, because the check writes the normalised text back into its argument;
            // the definition takes the type from the row, so "grave" passes the check and is
            // stored as "grave".
            vb::Variant tipo(fila->Text(4));
            if (!def->booValidarTipoError(tipo)) {
                caja(QStringLiteral("El tipo de error ") + fila->Text(4).toUpper() + QStringLiteral(" es inválido"),
                     titulo);
                fallo = true;
                return;
            }
            def->strTipo = fila->Text(4);
            // The key is the code as decimal text, "7" for code 7; objDefError must build it the
            // same way to find the entry.
            QString clave = QString::number(def->lngCodigo);
            if (colErrores_->Contains(clave)) {
                caja(QStringLiteral("El error con código ") + clave +
                         QStringLiteral(" ya existe en la tabla de errores ") + tabla +
                         QStringLiteral(" de la base de datos"),
                     titulo);
                fallo = true;
                return;
            }
            colErrores_->Add(vb::ObjectRef(def), clave);
        });
    }
    return !fallo && trap.ok();
}

// Works as booCargarErrores does, with one more query for each object kind to read its fields
// while the database is still open.
bool clsGestorErrores::booCargarObjetos() {
    const QString titulo = QStringLiteral("Cargar Objetos - Campos");
    vb::Trap trap(titulo);
    const QString& tabla = strTablaMaestroObjetos_;
    vb::Collection filas;
    if (!booLeerDefiniciones(db_, tabla, QStringLiteral("No existe la tabla maestro "),
                             QStringLiteral("SELECT OBJETO, DES_CAS, DES_EUS, ORDEN FROM "), QString(), QString(), {},
                             titulo, filas))
        return false;
    bool fallo = false;
    for (int i = 1; i <= filas.Count() && !fallo; ++i) {
        trap.step([&] {
            vb::CollectionRef fila = filas.Sub(i);
            auto def = std::make_shared<clsDefObjeto>();
            def->strNombre = fila->Text(1);
            def->strDesCas = fila->Text(2);
            def->strDesEus = fila->Text(3);
            def->lngOrden = vb::Variant(fila->Text(4)).toLong();
            def->colCampos = colCargarCampos(fila->Text(1));
            // Null means that the fields could not be loaded; an object kind with an empty
            // collection of fields is accepted.
            if (!def->colCampos) {
                fallo = true;
                return;
            }
            if (colObjetos_->Contains(def->strNombre)) {
                caja(QStringLiteral("El objeto ") + def->strNombre +
                         QStringLiteral(" ya existe en la tabla de maestro ") + tabla +
                         QStringLiteral(" de la base de datos"),
                     titulo);
                fallo = true;
                return;
            }
            colObjetos_->Add(vb::ObjectRef(def), def->strNombre);
        });
    }
    return !fallo && trap.ok();
}

// Gives a new collection for one object kind, so the same field name may appear under two kinds
// but not twice under one. The name is normalised for the query and the boxes: " cliente " looks
// for the rows of "CLIENTE".
vb::CollectionRef clsGestorErrores::colCargarCampos(const QString& objeto) {
    const QString titulo = QStringLiteral("Cargar Campos");
    vb::Trap trap(titulo);
    QString nombre = normalizar(objeto);
    const QString& tabla = strTablaObjetos_;
    vb::Collection filas;
    if (!booLeerDefiniciones(db_, tabla, QStringLiteral("No existe la tabla de objetos "),
                             QStringLiteral("SELECT CAMPO, DES_CAS, DES_EUS, ORDEN FROM "),
                             QStringLiteral(" WHERE OBJETO = ?"),
                             QStringLiteral(" WHERE OBJETO = '") + nombre + QStringLiteral("'"),
                             jet::Params{vb::Variant(nombre)}, titulo, filas))
        return nullptr;
    auto campos = vb::Collection::create();
    bool fallo = false;
    for (int i = 1; i <= filas.Count() && !fallo; ++i) {
        trap.step([&] {
            vb::CollectionRef fila = filas.Sub(i);
            auto def = std::make_shared<clsDefCampo>();
            def->strNombre = fila->Text(1);
            def->strDesCas = fila->Text(2);
            def->strDesEus = fila->Text(3);
            def->lngOrden = vb::Variant(fila->Text(4)).toLong();
            if (campos->Contains(def->strNombre)) {
                caja(QStringLiteral("El campo ") + def->strNombre + QStringLiteral(" del objeto ") + nombre +
                         QStringLiteral(" ya existe en la tabla de objetos ") + tabla +
                         QStringLiteral(" de la base de datos"),
                     titulo);
                fallo = true;
                return;
            }
            campos->Add(vb::ObjectRef(def), def->strNombre);
        });
    }
    // Fields gathered before a failure are dropped, so a partly filled collection never reaches an
    // object definition.
    if (fallo || trap.failed()) return nullptr;
    return campos;
}

// Each miss shows a box, so this is no silent way to ask whether a code exists.
clsDefErrorRef clsGestorErrores::objDefError(qint32 p_lngCodigoError) const {
    QString clave = QString::number(p_lngCodigoError);
    if (colErrores_ && colErrores_->Contains(clave)) return colErrores_->Item(clave).asObjectOf<clsDefError>();
    caja(QStringLiteral("No existe el error con código ") + clave + QStringLiteral(" en la tabla de errores ") +
             strTablaErrores_.toUpper(),
         QStringLiteral("Propiedad Obtener Error"));
    return nullptr;
}

// A variable passed as the name comes back trimmed and upper-cased, also when the object is not
// found.
clsDefObjetoRef clsGestorErrores::objDefObjeto(TextRef p_strNombreObjeto) const {
    QString& nombre = p_strNombreObjeto.get();
    nombre = normalizar(nombre);
    if (colObjetos_ && colObjetos_->Contains(nombre)) return colObjetos_->Item(nombre).asObjectOf<clsDefObjeto>();
    caja(QStringLiteral("No existe el objeto ") + nombre + QStringLiteral(" en la tabla de objetos ") +
             strTablaObjetos_.toUpper(),
         QStringLiteral("Propiedad Obtener Objeto"));
    return nullptr;
}

clsDefCampoRef clsGestorErrores::objDefCampo(TextRef p_strNombreObjeto, TextRef p_strNombreCampo) const {
    // Both names are normalised before the first lookup; otherwise a missing object would end the
    // call with the caller's field name still as typed.
    p_strNombreObjeto.get() = normalizar(p_strNombreObjeto.get());
    p_strNombreCampo.get() = normalizar(p_strNombreCampo.get());
    clsDefObjetoRef objeto = objDefObjeto(p_strNombreObjeto.get());
    if (!objeto) return nullptr;
    // objCampo shows its own box for an unknown field, so a failed call shows one box: for the
    // object or for the field.
    return objeto->objCampo(p_strNombreCampo.get());
}

clsListaErroresRef clsGestorErrores::objCrearListaErrores() {
    vb::Trap trap(QStringLiteral("Crear Lista Errores"));
    clsListaErroresRef lista;
    trap.step([&] {
        // The list needs a shared reference to its manager, so the manager must itself be held by
        // a shared_ptr. When it is not, error 91 is raised and trapped, and the caller gets null.
        std::shared_ptr<clsGestorErrores> yo = weak_from_this().lock();
        if (!yo) throw vb::Error(91);
        auto l = std::make_shared<clsListaErrores>();
        l->setObjGestorErrores(yo);
        // Assigned last, so an error while the manager is being set gives null and not a list
        // without its manager.
        lista = l;
    });
    return lista;
}

// Only the argument is normalised; the two generic names are compared as their functions return
// them.
bool clsGestorErrores::booCampoGenerico(const QString& p_strCampo) const {
    QString c = normalizar(p_strCampo);
    return c == strCampoGenerico_Aviso() || c == strCampoGenerico_Error();
}

// The types are compared exactly, unlike in booEsGrave and its siblings: a definition stored as
// "grave" is not of type "GRAVE" here. An unknown code gives False after the box of objDefError.
bool clsGestorErrores::booRegistroDeTipo(const clsRegError& p_objRegistro, const QString& p_strTipo) const {
    clsDefErrorRef def = objDefError(p_objRegistro.lngCodigo);
    return def && def->strTipo == p_strTipo;
}

}  // namespace messages
