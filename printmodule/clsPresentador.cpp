/*
 * Takes the presenter's records one at a time, stores their text, splits it into values and runs
 * the presenter rules on them. booCargarRegistro drives the work: it checks the order, has
 * booGuardarRegistro complete and append the text, fills colValores from the split and passes that
 * to the run's validator. The size of colRegistros tells which record is due, so "0" has to be
 * loaded before "6". Both records share the one PRESENTADOR object in colValores.
 */
#include "clsPresentador.h"

#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "clsPresentacion.h"
#include "clsProcesadorFicheros.h"
#include "clsValidacionesQ73.h"
#include "vb/Trap.h"

namespace printmodule {

clsPresentador::clsPresentador() : colValores(vb::Collection::create()) {}

bool clsPresentador::booGuardarRegistro(clsPresentacion& p_Presentacion, QString& p_strRegistro,
                                        const QString& p_strTipo) {
    vb::Trap t(QStringLiteral("Guardar registro"));
    bool ok = true;
    // The presenter's record "0" goes on paper support and carries the run's seal.
    if (p_strTipo == QStringLiteral("0")) {
        const std::pair<const char*, QString> campos[] = {{"SOPORTE", QStringLiteral("C")},
                                                          {"SELLO", p_Presentacion.strSelloDigital}};
        for (const auto& [campo, valor] : campos) {
            // The init-captures are needed because a plain [&] cannot portably capture structured
            // bindings before C++20.
            t.step([&, campo = campo, &valor = valor] {
                if (!p_Presentacion.clsProcesadorFicheros->booFTO_AsignarValor(p_strRegistro, valor,
                                                                               QString::fromLatin1(campo), QString(), 0))
                    ok = false;
            });
        }
    }
    // A refused assignment only clears ok, so the text is still appended and the position moves
    // on.
    t.step([&] { colRegistros << p_strRegistro; });
    return ok && t.ok();
}

bool clsPresentador::booCargarRegistro(clsPresentacion& p_Presentacion, const QString& p_strRegistro,
                                       const QString& p_strTipo, bool& p_booDatosObligatoriosOK) {
    vb::Trap t(QStringLiteral("Cargar Registro"));
    bool ok = true;
    // Type "0" needs an empty colRegistros and any other type exactly one stored record. A "6"
    // that comes first meets size 0 against position 1 and ends in error 805.
    const qsizetype posicion = p_strTipo == QStringLiteral("0") ? 0 : 1;
    // 1. Record "0" first, "6" second.
    if (colRegistros.size() != posicion) {
        QString detalle;
        Principal::RegistrarErrorGrave(p_Presentacion, QStringLiteral("805"), p_Presentacion.strReferencia(), detalle);
        return false;
    }
    // 2.
    QString registro = p_strRegistro;
    vb::Collection mao;
    t.step([&] {
        // Storing comes before the split, so that mao is taken from the text after SOPORTE and
        // SELLO were assigned.
        if (!booGuardarRegistro(p_Presentacion, registro, p_strTipo)) ok = false;
        QString formato = p_strTipo;
        if (!p_Presentacion.clsProcesadorFicheros->booFTO_MAO(registro, mao, formato)) ok = false;
        if (ok) {
            if (p_strTipo == QStringLiteral("0")) p_Presentacion.lngIncrNumRegDeclaracion(1);
            // Record "6" finds the object that "0" added and puts its values there too.
            if (!colValores->Contains(QStringLiteral("PRESENTADOR")) &&
                !FuncionesEspecialesObjetos::booAgregarObjeto(*p_Presentacion.clsGestorObjetos,
                                                              QStringLiteral("PRESENTADOR"), *colValores))
                ok = false;
            if (ok && !FuncionesEspecialesObjetos::booAsignarValoresMAO(
                          *p_Presentacion.clsGestorObjetos, QStringLiteral("PRESENTADOR"), mao, *colValores))
                ok = false;
        }
    });
    // 3. The rules, reporting under the filing's reference.
    if (ok && t.ok()) {
        clsValidacionesQ73& v = *p_Presentacion.objValidaciones;
        v.strReferencia = p_Presentacion.strReferencia();
        const vb::CollectionRef presentador = colValores->Sub(QStringLiteral("PRESENTADOR"));
        // Missing mandatory data goes to the caller's flag and leaves the result alone. The flag
        // is only ever lowered here, so the caller sets it to true beforehand.
        if (!v.booValidarDatosObligatorios(*presentador, QStringLiteral("PRESENTADOR"), p_strTipo))
            p_booDatosObligatoriosOK = false;
        if (!v.booValidarModeloEjercicio(p_Presentacion.lngEjercicio(), *colValores, QStringLiteral("PRESENTADOR"),
                                         p_strTipo))
            ok = false;
        if (!v.booValidar_CodigoProvincia(*colValores, QStringLiteral("PRESENTADOR"), p_strTipo)) ok = false;
        if (p_strTipo == QStringLiteral("6") && !v.booValidarDatosPresentador(*colValores)) ok = false;
    }
    return ok && t.ok();
}

}  // namespace printmodule
