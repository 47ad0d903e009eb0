/*
 * Gives the list control and its dialogs their bilingual texts, number formatting, text fitting
 * and error box. The functions keep no state between calls, so they may be called in any order.
 * Texts come from one constant table, and messages go out through ui::msgBox.
 */
#include "controls/basLista.h"

#include "ZNG_STR.h"
#include "jet/Dialect.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Currency.h"
#include "vb/Trap.h"

#include <algorithm>
#include <array>

namespace controls::basLista {

namespace {

struct Texto {
    const char16_t* cas;
    const char16_t* eus;
};

// The position in this table is the text's number less one, for both languages. A pair inserted in
// the middle would shift the later texts under their callers; a pair added at the end also needs
// the array size and the ranges in strTexto raised.
constexpr std::array<Texto, 22> kTextos = {{
    {u"Núm. Registros:", u"Erregistro kop.:"},
    {u"Buscar P&rimero", u"Bilatu &Lehenengoa"},
    {u"Buscar &Siguiente", u"Bilatu &Hurrengoa"},
    {u"&Cerrar", u"&Itxi"},
    {u"Buscar", u"Bilatu"},
    {u"Buscar en", u"-n bilatu"},
    {u"Coincidir", u"Bat egin"},
    {u"&Aceptar", u"&Onartu"},
    {u"&Cancelar", u"&Utzi"},
    {u"Ordenar por ...", u"Ordenatu honela ..."},
    {u"Campos Disponibles", u"Baliagarri dauden eremuak"},
    {u"Campos por los que se ordenará la lista", u"Zerrendan hurrenkeran jartzeko erabiliko diren eremuak"},
    {u"Nombre", u"Izena"},
    {u"Ascendente", u"Behetik gora"},
    {u"Descendente", u"Goitik behera"},
    {u"Hacer coincidir todo el campo", u"Eremu guztia berdina izan behar da"},
    {u"Comienzo del campo", u"Eremuaren hasiera"},
    {u"Cualquier parte del campo", u"Eremuaren edozein zatia"},
    {u"Va a imprimir los datos. ¿Está Vd. seguro?", u"Datuak inprimatuko dituzu. Ziur al zaude?"},
    {u"Fecha", u"Data"},
    {u"Hora", u"Ordua"},
    {u"Modelo", u"Eredua"},
}};

}  // namespace

QString strValor(const vb::Variant& p_Valor) { return p_Valor.isNull() ? QString() : p_Valor.toStr(); }

QString strTexto(int p_intEntrada) {
    if (p_intEntrada >= 101 && p_intEntrada <= 122) return QString::fromUtf16(kTextos[p_intEntrada - 101].cas);
    if (p_intEntrada >= 201 && p_intEntrada <= 222) return QString::fromUtf16(kTextos[p_intEntrada - 201].eus);
    return QString();
}

// With two decimals, "-1234567.5" becomes "-1.234.567,50": the input's decimal mark is the point,
// the output's is the comma.
QString strFormatoNumero(const QString& p_strValor, int p_intDecimales) {
    const QString t = p_strValor.trimmed();
    if (t.isEmpty() || !jet::jetIsNumeric(t)) return p_strValor;
    vb::Currency c;
    // Text that Currency cannot parse but that still counts as numeric goes through a double
    // instead.
    if (!vb::Currency::tryParse(t, c, u'.')) c = vb::Currency::fromDouble(jet::jetVal(t));
    // Currency carries four decimals, so a request for more is cut to four and a negative one to
    // none.
    const int d = std::clamp(p_intDecimales, 0, 4);
    QString fijo = c.roundedHalfUp(d).toFixed(d, u',');
    QString signo;
    // The sign is set aside because grouping counts characters from the right: "-123" would
    // otherwise come out as "-.123".
    if (fijo.startsWith(u'-')) {
        signo = QStringLiteral("-");
        fijo.remove(0, 1);
    }
    const qsizetype coma = fijo.indexOf(u',');
    QString entero = coma >= 0 ? fijo.left(coma) : fijo;
    const QString decimales = coma >= 0 ? fijo.mid(coma) : QString();
    QString agrupado;
    int n = 0;
    for (qsizetype i = entero.size() - 1; i >= 0; --i) {
        agrupado.prepend(entero.at(i));
        // The test on i keeps a point from being put before the first digit, as in "123456", which
        // gives "123.456".
        if (++n % 3 == 0 && i > 0) agrupado.prepend(u'.');
    }
    return signo + agrupado + decimales;
}

QString strAjustar(const QString& p_strTexto, qint16 p_intTipo, qint16 p_intAlineacion, qint32 p_lngAncho) {
    qint16 alineacion = 0;  // no fill
    switch (p_intAlineacion) {
    case 0: alineacion = ZNG_STR::ALINEACION_IZQUIERDA; break;
    case 1: alineacion = ZNG_STR::ALINEACION_DERECHA; break;
    case 2: alineacion = ZNG_STR::ALINEACION_CENTRADA; break;
    default: break;
    }
    return ZNG_STR::strJustificar(p_strTexto, p_intTipo, alineacion, p_lngAncho < 0 ? 0 : p_lngAncho);
}

void MostrarError(const QString& p_strDescripcion, const QString& p_strDonde) {
    ui::msgBox(p_strDescripcion + QStringLiteral("\r\nen ") + p_strDonde + QStringLiteral(".\r\n"), ui::Icon::Information,
               ui::Buttons::Ok, QStringLiteral("Error"), platform::appTitle());
}

}  // namespace controls::basLista
