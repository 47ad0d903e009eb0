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

    // One filing run. False when the initialisation, the data-file check,
    // the reading or a copy of the exchange files into the program folder
    // failed; each of those leaves a serious-error line in the error file.
    bool booRealizarDeclaraciones(const QString& p_strLineaComandos, const std::shared_ptr<jet::Database>& p_Dtb,
                                  general::clsGestorMarImpMI& p_Marcas,
                                  const std::shared_ptr<printsupport::clsGestorProgreso>& p_Progreso);

    // The stage at which the initialisation stopped (empty when it did not).
    const QString& strEtapaFallida() const { return strEtapaFallida_; }

private:
    bool booInicializar();
    bool booComprobarFicheroParametros();
    bool booLeerFicheroDatos(printsupport::clsGestorProgreso& p_Progreso);
    // A serious-error line for a failure of the run itself (initialisation,
    // missing data file), written however far the set-up got.
    void RegistrarFallo(const QString& p_strCodigo, const QString& p_strTexto);
    QString strMensaje(const QString& p_strCodigo, const QString& p_strTipo) const;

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

    bool booMensajesCargados_ = false;
    bool booFormatoErroresCargado_ = false;
    QString strEtapaFallida_;
};

}  // namespace printmodule
