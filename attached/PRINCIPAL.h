#pragma once
// The attached-documents component's shared state and routines: the managers
// that every class and window of the component uses while one letter's
// window is open, their start-up and release, and the routines the three
// letters share (stored data through a named connection, the first
// validation error in a box, person records, period texts, long texts, the
// stored-documents list, a value into a bound control).
//
// The component works under its own folder (the program folder):
// _DA/DAR11.MDB its definitions (read-only), _DA/DAW11.MDB the default user
// database, _DA/_WMF the page backgrounds.
#include <QString>
#include <memory>

#include "vb/Collection.h"

class QWidget;

namespace storage {
class clsInterfazAlmacDAO36;
class clsGestorConexSQL;
}  // namespace storage
namespace objects {
class clsgestorObjetos;
}
namespace messages {
class clsGestorMensajes;
}
namespace screens {
class clsGestorPantallas;
}
namespace printengine {
class ClsProcesadorImpresion;
}

namespace attached {

class IDocumento;

namespace PRINCIPAL {

// The managers, empty while no letter is open.
extern std::shared_ptr<storage::clsInterfazAlmacDAO36> objBDEscritura;
extern std::shared_ptr<storage::clsInterfazAlmacDAO36> objBDLectura;
extern std::shared_ptr<messages::clsGestorMensajes> objGestorMensajes;
extern std::shared_ptr<screens::clsGestorPantallas> objGestorPantallas;
extern std::shared_ptr<objects::clsgestorObjetos> objGestorObjetos;
extern std::shared_ptr<storage::clsGestorConexSQL> objGestorConexiones;
extern std::shared_ptr<printengine::ClsProcesadorImpresion> objProcesadorImpresion;

// The component's folder (the program folder) and the paths under it.
QString strCarpetaComponente();
QString strRutaBDLectura();    // _DA/DAR11.MDB
QString strRutaBDEscritura();  // _DA/DAW11.MDB
QString strCarpetaFondos();    // _DA/_WMF

// Opens the databases and loads the managers for one letter (code "REQ",
// "REC" or "REP"). True only when every step succeeded; after a failure the
// managers created so far stay, and the caller releases them.
bool booInicializarEntorno(bool p_booPruebas, const QString& p_strCodigoDocumento, const QString& p_strIdioma,
                           IDocumento& p_Documento);
// Releases every manager; safe in any state and twice in a row.
void LiberarGestores();

// Adds an empty text under each of the twelve person keys not yet present.
void InicializarDatosPersona(vb::Collection& p_colPersona);
// Loads the first row of a named connection for the key values of the data.
bool booRecuperarDatosConexion(const QString& p_strConexion, vb::Collection& p_colDatos);
// Shows the first item of an error collection built by clsValidaciones.
void MostrarError(const vb::Collection& p_colErrores, const QString& p_strObjeto, const QString& p_strIdioma,
                  const QString& p_strTitulo, QString& p_strCampo, bool p_booDetalle, bool p_booPregunta,
                  bool& p_booRespuesta);
// The text of a period of LISTA_PERIODOS by its order number.
QString strDescripcionPeriodo(const QString& p_strOrden, const QString& p_strIdioma);
// Reads one long text of the stored letter.
void RecuperarTexto(QString& p_strTexto, const QString& p_strObjeto, const QString& p_strPropiedad,
                    IDocumento& p_Documento, bool& p_booNuevo);
// Stores one long text of the letter through its connection.
void GuardarTexto(const QString& p_strTexto, const QString& p_strConexion, const QString& p_strObjeto,
                  const QString& p_strPropiedad, IDocumento& p_Documento, const QString& p_strIdioma,
                  bool& p_booNuevo);
// Lets the user pick a stored letter of the window's kind; the window's
// property "lngSecuencia" receives the choice.
void RecuperarDocumento(const vb::Collection& p_colPersona, QWidget& p_Form, IDocumento& p_Documento,
                        bool& p_booNuevo, const QString& p_strIdioma);
// Writes a value into the control bound to an object's property.
void MostrarValor(QWidget* p_Form, const QString& p_strPropiedad, const QString& p_strValor,
                  const QString& p_strPantalla, const QString& p_strObjeto, bool p_booForzar1,
                  bool p_booForzar2);

}  // namespace PRINCIPAL
}  // namespace attached
