#pragma once
// The paint device of a print to a PDF file. It is the PDF writer alone: a
// print to a file never loads the print system nor asks a print server
// anything, so it is as quick where the server is slow or absent. Its page
// is a PDF printer's: A4 upright, margins of 10 points, 1200 dots an inch.
#include <QPdfWriter>
#include <QString>

namespace ui {

class EscritorPDF : public QPdfWriter {
public:
    explicit EscritorPDF(const QString& ruta);
    // The file written when a painter ends on the device.
    const QString& ruta() const { return ruta_; }

private:
    QString ruta_;
};

// The PDF file that `d` writes when it is an EscritorPDF; "" otherwise.
QString strFicheroEscritorPDF(const QPaintDevice& d);

}  // namespace ui
