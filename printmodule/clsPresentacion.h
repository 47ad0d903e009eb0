#pragma once
// The root of one filing in the print module: the presenter, the
// declarations in file order and the support objects of the run, which every
// object below it reaches through it. The data-file reader creates one root
// per run, fills it, asks it to validate the filing as a whole and to produce
// the outputs, and ends it with Terminar.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace jet {
class Database;
}
namespace objects {
class clsgestorObjetos;
}
namespace records {
class clsProcesadorFicheros;
}
namespace printsupport {
class clsGestorParametros;
class ClsGestorErrores;
class clsGestorMensajes;
class clsGestorProgreso;
class clsGestor_XML;
}  // namespace printsupport
namespace general {
class clsGestorMarImpMI;
}
namespace platform {
class LoteSalidas;
}
namespace printengine {
class ClsProcesadorImpresion;
}

namespace printmodule {

// The name of a paper filing's disk copy.
inline const QString kNombreSoporte = QStringLiteral("RT2011");

class clsValidacionesQ73;
class clsPresentador;
class clsDeclaracion;
class clsLstDescrip;

class clsPresentacion {
public:
    clsPresentacion();
    ~clsPresentacion();
    clsPresentacion(const clsPresentacion&) = delete;
    clsPresentacion& operator=(const clsPresentacion&) = delete;

    // Support objects of the run, handed in by the reader and shared with the
    // run driver, which owns them.
    records::clsProcesadorFicheros* clsProcesadorFicheros = nullptr;
    printsupport::clsGestorParametros* clsGestorParametros = nullptr;
    std::shared_ptr<printsupport::ClsGestorErrores> clsGestorErrores;
    objects::clsgestorObjetos* clsGestorObjetos = nullptr;
    std::shared_ptr<printsupport::clsGestorMensajes> clsGestorMensajes;
    std::shared_ptr<printsupport::clsGestorProgreso> clsGestorProgreso;
    records::clsProcesadorFicheros* clsProcesadorPDF = nullptr;
    clsLstDescrip* clsProvincias = nullptr;
    printsupport::clsGestor_XML* clsGestorXML = nullptr;
    // The rules database the run reads its lists from, and the marks of
    // imported identifiers.
    std::shared_ptr<jet::Database> Dtb;
    general::clsGestorMarImpMI* clsGestorMarcas = nullptr;
    // Folder of the print module program (the backgrounds are in its _WMF).
    QString strCarpetaPrograma;

    std::unique_ptr<clsValidacionesQ73> objValidaciones;
    std::unique_ptr<clsPresentador> objPresentador;
    std::vector<std::unique_ptr<clsDeclaracion>> colDeclaraciones;
    vb::CollectionRef colOtros;
    vb::CollectionRef colInternet;
    QString strFicheroDisco;
    QString strSelloDigital;
    bool booSoporteH = false;
    // Whether the declarations keep their payee list's lines (only a run
    // that prints the list needs them); each line is made and checked all
    // the same.
    bool booGuardarFilasPerceptores = true;

    // Releases the presenter, the rules and the declarations, deletes the
    // disk work file and the print engine's temporary folders, and drops the
    // outputs not confirmed. Never fails.
    void Terminar();
    qint32 lngEjercicio() const { return 2011; }
    qint16 intNumeroDeclaracionProceso() const;
    QString strReferencia() const;
    vb::Currency curTotal_Percepciones() const;
    vb::Currency curTotal_Retenciones() const;
    // Cross-checks of a filing with a presenter: 800, 801, 994, and 1051
    // when the presentation's totals cannot be summed.
    bool booValidar();
    // True when the sums of the declarations' paid and withheld totals (the
    // presenter sheet's totals) can be held whole.
    bool booTotalesCaben() const;

