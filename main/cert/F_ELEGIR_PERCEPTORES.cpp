/*
 * A modal dialog in which the user ticks payees of one withholder. The first showing prepares
 * texts and columns in Form_Load and then fills the list from the database; Cmd_Click answers the
 * three buttons. The caller sets the language and the withholder before showing it, and afterwards
 * reads booAceptado and, if that is true, colNifsSeleccionados. The loaded rows stay in
 * colPerceptoresCargados_, and the list shows only part of each, so a ticked item has to be traced
 * back to its row.
 */
#include "cert/F_ELEGIR_PERCEPTORES.h"

#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListView.h"
#include "model/TDQ73_MAIN.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cert {

namespace {
using namespace Qt::StringLiterals;
}

F_ELEGIR_PERCEPTORES::F_ELEGIR_PERCEPTORES(shell::GlobalesPrograma& g, QWidget* parent) : QDialog(parent), g_(g) {
    // Form_Load finds the screen's definition under this name, so the two must agree.
    setObjectName(u"F_ELEGIR_PERCEPTORES"_s);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* fraGeneral = new QGroupBox(this);
    fraGeneral->setObjectName(u"FraGeneral"_s);
    auto* gv = new QVBoxLayout(fraGeneral);
    lbl_ = new QLabel(fraGeneral);
    lbl_->setObjectName(u"Lbl"_s);
    lbl_->setProperty("index", 0);
    QFont f = lbl_->font();
    f.setBold(true);
    lbl_->setFont(f);
    gv->addWidget(lbl_);
    auto* fra0 = new QGroupBox(fraGeneral);
    fra0->setObjectName(u"Fra"_s);
    fra0->setProperty("index", 0);
    auto* f0 = new QVBoxLayout(fra0);
    lv_ = new QTreeWidget(fra0);
    lv_->setObjectName(u"lvPerceptores"_s);
    lv_->setMinimumSize(520, 300);
    f0->addWidget(lv_);
    auto* carga = new QHBoxLayout;
    lblCarga_ = new QLabel(fra0);
    lblCarga_->setObjectName(u"lblCarga"_s);
    lblProgreso_ = new QLabel(fra0);
    lblProgreso_->setObjectName(u"lblProgreso"_s);
    lblContador_ = new QLabel(fra0);
    lblContador_->setObjectName(u"lblContador"_s);
    pgb_ = new QProgressBar(fra0);
    pgb_->setObjectName(u"picPgb"_s);
    pgb_->setTextVisible(false);
    // The progress controls take up room only during a load: CargarListaPerceptores shows them and
    // hides them again.
    for (QWidget* w : {static_cast<QWidget*>(lblCarga_), static_cast<QWidget*>(lblProgreso_),
                       static_cast<QWidget*>(lblContador_), static_cast<QWidget*>(pgb_)}) {
        carga->addWidget(w);
        w->hide();
    }
    f0->addLayout(carga);
    gv->addWidget(fra0);
    auto* fra1 = new QWidget(fraGeneral);
    fra1->setObjectName(u"Fra"_s);
    fra1->setProperty("index", 1);
    auto* botones = new QHBoxLayout(fra1);
    botones->setContentsMargins(0, 0, 0, 0);
    const char* const textos[] = {"#&Aceptar", "#&Cancelar", "#&Seleccionar Todos"};
    // The position in textos is the number Cmd_Click switches on: 0 accepts, 1 cancels, 2 ticks
    // all. The layout below uses another order, with button 2 at the left.
    for (int i = 0; i < 3; ++i) {
        cmd_[i] = new QPushButton(QString::fromUtf8(textos[i]), fra1);
        cmd_[i]->setObjectName(u"Cmd"_s);
        cmd_[i]->setProperty("index", i);
        // Otherwise Enter in the dialog could press one of the buttons, as QDialog makes its push
        // buttons auto-default.
        cmd_[i]->setAutoDefault(false);
        cmd_[i]->setMinimumWidth(i == 2 ? 170 : 100);
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    botones->addWidget(cmd_[2]);
    botones->addStretch();
    botones->addWidget(cmd_[0]);
    botones->addWidget(cmd_[1]);
    gv->addWidget(fra1);
    v->addWidget(fraGeneral);
    // Qt counts header sections from 0 and ColumnClick from 1, so a click on the name column,
    // section 1, is passed as 2. lista_ is empty until Form_Load has run.
    connect(lv_->header(), &QHeaderView::sectionClicked, this, [this](int col) {
        vb::Trap t;
        t.silent([&] {
            if (lista_) lista_->ColumnClick(col + 1);
        });
    });
}

F_ELEGIR_PERCEPTORES::~F_ELEGIR_PERCEPTORES() = default;

QString F_ELEGIR_PERCEPTORES::strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const {
    return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, p_strSeccion, p_lngNumero, strIdioma);
}

