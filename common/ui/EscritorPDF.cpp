#include "EscritorPDF.h"

#include <cerrno>

namespace ui {

namespace detalle {

void FicheroPDF::AnotarFallo(int p_intErrno) {
    if (fallo_) return;
    fallo_ = true;
    errno_ = p_intErrno;
    // The toolkit's word for a disk without room, when the number is gone.
    if (errno_ == 0 && error() == QFileDevice::ResourceError) errno_ = ENOSPC;
}

qint64 FicheroPDF::writeData(const char* p_Datos, qint64 p_lngLargo) {
    errno = 0;
    const qint64 escrito = QFile::writeData(p_Datos, p_lngLargo);
    if (escrito != p_lngLargo) AnotarFallo(errno);
    return escrito;
}

}  // namespace detalle

EscritorPDF::EscritorPDF(const QString& ruta) : QPdfWriter(ruta), ruta_(ruta) {}

EscritorPDF::EscritorPDF(const QString& ruta, FicheroPropio)
    : detalle::FicheroEscritorPDF(ruta), QPdfWriter(&fichero), ruta_(ruta), propio_(true) {
    fichero.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

EscritorPDF::EscritorPDF(const QString& ruta, FicheroPropioAlEmpezar)
    : detalle::FicheroEscritorPDF(ruta), QPdfWriter(&fichero), ruta_(ruta), propio_(true), pendiente_(true) {}

QPaintEngine* EscritorPDF::paintEngine() const {
    if (pendiente_) {
        pendiente_ = false;
        auto& f = const_cast<detalle::FicheroPDF&>(fichero);
        errno = 0;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.AnotarFallo(errno);
    }
    return QPdfWriter::paintEngine();
}

bool EscritorPDF::booCerrar() {
    if (!propio_ || !fichero.isOpen()) return booSinFallos();
    // What is still buffered reaches the disk here.
    errno = 0;
    if (!fichero.flush()) fichero.AnotarFallo(errno);
    fichero.close();
    return booSinFallos();
}

platform::Causa EscritorPDF::causaFallo(int p_intErrno) const {
    const int sistema = fichero.intErrnoFallo() != 0 ? fichero.intErrnoFallo() : p_intErrno;
    return propio_ ? platform::causaDeEscritura(fichero, sistema) : platform::causaDeEscritura(ruta_, sistema);
}

QString strFicheroEscritorPDF(const QPaintDevice& d) {
    const auto* e = dynamic_cast<const EscritorPDF*>(&d);
    return e ? e->ruta() : QString();
}

}  // namespace ui
