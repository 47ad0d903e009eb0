#pragma once
// The return's validation rules: every field and cross-field check of the
// presenter, the withholder, the return summary, the payee records, the
// certificate and the totals of a filing run, plus the code-list look-ups the
// entry screens use while the user types.
//
// A rule operation reads the business objects through the object manager,
// records every failed rule as one entry (code, object, field) of the error
// list its caller passes, in the order of its rules, and answers False when
// anything was recorded or failed. It never touches a database and never
// shows a rule's outcome; run-time failures show an information box titled
// with the operation's name, and the operation goes on with its next step.
//
// Amounts are compared exactly (vb::Currency), shares included.
#include "IndiceProvincias.h"
#include "ValidadorNif.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <memory>
#include <optional>

namespace objects {
class clsgestorObjetos;
}
namespace messages {
class clsListaErrores;
}

namespace rules {

class clsGesValQ73 {
public:
    clsGesValQ73();
    ~clsGesValQ73();

    // --- data members (objects by reference) ----------------------------------
    const std::shared_ptr<objects::clsgestorObjetos>& goGestorObjetos() const { return goGestorObjetos_; }
    void goGestorObjetos(std::shared_ptr<objects::clsgestorObjetos> g) { goGestorObjetos_ = std::move(g); }
    const QString& strOBJ_PRESENTADOR() const { return strOBJ_PRESENTADOR_; }
    void strOBJ_PRESENTADOR(const QString& v) { strOBJ_PRESENTADOR_ = v; }
    const QString& strOBJ_RETENEDOR() const { return strOBJ_RETENEDOR_; }
    void strOBJ_RETENEDOR(const QString& v) { strOBJ_RETENEDOR_ = v; }
    const QString& strOBJ_DECLARACION() const { return strOBJ_DECLARACION_; }
    void strOBJ_DECLARACION(const QString& v) { strOBJ_DECLARACION_ = v; }
    const QString& strOBJ_PERCEPTOR() const { return strOBJ_PERCEPTOR_; }
    void strOBJ_PERCEPTOR(const QString& v) { strOBJ_PERCEPTOR_ = v; }
    const QString& strOBJ_M6RK() const { return strOBJ_M6RK_; }
    void strOBJ_M6RK(const QString& v) { strOBJ_M6RK_ = v; }
    const QString& strOBJ_OTROS() const { return strOBJ_OTROS_; }
    void strOBJ_OTROS(const QString& v) { strOBJ_OTROS_ = v; }
    const QString& strOBJ_TITULO() const { return strOBJ_TITULO_; }
    void strOBJ_TITULO(const QString& v) { strOBJ_TITULO_ = v; }
    // Code lists keyed by list name in upper case; each list holds its items
    // under "K_" + code, each item {CODIGO, DES_CAS, DES_EUS}.
    const vb::CollectionRef& colListas() const { return colListas_; }
    void colListas(vb::CollectionRef l) { colListas_ = std::move(l); }

    // The identifier validator every identifier check creates (one per check).
    void setFabricaValidadorNif(FabricaValidadorNif f) {
        fabricaNif_ = std::move(f);
        organismo_.reset();
        validadorVisto_.reset();
    }

    // --- frame -------------------------------------------------------------------
    bool booInicializar(std::shared_ptr<objects::clsgestorObjetos> p_GesObj, vb::CollectionRef p_Listas,
                        const QString& p_strObjPresentador, const QString& p_strObjRetenedor,
                        const QString& p_strObjDeclaracion, const QString& p_strObjPerceptor,
                        const QString& p_strObjM6rk, const QString& p_strObjOtros, const QString& p_strObjTitulo);
    // The message store kept for clients; no rule reads it.
    void AgregarMsg(const QString& p_strValor, const QString& p_strKey);
    void VaciarMsg();
    const vb::Collection& colMensajes() const { return colMensajes_; }

