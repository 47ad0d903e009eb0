/*
 * Turns one page stage, or one field of a page, into text lines of the XML document. The main
 * routine first screens the raw values, then converts the value by its box type, lets the
 * generator of p_objFicXML renumber the box and builds a complete block. That block goes either to
 * the caller's p_colItems or, for marked fields of a grouped list, to the list data, leaving a
 * bookmark in p_colItems. Missing properties raise vb::Error, which the public routines turn into
 * a false answer.
 */
#include "B_FUN_IMAGEN_XML.h"

#include "comun/clsFicFC_XML.h"
#include "printfile/IProcesadorImpresion.h"
#include "printfile/Internos.h"
#include "vb/Error.h"
#include "zng/ZNG_STR.h"

namespace printengine::B_FUN_IMAGEN {

using internos::caja;

namespace {
// The model whose boxes carry their breakdown-page line.
const QString kModeloDesglose = QStringLiteral("P58");
// The model whose boxes 2850 and 2851 take their number from their tag and
// whose box 13 belongs to page 01 alone.
const QString kModeloCasillasPorEtiqueta = QStringLiteral("220");

// The VALOR of a property; a missing property is a run-time error.
QString propiedad(const vb::Collection& col, const QString& nombre) {
    return col.Sub(nombre.trimmed().toUpper())->Text(QStringLiteral("VALOR"));
}

// Writes the value as it comes, so text that may hold markup characters must be escaped by the
// caller first.
QString elemento(const QString& nombre, const QString& valor) {
    return QStringLiteral("      <") + nombre + u'>' + valor + QStringLiteral("</") + nombre + u'>';
}

void cajaConversion(const QString& primera, const QString& valor, const QString& tipo) {
    caja(primera + QStringLiteral("\r\n\r\nValor: ") + valor + QStringLiteral("\r\n\r\nTipo:  ") + tipo);
}

// Why some property value of a print record cannot go into the document;
// the empty text when every one can.
QString motivoNoXML(const vb::Collection& registro) {
    // Entries that are not collections or have no VALOR are passed over; the first reason found is
    // the one returned.
    for (const auto& e : registro.entries()) {
        const vb::CollectionRef p = e.value.asCollection();
        if (!p || !p->Contains(QStringLiteral("VALOR"))) continue;
        const QString motivo = ::ZNG_STR::strMotivoNoXML(p->Text(QStringLiteral("VALOR")));
        if (!motivo.isEmpty()) return motivo;
    }
    return QString();
}

// An empty text passes as all digits, whereas a sign, a decimal point or a letter fails.
bool todoDigitos(const QString& t) {
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}
}  // namespace

// Both outputs are emptied first, so an unknown type leaves them empty along with the false
// answer. A date of the wrong length also answers false, but has its type and its escaped text
// filled in by then.
bool booConversionValorTipoXML(const QString& p_strTipoPartida, const QString& p_strValor, QString& p_strTipoXML,
                               QString& p_strValorXML) {
    p_strTipoXML.clear();
    p_strValorXML.clear();
    const QString tipo = p_strTipoPartida.trimmed().toUpper();
    const QString v = ZNG_STR::Trim(p_strValor);
    // Thousands dots go before the comma becomes a dot; in the other order the decimal mark would
    // be removed too. "1.234,56" gives "1234.56".
    auto decimal = [&] { return ZNG_STR::Trim(QString(v).remove(u'.').replace(u',', u'.')); };
    if (tipo == QStringLiteral("MR")) {
        p_strTipoXML = QStringLiteral("MAR"), p_strValorXML = ::ZNG_STR::strEscaparXML(v);
    } else if (tipo == QStringLiteral("EP")) {
        p_strTipoXML = QStringLiteral("TXT"), p_strValorXML = ::ZNG_STR::strEscaparXML(QString(v).remove(u' '));
    } else if (tipo == QStringLiteral("TX")) {
        p_strTipoXML = QStringLiteral("TXT"), p_strValorXML = ::ZNG_STR::strEscaparXML(v);
    } else if (tipo == QStringLiteral("N0")) {
        p_strTipoXML = QStringLiteral("ENT");
        p_strValorXML = ::ZNG_STR::strEscaparXML(ZNG_STR::Trim(QString(v).remove(u'.').remove(u',')));
    } else if (tipo == QStringLiteral("IM")) {
        // The amount loses its decimal mark as well: "1.234,56" passes through "1234.56" and ends
        // as "123456".
        p_strTipoXML = QStringLiteral("IMP"), p_strValorXML = ::ZNG_STR::strEscaparXML(decimal().remove(u'.'));
    } else if (tipo == QStringLiteral("N3") || tipo == QStringLiteral("PR")) {
        p_strTipoXML = tipo == QStringLiteral("N3") ? QStringLiteral("DEC") : QStringLiteral("PCT");
        p_strValorXML = ::ZNG_STR::strEscaparXML(decimal());
    } else if (tipo == QStringLiteral("FE")) {
        p_strTipoXML = QStringLiteral("FEC");
        // Day-first dates become year, month, day: "31122024" and "31/12/2024" both give
        // "20241231". The length alone selects the layout, and an empty date stays empty without
        // an error.
        if (v.size() == 8) p_strValorXML = ::ZNG_STR::strEscaparXML(v.mid(4, 4) + v.mid(2, 2) + v.left(2));
        else if (v.size() == 10) p_strValorXML = ::ZNG_STR::strEscaparXML(v.mid(6, 4) + v.mid(3, 2) + v.left(2));
        else if (!v.isEmpty()) {
            cajaConversion(QStringLiteral("Error al generar partida XML: Valor incorrecto en partida tipo fecha."),
                           p_strValor, tipo);
            p_strValorXML = ::ZNG_STR::strEscaparXML(v);
            return false;
        }
    } else {
        cajaConversion(QStringLiteral("Error al generar partida XML: Tipo de partida desconocido."), p_strValor, tipo);
        return false;
    }
    return true;
}

// Without a print processor, or when IDENTIFICATIVO is missing, the page counts as an ordinary
// one, so its lines are written.
bool booEsPaginaDeAnexo(IProcesadorImpresion* p_objPi, const vb::Collection& p_colPropiedadesPagina) {
    try {
        return p_objPi && p_objPi->booEsPaginaAnexo(propiedad(p_colPropiedadesPagina, QStringLiteral("IDENTIFICATIVO")).trimmed().toUpper());
    } catch (const vb::Error&) {
        return false;
    }
}

bool booGenerarRegistroXML(IProcesadorImpresion* p_objPi, const QString& p_strTipo, vb::Collection& p_colItems,
                           const vb::Collection& p_colPropiedadesPagina, const vb::Collection* p_colCampo,
                           bool p_booCierre, clsFicFC_XML& p_objFicXML) {
    try {
        // A value that XML cannot carry refuses the whole document, not only
        // its box: the finished file would lack it.
        QString motivo = motivoNoXML(p_colPropiedadesPagina);
        // Page values are screened at each stage, the field's values just for "CAM", the stage
        // that uses them.
        if (motivo.isEmpty() && p_strTipo == QStringLiteral("CAM") && p_colCampo)
            motivo = motivoNoXML(*p_colCampo);
        if (!motivo.isEmpty()) {
            p_objFicXML.RechazarDocumento();
            caja(motivo, QStringLiteral("booGenerarRegistroXML"));
            return false;
        }
        if (p_strTipo == QStringLiteral("PAG")) {
            const QString linea = p_booCierre
                                      ? QStringLiteral("   </PAGINA>")
                                      : QStringLiteral("   <PAGINA NUM='") +
                                            ::ZNG_STR::strEscaparXML(propiedad(
                                                p_colPropiedadesPagina, QStringLiteral("ID_PAG_FTO_COMUN"))) +
                                            QStringLiteral("'>");
            // The line is built before the annex test, so an opening stage without
            // ID_PAG_FTO_COMUN fails even on an annex page. The closing line does not read that
            // property.
            if (!booEsPaginaDeAnexo(p_objPi, p_colPropiedadesPagina)) p_colItems.Add(linea);
            return true;
        }
        // A stage other than "PAG" and "CAM", or a "CAM" without a field, counts as done and adds
        // nothing.
        if (p_strTipo != QStringLiteral("CAM") || !p_colCampo) return true;
        const vb::Collection& campo = *p_colCampo;
        const bool marca = propiedad(campo, QStringLiteral("LISTA_MARCA")).trimmed().toUpper() == QStringLiteral("S");
        QString lista = propiedad(campo, QStringLiteral("LISTA_ID")).trimmed().toUpper();
        const qint32 numero = internos::lngNumero(propiedad(campo, QStringLiteral("PARTIDA_NUMERO")));
        const QString formato = propiedad(campo, QStringLiteral("LISTA_FTO_COMUN")).trimmed().toUpper();
        bool agrupada = false, secuenciaCero = false;
        // The format options are searched as parts of one text, so several can apply together.
        // They have effect just for fields with a list, and "TFI" replaces the field's own list
        // key.
        if (!lista.isEmpty()) {
            agrupada = !formato.contains(QStringLiteral("NO_AGRUPAR"));
            secuenciaCero = formato.contains(QStringLiteral("PONER_SECUENCIA_CERO"));
            if (formato.contains(QStringLiteral("TFI"))) lista = QStringLiteral("TFI");
        }
        // A field with neither a list nor a positive box number has nothing to send. Leaving here
        // also avoids an error box for its type or value.
        if (lista.isEmpty() && numero < 1) return true;

        QString tipoXML, valorXML;
        if (!booConversionValorTipoXML(propiedad(campo, QStringLiteral("PARTIDA_TIPO")),
                                       propiedad(campo, QStringLiteral("VALOR")), tipoXML, valorXML))
            return false;
        const qint32 secuencia = secuenciaCero ? 0 : internos::lngNumero(propiedad(campo, QStringLiteral("PARTIDA_SECUENCIA")));
        const qint32 desglose = internos::lngNumero(propiedad(campo, QStringLiteral("PAGINA_DESGLOSE")));
        auto generador = p_objFicXML.objGeneradorFtoComun();
        qint32 numComun = 0, secComun = 0;
        // Both texts start empty because an empty tipoComun means, further down, that the type
        // found from PARTIDA_TIPO stays.
        QString tipoComun, valorError;
        generador->ConversionValdria_Comun(numero, secuencia, numComun, secComun, tipoComun, valorError);
        const QString modelo = generador->strModelo();
        const bool desgloseModelo = modelo == kModeloDesglose;
        if (modelo == kModeloCasillasPorEtiqueta) {
            const qint32 tag = internos::lngNumero(propiedad(campo, QStringLiteral("TAG")));
            // The test uses the box number before conversion; a tag of 0 keeps the converted
            // number.
            if ((numero == 2850 || numero == 2851) && tag != 0) numComun = tag;
            // This looks at the number after conversion and after the tag step, so a box that
            // became 13 through its tag is also held to page 01. The -1 makes the box drop out
            // below.
            if (numComun == 13 && propiedad(p_colPropiedadesPagina, QStringLiteral("ID_PAG_FTO_COMUN")) != QStringLiteral("01"))
                numComun = -1;
        }
        if (!tipoComun.isEmpty()) {
            tipoXML = tipoComun;
            // A whole-number box must carry digits alone. With "99" as valorError, a value "A1" is
            // sent as "99", while an empty value stays empty.
            if (tipoXML == QStringLiteral("ENT") && !todoDigitos(valorXML)) valorXML = ::ZNG_STR::strEscaparXML(valorError);
        }
        if (numComun < 0) return true;

        // The block is completed apart from p_colItems, so a missing PX or PY raises before part
        // of a box has reached the output.
        auto bloque = vb::Collection::create();
        bloque->Add(QStringLiteral("   <PARTIDA>"));
        bloque->Add(elemento(QStringLiteral("CODIGO"), QString::number(numComun)), QStringLiteral("CODIGO"));
        if (desgloseModelo) bloque->Add(elemento(QStringLiteral("DESGLOSE"), QString::number(desglose)), QStringLiteral("DESGLOSE"));
        bloque->Add(elemento(QStringLiteral("SECUENCIA"), QString::number(secComun)), QStringLiteral("SECUENCIA"));
        bloque->Add(elemento(QStringLiteral("VALOR"), valorXML), QStringLiteral("VALOR"));
        bloque->Add(elemento(QStringLiteral("TIPO"), tipoXML), QStringLiteral("TIPO"));
        // The coordinates are escaped here because they come straight from the field, unlike
        // valorXML, which is already escaped.
        bloque->Add(elemento(QStringLiteral("PX"), ::ZNG_STR::strEscaparXML(propiedad(campo, QStringLiteral("PX")))), QStringLiteral("PX"));
        bloque->Add(elemento(QStringLiteral("PY"), ::ZNG_STR::strEscaparXML(propiedad(campo, QStringLiteral("PY")))), QStringLiteral("PY"));
        bloque->Add(QStringLiteral("   </PARTIDA>"));

        auto listas = p_objFicXML.objInfoListasXML();
        if (agrupada && marca) {
            // The key joins list and breakdown page, as in "TFI_2", so each breakdown page of a
            // list has its own bookmark. It is looked up before this box is added, so that the
            // first box leaves the bookmark. This branch comes before the annex test, which lets
            // list boxes of annex pages through.
            const QString clave = lista + u'_' + QString::number(desglose);
            if (!listas->booListaRegistrada(clave)) p_colItems.Add(QString::fromUtf16(clsInfoListasXML::kMarca) + clave);
            return listas->booAgregarDatosLista(lista, bloque, desglose);
        }
        // A grouped field without the mark is left out of the output. Fields of a list with
        // "NO_AGRUPAR" go on as ordinary boxes.
        if (booEsPaginaDeAnexo(p_objPi, p_colPropiedadesPagina) || agrupada) return true;
        // The lines are added without their keys, since CODIGO, VALOR and the others repeat in
        // each box.
        for (const auto& e : bloque->entries()) p_colItems.Add(e.value);
        return true;
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("booGenerarRegistroXML"));
        return false;
    }
}

}  // namespace printengine::B_FUN_IMAGEN
