#pragma once
// A new page in the processor's output mode, and fixed-width alignment of
// printed values.
#include <QString>

namespace printengine {

class IProcesadorImpresion;

namespace B_Impresion {

// Mode 1: the canvas saves its page and starts another; mode 2: the printer
// starts a new page; otherwise nothing.
void NuevaPagina(IProcesadorImpresion* p_objPi);
// "D" right, "C" centre, "I" left (code trimmed, any case); "" for any other
// code, and "" after the "Alinear" box when the width does not fit 16 bits.
QString Alinear(const QString& codigo, const QString& texto, qint32 ancho);
QString strAlinearDerecha(const QString& texto, qint32 ancho);
QString strAlinearCentro(const QString& texto, qint32 ancho);
QString strAlinearIzquierda(const QString& texto, qint32 ancho);

}  // namespace B_Impresion
}  // namespace printengine
