// The controls of the three header windows; their behaviour is
// FormularioCabecera's.
#include "FormularioCabecera.h"

#include "B_Controles.h"
#include "controls/ctlTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace attached {

namespace {

constexpr qint32 kAltoCaja = 285;
constexpr qint32 kAltoCombo = 315;
// Serves both as the label's height and as its distance above the control, so the label's bottom
// edge meets the control's top whatever the value.
constexpr qint32 kAltoEtiqueta = 240;

// A label 240 twips above its control.
QLabel* etiquetaSobre(QWidget* padre, const QString& nombre, int indice, const char* texto, qint32 izq,
                      qint32 arriba, qint32 ancho) {
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setObjectName(nombre);
    l->setProperty("index", indice);
    // arriba is the top of the control, not of the label: for a box at 480 the label starts at 480
    // - 240 = 240.
    l->setGeometry(screens::twipsAPixeles(izq), screens::twipsAPixeles(arriba - kAltoEtiqueta),
                   screens::twipsAPixeles(ancho), screens::twipsAPixeles(kAltoEtiqueta));
    return l;
}

}  // namespace

F_CAB_REQ::F_CAB_REQ(QWidget* parent)
    : FormularioCabecera(QStringLiteral("F_CAB_REQ"),
                         {QStringLiteral("CONTESTACION"), QStringLiteral("CONT_"), QStringLiteral("CABECERA_REQUERIMIENTO"),
                          QStringLiteral("Pasar Clase"), QStringLiteral("cbo_click"),
                          QStringLiteral("(Cabecera requerimiento)MEM->PAN"), false},
                         parent) {
    setWindowTitle(QStringLiteral("Datos Requerimiento_"));
    TamanoTwips(6810, 2910);
    fra_ = nuevoMarco(this, QStringLiteral("fra"), 0);
    // The frame sits at 0, 0, so positions inside it are also positions in the window.
    Colocar(fra_, 0, 0, 6825, 2295);
    txt_[0] = nuevaCaja(fra_, QStringLiteral("txt"), 0);
    Colocar(txt_[0], 240, 480, 4575, kAltoCaja);
    lblCab_[0] = etiquetaSobre(fra_, QStringLiteral("lblCab"), 0, "Organo_", 240, 480, 4575);
    // This window fills boxes 0 and 2 and leaves slot 1 alone, so code that walks txt_ must not
    // count on each slot having a box.
    txt_[2] = nuevaCaja(fra_, QStringLiteral("txt"), 2);
    Colocar(txt_[2], 4920, 480, 1695, kAltoCaja);
    lblCab_[2] = etiquetaSobre(fra_, QStringLiteral("lblCab"), 2, "NºRequerimiento_", 4920, 480, 1695);
    // Position i of these arrays and of the two below describes combo i: for i = 1, left 240, top
    // 1800, width 1335, label 3, "Ejercicio_".
    const qint32 izq[] = {240, 240, 1800}, arriba[] = {1080, 1800, 1800}, ancho[] = {6375, 1335, 3735};
    // Labels 0 and 2 belong to the boxes, so the combos take 1, 3 and 4. OcultarEjercicioYPeriodo
    // uses these same numbers and must change with them.
    const int etiqueta[] = {1, 3, 4};
    const char* textos[] = {"Concepto Impositivo_", "Ejercicio_", "Período_"};
    for (int i = 0; i < 3; ++i) {
        cbo_[size_t(i)] = nuevoCombo(fra_, QStringLiteral("cbo"), i);
        Colocar(cbo_[size_t(i)], izq[i], arriba[i], ancho[i], kAltoCombo);
        lblCab_[size_t(etiqueta[i])] =
            etiquetaSobre(fra_, QStringLiteral("lblCab"), etiqueta[i], textos[i], izq[i], arriba[i], ancho[i]);
    }
    for (int i = 0; i < 2; ++i) {
        cmd_[size_t(i)] = nuevoBoton(this, QStringLiteral("cmd"), i, i == 0 ? QStringLiteral("Aceptar_") : QStringLiteral("Cancelar_"));
        // The buttons are children of the window, not of the frame: they start at 2400, 105 twips
        // below the frame's end at 2295, and have to be moved separately when the frame shrinks.
        Colocar(cmd_[size_t(i)], i == 0 ? 4470 : 5610, 2400, 1115, 435);
    }
    // Each call puts its second widget right after its first, so the pairs must run in the order
    // of the chain. The boxes are wrappers, and the chain names the edit inside them.
    setTabOrder(txt_[0]->Txt(), txt_[2]->Txt());
    setTabOrder(txt_[2]->Txt(), cbo_[0]);
    setTabOrder(cbo_[0], cbo_[1]);
    setTabOrder(cbo_[1], cbo_[2]);
    setTabOrder(cbo_[2], cmd_[0]);
    setTabOrder(cmd_[0], cmd_[1]);
    // Comes last because the base constructor ran before any of these controls existed.
    Conectar();
}

