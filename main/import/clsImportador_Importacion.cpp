// The importer's validation of the entities of an import file and their
// storing in the user database.
#include "clsGesValQ73.h"
#include "clsGestorErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "clsgestorObjetos.h"
#include "filing/clsGestorMarcas.h"
#include "import/clsArbolImportacion.h"
#include "import/clsImportador.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"
#include "shell/GlobalesPrograma.h"
#include "shell/RutinasPrograma.h"
#include "ui/CajasMostradas.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

namespace importacion {

namespace {
using namespace Qt::StringLiterals;

// Checks the entities of an import file and then stores them, one withholder or payee per call.
// Both paths rebuild the business objects from the entity's texts, through colObjetosRetenedor and
// colObjetosPerceptor, so what validation wants storing to see it writes back into the entity
// data. Validation reports through the manager's result tree and two flags that it only raises;
// storing writes withholder, summary and payees to the user database. A withholder has to be
// handled before its payees: its tree nodes are their parents, and replacing deletes its stored
// payees. A Memoria on the importer spares converting the same withholder again for each payee.
const QString kRetenedor = u"RETENEDOR"_s;
const QString kPerceptor = u"PERCEPTOR"_s;
const QString kOtros = u"OTROS"_s;
const QString kRegPerceptor = u"REG_PERCEPTOR"_s;

// Throws when the property cannot be read, so it is called inside a Trap step, which turns the
// error into a failed result.
QString texto(objects::clsgestorObjetos& go, const QString& obj, const QString& prop,
              const vb::Collection& o) {
    QString v;
    if (!go.RecuperarValor(obj, prop, v, o)) throw vb::Error(vb::errTypeMismatch, prop);
    return v;
}

// A withholder data of exactly two items carries only the NIF and the name.
bool booSoloIdentificacion(const vb::Collection& p_Datos) {
    // Data of any other size, even of one item, goes through the full conversion by key.
    return p_Datos.Count() == 2;
}

// A plain box with the application's title.
void NoReconocido(const model::Globales& g) {
    ui::msgBox(u"Objeto no reconocido"_s, ui::Icon::None, ui::Buttons::Ok, std::nullopt,
               g.strTituloAplicacion);
}

// Two entity data of the same keys and texts, in the same order.
bool booMismosTextos(const vb::Collection& a, const vb::Collection& b) {
    // An item that is not text makes the answer False even when a collection is compared with
    // itself; colObjetosRetenedor relies on that. Two empty collections count as equal.
    if (a.Count() != b.Count()) return false;
    const auto& ea = a.entries();
    const auto& eb = b.entries();
    for (size_t i = 0; i < ea.size(); ++i) {
        const QString* ta = ea[i].value.stringPtr();
        const QString* tb = eb[i].value.stringPtr();
        if (!ta || !tb || *ta != *tb || ea[i].key != eb[i].key) return false;
    }
    return true;
}

// A copy of a collection of objects whose objects are copies too: a change
// to one never shows in the other.
vb::Collection copiaObjetos(const vb::Collection& c) {
    // Objects are held by shared reference, so copying only the outer collection would let a
    // caller's change reach the remembered objects.
    vb::Collection r;
    for (const auto& e : c.entries()) {
        if (e.value.isObject())
            r.Add(vb::Variant(std::make_shared<vb::Collection>(*e.value.asCollection())), e.key);
        else
            r.Add(e.value, e.key);
    }
    return r;
}

// Blank texts and nested objects do not count, so a list of corrections holding only blanks leaves
// the entity valid.
bool booHayTexto(const vb::Collection& c) {
    for (int i = 1; i <= c.Count(); ++i)
        if (!c.Item(i).isObject() && !c.Text(i).trimmed().isEmpty()) return true;
    return false;
}
}  // namespace

// The names found stay for the life of the importer, not just for one step. With a counter of 7
// the key is "K_7", remembered under "OBJETO.PROPIEDAD"; a failed lookup throws before anything is
// remembered.
QString clsImportador::strClave(const QString& p_strObjeto, const QString& p_strPropiedad) {
    const QString nombre = p_strObjeto + u'.' + p_strPropiedad;
    if (const auto it = claves_.find(nombre); it != claves_.end()) return it->second;
    const qint32 contador = g_.goGestorObjetos->lngContador(p_strObjeto, p_strPropiedad);
    // Without a counter the key would be that of every property without one.
    if (contador <= 0) throw vb::Error(vb::errInvalidCall, nombre);
    const QString clave = u"K_"_s + QString::number(contador);
    claves_.emplace(nombre, clave);
    return clave;
}

// Throws when the object cannot be created, so it too is called inside a step.
vb::CollectionRef clsImportador::objNuevo(const QString& p_strObjeto) {
    auto o = vb::Collection::create();
    if (!g_.goGestorObjetos->booCrearObjeto(p_strObjeto, *o))
        throw vb::Error(vb::errObjectRequired, p_strObjeto);
    return o;
}

// Remembers answers only under a read-only Memoria. In a step that writes, a withholder may be
// stored between two questions, so the database is asked each time.
bool clsImportador::booExisteRetenedor(const QString& p_strNif) {
    if (!recuerdos_ || !recuerdos_->booSoloLectura) return shell::TDQ73_MAIN::booExisteRetenedor(g_, p_strNif);
    if (auto it = recuerdos_->existe.find(p_strNif); it != recuerdos_->existe.end()) return it->second;
    const quint64 cajas = ui::cajasMostradas();
    const bool existe = shell::TDQ73_MAIN::booExisteRetenedor(g_, p_strNif);
    // An answer that came with a box is returned but not kept, so the next question meets the
    // fault again.
    if (ui::cajasMostradas() == cajas) recuerdos_->existe.emplace(p_strNif, existe);
    return existe;
}

// Returns objects the caller may change freely: either newly made or copied from the store.
// Failures go to the caller's trap, and the collection may then be incomplete, so RETENEDOR has to
// be looked for before use.
vb::Collection clsImportador::colObjetosRetenedor(const vb::Collection& p_DatosRetenedor, vb::Trap& p_Trap) {
    // Only the last withholder is remembered, which is enough while the payees of one block follow
    // each other. One changed text, key or position leads to a new conversion.
    if (recuerdos_ && recuerdos_->booRetenedor && booMismosTextos(recuerdos_->datosRetenedor, p_DatosRetenedor))
        return copiaObjetos(recuerdos_->objetosRetenedor);
    const quint64 cajas = ui::cajasMostradas();
    vb::Collection objetos;
    const bool identificacion = booSoloIdentificacion(p_DatosRetenedor);
    p_Trap.step([&] {
        objetos.Add(vb::Variant(objNuevo(kRetenedor)), kRetenedor);
        // Identification-only data needs no OTROS, and its formatter fills the empty RETENEDOR by
        // position.
        if (identificacion) return;
        // The conversion has a trap of its own, so its False must be passed on to the caller's
        // trap by hand.
        if (!booObtenerObjetoDesdeMAC(p_DatosRetenedor, *objetos.Sub(kRetenedor), kRetenedor))
            p_Trap.markFailed();
        // OTROS is loaded before formatting because TIPO is worked out from it.
        objetos.Add(vb::Variant(objNuevo(kOtros)), kOtros);
        if (!booObtenerObjetoDesdeMAC(p_DatosRetenedor, *objetos.Sub(kOtros), kOtros)) p_Trap.markFailed();
    });
    if (objetos.Contains(kRetenedor) && !booDarFormatoRetenedor(p_DatosRetenedor, objetos, identificacion))
        p_Trap.markFailed();
    // Comparing the data with itself asks whether each item is text; if not, a later comparison
    // could never match and keeping it would be useless. A trap that had already failed in the
    // caller also prevents keeping.
    if (recuerdos_ && p_Trap.ok() && ui::cajasMostradas() == cajas &&
        booMismosTextos(p_DatosRetenedor, p_DatosRetenedor)) {
        recuerdos_->datosRetenedor = p_DatosRetenedor;
        // Copied on the way in as well, since the objects returned below stay in the caller's
        // hands.
        recuerdos_->objetosRetenedor = copiaObjetos(objetos);
        recuerdos_->booRetenedor = true;
    }
    return objetos;
}

// The objects are converted but not formatted; the callers run booDarFormatoPerceptor on the pair.
// If creating one fails, it is missing from the result and the trap has failed.
vb::Collection clsImportador::colObjetosPerceptor(const vb::Collection& p_DatosPerceptor, vb::Trap& p_Trap) {
    vb::Collection objetos;
    p_Trap.step([&] {
        objetos.Add(vb::Variant(objNuevo(kPerceptor)), kPerceptor);
        if (!booObtenerObjetoDesdeMAC(p_DatosPerceptor, *objetos.Sub(kPerceptor), kPerceptor))
            p_Trap.markFailed();
        objetos.Add(vb::Variant(objNuevo(kRegPerceptor)), kRegPerceptor);
        if (!booObtenerObjetoDesdeMAC(p_DatosPerceptor, *objetos.Sub(kRegPerceptor), kRegPerceptor))
            p_Trap.markFailed();
    });
    return objetos;
}

// ------------------------------------------------------------------ validation

bool clsImportador::booValidar(vb::Collection& p_Datos, const QString& p_strObjeto,
                               IGestorArbolImportacion& p_objGestorImportacion, const QString& p_strClave,
                               const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste,
                               vb::Collection& p_colModificaciones) {
    if (p_strObjeto == kRetenedor)
        return booValidarRetenedor(p_Datos, p_objGestorImportacion, p_strClave, p_strClavePadre,
                                   p_booRechazar, p_booExiste, p_colModificaciones);
    if (p_strObjeto == kPerceptor)
        return booValidarPerceptor(p_Datos, p_objGestorImportacion, p_strClave, p_strClavePadre,
                                   p_booRechazar, p_booExiste, p_colModificaciones);
    // An object of another name only shows the box: it counts as valid, and no flag or node is
    // touched.
    NoReconocido(g_);
    return true;
}

// Refusing and finding invalid are different things: a missing NIF sets p_booRechazar, while
// corrections or rule errors only make the result False and are shown under the node.
bool clsImportador::booValidarRetenedor(vb::Collection& p_Datos, IGestorArbolImportacion& p_Gestor,
                                        const QString& p_strClave, const QString& p_strClavePadre,
                                        bool& p_booRechazar, bool& p_booExiste,
                                        vb::Collection& p_colModificaciones) {
    vb::Trap t(u"Validar Datos Importacion"_s);
    bool valido = true;
    auto& go = *g_.goGestorObjetos;
    vb::Collection objetos;
    t.step([&] { objetos = colObjetosRetenedor(*p_Datos.Sub(kRetenedor), t); });
    QString nif, nombre;
    // When the NIF cannot be read, nif stays empty and the withholder is refused below.
    t.step([&] {
        nif = texto(go, kRetenedor, u"NIF"_s, *objetos.Sub(kRetenedor));
        nombre = texto(go, kRetenedor, u"NOMBRE"_s, *objetos.Sub(kRetenedor));
    });
    if (nif.trimmed().isEmpty()) {
        p_booRechazar = true;
    } else {
        t.step([&] {
            auto msg = [&](qint32 n) {
                return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, u"GRP"_s, n, strIdioma);
            };
            clsArbolImportacion& arbol = p_Gestor.Arbol();
            // The withholder's node comes first because the two groups hang from it. With key "R1"
            // the payees' group is "R1_PER", the parent that booValidarPerceptor builds from the
            // key it is given.
            arbol.booAgregarNodo(msg(2) + u": "_s + nombre, p_strClave, p_strClavePadre, true,
                                 u"INFORMATIVO"_s);
            arbol.booAgregarNodo(msg(3) + u": "_s, p_strClave + u"_PER"_s, p_strClave, true, u"GRUPO"_s);
            arbol.booAgregarNodo(msg(5) + u": "_s, p_strClave + u"_GAS"_s, p_strClave, true, u"GRUPO"_s);
            arbol.booAdjuntar(p_strClave, p_colModificaciones);
        });
        if (booHayTexto(p_colModificaciones)) valido = false;
        t.step([&] {
            auto lista = g_.goGestorErrores->objCrearListaErrores();
            if (!lista) throw vb::Error(vb::errObjectRequired);
            // When the rules hold, the return leaves only this step; valido keeps what the
            // corrections made of it.
            if (g_.goGestorValidaciones->booValidarRetenedor(*objetos.Sub(kRetenedor), strIdioma, *lista,
                                                             g_.intAppRevision))
                return;
            vb::Collection textos;
            if (shell::TDQ73_MAIN::booObtenerColeccion(g_, *lista, strIdioma, textos))
                p_Gestor.Arbol().booAdjuntar(p_strClave, textos);
            // Reached whenever the rules found errors, even if their texts could not be obtained
            // for the tree.
            valido = false;
        });
        if (booExisteRetenedor(nif)) p_booExiste = true;
    }
    // Also raised when the flag was already True on entry. It is a member, so it outlasts this
    // call, and this method does not lower it.
    if (p_booRechazar) booRechazarTodo = true;
    return valido && t.ok();
}

