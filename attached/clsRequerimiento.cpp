/*
 * Supplies the reply to a requirement as pure data: a description of its object, table, property
 * names, connections and window titles goes to clsDocumento at construction, and the one public
 * call hands its arguments to the inherited Mostrar.
 */
#include "clsRequerimiento.h"

namespace attached {

namespace {

// The object is CONTESTACION and its properties start with CONT_, while the table and the document
// code follow the requirement. In clsValidaciones this object has no branch of its own: it gets
// the CONT_ names as the final case, so a renamed property has to change there too.
DefinicionDocumento descripcionRequerimiento() {
    DefinicionDocumento d;
    d.strCodigo = QStringLiteral("REQ");
    d.strObjeto = QStringLiteral("CONTESTACION");
    d.strTabla = QStringLiteral("DA_REQUERIMIENTO");
    d.strPropSecuencia = QStringLiteral("CONT_SECUENCIA");
    d.strPropEjercicio = QStringLiteral("CONT_EJERCICIO");
    d.strPropPeriodo = QStringLiteral("CONT_PERIODO");
    d.strPropContribuyenteNIF = QStringLiteral("CONT_CON_NIF");
    d.strPropRepresentanteNIF = QStringLiteral("CONT_REP_NIF");
    d.strPropPeriodoDes = QStringLiteral("CONT_PER_DES");
    d.strPropOrgano = QStringLiteral("CONT_ORGANO");
    d.strPropConcepto = QStringLiteral("CONT_CONC_IMP");
    d.lstConexiones = {QStringLiteral("CABECERA_REQUERIMIENTO"),
                       QStringLiteral("CONTESTACION_REQUERIMIENTO"),
                       QStringLiteral("REQ_ALEGACION"),
                       QStringLiteral("REQ_DOCUMENTACION"),
                       QStringLiteral("PERSONA_CONTRIBUYENTE_REQ"),
                       QStringLiteral("PERSONA_REPRESENTANTE_REQ")};
    d.strPantallaPersonas = QStringLiteral("F_REQ_PERSONAS");
    d.lngMensajeTitulo = 3;
    d.strTituloMostrar = QStringLiteral("Mostrar Requerimiento");
    d.strTituloNuevo = QStringLiteral("Nuevo Requerimiento");
    d.strTituloMEM_BAS = QStringLiteral("MEM->BAS");
    d.strTituloValidar = QStringLiteral("VALIDAR Requerimiento");
    d.strTituloBAS_MEM = QStringLiteral("(Requerimiento) BAS->MEM");
    d.strTituloTratar = QStringLiteral("Tratar");
    return d;
}

}  // namespace

// The description is a temporary built from constants, so nothing has to be set up before a reply
// is created.
clsRequerimiento::clsRequerimiento() : clsDocumento(descripcionRequerimiento()) {}

void clsRequerimiento::MostrarRequerimiento(const QString& p_strIdioma, const QString& p_strModelo,
                                            bool p_booPruebas) {
    Mostrar(p_strIdioma, p_strModelo, p_booPruebas);
}

}  // namespace attached
