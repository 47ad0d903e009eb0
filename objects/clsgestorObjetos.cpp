// Loading, instances and attribute questions of the object manager.
#include "clsgestorObjetos.h"

#include "Lecturas.h"
#include "ZNG_BAS.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "ui/CajasMostradas.h"
#include "vb/Trap.h"

#include <utility>

namespace objects {

namespace {

// The four memory types that tie a property to one variant type. All four have three characters,
// and booTipoCoincide rejects other lengths on that basis, so a new name of another length would
// need that test changed too.
const QString kLNG = QStringLiteral("LNG");
const QString kCUR = QStringLiteral("CUR");
const QString kBOO = QStringLiteral("BOO");
const QString kSTR = QStringLiteral("STR");

// Whether a value of legacy type vt matches a memory type. A memory type
// other than the four accepts anything.
bool booTipoCoincide(const QString& tipo, int vt) {
    // An empty type also ends here and so accepts a value of whatever type.
    if (tipo.size() != 3) return true;  // none of the four
    if (tipo == kCUR) return vt == vb::vbCurrency;
    if (tipo == kLNG) return vt == vb::vbLong;
    if (tipo == kBOO) return vt == vb::vbBoolean;
    if (tipo == kSTR) return vt == vb::vbString;
    return true;
}

// An attribute asked of the kind's definition, trapped under the manager's
// title: a kind that is not loaded shows the box and answers the start value.
template <class T, class F>
T atributo(const clsgestorObjetos& g, const QString& titulo, T inicial, const QString& objeto, F&& f) {
    // The start value survives an error because r is assigned only after both the look-up of the
    // kind and the question itself have returned.
    T r = inicial;
    vb::Trap t(titulo);
    t.step([&] { r = f(*g.definicion(objeto)); });
    return r;
}

}  // namespace

// Both lists exist from the start, so a question asked before loading finds an empty list and
// raises the error for a kind that is not loaded.
clsgestorObjetos::clsgestorObjetos()
    : Objetos_(vb::Collection::create()), colIndicePartidas_(vb::Collection::create()),
      strTituloAplicacion_(QStringLiteral("KZ11_GOBJ")) {}

// For callers that have another way to go on: the error of a missing kind becomes null and no trap
// is involved. Exceptions other than vb::Error still pass through.
clsDefinicionObjetoRef clsgestorObjetos::definicionSinError(const QString& p_strObjeto) const {
    try {
        return definicion(p_strObjeto);
    } catch (const vb::Error&) {
        return nullptr;
    }
}

// Null covers two cases, a kind that is not loaded and a type the definition has not kept, so the
// caller has to ask by name to tell them apart. p_hash is to be used only with a non-null answer.
// The pointer must not be kept across a new load, which replaces the kinds' list.
const QString* clsgestorObjetos::tipoMemoriaGuardado(const QString& p_strObjeto, const QString& p_strPropiedad,
                                                     size_t& p_hash) const {
    // The definition stays held by the kinds' list: the text it keeps
    // outlives this call.
    const clsDefinicionObjetoRef d = definicionSinError(p_strObjeto);
    return d ? d->tipoMemoriaGuardado(p_strPropiedad, p_hash) : nullptr;
}

// Finds a kind through a small table of recent answers before searching the list by name. A hit
// needs the same text address and the same length; an equal name stored elsewhere simply misses
// and takes the normal look-up, with the same result. Errors leave by exception before a slot is
// filled, so a kind that was missing is searched for again next time.
clsDefinicionObjetoRef clsgestorObjetos::definicion(const QString& p_strObjeto) const {
    // A new list or a new version of the same list empties every slot, so no slot answers for a
    // list it was not filled from.
    if (Objetos_ && (vistosDe_ != Objetos_ || vistosVersion_ != Objetos_->Version())) {
        vistos_.fill(Visto{});
        vistosDe_ = Objetos_;
        vistosVersion_ = Objetos_->Version();
    }
    // The slot comes from the address of the text without its low four bits: addresses 0x1000 and
    // 0x1010 give 256 and 257 before the modulo. Names that fall on the same slot replace each
    // other, which costs a look-up but cannot give a wrong kind, because address and length are
    // compared next.
    Visto& v = vistos_[(reinterpret_cast<quintptr>(p_strObjeto.constData()) >> 4) % vistos_.size()];
    if (Objetos_ && v.definicion && v.nombre.constData() == p_strObjeto.constData() &&
        v.nombre.size() == p_strObjeto.size())
        return v.definicion;
    const int i = Objetos_ ? Objetos_->IndexOf(p_strObjeto) : 0;  // one look-up, not two
    if (i == 0) throw lectura::errObjetoNoCargado(p_strObjeto);
    auto d = std::as_const(*Objetos_).Item(i).asObjectOf<clsDefinicionObjeto>();
    // An entry that holds something other than a definition raises here, so callers can use the
    // result without testing it for null.
    if (!d) throw vb::Error(vb::errObjectRequired);
    // An empty name is not kept, so it goes through the full look-up on every call.
    if (!p_strObjeto.isEmpty()) v = Visto{p_strObjeto, d};
    return d;
}

QString clsgestorObjetos::VersionPath() const { return platform::Folders::program(); }

// ---- loading ----------------------------------------------------------------

bool clsgestorObjetos::booCargarGestorObjetos(jet::Database& p_Dtb, const QString& p_strTabla) {
    // Both lists are replaced before anything can fail: after an unsuccessful query the manager
    // holds no kinds at all, and numbers indexed by an earlier load cannot clash with those of
    // this one.
    colIndicePartidas_ = vb::Collection::create();
    Objetos_ = vb::Collection::create();

    vb::Trap t(QStringLiteral("Cargar Gestor Objetos"));
    bool fallo = false;
    vb::CollectionRef objetos;
    if (!t.step([&] {
            // The table name comes from the owner; a "]" would end the name early.
            if (p_strTabla.contains(u']'))
                throw vb::Error(vb::errInvalidCall,
                                QStringLiteral("Nombre de tabla no válido: '%1'.").arg(p_strTabla));
            objetos = ZNG_BAS::colConsultaDAO(p_Dtb, QStringLiteral("SELECT DISTINCT [OBJETO] FROM [") +
                                                         p_strTabla + QStringLiteral("] ORDER BY [OBJETO]"));
        }))
        return false;
    // The query can also answer null without raising; that ends the load in the same way.
    if (!objetos) return false;

    // The list is consumed from its front. The removal stands outside the step that reads the
    // name, so the loop moves on even when that reading raises; the name is then empty and the
    // trap makes the whole load answer False.
    while (objetos->Count() > 0) {
        QString objeto;
        t.step([&] { objeto = objetos->Sub(1)->Text(QStringLiteral("OBJETO")); });
        objetos->Remove(1);

        QString literal = objeto;
        // A quote inside the name is doubled so that it does not end the SQL text: D'A becomes
        // 'D''A' in the condition.
        literal.replace(u'\'', QStringLiteral("''"));
        vb::CollectionRef filas = ZNG_BAS::colConsultaDAO(
            p_Dtb, QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("] WHERE [OBJETO]='") + literal +
                       QStringLiteral("' ORDER BY [ORDEN]"));
        if (!filas) {
            ui::msgBox(QStringLiteral("Error al recuperar las propiedades del objeto '") + objeto +
                           QStringLiteral("'."),
                       ui::Icon::Information, ui::Buttons::Ok, std::nullopt, strTituloAplicacion_);
            fallo = true;
            continue;
        }
        // This box comes in addition to what the traps inside the call reported, and names the
        // kind concerned.
        if (!booCrearDefinicionObjeto(objeto, *filas)) {
            ui::msgBox(QStringLiteral("Error al cargar el objeto '") + objeto + QStringLiteral("'."), ui::Icon::None,
                       ui::Buttons::Ok, std::nullopt, strTituloAplicacion_);
            fallo = true;
        }
    }
    // Two records of failure are joined: fallo for calls that answered null or False, the trap for
    // errors raised inside its steps.
    return !fallo && t.ok();
}

// Builds one definition from its rows and enters its box numbers in the index shared by all kinds.
// A row the definition refuses ends the reading, while a box number that cannot be indexed only
// marks the failure and lets the following rows in.
bool clsgestorObjetos::booCrearDefinicionObjeto(const QString& p_strObjeto, const vb::Collection& p_Filas) {
    vb::Trap t(QStringLiteral("Crear Definicion Objeto"));
    auto definicion = std::make_shared<clsDefinicionObjeto>();
    definicion->strNombre(p_strObjeto);
    bool fallo = false;
    for (const auto& e : p_Filas.entries()) {
        const vb::CollectionRef fila = e.value.asCollection();
        // The row has to be in the definition before its box number is asked for below, since
        // lngPartida answers from the rows already taken.
        if (!definicion->booCargarPropiedad(fila)) {
            fallo = true;
            break;
        }
        t.step([&] {
            const QString campo = fila->Text(QStringLiteral("CAMPO"));
            if (!booAgregarIndice(definicion->lngPartida(campo), p_strObjeto, campo)) fallo = true;
        });
    }
    // The kind is kept also after a failure, with the rows taken so far.
    t.step([&] { Objetos_->Add(vb::Variant(vb::ObjectRef(definicion)), p_strObjeto); });
    return !fallo && t.ok();
}

// Adds one property to the index under "K_" and its box number, for example K_27 for 27. The index
// covers every kind of the load, so a number has to be unique across kinds and not just within
// one. A number of 0 means the property has no box, which counts as success.
bool clsgestorObjetos::booAgregarIndice(qint32 p_lngPartida, const QString& p_strObjeto,
                                        const QString& p_strPropiedad) {
    if (p_lngPartida == 0) return true;
    vb::Trap t(QStringLiteral("Agregar Indice"));
    const QString clave = QStringLiteral("K_") + QString::number(p_lngPartida);
    // Tested beforehand so that a repeated number gets its own message; the property that was
    // indexed first keeps the entry.
    if (colIndicePartidas_->Contains(clave)) {
        t.fail(QStringLiteral("Hay dos propiedades con el mismo número de partida '") +
               QString::number(p_lngPartida) + u'\'');
        return false;
    }
    t.step([&] {
        vb::CollectionRef entrada = vb::Collection::create();
        entrada->Add(p_strObjeto, QStringLiteral("OBJETO"));
        entrada->Add(p_strPropiedad, QStringLiteral("PROPIEDAD"));
        entrada->Add(p_lngPartida, QStringLiteral("PARTIDA"));
        colIndicePartidas_->Add(vb::Variant(entrada), clave);
    });
    return t.ok();
}

// ---- instances ----------------------------------------------------------------

bool clsgestorObjetos::booCrearObjeto(const QString& p_strObjeto, vb::Collection& p_Objeto) {
    vb::Trap t(QStringLiteral("Crear Objeto"));
    clsDefinicionObjetoRef d;
    // Only the search for the kind is trapped here; the answer after it is the definition's own.
    if (!t.step([&] { d = definicion(p_strObjeto); })) return false;
    return d->booCrearObjeto(p_Objeto);
}

// Replaces a value after checking its type. The property moves to the end of the collection:
// assigning B in A, B, C leaves A, C, B. An absent property, a kind not loaded or a wrong type
// answers False and leaves the object unchanged.
bool clsgestorObjetos::AsignarValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                    const vb::Variant& p_valor, vb::Collection& p_Objeto) {
    vb::Trap t(QStringLiteral("Asignar Valor"));
    bool asignado = false;
    t.step([&] {
        // The type kept by the definition comes with the name's key hash;
        // otherwise the name is hashed once for both look-ups. The property
        // is still looked for before the kind is required: an absent
        // property raises first, a kind not loaded after it.
        size_t hash = 0;
        const QString* guardado = tipoMemoriaGuardado(p_strObjeto, p_strPropiedad, hash);
        // Without a kept type the hash was not supplied, and both the search and the later
        // addition need it.
        if (!guardado) hash = vb::Collection::KeyHash(p_strPropiedad);
        const int posicion = p_Objeto.IndexOfHashed(p_strPropiedad, hash);
        if (posicion == 0) throw lectura::errPropiedadAusente(p_strPropiedad);
        const QString tipo = guardado ? *guardado : definicion(p_strObjeto)->strTipoMemoria(p_strPropiedad);
        // The variant type has to match exactly and nothing is converted: a Long offered to a CUR
        // property is refused.
        if (!booTipoCoincide(tipo, p_valor.vt())) {
            t.fail(QStringLiteral("Intenta asignar a la propiedad '") + p_strPropiedad + QStringLiteral("' ") +
                   QStringLiteral("del objeto '") + p_strObjeto + QStringLiteral("' ") +
                   QStringLiteral("una variable que no es del tipo '") + tipo + u'\'');
            return;
        }
        // The old entry goes first so that its key is free for the new one. The position was found
        // above and holds only while nothing changes the collection in between.
        p_Objeto.Remove(posicion);
        p_Objeto.AddHashed(p_valor, p_strPropiedad, hash);
        asignado = true;
    });
    return asignado;
}

