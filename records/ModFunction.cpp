/*
 * Fits listing text and numbers to fixed column widths, and steps a state text through the record
 * types of a data file, changing it only when a record is accepted.
 */
#include "ModFunction.h"

#include "Comun.h"

#include <cmath>

namespace records::ModFunction {

QString strAjustarTexto(qint16 ancho, const QString& texto, bool cortar) {
    try {
        if (texto.size() == ancho) return texto;
        if (texto.size() < ancho) return texto + strRepetir(u' ', ancho - texto.size());
        // The floor of 0 is needed because left() with a negative length returns the whole text.
        return cortar ? texto.left(std::max<qint16>(ancho, 0)) : texto;
    } catch (const vb::Error& e) {
        Caja(e.description(), std::nullopt, ui::Icon::None);
        return QString();
    }
}

QString strAjustarNumero(qint32 numero, double ancho) {
    // Halves go to the even width: 6.5 gives 6 and 7.5 gives 8.
    qint64 w = qint64(std::nearbyint(ancho));
    QString t = numero == 0 ? QString() : QString::number(numero);
    if (t.size() > w) return t.left(std::max<qint64>(w, 0));
    return strRepetir(u' ', w - t.size()) + t;
}

// INI, DEC, INI, DEC, FIR is accepted and ends in " " again. In state "I" a type other than INI
// and FIR counts as the detail record.
bool booComprobarSecuencia(const QString& tipo, QString& estado) {
    const bool ini = tipo == u"INI", fir = tipo == u"FIR";
    if (estado == u" ") {
        if (ini) {
            estado = QStringLiteral("I");
            return true;
        }
        return false;
    }
    if (estado == u"I") {
        if (ini || fir) return false;
        estado = QStringLiteral("D");
        return true;
    }
    if (estado == u"D") {
        if (ini) {
            estado = QStringLiteral("I");
            return true;
        }
        if (fir) {
            estado = QStringLiteral(" ");
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace records::ModFunction
