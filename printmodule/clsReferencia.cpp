/*
 * Builds a seal in strValor from the prefix, clock-based characters and random filling, with every
 * draw going through Sorteo.
 */
#include "clsReferencia.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <cmath>

namespace printmodule {

void clsReferencia::strPrefijo(const QString& p_strPrefijo) {
    if (p_strPrefijo.isEmpty()) return;
    // "ABCDEF" becomes "ABCD" and "AB" gets two blanks.
    strPrefijo_ = p_strPrefijo.left(4).leftJustified(4, u' ');
}

void clsReferencia::intLongitud(qint16 p_intLongitud) {
    // Prefix and clock characters already take 10 places, so shorter lengths are ignored.
    if (p_intLongitud > 10) intLongitud_ = p_intLongitud;
}

int clsReferencia::Sorteo(int escala) {
    const double r = Aleatorio ? Aleatorio() : QRandomGenerator::global()->generateDouble();
    // The clamp keeps a generator that returns 1.0 from yielding escala itself.
    return int(std::floor(std::clamp(r, 0.0, 0.999999999) * escala));
}

QString clsReferencia::strCaracterValor(int n) {
    if (n < 0) return QStringLiteral("0");
    const int r = Sorteo(10);
    // For 2025 an odd draw gives "B" (2025 % 22 = 1) and an even one "4".
    return r % 2 == 1 ? QString(QChar(u'A' + n % 22)) : QString(QChar(u'9' - n % 10));
}

QString clsReferencia::strCaracterAleatorio() {
    const int a = Sorteo(1000);
    const int b = Sorteo(100) % 10;
    return b <= 6 ? strCaracterValor(a) : QString(QChar(u'0' + a % 10));
}

QString clsReferencia::strValor() {
    const QDateTime ahora = QDateTime::currentDateTime();
    const QDate d = ahora.date();
    const QTime h = ahora.time();
    QString s = strPrefijo_;
    for (int n : {h.second(), h.hour(), d.day(), d.month(), h.minute(), d.year()}) s += strCaracterValor(n);
    for (int i = 11; i <= intLongitud_; ++i) s += strCaracterAleatorio();
    return s;
}

}  // namespace printmodule
