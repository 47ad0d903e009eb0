/*
 * Opens the report window with the caller's settings and registered queries, waits for it to
 * finish, then brings its answer back into booAceptar.
 */
#include "ClsLLamarInforme.h"

#include "Comun.h"
#include "F_INFORME_CS.h"
#include "ui/EsperaVentana.h"
#include "vb/Trap.h"

#include <QPointer>
#include <QTimer>

namespace backup {

ClsLLamarInforme::ClsLLamarInforme() : colConsultas_(vb::Collection::create()) {}

bool ClsLLamarInforme::booAgregarConsultas(const QString& p_strNombreConsultas) {
    vb::Trap trap(QStringLiteral("Agregar Consultas"), strTituloLibreria());
    // The name serves as both value and key, so the collection itself refuses a repeated name.
    trap.step([&] { colConsultas_->Add(p_strNombreConsultas, p_strNombreConsultas); });
    return trap.ok();
}

void ClsLLamarInforme::MostrarFormularioInforme() {
    vb::Trap trap(QStringLiteral("Mostrar Formulario Imforme"), strTituloLibreria());
    trap.step([&] {
        QPointer<F_INFORME_CS> ventana = new F_INFORME_CS();
        // The window must outlive its closing, because booAceptar is read from it afterwards and
        // it is deleted by hand.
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
        // Wait until the window has gone, letting its events run.
        ui::EsperarVentana(ventana, [&] { return ventana->BooActivo; });
        // The guarded pointer is null if the window was destroyed meanwhile; booAceptar then keeps
        // its earlier value.
        if (ventana) {
            booAceptar = ventana->booAceptar;
            delete ventana.data();
        }
    });
}

}  // namespace backup
