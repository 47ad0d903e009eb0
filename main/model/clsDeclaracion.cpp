/*
 * Keeps a withholder's summary in memory and in the withholder's own database row: creates it with
 * default values, loads, validates, totals, saves and resets it. Loading and saving work on a
 * group that holds the summary as "DEC_Q73" and the withholder as "RETENEDOR", because the row is
 * found by the withholder's NIF. Resetting is a save of a fresh summary, so it goes through
 * booNUEVA and booMEM_BAS. Every method runs its body in a vb::Trap step, so a run-time error ends
 * that step and the bool methods then return False.
 */
#include "clsDeclaracion.h"

#include "Comun.h"
#include "TDQ73_MAIN.h"
#include "clsGesValQ73.h"
#include "clsGestorErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "vb/Trap.h"

namespace model {

namespace {
const QString kDeclaracion = QStringLiteral("DEC_Q73");
const QString kRetenedor = QStringLiteral("RETENEDOR");
const QString kConexion = QStringLiteral("DATOS_DEC_Q73");
// Property names of the summary in calendar order. Calcular walks them by index 0 to 11, so the
// list must keep twelve entries.
const char16_t* const kMeses[] = {u"ENERO", u"FEBRERO", u"MARZO",      u"ABRIL",   u"MAYO",      u"JUNIO",
                                  u"JULIO", u"AGOSTO",  u"SEPTIEMBRE", u"OCTUBRE", u"NOVIEMBRE", u"DICIEMBRE"};
}  // namespace

bool clsDeclaracion::booNUEVA(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("Declaración NUEVA"));
    t.step([&] {
        while (p_Datos.Count() > 0) p_Datos.Remove(1);
        // The collection is already empty here, so a missing object manager leaves the caller with
        // no properties rather than with old ones.
        if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        g_.goGestorObjetos->booCrearObjeto(kDeclaracion, p_Datos);
    });
    return t.ok();
}

bool clsDeclaracion::booBAS_MEM(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor) {
    vb::Trap t(QStringLiteral("(Declaración) BAS->MEM"));
    bool encontrado = false;
    t.step([&] {
        if (!p_Datos || !p_Retenedor) throw vb::Error(vb::errObjectRequired);
        // A failed reset marks the result as failed but does not stop the load: the row is still
        // read, and the answer is False even when it is found.
        if (!booNUEVA(*p_Datos)) t.markFailed();
        vb::Collection grupo = Grupo({{kDeclaracion, p_Datos}, {kRetenedor, p_Retenedor}});
        encontrado = TDQ73_MAIN::booRecuperarDatosConexion(g_, kConexion, grupo, *g_.goGestorConexSQL,
                                                           *g_.goGestorObjetos);
    });
    return encontrado && t.ok();
}

bool clsDeclaracion::booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString&) {
    vb::Trap t(QStringLiteral("(Declaración) MEM->BAS"));
    bool grabado = false;
    t.step([&] {
        Sentencias s;
        if (p_booAlta) throw vb::Error(vb::errSubscript);  // a summary is never inserted
        // The year is read and the UPDATE run inside one transaction. Each early return below
        // leaves before the commit, so grabado stays False.
        jet::Transaction tx(BaseDatosUsuario(g_));
        // The summary shares its withholder's row, whose tax year belongs to
        // the withholder: the summary takes the stored year, so that saving
        // it never overwrites the year with the summary's own.
        vb::Collection& declaracion = *p_Datos.Sub(kDeclaracion);
        vb::Collection filas;
        if (!g_.goBDEscritura->booRecuperarDatosSQL(
                QStringLiteral("SELECT EJERCICIO FROM RETENEDOR WHERE NIF = ?"),
                {vb::Variant(strPropiedad(g_, kRetenedor, QStringLiteral("NIF"), *p_Datos.Sub(kRetenedor)))}, filas,
                false))
            return;
        // The year goes into the summary before the SQL is generated, since the statement is built
        // from the object's values. With 2023 stored and 2024 in the summary, 2023 is written
        // back; an empty stored year leaves the summary's own.
        if (filas.Count() > 0 && !filas.Sub(1)->Text(1).isEmpty() &&
            !Asignar(g_, kDeclaracion, QStringLiteral("EJERCICIO"), filas.Sub(1)->Text(1).toInt(), declaracion))
            return;
        if (!booGenerarSQL(g_, ClaseSQL::Update, kConexion, p_Datos, s)) return;
        // The statement to run is s[0], so an empty list is raised as an error before it is
        // indexed.
        if (s.empty()) throw vb::Error(vb::errSubscript);
        if (!booEjecutar(g_, s[0], true, true)) return;
        tx.commit();
        grabado = true;
    });
    return grabado && t.ok();
}

