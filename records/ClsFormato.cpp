/*
 * Keeps a record format as one ordered, keyed collection of fields and repeated groups, and uses
 * it to build, identify, take apart, check, edit and list records. Most work walks that collection
 * in order and hands each member its share, with plain fields asked at row 0. The paths run for
 * each record go through a plan, a flat digest of the collection that plan() makes again when the
 * collection or a field definition has changed. Errors raised by a member are mostly caught in the
 * steps of a trap and turned into the method's answer. Positions must be laid out with
 * booAgregar_LngIni_Campos before values are read from or written into a record.
 */
#include "ClsFormato.h"

#include "Comun.h"

#include <algorithm>
#include <utility>
#include <typeinfo>

namespace records {

namespace {

// The member held by an entry of a format's collection, without taking a
// reference (the collection keeps it). Fields and groups are told apart by
// their exact type first: the general cast is only for other members.
MiembroFormato* miembroDe(const vb::Variant& v) {
    // A value that is no object and an object that is no format member end alike, in error 13
    // below, so callers need not tell the two cases apart.
    if (vb::Object* o = v.objectPtr()) {
        const std::type_info& tipo = typeid(*o);
        if (tipo == typeid(ClsCampo)) return static_cast<ClsCampo*>(o);
        if (tipo == typeid(clsTabla)) return static_cast<clsTabla*>(o);
        if (auto* m = dynamic_cast<MiembroFormato*>(o)) return m;
    }
    throw vb::Error(vb::errTypeMismatch);
}

// The casts here and in comoTabla rest on esCampo() alone and are not checked: a member answering
// True must be a ClsCampo and one answering False a clsTabla. A third kind of member would need
// these helpers changed first.
ClsCampo* comoCampo(MiembroFormato* m) { return m->esCampo() ? static_cast<ClsCampo*>(m) : nullptr; }
clsTabla* comoTabla(MiembroFormato* m) { return m->esCampo() ? nullptr : static_cast<clsTabla*>(m); }
ClsCampo* comoCampo(const std::shared_ptr<MiembroFormato>& m) { return comoCampo(m.get()); }
clsTabla* comoTabla(const std::shared_ptr<MiembroFormato>& m) { return comoTabla(m.get()); }

// The key under which a field not yet defined is filed, as it has no name of its own to serve as
// one. AgregarCampoVacio adds it and booBorrarCampo finds it again.
const QString kMarcaVacio = QStringLiteral("CPO_KKK");

}  // namespace

// Answers the stored plan while three things still match: the collection object, its version and
// the count of field definition changes. That count covers the fields of every format, so a change
// elsewhere also makes this plan be built anew. The result is a reference to plan_ itself; a
// caller that runs code able to replace the plan must copy the shared pointer first.
const std::shared_ptr<const ClsFormato::Plan>& ClsFormato::plan() const {
    const quint64 versionCampos = ClsCampo::versionDefiniciones();
    if (plan_ && plan_->coleccion == colCampos_.get() && plan_->version == colCampos_->Version() &&
        plan_->versionCampos == versionCampos)
        return plan_;
    // The plan is built apart and put in place only at the end, so whoever holds the former one
    // goes on reading it unchanged.
    auto nuevo = std::make_shared<Plan>();
    Plan& p = *nuevo;
    for (const auto& e : colCampos_->entries()) {
        MiembroFormato* m = nullptr;
        try {
            m = miembroDe(e.value);
        } catch (const vb::Error&) {
            // An entry that holds no member still takes its place, as null, so that an index means
            // the same entry in miembros, campos, guardas and the collection. The error is not
            // lost: miembroEn raises it when that index is used.
            p.completo = false;
        }
        p.miembros.push_back(m);
        p.campos.push_back(m ? comoCampo(m) : nullptr);
        // miembros and campos are bare pointers; the reference kept here is what holds the members
        // alive for as long as someone holds the plan, even if the collection drops them
        // meanwhile.
        p.guardas.push_back(m ? e.value.asObject() : nullptr);
        if (ClsCampo* c = m ? comoCampo(m) : nullptr; c && c->booDefineTipo()) p.definidores.push_back(c);
    }
    // macDirecto tells whether a MAC master can be filled straight from contadores. It takes a
    // collection of members only, no numbered field inside a group, since its place would depend
    // on a row, and no two fields with the same counter key, since a master files each key once.
    p.macDirecto = p.completo;
    for (const ClsCampo* c : p.campos) {
        // A counter of 0 marks a field left out of the MAC values; it neither enters contadores
        // nor spoils macDirecto.
        if (!c || c->lngContador() == 0) continue;
        if (c->booEnTabla()) p.macDirecto = false;
        for (const ClsCampo* otro : p.contadores)
            if (otro->hashClaveContador() == c->hashClaveContador() &&
                vb::Collection::SameKey(otro->strClaveContador(), c->strClaveContador()))
                p.macDirecto = false;
        p.contadores.push_back(c);
    }
    // Counts, at the index of the first field bound to each object, how many fields are bound to
    // it; the other indexes stay 0. With fields 0, 1 and 3 bound to one object and field 2 to
    // none, the counts are 3, 0, 0, 0. booCargar_Maestro uses them to make room once.
    p.valoresObjeto.assign(p.campos.size(), 0);
    for (size_t i = 0; i < p.campos.size(); ++i) {
        const ClsCampo* c = p.campos[i];
        if (!c || c->strObjeto().isEmpty() || c->strPropiedad().isEmpty()) continue;
        size_t primero = i;
        // Looks for the earliest field with the same object, and stops at the first found because
        // primero then differs from i. Fields without a property are passed over here as they are
        // above, so they cannot become the counting place.
        for (size_t k = 0; k < i && primero == i; ++k)
            if (p.campos[k] && !p.campos[k]->strPropiedad().isEmpty() &&
                vb::Collection::SameKey(p.campos[k]->strObjeto(), c->strObjeto()))
                primero = k;
        ++p.valoresObjeto[primero];
    }
    p.coleccion = colCampos_.get();
    p.version = colCampos_->Version();
    p.versionCampos = versionCampos;
    // The sum must come before soloCampos is set: with that flag already True, longitudDe would
    // answer p.longitud, which is only now being worked out.
    p.longitud = longitudDe(p);
    // A null in campos stands for a group or for an entry that is no member; either one makes
    // longitudDe add up the members at each call.
    p.soloCampos = std::find(p.campos.begin(), p.campos.end(), nullptr) == p.campos.end();
    plan_ = std::move(nuevo);
    return plan_;
}

namespace {
// The member of a plan at an index; error 13 where the entry holds none.
MiembroFormato* miembroEn(const std::vector<MiembroFormato*>& miembros, size_t i) {
    if (!miembros[i]) throw vb::Error(vb::errTypeMismatch);
    return miembros[i];
}
}  // namespace

void ClsFormato::strNombre(const QString& nombre) { strNombre_ = RecortarMayus(nombre); }

std::shared_ptr<MiembroFormato> ClsFormato::Miembro(int posicion) const {
    auto m = colCampos_->Item(posicion).asObjectOf<MiembroFormato>();
    if (!m) throw vb::Error(vb::errTypeMismatch);
    return m;
}

// ---------------------------------------------------------------------------
// Building

bool ClsFormato::booAgregarCampo(const vb::Collection& p_Datos, const QString& p_strFormato, const QString& p_strTabla,
                                 const QString& p_strCampoPosterior) {
    vb::Trap t = Trampa(QStringLiteral("Agregar Campo"));
    auto campo = std::make_shared<ClsCampo>();
    // A definition the field refuses ends here, before the collection is touched, so the format
    // stays as it was.
    if (!campo->booAsignarPropiedades(p_Datos, p_strFormato, p_strTabla)) return false;
    t.step([&] {
        // The field is filed under its own name, the key by which the other methods look it up.
        // Its place matters as much: the order of the collection is the order of the characters in
        // the record.
        if (p_strCampoPosterior.isEmpty())
            colCampos_->Add(vb::ObjectRef(campo), campo->strNombreCampo());
        else
            colCampos_->AddBefore(vb::ObjectRef(campo), campo->strNombreCampo(),
                                  colCampos_->IndexOf(p_strCampoPosterior));
    });
    return t.ok();
}

void ClsFormato::AgregarTabla(const clsTablaRef& p_Tabla) {
    // A null group or one without a name is passed over with no box and no error, as it would have
    // no key to be found by.
    if (!p_Tabla || p_Tabla->strNombre().isEmpty()) return;
    vb::Trap t = Trampa(QStringLiteral("Agregar Tabla"));
    t.step([&] { colCampos_->Add(vb::ObjectRef(p_Tabla), p_Tabla->strNombre()); });
}

void ClsFormato::AgregarCampoTabla(const QString& p_strTabla, const vb::Collection& p_Datos,
                                   const QString& p_strNomFto, const QString& p_strNomTablaBD,
                                   qint32& p_intRestantes) {
    vb::Trap t = Trampa(QStringLiteral("Agregar Tabla_Campo "));
    t.step([&] {
        auto tabla = colCampos_->Item(p_strTabla).asObjectOf<clsTabla>();
        if (!tabla) throw vb::Error(vb::errTypeMismatch);
        tabla->AgregarCampo(p_Datos, p_strNomFto, p_strNomTablaBD);
        // Written only once the column has been added; if the group is missing or adding raises an
        // error, the caller's number stays as it was.
        p_intRestantes = tabla->intCamposEsperados;
    });
}

bool ClsFormato::booAgregar_LngIni_Campos() {
    vb::Trap t = Trampa(QStringLiteral("Longitud Inicial Campo"));
    bool ok = true;
    t.step([&] {
        // Characters are counted from 1, and the same variable goes by reference through the
        // members in order, each starting where the one before left it. Adding, removing or moving
        // a member therefore calls for a new pass over all of them.
        qint32 posicion = 1;
        for (const auto& e : colCampos_->entries()) {
            auto m = miembroDe(e.value);
            bool bien = comoCampo(m) ? comoCampo(m)->booAgregar_LngIni_Campos(false, posicion, 0)
                                     : comoTabla(m)->booAgregar_LngIni_Campos(posicion);
            if (!bien) {
                // The first member that fails ends the pass, because the position for the next is
                // then unknown; later members keep the positions they had.
                ok = false;
                return;
            }
        }
    });
    return ok && t.ok();
}

// ---------------------------------------------------------------------------
// Queries

bool ClsFormato::booTieneTabla() const {
    // An entry that is no member ends the search quietly with False, without a box, as this is a
    // question asked while other work goes on.
    try {
        for (const auto& e : colCampos_->entries())
            if (!miembroDe(e.value)->esCampo()) return true;
    } catch (const vb::Error&) {
    }
    return false;
}

bool ClsFormato::booExiste_Si_No_Tabla(vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Formato-Tabla"));
    bool ok = false;
    t.step([&] {
        // A format without members adds nothing to p_Datos and answers False.
        if (colCampos_->Count() == 0) return;
        // What is added is a small collection filed under the format's name, with the name as its
        // first item and, under the key TAB, either the text TAB or an empty text. The second item
        // is there in both cases, so a reader can ask for the key without testing for it.
        auto par = vb::Collection::create();
        par->Add(strNombre_, strNombre_);
        par->Add(booTieneTabla() ? QStringLiteral("TAB") : QString(), QStringLiteral("TAB"));
        p_Datos.Add(par, strNombre_);
        ok = true;
    });
    return ok && t.ok();
}

qint32 ClsFormato::lnglongitud() const {
    return longitudDe(*plan());
}

qint32 ClsFormato::longitudDe(const Plan& p) {
    // The stored length serves only formats made of plain fields. The plan watches the collection
    // and the field definitions, not a group's number of rows, so a group is asked for its length
    // each time.
    if (p.soloCampos) return p.longitud;
    qint64 total = 0;
    for (size_t i = 0; i < p.miembros.size(); ++i) {
        if (const ClsCampo* c = p.campos[i]) {
            total += c->lngLongRealCampo();
        } else if (MiembroFormato* m = p.miembros[i]) {
            // A group that raises an error counts as 0 characters and the rest are still added.
            try {
                total += comoTabla(m)->lngLongRealTabla();
            } catch (const vb::Error&) {
            }
        }
    }
    // The sum is kept in 64 bits and cut to the largest 32-bit number, so that many long members
    // cannot turn it negative.
    return qint32(std::min<qint64>(total, INT32_MAX));
}

qint32 ClsFormato::lngLongitudCampo(const QString& p_strTabla, const QString& p_strCampo) const {
    vb::Trap t = Trampa(QStringLiteral("Longitud Campo"));
    qint32 n = 0;
    t.step([&] {
        // Without a group name the field is looked up in the format itself; with one, the group is
        // looked up here and the group looks up its column. A name that belongs to the other kind
        // of member raises error 13, and the answer stays 0.
        auto m = miembroDe(colCampos_->Item(p_strTabla.isEmpty() ? p_strCampo : p_strTabla));
        if (p_strTabla.isEmpty()) {
            if (!comoCampo(m)) throw vb::Error(vb::errTypeMismatch);
            // This is the length of the value alone; lngLongRealCampo, which the record's length
            // adds up, also counts the prefix and the suffix.
            n = comoCampo(m)->intLongCampo();
        } else {
            if (!comoTabla(m)) throw vb::Error(vb::errTypeMismatch);
            n = comoTabla(m)->lngLongitudCampo(p_strCampo);
        }
    });
    return n;
}

qint32 ClsFormato::lngContadorCampo(const QString& p_strCampo) const {
    vb::Trap t = Trampa(QStringLiteral("Contador Campo"));
    // Stays 0 when the name is missing or belongs to a group, so the answer alone does not tell
    // that from a field whose counter is 0.
    qint32 n = 0;
    t.step([&] {
        auto m = miembroDe(colCampos_->Item(p_strCampo));
        if (!comoCampo(m)) throw vb::Error(vb::errTypeMismatch);
        n = comoCampo(m)->lngContador();
    });
    return n;
}

qint32 ClsFormato::lngNumFilasTabla(const QString& p_strTabla) const {
    if (p_strTabla.isEmpty()) {
        Caja(QStringLiteral("Nombre de Tabla vácio"), QStringLiteral("Número de Filas Tabla"));
        return 0;
    }
    vb::Trap t = Trampa(QStringLiteral("Número filas Tabla"));
    qint32 n = 0;
    t.step([&] {
        auto m = miembroDe(colCampos_->Item(p_strTabla));
        if (!comoTabla(m)) throw vb::Error(vb::errTypeMismatch);
        n = comoTabla(m)->lngFilas();
    });
    return n;
}

// ---------------------------------------------------------------------------
// Identification, extraction, assignment

bool ClsFormato::booIdentificarRegistro(const QString& p_strRegistro) const {
    vb::Trap t = Trampa(QStringLiteral("Identificar Registro"));
    // Starts as True and only a mismatch changes it, so a format with no defining field identifies
    // every record.
    bool identifica = true;
    t.step([&] {
        const auto plano = plan();
        const Plan& p = *plano;
        // With a whole plan only the defining fields are compared. Otherwise the members are
        // walked in order, so that a mismatch found before the faulty entry still answers plainly
        // and one not found leads to its error.
        if (p.completo) {
            for (const ClsCampo* c : p.definidores)
                if (!c->booCoincideCampoCiego(p_strRegistro)) {
                    identifica = false;
                    return;
                }
            return;
        }
        for (size_t i = 0; i < p.miembros.size(); ++i) {
            ClsCampo* c = comoCampo(miembroEn(p.miembros, i));
            if (!c || !c->booDefineTipo()) continue;
            if (!c->booCoincideCampoCiego(p_strRegistro)) {
                identifica = false;
                return;
            }
        }
    });
    return identifica && t.ok();
}

ClsCampoRef ClsFormato::booIdentificarCampo(const QString& p_strCampo, const QString& p_strTabla) const {
    // A missing key, raised as an error, and a member of the wrong kind, which gives null, both
    // fall through to the one box at the end; callers get null and need not show anything
    // themselves.
    try {
        if (Recortar(p_strTabla).isEmpty()) {
            // This lookup hands the entry out as writable, which moves the version of the list and
            // makes the next call to plan() build again. Code run for each record should try the
            // const lookup first, as strExtraerCampo does.
            auto c = colCampos_->Item(p_strCampo).asObjectOf<ClsCampo>();
            if (c) return c;
        } else {
            auto g = colCampos_->Item(p_strTabla).asObjectOf<clsTabla>();
            if (g) {
                auto c = g->colCampos()->Item(p_strCampo).asObjectOf<ClsCampo>();
                if (c) return c;
            }
        }
    } catch (const vb::Error&) {
    }
    Caja(QStringLiteral("El Nombre del Campo ") + p_strCampo + QStringLiteral(" no existe en el Formato ") + strNombre_,
         QStringLiteral("Identificar Campo"));
    return nullptr;
}

QString ClsFormato::strExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo, const QString& p_strTabla,
                                    qint16 p_intFila) const {
    vb::Trap t = Trampa(QStringLiteral("Extraer Campo"));
    QString texto;
    t.step([&] {
        if (p_strCampo.isEmpty()) {
            Caja(QStringLiteral("Nombre de Campo vacío"), QStringLiteral("Extraer Campo"));
            return;
        }
        // A plain field is only read here: it is looked up without handing
        // the list's entry out for writing, so that the list keeps its
        // version and the format the plan made from it. One not found goes
        // the usual way, with its box.
        ClsCampoRef c;
        if (Recortar(p_strTabla).isEmpty()) {
            try {
                c = std::as_const(*colCampos_).Item(p_strCampo).asObjectOf<ClsCampo>();
            } catch (const vb::Error&) {
            }
        }
        if (!c) c = booIdentificarCampo(p_strCampo, p_strTabla);
        if (!c) return;
        // lngPosicionFinal is one past the last character: a field taking 5 characters from
        // position 3 ends at 8, so the record must have at least 7. A column has no such test, and
        // its text may come back shorter when the record ends inside it.
        if (Recortar(p_strTabla).isEmpty()) {
            // A plain field cut short by the record's end reads as empty.
            if (p_strRegistro.size() >= qint64(c->lngPosicionFinal(0)) - 1) texto = c->strExtraerValor(p_strRegistro, 0);
        } else {
            texto = c->strExtraerValor(p_strRegistro, p_intFila);
        }
    });
    return texto;
}

