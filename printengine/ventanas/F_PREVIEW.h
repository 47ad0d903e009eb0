#pragma once
// The preview of a print file, page by page: the page's picture (its
// background at natural size with the values over it) lies on a grey
// ground and is moved, never scaled: pan arrows, dragging, centring. Page
// buttons, Page Up / Page Down, a page number typed in the page box and the
// page list move through the pages; in the free and draft modes chosen pages
// are printed as drafts, the document reference replaced by the draft word.
//
// Modeless: the caller shows it and waits while booActivo is True, then
// reads booImprimir (True when closed by the first button).
// Only the page index and the page shown are held; each page is read from
// the file when it is shown or printed.
#include "vb/Collection.h"

#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace printengine {

class ClsProcesadorImpresion;

class F_PREVIEW : public QWidget {
    Q_OBJECT
public:
    explicit F_PREVIEW(QWidget* parent = nullptr);
    ~F_PREVIEW() override;

    ClsProcesadorImpresion* objPI = nullptr;
    QString strFichero;
    QString strReferencia;
    QString strImpresora;
    qint32 lngTipoPreview = 0;  // 0 free, 1 draft, 2 declaration
    bool booMostrarEjemplarNoValido = false;
    bool booImprimir = false;
    bool booActivo = false;

    // Loads the window (captions by mode); done by the first show when not before.
    void Form_Load();
    qint32 lngPaginaActual() const { return lngPaginaActual_; }
    qint32 lngNumPaginas() const { return colIndicePaginas_ ? colIndicePaginas_->Count() : 0; }
    bool booPaginaCargada() const { return bool(colPaginaCargada_); }

    // Controls and handlers, for the program's own tests. Page buttons:
    // 0 first, 1 previous, 2 next, 3 last, 4 drafts, 6 find a page.
    QPushButton* cmd(int i) const { return cmd_[i]; }
    QToolButton* cmdPaginacion(int i) const { return cmdPaginacion_[i]; }
    QLineEdit* txtPagina() const { return txtPagina_; }
    QLabel* picPagina() const { return picPagina_; }
    QWidget* picFondo() const { return picFondo_; }
    QLabel* lblNumHoja() const { return lblNumHoja_; }
    QLabel* lblDescripcionHoja() const { return lblDescripcionHoja_; }
    QToolButton* imgMover(int i) const { return imgMover_[i]; }
    void cmd_Click(int index);
    void cmdPaginacion_Click(int index);
    void imgMover_Click(int index);
    void txtPagina_Intro();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Activate();
    void CargarPagina(qint32 pagina, bool centrar);
    void MostrarNumeroPagina();
    void ImprimirBorradores();
    void MarcarBorrador(vb::Collection& pagina) const;
    bool teclaPagina(int tecla, Qt::KeyboardModifiers modificadores);
    void colocar();
    qint32 lngLeftCentrado() const;

    QFrame* picArriba_;
    QLabel* lblNumHoja_;
    QLabel* lblDescripcionHoja_;
    QPushButton* cmd_[2];
    QWidget* picFondo_;
    QLabel* picPagina_;
    QFrame* fraBotones_;
    QToolButton* cmdPaginacion_[7] = {};
    QLineEdit* txtPagina_;
    QFrame* picMover_;
    QToolButton* imgMover_[5];

    bool booCargado_ = false;
    bool booPrimeraVez_ = false;
    vb::CollectionRef colDOC_;
    vb::CollectionRef colIndicePaginas_;
    qint32 lngPaginaActual_ = 0;
    vb::CollectionRef colPaginaCargada_;
    bool booCargando_ = false;
    bool booArrastrando_ = false;
    bool booMoviendo_ = false;
    QPoint inicio_;
    QPoint posControl_;
    // The page is where the first display centred it, and the user has not
    // moved it since: the window's final size (a window manager maximizes
    // it after it is shown) centres it again.
    bool booCentradaSinMover_ = false;
};

}  // namespace printengine
