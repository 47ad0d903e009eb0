/*
 * Describes the appeal to clsDocumento and fills in the hooks where an appeal differs from the
 * other documents. Two hooks add checks, on the bank account and on the act appealed, and pass
 * them on to clsValidaciones. The other two rewrite values in the object's collection: yes/no
 * marks become X or blank, and the stored organ becomes its description. These two depend on
 * order, since the organ step tests a mark for the X that the marks step writes.
 */
#include "clsRecurso.h"

#include "PRINCIPAL.h"
#include "clsGestorPeriodos.h"
#include "clsValidaciones.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

namespace attached {

namespace {

// Used both in the description and in every access to the object's values. clsValidaciones
// compares object names with this same text, and a name it doesn't match gets the CONT_ properties
// instead.
const QString kRecurso = QStringLiteral("RECURSO");

DefinicionDocumento descripcionRecurso() {
    DefinicionDocumento d;
    d.strCodigo = QStringLiteral("REP");
    d.strObjeto = kRecurso;
    d.strTabla = QStringLiteral("DA_RECURSO");
    d.strPropSecuencia = QStringLiteral("RECU_SECUENCIA");
    d.strPropEjercicio = QStringLiteral("RECU_EJERCICIO");
    d.strPropPeriodo = QStringLiteral("RECU_PERIODO");
    d.strPropContribuyenteNIF = QStringLiteral("RECU_REC_NIF");
    d.strPropRepresentanteNIF = QStringLiteral("RECU_REP_NIF");
    d.strPropPeriodoDes = QStringLiteral("RECU_PER_DES");
    d.strPropOrgano = QStringLiteral("RECU_ORGANO");
    d.strPropConcepto = QStringLiteral("RECU_CONC_IMP");
    d.lstConexiones = {QStringLiteral("RECURSO_REPOSICION"),
                       QStringLiteral("RECURSO_IDENTIFICACION"),
                       QStringLiteral("RECURSO_SOLICITUD"),
                       QStringLiteral("RECURSO_ALEGACION"),
                       QStringLiteral("RECURSO_DOCUMENTACION"),
                       QStringLiteral("PERSONA_RECURRENTE_RECURSO"),
                       QStringLiteral("PERSONA_REPRESENTANTE_RECURSO")};
    d.strPantallaPersonas = QStringLiteral("F_RECU_PERSONAS");
    d.lngMensajeTitulo = 2;
    d.strTituloMostrar = QStringLiteral("Mostrar Recurso");
    d.strTituloNuevo = QStringLiteral("Nuevo Recurso");
    d.strTituloMEM_BAS = QStringLiteral("(Recurso)MEM->BAS");
    d.strTituloValidar = QStringLiteral("VALIDAR Recurso");
    d.strTituloBAS_MEM = QStringLiteral("(Recurso) BAS->MEM");
    d.strTituloTratar = QStringLiteral("Tratar");
    return d;
}

// Turns a missing global object manager into a vb::Error instead of a null dereference.
// BooleanToCheck calls this inside a trap step; TratarOrgano has no trap, so there the error goes
// on to its caller.
objects::clsgestorObjetos& gestorObjetos() {
    if (!PRINCIPAL::objGestorObjetos) throw vb::Error(vb::errObjectRequired);
    return *PRINCIPAL::objGestorObjetos;
}

}  // namespace

clsRecurso::clsRecurso() : clsDocumento(descripcionRecurso()) {}

void clsRecurso::MostrarRecurso(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) {
    Mostrar(p_strIdioma, p_strModelo, p_booPruebas);
}

// p_strCampo changes only when the account is rejected, and then names RECU_REC_NUMCTA. An account
// left blank or all zeros passes.
bool clsRecurso::booValidarPersonasAdicional(vb::Collection& p_colDatos, clsValidaciones& p_Val,
                                             vb::Collection& p_colErrores, QString& p_strCampo) {
    return p_Val.booDatosBancarios_Correctos(kRecurso, p_strCampo, p_colDatos, p_colErrores);
}

// The act appealed is checked for the identification form, or for an empty form name; any other
// form passes untested. The comparison is exact, so the name has to arrive in upper case and
// without blanks.
bool clsRecurso::booValidarDocumentoAdicional(vb::Collection& p_colDatos, const QString& p_strForm,
                                              clsValidaciones& p_Val, vb::Collection& p_colErrores,
                                              QString&) {
    if (p_strForm != QStringLiteral("F_IDENTIFICACION") && !p_strForm.isEmpty()) return true;
    QString campo;  // the act appealed leaves the caller's field unchanged
    return p_Val.booActoRecurrido(campo, p_colDatos, p_colErrores);
}

// The first seven marks are the ones booActoRecurrido counts; it accepts S as well as X, so it can
// read them before or after this conversion.
void clsRecurso::TratarMarcas(vb::Collection& p_colObjeto) {
    for (const char* p :
         {"RECU_LIQ_ING_DEV", "RECU_PROV_APRE", "RECU_EMBARGOS", "RECU_VALORACION", "RECU_COMPENSA",
          "RECU_SANCION", "RECU_OTROS", "RECU_DEPOSITO", "RECU_AVAL", "RECU_FIANZA", "RECU_SEGURO"})
        BooleanToCheck(QLatin1String(p), p_colObjeto);
}

// Writes X for S (blanks and case ignored) and an empty text for anything else, X included. It
// must therefore run once per collection: S becomes X, and a second pass would turn that X into an
// empty text.
void clsRecurso::BooleanToCheck(const QString& p_strPropiedad, vb::Collection& p_colObjeto) {
    vb::Trap trap(QStringLiteral("BooleanToCheck"));
    trap.step([&] {
        QString v;
        gestorObjetos().RecuperarValor(kRecurso, p_strPropiedad, v, p_colObjeto);
        gestorObjetos().AsignarValor(
            kRecurso, p_strPropiedad,
            vb::Variant(v.trimmed().toUpper() == QStringLiteral("S") ? QStringLiteral("X") : QString()),
            p_colObjeto);
    });
}

void clsRecurso::TratarOrgano(vb::Collection& p_colObjeto, const QString& p_strIdioma) {
    const QString modelo = strModelo_.trimmed().toUpper();
    QString liquidacion;
    gestorObjetos().RecuperarValor(kRecurso, QStringLiteral("RECU_LIQ_ING_DEV"), liquidacion, p_colObjeto);
    // Models T61 and T67 keep the stored organ unless the RECU_LIQ_ING_DEV mark is X. With T61 and
    // an empty mark the method ends here; with T61 and X, or with any other model, it goes on.
    if ((modelo == QStringLiteral("T61") || modelo == QStringLiteral("T67")) &&
        liquidacion != QStringLiteral("X"))
        return;
    QString organo;
    gestorObjetos().RecuperarValor(kRecurso, QStringLiteral("RECU_ORGANO"), organo, p_colObjeto);
    // The stored organ serves just as a sign that there is one: empty stays empty, and any other
    // text is replaced by the period object's description in the language asked for.
    if (organo.isEmpty()) return;
    gestorObjetos().AsignarValor(kRecurso, QStringLiteral("RECU_ORGANO"),
                                 vb::Variant(objPeriodo()->strDescripcionOrgano(p_strIdioma)), p_colObjeto);
}

}  // namespace attached