bool ClsFormato::BooAsignarValor(QString& p_strRegistro, const QString& p_strValor, const QString& p_strCampo,
                                 const QString& p_strTabla, qint16 p_intFila, bool p_booMostrarMensajeError,
                                 QString& p_strMensajeError) const {
    vb::Trap t = Trampa(QStringLiteral("Asignar Valor"));
    // Cleared before anything can go wrong, so a message from an earlier call is not taken for
    // this one's.
    p_strMensajeError.clear();
    bool ok = false;
    t.step([&] {
        if (p_strCampo.isEmpty()) {
            Caja(QStringLiteral("Nombre de Campo vacío"), QStringLiteral("Asignar Valor"));
            return;
        }
        ClsCampoRef c = booIdentificarCampo(p_strCampo, p_strTabla);
        if (!c) return;
        // A plain field has no rows, so the row given by the caller is dropped when no group is
        // named.
        const qint16 fila = Recortar(p_strTabla).isEmpty() ? 0 : p_intFila;
        ok = c->BooAsignarValor(p_strRegistro, p_strValor, fila, p_booMostrarMensajeError, p_strMensajeError);
    });
    return ok && t.ok();
}

// ---------------------------------------------------------------------------
// Generation

namespace {

// Asks the processor to fetch the characters of every key and text value
// ahead: each lies in an allocation of its own, and the fields then read them
// one after another. Only a hint; nothing is read or written here.
void anticiparValores(const vb::Collection& p_Datos) {
    for (const auto& e : p_Datos.entries()) {
        __builtin_prefetch(e.key.constData());
        if (const QString* s = e.value.stringPtr()) __builtin_prefetch(s->constData());
    }
}

// The same for the fields' own first bytes, which hold what generation reads
// of them.
void anticiparCampos(const std::vector<ClsCampo*>& p_Campos) {
    for (const ClsCampo* c : p_Campos) {
        __builtin_prefetch(c);
        // The field need not start on a cache line boundary: one starting 48 bytes into a 64-byte
        // line reaches into the next, and the address 63 bytes further on falls there.
        __builtin_prefetch(reinterpret_cast<const char*>(c) + 63);
    }
}

}  // namespace

