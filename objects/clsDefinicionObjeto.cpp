/*
 * Answers questions about the properties of one object kind, whose rows lie in Propiedades_ keyed
 * by their CAMPO text, and fills new instances with the defaults. A question by name goes through
 * posicionDe to a row and then to a kept cell, so a column is normally read once. Whole-list
 * results are kept as well, each with the list, its version and the versions of its rows, and are
 * rebuilt when one of these differs. Readings that depend on regional settings or may show a box
 * are not kept and run again.
 */
#include "clsDefinicionObjeto.h"

#include "FCC.h"
#include "Lecturas.h"
#include "vb/Trap.h"

namespace objects {

using lectura::booMarca;
using lectura::strTexto;

namespace {

// One attribute read from a property's row, trapped under the member's title:
// after a failure the box is shown and the start value is answered.
template <class T, class F>
T leer(const QString& titulo, T inicial, F&& f) {
    // The start value survives when the step fails before assigning, so it doubles as the answer
    // after a failure.
    T r = inicial;
    vb::Trap t(titulo);
    t.step([&] { r = f(); });
    return r;
}

// The rows of a definition list, in order, with the versions they had.
using FilasVistas = std::vector<std::pair<const vb::Collection*, quint64>>;

// The rows of the list at their versions now; False when an entry is no row.
bool booAnotarFilas(const vb::Collection& lista, FilasVistas& filas) {
    filas.clear();
    filas.reserve(lista.entries().size());
    for (const auto& e : lista.entries()) {
        const vb::Collection* f = lectura::coleccion(e.value);
        // The rows noted so far stay in filas. In a list of three whose second entry is no row,
        // one is noted; the size test in booMismasFilas then fails, and a result kept with these
        // rows is worked out again at the next call.
        if (!f) return false;
        // Plain pointers, without a reference: the list keeps its rows alive while they are being
        // read. Later the noted pointer is just compared, not followed.
        filas.emplace_back(f, f->Version());
    }
    return true;
}

// Whether the list still holds the rows noted, each at the version noted.
bool booMismasFilas(const vb::Collection& lista, const FilasVistas& filas) {
    const auto& e = lista.entries();
    if (e.size() != filas.size()) return false;
    for (size_t k = 0; k < e.size(); ++k) {
        const vb::Collection* f = lectura::coleccion(e[k].value);
        // The pointer is compared first. An entry that is no row gives null, which differs from
        // every noted row, so its version is not asked.
        if (f != filas[k].first || f->Version() != filas[k].second) return false;
    }
    return true;
}

// A default read from a row without the regional rules, boxes or failures:
// what varValorDefecto answers for it. False when the reading needs more.
bool booDefectoLlano(const QString& tipo, const QString& valor, vb::Variant& defecto) {
    // Expects the type trimmed and upper-cased and the default trimmed. These answers must stay
    // equal to those of varValorDefecto, because booCrearObjeto uses one or the other depending on
    // the whole list.
    if (tipo == QLatin1String("STR")) {
        defecto = valor;
    } else if (tipo == QLatin1String("BOO")) {
        defecto = valor == QLatin1String("S");
    } else if (tipo == QLatin1String("CUR")) {
        if (!valor.isEmpty()) return false;  // read by the decimal separator of the moment
        defecto = vb::Currency();
    } else if (tipo == QLatin1String("LNG")) {
        if (valor.isEmpty()) {
            defecto = qint32(0);
            return true;
        }
        // Up to nine plain digits, with an optional minus: no rounding, no overflow.
        const qsizetype desde = valor.startsWith(u'-') ? 1 : 0;
        // Nine digits reach 999999999, well inside the 32-bit range. Longer texts, and a minus on
        // its own, are left to the full reading.
        if (valor.size() - desde < 1 || valor.size() - desde > 9) return false;
        for (qsizetype i = desde; i < valor.size(); ++i)
            if (valor[i] < u'0' || valor[i] > u'9') return false;
        defecto = qint32(valor.toInt());
    } else {
        // An unknown type must not enter the mould: the full routine shows a box for it and leaves
        // the property out.
        return false;
    }
    return true;
}

}  // namespace

// Every property at its default, in position order, as booCrearObjeto fills
// an instance; valido False when some default is not a plain reading.
struct clsDefinicionObjeto::Molde {
    // The reference keeps the list alive, so a new list cannot appear at the same address and pass
    // for this one. The other kept results below do the same.
    vb::CollectionRef de;
    quint64 version = 0;
    FilasVistas filas;
    bool valido = false;
    vb::Collection objeto;
};

// The counter and tag of each property, read in one pass. A refusal is kept too, as a null list,
// so that unsuitable rows are not read again while they stay unchanged.
struct clsDefinicionObjeto::Contadores {
    vb::CollectionRef de;
    quint64 version = 0;
    FilasVistas filas;
    std::shared_ptr<const std::vector<ContadorTag>> lista;  // null when not plain
};

// The common attributes of each property, in list order, with the state of the rows they were read
// from.
struct clsDefinicionObjeto::Atributos {
    vb::CollectionRef de;
    quint64 version = 0;
    FilasVistas filas;
    std::shared_ptr<const std::vector<AtributosPropiedad>> lista;  // null when an entry is no row
};

// The CAMPO texts in list order, kept for ObtenerListaPropiedades. A list with an entry that is no
// row is not kept here.
struct clsDefinicionObjeto::Nombres {
    vb::CollectionRef de;
    quint64 version = 0;
    FilasVistas filas;
    vb::Collection lista;
};

clsDefinicionObjeto::clsDefinicionObjeto() : Propiedades_(vb::Collection::create()) {}

// Gives the kept cells of one row, emptied if they are out of date. The caller must have a list
// and a position from 1 to its count, since neither is checked here. A change in the list drops
// the cells of all rows, because positions may have moved; a change in one row empties just that
// row's cells.
clsDefinicionObjeto::Memo& clsDefinicionObjeto::memoEn(int posicion, const vb::Collection& fila) const {
    if (memoDe_ != Propiedades_ || memoVersion_ != Propiedades_->Version()) {
        memo_.clear();
        memo_.resize(size_t(Propiedades_->Count()));
        memoDe_ = Propiedades_;  // held, so that another list is never taken for it
        memoVersion_ = Propiedades_->Version();
    }
    Memo& m = memo_[size_t(posicion - 1)];
    if (m.fila != &fila || m.version != fila.Version()) {
        for (Celda& c : m.celdas) {
            c.hecha = false;
            c.valor = vb::Variant();
            c.fallo.reset();
        }
        m.fila = &fila;
        m.version = fila.Version();
        // -1 means not yet worked out; memoPropio turns it into 1 when the row's own name finds
        // this position and into 0 when it does not.
        m.propia = -1;
        m.hash = 0;
    }
    return m;
}

// Runs the reader once per row version and column and keeps its outcome, whether a value or a
// failure. The reader sets guardar to false when its answer could differ next time, and must do so
// before it can fail, because the flag also decides whether the failure is kept.
template <class F>
vb::Variant clsDefinicionObjeto::atributo(int posicion, const vb::Collection& fila, Atributo a,
                                                 F&& leer) const {
    Memo& m = memoEn(posicion, fila);
    // m stays where it is: reading a column changes neither the list nor the row.
    Celda& c = m.celdas[a];
    if (c.hecha) {
        // The kept failure is thrown again, so the caller's trap meets the same error as on the
        // first reading.
        if (c.fallo) throw *c.fallo;
        return c.valor;
    }
    bool guardar = true;
    vb::Variant valor;
    try {
        valor = leer(fila, guardar);
    } catch (const vb::Error& e) {
        if (guardar) {
            c.fallo = e;
            c.hecha = true;
        }
        throw;
    }
    if (guardar) {
        c.valor = valor;
        c.hecha = true;
    }
    return valor;
}

// Finds the 1-based position of a property, or 0 when there is none. A small table of names
// already found spares hashing the text when the same string is asked again. p_hash is written
// just when the name is found.
int clsDefinicionObjeto::posicionDe(const QString& propiedad, size_t* p_hash) const {
    if (!Propiedades_) return 0;
    if (vistosDe_ != Propiedades_ || vistosVersion_ != Propiedades_->Version()) {
        vistos_.assign(kVistos, Visto{});
        vistosDe_ = Propiedades_;
        vistosVersion_ = Propiedades_->Version();
    }
    if (propiedad.isEmpty()) return 0;
    // The slot comes from the address of the characters, not from the text. The lowest four bits
    // are dropped because heap blocks are usually aligned and those bits hardly vary.
    Visto& v = vistos_[(reinterpret_cast<quintptr>(propiedad.constData()) >> 4) % kVistos];
    // Same address and same length mean same text here: the slot holds its own reference to the
    // shared characters, so they are neither freed nor changed in place while it is there. An
    // equal text stored elsewhere just takes the hashed look-up.
    if (v.posicion > 0 && v.nombre.constData() == propiedad.constData() && v.nombre.size() == propiedad.size()) {
        if (p_hash) *p_hash = v.hash;
        return v.posicion;
    }
    const size_t hash = vb::Collection::KeyHash(propiedad);
    const int i = Propiedades_->IndexOfHashed(propiedad, hash);
    if (i > 0) {
        // Names that are not found are not noted. Two names that fall into one slot replace each
        // other, which costs a look-up but does not alter the answer.
        v = Visto{propiedad, i, hash};
        if (p_hash) *p_hash = hash;
    }
    return i;
}

template <class F>
vb::Variant clsDefinicionObjeto::atributo(const QString& propiedad, Atributo a, F&& leer) const {
    const int i = posicionDe(propiedad);  // one look-up, not two
    if (i == 0) throw lectura::errPropiedadNoDefinida(strNombre_, propiedad);
    const vb::Variant& v = Propiedades_->entries()[size_t(i - 1)].value;
    // A plain pointer is enough, as the list goes on holding the row during the reading.
    const vb::Collection* f = v.asCollection().get();
    if (!f) throw vb::Error(vb::errObjectRequired);
    return atributo(i, *f, a, std::forward<F>(leer));
}

// Gives the kept cells of a position when its CAMPO has already been read, which strPropiedad
// does, and when asking by that name leads back to the same row. Null means the caller has to ask
// by name. The test matters because the kept name is trimmed and upper-cased, while the row's key
// is the text as loaded.
const clsDefinicionObjeto::Memo* clsDefinicionObjeto::memoPropio(int posicion) const {
    if (!Propiedades_ || posicion < 1 || posicion > Propiedades_->Count()) return nullptr;
    const vb::Collection* f = lectura::coleccion(Propiedades_->entries()[size_t(posicion - 1)].value);
    if (!f) return nullptr;
    Memo& m = memoEn(posicion, *f);
    const Celda& campo = m.celdas[aCAMPO];
    if (!campo.hecha || campo.fallo) return nullptr;
    if (m.propia < 0) {
        const QString& nombre = campo.valor.asString();
        m.propia = posicionDe(nombre) == posicion ? 1 : 0;
        if (m.propia) m.hash = vb::Collection::KeyHash(nombre);
    }
    return m.propia ? &m : nullptr;
}

// Unlike the attribute readings, this hands out a counted reference, so the row outlives a later
// change of the list.
vb::CollectionRef clsDefinicionObjeto::fila(const QString& p_strPropiedad) const {
    const int i = posicionDe(p_strPropiedad);  // one look-up, not two
    if (i == 0) throw lectura::errPropiedadNoDefinida(strNombre_, p_strPropiedad);
    vb::CollectionRef f = Propiedades_->Sub(i);
    if (!f) throw vb::Error(vb::errObjectRequired);
    return f;
}

bool clsDefinicionObjeto::booCargarPropiedad(const vb::CollectionRef& p_Propiedad) {
    vb::Trap t(QStringLiteral("Cargar Propiedad"));
    t.step([&] {
        if (!p_Propiedad) throw vb::Error(vb::errObjectRequired);
        // The key is the CAMPO text as it stands, neither trimmed nor upper-cased. A name already
        // in the list is refused, and the answer is then false. The row itself is stored, not a
        // copy, which is why the kept results watch row versions as well as the list's.
        Propiedades_->Add(vb::Variant(p_Propiedad), p_Propiedad->Text(QStringLiteral("CAMPO")));
    });
    return t.ok();
}

// ---- attributes ---------------------------------------------------------

// A whole-number column, a text column (upper-cased and trimmed) and a mark
// column of a property, kept.
qint32 clsDefinicionObjeto::enteroColumna(const QString& p, Atributo a, const QString& columna) const {
    return atributo(p, a, [&](const vb::Collection& f, bool& guardar) -> vb::Variant {
               const QString t = f.Text(columna);
               // Decided before the conversion, so that its failure is classed too. "3000000000"
               // overflows whatever the settings, and that error is kept; "1.200" depends on the
               // separators in force and is read each time.
               guardar = lectura::booEnteroLlano(t);
               return lectura::lngEntero(t);
           }).asLong();
}

QString clsDefinicionObjeto::textoColumna(const QString& p, Atributo a, const QString& columna) const {
    return atributo(p, a, [&](const vb::Collection& f, bool&) -> vb::Variant { return strTexto(f, columna); }).asString();
}

bool clsDefinicionObjeto::marcaColumna(const QString& p, Atributo a, const QString& columna, const QString& letra) const {
    return atributo(p, a, [&](const vb::Collection& f, bool&) -> vb::Variant {
               return booMarca(f, columna, letra);
           }).asBoolean();
}

// The whole-number attributes answer 0 after a failure, so a caller cannot tell an unreadable
// column from a stored 0 by the value alone.
qint32 clsDefinicionObjeto::lngNumero(const QString& p) const {
    return leer<qint32>(QStringLiteral("Longitud del campo"), 0,
                        [&] { return enteroColumna(p, aNUM, QStringLiteral("NUM")); });
}

qint32 clsDefinicionObjeto::lngLongitudExterna(const QString& p) const {
    return leer<qint32>(QStringLiteral("Longitud externa del campo"), 0,
                        [&] { return enteroColumna(p, aLON_EXT, QStringLiteral("LON_EXT")); });
}

qint32 clsDefinicionObjeto::lngLongitudSalida(const QString& p) const {
    return leer<qint32>(QStringLiteral("Longitud salida del campo"), 0,
                        [&] { return enteroColumna(p, aLON_SAL, QStringLiteral("LON_SAL")); });
}

qint32 clsDefinicionObjeto::lngContador(const QString& p) const {
    return leer<qint32>(QStringLiteral("Contador"), 0,
                        [&] { return enteroColumna(p, aCONTADOR, QStringLiteral("CONTADOR")); });
}

qint32 clsDefinicionObjeto::lngContadorAlternativo(const QString& p) const {
    return leer<qint32>(QStringLiteral("Contador"), 0,
                        [&] { return enteroColumna(p, aCONTADOR_ALTERNATIVO, QStringLiteral("CONTADOR_ALTERNATIVO")); });
}

qint32 clsDefinicionObjeto::lngPartida(const QString& p) const {
    return leer<qint32>(QStringLiteral("Partida"), 0, [&]() -> qint32 {
        return atributo(p, aPARTIDA, [](const vb::Collection& f, bool& guardar) -> vb::Variant {
                   const QString texto = f.Text(QStringLiteral("PARTIDA"));
                   // A blank column means 0 here and the answer is kept. In the columns read by
                   // enteroColumna a blank is a type mismatch and shows a box.
                   if (texto.trimmed().isEmpty()) return qint32(0);
                   guardar = lectura::booEnteroLlano(texto);
                   return lectura::lngEntero(texto);
               }).asLong();
    });
}

qint16 clsDefinicionObjeto::intDecimales(const QString& p) const {
    return leer<qint16>(QStringLiteral("Decimales"), 0, [&]() -> qint16 {
        return atributo(p, aDECIMALES, [](const vb::Collection& f, bool& guardar) -> vb::Variant {
                   const QString texto = strTexto(f, QStringLiteral("DECIMALES"));
                   // A few plain digits read without a box of their own.
                   guardar = texto.size() <= 4 && lectura::booEnteroLlano(texto) && !texto.startsWith(u'-');
                   const qint32 d = FCC::lngBAS_MEM(texto, 0);
                   if (d > INT16_MAX || d < INT16_MIN) throw vb::Error(vb::errOverflow);
                   return qint16(d);
               }).asInteger();
    });
}

QString clsDefinicionObjeto::strTipoMemoria(const QString& p) const {
    return leer<QString>(QStringLiteral("Tipo Memoria"), QString(),
                         [&] { return textoColumna(p, aTIPO, QStringLiteral("TIPO")); });
}

// Looks without reading: null when the type has not been asked yet, when its reading failed or
// when the property is unknown. The pointer leads into the kept cell and holds until the list or
// the row changes. p_hash may be filled even when the answer is null.
const QString* clsDefinicionObjeto::tipoMemoriaGuardado(const QString& p, size_t* p_hash) const {
    const int i = posicionDe(p, p_hash);
    if (i == 0) return nullptr;
    const vb::Collection* f = lectura::coleccion(Propiedades_->entries()[size_t(i - 1)].value);
    if (!f) return nullptr;
    const Celda& c = memoEn(i, *f).celdas[aTIPO];
    return c.hecha && !c.fallo ? c.valor.stringPtr() : nullptr;
}

QString clsDefinicionObjeto::strTipoDato(const QString& p) const {
    return leer<QString>(QStringLiteral("Tipo Dato"), QString(),
                         [&] { return textoColumna(p, aTIPO_DATO, QStringLiteral("TIPO_DATO")); });
}

QString clsDefinicionObjeto::strTipoExterno(const QString& p) const {
    return leer<QString>(QStringLiteral("Tipo Externo"), QString(),
                         [&] { return textoColumna(p, aTIPO_EXT, QStringLiteral("TIPO_EXT")); });
}

QString clsDefinicionObjeto::strTipoSalida(const QString& p) const {
    return leer<QString>(QStringLiteral("Tipo Salida"), QString(),
                         [&] { return textoColumna(p, aTIPO_SAL, QStringLiteral("TIPO_SAL")); });
}

QString clsDefinicionObjeto::strModalidad(const QString& p) const {
    return leer<QString>(QStringLiteral("Modalidad"), QString(),
                         [&] { return textoColumna(p, aMODALIDAD, QStringLiteral("MODALIDAD")); });
}

QString clsDefinicionObjeto::strTag(const QString& p) const {
    return leer<QString>(QStringLiteral("Tag"), QString(),
                         [&] { return textoColumna(p, aTAG, QStringLiteral("TAG")); });
}

QString clsDefinicionObjeto::strPropiedad(qint16 p_intNdx) const {
    return leer<QString>(QStringLiteral("Propiedad"), QString(), [&] {
        if (!Propiedades_) throw vb::Error(vb::errObjectRequired);
        // The row is fetched before the cells because memoEn does not check the position. The name
        // read here is the one memoPropio later relies on.
        vb::CollectionRef f = Propiedades_->Sub(p_intNdx);
        if (!f) throw vb::Error(vb::errObjectRequired);
        return atributo(p_intNdx, *f, aCAMPO, [](const vb::Collection& fila, bool&) -> vb::Variant {
                   return strTexto(fila, QStringLiteral("CAMPO"));
               }).asString();
    });
}

bool clsDefinicionObjeto::booObligatorio(const QString& p) const {
    // After a failure the property counts as mandatory; the other two marks start at false.
    return leer<bool>(QStringLiteral("Obligatorio"), true,
                      [&] { return marcaColumna(p, aOBLIGATORIO, QStringLiteral("OBLIGATORIO"), QStringLiteral("S")); });
}

bool clsDefinicionObjeto::booAdmiteNegativo(const QString& p) const {
    return leer<bool>(QStringLiteral("Admite Negativo"), false,
                      [&] { return marcaColumna(p, aADMITE_NEG, QStringLiteral("ADMITE_NEG"), QStringLiteral("S")); });
}

bool clsDefinicionObjeto::booSubPartida(const QString& p) const {
    // This column is marked with "X", not with "S" as the other marks are.
    return leer<bool>(QStringLiteral("SubPartida"), false,
                      [&] { return marcaColumna(p, aSUBPARTIDA, QStringLiteral("SUBPARTIDA"), QStringLiteral("X")); });
}

QString clsDefinicionObjeto::strDescripcion(const QString& p, const QString& p_strIdioma) const {
    return leer<QString>(QStringLiteral("Descripcion"), QString(), [&] {
        // Each language has a cell of its own, so asking for one does not displace the other. The
        // description is returned as stored, with its case and spaces.
        const bool euskera = p_strIdioma.trimmed().toUpper() == QStringLiteral("E");
        const QString columna = euskera ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
        return atributo(p, euskera ? aDES_EUS : aDES_CAS,
                        [&](const vb::Collection& f, bool&) -> vb::Variant { return f.Text(columna); })
            .asString();
    });
}

// Reads the default anew at each call, since amounts and numbers may depend on regional settings;
// just the type comes from the kept cells. An empty default gives the zero of the type, and an
// unknown type gives an empty text.
vb::Variant clsDefinicionObjeto::varValorDefecto(const QString& p) const {
    return leer<vb::Variant>(QStringLiteral("Valor por defecto"), vb::Variant(), [&]() -> vb::Variant {
        const vb::CollectionRef f = fila(p);
        const QString valor = f->Text(QStringLiteral("VAL_DEF")).trimmed();
        const QString tipo = textoColumna(p, aTIPO, QStringLiteral("TIPO"));
        if (tipo == QLatin1String("CUR")) {
            if (valor.isEmpty()) return vb::Currency();
            // intDecimales traps its own failures, so an unreadable DECIMALES column shows its box
            // and the amount is read with 0 decimals.
            return FCC::curBAS_MEM(valor, intDecimales(p));
        }
        if (tipo == QLatin1String("LNG")) {
            if (valor.isEmpty()) return qint32(0);
            return FCC::lngBAS_MEM(valor, 0);
        }
        // The comparison is exact: "S" gives true, and "s" or an empty column gives false.
        if (tipo == QLatin1String("BOO")) return valor == QLatin1String("S");
        if (tipo == QLatin1String("STR")) return valor;
        return QString();
    });
}

// ---- instances ----------------------------------------------------------

const clsDefinicionObjeto::Molde* clsDefinicionObjeto::molde() const {
    if (!Propiedades_) return nullptr;
    // The version of the list does not show a change made inside a row, so the rows are compared
    // as well. A mould found unusable is also remembered, and null is answered without trying
    // again.
    if (molde_ && molde_->de == Propiedades_ && molde_->version == Propiedades_->Version() &&
        booMismasFilas(*Propiedades_, molde_->filas))
        return molde_->valido ? molde_.get() : nullptr;
    auto m = std::make_shared<Molde>();
    m->de = Propiedades_;
    m->version = Propiedades_->Version();
    if (booAnotarFilas(*Propiedades_, m->filas)) {
        try {
            m->valido = true;
            // Stops at the first property whose default needs the full reading: one such property
            // makes the mould unusable for the whole object, since instances are copied from it in
            // one piece.
            for (size_t k = 0; k < m->filas.size() && m->valido; ++k) {
                const vb::Collection& f = *m->filas[k].first;
                const QString campo = f.Text(QStringLiteral("CAMPO"));
                vb::Variant defecto;
                // The default is looked up by the CAMPO text: it must find this row.
                m->valido = posicionDe(campo) == int(k + 1) &&
                            booDefectoLlano(strTexto(f, QStringLiteral("TIPO")),
                                            f.Text(QStringLiteral("VAL_DEF")).trimmed(), defecto);
                if (m->valido) m->objeto.Add(std::move(defecto), campo);
            }
        } catch (const vb::Error&) {
            m->valido = false;  // the full routine shows why
        }
    }
    molde_ = std::move(m);
    return molde_->valido ? molde_.get() : nullptr;
}

// Gives the counters and tags of all properties, or null when even one of them needs the questions
// by name. The caller shares ownership of the vector, so it remains usable after this object has
// built a newer one.
std::shared_ptr<const std::vector<clsDefinicionObjeto::ContadorTag>> clsDefinicionObjeto::contadoresYTags() const {
    if (!Propiedades_) return nullptr;
    if (contadoresTags_ && contadoresTags_->de == Propiedades_ && contadoresTags_->version == Propiedades_->Version() &&
        booMismasFilas(*Propiedades_, contadoresTags_->filas))
        return contadoresTags_->lista;
    auto c = std::make_shared<Contadores>();
    c->de = Propiedades_;
    c->version = Propiedades_->Version();
    if (booAnotarFilas(*Propiedades_, c->filas)) {
        auto lista = std::make_shared<std::vector<ContadorTag>>();
        lista->reserve(c->filas.size());
        try {
            bool llano = true;
            for (size_t k = 0; k < c->filas.size() && llano; ++k) {
                const vb::Collection& f = *c->filas[k].first;
                ContadorTag e;
                e.campo = f.Text(QStringLiteral("CAMPO"));
                const QString contador = f.Text(QStringLiteral("CONTADOR"));
                // Counters that are not plain digits follow the regional rules.
                llano = posicionDe(e.campo) == int(k + 1) && lectura::booEnteroLlano(contador);
                if (!llano) break;
                // Plain digits can still exceed the 32-bit range. The error then leaves the kept
                // list null, and lngContador shows the box when it is asked.
                e.contador = lectura::lngEntero(contador);
                e.tag = strTexto(f, QStringLiteral("TAG"));
                lista->push_back(std::move(e));
            }
            // Handed over just when the loop reached the end, so a partly filled list does not get
            // out.
            if (llano) c->lista = std::move(lista);
        } catch (const vb::Error&) {
            // Left to the questions property by property, which show why.
        }
    }
    contadoresTags_ = std::move(c);
    return contadoresTags_->lista;
}

namespace {
// One attribute read from a row as the member asked by name reads it, or
// nothing when that reading fails (the member then shows why).
template <class T, class F>
std::optional<T> llano(F&& leer) {
    try {
        return leer();
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

// A whole-number column that lngEntero reads from its text alone.
std::optional<qint32> enteroLlano(const vb::Collection& f, const QString& columna, bool vacioCero) {
    return llano<qint32>([&]() -> std::optional<qint32> {
        const QString t = f.Text(columna);
        // vacioCero repeats the rule of lngPartida, where a blank is 0. For NUM it is false: a
        // blank gives nothing here, and lngNumero then shows the failure.
        if (vacioCero && t.trimmed().isEmpty()) return qint32(0);
        if (!lectura::booEnteroLlano(t)) return std::nullopt;
        return lectura::lngEntero(t);
    });
}
}  // namespace

// Reads the common attributes of all rows in one pass. An attribute that cannot be read plainly is
// left without a value and has to be asked by name, while the rest stay usable. The whole answer
// is null when there is no list, an entry is no row or a CAMPO cannot be read.
std::shared_ptr<const std::vector<clsDefinicionObjeto::AtributosPropiedad>>
clsDefinicionObjeto::atributosPropiedades() const {
    if (!Propiedades_) return nullptr;
    if (atributos_ && atributos_->de == Propiedades_ && atributos_->version == Propiedades_->Version() &&
        booMismasFilas(*Propiedades_, atributos_->filas))
        return atributos_->lista;
    auto a = std::make_shared<Atributos>();
    a->de = Propiedades_;
    a->version = Propiedades_->Version();
    if (booAnotarFilas(*Propiedades_, a->filas)) {
        auto lista = std::make_shared<std::vector<AtributosPropiedad>>();
        lista->reserve(a->filas.size());
        bool completa = true;
        for (size_t k = 0; k < a->filas.size() && completa; ++k) {
            const vb::Collection& f = *a->filas[k].first;
            AtributosPropiedad e;
            try {
                e.campo = f.Text(QStringLiteral("CAMPO"));
            } catch (const vb::Error&) {
                completa = false;  // the list of names leaves this row out
                break;
            }
            e.hash = vb::Collection::KeyHash(e.campo);
            // The members asked by this name read this very row only when the
            // name finds it; otherwise every attribute is asked by name.
            if (posicionDe(e.campo) == int(k + 1)) {
                const auto texto = [&](const char* columna) {
                    return llano<QString>([&] { return strTexto(f, QString::fromLatin1(columna)); });
                };
                e.tipo = texto("TIPO");
                e.tipoDato = texto("TIPO_DATO");
                e.tag = texto("TAG");
                e.numero = enteroLlano(f, QStringLiteral("NUM"), false);
                e.partida = enteroLlano(f, QStringLiteral("PARTIDA"), true);
                e.obligatorio = llano<bool>([&] { return booMarca(f, QStringLiteral("OBLIGATORIO"), QStringLiteral("S")); });
            }
            // Added even when no attribute was read, so that element k goes on matching position k
            // + 1 of the list.
            lista->push_back(std::move(e));
        }
        if (completa) a->lista = std::move(lista);
    }
    atributos_ = std::move(a);
    return atributos_->lista;
}

// Fills the instance by copying the mould when there is one, and otherwise property by property.
// Both ways must give the same properties in the same order, under their CAMPO text as key. What
// the instance held before is dropped.
bool clsDefinicionObjeto::booCrearObjeto(vb::Collection& p_Objeto) const {
    vb::Trap t(QStringLiteral("Crear Objeto"));
    if (const Molde* m = molde()) {
        p_Objeto.CopyFrom(m->objeto);
        return true;
    }
    t.step([&] { p_Objeto.Clear(); });
    if (!Propiedades_) return t.ok();
    const auto& entradas = Propiedades_->entries();
    for (size_t k = 0; k < entradas.size(); ++k) {
        // One step for each property: a failure leaves that property out and the next ones are
        // still created, but the final answer is false.
        t.step([&] {
            const vb::CollectionRef f = entradas[k].value.asCollection();
            if (!f) throw vb::Error(vb::errObjectRequired);
            const QString campo = f->Text(QStringLiteral("CAMPO"));
            // Read by position and not by name, so the type belongs to this row even if its name
            // leads to another one.
            const QString tipo = atributo(int(k + 1), *f, aTIPO, [](const vb::Collection& fila, bool&) -> vb::Variant {
                                     return strTexto(fila, QStringLiteral("TIPO"));
                                 }).asString();
            if (tipo == QLatin1String("LNG") || tipo == QLatin1String("CUR") ||
                tipo == QLatin1String("BOO") || tipo == QLatin1String("STR")) {
                // varValorDefecto traps its own failures, so the property is added even then, with
                // an empty value.
                p_Objeto.Add(varValorDefecto(campo), campo);
            } else {
                // A property of an unknown type is left out; creation goes on.
                ui::msgBox(QStringLiteral("Propiedad de tipo desconocido '") + tipo + u'\'',
                           ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Crear Objeto"));
            }
        });
    }
    return t.ok();
}

// Gives the CAMPO texts in list order, as stored and without keys. A row that cannot be read is
// skipped silently, so a place in the result need not match a position in the definition.
void clsDefinicionObjeto::ObtenerListaPropiedades(vb::Collection& p_Lista) const {
    vb::Trap t;
    t.silent([&] { p_Lista.Clear(); });
    if (!Propiedades_) return;
    // Shared by the kept list and the direct reading, so both skip and order the rows alike.
    const auto leer = [&](vb::Collection& lista) {
        lista.Reserve(Propiedades_->Count());
        for (const auto& e : Propiedades_->entries()) {
            t.silent([&] {
                const vb::CollectionRef f = e.value.asCollection();
                if (!f) throw vb::Error(vb::errObjectRequired);
                lista.Add(f->Text(QStringLiteral("CAMPO")));
            });
        }
    };
    // The list read from the rows depends on nothing else and shows no box:
    // it is read once while the rows stay as they were.
    if (!nombres_ || nombres_->de != Propiedades_ || nombres_->version != Propiedades_->Version() ||
        !booMismasFilas(*Propiedades_, nombres_->filas)) {
        auto n = std::make_shared<Nombres>();
        n->de = Propiedades_;
        n->version = Propiedades_->Version();
        if (!booAnotarFilas(*Propiedades_, n->filas)) {
            leer(p_Lista);  // an entry that is no row is skipped where it lies
            // An older kept list is dropped, as it no longer matches the rows.
            nombres_.reset();
            return;
        }
        leer(n->lista);
        nombres_ = std::move(n);
    }
    // The caller gets a copy and may change it without touching the kept names.
    p_Lista.CopyFrom(nombres_->lista);
}

}  // namespace objects
