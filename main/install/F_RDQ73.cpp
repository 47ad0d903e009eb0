/*
 * Builds the three-answer window, applies the screen definition when it is first shown, and runs
 * the copy on request. An answer enters through Cmd_Click, which picks the kind of copy, calls
 * booRecuperarAnioAnterior and then closes the window. The caller sets strBaseDatosAnterior and
 * strBaseDestino beforehand and afterwards reads the outcome from two flags: booActivo_, cleared
 * by the close event, and booCopiaFallida_, set before that.
 */
#include "install/F_RDQ73.h"

#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "install/CopiaEjercicioAnterior.h"
#include "install/LectorBaseDatos.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace install {

namespace {
using namespace Qt::StringLiterals;

// Name and "index" property together identify a label, as several share the name "Lbl".
QLabel* etiqueta(QWidget* padre, const QString& control, int indice, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(control);
    l->setProperty("index", indice);
    l->setWordWrap(true);
    return l;
}
}  // namespace

F_RDQ73::F_RDQ73(shell::GlobalesPrograma& g, QWidget* parent) : QDialog(parent), g_(g) {
    setObjectName(u"F_RDQ73"_s);
    strIdioma = u"C"_s;
    auto* v = new QVBoxLayout(this);
    lblDat0_ = etiqueta(this, u"LblDat"_s, 0, u"Modelo Q73 - Ejercicio 2010"_s);
    QFont f = lblDat0_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lblDat0_->setFont(f);
    v->addWidget(lblDat0_);
    v->addWidget(etiqueta(this, u"Lbl"_s, 0, u"¿ Desea recuperar los datos del ejercicio anterior ?"_s));
    auto* g2 = new QGridLayout;
    const struct {
        int boton, texto;
        const char* caption;
    } respuestas[] = {
        {0, 1, "SÍ, deseo recuperar una copia exacta de los datos que introduje el ejercicio anterior."},
        {1, 2, "SÍ, deseo recuperarlos, pero: "},
        {2, 3, "NO deseo recuperarlos."}};
    // Running grid row, as notes take rows of their own: the answers land on rows 0, 2 and 5, with
    // one note under the first and two under the second.
    int fila = 0;
    for (const auto& r : respuestas) {
        auto* b = new QPushButton(u"..."_s, this);
        b->setObjectName(u"Cmd"_s);
        b->setProperty("index", r.boton);
        b->setFixedWidth(40);
        // Keeps Enter from pressing an answer that the user did not pick, which in a QDialog an
        // auto-default button would allow.
        b->setAutoDefault(false);
        const int indice = r.boton;
        connect(b, &QPushButton::clicked, this, [this, indice] { Cmd_Click(indice); });
        g2->addWidget(b, fila, 0, Qt::AlignTop);
        g2->addWidget(etiqueta(this, u"Lbl"_s, r.texto, QString::fromUtf8(r.caption)), fila++, 1);
        const char* nota =
            "NOTA: Los importes del resumen anual de retenciones e ingresos a cuenta ingresados del ejercicio "
            "anterior no se recuperan.";
        if (r.boton == 0) g2->addWidget(etiqueta(this, u"Lbl"_s, 5, QString::fromUtf8(nota)), fila++, 1);
        if (r.boton == 1) {
            g2->addWidget(etiqueta(this, u"Lbl"_s, 4,
                                   u"A) De los perceptores (trabajadores) solo me interesa recuperar sus datos "
                                   "identificativos, ya que los datos económicos serán distintos."_s),
                          fila++, 1);
            g2->addWidget(etiqueta(this, u"Lbl"_s, 6, QString::fromUtf8(nota)), fila++, 1);
        }
    }
    g2->setColumnStretch(1, 1);
    v->addLayout(g2);
    setMinimumWidth(620);
}

void F_RDQ73::Form_Load() {
    if (booCargado_) return;
    // Set before the attempt, so a definition that fails to load is not tried again at the next
    // show.
    booCargado_ = true;
    vb::Trap t;
    t.silent([&] {
        if (!g_.goGestorPantallas) throw vb::Error(vb::errObjectRequired);
        auto def = g_.goGestorPantallas->Definiciones()->Item(objectName()).asObjectOf<screens::clsDefinicionPantalla>();
        if (!def) throw vb::Error(vb::errObjectRequired);
        def->booInicializarPantalla(this, strIdioma, false);
    });
}

void F_RDQ73::showEvent(QShowEvent* e) {
    Form_Load();
    QDialog::showEvent(e);
}

// Clearing booActivo_ ends the start-up's wait. The base handler is not called, because it would
// go through reject(), which here leads back to close().
void F_RDQ73::closeEvent(QCloseEvent* e) {
    booActivo_ = false;
    e->accept();
}

void F_RDQ73::reject() { close(); }

// Answers 0 and 1 copy, 2 closes without touching booCopiaFallida_, so declining does not count as
// a failure. Any other index is ignored.
void F_RDQ73::Cmd_Click(int p_intIndice) {
    if (p_intIndice == 2) {
        close();
        return;
    }
    if (p_intIndice != 0 && p_intIndice != 1) return;
    booCopiaExacta_ = p_intIndice == 0;
    // While the window is disabled its buttons cannot start a second copy.
    setEnabled(false);
    const bool ok = booRecuperarAnioAnterior();
    setEnabled(true);
    // Must be stored before close(), since the start-up may look at it as soon as booActivo_ is
    // False.
    booCopiaFallida_ = !ok;
    if (!ok)
        ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g_, u"PAN"_s, 40, strIdioma), ui::Icon::Information,
                   ui::Buttons::Ok, lblDat0_->text());
    close();
}

bool F_RDQ73::booRecuperarAnioAnterior() {
    vb::Trap t(u"Recuperar Año Anterior"_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, including the early return just below.
    struct Puntero {
        ~Puntero() { QApplication::restoreOverrideCursor(); }
    } puntero;
    if (strBaseDatosAnterior.trimmed().isEmpty()) return true;
    bool ok = false;
    t.step([&] {
        // A database of this system is held exclusively for the copy, as any
        // other user of it would be writing to it.
        const bool jet = booEsFicheroJet(strBaseDatosAnterior);
        // The probe lives only in this block, so it is gone before the reader opens the same file
        // exclusively. A refusal or a cancel leaves ok False, which the caller reports as a failed
        // copy.
        if (!jet) {
            storage::clsInterfazAlmacDAO36 prueba;
            bool cancelado = false;
            if (!prueba.booModoExclusivo(strBaseDatosAnterior, cancelado) || cancelado) return;
        }
        std::unique_ptr<ILectorBaseDatos> origen = AbrirLectorBaseDatos(strBaseDatosAnterior, !jet);
        auto destino = jet::Database::open(platform::nativeTargetPath(strBaseDestino));
        QString error;
        ok = CopiaEjercicioAnterior::booCopiar(*origen, *destino, booCopiaExacta_, error);
        if (!ok) t.fail(error);
    });
    // ok covers a refused lock and a failed copy; t.ok() covers an error raised within the step.
    return ok && t.ok();
}

}  // namespace install
