/*
 * Moves values between the object collections and a screen by walking its bindings in order. The
 * public transfers are thin calls to booTransferir, which differ in the direction and in what they
 * pass as form, values and output. For each binding it reads the row, settles the format, finds
 * the control if the direction needs one, and then initialises, reads or writes. Formats come from
 * the manager, while lengths, decimals, descriptions and memory types come from the object
 * manager. booObtenerControl stands apart and resolves a single binding by its key.
 */
#include "clsInterfazPantalla.h"

#include "B_Controles.h"
#include "FCC_Pantalla.h"
#include "clsFormato.h"
#include "clsGestorPantallas.h"
#include "clsgestorObjetos.h"
#include "platform/Program.h"
#include "vb/Trap.h"

namespace screens {

QString clsInterfazPantalla::strMEM_GRID(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                                         clsGestorPantallas*, const QString& p_strIdioma) {
    // No form is needed, since a grid row is only text. The outcome of the transfer is not passed
    // on: a value that fails leaves an empty cell.
    QString fila;
    booTransferir(nullptr, p_Valores, p_GestorObjetos, MemGrid, fila, p_strIdioma, nullptr);
    return fila;
}

void clsInterfazPantalla::MEM_LIST(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                                   clsGestorPantallas*, const QString& p_strIdioma,
                                   vb::Collection* p_colValoresListado) {
    QString fila;
    // The texts go to p_colValoresListado, one per binding; with a null collection they are
    // dropped.
    booTransferir(nullptr, p_Valores, p_GestorObjetos, MemList, fila, p_strIdioma, p_colValoresListado);
}

bool clsInterfazPantalla::booPAN_INI(QWidget* p_Form, objects::clsgestorObjetos& p_GestorObjetos,
                                     const QString& p_strIdioma) {
    // Initialising reads no values, so an empty collection is enough.
    vb::Collection vacio;
    QString fila;
    return booTransferir(p_Form, vacio, p_GestorObjetos, Inicializar, fila, p_strIdioma, nullptr);
}

bool clsInterfazPantalla::booMEM_PAN(QWidget* p_Form, vb::Collection& p_Valores,
                                     objects::clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma) {
    QString fila;
    return booTransferir(p_Form, p_Valores, p_GestorObjetos, MemPan, fila, p_strIdioma, nullptr);
}

bool clsInterfazPantalla::booPAN_MEM(QWidget* p_Form, vb::Collection& p_Valores,
                                     objects::clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma) {
    // The objects must already exist in p_Valores, because the transfer writes into them and
    // treats a missing one as an error.
    QString fila;
    return booTransferir(p_Form, p_Valores, p_GestorObjetos, PanMem, fila, p_strIdioma, nullptr);
}

bool clsInterfazPantalla::booTransferir(QWidget* p_Form, vb::Collection& p_Valores,
                                        objects::clsgestorObjetos& p_GestorObjetos, Direccion p_Direccion,
                                        QString& p_strFila, const QString& p_strIdioma,
                                        vb::Collection* p_colLista) {
    p_strFila.clear();
    bool error = false;
    // A screen without a bindings collection transfers nothing and counts as a success.
    const int n = Controles ? Controles->Count() : 0;
    for (int i = 1; i <= n; ++i) {
        // A new trap per binding keeps failures apart: one bad binding does not block the next,
        // and "error" remembers it for the result.
        vb::Trap trap(QStringLiteral("Transferencia"), platform::appTitle());
        QString control, objeto, propiedad, tipo, formato, alineacion;
        qint32 indice = -1;
        trap.step([&] {
            const vb::CollectionRef fila = Controles->Sub(i);
            control = fila->Text(QStringLiteral("CONTROL"));
            indice = lngNumeroInicial(fila->Text(QStringLiteral("INDICE")));
            objeto = fila->Text(QStringLiteral("OBJETO"));
            propiedad = fila->Text(QStringLiteral("PROPIEDAD"));
            tipo = fila->Text(QStringLiteral("TIPOCONTROL"));
            formato = fila->Text(QStringLiteral("FORMATO"));
            alineacion = fila->Text(QStringLiteral("ALINEACION"));
        });

        // Made anew for each binding, so the adjustments below reach neither the shared format nor
        // the next binding.
        clsFormato fto;
        if (!formato.isEmpty()) {
            trap.step([&] {
                if (!GestorPantallas) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
                GestorPantallas->CopiarFormato(formato, fto);
            });
            // Here 0 means "not given by the format". The decimals must be settled before the
            // length, which depends on them below.
            if (fto.lngDecimales == 0) fto.lngDecimales = p_GestorObjetos.intDecimales(objeto, propiedad);
            if (fto.lngLongitud == 0) {
                fto.lngLongitud = p_GestorObjetos.lngNumero(objeto, propiedad);
                // A NUMERO with decimals gets one position more: 9 from the object manager with 2
                // decimals gives a length of 10, while the maximum number of digits below stays 9.
                if (fto.strFormatoGenerico == u"NUMERO" && fto.lngDecimales >= 1) ++fto.lngLongitud;
            }
            fto.lngNumeroMaximoDigitos =
                (fto.strFormatoGenerico == u"NUMERO" || fto.strFormatoGenerico == u"IMPORTE")
                    ? p_GestorObjetos.lngNumero(objeto, propiedad)
                    : 0;
        } else {
            // Without a format, the other settings are the defaults of clsFormato, for example any
            // character allowed.
            fto.lngLongitud = p_GestorObjetos.lngNumero(objeto, propiedad);
            fto.lngDecimales = p_GestorObjetos.intDecimales(objeto, propiedad);
        }

        QObject* ctl = nullptr;
        // Relies on the order of the enum: directions that work on a control must not come after
        // PanMem, and those that only build text must come after it, as they are called with a
        // null form.
        if (p_Direccion <= PanMem) {
            if (!B_Controles::booAsignarControl(p_Form, control, indice, tipo, ctl)) {
                // A control that cannot be found fails the whole result, but the remaining
                // bindings are still transferred.
                error = true;
                continue;
            }
        }

        switch (p_Direccion) {
        case Inicializar:
            B_Controles::InicializarControl(ctl, tipo, alineacion, fto.strFormatoGenerico, fto.booSigno,
                                            fto.booMayusculas, fto.lngLongitud,
                                            p_GestorObjetos.strDescripcion(objeto, propiedad, p_strIdioma),
                                            fto.lngDecimales, fto.lngNumeroMaximoDigitos, fto.booCualquierCaracter,
                                            fto.booAlfabeticos, fto.booDigitos, fto.booEspacios,
                                            fto.strOtrosCaracteres, fto.strProhibidos);
            break;
        case PanMem: {
            QString texto = B_Controles::strRecuperarValor(ctl, tipo);
            // Typed text is reduced to the host's characters; a text the
            // program put in the box (a stored value, a list's text, a
            // proposed default) is stored as it was put.
            if (B_Controles::booValorTecleado(ctl, tipo)) FuncionesBasicas::booConvertir_Cadena_HOST_Pantalla(texto);
            const QString memoria = p_GestorObjetos.strTipoMemoria(objeto, propiedad);
            // A whole number shown with thousands points is read without
            // them: the reading takes "." as a decimal point.
            if (fto.booSeparadoresMiles && memoria.trimmed().toUpper() == u"LNG")
                texto.remove(FCC::strSeparadorMiles());
            const vb::Variant valor = FCC::varPAN_MEM(texto, memoria, fto.lngLongitud, fto.lngDecimales,
                                                      fto.strFormatoGenerico, fto.booPuntoComa, fto.booSigno);
            trap.step([&] {
                vb::CollectionRef obj = p_Valores.Sub(objeto);
                if (!obj) throw vb::Error(vb::errObjectRequired);
                // A value the object manager refuses was not stored: the
                // transfer must not answer as if it had been.
                if (!p_GestorObjetos.AsignarValor(objeto, propiedad, valor, *obj)) trap.markFailed();
            });
            break;
        }
        case MemPan:
        case MemGrid:
        case MemList: {
            // Stays empty if the value cannot be read or formatted, and the branches below count
            // on that.
            QString texto;
            trap.step([&] {
                vb::CollectionRef obj = p_Valores.Sub(objeto);
                if (!obj) throw vb::Error(vb::errObjectRequired);
                const vb::Variant valor = obj->Item(propiedad);
                texto = FCC::strMEM_PAN(valor, fto.lngLongitud, fto.lngDecimales, fto.booMostrarCero,
                                        fto.strFormatoGenerico == u"CODIGO", fto.booSeparadoresMiles,
                                        fto.strFormatoGenerico, fto.booCerosIZQ, fto.booCerosDER);
            });
            if (p_Direccion == MemGrid) {
                // The tab depends on the position, not on the text, so an empty cell still holds
                // its column: "A", "", "C" gives A, two tabs, C.
                if (i > 1) p_strFila += u'\t';
                p_strFila += texto;
            } else if (p_Direccion == MemList) {
                // An empty text is added as well, which keeps entry i matched to binding i.
                if (p_colLista) p_colLista->Add(vb::Variant(texto));
            } else if (trap.ok()) {
                // Written only if nothing failed for this binding, including the row and format
                // steps above; otherwise the control keeps what it shows.
                B_Controles::AsignarValorControl(ctl, tipo, texto);
            }
            break;
        }
        }
        if (trap.failed()) error = true;
    }
    return !error;
}

bool clsInterfazPantalla::booObtenerControl(QWidget* p_Form, const QString& p_strObjeto,
                                            const QString& p_strPropiedad, QObject*& p_Control) {
    vb::Trap trap(QStringLiteral("Obtener Control"), platform::appTitle());
    QString control, tipo;
    qint32 indice = -1;
    const bool hay = trap.step([&] {
        // The manager builds the key, so a screen created outside booCargarInterfaces needs
        // GestorPantallas set before this call.
        if (!GestorPantallas) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        const vb::CollectionRef fila = Controles->Sub(GestorPantallas->strClaveCampoInterfaz(p_strObjeto, p_strPropiedad));
        control = fila->Text(QStringLiteral("CONTROL"));
        indice = lngNumeroInicial(fila->Text(QStringLiteral("INDICE")));
        tipo = fila->Text(QStringLiteral("TIPOCONTROL"));
    });
    // p_Control is not changed on this path; booObtenerReferenciaControl has set it to null
    // beforehand.
    if (!hay) return false;
    return B_Controles::booAsignarControl(p_Form, control, indice, tipo, p_Control);
}

}  // namespace screens
