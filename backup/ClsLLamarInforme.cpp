#include "ClsLLamarInforme.h"

#include "Comun.h"
#include "F_INFORME_CS.h"
#include "vb/Trap.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace backup {

ClsLLamarInforme::ClsLLamarInforme() : colConsultas_(vb::Collection::create()) {}

bool ClsLLamarInforme::booAgregarConsultas(const QString& p_strNombreConsultas) {
    vb::Trap trap(QStringLiteral("Agregar Consultas"), strTituloLibreria());
    trap.step([&] { colConsultas_->Add(p_strNombreConsultas, p_strNombreConsultas); });
    return trap.ok();
}

void ClsLLamarInforme::MostrarFormularioInforme() {
    vb::Trap trap(QStringLiteral("Mostrar Formulario Imforme"), strTituloLibreria());
    trap.step([&] {
        QPointer<F_INFORME_CS> ventana = new F_INFORME_CS();
        ventana->setAttribute(Qt::WA_DeleteOnClose, false);
        ventana->strBDE = strBDE;
        ventana->strBDL = strBDL;
        ventana->strConfiguracion = strConfiguracion;
        ventana->strRutaCs = strRutaCs_;
        ventana->setStrIdioma(strIdioma);
        ventana->colConsultas = colConsultas_;
        ventana->setStrTituloListaElementos(strTituloListaElementos);
        ventana->setStrTituloNumElementos(strTituloNumElementos);
        ventana->show();
        // Wait until the window has closed (or is gone), letting its events run.
        QEventLoop espera;
        QObject::connect(ventana, &F_INFORME_CS::closed, &espera, &QEventLoop::quit);
        QObject::connect(ventana, &QObject::destroyed, &espera, &QEventLoop::quit);
        if (ventana && ventana->BooActivo) espera.exec();
        if (ventana) {
            booAceptar = ventana->booAceptar;
            delete ventana.data();
        }
    });
}

}  // namespace backup
