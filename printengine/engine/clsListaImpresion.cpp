// Print list definition: loading from the lists row and its fields.
#include "engine/clsListaImpresion.h"

#include "ZNG_BAS.h"
#include "engine/DefinicionSQL.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/clsCampoImpresion.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <limits>

namespace printengine {

using definicion::lngNumero;
using definicion::strMayus;

namespace {

// Loads a print list from its definition row, then reads its fields from the fields table, and
// answers questions about its capacity and direction. booCargar fills the properties first because
// booCargarCampos uses the list, page and document codes, the counter and the orientation in its
// queries. The fields are found in one of two ways, depending on booNuevaVersion(). A list that
// ends up with no fields counts as a failed load.
void aviso(const QString& texto) { ui::msgBox(texto, ui::Icon::Information); }

}  // namespace

bool clsListaImpresion::booListaConAnexoPersonalizado() const {
    return strMayus(strID_Pagina) != strMayus(strID_PaginaAnexo);
}

// One block of lines plus one for each sublist: 10 lines with lngSublista_Numero 2 give (2 + 1) *
// 10 = 30. The product is computed in 64 bits, so a result too large for the return type raises an
// overflow error instead of wrapping.
qint32 clsListaImpresion::lngCapacidad() const {
    const qint64 c = (qint64(lngSublista_Numero) + 1) * qint64(lngLineas);
    if (c > std::numeric_limits<qint32>::max() || c < std::numeric_limits<qint32>::min())
        throw vb::Error(vb::errOverflow);
    return qint32(c);
}

// When the fields were not loaded it shows a message and still returns null, so callers must test
// the result.
vb::CollectionRef clsListaImpresion::colCampos() const {
    if (!colCampos_)
        aviso(QStringLiteral("No se ha cargado la colección de campos de la lista '%1' de la página '%2'.")
                  .arg(strID_Lista, strID_Pagina));
    return colCampos_;
}

// A list of orientation "C" advances along X by lngSalto and any other along Y, so lngIncrementoY
// gives 0 whenever this gives the jump, and the reverse.
qint32 clsListaImpresion::lngIncrementoX() const {
    return strMayus(strOrientacion) == QStringLiteral("C") ? lngSalto : 0;
}

qint32 clsListaImpresion::lngIncrementoY() const {
    return strMayus(strOrientacion) == QStringLiteral("C") ? 0 : lngSalto;
}

// Each column is read in its own step, so one unreadable value does not keep the others from being
// read. The fields are loaded only if every step succeeded.
bool clsListaImpresion::booCargar(const clsPaginaImpresion& p_Pagina, const vb::Collection& p_colPropiedades,
                                  const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strTablaCampos) {
    vb::Trap trap(QStringLiteral("booCargar"));
    auto texto = [&](const char* columna) { return p_colPropiedades.Text(QString::fromLatin1(columna)); };
    // Dropped at the start, so a failed reload does not leave the fields of the previous
    // definition.
    colCampos_.reset();
    trap.step([&] {
        strID_Documento = strMayus(p_Pagina.strDocumento);
        strID_Pagina = strMayus(p_Pagina.strCodigo);
    });
    trap.step([&] { strID_Lista = strMayus(texto("ID_LISTA")); });
    trap.step([&] { strID_PaginaDefinicion = strMayus(texto("ID_PAGINA")); });
    trap.step([&] { lngContador = lngNumero(texto("CONTADOR")); });
    trap.step([&] { lngLineas = lngNumero(texto("NUM_LINEAS")); });
    trap.step([&] { lngSalto = lngNumero(texto("SALTO")); });
    trap.step([&] {
        // Only "C" is kept as such; every other value, even an empty one, becomes "F".
        strOrientacion = strMayus(texto("ORIENTACION")) == QStringLiteral("C") ? QStringLiteral("C")
                                                                                 : QStringLiteral("F");
    });
    trap.step([&] {
        strID_PaginaAnexo = strMayus(texto("ID_PAGINA_ADICIONAL"));
        if (B_FUN_IMAGEN::booPaginaNula(strID_PaginaAnexo)) strID_PaginaAnexo.clear();
        // An annex page equal to the list's own page is stored as no annex page. This needs
        // strID_Pagina, which is set in the first step.
        if (strID_PaginaAnexo == strID_Pagina) strID_PaginaAnexo.clear();
    });
    trap.step([&] { lngAdi_Px = lngNumero(texto("ADI_PX")); });
    trap.step([&] { lngAdi_Py = lngNumero(texto("ADI_PY")); });
    trap.step([&] {
        lngAdi_NumLineas = lngNumero(texto("ADI_NUM_LINEAS"));
        // For an external list the additional line count replaces NUM_LINEAS, so this step must
        // come after the one that reads that column.
        if (booExterna()) lngLineas = lngAdi_NumLineas;
    });
    trap.step([&] { lngSublista_Numero = lngNumero(texto("SUBL_NUMERO")); });
    trap.step([&] { lngSublista_Salto_ = lngNumero(texto("SUBL_SALTO")); });
    // The default stands if the column cannot be read, because the step then stops before
    // assigning.
    strSublista_Tipo = QStringLiteral("SIMPLE");
    trap.step([&] { strSublista_Tipo = strMayus(texto("SUBL_TIPO")); });
    if (strSublista_Tipo == QStringLiteral("DETALLE") || strSublista_Tipo == QStringLiteral("SIMPLE")) {
        // An external list is always treated as simple, even when its row says "DETALLE".
        if (booExterna()) strSublista_Tipo = QStringLiteral("SIMPLE");
    } else {
        // An unknown type is reported and kept, and does not by itself make the load fail.
        ui::msgBox(QStringLiteral("Error al cargar el subtipo de lista: '%1'.").arg(strSublista_Tipo),
                   ui::Icon::None);
    }
    trap.step([&] { strCampoLibre = strMayus(texto("CAMPO_LIBRE")); });
    if (trap.ok() && !booCargarCampos(p_Dtb, p_strTablaCampos)) trap.markFailed();
    return trap.ok();
}

// With booNuevaVersion() the fields are those that carry the list's code, joined with their box
// data. Otherwise a guide field is found by counter, and the fields at the same height on the page
// form the list.
bool clsListaImpresion::booCargarCampos(const std::shared_ptr<jet::Database>& p_Dtb,
                                        const QString& p_strTablaCampos) {
    vb::Trap trap(QStringLiteral("booCargarCampos"));
    const QString sinCampos = QStringLiteral("La tabla '%1' de la página '%2' no tiene campos asociados.")
                                  .arg(strID_Lista, strID_PaginaDefinicion);
    auto fallo = [&](const QString& t) {
        aviso(t);
        trap.markFailed();
    };
    auto agregar = [&](const vb::Collection& fila) {
        auto campo = std::make_shared<clsCampoImpresion>();
        // A field that refuses its row is left out without failing the load; only a list left with
        // no fields at all is an error.
        if (campo->booAsignarPropiedadesCampo(&fila, false, strID_Pagina)) colCampos_->Add(vb::ObjectRef(campo));
    };
    trap.step([&] {
        colCampos_ = vb::Collection::create();
        const QString t = definicion::strTabla(p_strTablaCampos);
        if (booNuevaVersion()) {
            // Fields are sorted across the direction of advance: "C" lists advance along X, so
            // theirs are ordered by PY, the others by PX.
            const QString sql =
                QStringLiteral("SELECT %1.*,[PARTIDAS MAESTRO].PARTIDA AS PARTIDA_NUMERO,"
                               "[PARTIDAS MAESTRO].TIPO AS PARTIDA_TIPO FROM %1,[PARTIDAS MAESTRO] "
                               "WHERE LST_ID=? AND ID_DOCUMENTO=? AND ID_PAGINA=? "
                               "AND %1.CONTADORPARTIDA=[PARTIDAS MAESTRO].CONTADOR ORDER BY %2")
                    .arg(t, strMayus(strOrientacion) == QStringLiteral("C") ? QStringLiteral("PY")
                                                                              : QStringLiteral("PX"));
            // The page code here is the one from the list's own row, which can differ from the
            // code of the page being loaded.
            auto filas = ZNG_BAS::colConsultaDAO(p_Dtb, sql,
                                                 jet::Params{strID_Lista, strID_Documento, strID_PaginaDefinicion},
                                                 0, QString(), true, false, false);
            if (!filas) {
                fallo(sinCampos);
                return;
            }
            for (int i = 1; i <= filas->Count(); ++i) {
                auto fila = filas->Sub(i);
                // An external list takes only its detail fields; rows of other types are skipped.
                if (booExterna() && strMayus(fila->Text(QStringLiteral("LST_TIPO"))) != QStringLiteral("DETALLE"))
                    continue;
                agregar(*fila);
            }
            if (booExterna() && colCampos_->Count() > 0) {
                auto primero = colCampos_->Item(1).asObjectOf<clsCampoImpresion>();
                // The shift is worked out before the loop, since the first field is moved as well.
                // With the first field at (100,200), another at (150,200) and a target of (40,60),
                // the shift is (-60,-140) and the fields end at (40,60) and (90,60).
                const qint32 dx = lngAdi_Px - primero->lngPx;
                const qint32 dy = lngAdi_Py - primero->lngPy;
                for (int i = 1; i <= colCampos_->Count(); ++i) {
                    auto campo = colCampos_->Item(i).asObjectOf<clsCampoImpresion>();
                    campo->lngPx += dx;
                    campo->lngPy += dy;
                }
            }
        } else {
            auto guia = ZNG_BAS::colConsultaDAO(
                p_Dtb,
                QStringLiteral("SELECT PY FROM %1 WHERE CONTADORPARTIDA=? AND ID_DOCUMENTO=? AND ID_PAGINA=? "
                               "AND TABLA='S'")
                    .arg(t),
                jet::Params{lngContador, strID_Documento, strID_Pagina}, 0, QString(), true, false, false);
            if (!guia) {
                fallo(QStringLiteral("La tabla '%1' de la página '%2': No se pudo recuperar el campo guía.")
                              .arg(strID_Lista, strID_PaginaDefinicion));
                return;
            }
            // Exactly one guide row is accepted, because its PY alone decides which fields belong
            // to the list.
            if (guia->Count() != 1) {
                fallo(QStringLiteral("La tabla '%1' de la página '%2': Hay varios campos tipo tabla con el "
                                         "mismo contador: %3")
                              .arg(strID_Lista, strID_PaginaDefinicion)
                              .arg(lngContador));
                return;
            }
            const qint32 py = lngNumero(guia->Sub(1)->Text(QStringLiteral("PY")));
            // Takes every table field of the page whose PY equals that of the guide, from left to
            // right; a field even one unit higher or lower is not included.
            auto filas = ZNG_BAS::colConsultaDAO(
                p_Dtb,
                QStringLiteral("SELECT * FROM %1 WHERE ID_DOCUMENTO=? AND ID_PAGINA=? AND PY=? AND TABLA='S' "
                               "ORDER BY PX")
                    .arg(t),
                jet::Params{strID_Documento, strID_Pagina, py}, 0, QString(), true, false, false);
            if (!filas) {
                fallo(QStringLiteral("No se pudo recuperar los campos de la tabla '%1' de la página '%2'.")
                              .arg(strID_Lista, strID_PaginaDefinicion));
                return;
            }
            // These rows are not joined with [PARTIDAS MAESTRO]: they carry no box
            // number or type, which the field would otherwise refuse.
            for (int i = 1; i <= filas->Count(); ++i) {
                auto fila = filas->Sub(i);
                if (!fila->Contains(QStringLiteral("PARTIDA_NUMERO"))) fila->Add(QStringLiteral("0"), QStringLiteral("PARTIDA_NUMERO"));
                if (!fila->Contains(QStringLiteral("PARTIDA_TIPO"))) fila->Add(QString(), QStringLiteral("PARTIDA_TIPO"));
                agregar(*fila);
            }
        }
    });
    // Tested only while nothing has failed, so a problem already reported does not bring a second
    // message.
    if (trap.ok() && colCampos_ && colCampos_->Count() == 0) fallo(sinCampos);
    return trap.ok();
}

}  // namespace printengine
