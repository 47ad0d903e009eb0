#pragma once
// The windows and components that the main program opens from its menus and
// its start-up but that other parts of the system provide: the entry forms,
// the payee query screen, the filing manager, the importer, the letters, the
// file viewer, the help viewer, the update wizard, the settings dialog and the
// help-desk contact page.
//
// The main program reaches each of them only through the small interface
// below (the members it uses, under their own names) and creates them
// through one registry keyed by the menu command that opens them. The part
// that provides a window registers its opener once; until it has, the
// command shows one box saying that the window is not available in this build.
#include "vb/Collection.h"

#include <QString>
#include <any>
#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace shell {

// --- entry forms

// A window the main window shows: modal (a QDialog is exec'd, another window
// is shown application-modal and waited for), or as a child window of its
// document area. A modal window belongs to the object, which the command
// releases afterwards. A child window is the object itself (ventana()
// answers this): it is handed to the document area and deletes itself when
// it closes.
class IVentana {
public:
    virtual ~IVentana() = default;
    virtual QWidget* ventana() = 0;
};

// The withholder list (MDI child).
class IListaRetenedores : public IVentana {
public:
    vb::CollectionRef Datos = vb::Collection::create();
    QString strIdioma = QStringLiteral("C");
    QString strNif;
    bool booSeleccionar = false;
};

// The payee list (MDI child).
class IListaPerceptores : public IVentana {
public:
    vb::CollectionRef Datos = vb::Collection::create();
    QString strIdioma = QStringLiteral("C");
};

// The presenter form, shown modally.
class IFormularioPresentador : public IVentana {
public:
    vb::CollectionRef Datos = vb::Collection::create();
    QString strIdioma = QStringLiteral("C");
};

// The help-desk contact page, shown modally.
class IPaginaContacto : public IVentana {
public:
    QString strIdioma = QStringLiteral("C");
};

// The payee query screen: shown without waiting; active until it unloads.
class IConsultaPerceptores : public IVentana {
public:
    QString strIdioma = QStringLiteral("C");
    bool booDesarrollo = true;
    QString strBDLectura;
    QString strBDEscritura;
    virtual bool booActivo() const = 0;
};

// --- filing

// The main program's presentation object handed to the filing manager.
class IPresentacion {
public:
    virtual ~IPresentacion() = default;
    QString strIdioma = QStringLiteral("C");
};

// The filing manager.
class IGestorPresentacion {
public:
    virtual ~IGestorPresentacion() = default;
    QString strIdioma = QStringLiteral("C");
    QString strModelo;
    QString strBD;
    QString strCaption;
    QString strConsulta;
    QString strFicConfiguracion;
    bool booExclusivo = false;
    std::shared_ptr<IPresentacion> objPresentacion;
    virtual bool booCargarConfiguracion(const QString& p_strBDLectura) = 0;
    // Shows the selection of returns; returns when the user has left it.
    virtual void booMostrarPantallaSeleccion() = 0;
    virtual void Cerrar() = 0;
};

struct ComponentesPresentacion {
    std::unique_ptr<IGestorPresentacion> gestor;
    std::shared_ptr<IPresentacion> presentacion;
};

// --- import

// The import plug-in.
class IImportador {
public:
    virtual ~IImportador() = default;
    QString strIdioma = QStringLiteral("C");
};

// The import manager the plug-in works for.
class IGestorImportacion {
public:
    virtual ~IGestorImportacion() = default;
    virtual void AsignarImportador(std::shared_ptr<IImportador> p_Importador) = 0;
    virtual void AsignarConfiguracion(const QString& p_strFicheroIni, const QString& p_strIdioma,
                                      const QString& p_strModelo) = 0;
    virtual bool booInicializar(const QString& p_strBDLectura) = 0;
    virtual bool booAgregarConsulta(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre) = 0;
    virtual bool booAgregarFormato(const QString& p_strCodigo, const QString& p_strTabla, const QString& p_strTitulo,
                                   qint32 p_lngIndicador, const QString& p_strTexto) = 0;
    // Runs the interactive import until the user ends it.
    virtual void Importar() = 0;
};

struct ComponentesImportacion {
    std::shared_ptr<IImportador> importador;
    std::unique_ptr<IGestorImportacion> gestor;
};

// --- letters, viewer, help, updates, settings

// One of the three attached letters (rectification, requirement reply, appeal).
class IDocumentoAdjunto {
public:
    virtual ~IDocumentoAdjunto() = default;
    QString strBDProgramaAyuda;
    QString strBDEscrituraPA;
    // The person data the letter starts with: the withholder's (p_booRepre
    // False) or its representative's tax identifier and name.
    virtual void AsignarNIF(bool, const QString&) {}
    virtual void AsignarNombre(bool, const QString&) {}
    // Shows the letter's form modally.
    virtual void Mostrar(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) = 0;
};

// The filing-file viewer.
class IVisor {
public:
    virtual ~IVisor() = default;
    QString strFicheroConfiguracion;
    QString strIdioma;
    qint32 lngTamaño = 0;
    QString strBDL;
    QString strTablaFormatoEntrada;
    QString strMascaraFicDisquete;
    QString strMascaraFicInternet;
    virtual bool booInicializar() = 0;
    // Returns when the user leaves the viewer.
    virtual void Mostrar() = 0;
};

// The help viewer.
class IGestorAyuda {
public:
    virtual ~IGestorAyuda() = default;
    QString strRuta;
    virtual void MostrarAyuda(const QString& p_strNombre, const QString& p_strIdioma, const QString& p_strMarcador,
                              const QString& p_strExtenFichero) = 0;
};

