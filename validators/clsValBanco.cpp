/*
 * Turns the parts of an account code into fixed-width digit text as they are stored, then checks
 * them by recomputing the two check digits. normalizar works on characters throughout and leaves
 * non-numeric text as it is, so the later steps accept text of any length or content. booValidar
 * first rules out a zero entity or account, then compares strings.
 */
#include "clsValBanco.h"

#include <QRegularExpression>

#include "ValUtil.h"

namespace validators {

using detail::esDigito;

namespace {
// The ten account digits use the weights from the start; the eight digits of entity and branch
// start at index 2, as if two zeros stood in front.
constexpr int kPesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};

// Reads "[blanks][sign]digits[.digits][blanks]"; false when the text is no number.
bool leerNumero(const QString& texto, bool& negativo, QString& entero, QString& decimales) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    negativo = false;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) negativo = t.at(i++) == u'-';
    entero.clear();
    decimales.clear();
    while (i < t.size() && esDigito(t.at(i))) entero += t.at(i++);
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        while (i < t.size() && esDigito(t.at(i))) decimales += t.at(i++);
    }
    return i == t.size() && !(entero.isEmpty() && decimales.isEmpty());
}

// The leading number of a text, as the legacy Val read it: is it other than 0?
bool numeroInicialNoCero(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i).isSpace()) ++i;
    if (i < texto.size() && (texto.at(i) == u'+' || texto.at(i) == u'-')) ++i;
    bool punto = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'.' && !punto) {
            punto = true;
            continue;
        }
        // Reading stops at the first other character, so "00A5" counts as 0 although a 5 follows.
        if (!esDigito(c)) break;
        if (c != u'0') return true;
    }
    return false;
}

// Text that normalizar left unchanged can be shorter than its width, so a position past the end
// counts as 0.
int valorDigito(const QString& s, int i) {
    return i < s.size() && esDigito(s.at(i)) ? s.at(i).digitValue() : 0;
}

// The remainder is 0 to 10, so d is 1 to 11 and the last two values must be folded into one digit:
// remainder 1 gives 10, written 1; remainder 0 gives 11, written 0.
int digitoDeSuma(int suma) {
    const int d = 11 - suma % 11;
    return d == 10 ? 1 : d == 11 ? 0 : d;
}
}  // namespace

QString clsValBanco::normalizar(const QString& texto, int ancho) {
    bool negativo;
    QString entero, decimales;
    if (!leerNumero(texto, negativo, entero, decimales)) return texto;
    // Rounded half away from zero, in decimal text so that long codes stay exact.
    while (entero.size() > 1 && entero.front() == u'0') entero.remove(0, 1);
    if (entero.isEmpty()) entero = QStringLiteral("0");
    // The first decimal alone decides the rounding. The carry turns trailing nines into zeros:
    // "1299.5" becomes 1300, and "999.5" runs out of digits and gets a 1 in front.
    if (!decimales.isEmpty() && decimales.at(0) >= u'5') {
        int i = int(entero.size()) - 1;
        while (i >= 0 && entero.at(i) == u'9') entero[i--] = u'0';
        if (i < 0)
            entero.prepend(u'1');
        else
            entero[i] = QChar(entero.at(i).unicode() + 1);
    }
    if (entero.size() < ancho) entero = QString(ancho - entero.size(), u'0') + entero;
    // The sign goes on after the padding and adds to the width, so "-5" at width 4 gives "-0005";
    // a value rounded to zero loses it.
    if (negativo && entero.contains(QRegularExpression(QStringLiteral("[1-9]")))) entero.prepend(u'-');
    return entero;
}

QString clsValBanco::strCalcularDigitosControl() const {
    const QString entidadSucursal = strEntidad_ + strSucursal_;
    int suma1 = 0;
    for (int i = 0; i < 8; ++i) suma1 += valorDigito(entidadSucursal, i) * kPesos[i + 2];
    int suma2 = 0;
    for (int i = 0; i < 10; ++i) suma2 += valorDigito(strCuenta_, i) * kPesos[i];
    return QString::number(digitoDeSuma(suma1)) + QString::number(digitoDeSuma(suma2));
}

bool clsValBanco::booValidar() const {
    if (!numeroInicialNoCero(strEntidad_) || !numeroInicialNoCero(strCuenta_)) return false;
    return strDC_ == strCalcularDigitosControl();
}

}  // namespace validators
