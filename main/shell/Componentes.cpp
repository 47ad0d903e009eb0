/*
 * Holds the shared registry of window openers, the box for a command without a window, and the
 * modal display. MostrarModal drops a null window and passes any other to the function kept in
 * mostrarModal(), which is EjecutarModal until a caller assigns another.
 */
#include "Componentes.h"

#include "model/TDQ73_MAIN.h"
#include "ui/EsperaVentana.h"
#include "ui/MessageSink.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace shell {

RegistroVentanas& RegistroVentanas::instancia() {
    static RegistroVentanas r;
    return r;
}

void MostrarNoDisponible(const model::Globales& g, const QString& p_strIdioma, const QString& p_strTitulo) {
    // The menu mnemonic mark is removed from a copy of the caption, so "&Visor" becomes "Visor".
    ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g, QStringLiteral("PAN"), 90, p_strIdioma),
               ui::Icon::Information, ui::Buttons::Ok, QString(p_strTitulo).remove(u'&'));
}

namespace {
void EjecutarModal(QWidget* w) {
    if (!w) return;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->exec();
        return;
    }
    // Modality is set before show() because Qt does not apply a change to a window already
    // visible.
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    ui::EsperarVentana(w);
}
}  // namespace

std::function<void(QWidget*)>& mostrarModal() {
    static std::function<void(QWidget*)> f = EjecutarModal;
    return f;
}

void MostrarModal(QWidget* p_Ventana) {
    if (p_Ventana) mostrarModal()(p_Ventana);
}

}  // namespace shell