// Goes from cheap refusals to full checks: first whose payee it is, then whether it has an
// identifier, then expenses, corrections and rules. A refused payee gets no node in the tree.
bool clsImportador::booValidarPerceptor(vb::Collection& p_Datos, IGestorArbolImportacion& p_Gestor,
                                        const QString& p_strClave, const QString& p_strClavePadre,
                                        bool& p_booRechazar, bool& p_booExiste,
                                        vb::Collection& p_colModificaciones) {
    vb::Trap t(u"Validar Datos Importacion"_s);
    bool valido = true;
    auto& go = *g_.goGestorObjetos;
    // Both parts must be in p_Datos, as they are fetched outside any step. The payee's part is a
    // reference, so the marks added below reach the caller's data.
    vb::Collection& datosPerceptor = *p_Datos.Sub(kPerceptor);
    const vb::Collection& datosRetenedor = *p_Datos.Sub(kRetenedor);
    vb::Collection objetos;
    t.step([&] { objetos = colObjetosPerceptor(datosPerceptor, t); });

    // A payee of another withholder than the one it comes with.
    bool otro = false;
    // Compares the raw texts of the file, trimmed and in capitals, so "b1 " and "B1" are the same
    // withholder. A missing key reads as empty, and two empty texts count as equal.
    t.step([&] {
        const QString claveRet = strClave(kRetenedor, u"NIF"_s);
        const QString claveSuya = strClave(kRegPerceptor, u"NIF_RET"_s);
        const QString delRetenedor =
            datosRetenedor.Contains(claveRet) ? datosRetenedor.Text(claveRet) : QString();
        const QString delPerceptor =
            datosPerceptor.Contains(claveSuya) ? datosPerceptor.Text(claveSuya) : QString();
        otro = delRetenedor.trimmed().toUpper() != delPerceptor.trimmed().toUpper();
    });
    if (otro) {
        p_booRechazar = true;
        // Refusing is not a failure: the result is True unless a step failed, and the flag alone
        // tells the caller.
        return t.ok();
    }
    // An object that could not be created is absent; formatting and validation need both.
    if (!objetos.Contains(kPerceptor) || !objetos.Contains(kRegPerceptor)) return false;
    // Must come before the identifier and the expenses test, which read the NIF and the signed
    // amounts it sets.
    if (!booDarFormatoPerceptor(objetos)) valido = false;
    vb::Collection& perceptor = *objetos.Sub(kPerceptor);

    QString identificador, nombre;
    t.step([&] {
        identificador = texto(go, kPerceptor, u"NIF"_s, perceptor);
        // A payee without a NIF of its own is identified by its representative's.
        if (identificador.isEmpty()) identificador = texto(go, kPerceptor, u"NIF_REP"_s, perceptor).trimmed();
        nombre = texto(go, kPerceptor, u"NOMBRE"_s, perceptor);
    });
    if (identificador.trimmed().isEmpty()) {
        p_booRechazar = true;
        return valido && t.ok();
    }

    if (booTestErrorSS(kPerceptor, perceptor)) {
        // Asked at the first payee with this error only; the answer holds for the later ones. The
        // flag is set before asking, so the question is not repeated whatever the answer.
        if (!booPreguntaGastosHecha) {
            booPreguntaGastosHecha = true;
            booMarcarGastos = false;
            const QString pregunta = model::TDQ73_MAIN::strObtenerTextoMensaje(g_, u"PAN"_s, 54, strIdioma);
            // Any answer other than 6 leaves the marking off.
            if (p_Gestor.intPreguntar(pregunta) == 6) booMarcarGastos = true;
        }
        if (booMarcarGastos) {
            t.step([&] {
                // Set in the object for the validation below, and in the entity data so that a
                // conversion at storing time finds it too.
                if (!go.AsignarValor(kPerceptor, u"MARCAGASTOS"_s, vb::Variant(u"S"_s), perceptor))
                    throw vb::Error(vb::errTypeMismatch, u"MARCAGASTOS"_s);
                const QString clave = strClave(kPerceptor, u"MARCAGASTOS"_s);
                // The key may already be there, from the file or an earlier pass, and must end up
                // with one value.
                if (datosPerceptor.Contains(clave)) datosPerceptor.Remove(clave);
                datosPerceptor.Add(vb::Variant(u"S"_s), clave);
            });
        }
    }

    vb::Collection objetosRetenedor;
    // The payee's rules are checked together with its withholder, so the withholder's objects are
    // needed here as well; under a Memoria they are usually a copy of those already made.
    t.step([&] { objetosRetenedor = colObjetosRetenedor(datosRetenedor, t); });
    t.step([&] {
        const QString nifRet = texto(go, kRetenedor, u"NIF"_s, *objetosRetenedor.Sub(kRetenedor));
        if (booExisteRetenedor(nifRet)) p_booExiste = true;
    });

    auto msg = [&](qint32 n) {
        return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, u"GRP"_s, n, strIdioma);
    };
    // Tells whether the payee's node exists. Corrections and rule errors both hang from
    // p_strClave, so the node is added once, by whichever comes first.
    bool nodo = false;
    if (booHayTexto(p_colModificaciones)) {
        t.step([&] {
            p_Gestor.Arbol().booAgregarNodo(msg(4) + u": "_s + nombre, p_strClave,
                                            p_strClavePadre + u"_PER"_s, true, u"INFORMATIVO"_s);
            // The parent group "_PER" comes from validating the withholder, which has to have run
            // before.
            p_Gestor.Arbol().booAdjuntar(p_strClave, p_colModificaciones);
        });
        nodo = true;
        valido = false;
    }

    t.step([&] {
        if (!objetosRetenedor.Contains(kRetenedor)) throw vb::Error(vb::errObjectRequired, kRetenedor);
        auto lista = g_.goGestorErrores->objCrearListaErrores();
        if (!lista) throw vb::Error(vb::errObjectRequired);
        if (g_.goGestorValidaciones->booValidarPerceptor(perceptor, *objetosRetenedor.Sub(kRetenedor),
                                                         strIdioma, *lista, g_.intAppRevision))
            return;
        // The payee's error mark travels with its data (clsGestorMarcas:
        // "*" for identification errors only, "@" otherwise).
        const QString marca = model::clsGestorMarcas::strMarcaPerceptor(*lista);
        // The mark is written before the texts are fetched, so it is in the data even when the
        // tree gets no messages.
        if (!marca.isEmpty()) booActualizarMarcaError(kPerceptor, perceptor, p_Datos, marca);
        vb::Collection textos;
        if (shell::TDQ73_MAIN::booObtenerColeccion(g_, *lista, strIdioma, textos)) {
            // A payee without corrections or rule errors never gets a node; only those with
            // something to show appear in the tree.
            if (!nodo)
                p_Gestor.Arbol().booAgregarNodo(msg(4) + u": "_s + nombre, p_strClave,
                                                p_strClavePadre + u"_PER"_s, true, u"INFORMATIVO"_s);
            p_Gestor.Arbol().booAdjuntar(p_strClave, textos);
        }
        valido = false;
    });
    return valido && t.ok();
}

