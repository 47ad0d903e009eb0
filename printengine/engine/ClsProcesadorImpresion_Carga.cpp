// Loading of the print definitions: documents, their pages (each loading its
// marks and lists) from the tables the client names. Codes are bound as
// parameters; table names are bracketed and refused when they hold a bracket.
#include "engine/ClsProcesadorImpresion.h"

#include "ZNG_BAS.h"
#include "engine/DefinicionSQL.h"
#include "engine/clsDocumentoImpresion.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace printengine {

// Reads the document rows, turns them into document objects, then queries the page rows of each
// and builds page objects, which load their own lists and fields. The four collections are
// replaced first, so a failed load leaves them empty or partly filled, never with the previous
// definition. All documents must load before a page is read. Every page goes into colPaginas_ and
// into exactly one of the annex and normal collections, and the printing methods later look pages
// up by code in colPaginas_.
bool ClsProcesadorImpresion::booCargarDefinicionImpresos(
    const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strIdioma, const QString& p_strDocumento,
    const QString& p_strTablaDocumentos, const QString& p_strTablaPaginas, const QString& p_strTablaCampos,
    const QString& p_strTablaListas) {
    using namespace definicion;
    vb::Trap trap(QStringLiteral("booCargarDefinicionImpresos"));
    trap.step([&] {
        colDocumentos_ = vb::Collection::create();
        colPaginas_ = vb::Collection::create();
        colPaginasNormales_ = vb::Collection::create();
        colPaginasAnexo_ = vb::Collection::create();
        // The check comes after the collections are replaced, so a null database still clears what
        // was loaded before.
        if (!p_Dtb) throw vb::Error(vb::errObjectRequired);
    });
    if (trap.failed()) return false;

    const QString idioma = strMayus(p_strIdioma);
    // The language is compared trimmed and upper-cased: " eus " selects DES_EUS and FIC_EUS, while
    // any other value, even an empty one, selects the CAS columns.
    const bool eus = idioma == QStringLiteral("E") || idioma == QStringLiteral("EUS");
    const QString colDescripcion = eus ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
    const QString colFichero = eus ? QStringLiteral("FIC_EUS") : QStringLiteral("FIC_CAS");
    const QString documento = strMayus(p_strDocumento);

    vb::CollectionRef documentos;
    trap.step([&] {
        // The chosen column is aliased to DESCRIPCION, so the document reads the same column name
        // whatever the language.
        QString sql = QStringLiteral("SELECT ID_DOCUMENTO,%1 AS DESCRIPCION,MARCAS FROM %2")
                          .arg(colDescripcion, strTabla(p_strTablaDocumentos));
        jet::Params params;
        // An empty document code leaves the filter out, and every document of the table is loaded.
        if (!documento.isEmpty()) {
            sql += QStringLiteral(" WHERE ID_DOCUMENTO=?");
            params.push_back(documento);
        }
        documentos = ZNG_BAS::colConsultaDAO(p_Dtb, sql, params, 0, QString(), true, false, false);
    });
    // Null covers both a query that gave no collection and a step that threw before the
    // assignment.
    if (!documentos) return false;

    for (int i = 1; i <= documentos->Count(); ++i) {
        trap.step([&] {
            auto doc = std::make_shared<clsDocumentoImpresion>();
            // A refused row marks the load as failed, but the loop goes on so that the remaining
            // rows are tried too.
            if (!doc->booAsignarPopiedades(*documentos->Sub(i))) {
                ui::msgBox(QStringLiteral("Error al cargar los documentos."), ui::Icon::Information);
                trap.markFailed();
            } else {
                colDocumentos_->Add(vb::ObjectRef(doc), doc->strCodigo);
            }
        });
    }

    if (trap.failed()) return false;
    for (int d = 1; d <= colDocumentos_->Count(); ++d) {
        auto doc = colDocumentos_->Item(d).asObjectOf<clsDocumentoImpresion>();
        vb::CollectionRef filas;
        trap.step([&] {
            const QString sql =
                QStringLiteral("SELECT ID_DOCUMENTO,ID_PAGINA,MARCAS,NUM_HOJA,ID_PAG_FTO_COMUN,%1 AS DESCRIPCION,"
                               "%2 AS FICHERO,ORIENTACION,ANEXO,ESPECIAL,VITAL,TAG FROM %3 "
                               "WHERE ID_DOCUMENTO=? ORDER BY ORDEN")
                    .arg(colDescripcion, colFichero, strTabla(p_strTablaPaginas));
            filas = ZNG_BAS::colConsultaDAO(p_Dtb, sql, jet::Params{doc->strCodigo}, 0, QString(), true, false,
                                            false);
        });
        // A document without a page collection fails the whole load; since the trap is then no
        // longer ok, later documents get no pages.
        if (!filas) {
            trap.markFailed();
            continue;
        }
        // Rows are taken from the front and released as they become pages.
        while (filas->Count() > 0 && trap.ok()) {
            // The row is held by its own reference before it leaves the collection, because it is
            // still read below.
            vb::CollectionRef fila = filas->Sub(1);
            filas->Remove(1);
            if (B_FUN_IMAGEN::booPaginaNula(fila->Text(QStringLiteral("ID_PAGINA")))) continue;
            trap.step([&] {
                auto pagina = std::make_shared<clsPaginaImpresion>();
                if (!pagina->booAsignarPropiedades(p_Dtb, *doc, *fila, p_strTablaListas, p_strTablaCampos)) {
                    trap.markFailed();
                    return;
                }
                colPaginas_->Add(vb::ObjectRef(pagina), pagina->strCodigo);
                if (pagina->booEsAnexo())
                    colPaginasAnexo_->Add(vb::ObjectRef(pagina), pagina->strCodigo);
                else
                    colPaginasNormales_->Add(vb::ObjectRef(pagina), pagina->strCodigo);
            });
        }
    }
    return trap.ok();
}

}  // namespace printengine
