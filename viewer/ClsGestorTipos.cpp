/*
 * Loads the table of record types into colTipos, one ClsTipo per row under its type code, and
 * answers questions about a type from there. booCargar must run before the lookups, which go
 * through Tipo; a code that is not found shows a box and yields an empty text or false.
 * booFicheroColectivo, set from outside, chooses which parent column counts. Each type also
 * carries the last value the caller stored for it.
 */
#include "ClsGestorTipos.h"

#include "ZNG_BAS.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

namespace viewer {

namespace {
// A column missing from the row reads as "" instead of failing the load.
QString Texto(const vb::CollectionRef& fila, const QString& columna) {
    return fila->Contains(columna) ? fila->Item(columna).toStr() : QString();
}
}  // namespace

bool ClsGestorTipos::booCargar(jet::Database& p_Dtb) {
    vb::Trap t(QStringLiteral("Cargar"));
    auto filas = vb::Collection::create();
    if (!ZNG_BAS::booConsultaDAO(p_Dtb, filas, QStringLiteral("SELECT * FROM ") + strNombre +
                                                   QStringLiteral("_REGISTROS_TRATABLES")))
        return false;
    for (int i = 1; i <= filas->Count(); ++i) {
        const vb::CollectionRef fila = filas->Sub(i);
        auto tipo = std::make_shared<ClsTipo>();
        tipo->strTipo = Texto(fila, QStringLiteral("TIPO_REG"));
        tipo->strTipoPadreColectivo = Texto(fila, QStringLiteral("PADRE_COLECTIVA"));
        tipo->strTipoPadreIndividual = Texto(fila, QStringLiteral("PADRE_INDIVIDUAL"));
        tipo->booExclusivoColectivas = Texto(fila, QStringLiteral("EXCLUSIVO_COLECTIVAS")).trimmed().toUpper() == u"S";
        tipo->strCampoContenido = Texto(fila, QStringLiteral("CAMPO_CONTENIDO"));
        // A language other than "C" reads DES_EUS.
        tipo->strDescripcion =
            Texto(fila, QStringLiteral("DES_") + (strIdioma == u"C" ? QStringLiteral("CAS") : QStringLiteral("EUS")));
        // A type is no parent of itself.
        if (tipo->strTipoPadreColectivo == tipo->strTipo) tipo->strTipoPadreColectivo.clear();
        if (tipo->strTipoPadreIndividual == tipo->strTipo) tipo->strTipoPadreIndividual.clear();
        t.step([&] {
            // A repeated code raises error 457 before Add, so the first row with that code stays
            // in the collection.
            if (colTipos->Contains(tipo->strTipo)) throw vb::Error(457);
            colTipos->Add(vb::ObjectRef(tipo), tipo->strTipo);
        });
    }
    return t.ok();
}

// The object type is checked too, so an entry that is no ClsTipo ends in the same box as an
// unknown code.
std::shared_ptr<ClsTipo> ClsGestorTipos::Tipo(const QString& p_strTipo, const QString& p_strTitulo) {
    if (colTipos && colTipos->Contains(p_strTipo))
        if (auto tipo = colTipos->Item(p_strTipo).asObjectOf<ClsTipo>()) return tipo;
    ui::msgBox(vb::Error(5).description(), ui::Icon::Information, ui::Buttons::Ok, p_strTitulo);
    return nullptr;
}

QString ClsGestorTipos::strObtenerTipoPadre(const QString& p_strTipo) {
    const auto tipo = Tipo(p_strTipo, QStringLiteral("Obtener Tipo Padre"));
    if (!tipo) return QString();
    // CargarArbol settles this flag on the first record it recognises, before asking for a parent,
    // so one file is read with one parent column throughout.
    return booFicheroColectivo ? tipo->strTipoPadreColectivo : tipo->strTipoPadreIndividual;
}

QString ClsGestorTipos::strObtenerCampoContenido(const QString& p_strTipo) {
    const auto tipo = Tipo(p_strTipo, QStringLiteral("Obtener Campo Contenido"));
    return tipo ? tipo->strCampoContenido : QString();
}

QString ClsGestorTipos::strObtenerDescripcion(const QString& p_strTipo) {
    const auto tipo = Tipo(p_strTipo, QStringLiteral("Obtener Descripcion"));
    return tipo ? tipo->strDescripcion : QString();
}

bool ClsGestorTipos::booExclusivoColectivas(const QString& p_strTipo) {
    const auto tipo = Tipo(p_strTipo, QString());
    return tipo && tipo->booExclusivoColectivas;
}

QString ClsGestorTipos::strValorUltimaInsercion(const QString& p_strTipo) {
    const auto tipo = Tipo(p_strTipo, QStringLiteral("Actualizar Valor"));
    return tipo ? tipo->strUltimoValorIns : QString();
}

void ClsGestorTipos::setStrValorUltimaInsercion(const QString& p_strTipo, const QString& p_strValor) {
    // CargarArbol stores the key of the node just made here and reads it back to find the parent
    // of later records.
    if (const auto tipo = Tipo(p_strTipo, QStringLiteral("Actualizar Valor"))) tipo->strUltimoValorIns = p_strValor;
}

}  // namespace viewer
