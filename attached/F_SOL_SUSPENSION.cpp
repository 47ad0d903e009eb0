/*
 * Shows the window where an appeal states which guarantee backs its request for suspension, and
 * stores the choice. Inicializar must run before loading, because it hands over the appeal that
 * the rest works on. Loading reads the stored appeal into a collection, which the screen's
 * interface spreads over the check boxes. Accepting goes the other way, from the boxes into a
 * fresh collection, then through validation to storage. The caller learns the outcome from
 * booAceptar.
 */
#include "F_SOL_SUSPENSION.h"

#include "B_Controles.h"
#include "IDocumento.h"
#include "PRINCIPAL.h"
#include "clsGestorPantallas.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace attached {

namespace {

// Key of the appeal's collection inside the data collection: SolicitudPAN_MEM adds it under this
// name and cmd_Click fetches it back with the same one.
const QString kObjeto = QStringLiteral("RECURSO");

}  // namespace

F_SOL_SUSPENSION::F_SOL_SUSPENSION(QWidget* parent) : VentanaDA(QStringLiteral("F_SOL_SUSPENSION"), true, parent) {
    setWindowTitle(QStringLiteral("Solicitud de Suspensión_"));
    TamanoTwips(8655, 4815);
    fra_ = nuevoMarco(this, QStringLiteral("fra"), 0);
    Colocar(fra_, 0, 0, 8655, 4215);
    lbl_[0] = nuevaEtiqueta(fra_, QStringLiteral("lbl"), 0,
                            QStringLiteral("En el supuesto de solicitar la SUSPENSIÓN DE LA EJECUCIÓN del acto administrativo "
                                           "que se impugna, cumplimente la siguiente información correspondiente a la "
                                           "GARANTIA que se aporta:_"));
    Colocar(lbl_[0], 240, 240, 8295, 615);
    const char* casillas[] = {"Depósito en dinero efectivo o valores públicos en la Tesorería Cundel._",
                              "Aval ó fianza de carácter solidaria prestado por una entidad de crédito ó Sociedad de "
                              "Garantía Recíproca._",
                              nullptr, "Seguro de caución._"};
    const qint32 arriba[] = {840, 1410, 0, 2040};
    const qint32 alto[] = {255, 480, 0, 255};
    // Number 2 does not exist, so chk_[2] stays null and a loop over chk_ has to skip it. The
    // arrays above hold a filler there to keep caption, top and height on the control's own index.
    for (int i : {0, 1, 3}) {
        chk_[size_t(i)] = nuevaCasilla(fra_, QStringLiteral("chk"), i, QString::fromUtf8(casillas[i]));
        Colocar(chk_[size_t(i)], 480, arriba[i], 7605, alto[i]);
    }
    lbl_[1] = nuevaEtiqueta(fra_, QStringLiteral("lbl"), 1,
                            QStringLiteral("NOTA: Debe presentar en el Registro el documento original en el que se formalice "
                                           "el aval o seguro de caución_"));
    Colocar(lbl_[1], 720, 2640, 6915, 495);
    lbl_[3] = nuevaEtiqueta(fra_, QStringLiteral("lbl"), 3,
                            QStringLiteral("NO será necesario aportar garantía para suspender el procedimiento en los supuestos "
                                           "detallados en el artículo 11.2 del Decreto Cundel 318/2002 por el que se regula "
                                           "el recurso de reposición previo al económico-administrativo_"));
    Colocar(lbl_[3], 240, 3360, 8055, 735);
    for (int i = 0; i < 2; ++i) {
        cmd_[size_t(i)] = nuevoBoton(this, QStringLiteral("cmd"), i, i == 0 ? QStringLiteral("Aceptar_") : QStringLiteral("Cancelar_"));
        Colocar(cmd_[size_t(i)], i == 0 ? 6210 : 7350, 4320, 1115, 435);
        connect(cmd_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    setTabOrder(chk_[0], chk_[1]);
    setTabOrder(chk_[1], chk_[3]);
    setTabOrder(chk_[3], cmd_[0]);
    setTabOrder(cmd_[0], cmd_[1]);
}

// Keeps a pointer to the appeal, not a copy, so the caller's object must outlive the window.
void F_SOL_SUSPENSION::Inicializar(IDocumento& p_objRecurso, const QString& p_strIdioma, bool p_booAlta) {
    vb::Trap trap(QStringLiteral("Inicializar"));
    trap.step([&] {
        objRecurso_ = &p_objRecurso;
        strIdioma_ = p_strIdioma;
        booAlta_ = p_booAlta;
    });
}

void F_SOL_SUSPENSION::Form_Load() {
    vb::Trap trap(QStringLiteral("Form load"));
    strPantalla_ = QStringLiteral("F_SOL_SUSPENSION");
    trap.step([&] {
        if (auto def = gestorPantallas().definicion(strPantalla_)) def->booInicializarPantalla(this, strIdioma_, false);
    });
    trap.step([&] { gestorPantallas().InicializarInterfaz(this, gestorObjetos(), strPantalla_, strIdioma_); });
    vb::Collection datos;
    trap.step([&] {
        if (!objRecurso_) throw sinObjeto();
        objRecurso_->booBAS_MEM(datos);
    });
    SolicitudMEM_PAN(datos);
    // A guarantee's caption longer than its box goes on two lines.
    for (QCheckBox* c : chk_) {
        if (!c) continue;
        const QFontMetrics m(c->font());
        // The text may take the control's width less two font heights, room left for the tick
        // square and its spacing.
        const int ancho = c->width() - 2 * m.height();
        QString t = c->text();
        if (t.contains(u'\n') || m.horizontalAdvance(t) <= ancho) continue;
        // Searches backwards for the last space whose left part still fits. With "uno dos tres"
        // and room for "uno dos", corte falls from 12 to 8, since character 7 is the space; the
        // caption becomes "uno dos", a break, then "tres", and the space is dropped.
        qsizetype corte = t.size();
        while (corte > 0 && (t.at(corte - 1) != u' ' || m.horizontalAdvance(t.left(corte - 1)) > ancho)) --corte;
        // corte ends at 0 when no space leaves a fitting first line; the caption then stays as it
        // is.
        if (corte > 0) c->setText(t.left(corte - 1) + u'\n' + t.mid(corte));
    }
    screens::CentrarVentana(this);
}

void F_SOL_SUSPENSION::SolicitudMEM_PAN(vb::Collection& p_colDatos) {
    vb::Trap trap(QStringLiteral("(Solicitud)MEM->PAN"));
    trap.step([&] {
        if (auto ip = gestorPantallas().interfaz(strPantalla_)) ip->booMEM_PAN(this, p_colDatos, gestorObjetos(), strIdioma_);
    });
}

void F_SOL_SUSPENSION::SolicitudPAN_MEM(vb::Collection& p_colDatos) {
    vb::Trap trap(QStringLiteral("(Solicitud)PAN->MEM"));
    trap.step([&] {
        if (!objRecurso_) throw sinObjeto();
        auto objeto = vb::Collection::create();
        objRecurso_->booNuevo(*objeto);
        // The collection goes in before booPAN_MEM runs, so that the object to fill is already
        // there under its key.
        p_colDatos.Add(vb::Variant(objeto), kObjeto);
        if (auto ip = gestorPantallas().interfaz(strPantalla_)) ip->booPAN_MEM(this, p_colDatos, gestorObjetos(), strIdioma_);
    });
}

// Button 1 leaves without touching the appeal. Button 0 gathers the data anew on each click, so
// after a failed validation or a refused save the window stays open and the user can correct and
// try again.
void F_SOL_SUSPENSION::cmd_Click(int p_intIndice) {
    vb::Trap trap(QStringLiteral("cmd_click"));
    if (p_intIndice == 1) {
        reject();
        return;
    }
    trap.step([&] {
        if (!objRecurso_) throw sinObjeto();
        vb::Collection datos;
        SolicitudPAN_MEM(datos);
        QString campo;
        // On failure campo names the field that gets the focus.
        if (!booValidarPantallaSinEjercicio(*objRecurso_, *datos.Sub(kObjeto), strIdioma_, campo, strPantalla_)) {
            EnfocarCampo(kObjeto, campo, strPantalla_);
            return;
        }
        if (!objRecurso_->booMEM_BAS(datos, strIdioma_, QStringLiteral("RECURSO_SOLICITUD"), booAlta_, false)) return;
        booAceptar = true;
        accept();
    });
}

}  // namespace attached