// Checks in the order kind, type, presence, so a wrong receiver type is reported even when the
// property is absent from the object. p_valor is written only when the answer is True.
bool clsgestorObjetos::booRecuperar(const QString& p_strObjeto, const QString& p_strPropiedad, int p_vtReceptor,
                                    const vb::Collection& p_Objeto, vb::Variant& p_valor) {
    vb::Trap t(QStringLiteral("Recuperar Valor"));
    bool leido = false;
    t.step([&] {
        // The type kept by the definition comes with the name's key hash.
        const clsDefinicionObjetoRef d = definicion(p_strObjeto);
        size_t hash = 0;
        const QString* guardado = d->tipoMemoriaGuardado(p_strPropiedad, hash);
        const QString tipo = guardado ? *guardado : d->strTipoMemoria(p_strPropiedad);
        if (!booTipoCoincide(tipo, p_vtReceptor)) {
            t.fail(QStringLiteral("Intenta recuperar la propiedad '") + p_strPropiedad + QStringLiteral("' ") +
                   QStringLiteral("del objeto '") + p_strObjeto + QStringLiteral("' ") +
                   QStringLiteral("una variable que no es del tipo '") + tipo + u'\'');
            return;
        }
        // The hash is meaningful only together with a kept type; otherwise the search goes by
        // name.
        const int posicion =
            guardado ? p_Objeto.IndexOfHashed(p_strPropiedad, hash) : p_Objeto.IndexOf(p_strPropiedad);
        if (posicion == 0) throw lectura::errPropiedadAusente(p_strPropiedad);
        p_valor = p_Objeto.Item(posicion);
        leido = true;
    });
    return leido;
}

