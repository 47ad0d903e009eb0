#pragma once
// The main program's importer: the conversion of imported entities into
// business objects (clsImportador_Conversion.cpp) and the summary import,
// which fills the twelve monthly amounts of a withholder's return summary
// from the quarterly program's database (a ".MDB" of that program or the
// ".DB" of its free edition), found through ZNV.INI, the usual folders or
// the database file chooser, then saved.
#include "jet/Database.h"
#include "model/Globales.h"
#include "shell/Componentes.h"
#include "vb/Collection.h"
#include "vb/Trap.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace model {
class clsDeclaracion;
}

namespace importacion {

class F_BUSCAR_BD;
class IGestorArbolImportacion;

class clsImportador : public shell::IImportador {
public:
    explicit clsImportador(model::Globales& g);

    QString strCodigoPrograma;
    QString strNombreBaseDatosAnterior;
    // The query run on every candidate; its "?" take parametrosRecuperacion.
    QString strConsultaRecuperacion;
    jet::Params parametrosRecuperacion;
    vb::CollectionRef colConexionImportacion = vb::Collection::create();
    QString strTipo;
    // Candidates: collections {"CODIGO_EJ_ANT", "BD_ESCRITURA_EJ_ANT"}, in order.
    vb::CollectionRef colCodigos = vb::Collection::create();
    // What saves the summary (booCargarResumen).
    std::shared_ptr<model::clsDeclaracion> objImportar;
    bool booRecuperarImportes = false;

    // Finds and reads the quarterly database and fills the months of the
    // group's "DEC_Q73". True when filled, and when the user cancelled the
    // chooser (p_booCancelado True); False after a failure or when nothing
    // was found (message IMPORTAR 11). Nothing is saved.
    bool booRecuperarResumen(vb::Collection& p_Datos, bool& p_booCancelado);
    // Saves the summary through objImportar (an update).
    bool booCargarResumen(vb::Collection& p_Datos);
    // The candidate path of strCodigoPrograma/strNombreBaseDatosAnterior/strTipo;
    // "" when that program is not installed.
    QString strFicheroMdbAnterior();

    // --- conversion of an imported entity (field texts keyed "K_" + counter)
    // Each property of p_strObjeto whose key the entity holds gets its text
    // converted by the property's memory type: CUR (tag "IMP": two implied
    // decimals), STR as it is, LNG the leading whole number; others untouched.
    bool booObtenerObjetoDesdeMAC(const vb::Collection& p_Datos, vb::Collection& p_Objeto, const QString& p_strObjeto);
    // Names normalised, TIPO_CONTACTO ("R" itself, "P" the presenter's
    // contact, "O" other) and TIPO ("C", "S", "N"); an identification only
    // sets NIF and NOMBRE from the data's first two items.
    bool booDarFormatoRetenedor(const vb::Collection& p_Datos, vb::Collection& p_Objetos, bool p_booSoloIdentificacion);
    // Identifiers and COD_REP from REG_PERCEPTOR, province, signs.
    bool booDarFormatoPerceptor(vb::Collection& p_Objetos);
    // A blank DISCAPACIDAD becomes "0", a CEUTAMELILLA above 1 becomes 0.
    bool booCompletarDatosPerceptor(const QString& p_strObjeto, vb::Collection& p_Objeto);

    // --- members the import manager calls
    // Decides whether one entity of the import file is acceptable: adds its
    // nodes to the manager's result tree with the corrections and rule
    // errors, sets p_booRechazar for an entity that must not be imported
    // (a withholder without NIF, a payee without identifier or of another
    // withholder) and p_booExiste when its withholder is already stored;
    // neither is ever set back to False. A payee may gain the
    // social-security-expenses mark and its error mark in its data. False
    // when the entity is not valid or a step failed.
    bool booValidar(vb::Collection& p_Datos, const QString& p_strObjeto, IGestorArbolImportacion& p_objGestorImportacion,
                    const QString& p_strClave, const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste,
                    vb::Collection& p_colModificaciones);
    // Stores one entity: a withholder that is new (with its summary of the
    // tax year), or only reported in p_colErrores when it exists; with
    // p_booReemplazar its stored payees are deleted first. A payee is
    // stored when p_booImportable. The look-ahead at the next entity is not
    // used. False when a step or a store failed, so that the caller can take
    // back what the withholder's run wrote.
    bool booImportar(vb::Collection& p_Datos, const QString& p_strObjeto, const vb::CollectionRef& p_colDatosSiguiente,
                     const QString& p_strEntidadSiguiente, bool p_boolSiguienteTratado, bool p_booReemplazar,
                     bool p_booImportable, vb::Collection& p_colErrores);

