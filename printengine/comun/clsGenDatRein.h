#pragma once
// The generated reinvestment boxes of the common transmission format: 28 year
// rows (up to 31-12-1983, then 1984 to 2010), each with a label box, a
// coefficient box and four origin boxes. The first origin box of a row met on
// a page is followed by the row's label and coefficient boxes, once a page.
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class clsGenDatRein {
public:
    clsGenDatRein();

    // The model; "P58" adds the DESGLOSE line to the generated boxes.
    QString strModelo;

    // Forgets the boxes generated on the current page.
    void ClearRegistroPagina();
    // Appends to p_colRegistrosExtras the lines of the boxes generated for the
    // box whose trimmed inner lines are p_colPartida.
    void ControlDatosReinvesion(const vb::Collection& p_colPartida, vb::Collection& p_colRegistrosExtras);

    // The configuration store (112 origin boxes), for checks.
    const vb::Collection& colInfoGenerable() const { return *colInfoGenerable_; }
    // Splits "<NAME>value</NAME>" into NAME (upper case) and value.
    static void SepararEtiquetaValor(const QString& linea, QString& nombre, QString& valor);

private:
    void ConfigurarInfoGenerable();
    void AgregarCON(const QString& etiqueta, qint32 partidaEtiqueta, const QString& tipoEtiqueta,
                    const QString& coeficiente, qint32 partidaCoeficiente, const QString& tipoCoeficiente,
                    const QString& origenes);
    void AgregarCONV(qint32 origen, qint32 aGenerar, const QString& valor, const QString& tipo, bool primera);
    void GenerarPartida(const vb::Collection& entrada, vb::Collection& salida);
    bool booPartidaGenerada(const vb::Collection& entrada) const;

    vb::CollectionRef colInfoGenerable_ = vb::Collection::create();
    vb::CollectionRef colRegistroPagina_ = vb::Collection::create();
};

}  // namespace printengine
