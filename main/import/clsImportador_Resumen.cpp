/*
 * Refills the twelve monthly amounts of the DEC_Q73 record with rows queried from another database
 * file. booRecuperarResumen gathers candidate paths and passes the existing ones, in order, to
 * booRecuperarResumenDistintasVersiones until one succeeds; if none exists, it opens the search
 * window. That reader chooses the access method by file type and hands the rows to
 * BooAcumularResumen, which clears the months and adds each valid row to its month. The query, its
 * parameters and colCodigos are members to be set before the search. booCargarResumen is a
 * separate path that hands the data to objImportar.
 */
#include "import/clsImportador.h"

#include "import/F_BUSCAR_BD.h"
#include "import/clsGestorSQLite.h"
#include "install/LectorBaseDatos.h"
#include "install/RecuperacionEjercicioAnterior.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsDeclaracion.h"
#include "clsgestorObjetos.h"
#include "ZNG_BAS.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_FOR.h"
#include "clsInterfazAlmacDAO36.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QTemporaryDir>

namespace importacion {

namespace {
// Serves both as the object name given to goGestorObjetos and as the key of the declaration inside
// p_Datos.
const QString kDeclaracion = QStringLiteral("DEC_Q73");
}

clsImportador::clsImportador(model::Globales& g) : g_(g) {}

// Turns a period code into the month that closes it, or 0 when the code is not valid: "03M" gives
// 3, "2T" gives 2 * 3 = 6, and "13M", "5T" or "T" give 0. Callers must test for 0 before asking
// strMes for a name.
int intMesPeriodo(const QString& p_strPeriodo) {
    const QString p = p_strPeriodo.trimmed().toUpper();
    if (p.size() < 2) return 0;
    bool ok = false;
    const int n = p.left(p.size() - 1).toInt(&ok);
    if (!ok) return 0;
    if (p.endsWith(u'M') && n >= 1 && n <= 12) return n;
    if (p.endsWith(u'T') && n >= 1 && n <= 4) return n * 3;
    return 0;
}

// The upper-cased text doubles as the property name of that month's amount, so changing a DES_CAS
// text in MESES changes which property is read and written. Month 3 is looked up as K_03.
QString clsImportador::strMes(int p_intMes) const {
    const vb::CollectionRef meses = g_.colListas->Sub(QStringLiteral("MESES"));
    const QString clave = QStringLiteral("K_%1").arg(p_intMes, 2, 10, QLatin1Char('0'));
    return meses->Sub(clave)->Text(QStringLiteral("DES_CAS")).trimmed().toUpper();
}

QString clsImportador::strMensaje(qint32 p_lngNumero) const {
    return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("IMPORTAR"), p_lngNumero, strIdioma);
}

// BooAcumularResumen adds to what is stored, so without this reset a second import would be added
// to the first.
bool clsImportador::booVaciarImportesResumen(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Vaciar Importes Resumen"));
    for (int m = 1; m <= 12; ++m) {
        t.step([&] {
            if (!g_.goGestorObjetos->AsignarValor(kDeclaracion, strMes(m), vb::Variant(vb::Currency()), p_Declaracion))
                throw vb::Error(13);
        });
    }
    return t.ok();
}

bool clsImportador::BooAcumularResumen(vb::Collection& p_Declaracion, const vb::Collection& p_Filas) {
    vb::Trap t(QStringLiteral("BooAcumularResumen"));
    bool ok = booVaciarImportesResumen(p_Declaracion);
    for (int i = 1; i <= p_Filas.Count(); ++i) {
        t.step([&] {
            const vb::CollectionRef fila = p_Filas.Sub(i);
            const int mes = intMesPeriodo(fila->Text(QStringLiteral("PERIODO")));
            if (mes == 0) return;
            const QString prop = strMes(mes);
            vb::Currency actual;
            if (!g_.goGestorObjetos->RecuperarValor(kDeclaracion, prop, actual, p_Declaracion)) throw vb::Error(13);
            // Column 1 of the row holds the amount. Rows of the same month add up: "1T" with 100
            // and "03M" with 50 both fall in month 3 and leave 150.
            const vb::Currency suma = actual + ZNG_FOR::curBAS_VAL(fila->Text(1), QStringLiteral("E"));
            if (!g_.goGestorObjetos->AsignarValor(kDeclaracion, prop, vb::Variant(suma), p_Declaracion))
                throw vb::Error(13);
        });
    }
    return ok && t.ok();
}

