/*
 * Collects the faults found in one record and repairs a working copy of it as they arrive.
 * Inicializar starts a report; each AgregarNota then writes its repair on top of the earlier ones
 * in strRegistroCorregido and stores a note. The count and the list of changes are both derived
 * from the booCorregido mark of those notes.
 */
#include "clsInformeErrores.h"

#include "ClsCampo.h"
#include "Comun.h"

namespace records {

void clsInformeErrores::Inicializar(const QString&, const QString& p_strRegistro) {
    strRegistro = p_strRegistro;
    strRegistroCorregido = p_strRegistro;
    colNotas = vb::Collection::create();
}

// The note is stored in a step of its own at the end, so a fault is still listed when its repair
// was refused or threw.
void clsInformeErrores::AgregarNota(const ClsCampo& p_objCampo, qint32 p_lngFila, const QString& p_strValor,
                                    qint32 p_lngError, const QString& p_strDesCas, const QString& p_strDesEus) {
    vb::Trap t = Trampa(QStringLiteral("Agregar Nota"));
    auto nota = std::make_shared<clsInformeNota>();
    t.step([&] {
        nota->strCampo = p_objCampo.strNombreCampo();
        nota->strDescripcionCampo = p_objCampo.strCampoDescripcion();
        nota->lngFila = p_lngFila;
        nota->strValor = p_strValor;
        nota->lngContador = p_objCampo.lngContador();
        nota->lngError = p_lngError;
        nota->strDesCas = Recortar(p_strDesCas);
        nota->strDesEus = Recortar(p_strDesEus);
    });
    if (p_lngError != 1) {
        t.step([&] {
            // The field formats its own default: for the marked types the
            // prefix and suffix are then written once, not twice.
            // Only a repair that was written counts: a default the field
            // refuses leaves the record, and the note, unrepaired.
            QString registro = strRegistroCorregido, mensaje;
            // The field writes into a copy that is taken over only on success, so a refusal or an
            // exception midway cannot alter strRegistroCorregido.
            if (!p_objCampo.BooAsignarValor(registro, p_objCampo.strValorDefecto(), qint16(p_lngFila), true, mensaje))
                return;
            strRegistroCorregido = registro;
            nota->strValorCorregido = p_objCampo.strValorFichero_ValDefect();
            nota->booCorregido = true;
        });
    }
    t.step([&] { colNotas->Add(vb::ObjectRef(nota)); });
}

qint32 clsInformeErrores::lngCorregidos() const {
    qint32 n = 0;
    for (const auto& e : colNotas->entries()) {
        try {
            auto nota = e.value.asObjectOf<clsInformeNota>();
            if (nota && nota->booCorregido) ++n;
        } catch (const vb::Error&) {
        }
    }
    return n;
}

void clsInformeErrores::InformeModificaciones(vb::Collection& p_colAvisos) const {
    for (const auto& e : colNotas->entries()) {
        try {
            auto nota = e.value.asObjectOf<clsInformeNota>();
            // A repaired field with counter 0 is not announced, so the entries can be fewer than
            // lngCorregidos: of three repaired notes, one with counter 0, two are appended.
            if (!nota || !nota->booCorregido || nota->lngContador == 0) continue;
            auto aviso = vb::Collection::create();
            aviso->Add(QStringLiteral("Contenido no numérico, se asume '") + nota->strValorCorregido +
                           QStringLiteral("'."),
                       QStringLiteral("ERROR_DESCRIPCION"));
            aviso->Add(nota->strDescripcionCampo, QStringLiteral("CAMPO_DESCRIPCION"));
            aviso->Add(nota->strValor, QStringLiteral("CAMPO_VALOR"));
            p_colAvisos.Add(aviso);
        } catch (const vb::Error&) {
        }
    }
}

}  // namespace records
