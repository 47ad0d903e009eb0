#pragma once
// The run's seal: a 4-character prefix, six characters from the date and
// time (second, hour, day, month, minute, year) and random characters up to
// the length (13 by default). Letters "A" to "V" and digits.
#include <QString>
#include <functional>

namespace printmodule {

class clsReferencia {
public:
    void strPrefijo(const QString& p_strPrefijo);
    void intLongitud(qint16 p_intLongitud);
    qint16 intLongitud() const { return intLongitud_; }
    // A new seal on every read.
    QString strValor();

    // The uniform generator in [0, 1); tests replace it.
    std::function<double()> Aleatorio;

private:
    int Sorteo(int escala);
    QString strCaracterValor(int n);
    QString strCaracterAleatorio();
    QString strPrefijo_ = QStringLiteral("ZNV ");
    qint16 intLongitud_ = 13;
};

}  // namespace printmodule