// Works from strCodigoPrograma and strNombreBaseDatosAnterior, which must be set before the call.
// A vb::Error or a blank folder gives an empty path, which the search skips.
QString clsImportador::strFicheroMdbAnterior() {
    QString resultado;
    try {
        const QString tipo = strTipo.trimmed().toUpper();
        QString ini;
        if (tipo == QStringLiteral("W24/W25"))
            ini = strCodigoPrograma == QStringLiteral("XV09OS") ? QStringLiteral("MW24-config.txt")
                                                                : QStringLiteral("TDW24_2010.INI");
        else if (tipo == QStringLiteral("ANTERIOR"))
            ini = QStringLiteral("TDQ73_2010.INI");
        const QString carpeta = ZNG_FINI::strCarpetaDatosProgramaAyuda(strCodigoPrograma, ini);
        if (!carpeta.trimmed().isEmpty()) resultado = ZNG_FIC::strComponerRuta(carpeta, strNombreBaseDatosAnterior);
    } catch (const vb::Error&) {
    }
    return resultado;
}

// Returns false when a step failed or the not-found notice was shown, so a cancelled search can
// still return true and the caller has to look at p_booCancelado. That flag is written only in
// booMostrarVentanaBuscarBD, so the caller must give it a starting value.
bool clsImportador::booRecuperarResumen(vb::Collection& p_Datos, bool& p_booCancelado) {
    vb::Trap t(QStringLiteral("Recuperar Resumen de un Nif Retenedor"));
    bool relleno = false;
    bool probado = false;
    bool avisado = false;
    QStringList candidatos;
    t.step([&] {
        for (int i = 1; colCodigos && i <= colCodigos->Count(); ++i) {
            const vb::CollectionRef c = colCodigos->Sub(i);
            strCodigoPrograma = c->Text(QStringLiteral("CODIGO_EJ_ANT"));
            strNombreBaseDatosAnterior = c->Text(QStringLiteral("BD_ESCRITURA_EJ_ANT"));
            candidatos << strFicheroMdbAnterior();
        }
        // The fixed locations go last, so that the databases named in colCodigos are preferred.
        candidatos << ZNG_FIC::strComponerRuta(install::VarGlobal::strRutaW24ArchivosPrograma(),
                                               QStringLiteral("TDW24W09.DB"));
        candidatos << ZNG_FIC::strComponerRuta(install::VarGlobal::strRutaW24UnidadC(), QStringLiteral("TDW24W09.DB"));
    });
    t.step([&] {
        while (!candidatos.isEmpty() && !relleno) {
            const QString ruta = candidatos.takeFirst();
            if (ruta.trimmed().isEmpty() || !ZNG_FIC::booExisteFichero(ruta)) continue;
            probado = true;
            relleno = booRecuperarResumenDistintasVersiones(p_Datos, ruta);
        }
    });
    t.step([&] {
        // probado means that some candidate existed, even if it gave no rows; the window is for
        // the case in which no file was found at all.
        if (relleno || probado) return;
        QString elegido;
        if (booMostrarVentanaBuscarBD(elegido, p_booCancelado) && !p_booCancelado)
            relleno = booRecuperarResumenDistintasVersiones(p_Datos, elegido);
    });
    if (!p_booCancelado && !relleno) {
        ui::msgBox(strMensaje(11), ui::Icon::Information, ui::Buttons::Ok, model::strTituloOrganismo());
        avisado = true;
    }
    // The list serves one search; a later call needs it set again or it tries just the fixed
    // locations.
    colCodigos = nullptr;
    return t.ok() && !avisado;
}

