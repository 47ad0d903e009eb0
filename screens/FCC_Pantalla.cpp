/*
 * Converts values in memory to screen text and back, and reduces text to a small set of
 * characters. strMEM_PAN chooses the conversion from the type held in the variant, varPAN_MEM from
 * a type name passed as text, and both do so inside a vb::Trap step. The character conversion goes
 * from Unicode to a code of page 1252, through the rules of codigoHost, and back to Unicode. Its
 * results are kept in tables built on first use, which later calls only read.
 */
#include "FCC_Pantalla.h"

#include "ZNG_STR.h"
#include "platform/Cp1252.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <array>
#include <cstdlib>

namespace screens {

namespace {

void sinTitulo(const QString& texto) {
    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, std::nullopt, platform::appTitle());
}

// The code of a character in code page 1252; 0x80..0xFF for what the code
// page lacks falls outside every table entry and becomes a space.
int codigoAnsi(QChar c) {
    if (c.unicode() < 128 || (c.unicode() >= 160 && c.unicode() <= 255)) return c.unicode();
    bool sinPerdida = true;
    const QByteArray b = platform::toCp1252(QString(c), &sinPerdida);
    // 0x81 matches no rule in codigoHost, so a character the code page lacks ends as a space.
    if (!sinPerdida || b.size() != 1) return 0x81;  // an undefined code of the page
    return quint8(b.at(0));
}

// The code page keeps ASCII and 160 to 255 as the same characters; only the
// codes 128 to 159 need its table.
QChar deAnsi(int codigo) {
    if ((codigo >= 0 && codigo < 128) || (codigo >= 160 && codigo <= 255)) return QChar(char16_t(codigo));
    return platform::fromCp1252(QByteArray(1, char(codigo))).at(0);
}

// The result is a code from 32 to 126, or 209. Accented letters become plain capitals whatever
// mayusculas says: é (233) gives 69, E. That option affects only a to z, while ñ (241) becomes Ñ
// (209).
int codigoHost(int c, bool asterisco, bool angulos, bool almohadilla, bool mayusculas) {
    if (c < 32) return 32;
    switch (c) {
    case 34: case 39: case 91: case 93: case 94: case 96:
    case 123: case 124: case 125: case 126: case 127:
        return 32;
    case 35: return almohadilla ? 32 : c;
    case 42: return asterisco ? 32 : c;
    case 60: return angulos ? 40 : c;
    case 62: return angulos ? 41 : c;
    default: break;
    }
    if (c >= 97 && c <= 122) return mayusculas ? c - 32 : c;
    if (c < 128) return c;
    if (c == 128 || (c >= 200 && c <= 203) || (c >= 232 && c <= 235)) return 69;
    if (c == 165 || c == 208 || c == 209 || c == 241) return 209;
    if ((c >= 192 && c <= 198) || (c >= 224 && c <= 230)) return 65;
    if ((c >= 204 && c <= 207) || (c >= 236 && c <= 239)) return 73;
    if ((c >= 210 && c <= 214) || (c >= 242 && c <= 246) || c == 240) return 79;
    if ((c >= 217 && c <= 220) || (c >= 249 && c <= 252)) return 85;
    if (c == 162 || c == 169 || c == 199 || c == 231) return 67;
    if (c == 163) return 76;
    if (c == 174) return 82;
    if (c == 215) return 88;
    if (c == 216 || c == 248) return 48;
    if (c == 221 || c == 253 || c == 255) return 89;
    if (c == 222 || c == 254) return 80;
    if (c == 223) return 66;
    if (c == 247) return 47;
    return 32;
}

}  // namespace

namespace FCC {

// Expects an optional sign followed by digits only, since every character after the sign is
// counted. The sign is set aside so that it is not counted, and i > 0 prevents a leading
// separator: -123456 gets one separator, after 123.
QString strAgruparMiles(const QString& p_strTexto) {
    QString t = p_strTexto;
    QString signo;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        signo = t.front();
        t.remove(0, 1);
    }
    QString r;
    int n = 0;
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        r.prepend(t.at(i));
        if (++n % 3 == 0 && i > 0) r.prepend(strSeparadorMiles());
    }
    return signo + r;
}

