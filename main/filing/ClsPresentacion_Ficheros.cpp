// The exchange files of a filing run, the internet file name, the stamps and
// the values derived for the records.
#include "ClsPresentacion.h"

#include "B_Utilidades_Comun.h"
#include "LecturaFicheroErrores.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_FOR.h"
#include "clsGesPresentacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "model/TDQ73_MAIN.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "platform/WorkFile.h"
#include "printfile/Impresoras.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace model {

// Supplies the filing run with its working procedures: they count records, write the work files,
// judge the print module's error file, name and place the outputs, stamp what was filed and derive
// values for the record objects. Most of them do their work inside a vb::Trap and answer False,
// zero or an empty string after an error, while those without one let the error reach the caller.
// The error marks are the one part with state: marcasAbiertas_ and marcasFallidas_ tie
// booActualizarMarcaError, booConfirmarMarcas and DeshacerMarcas into a single transaction.
// Amounts have an order too: AcumularCalculo needs them signed, so it comes before
// ImportesNegativos.
QString ClsPresentacion::strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const {
    return TDQ73_MAIN::strObtenerTextoMensaje(g_, p_strSeccion, p_lngNumero, strIdioma);
}

// Sums with one query instead of one per return: each selected return adds a "NIF = ?" and, in the
// same order, its value. Three returns give "NIF = ? OR NIF = ? OR NIF = ?". A NIF selected twice
// only repeats a condition, so its rows are still summed once. Zero stands for an empty selection
// as well as for a failed query.
qint32 ClsPresentacion::lngNumTotalReg(const vb::Collection& p_Datos) {
    vb::Trap trap(QStringLiteral("lngNumTotalReg"), platform::appTitle());
    qint32 total = 0;
    trap.step([&] {
        // Without a condition the statement would end in a bare WHERE, which is not valid SQL.
        if (p_Datos.isEmpty()) return;
        QStringList condiciones;
        jet::Params valores;
        for (int i = 1; i <= p_Datos.Count(); ++i) {
            condiciones << QStringLiteral("NIF = ?");
            valores.push_back(vb::Variant(p_Datos.Sub(i)->Text(u"NIF"_qs)));
        }
        vb::Collection filas;
        if (!g_.goBDEscritura->booRecuperarDatosSQL(u"SELECT SUM(NUM_TOTAL_REG) FROM CS_LISTA_REG_RET WHERE "_qs +
                                                        condiciones.join(u" OR "_qs),
                                                    valores, filas))
            throw vb::Error(vb::errDbGeneric, QStringLiteral("CS_LISTA_REG_RET"));
        if (filas.Count() > 0) total = ZNG_FOR::lngBAS_VAL(filas.Sub(1)->Text(1));
    });
    return trap.ok() ? total : 0;
}

// Builds the whole text in memory first, one code page 1252 line with CR LF for each record, so
// that the disk sees a single write and a single commit.
bool ClsPresentacion::booGuardarRegistros(vb::Collection& p_Registros, const QString& p_strFichero,
                                          bool p_booDesdeInicio) {
    vb::Trap trap(QStringLiteral("Guardar Registros"), platform::appTitle());
    // The data file is a work file of the run (the print module reads it):
    // the records are added to it, or, from the start, the file is written
    // again with them over its first bytes and the rest as it was. A write
    // the disk refuses leaves the file as it was, names it and the cause,
    // and leaves every record in the collection.
    return trap.step([&] {
        platform::WorkFile f(platform::nativeTargetPath(p_strFichero), p_strFichero);
        // Called right at the failed operation, so that the error is built from what the work file
        // reports at that moment.
        const auto fallo = [&] { throw f.errFallo(); };
        QByteArray lineas;
        for (int i = 1; i <= p_Registros.Count(); ++i)
            lineas += platform::toCp1252(p_Registros.Text(i)) + "\r\n";
        // What follows the records is kept from the file there (not from
        // where a link at its name points: the link itself is replaced).
        if (const QFileInfo info(platform::nativePath(p_strFichero));
            p_booDesdeInicio && info.isFile() && !info.isSymLink()) {
            QFile viejo(info.filePath());
            if (!viejo.open(QIODevice::ReadOnly))
                throw vb::Error(vb::errPathFileAccess, vb::Error(vb::errPathFileAccess).description() +
                                                           QStringLiteral(": ") + p_strFichero);
            const QByteArray resto = viejo.readAll();
            // With 500 bytes of new records over a file of 1200, the last 700 bytes are carried
            // over and the file keeps its length. An old file no longer than the new records is
            // covered completely and adds nothing.
            if (resto.size() > lineas.size()) lineas += resto.mid(lineas.size());
        }
        // From the start, lineas already holds the complete new content, kept tail included, so
        // the file is written anew; otherwise the records go after what is there.
        if (!f.open(p_booDesdeInicio ? QIODevice::WriteOnly : (QIODevice::WriteOnly | QIODevice::Append)))
            fallo();
        if (f.write(lineas) != lineas.size() || !f.commit()) fallo();
        // Emptied only after the commit: the caller can fill the same collection with the next
        // records without writing these twice, and after a failure it still has them to try again.
        p_Registros.Clear();
    });
}

