#pragma once
// One record type of a fixed-length text file: its name and its members in
// record order, each a field (ClsCampo) or a repeated group (clsTabla), keyed
// by name in one collection. Positions are computed once after a load.
#include "ClsCampo.h"
#include "clsTabla.h"
#include "vb/Collection.h"

#include <QString>
#include <vector>

namespace records {

class clsInformeErrores;

class ClsFormato : public vb::Object {
public:
    ClsFormato() = default;

    void strNombre(const QString& nombre);
    const QString& strNombre() const { return strNombre_; }

    QString strExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo, const QString& p_strTabla,
                            qint16 p_intFila) const;
    bool BooAsignarValor(QString& p_strRegistro, const QString& p_strValor, const QString& p_strCampo,
                         const QString& p_strTabla, qint16 p_intFila, bool p_booMostrarMensajeError,
                         QString& p_strMensajeError) const;
    bool booTieneTabla() const;
    bool booExiste_Si_No_Tabla(vb::Collection& p_Datos) const;
    // The record length: the members' full lengths added up.
    qint32 lnglongitud() const;
    qint32 lngLongitudCampo(const QString& p_strTabla, const QString& p_strCampo) const;
    qint32 lngContadorCampo(const QString& p_strCampo) const;
    qint32 lngNumFilasTabla(const QString& p_strTabla) const;
    void ObtenerResumen(vb::Collection& p_Lista) const;
    bool booGridCampos(vb::Collection& p_Lista) const;
    bool booLstbox_Maestro_For(vb::Collection& p_Datos, vb::Collection& p_colLst) const;
    bool booCargar_Maestro(const QString& p_strRegistro, vb::Collection& p_Maestro,
                           const QString& p_strTipoMaestro) const;
    // Empties the master and loads the record into it as a counter master,
    // as Vaciar followed by booCargar_Maestro "MAC" does. A master that holds
    // the previous record of this format (the same keys in the same order,
    // all texts) has its texts rewritten in place.
    bool booRecargar_MaestroMAC(const QString& p_strRegistro, vb::Collection& p_Maestro) const;
    bool booObtenerValorCampoTabla(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    // The record built from the values of a generation mode; "" after any
    // failure, a refused value included. p_lngLongitud (when given) receives
    // lnglongitud(), worked out once for the record.
    QString strConstruirRegistro(const vb::Collection& p_Datos, const QString& p_strMa,
                                 qint32* p_lngLongitud = nullptr) const;
    bool booAgregar_LngIni_Campos();
    void AgregarCampoTabla(const QString& p_strTabla, const vb::Collection& p_Datos, const QString& p_strNomFto,
                           const QString& p_strNomTablaBD, qint32& p_intRestantes);
    bool booBorrarCampo(const QString& p_strNombre);
    void AgregarCampoVacio(const QString& p_strCampoPosterior);
    bool booAgregarCampo(const vb::Collection& p_Datos, const QString& p_strFormato, const QString& p_strTabla,
                         const QString& p_strCampoPosterior = QString());
    void AgregarTabla(const clsTablaRef& p_Tabla);
    void ObtenerInforme(vb::Collection& p_Datos) const;
    void ObtenerDatosFormato(vb::Collection& p_Datos) const;
    bool booVerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                              clsInformeErrores* p_objInforme, bool p_booValidarNum) const;
    // Kept for the interface; it has no effect.
    void EliminarErroresTipo(const QString&, const QString&) const {}
    bool booIdentificarRegistro(const QString& p_strRegistro) const;
    bool booFicheroFormato(const QString& p_strSeparador, vb::Collection& p_Datos) const;
    const vb::CollectionRef& colCampos() const { return colCampos_; }

    qint16 intCamposVacios() const { return intCamposVacios_; }

    // The field (or a group's column) named so; null and a box when it is not
    // there.
    ClsCampoRef booIdentificarCampo(const QString& p_strCampo, const QString& p_strTabla) const;
    void PieInforme(vb::Collection& p_Datos) const;
    void EncabezadoInforme(vb::Collection& p_Datos) const;

    // The member at a position (1-based): a field or a group.
    std::shared_ptr<MiembroFormato> Miembro(int posicion) const;

private:
    // The members resolved to their classes once per change of the member
    // collection or of any field's definition (not once per record): null
    // where an entry holds no member.
    struct Plan {
        const vb::Collection* coleccion = nullptr;
        quint64 version = 0;
        quint64 versionCampos = 0;  // ClsCampo::versionDefiniciones() when made
        // The record length, when every member is a field (a group's length
        // follows its rows, and is added up for each record).
        bool soloCampos = false;
        qint32 longitud = 0;
        std::vector<vb::ObjectRef> guardas;  // keeps the members alive
        std::vector<MiembroFormato*> miembros;
        std::vector<ClsCampo*> campos;       // per member: the field, null for a group
        std::vector<ClsCampo*> definidores;  // the record-defining fields, in order
        bool completo = true;                // every entry holds a member
        // The fields with a counter, in order, and whether a counter master is
        // made of them alone (every entry a member, no counter twice, no field
        // inside a group).
        std::vector<const ClsCampo*> contadores;
        bool macDirecto = false;
        // Per member: for the first field that puts a value into an object's
        // collection of a MAO master, how many fields of the plan put one
        // there (room made for them when that collection is new); 0 otherwise.
        std::vector<int> valoresObjeto;
    };
    // Copied by each routine that walks it while running the members' own
    // routines, so that a rebuild meanwhile leaves it whole.
    const std::shared_ptr<const Plan>& plan() const;
    // lnglongitud() of the members of a plan held by the caller.
    static qint32 longitudDe(const Plan& p_Plan);

    mutable std::shared_ptr<const Plan> plan_;
    QString strNombre_;
    vb::CollectionRef colCampos_ = vb::Collection::create();
    qint16 intCamposVacios_ = 0;
};

using ClsFormatoRef = std::shared_ptr<ClsFormato>;

}  // namespace records