QString strLNG_PAN_Relleno(qint32 p_lngValor, qint32 p_lngLongitud, bool p_booMostrarCero, bool p_booSeparadoresMiles,
                           bool p_booCodigo, bool p_booCerosDER, bool p_booCerosIZQ) {
    const qint32 longitud = p_lngLongitud < 0 ? 0 : p_lngLongitud;
    if (p_lngValor == 0 && !p_booMostrarCero) return QString();
    QString t = QString::number(p_lngValor);
    if (p_booCodigo && longitud > 0) {
        // A code drops its sign. The value is widened to 64 bits first because the absolute value
        // of -2147483648 does not fit in 32.
        t = QString::number(std::llabs(qint64(p_lngValor)));
        if (t.size() > longitud) {
            // A code that is too long keeps its first digits: 12345 with length 3 gives 123.
            t = t.left(longitud);
        } else if (!t.isEmpty()) {
            // With length 5, 42 becomes 00042 by left fill or 42000 by right fill. If both are
            // asked for, the left fill uses up the length and the right one does nothing.
            if (p_booCerosIZQ && t.size() < longitud) t.prepend(QString(longitud - t.size(), u'0'));
            if (p_booCerosDER && t.size() < longitud) t.append(QString(longitud - t.size(), u'0'));
        }
    }
    if (p_booSeparadoresMiles) t = strAgruparMiles(t);
    return t;
}

QString strMEM_PAN(const vb::Variant& p_Valor, qint32 p_lngLongitud, qint32 p_lngDecimales, bool p_booMostrarCero,
                   bool p_booCodigo, bool p_booSeparadoresMiles, const QString& p_strFormatoGenerico,
                   bool p_booCerosIZQ, bool p_booCerosDER) {
    vb::Trap trap(QStringLiteral("MEM->PAN"), platform::appTitle());
    QString texto;
    trap.step([&] {
        switch (p_Valor.vt()) {
        case vb::vbLong:
            // The callee takes p_booCerosDER before p_booCerosIZQ, the reverse of this function's
            // own order. Both are bool, so the compiler would not notice a swap.
            texto = strLNG_PAN_Relleno(p_Valor.asLong(), p_lngLongitud, p_booMostrarCero, p_booSeparadoresMiles,
                                       p_booCodigo, p_booCerosDER, p_booCerosIZQ);
            break;
        case vb::vbCurrency:
            texto = strMEM_PAN_Currency(p_Valor.asCurrency(), p_booSeparadoresMiles, qint16(p_lngDecimales),
                                        p_booMostrarCero);
            break;
        case vb::vbString:
            texto = strMEM_PAN_String(p_Valor.asString(), p_lngLongitud, p_strFormatoGenerico, p_booCodigo,
                                      p_booCerosDER, p_booCerosIZQ);
            break;
        case vb::vbBoolean: texto = strMEM_PAN_Boolean(p_Valor.asBoolean()); break;
        default: sinTitulo(QStringLiteral("Variable de tipo no tratable '%1'").arg(p_Valor.vt()));
        }
    });
    return texto;
}

QString strPuntoAComa(const QString& p_strTexto) {
    // Only a single point in a text without commas is taken as decimal: 12.5 becomes 12,5, while
    // 1.234.567 and 1.234,5 stay as they are. A lone thousands point is changed as well, so 1.234
    // becomes 1,234.
    if (p_strTexto.contains(u',')) return p_strTexto;
    const qsizetype primero = p_strTexto.indexOf(u'.');
    if (primero < 0 || primero != p_strTexto.lastIndexOf(u'.')) return p_strTexto;
    QString t = p_strTexto;
    t[primero] = u',';
    return t;
}

QString strPAN_MEM_String(const QString& p_strTexto, qint32 p_lngLongitud, const QString& p_strFormatoGenerico) {
    const QString t = ZNG_STR::Trim(p_strTexto);
    // Without a positive length the trimmed text is returned at once, so the FECHA and HORA
    // formats are not applied either.
    if (p_lngLongitud <= 0) return t;
    const QString generico = ZNG_STR::Trim(p_strFormatoGenerico).toUpper();
    if (generico == u"FECHA") return strFormatearFecha(t);
    if (generico == u"HORA") return strFormatearHora(t);
    // Trimmed again because the cut can leave a space at the end: "AB CD" with length 3 gives
    // "AB".
    if (t.size() > p_lngLongitud) return ZNG_STR::Trim(t.left(p_lngLongitud));
    return t;
}