namespace {
// Sets a typed receiver from the value read; a value of another type (only
// possible for a memory type outside the four) is converted or reported.
template <class T, class F>
bool booRecibir(bool leido, const vb::Variant& v, T& receptor, F&& convertir) {
    if (!leido) return false;
    vb::Trap t(QStringLiteral("Recuperar Valor"));
    // The conversion goes into a local value first, so an error leaves the caller's receiver as it
    // was.
    T nuevo{};
    if (!t.step([&] { nuevo = convertir(v); })) return false;
    receptor = nuevo;
    return true;
}
}  // namespace

bool clsgestorObjetos::RecuperarValor(const QString& o, const QString& p, qint32& r, const vb::Collection& obj) {
    vb::Variant v;
    // The order in which the arguments are evaluated does not matter: v is passed by reference and
    // read only inside booRecibir, after booRecuperar has filled it.
    return booRecibir(booRecuperar(o, p, vb::vbLong, obj, v), v, r,
                      [](const vb::Variant& x) { return x.vt() == vb::vbLong ? x.asLong() : x.toLong(); });
}

bool clsgestorObjetos::RecuperarValor(const QString& o, const QString& p, vb::Currency& r,
                                      const vb::Collection& obj) {
    vb::Variant v;
    return booRecuperar(o, p, vb::vbCurrency, obj, v) &&
           booRecibir(true, v, r, [](const vb::Variant& x) { return x.toCurrency(); });
}