// The verdict starts as a failure and only a file that was read and judged correct turns it
// around. A missing database or an error during the reading therefore counts as a failed run.
bool ClsPresentacion::booHayErrorGrave(const QString& p_strFichero) {
    vb::Trap trap(QStringLiteral(" Hay Error Grave"), platform::appTitle());
    bool grave = true;
    trap.step([&] {
        if (!g_.goBDLectura || !g_.goBDLectura->Dtb()) throw vb::Error(vb::errObjectRequired);
        const printsupport::ResultadoFicheroErrores r =
            printsupport::LeerFicheroErrores(p_strFichero, *g_.goBDLectura->Dtb());
        // A serious error is explained by the error file itself, so only the other failures, which
        // may leave nothing to read there, get a message of their own below.
        grave = !r.booEjecucionCorrecta();
        // A file not read whole, or one that does not end with the run's
        // success line, is a failed run as much as a serious error.
        if (grave && !r.booHayErrorGrave)
            trap.fail(strMensaje(u"PAN"_qs, 161) + (r.strFallo.isEmpty() ? QString() : u"\n"_qs + r.strFallo));
    });
    return grave;
}

// Reads the error file again and picks the notices by their code, not by their text, which changes
// with the language. Without a database it returns quietly, because a missing notice must not turn
// a run that filed into a failed one.
void ClsPresentacion::AvisarSinHojaBarras(const QString& p_strFichero) {
    if (!g_.goBDLectura || !g_.goBDLectura->Dtb()) return;
    // The texts are the print module's, written in the run's language.
    QStringList textos;
    // The temporary result lives only as long as the reading expression needs it in older language
    // rules, so colAvisos is taken directly as a member, which keeps the whole result alive
    // through the loop.
    for (const auto& aviso : printsupport::LeerFicheroErrores(p_strFichero, *g_.goBDLectura->Dtb()).colAvisos)
        if (aviso.strCodigo == printsupport::kCodigoAvisoSinHojaBarras) textos << aviso.strTexto.trimmed();
    if (textos.isEmpty()) return;
    ui::msgBox(textos.join(u"\n\n"_qs), ui::Icon::Warning, ui::Buttons::Ok, model::strTituloOrganismo());
}

// False has two meanings: the copy failed and the target was not replaced, or the copy is complete
// and only the source could not be deleted. The order matters, since deleting is tried only after
// a good copy.
bool ClsPresentacion::MoverFichero(const QString& p_strOrigen, const QString& p_strDestino) {
    // The common copy: whole or not at all, and never through a link planted
    // at the target's name (the working folder may be a shared one); a
    // refusal names the target.
    return ZNG_FIC::booCopiarFichero(p_strOrigen, p_strDestino) && ZNG_FIC::booBorrarFichero(p_strOrigen);
}

// The folder is worked out again at every call and not remembered, so the internet folder, the
// disk copy folder and the final place of the exchange files follow the same rule.
QString ClsPresentacion::strCarpetaIntercambio() const {
    const QString programa = platform::Folders::program();
    const QFileInfo info(programa);
    if (info.isDir() && info.isWritable()) return programa;
    // Before a working folder is set, the configuration folder takes its place, so the result does
    // not become a path relative to the current directory.
    return g_.strCarpetaTrabajo.isEmpty() ? platform::Folders::config() : g_.strCarpetaTrabajo;
}

QString ClsPresentacion::strCarpetaInternet() const {
    return ZNG_FIC::strComponerRuta(strCarpetaIntercambio(), u"Pordalia"_qs);
}

