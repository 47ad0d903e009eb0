/*
 * Serves the pick-list buttons in three separate steps: find the subkey list that belongs to a
 * typed key, show a list and return the choice, and find the text box a property is bound to. No
 * state is kept between them; the caller carries the EleccionCodigo from the first to the second
 * and supplies the property itself, since the lookup does not fill it.
 */
#include "EleccionCodigo.h"

#include "ListasSubclave.h"
#include "clsGesValQ73.h"
#include "clsGestorPantallas.h"
#include "controls/ctlTextBox.h"
#include "model/TDQ73_MAIN.h"
#include "shell/GlobalesPrograma.h"
#include "ui/MessageSink.h"

namespace forms {

bool booEleccionSubclave(shell::GlobalesPrograma& g, const QString& p_strIdioma, const QString& p_strClave,
                         bool p_booComprobarClave, const QString& p_strTituloCaja,
                         EleccionCodigo& p_Eleccion) {
    // Answers false so that each failed check can show its message and leave in one statement.
    const auto aviso = [&](qint32 numero) {
        ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g, QStringLiteral("VAL"), numero, p_strIdioma),
                   ui::Icon::Information, ui::Buttons::Ok, p_strTituloCaja);
        return false;
    };
    const QString clave = p_strClave.trimmed();
    if (clave.isEmpty()) return aviso(3);
    if (p_booComprobarClave) {
        bool correcta = false;
        g.goGestorValidaciones->booValidarCodClavePercepcion(
            *g.colListas->Sub(QStringLiteral("CLAVEPERCEPCION")), clave, correcta);
        if (!correcta) return aviso(6);
    }
    // Cleared only once the key has passed, so a refused key leaves the caller's earlier choice as
    // it was. For a key without subkeys only lista is emptied; titulo and ancho keep their old
    // values, so lista is the field to test.
    p_Eleccion.lista.clear();
    if (const ListaSubclave* s = subclave(clave)) {
        p_Eleccion.lista = QString::fromLatin1(s->lista);
        p_Eleccion.titulo =
            model::TDQ73_MAIN::strObtenerTextoMensaje(g, QStringLiteral("PAN"), s->titulo, p_strIdioma);
        p_Eleccion.ancho = s->ancho;
    }
    return true;
}

bool booElegirCodigo(shell::GlobalesPrograma& g, const QString& p_strIdioma, const EleccionCodigo& p_Eleccion,
                     QString& p_strCodigo, QString& p_strDescripcion) {
    return g.goGestorPantallas->booDesplegarListaDescripciones(
        g.colListas->Sub(p_Eleccion.lista), p_strIdioma, p_strCodigo, p_strDescripcion, p_Eleccion.titulo,
        p_Eleccion.ancho, 0, true, QString(), QString());
}

controls::ctlTextBox* cajaDePropiedad(shell::GlobalesPrograma& g, QWidget* p_Form,
                                      const QString& p_strPantalla, const QString& p_strObjeto,
                                      const QString& p_strPropiedad) {
    QObject* control = nullptr;
    if (!g.goGestorPantallas->booObtenerReferenciaControl(p_Form, p_strPantalla, p_strObjeto, p_strPropiedad,
                                                          control))
        return nullptr;
    // A bound control of another type also comes back as null.
    return qobject_cast<controls::ctlTextBox*>(control);
}

}  // namespace forms