void F_CAB_REQ::OcultarEjercicioYPeriodo() {
    // The casts give the braced list one element type; combos and labels together would not deduce
    // one.
    for (QWidget* w : {static_cast<QWidget*>(cbo_[1]), static_cast<QWidget*>(cbo_[2]),
                       static_cast<QWidget*>(lblCab_[3]), static_cast<QWidget*>(lblCab_[4])})
        w->hide();
    // Closes the gap left by the hidden row. Combo 0 ends at 1080 + 315 = 1395, inside the new
    // 1600; the buttons rise from 2400 to 1700 and end at 2135, inside the new height of 2600. The
    // three numbers have to be changed together.
    fra_->resize(fra_->width(), screens::twipsAPixeles(1600));
    for (QPushButton* b : cmd_) b->move(b->x(), screens::twipsAPixeles(1700));
    setFixedHeight(screens::twipsAPixeles(2600));
}

F_CAB_REC::F_CAB_REC(QWidget* parent)
    : FormularioCabecera(QStringLiteral("F_CAB_REC"),
                         {QStringLiteral("RECTIFICACION"), QStringLiteral("RECT_"), QStringLiteral("CABECERA_RECTIFICACION"),
                          QStringLiteral("Inicializar"), QStringLiteral("cbo_click"),
                          QStringLiteral("(Cabecera rectificación)MEM->PAN"), false},
                         parent) {
    setWindowTitle(QStringLiteral("Datos Rectificación_"));
    TamanoTwips(6840, 2910);
    fra_ = nuevoMarco(this, QStringLiteral("fra"), 0);
    Colocar(fra_, 0, 0, 6855, 2295);
    txt_[0] = nuevaCaja(fra_, QStringLiteral("txt"), 0);
    Colocar(txt_[0], 240, 480, 5055, kAltoCaja);
    lblCab_[0] = etiquetaSobre(fra_, QStringLiteral("lblCab"), 0, "Organo_", 240, 480, 5055);
    const qint32 izq[] = {240, 240, 1680}, arriba[] = {1080, 1800, 1800}, ancho[] = {6375, 1335, 3735};
    const char* textos[] = {"Concepto Impositivo_", "Ejercicio_", "Período_"};
    for (int i = 0; i < 3; ++i) {
        cbo_[size_t(i)] = nuevoCombo(fra_, QStringLiteral("cbo"), i);
        Colocar(cbo_[size_t(i)], izq[i], arriba[i], ancho[i], kAltoCombo);
        // With a single box, which holds label 0, combo i simply takes label i + 1. "Ejercicio_"
        // and "Período_" are therefore labels 2 and 3 here, not 3 and 4 as in F_CAB_REQ.
        lblCab_[size_t(i + 1)] = etiquetaSobre(fra_, QStringLiteral("lblCab"), i + 1, textos[i], izq[i], arriba[i], ancho[i]);
    }
    for (int i = 0; i < 2; ++i) {
        cmd_[size_t(i)] = nuevoBoton(this, QStringLiteral("cmd"), i, i == 0 ? QStringLiteral("Aceptar_") : QStringLiteral("Cancelar_"));
        Colocar(cmd_[size_t(i)], i == 0 ? 4500 : 5640, 2400, 1115, 435);
    }
    setTabOrder(txt_[0]->Txt(), cbo_[0]);
    setTabOrder(cbo_[0], cbo_[1]);
    setTabOrder(cbo_[1], cbo_[2]);
    setTabOrder(cbo_[2], cmd_[0]);
    setTabOrder(cmd_[0], cmd_[1]);
    Conectar();
}