QString strPAN_MEM_Boolean(const QString& p_strTexto) {
    return ZNG_STR::Trim(p_strTexto).toUpper() == u"S" ? QStringLiteral("True") : QStringLiteral("False");
}

vb::Variant varPAN_MEM(QString& p_strTexto, const QString& p_strTipoMemoria, qint32 p_lngLongitud,
                       qint32 p_lngDecimales, const QString& p_strFormatoGenerico, bool p_booPuntoComa,
                       bool p_booSigno) {
    vb::Trap trap(QStringLiteral("PAN->MEM"), platform::appTitle());
    // Changes the caller's own string, which comes back trimmed even if the conversion fails.
    p_strTexto = ZNG_STR::Trim(p_strTexto);
    const QString tipo = ZNG_STR::Trim(p_strTipoMemoria).toUpper();
    vb::Variant valor;
    trap.step([&] {
        if (tipo == u"CUR") {
            const QString t = p_booPuntoComa ? strPuntoAComa(p_strTexto) : p_strTexto;
            vb::Currency c = curPAN_MEM(t, p_lngDecimales);
            // Where no sign is allowed a negative amount becomes zero, not its positive
            // counterpart; LNG does the same.
            if (!p_booSigno && c.isNegative()) c = vb::Currency();
            valor = c;
        } else if (tipo == u"LNG") {
            qint32 n = lngPAN_MEM(p_strTexto);
            if (!p_booSigno && n < 0) n = 0;
            valor = n;
        } else if (tipo == u"STR") {
            valor = strPAN_MEM_String(p_strTexto, p_lngLongitud, p_strFormatoGenerico);
        } else if (tipo == u"BOO") {
            valor = strPAN_MEM_Boolean(p_strTexto) == u"True";
        } else {
            sinTitulo(QStringLiteral("Variable de tipo no tratable '") + p_strTipoMemoria + u'\'');
            valor = p_strTexto;
        }
    });
    return valor;
}

}  // namespace FCC

namespace FuncionesBasicas {

bool booConvertir_Cadena_HOST(QString& p_strTexto, bool p_booAsterisco, bool p_booAngulos, bool p_booAlmohadilla,
                              bool p_booMayusculas) {
    // Each character converts on its own: the first 256 through a table made
    // once for each set of options, the others one by one.
    using Tabla = std::array<char16_t, 256>;
    // Each of the 16 tables stands for one combination of the four options. The bits of k must
    // keep the same meaning as in the index computed below: asterisk 1, angles 2, hash 4, capitals
    // 8. booConvertir_Cadena_HOST_Pantalla, for example, uses table 5.
    static const std::array<Tabla, 16> tablas = [] {
        std::array<Tabla, 16> t{};
        for (int k = 0; k < 16; ++k)
            for (int c = 0; c < 256; ++c)
                t[size_t(k)][size_t(c)] =
                    deAnsi(codigoHost(codigoAnsi(QChar(char16_t(c))), k & 1, k & 2, k & 4, k & 8)).unicode();
        return t;
    }();
    const Tabla& tabla = tablas[size_t((p_booAsterisco ? 1 : 0) | (p_booAngulos ? 2 : 0) |
                                       (p_booAlmohadilla ? 4 : 0) | (p_booMayusculas ? 8 : 0))];
    const qsizetype largo = p_strTexto.size();
    const QChar* origen = p_strTexto.constData();
    QChar* destino = nullptr;  // the text is written only where a character changes
    for (qsizetype i = 0; i < largo; ++i) {
        const QChar antes = origen[i];
        const QChar ahora = antes.unicode() < 256
                                ? QChar(tabla[antes.unicode()])
                                : deAnsi(codigoHost(codigoAnsi(antes), p_booAsterisco, p_booAngulos,
                                                    p_booAlmohadilla, p_booMayusculas));
        if (ahora == antes) continue;
        if (!destino) {
            // data() detaches a shared QString and may move its characters, so origen has to
            // follow to the new buffer. Text that needs no change is never copied.
            destino = p_strTexto.data();
            origen = destino;
        }
        destino[i] = ahora;
    }
    // Each character is replaced by exactly one other, so the length stays the same.
    return p_strTexto.size() == largo;
}

bool booConvertir_Cadena_HOST_Pantalla(QString& p_strTexto) {
    return booConvertir_Cadena_HOST(p_strTexto, true, false, true, false);
}

}  // namespace FuncionesBasicas
}  // namespace screens