bool clsgestorObjetos::RecuperarValor(const QString& o, const QString& p, bool& r, const vb::Collection& obj) {
    vb::Variant v;
    return booRecuperar(o, p, vb::vbBoolean, obj, v) &&
           booRecibir(true, v, r, [](const vb::Variant& x) { return x.toBool(); });
}

bool clsgestorObjetos::RecuperarValor(const QString& o, const QString& p, QString& r, const vb::Collection& obj) {
    vb::Variant v;
    return booRecuperar(o, p, vb::vbString, obj, v) &&
           booRecibir(true, v, r, [](const vb::Variant& x) { return x.isString() ? x.asString() : x.toStr(); });
}

bool clsgestorObjetos::RecuperarValor(const QString& o, const QString& p, vb::Variant& r,
                                      const vb::Collection& obj) {
    vb::Variant v;
    // The type the receiver holds on entry is the type asked for. A receiver that is still empty
    // therefore matches none of the four memory types and is refused for such properties. On
    // failure it keeps its content.
    if (!booRecuperar(o, p, r.vt(), obj, v)) return false;
    r = v;
    return true;
}

// Decides emptiness by memory type: zero for CUR and LNG, blank text for STR, and never for BOO,
// where False is a value like another.
bool clsgestorObjetos::booVacio(const QString& p_strObjeto, const QString& p_strPropiedad,
                                const vb::Collection& p_Objeto) {
    vb::Trap t(QStringLiteral("Comprobar campo vacío"));
    bool vacio = false;
    t.step([&] {
        // The type kept by the definition when there is one (what the
        // question by name answers then, without its trap); otherwise asked.
        size_t hash = 0;
        const QString* guardado = tipoMemoriaGuardado(p_strObjeto, p_strPropiedad, hash);
        const QString tipo = guardado ? *guardado : strTipoMemoria(p_strObjeto, p_strPropiedad);
        if (tipo == kCUR) {
            vb::Currency c;
            RecuperarValor(p_strObjeto, p_strPropiedad, c, p_Objeto);
            vacio = c.isZero();
        } else if (tipo == kLNG) {
            qint32 l = 0;
            // The answer of the read is not looked at: if it fails, l stays 0 and the property
            // counts as empty.
            RecuperarValor(p_strObjeto, p_strPropiedad, l, p_Objeto);
            vacio = l == 0;
        } else if (tipo == kBOO) {
            vacio = false;
        } else if (tipo == kSTR) {
            QString s;
            RecuperarValor(p_strObjeto, p_strPropiedad, s, p_Objeto);
            // Spaces, tabs and line ends alone count as empty here.
            vacio = s.trimmed().isEmpty();
        } else {
            // A kind that is not loaded arrives here as well, because strTipoMemoria then answers
            // an empty type.
            ui::msgBox(QStringLiteral("La propiedad '") + p_strPropiedad + QStringLiteral("' del objeto '") +
                           p_strObjeto + QStringLiteral("' tiene un tipo desconocido '") + tipo + u'\'',
                       ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Gestor de Objetos"));
            vacio = false;
        }
    });
    return vacio;
}

// True means a mandatory property without a value. An optional property is not read at all, and a
// BOO property cannot give an error because booVacio answers False for it. If the kind is not
// loaded the answer is False after the box.
bool clsgestorObjetos::booErrorDatoObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad,
                                               const vb::Collection& p_Objeto) {
    vb::Trap t(QStringLiteral("Comprobar campo vacío"));
    bool error = false;
    t.step([&] {
        if (definicion(p_strObjeto)->booObligatorio(p_strPropiedad))
            error = booVacio(p_strObjeto, p_strPropiedad, p_Objeto);
    });
    return error;
}

