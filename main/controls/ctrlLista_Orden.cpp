// The list control: the sort order, kept per list in the program INI
// (section "CONF_" + list name: NUMEROCAMPOS, CAMPO_i, ORDEN_i), the sorted
// query and the sort button.
#include "controls/basLista.h"
#include "controls/ctrlLista.h"
#include "controls/frmListaOrdenar.h"
#include "jet/Dialect.h"
#include "platform/IniFile.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QApplication>

namespace controls {

namespace {
bool blanco(const QString& t) { return t.trimmed().isEmpty(); }
}  // namespace

void ctrlLista::AvisoFicheroINI() {
    ui::msgBox(QStringLiteral("Debe indicar primero el Fichero INI del programa."), ui::Icon::Warning, ui::Buttons::Ok,
               QStringLiteral("CtrlLista"), platform::appTitle());
}

// getString returns the length of the text, and valor is cut to it. A failed read gives an empty
// text, not p_defecto, so callers can meet a blank even where they passed "0" as default.
QString ctrlLista::INI_strLeerString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                                     const QString& p_defecto) {
    try {
        QString valor;
        const int n = platform::IniFile::getString(p_seccion, p_entrada, p_defecto, valor, 255, p_fichero);
        return valor.left(n);
    } catch (...) {
        return QString();
    }
}

// Failure comes back as 0 instead of an exception, so one entry that cannot be written does not
// stop the loop in Orden that saves the rest.
qint16 ctrlLista::INI_intEscribirString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                                        const QString& p_valor) {
    try {
        platform::IniFile::write(p_fichero, p_seccion, p_entrada, p_valor);
        return 1;
    } catch (...) {
        return 0;
    }
}

// The order saved in the INI takes precedence over colOrden_, which is returned when NUMEROCAMPOS
// is "0" or absent. Without an INI path the user is warned and the result is null, so callers must
// test for it.
vb::CollectionRef ctrlLista::Orden() {
    if (blanco(FicheroINI_)) {
        AvisoFicheroINI();
        return nullptr;
    }
    const QString seccion = QStringLiteral("CONF_") + strNombreLista_;
    const QString valor = INI_strLeerString(FicheroINI_, seccion, QStringLiteral("NUMEROCAMPOS"), QStringLiteral("0"));
    if (valor == u"0") return colOrden_;
    qint16 n = 0;
    vb::Trap t;
    // A count outside the 16-bit range, such as 40000, raises an overflow that the trap swallows.
    // n then stays 0 and the result is an empty collection, not colOrden_.
    t.silent([&] {
        const double v = jet::jetVal(valor);
        if (v > 32767.5 || v < -32768.5) throw vb::Error(vb::errOverflow);
        n = qint16(vb::Variant(v).toLong());
    });
    return ObtenerColeccionINI(n);
}

vb::CollectionRef ctrlLista::ObtenerColeccionINI(qint16 p_intNumero) {
    auto orden = vb::Collection::create();
    const QString seccion = QStringLiteral("CONF_") + strNombreLista_;
    // Entries are read under separate traps: one that fails is reported and left out while the
    // others stay, so the result may hold fewer than p_intNumero. A count of zero or less gives an
    // empty collection.
    for (int i = 1; i <= p_intNumero; ++i) {
        vb::Trap t;
        if (!t.silent([&] {
                // An absent CAMPO_i arrives as "0", which is not blank and is therefore kept;
                // booOrdenValido later accepts it only if a column has that name. A blank field is
                // passed over without an error.
                const QString campo = INI_strLeerString(FicheroINI_, seccion, QStringLiteral("CAMPO_%1").arg(i), QStringLiteral("0"));
                if (blanco(campo)) return;
                auto e = vb::Collection::create();
                e->Add(vb::Variant(campo), QStringLiteral("CAMPO"));
                QString tipo = INI_strLeerString(FicheroINI_, seccion, QStringLiteral("ORDEN_%1").arg(i), QStringLiteral("0"));
                // Blank means ascending, but an absent ORDEN_i arrives as "0" and is kept as such,
                // which booOrdenValido refuses.
                if (blanco(tipo)) tipo = QStringLiteral("ASC");
                // Field first, direction second: the saving, checking and sorting methods read the
                // pair by position, as Text(1) and Text(2).
                e->Add(vb::Variant(tipo), QStringLiteral("TIPO_ORDEN"));
                orden->Add(vb::Variant(e));
            }))
            basLista::MostrarError(t.lastError()->description(), QStringLiteral("ctrlLista.ObtenerColeccionINI"));
    }
    return orden;
}

