#pragma once
// The SQL connection manager: maps properties of business objects to database
// columns through the named SQL connections of the connection table
// INTERFACES_BAS, read once through a storage object and kept as a tree of
// connections (clsConexion), tables (clsConexionTabla) and fields
// (clsConexionCampo).
//
// It runs no SQL on the user's data itself. The generators write one
// statement per table of a connection in two forms: the text with the values
// written in (the statement collection p_SQL; it is what boxes and logs show)
// and, in the overloads that take a std::vector<SentenciaSQL>, the statement
// with "?" in place of each value plus the values to bind. Callers run the
// bound form, so no value a user typed ever becomes SQL.
#include "clsConexion.h"

#include <QString>
#include <type_traits>
#include <vector>

namespace objects {
class clsgestorObjetos;
}

namespace storage {

// Something that reads the distinct rows of named columns of named tables
// (the storage interface's booRecuperarDatos): every argument by reference;
// the rows come back by position, as trimmed texts.
class RecuperadorDatos {
public:
    virtual ~RecuperadorDatos() = default;
    virtual bool booRecuperarDatos(vb::CollectionRef& p_Campos, vb::CollectionRef& p_Tablas,
                                   vb::CollectionRef& p_Opciones, vb::CollectionRef& p_CamposOrdenacion,
                                   vb::CollectionRef& p_Datos) = 0;
};

// Lets any object with a member booRecuperarDatos of that argument order
// (taking vb::CollectionRef& or vb::Collection&) serve as a RecuperadorDatos.
template <class T>
class AdaptadorRecuperadorDatos : public RecuperadorDatos {
public:
    explicit AdaptadorRecuperadorDatos(T& almacen) : almacen_(almacen) {}
    bool booRecuperarDatos(vb::CollectionRef& c, vb::CollectionRef& t, vb::CollectionRef& o,
                           vb::CollectionRef& ord, vb::CollectionRef& d) override {
        if constexpr (requires { almacen_.booRecuperarDatos(c, t, o, ord, d); }) {
            return almacen_.booRecuperarDatos(c, t, o, ord, d);
        } else {
            return almacen_.booRecuperarDatos(*c, *t, *o, *ord, *d);
        }
    }

private:
    T& almacen_;
};

class clsGestorConexSQL {
public:
    clsGestorConexSQL();

    // Tables left out of the design description (names, any case).
    vb::CollectionRef& colTablasExternas() { return colTablasExternas_; }
    void colTablasExternas(vb::CollectionRef c) { colTablasExternas_ = std::move(c); }
    // What booCargarConexiones reads: columns, tables, conditions, order.
    vb::CollectionRef& CARGA_Conexiones_Campos() { return CARGA_Conexiones_Campos_; }
    void CARGA_Conexiones_Campos(vb::CollectionRef c) { CARGA_Conexiones_Campos_ = std::move(c); }
    vb::CollectionRef& CARGA_Conexiones_Tablas() { return CARGA_Conexiones_Tablas_; }
    void CARGA_Conexiones_Tablas(vb::CollectionRef c) { CARGA_Conexiones_Tablas_ = std::move(c); }
    vb::CollectionRef& CARGA_Conexiones_Campos_Orden() { return CARGA_Conexiones_Campos_Orden_; }
    void CARGA_Conexiones_Campos_Orden(vb::CollectionRef c) { CARGA_Conexiones_Campos_Orden_ = std::move(c); }
    vb::CollectionRef& CARGA_Conexiones_Opciones() { return CARGA_Conexiones_Opciones_; }
    void CARGA_Conexiones_Opciones(vb::CollectionRef c) { CARGA_Conexiones_Opciones_ = std::move(c); }

    // Discards every loaded connection and loads them again through the
    // storage object. True when every connection was built.
    bool booCargarConexiones(RecuperadorDatos* p_InterfazAlmacenamiento);
    template <class T>
        requires(!std::is_convertible_v<T*, RecuperadorDatos*>)
    bool booCargarConexiones(T& p_InterfazAlmacenamiento) {
        AdaptadorRecuperadorDatos<T> a(p_InterfazAlmacenamiento);
        return booCargarConexiones(&a);
    }
    bool booCargarConexiones(RecuperadorDatos& p_InterfazAlmacenamiento) {
        return booCargarConexiones(&p_InterfazAlmacenamiento);
    }

