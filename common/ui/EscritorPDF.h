#pragma once
// The paint device of a print to a PDF file. It is the PDF writer alone: a
// print to a file never loads the print system nor asks a print server
// anything, so it is as quick where the server is slow or absent. Its page
// is a PDF printer's: A4 upright, margins of 10 points, 1200 dots an inch.
//
// The document is written as every file is (platform::SaveFile): it takes
// the chosen name only when booCerrar finds every byte on disk; until then,
// and after a failure, whatever was at that name stays as it was.
#include <QPdfWriter>
#include <QString>

#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"

namespace ui {

namespace detalle {
// The file of a writer. A base of the writer, so that it is made before the
// writer's engine and outlives it.
struct FicheroEscritorPDF {
    explicit FicheroEscritorPDF(const QString& ruta) : fichero(ruta) {}
    platform::SaveFile fichero;
};
}  // namespace detalle

class EscritorPDF : private detalle::FicheroEscritorPDF, public QPdfWriter {
public:
    // The file is opened now, so that one that cannot be made is known at
    // once (booFicheroAbierto); booSinFallos while it is written, booCerrar
    // once the painter ended.
    struct FicheroPropio {};
    EscritorPDF(const QString& ruta, FicheroPropio);
    // The same, but the file is opened only when a painter begins on the
    // writer: a writer chosen and never painted on leaves the name alone. A
    // file that cannot be made counts as a refused write.
    struct FicheroPropioAlEmpezar {};
    EscritorPDF(const QString& ruta, FicheroPropioAlEmpezar);
    // The file written when a painter ends on the device.
    const QString& ruta() const { return ruta_; }

    // Whether the file could be opened (causaFallo tells why not).
    bool booFicheroAbierto() const { return fichero.isOpen(); }
    // No write into the file has failed so far.
    bool booSinFallos() const { return !fichero.booFallo(); }
    // After the painter ended: puts the whole document under its name;
    // false, the name left as it was, when any write failed.
    bool booCerrar();
    // Gives the document up: the name stays as it was, nothing is left.
    void Cancelar();
    // The batch whose confirmation puts the document under its name
    // (platform::LoteSalidas); nullptr: booCerrar does.
    void setLote(platform::LoteSalidas* p_Lote) { fichero.setLote(p_Lote); }
    // The system's error number of the first refused write (0: none known).
    int intErrnoFallo() const { return fichero.intErrno(); }
    // Why the file could not be made or written: the cause the file met,
    // else that of p_intErrno (a failure of its own caller), else what the
    // file and its folder tell.
    platform::Causa causaFallo(int p_intErrno = 0) const;
    // The failure in the user's words, naming the file.
    QString strFallo() const { return platform::strCausa(causaFallo(), ruta_); }

protected:
    QPaintEngine* paintEngine() const override;

private:
    QString ruta_;
    mutable bool pendiente_ = false;  // the file is opened when a painter begins
};

// The PDF file that `d` writes when it is an EscritorPDF; "" otherwise.
QString strFicheroEscritorPDF(const QPaintDevice& d);

}  // namespace ui