QString ClsFormato::strConstruirRegistro(const vb::Collection& p_Datos, const QString& p_strMa,
                                         qint32* p_lngLongitud) const {
    vb::Trap t = Trampa(QStringLiteral("Construir Registro"));
    QString registro;
    bool rechazado = false;
    ModoGeneracion modo = ModoGeneracion::VAC;
    bool modoValido = true;
    // The mode is matched to the letter, in capitals. Any other text raises an invalid call,
    // answers an empty record and leaves p_lngLongitud unwritten.
    if (p_strMa == u"MAC") modo = ModoGeneracion::MAC;
    else if (p_strMa == u"COL") modo = ModoGeneracion::COL;
    else if (p_strMa == u"MAO") modo = ModoGeneracion::MAO;
    else if (p_strMa != u"VAC") modoValido = false;
    if (!modoValido) {
        t.step([] { throw vb::Error(vb::errInvalidCall); });
        return QString();
    }
    // The fields' direct writing runs nothing that could make the plan again:
    // it is held (a reference count taken) only for the members' full
    // routines after it.
    const Plan& plano = *plan();
    const qint32 longitud = longitudDe(plano);
    // Given before any value is looked at, so the caller gets the format's length even when the
    // record is refused and comes back empty.
    if (p_lngLongitud) *p_lngLongitud = longitud;
    const std::vector<MiembroFormato*>& miembros = plano.miembros;
    const size_t total = miembros.size();
    ClsCampo* const* campos = plano.campos.data();
    // Fields write their accepted values straight into the record at its
    // full length; from the first member that cannot, the record is built
    // by appending, as each member's full routine answers.
    anticiparCampos(plano.campos);
    if (modo == ModoGeneracion::MAC) anticiparValores(p_Datos);
    // The characters are left unset to save filling them twice. Each way out must therefore either
    // have written them all or cut the text at the write position.
    registro = QString(std::max<qint32>(longitud, 0), Qt::Uninitialized);
    // data() gives the text a buffer of its own, so fin has to be taken from this pointer after
    // the call and not before.
    QChar* d = registro.data();
    QChar* const fin = d + registro.size();
    size_t i = ClsCampo::EscribirValoresFichero(campos, total, modo, p_Datos, d, fin);
    // Both tests are needed: every member written, and the writing ended exactly at the full
    // length. If only the first holds, the unset tail is cut off below.
    if (i == total && d == fin) return registro;
    // Keeps what was written and goes on from there. With members of 5, 10 and 5 characters and
    // the second not written directly, i is 1 and the record is cut to 5 characters, gets room for
    // 20 again and is continued by appending from the second member.
    registro.truncate(d - registro.constData());
    if (i < total) registro.reserve(longitud);
    // Taken before the first full routine runs: plano refers to the object plan_ holds, and a new
    // plan made meanwhile would otherwise destroy it under the loop.
    const std::shared_ptr<const Plan> guarda = plan_;
    for (; i < miembros.size(); ++i) {
        if (ClsCampo* c = plano.campos[i]) {
            // The position handed on counts from 1, as members of the collection do. A refused
            // value sets rechazado without ending the loop, so later fields are still asked and
            // can report their own refusals.
            t.step([&] { c->AgregarValorFichero(modo, p_Datos, qint16(i + 1), registro, &rechazado); });
            continue;
        }
        // A null in campos is a group or an entry that is no member. miembroEn is called inside
        // the step so that its error 13 reaches the trap and the record is dropped at the end.
        t.step([&] {
            MiembroFormato* m = miembroEn(miembros, i);
            if (ClsCampo* c = comoCampo(m)) {
                c->AgregarValorFichero(modo, p_Datos, qint16(i + 1), registro, &rechazado);
            } else {
                registro += comoTabla(m)->strValorFichero(p_Datos, p_strMa, &rechazado);
            }
        });
    }
    // A record holding a refused value is never handed out as if it were valid.
    if (t.failed() || rechazado) return QString();
    return registro;
}