// The folder is taken from the file's own path, so a file outside the usual internet folder gets
// its folder made as well.
void ClsPresentacion::CrearCarpetaInternet(const QString& p_strFicheroInternet) const {
    const QString carpeta = QFileInfo(p_strFicheroInternet).absolutePath();
    // Both paths are cleaned before they are compared, so a doubled or trailing separator does not
    // hide that they are the same folder. A link is refused only there; in another folder it is
    // accepted.
    if (QDir::cleanPath(carpeta) == QDir::cleanPath(platform::nativeExactPath(strCarpetaInternet())) &&
        platform::isSymLink(carpeta))
        throw vb::Error(vb::errPathFileAccess, strMensaje(u"INS"_qs, 4) + u' ' + carpeta);
    // mkpath also makes the missing parents and succeeds when the folder already exists, so a
    // second run passes here.
    if (QDir().mkpath(carpeta)) return;
    // Kept at once, because the calls that build the message may change errno.
    const int sistema = errno;
    throw vb::Error(vb::errPathFileAccess,
                    platform::strCausa(platform::causaDeEscritura(carpeta, sistema), carpeta));
}

QString ClsPresentacion::strCarpetaSoporte() const {
    const QString carpeta = ZNG_FIC::strComponerRuta(strCarpetaIntercambio(), u"Soporte"_qs);
    // The link is looked for before mkpath, which would accept a link to an existing folder as a
    // folder already made.
    if (platform::isSymLink(carpeta)) return QString();
    return QDir().mkpath(carpeta) ? carpeta : QString();
}

// Lists what is really on disk, in a fixed order: internet file, PDF, folder of the disk copy.
// Since the first path is the one offered for opening, that order also decides what opens.
void ClsPresentacion::AvisarSalidas(const QString& p_strImpresora, const QString& p_strFicheroInternet,
                                    const QString& p_strCarpetaSoporte) const {
    ui::OutputNotice aviso;
    aviso.text = strMensaje(u"PAN"_qs, 205);
    // The text and the list of paths grow together, so each path the notice can open is also named
    // in it.
    auto agregar = [&](const QString& ruta, qint32 p_lngMensaje) {
        aviso.text += u"\n\n"_qs + strMensaje(u"PAN"_qs, p_lngMensaje) + u'\n' + platform::nativePath(ruta);
        aviso.paths << ruta;
    };
    if (!p_strFicheroInternet.isEmpty() && QFileInfo::exists(platform::nativePath(p_strFicheroInternet)))
        agregar(p_strFicheroInternet, 206);
    // The blanks are trimmed before the prefix is cut off, as leading ones would shift the cut: "
    // PDF:/tmp/a.pdf" gives "/tmp/a.pdf". A real printer gives an empty path and no entry.
    const QString pdf = printengine::Impresoras::booEsNombrePDF(p_strImpresora)
                            ? p_strImpresora.trimmed().mid(printengine::Impresoras::kPrefijoPDF.size())
                            : QString();
    // Beside an internet file the PDF is its information sheet.
    const bool hoja = !p_strFicheroInternet.isEmpty();
    if (!pdf.isEmpty() && QFileInfo::exists(platform::nativePath(pdf))) agregar(pdf, hoja ? 207 : 208);
    if (!p_strCarpetaSoporte.isEmpty() && QFileInfo(platform::nativePath(p_strCarpetaSoporte)).isDir())
        agregar(p_strCarpetaSoporte, 209);
    // The text already has its opening sentence here, so the paths are what tells whether there is
    // anything to announce.
    if (aviso.paths.isEmpty()) return;
    aviso.title = model::strTituloOrganismo();
    ui::sink().showOutput(aviso);
}

