/*
 * Loads one printable field from a definition row and sends its value to the printer or the print
 * file. booAsignarPropiedadesCampo fills the position, length, type and alignment that the
 * printing methods rely on, so it comes before them; ImprimirAnexo calls it itself with a row made
 * from its data. The printing methods take a value from the page data or the caller, fit it to the
 * length and alignment, and work out its position. They all end in EnviarValorSalida, which
 * chooses the output by the processor's mode. A value that cannot be read is reported in a box and
 * not printed.
 */
#include "clsCampoImpresion.h"

#include "B_Impresion.h"
#include "B_PRINTER.h"
#include "F_PROCESADOR_DOC.h"
#include "IProcesadorImpresion.h"
#include "Internos.h"

#include "jet/Dialect.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <cmath>

namespace printengine {

using internos::caja;

namespace {

// The leading number of a column's text, rounded half to even; 6 when it does
// not fit 32 bits.
qint32 numeroColumna(const vb::Collection& fila, const QString& columna) {
    // With the default rounding mode "2.5" gives 2 and "3.5" gives 4.
    const double r = std::nearbyint(jet::jetVal(fila.Text(columna)));
    // The range is tested on the double, before the cast, because converting a double that does
    // not fit an integer is undefined in C++. The finite test also stops NaN, which would pass
    // both comparisons.
    if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0) throw vb::Error(vb::errOverflow);
    return qint32(r);
}

QString textoColumna(const vb::Collection& fila, const QString& columna) {
    // Trimming and upper-casing here lets the callers compare with plain capitals: " d " matches
    // "D".
    return fila.Text(columna).trimmed().toUpper();
}

}  // namespace

// Every column is read in a step of its own, so one that fails keeps the field's previous value
// and the rest are still loaded. The result is false for a null row, for a failed column when
// errors are not ignored, and for an unknown TIPO in either case.
bool clsCampoImpresion::booAsignarPropiedadesCampo(const vb::Collection* fila, bool ignorar,
                                                   const QString& p_strPagina) {
    if (!fila) return false;
    bool ok = true;
    auto paso = [&](auto&& f) {
        try {
            f();
        } catch (const vb::Error& e) {
            if (!ignorar) {
                caja(e.description(), QStringLiteral("Asignar Propiedades"));
                ok = false;
            }
        }
    };
    paso([&] { lngPx = numeroColumna(*fila, QStringLiteral("PX")); });
    paso([&] { lngPy = numeroColumna(*fila, QStringLiteral("PY")); });
    paso([&] { lngLongitud = numeroColumna(*fila, QStringLiteral("NUM")); });
    paso([&] { lngContador = numeroColumna(*fila, QStringLiteral("CONTADORPARTIDA")); });
    paso([&] { strTag = textoColumna(*fila, QStringLiteral("TAG")); });
    paso([&] { strVital = textoColumna(*fila, QStringLiteral("VITAL")); });
    paso([&] { lngPartida_Numero = numeroColumna(*fila, QStringLiteral("PARTIDA_NUMERO")); });
    paso([&] { strPartida_Tipo = textoColumna(*fila, QStringLiteral("PARTIDA_TIPO")); });
    // Any other letter, or an empty text, becomes "I". Only a column that cannot be read leaves
    // the earlier alignment in place.
    paso([&] {
        const QString a = textoColumna(*fila, QStringLiteral("ALINEACION"));
        strAlineacion = (a == u"I" || a == u"D" || a == u"C") ? a : QStringLiteral("I");
    });
    paso([&] {
        const QString t = textoColumna(*fila, QStringLiteral("TABLA"));
        booTabla = t == u"S" || t == u"X";
    });
    // Several codes fold into the four types used by the rest of the class: "%" and "Q" end as
    // "NUM", "$" as "IMP". An unknown code is no thrown error, so `ignorar` does not silence it:
    // the field becomes "TXT", a box is shown and the result is false.
    paso([&] {
        const QString t = textoColumna(*fila, QStringLiteral("TIPO"));
        if (t == u"T" || t == u"TXT") strTipo = QStringLiteral("TXT");
        else if (t == u"N" || t == u"%" || t == u"Q" || t == u"NUM") strTipo = QStringLiteral("NUM");
        else if (t == u"I" || t == u"$" || t == u"IMP") strTipo = QStringLiteral("IMP");
        else if (t == u"B" || t == u"BMP") strTipo = QStringLiteral("BMP");
        else {
            strTipo = QStringLiteral("TXT");
            ui::msgBox(QStringLiteral("Error en el campo TIPO de la tabla de Definición de impresos: Valor "
                                      "incorrecto '") +
                           t + QStringLiteral("'."),
                       ui::Icon::None);
            ok = false;
        }
    });
    // These three have no column in the row; clearing them keeps a reused field from carrying over
    // old texts.
    strObjeto.clear();
    strPropiedad.clear();
    strDescripcion.clear();
    paso([&] { strLST_ID = textoColumna(*fila, QStringLiteral("LST_ID")); });
    paso([&] { strLST_Tipo = textoColumna(*fila, QStringLiteral("LST_TIPO")); });
    paso([&] { strLST_FtoComun = textoColumna(*fila, QStringLiteral("LST_FTO_COMUN")); });
    // An empty page name means no change, so the field keeps the page it had.
    if (!p_strPagina.isEmpty()) strPagina = p_strPagina;
    return ok;
}