// ---------------------------------------------------------------------------
// Decomposition

bool ClsFormato::booObtenerValorCampoTabla(const QString& p_strRegistro, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Llenar_Campo_Tabla "));
    bool ok = true;
    // Emptied first, so values left from another record do not mix with or clash against the new
    // ones.
    t.step([&] { Vaciar(p_Datos); });
    for (const auto& e : colCampos_->entries()) {
        t.step([&] {
            auto m = miembroDe(e.value);
            bool bien = comoCampo(m) ? comoCampo(m)->booLlenarColeccion(p_strRegistro, 0, p_Datos)
                                     : comoTabla(m)->booObtenerValorCampo(p_strRegistro, p_Datos);
            // A False from one member is remembered but does not stop the others: p_Datos is
            // filled as far as possible and the answer tells it is not complete.
            if (!bien) ok = false;
        });
    }
    return ok && t.ok();
}

bool ClsFormato::booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_Campos ValoresCOL "));
    bool ok = true;
    // p_Datos is not emptied here, unlike in booObtenerValorCampoTabla: the values join whatever
    // the caller already holds.
    for (const auto& e : colCampos_->entries()) {
        t.step([&] {
            auto m = miembroDe(e.value);
            bool bien = comoCampo(m) ? comoCampo(m)->booFTO_CamposValoresCOL(p_strRegistro, 0, p_Datos)
                                     : comoTabla(m)->booFTO_CamposValoresCOL(p_strRegistro, p_Datos);
            if (!bien) ok = false;
        });
    }
    return ok && t.ok();
}