// The update component: the check at start-up and the wizard of the menu.
class IGesActualiz {
public:
    virtual ~IGesActualiz() = default;
    virtual void ComprobarActualizaciones(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                                          qint32 p_lngAppMajor, qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                          const QString& p_strCarpetaTrabajo, bool& p_booNuevaVersion,
                                          QString& p_strMensaje) = 0;
    virtual void GestionarActualizaciones(bool p_booPruebas, const QString& p_strIdioma,
                                          const QString& p_strArchivoINI, qint32 p_lngAppMajor,
                                          qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                          const QString& p_strCarpetaTrabajo, bool& p_booTerminarAplicacion,
                                          bool& p_booLanzarCopiaSeguridad) = 0;
    // The start-up check without holding up the caller: p_alTerminar gets
    // the two outputs on this thread when the check has ended (at once when
    // no search is due); while it runs, this object must stay. Here the
    // check runs to its end first.
    virtual void ComprobarActualizacionesSinEsperar(bool p_booPruebas, const QString& p_strIdioma,
                                                    const QString& p_strArchivoINI, qint32 p_lngAppMajor,
                                                    qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                                    const QString& p_strCarpetaTrabajo,
                                                    std::function<void(bool, const QString&)> p_alTerminar) {
        bool nueva = false;
        QString mensaje;
        ComprobarActualizaciones(p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor, p_lngAppMinor,
                                 p_lngAppRevision, p_strCarpetaTrabajo, nueva, mensaje);
        if (p_alTerminar) p_alTerminar(nueva, mensaje);
    }
};

// The help pages' installation package, installed into the folder the help
// window reads.
class IInstalacionCIN {
public:
    virtual ~IInstalacionCIN() = default;
    virtual void GestionarArchivoCIN(const QString& p_strArchivo, const QString& p_strCarpeta) = 0;
};

// The settings dialog.
class IGesParamApp {
public:
    virtual ~IGesParamApp() = default;
    virtual void Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                           const QString& p_strBdN, const QString& p_strEXE, qint32 p_lngAppMajor,
                           qint32 p_lngAppMinor, qint32 p_lngAppRevision, bool& p_booHabiliarCSA) = 0;
};

// The keys of the registry: the command (or start-up step) that opens each one.
namespace Ventana {
inline const QString ListaRetenedores = QStringLiteral("MnuRet");                // IListaRetenedores
inline const QString ListaPerceptores = QStringLiteral("ListaPerceptores");      // IListaPerceptores
inline const QString Presentador = QStringLiteral("MnuPresentador");             // IFormularioPresentador
inline const QString Consultas = QStringLiteral("mnuConsultas");                 // IConsultaPerceptores
inline const QString Importacion = QStringLiteral("MnuImportacion");             // ComponentesImportacion
inline const QString Presentacion = QStringLiteral("mnuImpresion");              // ComponentesPresentacion
inline const QString Rectificacion = QStringLiteral("mnuEscrito");               // IDocumentoAdjunto
inline const QString Requerimiento = QStringLiteral("mnuContestacion");          // IDocumentoAdjunto
inline const QString Recurso = QStringLiteral("mnuRecurso");                     // IDocumentoAdjunto
inline const QString Visor = QStringLiteral("MnuVisor");                         // IVisor
inline const QString Ayuda = QStringLiteral("mnuAyInd");                         // IGestorAyuda
inline const QString Contacto = QStringLiteral("mnuAyCons");                     // IPaginaContacto
inline const QString Actualizaciones = QStringLiteral("mnuAyActu");              // IGesActualiz
inline const QString Parametros = QStringLiteral("mnuParams");                   // IGesParamApp
inline const QString InstalacionCIN = QStringLiteral("InstalacionCIN");          // IInstalacionCIN
inline const QString RecuperacionAnterior = QStringLiteral("F_RDQ73");           // install::IDialogoRecuperacion
}  // namespace Ventana

// The one registry of openers. An opener is a function that makes a new
// component of the interface its key stands for.
class RegistroVentanas {
public:
    static RegistroVentanas& instancia();

    template <class T>
    void registrar(const QString& p_strClave, std::function<T()> p_Crear) {
        creadores_[p_strClave.toCaseFolded()] = std::move(p_Crear);
    }
    void quitar(const QString& p_strClave) { creadores_.erase(p_strClave.toCaseFolded()); }
    bool booRegistrada(const QString& p_strClave) const { return creadores_.count(p_strClave.toCaseFolded()) > 0; }

    // A new component, or an empty result (null, or a set of nulls) when no
    // opener of that type is registered under the key.
    template <class T>
    T crear(const QString& p_strClave) const {
        const auto it = creadores_.find(p_strClave.toCaseFolded());
        if (it == creadores_.end()) return T{};
        const auto* f = std::any_cast<std::function<T()>>(&it->second);
        return f && *f ? (*f)() : T{};
    }

private:
    std::map<QString, std::any> creadores_;
};

}  // namespace shell

namespace model {
struct Globales;
}

namespace shell {

// The one box of a command whose window is not in this build: message PAN 90
// in the language, information icon, titled with the command's caption.
void MostrarNoDisponible(const model::Globales& g, const QString& p_strIdioma, const QString& p_strTitulo);

// Shows a window modally and returns when it has closed: a QDialog is run
// with exec(), another window is shown application-modal and waited for.
// Tests replace the way through mostrarModal().
void MostrarModal(QWidget* p_Ventana);
std::function<void(QWidget*)>& mostrarModal();

}  // namespace shell