// Both kinds of filing write the same keys except UNIDAD. What does not apply is written as empty
// or zero instead of being left out, so no earlier value of such a key can remain in the file.
void ClsPresentacion::EscribirFicheroParametros(const QString& p_strFichero, const QString& p_strDatos,
                                                const QString& p_strErrores, bool p_booImpresion,
                                                const QString& p_strInternet, qint32 p_lngCopiasInt,
                                                qint32 p_lngCopiasAdm, const QString& p_strImpresora,
                                                const QString& p_strIdioma, const QString& p_strPrevisualizar) const {
    const auto grabar = [&](const QString& clave, const QString& valor) {
        B_Utilidades_Comun::GrabarIniRuta(p_strFichero, u"Parametros"_qs, clave, valor);
    };
    grabar(u"FICHERODATOS"_qs, p_strDatos);
    grabar(u"FICHEROERRORES"_qs, p_strErrores);
    grabar(u"FICHEROINTERNET"_qs, p_booImpresion ? QString() : p_strInternet);
    // A paper filing with 2 and 1 copies writes "2" and "1"; an internet filing writes "0" for
    // both, whatever counts were passed.
    grabar(u"COPIASINTERESADO"_qs, QString::number(p_booImpresion ? p_lngCopiasInt : 0));
    grabar(u"COPIASADMINISTRACION"_qs, QString::number(p_booImpresion ? p_lngCopiasAdm : 0));
    grabar(u"IMPRESORA"_qs, p_strImpresora);
    grabar(u"ZNV"_qs, u"S"_qs);
    grabar(u"IDIOMA"_qs, p_strIdioma);
    grabar(u"PREVISUALIZAR"_qs, p_strPrevisualizar);
    // Asking for the folder also makes it. When that fails the key is written empty.
    if (p_booImpresion) grabar(u"UNIDAD"_qs, strCarpetaSoporte());
    // Comes after the keys, so a key that cannot be written throws before the file gets its mark.
    ZNG_FINI::GrabarMarcaOrigenPrograma(p_strFichero);
}

// Splits the period code into its last character, the periodicity, and the number before it: "03M"
// gives "M" and 3, and a code of one character gives period 0. A code or argument that does not
// fit yields an empty name without an error, so the caller must test for it.
QString ClsPresentacion::strObtenerNombreFicheroInternet(qint32 p_intEjercicio, const QString& p_strCodigoPeriodo,
                                                         qint32 p_lngNumDeclaraciones, const QString& p_strModelo,
                                                         QString& p_strNif) {
    vb::Trap trap(QStringLiteral("Nombre de Fichero Internet"), platform::appTitle());
    QString nombre;
    trap.step([&] {
        bool valido = !p_strCodigoPeriodo.isEmpty();
        const QString periodicidad = p_strCodigoPeriodo.right(1);
        qint32 periodo = 0;
        for (int i = 0; i + 1 < p_strCodigoPeriodo.size() && valido; ++i) {
            if (!p_strCodigoPeriodo[i].isDigit()) valido = false;
            else periodo = periodo * 10 + p_strCodigoPeriodo[i].digitValue();
            // The limit is checked after each digit, which ends the loop long before a long run of
            // digits could overflow the number.
            if (periodo > 9999) valido = false;
        }
        // p_strNif belongs to the caller, who gets the trimmed value back even when no name is
        // made.
        p_strNif = p_strNif.trimmed();
        if (p_intEjercicio < 0 || p_strModelo.trimmed().isEmpty()) valido = false;
        if (!valido) return;
        // The name only: the folder is made by the internet run that uses
        // it, so a paper filing never stops at it.
        const QString carpeta = strCarpetaInternet();
        // A manager of its own, made just to compose the name, so this works without the one that
        // drives the filing.
        filing::clsGesPresentacion gestor;
        nombre = gestor.strNombreFicheroInternet(p_intEjercicio, periodicidad, periodo, p_lngNumDeclaraciones,
                                                 p_strNif, p_strModelo, carpeta);
    });
    return trap.ok() ? nombre : QString();
}

// The first mark opens the transaction and later ones join it. If the second of three payees is
// refused, the first one's mark is undone and the third fails at the marcasFallidas_ test without
// touching the database.
bool ClsPresentacion::booActualizarMarcaError(const vb::Collection& p_Perceptor, const QString& p_strMarca) {
    vb::Trap trap(QStringLiteral("Actualizar Marca Error"), platform::appTitle());
    trap.step([&] {
        const qint32 codigo = ZNG_FOR::lngBAS_VAL(p_Perceptor.Item(u"COD_PER"_qs).toStr());
        if (marcasFallidas_) throw vb::Error(vb::errDbGeneric, QStringLiteral("La transacción se ha deshecho."));
        auto& bd = *g_.goBDEscritura;
        if (!marcasAbiertas_) {
            // Thrown before either flag changes, so a missing database does not count as a refused
            // mark.
            if (!bd.Dtb()) throw vb::Error(vb::errObjectRequired);
            // A transaction that cannot be opened takes no mark at all.
            marcasFallidas_ = true;
            bd.Dtb()->begin();
            marcasAbiertas_ = true;
            marcasFallidas_ = false;
        }
        if (!bd.booEjecutarSQL(u"UPDATE PERCEPTOR SET MARCA = ? WHERE COD_PER = ?"_qs,
                               {vb::Variant(p_strMarca), vb::Variant(codigo)}, false, false)) {
            // Copied before the rollback, which uses the same database object and could replace
            // its last error.
            const vb::Error error(bd.lngUltimoError(), bd.strDescripcionUltimoError());
            DeshacerMarcas();
            marcasFallidas_ = true;
            throw error;
        }
    });
    return trap.ok();
}

