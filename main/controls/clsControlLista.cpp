/*
 * Answers keyed reads from a column's raw definition row and sorts its type code into groups. The
 * typed readers go through booTieneValor, then booExiste, then Propiedad, so an absent key, an
 * Empty or a Null gives zero or empty text instead of an error. The bag has to be set with
 * colPropiedades first: without it Propiedad raises error 91, which the typed readers also turn
 * into their default.
 */
#include "controls/clsControlLista.h"

#include "platform/Program.h"
#include "vb/Trap.h"

namespace controls {

vb::Variant clsControlLista::Propiedad(const QString& p_varClave) const {
    if (!colPropiedades_) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    return colPropiedades_->Item(p_varClave);
}

bool clsControlLista::booExiste(const QString& p_varClave, vb::Variant* p_varValor) const {
    try {
        const vb::Variant v = Propiedad(p_varClave);
        if (p_varValor) *p_varValor = v;
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// The value is handed out even when it is Empty or Null; the result alone tells whether it can be
// used.
bool clsControlLista::booTieneValor(const QString& p_varClave, vb::Variant* p_varValor) const {
    vb::Variant v;
    if (!booExiste(p_varClave, &v)) return false;
    if (p_varValor) *p_varValor = v;
    return !v.isEmpty() && !v.isNull();
}

QString clsControlLista::strPropiedad(const QString& p_varClave) const {
    vb::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toStr() : QString();
}

qint32 clsControlLista::lngPropiedad(const QString& p_varClave) const {
    vb::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toLong() : 0;
}

qint16 clsControlLista::intPropiedad(const QString& p_varClave) const {
    vb::Variant v;
    if (!booTieneValor(p_varClave, &v)) return 0;
    const qint32 l = v.toLong();
    // Checked before narrowing, so 40000 raises an overflow error instead of wrapping to a
    // negative number.
    if (l < -32768 || l > 32767) throw vb::Error(vb::errOverflow);
    return qint16(l);
}

vb::Currency clsControlLista::curPropiedad(const QString& p_varClave) const {
    vb::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toCurrency() : vb::Currency();
}

double clsControlLista::dblPropiedad(const QString& p_varClave) const {
    vb::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toDouble() : 0.0;
}

bool clsControlLista::booTexto() const {
    return strTipoDato == u"STR" || strTipoDato == u"TXT" || strTipoDato == u"TX";
}

bool clsControlLista::booNumerico() const {
    return booNumericoEntero() || booNumericoNum() || booNumericoLng() || booNumericoCur() || booNumericoDecimal() ||
           booNumericoDoble() || booImporte();
}

// Accepts "PR" and one digit, such as "PR2"; ctrlLista::valorCelda takes that digit as the number
// of decimals. booNumerico does not include this group.
bool clsControlLista::booPorcentaje() const {
    return strTipoDato.size() == 3 && strTipoDato.startsWith(u"PR") && strTipoDato.at(2).isDigit();
}

bool clsControlLista::booEstablecerOrden(const QString& p_strCampo, const vb::CollectionRef& p_colOrden,
                                         const QString& p_strTipoOrden) {
    vb::Trap trap(QStringLiteral("Establecer Orden"), platform::appTitle());
    auto entrada = vb::Collection::create();
    trap.step([&] { entrada->Add(vb::Variant(p_strCampo), QStringLiteral("CAMPO")); });
    trap.step([&] { entrada->Add(vb::Variant(p_strTipoOrden), QStringLiteral("TIPO_ORDEN")); });
    // The entry joins the order list last, after both of its fields were attempted.
    trap.step([&] {
        if (!p_colOrden) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        p_colOrden->Add(vb::Variant(entrada));
    });
    return trap.ok();
}

}  // namespace controls