// ------------------------------------------------------------------ storing

bool clsImportador::booImportar(vb::Collection& p_Datos, const QString& p_strObjeto, const vb::CollectionRef&,
                                const QString&, bool, bool p_booReemplazar, bool p_booImportable,
                                vb::Collection& p_colErrores) {
    // A step that throws fails the trap, while a store that answers False clears grabado; the
    // result needs both to be good. Later steps still run after a failed one, so a False result
    // can leave part of the data written for the caller to take back.
    vb::Trap t(u"Importar Datos"_s);
    auto& go = *g_.goGestorObjetos;
    bool grabado = true;
    if (p_strObjeto == kRetenedor) {
        vb::Collection objetos = colObjetosRetenedor(*p_Datos.Sub(kRetenedor), t);
        QString nif;
        t.step([&] { nif = texto(go, kRetenedor, u"NIF"_s, *objetos.Sub(kRetenedor)); });
        // Nothing has been written yet: a withholder that does not convert cleanly is neither
        // stored nor has its payees deleted.
        if (!t.ok()) return false;
        if (p_booImportable) {
            // Asks the database itself, so a withholder stored earlier in the same run already
            // counts: a second block with its NIF is reported instead of stored again.
            if (!shell::TDQ73_MAIN::booExisteRetenedor(g_, nif)) {
                t.step([&] {
                    model::clsRetenedor retenedor(g_);
                    vb::Collection grupo;
                    grupo.Add(vb::Variant(objetos.Sub(kRetenedor)), kRetenedor);
                    if (!retenedor.booMEM_BAS(grupo, true, strIdioma, false)) grabado = false;
                });
                t.step([&] {
                    // The new summary gets only the program's tax year here; the other properties
                    // stay as booCrearObjeto made them. The withholder goes in the same group to
                    // say whose summary it is.
                    auto declaracion = objNuevo(u"DEC_Q73"_s);
                    if (!go.AsignarValor(u"DEC_Q73"_s, u"EJERCICIO"_s, vb::Variant(qint32(shell::Programa::intEjercicio)),
                                         *declaracion))
                        throw vb::Error(vb::errTypeMismatch, u"EJERCICIO"_s);
                    vb::Collection grupo;
                    grupo.Add(vb::Variant(declaracion), u"DEC_Q73"_s);
                    grupo.Add(vb::Variant(objetos.Sub(kRetenedor)), kRetenedor);
                    if (!model::clsDeclaracion(g_).booMEM_BAS(grupo, false, strIdioma)) grabado = false;
                });
            } else {
                // An existing withholder is reported as its NIF with a text in brackets. This is
                // not a failure, and the payees' deletion below can still follow.
                p_colErrores.Add(vb::Variant(
                    nif + u" ("_s + model::TDQ73_MAIN::strObtenerTextoMensaje(g_, u"CLS"_s, 1, strIdioma) +
                    u")"_s));
            }
            // Done for a new and for an existing withholder alike, and skipped when no change
            // control is configured or the database is not open.
            t.step([&] {
                if (!g_.crearControlCambios || !g_.goBDEscritura->Dtb()) return;
                if (auto control = g_.crearControlCambios()) {
                    bool resultado = false;
                    control->NotificarImportacion(nif, *g_.goBDEscritura->Dtb(), resultado);
                }
            });
        }
        // Depends on p_booReemplazar alone, not on p_booImportable. It has to happen here, before
        // the payees of the file arrive in later calls, or it would delete those just stored.
        if (p_booReemplazar && shell::TDQ73_MAIN::booExistePerceptor(g_, nif)) {
            // The NIF is bound, never written into the statement.
            t.step([&] {
                if (!g_.goBDEscritura->booEjecutarSQL(u"DELETE FROM PERCEPTOR WHERE NIF_RET = ?"_s,
                                                      jet::Params{vb::Variant(nif)}, true, false))
                    grabado = false;
            });
        }
        return grabado && t.ok();
    }
    if (p_strObjeto == kPerceptor) {
        // Leaving out a payee that is not to be imported counts as success.
        if (!p_booImportable) return true;
        vb::Collection objetos = colObjetosPerceptor(*p_Datos.Sub(kPerceptor), t);
        // Stops before formatting, which needs both objects.
        if (!t.ok()) return false;
        // Formatting and completing repeat what validation did to its own objects, because these
        // are built anew from the data. A failure marks the trap, so the result is False even if
        // the store below succeeds.
        if (!booDarFormatoPerceptor(objetos)) t.markFailed();
        if (!booCompletarDatosPerceptor(kPerceptor, *objetos.Sub(kPerceptor))) t.markFailed();
        // Under a Memoria this is a copy of the block's withholder, so each payee does not convert
        // it again.
        vb::Collection retenedor = colObjetosRetenedor(*p_Datos.Sub(kRetenedor), t);
        t.step([&] {
            // The payee is stored together with its withholder in one group; a missing object
            // fails the step before the store is called.
            vb::Collection grupo;
            grupo.Add(vb::Variant(objetos.Sub(kPerceptor)), kPerceptor);
            grupo.Add(vb::Variant(retenedor.Sub(kRetenedor)), kRetenedor);
            if (!model::clsPerceptor(g_).booMEM_BAS(grupo, true, strIdioma, false, false)) grabado = false;
        });
        return grabado && t.ok();
    }
    // As in validation, an unknown object shows the box and counts as done.
    NoReconocido(g_);
    return true;
}

}  // namespace importacion