bool ClsFormato::booCargar_Maestro(const QString& p_strRegistro, vb::Collection& p_Maestro,
                                   const QString& p_strTipoMaestro) const {
    vb::Trap t = Trampa(QStringLiteral("Cargar Maestro"));
    bool ok = true;
    // The shared pointer is copied, not just referred to, because the members' routines run while
    // miembros is being read.
    const auto plano = plan();
    const std::vector<MiembroFormato*>& miembros = plano->miembros;
    for (size_t i = 0; i < miembros.size(); ++i) {
        if (!ok || t.failed()) break;  // after a failure the remaining members are passed over
        t.step([&] {
            ClsCampo* c = plano->campos[i];
            MiembroFormato* m = c ? c : miembroEn(miembros, i);
            // Stays True for a group in any mode other than MAO, where the group is passed over
            // without counting as a failure.
            bool bien = true;
            if (c) {
                // Only the first field of an object has a count above 1 in valoresObjeto, so room
                // is made once per object. A Count of 1 after the load shows that this field has
                // just made the collection; one that already held values is left alone.
                bien = c->booCargar_Maestro(p_strRegistro, 0, p_Maestro, p_strTipoMaestro);
                // The object's collection just made by its first field gets
                // room for the values of all its fields at once.
                if (plano->valoresObjeto[i] > 1 && p_strTipoMaestro == u"MAO")
                    if (const int k = p_Maestro.IndexOf(c->strObjeto()); k > 0)
                        if (const vb::CollectionRef o = std::as_const(p_Maestro).Item(k).asCollection();
                            o && o->Count() == 1)
                            o->Reserve(plano->valoresObjeto[i]);
            } else if (p_strTipoMaestro == u"MAO")
                bien = comoTabla(m)->booCargar_Maestro(p_strRegistro, p_Maestro, p_strTipoMaestro);
            if (!bien) ok = false;
        });
    }
    return ok && t.ok();
}

