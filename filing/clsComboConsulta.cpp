/*
 * Fills a combo box with the distinct values of a code column and its description, and turns the
 * user's choice back into that column's filter. booCargar ties the combo to two columns the
 * manager already holds, so the columns must be loaded before it. CargarValores then queries the
 * rows, CargarComboBox shows them, and setLngValorSeleccionado stores the chosen code. The box and
 * colValores must keep the same order, because a choice is found by its position alone.
 */
#include "clsComboConsulta.h"

#include "FCC.h"
#include "ZNG_BAS.h"
#include "clsGesMSG.h"
#include "clsGesPresentacion.h"
#include "platform/Program.h"
#include "vb/Trap.h"

#include <QComboBox>

namespace filing {

bool clsComboConsulta::booCargar(const vb::Collection& p_Valores) {
    vb::Trap trap(QStringLiteral("Cargar Valores de Combo"), platform::appTitle());
    const QString idioma = objGesPresentacion ? objGesPresentacion->strIdioma : QStringLiteral("C");
    // Finds a column by name among the manager's columns. The error text carries the configuration
    // field and the name sought, so a wrong row can be traced.
    auto columna = [&](const QString& campo) {
        const QString nombre = p_Valores.Text(campo).trimmed();
        if (!objGesPresentacion || !objGesPresentacion->colCampos->Contains(nombre))
            throw vb::Error(vb::errSubscript, campo + u": "_qs + nombre);
        return objGesPresentacion->colCampos->Item(nombre).asObjectOf<clsCampoConsulta>();
    };
    trap.step([&] { strNombre = p_Valores.Text(u"NOMBRE"_qs).trimmed().toUpper(); });
    trap.step([&] { strDescripcion = strCampoIdioma(p_Valores, idioma, u"DES"_qs); });
    trap.step([&] { objCampoCodigo = columna(u"CAMPO_CODIGO"_qs); });
    trap.step([&] { objCampoDescripcion = columna(u"CAMPO_DESCRIPCION"_qs); });
    trap.step([&] { booOpcionTodos = p_Valores.Text(u"OPCION_TODOS"_qs).trimmed().toUpper() == u"S"; });
    trap.step([&] { lngAnchura = FCC::lngPAN_MEM(p_Valores.Text(u"ANCHURA"_qs)); });
    // The pointers are tested as well, because an entry found under the name may still not be a
    // clsCampoConsulta.
    return trap.ok() && objCampoCodigo && objCampoDescripcion;
}

void clsComboConsulta::CargarValores() {
    vb::Trap trap(QStringLiteral("Cargar"), platform::appTitle());
    trap.step([&] {
        if (!objGesPresentacion || !objCampoCodigo || !objCampoDescripcion) throw vb::Error(vb::errObjectRequired);
        // Field names follow the manager's language at this moment. CargarComboBox asks for them
        // again, so after a change of language the values have to be queried anew before the box
        // is filled.
        const QString codigo = objCampoCodigo->strCampoTabla();
        const QString descripcion = objCampoDescripcion->strCampoTabla();
        // A combo that shows its codes names one field once: a row holds
        // each field under its name, and a name given twice would fail it.
        const QString campos =
            descripcion.compare(codigo, Qt::CaseInsensitive) == 0 ? codigo : codigo + u',' + descripcion;
        // Names from the definition tables and the manager's settings only.
        const QString sql = u"SELECT DISTINCT "_qs + campos + u" FROM "_qs + objGesPresentacion->strConsulta +
                            u" ORDER BY "_qs + codigo;
        colValores->Clear();
        // Without a database the list holds at most the entry for all values.
        if (objGesPresentacion->dtbW) ::ZNG_BAS::booConsultaDAO(*objGesPresentacion->dtbW, *colValores, sql);
        // An empty row stands for "all values" and goes first, which makes it index 0 of the box.
        // AddBefore needs an existing position 1, hence the separate case for an empty list.
        if (booOpcionTodos) {
            if (colValores->isEmpty())
                colValores->Add(vb::Variant(vb::Collection::create()));
            else
                colValores->AddBefore(vb::Variant(vb::Collection::create()), QString(), 1);
        }
    });
}

void clsComboConsulta::CargarComboBox(QComboBox& p_Cbo) {
    vb::Trap trap(QStringLiteral("Cargar Combo Box"), platform::appTitle());
    trap.step([&] {
        if (!objCampoCodigo || !objCampoDescripcion) throw vb::Error(vb::errObjectRequired);
        p_Cbo.setToolTip(objCampoDescripcion->strDescripcion);
        p_Cbo.clear();
        int seleccionado = -1;
        // The filter is trimmed and upper-cased here and each code likewise below, so case and
        // outer blanks do not prevent a match.
        const QString filtro = objCampoCodigo->strValorSeleccion.trimmed().toUpper();
        const QString codigo = objCampoCodigo->strCampoTabla();
        const QString descripcion = objCampoDescripcion->strCampoTabla();
        // Each row adds exactly one item, even when its description is missing, so that box index
        // i keeps matching position i + 1 in colValores.
        for (const auto& e : colValores->entries()) {
            const vb::CollectionRef fila = e.value.asCollection();
            bool coincide = false;
            if (!fila || fila->isEmpty()) {
                p_Cbo.addItem(objGesPresentacion ? objGesPresentacion->objGestorMensajes().strMensaje(u"(TODOS)"_qs)
                                                 : QString());
                // The entry for all values is the current one when no filter is set.
                coincide = filtro.isEmpty();
            } else {
                p_Cbo.addItem(fila->Contains(descripcion) ? fila->Text(descripcion) : QString());
                // An entry that cannot be compared is not taken for the filter.
                coincide = fila->Contains(codigo) && fila->Text(codigo).trimmed().toUpper() == filtro;
            }
            // The item was just added, so its index is the count less one; if several rows match,
            // the last one wins.
            if (coincide) seleccionado = p_Cbo.count() - 1;
        }
        // A box selects its first entry by itself: set the one that matches,
        // or none.
        p_Cbo.setCurrentIndex(seleccionado);
    });
}

void clsComboConsulta::setLngValorSeleccionado(qint32 p_lngValor) {
    vb::Trap trap(QStringLiteral("Property let Valor Seleccionado"), platform::appTitle());
    QString valor;
    trap.step([&] {
        // This return leaves only the step: the empty text is still stored below, so an index of
        // -1, no selection, clears the filter.
        if (p_lngValor < 0) return;
        // Box indexes start at 0 and collection positions at 1, so index 2 reads row 3. The empty
        // row for all values leaves the text empty, which means no filter.
        const vb::CollectionRef fila = colValores->Sub(p_lngValor + 1);
        if (fila && !fila->isEmpty()) valor = fila->Text(objCampoCodigo->strCampoTabla());
    });
    // Runs after a failed step too, so a bad index clears the filter instead of keeping the
    // previous choice.
    if (objCampoCodigo) objCampoCodigo->strValorSeleccion = trap.ok() ? valor : QString();
}

}  // namespace filing