// Gives the key under which the MAC collections hold the property, "K_" and its ordinary counter:
// 12 gives K_12. A counter of 0 means there is no entry, and p_strKey is then left as it was.
bool clsgestorObjetos::booContador(const QString& p_strObjeto, const QString& p_strPropiedad,
                                   const vb::Collection& /*p_Objeto*/, QString& p_strKey) {
    vb::Trap t(QStringLiteral("Campo con contador"));
    bool hay = false;
    t.step([&] {
        const qint32 contador = definicion(p_strObjeto)->lngContador(p_strPropiedad);
        if (contador != 0) {
            p_strKey = QStringLiteral("K_") + QString::number(contador);
            hay = true;
        }
    });
    return hay;
}

void clsgestorObjetos::ListaValores(const QString& p_strObjeto, const vb::Collection& p_Valores,
                                    vb::Collection& p_Lista, const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("Lista Valores"));
    // The target is emptied before the kind is looked for, so after an error it holds nothing from
    // an earlier call. It must not be the same collection as p_Valores.
    t.step([&] { p_Lista.Clear(); });
    clsDefinicionObjetoRef d;
    if (!t.step([&] { d = definicion(p_strObjeto); })) return;
    const int n = d->Propiedades() ? d->Propiedades()->Count() : 0;
    for (int i = 1; i <= n; ++i) {
        // Every property has its own step: one that raises is left out and the rest are still
        // listed, in the order of the definition.
        t.step([&] {
            const QString nombre = d->strPropiedad(qint16(i));
            const QString valor = lectura::strTextoPlano(p_Valores.Item(nombre)).trimmed();
            const QString descripcion = d->strDescripcion(nombre, p_strIdioma);
            vb::CollectionRef entrada = vb::Collection::create();
            entrada->Add(nombre, QStringLiteral("PROPIEDAD"));
            entrada->Add(descripcion, QStringLiteral("DESCRIPCION"));
            entrada->Add(valor, QStringLiteral("VALOR"));
            p_Lista.Add(vb::Variant(entrada));
        });
    }
}

