/*
 * Describes one column and makes a property's value ready for SQL, as display text and bound value
 * together. booCargarPropiedades has to run first: it sets the names and the key hashes that the
 * look-ups rely on. valorMEM reads the value and reports a failure, valorEnObjeto is the quiet
 * look-up that answers null, and valorBAS turns the value into NULL, a number, a date or a quoted
 * text according to strTipo_.
 */
#include "clsConexionCampo.h"

#include "FCC.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

#include <typeinfo>


namespace storage {

namespace {
// Whether a trimmed text is a plain decimal number: an optional sign, digits,
// and a point followed by digits.
bool booNumeroSQL(const QString& t) {
    // Accepts 7, +3 and -12.50; refuses an empty text, "12.", ".5", "1e3" and "1,5". Only the
    // digits 0 to 9 count, not those of other scripts.
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digitos = [&] {
        const qsizetype desde = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') ++i;
        // False when no digit was passed, which is how a missing whole part or a bare point is
        // caught.
        return i > desde;
    };
    if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
    if (!digitos()) return false;
    if (i == n) return true;
    if (t[i] != u'.') return false;
    ++i;
    return digitos() && i == n;
}
}  // namespace

QString clsConexionCampo::strNombreSQL() const { return u'[' + strNombre_.trimmed().toUpper() + u']'; }

bool clsConexionCampo::booCargarPropiedades(const QString& p_strConexion, const QString& p_strTabla,
                                            const vb::Collection& p_Fila) {
    vb::Trap t(QStringLiteral("Cargar Propiedades"));
    bool ok = false;
    t.step([&] {
        strNombre_ = p_Fila.Text(1).trimmed();
        // Just a capital S marks a key; a small s, a blank or another text leaves an ordinary
        // column.
        booClave_ = p_Fila.Text(2).trimmed() == QLatin1String("S");
        strObjeto_ = p_Fila.Text(3).trimmed();
        strPropiedad_ = p_Fila.Text(4).trimmed();
        strTipo_ = p_Fila.Text(5).trimmed();
        // The hashes belong to the trimmed names above and have to be set again whenever those
        // change, or the look-ups would miss.
        hashObjeto_ = vb::Collection::KeyHash(strObjeto_);
        hashPropiedad_ = vb::Collection::KeyHash(strPropiedad_);
        if (strTipo_ != QLatin1String("TXT") && strTipo_ != QLatin1String("NUM") && strTipo_ != QLatin1String("FEC")) {
            ui::msgBox(QStringLiteral("Tipo de campo de conexión incorrecto: ") + p_strConexion + u',' + p_strTabla +
                           u',' + strNombre_ + QStringLiteral(" de tipo '") + strTipo_ + u'\'',
                       ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Carga de Campo"));
            // Leaves the step with ok still False; the members are filled by then, so the caller
            // has to drop the field, as booCargarTabla does.
            return;
        }
        ok = true;
    });
    return ok;
}

QString clsConexionCampo::strValorBAS(const vb::Collection& p_Valores,
                                      objects::clsgestorObjetos& p_GestorObjetos) const {
    return valorBAS(p_Valores, p_GestorObjetos).strTexto;
}

ValorSQL clsConexionCampo::valorBAS(const vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos) const {
    const vb::Variant valor = valorMEM(p_Valores);
    return valorBAS(valor, p_GestorObjetos.lngNumero(strObjeto_, strPropiedad_));
}

vb::Variant clsConexionCampo::valorMEM(const vb::Collection& p_Valores) const {
    vb::Variant valor;
    vb::Trap t(QStringLiteral("strValorBAS"));
    t.step([&] {
        // Found under the kept hashes; an absent key raises as Item does.
        const int io = p_Valores.IndexOfHashed(strObjeto_, hashObjeto_);
        const vb::CollectionRef ref = io > 0 ? p_Valores.Sub(io) : p_Valores.Sub(strObjeto_);
        if (!ref) throw vb::Error(vb::errObjectRequired);
        const vb::Collection& objeto = *ref;
        const int ip = objeto.IndexOfHashed(strPropiedad_, hashPropiedad_);
        valor = ip > 0 ? objeto.Item(ip) : objeto.Item(strPropiedad_);
    });
    return valor;
}

const vb::Variant* clsConexionCampo::valorEnObjeto(const vb::Collection& p_Valores, ObjetoVisto* p_Visto) const {
    const vb::Collection* encontrado = nullptr;
    // The hash is compared first because it is cheap; the name then settles it, as two names can
    // share a hash.
    if (p_Visto && p_Visto->objeto && p_Visto->hash == hashObjeto_ && p_Visto->nombre == strObjeto_) {
        encontrado = p_Visto->objeto;
    } else {
        const int io = p_Valores.IndexOfHashed(strObjeto_, hashObjeto_);
        if (io <= 0) return nullptr;
        // Nothing derives from a collection: its dynamic type tells it.
        const vb::Object* o = p_Valores.Item(io).objectPtr();
        // The exact type check is what makes the static_cast below valid.
        if (!o || typeid(*o) != typeid(vb::Collection)) return nullptr;
        encontrado = static_cast<const vb::Collection*>(o);
        if (p_Visto) *p_Visto = {hashObjeto_, strObjeto_, encontrado};
    }
    const vb::Collection& objeto = *encontrado;
    const int ip = objeto.IndexOfHashed(strPropiedad_, hashPropiedad_);
    // Points into the collection, so it holds only until that collection changes.
    return ip > 0 ? &objeto.Item(ip) : nullptr;
}

ValorSQL clsConexionCampo::valorBAS(const vb::Variant& valor, qint32 longitud) const {
    // A value that could not be read stays empty; the conversion reports it.
    const QString texto = FCC::strMEM_BAS(valor, longitud).trimmed();
    // A whole number with more digits than its property would come back cut
    // when it is read (26 as 2): it is refused instead.
    if (longitud >= 1 && valor.vt() == vb::vbLong && texto.size() > longitud)
        throw vb::Error(vb::errOverflow, QStringLiteral("El valor '") + texto + QStringLiteral("' de la columna ") +
                                             strNombreSQL() + QStringLiteral(" tiene más de ") +
                                             QString::number(longitud) + QStringLiteral(" cifras."));

    // A blank value becomes NULL for the three types, a TXT column included, so an empty text is
    // not written as ''.
    const ValorSQL nulo{QStringLiteral("NULL"), vb::Variant::null()};
    if (texto.isEmpty()) return nulo;
    if (strTipo_ == QLatin1String("NUM")) {
        vb::Currency c;
        // Two tests: the pattern keeps out exponents and stray characters, and tryParse then has
        // to fit the number into a Currency. For 12.50 the display text stays 12.50 and the amount
        // is bound.
        if (!booNumeroSQL(texto) || !vb::Currency::tryParse(texto, c, u'.'))
            throw vb::Error(vb::errTypeMismatch, QStringLiteral("El valor '") + texto + QStringLiteral("' de la columna ") +
                                                     strNombreSQL() + QStringLiteral(" no es un número."));
        return {texto, vb::Variant(c)};
    }
    if (strTipo_ == QLatin1String("FEC")) {
        const QString fecha = FCC::strFechaMEM_BAS(texto);
        if (fecha.isEmpty()) return nulo;
        return {u'\'' + fecha + u'\'', vb::Variant(fecha)};
    }
    // Quotes are doubled in the display text alone: O'Hara is shown as 'O''Hara' and bound as
    // O'Hara, since a bound value is not parsed as SQL.
    QString citado = texto;
    citado.replace(u'\'', QStringLiteral("''"));
    return {u'\'' + citado + u'\'', vb::Variant(texto)};
}

}  // namespace storage