// Runs its body once, however often the dialog is shown. The heading and column texts depend on
// strIdioma, strNifRetenedor and strNombreRetenedor, so changing these after the first showing
// does not alter them.
void F_ELEGIR_PERCEPTORES::Form_Load() {
    if (booCargado_) return;
    booCargado_ = true;
    vb::Trap t(u"Form Load"_s);
    t.step([&] {
        // Without the screen manager or this screen's definition, the step ends with an error
        // instead of using a null pointer.
        if (!g_.goGestorPantallas) throw vb::Error(vb::errObjectRequired);
        auto def = g_.goGestorPantallas->Definiciones()->Item(objectName()).asObjectOf<screens::clsDefinicionPantalla>();
        if (!def) throw vb::Error(vb::errObjectRequired);
        def->booInicializarPantalla(this, strIdioma, false);
    });
    t.step([&] { IniciarListaDonantes(); });
    t.step([&] {
        lbl_->setText(strMensaje(u"GRP"_s, 2) + u"  "_s + strNifRetenedor + u" - "_s + strNombreRetenedor);
    });
    booCargaPendiente_ = true;
}

void F_ELEGIR_PERCEPTORES::showEvent(QShowEvent* e) {
    Form_Load();
    QDialog::showEvent(e);
    if (booCargaPendiente_) {
        // Cleared before the load, not after, because the load lets pending events run and a
        // further show event would otherwise start a second one.
        booCargaPendiente_ = false;
        CargarListaPerceptores();
    }
}

// Binds lista_ to the tree widget and adds the NIF and name columns, in the order in which
// CargarListaPerceptores fills its cells.
void F_ELEGIR_PERCEPTORES::IniciarListaDonantes() {
    vb::Trap t(u"IniciarListaDonantes"_s);
    t.step([&] {
        lista_ = std::make_unique<printengine::clsListView>();
        lista_->Conectar(lv_, true, true, false);
        lista_->booAgregarColumna(strMensaje(u"PAN"_s, 73), 1500);
        lista_->booAgregarColumna(strMensaje(u"PAN"_s, 74), 4100);
    });
}

void F_ELEGIR_PERCEPTORES::MostrarAvanceCarga(qint32 p_lngActual, qint32 p_lngTotal) {
    lblContador_->setText(QString::number(p_lngActual) + u" / "_s + QString::number(p_lngTotal));
    // A maximum of 0 would turn the bar into Qt's busy indicator, so it is kept at 1 or more.
    pgb_->setMaximum(std::max(1, p_lngTotal));
    pgb_->setValue(p_lngActual);
    // Painted at once, since the loading loop does not return to the event loop between rows.
    lblContador_->repaint();
    pgb_->repaint();
}