void clsgestorObjetos::ObtenerListaPropiedades(const QString& p_strObjeto, vb::Collection& p_Lista) {
    vb::Trap t(QStringLiteral("Obtener Lista Propiedades"));
    clsDefinicionObjetoRef d;
    // When the kind is not loaded the caller's list is not touched, unlike in ListaValores, which
    // empties it first.
    if (!t.step([&] { d = definicion(p_strObjeto); })) return;
    d->ObtenerListaPropiedades(p_Lista);
}

std::shared_ptr<const std::vector<clsDefinicionObjeto::AtributosPropiedad>>
clsgestorObjetos::atributosPropiedades(const QString& p_strObjeto) const {
    // Null tells the caller that the attributes could not be had; no box is shown, in contrast to
    // the single questions below.
    try {
        return definicion(p_strObjeto)->atributosPropiedades();
    } catch (const vb::Error&) {
        return nullptr;
    }
}

// ---- attributes ----------------------------------------------------------------

vb::Variant clsgestorObjetos::varValorDefecto(const QString& o, const QString& p) {
    // The start value is a Variant holding an empty text, not an empty Variant, so callers get a
    // text type even after an error.
    return atributo<vb::Variant>(*this, QStringLiteral("Valor Por defecto de una Propiedad"), vb::Variant(QString()),
                                 o, [&](const clsDefinicionObjeto& d) { return d.varValorDefecto(p); });
}

bool clsgestorObjetos::booAdmiteNegativo(const QString& o, const QString& p) {
    return atributo<bool>(*this, QStringLiteral("Comprobar Admite Negativos"), false, o,
                          [&](const clsDefinicionObjeto& d) { return d.booAdmiteNegativo(p); });
}

qint32 clsgestorObjetos::lngContadorAlternativo(const QString& o, const QString& p) {
    // The title is the same as in lngContador, so the box does not tell which of the two counters
    // was asked for.
    return atributo<qint32>(*this, QStringLiteral("Contador"), 0, o,
                            [&](const clsDefinicionObjeto& d) { return d.lngContadorAlternativo(p); });
}

QString clsgestorObjetos::strTipoMemoria(const QString& o, const QString& p) const {
    return atributo<QString>(*this, QStringLiteral("Tipo"), QString(), o,
                             [&](const clsDefinicionObjeto& d) { return d.strTipoMemoria(p); });
}

QString clsgestorObjetos::strTipoExterno(const QString& o, const QString& p) const {
    return atributo<QString>(*this, QStringLiteral("Tipo externo"), QString(), o,
                             [&](const clsDefinicionObjeto& d) { return d.strTipoExterno(p); });
}

QString clsgestorObjetos::strTipoSalida(const QString& o, const QString& p) const {
    return atributo<QString>(*this, QStringLiteral("Tipo salida"), QString(), o,
                             [&](const clsDefinicionObjeto& d) { return d.strTipoSalida(p); });
}

QString clsgestorObjetos::strModalidad(const QString& o, const QString& p) const {
    return atributo<QString>(*this, QStringLiteral("Modalidad"), QString(), o,
                             [&](const clsDefinicionObjeto& d) { return d.strModalidad(p); });
}

QString clsgestorObjetos::strTag(const QString& o, const QString& p) const {
    return atributo<QString>(*this, QStringLiteral("TAG"), QString(), o,
                             [&](const clsDefinicionObjeto& d) { return d.strTag(p); });
}

