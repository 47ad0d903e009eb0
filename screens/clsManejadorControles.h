#pragma once
// A window's helper for three things: controls that follow the window's size
// (moved and/or resized by the window's change of size divided by a
// proportion), controls whose value is remembered in a settings file, and a
// snapshot of the enabled state of every control. Positions and sizes are the
// window's own units (pixels); controls are found by name and index as the
// screen manager finds them.
#include "clsMiniGesObj.h"
#include "vb/Collection.h"
#include <QPointer>
#include <QString>
#include <vector>

class QObject;
class QWidget;

namespace screens {

class clsManejadorControles {
public:
    clsManejadorControles();

    QString strFicheroConfiguracion;

    void InicializarFormularioNormal(QWidget* p_Form);
    void InicializarFormularioMdiChild(QWidget* p_Form, qint32 p_lngWidth, qint32 p_lngHeight);
    void AsignarControlAdaptable(QObject* p_Control, bool p_booControlarAncho, bool p_booControlarAlto,
                                 bool p_booDesplazarHorizontal, bool p_booDesplazarVertical,
                                 qint32 p_lngProporcionAncho, qint32 p_lngProporcionAlto);
    void AsignarControlConMemoria(QObject* p_Control, const QString& p_strSeccion, const QString& p_strVariable,
                                  const QString& p_strVDefecto);
    void CargarControlesConMemoria(QWidget* p_Form);
    void GuardarControlesConMemoria(QWidget* p_Form);
    void Resize(QWidget* p_Form);
    void GuardarEstadoControles(QWidget* p_frmForm);
    void RecuperarEstadoControles(QWidget* p_frmForm);
    void DeshabilitarControles(QWidget* p_frmForm);

    // The snapshot as taken ({INDEX, NAME, ENABLED} items of the named controls).
    const vb::CollectionRef& colEstadoControles() const { return colEstadoControles_; }

private:
    bool booFormularioInicializado();
    void RedimensionarControl(QWidget* p_Form, const vb::Collection& p_Registro, qint32 p_lngDifAncho,
                              qint32 p_lngDifAlto);
    QString strLeerValorIni(const QString& fichero, const QString& seccion, const QString& clave,
                            const QString& defecto);
    void EscribirValorIni(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor);

    qint32 lngAnchoInicial_ = -1;
    qint32 lngAltoInicial_ = -1;
    vb::CollectionRef colControlesAdaptables_ = vb::Collection::create();
    vb::CollectionRef colControlesConMemoria_ = vb::Collection::create();
    vb::CollectionRef colEstadoControles_ = vb::Collection::create();
    // The snapshot by widget, the inner parts of composite controls (a
    // table's viewport, a spin box's editor) included: names repeat across
    // such parts, so that a look-up by name would restore only the first.
    struct EstadoWidget {
        QPointer<QWidget> widget;
        bool booHabilitado = true;  // its own state, not its parent's
        int intElemento = 0;        // its item in colEstadoControles_, 0 when none
    };
    std::vector<EstadoWidget> estados_;
    printengine::clsMiniGesObj objDefiniciones_;
};

}  // namespace screens
