/*
 * Reads a date from text in one pass, part by part, and keeps both the digits as typed and their
 * values. strValor resets the parsed fields, runs Analizar, which calls the part readers in the
 * order of the format and then completes the century, and runs Validar only if the whole text was
 * consumed. The part readers hand the position on to each other and share the separator found.
 * Results and error codes go to objValidacion, whose format flag gates the getters of the parsed
 * parts. Changing a setting runs the same path again on the stored text.
 */
#include "clsValFecha.h"

#include "ValUtil.h"

namespace validators {

using detail::esDigito;

// An empty clock is replaced here because Asignar_Siglo_Ano calls hoy_ without testing it, and
// calling an empty std::function throws.
clsValFecha::clsValFecha(Reloj hoy, ReglaSiglo regla)
    : hoy_(hoy ? std::move(hoy) : Reloj([] { return QDate::currentDate(); })), regla_(regla) {
    Iniciar_Propiedades();
}

// Must run before each analysis, because the part readers append to the digit strings and
// counters. Separators, format and year limits are settings and are left alone.
void clsValFecha::Iniciar_Propiedades() {
    booErrorFormato_ = false;
    intNum_Digitos_Dia_ = 0;
    intDia_ = 0;
    strDia_.clear();
    intNum_Digitos_Mes_ = 0;
    intMes_ = 0;
    strMes_.clear();
    intNum_Digitos_Ano_ = 0;
    intAno_ = 0;
    strAno_.clear();
    booHay_Separador_ = false;
    strSeparador_ = QStringLiteral("0");
    intAno_con_siglo_ = 0;
    strAno_con_Siglo_.clear();
}

void clsValFecha::strValor(const QString& valor) {
    objValidacion.strValor(valor);
    if (objValidacion.booValor_Iniciado() && objValidacion.booValor_Cambiado()) {
        Iniciar_Propiedades();
        if (Analizar()) Validar();
        objValidacion.booValor_Cambiado(false);
    }
}

// The text is the same as before, so the changed flag is raised by hand; without it strValor would
// have no reason to analyse again.
void clsValFecha::reanalizar() {
    if (!booIniciado()) return;
    objValidacion.booValor_Cambiado(true);
    strValor(objValidacion.strValor());
}

void clsValFecha::strSeparadores_Validos(const QString& separadores) {
    if (separadores == strSeparadores_Validos_) return;
    strSeparadores_Validos_ = separadores;
    reanalizar();
}

void clsValFecha::Formato(tipFormatoFecha formato) {
    if (formato == Formato_) return;
    Formato_ = formato;
    reanalizar();
}

// The limits can never meet or cross, so the order of two calls matters: to go from 1500..1700 to
// 1800..1900 the upper limit must be raised first, as a lower limit of 1800 would be ignored while
// the upper is 1700.
void clsValFecha::intAno_Mayor_Valido(qint16 ano) {
    if (ano < 1500 || ano > 2500 || ano == intAno_Mayor_Valido_ || ano <= intAno_Menor_Valido_) return;
    intAno_Mayor_Valido_ = ano;
    reanalizar();
}

void clsValFecha::intAno_Menor_Valido(qint16 ano) {
    if (ano < 1500 || ano > 2500 || ano == intAno_Menor_Valido_ || ano >= intAno_Mayor_Valido_) return;
    intAno_Menor_Valido_ = ano;
    reanalizar();
}

// An empty list accepts any character. Callers test for a digit first, so a digit is never taken
// as a separator.
bool clsValFecha::separadorValido(QChar c) const {
    return strSeparadores_Validos_.isEmpty() || strSeparadores_Validos_.contains(c);
}

// Returns the position where the next part starts, or -1 after recording the error. For "1/2/24"
// it reads "1", remembers "/" and returns 2.
qsizetype clsValFecha::Analizar_Dia(qsizetype pos, bool separadorPermitido) {
    const QString v = objValidacion.strValor();
    if (!booIniciado() || pos < 0) return -1;
    for (; pos < v.size(); ++pos) {
        const QChar c = v.at(pos);
        if (esDigito(c)) {
            // A third digit is left for the next part, which is how text without separators is
            // split: "01022024" gives 01, 02 and 2024. Short parts then need their zero, since
            // "1224" reads as day 12, month 24 and no year, error 3.
            if (intNum_Digitos_Dia_ == 2) break;
            strDia_ += c;
            ++intNum_Digitos_Dia_;
        } else if (separadorValido(c) && separadorPermitido) {
            booHay_Separador_ = true;
            strSeparador_ = QString(c);
            ++pos;
            break;
        } else {
            booErrorFormato_ = true;
            break;
        }
    }
    // Catches text that ends too early and a separator with no digit before it, such as
    // "/02/2024".
    if (intNum_Digitos_Dia_ == 0) booErrorFormato_ = true;
    if (booErrorFormato_) {
        AsignarError(1);
        return -1;
    }
    intDia_ = qint16(strDia_.toInt());
    return pos;
}

// Accepts just the separator already found, so "1/2-24" fails with error 2. If the first part
// ended without one, none is allowed here either: "0102/24" fails the same way.
qsizetype clsValFecha::Analizar_Mes(qsizetype pos) {
    const QString v = objValidacion.strValor();
    if (!booIniciado() || pos < 0) return -1;
    for (; pos < v.size(); ++pos) {
        const QChar c = v.at(pos);
        if (esDigito(c)) {
            if (intNum_Digitos_Mes_ == 2) break;
            strMes_ += c;
            ++intNum_Digitos_Mes_;
        } else if (booHay_Separador_ && QString(c) == strSeparador_) {
            ++pos;
            break;
        } else {
            booErrorFormato_ = true;
            break;
        }
    }
    if (intNum_Digitos_Mes_ == 0) booErrorFormato_ = true;
    if (booErrorFormato_) {
        AsignarError(2);
        return -1;
    }
    intMes_ = qint16(strMes_.toInt());
    return pos;
}

qsizetype clsValFecha::Analizar_Ano(qsizetype pos, bool separadorPermitido) {
    const QString v = objValidacion.strValor();
    if (!booIniciado() || pos < 0) return -1;
    for (; pos < v.size(); ++pos) {
        const QChar c = v.at(pos);
        if (esDigito(c)) {
            // A fifth digit ends the year. With the year in front it begins the month; with the
            // year last it stays unread and Analizar reports error 4.
            if (intNum_Digitos_Ano_ == 4) break;
            strAno_ += c;
            ++intNum_Digitos_Ano_;
        } else if (separadorValido(c) && separadorPermitido) {
            // The year goes on after its separator: later digits still join it.
            booHay_Separador_ = true;
            strSeparador_ = QString(c);
        } else {
            booErrorFormato_ = true;
            break;
        }
    }
    if (intNum_Digitos_Ano_ == 0) booErrorFormato_ = true;
    if (booErrorFormato_) {
        AsignarError(3);
        return -1;
    }
    intAno_ = qint16(strAno_.toInt());
    return pos;
}

// Each reader runs only if the one before succeeded, so the first bad part sets the error code.
// The last part may not take a separator, so a trailing one is an error of that part.
bool clsValFecha::Analizar() {
    if (!booIniciado()) return false;
    qsizetype pos;
    if (Formato_ == tipffDDMMAAAA) {
        pos = Analizar_Dia(0, true);
        if (pos >= 0) pos = Analizar_Mes(pos);
        if (pos >= 0) pos = Analizar_Ano(pos, false);
    } else if (Formato_ == tipffaaaammdd) {
        pos = Analizar_Ano(0, true);
        if (pos >= 0) pos = Analizar_Mes(pos);
        if (pos >= 0) pos = Analizar_Dia(pos, false);
    } else {
        return false;
    }
    if (pos < 0) return false;
    if (pos >= objValidacion.strValor().size()) {
        objValidacion.booFormato_Correcto(true);
        // Has to follow the format flag, which it tests, and come before Validar, which compares
        // the year with its century.
        Asignar_Siglo_Ano();
        return true;
    }
    AsignarError(4);
    return false;
}

// Completes the number and the text side by side; the text keeps typed zeros, so "024" becomes
// 2024 in both. Three digits split at 500: 499 gives 2499 and 500 gives 1500.
void clsValFecha::Asignar_Siglo_Ano() {
    if (!booIniciado() || !objValidacion.booFormato_Correcto()) return;
    const int actual = hoy_().year();
    const int referencia = actual > 2000 ? actual : 2020;
    switch (intNum_Digitos_Ano_) {
        case 4:
            intAno_con_siglo_ = intAno_;
            strAno_con_Siglo_ = strAno_;
            break;
        case 3:
            if (intAno_ < 500) {
                intAno_con_siglo_ = qint16(intAno_ + 2000);
                strAno_con_Siglo_ = QStringLiteral("2") + strAno_;
            } else {
                intAno_con_siglo_ = qint16(intAno_ + 1000);
                strAno_con_Siglo_ = QStringLiteral("1") + strAno_;
            }
            break;
        case 2: {
            // With 2025 as the reference year, the Principal pivot is 26, so 26 means 2026 and 27
            // means 1927; under the other rule the pivot is 25 and 26 already means 1926.
            const int pivote = regla_ == ReglaSiglo::Principal ? (referencia + 1) % 2000 : referencia % 2000;
            if (intAno_ > pivote) {
                intAno_con_siglo_ = qint16(intAno_ + 1900);
                strAno_con_Siglo_ = QStringLiteral("19") + strAno_;
            } else {
                intAno_con_siglo_ = qint16(intAno_ + 2000);
                strAno_con_Siglo_ = QStringLiteral("20") + strAno_;
            }
            break;
        }
        case 1:
            intAno_con_siglo_ = qint16(intAno_ + 2000);
            strAno_con_Siglo_ = QStringLiteral("200") + strAno_;
            break;
        default:
            break;
    }
}

// A century year is leap only when its century number divides by 4: 2000 gives 20 and is leap,
// 1900 gives 19 and is not.
bool clsValFecha::booBisiesto(int ano) {
    if (ano == 0) return false;
    if (ano % 100 != 0) return ano % 4 == 0;
    return (ano / 100) % 4 == 0;
}

// The first failing test gives the code, and the order matters: the month must be known to be 1 to
// 12 before it indexes the table, where S marks a month of 31 days. 31 February is caught there as
// 14, so 15 is left for 30 February.
bool clsValFecha::Validar() {
    if (intDia_ < 1 || intDia_ > 31) {
        AsignarError(10);
    } else if (intMes_ < 1 || intMes_ > 12) {
        AsignarError(11);
    } else if (intAno_con_siglo_ > intAno_Mayor_Valido_) {
        AsignarError(12);
    } else if (intAno_con_siglo_ < intAno_Menor_Valido_) {
        AsignarError(13);
    } else if (QStringLiteral("SNSNSNSSNSNS").at(intMes_ - 1) != u'S' && intDia_ == 31) {
        AsignarError(14);
    } else if (intMes_ == 2 && intDia_ > 29) {
        AsignarError(15);
    } else if (intMes_ == 2 && intDia_ == 29 && !booBisiesto(intAno_con_siglo_)) {
        AsignarError(16);
    } else {
        objValidacion.booValor_Correcto(true);
    }
    return objValidacion.booValor_Correcto();
}

std::optional<QString> clsValFecha::separadorSalida(const std::optional<vb::Variant>& arg,
                                                    const char16_t* miembro) const {
    QString s;
    if (arg) {
        try {
            s = arg->toStr().left(1);
        } catch (const vb::Error& e) {
            clsValidacion::MostrarError(QStringLiteral("Get_") + QString::fromUtf16(miembro), e);
            // Recorded even though this is a const read; the empty optional then makes unir return
            // "" instead of a date with a wrong separator.
            objValidacion.intError(100);
            return std::nullopt;
        }
    }
    // The flag must be tested because strSeparador_ holds "0", not an empty string, when the text
    // had no separator.
    if (s.isEmpty() || s == u" ") return booHay_Separador_ ? strSeparador_ : QStringLiteral("/");
    return s;
}

// Tests the format before converting the argument, so a badly formed date never brings up an error
// box. The calendar result is not consulted: "31/02/2024" is still written out.
QString clsValFecha::unir(const std::optional<vb::Variant>& arg, const char16_t* miembro, const QString& a,
                          const QString& b, const QString& c) const {
    if (!booFmt_Correcto()) return QString();
    const std::optional<QString> s = separadorSalida(arg, miembro);
    if (!s) return QString();
    return a + *s + b + *s + c;
}

QString clsValFecha::strFechaS_ddmmaa(const std::optional<vb::Variant>& sep) const {
    return unir(sep, u"strFechaS_ddmmaa", strDia_dd(), strMes_mm(), strAno_aa());
}

QString clsValFecha::strFechaS_ddmmaaaa(const std::optional<vb::Variant>& sep) const {
    return unir(sep, u"strFechaS_ddmmaaaa", strDia_dd(), strMes_mm(), strAno_aaaa());
}

QString clsValFecha::strFechaS_aammdd(const std::optional<vb::Variant>& sep) const {
    return unir(sep, u"strFechaS_aammdd", strAno_aa(), strMes_mm(), strDia_dd());
}

QString clsValFecha::strFechaS_aaaammdd(const std::optional<vb::Variant>& sep) const {
    return unir(sep, u"strFechaS_aaaammdd", strAno_aaaa(), strMes_mm(), strDia_dd());
}

QString clsValFecha::strFecha() const {
    if (Formato_ == tipffDDMMAAAA) return strFecha_ddmmaaaa();
    if (Formato_ == tipffaaaammdd) return strFecha_aaaammdd();
    return QString();
}

QString clsValFecha::strFechaS() const {
    if (Formato_ == tipffDDMMAAAA) return strFechaS_ddmmaaaa();
    if (Formato_ == tipffaaaammdd) return strFechaS_aaaammdd();
    return QString();
}

vb::Variant clsValFecha::strFecha_aammdd() const {
    // Without this test the gated parts would join into "" and the result would hold a string
    // instead of being empty.
    if (!booFmt_Correcto()) return vb::Variant();
    return vb::Variant(strAno_aa() + strMes_mm() + strDia_dd());
}

}  // namespace validators
