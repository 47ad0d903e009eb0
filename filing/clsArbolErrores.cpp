/*
 * Collects the errors of a run into keyed groups and shows them as a tree. Groups are added first,
 * parents before their children, and errors then go to a group by its key until the cap is
 * reached. Before the window opens, groups that hold nothing can be pruned from the leaves
 * upwards. The flat collection owns the groups, while a parent knows its children only by key, so
 * a removal has to update both places.
 */
#include "clsArbolErrores.h"

#include "F_ARBOL_ERRORES.h"
#include "F_AVANCE.h"
#include "clsGesMSG.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QDialog>
#include <unordered_map>
#include <utility>
#include <vector>

namespace filing {

clsArbolErrores::clsArbolErrores() : mostrarModal([](QDialog& d) { d.exec(); }) { Inicializar(); }

// Makes a new collection instead of emptying the old one, so whoever still holds the old reference
// keeps its groups. The cap and strModelo stay as they were.
void clsArbolErrores::Inicializar() {
    colErrores = vb::Collection::create();
    lngNumErrores = 0;
    booDemasiadosErrores = false;
}

void clsArbolErrores::AgregarGrupo(const QString& p_strTexto, const QString& p_strClave,
                                   const QString& p_strClavePadre, bool p_booDesplegado,
                                   const QString& p_strTipoGrupo) {
    auto g = std::make_shared<clsGrupoErrores>();
    g->strClave = p_strClave.trimmed().toUpper();
    g->strClavePadre = p_strClavePadre.trimmed().toUpper();
    g->booDesplegado = p_booDesplegado;
    g->strDescripcion = p_strTexto;
    g->strTipoGrupo = p_strTipoGrupo;
    // A repeated key leaves the first group untouched and discards the new one.
    if (colErrores->Contains(g->strClave)) {
        ui::msgBox(u"Ya existe un grupo de errores con la clave '"_qs + g->strClave + u"'"_qs, ui::Icon::None,
                   ui::Buttons::Ok, std::nullopt, platform::appTitle());
        return;
    }
    colErrores->Add(vb::Variant(vb::ObjectRef(g)), g->strClave);
    if (g->strClavePadre.isEmpty()) return;
    // The group is already in the collection at this point, so an unknown parent leaves it there
    // with its parent key set but in no child list. This is why parents have to be added first.
    if (!colErrores->Contains(g->strClavePadre)) {
        ui::msgBox(u"No se encuentra el grupo padre '"_qs + g->strClavePadre + u"'."_qs, ui::Icon::Information,
                   ui::Buttons::Ok, std::nullopt, platform::appTitle());
        return;
    }
    auto padre = grupoDe(colErrores->Item(g->strClavePadre));
    if (!padre->colHijos->Contains(g->strClave)) padre->colHijos->Add(g->strClave, g->strClave);
}

bool clsArbolErrores::booAgregarError(const QString& p_strClaveGrupo, const QString& p_strDescripcion,
                                      const QString& p_strCampo, const QString& p_strValor) {
    // The cap is tested before the group, so once it is reached even an unknown key gets True.
    // With the default of 500, the 500th error is still stored and the 501st call only sets the
    // flag.
    if (!(lngNumErrores < lngNumeroMaximoErrores)) {
        booDemasiadosErrores = true;
        return true;
    }
    if (!colErrores->Contains(p_strClaveGrupo)) {
        ui::msgBox(u"No existe el grupo de errores '"_qs + p_strClaveGrupo + u"'"_qs, ui::Icon::None,
                   ui::Buttons::Ok, std::nullopt, platform::appTitle());
        return false;
    }
    grupoDe(colErrores->Item(p_strClaveGrupo))->AgregarError(p_strDescripcion, p_strCampo, p_strValor);
    ++lngNumErrores;
    return true;
}

void clsArbolErrores::AgregarColeccionErrores(const QString& p_strClaveGrupo, vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("AgregarColeccionErrores"), platform::appTitle());
    trap.step([&] {
        for (int i = 1; i <= p_colErrores.Count(); ++i) {
            auto e = p_colErrores.Sub(i);
            // An entry that is not itself a collection raises an error inside the trap, which ends
            // the loop; the errors added before it stay.
            if (!e) throw vb::Error(vb::errTypeMismatch);
            while (e->Count() < 3) e->Add(QString());
            if (!booAgregarError(p_strClaveGrupo, e->Text(1), e->Text(2), e->Text(3))) break;
        }
    });
}

