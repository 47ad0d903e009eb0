#pragma once
// What the return's data classes need of the main program: the managers it
// loads at start-up and holds for its whole run. The main program fills one
// Globales and hands it to every data class it creates; the classes keep a
// reference to it and no data of their own.
//
//   goBDEscritura         storage interface of the user database (TDQ73W11)
//   goBDLectura           the rules database (TDQ73R11), read-only
//   goBDLectura6RK        the certificate definitions (TD6RKR11), read-only
//   goGestorConexSQL      SQL connections of INTERFACES_BAS
//   goGestorObjetos       object definitions of OBJETOS
//   goGestorValidaciones  the return's validation rules
//   goGestorErrores       error definitions; makes the error lists
//   goGestorMensajes      message texts by section and number
//   goProcesadorFicheros  record layouts of the filing data file
//   goProcesadorFicheros6RK  record layouts of the certificate data file
//   colListas             code lists by name ("MESES", "PROVINCIAS", ...)
//   strCarpetaTrabajo     folder that holds the user database
//   intAppRevision        revision number of the program's version
//   crearControlCambios   a new instance of the change-tracking component
//   crearFormularioNif    a new tax-identifier change form
#include "vb/Collection.h"
#include <QString>
#include <functional>
#include <memory>

namespace jet {
class Database;
}
namespace objects {
class clsgestorObjetos;
}
namespace storage {
class clsInterfazAlmacDAO36;
class clsGestorConexSQL;
}  // namespace storage
namespace rules {
class clsGesValQ73;
}
namespace messages {
class clsGestorErrores;
class clsGestorMensajes;
}  // namespace messages
namespace records {
class clsProcesadorFicheros;
}

namespace model {

// The outside change-tracking component: told about the user database at
// start-up and after a restore, and about every withholder deleted. Each
// instance serves one call.
class IControlCambios {
public:
    virtual ~IControlCambios() = default;
    // True when the component accepts the database.
    virtual bool booRegistrarBaseDatos(jet::Database& p_Dtb) = 0;
    // A withholder's row was deleted. p_booResultado is False on the call.
    virtual void NotificarBorradoRetenedor(const QString& p_strNif, jet::Database& p_Dtb, bool& p_booResultado) = 0;
    // A filing run is about to start the print module with this marks file
    // and parameter file; the component may write marks into them.
    virtual void NotificarPresentacion(jet::Database&, const QString& /*p_strFicheroMarcas*/,
                                       const QString& /*p_strFicheroParametros*/) {}
    // A withholder of an import file was marked importable (stored, or
    // found already stored). p_booResultado is False on the call.
    virtual void NotificarImportacion(const QString& /*p_strNif*/, jet::Database&, bool& /*p_booResultado*/) {}
};

// The component as this system ships it: it keeps nothing and accepts every call.
class ControlCambiosNulo : public IControlCambios {
public:
    bool booRegistrarBaseDatos(jet::Database&) override { return true; }
    void NotificarBorradoRetenedor(const QString&, jet::Database&, bool&) override {}
};

class IFormularioNif;  // clsModNifPrivada.h

struct Globales {
    std::shared_ptr<storage::clsInterfazAlmacDAO36> goBDEscritura;
    std::shared_ptr<storage::clsInterfazAlmacDAO36> goBDLectura;     // rules database, read-only
    std::shared_ptr<storage::clsInterfazAlmacDAO36> goBDLectura6RK;  // certificate definitions, read-only
    std::shared_ptr<storage::clsGestorConexSQL> goGestorConexSQL;
    std::shared_ptr<objects::clsgestorObjetos> goGestorObjetos;
    std::shared_ptr<rules::clsGesValQ73> goGestorValidaciones;
    std::shared_ptr<messages::clsGestorErrores> goGestorErrores;
    std::shared_ptr<messages::clsGestorMensajes> goGestorMensajes;
    std::shared_ptr<records::clsProcesadorFicheros> goProcesadorFicheros;
    std::shared_ptr<records::clsProcesadorFicheros> goProcesadorFicheros6RK;  // certificate data file
    vb::CollectionRef colListas = vb::Collection::create();
    QString strCarpetaTrabajo;
    qint16 intAppRevision = 0;
    // The program's own name, shown by boxes that carry no title of their
    // own; the start-up sets it.
    QString strTituloAplicacion;
    std::function<std::unique_ptr<IControlCambios>()> crearControlCambios = [] {
        return std::make_unique<ControlCambiosNulo>();
    };
    std::function<std::unique_ptr<IFormularioNif>()> crearFormularioNif;
};

// The title of the authority, used by the data classes' own boxes.
inline QString strTituloOrganismo() { return QStringLiteral("Valdriako Zenvora"); }

}  // namespace model
