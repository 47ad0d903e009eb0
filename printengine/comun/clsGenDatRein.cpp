/*
 * Generates the label and coefficient boxes that accompany the origin boxes of the reinvestment
 * rows. The constructor fills a store in which each origin box's key leads to two entries, label
 * first and coefficient second. ControlDatosReinvesion takes the code from a box's lines, looks it
 * up there and lets GenerarPartida append the XML lines of each entry not yet in the page
 * register. That register lasts until ClearRegistroPagina, which the caller must run at the end of
 * each page.
 */
#include "clsGenDatRein.h"

#include "comun/clsGeneradorFtoComun.h"
#include "printfile/Internos.h"
#include "vb/Error.h"
#include "zng/ZNG_STR.h"

namespace printengine {

using internos::caja;

namespace {
// Label and coefficient of each row, in row order; row k uses the boxes
// 1814 + 6k (label), + 3 (coefficient) and + 1, + 2, + 4, + 5 (origins).
const char16_t* const kFilas[28][2] = {
    {u"Hasta 31-12-1983", u"2.372"}, {u"1984", u"2.155"}, {u"1985", u"1.989"}, {u"1986", u"1.873"},
    {u"1987", u"1.784"}, {u"1988", u"1.704"}, {u"1989", u"1.622"}, {u"1990", u"1.559"}, {u"1991", u"1.507"},
    {u"1992", u"1.462"}, {u"1993", u"1.449"}, {u"1994", u"1.421"}, {u"1995", u"1.356"}, {u"1996", u"1.308"},
    {u"1997", u"1.286"}, {u"1998", u"1.338"}, {u"1999", u"1.290"}, {u"2000", u"1.204"}, {u"2001", u"1.186"},
    {u"2002", u"1.166"}, {u"2003", u"1.149"}, {u"2004", u"1.135"}, {u"2005", u"1.115"}, {u"2006", u"1.093"},
    {u"2007", u"1.067"}, {u"2008", u"1.034"}, {u"2009", u"1.012"}, {u"2010", u"1.000"},
};
QString clave(qint32 n) { return QStringLiteral("K_") + QString::number(n); }
}  // namespace

clsGenDatRein::clsGenDatRein() { ConfigurarInfoGenerable(); }

void clsGenDatRein::ConfigurarInfoGenerable() {
    try {
        for (int k = 0; k < 28; ++k) {
            // Row 0 has label box 1814, coefficient box 1817 and origins 1815, 1816, 1818 and
            // 1819; row 27 starts at 1976 and ends at 1981. Rows take six numbers each and do not
            // overlap, so an origin belongs to one row.
            const qint32 base = 1814 + 6 * k;
            const QString origenes = QStringLiteral("%1, %2, %3, %4").arg(base + 1).arg(base + 2).arg(base + 4).arg(base + 5);
            AgregarCON(QString::fromUtf16(kFilas[k][0]), base, QStringLiteral("TXT"), QString::fromUtf16(kFilas[k][1]),
                       base + 3, QStringLiteral("PCT"), origenes);
        }
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("ConfigurarInfoGenerable"));
    }
}

void clsGenDatRein::AgregarCON(const QString& etiqueta, qint32 partidaEtiqueta, const QString& tipoEtiqueta,
                               const QString& coeficiente, qint32 partidaCoeficiente, const QString& tipoCoeficiente,
                               const QString& origenes) {
    try {
        vb::Collection partes;
        ZNG_STR::DescomponerCadena(origenes, QStringLiteral(","), partes, 0, true, false);
        for (const auto& e : partes.entries()) {
            const qint32 origen = internos::lngNumero(e.value.toStr());
            // The label goes first because its True creates the origin's list, to which the
            // coefficient is then added; this is also the order of the boxes in the output.
            AgregarCONV(origen, partidaEtiqueta, etiqueta, tipoEtiqueta, true);
            AgregarCONV(origen, partidaCoeficiente, coeficiente, tipoCoeficiente, false);
        }
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("AgregarCON"));
    }
}