// Loads the withholder's payees in three stages: the query, one list row per payee, then check
// boxes and sorting. The controls are disabled and the wait cursor is on meanwhile; the lines at
// the end undo both, whether or not the query gave data.
void F_ELEGIR_PERCEPTORES::CargarListaPerceptores() {
    vb::Trap t(u"Cargar Lista de 6RK"_s);
    colPerceptoresCargados_ = vb::Collection::create();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<std::pair<QWidget*, bool>> estados;
    // Each control's own enabled state (not the one it inherits), kept before any is changed.
    for (QWidget* w : findChildren<QWidget*>()) estados.append({w, !w->testAttribute(Qt::WA_ForceDisabled)});
    for (const auto& [w, habilitado] : estados) w->setEnabled(false);
    bool cargados = false;
    t.step([&] {
        // The query takes a collection of parameters, each itself a collection with a name under
        // PARAMETRO and a value under VALOR; here there is just P1, the withholder's NIF.
        vb::Collection parametros;
        auto p1 = vb::Collection::create();
        p1->Add(vb::Variant(u"P1"_s), u"PARAMETRO"_s);
        p1->Add(vb::Variant(strNifRetenedor), u"VALOR"_s);
        parametros.Add(vb::Variant(p1));
        const bool e = strIdioma == u"E"_s;
        lblCarga_->setText(e ? u"Zerrenda kargatzen"_s : u"Cargando lista "_s);
        lblProgreso_->setText(e ? u"Kontsulta exekutatzen ..."_s : u"Ejecutando consulta ..."_s);
        for (QWidget* w : {static_cast<QWidget*>(lblCarga_), static_cast<QWidget*>(lblProgreso_)}) {
            w->setEnabled(true);
            w->show();
        }
        lv_->setEnabled(true);
        // Sorting is off and the list hidden while rows go in, so it is neither reordered nor
        // repainted for each of them.
        lv_->setSortingEnabled(false);
        lv_->hide();
        platform::doEvents();
        if (!g_.goBDEscritura) throw vb::Error(vb::errObjectRequired);
        // Stays false if the step fails earlier, and then the filling below is skipped.
        cargados = g_.goBDEscritura->booObtenerDatosQuery(u"LISTA_PERCEPTORES"_s, parametros, *colPerceptoresCargados_);
    });
    if (cargados) {
        t.step([&] {
            lblProgreso_->setText(strIdioma == u"E"_s ? u"Hartzailea kargatzen ... "_s
                                                      : u"Cargando perceptor .........."_s);
            pgb_->show();
            lblContador_->show();
            lblContador_->setEnabled(true);
        });
        const qint32 total = colPerceptoresCargados_->Count();
        // Ends at the first row that fails, as t.ok() is then false; rows already added stay.
        for (qint32 i = 1; i <= total && t.ok(); ++i) {
            // The limit is tested before the row is added, so exactly kMaxPerceptores rows are in
            // the list when the message appears.
            if (i > kMaxPerceptores) {
                ui::msgBox(u"No se cargan más de "_s + QString::number(kMaxPerceptores) + u" Perceptores."_s);
                break;
            }
            t.step([&] {
                MostrarAvanceCarga(i, total);
                const vb::CollectionRef fila = colPerceptoresCargados_->Sub(i);
                // Built from all three values, so payees without a NIF still get different keys if
                // their code or name differs. "a1", "L" and "Ana" give "A1_L_ANA_".
                const QString clave = fila->Text(1).trimmed().toUpper() + u'_' + fila->Text(2).trimmed().toUpper() +
                                      u'_' + fila->Text(3).trimmed().toUpper() + u'_';
                auto celdas = vb::Collection::create();
                // The row keeps the stored NIF; the list shows none for a
                // payee without one.
                celdas->Add(vb::Variant(model::TDQ73_MAIN::strNifMostrado(fila->Text(1))));
                celdas->Add(vb::Variant(fila->Text(3)));
                // The text of i goes along with the row: it is the payee's position in
                // colPerceptoresCargados_ and stays true when the list is sorted. A refused row is
                // turned into an error, which ends the loop.
                if (!lista_->booAgregarFila(celdas, clave, QString(), false, QString::number(i), false, -1))
                    throw vb::Error(5);
            });
        }
        t.step([&] {
            for (int r = 0; r < lv_->topLevelItemCount(); ++r) {
                QTreeWidgetItem* it = lv_->topLevelItem(r);
                it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                // Giving column 0 a check state is what makes the box appear.
                it->setCheckState(0, Qt::Unchecked);
            }
            lv_->show();
            // The list is sorted again: its column headers sort it when clicked
            // (an unsorted list's headers take no clicks).
            lv_->header()->setSectionsClickable(true);
            // Sorts by column 2, the name. The current item is chosen afterwards, so that it is
            // the row then at the top.
            lista_->ColumnClick(2);
            if (lv_->topLevelItemCount() > 0) lv_->setCurrentItem(lv_->topLevelItem(0));
        });
    }
    for (QWidget* w : {static_cast<QWidget*>(lblCarga_), static_cast<QWidget*>(lblProgreso_),
                       static_cast<QWidget*>(lblContador_), static_cast<QWidget*>(pgb_)})
        w->hide();
    // Qt keeps override cursors on a stack, so this must match the one setOverrideCursor above.
    QApplication::restoreOverrideCursor();
    // Each control gets back the state noted for it, so one that was disabled before the load
    // stays disabled.
    for (const auto& [w, habilitado] : estados) w->setEnabled(habilitado);
}

void F_ELEGIR_PERCEPTORES::Cmd_Click(int p_intIndice) {
    vb::Trap t(u"Cmd Click"_s);
    // Each press starts from "not accepted"; only button 0 with at least one ticked row sets it to
    // true.
    booAceptado = false;
    switch (p_intIndice) {
    case 0:
        t.step([&] {
            // A new collection for each press, so a second try after the message below does not
            // add to an earlier selection.
            colNifsSeleccionados = vb::Collection::create();
            for (int r = 0; r < lv_->topLevelItemCount(); ++r) {
                QTreeWidgetItem* it = lv_->topLevelItem(r);
                if (it->checkState(0) != Qt::Checked) continue;
                // Sorting moves the rows, so r says nothing about the place in the loaded data;
                // the number kept with the item does.
                const int n = it->data(0, Qt::UserRole + 1).toString().toInt();
                colNifsSeleccionados->Add(colPerceptoresCargados_->Item(n));
            }
        });
        if (colNifsSeleccionados->Count() > 0) {
            booAceptado = true;
            accept();
        } else {
            // With nothing ticked the dialog stays open for another try.
            ui::msgBox(strMensaje(u"PAN"_s, 39), ui::Icon::Information, ui::Buttons::Ok, windowTitle());
        }
        break;
    case 1:
        reject();
        break;
    case 2:
        t.step([&] {
            if (lv_->topLevelItemCount() > 0) {
                // The flag decides, not the boxes: the first press ticks all rows, even if some
                // were ticked by hand, and the next clears them all. With an empty list it does
                // not change, and neither does the caption's message number, 76 after ticking all
                // and 75 after clearing.
                booTodosSeleccionados_ = !booTodosSeleccionados_;
                for (int r = 0; r < lv_->topLevelItemCount(); ++r)
                    lv_->topLevelItem(r)->setCheckState(0, booTodosSeleccionados_ ? Qt::Checked : Qt::Unchecked);
            }
            cmd_[2]->setText(strMensaje(u"PAN"_s, booTodosSeleccionados_ ? 76 : 75));
        });
        break;
    default:
        break;
    }
}

}  // namespace cert
