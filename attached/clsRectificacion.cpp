/*
 * Supplies the rectification request as pure data: a description of its object, table, property
 * names, connections and window titles goes to clsDocumento at construction, and the one public
 * call hands its arguments to the inherited Mostrar.
 */
#include "clsRectificacion.h"

namespace attached {

namespace {

// Builds the description by value from constants, so it can run before any part of the object
// exists. The property names must agree with clsValidaciones, which keeps its own copies:
// RECT_CON_NIF, and RECT_REP_ with NIF appended.
DefinicionDocumento descripcionRectificacion() {
    DefinicionDocumento d;
    d.strCodigo = QStringLiteral("REC");
    d.strObjeto = QStringLiteral("RECTIFICACION");
    d.strTabla = QStringLiteral("DA_RECTIFICACION");
    d.strPropSecuencia = QStringLiteral("RECT_SECUENCIA");
    d.strPropEjercicio = QStringLiteral("RECT_EJERCICIO");
    d.strPropPeriodo = QStringLiteral("RECT_PERIODO");
    d.strPropContribuyenteNIF = QStringLiteral("RECT_CON_NIF");
    d.strPropRepresentanteNIF = QStringLiteral("RECT_REP_NIF");
    d.strPropPeriodoDes = QStringLiteral("RECT_PER_DES");
    d.strPropOrgano = QStringLiteral("RECT_ORGANO");
    d.strPropConcepto = QStringLiteral("RECT_CONC_IMP");
    d.lstConexiones = {QStringLiteral("CABECERA_RECTIFICACION"),
                       QStringLiteral("ESCRITO_RECTIFICACION"),
                       QStringLiteral("REC_ALEGACION"),
                       QStringLiteral("REC_DOCUMENTACION"),
                       QStringLiteral("PERSONA_CONTRIBUYENTE_REC"),
                       QStringLiteral("PERSONA_REPRESENTANTE_REC")};
    d.strPantallaPersonas = QStringLiteral("F_REC_PERSONAS");
    d.lngMensajeTitulo = 4;
    d.strTituloMostrar = QStringLiteral("Mostrar Rectificación");
    d.strTituloNuevo = QStringLiteral("Nueva Rectificación");
    d.strTituloMEM_BAS = QStringLiteral("MEM->BAS");
    d.strTituloValidar = QStringLiteral("VALIDAR Rectificación");
    d.strTituloBAS_MEM = QStringLiteral("(Rectificación) BAS->MEM");
    d.strTituloTratar = QStringLiteral("Obtener valores calculados");
    return d;
}

}  // namespace

// The base takes the finished description in its constructor; a request adds no state of its own
// and overrides none of the base's hooks.
clsRectificacion::clsRectificacion() : clsDocumento(descripcionRectificacion()) {}

void clsRectificacion::MostrarRectificacion(const QString& p_strIdioma, const QString& p_strModelo,
                                            bool p_booPruebas) {
    Mostrar(p_strIdioma, p_strModelo, p_booPruebas);
}

}  // namespace attached
