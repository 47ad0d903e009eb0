/*
 * Asks for a new NIF and, once it passes the checks, has the old one replaced in the database. The
 * caller fills the public fields, with the old NIF in strNif, and calls MostrarModal; Form_Load
 * moves that NIF to strNifAnterior and empties strNif for the answer. Cmd_Click then runs the
 * checks from the cheapest to the database change, each step only if the earlier ones succeeded.
 * On return booModificado tells whether the change was made, and strNif holds the new NIF or is
 * empty.
 */
#include "F_NIF.h"

#include "B_Utilidades_Comun.h"
#include "ZNG_COL.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsValNIF.h"
#include "jet/Database.h"
#include "platform/Program.h"
#include "shell/Componentes.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {
// Gives several controls one name told apart by an index, and returns the same pointer so that it
// can be used inside addWidget.
template <class W>
W* conIndice(W* w, const QString& p_strNombre, int p_intIndice) {
    w->setObjectName(p_strNombre);
    w->setProperty("index", p_intIndice);
    return w;
}
}  // namespace

F_NIF::F_NIF(shell::GlobalesPrograma& g, QWidget* parent) : QDialog(parent), g_(g) {
    setObjectName(strNombre);
    setWindowTitle(QStringLiteral("Modificar Nif_"));
    auto* v = new QVBoxLayout(this);
    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* gm = new QGridLayout(marco);
    gm->addWidget(conIndice(new QLabel(QStringLiteral("Introduzca el nuevo Nif_"), this), QStringLiteral("Lbl"), 1), 0,
                  0, 1, 2);
    gm->addWidget(conIndice(new QLabel(QStringLiteral("Nif _"), this), QStringLiteral("Lbl"), 0), 1, 0);
    txt_ = conIndice(new QLineEdit(this), QStringLiteral("Txt"), 0);
    // A Spanish NIF has nine characters.
    txt_->setMaxLength(9);
    txt_->setMinimumWidth(120);
    txt_->installEventFilter(this);
    gm->addWidget(txt_, 1, 1, Qt::AlignLeft);
    gm->setColumnStretch(1, 1);
    v->addWidget(marco);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    const char* const textos[] = {"&Aceptar_", "&Cancelar_"};
    for (int i = 0; i < 2; ++i) {
        auto* b = conIndice(new QPushButton(QString::fromUtf8(textos[i]), this), QStringLiteral("Cmd"), i);
        // An auto-default button would take the Enter key in a dialog, while here Enter must only
        // move the focus, as keyPressEvent arranges.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        connect(b, &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
        fila->addWidget(b);
    }
    v->addLayout(fila);
}

// Each key is looked up before it is added, so repeating a NIF is harmless. A blank message is not
// stored: booValidarNifNuevo then shows strMensajeProhibido, and a later call can still supply a
// message of its own.
bool F_NIF::booAgregarNif(const QString& p_strCampoNif, const QString& p_strMensajeProhibido) {
    vb::Trap t(QStringLiteral("Agregar Nif"));
    t.step([&] {
        if (!ZNG_COL::booExisteClave(p_strCampoNif, colNifProhibido)) colNifProhibido->Add(p_strCampoNif, p_strCampoNif);
        if (!p_strMensajeProhibido.trimmed().isEmpty() &&
            !ZNG_COL::booExisteClave(p_strCampoNif, colMensajeProhibido))
            colMensajeProhibido->Add(p_strMensajeProhibido, p_strCampoNif);
    });
    return t.ok();
}

void F_NIF::Form_Load() {
    vb::Trap t(QStringLiteral("Form load"));
    t.step([&] {
        booModificado = false;
        // strNif carries the old NIF in and the new one out, so it must be copied before it is
        // cleared.
        strNifAnterior = strNif;
        strNif.clear();
    });
    t.step([&] {
        if (!g_.goGestorPantallas) throw vb::Error(vb::errObjectRequired);
        auto def = g_.goGestorPantallas->Definiciones()->Item(strNombre).asObjectOf<screens::clsDefinicionPantalla>();
        if (!def) throw vb::Error(vb::errObjectRequired);
        def->booInicializarPantalla(this, strIdioma, false);
    });
    t.step([&] { txt_->clear(); });
}

// Form_Load runs at every showing and takes strNif as the old NIF, so the caller must set it again
// before showing the dialog a second time.
void F_NIF::MostrarModal() {
    Form_Load();
    shell::MostrarModal(this);
}

// Enter is a Tab key press to the focused control: the focus moves on and
// shows where it went, as after Tab.
void F_NIF::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        qint16 tecla = 13;
        B_Utilidades_Comun::EnviarTecla_Tab(tecla);
        // Returning without calling the base class keeps QDialog from treating Enter as a press of
        // its default button.
        return;
    }
    QDialog::keyPressEvent(e);
}

