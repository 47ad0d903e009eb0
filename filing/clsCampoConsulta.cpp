/*
 * Loads one list column from its configuration row and answers for its field name, filter value
 * and formatted text. booCargar fills the members, and the other methods only read them. The
 * filter text in strValorSeleccion starts empty and is set from outside; booValorParametro and
 * strValorSQL each derive their own form of it. The language comes from the manager: titles and
 * descriptions are fixed at load time, while the table field is chosen anew at each call.
 */
#include "clsCampoConsulta.h"

#include "FCC.h"
#include "ZNG_STR.h"
#include "clsGesPresentacion.h"
#include "platform/Program.h"
#include "vb/Trap.h"

namespace filing {

namespace {

QString mayusculas(const vb::Collection& fila, const QString& campo) { return fila.Text(campo).trimmed().toUpper(); }

bool esS(const vb::Collection& fila, const QString& campo) { return mayusculas(fila, campo) == u"S"; }

}  // namespace

QString strCampoIdioma(const vb::Collection& p_Valores, const QString& p_strIdioma, const QString& p_strRaiz) {
    // The root "DES" reads "DES_CAS" for language "C" and "DES_EUS" for any other.
    return p_Valores.Text(p_strRaiz + (p_strIdioma == u"C" ? u"_CAS"_qs : u"_EUS"_qs));
}

QString clsCampoConsulta::strIdioma() const {
    // A column without a manager falls back to "C".
    return objGesPresentacion ? objGesPresentacion->strIdioma : QStringLiteral("C");
}

QString clsCampoConsulta::strCampoTabla() const {
    return strIdioma() == u"C" ? strCampoTablaCas : strCampoTablaEus;
}

bool clsCampoConsulta::booCargar(const vb::Collection& p_Valores) {
    vb::Trap trap(QStringLiteral("Cargar Valores de Campo"), platform::appTitle());
    const QString idioma = strIdioma();
    trap.step([&] { strNombre = mayusculas(p_Valores, u"CAMPO"_qs); });
    trap.step([&] { strTipo = mayusculas(p_Valores, u"TIPO"_qs); });
    trap.step([&] { lngLongitud = FCC::lngPAN_MEM(p_Valores.Text(u"LONGITUD"_qs)); });
    trap.step([&] { strAlinecion = mayusculas(p_Valores, u"ALINEACION"_qs); });
    trap.step([&] { strDescripcion = strCampoIdioma(p_Valores, idioma, u"DES"_qs); });
    trap.step([&] { booVisible = esS(p_Valores, u"VISIBLE"_qs); });
    trap.step([&] { booOrdenable = esS(p_Valores, u"ORDENABLE"_qs); });
    trap.step([&] {
        const qint32 n = FCC::lngPAN_MEM(p_Valores.Text(u"ORDEN_INICIAL"_qs));
        // Checked before narrowing, since 40000 would otherwise turn into -25536 in a qint16.
        if (n < -32768 || n > 32767) throw vb::Error(vb::errOverflow);
        intOrdenInicial = qint16(n);
    });
    // Loading a column again also drops its filter.
    strValorSeleccion.clear();
    trap.step([&] { strCampoTablaCas = mayusculas(p_Valores, u"CAMPO_TABLA_CAS"_qs); });
    trap.step([&] { strCampoTablaEus = mayusculas(p_Valores, u"CAMPO_TABLA_EUS"_qs); });
    // The order of these two lines matters: the Spanish field falls back to the column name, and
    // the Basque one to the Spanish field as just settled. With both blank, a column named IMPORTE
    // reads IMPORTE in either language.
    if (strCampoTablaCas.isEmpty()) strCampoTablaCas = strNombre;
    if (strCampoTablaEus.isEmpty()) strCampoTablaEus = strCampoTablaCas;
    trap.step([&] { strTitulo = strCampoIdioma(p_Valores, idioma, u"TIT"_qs); });
    trap.step([&] { strFormateo = mayusculas(p_Valores, u"FORMATEO"_qs); });
    // Needs booVisible, so it comes after that step; a hidden column ends up left-aligned whatever
    // its row says.
    if (!booVisible) strAlinecion = QStringLiteral("I");
    return trap.ok();
}

QString clsCampoConsulta::strValorSQL() const {
    const QString valor = strValorSeleccion.trimmed();
    if (valor.isEmpty()) return QStringLiteral("NULL");
    // Quotes inside the text are doubled so that they do not end the literal: D'A becomes 'D''A'.
    if (strTipo == u"STR") return u'\'' + QString(valor).replace(u'\'', u"''"_qs) + u'\'';
    return valor;
}

bool clsCampoConsulta::booValorParametro(vb::Variant& p_Valor) const {
    const QString valor = strValorSeleccion.trimmed();
    p_Valor = vb::Variant();
    // True with an empty variant means no filter, which callers must tell apart from False, a
    // value that could not be read.
    if (valor.isEmpty()) return true;
    if (strTipo == u"STR") {
        p_Valor = vb::Variant(valor);
        return true;
    }
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    if (!ok) {
        vb::Trap trap(QString(), platform::appTitle());
        trap.fail(vb::Error(vb::errTypeMismatch).description() + u": "_qs + strNombre + u" = "_qs + valor);
        return false;
    }
    const qint64 entero = qint64(numero);
    // Whole numbers within 32 bits are bound as integers and the rest as doubles: "12" gives the
    // integer 12, while "12.5" and "3000000000" stay doubles.
    if (double(entero) == numero && entero >= INT32_MIN && entero <= INT32_MAX)
        p_Valor = vb::Variant(qint32(entero));
    else
        p_Valor = vb::Variant(numero);
    return true;
}

qint32 clsCampoConsulta::lngColAlignment() const {
    if (strAlinecion == u"C") return 2;
    if (strAlinecion == u"D") return 1;
    return 0;
}

QString clsCampoConsulta::strValorFormateado(const QString& p_strValor) const {
    // A column without a positive width yields no text, so in the printed list it leaves only its
    // separating blank.
    if (lngLongitud <= 0) return QString();
    const qint16 alineacion = strAlinecion == u"C"   ? ZNG_STR::ALINEACION_CENTRADA
                              : strAlinecion == u"D" ? ZNG_STR::ALINEACION_DERECHA
                                                     : ZNG_STR::ALINEACION_IZQUIERDA;
    return ZNG_STR::strJustificarTexto(p_strValor, alineacion, lngLongitud);
}

}  // namespace filing
