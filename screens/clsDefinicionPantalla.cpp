/*
 * Centres a window and puts captions on its controls from a table of rows. Each row names a
 * control, its index and its type; the control is looked up in the window and given the text of
 * the chosen language.
 */
#include "clsDefinicionPantalla.h"

#include "B_Controles.h"
#include "platform/Program.h"
#include "vb/Trap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace screens {

void CentrarVentana(QWidget* p_Form, int p_intDesplazamientoVertical) {
    if (!p_Form) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    QScreen* pantalla = p_Form->screen() ? p_Form->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect r = pantalla->geometry();
    const QSize s = p_Form->frameGeometry().size();
    // Both sizes are halved around the screen's own origin, which matters with several screens: at
    // x 1920 with width 1920, a window 800 wide goes to 1920 + 560 = 2480. A positive offset moves
    // it down.
    p_Form->move(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2 + p_intDesplazamientoVertical);
}

bool clsDefinicionPantalla::booInicializarPantalla(QWidget* p_Form, const QString& p_strIdioma, bool p_booCentrar) {
    vb::Trap trap(QStringLiteral("Inicializar Pantalla"), platform::appTitle());
    if (p_booCentrar) trap.step([&] { CentrarVentana(p_Form); });
    const int n = Controles ? Controles->Count() : 0;
    for (int i = 1; i <= n; ++i) {
        QString control, descripcion, tipo;
        qint32 indice = -1;
        if (!trap.step([&] {
                const vb::CollectionRef fila = Controles->Sub(i);
                control = fila->Text(QStringLiteral("CONTROL"));
                indice = lngNumeroInicial(fila->Text(QStringLiteral("INDICE")));
                descripcion = fila->Text(p_strIdioma == u"E" ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS"));
                tipo = fila->Text(QStringLiteral("TIPOCONTROL"));
            }))
            continue;
        QObject* ctl = nullptr;
        if (B_Controles::booAsignarControl(p_Form, control, indice, tipo, ctl))
            B_Controles::AsignarDescripcion(ctl, tipo, descripcion);
    }
    return trap.ok();
}

}  // namespace screens
