// The importer's conversion of imported entities into business objects.
#include "import/clsImportador.h"

#include "FCC.h"
#include "ZNG_FOR.h"
#include "clsGesValQ73.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "model/TDQ73_MAIN.h"
#include "ui/CajasMostradas.h"
#include "vb/Error.h"
#include "vb/Trap.h"

namespace importacion {

namespace {
using namespace Qt::StringLiterals;

// Turns the texts of one imported entity, keyed "K_" plus a property counter, into typed business
// objects and then tidies those objects. booObtenerObjetoDesdeMAC does the first part through a
// plan of the object's properties; the booDarFormato methods expect objects filled that way and
// rewrite names, codes and signs in place. A Memoria object keeps the plans between calls while it
// lives; without one, a plan is built for each call. The work runs inside vb::Trap steps, so an
// error thrown by the two helpers here ends its step and shows up as a False result.
QString texto(objects::clsgestorObjetos& go, const QString& obj, const QString& prop, const vb::Collection& o) {
    QString v;
    if (!go.RecuperarValor(obj, prop, v, o)) throw vb::Error(13, prop);
    return v;
}

// Like texto, it throws when the object manager refuses the value, so calls belong inside a Trap
// step.
void asignar(objects::clsgestorObjetos& go, const QString& obj, const QString& prop, const vb::Variant& v,
             vb::Collection& o) {
    if (!go.AsignarValor(obj, prop, v, o)) throw vb::Error(13, prop);
}

}  // namespace

// The store lives in the importer, which must outlive this object. A second Memoria on the same
// importer replaces the first one's store, and whichever ends first clears it, so they are not to
// be nested.
clsImportador::Memoria::Memoria(clsImportador& p_Importador, bool p_booSoloLectura) : importador_(p_Importador) {
    importador_.recuerdos_ = std::make_unique<Recuerdos>();
    importador_.recuerdos_->booSoloLectura = p_booSoloLectura;
}

clsImportador::Memoria::~Memoria() { importador_.recuerdos_.reset(); }

// Converts the text without touching the object, so that the caller can gather the values first
// and write them together. The conversion entry is not const because the memory type and tag are
// filled in on first use and stay with the plan.
bool clsImportador::booValorPropiedad(Conversion& p_Conversion, const QString& p_strValor,
                                      const QString& p_strObjeto, vb::Variant& p_Valor) {
    auto& go = *g_.goGestorObjetos;
    Conversion& c = p_Conversion;
    // Read when the first value arrives, not when the plan is built, so a property the entity data
    // never holds costs no lookup.
    if (!c.booTipoLeido) {
        const quint64 cajas = ui::cajasMostradas();
        c.strTipo = go.strTipoMemoria(p_strObjeto, c.strPropiedad);
        c.booImplicito = c.strTipo == u"CUR" && go.strTag(p_strObjeto, c.strPropiedad).contains(u"IMP"_s);
        // If reading the type showed a box, it does not count as read: the next value asks again
        // and the fault shows again.
        c.booTipoLeido = ui::cajasMostradas() == cajas;
    }
    if (c.strTipo == u"CUR") {
        // With the "IMP" tag the last two digits are decimals, so "12345" gives 123.45; without it
        // the text is read as an ordinary amount.
        p_Valor = vb::Variant(c.booImplicito ? ZNG_FOR::curFic_VAL(p_strValor, u"E"_s)
                                             : ZNG_FOR::curBAS_VAL(p_strValor, QString()));
        return true;
    }
    if (c.strTipo == u"STR") {
        p_Valor = vb::Variant(p_strValor);
        return true;
    }
    if (c.strTipo == u"LNG") {
        p_Valor = vb::Variant(FCC::lngValorNumerico(p_strValor));
        return true;
    }
    // p_Valor is left alone, and both callers then leave the property as it was.
    return false;
}

// Used when values are assigned one at a time; a property of another memory type is skipped
// without an error.
void clsImportador::ConvertirPropiedad(Conversion& p_Conversion, const QString& p_strValor,
                                       const QString& p_strObjeto, vb::Collection& p_Objeto) {
    vb::Variant v;
    if (booValorPropiedad(p_Conversion, p_strValor, p_strObjeto, v))
        asignar(*g_.goGestorObjetos, p_strObjeto, p_Conversion.strPropiedad, v, p_Objeto);
}

// Works in three stages: get the plan, check that the object holds each property of it, then
// either rebuild the object in one pass or assign property by property. A property whose
// conversion fails does not stop the others; the result is False, but the values that did convert
// are written.
bool clsImportador::booObtenerObjetoDesdeMAC(const vb::Collection& p_Datos, vb::Collection& p_Objeto,
                                             const QString& p_strObjeto) {
    vb::Trap t(u"Obtener Objeto desde MAC"_s);
    auto& go = *g_.goGestorObjetos;
    // The object's properties with their keys: kept for the step in
    // progress, or made for this call.
    std::vector<Conversion> propio;
    // plan points either at the local vector or into the std::map of plans, whose elements stay in
    // place when others are added.
    std::vector<Conversion>* plan = &propio;
    if (recuerdos_) {
        if (auto it = recuerdos_->planes.find(p_strObjeto); it != recuerdos_->planes.end()) plan = &it->second;
    }
    if (plan == &propio) {
        const quint64 cajas = ui::cajasMostradas();
        bool completo = true;
        vb::Collection props;
        // If the list cannot be read, props may be empty and the plan with it; completo then keeps
        // this plan from being remembered.
        if (!t.step([&] { go.ObtenerListaPropiedades(p_strObjeto, props); })) completo = false;
        for (int i = 1; i <= props.Count(); ++i) {
            Conversion c;
            const bool leido = t.step([&] {
                c.strPropiedad = props.Text(i);
                c.strClave = u"K_"_s + QString::number(go.lngContador(p_strObjeto, c.strPropiedad));
                c.hash = vb::Collection::KeyHash(c.strClave);
                c.hashPropiedad = vb::Collection::KeyHash(c.strPropiedad);
            });
            // A property whose counter could not be read is left out of this call's plan, and the
            // rest still convert.
            if (leido) propio.push_back(std::move(c));
            completo = completo && leido;
        }
        // Only a full plan that showed no box is kept. Otherwise plan goes on pointing at propio,
        // which serves this call alone, and the next call builds a new one.
        if (recuerdos_ && completo && ui::cajasMostradas() == cajas)
            plan = &(recuerdos_->planes[p_strObjeto] = std::move(propio));
    }
    // An object that holds every property of the plan gets its values in
    // one pass: as each assignment would, an assigned property leaves its
    // place and comes after the others, in the order assigned; the others
    // keep theirs. Any other object is assigned property by property.
    bool todas = true;
    std::vector<bool> asignada(size_t(p_Objeto.Count()), false);
    for (const Conversion& c : *plan) {
        const int i = p_Objeto.IndexOfHashed(c.strPropiedad, c.hashPropiedad);
        // Positions count from 1 and 0 means not found, hence i - 1. A property that is missing,
        // or listed twice in the plan, rules out the single pass, which would lose its one-to-one
        // match between plan and object.
        if (i == 0 || asignada[size_t(i - 1)]) {
            todas = false;
            break;
        }
        asignada[size_t(i - 1)] = true;
    }
    if (!todas) {
        for (Conversion& c : *plan) {
            t.step([&] {
                const int i = p_Datos.IndexOfHashed(c.strClave, c.hash);
                // No text for this property in the entity data: the return ends only this step,
                // and the object keeps its present value.
                if (i == 0) return;
                ConvertirPropiedad(c, p_Datos.Text(i), p_strObjeto, p_Objeto);
            });
        }
        return t.ok();
    }
    // The pointers refer to elements of the plan, which must not grow or move until the values
    // have been written below.
    std::vector<std::pair<const Conversion*, vb::Variant>> valores;
    valores.reserve(plan->size());
    for (Conversion& c : *plan) {
        t.step([&] {
            const int i = p_Datos.IndexOfHashed(c.strClave, c.hash);
            if (i == 0) return;
            vb::Variant v;
            if (booValorPropiedad(c, p_Datos.Text(i), p_strObjeto, v)) valores.emplace_back(&c, std::move(v));
        });
    }
    // Nothing converted, so the object is not rebuilt and keeps its order.
    if (valores.empty()) return t.ok();
    // The flags now mean something else: an entry that gets a new value, not one the plan names. A
    // property without text in the data therefore keeps its place and value.
    asignada.assign(size_t(p_Objeto.Count()), false);
    for (const auto& [c, v] : valores)
        asignada[size_t(p_Objeto.IndexOfHashed(c->strPropiedad, c->hashPropiedad) - 1)] = true;
    // With an object A, B, C and values for B and then A, the loop copies C and the assignments
    // follow, giving C, B, A.
    vb::Collection nuevo;
    const auto& entradas = p_Objeto.entries();
    for (size_t i = 0; i < entradas.size(); ++i) {
        if (asignada[i]) continue;
        // Entries without a key are carried over without one; the others reuse their stored hash
        // instead of working it out again.
        if (entradas[i].key.isEmpty())
            nuevo.Add(entradas[i].value);
        else
            nuevo.AddHashed(entradas[i].value, entradas[i].key, entradas[i].hash);
    }
    for (auto& [c, v] : valores) nuevo.AddHashed(std::move(v), c->strPropiedad, c->hashPropiedad);
    // The object is replaced only once the new collection is complete, so an error while building
    // it leaves the old contents.
    p_Objeto = std::move(nuevo);
    return t.ok();
}

// The whole formatting is one step: the first failure skips what follows, while the values
// assigned before it stay in RETENEDOR. OTROS has to be present unless only the identification is
// wanted.
bool clsImportador::booDarFormatoRetenedor(const vb::Collection& p_Datos, vb::Collection& p_Objetos,
                                           bool p_booSoloIdentificacion) {
    vb::Trap t(u"Dar Formato Retenedor"_s);
    auto& go = *g_.goGestorObjetos;
    const QString R = u"RETENEDOR"_s;
    t.step([&] {
        vb::Collection& ret = *p_Objetos.Sub(R);
        // The two items are read by position, the NIF first and the name second, because this kind
        // of data is not converted by key.
        if (p_booSoloIdentificacion) {
            const QString nif = p_Datos.Text(1);
            asignar(go, R, u"NIF"_s, vb::Variant(nif), ret);
            asignar(go, R, u"NOMBRE"_s,
                    vb::Variant(model::TDQ73_MAIN::strFormatearNombre(p_Datos.Text(2).trimmed(), nif)), ret);
            return;
        }
        const QString nif = texto(go, R, u"NIF"_s, ret);
        const QString contacto =
            model::TDQ73_MAIN::strFormatearNombre(texto(go, R, u"NOM_CONTACTO"_s, ret), u"00000002W"_s);
        asignar(go, R, u"NOM_CONTACTO"_s, vb::Variant(contacto), ret);
        const QString nombre = model::TDQ73_MAIN::strFormatearNombre(texto(go, R, u"NOMBRE"_s, ret), nif);
        asignar(go, R, u"NOMBRE"_s, vb::Variant(nombre), ret);
        QString tipoContacto = u"R"_s;
        // Both names are compared after formatting, so differences that formatting removes do not
        // count. PRESENTADOR is queried only when they differ.
        if (contacto != nombre) {
            vb::Collection filas;
            if (!g_.goBDEscritura->booRecuperarDatosSQL(u"SELECT NOM_CONTACTO FROM PRESENTADOR"_s, filas, false))
                throw vb::Error(3000, u"PRESENTADOR"_s);
            // Without a row, the presenter's contact is taken as an empty name.
            const QString delPresentador = filas.Count() > 0 ? filas.Sub(1)->Text(1) : QString();
            tipoContacto =
                contacto == model::TDQ73_MAIN::strFormatearNombre(delPresentador, u"00000001R"_s) ? u"P"_s : u"O"_s;
        }
        asignar(go, R, u"TIPO_CONTACTO"_s, vb::Variant(tipoContacto), ret);
        const vb::Collection& otros = *p_Objetos.Sub(u"OTROS"_s);
        // COMPLEMENTARIA is looked at first: with "C" there and "S" in SUSTITUTIVA the result is
        // "C".
        const QString tipo = texto(go, u"OTROS"_s, u"COMPLEMENTARIA"_s, otros) == u"C"   ? u"C"_s
                             : texto(go, u"OTROS"_s, u"SUSTITUTIVA"_s, otros) == u"S" ? u"S"_s
                                                                                        : u"N"_s;
        asignar(go, R, u"TIPO"_s, vb::Variant(tipo), ret);
    });
    return t.ok();
}

// Runs once on freshly converted objects. A second run on the same pair would turn the sign of a
// negative amount back, because the sign property keeps its "N".
bool clsImportador::booDarFormatoPerceptor(vb::Collection& p_Objetos) {
    vb::Trap t(u"Dar Formato Perceptor"_s);
    auto& go = *g_.goGestorObjetos;
    const QString P = u"PERCEPTOR"_s, REG = u"REG_PERCEPTOR"_s;
    t.step([&] {
        vb::Collection& per = *p_Objetos.Sub(P);
        const vb::Collection& reg = *p_Objetos.Sub(REG);
        const QString nifPer = texto(go, REG, u"NIF_PER"_s, reg);
        const QString nifRep = texto(go, REG, u"NIF_REP"_s, reg);
        // With both identifiers blank, PERCEPTOR keeps whatever NIF, NOMBRE and COD_REP it already
        // has.
        if (!nifPer.trimmed().isEmpty() || !nifRep.trimmed().isEmpty()) {
            QString nifNombre, codRep;
            // The payee's own NIF wins: with both present, both are stored, COD_REP is "0" and the
            // name is formatted with NIF_PER. With NIF_REP alone, COD_REP is "1" and the name goes
            // with NIF_REP.
            if (!nifPer.trimmed().isEmpty()) {
                asignar(go, P, u"NIF"_s, vb::Variant(nifPer), per);
                asignar(go, P, u"NIF_REP"_s, vb::Variant(nifRep), per);
                codRep = u"0"_s;
                nifNombre = nifPer;
            } else {
                asignar(go, P, u"NIF_REP"_s, vb::Variant(nifRep), per);
                codRep = u"1"_s;
                nifNombre = nifRep;
            }
            asignar(go, P, u"NOMBRE"_s,
                    vb::Variant(model::TDQ73_MAIN::strFormatearNombre(texto(go, REG, u"NOMBRE"_s, reg), nifNombre)),
                    per);
            asignar(go, P, u"COD_REP"_s, vb::Variant(codRep), per);
        }
        const QString codigo = texto(go, REG, u"PROVINCIA_COD"_s, reg);
        qint32 numero = FCC::lngValorNumerico(codigo);
        QString provincia;
        bool correcta = false;
        g_.goGestorValidaciones->booValidarProvincia(*g_.colListas->Sub(u"PROVINCIAS"_s), provincia, correcta,
                                                     strIdioma, numero, true);
        asignar(go, P, u"PROVINCIA_COD"_s, vb::Variant(codigo), per);
        // An unknown province gives an empty name, but its code is still stored as it was read.
        asignar(go, P, u"PROVINCIA"_s, vb::Variant(correcta ? provincia : QString()), per);
        for (const auto& [signo, importe] :
             {std::pair{u"SIGNO_PERC_INT"_s, u"IMP_PERC_INT"_s}, std::pair{u"SIGNO_PERC_ESP"_s, u"VAL_PERC_ESP"_s}}) {
            // Only "N", in either case and with spaces around it, changes the sign: 150.00 with "n
            // " becomes -150.00. Any other mark leaves the amount alone.
            if (texto(go, P, signo, per).trimmed().toUpper() != u"N") continue;
            vb::Currency c;
            if (!go.RecuperarValor(P, importe, c, per)) throw vb::Error(13, importe);
            asignar(go, P, importe, vb::Variant(-c), per);
        }
    });
    return t.ok();
}

bool clsImportador::booCompletarDatosPerceptor(const QString& p_strObjeto, vb::Collection& p_Objeto) {
    vb::Trap t{QString()};
    if (p_strObjeto != u"PERCEPTOR") return true;
    auto& go = *g_.goGestorObjetos;
    t.step([&] {
        if (texto(go, p_strObjeto, u"DISCAPACIDAD"_s, p_Objeto).trimmed().isEmpty())
            asignar(go, p_strObjeto, u"DISCAPACIDAD"_s, vb::Variant(u"0"_s), p_Objeto);
        qint32 ceuta = 0;
        // A value that cannot be read is passed over here without failing, unlike the text above;
        // 0 and 1 stay as they are.
        if (go.RecuperarValor(p_strObjeto, u"CEUTAMELILLA"_s, ceuta, p_Objeto) && ceuta > 1)
            asignar(go, p_strObjeto, u"CEUTAMELILLA"_s, vb::Variant(qint32(0)), p_Objeto);
    });
    return t.ok();
}

// Expects a payee already through booDarFormatoPerceptor, since the sign of the income decides the
// outcome.
bool clsImportador::booTestErrorSS(const QString& p_strObjeto, const vb::Collection& p_Objeto) {
    if (p_strObjeto != u"PERCEPTOR") return false;
    vb::Trap t(u"Test ErrorSS"_s);
    bool error = false;
    t.step([&] {
        auto& go = *g_.goGestorObjetos;
        vb::Currency importe, gastos;
        qint32 devengo = 0;
        if (!go.RecuperarValor(p_strObjeto, u"IMP_PERC_INT"_s, importe, p_Objeto) ||
            !go.RecuperarValor(p_strObjeto, u"GAS_SEG_SOC"_s, gastos, p_Objeto) ||
            !go.RecuperarValor(p_strObjeto, u"EJ_DEVENGO"_s, devengo, p_Objeto))
            throw vb::Error(13);
        const QString clave = texto(go, p_strObjeto, u"CLAVE_PER"_s, p_Objeto).trimmed();
        // Key "A" with income 1000, no expenses and accrual year 0 gives True; the same with year
        // 2010 gives False. Income of zero or below never counts.
        error = (clave == u"A" || clave == u"M") && importe > vb::Currency() && gastos.isZero() &&
                (devengo == 0 || devengo >= 2011);
    });
    // A failed read gives False, so the caller cannot tell it from a payee without the error.
    return error && t.ok();
}

// Writes the mark twice: into the object for the work in hand, and into the entity data so that a
// later conversion of the same data gives it to MARCA again.
bool clsImportador::booActualizarMarcaError(const QString& p_strObjeto, vb::Collection& p_Objeto,
                                            vb::Collection& p_Datos, const QString& p_strMarca) {
    if (p_strObjeto != u"PERCEPTOR") return false;
    vb::Trap t(u"Actualizar Marca Error"_s);
    t.step([&] {
        asignar(*g_.goGestorObjetos, p_strObjeto, u"MARCA"_s, vb::Variant(p_strMarca), p_Objeto);
        // Under the key of the property the mark is stored in.
        const QString clave = strClave(p_strObjeto, u"MARCA"_s);
        vb::Collection& datos = *p_Datos.Sub(p_strObjeto);
        // The data may already hold this key, from the file or from an earlier mark; the old item
        // goes first, so that the key has a single value.
        if (datos.Contains(clave)) datos.Remove(clave);
        datos.Add(vb::Variant(p_strMarca), clave);
    });
    return t.ok();
}

}  // namespace importacion