void ctrlLista::Orden(const vb::CollectionRef& p_colOrden) {
    // The order is kept in memory first, so it holds for this list even when there is no INI path
    // or saving is switched off.
    colOrden_ = p_colOrden;
    if (blanco(FicheroINI_)) {
        AvisoFicheroINI();
        return;
    }
    // cmdOrden_Click sets this flag; while it is off, an order set by other callers does not reach
    // the INI.
    if (!booGuardarOrden_) return;
    const QString seccion = QStringLiteral("CONF_") + strNombreLista_;
    if (!p_colOrden || p_colOrden->Count() == 0) {
        // Resetting the count is enough: older CAMPO_i and ORDEN_i entries may remain, but the
        // reader stops at "0" and does not look at them.
        INI_intEscribirString(FicheroINI_, seccion, QStringLiteral("NUMEROCAMPOS"), QStringLiteral("0"));
        return;
    }
    INI_intEscribirString(FicheroINI_, seccion, QStringLiteral("NUMEROCAMPOS"), QString::number(p_colOrden->Count()));
    for (int i = 1; i <= p_colOrden->Count(); ++i) {
        vb::Trap t;
        t.silent([&] {
            const vb::CollectionRef e = p_colOrden->Sub(i);
            INI_intEscribirString(FicheroINI_, seccion, QStringLiteral("CAMPO_%1").arg(i), e->Text(1));
            INI_intEscribirString(FicheroINI_, seccion, QStringLiteral("ORDEN_%1").arg(i), e->Text(2));
        });
    }
}

bool ctrlLista::booEstablecerOrden(const QString& p_strCampo, vb::CollectionRef p_colOrden,
                                   const QString& p_strTipoOrden) {
    if (blanco(FicheroINI_)) {
        AvisoFicheroINI();
        return false;
    }
    const QString donde = QStringLiteral("ctrlLista.booEstablecerOrden");
    bool configurada = false;
    if (!basLista::booPaso(donde, [&] {
            configurada = !blanco(
                INI_strLeerString(FicheroINI_, QStringLiteral("CONFIGURACIONLISTAS"), strNombreLista_, QString()));
        }))
        return false;
    // A list that has a non-blank entry under CONFIGURACIONLISTAS refuses an order set this way. A
    // failed read counts as blank and lets it through.
    if (configurada) return false;
    // p_colOrden is a copy of the caller's handle, so a collection created here is not seen by the
    // caller; it reaches the list through Orden below.
    if (!p_colOrden) p_colOrden = vb::Collection::create();
    clsControlLista c;
    if (!c.booEstablecerOrden(p_strCampo, p_colOrden, p_strTipoOrden)) return false;
    return basLista::booPaso(donde, [&] { Orden(p_colOrden); });
}

// An order taken from the INI or from a host goes into the statement only
// when every field is a column of the list and every direction ASC or DESC.
bool ctrlLista::booOrdenValido(const vb::CollectionRef& p_colOrden) const {
    // p_colOrden must not be null; Ordenar tests that first. An empty order passes, since it has
    // no entry to refuse.
    for (int i = 1; i <= p_colOrden->Count(); ++i) {
        const vb::CollectionRef e = p_colOrden->Sub(i);
        if (!e || e->Count() < 2) return false;
        const QString campo = e->Text(1).trimmed();
        const QString tipo = e->Text(2).trimmed().toUpper();
        if (tipo != u"ASC" && tipo != u"DESC") return false;
        bool conocido = false;
        // Field names become part of the statement's text and cannot travel as parameters, hence
        // the match against the columns. Without a definition every field is refused.
        for (int k = 1; Definicion_ && k <= Definicion_->Count() && !conocido; ++k)
            conocido = Definicion_->Item(k).asObjectOf<clsControlLista>()->strOrigenDato.compare(campo, Qt::CaseInsensitive) == 0;
        if (!conocido) return false;
    }
    return true;
}

