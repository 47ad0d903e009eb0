#pragma once
// The viewer of sealed documents: a page at a time over its background,
// paging (buttons, Page Up/Down, the page box, the page list), moving the
// page (pan panel and drag), opening another file, saving the document under
// a new name (asking before it overwrites) and printing pages and copies.
// Created only by the manager's preview, which waits while booActivo() is
// true. Every caption comes from the print processor's message table.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace printengine {

class ClsProcesadorImpresion;
class IDescargaFTP;
class clsDocZNV;
class clsGesDocZNV;

class F_DOC_ZNV : public QWidget {
    Q_OBJECT
public:
    explicit F_DOC_ZNV(QWidget* parent = nullptr);
    ~F_DOC_ZNV() override;

    // --- Public state ---
    // The manager the window works through; set first. Translates the
    // buttons of the window.
    clsGesDocZNV* objGesDoc() const { return objGesDoc_; }
    void setObjGesDoc(clsGesDocZNV* g);
    QString strImpresora;
    bool booActivo() const { return booActivo_; }

    // Last folders of the Save As and Open dialogs, kept in section
    // "Opciones" of the manager's INI file; a folder that no longer exists
    // reads as the root folder.
    QString strCarpetaGuardar() const;
    void setStrCarpetaGuardar(const QString& v);
    QString strCarpetaAbrir() const;
    void setStrCarpetaAbrir(const QString& v);

    // Opens a sealed document file (asks for it when empty); with
    // p_booMostrar draws its page 1. False leaves the previous document.
    bool booAbrirDocumento(const QString& p_strArchivo, bool p_booMostrar);

    std::shared_ptr<ClsProcesadorImpresion> objPI() const;
    std::shared_ptr<IDescargaFTP> objFTP() const;
    std::shared_ptr<jet::Database> objDTB() const;
    std::shared_ptr<clsDocZNV> objDocZNV() const;
    QString strArchivoINI() const;
    QString strBiblioteca() const;

    // For tests and the toolbar: the commands by toolbar key ("ABRIR",
    // "GUARDAR", "BUSCAR", "IMPRIMIR", "SALIR") and the paging buttons (0-3).
    void EjecutarComando(const QString& clave);
    void Paginar(int boton);
    void Mover(const QString& etiqueta);
    qint32 lngPagina() const { return lngPagina_; }
    QWidget* picPagina() const;
    QWidget* picFondo() const { return picFondo_; }
    QPushButton* cmdPaginacion(int i) const { return cmdPaginacion_.value(i); }
    QLineEdit* txtPagina() const { return txtPagina_; }

signals:
    // The window was unloaded (booActivo became false).
    void cerrado();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString msg(const QString& codigo) const;
    void CargarPagina(qint32 p, bool booReposicionar);
    void ActualizarNumeroPagina();
    qint32 lngNumeroPaginas() const;
    vb::CollectionRef colPropiedadesPaginas() const;
    void IniciarArrastre(QWidget* control, Qt::MouseButtons botones, QPointF pos);
    void Arrastrar(QWidget* control, Qt::MouseButtons botones, QPointF pos);
    void FinalizarArrastre(QWidget* control);
    void Guardar();
    void ListaPaginas();
    void Imprimir();
    void Cerrar();
    void GuardarEstadoControles();
    void RecuperarEstadoControles();
    void DeshabilitarControles();
    void ColocarPanelMover();
    qint32 lngCentrado() const;

    clsGesDocZNV* objGesDoc_ = nullptr;
    bool booActivo_ = false;
    vb::CollectionRef colDocumentos_;
    qint32 lngDocumento_ = 0;
    qint32 lngPagina_ = 0;
    bool booPrimeraActivacion_ = false;
    bool booCargando_ = false;
    bool booArrastrando_ = false;
    bool booMoviendo_ = false;
    // The page is where opening it centred it, and the user has not moved it
    // since: the window's final size (a window manager maximizes it after it
    // is shown) centres it again.
    bool booCentradaSinMover_ = false;
    QPoint inicial_;
    QPoint posicionInicial_;
    QList<QPair<QPointer<QWidget>, bool>> estados_;

    QToolBar* Toolbar1_ = nullptr;
    QList<QAction*> acciones_;
    QWidget* picArriba_ = nullptr;
    QLabel* lblNumHoja_ = nullptr;
    QLabel* lblDescripcionHoja_ = nullptr;
    QPushButton* cmd0_ = nullptr;
    QPushButton* cmd1_ = nullptr;
    QWidget* picFondo_ = nullptr;
    QLabel* picPagina_ = nullptr;
    QWidget* fraBotones_ = nullptr;
    QList<QPushButton*> cmdPaginacion_;
    QLineEdit* txtPagina_ = nullptr;
    QWidget* picMover_ = nullptr;
    QList<QLabel*> imgMover_;
    QList<QLabel*> imgAzul_;
};

}  // namespace printengine
