#pragma once
// The help window: a page of the program's own help, with a toolbar of five
// commands (back, forward, print, start page, close), a status bar with the
// address under the pointer and a progress bar. The window keeps its own
// back and forward history, fed only by the links the user follows, and
// shows each list as the drop-down menu of its button, nine entries at most.
//
// Sizes are kept in twips, as the layout rules of the window are written in
// them (15 twips a pixel).
#include "vb/Collection.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTextBrowser;
class QToolBar;
class QToolButton;

namespace help {

class F_INTERNET : public QDialog {
public:
    explicit F_INTERNET(QWidget* parent = nullptr);
    ~F_INTERNET() override;

    // Set by the caller before the window is shown.
    QString strURL;
    QString strIdioma;

    void InicializarBotonera();
    void Resize();
    QString strFormatearURL(const QString& strURL) const;

    // Asks for the printer of the print command (strElegirImpresora when
    // not set); tests replace it. Answers the printer's name for
    // printengine::Impresoras::impresoraPorNombre ("PDF:" and the file for
    // the "PDF file" printer), or "" when the user cancelled.
    std::function<QString()> pedirImpresora;
    QString strElegirImpresora();
    // Basque when the code's first letter is "E" (that letter only).
    bool booEuskera() const { return strIdioma.startsWith(QLatin1Char('E')); }

    // The browser's events this window handles, public so the browser
    // adapter and tests can raise them.
    void BeforeNavigate2(const QString& p_strURL, const QString& p_strFrame);
    void NavigateComplete2();
    void DownloadBegin();
    void DownloadComplete();
    void ProgressChange(qint32 p_lngProgreso, qint32 p_lngMaximo);
    void StatusTextChange(const QString& p_strTexto);
    void ButtonClick(const QString& p_strClave);
    // k is the 1-based position of the chosen item in the button's menu.
    void ButtonMenuClick(int p_intBoton, int k);

    // What the window shows, for the callers that look.
    QTextBrowser* Explorador = nullptr;
    QToolBar* tlbBotonera = nullptr;
    QStatusBar* stbBarra = nullptr;
    QLabel* panel1 = nullptr;
    QLabel* panel2 = nullptr;
    QProgressBar* pgb = nullptr;
    QToolButton* boton(int p_intIndice) const;  // 1, 2, 4, 6 or 14
    QMenu* menu(int p_intBoton) const;          // 1 or 2
    QString strDireccionActual() const;          // the browser's LocationURL

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Load();
    void Activate();
    void Navegar(const QString& p_strURL, const QString& p_strFrame);
    void ActualizarTitulo();
    void AgregarHistorialAtras(const QString& p_strURL, const QString& p_strTitulo, const QString& p_strFrame);
    void AgregarHistorialAdelante(const QString& p_strURL, const QString& p_strTitulo, const QString& p_strFrame);
    void AgregarHistorial(int p_intBoton, vb::CollectionRef& p_col, const QString& p_strURL,
                          const QString& p_strTitulo, const QString& p_strFrame);
    void QuitarPrimera(int p_intBoton, vb::CollectionRef& p_col);
    void Retroceder(int p_intBoton);
    void SaltarHistorial(int p_intBoton, int k);
    bool booRegistrarNavegacion();
    bool booElementoActivoValido() const;
    QString strNombreUbicacion() const;  // the browser's LocationName
    QString strTituloDocumento() const;
    void EnlaceSeguido(const QUrl& p_Url);
    void Imprimir();
    void ColocarPaneles(bool p_booProgreso);

    qint32 lngAnchoForm = 0, lngAltoForm = 0;
    qint32 lngAnchoExplorador = 0, lngAltoExplorador = 0;
    qint32 lngTopBarra = 0;
    bool booPrimeraActivacion = false;
    vb::CollectionRef colAtras;
    vb::CollectionRef colAdelante;
    bool booNavegandoHistorial = false;
    bool booDescargando = false;
    QString strURLActual, strTituloActual, strFrameActual, strNombreActual;
    QString strURLInicial, strTituloInicial, strFrameInicial, strNombreInicial;
    // The text and address of the link being followed: the active element.
    QString strElementoTexto, strElementoSrc;
    QToolButton* botones_[15] = {};
    QMenu* menus_[3] = {};
    bool booCargado_ = false;
};

}  // namespace help
