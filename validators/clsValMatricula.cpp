/*
 * Splits a plate text into prefix, digits and suffix in one left-to-right pass, then names its
 * format and, for some formats, its province. A changed value passes from strValor through
 * Analizar, whose three scanners hand on a position, and then to Validar, which reads the parts
 * they stored. The scanners append to shared fields, so Iniciar_Propiedades must run before each
 * analysis. The state in objValidacion decides whether an analysis is due and whether the gated
 * getters show their parts.
 */
#include "clsValMatricula.h"

#include "General.h"
#include "ValUtil.h"

namespace validators {

using detail::esDigito;

namespace {
// Plain A to Z only. With the default separator set, "m 1234AB" stops at the lower-case letter
// with code 1.
bool esLetra(QChar c) {
    return c >= u'A' && c <= u'Z';
}

// The bar that ends the first literal is needed: the two literals join directly, and without it GC
// and PO would become one entry, "GCPO".
const char16_t* const kProvincias =
    u"VI|AB|A |AL|O |AV|BA|B |BU|CC|CA|S |CS|CR|CO|CU|GI|GR|GU|SS|H |HU|IB|J |LE|L |LU|M |MA|MU|NA|OU|P |GC|"
    u"PO|LO|SA|TF|SG|SE|SO|T |TE|TO|V |VA|QD|ZA|Z |CE|ML|C ";
}  // namespace

clsValMatricula::clsValMatricula() : colProvincias_(vb::Collection::create()) {
    Iniciar_Propiedades();
    General.booDescomponerCadena(QString::fromUtf16(kProvincias), colProvincias_, QStringLiteral("|"), false,
                                 true);
}

// The scanners add to these strings and counters, so a skipped reset would mix two plates. Validar
// and ValidarProvincia also take an empty strFormato_ or strProvincia_ to mean that nothing
// matched. The "0" in strSeparador_ cannot be confused with a separator found in a plate, because
// digits are ruled out before separators are tried.
void clsValMatricula::Iniciar_Propiedades() {
    booErrorFormato_ = false;
    intNum_Car_Prefijo_ = 0;
    strPrefijo_.clear();
    booHay_Espacio_Prefijo_ = false;
    intNum_Digitos_ = 0;
    strDigitos_.clear();
    intNum_Car_Sufijo_ = 0;
    strSufijo_.clear();
    booHay_Espacio_Sufijo_ = false;
    booHay_Separador_ = false;
    strSeparador_ = QStringLiteral("0");
    strFormato_.clear();
    strProvincia_.clear();
}

void clsValMatricula::strValor(const QString& valor) {
    objValidacion.strValor(valor);
    if (objValidacion.booValor_Iniciado() && objValidacion.booValor_Cambiado()) {
        Iniciar_Propiedades();
        if (Analizar()) Validar();
        // Lowered after a failed analysis too, so a failure counts as done.
        objValidacion.booValor_Cambiado(false);
    }
}

void clsValMatricula::strSeparadores_Validos(const QString& separadores) {
    if (separadores == strSeparadores_Validos_) return;
    strSeparadores_Validos_ = separadores;
    if (objValidacion.booValor_Iniciado()) {
        // strValor analyses only what is flagged as changed, and here the text is the same, so the
        // flag is raised first.
        objValidacion.booValor_Cambiado(true);
        strValor(objValidacion.strValor());
    }
}

// Analizar_Prefijo asks this only after ruling out letters, blanks and digits, so listing one of
// those in the set has no effect.
bool clsValMatricula::esSeparadorValido(QChar c) const {
    if (strSeparadores_Validos_.isEmpty()) return !esLetra(c) && c != u' ' && !esDigito(c);
    return strSeparadores_Validos_.contains(c);
}

qsizetype clsValMatricula::Analizar_Prefijo(qsizetype pos) {
    const QString v = objValidacion.strValor();
    for (; pos < v.size(); ++pos) {
        const QChar c = v.at(pos);
        if (esLetra(c) || c == u' ') {
            // A third letter is left for Analizar_Digitos, which then finds no digit: "ABC1234"
            // ends with code 2, not 1.
            if (intNum_Car_Prefijo_ >= 2) break;
            strPrefijo_ += c;
            ++intNum_Car_Prefijo_;
            if (c == u' ') booHay_Espacio_Prefijo_ = true;
        } else if (esDigito(c)) {
            break;
        } else if (esSeparadorValido(c)) {
            booHay_Separador_ = true;
            strSeparador_ = QString(c);
            // Steps over the separator, so that the digit scan starts right after it.
            ++pos;
            break;
        } else {
            booErrorFormato_ = true;
            break;
        }
    }
    if (booHay_Separador_ && detail::trimBlancos(strPrefijo_).isEmpty()) booErrorFormato_ = true;
    if (booErrorFormato_) {
        objValidacion.intError(1);
        return -1;
    }
    return pos;
}

qsizetype clsValMatricula::Analizar_Digitos(qsizetype pos) {
    const QString v = objValidacion.strValor();
    for (; pos < v.size(); ++pos) {
        const QChar c = v.at(pos);
        if (esDigito(c)) {
            if (intNum_Digitos_ >= 6) break;
            strDigitos_ += c;
            ++intNum_Digitos_;
        } else {
            // The second separator is skipped only if it equals the one after the prefix. In
            // "1234-BCD" there was none before, so the dash stays and Analizar_Sufijo rejects it
            // with code 3.
            if (booHay_Separador_ && QString(c) == strSeparador_) ++pos;
            break;
        }
    }
    if (intNum_Digitos_ == 0) {
        booErrorFormato_ = true;
        objValidacion.intError(2);
        return -1;
    }
    return pos;
}

qsizetype clsValMatricula::Analizar_Sufijo(qsizetype pos) {
    const QString v = objValidacion.strValor();
    for (; pos < v.size(); ++pos) {
        const QChar c = v.at(pos);
        // Tested before the length limit: a fourth character that is a letter or blank is left
        // over for code 4, while any other gives code 3.
        if (!esLetra(c) && c != u' ') {
            booErrorFormato_ = true;
            break;
        }
        if (intNum_Car_Sufijo_ >= 3) break;
        strSufijo_ += c;
        ++intNum_Car_Sufijo_;
        if (c == u' ') booHay_Espacio_Sufijo_ = true;
    }
    if (booErrorFormato_) {
        objValidacion.intError(3);
        return -1;
    }
    return pos;
}

// A scanner returns the position of the next unread character, or -1 once it has set its own code.
// The format counts as right only if the whole text was used up.
bool clsValMatricula::Analizar() {
    if (!objValidacion.booValor_Iniciado()) return false;
    qsizetype pos = Analizar_Prefijo(0);
    if (pos >= 0) pos = Analizar_Digitos(pos);
    if (pos >= 0) pos = Analizar_Sufijo(pos);
    if (pos < 0) return false;
    if (pos < objValidacion.strValor().size()) {
        objValidacion.intError(4);
        return false;
    }
    objValidacion.booFormato_Correcto(true);
    return true;
}

bool clsValMatricula::ValidarProvincia() {
    if (intNum_Car_Sufijo_ != 3 && intNum_Car_Prefijo_ == 2) {
        // For "M 1234AB" the stored prefix is "M ", and the province is looked up and kept as "M".
        const QString prefijo = detail::trimBlancos(strPrefijo_);
        if (General.booExisteClave(colProvincias_, prefijo)) strProvincia_ = prefijo;
    }
    if (strProvincia_.isEmpty()) return false;
    objValidacion.booProvincia_Correcto(true);
    return objValidacion.booProvincia_Correcto();
}

bool clsValMatricula::Validar() {
    if (!objValidacion.booValor_Iniciado() || !objValidacion.booFormato_Correcto()) return false;
    // A blank counts towards the suffix length, so "1234B D" has a suffix of three but not three
    // letters, and matches no format.
    const bool tresLetras = intNum_Car_Sufijo_ == 3 && !booHay_Espacio_Sufijo_;
    const int p = intNum_Car_Prefijo_, d = intNum_Digitos_, s = intNum_Car_Sufijo_;
    bool provincial = false;
    // The order matters for five digits: suffix "R" also has length 1, so "15" must be tried
    // before "12". The counts include blanks, which is how "M " passes as a prefix of two.
    if (strPrefijo_ == u"E" && d == 4 && tresLetras)
        strFormato_ = QStringLiteral("2E");
    else if (strPrefijo_ == u"R" && d == 4 && tresLetras)
        strFormato_ = QStringLiteral("2R");
    else if (strPrefijo_ == u"C" && d == 4 && tresLetras)
        strFormato_ = QStringLiteral("2C");
    else if (p == 0 && d == 4 && tresLetras)
        strFormato_ = QStringLiteral("2N");
    else if (p == 2 && d == 4 && s == 2)
        strFormato_ = QStringLiteral("11"), provincial = true;
    else if (p == 2 && d == 5 && strSufijo_ == u"VE")
        strFormato_ = QStringLiteral("14"), provincial = true;
    else if (p == 2 && d == 5 && strSufijo_ == u"R")
        strFormato_ = QStringLiteral("15"), provincial = true;
    else if (p == 2 && d == 5 && s == 1)
        strFormato_ = QStringLiteral("12"), provincial = true;
    else if (p == 2 && d == 6 && s == 0)
        strFormato_ = QStringLiteral("13"), provincial = true;
    if (strFormato_.isEmpty()) return false;
    // strFormato_ is already set here, so "XX1234AB" reports format "11" although its province is
    // unknown and the value is not valid.
    if (provincial && !ValidarProvincia()) return false;
    objValidacion.booValor_Correcto(true);
    return objValidacion.booValor_Correcto();
}

QString clsValMatricula::strMatriculaS() const {
    if (!booFmt_Correcto()) return QString();
    const QString s = booHay_Separador_ ? strSeparador_ : QStringLiteral("-");
    QString r = strPrefijo_;
    // A separator is added only beside a part that is not blank: "1234BCD" gives "1234-BCD", and
    // "M 1234AB" gives "M -1234-AB".
    if (!detail::trimBlancos(strPrefijo_).isEmpty()) r += s;
    r += strDigitos_;
    if (!detail::trimBlancos(strSufijo_).isEmpty()) r += s;
    return r + strSufijo_;
}

}  // namespace validators
