/*
 * Carries a withholder between the caller's collections and the user database, the rules and the
 * record engine. Loading resets the object, sets its NIF and then reads two connections in turn;
 * saving and deleting generate their statements first and open the transaction afterwards. Where a
 * flag tracks success it is joined with t.ok(), so leaving a step before the flag is set answers
 * False even when no error was raised.
 */
#include "clsRetenedor.h"

#include "Comun.h"
#include "TDQ73_MAIN.h"
#include "clsGesValQ73.h"
#include "clsGestorErrores.h"
#include "clsListaErrores.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace model {

namespace {
const QString kRetenedor = QStringLiteral("RETENEDOR");
const QString kConexPersona = QStringLiteral("DATOS_PERSONA_RETENEDOR");
const QString kConexRetenedor = QStringLiteral("DATOS_RETENEDOR");
}  // namespace

bool clsRetenedor::booNUEVO(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("NUEVO Retenedor"));
    // Positions start at 1 and close up after a removal, so removing item 1 repeatedly empties the
    // collection. Without an object manager the caller is left with that empty collection and
    // False.
    t.step([&] {
        while (p_Datos.Count() > 0) p_Datos.Remove(1);
        if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        g_.goGestorObjetos->booCrearObjeto(kRetenedor, p_Datos);
    });
    return t.ok();
}

bool clsRetenedor::booBAS_MEM(const vb::CollectionRef& p_Datos, const QString& p_strNif) {
    vb::Trap t(QStringLiteral("(Retenedor) BAS->MEM"));
    bool encontrado = false;
    t.step([&] {
        const QString nif = p_strNif.trimmed().toUpper();
        if (!p_Datos) throw vb::Error(vb::errObjectRequired);
        // booNUEVO traps its own errors, so its failure arrives only as a result; marking it turns
        // the answer to False while the load goes on.
        if (!booNUEVO(*p_Datos)) t.markFailed();
        vb::Collection grupo = Grupo({{kRetenedor, p_Datos}});
        // Here the answer rests on booNUEVO alone, and neither connection is read.
        if (nif.isEmpty()) {
            encontrado = true;
            return;
        }
        // The NIF reaches the connections only through the object: it is set after booNUEVO, which
        // empties the object, and before the first read. For example " x1 " is assigned as "X1".
        if (!Asignar(g_, kRetenedor, QStringLiteral("NIF"), nif, *p_Datos)) t.markFailed();
        if (!TDQ73_MAIN::booRecuperarDatosConexion(g_, kConexPersona, grupo, *g_.goGestorConexSQL,
                                                   *g_.goGestorObjetos))
            return;
        encontrado = TDQ73_MAIN::booRecuperarDatosConexion(g_, kConexRetenedor, grupo, *g_.goGestorConexSQL,
                                                           *g_.goGestorObjetos);
    });
    return encontrado && t.ok();
}

bool clsRetenedor::booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma,
                              bool p_booImportacion) {
    vb::Trap t(QStringLiteral("(Retenedor) MEM->BAS"));
    bool grabado = false;
    t.step([&] {
        // The order in s matters below: the person is s[0] and the withholder s[1], but an import
        // generates no person statement, so there the withholder is s[0].
        Sentencias s;
        if (!p_booAlta) {
            if (!booGenerarSQL(g_, ClaseSQL::Update, kConexPersona, p_Datos, s)) return;
            if (!booGenerarSQL(g_, ClaseSQL::Update, kConexRetenedor, p_Datos, s)) return;
        } else {
            if (!p_booImportacion && !booGenerarSQL(g_, ClaseSQL::Insert, kConexPersona, p_Datos, s)) return;
            if (!booGenerarSQL(g_, ClaseSQL::Insert, kConexRetenedor, p_Datos, s)) return;
        }
        // Opened once the statements exist, so a failed generation leaves before a transaction
        // starts.
        jet::Transaction tx(BaseDatosUsuario(g_));
        if (!p_booAlta) {
            if (!booEjecutar(g_, s[0], true, true) || !booEjecutar(g_, s[1], true, true)) return;
        } else if (p_booImportacion) {
            // The importer checks beforehand that the withholder is new and
            // reports known ones itself; any other failure is a failure.
            if (!booEjecutar(g_, s[0], false, false)) {
                // A withholder row that is already there answers True although nothing is
                // committed; another cause answers False.
                grabado = booClaveDuplicada(g_);
                return;
            }
        } else if (booEjecutar(g_, s[0], true, false)) {
            // A new person: the withholder's row must follow, or neither stays.
            if (!booEjecutar(g_, s[1], true, true)) return;
        } else {
            // booClaveDuplicada receives only g_, not the statement, so it is asked right after
            // the failed one, before another runs. Example: the NIF is in PERSONAS but not in
            // RETENEDOR; s[0] fails as a duplicate, s[1] goes in, the person is updated and both
            // changes are committed together.
            if (!booClaveDuplicada(g_)) return;
            // The person is known: insert the withholder, then let the person
            // row take the values entered with it.
            if (!booEjecutar(g_, s[1], true, false)) {
                if (booClaveDuplicada(g_))
                    ui::msgBox(TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("CLS"), 1, p_strIdioma),
                               ui::Icon::Information, ui::Buttons::Ok, strTituloOrganismo());
                return;
            }
            Sentencias actualizar;
            if (!booGenerarSQL(g_, ClaseSQL::Update, kConexPersona, p_Datos, actualizar)) return;
            if (!booEjecutar(g_, actualizar[0], true, true)) return;
        }
        tx.commit();
        grabado = true;
    });
    return grabado && t.ok();
}

