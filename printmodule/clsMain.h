#pragma once
// One filing run of the print module: the support objects that live for the
// whole run, the initialisation that loads every definition from the rules
// database in a fixed order, the check of the data file, the copies of the
// exchange files in the program folder and the reading of the data file.
#include "ClsGestorErrores.h"
#include "clsGestorMensajes.h"
#include "clsGestorParametros.h"
#include "clsGestorProgreso.h"
#include "clsGestor_XML.h"
#include "clsLstDescrip.h"
#include "clsProcesadorFicheros.h"
#include "clsReferencia.h"
#include "clsgestorObjetos.h"

#include <QString>
#include <memory>
#include <vector>

namespace jet {
class Database;
}
namespace general {
class clsGestorMarImpMI;
}

namespace printmodule {

class clsMain {
public:
    explicit clsMain(QString p_strCarpetaPrograma);

    // One filing run. False when the initialisation, the data-file check or
    // the reading failed; each of those leaves a serious-error line in the
    // error file. The diagnostic copies of the exchange files in the program
    // folder never fail the run: a failed one is a warning line.
    bool booRealizarDeclaraciones(const QString& p_strLineaComandos, const std::shared_ptr<jet::Database>& p_Dtb,
                                  general::clsGestorMarImpMI& p_Marcas,
                                  const std::shared_ptr<printsupport::clsGestorProgreso>& p_Progreso);

    // The stage at which the initialisation stopped (empty when it did not).
    const QString& strEtapaFallida() const { return strEtapaFallida_; }

private:
    bool booInicializar();
    // Removes the work files that a run cut short left in the folders the
    // parameter file names for the run's outputs (the disk copy's, the
    // internet file's, the PDF file's) and in the program folder.
    void BorrarTrabajosCortados() const;
    bool booComprobarFicheroParametros();
    bool booLeerFicheroDatos(printsupport::clsGestorProgreso& p_Progreso);
    // A serious-error line for a failure of the run itself (initialisation,
    // missing data file), written however far the set-up got.
    void RegistrarFallo(const QString& p_strCodigo, const QString& p_strTexto);
    QString strMensaje(const QString& p_strCodigo, const QString& p_strTipo) const;

    // A line of the error file that does not end the run (a warning or a
    // message): written at once while the reader holds the error file open,
    // else kept until it can be, after the reader's start line or appended
    // after its end line. The text is the code's message, ": " and the detail.
    // p_strCausa: the text of a box the line reports (left out when a
    // serious-error line carries it).
    void Anotar(const QString& p_strCodigo, const QString& p_strTipo, const QString& p_strDetalle,
                const QString& p_strCausa = QString());
    struct Anotacion {
        QString codigo, tipo, detalle, causa;
    };
    void EscribirAnotacion(const Anotacion& p_Anotacion, bool p_booAnexar);
    void EscribirAnotaciones();

    QString strCarpetaPrograma_;
    QString strLineaComandos_;
    std::shared_ptr<jet::Database> Dtb_;
    general::clsGestorMarImpMI* Marcas_ = nullptr;
    std::shared_ptr<printsupport::clsGestorProgreso> Progreso_;

    printsupport::clsGestorParametros clsGestorParametros_;
    records::clsProcesadorFicheros clsProcesadorFicheros_;
    objects::clsgestorObjetos clsgestorObjetos_;
    std::shared_ptr<printsupport::ClsGestorErrores> ClsGestorErrores_;
    records::clsProcesadorFicheros clsProcesadorPDF_;
    printsupport::clsGestor_XML clsGestor_XML_;
    std::shared_ptr<printsupport::clsGestorMensajes> clsGestorMensajes_;
    clsLstDescrip clsProvincias_;
    clsReferencia clsReferencia_;
    bool booMarcaH_ = false;

    std::vector<Anotacion> anotaciones_;
    bool booFicheroErroresAbierto_ = false;
    bool booMensajesCargados_ = false;
    bool booFormatoErroresCargado_ = false;
    QString strEtapaFallida_;
};

}  // namespace printmodule
