/*
 * Loads, saves, deletes and checks the one presenter, whose fields are split between a presenter
 * row and a person row, each reached through its own connection, and builds its filing records.
 * Loading starts from a fresh object and fills it from both rows; saving and deleting prepare
 * their SQL first and then run it in one transaction. Some methods take the presenter object
 * itself, while saving and validating take a group that holds it under "PRESENTADOR".
 */
#include "clsPresentador.h"

#include "Comun.h"
#include "TDQ73_MAIN.h"
#include "clsGesValQ73.h"
#include "clsGestorErrores.h"
#include "clsListaErrores.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "vb/Trap.h"

namespace model {

namespace {
const QString kPresentador = QStringLiteral("PRESENTADOR");
const QString kConexPresentador = QStringLiteral("DATOS_PRESENTADOR");
const QString kConexPersona = QStringLiteral("DATOS_PERSONA_PRESENTADOR");
}  // namespace

// The collection is emptied in place, so holders of the same reference see the new object.
// Emptying comes before the check of the object manager: when that check raises, the caller is
// left with an empty collection.
bool clsPresentador::booNUEVO(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("Nuevo Presentador"));
    t.step([&] {
        while (p_Datos.Count() > 0) p_Datos.Remove(1);
        if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        g_.goGestorObjetos->booCrearObjeto(kPresentador, p_Datos);
    });
    return t.ok();
}

// True needs both reads to succeed; after a failed read p_Datos still holds the new object with
// its key set.
bool clsPresentador::booBAS_MEM(const vb::CollectionRef& p_Datos) {
    vb::Trap t(QStringLiteral("(Presentador) BAS->MEM"));
    bool encontrado = false;
    t.step([&] {
        if (!p_Datos) throw vb::Error(vb::errObjectRequired);
        if (!booNUEVO(*p_Datos)) t.markFailed();
        // The group shares p_Datos, so what the connections read into the group lands in the
        // caller's object.
        vb::Collection grupo = Grupo({{kPresentador, p_Datos}});
        // The key is this constant, not a value from the caller, so loading addresses the same
        // presenter row each time.
        if (!Asignar(g_, kPresentador, QStringLiteral("COD_PRESENTADOR"), QStringLiteral("PRESENTADOR"), *p_Datos))
            t.markFailed();
        // The caller gives no NIF, unlike for a payee, so the presenter row is read before the
        // person row.
        if (!TDQ73_MAIN::booRecuperarDatosConexion(g_, kConexPresentador, grupo, *g_.goGestorConexSQL,
                                                   *g_.goGestorObjetos))
            return;
        encontrado = TDQ73_MAIN::booRecuperarDatosConexion(g_, kConexPersona, grupo, *g_.goGestorConexSQL,
                                                           *g_.goGestorObjetos);
    });
    return encontrado && t.ok();
}

// p_Datos is the group, not the presenter object. False means nothing was written, since any
// return before the commit rolls the transaction back.
bool clsPresentador::booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString&, bool p_booImportacion) {
    vb::Trap t(QStringLiteral("(Presentador) MEM->BAS"));
    bool grabado = false;
    t.step([&] {
        // 0 person insert, 1 presenter insert, 2 presenter update, 3 person update.
        Sentencias s;
        // The order of these calls fixes the indexes used in s below. A statement that cannot be
        // generated ends the save before the transaction opens.
        if (!booGenerarSQL(g_, ClaseSQL::Insert, kConexPersona, p_Datos, s) ||
            !booGenerarSQL(g_, ClaseSQL::Insert, kConexPresentador, p_Datos, s) ||
            !booGenerarSQL(g_, ClaseSQL::Update, kConexPresentador, p_Datos, s) ||
            !booGenerarSQL(g_, ClaseSQL::Update, kConexPersona, p_Datos, s))
            return;
        jet::Transaction tx(BaseDatosUsuario(g_));
        if (!p_booAlta) {
            if (!booEjecutar(g_, s[2], true, false)) return;
            if (!booEjecutar(g_, s[3], true, true)) return;
        } else {
            // An import silences the messages of both inserts and of the fallback presenter
            // update; the person update below still shows its own.
            const bool mensajes = !p_booImportacion;
            bool personaNueva = true;
            if (!booEjecutar(g_, s[0], mensajes, false)) {
                if (!booClaveDuplicada(g_)) return;
                // A duplicate key means the person is already stored, so its row is updated at the
                // end instead. Any other failure abandons the save.
                personaNueva = false;
            }
            if (!booEjecutar(g_, s[1], mensajes, false)) {
                // A presenter row exists already: it takes the new values.
                if (!booClaveDuplicada(g_)) return;
                if (!booEjecutar(g_, s[2], mensajes, false)) return;
            }
            // With both rows already stored, a new presenter runs s[0] and s[1], which fail as
            // duplicates, then s[2] and s[3]. With neither stored, s[0] and s[1] are enough.
            if (!personaNueva && !booEjecutar(g_, s[3], true, true)) return;
        }
        tx.commit();
        grabado = true;
    });
    return grabado && t.ok();
}