void F_CAB_REC::OcultarEjercicioYPeriodo() {
    for (QWidget* w : {static_cast<QWidget*>(cbo_[1]), static_cast<QWidget*>(cbo_[2]),
                       static_cast<QWidget*>(lblCab_[2]), static_cast<QWidget*>(lblCab_[3])})
        w->hide();
    // The same reduced sizes as in F_CAB_REQ serve here because combo 0 stands at the same height,
    // 1080, in both windows.
    fra_->resize(fra_->width(), screens::twipsAPixeles(1600));
    for (QPushButton* b : cmd_) b->move(b->x(), screens::twipsAPixeles(1700));
    setFixedHeight(screens::twipsAPixeles(2600));
}

F_IDENTIFICACION::F_IDENTIFICACION(QWidget* parent)
    : FormularioCabecera(QStringLiteral("F_IDENTIFICACION"),
                         {QStringLiteral("RECURSO"), QStringLiteral("RECU_"), QStringLiteral("RECURSO_IDENTIFICACION"),
                          QStringLiteral("Pasar Clase"), QStringLiteral("cbo_change"),
                          QStringLiteral("(Identificación)MEM->PAN"), true},
                         parent) {
    setWindowTitle(QStringLiteral("Identificación del acto recurrido_"));
    TamanoTwips(7350, 5055);
    fra_ = nuevoMarco(this, QStringLiteral("fra"), 0);
    Colocar(fra_, 0, 0, 7335, 4335);
    // The labels of this window go into lbl_, not lblCab_: 0 and 1 are the two texts at the top,
    // 2, 3 and 6 belong to the boxes, and 4, 5 and 7 to the combos.
    lbl_[0] = nuevaEtiqueta(fra_, QStringLiteral("lbl"), 0,
                            QStringLiteral("Quien suscribe, cuyos datos se han consignado, y de acuerdo con lo dispuesto en "
                                           "los artículos 156 y siguientes de la Norma Cundel General Tributaria, mediante "
                                           "el presente escrito INTERPONE Recurso de Reposición contra el siguiente acto "
                                           "administrativo:_"));
    Colocar(lbl_[0], 120, 90, 6975, 900);
    lbl_[1] = nuevaEtiqueta(fra_, QStringLiteral("lbl"), 1, QStringLiteral("Descripción:_"));
    Colocar(lbl_[1], 360, 1020, 3000, 255);
    const char* actos[] = {"Liquidación a ingresar o devolver_", "Providencia de apremio_", "Embargos_", "Valoración_",
                           "Compensación_", "Sanción_", "Otros_"};
    // Acts 0 to 2 go down the left column and 3 to 5 down the middle one; the seventh stands alone
    // at the right of the first row.
    const qint32 izqActo[] = {720, 720, 720, 4200, 4200, 4200, 6000};
    const qint32 arribaActo[] = {1320, 1680, 2040, 1320, 1680, 2040, 1320};
    for (int i = 0; i < 7; ++i) {
        chk_[size_t(i)] = nuevaCasilla(fra_, QStringLiteral("chk"), i, QString::fromUtf8(actos[i]));
        // The widths keep the columns apart: 720 + 3420 = 4140 stops before 4200, 4200 + 1740 =
        // 5940 stops before 6000, and 6000 + 1300 = 7300 stays inside the frame's 7335.
        Colocar(chk_[size_t(i)], izqActo[i], arribaActo[i], i < 3 ? 3420 : (i == 6 ? 1300 : 1740), 255);
    }
    // The box numbers are not consecutive: slots 2 and 3 of txt_ are not filled by this window.
    const int cajas[] = {0, 1, 4};
    const int etiquetasCaja[] = {2, 3, 6};
    const char* textosCaja[] = {"Organo ante el que se presenta el acto:_", "Nº de liquidación/expediente:_", "Importe:_"};
    const qint32 izqCaja[] = {360, 4800, 4800}, arribaCaja[] = {2760, 2760, 3960}, anchoCaja[] = {4335, 2175, 2175};
    for (int i = 0; i < 3; ++i) {
        txt_[size_t(cajas[i])] = nuevaCaja(fra_, QStringLiteral("txt"), cajas[i]);
        Colocar(txt_[size_t(cajas[i])], izqCaja[i], arribaCaja[i], anchoCaja[i], kAltoCaja);
        // Labels over the boxes at 4800 are made wider than the 2175 of their box; they end at
        // 4800 + 2500 = 7300, still inside the frame.
        lbl_[size_t(etiquetasCaja[i])] = etiquetaSobre(fra_, QStringLiteral("lbl"), etiquetasCaja[i], textosCaja[i], izqCaja[i],
                                                       arribaCaja[i], izqCaja[i] == 4800 ? 2500 : anchoCaja[i]);
    }
    // Combos 1 and 2 share the row at 3960 with box 4: combo 2 ends at 1920 + 2775 = 4695, before
    // the box's 4800.
    const qint32 izq[] = {360, 360, 1920}, arriba[] = {3360, 3960, 3960}, ancho[] = {6615, 1455, 2775};
    const int etiqueta[] = {4, 5, 7};
    const char* textos[] = {"Concepto impositivo:_", "Ejercicio_", "Período_"};
    for (int i = 0; i < 3; ++i) {
        cbo_[size_t(i)] = nuevoCombo(fra_, QStringLiteral("cbo"), i);
        Colocar(cbo_[size_t(i)], izq[i], arriba[i], ancho[i], kAltoCombo);
        lbl_[size_t(etiqueta[i])] = etiquetaSobre(fra_, QStringLiteral("lbl"), etiqueta[i], textos[i], izq[i], arriba[i], ancho[i]);
    }
    for (int i = 0; i < 2; ++i) {
        cmd_[size_t(i)] = nuevoBoton(this, QStringLiteral("cmd"), i, i == 0 ? QStringLiteral("Aceptar_") : QStringLiteral("Cancelar_"));
        Colocar(cmd_[size_t(i)], i == 0 ? 4965 : 6120, 4560, 1115, 435);
    }
    // The order follows the screen and not the creation: box 4 is made before the combos but is
    // reached after them, as it closes their row.
    QWidget* orden[] = {chk_[0], chk_[1], chk_[2], chk_[3], chk_[4], chk_[5], chk_[6], txt_[0]->Txt(), txt_[1]->Txt(),
                        cbo_[0], cbo_[1], cbo_[2], txt_[4]->Txt(), cmd_[0], cmd_[1]};
    // Starts at 1 because each widget is tied to the one before it; a new control only needs its
    // place in the list.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    Conectar();
}

// Nothing is moved up here, unlike in the other two windows: box 4 stands on the same row as the
// hidden combos and stays in view, so the frame and the buttons must keep their places.
void F_IDENTIFICACION::OcultarEjercicioYPeriodo() {
    for (QWidget* w : {static_cast<QWidget*>(cbo_[1]), static_cast<QWidget*>(cbo_[2]), static_cast<QWidget*>(lbl_[5]),
                       static_cast<QWidget*>(lbl_[7])})
        w->hide();
}

}  // namespace attached