// Resets p_Datos in memory first and saves it afterwards, so p_Datos holds the default values even
// when the save fails.
bool clsDeclaracion::booELIMINAR(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor,
                                 const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("(Declaración) ELIMINAR"));
    bool borrado = false;
    t.step([&] {
        if (!p_Datos || !p_Retenedor) throw vb::Error(vb::errObjectRequired);
        if (!booNUEVA(*p_Datos)) return;
        vb::Collection grupo = Grupo({{kDeclaracion, p_Datos}, {kRetenedor, p_Retenedor}});
        borrado = booMEM_BAS(grupo, false, p_strIdioma);
    });
    return borrado && t.ok();
}

// p_Datos is the group here, unlike in Calcular, which takes the summary's own values. p_strProp
// is left alone when the summary is valid.
bool clsDeclaracion::booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("(Declaración) Validar"));
    bool valido = false;
    t.step([&] {
        if (!g_.goGestorErrores || !g_.goGestorValidaciones || !g_.colListas) throw vb::Error(vb::errObjectRequired);
        messages::clsListaErroresRef lista = g_.goGestorErrores->objCrearListaErrores();
        if (!lista) throw vb::Error(91);
        valido = g_.goGestorValidaciones->booValidarDeclaracion(*p_Datos.Sub(kDeclaracion),
                                                                *g_.colListas->Sub(QStringLiteral("MESES")),
                                                                p_strIdioma, *lista);
        if (!valido) TDQ73_MAIN::MostrarPrimerError(g_, *lista, p_strIdioma, strTituloOrganismo(), p_strProp);
    });
    return valido && t.ok();
}

void clsDeclaracion::Calcular(vb::Collection& p_Datos, bool p_booSinMarca) {
    vb::Trap t(QStringLiteral("Calcular"));
    t.step([&] {
        const QString marca = strPropiedad(g_, kDeclaracion, QStringLiteral("TIPO_RESUMEN"), p_Datos);
        vb::Currency meses[12];
        bool conImporte = false;
        for (int i = 0; i < 12; ++i) {
            meses[i] = curPropiedad(g_, kDeclaracion, QString::fromUtf16(kMeses[i]), p_Datos);
            // Each month is tested, not the sum: ENERO 100 and FEBRERO -100 total 0 and still
            // count as a monthly breakdown.
            if (!meses[i].isZero()) conImporte = true;
        }
        // Only a blank mark is filled in; one already set is kept. The mark is assigned before the
        // sum, so it stays set even if adding the months overflows.
        if (!p_booSinMarca && marca.trimmed().isEmpty() && conImporte)
            Asignar(g_, kDeclaracion, QStringLiteral("TIPO_RESUMEN"), QStringLiteral("S"), p_Datos);
        vb::Currency total;
        for (const vb::Currency& m : meses) total += m;  // 6 beyond the range: TOTAL stays
        Asignar(g_, kDeclaracion, QStringLiteral("TOTAL"), total, p_Datos);
    });
}

bool clsDeclaracion::booObtenerPerceptores(const QString& p_strNifRet, vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("Obtener Perceptores"));
    bool ok = false;
    t.step([&] {
        if (!g_.goBDEscritura) throw vb::Error(vb::errObjectRequired);
        // Values of a row can be read by position, as booMEM_BAS does with Text(1), so the order
        // of these columns is part of the result.
        ok = g_.goBDEscritura->booRecuperarDatosSQL(
            QStringLiteral("SELECT NIF, COD_REP, COD_PER, NOMBRE, CLAVE_PER, SUBCLAVE FROM LST02 "
                           "WHERE NIF_RET = ? ORDER BY NOMBRE"),
            {vb::Variant(p_strNifRet)}, p_Datos, false);
    });
    return ok && t.ok();
}

}  // namespace model
