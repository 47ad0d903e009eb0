#include "F_MOSTRAR.h"

#include "F_ARBOL_ERRORES.h"
#include "platform/Cp1252.h"
#include "printfile/Impresoras.h"
#include "ui/Fuentes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace filing {

F_MOSTRAR::F_MOSTRAR(const QString& p_strIdioma, QWidget* parent) : QDialog(parent), strIdioma_(p_strIdioma) {
    // A sizable tool window without minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(403, 314);
    auto* lay = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    cbo_ = new QComboBox(this);
    cbo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmd_ = new QPushButton(this);
    cmd_->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                   style()->standardIcon(QStyle::SP_DialogSaveButton)));
    fila->addWidget(cbo_, 1);
    fila->addWidget(cmd_);
    lay->addLayout(fila);
    QFont letra(QStringLiteral("Courier New"));
    letra.setStyleHint(QFont::Monospace);
    letra.setPointSizeF(8.25);
    letra = ui::fuente(letra);
    txt_ = new QPlainTextEdit(this);
    txt_->setReadOnly(true);
    // Long lines (an error file's are 209 characters, the message from the
    // 60th on) wrap at the window's width: nothing to scroll sideways.
    txt_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txt_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txt_->setFont(letra);
    txt_->hide();
    lst_ = new QListWidget(this);
    lst_->setFont(letra);
    lst_->hide();
    lay->addWidget(txt_, 1);
    lay->addWidget(lst_, 1);
    connect(cmd_, &QPushButton::clicked, this, &F_MOSTRAR::Imprimir);
    // Its size when the user restores it; it opens maximised.
    resize(880, 480);
    setWindowState(Qt::WindowMaximized);
}

void F_MOSTRAR::CargarFichero() {
    if (strFichero.isEmpty()) return;
    QFile f(strFichero);
    if (!f.open(QIODevice::ReadOnly)) return;
    // Lines end at LF (a CR before it is dropped); the text is Windows-1252.
    const QByteArray datos = f.read(kTamanoMaximo);
    QList<QByteArray> lineas = datos.split('\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    for (QByteArray l : lineas) {
        if (l.endsWith('\r')) l.chop(1);
        AddMensaje(platform::fromCp1252(l));
    }
}

void F_MOSTRAR::Cargar() {
    if (intEstilo_ == 1) {
        txt_->clear();
        txt_->show();
    } else if (intEstilo_ == 2) {
        lst_->show();
        lst_->clear();
    }
    setWindowTitle(strTitulo);
    printengine::Impresoras::LlenarListaImpresoras(*cbo_, strIdioma_);
    cbo_->setEnabled(cbo_->count() > 0);
    cmd_->setEnabled(cbo_->count() > 0);
    CargarFichero();
    QStringList lineas;
    for (int i = 1; i <= colMensajes->Count(); ++i) lineas << colMensajes->Text(i);
    if (intEstilo_ == 1) {
        QString texto;
        for (const QString& l : lineas) texto += l + u"\r\n"_qs;
        txt_->setPlainText(texto);
    } else if (intEstilo_ == 2) {
        lst_->addItems(lineas);
    }
}

void F_MOSTRAR::Imprimir() {
    if (colMensajes->Count() == 0 || cbo_->currentIndex() < 0) return;
    // The file of the "PDF file" printer is asked before the wait begins.
    const QString nombre = printengine::Impresoras::strNombreDeEntrada(cbo_->currentText(), strIdioma_, windowTitle());
    if (nombre.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<QPagedPaintDevice> impresora = printengine::Impresoras::impresoraPorNombre(nombre);
    bool impreso = false;
    if (impresora) {
        QStringList lineas;
        for (int i = 1; i <= colMensajes->Count(); ++i) lineas << colMensajes->Text(i);
        impreso = ImprimirLineas(*impresora, lineas, 8.25, AjusteLineas::Ninguno);
        // A PDF file that missed a write is no print: it goes, and a box says why.
        impreso = printengine::Impresoras::booImpresionCompleta(*impresora) && impreso;
    }
    impresora.reset();
    QApplication::restoreOverrideCursor();
    if (impreso) printengine::Impresoras::AvisarSalida(nombre, strIdioma_);
}

}  // namespace filing