// After a refused mark there is no open transaction, so this answers True; that failure was
// already reported by booActualizarMarcaError.
bool ClsPresentacion::booConfirmarMarcas() {
    if (!marcasAbiertas_) return true;
    // Lowered before the commit, so that a later DeshacerMarcas does not roll back a transaction
    // that has already ended, whichever way the commit goes.
    marcasAbiertas_ = false;
    vb::Trap trap(QStringLiteral("Actualizar Marca Error"), platform::appTitle());
    // A commit that fails leaves nothing: the transaction is undone.
    if (trap.step([&] { g_.goBDEscritura->Dtb()->commit(); })) return true;
    marcasFallidas_ = true;
    return false;
}

// Does nothing without an open transaction, so it can be called on every way out of a run. It
// leaves marcasFallidas_ alone; the caller that met the refusal sets it.
void ClsPresentacion::DeshacerMarcas() {
    if (!marcasAbiertas_) return;
    marcasAbiertas_ = false;
    g_.goBDEscritura->booDeshacerTransaccion();
}

bool ClsPresentacion::booActualizarTabla(const vb::Collection& p_Declaracion, const QString& p_strDestino) {
    vb::Trap trap(QStringLiteral("Actualizar Tabla"), platform::appTitle());
    trap.step([&] {
        const QString nif = p_Declaracion.Text(u"NIF"_qs);
        const qint32 ejercicio = ZNG_FOR::lngBAS_VAL(p_Declaracion.Text(u"EJERCICIO"_qs));
        // Date and time come from a single reading of the clock, so a stamp made around midnight
        // cannot join one day's date to the next day's time.
        const QDateTime momento = ahora ? ahora() : QDateTime::currentDateTime();
        g_.goBDEscritura->booEjecutarSQL(
            u"UPDATE RETENEDOR SET FECHA = ?, HORA = ?, DESTINO = ? WHERE NIF = ? AND EJERCICIO = ?"_qs,
            {vb::Variant(momento.toString(u"dd/MM/yyyy"_qs)), vb::Variant(momento.toString(u"HH:mm:ss"_qs)),
             vb::Variant(p_strDestino), vb::Variant(nif), vb::Variant(ejercicio)},
            false, false);
    });
    return trap.ok();
}

// Only contact type "P", in either case, takes name and telephone from PRESENTADOR. With another
// type, or with no presenter row, the contact stays as it was and the result is still True.
bool ClsPresentacion::booCalcularPersonaContacto(vb::Collection& p_Retenedor) {
    vb::Trap trap(QStringLiteral("Calcular Persona de Contacto"), platform::appTitle());
    trap.step([&] {
        QString tipo;
        g_.goGestorObjetos->RecuperarValor(u"RETENEDOR"_qs, u"TIPO_CONTACTO"_qs, tipo, p_Retenedor);
        if (tipo.toUpper() != u"P") return;
        vb::Collection filas;
        if (!g_.goBDEscritura->booRecuperarDatosSQL(u"SELECT NOM_CONTACTO, TEL_CONTACTO FROM PRESENTADOR"_qs, filas))
            throw vb::Error(vb::errDbGeneric, QStringLiteral("PRESENTADOR"));
        if (filas.isEmpty()) return;
        const vb::CollectionRef fila = filas.Sub(1);
        g_.goGestorObjetos->AsignarValor(u"RETENEDOR"_qs, u"NOM_CONTACTO"_qs, fila->Text(1).trimmed(), p_Retenedor);
        g_.goGestorObjetos->AsignarValor(u"RETENEDOR"_qs, u"TEL_CONTACTO"_qs, fila->Text(2).trimmed(), p_Retenedor);
    });
    return trap.ok();
}

