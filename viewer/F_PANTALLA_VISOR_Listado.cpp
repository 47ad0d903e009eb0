// The record listing of the viewer window: one line per record in file
// order, cut into fixed-width columns by its format, with a header and a
// rule before every run of records of one type.
#include "Comun.h"
#include "F_PANTALLA_VISOR.h"
#include "ZNG_FOR_Pantalla.h"
#include "ZNG_IMP.h"
#include "ZNG_STR.h"
#include "clsVisor.h"
#include "platform/Cp1252.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QFile>
#include <QTreeWidget>
#include <cmath>

namespace viewer {

namespace {

// Positions count from 1. A missing collection or a position past its end reads as empty text, so
// a short layout entry behaves like one with blank columns.
QString Item(const vb::CollectionRef& c, int i) { return c && i <= c->Count() ? c->Item(i).toStr() : QString(); }

// The display kinds of a field, split at "," into at least 10 trimmed parts.
vb::Collection Tipos(const QString& p_strTipos) {
    vb::Collection partes;
    ZNG_STR::DescomponerCadena(p_strTipos, QStringLiteral(","), partes, 10, true);
    return partes;
}

// The mark counts in whichever position it stands and in upper or lower case.
bool booOculta(const vb::Collection& tipos) {
    for (int k = 1; k <= tipos.Count(); ++k) {
        const QString t = tipos.Item(k).toStr().toUpper();
        if (t == u"FILLER" || t == u"OCULTO") return true;
    }
    return false;
}

// The number a text begins with, written as a whole number when it is one.
QString strNumero(const QString& p_strTexto) {
    const double v = records::dblVal(p_strTexto);
    // Leading zeros are lost here: "00123" becomes "123". Below 1e15 a double holds a whole number
    // exactly and the cast to qint64 cannot overflow; other values go through the 15-digit form.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

}  // namespace

qint32 F_PANTALLA_VISOR::lngLongitudCampo(const QString& p_strTipo, qint32 p_lngLongitud) const {
    // An amount is printed wider than it is stored: one more place for every three digits, plus
    // one. A stored length of 12 gives 12 + 4 + 1 = 17. Headings and values must both take their
    // width from here, or the columns drift apart.
    if (p_strTipo.contains(QStringLiteral("IMPORTE"))) return p_lngLongitud + p_lngLongitud / 3 + 1;
    return p_lngLongitud;
}

// Builds the heading cell of field i from its description: item 13 holds the display kinds, item 5
// the stored length and item 9 the heading text. Amount headings go to the right because their
// values do. A hidden field, or an error, gives an empty cell.
QString F_PANTALLA_VISOR::strFormateoValor(vb::Collection& p_Descripciones, int i) {
    vb::Trap t(QStringLiteral("Formateo Valor"));
    QString celda;
    t.step([&] {
        const vb::CollectionRef campo = p_Descripciones.Sub(i);
        const QString tipos = Item(campo, 13);
        const qint32 ancho = lngLongitudCampo(tipos, Item(campo, 5).toInt());
        if (booOculta(Tipos(tipos))) return;
        celda = ZNG_STR::strJustificar(Item(campo, 9).trimmed(), ZNG_STR::TIPO_TEXTO,
                                       tipos.contains(QStringLiteral("IMPORTE")) ? ZNG_STR::ALINEACION_DERECHA
                                                                                 : ZNG_STR::ALINEACION_IZQUIERDA,
                                       ancho);
    });
    return t.ok() ? celda : QString();
}

QString F_PANTALLA_VISOR::strComponerRegistro(vb::Collection& p_Valores, vb::Collection& p_Descripciones) {
    vb::Trap t(QStringLiteral("Componer Registro"));
    QString linea;
    // An empty value collection is the request for the heading line; Imprimir passes a fresh one
    // for that.
    const bool cabecera = p_Valores.Count() == 0;
    // The loop stops at the first field that fails, and the whole line then comes back empty
    // rather than cut short.
    for (int i = 1; i <= p_Descripciones.Count() && t.ok(); ++i) {
        t.step([&] {
            const vb::CollectionRef campo = p_Descripciones.Sub(i);
            const QString tipos = Item(campo, 13);
            const qint32 ancho = lngLongitudCampo(tipos, Item(campo, 5).toInt());
            QString celda;
            if (cabecera) {
                celda = strFormateoValor(p_Descripciones, i);
            } else {
                // Values and descriptions are paired by position, so both collections must follow
                // the same field order.
                const QString valor = Item(p_Valores.Sub(i), 2);
                // The first kind alone chooses how a value is written.
                const QString tipo = Tipos(tipos).Item(1).toStr().toUpper();
                auto derecha = [&](const QString& s) {
                    return ZNG_STR::strJustificar(s, ZNG_STR::TIPO_TEXTO, ZNG_STR::ALINEACION_DERECHA, ancho);
                };
                if (tipo == u"IMPORTE") {
                    // The stored number counts hundredths, while Currency keeps four decimals in
                    // its raw value, hence the factor of 100: "12345" becomes raw 1234500, which
                    // is 123.45.
                    const qint64 centimos = qint64(std::llround(records::dblVal(valor)));
                    celda = derecha(filing::ZNG_FOR_Pantalla::strCurrencyVAL_PAN(vb::Currency::fromRaw(centimos * 100),
                                                                                QStringLiteral("E")));
                } else if (tipo == u"CODIGO_IZQ") {
                    // Zeros fill the code on the right and a longer one is cut to the width:
                    // "00123" in 5 places becomes "123" and then "12300".
                    celda = strNumero(valor).leftJustified(ancho, u'0', true);
                } else if (tipo == u"CODIGO_DER") {
                    celda = ZNG_STR::strJustificar(strNumero(valor), ZNG_STR::TIPO_NUMERICO,
                                                   ZNG_STR::ALINEACION_DERECHA, ancho);
                } else if (tipo == u"NUMERO") {
                    // A zero is left blank in this kind; NUMERO_CERO is the one that prints it.
                    const QString n = strNumero(valor);
                    celda = derecha(n == u"0" ? QString() : n);
                } else if (tipo == u"NUMERO_CERO") {
                    celda = derecha(strNumero(valor));
                } else if (tipo == u"FILLER" || tipo == u"OCULTO") {
                    celda.clear();
                } else {
                    celda = ZNG_STR::strJustificar(valor.trimmed(), ZNG_STR::TIPO_TEXTO, ZNG_STR::ALINEACION_IZQUIERDA,
                                                   ancho);
                }
            }
            // The separating space is added even after an empty cell, so a hidden field takes one
            // place in heading and value lines alike.
            linea += celda + QLatin1Char(' ');
        });
    }
    return t.ok() ? linea : QString();
}

void F_PANTALLA_VISOR::Imprimir() {
    if (Arbol->topLevelItemCount() == 0) return;
    vb::Trap t(QStringLiteral("Click Boton"));
    auto& impresora = screens::ZNG_IMP::Printer();
    impresora.setOrientacion(2);
    QFile f(strFicheroLeido());
    // The file is opened before a line is sent to the printer, so a failure here leaves without
    // printing one.
    if (!t.step([&] {
            if (!f.open(QIODevice::ReadOnly)) throw vb::Error(53);
        }))
        return;
    QString ultimo;
    qint32 n = 0;
    const qint32 tamano = objVisor->lngTamaño;
    bool seguir = true;
    while (seguir && !f.atEnd()) {
        // The step can clear seguir from inside, so its result is combined with seguir instead of
        // simply replacing it. The step stands on the left of && because it must run before seguir
        // is read; otherwise the stop asked for inside would be lost.
        seguir = t.step([&] {
            const QString linea = strRecordDeLinea(strLeerLinea(f));
            // Lines that give no record or no type are passed over without touching ultimo, so
            // they do not cause a second heading within a run.
            if (linea.isEmpty()) return;
            const QString tipo = objVisor->strObtenerFormato(linea);
            if (tipo.isEmpty()) return;
            vb::Collection descripciones;
            objVisor->GesFicheros->ObtenerDatosFormato(tipo, descripciones);
            if (tipo != ultimo) {
                ultimo = tipo;
                // The indent is two spaces per unit of the type's number: type "3" starts at
                // column 6, and the unknown type is placed as if it were 2. n lives outside the
                // loop because the later rows of the run reuse it.
                n = tipo == objVisor->strFormatoDesconocido ? 2 : qint32(records::dblVal(tipo));
                vb::Collection vacia;
                const QString cabecera = QString(2 * n, u' ') + strComponerRegistro(vacia, descripciones);
                screens::ZNG_IMP::ImprimirCadena(true, QString(), 7);
                screens::ZNG_IMP::ImprimirCadena(true, cabecera, tamano);
                // The dashes start at the same indent as the heading and are as many as its
                // trimmed length, so outer padding is not underlined.
                screens::ZNG_IMP::ImprimirCadena(
                    true, QString(2 * n, u' ') + QString(ZNG_STR::Trim(cabecera).size(), u'-'), tamano);
            }
            vb::Collection valores;
            if (!objVisor->GesFicheros->booFTO_CamposValoresCOL(linea, valores, tipo)) {
                // A record that cannot be split into values ends the listing, since return alone
                // would only go on to the next line.
                seguir = false;
                return;
            }
            screens::ZNG_IMP::ImprimirCadena(false, QString(2 * n, u' ') + strComponerRegistro(valores, descripciones),
                                             tamano);
        }) && seguir;
    }
    f.close();
    // Reached after an early stop too, so the lines already sent are still closed as a document.
    impresora.EndDoc();
}

}  // namespace viewer