namespace {
// A text set to the characters strMedio would give, reusing its buffer when
// nobody else holds it.
void reescribirMedio(QString& destino, const QString& registro, qint64 posicion, qint64 longitud) {
    // Positions count from 1. A field that starts beyond the record's end, or has no length, gives
    // an empty text and not an error.
    if (posicion < 1 || longitud <= 0 || posicion > registro.size()) {
        destino = QString();
        return;
    }
    // Limits the length to what the record still holds: in a record of 10 characters, 5 asked from
    // position 8 give the 3 that remain.
    const qsizetype n = qsizetype(std::min<qint64>(longitud, registro.size() - (posicion - 1)));
    if (destino.size() != n || !destino.isDetached()) destino.resize(n);  // a shared text is detached here
    copiarCorto(reinterpret_cast<char16_t*>(destino.data()), QStringView(registro).utf16() + (posicion - 1), n);
}
}  // namespace

bool ClsFormato::booRecargar_MaestroMAC(const QString& p_strRegistro, vb::Collection& p_Maestro) const {
    const auto plano = plan();
    // Formats with no direct way go through the general load, which adds to the master; hence it
    // is emptied first.
    if (!plano->macDirecto) {
        Vaciar(p_Maestro);
        return booCargar_Maestro(p_strRegistro, p_Maestro, QStringLiteral("MAC"));
    }
    // The record may be one of the master's own texts: it is read from a copy.
    const QString registro = p_strRegistro;
    const std::vector<const ClsCampo*>& cs = plano->contadores;
    const auto& en = p_Maestro.entries();
    // The texts can be rewritten in place only if the master already has the same keys in the same
    // order and a text under each, as after an earlier reload with this format. One difference
    // sends it to the full refill below.
    bool enSitio = en.size() == cs.size();
    for (size_t i = 0; enSitio && i < cs.size(); ++i) {
        const QString& clave = cs[i]->strClaveContador();
        // Keys sharing one buffer are equal when their sizes match, which spares comparing
        // characters; this is the usual case once the master has been filled with the fields' own
        // keys.
        enSitio = en[i].value.isString() &&
                  (en[i].key.constData() == clave.constData() ? en[i].key.size() == clave.size() : en[i].key == clave);
    }
    if (enSitio) {
        // Only the values change; keys, hashes and order stay. lngPosicionBase is enough as the
        // place because macDirecto leaves out columns of groups, and the length includes prefix
        // and suffix.
        for (size_t i = 0; i < cs.size(); ++i)
            reescribirMedio(*p_Maestro.Item(int(i + 1)).stringPtr(), registro, cs[i]->lngPosicionBase(),
                            cs[i]->lngLongRealCampo());
        return true;
    }
    Vaciar(p_Maestro);
    // Refills in the order of contadores, which is what lets the next reload find everything in
    // place. The hash kept by each field is passed along so the collection need not work it out
    // again.
    for (const ClsCampo* c : cs)
        p_Maestro.AddHashed(strMedio(registro, c->lngPosicionBase(), c->lngLongRealCampo()), c->strClaveContador(),
                            c->hashClaveContador());
    return true;
}

