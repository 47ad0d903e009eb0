#pragma once
// One table of a named SQL connection: its fields in load order (ascending
// column name), and the statements written from them.
//
// Each generator writes two forms of its statement: the text with the values
// written in (shown in boxes and kept in the caller's statement collection)
// and the same statement with "?" in place of every value and the values to
// bind (SentenciaSQL), which is the form to run.
#include "clsConexionCampo.h"
#include "clsDefinicionObjeto.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace objects {
class clsgestorObjetos;
}

namespace storage {

struct SentenciaSQL {
    QString strTexto;            // the statement with its values written in
    QString strSQL;              // the statement with "?" for each value
    std::vector<vb::Variant> valores;  // the values, in the order of the "?"
};

// The field values of one object group for one table, read by the first
// statement generated from the group, for the group's other statements to
// take instead of reading them again. Only values whose reading showed no
// box are kept; the group must not change while its statements are
// generated.
struct ValoresTabla {
    vb::CollectionRef campos;  // the field collection they were read for
    quint64 version = 0;
    std::vector<ValorSQL> valores;
};
// The same for every table of a connection, in the connection's order.
using ValoresConexion = std::vector<ValoresTabla>;

class clsConexionTabla : public vb::Object {
public:
    enum class Clase { Insert, Update, Select, Delete };

    clsConexionTabla();

    const QString& strNombre() const { return strNombre_; }
    const QString& strConexion() const { return strConexion_; }
    QString strNombreSQL() const;
    const vb::CollectionRef& colCampos() const { return colCampos_; }

    // The column of the first field that maps the property ("" when none).
    QString strNombreCampoBas(const QString& p_strObjeto, const QString& p_strPropiedad) const;

    bool booCargarTabla(const QString& p_strConexion, const QString& p_strTabla, vb::Collection& p_Filas);

    // Statement generators: p_strSQL is set to "" first and to the statement
    // on success; p_Sentencia (when given) receives the form to run.
    bool booGenerarINSERT(const vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                          QString& p_strSQL, SentenciaSQL* p_Sentencia = nullptr) const;
    // Refuses a key without a value: such a statement would change nothing.
    bool booGenerarUPDATE(const vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                          QString& p_strSQL, SentenciaSQL* p_Sentencia = nullptr) const;
    bool booGenerarSELECT(const vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                          QString& p_strSQL, SentenciaSQL* p_Sentencia = nullptr) const;
    // Refuses a key without a value.
    bool booGenerarDELETE(const vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                          QString& p_strSQL, SentenciaSQL* p_Sentencia = nullptr) const;
    // Any of the four generators above; with p_Valores, the group's values
    // are taken from there when it holds them and kept there when not.
    // Without p_booTexto only the form to run is made: every value is read
    // and checked as always, but p_strSQL and the statement's strTexto stay
    // empty.
    bool booGenerar(Clase clase, const vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                    QString& p_strSQL, SentenciaSQL* p_Sentencia, ValoresTabla* p_Valores = nullptr,
                    bool p_booTexto = true) const;
    // The filtered, sorted DISTINCT query of the grid lists. Operators must be
    // comparison operators and sort columns columns of the table.
    bool booGenerarCONSULTA(const vb::Collection& p_Valores, const vb::Collection& p_CamposOrden,
                            const vb::Collection& p_CamposWhere, objects::clsgestorObjetos& p_GestorObjetos,
                            QString& p_strSQL, SentenciaSQL* p_Sentencia = nullptr) const;

    // Copies a row read by position into the objects, field n from value n.
    bool booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                    objects::clsgestorObjetos& p_GestorObjetos) const;

    // Appends {TABLA, CAMPOS} of this table to a design description.
    void AgregarDiseño(vb::Collection& p_Lista) const;

    // The list, the separator when the list is not empty, and the trimmed
    // item; an empty item leaves the list unchanged.
    static QString strAgregarALista(const QString& p_strLista, const QString& p_strItem, const QString& p_strSeparador);

private:
    // What each field's property is in the object manager's kinds, found by
    // name once and kept while the kinds stay as they were: the manager's
    // kind collection at its version, and each kind's definition handing out
    // the same list of attributes (clsDefinicionObjeto::atributosPropiedades,
    // which follows every change of its property list and rows).
    struct Plan {
        vb::CollectionRef objetos;  // the manager's kinds, held
        quint64 version = 0;
        // Each kind used, with the attribute list it answered.
        std::vector<std::pair<objects::clsDefinicionObjetoRef,
                              std::shared_ptr<const std::vector<objects::clsDefinicionObjeto::AtributosPropiedad>>>>
            tipos;
        struct Columna {
            objects::clsDefinicionObjetoRef definicion;  // null: a kind not loaded
            // The memory type and length the definition answers for the
            // property by name; empty when that answer is not a plain reading
            // of its row (it is then asked by name, and shows its box).
            std::optional<QString> tipo;
            std::optional<qint32> numero;
            // The memory type of tipo, for the conversion of a row's text.
            enum class Memoria : unsigned char { Cur, Lng, Boo, Str, Otra };
            Memoria memoria = Memoria::Otra;
            // The last value made ready for a statement (valorBAS) without a
            // box or a failure, and what it gave: the same value, of a type
            // whose making depends on nothing else, gives the same again.
            bool hecho = false;
            vb::Variant valor;
            QString separador;  // the decimal separator, for an amount
            ValorSQL resultado;
        };
        std::vector<Columna> columnas;  // per field, in the fields' order
    };
    // What the statements take from the fields alone (column names, the
    // forms with "?"), worked out once per set of fields.
    struct Formas {
        vb::CollectionRef de;  // the field collection they were made from
        quint64 version = 0;
        QString tabla, columnas;
        std::vector<QString> nombres;          // each field's bracketed name
        std::vector<const clsConexionCampo*> campos;
        size_t claves = 0;                     // how many are keys
        std::array<QString, 4> sql;            // per Clase
        mutable std::shared_ptr<Plan> plan;    // for the last object manager asked
    };
    // Null when an entry of the collection is no field (the generator then
    // reports it as before). Held by the caller for its whole statement or
    // row: a box shown meanwhile may let another use of the table make them
    // again.
    std::shared_ptr<const Formas> formas() const;
    // The fields' plan for the manager's kinds as they are now, made again
    // when they changed; held by the caller as the forms are.
    std::shared_ptr<Plan> plan(const Formas& f, objects::clsgestorObjetos& g) const;
    // The memory type a row's text is converted into by booBAS_MEM.
    static Plan::Columna::Memoria memoriaDe(const QString& tipo);
    // A field's value made ready for a statement as clsConexionCampo::valorBAS
    // makes it, with the plan's length; the column's last value is given again
    // (col.resultado) while the object holds the same value, which is then
    // compared where it lies. Otherwise the value is made into p_Propio,
    // which is answered. separador: the decimal separator, asked at the
    // first amount of a statement. p_Visto: the object found last in
    // p_Datos, forgotten when a value is read by name (its box may let
    // anything change).
    static const ValorSQL& valorBAS(const clsConexionCampo& c, Plan::Columna& col, const vb::Collection& p_Datos,
                                    objects::clsgestorObjetos& g, std::optional<QString>& separador,
                                    ValorSQL& p_Propio, clsConexionCampo::ObjetoVisto& p_Visto);

    QString strConexion_;
    QString strNombre_;
    vb::CollectionRef colCampos_;
    mutable std::shared_ptr<const Formas> formas_;
};

using clsConexionTablaRef = std::shared_ptr<clsConexionTabla>;

}  // namespace storage
