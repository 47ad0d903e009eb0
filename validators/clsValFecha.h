#pragma once
// A date typed as text, day-month-year or year-month-day, with or without
// separators and with one to four year digits. Short years take their century
// from a reference year (the current year, given by an injectable clock), the
// date is checked against a year range and the calendar, and it is offered in
// fixed text forms.
//
// Codes in intError: 1 day part, 2 month part, 3 year part (no digit, or a
// character that may not stand there), 4 characters left over; 10 day not in
// 1..31, 11 month not in 1..12, 12 year above the highest valid, 13 below the
// lowest, 14 day 31 in a shorter month, 15 February above 29, 16 29 February
// out of a leap year.
#include <QDate>
#include <functional>
#include <optional>

#include "clsValidacion.h"
#include "vb/Variant.h"

namespace validators {

enum tipFormatoFecha : qint32 { tipffDDMMAAAA = 0, tipffaaaammdd = 1 };

class clsValFecha {
public:
    // Where two-digit years fall. The main build puts years up to (reference
    // year + 1) mod 2000 in the 2000s; the filing manager's build up to the
    // reference year mod 2000 only.
    enum class ReglaSiglo { Principal, GestorPresentacion };
    // "Today"; the default reads the system clock.
    using Reloj = std::function<QDate()>;

    explicit clsValFecha(Reloj hoy = {}, ReglaSiglo regla = ReglaSiglo::Principal);

    qint16 intDia() const { return gated(intDia_); }
    // Output forms: "" while the format is wrong. The separator is the first
    // character of the argument; missing, empty or blank: the separator found,
    // else "/".
    QString strFechaS_ddmmaa(const std::optional<vb::Variant>& p_strSeparador = std::nullopt) const;
    QString strFechaS_ddmmaaaa(const std::optional<vb::Variant>& p_strSeparador = std::nullopt) const;
    QString strFechaS_aammdd(const std::optional<vb::Variant>& p_strSeparador = std::nullopt) const;
    QString strFechaS_aaaammdd(const std::optional<vb::Variant>& p_strSeparador = std::nullopt) const;
    QString strFecha_ddmmaa() const { return strDia_dd() + strMes_mm() + strAno_aa(); }
    QString strFecha_ddmmaaaa() const { return strDia_dd() + strMes_mm() + strAno_aaaa(); }
    QString strFecha() const;
    QString strFechaS() const;
    // An empty value (not "") while the format is wrong.
    vb::Variant strFecha_aammdd() const;
    QString strFecha_aaaammdd() const { return strAno_aaaa() + strMes_mm() + strDia_dd(); }
    qint16 intNum_Digitos_Dia() const { return gated(intNum_Digitos_Dia_); }
    qint16 intNum_Digitos_Mes() const { return gated(intNum_Digitos_Mes_); }
    qint16 intNum_Digitos_Ano() const { return gated(intNum_Digitos_Ano_); }
    qint16 intMes() const { return gated(intMes_); }
    qint16 intAno() const { return gated(intAno_); }
    qint16 intAno_con_siglo() const { return gated(intAno_con_siglo_); }

    // Settings; a stored change analyses a given value again.
    void strSeparadores_Validos(const QString& separadores);
    void Formato(tipFormatoFecha formato);
    QString strSeparadores_Validos() const { return strSeparadores_Validos_; }
    tipFormatoFecha Formato() const { return Formato_; }
    qint16 intAno_Menor_Valido() const { return intAno_Menor_Valido_; }
    qint16 intAno_Mayor_Valido() const { return intAno_Mayor_Valido_; }
    // Ignored unless within 1500..2500, different, and above / below the other limit.
    void intAno_Mayor_Valido(qint16 ano);
    void intAno_Menor_Valido(qint16 ano);

    QString strDia() const { return gated(strDia_); }
    bool booFmt_Correcto() const { return objValidacion.booFormato_Correcto(); }
    bool booVal_Correcto() const { return objValidacion.booValor_Correcto(); }
    bool booHay_Separador() const { return gated(booHay_Separador_); }
    QString strMes() const { return gated(strMes_); }
    QString strSeparador() const { return gated(strSeparador_); }
    QString strAno() const { return gated(strAno_); }
    QString strMes_mm() const { return gated(dosCifras(strMes_)); }
    QString strDia_dd() const { return gated(dosCifras(strDia_)); }
    QString strAno_aaaa() const { return strAno_con_Siglo(); }
    QString strAno_aa() const { return strAno_con_Siglo().right(2); }
    QString strAno_con_Siglo() const { return gated(strAno_con_Siglo_); }
    // Takes a new date text, untrimmed; analysed when new.
    void strValor(const QString& valor);
    QString strValor() const { return objValidacion.strValor(); }
    qint16 intError() const { return objValidacion.intError(); }

private:
    template <class T>
    T gated(const T& campo) const {
        return booFmt_Correcto() ? campo : T{};
    }
    static QString dosCifras(const QString& s) { return s.size() == 1 ? QStringLiteral("0") + s : s; }
    // The separator of the output forms; nullopt after a failure shown in a box.
    std::optional<QString> separadorSalida(const std::optional<vb::Variant>& arg,
                                           const char16_t* miembro) const;
    QString unir(const std::optional<vb::Variant>& arg, const char16_t* miembro, const QString& a,
                 const QString& b, const QString& c) const;
    static bool booBisiesto(int ano);
    bool booIniciado() const { return objValidacion.booValor_Iniciado(); }
    void AsignarError(qint16 codigo) { objValidacion.intError(codigo); }
    void Asignar_Siglo_Ano();
    bool Validar();
    void Iniciar_Propiedades();
    bool Analizar();
    qsizetype Analizar_Ano(qsizetype pos, bool separadorPermitido);
    qsizetype Analizar_Mes(qsizetype pos);
    qsizetype Analizar_Dia(qsizetype pos, bool separadorPermitido);
    bool separadorValido(QChar c) const;
    void reanalizar();

    Reloj hoy_;
    ReglaSiglo regla_;
    // Mutable: a read that fails records 100 as the legacy reads did.
    mutable clsValidacion objValidacion;
    QString strSeparadores_Validos_ = QStringLiteral("/-.");
    qint16 intAno_Menor_Valido_ = 1500;
    qint16 intAno_Mayor_Valido_ = 2500;
    tipFormatoFecha Formato_ = tipffDDMMAAAA;

    bool booErrorFormato_ = false;
    qint16 intNum_Digitos_Dia_ = 0;
    qint16 intDia_ = 0;
    QString strDia_;
    qint16 intNum_Digitos_Mes_ = 0;
    qint16 intMes_ = 0;
    QString strMes_;
    qint16 intNum_Digitos_Ano_ = 0;
    qint16 intAno_ = 0;
    QString strAno_;
    bool booHay_Separador_ = false;
    QString strSeparador_;
    qint16 intAno_con_siglo_ = 0;
    QString strAno_con_Siglo_;
};

}  // namespace validators
