// The list control: the current row and its neighbours, positioning by key
// values, dependent controls, the empty-list state, the end of the list, and
// the search served through the modeless search dialog.
#include "B_Controles.h"
#include "clsListView.h"
#include "controls/basLista.h"
#include "controls/ctrlLista.h"
#include "controls/frmListaBuscar.h"
#include "jet/Dialect.h"
#include "ui/EsperaVentana.h"
#include "vb/Trap.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

namespace controls {

namespace {

// Equality of a stored value with a wanted one, as the engine compared them:
// numbers by value, texts without regard to letter case; Null matches nothing.
bool iguales(const vb::Variant& almacenado, const vb::Variant& buscado) {
    if (almacenado.isNull() || almacenado.isEmpty()) return false;
    const QString a = almacenado.toStr(), b = buscado.toStr();
    // A stored 5 equals a wanted "5.00" by value. When either side is not numeric the texts are
    // compared, so "abc" equals "ABC".
    if (almacenado.isNumeric() && jet::jetIsNumeric(b)) return almacenado.toDouble() == jet::jetVal(b);
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Takes the first collection with content: the given one, then the selected element, the next and
// the previous. A list that has lost its selection can thus still be placed on a neighbour. Null
// means there is nothing to go by.
vb::CollectionRef ctrlLista::colElementoPosicion(const vb::CollectionRef& p_col) const {
    if (!booColeccionVacia(p_col)) return p_col;
    for (const auto& c : {colElementoSeleccionado_, colElementoSiguiente_, colElementoAnterior_})
        if (!booColeccionVacia(c)) return c;
    return nullptr;
}

// Turns the key values into a criterion, finds the record, selects its row and refills the three
// elements. BuscarPosicion has to come first, as it sets the lngFilaActual_ that the other two
// calls use; when it finds nothing they work with the former row.
void ctrlLista::Posicionar(const vb::CollectionRef& p_colValores) {
    const vb::CollectionRef valores = colElementoPosicion(p_colValores);
    if (!valores || !booHayRegistros()) return;
    std::vector<std::pair<QString, vb::Variant>> criterio;
    const int n = colClaves_ ? colClaves_->Count() : 0;
    for (int i = 1; i <= n; ++i) {
        vb::Trap t;
        if (!t.silent([&] {
                const QString k = colClaves_->Text(i);
                const vb::Variant v = valores->Item(k);
                // A Null value is left out of the criterion, since iguales would match it with
                // nothing and the search would fail. The record is then found by the remaining
                // keys.
                if (!v.isNull()) criterio.emplace_back(k, v);
            }))
            basLista::MostrarError(t.lastError()->description(), QStringLiteral("ctrlLista.Posicionar"));
    }
    if (n == 0) return;
    BuscarPosicion(criterio);
    SeleccionarFilaLista(lsvLista_, lngFilaActual_);
    RellenarElemento(lngFilaActual_);
}

void ctrlLista::BuscarPosicion(const std::vector<std::pair<QString, vb::Variant>>& p_Criterio) {
    vb::Trap t;
    if (!t.silent([&] {
            if (!booHayRegistros()) return;
            // All pairs must match. An empty criterion refuses no record, so the first one is
            // taken.
            rstLista_->FindFirst([&](const Registros& r) {
                for (const auto& [campo, valor] : p_Criterio)
                    if (!iguales(r.Value(campo), valor)) return false;
                return true;
            });
            if (rstLista_->NoMatch()) return;
            // AbsolutePosition counts from 0 and lngFilaActual_ from 1: position 0 is row 1.
            // Without a match the method has already returned and the row and page stay as they
            // were.
            lngFilaActual_ = rstLista_->AbsolutePosition() + 1;
            CargarElementos();
        }))
        basLista::MostrarError(t.lastError()->description(), QStringLiteral("ctrlLista.BuscarPosicion"));
}

QString ctrlLista::strNumRegistros() const { return lblNReg_[0]->text(); }

void ctrlLista::strNumRegistros(const QString& p_strNumRegistros) {
    lblNReg_[0]->setText(p_strNumRegistros);
    lblNReg_[0]->adjustSize();
    // Uses the width the first label has after adjustSize, so the second label follows it when the
    // text grows or shrinks.
    cajaNReg1_.left = atw(lblNReg_[0]->x()) + atw(lblNReg_[0]->width()) + 50;
    colocar(lblNReg_[1], cajaNReg1_);
}

qint32 ctrlLista::lngNumRegistros() const { return booHayRegistros() ? rstLista_->RecordCount() : 0; }

void ctrlLista::lsvLista_ItemClick(QTreeWidgetItem* p_Item) {
    vb::Trap t;
    if (!t.silent([&] {
            // A null item is reported as an error and lngFilaActual_ keeps its value; the three
            // elements are refilled all the same.
            if (!p_Item) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
            // The last column of the list carries the row's number within the whole result, not
            // within the page.
            const qint32 numero = qint32(jet::jetVal(p_Item->text(lsvLista_->columnCount() - 1)));
            lngFilaActual_ = lngBuscarClave(numero);
        }))
        basLista::MostrarError(t.lastError()->description(), QStringLiteral("ctrlLista.lsvLista_ItemClick"));
    RellenarElemento(lngFilaActual_);
}

// Confirms that the number belongs to a row of the loaded page: it returns the same number when a
// K_CLAVE equals it and 0 otherwise. With 0, RellenarElemento leaves the three elements empty.
qint32 ctrlLista::lngBuscarClave(qint32 p_lngNum) const {
    if (!colFilasPagina_) return 0;
    for (int i = 1; i <= colFilasPagina_->Count(); ++i) {
        const vb::CollectionRef f = colFilasPagina_->Sub(i);
        if (f && f->Contains(QStringLiteral("K_CLAVE")) && f->Item(QStringLiteral("K_CLAVE")).toLong() == p_lngNum)
            return p_lngNum;
    }
    return 0;
}

void ctrlLista::RellenarElemento(qint32 n) {
    colElementoAnterior_ = vb::Collection::create();
    colElementoSeleccionado_ = vb::Collection::create();
    colElementoSiguiente_ = vb::Collection::create();
    if (n > 0) {
        // The selected row is read last because reading moves the recordset: for a row in range,
        // rstLista_ stands on it when ItemSelChange is raised. On row 1 of 3 the previous element
        // is null, the next is row 2 and the selected is row 1.
        if (booObtenerElemento(colElementoAnterior_, n - 1))
            if (booObtenerElemento(colElementoSiguiente_, n + 1)) booObtenerElemento(colElementoSeleccionado_, n);
    }
    basLista::booPaso(QStringLiteral("ctrlLista.RellenarElemento"), [&] { ev().ItemSelChange(); });
}

bool ctrlLista::booObtenerElemento(vb::CollectionRef& p_col, qint32 p_lngFila) {
    // A row outside the result is no failure: the element becomes null and the method still
    // returns true, so RellenarElemento goes on at the first and last rows.
    if (p_lngFila <= 0 || !rstLista_ || p_lngFila > rstLista_->RecordCount()) {
        p_col.reset();
        return true;
    }
    auto col = vb::Collection::create();
    vb::Trap t;
    t.silent([&] {
        rstLista_->MoveFirst();
        // Move counts from the first record, so row 4 needs a move of 3.
        rstLista_->Move(p_lngFila - 1);
        for (int i = 0; i < rstLista_->FieldCount(); ++i) {
            vb::Trap paso;
            paso.silent([&] {
                // Field i of the query is paired with column i + 1 of the definition, so both must
                // keep the same order. A field that fails is skipped under its own trap and the
                // others are still read.
                const auto c = Definicion_->Item(i + 1).asObjectOf<clsControlLista>();
                vb::Variant v = rstLista_->Value(i);
                if (v.isNull()) {
                    const qint16 tipo = booTipo(c->strOrigenDato);
                    // Null becomes "0" for types 1, 3 and 4 and an empty text for the rest, so the
                    // element holds no Null.
                    v = (tipo == 1 || tipo == 3 || tipo == 4) ? QStringLiteral("0") : QString();
                }
                // When two columns share a field name, the first one supplies the value.
                if (!col->Contains(c->strOrigenDato)) col->Add(v, c->strOrigenDato);
            });
        }
    });
    p_col = col;
    return true;
}

void ctrlLista::SeleccionarFilaLista(QTreeWidget*, qint32 p_lngNum) {
    vb::Trap t;
    t.silent([&] {
        // At least 1, because f is the divisor below.
        qint32 f = std::max<qint32>(lngFilasPorPagina(), 1);
        // A result at most two rows over the page size counts as one page: with 10 per page and 12
        // records f becomes 12, and row 12 is on page 1.
        if (rstLista_ && rstLista_->RecordCount() <= f + 2) f += 2;
        // Rounds up to the page. With f = 10, row 23 gives (23 + 9) / 10 = 3 and position 3; row
        // 20 gives page 2, where the remainder 0 stands for position 10.
        const qint32 pagina = (p_lngNum + f - 1) / f;
        const qint32 posicion = p_lngNum % f == 0 ? f : p_lngNum % f;
        // The page is loaded before the item is looked up, since the position refers to the rows
        // then shown.
        if (pagina != lngPaginaActual_) {
            ActualizarContadorPaginas(pagina);
            CargarElementos();
        }
        lsvLista_->setFocus();
        if (posicion >= 1 && posicion <= lsvLista_->topLevelItemCount()) {
            QTreeWidgetItem* it = lsvLista_->topLevelItem(posicion - 1);
            lsvLista_->clearSelection();
            lsvLista_->setCurrentItem(it);
            it->setSelected(true);
            lsvLista_->scrollToItem(it);
        }
    });
}

void ctrlLista::ModificarCampoElementoSel(const vb::CollectionRef& p_colSeleccion, const QString& p_strClave,
                                          const QString& p_strValor) {
    if (!p_colSeleccion) return;
    // The old entry is removed and the value added again under the same key, so an existing field
    // changes its place; read it by key, not by position.
    if (p_colSeleccion->Contains(p_strClave)) p_colSeleccion->Remove(p_strClave);
    p_colSeleccion->Add(vb::Variant(p_strValor), p_strClave);
}

void ctrlLista::AddControlDependiente(const QString& p_strNombre, qint16 p_intIndex) {
    auto e = vb::Collection::create();
    e->Add(vb::Variant(p_strNombre), QStringLiteral("NOMBRE"));
    e->Add(vb::Variant(p_intIndex), QStringLiteral("INDEX"));
    colControlesDependientes_->Add(vb::Variant(e));
}

void ctrlLista::InicializarColeccionSeleccion(const vb::CollectionRef& p_colSeleccion) {
    if (!p_colSeleccion || !colClaves_) return;
    for (int i = 1; i <= colClaves_->Count(); ++i) p_colSeleccion->Add(colClaves_->Item(i));
}

void ctrlLista::HabilitarControlesDependientes(bool p_booValor) {
    if (!colControlesDependientes_) return;
    for (int i = 1; i <= colControlesDependientes_->Count(); ++i) {
        vb::Trap t;
        // One trap per control: a name that fails to resolve does not stop the others, and an
        // object that is not a widget is passed over.
        t.silent([&] {
            const vb::CollectionRef e = colControlesDependientes_->Sub(i);
            QObject* c = screens::objBuscarControl(objFormulario_, e->Text(QStringLiteral("NOMBRE")),
                                                   e->Item(QStringLiteral("INDEX")).toLong());
            if (auto* w = qobject_cast<QWidget*>(c)) w->setEnabled(p_booValor);
        });
    }
}

void ctrlLista::DeshabilitarControlLista() {
    booPendienteHabilitar_ = true;
    lsvLista_->setEnabled(false);
    objListView_->Clear();
    cmdBuscar_->setEnabled(false);
    cmdOrden_->setEnabled(false);
    cmdImprimirLista_->setEnabled(false);
    HabilitarControlesDependientes(false);
    fraBotonera_->hide();
    lblNReg_[0]->hide();
    lblNReg_[1]->clear();
    // The flag makes the height change once: with a list of 3000 and a bar of 400 the first call
    // asks for 3400 and a second call adds nothing. HabilitarControlLista takes the 400 back only
    // while the flag is set.
    if (!booBotoneraOculta_) {
        HeightLista(HeightLista_ + cajaBotonera_.height);
        booBotoneraOculta_ = true;
    }
}

void ctrlLista::HabilitarControlLista() {
    lsvLista_->setEnabled(true);
    cmdBuscar_->setEnabled(true);
    cmdOrden_->setEnabled(true);
    cmdImprimirLista_->setEnabled(true);
    lblNReg_[0]->setVisible(VisibleNReg_);
    HabilitarControlesDependientes(true);
    if (booBotoneraOculta_) {
        HeightLista(HeightLista_ - cajaBotonera_.height);
        booBotoneraOculta_ = false;
    }
}

// Saves the configuration first, while the list view is still in use, and then releases the
// collections and the recordset. The trap keeps a failed save from stopping the release.
void ctrlLista::Terminar() {
    vb::Trap t;
    t.silent([&] {
        if (objListView_) {
            QString fichero = FicheroINI_;
            objListView_->GuardarConfiguracion(fichero);
        }
    });
    // Ends the wait of an open search. booTerminado_, set next, tells cmdBuscar_Click not to pass
    // the selected row to lsvLista_ItemClick once the recordset is gone.
    if (frmBuscar_) frmBuscar_->Estado = frmListaBuscar::CERRAR;
    booTerminado_ = true;
    colClaves_.reset();
    colElementoAnterior_.reset();
    colElementoSeleccionado_.reset();
    colElementoSiguiente_.reset();
    objFormulario_ = nullptr;
    colControlesDependientes_.reset();
    colPosicionesBotones_ = vb::Collection::create();
    rstLista_.reset();
}

void ctrlLista::EsperaActiva(frmListaBuscar* p_Dialogo, qint16 p_intEstado) {
    // The dialog's buttons run meanwhile and change its state. The host's
    // handlers run too and may delete the host window with this control and
    // the dialog: the wait then ends without touching either again.
    const QPointer<frmListaBuscar> dialogo(p_Dialogo);
    const QPointer<ctrlLista> control(this);
    ui::EsperarVentana(dialogo, [&] { return control && dialogo->Estado == p_intEstado; });
    // A dialog that went away some other way ends the search as its close button does.
    if (control && dialogo && !dialogo->isVisible() && dialogo->Estado == p_intEstado)
        dialogo->Estado = frmListaBuscar::CERRAR;
}

// ------------------------------------------------------------------ search

void ctrlLista::cmdBuscar_Click() {
    if (frmBuscar_) return;  // one search at a time
    // The dialog is this control's child: deleting the host window deletes
    // both while the wait below runs, so both are held by guarded pointers.
    const QPointer<ctrlLista> control(this);
    const QPointer<frmListaBuscar> dlg(new frmListaBuscar(this));
    // Closing must only hide the dialog, because the loop still reads its state and search values
    // afterwards and then deletes it itself.
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    frmBuscar_ = dlg;
    dlg->strTextoBusqueda = strTextoBuscado_;
    dlg->intIndexCampo = intCampoBuscado_;
    dlg->intIndexCoincidir = intModoBuscado_;
    dlg->colCampos = Definicion_;
    dlg->intIdioma = intIdioma_;
    dlg->show();
    // The dialog's Estado drives the loop. ESPERANDO keeps it waiting; the two BUSCAR states run a
    // search and go back to ESPERANDO; CERRAR removes the dialog and ends.
    for (;;) {
        EsperaActiva(dlg, frmListaBuscar::ESPERANDO);
        if (!control) return;  // the host went, and this control with it
        if (!dlg) {            // the dialog went on its own: the search is over
            frmBuscar_ = nullptr;
            return;
        }
        const qint16 estado = dlg->Estado;
        // Copied before the state is examined, so the text, field and mode are remembered for the
        // next dialog even when this one is being closed.
        strTextoBuscado_ = dlg->strTextoBusqueda;
        intCampoBuscado_ = dlg->intIndexCampo;
        intModoBuscado_ = dlg->intIndexCoincidir;
        if (estado == frmListaBuscar::CERRAR) {
            dlg->hide();
            // Deletion is left to the event loop, since a handler of the dialog may still be
            // running.
            dlg->deleteLater();
            frmBuscar_ = nullptr;
            if (!booTerminado_) {
                // Buscar selects the row it finds but does not refill the elements. Treating the
                // selected row as clicked does that and raises ItemSelChange.
                const auto sel = lsvLista_->selectedItems();
                if (!sel.isEmpty()) lsvLista_ItemClick(sel.first());
            }
            return;
        }
        if (estado != frmListaBuscar::BUSCAR_PRIMERO && estado != frmListaBuscar::BUSCAR_SIGUIENTE) return;
        vb::Trap t;
        t.silent([&] {
            // intCampoBuscado_ counts from 0 and Definicion_ from 1, so index 0 is item 1.
            const auto c = Definicion_->Item(intCampoBuscado_ + 1).asObjectOf<clsControlLista>();
            Buscar(strTextoBuscado_, c->strOrigenDato, intModoBuscado_, estado == frmListaBuscar::BUSCAR_SIGUIENTE);
        });
        // Showing the match runs the host's handlers, which may delete it.
        if (!control) return;
        if (!dlg) {
            frmBuscar_ = nullptr;
            return;
        }
        // The text as the comparison left it (trimmed, capitals) is what the
        // next dialog shows.
        dlg->strTextoBusqueda = strTextoBuscado_;
        // Without this reset the next EsperaActiva would return at once and the same search would
        // run again.
        dlg->Estado = frmListaBuscar::ESPERANDO;
        dlg->activateWindow();
    }
}

// Walks the records forward and stops at the first match, without going back to the beginning.
// When nothing matches, the current row and the page stay unchanged. p_strTexto is a reference, so
// the caller gets it back trimmed and in capitals once a value has been compared.
void ctrlLista::Buscar(QString& p_strTexto, const QString& p_strCampo, qint16 p_intModo, bool p_booSiguiente) {
    vb::Trap t;
    if (!t.silent([&] {
            if (!booHayRegistros()) return;
            if (p_booSiguiente) {
                // Starts after the current row: for row 5 the position is set to 4, and MoveNext
                // goes to position 5, which is row 6.
                rstLista_->setAbsolutePosition(std::max<qint32>(lngFilaActual_ - 1, 0));
                rstLista_->MoveNext();
            } else {
                rstLista_->MoveFirst();
            }
            while (!rstLista_->EOF_()) {
                QString valor = basLista::strValor(rstLista_->Value(p_strCampo));
                if (intBuscarCadena(p_strTexto, valor, p_intModo) > 0) {
                    lngFilaActual_ = rstLista_->AbsolutePosition() + 1;
                    CargarElementos();
                    SeleccionarFilaLista(lsvLista_, lngFilaActual_);
                    return;
                }
                rstLista_->MoveNext();
            }
        }))
        basLista::MostrarError(t.lastError()->description(), QStringLiteral("ctrlLista.Buscar"));
}

// Returns 0 for no match and a positive number otherwise. With "ana" and "Mariana", mode 0 finds
// the text at index 4 and returns 5, while mode 1 (equal) and mode 2 (begins with) return 0. An
// empty search text matches any value in modes 0 and 2, and only blank values in mode 1. Both
// arguments are rewritten, so callers pass a copy of the value.
int ctrlLista::intBuscarCadena(QString& p_strTexto, QString& p_strValor, qint16 p_intModo) {
    p_strTexto = p_strTexto.trimmed().toUpper();
    p_strValor = p_strValor.trimmed().toUpper();
    switch (p_intModo) {
    case 0: return int(p_strValor.indexOf(p_strTexto, 0, Qt::CaseInsensitive) + 1);
    case 1: return p_strTexto == p_strValor ? 1 : 0;
    case 2: return p_strValor.indexOf(p_strTexto, 0, Qt::CaseInsensitive) == 0 ? 1 : 0;
    default: return 0;
    }
}

}  // namespace controls