bool F_NIF::eventFilter(QObject* o, QEvent* e) {
    if (o == txt_) {
        switch (e->type()) {
        case QEvent::FocusIn:
            txt_->selectAll();
            break;
        case QEvent::FocusOut: {
            vb::Trap t;
            // The formatting runs inside a silent trap so that an error in it does not escape from
            // the event handler.
            t.silent([&] { Txt_LostFocus(); });
            break;
        }
        case QEvent::KeyPress: {
            // Letters are typed in capitals.
            auto* k = static_cast<QKeyEvent*>(e);
            const QString s = k->text();
            const bool atajo = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Only a single lower-case letter typed without Ctrl, Alt or Meta is replaced, so
            // shortcuts still work. Returning true stops the event; otherwise the box would also
            // insert the original letter, and "a" would give "Aa".
            if (!atajo && s.size() == 1 && s.at(0).isLower()) {
                txt_->insert(s.toUpper());
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

void F_NIF::Txt_LostFocus() {
    validators::clsValNIF v;
    v.booAutoFormato(true);
    v.strValor(txt_->text());
    if (booFormatearNifIncorrecto) txt_->setText(v.strValor());
}

// The forbidden list is tested first, so a forbidden NIF is refused even when
// booAdmitirNifIncorrecto lets badly formed ones through. The result also needs the trap to be
// clean: an error during the checks counts as a refusal.
bool F_NIF::booValidarNifNuevo(const QString& p_strNifNuevo, QString& p_strMensaje) {
    bool ok = true;
    vb::Trap t(QStringLiteral("Validar Nif"));
    t.step([&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool prohibido = ZNG_COL::booExisteClave(p_strNifNuevo, colNifProhibido);
        QApplication::restoreOverrideCursor();
        if (prohibido) {
            p_strMensaje = ZNG_COL::booExisteClave(p_strNifNuevo, colMensajeProhibido)
                               ? colMensajeProhibido->Text(p_strNifNuevo)
                               : strMensajeProhibido;
            ok = false;
            return;
        }
        if (booAdmitirNifIncorrecto) return;
        validators::clsValNIF v;
        v.intAppRevision(intAppRevision);
        v.strValor(p_strNifNuevo);
        if (!v.booVal_Correcto()) {
            p_strMensaje = strMSG_NifIncorrecto;
            ok = false;
        }
    });
    return ok && t.ok();
}

// A refusal is turned into a failed trap with markFailed, which makes the later steps be skipped
// and leads to the message at the end. The dialog closes only on Cancel or after a completed
// change.
void F_NIF::Cmd_Click(int p_intIndice) {
    vb::Trap t(QStringLiteral("Cmd Click"));
    QString mensaje;
    QString nuevo;
    t.step([&] {
        platform::doEvents();
        // The results are reset at every click, so Cancel after a failed attempt reports no change
        // and an empty strNif.
        booModificado = false;
        strNif.clear();
        nuevo = txt_->text().trimmed();
    });
    if (t.ok()) t.step([&] {
            if (!objModNifPrivada || !objModNifPrivada->booCargarMensajes()) t.markFailed();
        });
    if (p_intIndice == 1) {
        close();
        return;
    }
    if (p_intIndice != 0) return;
    // Typing the old NIF again is not a failure of the trap, so it needs this flag to skip the
    // checks and the database and still show its message.
    bool sinCambio = false;
    if (t.ok() && nuevo == strNifAnterior) {
        mensaje = strMSG_NoSeModificoNif;
        sinCambio = true;
    }
    if (!sinCambio && t.ok() && !booValidarNifNuevo(nuevo, mensaje)) t.markFailed();
    if (!sinCambio && t.ok()) t.step([&] {
            if (!objModNifPrivada->booValidarNif(strTabla, nuevo, mensaje)) t.markFailed();
        });
    std::shared_ptr<jet::Database> bd;
    // The database is opened only when every check has passed.
    if (!sinCambio && t.ok()) t.step([&] { bd = jet::Database::open(strBaseDatos, false, false); });
    if (!sinCambio && t.ok()) t.step([&] {
            bool existente = false;
            const bool hecho = objModNifPublica->booModificacionNif(
                strTabla, strCampo, strMensajeDup, strNifAnterior, nuevo, *bd, mensaje, true, true, true,
                strcampoOpcional, varValorOpcional, strCampoMarcaError, varValorErrorNif, existente);
            // Copied out even when the change fails.
            booNifNuevoExistente = existente;
            if (!hecho) t.markFailed();
        });
    // Runs after success and failure alike, as long as the database was opened, and before the
    // dialog closes.
    if (bd) t.silent([&] { bd->close(); });
    bd.reset();
    if (!sinCambio && t.ok()) {
        strNif = nuevo;
        booModificado = true;
        close();
        return;
    }
    // Reached when nothing was changed. The message is empty if a step failed without giving one;
    // either way the focus returns to the box for another try.
    if (!mensaje.isEmpty()) ui::msgBox(mensaje, ui::Icon::Information, ui::Buttons::Ok, windowTitle());
    txt_->setFocus();
}

}  // namespace forms