bool clsRetenedor::booELIMINAR(const vb::CollectionRef& p_Datos, const QString&) {
    vb::Trap t(QStringLiteral("(Retenedor) ELIMINAR"));
    bool borrado = false;
    t.step([&] {
        if (!p_Datos) throw vb::Error(vb::errObjectRequired);
        vb::Collection grupo = Grupo({{kRetenedor, p_Datos}});
        const QString nif = strPropiedad(g_, kRetenedor, QStringLiteral("NIF"), *p_Datos);
        Sentencias s;
        if (!booGenerarSQL(g_, ClaseSQL::Delete, kConexRetenedor, grupo, s)) return;
        jet::Database& db = BaseDatosUsuario(g_);
        {
            // The inner block ends the transaction before the change-tracking component receives
            // the same database.
            jet::Transaction tx(db);
            if (!booEjecutar(g_, s[0], true, true)) return;
            tx.commit();
        }
        // From here the row is gone, so resultado does not alter the answer.
        borrado = true;
        if (g_.crearControlCambios) {
            std::unique_ptr<IControlCambios> control = g_.crearControlCambios();
            bool resultado = false;
            if (control) control->NotificarBorradoRetenedor(nif, db, resultado);
        }
    });
    return borrado && t.ok();
}

bool clsRetenedor::booObtenerRegistros(const vb::Collection& p_Retenedor, const vb::Collection& p_Declaracion,
                                       const vb::Collection& p_Otros, vb::Collection& p_Registros) {
    vb::Trap t(QStringLiteral("(Retenedor) ObtenerRegistros"));
    t.step([&] {
        if (!g_.goGestorObjetos || !g_.goProcesadorFicheros) throw vb::Error(vb::errObjectRequired);
        objects::clsgestorObjetos& objetos = *g_.goGestorObjetos;
        const QString kDeclaracion = QStringLiteral("DEC_Q73"), kOtros = QStringLiteral("OTROS");
        vb::Collection valores;
        objetos.booObtenerMAC_FIC(p_Retenedor, kRetenedor, valores, false);
        objetos.booObtenerMAC_FIC(p_Declaracion, kDeclaracion, valores, false);
        objetos.booObtenerMAC_FIC(p_Otros, kOtros, valores, false);
        // The three kinds share valores, and each pass covers them all before the next: duplicated
        // data is added once every amount is converted.
        for (const QString& k : {kRetenedor, kDeclaracion, kOtros}) TDQ73_MAIN::ConvertirImportes(valores, objetos, k);
        for (const QString& k : {kRetenedor, kDeclaracion, kOtros})
            TDQ73_MAIN::AgregarDatosDuplicados(valores, objetos, k);
        for (const QString& tipo : {QStringLiteral("1"), QStringLiteral("8")}) {
            // A failed record does not stop the loop: if "1" comes out empty, "8" is still tried,
            // p_Registros grows by two and the answer is False.
            const QString registro = g_.goProcesadorFicheros->strMAC_FTO(tipo, valores);
            // The engine has said why a record could not be built.
            if (registro.isEmpty()) t.markFailed();
            p_Registros.Add(registro);
        }
    });
    return t.ok();
}

bool clsRetenedor::booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("(Retenedor) Validar"));
    bool valido = false;
    t.step([&] {
        if (!g_.goGestorErrores || !g_.goGestorValidaciones) throw vb::Error(vb::errObjectRequired);
        messages::clsListaErroresRef lista = g_.goGestorErrores->objCrearListaErrores();
        if (!lista) throw vb::Error(91);
        // p_Datos is the group, so the rules get its "RETENEDOR" object; p_strProp is handed on
        // only when they refuse, and keeps its old text otherwise.
        valido = g_.goGestorValidaciones->booValidarRetenedor(*p_Datos.Sub(kRetenedor), p_strIdioma, *lista,
                                                              g_.intAppRevision);
        if (!valido) TDQ73_MAIN::MostrarPrimerError(g_, *lista, p_strIdioma, strTituloOrganismo(), p_strProp);
    });
    return valido && t.ok();
}

void clsRetenedor::Calcular(const vb::Collection& p_Presentador, vb::Collection& p_Retenedor) {
    vb::Trap t(QStringLiteral("Calcular"));
    t.step([&] {
        const QString tipo = strPropiedad(g_, kRetenedor, QStringLiteral("TIPO_CONTACTO"), p_Retenedor).toUpper();
        QString nombre;
        // The presenter supplies both name and telephone; an "R" contact takes just the name and
        // leaves TEL_CONTACTO as it was. A stored "p" counts as "P".
        if (tipo == u"P") {
            const QString kPresentador = QStringLiteral("PRESENTADOR");
            nombre = strPropiedad(g_, kPresentador, QStringLiteral("NOM_CONTACTO"), p_Presentador);
            const QString telefono = strPropiedad(g_, kPresentador, QStringLiteral("TEL_CONTACTO"), p_Presentador);
            Asignar(g_, kRetenedor, QStringLiteral("TEL_CONTACTO"), telefono, p_Retenedor);
        } else if (tipo == u"R") {
            nombre = strPropiedad(g_, kRetenedor, QStringLiteral("NOMBRE"), p_Retenedor);
        } else {
            // With another type, or none, the contact fields stay as they are.
            return;
        }
        // Normalised as a natural person's name. (The fixed identifier
        // 00000001R that stands for "a person" is not a valid NIF for the
        // program's validator, so the name is normalised directly.)
        Asignar(g_, kRetenedor, QStringLiteral("NOM_CONTACTO"),
                TDQ73_MAIN::strNormalizarNombre(nombre.trimmed().toUpper(), true), p_Retenedor);
    });
}

}  // namespace model
