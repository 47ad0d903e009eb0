// The preview entry points of the print processor.
#include "engine/ClsProcesadorImpresion.h"

#include "platform/Program.h"
#include "printfile/Internos.h"
#include "ui/EsperaVentana.h"
#include "vb/Error.h"
#include "ventanas/F_PREVIEW.h"
#include "zng/ZNG_FIC.h"

#include <QPointer>
#include <QThread>

namespace printengine {

// Shows the finished print file in a maximised preview window, waits for the user and reports
// whether printing was requested. It works only in file mode and only once the file exists;
// printer mode gets a message and an unstarted processor returns silently. The three variants
// below differ in the preview type, the invalid-copy mark and the reference they pass on.
void ClsProcesadorImpresion::Preview(bool p_booEjemplarNoValido, const QString& p_strReferencia,
                                     const QString& /*p_strIdioma*/, const QString& p_strImpresora,
                                     qint32 p_lngTipoPreview, bool& p_booImpresionSolicitada) {
    // Cleared before any early return, so a preview that never opened counts as no request.
    p_booImpresionSolicitada = false;
    const QString titulo = QStringLiteral("Preview");
    try {
        if (lngModoSalida_ == MODO_FICHERO) {
            if (!ZNG_FIC::booExisteFichero(strFicheroDOC())) {
                internos::caja(QStringLiteral("Antes de previsualizar debe realizar la impresión a fichero."), titulo);
                return;
            }
        } else if (lngModoSalida_ == MODO_IMPRESORA) {
            internos::caja(QStringLiteral("La función de previsualización solo está disponible en modo FICHERO"),
                           titulo);
            return;
        } else {
            return;
        }
        // The guarded pointer turns null if the window is destroyed during the wait, which the
        // test before reading booImprimir relies on; deleting null afterwards does nothing.
        QPointer<F_PREVIEW> ventana = new F_PREVIEW;
        ventana->strImpresora = p_strImpresora;
        ventana->strReferencia = p_strReferencia.trimmed().toUpper();
        ventana->booMostrarEjemplarNoValido = p_booEjemplarNoValido;
        ventana->objPI = this;
        ventana->strFichero = strFicheroDOC();
        ventana->lngTipoPreview = p_lngTipoPreview;
        // Called after the fields are filled, so that loading finds the file, the reference and
        // the preview type in place.
        ventana->Form_Load();
        ventana->showMaximized();
        ui::EsperarVentana(ventana, [&] { return ventana->booActivo; });
        if (ventana) p_booImpresionSolicitada = ventana->booImprimir;
        delete ventana.data();
        QThread::msleep(100);
        // Pending events are processed once the window has been deleted and before the caller
        // continues.
        platform::doEvents();
    } catch (const vb::Error& e) {
        internos::caja(e.description(), titulo);
    }
}

// Passes type 1 with the invalid-copy mark on. The print request is dropped, so the caller cannot
// learn of one.
void ClsProcesadorImpresion::Preview_ModoBorrador(const QString& p_strReferenciaDocumento,
                                                  const QString& p_strIdioma, const QString& p_strImpresora) {
    bool solicitada = false;
    Preview(true, p_strReferenciaDocumento, p_strIdioma, p_strImpresora, 1, solicitada);
}

// Passes type 2, also with the mark, but hands the print request back to the caller.
void ClsProcesadorImpresion::Preview_ModoDeclaracion(const QString& p_strReferenciaDocumento,
                                                     const QString& p_strIdioma, const QString& p_strImpresora,
                                                     bool& p_booImpresionSolicitada) {
    Preview(true, p_strReferenciaDocumento, p_strIdioma, p_strImpresora, 2, p_booImpresionSolicitada);
}

// Passes type 0 with no mark and an empty reference.
void ClsProcesadorImpresion::Preview_ModoLibre(const QString& p_strIdioma, const QString& p_strImpresora,
                                               bool& p_booImpresionSolicitada) {
    Preview(false, QString(), p_strIdioma, p_strImpresora, 0, p_booImpresionSolicitada);
}

}  // namespace printengine