void clsGenDatRein::AgregarCONV(qint32 origen, qint32 aGenerar, const QString& valor, const QString& tipo,
                                bool primera) {
    try {
        auto entrada = vb::Collection::create();
        entrada->Add(origen, QStringLiteral("PARTIDA_ORIGEN"));
        entrada->Add(aGenerar, QStringLiteral("PARTIDA_A_GENERAR"));
        entrada->Add(valor, QStringLiteral("VALOR"));
        entrada->Add(tipo, QStringLiteral("TIPO"));
        if (primera) colInfoGenerable_->Add(vb::Collection::create(), clave(origen));
        colInfoGenerable_->Sub(clave(origen))->Add(entrada);
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("AgregarCONV"));
    }
}

void clsGenDatRein::ClearRegistroPagina() { colRegistroPagina_ = vb::Collection::create(); }

// Takes the text up to the first closing bracket as the name and what stands before the next
// opening bracket as the value: a CODIGO element holding 1815 gives CODIGO and 1815. A line that
// does not begin with a tag leaves both empty, and a missing closing tag leaves the value empty.
void clsGenDatRein::SepararEtiquetaValor(const QString& linea, QString& nombre, QString& valor) {
    nombre.clear();
    valor.clear();
    QString l = ZNG_STR::Trim(linea);
    if (!l.startsWith(u'<')) return;
    l = ZNG_STR::Trim(l.mid(1));
    const qsizetype p = l.indexOf(u'>');
    if (p <= 0) return;
    nombre = ZNG_STR::Trim(l.left(p)).toUpper();
    l = ZNG_STR::Trim(l.mid(p + 1));
    const qsizetype q = l.indexOf(u'<');
    if (q > 0) valor = l.left(q);
}

void clsGenDatRein::ControlDatosReinvesion(const vb::Collection& p_colPartida, vb::Collection& p_colRegistrosExtras) {
    QString codigo;
    for (const auto& e : p_colPartida.entries()) {
        QString nombre, valor;
        SepararEtiquetaValor(e.value.toStr(), nombre, valor);
        // The loop runs to the end, so with several CODIGO lines the last one counts.
        if (nombre == QStringLiteral("CODIGO")) codigo = valor;
    }
    const QString k = clave(internos::lngNumero(codigo));
    if (!colInfoGenerable_->Contains(k)) return;
    for (const auto& e : colInfoGenerable_->Sub(k)->entries()) GenerarPartida(*e.value.asCollection(), p_colRegistrosExtras);
}

bool clsGenDatRein::booPartidaGenerada(const vb::Collection& entrada) const {
    // The test is on the box to generate, not on its origin: after 1815 has produced 1814 and
    // 1817, box 1816 on the same page adds nothing.
    return colRegistroPagina_->Contains(clave(entrada.Item(QStringLiteral("PARTIDA_A_GENERAR")).toLong()));
}

void clsGenDatRein::GenerarPartida(const vb::Collection& entrada, vb::Collection& salida) {
    try {
        if (booPartidaGenerada(entrada)) return;
        const qint32 partida = entrada.Item(QStringLiteral("PARTIDA_A_GENERAR")).toLong();
        colRegistroPagina_->Add(std::make_shared<vb::Collection>(entrada), clave(partida));
        // These indents are relative to the page lines; booComponerDocumento adds its 12 spaces to
        // them later.
        salida.Add(QStringLiteral("   <PARTIDA>"));
        salida.Add(QStringLiteral("      <CODIGO>") + QString::number(partida) + QStringLiteral("</CODIGO>"));
        if (strModelo == QStringLiteral("P58")) salida.Add(QStringLiteral("      <DESGLOSE>0</DESGLOSE>"));
        salida.Add(QStringLiteral("      <SECUENCIA>0</SECUENCIA>"));
        // The value is escaped because it becomes element text; the type is one of the two codes
        // set in ConfigurarInfoGenerable and goes in as it is.
        salida.Add(QStringLiteral("      <VALOR>") + ::ZNG_STR::strEscaparXML(entrada.Text(QStringLiteral("VALOR"))) +
                   QStringLiteral("</VALOR>"));
        salida.Add(QStringLiteral("      <TIPO>") + entrada.Text(QStringLiteral("TIPO")) + QStringLiteral("</TIPO>"));
        salida.Add(QStringLiteral("      <PX>0</PX>"));
        salida.Add(QStringLiteral("      <PY>0</PY>"));
        salida.Add(QStringLiteral("   </PARTIDA>"));
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("GenerarPartida"));
    }
}

}  // namespace printengine