    // Statements of a connection, one per table, appended to p_SQL.
    bool booGenerarINSERT(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL);
    bool booGenerarUPDATE(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL);
    bool booGenerarSELECT(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL);
    bool booGenerarDELETE(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL);
    // The same, also appending each statement's form to run.
    bool booGenerarINSERT(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL,
                          std::vector<SentenciaSQL>& p_Sentencias);
    bool booGenerarUPDATE(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL,
                          std::vector<SentenciaSQL>& p_Sentencias);
    bool booGenerarSELECT(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL,
                          std::vector<SentenciaSQL>& p_Sentencias);
    bool booGenerarDELETE(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL,
                          std::vector<SentenciaSQL>& p_Sentencias);
    // Only the forms to run of the SELECTs, for a caller that reads no text
    // form (each statement's strTexto stays empty); the values are read and
    // checked, and the boxes shown, as by the generators above.
    bool booGenerarSELECT(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, std::vector<SentenciaSQL>& p_Sentencias);
    // The same for the statements of one object group: each table's values
    // are read once, by the first of them, and shared through p_Valores
    // (see ValoresTabla).
    bool booGenerarINSERT(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL,
                          std::vector<SentenciaSQL>& p_Sentencias, ValoresConexion& p_Valores);
    bool booGenerarUPDATE(const QString& p_strConexion, const vb::Collection& p_Datos,
                          objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL,
                          std::vector<SentenciaSQL>& p_Sentencias, ValoresConexion& p_Valores);
    // The filtered, sorted DISTINCT query over a one-table connection.
    bool booGenerarCONSULTA(const QString& p_strConexion, const vb::Collection& p_Valores,
                            const vb::Collection& p_CamposOrden, const vb::Collection& p_CamposWhere,
                            objects::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL);
    bool booGenerarCONSULTA(const QString& p_strConexion, const vb::Collection& p_Valores,
                            const vb::Collection& p_CamposOrden, const vb::Collection& p_CamposWhere,
                            objects::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL,
                            SentenciaSQL& p_Sentencia);

    // Empties p_Lista and fills it with {TABLA, CAMPOS} for every table of
    // every connection, external tables left out.
    void DiseñoBaseDatos(vb::Collection& p_Lista);

    // Copies a row (values by position, in the SELECT's column order) into
    // the objects of a one-table connection (name in any case, blanks around).
    bool booBAS_MEM(const QString& p_strConexion, const vb::Collection& p_BAS, vb::Collection& p_MEM,
                    objects::clsgestorObjetos& p_GestorObjetos);

    // The column that holds a property in the connection's first table; "".
    QString strNombreCampoBas(const QString& p_strConexion, const QString& p_strObjeto,
                              const QString& p_strPropiedad) const;

private:
    bool booGenerarSQL(const QString& p_strConexion, const vb::Collection& p_Datos,
                       objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL, int p_intClase,
                       std::vector<SentenciaSQL>* p_Sentencias, ValoresConexion* p_Valores = nullptr,
                       bool p_booTextos = true);
    bool booGenerar(const QString& p_strTitulo, const QString& p_strConexion, const vb::Collection& p_Datos,
                    objects::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL, int p_intClase,
                    std::vector<SentenciaSQL>* p_Sentencias, ValoresConexion* p_Valores = nullptr,
                    bool p_booTextos = true);
    bool booConsulta(const QString& p_strConexion, const vb::Collection& p_Valores,
                     const vb::Collection& p_CamposOrden, const vb::Collection& p_CamposWhere,
                     objects::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL, SentenciaSQL* p_Sentencia);

    vb::CollectionRef colTablasExternas_;
    vb::CollectionRef CARGA_Conexiones_Campos_;
    vb::CollectionRef CARGA_Conexiones_Tablas_;
    vb::CollectionRef CARGA_Conexiones_Campos_Orden_;
    vb::CollectionRef CARGA_Conexiones_Opciones_;
    vb::CollectionRef colConexiones_;
};

}  // namespace storage
