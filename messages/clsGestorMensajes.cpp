/*
 * Serves texts by object and number from three places tried in turn: the global set, the local
 * set, then a cache backed by the database. booInicializar has to succeed first, because it opens
 * the connection in db_ that later reads share and fills both sets through booCargarTabla.
 * strMensaje picks the place by comparing normalised object names, and strMensajeInmediato does
 * the single-row reads and feeds the cache. A read without a connection raises error 91 inside a
 * trap, so the caller gets an empty text or false.
 */
#include "clsGestorMensajes.h"

#include "ByRef.h"
#include "Sql.h"
#include "vb/Trap.h"

#include <optional>

namespace messages {

namespace {

// A null column counts as an error, not as an empty text, so a half-filled row makes the load or
// look-up fail.
QString textoNoNulo(const jet::Recordset& rs, const QString& campo) {
    vb::Variant v = rs.value(campo);
    if (v.isNull()) throw usoNoValidoDeNull();
    return v.toStr();
}

}  // namespace

clsGestorMensajes::clsGestorMensajes()
    : global_(std::make_shared<clsTablaMensajes>()),
      local_(std::make_shared<clsTablaMensajes>()),
      colInmediatos_(vb::Collection::create()) {}

clsGestorMensajes::~clsGestorMensajes() { Desconectar(); }

void clsGestorMensajes::Desconectar() { db_.reset(); }

// The old connection is dropped before the new one is opened, so after a failed open db_ stays
// empty and no read goes to the previous database.
bool clsGestorMensajes::booConectar(const QString& path) {
    Desconectar();
    vb::Trap trap(QStringLiteral("Conectar Servidor de Mensajes"));
    trap.step([&] { db_ = jet::Database::open(path, false, true); });
    return trap.ok();
}

bool clsGestorMensajes::booInicializar(const QString& p_strBaseDatos, const QString& p_strTablaGlobal,
                                       const QString& p_strTablaLocal) {
    vb::Trap trap(QStringLiteral("Inicializar gestor Mensajes"));
    bool fallo = false;
    QString global = normalizar(p_strTablaGlobal);
    QString local = normalizar(p_strTablaLocal);
    if (!trap.step([&] { fallo = !booConectar(p_strBaseDatos); })) fallo = true;
    // Each stage runs only if the one before it worked. The lambda sets fallo when the call
    // answers false, and the step's own result covers a raised error.
    if (!fallo && !trap.step([&] { fallo = !booCargarTabla(global, *global_); })) fallo = true;
    if (!fallo && !trap.step([&] { fallo = !booCargarTabla(local, *local_); })) fallo = true;
    if (fallo) return false;
    // Cached texts may come from the previous database, so they go once both sets have loaded.
    // After a failure the cache is left as it was.
    colInmediatos_->Clear();
    return true;
}

bool clsGestorMensajes::booCargarTabla(const QString& nombre, clsTablaMensajes& tabla) {
    vb::Trap trap(QStringLiteral("Cargar Tabla"));
    bool fallo = false;
    QString n = normalizar(nombre);
    tabla.Inicializar();
    tabla.setStrNombre(n);

    std::optional<jet::Recordset> rs;
    trap.step([&] {
        if (!db_) throw vb::Error(91);
        // Table and column names cannot be bound as parameters, so they go through ident(); the
        // object name is bound as a value.
        rs.emplace(db_->openRecordset(QStringLiteral("SELECT * FROM ") + ident(strTabla_) +
                                          QStringLiteral(" WHERE ") + ident(strCampoObjeto_) +
                                          QStringLiteral(" = ?"),
                                      {vb::Variant(n)}));
    });
    if (rs) {
        while (!rs->eof()) {
            // Each row is read in a step of its own, apart from the move to the next row. A failed
            // move ends the loop, since eof() might otherwise never come.
            trap.step([&] {
                qint32 codigo = rs->value(strCampoCodigo_).toLong();
                QString cas = textoNoNulo(*rs, strCampoCas_);
                QString eus = textoNoNulo(*rs, strCampoEus_);
                if (!tabla.booAgregarMensaje(codigo, cas, eus)) fallo = true;
            });
            if (!trap.step([&] { rs->moveNext(); })) break;
        }
        rs->close();
    }
    return !fallo && trap.ok();
}

bool clsGestorMensajes::booCargarTablaMensajes(const QString& p_strNombre) {
    QString n = normalizar(p_strNombre);
    if (n.isEmpty()) return false;
    // Asking again for the object already held reads nothing, so later changes in the table are
    // not picked up this way. Another name replaces the local set's contents.
    if (n == local_->strNombre()) return true;
    return booCargarTabla(n, *local_);
}

QString clsGestorMensajes::strMensaje(const QString& p_strObjeto, qint32 p_lngCodigo,
                                      const QString& p_strIdioma) {
    vb::Trap trap(QStringLiteral("Obtener Mensaje"));
    QString texto;
    trap.step([&] {
        QString objeto = normalizar(p_strObjeto);
        QString idioma = normalizar(p_strIdioma);
        // Reduced to two values before the look-up, so that "X" and "C" share one cache entry.
        if (idioma != u"E") idioma = QStringLiteral("C");
        if (objeto == global_->strNombre())
            texto = global_->strMensaje(p_lngCodigo, idioma);
        else if (objeto == local_->strNombre())
            texto = local_->strMensaje(p_lngCodigo, idioma);
        else
            texto = strMensajeInmediato(objeto, p_lngCodigo, idioma);
        texto = texto.trimmed();
    });
    return trap.ok() ? texto : QString();
}

QString clsGestorMensajes::strMensajeInmediato(const QString& p_strObjeto, qint32 p_lngCodigo,
                                               const QString& p_strIdioma) {
    vb::Trap trap(QStringLiteral("Mensaje Inmediato"));
    QString objeto = normalizar(p_strObjeto);
    QString idioma = normalizar(p_strIdioma);
    QString texto = strBuscarInmediato(objeto, p_lngCodigo, idioma);
    // Empty means not cached. Empty texts are not stored below, so a message that does not exist
    // is searched in the database at every call.
    if (texto.isEmpty()) {
        std::optional<jet::Recordset> rs;
        trap.step([&] {
            if (!db_) throw vb::Error(91);
            rs.emplace(db_->openRecordset(QStringLiteral("SELECT * FROM ") + ident(strTabla_) +
                                              QStringLiteral(" WHERE ") + ident(strCampoObjeto_) +
                                              QStringLiteral(" = ? AND ") + ident(strCampoCodigo_) +
                                              QStringLiteral(" = ?"),
                                          {vb::Variant(objeto), vb::Variant(p_lngCodigo)}));
        });
        if (rs) {
            trap.step([&] {
                if (!rs->eof()) {
                    // Both columns are read whatever the language, so a null in the one not asked
                    // for also fails the look-up.
                    QString cas = textoNoNulo(*rs, strCampoCas_);
                    QString eus = textoNoNulo(*rs, strCampoEus_);
                    texto = idioma == u"E" ? eus : cas;
                }
            });
            rs->close();
        }
        if (trap.failed()) texto.clear();
        if (!texto.isEmpty()) AgregarInmediato(objeto, p_lngCodigo, idioma, texto);
    }
    return texto.trimmed();
}

QString clsGestorMensajes::strClaveInmediato(const QString& objeto, qint32 codigo, const QString& idioma) {
    // The language is part of the key, so the two texts of one message take two entries.
    return normalizar(normalizar(objeto) + u'_' + seisDigitos(codigo) + u'_' + normalizar(idioma));
}

QString clsGestorMensajes::strBuscarInmediato(const QString& objeto, qint32 codigo,
                                              const QString& idioma) const {
    QString clave = strClaveInmediato(objeto, codigo, idioma);
    if (!colInmediatos_->Contains(clave)) return QString();
    return colInmediatos_->Text(clave).trimmed();
}

void clsGestorMensajes::AgregarInmediato(const QString& objeto, qint32 codigo, const QString& idioma,
                                         const QString& texto) {
    vb::Trap trap;
    // A failure to cache is not reported, because the caller already has its text.
    trap.silent([&] {
        // Item 1 is the oldest entry, as Add appends at the end. With 500 held, the next text
        // first removes one and the count stays at 500; reading an entry does not renew its place.
        if (colInmediatos_->Count() >= MaxInmediatos) colInmediatos_->Remove(1);
        colInmediatos_->Add(texto.trimmed(), strClaveInmediato(objeto, codigo, idioma));
    });
}

}  // namespace messages