    // Printed outputs: the administration copy and the interested-party copies.
    bool booObtenerSalidas(bool& p_booPresentador);
    // Disk output of a paper filing and the choice of its destination.
    bool booSeleccionarUnidad(bool& p_booCancelado);
    // The run's outputs that the user keeps (the disk copy, the internet
    // file) wait, whole on disk, under no name of their own until the run
    // confirms them: false, with the cause naming the file in p_strFallo,
    // when one cannot take its name (none of those after it does).
    bool booConfirmarSalidas(QString& p_strFallo);
    // Drops the outputs not yet confirmed: a run that fails or is cut short
    // leaves no filing file, and the files of earlier runs stay as they were.
    void DescartarSalidas();
    // Why an output of the run could not be written, naming the file (the
    // disk copy's failed copy); "" when none failed.
    const QString& strFalloSalidas() const { return strFalloSalidas_; }
    void CrearFicherosTemporales();
    bool booAsignarValoresPorDefecto();
    // Internet outputs (internet sheet, declaration file, sending file).
    bool booObtenerInternet(bool p_booPresentador);
    bool booImprimir(const vb::CollectionRef& p_colValores, const QString& p_strPagina, const QString& p_strTitulo,
                     printengine::ClsProcesadorImpresion& p_Documento);
    void ActualizarVentanaProgreso(const QString& p_strCodigo, qint32 p_lngPaso, const QString& p_strCodigo2 = {},
                                   const QString& p_strReferencia = {});
    bool booAgregarNifsRetenedores();
    qint32 lngNumRegDeclaracion() const { return lngNumRegDeclaracion_; }
    // Adds to the count; a sum past the largest count leaves it as it was and
    // shows the overflow in a box titled "Número Reg Declaración".
    void lngIncrNumRegDeclaracion(qint32 p_lngIncremento);

    // The run's language (parameter IDIOMA) and the text of a message code.
    QString strIdioma() const;
    QString strMensaje(const QString& p_strCodigo, const QString& p_strTipo) const;
    // Builds the barcode images of a declaration from its barcode-data file
    // and records their paths as PDF_BMP_01 ... of PDFQ73 in p_MAC; False
    // (nothing recorded) when the data need more than 8 symbols or fail.
    bool booCalcularBMP(clsDeclaracion& p_Declaracion, vb::Collection& p_MAC);
    // An internet filing holds at most 50,000 records: above that, serious
    // error 852 (853 without a presenter record) and False.
    bool booValidar_NumRegPresentacion();

private:
    bool booImprimirPresentador(bool p_booAdministracion, printengine::ClsProcesadorImpresion& p_Documento,
                                bool p_booInternet);
    bool booImprimirDeclaraciones(bool p_booAdministracion, bool p_booPresentador, qint32 p_lngPaso,
                                  printengine::ClsProcesadorImpresion& p_Documento, bool p_booInternet);
    bool booImprimirEtiquetas(bool p_booPresentador, printengine::ClsProcesadorImpresion& p_Documento);
    // The declaration's payee list (page Q7304), one sheet per page's worth
    // of payees, each sheet numbered within the list; p_MAC: the page values.
    // p_Avance hears after each sheet composed its number and the sheets.
    bool booImprimirListaPerceptores(const clsDeclaracion& p_Declaracion, const vb::CollectionRef& p_MAC,
                                     printengine::ClsProcesadorImpresion& p_Documento,
                                     const std::function<void(qint32, qint32)>& p_Avance = {});
    // Shows p_dblProgreso per cent of the copy's work on the bar, in whole
    // per cent and at most 100; the bar moves only when that changes.
    void MostrarAvance(double p_dblProgreso);
    bool booIniciarImpresion();
    // Builds the disk file: the presenter's first record, then each
    // declaration's filing records.
    bool booObtenerFicheroDisquette();
    // Internet outputs: the XML entries, their values and the sheet.
    bool booDatosInternet(QString& p_strCoordenadas);
    bool booCalculosXML(bool p_booPresentador, const vb::Collection& p_colPersona);
    bool booDatosComunesXML();
    bool booCalcularTelefono(const vb::Collection& p_colPersona, bool p_booPresentador);
    bool booEsPersonaContacto(const vb::Collection& p_colObjeto, const QString& p_strObjeto, QString& p_strTelefono);
    bool booGenerarFicheroInternet();
    bool booImprimirHojaInternet(printengine::ClsProcesadorImpresion& p_Documento);
    vb::Collection& colObjetoInternet() const;

    std::shared_ptr<printengine::ClsProcesadorImpresion> objProcesadorImpresion_;
    qint32 lngNumRegDeclaracion_ = 0;
    qint16 intNumSoportes_ = 0;
    std::unique_ptr<platform::LoteSalidas> salidas_;
    QString strFalloSalidas_;
};

}  // namespace printmodule
