/*
 * Starts a new page on the canvas or the printer, as the processor's output mode says, and fits
 * text to a fixed width. Alinear picks one of the three strAlinear functions, which pad with
 * blanks or cut the text.
 */
#include "B_Impresion.h"

#include "B_PRINTER.h"
#include "F_PROCESADOR_DOC.h"
#include "IProcesadorImpresion.h"
#include "Internos.h"

#include "vb/Error.h"

#include <cmath>

namespace printengine::B_Impresion {

void NuevaPagina(IProcesadorImpresion* p_objPi) {
    if (!p_objPi) return;
    switch (p_objPi->lngModoSalida()) {
    case MODO_FICHERO:
        if (F_PROCESADOR_DOC* lienzo = p_objPi->objFormularioProceso()) lienzo->NuevaPagina();
        break;
    case MODO_IMPRESORA: {
        bool error = false;
        B_PRINTER::Impresora_NuevaPagina(error);
        break;
    }
    default:
        break;
    }
}

QString Alinear(const QString& codigo, const QString& texto, qint32 ancho) {
    const QString c = codigo.trimmed().toUpper();
    // The code is tested before the width, so an unknown code gives "" without a box even for a
    // width of 40000.
    if (c != QStringLiteral("D") && c != QStringLiteral("C") && c != QStringLiteral("I")) return QString();
    if (ancho > 32767 || ancho < -32768) {
        internos::caja(vb::Error::standardDescription(vb::errOverflow), QStringLiteral("Alinear"));
        return QString();
    }
    if (c == QStringLiteral("D")) return strAlinearDerecha(texto, ancho);
    if (c == QStringLiteral("C")) return strAlinearCentro(texto, ancho);
    return strAlinearIzquierda(texto, ancho);
}

QString strAlinearDerecha(const QString& texto, qint32 ancho) {
    // Alinear lets negative widths through, so -5 ends here and returns the text unchanged.
    if (ancho < 0 || ancho > 32767) return texto;
    if (texto.size() < ancho) return QString(ancho - texto.size(), u' ') + texto;
    // Keeps the end of the text: "ABCDEF" in 4 gives "CDEF", while the left and centre alignments
    // give "ABCD".
    return texto.right(ancho);
}

QString strAlinearCentro(const QString& texto, qint32 ancho) {
    if (ancho < 0 || ancho > 32767) return texto;
    if (texto.size() >= ancho) return texto.left(ancho);
    const qint32 d = ancho - qint32(texto.size());
    // Blanks on the right: d / 2 with halves to the even neighbour.
    const qint32 derecha = qint32(std::nearbyint(d / 2.0));
    return QString(d - derecha, u' ') + texto + QString(derecha, u' ');
}

QString strAlinearIzquierda(const QString& texto, qint32 ancho) {
    if (ancho < 0 || ancho > 32767) return texto;
    if (texto.size() < ancho) return texto + QString(ancho - texto.size(), u' ');
    return texto.left(ancho);
}

}  // namespace printengine::B_Impresion
