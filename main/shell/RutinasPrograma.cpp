/*
 * Answers questions about the user database, moves serious errors out of an error list into plain
 * text entries, runs the presenter's data form under a network lock, and offers two helpers for
 * windows. The queries share one path: hayFila or a public function opens a trap, filas runs the
 * SQL, and usuario supplies the database or raises. Failures raised inside a step are turned into
 * a neutral result such as false, 0 or -1, so callers cannot tell an error from a plain negative
 * answer by the return value. State lives in the globals passed in, whose database and managers
 * must exist for the work that uses them.
 */
#include "RutinasPrograma.h"

#include "Componentes.h"
#include "clsGestorErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "model/clsPresentador.h"
#include "clsRegError.h"
#include "clsgestorObjetos.h"
#include "controls/ctlTextBox.h"
#include "model/TDQ73_MAIN.h"
#include "network/clsGestorRed.h"
#include "B_Controles.h"
#include "platform/Program.h"
#include "vb/Trap.h"

#include <QDialog>
#include <QWidget>

namespace shell::TDQ73_MAIN {

namespace {

// Turns a missing database into a raised error, so that the queries never dereference a null
// pointer. It must therefore be called inside a trap's step.
storage::clsInterfazAlmacDAO36& usuario(const model::Globales& g) {
    if (!g.goBDEscritura) throw vb::Error(vb::errObjectRequired);
    return *g.goBDEscritura;
}

// The rows of a query on the user database; a failed query raises.
vb::Collection filas(const model::Globales& g, const QString& sql, const jet::Params& params = {}) {
    vb::Collection r;
    // A false result becomes an exception here, which lets callers read an empty collection as "no
    // rows" and nothing else.
    if (!usuario(g).booRecuperarDatosSQL(sql, params, r, false))
        throw vb::Error(3001, QStringLiteral("No se pudo ejecutar la consulta: ") + sql);
    return r;
}

// The SQL must hold exactly one placeholder, which receives nif. The text goes in as a parameter,
// so quotes in it cannot alter the query.
bool hayFila(const model::Globales& g, const QString& titulo, const QString& sql, const QString& nif) {
    vb::Trap t(titulo);
    bool hay = false;
    t.step([&] { hay = filas(g, sql, {vb::Variant(nif)}).Count() > 0; });
    return hay && t.ok();
}

}  // namespace

bool booExistePresentador(const model::Globales& g) {
    vb::Trap t(QStringLiteral("Existe Presentador"));
    bool hay = false;
    t.step([&] {
        const vb::Collection r = filas(g, QStringLiteral("SELECT NIF FROM PRESENTADOR"));
        // Only the first row counts, and its NIF must have text: a table whose first row has an
        // empty NIF is reported as having no presenter.
        hay = r.Count() > 0 && !r.Sub(1)->Text(1).isEmpty();
    });
    return hay && t.ok();
}

bool booExisteRetenedor(const model::Globales& g, const QString& p_strNif) {
    return hayFila(g, QStringLiteral("Existe Retenedor"), QStringLiteral("SELECT NIF FROM RETENEDOR WHERE NIF = ?"),
                   p_strNif);
}

// The value is compared with NIF_RET, not with a NIF column of PERCEPTOR. One matching row settles
// the answer, hence the LIMIT.
bool booExistePerceptor(const model::Globales& g, const QString& p_strNif) {
    return hayFila(g, QStringLiteral("Existe Perceptor"),
                   QStringLiteral("SELECT NIF_RET FROM PERCEPTOR WHERE NIF_RET = ? LIMIT 1"), p_strNif);
}

qint32 lngNumeroRetenedores(const model::Globales& g) {
    vb::Trap t(QStringLiteral("Existe Retenedor"));
    qint32 n = 0;
    t.step([&] {
        // COUNT over a column skips rows where it is null, so a row without NIF does not add to
        // the total.
        const vb::Collection r = filas(g, QStringLiteral("SELECT COUNT(NIF) FROM RETENEDOR"));
        if (r.Count() > 0) n = r.Sub(1)->Item(1).toLong();
    });
    return t.ok() ? n : 0;
}

// Moves entries from p_Lista to p_Salida, so both arguments change. On a false result p_Salida
// keeps whatever was added before the failure.
bool booObtenerColeccion(const model::Globales& g, messages::clsListaErrores& p_Lista, const QString& p_strIdioma,
                         vb::Collection& p_Salida) {
    vb::Trap t(QStringLiteral("booObtenerColeccion"));
    const bool eus = p_strIdioma == u"E";
    t.step([&] {
        if (!g.goGestorErrores) throw vb::Error(vb::errObjectRequired);
        // The count is taken before the removals shrink the list. It bounds the loop even if
        // booHayErroresGraves were to stay true.
        const int n = p_Lista.colErrores()->Count();
        // One pass per entry at most; the warnings and messages stay.
        for (int i = 0; i < n && p_Lista.booHayErroresGraves(); ++i) {
            const messages::clsRegErrorRef e = p_Lista.objPrimerError();
            if (!e) break;
            auto entrada = vb::Collection::create();
            QString texto, campo;
            if (const auto def = g.goGestorErrores->objDefError(e->lngCodigo)) texto = eus ? def->strDesEus : def->strDesCas;
            QString objeto = e->strObjeto, nombre = e->objCampo->strNombre;
            if (const auto def = g.goGestorErrores->objDefCampo(objeto, nombre)) campo = eus ? def->strDesEus : def->strDesCas;
            // Empty parts are left out rather than added blank, so positions are not fixed:
            // without a field description, an entry holds the error text and then the value, two
            // items instead of three.
            for (const QString& s : {texto, campo, e->objCampo->strValor})
                if (!s.isEmpty()) entrada->Add(vb::Variant(s));
            p_Salida.Add(vb::Variant(entrada));
            // The removal needs a position, found again by object, field and code. If two entries
            // share all three, the one nearer the start is removed.
            const qint16 pos = intClaveError(p_Lista, e->strObjeto, e->objCampo->strNombre, e->lngCodigo);
            if (pos < 1) throw vb::Error(vb::errSubscript);
            p_Lista.colErrores()->Remove(pos);
        }
    });
    return t.ok();
}

// Gives the 1-based position that Remove expects, or -1 when nothing matches or the search fails.
qint16 intClaveError(messages::clsListaErrores& p_Lista, const QString& p_strObjeto, const QString& p_strCampo,
                     qint32 p_lngCodigo) {
    vb::Trap t(QStringLiteral("Clave Error"));
    qint16 posicion = -1;
    t.step([&] {
        const vb::CollectionRef errores = p_Lista.colErrores();
        for (int i = 1; i <= errores->Count(); ++i) {
            const auto e = errores->Item(i).asObjectOf<messages::clsRegError>();
            if (e->strObjeto == p_strObjeto && e->objCampo->strNombre == p_strCampo && e->lngCodigo == p_lngCodigo) {
                posicion = qint16(i);
                // Leaves only the lambda; the function still goes on to the check of the trap
                // below.
                return;
            }
        }
    });
    return t.ok() ? posicion : qint16(-1);
}

void MostrarDatosPresentador(GlobalesPrograma& g, const QString& p_strIdioma) {
    const QString objeto = QStringLiteral("PRESENTADOR");
    vb::Trap t(QStringLiteral("Datos Presentador"));
    t.step([&] {
        auto presentador = vb::Collection::create();
        model::clsPresentador(g).booBAS_MEM(presentador);
        QString nif;
        if (!g.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        g.goGestorObjetos->RecuperarValor(objeto, QStringLiteral("NIF"), nif, *presentador);
        // A blank NIF, as with a presenter not yet entered, takes no lock and goes straight to the
        // form.
        if (!nif.trimmed().isEmpty()) {
            if (!g.goGestorRed) throw vb::Error(vb::errObjectRequired);
            if (!g.goGestorRed->booBloquear(objeto, nif)) {
                // Another user's lock, or the cause that kept the lock from being written.
                const QString& causa = g.goGestorRed->strErrorBloqueo;
                ui::msgBox(causa.isEmpty() ? model::TDQ73_MAIN::strObtenerTextoMensaje(g, QStringLiteral("PAN"), 9, p_strIdioma)
                                           : causa,
                           causa.isEmpty() ? ui::Icon::Information : ui::Icon::Critical, ui::Buttons::Ok,
                           model::strTituloOrganismo());
                // Ends this step only, not the function: the form is skipped, but the unlocking
                // step below still runs.
                return;
            }
        }
        std::unique_ptr<IFormularioPresentador> f =
            RegistroVentanas::instancia().crear<std::unique_ptr<IFormularioPresentador>>(Ventana::Presentador);
        if (!f) {
            MostrarNoDisponible(g, p_strIdioma, QStringLiteral("Datos Presentador"));
        } else {
            f->strIdioma = p_strIdioma;
            // The record is stored under the key "PRESENTADOR", the same name used for its lock.
            f->Datos->Add(vb::Variant(presentador), objeto);
            MostrarModal(f->ventana());
            platform::doEvents();
        }
    });
    // This user's presenter locks go in every case.
    t.step([&] {
        // The manager is tested again because the step above may have failed precisely for lack of
        // it.
        if (g.goGestorRed) g.goGestorRed->Desbloquear(objeto, QString());
    });
}

// Finds the empty text box that comes first in tab order, whatever order findChildren gives. A
// true result can come with p_intIndice still -1, when the box found has no index.
bool booPrimerCampoVacio(QWidget* p_Form, qint16& p_intIndice) {
    p_intIndice = -1;
    if (!p_Form) return false;
    // The tab order is the form's focus chain.
    QList<QWidget*> orden;
    // The chain is circular, so the walk normally ends back at the form; the contains test stops
    // it if it loops without passing there.
    for (QWidget* w = p_Form->nextInFocusChain(); w && w != p_Form && !orden.contains(w); w = w->nextInFocusChain())
        orden << w;
    bool hallado = false;
    qsizetype mejor = 0;
    for (auto* c : p_Form->findChildren<controls::ctlTextBox*>()) {
        // Visibility is judged relative to the form, so the search also works before the form is
        // shown. Text made only of spaces counts as empty.
        if (!c->isVisibleTo(p_Form) || !c->Text().trimmed().isEmpty()) continue;
        qsizetype tab = orden.indexOf(c);
        if (tab < 0) {
            for (QWidget* hijo : c->findChildren<QWidget*>())
                if ((tab = orden.indexOf(hijo)) >= 0) break;
        }
        // Keeps the lowest position so far: with empty boxes met at 7, 3 and 5, the first is
        // taken, 3 replaces it and 5 is skipped.
        if (hallado && tab > mejor) continue;
        const qint32 indice = screens::lngIndiceControl(c);
        if (indice >= 0) p_intIndice = qint16(indice);
        mejor = tab;
        hallado = true;
    }
    return hallado;
}

void VentanaSiempreVisible(QWidget* p_Ventana) {
    if (!p_Ventana) return;
    // Position and visibility are saved first because Qt hides a window when its flags change;
    // without the final show, a visible window would vanish.
    const QRect geometria = p_Ventana->geometry();
    const bool visible = p_Ventana->isVisible();
    p_Ventana->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    p_Ventana->setGeometry(geometria);
    if (visible) p_Ventana->show();
}

}  // namespace shell::TDQ73_MAIN