namespace {
// The value under the field's counter; "" after a box with the given title.
QString valorDeDatos(const vb::Collection& datos, qint32 contador, const QString& titulo, bool& ok) {
    // `ok` separates a failed read from a value that is really empty, since both return "".
    // Counter 12 reads the key "K_12".
    ok = true;
    try {
        return datos.Text(QStringLiteral("K_") + QString::number(contador));
    } catch (const vb::Error& e) {
        caja(e.description() + QStringLiteral(" Contador '") + QString::number(contador) + u'\'', titulo);
        ok = false;
        return QString();
    }
}
}  // namespace

QString clsCampoImpresion::strValor(const vb::Collection& p_Datos, IProcesadorImpresion* p_objPi) {
    bool ok;
    const QString v = valorDeDatos(p_Datos, lngContador, QStringLiteral("Valor Campo"), ok);
    // After a failed read the empty text is returned as it is, not padded to the field's length.
    return ok ? strAjustarValorImpresion(v, p_objPi) : QString();
}

// The tests run from the most special case to the plain one: images, page marks, long values in
// XML mode, lengths out of range, and last the alignment. The first that applies decides the
// result.
QString clsCampoImpresion::strAjustarValorImpresion(const QString& v, IProcesadorImpresion* p_objPi) {
    if (strTipo == QStringLiteral("BMP")) return v;
    // A mark "($<digits>$...$)" stays whole; the page resolves it later.
    const qsizetype n = v.size();
    // The shortest mark has 7 characters, as "($1$A$)": the digits start at index 2, `i` stops on
    // the "$" at index 3, and n - 3 = 4 is the last index before the closing "$)". In "($123$)"
    // the digits run up to the closing pair with no second "$" between, so it is laid out as
    // ordinary text. The test below 128 admits ASCII digits only, as isDigit also accepts those of
    // other scripts.
    if (n >= 7 && v.startsWith(QStringLiteral("($")) && v.endsWith(QStringLiteral("$)"))) {
        qsizetype i = 2;
        while (i <= n - 3 && v.at(i).isDigit() && v.at(i).unicode() < 128) ++i;
        if (i > 2 && i <= n - 3 && v.at(i) == u'$') return v.trimmed().toUpper();
    }
    // In XML mode a value longer than the field is kept whole: with length 5, "ABCDEFG" is
    // returned uncut, while "ABC" goes on to the alignment below.
    if (p_objPi && p_objPi->booModoGeneracionFicXML() && v.size() > lngLongitud) return v;
    // Lengths outside the 16-bit range, such as 32768, show the overflow box and leave the value
    // unaligned.
    if (lngLongitud > 32767 || lngLongitud < -32768) {
        caja(vb::Error::standardDescription(vb::errOverflow), QStringLiteral("strAjustarValorImpresion"));
        return v;
    }
    if (strAlineacion == QStringLiteral("D")) return B_Impresion::strAlinearDerecha(v, lngLongitud);
    if (strAlineacion == QStringLiteral("C")) return B_Impresion::strAlinearCentro(v, lngLongitud);
    return B_Impresion::strAlinearIzquierda(v, lngLongitud);
}