bool clsgestorObjetos::booSubPartida(const QString& o, const QString& p) const {
    return atributo<bool>(*this, QStringLiteral("SubPartida"), false, o,
                          [&](const clsDefinicionObjeto& d) { return d.booSubPartida(p); });
}

qint32 clsgestorObjetos::lngContador(const QString& o, const QString& p) const {
    return atributo<qint32>(*this, QStringLiteral("Contador"), 0, o,
                            [&](const clsDefinicionObjeto& d) { return d.lngContador(p); });
}

qint32 clsgestorObjetos::lngPartida(const QString& o, const QString& p) const {
    return atributo<qint32>(*this, QStringLiteral("Partida"), 0, o,
                            [&](const clsDefinicionObjeto& d) { return d.lngPartida(p); });
}

qint32 clsgestorObjetos::intDecimales(const QString& o, const QString& p) const {
    // The cast widens the definition's 16-bit answer to the type the template expects.
    return atributo<qint32>(*this, QStringLiteral("Decimales"), 0, o,
                            [&](const clsDefinicionObjeto& d) { return qint32(d.intDecimales(p)); });
}

QString clsgestorObjetos::strTipoDato(const QString& o, const QString& p) const {
    return atributo<QString>(*this, QStringLiteral("Tipo Dato"), QString(), o,
                             [&](const clsDefinicionObjeto& d) { return d.strTipoDato(p); });
}

qint32 clsgestorObjetos::lngNumero(const QString& o, const QString& p) const {
    return atributo<qint32>(*this, QStringLiteral("Numero"), 0, o,
                            [&](const clsDefinicionObjeto& d) { return d.lngNumero(p); });
}

qint32 clsgestorObjetos::lngLongitudExterna(const QString& o, const QString& p) const {
    return atributo<qint32>(*this, QStringLiteral("Longitud externa"), 0, o,
                            [&](const clsDefinicionObjeto& d) { return d.lngLongitudExterna(p); });
}

qint32 clsgestorObjetos::lngLongitudSalida(const QString& o, const QString& p) const {
    return atributo<qint32>(*this, QStringLiteral("Longitud salida"), 0, o,
                            [&](const clsDefinicionObjeto& d) { return d.lngLongitudSalida(p); });
}

QString clsgestorObjetos::strDescripcion(const QString& o, const QString& p, const QString& idioma) const {
    return atributo<QString>(*this, QStringLiteral("Obtener Descripción"), QString(), o,
                             [&](const clsDefinicionObjeto& d) { return d.strDescripcion(p, idioma); });
}

// ---- assignments in one pass -------------------------------------------------

AsignacionesEnUnaPasada::AsignacionesEnUnaPasada(clsgestorObjetos& p_Gestor, size_t p_reserva)
    : gestor_(p_Gestor), cajas_(ui::cajasMostradas()) {
    // The size is only a hint to avoid regrowth; more assignments than that can be held.
    retenidas_.reserve(p_reserva);
}

// Offers one assignment for holding until Terminar. True means it is held and p_valor has been
// moved away; False means p_valor is intact and the caller must assign it itself. The first
// refusal releases everything held and ends the holding. Object and names are kept by address, so
// they must live and stay in place until Terminar or Soltar.
bool AsignacionesEnUnaPasada::booRetener(vb::Collection* p_Objeto, const QString& p_strObjeto,
                                         const QString& p_strPropiedad, size_t p_hash,
                                         const QString* p_strTipoMemoria, vb::Variant& p_valor) {
    if (!retener_) return false;
    // The object is not changed while assignments are held, so the positions recorded for it all
    // refer to the same original order. A null object gives 0 and is refused.
    const int posicion = p_Objeto ? p_Objeto->IndexOfHashed(p_strPropiedad, p_hash) : 0;
    // Held is only what can be written later without a message: the property exists, its type is
    // known and fits. A box shown since the start ends the holding, and so does a second
    // assignment to the same property. The test for a position above 0 comes first because
    // booRetenida shifts by the position less one.
    const bool libre = posicion > 0 && p_strTipoMemoria && booTipoCoincide(*p_strTipoMemoria, p_valor.vt()) &&
                       ui::cajasMostradas() == cajas_ && !booRetenida(p_Objeto, posicion);
    if (libre) {
        retenidas_.push_back({p_Objeto, &p_strObjeto, &p_strPropiedad, p_hash, posicion, std::move(p_valor)});
        Marcar(p_Objeto, posicion);
        return true;
    }
    // The earlier assignments are written now, before the caller makes the refused one, so the
    // order of the assignments is kept.
    Soltar();
    return false;
}

