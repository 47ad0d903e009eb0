#pragma once
// A named SQL connection: the rows of INTERFACES_BAS that share one CONEXION
// value, grouped into tables (ascending table name) of fields.
#include "clsConexionTabla.h"

#include <QString>
#include <vector>

namespace objects {
class clsgestorObjetos;
}

namespace storage {

class clsConexion : public vb::Object {
public:
    // Statement kinds of booGenerarSQL.
    enum Clase { INSERT = 1, UPDATE = 2, DELETE = 3, SELECT = 4 };

    clsConexion();

    const QString& strNombre() const { return strNombre_; }
    const vb::CollectionRef& colTablas() const { return colTablas_; }

    // The column of the property in the connection's first table ("" when none).
    QString strNombreCampoBas(const QString& p_strObjeto, const QString& p_strPropiedad) const;

    bool booCargarConexion(const QString& p_strNombre, vb::Collection& p_Filas);

    // One statement per table, in table order, appended to p_SQL (and, when
    // given, its form to run to p_Sentencias). Stops at the first table that
    // fails. With p_Valores, the group's values are shared with the group's
    // other statements (clsConexionTabla::booGenerar). Without p_booTextos
    // only the forms to run are made and p_SQL is left as it is.
    bool booGenerarSQL(const vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                       vb::Collection& p_SQL, int p_intClase,
                       std::vector<SentenciaSQL>* p_Sentencias = nullptr,
                       ValoresConexion* p_Valores = nullptr, bool p_booTextos = true) const;
    // Only for connections of one table.
    bool booGenerarCONSULTA(const vb::Collection& p_Valores, const vb::Collection& p_CamposOrden,
                            const vb::Collection& p_CamposWhere, objects::clsgestorObjetos& p_GestorObjetos,
                            QString& p_strSQL, SentenciaSQL* p_Sentencia = nullptr) const;
    // Only for connections of one table.
    bool booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                    objects::clsgestorObjetos& p_GestorObjetos) const;

    // Appends the tables that are not external to a design description.
    void AgregarDiseño(vb::Collection& p_Lista, const vb::Collection& p_colTablasExternas) const;

private:
    QString strNombre_;
    vb::CollectionRef colTablas_;
};

using clsConexionRef = std::shared_ptr<clsConexion>;

// Moves the leading rows whose first value (trimmed, upper-cased) equals the
// first row's into a group, removing that value from each; answers the value.
QString strSepararGrupo(vb::Collection& p_Filas, vb::Collection& p_Grupo);

}  // namespace storage
