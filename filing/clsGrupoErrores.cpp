/*
 * Holds one group of an error tree: it counts entries, appends them and drops child keys. Groups
 * refer to their children by key only, so walking down the tree needs the flat collection of
 * groups, which the caller passes in and grupoDe turns back into typed references. Failures inside
 * a trap step end in a default result or an unchanged list.
 */
#include "clsGrupoErrores.h"

#include "platform/Program.h"
#include "vb/Trap.h"

namespace filing {

GrupoRef grupoDe(const vb::Variant& v) {
    auto g = v.asObjectOf<clsGrupoErrores>();
    if (!g) throw vb::Error(vb::errTypeMismatch);
    return g;
}

qint16 clsGrupoErrores::intImagen() const {
    const QString t = strTipoGrupo.trimmed().toUpper();
    if (t == u"INFORMATIVO") return 3;
    if (t == u"GRUPO") return 2;
    if (t == u"ERROR") return 1;
    return 0;
}

void clsGrupoErrores::AgregarError(const QString& p_strMensaje, const QString& p_strCampo,
                                   const QString& p_strValor) {
    // All three texts are added even when empty, so the field stays second and the value third.
    auto e = vb::Collection::create();
    e->Add(p_strMensaje.trimmed());
    e->Add(p_strCampo.trimmed());
    e->Add(p_strValor.trimmed());
    colErrores->Add(vb::Variant(e));
}

qint32 clsGrupoErrores::lngNumeroErrores(const vb::Collection& p_colErrores) const {
    qint32 n = 0;
    vb::Trap trap(QStringLiteral("lngNumeroErrores"), platform::appTitle());
    const bool ok = trap.step([&] {
        // Own entries come first, then each child's whole subtree: 2 entries here and children
        // counting 3 and 1 give 6. A partial sum is dropped on failure.
        n = colErrores->Count();
        for (int i = 1; i <= colHijos->Count(); ++i)
            n += grupoDe(p_colErrores.Item(colHijos->Text(i)))->lngNumeroErrores(p_colErrores);
    });
    return ok ? n : 0;
}

void clsGrupoErrores::EliminarHijo(const QString& p_strClave) {
    vb::Trap trap(QStringLiteral("Eliminar Hijo"), platform::appTitle());
    trap.step([&] { colHijos->Remove(p_strClave.trimmed().toUpper()); });
}

void clsGrupoErrores::EliminarHijos(const std::vector<QString>& p_Claves) {
    // Positions refer to the list before any removal, so they do not shift. With children A, B, C
    // and keys "a", "C", "A", positions 1 and 3 are collected, the second "A" fails, and B
    // remains.
    std::vector<int> posiciones;
    posiciones.reserve(p_Claves.size());
    std::vector<char> quitado(size_t(colHijos->Count()), 0);
    for (const QString& clave : p_Claves) {
        const int i = colHijos->IndexOf(clave.trimmed().toUpper());
        // A key it does not list (or no longer: given twice) fails as
        // EliminarHijo fails.
        if (i == 0 || quitado[size_t(i - 1)]) {
            vb::Trap trap(QStringLiteral("Eliminar Hijo"), platform::appTitle());
            trap.step([] { throw vb::Error(vb::errInvalidCall); });
            continue;
        }
        quitado[size_t(i - 1)] = 1;
        posiciones.push_back(i);
    }
    vb::Trap trap(QStringLiteral("Eliminar Hijo"), platform::appTitle());
    trap.step([&] { colHijos->RemovePositions(posiciones); });
}

}  // namespace filing
