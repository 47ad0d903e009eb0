/*
 * Keeps the tree of named connections and routes generation, query, design and row-copy requests
 * to the right one. booCargarConexiones must run first: it rebuilds colConexiones_, which every
 * later request searches by name or walks from end to end. The INSERT, UPDATE, SELECT and DELETE
 * overloads differ only in title, statement class and optional outputs, and they all pass through
 * booGenerar and booGenerarSQL to a clsConexion. Failures inside a Trap step surface as a false
 * result, because each result flag starts false and is set only by the call that does the work.
 */
#include "clsGestorConexSQL.h"

#include "vb/Trap.h"

namespace storage {

namespace {

// Each text goes in twice, as the value and as its own key, so an entry can be reached by position
// or by name.
vb::CollectionRef lista(std::initializer_list<const char16_t*> textos) {
    vb::CollectionRef c = vb::Collection::create();
    for (const char16_t* t : textos) c->Add(vb::Variant(t), QString::fromUtf16(t));
    return c;
}

}  // namespace

// These defaults describe the load that booCargarConexiones asks for: seven columns of one table,
// no conditions, sorted by connection, then table, then field. The setters can replace each
// collection before loading. The column order matters, since rows come back by position rather
// than by name.
clsGestorConexSQL::clsGestorConexSQL()
    : colTablasExternas_(vb::Collection::create()),
      CARGA_Conexiones_Campos_(
          lista({u"CONEXION", u"TABLA", u"CAMPO", u"CLAVE", u"OBJETO", u"PROPIEDAD", u"TIPO_BAS"})),
      CARGA_Conexiones_Tablas_(lista({u"INTERFACES_BAS"})),
      CARGA_Conexiones_Campos_Orden_(lista({u"CONEXION", u"TABLA", u"CAMPO"})),
      CARGA_Conexiones_Opciones_(vb::Collection::create()),
      colConexiones_(vb::Collection::create()) {}

bool clsGestorConexSQL::booCargarConexiones(RecuperadorDatos* p_InterfazAlmacenamiento) {
    // The old connections go before anything is read, so a failed load does not bring them back.
    // If building stops at the third connection, the first two stay in colConexiones_ and the
    // result is false.
    colConexiones_ = vb::Collection::create();
    vb::Trap t(QStringLiteral("Cargar Conexiones"));
    vb::CollectionRef filas = vb::Collection::create();
    bool leido = false;
    // A null storage pointer raises the error inside the step, which leaves leido false and ends
    // the load at the check below. filas is handed over as a reference to the CollectionRef
    // itself, so the storage object may put another collection, or none, in its place; that is why
    // filas is tested as well.
    t.step([&] {
        if (!p_InterfazAlmacenamiento) throw vb::Error(vb::errObjectRequired);
        leido = p_InterfazAlmacenamiento->booRecuperarDatos(CARGA_Conexiones_Campos_, CARGA_Conexiones_Tablas_,
                                                            CARGA_Conexiones_Opciones_,
                                                            CARGA_Conexiones_Campos_Orden_, filas);
    });
    if (!leido || !filas) return false;

    // Each pass handles one connection. The loop ends only because strSepararGrupo receives filas
    // itself and takes rows out of it; a change there that left the rows in place would keep this
    // loop running. An empty result gives no passes and returns true with no connections.
    while (filas->Count() > 0) {
        bool ok = false;
        t.step([&] {
            vb::Collection grupo;
            const QString nombre = strSepararGrupo(*filas, grupo);
            auto conexion = std::make_shared<clsConexion>();
            // The connection is stored, under its group's name, only after it has built itself
            // from the rows. A false result here and an error in the step both leave ok false, and
            // the first such group stops the load.
            if (conexion->booCargarConexion(nombre, grupo)) {
                colConexiones_->Add(vb::Variant(vb::ObjectRef(conexion)), nombre);
                ok = true;
            }
        });
        if (!ok) return false;
    }
    return true;
}

bool clsGestorConexSQL::booGenerarSQL(const QString& p_strConexion, const vb::Collection& p_Datos,
                                      objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL,
                                      int p_intClase, std::vector<SentenciaSQL>* p_Sentencias,
                                      ValoresConexion* p_Valores, bool p_booTextos) {
    vb::Trap t(QStringLiteral("Generar SQL"));
    bool ok = false;
    t.step([&] {
        // The name is looked up exactly as given, without the trimming and upper-casing that
        // booBAS_MEM applies. An entry that does not hold a clsConexion comes back null and is
        // turned into an error, so the call below never runs on a null pointer.
        auto c = colConexiones_->Item(p_strConexion).asObjectOf<clsConexion>();
        if (!c) throw vb::Error(vb::errObjectRequired);
        ok = c->booGenerarSQL(p_Datos, p_GestorObjetos, p_SQL, p_intClase, p_Sentencias, p_Valores, p_booTextos);
    });
    return ok;
}

bool clsGestorConexSQL::booGenerar(const QString& p_strTitulo, const QString& p_strConexion,
                                   const vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                                   vb::Collection& p_SQL, int p_intClase, std::vector<SentenciaSQL>* p_Sentencias,
                                   ValoresConexion* p_Valores, bool p_booTextos) {
    // Two traps are nested here: this one carries the title of the kind of statement, while
    // booGenerarSQL has its own for the lookup and the writing. An error trapped there arrives
    // here as a plain false, not as a second error.
    vb::Trap t(p_strTitulo);
    bool ok = false;
    t.step([&] {
        ok = booGenerarSQL(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, p_intClase, p_Sentencias, p_Valores,
                           p_booTextos);
    });
    return ok;
}

// The null pointer asks for no bound form, so only sql is filled. p_Valores and p_booTextos keep
// their defaults, null and true; the next three generators follow the same pattern.
bool clsGestorConexSQL::booGenerarINSERT(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql) {
    return booGenerar(QStringLiteral("Generar INSERT"), c, d, g, sql, clsConexion::INSERT, nullptr);
}
bool clsGestorConexSQL::booGenerarUPDATE(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql) {
    return booGenerar(QStringLiteral("Generar UPDATE"), c, d, g, sql, clsConexion::UPDATE, nullptr);
}
bool clsGestorConexSQL::booGenerarSELECT(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql) {
    return booGenerar(QStringLiteral("Generar SELECT"), c, d, g, sql, clsConexion::SELECT, nullptr);
}
bool clsGestorConexSQL::booGenerarDELETE(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql) {
    return booGenerar(QStringLiteral("Generar DELETE"), c, d, g, sql, clsConexion::DELETE, nullptr);
}
// Passing the address of s is the only difference from the overload without it. s is not cleared
// here, so statements from earlier calls stay in the vector.
bool clsGestorConexSQL::booGenerarINSERT(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql, std::vector<SentenciaSQL>& s) {
    return booGenerar(QStringLiteral("Generar INSERT"), c, d, g, sql, clsConexion::INSERT, &s);
}
bool clsGestorConexSQL::booGenerarUPDATE(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql, std::vector<SentenciaSQL>& s) {
    return booGenerar(QStringLiteral("Generar UPDATE"), c, d, g, sql, clsConexion::UPDATE, &s);
}
bool clsGestorConexSQL::booGenerarSELECT(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql, std::vector<SentenciaSQL>& s) {
    return booGenerar(QStringLiteral("Generar SELECT"), c, d, g, sql, clsConexion::SELECT, &s);
}
bool clsGestorConexSQL::booGenerarDELETE(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql, std::vector<SentenciaSQL>& s) {
    return booGenerar(QStringLiteral("Generar DELETE"), c, d, g, sql, clsConexion::DELETE, &s);
}
bool clsGestorConexSQL::booGenerarSELECT(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         std::vector<SentenciaSQL>& s) {
    // booGenerar needs a text collection by reference, so a local one stands in and is dropped on
    // return. The explicit null for the shared values is there only to reach the last argument,
    // which turns the texts off.
    vb::Collection sinTextos;  // left empty
    return booGenerar(QStringLiteral("Generar SELECT"), c, d, g, sinTextos, clsConexion::SELECT, &s, nullptr, false);
}

// The caller owns v and should pass the same object to this and to booGenerarUPDATE for one object
// group, and a fresh one for the next group; nothing here resets it.
bool clsGestorConexSQL::booGenerarINSERT(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql, std::vector<SentenciaSQL>& s, ValoresConexion& v) {
    return booGenerar(QStringLiteral("Generar INSERT"), c, d, g, sql, clsConexion::INSERT, &s, &v);
}
bool clsGestorConexSQL::booGenerarUPDATE(const QString& c, const vb::Collection& d, objects::clsgestorObjetos& g,
                                         vb::Collection& sql, std::vector<SentenciaSQL>& s, ValoresConexion& v) {
    return booGenerar(QStringLiteral("Generar UPDATE"), c, d, g, sql, clsConexion::UPDATE, &s, &v);
}

bool clsGestorConexSQL::booConsulta(const QString& p_strConexion, const vb::Collection& p_Valores,
                                    const vb::Collection& p_CamposOrden, const vb::Collection& p_CamposWhere,
                                    objects::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL,
                                    SentenciaSQL* p_Sentencia) {
    vb::Trap t(QStringLiteral("Generar CONSULTA"));
    bool ok = false;
    t.step([&] {
        auto c = colConexiones_->Item(p_strConexion).asObjectOf<clsConexion>();
        if (!c) throw vb::Error(vb::errObjectRequired);
        // The text is only replaced when the query was written.
        QString texto;
        // p_Sentencia goes straight through, without a local copy like texto, so its contents
        // count only when the result is true. It is null when the caller wants just the text.
        ok = c->booGenerarCONSULTA(p_Valores, p_CamposOrden, p_CamposWhere, p_GestorObjetos, texto, p_Sentencia);
        if (ok) p_strSQL = texto;
    });
    return ok;
}

bool clsGestorConexSQL::booGenerarCONSULTA(const QString& c, const vb::Collection& v, const vb::Collection& o,
                                           const vb::Collection& w, objects::clsgestorObjetos& g, QString& sql) {
    return booConsulta(c, v, o, w, g, sql, nullptr);
}

bool clsGestorConexSQL::booGenerarCONSULTA(const QString& c, const vb::Collection& v, const vb::Collection& o,
                                           const vb::Collection& w, objects::clsgestorObjetos& g, QString& sql,
                                           SentenciaSQL& s) {
    return booConsulta(c, v, o, w, g, sql, &s);
}

void clsGestorConexSQL::DiseñoBaseDatos(vb::Collection& p_Lista) {
    vb::Trap t(QStringLiteral("Diseño Base Datos"));
    // Clearing has a step of its own, ahead of the loop, so the list starts empty even when there
    // are no connections to describe.
    t.step([&] { p_Lista.Clear(); });
    for (const auto& e : colConexiones_->entries()) {
        // Each connection gets its own step, so an error ends the work on that connection and not
        // the loop. Tables it had already added to p_Lista stay there.
        t.step([&] {
            auto c = e.value.asObjectOf<clsConexion>();
            if (!c) throw vb::Error(vb::errObjectRequired);
            c->AgregarDiseño(p_Lista, *colTablasExternas_);
        });
    }
}

bool clsGestorConexSQL::booBAS_MEM(const QString& p_strConexion, const vb::Collection& p_BAS, vb::Collection& p_MEM,
                                   objects::clsgestorObjetos& p_GestorObjetos) {
    vb::Trap t(QStringLiteral("BAS->MEM"));
    bool ok = false;
    t.step([&] {
        // The name is normalized before the lookup, so " clientes " searches for "CLIENTES".
        // Connections are stored under the name the load produced, with no change of case in this
        // class.
        auto c = colConexiones_->Item(p_strConexion.trimmed().toUpper()).asObjectOf<clsConexion>();
        if (!c) throw vb::Error(vb::errObjectRequired);
        ok = c->booBAS_MEM(p_BAS, p_MEM, p_GestorObjetos);
    });
    return ok;
}

QString clsGestorConexSQL::strNombreCampoBas(const QString& p_strConexion, const QString& p_strObjeto,
                                             const QString& p_strPropiedad) const {
    // There is no Trap here, so an unknown name is ruled out before Item is called. An unknown
    // connection and an entry of another type both give an empty string, and callers must treat
    // that as no column found.
    if (!colConexiones_->Contains(p_strConexion)) return QString();
    auto c = colConexiones_->Item(p_strConexion).asObjectOf<clsConexion>();
    return c ? c->strNombreCampoBas(p_strObjeto, p_strPropiedad) : QString();
}

}  // namespace storage
