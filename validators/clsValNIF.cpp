/*
 * Normalises an identifier, reads it as a NIF, a CIF or both in turn, and compares its last
 * character with the control character it computes. Asignar_Valor drives the work: it resets the
 * results, Analizar picks the readings, and Validar gives the verdict. Each reading marks the kind
 * letter in strMarca_ and stores the expected control characters. Validar depends on both, since
 * the kind of entity decides whether a digit or a letter is due. The public kind queries read the
 * same marks through tipo.
 */
#include "clsValNIF.h"

#include "ValUtil.h"

namespace validators {

using detail::esDigito;

namespace {
const QString kLetrasNif = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
const QString kLetrasCif = QStringLiteral("JABCDEFGHI");
// The length of the longer list in letrasClase, the entity one. A longer list needs a larger value
// here, or marcarClase would write past the end of the marks.
constexpr int kLongMarca = 17;

// The end is exclusive, and a place beyond the text counts as a non-digit.
bool todoDigitos(const QString& s, qsizetype desde, qsizetype hasta) {
    for (qsizetype i = desde; i < hasta; ++i)
        if (i >= s.size() || !esDigito(s.at(i))) return false;
    return true;
}

// Zeros that make a short identifier its full length.
QString rellenar(const QString& t, qsizetype largoDigitos, qsizetype largoConLetra) {
    // Needs a text that is not empty and no longer than either width, which Asignar_Valor checks.
    // Zeros go before the number but after a leading letter: "123456Z" becomes "00123456Z" and
    // "B1234567" becomes "B01234567".
    if (esDigito(t.front()) && esDigito(t.back())) return QString(largoDigitos - t.size(), u'0') + t;
    if (esDigito(t.front())) return QString(largoConLetra - t.size(), u'0') + t;
    return t.left(1) + QString(largoConLetra - t.size(), u'0') + t.mid(1);
}
}  // namespace

// The "0" stands for a natural person's identifier that begins with a digit. marcarClase and tipo
// both find places through this list, so they agree on the order.
QString clsValNIF::letrasClase(Clase clase) {
    return clase == PF ? QStringLiteral("0KLXYZTM") : QStringLiteral("ABCDEFGHNPQSJRUVW");
}

// Places count from 1, so a letter not in the list gives 0.
int clsValNIF::posicionClase(Clase clase, QChar letra) {
    return int(letrasClase(clase).indexOf(letra)) + 1;
}

// Both classes share the same places: an "X" at place 2 means K for a person and B for an entity.
// The last test keeps one from being taken for the other.
bool clsValNIF::tipo(Clase clase, QChar letra) const {
    const int pos = posicionClase(clase, letra);
    if (pos <= 0 || pos > strMarca_.size() || strMarca_.at(pos - 1) != u'X') return false;
    return clase == PF ? booPF() : booPJ();
}

// Wipes earlier marks first, so a failed NIF reading leaves none for the CIF reading that follows.
int clsValNIF::marcarClase(Clase clase, QChar letra) {
    strMarca_ = QString(kLongMarca, u' ');
    const int pos = posicionClase(clase, letra);
    if (pos > 0) strMarca_[pos - 1] = u'X';
    return pos;
}

void clsValNIF::reiniciarResultados() {
    booPJ_ = false;
    booPF_ = false;
    strLetraControl_.clear();
    strDigitoControl_.clear();
    strMarca_ = QString(kLongMarca, u' ');
}

// The revision is looked at during analysis; setting it later does not re-read a stored value.
bool clsValNIF::reglaPrefijo() const {
    return intRevision_ > 0 && objValidacion.strValor().startsWith(QStringLiteral("PRDA"));
}

void clsValNIF::booDesconocido(bool b) {
    if (b == booDesconocido_) return;
    booDesconocido_ = b;
    if (objValidacion.booValor_Iniciado()) {
        // The text itself has not changed, so without the flag Asignar_Valor could skip it. The
        // new setting is already stored, so it also decides about the zero filling.
        objValidacion.booValor_Cambiado(true);
        Asignar_Valor(objValidacion.strValor(), 0);
    }
}

void clsValNIF::Asignar_Valor(const QString& valor, int modo) {
    QString t = detail::trimBlancos(valor).toUpper();
    if (!booDesconocido_ && booAutoFormato_ && t.size() >= 1 && t.size() <= 8) t = rellenar(t, 8, 9);
    objValidacion.strValor(t);
    if (objValidacion.booValor_Iniciado() && objValidacion.booValor_Cambiado()) {
        reiniciarResultados();
        if (Analizar(modo)) Validar(modo);
        objValidacion.booValor_Cambiado(false);
    }
}

bool clsValNIF::Analizar(int modo) {
    if (!objValidacion.booValor_Iniciado()) return false;
    if (modo == 0) {
        if (AnalizarComoNif()) {
            objValidacion.booFormato_Correcto(true);
            booPF_ = true;
            // In this mode such a value counts as both person and entity.
            if (reglaPrefijo()) booPJ_ = true;
        } else if (AnalizarComoCif()) {
            objValidacion.booFormato_Correcto(true);
            booPJ_ = true;
        }
    } else if (modo == 1) {
        if (AnalizarComoNif()) {
            objValidacion.booFormato_Correcto(true);
            booPF_ = true;
        }
    } else if (modo == 2) {
        if (AnalizarComoCif()) {
            objValidacion.booFormato_Correcto(true);
            booPJ_ = true;
        }
    }
    // Done after the readings, so the kind flags keep what they found even when the format is
    // accepted regardless.
    if (booDesconocido_) objValidacion.booFormato_Correcto(true);
    return objValidacion.booFormato_Correcto();
}

bool clsValNIF::AnalizarComoNif() {
    const QString v = objValidacion.strValor();
    if (v.size() > 9) {
        objValidacion.intError(1);
        return false;
    }
    if (v.size() < 9) {
        objValidacion.intError(2);
        return false;
    }
    QString copia = v;
    QChar letra;
    if (v.at(0) == u'Y' || v.at(0) == u'Z') {
        letra = v.at(0);
        // The letter is replaced by a digit for the calculation only: "Y1234567" counts as
        // 11234567, whose remainder by 23 is 10, giving the letter X.
        copia = (letra == u'Y' ? QStringLiteral("1") : QStringLiteral("2")) + v.mid(1);
    } else if (reglaPrefijo()) {
        // The length has been checked, but no kind is marked and no control letter computed, so
        // Validar must apply the prefix rule itself.
        return true;
    } else {
        letra = esDigito(v.at(0)) ? QChar(u'0') : v.at(0);
    }
    // Must come before Y and Z are turned into "0" below, or they would be marked as ordinary
    // numbers.
    if (marcarClase(PF, letra) == 0) {
        objValidacion.intError(4);
        return false;
    }
    // From here Y and Z stand as the leading digit of an eight-digit number.
    if (letra == u'Y' || letra == u'Z') letra = u'0';
    const qsizetype desde = letra == u'0' ? 0 : 1;
    if (!todoDigitos(copia, desde, 8)) {
        objValidacion.intError(5);
        return false;
    }
    // 12345678 leaves 14 when divided by 23, which picks Z. After K, L, M, T or X only the seven
    // digits count.
    const qint32 numero = copia.mid(desde, 8 - desde).toInt();
    // The number 1 has no control letter, so it never validates.
    strLetraControl_ = numero == 1 ? QString() : QString(kLetrasNif.at(numero % 23));
    return true;
}

bool clsValNIF::AnalizarComoCif() {
    const QString v = objValidacion.strValor();
    if (v.size() > 9) {
        objValidacion.intError(1);
        return false;
    }
    if (v.size() < 9) {
        objValidacion.intError(2);
        return false;
    }
    if (esDigito(v.at(0))) {
        objValidacion.intError(3);
        return false;
    }
    if (marcarClase(PJ, v.at(0)) == 0) {
        objValidacion.intError(4);
        return false;
    }
    if (reglaPrefijo()) return true;
    if (!todoDigitos(v, 1, 8)) {
        objValidacion.intError(5);
        return false;
    }
    // Digits at odd places are doubled and the digits of the result added. For "B1234567" this is
    // 2+2+6+4+1+6+5 = 26, so the control is 4, or D as a letter.
    int suma = 0;
    for (int k = 1; k <= 7; ++k) {
        const int d = v.at(k).digitValue();
        if (k % 2 == 0) {
            suma += d;
        } else {
            const int doble = 2 * d;
            suma += doble / 10 + doble % 10;
        }
    }
    // A sum ending in 0 gives 0, not 10, which would lie outside the ten control letters.
    const int c = suma % 10 == 0 ? 0 : 10 - suma % 10;
    const QChar organizacion = v.at(0);
    if (organizacion != u'N' && organizacion != u'W') strDigitoControl_ = QString::number(c);
    strLetraControl_ = QString(kLetrasCif.at(c));
    return true;
}

bool clsValNIF::Validar(int modo) {
    if (!objValidacion.booValor_Iniciado() || !objValidacion.booFormato_Correcto()) return false;
    const QString ultimo = objValidacion.strValor().right(1);
    bool valido = false;
    if ((modo == 0 || modo == 1) && booPF()) {
        valido = ultimo == strLetraControl_ || reglaPrefijo();
    }
    if (!valido && (modo == 0 || modo == 2) && booPJ()) {
        // P, Q, S and R must end in the letter, N and W have no control digit, and the other kinds
        // take only the digit. So "B12345674" and "P1234567D" pass, while "B1234567D" and
        // "P12345674" do not.
        if (ultimo == strDigitoControl_ && !booPJOrganismoEstatalLocal() && !booPJInstitucionReligiosa())
            valido = true;
        else if (ultimo == strLetraControl_ &&
                 (booPJEntidadNoResidente() || booPJInstitucionReligiosa() || booPJOrganismoEstatalLocal()))
            valido = true;
        else
            valido = reglaPrefijo();
    }
    if (booDesconocido_) valido = true;
    if (valido) objValidacion.booValor_Correcto(true);
    return objValidacion.booValor_Correcto();
}

}  // namespace validators
