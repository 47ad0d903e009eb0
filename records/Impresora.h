#pragma once
// The printer as the record engine sees it: a text surface that takes one
// line at a time in a given font, moves on to a new page when a page is full,
// and sends its pages when the document ends. The first line after a document
// ended opens the next one.
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace records {

class Impresora {
public:
    virtual ~Impresora();
    virtual void ImprimirLinea(const QString& texto, const QString& fuente, double puntos) = 0;
    // Ends the open document; nothing when none is open.
    virtual void FinalizarDocumento() = 0;
};

// A surface over a printer or a PDF writer. With a folder, every document becomes a new PDF
// file there; without one, documents go to the system's default printer, or,
// when the machine has none, to the PDF file the user picks for each document
// (a cancelled choice drops the document's lines; the user is told where the
// file went when the document ends).
// Failures raise vb::Error 482 (printer error); a PDF file that cannot be
// made or written raises the error that names it and the cause, and a
// document cut short by it leaves no file. Needs a QGuiApplication.
class ImpresoraQt : public Impresora {
public:
    explicit ImpresoraQt(QString carpetaPdf = QString());
    ~ImpresoraQt() override;
    void ImprimirLinea(const QString& texto, const QString& fuente, double puntos) override;
    void FinalizarDocumento() override;
    // The PDF files written so far, in order.
    const QStringList& documentos() const { return documentos_; }

private:
    void Abrir();
    QString carpetaPdf_;
    QStringList documentos_;
    std::unique_ptr<QPagedPaintDevice> printer_;
    std::unique_ptr<QPainter> painter_;
    double y_ = 0;
    QString pedido_;  // the PDF file the user picked for the open document
    bool cancelado_ = false;
};

}  // namespace records