// ---------------------------------------------------------------------------
// Validation

bool ClsFormato::booVerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                                      clsInformeErrores* p_objInforme, bool p_booValidarNum) const {
    vb::Trap t = Trampa(QStringLiteral("Verificar Registro"));
    bool valido = true;
    const auto plano = plan();
    const std::vector<MiembroFormato*>& miembros = plano->miembros;
    for (size_t i = 0; i < miembros.size(); ++i) {
        t.step([&] {
            ClsCampo* c = plano->campos[i];
            MiembroFormato* m = c ? c : miembroEn(miembros, i);
            bool bien = c
                            ? c->booVerificarRegistro(p_strRegistro, 0, p_Errores, p_objInforme,
                                                                 p_booValidarNum)
                            : comoTabla(m)->booVerificarRegistro(p_strRegistro, 0, p_Errores, p_objInforme,
                                                                 p_booValidarNum);
            // A member at fault does not end the check: the next ones are still verified, so
            // p_Errores can gather the faults of the whole record.
            if (!bien) valido = false;
        });
    }
    return valido && t.ok();
}

// ---------------------------------------------------------------------------
// Editing

bool ClsFormato::booBorrarCampo(const QString& p_strNombre) {
    // An empty name stands for the undefined field when one has been added; with none added it
    // stays empty and ends in the box below.
    const QString clave = p_strNombre.isEmpty() && intCamposVacios_ > 0 ? kMarcaVacio : p_strNombre;
    vb::Trap t = Trampa(QStringLiteral("Error del Campo"));
    bool ok = false;
    t.step([&] {
        if (clave.isEmpty() || !colCampos_->Contains(clave)) {
            Caja(QStringLiteral("No existe ' ") + clave + QStringLiteral("' en la Colección de Formato"),
                 QStringLiteral("Error del Campo"));
            return;
        }
        colCampos_->Remove(clave);
        // Set only after the removal has gone through, so an error raised by Remove leaves the
        // answer at False.
        ok = true;
    });
    return ok;
}

void ClsFormato::AgregarCampoVacio(const QString& p_strCampoPosterior) {
    try {
        // Since the key is the same for every undefined field, a second one meets a key already in
        // use and the collection raises the error caught below.
        colCampos_->AddBefore(vb::ObjectRef(std::make_shared<ClsCampo>()), kMarcaVacio,
                              colCampos_->IndexOf(p_strCampoPosterior));
    } catch (const vb::Error&) {
        Caja(QStringLiteral("No puede insertar dos Campos vacíos a la vez"), QStringLiteral("Agregar Vacío"));
    }
    ++intCamposVacios_;
}

// ---------------------------------------------------------------------------
// Descriptions and the layout report

