/*
 * Turns values into the fixed-width text of a tabular report and builds the nested collections
 * that describe its columns and header lines. Number texts are split into sign, whole part and
 * decimals by one shared helper, which feeds both the double a cell prints and the Currency a
 * total adds, so the two read the same text alike. Formatting and justification are separate
 * steps: the first may return an empty text, which the second then pads to the column's width.
 */
#include "FInformes.h"

#include <QDate>
#include <cmath>

#include "FCC.h"
#include "ZNG_STR.h"
#include "vb/Trap.h"

namespace attached::FInformes {

namespace {

// A text in the system's number form ("1.234,56": "." between thousands,
// "," before the decimals), split as the screens split their amounts; a
// text without digits reads 0.
struct Partes {
    QString signo, entero, decimales;
};
Partes partes(const vb::Variant& v) {
    Partes p;
    FCC::SepararNumeroEnPartes(v.isNull() ? QString() : v.toStr(), FCC::strSeparadorDecimal(), p.signo, p.entero,
                               p.decimales, 0);
    return p;
}

// A value as a number for its cell: a number as it is, a text by its parts,
// every decimal kept (a five-decimal column shows five).
double dblNumero(const vb::Variant& v) {
    if (v.isNumeric()) return v.toDouble();
    const Partes p = partes(v);
    return (p.signo + p.entero + u'.' + p.decimales).toDouble();
}

// "###,###,###,##0" followed by the decimals, with the system's separators.
QString strNumero(double valor, int decimales) {
    const QString t = QString::number(std::fabs(valor), 'f', decimales);
    const QString entero = t.section(u'.', 0, 0);
    QString r;
    // A separator goes before a digit when the digits left, itself included, are a multiple of
    // three: "1234567" gets one at i = 4 (three left) and at i = 1 (six left).
    for (int i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0) r += FCC::strSeparadorMiles();
        r += entero.at(i);
    }
    if (decimales > 0) r += FCC::strSeparadorDecimal() + t.section(u'.', 1, 1);
    // The zeros plus the decimal point, if there is one, make up the whole text: "0.00" has 3 + 1
    // = 4 characters, so -0.004 at two decimals prints without its sign.
    const bool cero = t.count(u'0') + (decimales > 0 ? 1 : 0) == t.size();  // no "-0,00"
    return (valor < 0 && !cero ? QStringLiteral("-") : QString()) + r;
}

QDate fecha(const vb::Variant& v) {
    if (v.vt() == vb::vbDate) return v.asDate().date();
    const QString t = v.toStr().trimmed();
    for (const char* f : {"dd/MM/yyyy", "dd-MM-yyyy", "yyyy-MM-dd", "yyyyMMdd", "d/M/yyyy"}) {
        // Cutting the text to the pattern's length drops a time after the date: "05/03/2024 10:30"
        // is matched as "05/03/2024".
        const QDate d = QDate::fromString(t.left(QString::fromLatin1(f).size()), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

}  // namespace

vb::Currency curValor(const vb::Variant& p_Valor) {
    if (p_Valor.isNumeric()) return p_Valor.toCurrency();
    const Partes p = partes(p_Valor);
    return vb::Currency::parse(p.signo + p.entero + u'.' + p.decimales);
}

QString strJustificar(const QString& p_strTexto, qint32 p_lngAlin, qint32 p_intAncho) {
    QString t = p_strTexto;
    while (t.endsWith(u' ')) t.chop(1);
    // The cut can end in blanks, which are trimmed and not refilled: "ab cd" at width 3 comes back
    // as "ab".
    if (t.size() > p_intAncho) return ZNG_STR::Trim(t.left(std::max(p_intAncho, 0)));
    const int falta = p_intAncho - int(t.size());
    switch (p_lngAlin) {
        case ALIN_DERECHA:
            return QString(falta, u' ') + t;
        case ALIN_IZQUIERDA:
            return t + QString(falta, u' ');
        case ALIN_CENTRADA:
            // An odd blank goes to the right: "abc" in a width of 6 gets one before and two after.
            return QString(falta / 2, u' ') + t + QString(falta - falta / 2, u' ');
        default:
            return t;
    }
}

QString strFormatear(qint32 p_lngTipo, const vb::Variant& p_Valor) {
    // A value left empty in the database reads Null: it prints as an empty one.
    if (p_Valor.isNull()) return strFormatear(p_lngTipo, vb::Variant(QString()));
    const double n = p_lngTipo >= 32 && p_lngTipo <= 38 && p_lngTipo != 32 ? dblNumero(p_Valor) : 0;
    switch (p_lngTipo) {
        case 32: {
            if (dblNumero(p_Valor) <= 0 && p_Valor.vt() != vb::vbDate) return QString();
            const QDate d = fecha(p_Valor);
            return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        }
        case 33: {
            // 0.5 rounds to 0 and prints blank, while 1.5 and 2.5 both print "2".
            const double entero = std::nearbyint(n);  // whole number, halves to even
            return entero <= 0 ? QString() : strNumero(entero, 0);
        }
        case 34:
            // The only number form that prints negatives. Zero is tested before rounding, so 0.004
            // prints "0,00" and not a blank.
            return n == 0 ? QString() : strNumero(n, 2);
        case 35:
            return n <= 0 ? QString() : strNumero(n, 1);
        case 36:
            return n <= 0 ? QString() : strNumero(n, 3);
        case 37:
            return n <= 0 ? QString() : strNumero(n, 4);
        case 38:
            return n <= 0 ? QString() : strNumero(n, 5);
        default:
            return p_Valor.toStr();
    }
}

void AgregarColumna(vb::Collection& p_colColumnas, const QString& p_strTitulo, qint16 p_intAncho,
                    qint32 p_lngAlin, qint32 p_lngTipo, qint32 p_lngAlinTit, bool p_booTotal) {
    auto c = vb::Collection::create();
    c->Add(vb::Variant(p_strTitulo), QStringLiteral("TITULO"));
    c->Add(vb::Variant(p_intAncho), QStringLiteral("ANCHO"));
    c->Add(vb::Variant(p_lngAlin), QStringLiteral("ALIN"));
    c->Add(vb::Variant(p_lngTipo), QStringLiteral("TIPO"));
    c->Add(vb::Variant(p_lngAlinTit == 0 ? p_lngAlin : p_lngAlinTit), QStringLiteral("ALINTIT"));
    c->Add(vb::Variant(p_booTotal), QStringLiteral("TOTCOL"));
    c->Add(vb::Variant(qint32(0)), QStringLiteral("TOT"));
    p_colColumnas.Add(vb::Variant(c));
}

void AgregarLineaCabecera(vb::Collection& p_colCabecera) {
    p_colCabecera.Add(vb::Variant(vb::Collection::create()));
}

void AgregarItemCabecera(vb::Collection& p_colCabecera, const QString& p_strValor, qint16 p_intTama) {
    auto item = vb::Collection::create();
    item->Add(vb::Variant(p_strValor), QStringLiteral("VAL"));
    item->Add(vb::Variant(p_intTama), QStringLiteral("TAM"));
    // The index of the last line is Count() itself, as positions start at 1; AgregarLineaCabecera
    // must have run first.
    p_colCabecera.Sub(p_colCabecera.Count())->Add(vb::Variant(item));
}

}  // namespace attached::FInformes
