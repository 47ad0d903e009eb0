// The value forms of a property (screen/print, file, box number), the MAC
// collections built from them and the box-number tables.
#include "clsDefinicionObjeto.h"

#include "FCC.h"
#include "Lecturas.h"
#include "ZNG_STR.h"
#include "vb/Trap.h"

#include <algorithm>
#include <utility>

namespace objects {

namespace {

const QString kIMPORTE = QStringLiteral("IMPORTE");
const QString kENTERO_EDIT = QStringLiteral("ENTERO_EDIT");
const QString kFECHA = QStringLiteral("FECHA");
const QString kREAL = QStringLiteral("REAL");
const QString kPORCENTAJE = QStringLiteral("PORCENTAJE");
const QString kTEXTO = QStringLiteral("TEXTO");
const QString kEPIGRAFE = QStringLiteral("EPIGRAFE");
const QString kMARCA = QStringLiteral("MARCA");
const QString kLOGICO = QStringLiteral("LOGICO");
const QString kCODIGO = QStringLiteral("CODIGO");
const QString kENTERO = QStringLiteral("ENTERO");

// A value as text without its leading and trailing spaces (tabs and line ends stay).
QString texto(const vb::Variant& v) { return ZNG_STR::Trim(v.toStr()); }

// The data types a value form knows, told apart once per value instead of
// comparing the type's text with each name in turn.
enum class ClaseTipoDato {
    Importe, EnteroEdit, Fecha, Real, Porcentaje, Texto, Epigrafe, Marca, Logico, Codigo, Entero, Otro
};

ClaseTipoDato claseTipoDato(const QString& tipo) {
    using C = ClaseTipoDato;
    static const std::pair<const QString*, C> kClases[] = {
        {&kIMPORTE, C::Importe}, {&kENTERO_EDIT, C::EnteroEdit}, {&kFECHA, C::Fecha},   {&kREAL, C::Real},
        {&kPORCENTAJE, C::Porcentaje}, {&kTEXTO, C::Texto},      {&kEPIGRAFE, C::Epigrafe}, {&kMARCA, C::Marca},
        {&kLOGICO, C::Logico},   {&kCODIGO, C::Codigo},         {&kENTERO, C::Entero}};
    const qsizetype n = tipo.size();
    for (const auto& [nombre, clase] : kClases)
        if (nombre->size() == n && std::equal(tipo.constData(), tipo.constData() + n, nombre->constData()))
            return clase;
    return ClaseTipoDato::Otro;
}

// Whether a value equals 0 as the legacy comparison "value = 0" decided:
// numbers and Booleans by value, an empty value is 0, a text only when it is
// a number (any other text cannot be compared and raises 13).
bool booEsCero(const vb::Variant& v) {
    if (v.isEmpty()) return true;
    if (v.isNull()) return false;
    if (v.vt() == vb::vbBoolean) return !v.asBoolean();
    if (v.isNumeric()) return v.toDouble() == 0.0;
    if (v.isString()) {
        vb::Currency c;
        if (vb::Currency::tryParse(v.asString().trimmed(), c, u'.')) return c.isZero();
        throw vb::Error(vb::errTypeMismatch);
    }
    throw vb::Error(vb::errTypeMismatch);
}

// The value written with a picture of n zeros: a number gets leading zeros up
// to n digits (rounded to a whole number, halves away from zero); a text that
// is no number stays as it is; n of 0 gives the plain text.
QString strFormatoCeros(const vb::Variant& v, qint32 n) {
    if (v.isEmpty()) return QString();
    vb::Currency c;
    bool numero = v.isNumeric() || v.vt() == vb::vbBoolean;
    if (numero) c = v.toCurrency();
    else if (v.isString()) numero = vb::Currency::tryParse(v.asString().trimmed(), c, u'.');
    if (!numero) return v.toStr();
    if (n <= 0) return v.isString() ? v.asString() : v.toStr();
    const qint64 entero = c.roundedHalfUp(0).wholePart();
    QString digitos = QString::number(entero < 0 ? -entero : entero);
    if (digitos.size() < n) digitos = QString(n - digitos.size(), u'0') + digitos;
    return entero < 0 ? u'-' + digitos : digitos;
}

// 10 raised to n as a currency factor; 6 when it does not fit.
vb::Currency curPorPotenciaDeDiez(vb::Currency valor, qint32 n) {
    qint64 potencia = 1;
    for (qint32 i = 0; i < (n < 0 ? -n : n); ++i) {
        if (__builtin_mul_overflow(potencia, qint64(10), &potencia)) throw vb::Error(vb::errOverflow);
    }
    return n < 0 ? valor / potencia : valor * potencia;
}

QString strFechaAnioPrimero(const QString& ddmmyyyy, const QString& separador) {
    if (ddmmyyyy.size() != 10) return QString();
    return ddmmyyyy.mid(6, 4) + separador + ddmmyyyy.mid(3, 2) + separador + ddmmyyyy.left(2);
}

// The MAC key of a counter ("K_" + counter) and its key hash. Keys of the
// usual counters are made once per thread and shared by every collection
// they are added to; others are made for the call.
struct ClaveMAC {
    QString clave;
    size_t hash = 0;
};

ClaveMAC claveMAC(qint32 contador) {
    constexpr qint32 kGuardadas = 4096;
    if (contador <= 0 || contador >= kGuardadas) {
        ClaveMAC c{QStringLiteral("K_") + QString::number(contador)};
        c.hash = vb::Collection::KeyHash(c.clave);
        return c;
    }
    thread_local std::vector<ClaveMAC> guardadas;
    if (guardadas.size() <= size_t(contador)) guardadas.resize(size_t(contador) + 1);
    ClaveMAC& c = guardadas[size_t(contador)];
    if (c.clave.isEmpty()) {
        c.clave = QStringLiteral("K_") + QString::number(contador);
        c.hash = vb::Collection::KeyHash(c.clave);
    }
    return c;
}

}  // namespace

QString clsDefinicionObjeto::strValor(Forma forma, const QString& p_strPropiedad,
                                      const vb::Collection& p_ValoresObjeto, const QString& p_strIdioma,
                                      bool p_booValorRenta, bool& p_booFallo) const {
    return strValorEn(forma, nullptr, p_strPropiedad, p_ValoresObjeto, p_strIdioma, p_booValorRenta, p_booFallo);
}

QString clsDefinicionObjeto::strValorEn(Forma forma, const Memo* m, const QString& p_strPropiedad,
                                        const vb::Collection& p_ValoresObjeto, const QString& p_strIdioma,
                                        bool p_booValorRenta, bool& p_booFallo) const {
    // A property known by its position (its name finds its own row) reads the
    // attributes kept for it without looking the name up again; anything not
    // kept, or kept as a failure, is asked by name as always.
    auto guardado = [&](Atributo a) -> const vb::Variant* {
        return m && m->celdas[a].hecha && !m->celdas[a].fallo ? &m->celdas[a].valor : nullptr;
    };
    const QString titulo = forma == Forma::PAN   ? QStringLiteral("Valor PAN")
                           : forma == Forma::FIC ? QStringLiteral("Valor FIC")
                                                 : QStringLiteral("Valor Tabla Partidas");
    vb::Trap t(titulo);
    vb::Variant valor;
    if (!t.step([&] {
            const int k = m ? p_ValoresObjeto.IndexOfHashed(p_strPropiedad, m->hash)
                            : p_ValoresObjeto.IndexOf(p_strPropiedad);  // one look-up, not two
            if (k == 0) throw lectura::errPropiedadAusente(p_strPropiedad);
            valor = p_ValoresObjeto.entries()[size_t(k - 1)].value;
        })) {
        p_booFallo = true;
        return QString();
    }

    const vb::Variant* tipoGuardado = guardado(aTIPO_DATO);
    const QString tipo = tipoGuardado ? tipoGuardado->asString() : strTipoDato(p_strPropiedad);
    const ClaseTipoDato clase = claseTipoDato(tipo);
    using C = ClaseTipoDato;
    const bool numerico = clase == C::Importe || clase == C::EnteroEdit || clase == C::Real ||
                          clase == C::Porcentaje || clase == C::Entero || clase == C::Codigo;
    QString r;
    const bool ok = t.step([&] {
        if (clase == C::Importe) {
            const vb::Currency c = valor.toCurrency();
            if (forma == Forma::PAN) r = FCC::strMEM_PAN_Currency(c, true, 2, false);
            else if (forma == Forma::FIC) r = FCC::strMEM_FIC_Currency(c, 2);
            else r = FCC::strQuitarPuntoDecimal(FCC::strMEM_FIC_Currency(c, 2));
        } else if (clase == C::EnteroEdit) {
            const vb::Currency c = valor.toCurrency();
            if (forma == Forma::PAN) r = FCC::strMEM_PAN_Currency(c, true, 0, false);
            else r = FCC::strMEM_FIC_Currency(c, 0);
        } else if (clase == C::Fecha) {
            if (forma == Forma::TablaPartidas) {
                r = p_booValorRenta ? FCC::strFechaYYYYMMDD(valor.toStr()) : QString();
            } else {
                const QString fecha = FCC::strFormatearFecha(valor.toStr());
                if (forma == Forma::FIC) r = strFechaAnioPrimero(fecha, QString());
                else if (p_strIdioma == QLatin1String("E")) r = strFechaAnioPrimero(fecha, QStringLiteral("-"));
                else r = fecha;
            }
        } else if (clase == C::Real || clase == C::Porcentaje) {
            const vb::Currency c = valor.toCurrency();
            const vb::Variant* d = guardado(aDECIMALES);
            const qint16 decimales = d ? d->asInteger() : intDecimales(p_strPropiedad);
            if (forma == Forma::PAN) r = FCC::strMEM_PAN_Currency(c, false, decimales, false);
            else if (forma == Forma::FIC) r = FCC::strMEM_FIC_Currency(c, decimales);
            else r = FCC::strMEM_FIC_Currency(curPorPotenciaDeDiez(c, decimales), 0);
        } else if (clase == C::Texto ||
                   ((clase == C::Epigrafe || clase == C::Marca) && forma != Forma::TablaPartidas)) {
            r = texto(valor);
        } else if (clase == C::Logico) {
            const bool b = valor.toBool();
            r = b ? (forma == Forma::TablaPartidas ? QStringLiteral("1") : QStringLiteral("X")) : QString();
        } else if (clase == C::Codigo) {
            const vb::Variant* n = guardado(aNUM);
            if (forma == Forma::PAN) r = strFormatoCeros(valor, n ? n->asLong() : lngNumero(p_strPropiedad));
            else if (forma == Forma::FIC) r = texto(valor);
            else r = booEsCero(valor) ? QString() : texto(valor);
        } else if (clase == C::Entero) {
            if (forma == Forma::FIC) r = texto(valor);
            else r = booEsCero(valor) ? QString() : texto(valor);
        } else {
            throw vb::Error(vb::errTypeMismatch, QStringLiteral("La propiedad '") + p_strPropiedad +
                                                     QStringLiteral("' del objeto '") + strNombre_ +
                                                     QStringLiteral("' tiene un tipo desconocido '") + tipo +
                                                     u'\'');
        }
    });
    if (!ok) {
        p_booFallo = true;
        return forma == Forma::FIC && numerico ? QStringLiteral("0") : QString();
    }
    // The file form never leaves a number empty.
    if (forma == Forma::FIC && numerico && r.isEmpty()) r = QStringLiteral("0");
    return r;
}

QString clsDefinicionObjeto::strValorPAN(const QString& p_strPropiedad, const vb::Collection& p_ValoresObjeto,
                                         const QString& p_strIdioma) const {
    bool fallo = false;
    return strValor(Forma::PAN, p_strPropiedad, p_ValoresObjeto, p_strIdioma, false, fallo);
}

QString clsDefinicionObjeto::strValorFIC(const QString& p_strPropiedad,
                                         const vb::Collection& p_ValoresObjeto) const {
    bool fallo = false;
    return strValor(Forma::FIC, p_strPropiedad, p_ValoresObjeto, QString(), false, fallo);
}

QString clsDefinicionObjeto::strValorTablaPartidas(const QString& p_strPropiedad,
                                                   const vb::Collection& p_ValoresObjeto,
                                                   bool p_booValorRenta) const {
    bool fallo = false;
    return strValor(Forma::TablaPartidas, p_strPropiedad, p_ValoresObjeto, QString(), p_booValorRenta, fallo);
}

// ---- MAC collections ------------------------------------------------------

bool clsDefinicionObjeto::booObtenerMAC(Forma forma, const vb::Collection& p_ValoresObjeto, vb::Collection& p_MAC,
                                        bool p_booAlternativo, const QString& p_strIdioma) const {
    vb::Trap t(forma == Forma::FIC ? QStringLiteral("Obtener MAC FIC") : QStringLiteral("Obtener MAC"));
    const int n = Propiedades_ ? Propiedades_->Count() : 0;
    const Atributo aContador = p_booAlternativo ? aCONTADOR_ALTERNATIVO : aCONTADOR;
    // At most one value per property: a table started here grows only once.
    if (p_MAC.isEmpty()) p_MAC.Reserve(n);
    for (int i = 1; i <= n; ++i) {
        t.step([&] {
            // A property whose name finds its own row and whose counter is
            // kept is read by its position; any other is asked by name.
            const Memo* m = memoPropio(i);
            const Celda* kept = m ? &m->celdas[aContador] : nullptr;
            QString propiedad;
            qint32 contador = 0;
            if (kept && kept->hecha && !kept->fallo) {
                propiedad = m->celdas[aCAMPO].valor.asString();
                contador = kept->valor.asLong();
            } else {
                propiedad = strPropiedad(qint16(i));
                contador = p_booAlternativo ? lngContadorAlternativo(propiedad) : lngContador(propiedad);
                // Reading them by name may have kept what the position needs.
                m = memoPropio(i);
            }
            if (contador == 0) return;
            bool fallo = false;
            // The value form takes the memo found above: nothing between
            // changes the list or the row.
            const QString valor = strValorEn(forma, m, propiedad, p_ValoresObjeto, p_strIdioma, false, fallo);
            // A value that did not convert is added as its text all the same,
            // but the call then answers False: a wrong amount must not pass.
            if (fallo) t.markFailed();
            const ClaveMAC clave = claveMAC(contador);
            p_MAC.AddHashed(valor, clave.clave, clave.hash);
        });
    }
    return t.ok();
}

bool clsDefinicionObjeto::booObtenerMAC_IMP(const vb::Collection& p_ValoresObjeto, vb::Collection& p_MAC_IMP,
                                            bool p_booUtilizarContadorAlternativo,
                                            const QString& p_strIdioma) const {
    return booObtenerMAC(Forma::PAN, p_ValoresObjeto, p_MAC_IMP, p_booUtilizarContadorAlternativo, p_strIdioma);
}

bool clsDefinicionObjeto::booObtenerMAC_FIC(const vb::Collection& p_ValoresObjeto, vb::Collection& p_MAC_FIC,
                                            bool p_booUtilizarContadorAlternativo) const {
    return booObtenerMAC(Forma::FIC, p_ValoresObjeto, p_MAC_FIC, p_booUtilizarContadorAlternativo, QString());
}

// ---- box-number tables ------------------------------------------------------

bool clsDefinicionObjeto::booObtenerTablaPartidas(const vb::Collection& p_ValoresObjeto,
                                                  vb::Collection& p_TablaPartidas, bool p_booTexto) const {
    vb::Trap t(QStringLiteral("Obtener Tabla de Partidas"));
    const int n = Propiedades_ ? Propiedades_->Count() : 0;
    for (int i = 1; i <= n; ++i) {
        t.step([&] {
            const QString propiedad = strPropiedad(qint16(i));
            const qint32 partida = lngPartida(propiedad);
            if (partida <= 0) return;
            if (!p_booTexto && strTipoMemoria(propiedad) == QLatin1String("STR")) return;
            const QString valor = strValorTablaPartidas(propiedad, p_ValoresObjeto, p_booTexto);
            if (!booAgregarItemTablaPartidas(partida, valor, p_TablaPartidas)) t.markFailed();
        });
    }
    return t.ok();
}

bool clsDefinicionObjeto::booAgregarItemTablaPartidas(qint32 p_lngPartida, const QString& p_strValor,
                                                      vb::Collection& p_colTablaPartidas) const {
    if (p_lngPartida < 1 || p_strValor.isEmpty()) return true;
    vb::Trap t(QStringLiteral("booAgregarItemTablaPartidas"));
    t.step([&] {
        const QString digitos = QString::number(p_lngPartida);
        vb::CollectionRef item = vb::Collection::create();
        item->Add(digitos, QStringLiteral("PARTIDA"));
        item->Add(p_strValor, QStringLiteral("VALOR"));
        p_colTablaPartidas.Add(vb::Variant(item), QStringLiteral("K_") + digitos);
    });
    return t.ok();
}

}  // namespace objects
