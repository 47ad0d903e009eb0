#pragma once
// The message manager: user-facing texts in Spanish or Basque, looked up by
// object (section) name and message number in the rules database's message
// table. Two objects are preloaded (the global and the local set); the texts
// of any other object are read one by one and kept in a small cache of at
// most 500 entries, oldest out first.
//
// Every operation reports its own failures in a box and answers false or "";
// nothing is raised to the caller.
#include "clsTablaMensajes.h"
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace messages {

class clsGestorMensajes : public vb::Object {
public:
    static constexpr int MaxInmediatos = 500;

    clsGestorMensajes();
    ~clsGestorMensajes() override;

    // Column and table names of the message table.
    const QString& strCampoCas() const { return strCampoCas_; }
    void setStrCampoCas(const QString& v) { strCampoCas_ = v; }
    const QString& strCampoEus() const { return strCampoEus_; }
    void setStrCampoEus(const QString& v) { strCampoEus_ = v; }
    const QString& strCampoObjeto() const { return strCampoObjeto_; }
    void setStrCampoObjeto(const QString& v) { strCampoObjeto_ = v; }
    const QString& strCampoCodigo() const { return strCampoCodigo_; }
    void setStrCampoCodigo(const QString& v) { strCampoCodigo_ = v; }
    const QString& strTabla() const { return strTabla_; }
    void setStrTabla(const QString& v) { strTabla_ = v; }

    // Connects to the database (shared, read-only) and preloads the two sets;
    // a success also empties the cache. May be called again at any time.
    bool booInicializar(const QString& p_strBaseDatos, const QString& p_strTablaGlobal,
                        const QString& p_strTablaLocal);
    // Loads another object into the local set (true at once when it is the
    // local set's object already; false for an empty name).
    bool booCargarTablaMensajes(const QString& p_strNombre);
    // The text, trimmed: from the global set, else the local set, else the
    // cache or the database. Language "E" is Basque, anything else Spanish.
    QString strMensaje(const QString& p_strObjeto, qint32 p_lngCodigo, const QString& p_strIdioma);
    // The text read straight from the table (through the cache); "" when the
    // message does not exist.
    QString strMensajeInmediato(const QString& p_strObjeto, qint32 p_lngCodigo,
                                const QString& p_strIdioma);

    // Read access for callers and tests.
    const clsTablaMensajes& tablaGlobal() const { return *global_; }
    const clsTablaMensajes& tablaLocal() const { return *local_; }
    int numInmediatos() const { return colInmediatos_->Count(); }

private:
    void Desconectar();
    bool booConectar(const QString& path);
    bool booCargarTabla(const QString& nombre, clsTablaMensajes& tabla);
    static QString strClaveInmediato(const QString& objeto, qint32 codigo, const QString& idioma);
    QString strBuscarInmediato(const QString& objeto, qint32 codigo, const QString& idioma) const;
    void AgregarInmediato(const QString& objeto, qint32 codigo, const QString& idioma,
                          const QString& texto);

    QString strCampoCas_ = QStringLiteral("TXT_CAS");
    QString strCampoEus_ = QStringLiteral("TXT_EUS");
    QString strCampoObjeto_ = QStringLiteral("OBJETO");
    QString strCampoCodigo_ = QStringLiteral("CODIGO");
    QString strTabla_ = QStringLiteral("MENSAJES");

    std::shared_ptr<jet::Database> db_;
    std::shared_ptr<clsTablaMensajes> global_;
    std::shared_ptr<clsTablaMensajes> local_;
    vb::CollectionRef colInmediatos_;
};

}  // namespace messages
