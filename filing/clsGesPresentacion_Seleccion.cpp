// The selection query of the filing manager and the personal list settings
// (filters and sort order) kept in its INI file between runs.
#include "FCC.h"
#include "ZNG_BAS.h"
#include "ZNG_FINI.h"
#include "ZNG_FOR_Pantalla.h"
#include "clsCampoConsulta.h"
#include "clsGesPresentacion.h"
#include "platform/Program.h"
#include "vb/Trap.h"

namespace filing {

namespace {

// strListaOrdenacion tests the result for null, but the other callers use it directly, so
// colCampos and colOrden must hold nothing but columns.
std::shared_ptr<clsCampoConsulta> campo(const vb::Collection::Entry& e) {
    return e.value.asObjectOf<clsCampoConsulta>();
}

// These names are the keys of the settings already on disk; with another spelling, saved filters
// and sort order would no longer be found. Column 3 of PRESENTACION is kept in the section
// "PRESENTACION - Campo 3".
QString seccionGeneral(const QString& nombre) { return u"Gestion de Presentaciones - "_qs + nombre; }
QString seccionCampo(const QString& nombre, int i) { return nombre + u" - Campo "_qs + QString::number(i); }

// A count as the settings hold it: the leading number, at most 32767.
qint32 contador(const QString& texto) {
    const qint32 n = FCC::lngPAN_MEM(texto);
    // Limits the count to 16 bits, so 40000 raises an overflow instead of starting a very long
    // loop. A negative count passes and is treated like 0 by the callers' loops.
    if (n > 32767 || n < -32768) throw vb::Error(vb::errOverflow, texto);
    return n;
}

}  // namespace

// Serves both the SELECT list and the ORDER BY list; columns A and B give "A,B". After a failure
// the box has been shown and the result is empty.
QString clsGesPresentacion::strListaCampos(const vb::Collection& p_colCampos) const {
    vb::Trap trap(QStringLiteral("Lista Campos"), platform::appTitle());
    QStringList lista;
    if (!trap.step([&] {
            for (const auto& e : p_colCampos.entries()) lista << campo(e)->strCampoTabla();
        }))
        return QString();
    return lista.join(u',');
}

QString clsGesPresentacion::strClausulaWhere() const {
    vb::Trap trap(QStringLiteral("Clausula Where"), platform::appTitle());
    QStringList condiciones;
    if (!trap.step([&] {
            for (const auto& e : colCampos->entries()) {
                const auto c = campo(e);
                const QString valor = c->strValorSQL();
                // A column without a filter gives the literal NULL and is left out, since in SQL a
                // comparison with NULL by = is not true for any row.
                if (valor != u"NULL") condiciones << c->strCampoTabla() + u'=' + valor;
            }
        }))
        return QString();
    return condiciones.isEmpty() ? QString() : u" WHERE "_qs + condiciones.join(u" AND "_qs);
}

// Gives the query as text and does not run it. booCargarDeclaraciones builds its own statement
// with the same columns, conditions and order, so a change to one has to be made in the other.
QString clsGesPresentacion::strSQL_SELECT() {
    vb::Trap trap(QStringLiteral("strSQL_SELECT"), platform::appTitle());
    QString texto;
    if (!trap.step([&] {
            texto = u"SELECT "_qs + strListaCampos(*colCampos) + u" FROM "_qs + strConsulta + strClausulaWhere();
            if (!colOrden->isEmpty()) texto += u" ORDER BY "_qs + strListaCampos(*colOrden);
        }))
        return QString();
    return texto;
}

bool clsGesPresentacion::booCargarDeclaraciones() {
    vb::Trap trap(QStringLiteral("Cargar Declaraciones"), platform::appTitle());
    bool error = false;
    // Cleared ahead of the query, so a failed load does not leave the rows of the previous filters
    // on offer.
    colDeclaraciones->Clear();
    trap.step([&] {
        // The statement of strSQL_SELECT, with each filter value bound in
        // place of its literal. A filter that cannot be bound fails the load
        // rather than showing the list unfiltered.
        QStringList condiciones;
        jet::Params parametros;
        for (const auto& e : colCampos->entries()) {
            const auto c = campo(e);
            vb::Variant valor;
            if (!c->booValorParametro(valor)) throw vb::Error(vb::errTypeMismatch, c->strNombre);
            if (valor.isEmpty()) continue;
            // Condition and value are added together because the parameters are matched by
            // position: the second ? takes the second value. An empty value adds neither.
            condiciones << c->strCampoTabla() + u"=?"_qs;
            parametros.push_back(valor);
        }
        QString sql = u"SELECT "_qs + strListaCampos(*colCampos) + u" FROM "_qs + strConsulta;
        if (!condiciones.isEmpty()) sql += u" WHERE "_qs + condiciones.join(u" AND "_qs);
        if (!colOrden->isEmpty()) sql += u" ORDER BY "_qs + strListaCampos(*colOrden);
        // Without an open data database the load fails here and the query is not attempted.
        if (!dtbW || !::ZNG_BAS::booConsultaDAO(*dtbW, *colDeclaraciones, sql, parametros)) error = true;
    });
    // Amount columns are replaced in the rows by their display text, so code that reads
    // colDeclaraciones gets formatted text and not numbers. This belongs right after the query,
    // while the rows are fresh; a second pass would format text that is already formatted.
    trap.step([&] {
        for (const auto& f : colDeclaraciones->entries()) {
            const vb::CollectionRef fila = f.value.asCollection();
            for (const auto& e : colCampos->entries()) {
                const auto c = campo(e);
                if (c->strFormateo != u"IMPORTE") continue;
                const QString clave = c->strCampoTabla();
                if (fila->Contains(clave))
                    fila->Item(clave) = vb::Variant(ZNG_FOR_Pantalla::strCurrencyBAS_PAN(fila->Text(clave), u"E"_qs));
            }
        }
    });
    return !error && trap.ok();
}

// Gives the descriptions for people to read, in sort order, unlike strListaCampos, which gives the
// column names for SQL.
QString clsGesPresentacion::strListaOrdenacion() const {
    QStringList descripciones;
    for (const auto& e : colOrden->entries())
        if (const auto c = campo(e)) descripciones << c->strDescripcion;
    return descripciones.join(u", "_qs);
}

// Needs colCampos to be filled, as names from the file are looked up there. A missing file or key
// yields a count of 0, which leaves the initial order and the filters as they are.
void clsGesPresentacion::CargarConfiguracionPersonal() {
    vb::Trap trap(QStringLiteral("Cargar Configuracion Personal"), platform::appTitle());
    const QString seccion = seccionGeneral(strNombre);
    auto leer = [&](const QString& sec, const QString& clave, const QString& defecto) {
        return ZNG_FINI::strLeerValorIni(strFicConfiguracion, sec, clave, defecto);
    };
    trap.step([&] {
        const qint32 n = contador(leer(seccion, u"Numero Campos Ordenacion"_qs, u"0"_qs));
        if (n > 0) {
            // A saved order replaces the initial one as a whole; the two are not merged.
            colOrden->Clear();
            for (int i = 1; i <= n; ++i) {
                const QString nombre = leer(seccion, u"Campo Ordenacion "_qs + QString::number(i), QString());
                // Only a column of the list may sort it, and only once.
                if (!colCampos->Contains(nombre) || colOrden->Contains(nombre))
                    throw vb::Error(vb::errSubscript, u"Campo Ordenacion "_qs + QString::number(i) + u": "_qs + nombre);
                colOrden->Add(colCampos->Item(nombre), nombre);
            }
        }
        const qint32 m = contador(leer(seccion, u"Numero Campos"_qs, u"0"_qs));
        for (int i = 1; i <= m; ++i) {
            const QString nombre = leer(seccionCampo(strNombre, i), u"Nombre"_qs, QString());
            const QString valor = leer(seccionCampo(strNombre, i), u"Valor Seleccion"_qs, QString());
            if (!colCampos->Contains(nombre)) throw vb::Error(vb::errSubscript, u"Campo "_qs + nombre);
            // The filter is assigned by the saved name and not by position, so it still reaches
            // its column after the rules table has been reordered.
            colCampos->Item(nombre).asObjectOf<clsCampoConsulta>()->strValorSeleccion = valor;
        }
    });
}

// Writes what CargarConfiguracionPersonal reads, with the same sections and keys, numbered from 1.
// Entries left from a longer list stay in the file but do no harm: if three sort columns were
// saved before and two now, the count 2 stops the next load before the third.
void clsGesPresentacion::GuardarConfiguracionPersonal() {
    vb::Trap trap(QStringLiteral("Guardar Configuracion Personal"), platform::appTitle());
    const QString seccion = seccionGeneral(strNombre);
    trap.step([&] {
        auto grabar = [&](const QString& sec, const QString& clave, const QString& valor) {
            ZNG_FINI::GrabarValorIni(strFicConfiguracion, sec, clave, valor);
        };
        grabar(seccion, u"Numero Campos"_qs, QString::number(colCampos->Count()));
        int i = 0;
        for (const auto& e : colCampos->entries()) {
            const auto c = campo(e);
            ++i;
            grabar(seccionCampo(strNombre, i), u"Nombre"_qs, c->strNombre);
            grabar(seccionCampo(strNombre, i), u"Valor Seleccion"_qs, c->strValorSeleccion);
        }
        // A count of 0 is read back as no saved order, so after sorting by nothing the next load
        // starts from the initial order.
        grabar(seccion, u"Numero Campos Ordenacion"_qs, QString::number(colOrden->Count()));
        i = 0;
        for (const auto& e : colOrden->entries())
            grabar(seccion, u"Campo Ordenacion "_qs + QString::number(++i), campo(e)->strNombre);
    });
}

}  // namespace filing