void ClsFormato::EncabezadoInforme(vb::Collection& p_Datos) const {
    try {
        p_Datos.Add(strLineaGuiones());
        p_Datos.Add(QStringLiteral("    Formato: ") + strNombre_);
        p_Datos.Add(strLineaGuiones());
    } catch (const vb::Error&) {
    }
}

void ClsFormato::PieInforme(vb::Collection& p_Datos) const {
    try {
        p_Datos.Add(QString());
        // The length comes from lnglongitud, so it counts prefixes, suffixes and the groups, not
        // just the fields' own value lengths.
        p_Datos.Add(QStringLiteral("    Formato: ") + strNombre_ + QStringLiteral("  tiene longitud de Registro ") +
                    QString::number(lnglongitud()));
    } catch (const vb::Error&) {
    }
}

void ClsFormato::ObtenerResumen(vb::Collection& p_Lista) const {
    EncabezadoInforme(p_Lista);
    for (const auto& e : colCampos_->entries()) {
        // The error is caught for each entry, so one that is no member is left out of the summary
        // and the rest are still listed.
        try {
            auto m = miembroDe(e.value);
            // A repeated group has no summary line of its own.
            if (ClsCampo* c = comoCampo(m)) p_Lista.Add(QStringLiteral("    ") + c->strResumenPropiedades());
        } catch (const vb::Error&) {
        }
    }
}

bool ClsFormato::booGridCampos(vb::Collection& p_Lista) const {
    vb::Trap t = Trampa(QStringLiteral("Grid Campos"));
    bool ok = true;
    for (const auto& e : colCampos_->entries()) {
        t.step([&] {
            auto m = miembroDe(e.value);
            if (ClsCampo* c = comoCampo(m)) {
                c->PropiedadesGrid(p_Lista);
            } else {
                Caja(QStringLiteral("Esta intentando cargar una Tabla en un Grid Campos"),
                     QStringLiteral("Carga de Campos"));
                // A group makes the answer False, but the loop goes on and the remaining fields
                // still get their lines.
                ok = false;
            }
        });
    }
    return ok && t.ok();
}

bool ClsFormato::booLstbox_Maestro_For(vb::Collection& p_Datos, vb::Collection& p_colLst) const {
    vb::Trap t = Trampa(QStringLiteral("Listbox Maestro"));
    bool ok = true;
    // Goes by reference through all the members, so each can see what the one before it left
    // there; declared inside the loop, it would start empty for every member.
    QString objeto;
    t.step([&] {
        Vaciar(p_colLst);
        EncabezadoInforme(p_colLst);
    });
    // Walks by position, from 1, and reads Count again at each turn; Miembro also holds a
    // reference to the member while its listing runs.
    for (int i = 1; i <= colCampos_->Count(); ++i) {
        t.step([&] {
            auto m = Miembro(i);
            bool bien = comoCampo(m) ? comoCampo(m)->booLstbox_Maestro(p_Datos, p_colLst, objeto)
                                     : comoTabla(m)->booLstbox_Maestro(p_Datos, p_colLst, objeto);
            if (!bien) ok = false;
        });
    }
    return ok && t.ok();
}

void ClsFormato::ObtenerInforme(vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Informe"));
    EncabezadoInforme(p_Datos);
    // A plain field raises the number just before using it, so the first one is 1; a group is
    // handed the number as it stands.
    qint16 n = 0;
    for (const auto& e : colCampos_->entries()) {
        t.step([&] {
            auto m = miembroDe(e.value);
            if (ClsCampo* c = comoCampo(m))
                c->ObtenerInforme(0, p_Datos, ++n);
            else
                comoTabla(m)->ObtenerInforme(p_Datos, n);
        });
    }
    PieInforme(p_Datos);
}

void ClsFormato::ObtenerDatosFormato(vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Informe"));
    qint16 n = 0;
    for (const auto& e : colCampos_->entries()) {
        t.step([&] {
            auto m = miembroDe(e.value);
            if (ClsCampo* c = comoCampo(m)) {
                // Each plain field gets a collection of its own that begins with the format's
                // name, while a group adds its entries to p_Datos itself and is given the name for
                // that.
                auto datos = vb::Collection::create();
                datos->Add(strNombre_);
                c->ObtenerDatosCampo(++n, 0, *datos);
                p_Datos.Add(datos);
            } else {
                comoTabla(m)->ObtenerDatosTabla(p_Datos, n, strNombre_);
            }
        });
    }
}

bool ClsFormato::booFicheroFormato(const QString&, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Fichero Formato"));
    // Added before the members are looked at, so p_Datos keeps this blank line even when the
    // answer is False.
    t.step([&] { p_Datos.Add(QStringLiteral(" ")); });
    if (t.failed()) return false;
    // Neither a field nor a group can describe itself for this listing: the
    // first member met ends it as a failure.
    if (colCampos_->Count() > 0)
        t.step([] { throw vb::Error(438, QStringLiteral("El objeto no admite esta propiedad o método")); });
    return t.ok();
}

}  // namespace records
