/*
 * Loads one person by NIF into the caller's collection, and copies the properties a person shares
 * with another kind into a screen object. Loading resets the collection to a new person, sets the
 * NIF and then lets the connection read the row. Copying is driven by the property lists of the
 * two kinds, matched by name.
 */
#include "ClsPersona.h"

#include "Comun.h"
#include "TDQ73_MAIN.h"
#include "clsgestorObjetos.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace model {

namespace {
const QString kPersona = QStringLiteral("PERSONA");
}

bool ClsPersona::booNUEVO(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("Nuevo Persona"));
    t.step([&] {
        while (p_Datos.Count() > 0) p_Datos.Remove(1);
        if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        // A refusal here is an answer and not an error, so it has to be marked for t.ok() to give
        // False.
        if (!g_.goGestorObjetos->booCrearObjeto(kPersona, p_Datos)) t.markFailed();
    });
    return t.ok();
}

bool ClsPersona::booBAS_MEM(const vb::CollectionRef& p_Datos, const QString& p_strNif) {
    vb::Trap t(QStringLiteral("(Persona) BAS->MEM"));
    bool encontrado = false;
    t.step([&] {
        if (!p_Datos) throw vb::Error(vb::errObjectRequired);
        // The reset comes before the NIF is assigned, because it empties the collection.
        booNUEVO(*p_Datos);
        // The group holds the caller's own collection, so the row read by the connection lands in
        // p_Datos.
        vb::Collection grupo = Grupo({{kPersona, p_Datos}});
        Asignar(g_, kPersona, QStringLiteral("NIF"), p_strNif, *p_Datos);
        encontrado = TDQ73_MAIN::booRecuperarDatosConexion(g_, QStringLiteral("DATOS_PERSONA"), grupo,
                                                           *g_.goGestorConexSQL, *g_.goGestorObjetos);
    });
    return encontrado && t.ok();
}

void ClsPersona::TraspasarDatosPersonales(const vb::Collection& p_colPersona, vb::Collection& p_colDatosPantalla,
                                          const QString& p_strObjeto) {
    vb::Trap t(QStringLiteral("Traspasar Datos Personales"));
    vb::Collection destino, personales;
    t.step([&] {
        if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        g_.goGestorObjetos->ObtenerListaPropiedades(p_strObjeto, destino);
        g_.goGestorObjetos->ObtenerListaPropiedades(kPersona, personales);
    });
    // Each name is taken off the front before its step runs, so a property that fails is not tried
    // again and the loop ends. Without an object manager both lists stay empty and nothing is
    // copied.
    while (personales.Count() > 0) {
        const QString propiedad = personales.Text(1);
        personales.Remove(1);
        t.step([&] {
            if (!booExisteEnLista(propiedad, destino)) return;
            objects::clsgestorObjetos& objetos = *g_.goGestorObjetos;
            // The type defined for PERSONA decides both the read and the write.
            const QString tipo = objetos.strTipoDato(kPersona, propiedad);
            vb::Collection& objeto = *p_colDatosPantalla.Sub(p_strObjeto);
            if (tipo == u"TEXTO") {
                QString valor;
                objetos.RecuperarValor(kPersona, propiedad, valor, p_colPersona);
                objetos.AsignarValor(p_strObjeto, propiedad, valor, objeto);
            } else if (tipo == u"ENTERO") {
                qint32 valor = 0;
                objetos.RecuperarValor(kPersona, propiedad, valor, p_colPersona);
                objetos.AsignarValor(p_strObjeto, propiedad, valor, objeto);
            } else {
                // A shared property of another type is not copied; the box shows just its type.
                ui::msgBox(tipo, ui::Icon::None, ui::Buttons::Ok, std::nullopt, g_.strTituloAplicacion);
            }
        });
    }
}

bool ClsPersona::booExisteEnLista(const QString& p_strTexto, const vb::Collection& p_Lista) {
    bool existe = false;
    vb::Trap t(std::nullopt, g_.strTituloAplicacion, ui::Icon::None);
    const bool ok = t.step([&] {
        const QString buscado = p_strTexto.trimmed().toUpper();
        for (int i = 1; i <= p_Lista.Count() && !existe; ++i)
            existe = p_Lista.Item(i).toStr().trimmed().toUpper() == buscado;
    });
    // After an error the caller goes on to copy the property instead of skipping it.
    return existe || !ok;
}

}  // namespace model
