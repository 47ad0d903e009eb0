#pragma once
// The system printer as a text surface for listings: one print job at a time,
// lines of fixed-pitch text ("Courier New", or "Courier" when the printer did
// not take it) at a chosen size and weight, a new page when a line no longer
// fits, EndDoc to send the job. The printer comes from
// printengine::impresoraPredeterminada() (a PDF file the user picks when
// there is none; when the user cancels it, the job's lines go nowhere until
// EndDoc). EndDoc tells the user where a PDF file went.
#include <QPrinter>
#include <QString>
#include <memory>

class QPainter;

namespace screens::ZNG_IMP {

class Impresora {
public:
    Impresora();
    ~Impresora();
    // Orientation 1 portrait, 2 landscape; takes effect on the next job.
    void setOrientacion(int p_intOrientacion) { orientacion_ = p_intOrientacion; }
    // The job's document name (also the name proposed for a PDF file).
    void setDocumento(const QString& p_strNombre) { documento_ = p_strNombre; }
    void linea(bool p_booNegrita, const QString& p_strTexto, qint32 p_lngTamano);
    void EndDoc();
    // The font family of the last line printed.
    const QString& strFuente() const { return fuente_; }

private:
    void empezar();
    int orientacion_ = 1;
    QString documento_;
    QString fuente_;
    std::unique_ptr<QPagedPaintDevice> printer_;
    std::unique_ptr<QPainter> painter_;
    int y_ = 0;
    bool cancelado_ = false;
};

// The program's printer object.
Impresora& Printer();

// Prints one line; every failure is ignored.
void ImprimirCadena(bool booNegrita, const QString& texto, qint32 lngTamano);

}  // namespace screens::ZNG_IMP
