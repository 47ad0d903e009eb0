/*
 * Carries one filing run from start-up to exit status and gives the module its shared append and
 * error-line helpers. Main opens the rules database, lends it with the marks and the progress
 * manager to a clsMain, and turns that object's answer into 0 or 1. A failure to open the database
 * is recorded by RegistrarFalloArranque, which builds its line by hand because no error manager
 * exists yet; RegistrarErrorGrave goes through the manager of a running presentation.
 * booAgregarContenidoFichero and RegistrarFalloArranque both write through booAgregarRegistro.
 */
#include "Principal.h"

#include "AgregadorRegistros.h"

#include "ClsGestorErrores.h"
#include "FuncionesEspecialesObjetos.h"
#include "ZNG_ConfigRegional.h"
#include "ZNG_FIC.h"
#include "clsGestorMarImpMI.h"
#include "clsGestorMensajes.h"
#include "clsGestorParametros.h"
#include "clsGestorProgreso.h"
#include "clsMain.h"
#include "clsPresentacion.h"
#include "jet/Database.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "FuncionesBasicas.h"
#include "vb/Trap.h"

#include <QFile>
#include <QFileInfo>

namespace printmodule::Principal {

namespace {
const QString kProgramaBase = QStringLiteral("KZMQ7311");

// The rules database: TDQ73R11.MDB of the parent folder, or in a development
// folder (C:\DESA...) with KZMQ7311.ini beside the program, its entry
// BdDesarrollo of section Configuracion.
QString strRutaReglas(const QString& carpeta) {
    QString ruta = ::ZNG_FIC::strComponerRuta(ZNG_FIC::strCarpetaSuperior(carpeta), QStringLiteral("TDQ73R11.MDB"));
    const QString ini = ::ZNG_FIC::strComponerRuta(carpeta, kProgramaBase + QStringLiteral(".ini"));
    // The prefix test ignores case and also takes longer names: "c:\desarrollo\kz" becomes
    // "C:\DESARROLLO\KZ" and passes. Without the entry the path comes back empty, which Main
    // treats as a missing database.
    if (carpeta.trimmed().toUpper().startsWith(QStringLiteral("C:\\DESA")) && ::ZNG_FIC::booExisteFichero(ini))
        ruta = ::FuncionesBasicas::strLeerCadenaIni(ini, QStringLiteral("Configuracion"), QStringLiteral("BdDesarrollo"),
                                                    QString());
    return ruta;
}
}  // namespace

int Main(const QString& p_strLineaComandos, const QString& p_strCarpetaPrograma,
         std::shared_ptr<printsupport::clsGestorProgreso> p_Progreso) {
    // 1. A decimal separator other than "," or "." ends the program inside.
    ::ZNG_ConfigRegional::ComprobarSeparadorDecimal();
    // 2 and 3.
    auto main = std::make_unique<clsMain>(p_strCarpetaPrograma);
    // The caller's manager is moved in when there is one, so the run and the caller share the same
    // object.
    auto progreso = p_Progreso ? std::move(p_Progreso) : std::make_shared<printsupport::clsGestorProgreso>();
    auto marcas = std::make_unique<general::clsGestorMarImpMI>();
    marcas->booCargarFicheroMarcas(p_strLineaComandos);
    // 4 to 6. A rules database that is missing, locked or unreadable ends the
    // run with a serious-error line, so that the main program never takes
    // such a run for a good one.
    const QString ruta = strRutaReglas(p_strCarpetaPrograma);
    std::shared_ptr<jet::Database> dtb;
    try {
        // Tested before opening, so that a blank path, a missing file or a folder gives error 3024
        // with the path in its text.
        if (ruta.trimmed().isEmpty() || !QFileInfo(ruta).isFile())
            throw vb::Error(3024, QStringLiteral("No se encuentra el fichero '") + ruta + u'\'');
        dtb = jet::Database::open(ruta, false, true);
    } catch (const vb::Error& e) {
        // Only vb::Error is turned into a line here. The text ends with the error's own
        // description, and the objects made so far are released by their owners on return.
        RegistrarFalloArranque(p_strLineaComandos,
                               QStringLiteral("No se puede abrir la base de datos de reglas: ") + e.description());
        return 1;
    }
    // 7.
    const bool ok = main->booRealizarDeclaraciones(p_strLineaComandos, dtb, *marcas, progreso);
    // 8.
    dtb->close();
    // The database is closed by an explicit call before the pointer is dropped, so closing does
    // not depend on who else still holds a copy. The result was taken earlier and is not changed
    // by the release.
    dtb.reset();
    marcas.reset();
    progreso.reset();
    main.reset();
    return ok ? 0 : 1;
}

bool booRealizarCopia(const QString& p_strOrigen, const QString& p_strDestino) {
    vb::Trap t(QStringLiteral("Realizar Copia"));
    t.step([&] {
        // The inner copy has shown its own box when it failed.
        if (p_strOrigen != p_strDestino && !::ZNG_FIC::booCopiarFicheroTrabajo(p_strOrigen, p_strDestino))
            t.markFailed();
    });
    return t.ok();
}

bool booAgregarContenidoFichero(const QString& p_strOrigen, const QString& p_strDestino) {
    vb::Trap t(QStringLiteral("Agregar Fichero"));
    QByteArray bytes;
    if (!t.step([&] {
            QFile f(p_strOrigen);
            if (!f.open(QIODevice::ReadOnly)) throw vb::Error(53, QStringLiteral("No se encuentra el archivo"));
            // Two characters are the least that can be cut off: a file of 0 or 1 bytes raises
            // error 62, and one of exactly 2 bytes gives an empty text, appended as an empty line.
            if (f.size() < 2) throw vb::Error(62, QStringLiteral("La entrada pasó del final del archivo"));
            bytes = f.read(f.size() - 2);
        }))
        return false;
    // Reached only when the whole source was read, so a failed read leaves the target untouched.
    if (!booAgregarRegistro(p_strDestino, platform::fromCp1252(bytes))) t.markFailed();
    return t.ok();
}

bool booAgregarRegistro(const QString& p_strDestino, const QString& p_strTexto) {
    // The appender lives for this one call. Code that adds many records keeps an appender of its
    // own, as clsDeclaracion does.
    AgregadorRegistros agregador;
    return agregador.booAgregar(p_strDestino, p_strTexto);
}

QString strTextoConDetalle(const QString& p_strTexto, const QString& p_strDetalle) {
    // With the detail "x", "Error" gives "Error: x" and "Error:" also gives "Error: x". The colon
    // must be the last character of the message, so callers trim it first.
    if (p_strDetalle.trimmed().isEmpty()) return p_strTexto;
    return p_strTexto + (p_strTexto.endsWith(u':') ? QStringLiteral(" ") : QStringLiteral(": ")) +
           p_strDetalle;
}

void RegistrarErrorGrave(clsPresentacion& p_Presentacion, const QString& p_strCodigo, const QString& p_strReferencia,
                         QString& p_strDetalle, qint32 p_lngDeclaracion) {
    vb::Trap t(QStringLiteral("Fichero Error Grave"));
    qint32 numero = p_lngDeclaracion;
    QString texto;
    // Each part has its own step, so a number or message that cannot be had does not stop the line
    // from being written with the rest. Zero is a valid number and is kept; only a negative one
    // asks the presentation.
    if (numero < 0) t.step([&] { numero = p_Presentacion.intNumeroDeclaracionProceso(); });
    t.step([&] { texto = p_Presentacion.strMensaje(p_strCodigo, QStringLiteral("GRV")).trimmed(); });
    t.step([&] { texto = strTextoConDetalle(texto, p_strDetalle); });
    t.step([&] {
        // Raised inside the step, so a missing error manager becomes error 91 in this routine's
        // trap instead of a null access.
        if (!p_Presentacion.clsGestorErrores) throw vb::Error(91, QStringLiteral("Variable de objeto no establecida"));
        p_Presentacion.clsGestorErrores->booActualizarFicheroErrores(numero, p_strCodigo, QStringLiteral("GRV"), texto,
                                                                   p_strReferencia);
    });
}

void RegistrarFalloArranque(const QString& p_strFicheroParametros, const QString& p_strTexto) {
    // The error file named by the parameter file's shipped entry.
    QString fichero;
    if (!p_strFicheroParametros.trimmed().isEmpty())
        fichero = platform::IniFile::value(p_strFicheroParametros, QStringLiteral("Parametros"),
                                           QStringLiteral("FICHEROERRORES"))
                      .value_or(QString())
                      .trimmed();
    // Without an entry there is nowhere to write, and Main's exit status 1 is then the only sign
    // of the failure.
    if (fichero.isEmpty()) return;
    // CORRELATIVO(6) REFERENCIA(40) CODIGO_ERROR(4) TIPO_ERROR(5) DESCRIPCION_ERROR(150),
    // one blank between fields.
    const QString linea = QStringLiteral("000000 ") + QString(40, u' ') + u' ' + QStringLiteral("1003") + u' ' +
                          QStringLiteral("GRV  ") + u' ' + p_strTexto.left(150).leftJustified(150, u' ');
    // The line has 209 characters: 6+40+4+5+150 for the fields and 4 blanks. A longer text is cut
    // at 150 and a shorter one padded. The answer is not used, since the run has failed already.
    booAgregarRegistro(fichero, linea);
}

}  // namespace printmodule::Principal