// Only the presenter row is deleted; no statement is generated for the person row.
bool clsPresentador::booELIMINAR(const vb::CollectionRef& p_Datos, const QString&) {
    vb::Trap t(QStringLiteral("(Presentador) ELIMINAR"));
    bool borrado = false;
    t.step([&] {
        if (!p_Datos) throw vb::Error(vb::errObjectRequired);
        vb::Collection grupo = Grupo({{kPresentador, p_Datos}});
        Sentencias s;
        if (!booGenerarSQL(g_, ClaseSQL::Delete, kConexPresentador, grupo, s)) return;
        jet::Transaction tx(BaseDatosUsuario(g_));
        if (!booEjecutar(g_, s[0], true, true)) return;
        tx.commit();
        borrado = true;
    });
    return borrado && t.ok();
}

// Appends record "0" and then record "6", both laid out from the same set of values.
bool clsPresentador::booObtenerRegistros(const vb::Collection& p_Presentador, const vb::Collection& p_Otros,
                                         vb::Collection& p_Registros) {
    vb::Trap t(QStringLiteral("(Presentador) ObtenerRegistros"));
    t.step([&] {
        if (!g_.goGestorObjetos || !g_.goProcesadorFicheros) throw vb::Error(vb::errObjectRequired);
        objects::clsgestorObjetos& objetos = *g_.goGestorObjetos;
        const QString kOtros = QStringLiteral("OTROS");
        vb::Collection valores;
        objetos.booObtenerMAC_FIC(p_Presentador, kPresentador, valores, false);
        objetos.booObtenerMAC_FIC(p_Otros, kOtros, valores, false);
        // Runs once the values of both objects are in, and before either record is laid out from
        // them.
        TDQ73_MAIN::AgregarDatosDuplicados(valores, objetos, kPresentador);
        TDQ73_MAIN::AgregarDatosDuplicados(valores, objetos, kOtros);
        for (const QString& tipo : {QStringLiteral("0"), QStringLiteral("6")}) {
            const QString registro = g_.goProcesadorFicheros->strMAC_FTO(tipo, valores);
            if (registro.isEmpty()) t.markFailed();  // the engine has said why
            // An empty record is appended too, so the positions in p_Registros hold even when the
            // result is False.
            p_Registros.Add(registro);
        }
    });
    return t.ok();
}

bool clsPresentador::booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("(Presentador) Validar"));
    bool valido = false;
    t.step([&] {
        if (!g_.goGestorErrores || !g_.goGestorValidaciones) throw vb::Error(vb::errObjectRequired);
        messages::clsListaErroresRef lista = g_.goGestorErrores->objCrearListaErrores();
        if (!lista) throw vb::Error(91);
        // The validator collects its errors in lista; on failure the first is shown and p_strProp
        // is handed over with it.
        valido = g_.goGestorValidaciones->booValidarPresentador(*p_Datos.Sub(kPresentador), p_strIdioma, *lista);
        if (!valido) TDQ73_MAIN::MostrarPrimerError(g_, *lista, p_strIdioma, strTituloOrganismo(), p_strProp);
    });
    return valido && t.ok();
}

void clsPresentador::Calcular(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("Calcular"));
    t.step([&] {
        // "p" counts as "P", but blanks are not trimmed, so " P" does not match. For other types
        // NOM_CONTACTO stays as it was.
        if (strPropiedad(g_, kPresentador, QStringLiteral("TIPO_CONTACTO"), p_Datos).toUpper() != u"P") return;
        Asignar(g_, kPresentador, QStringLiteral("NOM_CONTACTO"),
                strPropiedad(g_, kPresentador, QStringLiteral("NOMBRE"), p_Datos), p_Datos);
    });
}

}  // namespace model