// Works upwards one level per pass, because a parent only becomes empty once its children have
// left. With A over B over C and no errors at all, the first pass removes C, the second B, the
// third A, and the fourth finds nothing and stops. An error in B would keep both B and A.
void clsArbolErrores::EliminarNodosVacios(printengine::clsGesMSG& p_objGesMensajes) {
    vb::Trap trap(QStringLiteral("Eliminar Nodos Vacios"), platform::appTitle());
    // A bar that cycles while the work goes on: it cannot tell how many
    // passes the removal will take.
    F_AVANCE avance;
    QString espere;
    trap.step([&] {
        avance.setStrTitulo(p_objGesMensajes.strMensaje(QStringLiteral("M_GENERANDO_INFORME")));
        avance.setStrCancelar(p_objGesMensajes.strMensaje(QStringLiteral("M_CANCELAR")));
        avance.lngMinimo = 1;
        avance.lngMaximo = 100000;
        avance.lngIncremento = 1;
        avance.booAutoReverse = true;
        avance.Mostrar();
        espere = p_objGesMensajes.strMensaje(QStringLiteral("M_ESPERE"));
    });
    // Each step lets pending events run, so the window repaints.
    auto avanzar = [&] { avance.Avanzar(espere); };
    // Each pass costs one walk of the groups: the children leave each parent
    // in one pass over its child list, the groups leave the tree in one pass
    // over it.
    for (bool seguir = true; seguir && trap.ok();) {
        std::vector<std::pair<QString, QString>> vacios;
        // These positions hold only while colErrores is unchanged, so the parents are looked up
        // and their child lists trimmed first, and the groups leave the tree last.
        std::vector<int> posiciones;
        trap.step([&] {
            for (int i = 1; i <= colErrores->Count(); ++i) {
                auto g = grupoDe(colErrores->Item(i));
                if (g->colHijos->isEmpty() && g->colErrores->isEmpty()) {
                    vacios.emplace_back(g->strClave, g->strClavePadre);
                    if (!g->strClave.isEmpty()) posiciones.push_back(i);
                }
                avanzar();
            }
        });
        // A group without a key cannot be taken out: it ends the removal
        // instead of being found again pass after pass.
        seguir = !posiciones.empty();
        // The parents in the order first met, each with its leaving children.
        std::vector<std::pair<GrupoRef, std::vector<QString>>> padres;
        // Gives each parent's index in padres, so siblings share one entry: children B1 and B2 of
        // A and D1 of D yield A with B1, B2 and D with D1. The raw pointers stay valid because
        // padres holds a reference to each group.
        std::unordered_map<const clsGrupoErrores*, size_t> dePadre;
        for (const auto& [clave, padre] : vacios)
            if (!padre.isEmpty()) {
                if (colErrores->Contains(padre))
                    trap.step([&, &clave = clave, &padre = padre] {
                        GrupoRef g = grupoDe(colErrores->Item(padre));
                        auto [i, nuevo] = dePadre.try_emplace(g.get(), padres.size());
                        if (nuevo) padres.emplace_back(g, std::vector<QString>{});
                        padres[i->second].second.push_back(clave);
                    });
                avanzar();
            }
        for (const auto& [g, claves] : padres) g->EliminarHijos(claves);
        trap.step([&] { colErrores->RemovePositions(posiciones); });
        for (size_t k = 0; k < vacios.size(); ++k) avanzar();
    }
    // Outside the steps, so the progress window is unloaded after a failure as well.
    avance.Descargar(false);
}

void clsArbolErrores::MostrarVentana(printengine::clsGesMSG& p_objGesMensajes, bool p_booEliminarNodosVacios) {
    if (colErrores->isEmpty()) return;
    if (p_booEliminarNodosVacios) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        EliminarNodosVacios(p_objGesMensajes);
        QApplication::restoreOverrideCursor();
    }
    // The window lives on this stack frame and works on the same collection, so a replacement for
    // mostrarModal must be done with the dialog before it returns.
    F_ARBOL_ERRORES ventana(p_objGesMensajes, colErrores, strModelo);
    mostrarModal(ventana);
}

}  // namespace filing
