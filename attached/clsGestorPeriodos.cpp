/*
 * Queries fill three keyed collections in Inicializar, and the other methods read them to answer
 * lookups or fill combos. Years are kept under the model, periods under model and year joined
 * without a separator, and concepts under "K_" plus their index, so a reader has to build the same
 * key the loader used. Inicializar has to run first; until then the lookups find nothing and the
 * lists stay empty. The Cargar methods put entries into the combos, and MostrarValoresCombo then
 * picks among entries already there. Work is split into trap steps so that one failing part leaves
 * the others to run.
 */
#include "clsGestorPeriodos.h"

#include <QComboBox>
#include <QDate>
#include <QWidget>

#include "B_Controles.h"
#include "PRINCIPAL.h"
#include "ZNG_FOR.h"
#include "clsInterfazAlmacDAO36.h"
#include "vb/Trap.h"

namespace attached {

namespace {

bool esEuskera(const QString& idioma) {
    return idioma == QStringLiteral("E");
}

// Hands back a reference, so callers need no null test: a control that is missing or is not a
// QComboBox raises error 13 (type mismatch), which the caller's trap step takes.
QComboBox& combo(QWidget& form, int indice) {
    auto* c = qobject_cast<QComboBox*>(screens::objBuscarControl(&form, QStringLiteral("cbo"), indice));
    if (!c) throw vb::Error(13);
    return *c;
}

}  // namespace

clsGestorPeriodos::clsGestorPeriodos()
    : colEjercicios_(vb::Collection::create()),
      colPeriodos_(vb::Collection::create()),
      colConceptos_(vb::Collection::create()) {}

// Nothing is emptied beforehand, so this is meant to run once per object. The three parts are
// separate steps: if the models fail, the concepts and the organ are still read.
void clsGestorPeriodos::Inicializar(storage::clsInterfazAlmacDAO36& p_objInterfazBaseDatos,
                                    const QString& p_strIdioma) {
    vb::Trap trap(QStringLiteral("Inicializar"));
    // The language is settled here for the period texts alone, since a single column is read.
    // Concepts and organ are kept in both languages and chosen at each call, so another language
    // for the periods needs a new load.
    const QString columna = esEuskera(p_strIdioma) ? QStringLiteral("TXTEUS") : QStringLiteral("TXTCAS");
    // 1. Models, their years, and the periods of each year's period types.
    trap.step([&] {
        vb::Collection modelos;
        p_objInterfazBaseDatos.booRecuperarDatosSQL(
            QStringLiteral("SELECT DISTINCT MODELO FROM DA_MOD_EJ_PER ORDER BY MODELO"), modelos, false);
        // These collections count from 1, both for rows and for the columns inside a row.
        for (int m = 1; m <= modelos.Count(); ++m) {
            const QString modelo = modelos.Sub(m)->Text(1);
            vb::Collection ejercicios;
            p_objInterfazBaseDatos.booRecuperarDatosSQL(
                QStringLiteral(
                    "SELECT DISTINCT EJERCICIO FROM DA_MOD_EJ_PER WHERE MODELO = ? ORDER BY EJERCICIO"),
                jet::Params{vb::Variant(modelo)}, ejercicios, false);
            auto anos = vb::Collection::create();
            auto periodos = vb::Collection::create();
            QString anterior;
            for (int e = 1; e <= ejercicios.Count(); ++e) {
                const QString ano = ejercicios.Sub(e)->Text(1);
                // A year's periods are stored when the next year turns up. With years 2004 and
                // 2005 for model Q73, the first pass stores nothing, the second stores key
                // "Q732004", and the code after the loop stores "Q732005". The fresh collection
                // keeps the next year's periods from joining the previous ones.
                if (!anterior.isEmpty()) {
                    trap.step([&] { colPeriodos_->Add(vb::Variant(periodos), modelo + anterior); });
                    periodos = vb::Collection::create();
                }
                anos->Add(vb::Variant(ano));
                anterior = ano;
                vb::Collection tipos;
                // The model is bound as text but the year as a number, so the year's text is
                // converted first.
                p_objInterfazBaseDatos.booRecuperarDatosSQL(
                    QStringLiteral(
                        "SELECT DISTINCT TIPO_PERIODO FROM DA_MOD_EJ_PER WHERE MODELO = ? AND EJERCICIO = ?"),
                    jet::Params{vb::Variant(modelo), vb::Variant(qint32(ZNG_FOR::lngBAS_VAL(ano)))}, tipos,
                    false);
                for (int t = 1; t <= tipos.Count(); ++t) {
                    const QString tipo = tipos.Sub(t)->Text(1).trimmed().toUpper();
                    QString condicion;
                    // The type decides which rows of the list belong to the year: those valued
                    // '0', those with a number above zero, or those that are not numeric. A year
                    // with several types gets the rows of each, one type after the other. A type
                    // with another letter adds no periods.
                    if (tipo == QStringLiteral("A"))
                        condicion = QStringLiteral(" WHERE VALOR = '0'");
                    else if (tipo == QStringLiteral("T"))
                        condicion = QStringLiteral(" WHERE VAL(VALOR) > 0 ORDER BY ORDEN");
                    else if (tipo == QStringLiteral("M"))
                        condicion = QStringLiteral(" WHERE NOT ISNUMERIC(VALOR) ORDER BY ORDEN");
                    else
                        continue;
                    // Raised outside the inner steps, this ends the whole first part: the current
                    // model and those after it stay unloaded, while models already stored remain.
                    if (!PRINCIPAL::objBDLectura) throw vb::Error(vb::errObjectRequired);
                    vb::Collection filas;
                    // Column name and condition are joined into the text because a column cannot
                    // be a bound parameter; both come from the fixed literals above, never from
                    // data.
                    PRINCIPAL::objBDLectura->booRecuperarDatosSQL(
                        QStringLiteral("SELECT ") + columna + QStringLiteral(",ORDEN FROM LISTA_PERIODOS") +
                            condicion,
                        filas, false);
                    for (int f = 1; f <= filas.Count(); ++f) {
                        auto item = vb::Collection::create();
                        // The query returns the text first and the order number second, hence
                        // column 2 for ORDEN and column 1 for VALOR.
                        item->Add(vb::Variant(filas.Sub(f)->Text(2)), QStringLiteral("ORDEN"));
                        item->Add(vb::Variant(filas.Sub(f)->Text(1)), QStringLiteral("VALOR"));
                        // The text is also the key within the year. The Add has its own step so
                        // that one refused row does not end the loop over the rest.
                        trap.step([&] { periodos->Add(vb::Variant(item), filas.Sub(f)->Text(1)); });
                    }
                }
            }
            // Stores the last year, which no following year has pushed out. The test skips a model
            // for which no year was read.
            if (!anterior.isEmpty())
                trap.step([&] { colPeriodos_->Add(vb::Variant(periodos), modelo + anterior); });
            // The years go in last, under the bare model, which is the key CargarListaEjercicios
            // looks up.
            trap.step([&] { colEjercicios_->Add(vb::Variant(anos), modelo); });
        }
    });
    // 2. Concepts, by index.
    trap.step([&] {
        vb::Collection filas;
        p_objInterfazBaseDatos.booRecuperarDatosSQL(
            QStringLiteral("SELECT [INDEX], CONC_CAS, CONC_EUS, MODELO FROM DA_CONCEPTOS ORDER BY [INDEX]"),
            filas, false);
        for (int f = 1; f <= filas.Count(); ++f) {
            const auto fila = filas.Sub(f);
            // The numeric form of the index makes the key, so index 3 is found under "K_3", the
            // form strObtenerModeloporIndice builds.
            const qint32 indice = ZNG_FOR::lngBAS_VAL(fila->Text(1));
            auto item = vb::Collection::create();
            item->Add(vb::Variant(fila->Text(2)), QStringLiteral("CAS"));
            item->Add(vb::Variant(fila->Text(3)), QStringLiteral("EUS"));
            item->Add(vb::Variant(fila->Text(4)), QStringLiteral("MOD"));
            item->Add(vb::Variant(indice), QStringLiteral("INDEX"));
            trap.step([&] {
                colConceptos_->Add(vb::Variant(item), QStringLiteral("K_") + QString::number(indice));
            });
        }
    });
    // 3. The organ: only a table of exactly one row names it.
    trap.step([&] {
        vb::Collection filas;
        p_objInterfazBaseDatos.booRecuperarDatosSQL(
            QStringLiteral("SELECT ORG_CAS, ORG_EUS FROM DA_ORGANO ORDER BY [INDEX]"), filas, false);
        // No row, or more than one, leaves both names empty, and strDescripcionOrgano then returns
        // an empty text.
        if (filas.Count() == 1) {
            strOrganoCas_ = filas.Sub(1)->Text(1);
            strOrganoEus_ = filas.Sub(1)->Text(2);
        }
    });
}

// Works as a translation: the given text may be in either language, and the first concept that
// matches exactly, case included, gives its text in the wanted language. No match or a failure
// gives an empty text.
QString clsGestorPeriodos::strDescripcionConcepto(const QString& p_strConceptoOrigen,
                                                  const QString& p_strIdioma) {
    vb::Trap trap(QStringLiteral("Descripción concepto"));
    QString r;
    trap.step([&] {
        for (int i = 1; i <= colConceptos_->Count(); ++i) {
            const auto c = colConceptos_->Sub(i);
            if (c->Text(QStringLiteral("CAS")) == p_strConceptoOrigen ||
                c->Text(QStringLiteral("EUS")) == p_strConceptoOrigen) {
                r = c->Text(esEuskera(p_strIdioma) ? QStringLiteral("EUS") : QStringLiteral("CAS"));
                // Leaves the lambda only; the method goes on to its final return.
                return;
            }
        }
    });
    return trap.failed() ? QString() : r;
}

// Blanks around the model and its case are ignored, and the first matching concept wins. There is
// no trap here, so an error while reading a concept reaches the caller.
QString clsGestorPeriodos::strConceptoModelo(const QString& p_strModelo, const QString& p_strIdioma) const {
    const QString modelo = p_strModelo.trimmed();
    if (modelo.isEmpty()) return QString();
    for (int i = 1; i <= colConceptos_->Count(); ++i) {
        const auto c = colConceptos_->Sub(i);
        if (c->Text(QStringLiteral("MOD")).trimmed().compare(modelo, Qt::CaseInsensitive) == 0)
            return c->Text(esEuskera(p_strIdioma) ? QStringLiteral("EUS") : QStringLiteral("CAS"));
    }
    return QString();
}

QString clsGestorPeriodos::strDescripcionOrgano(const QString& p_strIdioma) {
    return esEuskera(p_strIdioma) ? strOrganoEus_ : strOrganoCas_;
}

QString clsGestorPeriodos::strObtenerModeloporIndice(qint32 p_lngIndex) {
    vb::Trap trap(QStringLiteral("strObtenerModeloporIndice"));
    QString r;
    trap.step([&] {
        // The argument is a combo position counted from 0, while the keys follow an index counted
        // from 1: position 0 reads "K_1". This holds as long as the indices run from 1 without
        // gaps, because the combo is filled in index order. A missing key gives an empty text.
        r = colConceptos_->Sub(QStringLiteral("K_") + QString::number(p_lngIndex + 1))
                ->Text(QStringLiteral("MOD"));
    });
    return trap.failed() ? QString() : r;
}

void clsGestorPeriodos::CargarListaEjercicios(IDocumento*, QWidget& frmCabecera,
                                              const QString& p_strEjercicio, const QString&,
                                              const QString& p_strModelo) {
    vb::Trap trap(QStringLiteral("Cargar lista ejercicios"));
    QComboBox* c = nullptr;
    if (!trap.step([&] { c = &combo(frmCabecera, 1); })) return;
    // Emptied before the model is tested, so that a call without a model leaves an empty list
    // rather than the previous model's years.
    trap.step([&] { c->clear(); });
    if (p_strModelo.isEmpty()) return;
    int posAlmacenado = -1;
    int posActual = -1;
    trap.step([&] {
        const QString actual = QString::number(QDate::currentDate().year());
        const auto anos = colEjercicios_->Sub(p_strModelo);
        for (int i = 1; i <= anos->Count(); ++i) {
            const QString a = anos->Text(i);
            c->addItem(a);
            if (a == p_strEjercicio) posAlmacenado = c->count() - 1;
            if (a == actual) posActual = c->count() - 1;
        }
    });
    // With several years the stored one is preferred, then the current year if it stands past the
    // first entry, then the last entry, which is the highest because the years were read in order.
    // For 2003, 2004 and 2005 with "2004" stored, position 1 is chosen; with nothing stored and a
    // current year beyond the list, position 2.
    trap.step([&] {
        if (c->count() == 1)
            c->setCurrentIndex(0);
        else if (c->count() > 1)
            c->setCurrentIndex(posAlmacenado >= 0 ? posAlmacenado
                               : posActual > 0    ? posActual
                                                  : c->count() - 1);
    });
}

void clsGestorPeriodos::CargarListaPeriodos(IDocumento*, QWidget& frmCabecera, const QString& p_strPeriodo,
                                            const QString&, const QString& p_strModelo,
                                            const QString& p_strEjercicio) {
    vb::Trap trap(QStringLiteral("Cargar lista períodos"));
    QComboBox* c = nullptr;
    if (!trap.step([&] { c = &combo(frmCabecera, 2); })) return;
    trap.step([&] { c->clear(); });
    if (p_strModelo.isEmpty() || p_strEjercicio.isEmpty()) return;
    int pos = -1;
    trap.step([&] {
        // The year has to be written as it was loaded, since it forms the second half of the key.
        // An unknown pair ends this step and leaves the list empty.
        const auto periodos = colPeriodos_->Sub(p_strModelo + p_strEjercicio);
        for (int i = 1; i <= periodos->Count(); ++i) {
            const auto p = periodos->Sub(i);
            const QString orden = p->Text(QStringLiteral("ORDEN"));
            // The order number travels as item data, so that MostrarValoresCombo can find the
            // period by number whatever language the text is in.
            c->addItem(p->Text(QStringLiteral("VALOR")), QVariant(ZNG_FOR::lngBAS_VAL(orden)));
            // The wanted period is its order number, not its text, and is compared here as text.
            // Without a match the first entry is chosen below.
            if (orden == p_strPeriodo) pos = c->count() - 1;
        }
    });
    trap.step([&] {
        if (c->count() == 1)
            c->setCurrentIndex(0);
        else if (c->count() > 1)
            c->setCurrentIndex(pos >= 0 ? pos : 0);
    });
}

void clsGestorPeriodos::CargarListaConceptos(IDocumento*, QWidget& frmCabecera, const QString& p_strModelo,
                                             const QString& p_strIdioma) {
    vb::Trap trap(QStringLiteral("Cargar lista conceptos"));
    trap.step([&] {
        QComboBox& c = combo(frmCabecera, 0);
        if (colConceptos_->Count() == 0) return;
        // Entries are added behind those already there, and base is the position of the first new
        // one. The combo should be empty beforehand, because strObtenerModeloporIndice takes
        // position 0 for index 1 and an older entry would shift that.
        const int base = c.count();
        int ultimo = -1;
        for (int i = 1; i <= colConceptos_->Count(); ++i) {
            const auto k = colConceptos_->Sub(i);
            c.addItem(k->Text(esEuskera(p_strIdioma) ? QStringLiteral("EUS") : QStringLiteral("CAS")));
            // If several concepts name the model, the last one is selected, unlike
            // strConceptoModelo, which returns the first.
            if (k->Text(QStringLiteral("MOD")) == p_strModelo) ultimo = c.count() - 1;
        }
        c.setCurrentIndex(ultimo >= 0 ? ultimo : base);
    });
}

// Needs the combos filled already, as it adds no entry. Each combo has its own step, so one that
// is missing does not keep the others from being set.
void clsGestorPeriodos::MostrarValoresCombo(IDocumento*, QWidget& frmCabecera, const QString& p_strModelo,
                                            const QString& p_strEjercicio, const QString& p_strPeriodo,
                                            bool p_booSinEjercicioyPeriodo) {
    vb::Trap trap(QStringLiteral("Mostrar valores combo"));
    trap.step([&] {
        QComboBox& c = combo(frmCabecera, 0);
        for (int p = 0; p < c.count(); ++p) {
            if (strObtenerModeloporIndice(p) == p_strModelo) {
                // The choice is changed only for a match past the first position; otherwise the
                // combo keeps what it shows. The same test guards the two combos below.
                if (p > 0) c.setCurrentIndex(p);
                break;
            }
        }
    });
    if (p_booSinEjercicioyPeriodo) return;
    trap.step([&] {
        QComboBox& c = combo(frmCabecera, 1);
        const int p = c.findText(p_strEjercicio, Qt::MatchExactly);
        if (p > 0) c.setCurrentIndex(p);
    });
    trap.step([&] {
        QComboBox& c = combo(frmCabecera, 2);
        // Compared as a number with the item data, so the period is found by its order and not by
        // the text shown.
        const qint32 orden = ZNG_FOR::lngBAS_VAL(p_strPeriodo);
        for (int p = 0; p < c.count(); ++p) {
            if (c.itemData(p).toInt() == orden) {
                if (p > 0) c.setCurrentIndex(p);
                break;
            }
        }
    });
}

}  // namespace attached
