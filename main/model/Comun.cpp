/*
 * Gives the data classes one way to reach the managers held in Globales. A save usually goes from
 * Grupo to booGenerarSQL, whose statements are then run by booEjecutar or booEjecutarFila; after a
 * failure booClaveDuplicada tells whether a duplicate key caused it. The property functions read
 * and write single values of a business object. A manager that is not set raises an error, except
 * in booClaveDuplicada, so callers need a trap around these calls as well as a check of the
 * result.
 */
#include "Comun.h"

#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "platform/Registro.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

namespace model {

vb::Collection Grupo(std::initializer_list<std::pair<QString, vb::CollectionRef>> p_Objetos) {
    vb::Collection grupo;
    for (const auto& [nombre, objeto] : p_Objetos) grupo.Add(vb::Variant(objeto), nombre);
    return grupo;
}

bool booGenerarSQL(const Globales& g, ClaseSQL p_Clase, const QString& p_strConexion, const vb::Collection& p_Datos,
                   Sentencias& p_Sentencias, storage::ValoresConexion* p_Valores) {
    if (!g.goGestorConexSQL || !g.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
    // The generator asks for this collection, but its content is dropped on return; callers work
    // from p_Sentencias.
    vb::Collection textos;
    // The caller's list may already hold statements, so its size before the call is the only way
    // to see whether any were added. With 2 before and 2 after, the result is False even if the
    // generator reported success.
    const std::size_t antes = p_Sentencias.size();
    bool ok = false;
    switch (p_Clase) {
    case ClaseSQL::Insert:
        // Without p_Valores the overload that shares no values is called. DELETE and SELECT below
        // ignore the parameter.
        ok = p_Valores ? g.goGestorConexSQL->booGenerarINSERT(p_strConexion, p_Datos, *g.goGestorObjetos, textos,
                                                               p_Sentencias, *p_Valores)
                       : g.goGestorConexSQL->booGenerarINSERT(p_strConexion, p_Datos, *g.goGestorObjetos, textos,
                                                               p_Sentencias);
        break;
    case ClaseSQL::Update:
        ok = p_Valores ? g.goGestorConexSQL->booGenerarUPDATE(p_strConexion, p_Datos, *g.goGestorObjetos, textos,
                                                               p_Sentencias, *p_Valores)
                       : g.goGestorConexSQL->booGenerarUPDATE(p_strConexion, p_Datos, *g.goGestorObjetos, textos,
                                                               p_Sentencias);
        break;
    case ClaseSQL::Delete:
        ok = g.goGestorConexSQL->booGenerarDELETE(p_strConexion, p_Datos, *g.goGestorObjetos, textos, p_Sentencias);
        break;
    case ClaseSQL::Select:
        ok = g.goGestorConexSQL->booGenerarSELECT(p_strConexion, p_Datos, *g.goGestorObjetos, textos, p_Sentencias);
        break;
    }
    // Statements appended before a failure are not taken out again, so on False the caller must
    // not run the list as it stands.
    return ok && p_Sentencias.size() > antes;
}

bool booEjecutar(const Globales& g, const storage::SentenciaSQL& p_Sentencia, bool p_booMensajeError,
                 bool p_booMensajeSiDuplicado) {
    if (!g.goBDEscritura) throw vb::Error(vb::errObjectRequired);
    return g.goBDEscritura->booEjecutarSQL(p_Sentencia.strSQL, p_Sentencia.valores, p_booMensajeError,
                                           p_booMensajeSiDuplicado, p_Sentencia.strTexto);
}

bool booEjecutarFila(const Globales& g, const storage::SentenciaSQL& p_Sentencia, bool p_booMensajeError,
                     bool p_booMensajeSiDuplicado) {
    // A statement that failed returns here, so the box about unmatched rows is kept for statements
    // that ran.
    if (!booEjecutar(g, p_Sentencia, p_booMensajeError, p_booMensajeSiDuplicado)) return false;
    // The count has to be read before anything else runs on this interface.
    if (g.goBDEscritura->lngFilasAfectadas() > 0) return true;
    platform::Registrar(QStringLiteral("Ningún registro coincide: ") + p_Sentencia.strTexto);
    ui::msgBox(QStringLiteral("Ningún registro coincide con los datos que se graban."), ui::Icon::Information,
               ui::Buttons::Ok, QStringLiteral("Error de grabación en Base de Datos "));
    return false;
}

// Answers False when there is no storage interface, so it can be called after any failure without
// raising.
bool booClaveDuplicada(const Globales& g) { return g.goBDEscritura && g.goBDEscritura->booClaveDuplicada(); }

jet::Database& BaseDatosUsuario(const Globales& g) {
    // The order matters: each test relies on the one before it to have found a pointer it can
    // follow.
    if (!g.goBDEscritura || !g.goBDEscritura->Dtb() || !g.goBDEscritura->Dtb()->isOpen()) throw vb::Error(91);
    return *g.goBDEscritura->Dtb();
}

namespace {
// Common check for the property functions below, so that none of them dereferences a null manager.
objects::clsgestorObjetos& gestor(const Globales& g) {
    if (!g.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
    return *g.goGestorObjetos;
}
}  // namespace

QString strPropiedad(const Globales& g, const QString& p_strObjeto, const QString& p_strPropiedad,
                     const vb::Collection& p_Objeto) {
    QString v;
    // The manager's result is not looked at: if it writes nothing, v keeps its empty start value.
    // A caller cannot tell that from a stored empty text, and the same holds for the zeros of the
    // two numeric versions.
    gestor(g).RecuperarValor(p_strObjeto, p_strPropiedad, v, p_Objeto);
    return v;
}

qint32 lngPropiedad(const Globales& g, const QString& p_strObjeto, const QString& p_strPropiedad,
                    const vb::Collection& p_Objeto) {
    qint32 v = 0;
    gestor(g).RecuperarValor(p_strObjeto, p_strPropiedad, v, p_Objeto);
    return v;
}

vb::Currency curPropiedad(const Globales& g, const QString& p_strObjeto, const QString& p_strPropiedad,
                          const vb::Collection& p_Objeto) {
    vb::Currency v;
    gestor(g).RecuperarValor(p_strObjeto, p_strPropiedad, v, p_Objeto);
    return v;
}

bool Asignar(const Globales& g, const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Variant& p_valor,
             vb::Collection& p_Objeto) {
    // Unlike the reading functions, this one hands the manager's answer on, so a refused value
    // shows only if the caller checks it.
    return gestor(g).AsignarValor(p_strObjeto, p_strPropiedad, p_valor, p_Objeto);
}

}  // namespace model