    // --- rules ---------------------------------------------------------------------
    bool booValidarPresentador(const vb::Collection& p_Presentador, const QString& p_strIdioma,
                               messages::clsListaErrores& p_objListaErrores);
    bool booValidarRetenedor(const vb::Collection& p_Retenedor, const QString& p_strIdioma,
                             messages::clsListaErrores& p_objListaErrores, qint16 p_intAppRevision);
    bool booValidarDeclaracion(const vb::Collection& p_Declaracion, const vb::Collection& p_colMeses,
                               const QString& p_strIdioma, messages::clsListaErrores& p_objListaErrores);
    bool booValidarPerceptor(const vb::Collection& p_Perceptor, const vb::Collection& p_Retenedor,
                             const QString& p_strIdioma, messages::clsListaErrores& p_objListaErrores,
                             qint16 p_intAppRevision);
    bool booValidarM6RK(const vb::Collection& p_M6RK, const QString& p_strIdioma,
                        messages::clsListaErrores& p_objListaErrores);
    bool booValidarClavePercepcion(const vb::Collection& p_Perceptor, messages::clsListaErrores& p_objListaErrores);
    bool booValidarDiscapacidad(const vb::Collection& p_Perceptor, messages::clsListaErrores& p_objListaErrores);
    bool booValidarSubclave(const vb::Collection& p_Perceptor, messages::clsListaErrores& p_objListaErrores);
    bool booValidarEjDevengo(const vb::Collection& p_Perceptor, messages::clsListaErrores& p_objListaErrores);
    bool booValidarImportes(const vb::Collection& p_Perceptor, const vb::Collection& p_Retenedor,
                            messages::clsListaErrores& p_objListaErrores);
    bool booValidarDatosAdicionales(const vb::Collection& p_Perceptor,
                                    bool p_booComunidadBComunidadPAsociacionCivilesEntExtranj,
                                    bool p_booOrganismoEstatal, messages::clsListaErrores& p_objListaErrores);
    bool booValidarTotCalculados(const vb::Collection& p_Otros, const QString& p_strIdioma,
                                 messages::clsListaErrores& p_objListaErrores);

    // --- code-list look-ups --------------------------------------------------------
    // The look-ups that take a found flag answer True whenever the list could
    // be read, found or not; the caller reads the flag.
    bool booValidarSiglas(const vb::Collection& p_colSiglas, const QString& p_strCod);
    // By name ("C" or "E"): the province whose name, in either language (the
    // one given first), equals p_strProv without regard to case or accents;
    // found, p_strProv becomes its name in the language given and p_lngCod
    // its code. By code: the province of code p_lngCod.
    bool booValidarProvincia(const vb::Collection& p_colProvincias, QString& p_strProv, bool& p_booCorrecta,
                             const QString& p_strIdioma, qint32& p_lngCod, bool p_BooCodProv);
    bool booValidarCodSubclave(const vb::Collection& p_colSubclave, const QString& p_strSubclave, bool& p_booCorrecta);
    bool booValidarCodDiscapacidad(const vb::Collection& p_colDiscapacidad, const QString& p_strDiscapacidad,
                                   bool& p_booCorrecta);
    bool booValidarCodClavePercepcion(const vb::Collection& p_colClavePer, const QString& p_strClavePer,
                                      bool& p_booCorrecta);
    bool booValidarCodigoPais(const vb::Collection& p_colPaises, const QString& p_strCodigo, const QString& p_strIdioma,
                              bool& p_booCorrecta);
    // True when the province part (first two characters) names a listed
    // province with a code other than 0; p_lngCod receives that code.
    bool booValidarCodigoPostal(const vb::Collection& p_colProvincias, const QString& x_strCodPostal,
                                bool& p_booCorrecta, qint32& p_lngCod);

private:
    // A province code as the data file takes it: blank (the mandatory-field
    // rule speaks for it), or digits whose value is a listed province other
    // than 0. Raises when the province list cannot be read.
    bool booCodigoProvinciaListado(const QString& p_strCodigo);
    // A postal code as the data file takes it: blank, or at most five
    // digits. p_lngCodigo receives the rule's code when it is not (88 for a
    // text that is no number, 64 for more than five digits).
    static bool booCodigoPostalEscribible(const QString& p_strCP, qint32& p_lngCodigo);
    // Shared checks.
    bool booValidarCamposObligatorios(const QString& objeto, const vb::Collection& datos,
                                      messages::clsListaErrores& lista);
    bool booValidarNif(const QString& nif, qint16 revision);
    bool booValidarNifEntidades(const QString& nif, bool& entidad, qint16 revision);
    bool booValidarNifOrganismoEstatal(const QString& nif, qint16 revision);
    bool booValidarNifPersonaFisica(const QString& nif, bool& personaFisica);
    bool booPersonaFisica(const QString& nif, bool& personaFisica);
    bool booPersonaJuridica(const QString& nif, bool& personaJuridica);
    bool booNifExtranjero(const QString& nif, bool& extranjero);
    bool booValidarNifMenorEdad(const QString& nif, bool& menor);
    bool booValidarNombre(const QString& nif, const QString& nombre, const QString& objeto, const QString& campo,
                          messages::clsListaErrores& lista);
    bool booValidarNombreContacto(const QString& nombre, const QString& objeto, messages::clsListaErrores& lista);
    bool booValidarTipoContacto(const vb::Collection& datos, const QString& tipo, const QString& objeto);
    bool booValidarTelefono(QString& telefono);
    bool booValidarResumenRIC(vb::Currency importe, qint32 codigo, const QString& campo,
                              messages::clsListaErrores& lista);
    bool booValidarTotal(vb::Currency importe, const QString& campo, messages::clsListaErrores& lista);
    bool booValidarNegativos(const vb::Collection& datos, const QString& objeto, messages::clsListaErrores& lista);