bool ctrlLista::Ordenar(const vb::CollectionRef& p_colOrden, bool p_booAbrir) {
    if (!p_colOrden) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool hecho = false;
    vb::Trap t;
    // A failing step is reported and the next one still runs. A refused order leaves lista empty,
    // so no query is opened, the current rows stay and the result is false.
    auto paso = [&](auto&& f) {
        if (!t.silent(f)) basLista::MostrarError(t.lastError()->description(), QStringLiteral("ctrlLista.Ordenar"));
    };
    QString lista;
    paso([&] {
        if (!booOrdenValido(p_colOrden))
            throw vb::Error(3075, QStringLiteral("El orden guardado de la lista no corresponde a sus columnas."));
        for (int i = 1; i <= p_colOrden->Count(); ++i) {
            const vb::CollectionRef e = p_colOrden->Sub(i);
            // NOMBRE ascending and FECHA descending build "NOMBRE ASC,FECHA DESC,"; the chop below
            // takes off the last comma.
            lista += e->Text(1).trimmed() + u' ' + e->Text(2).trimmed().toUpper() + u',';
        }
        lista.chop(1);
    });
    if (!blanco(lista)) {
        // The condition's values are not written into the text: parametrosWhere_ goes to abrir
        // beside it.
        const QString donde = blanco(strSQLWhere_) ? strSQLWhere_ : QStringLiteral(" where ") + strSQLWhere_;
        const QString sql = strSQLSelect_ + donde + QStringLiteral(" order by ") + lista;
        paso([&] {
            if (p_booAbrir) {
                // If opening throws, the assignment does not happen: rstLista_ keeps the former
                // result, hecho stays false and the page below is read from the old records.
                rstLista_ = Registros::abrir(BDWrite_, sql, parametrosWhere_);
                hecho = true;
            }
        });
        paso([&] { colFilasPagina_ = colLeerRegistros(rstLista_.get(), lngFilasPorPagina()); });
    }
    QApplication::restoreOverrideCursor();
    return hecho;
}

void ctrlLista::cmdOrden_Click() {
    vb::Trap t;
    frmListaOrdenar dlg(this);
    colCamposVisibles_ = vb::Collection::create();
    // Must be set before the accepted order is handed to Orden further down, or it would stay in
    // memory and not be saved.
    booGuardarOrden_ = true;
    dlg.intIdioma = intIdioma_;
    dlg.colDefinicion = Definicion_;
    dlg.CamposOrdenables = colCamposVisibles_;
    t.silent([&] {
        const vb::CollectionRef orden = Orden();
        if (orden && orden->Count() > 0) {
            dlg.Orden = orden;
            dlg.booOrdenEstablecido = true;
        }
    });
    ObtenerCamposVisibles(colCamposVisibles_);
    // A host can supply mostrarModal to run the dialog in its own way; otherwise it runs its own
    // modal loop. Either way booAceptar is read after it ends.
    if (mostrarModal)
        mostrarModal(&dlg);
    else
        dlg.exec();
    QCoreApplication::processEvents();
    if (dlg.booAceptar) {
        t.silent([&] { Orden(dlg.Orden); });
        t.silent([&] {
            if (rstLista_) rstLista_->MoveFirst();
        });
        // The reload may replace the selected element, so it is held here and put back. Posicionar
        // then looks the record up by its key values, because its row number can differ under the
        // new order.
        const vb::CollectionRef guardado = colElementoSeleccionado_;
        CargarDatos(true, false);
        colElementoSeleccionado_ = guardado;
        Posicionar(colElementoSeleccionado_);
    }
}

}  // namespace controls
