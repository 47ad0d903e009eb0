/*
 * Checks a number made of an optional type character, seven digits and a letter by computing the
 * letter and comparing it. strValor normalises the text and, if it is new, clears the old results
 * and runs Analizar, then ValidarLetra. The latter relies on the letter and format flag that
 * Analizar leaves behind.
 */
#include "clsValNumFijo.h"

#include "FuncionesBasicas.h"
#include "ValUtil.h"

namespace validators {

using detail::esDigito;

void clsValNumFijo::reiniciarResultados() {
    strTipo_.clear();
    strLetraControl_.clear();
}

void clsValNumFijo::strValor(const QString& valor) {
    QString t = detail::trimBlancos(valor).toUpper();
    // With filling on, "12345A" becomes "0012345A".
    if (booAutoFormato_ && t.size() >= 1 && t.size() <= 7) {
        if (esDigito(t.front()) && esDigito(t.back()))
            t = QString(7 - t.size(), u'0') + t;
        else if (esDigito(t.front()))
            t = QString(8 - t.size(), u'0') + t;
        else
            t = t.left(1) + QString(8 - t.size(), u'0') + t.mid(1);
    }
    objValidacion.strValor(t);
    if (objValidacion.booValor_Iniciado() && objValidacion.booValor_Cambiado()) {
        reiniciarResultados();
        if (Analizar()) ValidarLetra();
        objValidacion.booValor_Cambiado(false);
    }
}

bool clsValNumFijo::Analizar() {
    const QString v = objValidacion.strValor();
    if (v.isEmpty()) return false;
    // Any first character that is not a digit is taken as the type, whatever it is.
    const qsizetype inicio = esDigito(v.at(0)) ? 0 : 1;
    const qsizetype resto = v.size() - inicio;
    if (resto > 8) {
        objValidacion.intError(1);
        return false;
    }
    if (resto < 8) {
        objValidacion.intError(2);
        return false;
    }
    // The last character is not tested here; a digit in its place only fails the comparison in
    // ValidarLetra.
    const QString digitos = v.mid(inicio, 7);
    for (QChar c : digitos) {
        if (!esDigito(c)) {
            objValidacion.intError(5);
            return false;
        }
    }
    const QString trabajo = QStringLiteral("1063") + digitos;
    int impares = 0, pares = 0;
    for (qsizetype i = 0; i < trabajo.size(); ++i) {
        // Places count from 1: even indexes are the odd places.
        if (i % 2 == 0)
            impares += trabajo.at(i).digitValue();
        else
            pares += trabajo.at(i).digitValue();
    }
    // Both sums need two places before they are joined. Digits 1234567 give 23 and 15, so 2315,
    // remainder 15 by 23, letter P. With all zeros the sums 7 and 3 must read 0703, not 73.
    const QString texto =
        FuncionesBasicas::strAlinearNumeroDerecha(QString::number(impares), 2, QStringLiteral("0")) +
        FuncionesBasicas::strAlinearNumeroDerecha(QString::number(pares), 2, QStringLiteral("0"));
    const int numero = texto.toInt();
    strLetraControl_ = QString(QStringLiteral("ABCDEFGHYJKLMNXPQRSTUVW").at(numero % 23));
    // Reached only when every check has passed, so a failed analysis leaves the type empty.
    strTipo_ = inicio == 0 ? QString() : v.left(1);
    objValidacion.booFormato_Correcto(true);
    return true;
}

bool clsValNumFijo::ValidarLetra() {
    if (!objValidacion.booValor_Iniciado() || !objValidacion.booFormato_Correcto()) return false;
    if (objValidacion.strValor().right(1) == strLetraControl_) objValidacion.booValor_Correcto(true);
    return objValidacion.booValor_Correcto();
}

}  // namespace validators