    // The province item at walk position i of n ("K_98" for the last one).
    static vb::CollectionRef itemProvincia(const vb::Collection& lista, int i, int n);
    // A list of colListas by name; raises 5 when it is missing.
    const vb::Collection& lista(const QString& nombre) const;
    // The validator of an identifier, analysed. The last one made without a
    // box is given again for the same text and revision: a payee's rules ask
    // several questions of its identifier, each check as before.
    std::shared_ptr<const ValidadorNif> validador(qint16 revision, const QString& nif) const;

    // Typed reads through the object manager; the variable keeps its value
    // when the manager cannot deliver the property.
    QString texto(const QString& objeto, const QString& propiedad, const vb::Collection& datos);
    vb::Currency importe(const QString& objeto, const QString& propiedad, const vb::Collection& datos);
    qint32 entero(const QString& objeto, const QString& propiedad, const vb::Collection& datos);
    // Records one failed rule (the list's answer is not looked at).
    void registrar(messages::clsListaErrores& lista, qint32 codigo, const QString& objeto, const QString& campo,
                   const QString& valorCampo = QString());

    std::shared_ptr<objects::clsgestorObjetos> goGestorObjetos_;
    QString strOBJ_PRESENTADOR_;
    QString strOBJ_RETENEDOR_;
    QString strOBJ_DECLARACION_;
    QString strOBJ_PERCEPTOR_;
    QString strOBJ_M6RK_;
    QString strOBJ_OTROS_;
    QString strOBJ_TITULO_;
    vb::CollectionRef colListas_;
    vb::Collection colMensajes_;
    FabricaValidadorNif fabricaNif_;
    // The province list read once for the look-ups by name and code.
    IndiceProvincias indiceProvincias_;
    // The last identifier found to be or not to be a public body's, with the
    // revision it was asked with: a payee's rules ask it of their
    // withholder's every time. Kept only from a check that showed nothing.
    struct OrganismoVisto {
        QString nif;
        qint16 revision = 0;
        bool organismo = false;
    };
    std::optional<OrganismoVisto> organismo_;
    struct ValidadorVisto {
        QString valor;
        qint16 revision = 0;
        std::shared_ptr<const ValidadorNif> validador;
    };
    mutable std::optional<ValidadorVisto> validadorVisto_;
};

// Number helpers of the rules.
// The value of the number at the start of a text (blanks skipped, optional
// sign, digits); 0 when the text starts with no digit.
qint64 valNumero(const QString& texto);
// The text is a number as a whole (optional sign, digits, one optional point).
bool esNumerico(const QString& texto);

}  // namespace rules
