#pragma once
// The main window: the program's document frame. Every screen of the main
// program is reached from its menus; the withholder and payee lists open
// inside it as child windows. Its captions come from the screen definition
// "MDI" in the program's language, which the user switches from the menu
// (the choice is kept in the program INI). It refuses to close while a child
// window is active or a command is waiting for another screen, and releases
// the program's global objects when it closes.
#include "vb/Collection.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;

namespace network {
class AccesoExclusivo;
}

namespace shell {

struct GlobalesPrograma;
class IGesActualiz;

class Mdi : public QMainWindow {
    Q_OBJECT
public:
    explicit Mdi(GlobalesPrograma& g, QWidget* parent = nullptr);
    ~Mdi() override;

    // "E" when the value, trimmed and upper-cased, is "E"; "C" otherwise.
    const QString& strIdioma() const { return strIdioma_; }
    void strIdioma(const QString& p_strValor);
    void booNuevaActualizacion(bool p_booValor) { booNuevaActualizacion_ = p_booValor; }
    void strMensajeActualizacion(const QString& p_strValor) { strMensajeActualizacion_ = p_strValor; }
    // The outcome of the start-up's update check, whenever it arrives: a
    // newer version is asked about after the first activation's shield, once
    // no other window waits for the user and no command runs.
    void AvisoActualizacion(bool p_booNueva, const QString& p_strMensaje);
    // The update component whose check still runs; it goes with the window.
    void ConservarBusqueda(std::unique_ptr<IGesActualiz> p_objBusqueda);

    // The withholder list as a child window, after releasing this user's
    // withholder locks.
    void ListaRetenedores(const vb::CollectionRef& p_Retenedor, bool p_booSeleccionar);
    // The payee list of a withholder as a child window.
    void ListaPerceptores(const vb::CollectionRef& p_Retenedor, const vb::CollectionRef& p_Perceptor,
                          const vb::CollectionRef& p_Declaracion);

    // --- window events
    void Form_Load();
    void Form_Activate();
    // True when the close must be refused (an active child window).
    bool Form_QueryUnload();
    // True when the unload goes ahead (no command waiting for a screen).
    bool Form_Unload();

    // --- menu commands (index of the element clicked)
    void MnuRet_Click(int p_intIndex);
    void mnuConsultas_Click(int p_intIndex);
    void MnuHacerCopia_Click(int p_intIndex);
    void MnuRecuperarCopia_Click(int p_intIndex);
    void MnuImportacion_Click(int p_intIndex);
    void mnuImpresion_Click(int p_intIndex);
    void MnuPresentador_Click(int p_intIndex);
    void mnuIdCas_Click(int p_intIndex);
    void mnuIdEus_Click(int p_intIndex);
    void mnuEscrito_Click(int p_intIndex);
    void mnuContestacion_Click(int p_intIndex);
    void mnuRecurso_Click(int p_intIndex);
    void MnuVisor_Click(int p_intIndex);
    void mnuAyInd_Click(int p_intIndex);
    void mnuAyCons_Click(int p_intIndex);
    void mnuAyActu_Click(int p_intIndex);
    void mnuParams_Click(int p_intIndex);

    // A menu item by name and element index (-1 for one outside an array).
    QAction* accion(const QString& p_strNombre, int p_intIndice = 0) const;
    // The menu of a submenu item by name.
    QMenu* menu(const QString& p_strNombre) const;
    QMdiArea* mdiArea() const { return mdiArea_; }
    bool booProcesoEnCurso() const { return booProcesoEnCurso_; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // A list as a child window of the document area.
    void MostrarHija(QWidget* p_Ventana);
    void CrearMenus();
    QMenu* submenu(QMenu* padre, const QString& nombre, const QString& titulo);
    QAction* elemento(QWidget* padre, const QString& nombre, int indice, const QString& texto,
                      void (Mdi::*handler)(int));
    void AplicarDefinicion();
    void CambiarIdioma(const QString& p_strIdioma);
    // The caption of a command, for the title of its boxes.
    QString strTituloComando(const QString& p_strNombre, int p_intIndice = 0) const;
    // The window's caption, the title of most of its boxes.
    QString strTitulo() const { return windowTitle(); }
    QString strMensaje(qint32 p_lngNumero) const;
    // Disables the window while a command hands the user to another screen;
    // enables, focuses and, when asked, maximises it afterwards.
    void Deshabilitar();
    void Habilitar(bool p_booEnfocar, bool p_booMaximizar);
    // Exclusive access to the user database for a command, given back when
    // the holder goes; null, after the box saying another workstation is
    // connected, when it cannot be had.
    std::unique_ptr<network::AccesoExclusivo> accesoExclusivo();
    // Waits, letting window events run, while the condition holds.
    static void Esperar(const std::function<bool()>& p_Mientras);
    // The question about a newer version, once (see AvisoActualizacion).
    void PreguntarActualizacion();

    GlobalesPrograma& g_;
    QString strIdioma_ = QStringLiteral("C");
    bool booNuevaActualizacion_ = false;
    QString strMensajeActualizacion_;
    bool booActivado_ = false;
    bool booEscudoVisto_ = false;
    std::unique_ptr<IGesActualiz> objBusqueda_;
    bool booProcesoEnCurso_ = false;
    bool booCargado_ = false;
    QMdiArea* mdiArea_ = nullptr;
};

}  // namespace shell