// The common exit of the printing methods. A null processor or a value of blanks only is dropped
// here, so callers need not test for either, and an output mode other than the two below prints
// nothing.
void clsCampoImpresion::EnviarValorSalida(IProcesadorImpresion* p_objPi, const QString& valor, qint32 X,
                                          qint32 Y, qint32 secuencia, qint32 numBarra) {
    if (!p_objPi || valor.trimmed().isEmpty()) return;
    switch (p_objPi->lngModoSalida()) {
    case MODO_IMPRESORA:
        B_PRINTER::Impresora_ImprimirValor(p_objPi, X, Y, strTipo, valor);
        break;
    case MODO_FICHERO:
        // Without a process form there is nowhere to draw, and the value is skipped without a box.
        if (F_PROCESADOR_DOC* lienzo = p_objPi->objFormularioProceso())
            lienzo->booImprimirValor(X, Y, valor, strTipo, QString::number(lngContador), secuencia, false,
                                     lngPartida_Numero, strPartida_Tipo, booTabla ? QStringLiteral("S") : QString(),
                                     strLST_ID, strLST_Tipo, strLST_FtoComun, true, numBarra, strTag);
        break;
    default:
        break;
    }
}

void clsCampoImpresion::ImprimirValorCampo(IProcesadorImpresion* p_objPi, const QString& valor, qint32 numBarra) {
    EnviarValorSalida(p_objPi, valor, lngPx, lngPy, 0, numBarra);
}

void clsCampoImpresion::ImprimirValorCampoFila(IProcesadorImpresion* p_objPi, const QString& valor, qint32 fila,
                                               qint32 numBarra) {
    // Rows count from 1, so the first stays at lngPy: with lngPy 1000 and lngSalto 200, row 3
    // prints at 1000 + 2 * 200 = 1400.
    EnviarValorSalida(p_objPi, valor, lngPx, lngPy + (fila - 1) * lngSalto, fila, numBarra);
}

void clsCampoImpresion::ImprimirCampoPrueba(IProcesadorImpresion* p_objPi) {
    // The test text already has the field's length, so it goes out without the alignment step.
    ImprimirValorCampo(p_objPi, StrDatoPrueba(), 0);
}

void clsCampoImpresion::ImprimirCampo(IProcesadorImpresion* p_objPi, const vb::Collection& p_Datos,
                                      qint32 p_lngNumBarra) {
    bool ok;
    const QString v = valorDeDatos(p_Datos, lngContador, QStringLiteral("Imprimir Campo"), ok);
    if (ok) ImprimirValorCampo(p_objPi, strAjustarValorImpresion(v, p_objPi), p_lngNumBarra);
}

void clsCampoImpresion::ImprimirCampoListado(IProcesadorImpresion* p_objPi, const vb::Collection& p_Datos,
                                             qint32 p_lngFila, qint32 p_lngNumBarra, qint32 p_lngSalto) {
    // The step must be stored before printing because ImprimirValorCampoFila reads it from the
    // field; it stays there for later calls.
    lngSalto = p_lngSalto;
    bool ok;
    const QString v = valorDeDatos(p_Datos, lngContador, QStringLiteral("Imprimir Campo"), ok);
    if (ok) ImprimirValorCampoFila(p_objPi, strAjustarValorImpresion(v, p_objPi), p_lngFila, p_lngNumBarra);
}

