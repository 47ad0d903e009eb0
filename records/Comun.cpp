/*
 * Stateless helpers that trim text, read numbers from it, round them into integers and unwrap
 * Variants, raising vb::Error where no value fits. The numeric test and the upper-casing both trim
 * through Recortar first. dblVal strips white space itself and never reports bad text, so refusing
 * such text takes booEsNumeroRegional beforehand.
 */
#include "Comun.h"

#include <cmath>
#include <utility>

namespace records {

QString strNombreComponente() { return QStringLiteral("KZM11_GFIC"); }

void Caja(const QString& texto, std::optional<QString> titulo, ui::Icon icono, ui::Buttons botones) {
    ui::msgBox(texto, icono, botones, std::move(titulo), strNombreComponente());
}

QString Recortar(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ') ++a;
    while (b > a && s[b - 1] == u' ') --b;
    // With nothing to trim, the returned QString shares its data with the argument, so no
    // characters are copied.
    if (a == 0 && b == s.size()) return s;
    return s.mid(a, b - a);
}

QString RecortarMayus(const QString& s) {
    QString t = Recortar(s);
    // A text of ASCII characters with no small letter is its own upper case.
    for (QChar c : QStringView(t))
        if (c.unicode() >= 0x80 || (c >= u'a' && c <= u'z')) return std::move(t).toUpper();
    return t;
}

static bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

bool booEsNumeroRegional(const QString& s) {
    QString t = Recortar(s);
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    bool digito = false, punto = false;
    for (; i < t.size(); ++i) {
        if (esDigito(t[i])) {
            digito = true;
        } else if (t[i] == u'.' && !punto) {
            punto = true;
        } else {
            return false;
        }
    }
    // A digit is required, so "+" and "." fail while "5." and "-.5" pass.
    return digito;
}

// Reading stops at the first character that doesn't fit: "-1 2.5x" becomes "-12.5x" and gives
// -12.5.
double dblVal(const QString& s) {
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') t += c;
    qsizetype i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        neg = t[i] == u'-';
        ++i;
    }
    double v = 0;
    for (; i < t.size() && esDigito(t[i]); ++i) v = v * 10 + (t[i].unicode() - u'0');
    if (i < t.size() && t[i] == u'.') {
        double f = 0.1;
        for (++i; i < t.size() && esDigito(t[i]); ++i, f /= 10) v += (t[i].unicode() - u'0') * f;
    }
    return neg ? -v : v;
}

qint16 intRedondear(double d) {
    double r = std::nearbyint(d);
    // The range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and raises the error. NaN would pass both comparisons, hence isfinite.
    if (!std::isfinite(r) || r > 32767.0 || r < -32768.0) throw vb::Error(vb::errOverflow);
    return qint16(r);
}

qint32 lngRedondear(double d) {
    double r = std::nearbyint(d);
    if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0) throw vb::Error(vb::errOverflow);
    return qint32(r);
}

QString strTexto(const vb::Variant& v) {
    if (v.isString()) return v.asString();
    // Objects are refused here, before toStr is reached.
    if (v.isObject()) throw vb::Error(vb::errTypeMismatch);
    return v.toStr();
}

vb::CollectionRef colDe(const vb::Variant& v) {
    vb::CollectionRef c = v.asCollection();
    if (!c) throw vb::Error(vb::errObjectRequired);
    return c;
}

void Vaciar(vb::Collection& c) { c.Clear(); }

QString strRechazoNumericoSinSigno(const QString& valor, const QString& campo) {
    return QStringLiteral("Valor incorrecto '") + valor + QStringLiteral("' para el campo numérico sin signo '") + campo +
           u'\'';
}

QString strLineaGuiones() { return QString(100, u'-'); }

}  // namespace records