// The held positions of the first objects offered are marked in a word per
// object (positions 1 to 64); any other is looked for among the held ones.
bool AsignacionesEnUnaPasada::booRetenida(const vb::Collection* p_Objeto, int p_posicion) const {
    // Position 3 is read by shifting the word right by 2. The search further down is reached for
    // positions beyond the word, or for an object without a word once the table is full.
    if (p_posicion <= kBitsMarcas) {
        for (size_t i = 0; i < nMarcas_; ++i)
            if (marcas_[i].objeto == p_Objeto) return (marcas_[i].bits >> (p_posicion - 1)) & 1;
        // An object not marked while there was room has nothing held.
        if (nMarcas_ < marcas_.size()) return false;
    }
    for (const Asignacion& a : retenidas_)
        if (a.objeto == p_Objeto && a.posicion == p_posicion) return true;
    return false;
}

void AsignacionesEnUnaPasada::Marcar(const vb::Collection* p_Objeto, int p_posicion) {
    // A position beyond the word stays unmarked; booRetenida finds it by searching the held list.
    if (p_posicion > kBitsMarcas) return;
    size_t i = 0;
    while (i < nMarcas_ && marcas_[i].objeto != p_Objeto) ++i;
    if (i == nMarcas_) {
        // With the table full a new object gets no word. booRetenida relies on this: it trusts a
        // missing word as "nothing held" only while there is still room.
        if (nMarcas_ == marcas_.size()) return;
        marcas_[nMarcas_++] = {p_Objeto, 0};
    }
    // Position 3 sets bit 2, value 4. The 64-bit one is needed because the shift can reach 63.
    marcas_[i].bits |= quint64(1) << (p_posicion - 1);
}

// Falls back to ordinary assignments, in the order offered, each with its own checks and boxes.
// Holding stays off afterwards; Terminar does not turn it on again.
void AsignacionesEnUnaPasada::Soltar() {
    for (Asignacion& a : retenidas_) gestor_.AsignarValor(*a.strObjeto, *a.strPropiedad, a.valor, *a.objeto);
    retenidas_.clear();
    nMarcas_ = 0;
    retener_ = false;
}

// Writes what is held. With C and then A held for an object A, B, C, D, the result is B, D, C, A.
// After Soltar the list is empty and nothing happens.
void AsignacionesEnUnaPasada::Terminar() {
    // Per object, in the order the objects were first offered: its held
    // assignments replace their properties at the end, in the order offered
    // (vb::Collection::ReplaceAtEnd, what removing each and adding it again
    // leaves). The list is kept from record to record, emptied after each use.
    thread_local std::vector<std::pair<int, vb::Collection::Entry>> nuevas;
    thread_local std::vector<char> hecha;
    // The marks survive between calls on the same thread, so they are set to 0 again for the
    // present number of assignments.
    hecha.assign(retenidas_.size(), 0);
    for (size_t i = 0; i < retenidas_.size(); ++i) {
        if (hecha[i]) continue;
        vb::Collection& objeto = *retenidas_[i].objeto;
        // Starting at i is enough: an earlier assignment of this object would already have
        // collected this one. With held objects X, Y, X the first pass takes entries 0 and 2, the
        // second takes 1, and the third is skipped.
        for (size_t k = i; k < retenidas_.size(); ++k) {
            Asignacion& a = retenidas_[k];
            if (a.objeto != &objeto) continue;
            hecha[k] = 1;
            nuevas.push_back({a.posicion, vb::Collection::Entry{*a.strPropiedad, std::move(a.valor), a.hash}});
        }
        try {
            objeto.ReplaceAtEnd(nuevas);
        } catch (...) {
            // The list outlives the call, so entries left in it after an error would be written
            // into the next object on this thread.
            nuevas.clear();
            throw;
        }
        nuevas.clear();
    }
    retenidas_.clear();
    // The replacements have changed the positions, so the marks no longer describe the objects and
    // are dropped together with the held list.
    nMarcas_ = 0;
}

}  // namespace objects