void clsCampoImpresion::ImprimirCampoListaImpresion(IProcesadorImpresion* p_objPi, const IListaImpresion& p_objLista,
                                                    qint32 p_lngNumSubLista, qint32 p_lngNumElemento,
                                                    const QString& p_strValor, qint32 p_lngNumBarra,
                                                    bool p_booRecuperarValorColeccion,
                                                    const vb::Collection* p_colDatos) {
    try {
        QString valor;
        if (p_booRecuperarValorColeccion) {
            // Thrown so that a missing collection ends in the same box as the other errors of this
            // method.
            if (!p_colDatos) throw vb::Error(vb::errObjectRequired);
            valor = strValor(*p_colDatos, p_objPi);
        } else {
            valor = strAjustarValorImpresion(p_strValor, p_objPi);
        }
        // Sublists count from 0 here and elements from 1. With lngPy 500, a sublist step of 300
        // and a Y increment of 100, element 3 of sublist 2 prints at 500 + 600 + 200 = 1300. A
        // "TOTAL" field moves with its sublist only and ignores the element number.
        qint32 x = lngPx, y = lngPy + p_lngNumSubLista * p_objLista.lngSublista_Salto();
        if (strLST_Tipo != QStringLiteral("TOTAL")) {
            x += (p_lngNumElemento - 1) * p_objLista.lngIncrementoX();
            y += (p_lngNumElemento - 1) * p_objLista.lngIncrementoY();
        }
        EnviarValorSalida(p_objPi, valor, x, y, p_lngNumElemento, p_lngNumBarra);
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("ImprimirCampoListaImpresion"));
    }
}

// Builds a definition row from the annex data and loads it into this same field, so the position,
// length, type and other properties it had are overwritten.
void clsCampoImpresion::ImprimirAnexo(IProcesadorImpresion* p_objPi, const vb::Collection& p_Datos,
                                      qint32 p_lngNumBarra) {
    const QString titulo = QStringLiteral("Imprimir Anexo");
    vb::Collection fila;
    auto copiar = [&](const char16_t* desde, const char16_t* hacia) {
        try {
            fila.Add(p_Datos.Text(QString::fromUtf16(desde)), QString::fromUtf16(hacia));
        } catch (const vb::Error& e) {
            caja(e.description(), titulo);  // the column keeps the field's value
        }
    };
    copiar(u"K_PX", u"PX");
    copiar(u"K_PY", u"PY");
    copiar(u"K_ALIN", u"ALINEACION");
    copiar(u"K_LON", u"NUM");
    copiar(u"K_TIP", u"TIPO");
    fila.Add(QStringLiteral("S"), QStringLiteral("VITAL"));
    fila.Add(QStringLiteral("N"), QStringLiteral("TABLA"));
    fila.Add(QStringLiteral("0"), QStringLiteral("CONTADORPARTIDA"));
    fila.Add(QString(), QStringLiteral("TAG"));
    // Errors are ignored because the row has no PARTIDA_NUMERO, PARTIDA_TIPO or LST columns, which
    // therefore keep their values. An unknown type still returns false, and then nothing is
    // printed.
    if (!booAsignarPropiedadesCampo(&fila, true, QString())) return;
    QString valor;
    try {
        valor = p_Datos.Text(QStringLiteral("K_VALOR"));
    } catch (const vb::Error& e) {
        caja(e.description(), titulo);
        return;
    }
    // Aligned directly and not through strAjustarValorImpresion, so page marks and long values in
    // XML mode get no special treatment in an annex.
    if (strTipo != QStringLiteral("BMP")) valor = B_Impresion::Alinear(strAlineacion, valor, lngLongitud);
    EnviarValorSalida(p_objPi, valor, lngPx, lngPy, 0, p_lngNumBarra);
}

// The result fills the field exactly, which shows its extent on paper: counter 12 with length 5
// gives "12XXX". A counter that does not fit is replaced by X alone, so 123 with length 2 gives
// "XX", and length 0 gives an empty text.
QString clsCampoImpresion::StrDatoPrueba() {
    const QString c = QString::number(lngContador);
    const qint32 n = lngLongitud;
    if (c.size() == n) return c;
    if (n < 0) {  // a negative length from a damaged definition row
        caja(vb::Error::standardDescription(vb::errInvalidCall), QStringLiteral("Valor Prueba"));
        return QString();
    }
    if (c.size() > n) return QString(n, u'X');
    return c + QString(n - c.size(), u'X');
}

// One tab-separated line in the order description, X, Y, counter, vital. The last is "S" for
// anything but "N", even when strVital is empty.
QString clsCampoImpresion::strPropiedadesGrid() const {
    return strDescripcion + u'\t' + QString::number(lngPx) + u'\t' + QString::number(lngPy) + u'\t' +
           QString::number(lngContador) + u'\t' + (booVital() ? u'S' : u'N');
}

}  // namespace printengine
