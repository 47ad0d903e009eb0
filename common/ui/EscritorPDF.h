#pragma once
// The paint device of a print to a PDF file. It is the PDF writer alone: a
// print to a file never loads the print system nor asks a print server
// anything, so it is as quick where the server is slow or absent. Its page
// is a PDF printer's: A4 upright, margins of 10 points, 1200 dots an inch.
#include <QFile>
#include <QPdfWriter>
#include <QString>

#include "platform/CausaAlmacenamiento.h"

namespace ui {

namespace detalle {
// A file that keeps the first write it refused and the system's reason
// (errno): the PDF engine goes on writing after a refused write, and the
// file's own error state does not last until the end.
class FicheroPDF : public QFile {
public:
    using QFile::QFile;
    bool booFallo() const { return fallo_; }
    int intErrnoFallo() const { return errno_; }
    // Notes a refused write (the first one counts), with the system's number.
    void AnotarFallo(int p_intErrno);

protected:
    qint64 writeData(const char* p_Datos, qint64 p_lngLargo) override;

private:
    bool fallo_ = false;
    int errno_ = 0;
};
// The file of a writer that writes into a file of its own. A base of the
// writer, so that it is made before the writer's engine and outlives it.
struct FicheroEscritorPDF {
    FicheroEscritorPDF() = default;
    explicit FicheroEscritorPDF(const QString& ruta) : fichero(ruta) {}
    FicheroPDF fichero;
};
}  // namespace detalle

class EscritorPDF : private detalle::FicheroEscritorPDF, public QPdfWriter {
public:
    // The engine makes the file when a painter begins on the device.
    explicit EscritorPDF(const QString& ruta);
    // Writes into a file of its own, made (emptied) now, so that a write
    // that fails (a full disk) is known: booFicheroAbierto at once,
    // booSinFallos while it is written, booCerrar once the painter ended.
    struct FicheroPropio {};
    EscritorPDF(const QString& ruta, FicheroPropio);
    // The same, but the file is made (emptied) only when a painter begins
    // on the writer, as a writer of a path makes it: a writer chosen and
    // never painted on leaves the file alone. A file that cannot be made
    // counts as a refused write.
    struct FicheroPropioAlEmpezar {};
    EscritorPDF(const QString& ruta, FicheroPropioAlEmpezar);
    // The file written when a painter ends on the device.
    const QString& ruta() const { return ruta_; }

    // With a file of its own: whether it could be made (errno tells why not).
    bool booFicheroAbierto() const { return propio_ && fichero.isOpen(); }
    // With a file of its own: no write into it has failed so far.
    bool booSinFallos() const { return !propio_ || !fichero.booFallo(); }
    // With a file of its own, after the painter ended: writes what is left
    // and closes the file; false when any write into it failed. True without one.
    bool booCerrar();
    // The file of its own, for the cause of a failure (null without one), and
    // the system's error number of its first refused write (0: none known).
    const QFileDevice* ficheroPropio() const { return propio_ ? &fichero : nullptr; }
    int intErrnoFallo() const { return fichero.intErrnoFallo(); }
    // Why the file of its own could not be made or written: the system's
    // number of the refused write, else p_intErrno (that of a failed open),
    // else what the file and its folder tell.
    platform::Causa causaFallo(int p_intErrno = 0) const;

protected:
    QPaintEngine* paintEngine() const override;

private:
    QString ruta_;
    bool propio_ = false;
    mutable bool pendiente_ = false;  // the file of its own is made when a painter begins
};

// The PDF file that `d` writes when it is an EscritorPDF; "" otherwise.
QString strFicheroEscritorPDF(const QPaintDevice& d);

}  // namespace ui