    void CargarFormato(const QString&) {}  // the importer keeps no layout of its own
    void AntesDeImportar(const vb::CollectionRef&) {}
    // No record of the file is special to this importer.
    bool booIdentificarRegistrosEspeciales(const QString&, const QString&, bool, const QString&) { return true; }
    // A payee of key A or M with income, no social-security expenses and
    // accrual year 0 or from this year on; False for any other object.
    bool booTestErrorSS(const QString& p_strObjeto, const vb::Collection& p_Objeto);
    // The payee's error mark into its MARCA and under "K_1021" of the entity
    // data's "PERCEPTOR"; False for any other object.
    bool booActualizarMarcaError(const QString& p_strObjeto, vb::Collection& p_Objeto, vb::Collection& p_Datos,
                                 const QString& p_strMarca);
    bool booRechazarTodo = false;

    // Sets all twelve months of the summary object to 0.
    bool booVaciarImportesResumen(vb::Collection& p_Declaracion);
    // Zeroes the months, then adds each row's first item to the month of its
    // "PERIODO" ("1M".."12M"; "1T".."4T" into the quarter's last month).
    // Rows of another period are skipped.
    bool BooAcumularResumen(vb::Collection& p_Declaracion, const vb::Collection& p_Filas);

    // The key of the entity data that feeds a property: "K_" + its counter,
    // looked up once per importer; an error for a property without counter.
    QString strClave(const QString& p_strObjeto, const QString& p_strPropiedad);

    // While one step of the import manager runs over the file's entities
    // (their validation, or their storing), what stays the same within it is
    // worked out once: how each object's properties are taken from the
    // entity data (counter key, memory type, tag), the withholder's objects
    // that every payee of its block comes with, and, in a step that writes
    // nothing (p_booSoloLectura), whether a withholder is stored. Every
    // entity is still converted, formatted and checked. A result is kept
    // only when working it out showed no box and did not fail, so that a
    // fault shows again every time it is met. Nothing is kept outside a step.
    class Memoria {
    public:
        Memoria(clsImportador& p_Importador, bool p_booSoloLectura);
        ~Memoria();
        Memoria(const Memoria&) = delete;
        Memoria& operator=(const Memoria&) = delete;

    private:
        clsImportador& importador_;
    };

private:
    // How one property is taken from the entity data.
    struct Conversion {
        QString strPropiedad;
        QString strClave;
        size_t hash = 0;               // of strClave
        size_t hashPropiedad = 0;      // of strPropiedad
        bool booTipoLeido = false;  // strTipo and booImplicito hold
        QString strTipo;
        bool booImplicito = false;  // CUR with tag "IMP": two implied decimals
    };
    struct Recuerdos {
        bool booSoloLectura = false;
        std::map<QString, std::vector<Conversion>> planes;
        // The last withholder data and the objects made from it.
        bool booRetenedor = false;
        vb::Collection datosRetenedor;
        vb::Collection objetosRetenedor;
        std::map<QString, bool> existe;  // withholders by NIF
    };
    std::unique_ptr<Recuerdos> recuerdos_;
    bool booExisteRetenedor(const QString& p_strNif);
    void ConvertirPropiedad(Conversion& p_Conversion, const QString& p_strValor, const QString& p_strObjeto,
                            vb::Collection& p_Objeto);
    // The value a property takes from its text (CUR, STR, LNG); False, and
    // nothing, for a property of another memory type.
    bool booValorPropiedad(Conversion& p_Conversion, const QString& p_strValor, const QString& p_strObjeto,
                           vb::Variant& p_Valor);

    bool booValidarRetenedor(vb::Collection& p_Datos, IGestorArbolImportacion& p_Gestor, const QString& p_strClave,
                             const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste,
                             vb::Collection& p_colModificaciones);
    bool booValidarPerceptor(vb::Collection& p_Datos, IGestorArbolImportacion& p_Gestor, const QString& p_strClave,
                             const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste,
                             vb::Collection& p_colModificaciones);
    // RETENEDOR (and OTROS unless identification only) loaded from the
    // withholder data and formatted, keyed by object name.
    vb::Collection colObjetosRetenedor(const vb::Collection& p_DatosRetenedor, vb::Trap& p_Trap);
    // PERCEPTOR and REG_PERCEPTOR loaded from the payee data.
    vb::Collection colObjetosPerceptor(const vb::Collection& p_DatosPerceptor, vb::Trap& p_Trap);
    vb::CollectionRef objNuevo(const QString& p_strObjeto);

    bool booPreguntaGastosHecha = false;
    bool booMarcarGastos = false;
    std::map<QString, QString> claves_;

    bool booRecuperarResumenDistintasVersiones(vb::Collection& p_Datos, const QString& p_strRuta);
    bool booMostrarVentanaBuscarBD(QString& p_strFichero, bool& p_booCancelado);
    QString strMes(int p_intMes) const;
    QString strMensaje(qint32 p_lngNumero) const;

    model::Globales& g_;
};

// The month (1..12) of a quarterly program's period code, 0 for none.
int intMesPeriodo(const QString& p_strPeriodo);

}  // namespace importacion