bool ClsPresentacion::booCalcularRetenedor(vb::Collection& p_Retenedor) {
    vb::Trap trap(QStringLiteral("Calcular Retenedor"), platform::appTitle());
    trap.step([&] {
        QString cp;
        g_.goGestorObjetos->RecuperarValor(u"RETENEDOR"_qs, u"CP"_qs, cp, p_Retenedor);
        // The first two digits of a Spanish postal code are its province: "48001" gives "48". An
        // empty code gives an empty province.
        g_.goGestorObjetos->AsignarValor(u"RETENEDOR"_qs, u"PROVINCIA_COD"_qs, cp.left(2), p_Retenedor);
    });
    return trap.ok();
}

// Adds one payee to the caller's running total: CALCULO1 takes the two payment amounts, CALCULO2
// the two withheld ones, and another name adds nothing. Amounts of 1000.00 and -200.00 add 800.00.
// After ImportesNegativos the minus is gone and the same payee would add 1200.00.
void ClsPresentacion::AcumularCalculo(const vb::Collection& p_Perceptor, const QString& p_strCalculo,
                                      vb::Currency& p_curTotal) {
    vb::Trap trap{QString(), platform::appTitle()};
    trap.step([&] {
        auto importe = [&](const QString& p) {
            vb::Currency c;
            g_.goGestorObjetos->RecuperarValor(u"PERCEPTOR"_qs, p, c, p_Perceptor);
            return c;
        };
        if (p_strCalculo == u"CALCULO1")
            p_curTotal += importe(u"IMP_PERC_INT"_qs) + importe(u"VAL_PERC_ESP"_qs);
        else if (p_strCalculo == u"CALCULO2")
            p_curTotal += importe(u"RETEN_PRACT"_qs) + importe(u"ING_CUEN_EFEC"_qs);
    });
}

// The record holds amount and sign apart: -150.25 becomes 150.25 with "N", while zero or a
// positive amount gets an empty sign. It must run once per payee, because a second pass would find
// 150.25 and clear the "N".
void ClsPresentacion::ImportesNegativos(vb::Collection& p_Perceptor) {
    vb::Trap trap(QStringLiteral("Importes Negativas"), platform::appTitle());
    auto& o = *g_.goGestorObjetos;
    const QString k = u"PERCEPTOR"_qs;
    for (const auto& [importe, signo] : {std::pair{u"IMP_PERC_INT"_qs, u"SIGNO_PERC_INT"_qs},
                                         std::pair{u"VAL_PERC_ESP"_qs, u"SIGNO_PERC_ESP"_qs}}) {
        // The init captures give the lambda ordinary names for the pair's parts, since C++17 does
        // not let a lambda capture structured bindings directly.
        trap.step([&, &importe = importe, &signo = signo] {
            vb::Currency c;
            o.RecuperarValor(k, importe, c, p_Perceptor);
            QString s;
            if (c.isNegative()) {
                s = QStringLiteral("N");
                c = -c;
            }
            o.AsignarValor(k, importe, c, p_Perceptor);
            o.AsignarValor(k, signo, s, p_Perceptor);
        });
    }
    trap.step([&] {
        qint32 ej = 0;
        o.RecuperarValor(k, u"EJ_DEVENGO"_qs, ej, p_Perceptor);
        // An accrual year equal to the fiscal year is stored as 0; with 2011 as fiscal year, 2011
        // becomes 0 and 2009 stays.
        if (ej == kEjercicioFiscal) o.AsignarValor(k, u"EJ_DEVENGO"_qs, qint32(0), p_Perceptor);
    });
}

// Only the first total is split into sign and amount: -800.00 is stored as "N" and 800.00. The
// second is stored as it comes, with whatever sign it has.
void ClsPresentacion::AsignarTotalesRetenedor(vb::Collection& p_Otros, vb::Currency p_curCalculo1,
                                              vb::Currency p_curCalculo2, qint32 p_lngPerceptores) {
    auto& o = *g_.goGestorObjetos;
    const QString k = u"OTROS"_qs;
    const bool negativo = p_curCalculo1.isNegative();
    o.AsignarValor(k, u"IMP_TOT_PER_SIGNO"_qs, negativo ? u"N"_qs : QString(), p_Otros);
    o.AsignarValor(k, u"IMP_TOT_PER_IMPORTE"_qs, negativo ? -p_curCalculo1 : p_curCalculo1, p_Otros);
    o.AsignarValor(k, u"IMP_TOT_RET_ING_CUENTA"_qs, p_curCalculo2, p_Otros);
    o.AsignarValor(k, u"TOT_PER"_qs, p_lngPerceptores, p_Otros);
}

}  // namespace model
