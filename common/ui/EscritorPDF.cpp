#include "EscritorPDF.h"

namespace ui {

EscritorPDF::EscritorPDF(const QString& ruta) : QPdfWriter(ruta), ruta_(ruta) {}

QString strFicheroEscritorPDF(const QPaintDevice& d) {
    const auto* e = dynamic_cast<const EscritorPDF*>(&d);
    return e ? e->ruta() : QString();
}

}  // namespace ui
