/*
 * Qt's PDF writer paints into a SaveFile, opened either at construction or when the first painter
 * asks for the engine; booCerrar then commits it and Cancelar drops it.
 */
#include "EscritorPDF.h"

namespace ui {

EscritorPDF::EscritorPDF(const QString& ruta, FicheroPropio)
    : detalle::FicheroEscritorPDF(ruta), QPdfWriter(&fichero), ruta_(ruta) {
    fichero.open(QIODevice::WriteOnly);
}

EscritorPDF::EscritorPDF(const QString& ruta, FicheroPropioAlEmpezar)
    : detalle::FicheroEscritorPDF(ruta), QPdfWriter(&fichero), ruta_(ruta), pendiente_(true) {}

// QPainter asks for the engine as it begins, so a deferred file is opened here, once, before
// anything is written.
QPaintEngine* EscritorPDF::paintEngine() const {
    if (pendiente_) {
        pendiente_ = false;
        const_cast<platform::SaveFile&>(fichero).open(QIODevice::WriteOnly);
    }
    return QPdfWriter::paintEngine();
}

bool EscritorPDF::booCerrar() {
    // A deferred writer nobody painted on has no open file: true, with nothing committed.
    if (!fichero.isOpen()) return booSinFallos();
    return fichero.commit();
}

void EscritorPDF::Cancelar() { fichero.close(); }

platform::Causa EscritorPDF::causaFallo(int p_intErrno) const {
    if (fichero.booFallo()) return fichero.causa();
    return platform::causaDeEscritura(ruta_, p_intErrno);
}

QString strFicheroEscritorPDF(const QPaintDevice& d) {
    const auto* e = dynamic_cast<const EscritorPDF*>(&d);
    return e ? e->ruta() : QString();
}

}  // namespace ui