bool clsImportador::booRecuperarResumenDistintasVersiones(vb::Collection& p_Datos, const QString& p_strRuta) {
    if (p_strRuta.trimmed().isEmpty()) return false;
    vb::Trap t(QStringLiteral("Recuperar Resumen de un Nif Retenedor Distintas Versiones"));
    vb::Collection filas;
    bool leido = true;
    t.step([&] {
        // An extension other than MDB or DB reads nothing, leaves filas empty and ends in false.
        const QString ext = ZNG_FIC::strExtraerExtension(p_strRuta).trimmed().toUpper();
        if (ext == QStringLiteral("MDB") && install::booEsFicheroJet(p_strRuta)) {
            // A Jet file of the quarterly program: its tables into a temporary
            // SQLite file, and the query there.
            QTemporaryDir temporal;
            if (!temporal.isValid()) throw vb::Error(vb::errPathFileAccess, temporal.path());
            const QString copia = temporal.filePath(QStringLiteral("trimestral.db"));
            install::VolcarEnSQLite(*install::AbrirLectorBaseDatos(p_strRuta), copia);
            // Declared after the temporary folder, so it is destroyed first, before the folder and
            // the copy in it are removed.
            clsGestorSQLite lector;
            lector.strFicheroMostrado = p_strRuta;
            leido = lector.booRecuperarDatos(copia, strConsultaRecuperacion, filas, false, parametrosRecuperacion);
        } else if (ext == QStringLiteral("MDB")) {
            // Every row keyed by its column names, trimmed and upper-cased, as
            // the .DB reader gives them: the accumulation looks up "PERIODO".
            storage::clsInterfazAlmacDAO36 almacen;
            if (!almacen.booConectar(p_strRuta, false, true)) return;
            leido = ZNG_BAS::booConsultaDAO(*almacen.Dtb(), filas, strConsultaRecuperacion, parametrosRecuperacion, 0);
            almacen.CerrarBD();
        } else if (ext == QStringLiteral("DB")) {
            leido = clsGestorSQLite().booRecuperarDatos(p_strRuta, strConsultaRecuperacion, filas, false,
                                                         parametrosRecuperacion);
        }
    });
    // This exit comes before the accumulation, which starts by clearing the months: a file without
    // rows leaves the amounts in p_Datos as they were.
    if (filas.Count() == 0) return false;
    bool acumulado = false;
    t.step([&] { acumulado = BooAcumularResumen(*p_Datos.Sub(kDeclaracion), filas); });
    return acumulado && leido && t.ok();
}

bool clsImportador::booMostrarVentanaBuscarBD(QString& p_strFichero, bool& p_booCancelado) {
    vb::Trap t(QStringLiteral("Mostrar Ventana Buscar BD"));
    bool aceptado = false;
    t.step([&] {
        F_BUSCAR_BD f;
        f.strBDE = ZNG_FIC::strComponerRuta(QStringLiteral("C:\\ZNV\\MOD_W24\\2011"), QStringLiteral("TDW24W10.MDB"));
        const QString libres = install::VarGlobal::strRutaW24ArchivosPrograma();
        if (!libres.trimmed().isEmpty())
            f.strBDE_LIBRES = ZNG_FIC::strComponerRuta(libres, QStringLiteral("TDW24W09.DB"));
        f.strIdioma = strIdioma;
        f.strTitulo = strMensaje(4);
        f.strMensaje = strMensaje(6);
        f.booRecuperarAñoAnterior = false;
        f.strErrorFicheroInexistente = strMensaje(3);
        f.strErrorNombreFichero = strMensaje(2);
        f.strFiltro = strMensaje(1) + QStringLiteral(" (*.*)|*.*|") + strMensaje(10) + QStringLiteral(" |*.mdb|") +
                      strMensaje(10) + QStringLiteral(" (*.db)|*.db");
        shell::MostrarModal(&f);
        if (f.booAceptado) {
            p_strFichero = f.strBDE;
            aceptado = true;
        }
        p_booCancelado = !f.booAceptado;
    });
    return aceptado && t.ok();
}

bool clsImportador::booCargarResumen(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("Carga de Tabla"));
    bool ok = false;
    t.step([&] {
        // Raises error 91 inside the step when objImportar is not set, before it is used; ok then
        // stays false.
        if (!objImportar) throw vb::Error(91);
        ok = objImportar->booMEM_BAS(p_Datos, false, strIdioma);
    });
    return ok && t.ok();
}

}  // namespace importacion
