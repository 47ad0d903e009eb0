/*
 * Gathers what a validation run reports and turns it into counts, texts and message boxes.
 * booAgregarError checks each report against the definitions in the manager, builds an entry,
 * applies the limits and appends it to colErrores_. An entry holds the code but not the type, so
 * the later questions look the definition up again to tell serious errors, warnings and messages
 * apart. The first entry of a type is chosen by rank and not by arrival, and GestionMensaje uses
 * that choice to decide what the user sees. The manager's definitions must therefore be loaded
 * before the first report and stay available while the list is read.
 */
#include "clsListaErrores.h"

#include "vb/Trap.h"

#include <limits>

namespace messages {

namespace {
// The rank of a generic field: after every real field.
constexpr qint32 RangoCampoGenerico = 99999999;
}  // namespace

// A new list holds a manager of its own from the start. Whichever manager it uses needs its
// definitions loaded before booAgregarError can accept a report.
clsListaErrores::clsListaErrores() : objGestorErrores_(clsGestorErrores::create()) {}

// Positions run from 1 to Count. An element of another class raises a type mismatch instead of
// giving null, so callers use the result without testing it.
clsRegErrorRef clsListaErrores::entrada(int posicion) const {
    auto r = colErrores_->Item(posicion).asObjectOf<clsRegError>();
    if (!r) throw vb::Error(vb::errTypeMismatch);
    return r;
}

qint32 clsListaErrores::lngNumElementosRegistrados() const { return colErrores_ ? colErrores_->Count() : 0; }

// --- Reports ---------------------------------------------------------------

bool clsListaErrores::booExisteError(qint32 codigo) {
    // This check and the two below rest on the manager's look-ups, which show their own box when a
    // definition is missing. A false answer therefore needs no further message from the caller.
    vb::Trap trap(QStringLiteral("Existe Error"));
    bool existe = false;
    trap.step([&] { existe = objGestorErrores_->objDefError(codigo) != nullptr; });
    return existe;
}

bool clsListaErrores::booExisteObjeto(QString& objeto) {
    vb::Trap trap(QStringLiteral("Existe Objeto"));
    bool existe = false;
    trap.step([&] { existe = objGestorErrores_->objDefObjeto(objeto) != nullptr; });
    return existe;
}

bool clsListaErrores::booExisteCampo(QString& objeto, QString& campo) {
    vb::Trap trap(QStringLiteral("Existe Campo"));
    bool existe = false;
    trap.step([&] { existe = objGestorErrores_->objDefCampo(objeto, campo) != nullptr; });
    return existe;
}

bool clsListaErrores::booEsCampoGenerico(const QString& campo) const {
    return objGestorErrores_->booCampoGenerico(campo);
}

clsCampoRegErrorRef clsListaErrores::objCrearCampoRegError(const QString& nombre, qint32 ndx,
                                                           const QString& valor) {
    vb::Trap trap(QStringLiteral("Crear Objeto CampoRegError"));
    clsCampoRegErrorRef campo;
    trap.step([&] {
        auto c = std::make_shared<clsCampoRegError>();
        c->strNombre = normalizar(nombre);
        c->lngNdx = ndx;
        c->strValor = normalizar(valor);
        // Assigned last, so a failure while the field is being filled gives null and not a
        // half-built one.
        campo = c;
    });
    return campo;
}

clsRegErrorRef clsListaErrores::objCrearRegError(qint32 codigo, const QString& objeto, qint32 objetoNdx,
                                                 const QString& campo, const QString& campoAdicional,
                                                 qint32 ndxCampo, qint32 ndxCampoAdicional,
                                                 const QString& valorCampo, const QString& valorCampoAdicional,
                                                 const QString& textoComplementario,
                                                 const vb::CollectionRef& valoresAdicionales, bool mostrar) {
    vb::Trap trap(QStringLiteral("Crear Objeto RegError"));
    clsRegErrorRef resultado;
    trap.step([&] {
        auto r = std::make_shared<clsRegError>();
        r->lngCodigo = codigo;
        r->strObjeto = normalizar(objeto);
        r->lngObjetoNdx = objetoNdx;
        r->strTextoComplementario = normalizar(textoComplementario);
        r->booMostrar = mostrar;
        if (!mostrar) ++lngNoMostrados_;
        // A report without additional values gets an empty collection, not a null one.
        r->colValoresAdicionales = valoresAdicionales ? valoresAdicionales : vb::Collection::create();
        r->objCampo = objCrearCampoRegError(campo, ndxCampo, valorCampo);
        // The main field is required: without it no entry is returned.
        if (!r->objCampo) {
            trap.fail(QStringLiteral("Error en la creación del campo"));
            return;
        }
        // The additional field is optional. A blank name skips it without an error, but once a
        // name is given, failing to build it fails the whole entry.
        if (!campoAdicional.trimmed().isEmpty()) {
            clsCampoRegErrorRef adicional = objCrearCampoRegError(campoAdicional, ndxCampoAdicional,
                                                                  valorCampoAdicional);
            if (!adicional) {
                trap.fail(QStringLiteral("Error en la creación del campo adicional"));
                return;
            }
            r->objCampoAdicional = adicional;
        }
        // Set at the very end, so each early return above answers null.
        resultado = r;
    });
    return resultado;
}

bool clsListaErrores::booAgregarError(ByRef<qint32> p_lngCodigo, TextRef p_strObjeto, ByRef<qint32> p_lngObjetoNdx,
                                      TextRef p_strCampo, TextRef p_strCampoAdicional, ByRef<qint32> p_lngNdxCampo,
                                      ByRef<qint32> p_lngNdxCampoAdicional, TextRef p_strValorCampo,
                                      TextRef p_strValorCampoAdicional, TextRef p_strTextoComplementario,
                                      vb::CollectionRef p_colValoresAdicionales, ByRef<bool> p_booMostrar) {
    vb::Trap trap(QStringLiteral("Agregar Error"));
    bool resultado = false;
    trap.step([&] {
        QString& objeto = p_strObjeto.get();
        QString& campo = p_strCampo.get();
        // Object and field are normalised in the caller's own variables, because the checks and
        // the stored entry must use the same form of the name.
        objeto = normalizar(objeto);
        campo = normalizar(campo);
        // The four optional texts are also rewritten for the caller, but one that is blank stays
        // exactly as it was passed.
        for (QString* t : {&p_strCampoAdicional.get(), &p_strValorCampo.get(), &p_strValorCampoAdicional.get(),
                           &p_strTextoComplementario.get()})
            if (!t->trimmed().isEmpty()) *t = normalizar(*t);

        const qint32 codigo = p_lngCodigo.get();
        // All the checks come before an entry is built. An unknown code, object or field returns
        // false here with the list and its counters untouched.
        if (!booExisteError(codigo)) return;
        if (!booExisteObjeto(objeto)) return;
        // A generic field belongs to no object and has no definition to find, so the look-up is
        // skipped for it. The additional field below gets no such exception and must be a real
        // field of the object.
        if (!booEsCampoGenerico(campo) && !booExisteCampo(objeto, campo)) return;
        if (!p_strCampoAdicional.get().trimmed().isEmpty() && !booExisteCampo(objeto, p_strCampoAdicional.get()))
            return;

        clsRegErrorRef reg = objCrearRegError(codigo, objeto, p_lngObjetoNdx.get(), campo, p_strCampoAdicional.get(),
                                              p_lngNdxCampo.get(), p_lngNdxCampoAdicional.get(),
                                              p_strValorCampo.get(), p_strValorCampoAdicional.get(),
                                              p_strTextoComplementario.get(), p_colValoresAdicionales,
                                              p_booMostrar.get());
        if (!reg) {
            trap.fail(QStringLiteral("Error en la creación del Registro de Error"));
            return;
        }

        clsDefErrorRef def = objGestorErrores_->objDefError(codigo);
        if (!def) throw vb::Error(91);
        const clsGestorErrores& ge = *objGestorErrores_;
        bool rechazado = false;
        // A limit of 0 or less means no limit. With lngNumMax_Avisos_ at 2, the first two warnings
        // bring numAvisos_ to 2; the third finds 2 >= 2, sets booDemasiadosAvisos_ and is not
        // added. Serious errors follow the same rule with their own limit and flag.
        if (def->booEsAviso(ge) && lngNumMax_Avisos_ > 0 && numAvisos_ >= lngNumMax_Avisos_) {
            booDemasiadosAvisos_ = true;
            rechazado = true;
        }
        if (!rechazado && def->booEsGrave(ge) && lngNumMax_Errores_ > 0 && numGraves_ >= lngNumMax_Errores_) {
            booDemasiadosErrores_ = true;
            rechazado = true;
        }
        // A rejected report moves none of these three counters. Messages are counted but have no
        // limit.
        if (!rechazado) {
            if (def->booEsAviso(ge)) ++numAvisos_;
            if (def->booEsGrave(ge)) ++numGraves_;
            if (def->booEsMensaje(ge)) ++numMensajes_;
            colErrores_->Add(vb::ObjectRef(reg));
        }
        // A report turned away by a limit still gives true, because it was valid. Callers learn of
        // the overflow from the booDemasiados flags, not from this result.
        resultado = true;
    });
    return resultado && trap.ok();
}

// --- First entry of a type --------------------------------------------------

bool clsListaErrores::booEsDelTipo(const clsRegError& r, const QString& tipo) const {
    // The type comes from the definition and is compared exactly, without normalising. A code with
    // no definition belongs to no type.
    clsDefErrorRef def = objGestorErrores_->objDefError(r.lngCodigo);
    return def && def->strTipo == tipo;
}

QString clsListaErrores::strPrimerObjetoErroneo(const QString& tipo) {
    vb::Trap trap(QStringLiteral("Primer Objeto Erróneo"));
    QString mejor;
    trap.step([&] {
        // A separate flag marks that a candidate exists, since 0 could be a real rank and so
        // cannot stand for "none yet".
        bool hay = false;
        qint32 rango = 0;
        for (int i = 1; i <= colErrores_->Count(); ++i) {
            clsRegErrorRef e = entrada(i);
            if (!booEsDelTipo(*e, tipo)) continue;
            // Worked on as a copy, because objDefObjeto normalises its argument in place and the
            // stored entry must not change.
            QString nombre = e->strObjeto;
            clsDefObjetoRef def = objGestorErrores_->objDefObjeto(nombre);
            if (!def) throw vb::Error(91);
            // The lowest rank wins, and the strict comparison keeps the earliest entry on a tie.
            // For ranks 30, 10 and 10 the second entry is chosen.
            if (!hay || def->lngOrden < rango) {
                hay = true;
                rango = def->lngOrden;
                mejor = e->strObjeto;
            }
        }
    });
    return trap.ok() ? mejor : QString();
}

QString clsListaErrores::strPrimerCampoErroneo(const QString& tipo, const QString& objeto) {
    vb::Trap trap(QStringLiteral("Primer Objeto Erróneo"));
    QString mejor;
    trap.step([&] {
        bool hay = false;
        qint32 rango = 0;
        for (int i = 1; i <= colErrores_->Count(); ++i) {
            clsRegErrorRef e = entrada(i);
            // The object is compared as it is stored, so the name passed in must already be
            // normalised, as the one from strPrimerObjetoErroneo is.
            if (e->strObjeto != objeto || !booEsDelTipo(*e, tipo)) continue;
            const QString campo = e->objCampo ? e->objCampo->strNombre : QString();
            // Generic fields take the last rank without a look-up. If an object has entries on
            // "$GENERAL" and on a field of rank 40, the field wins although it may have been
            // reported later.
            qint32 r = RangoCampoGenerico;
            if (!objGestorErrores_->booCampoGenerico(campo)) {
                // Copies again, as objDefCampo rewrites both of its arguments.
                QString o = objeto, c = campo;
                clsDefCampoRef def = objGestorErrores_->objDefCampo(o, c);
                if (!def) throw vb::Error(91);
                r = def->lngOrden;
            }
            if (!hay || r < rango) {
                hay = true;
                rango = r;
                mejor = campo;
            }
        }
    });
    return trap.ok() ? mejor : QString();
}

clsRegErrorRef clsListaErrores::objPrimerObjeto(const QString& tipo, bool booMensaje) {
    // The choice narrows in three stages: the object of lowest rank, then that object's field of
    // lowest rank, then the error of lowest rank on that field. An error of rank 7 on an object of
    // rank 1 therefore comes before an error of rank 1 on an object of rank 2.
    const QString objeto = strPrimerObjetoErroneo(tipo);
    const QString campo = strPrimerCampoErroneo(tipo, objeto);
    vb::Trap trap(QStringLiteral("objPrimerObjeto: ") + tipo);
    clsRegErrorRef mejor;
    trap.step([&] {
        qint32 rango = 0;
        for (int i = 1; i <= colErrores_->Count(); ++i) {
            clsRegErrorRef e = entrada(i);
            if (e->strObjeto != objeto) continue;
            if ((e->objCampo ? e->objCampo->strNombre : QString()) != campo) continue;
            if (!booEsDelTipo(*e, tipo)) continue;
            // Not tested for null, because booEsDelTipo has just found this same definition.
            clsDefErrorRef def = objGestorErrores_->objDefError(e->lngCodigo);
            // On equal ranks the entry reported first is kept.
            if (!mejor || def->lngOrden < rango) {
                mejor = e;
                rango = def->lngOrden;
            }
        }
    });
    // A failure ends here with null, so the user does not also get the "nothing found" box below.
    if (trap.failed()) return nullptr;
    if (!mejor && booMensaje)
        ui::msgBox(QStringLiteral("No se pudo encontrar ningún registro del tipo '") + tipo +
                       QStringLiteral("' en la lista de errores."),
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("KZ11_GERR"));
    return mejor;
}

// A missing warning gives null silently, while the other two show a box. Callers that want no box
// ask booHayErroresGraves or booHayMensajes first.
clsRegErrorRef clsListaErrores::objPrimerAviso() { return objPrimerObjeto(strCodigoAVISO(), false); }
clsRegErrorRef clsListaErrores::objPrimerError() { return objPrimerObjeto(strCodigoGRAVE(), true); }
clsRegErrorRef clsListaErrores::objPrimerMensaje() { return objPrimerObjeto(strCodigoMENSAJE(), true); }

// --- Questions and counts -----------------------------------------------------

bool clsListaErrores::booHayRegistros(const QString& p_strTipo) {
    if (!colErrores_) return false;
    vb::Trap trap(QStringLiteral("booHayRegistros"));
    bool hay = false;
    trap.step([&] {
        // The walk stops at the first match, so this is cheaper than counting. An error on the way
        // leaves the answer false.
        for (int i = 1; i <= colErrores_->Count() && !hay; ++i)
            hay = objGestorErrores_->booRegistroDeTipo(*entrada(i), p_strTipo);
    });
    return hay;
}

bool clsListaErrores::booHayErroresGraves() { return booHayRegistros(objGestorErrores_->strCodigoGRAVE()); }
bool clsListaErrores::booHayAvisos() { return booHayRegistros(objGestorErrores_->strCodigoAVISO()); }
bool clsListaErrores::booHayMensajes() { return booHayRegistros(objGestorErrores_->strCodigoMENSAJE()); }

// Counts with the definitions of the manager passed in, which need not be the list's own. The
// count is taken from the entries themselves and not from the running counters, so reports
// rejected by a limit are not in it.
qint32 clsListaErrores::lngNumRegistrosTipo(const clsGestorErrores& ge, const QString& tipo) const {
    if (!colErrores_) return 0;
    qint32 n = 0;
    vb::Trap trap;
    trap.silent([&] {
        // Both sides are normalised here, unlike in booEsDelTipo, so a type written differently in
        // the table can still be counted.
        const QString t = normalizar(tipo);
        for (int i = 1; i <= colErrores_->Count(); ++i) {
            clsDefErrorRef def = ge.objDefError(entrada(i)->lngCodigo);
            if (def && normalizar(def->strTipo) == t) ++n;
        }
    });
    // After an error this is the number reached up to that entry.
    return n;
}

qint32 clsListaErrores::lngNumErroresGraves(const clsGestorErrores& ge) const {
    return lngNumRegistrosTipo(ge, strCodigoGRAVE());
}
qint32 clsListaErrores::lngNumAvisos(const clsGestorErrores& ge) const {
    return lngNumRegistrosTipo(ge, strCodigoAVISO());
}
qint32 clsListaErrores::lngNumMensajes(const clsGestorErrores& ge) const {
    return lngNumRegistrosTipo(ge, strCodigoMENSAJE());
}

clsPropiedadesErrorRef clsListaErrores::objPropiedadesRegistro(qint32 p_lngRegistro, const clsGestorErrores& p_objGE,
                                                               const QString& p_strIdioma) const {
    // Valid numbers run from 1 to Count; anything outside gives null without raising.
    if (!colErrores_ || p_lngRegistro < 1 || p_lngRegistro > colErrores_->Count()) return nullptr;
    // A plain catch and not a trap, so a failed read answers null with no box from this method.
    try {
        return entrada(p_lngRegistro)->objPropiedades(p_objGE, p_strIdioma);
    } catch (const vb::Error&) {
        return nullptr;
    }
}

// --- Texts ----------------------------------------------------------------

QString clsListaErrores::strMensajePrimerError(const clsGestorErrores& ge, const QString& idioma) {
    // Asked first because objPrimerError shows a box when it finds nothing.
    if (!booHayErroresGraves()) return QString();
    clsRegErrorRef e = objPrimerError();
    // strMsgBox hands back the field's name through this argument; it is not needed for the text
    // alone.
    QString campo;
    return e ? e->strMsgBox(ge, idioma, campo) : QString();
}

QString clsListaErrores::strMensajePrimerAviso(const clsGestorErrores& ge, const QString& idioma) {
    if (!booHayAvisos()) return QString();
    clsRegErrorRef e = objPrimerAviso();
    QString campo;
    return e ? e->strMsgBox(ge, idioma, campo) : QString();
}

vb::CollectionRef clsListaErrores::colErroresEnTexto(const clsGestorErrores& ge, const QString& idioma,
                                                     const QString& tipo) {
    vb::Trap trap(QStringLiteral("colErroresEnTexto"));
    auto textos = vb::Collection::create();
    trap.step([&] {
        for (int i = 1; i <= colErrores_->Count(); ++i) {
            clsRegErrorRef e = entrada(i);
            clsDefErrorRef def = ge.objDefError(e->lngCodigo);
            // One entry without a definition fails the whole listing, and the caller gets null and
            // not a shorter collection. A list with no entries of the type gives an empty
            // collection.
            if (!def) throw vb::Error(91);
            if (def->strTipo != tipo) continue;
            QString campo;
            textos->Add(e->strMsgBox(ge, idioma, campo));
        }
    });
    return trap.ok() ? textos : nullptr;
}

vb::CollectionRef clsListaErrores::colListadoErrores(const clsGestorErrores& ge, const QString& idioma) {
    return colErroresEnTexto(ge, idioma, strCodigoGRAVE());
}

vb::CollectionRef clsListaErrores::colListadoAvisos(const clsGestorErrores& ge, const QString& idioma) {
    return colErroresEnTexto(ge, idioma, strCodigoAVISO());
}

vb::CollectionRef clsListaErrores::colListadoGenerico(const clsGestorErrores& ge, const QString& idioma) {
    vb::Trap trap(QStringLiteral("colListadoGenerico"));
    auto listado = vb::Collection::create();
    trap.step([&] {
        for (int i = 1; i <= colErrores_->Count(); ++i) {
            clsRegErrorRef e = entrada(i);
            QString desCampo, desError, tipo, campo;
            e->ObtenerPartesError(ge, idioma, desCampo, desError, tipo);
            QString mensaje = e->strMsgBox(ge, idioma, campo);
            // Puts the message on a single line. A Windows line break becomes a space and a full
            // stop, so "a\r\nb" turns into "a .b".
            mensaje.replace(u'\n', u'.');
            mensaje.replace(u'\r', u' ');
            // Short codes become the long ones; anything else is no type.
            if (tipo == strCodigoAVISO() || tipo == strCodigoGRAVE() || tipo == strCodigoMENSAJE()) {
            } else if (tipo == u"GRV") {
                tipo = strCodigoGRAVE();
            } else if (tipo == u"AVI") {
                tipo = strCodigoAVISO();
            } else if (tipo == u"MEN") {
                tipo = strCodigoMENSAJE();
            } else {
                tipo.clear();
            }
            // Each entry becomes a small collection read by key, so these five names are what
            // callers depend on.
            auto item = vb::Collection::create();
            item->Add(tipo, QStringLiteral("TIPO"));
            item->Add(mensaje, QStringLiteral("MENSAJE_COMPLETO"));
            item->Add(desCampo, QStringLiteral("DES_CAMPO"));
            item->Add(desError, QStringLiteral("DES_ERROR"));
            // Entries not meant to be shown are listed too; the reader has to look at this value
            // to leave them out.
            item->Add(e->booMostrar, QStringLiteral("MOSTRAR"));
            listado->Add(item);
        }
    });
    return trap.ok() ? listado : nullptr;
}

void clsListaErrores::ObtenerPartesError(const clsGestorErrores& ge, qint32 p_lngError, const QString& p_strIdioma,
                                         QString& p_strDescripcionCampo, QString& p_strDescripcionError,
                                         QString& p_strTipo) {
    // Cleared before the number is checked, so an invalid one gives three empty texts and not
    // those of an earlier call.
    p_strDescripcionCampo.clear();
    p_strDescripcionError.clear();
    p_strTipo.clear();
    if (!colErrores_ || p_lngError < 1 || p_lngError > colErrores_->Count()) return;
    // An error while the parts are read is swallowed without a box from this method.
    try {
        entrada(p_lngError)->ObtenerPartesError(ge, p_strIdioma, p_strDescripcionCampo, p_strDescripcionError,
                                                p_strTipo);
    } catch (const vb::Error&) {
    }
}

// --- The box after a validation ---------------------------------------------

void clsListaErrores::GestionMensaje(QString p_strIdioma, QString p_strTitulo, bool& p_booHayErrorGrave,
                                     bool& p_booContinuar, bool& p_booEnfocar, QString& p_strObjeto,
                                     QString& p_strPropiedad, ByRef<bool> p_booSimboloError) {
    vb::Trap trap(QStringLiteral("GestionMensaje"));
    const QString pregunta =
        p_strIdioma == u"E" ? QStringLiteral("Jarraitu nahi duzu?") : QStringLiteral("¿Desea continuar?");
    // The answers are set before anything is looked at. A list with neither serious errors nor
    // warnings leaves them so: no serious error, carry on, nothing to focus.
    p_booHayErrorGrave = false;
    p_booContinuar = true;
    p_booEnfocar = false;
    p_strObjeto.clear();
    p_strPropiedad.clear();
    const clsGestorErrores& ge = *objGestorErrores_;

    // One warning's box; false when the user answers No.
    auto preguntar = [&](const clsRegError& aviso) {
        // Object and property are written before the question, so after a No they name the very
        // warning the user refused. After a Yes they keep the last one asked until another warning
        // replaces them.
        p_strObjeto = aviso.strObjeto;
        QString texto = aviso.strMsgBox(ge, p_strIdioma, p_strPropiedad);
        ui::Answer a = ui::msgBox(texto + QStringLiteral("\r\n\r\n") + pregunta, ui::Icon::Question,
                                  ui::Buttons::YesNo, p_strTitulo);
        if (a == ui::Answer::No) {
            p_booContinuar = false;
            // Focus is asked for only when strMsgBox gave a field name; an empty one leaves the
            // caller no control to go to.
            p_booEnfocar = !p_strPropiedad.isEmpty();
            return false;
        }
        return true;
    };

    trap.step([&] {
        // Serious errors come first and settle the matter: one box for the highest-ranked of them,
        // no question, and the warnings are not shown at all.
        if (booHayErroresGraves()) {
            p_booHayErrorGrave = true;
            p_booContinuar = false;
            clsRegErrorRef primero = objPrimerError();
            if (!primero) return;
            p_strObjeto = primero->strObjeto;
            QString texto = primero->strMsgBox(ge, p_strIdioma, p_strPropiedad);
            p_booEnfocar = !p_strPropiedad.isEmpty();
            ui::msgBox(texto, p_booSimboloError.get() ? ui::Icon::Critical : ui::Icon::Warning, ui::Buttons::Ok,
                       p_strTitulo);
            return;
        }
        if (!booHayAvisos()) return;
        clsRegErrorRef primero = objPrimerAviso();
        if (!primero) return;
        if (!preguntar(*primero)) return;
        // With a single warning the question has already been put, so the walk is skipped.
        if (lng_NumAvisos_Rapida() <= 1) return;
        for (int i = 1; i <= colErrores_->Count(); ++i) {
            clsRegErrorRef e = entrada(i);
            clsDefErrorRef def = ge.objDefError(e->lngCodigo);
            // The first warning was chosen by rank, but the rest are asked in list order. Entries
            // with its code are passed over, even on another object or field: with codes 5, 5 and
            // 7, and 5 asked first, only 7 is asked next.
            if (!def || def->strTipo != ge.strCodigoAVISO() || e->lngCodigo == primero->lngCodigo) continue;
            // The first No ends the round, and the warnings after it are not asked.
            if (!preguntar(*e)) return;
        }
    });
}

}  // namespace messages
