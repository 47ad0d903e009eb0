/*
 * Adapts the two dialogs to the question interface: each call builds a fresh dialog, runs it
 * modally and reads the answer from its public fields.
 */
#include "install/ClsConfInstalacion.h"
#include "install/F_RED.h"
#include "install/F_RUTA_BD.h"

namespace install {

namespace {

class DialogosPrograma : public IDialogosInstalacion {
public:
    bool booRed() override {
        F_RED f;
        f.exec();
        return f.booRed;
    }
    bool booRutaBD(QString& strRuta) override {
        F_RUTA_BD f;
        f.exec();
        // The caller's folder stays untouched on a cancel.
        if (f.booAceptado) strRuta = f.strRuta;
        return f.booAceptado;
    }
};

}  // namespace

std::shared_ptr<IDialogosInstalacion> dialogosPrograma() { return std::make_shared<DialogosPrograma>(); }

}  // namespace install
