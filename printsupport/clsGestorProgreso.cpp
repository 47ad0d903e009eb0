/*
 * Relays a run's progress to a view and keeps two facts itself: the bar's width, from which the
 * percentage is read back, and whether the wait cursor is on. Progress calls go through a guard
 * that swallows vb::Error, so a display failure does not stop the run. Cancelling flows the other
 * way: the view holds a flag and the caller asks for it.
 */
#include "clsGestorProgreso.h"

#include "FCC.h"
#include "frmProgreso.h"
#include "vb/Error.h"

#include <QApplication>
#include <cmath>

namespace printsupport {

VistaProgreso::~VistaProgreso() = default;

void RegistroProgreso::ProcesoEnCurso(const QString& texto) {
    pasos.push_back({Paso::Tipo::ProcesoEnCurso, texto});
    // The counter moves only while a limit is set. With cancelarTrasPasos = 3 the third call sets
    // the flag, and later calls leave it set.
    if (cancelarTrasPasos > 0 && ++procesos_ >= cancelarTrasPasos) cancelado_ = true;
}

void RegistroProgreso::Barra(double, const QString& porcentaje, bool) {
    pasos.push_back({Paso::Tipo::Porcentaje, porcentaje});
}

namespace {
const QString kPregunta = QStringLiteral("¿Está Vd. seguro que desea cancelar el proceso?");

// Every member ignores failures, as the window's members do.
template <class F>
void ignorar(F&& f) {
    try {
        f();
    } catch (const vb::Error&) {
    }
}
}  // namespace

clsGestorProgreso::clsGestorProgreso() : clsGestorProgreso(std::make_unique<frmProgreso>()) {}

clsGestorProgreso::clsGestorProgreso(std::unique_ptr<VistaProgreso> vista) : vista_(std::move(vista)) {
    vista_->MensajeCancelacion(kPregunta);
}

clsGestorProgreso::~clsGestorProgreso() {
    // Qt keeps override cursors on a stack, so the one pushed in Mostrar is popped once, and only
    // if the application object still exists.
    if (cursorPuesto_ && QApplication::instance()) QApplication::restoreOverrideCursor();
    ignorar([&] { vista_->Cerrar(); });
}

void clsGestorProgreso::strIdioma(const QString& p_strIdioma) { vista_->Idioma(p_strIdioma); }

void clsGestorProgreso::Mostrar() {
    ignorar([&] { vista_->Mostrar(); });
    // Under a plain QCoreApplication the cast gives null and no cursor is set; the flag keeps a
    // second Mostrar from pushing another.
    if (!cursorPuesto_ && qobject_cast<QApplication*>(QApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorPuesto_ = true;
    }
}

void clsGestorProgreso::strProcesoEnCurso(const QString& p) { ignorar([&] { vista_->ProcesoEnCurso(p); }); }
void clsGestorProgreso::strIconoAplicacion(const QString& p) { ignorar([&] { vista_->Icono(p); }); }
void clsGestorProgreso::strTituloProceso(const QString& p) { ignorar([&] { vista_->Titulo(p); }); }
void clsGestorProgreso::strProcesoGeneral(const QString& p) { ignorar([&] { vista_->ProcesoGeneral(p); }); }
void clsGestorProgreso::strMensajeCancelacion(const QString& p) {
    ignorar([&] { vista_->MensajeCancelacion(p); });
}
bool clsGestorProgreso::booCancelado() const { return vista_->booCancelado(); }

void clsGestorProgreso::curProgreso(vb::Currency p_curProgreso) {
    const double p = p_curProgreso.toDouble();
    QString texto;
    bool fondoMenu = false;
    if (p >= 100) {
        anchoBarra_ = kAnchoBarra;
        texto = QStringLiteral("100%");
    } else if (p <= 0) {
        // Nothing to show below one per cent of work.
        anchoBarra_ = 0;
    } else {
        // 50.4 gives 50.4 * 4995 / 100 = 2517.48 twips, which the getter turns back into 50.
        anchoBarra_ = p * kAnchoBarra / 100.0;
        if (ultimoTexto_.texto.isNull() || ultimoTexto_.valor != p) {
            // The system's decimal comma, whatever the machine writes ("50,4%").
            QString numero = QString::number(p, 'g', 15);
            numero.replace(QLatin1Char('.'), ::FCC::strSeparadorDecimal());
            ultimoTexto_ = {p, numero + QLatin1Char('%')};
        }
        texto = ultimoTexto_.texto;
        fondoMenu = p < 6;
    }
    ignorar([&] { vista_->Barra(anchoBarra_, texto, fondoMenu); });
}

vb::Currency clsGestorProgreso::curProgreso() const {
    // What the bar shows, as a whole percentage (half to even).
    const double v = anchoBarra_ * 100.0 / kAnchoBarra;
    return vb::Currency::fromDouble(std::nearbyint(v));
}

}  // namespace printsupport
