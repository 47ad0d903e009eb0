/*
 * Drives the two long operations, saving and restoring, and the checks they share. Saving
 * compresses each registered file, appends the bodies to one temporary file, builds a provisional
 * backup from them, reads that back and only then writes the chosen file. Restoring reads the
 * header, unpacks into its own folder, tests the result, copies the present database aside and
 * then converts or replaces it. colCabeceras_ carries the entries between these steps, so it must
 * be filled before anything is unpacked, and lngTamEsperado_ holds the size that the entry in hand
 * has to reach.
 */
#include "clsGestorCopiaSeguridad.h"

#include "ClsLLamarInforme.h"
#include "Comun.h"
#include "F_ELEGIR.h"
#include "F_GUARDAR.h"
#include "ZNG_BAS.h"
#include "ZNG_FIC.h"
#include "clsCompresorPkware.h"
#include "clsFicTemporal.h"
#include "jet/Database.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "support/WaitCursor.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"
#include "zng/ZNG_FIC.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <sqlite3.h>

namespace backup {

namespace {

const QString kSubRutina = QStringLiteral("SUBRUTINA");
const QString kNombre = QStringLiteral("NOMBRE");
const QString kZnv = QStringLiteral("ZNV");

void aviso(const QString& texto, std::optional<QString> titulo = std::nullopt,
           ui::Icon icono = ui::Icon::Information) {
    ui::msgBox(texto, icono, ui::Buttons::Ok, std::move(titulo), strTituloLibreria());
}

// A text in Spanish when the language is exactly "C", else in Basque.
QString texto(const QString& idioma, const char16_t* cas, const char16_t* eus) {
    return QString::fromUtf16(idioma == QStringLiteral("C") ? cas : eus);
}

// Null when no window of the program has the focus; the choosers then open without a parent.
QWidget* ventanaActiva() { return QApplication::activeWindow(); }

// The temporary folder by the name it was given: one that is not there has
// no path of its own to tell (the toolkit's temporary path is then empty).
QString strCarpetaTemporal() {
    const QString carpeta = platform::Folders::temp();
    if (!carpeta.isEmpty()) return platform::nativePath(carpeta);
    const QString dada = qEnvironmentVariable("TMPDIR");
    // An unset or empty TMPDIR counts as "/tmp"; otherwise the value is tidied, so "/var/tmp/" is
    // shown as "/var/tmp".
    return dada.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(dada);
}

// The folder of the safety copies: "_bak" of the working folder.
QString strCarpetaCopias(const QString& p_strCarpetaTrabajo) {
    return p_strCarpetaTrabajo + QStringLiteral("/_bak");
}

// A folder of the working folder that the restore empties or writes: a link
// planted in its place is refused, naming it, before anything is done.
bool booRechazarEnlace(const QString& p_strCarpeta) {
    // True means the box has been shown and the caller has to stop before touching the folder.
    if (!platform::isSymLink(p_strCarpeta)) return false;
    aviso(QStringLiteral("No se pudo crear '") + p_strCarpeta + QStringLiteral("'."));
    return true;
}

}  // namespace

// The collections exist from the start, so their Count can be asked without a null test.
// colConsultas is public and can be replaced by the caller, which is why its uses do test it.
clsGestorCopiaSeguridad::clsGestorCopiaSeguridad()
    : objConversorBD(std::make_shared<ClsConversionBD>()),
      colConsultas(vb::Collection::create()),
      colFicheros_(vb::Collection::create()),
      colCabeceras_(vb::Collection::create()) {}

QString clsGestorCopiaSeguridad::strComponerRuta(const QString& p_strCarpeta, const QString& p_strNombre) {
    // Paths keep their letter case here: this file system tells case apart.
    QString carpeta = p_strCarpeta.trimmed();
    QString nombre = p_strNombre.trimmed();
    // Exactly one separator joins the parts. Nested calls rely on this: an empty sub-route with
    // "A.MDB" gives "/A.MDB", and joining that to "/work" drops its leading slash and gives
    // "/work/A.MDB".
    if (!carpeta.endsWith(u'/') && !carpeta.endsWith(u'\\')) carpeta += u'/';
    if (nombre.startsWith(u'/') || nombre.startsWith(u'\\')) nombre.remove(0, 1);
    return carpeta + nombre;
}

bool clsGestorCopiaSeguridad::booExisteRuta(const QString& p_strRuta) {
    // A blank path counts as not existing and is not resolved at all.
    if (p_strRuta.trimmed().isEmpty()) return false;
    return QFileInfo::exists(platform::nativePath(p_strRuta));
}

QString clsGestorCopiaSeguridad::strCarpetaRestauracion(const QString& p_strCarpetaTrabajo) {
    return ZNG_FIC::strComponerRuta(p_strCarpetaTrabajo, QStringLiteral("_TmpCs"));
}

// Works backwards from the unpacking folder: the names of the files found in it tell which
// half-written copies to look for elsewhere. Without that folder there is nothing to go by, and
// the answer is empty.
QStringList clsGestorCopiaSeguridad::RecogerRestauracionCortada(const QString& p_strCarpetaTrabajo) {
    QStringList borrados;
    const QDir trabajo(platform::nativePath(p_strCarpetaTrabajo));
    const QString carpeta = platform::nativeTargetPath(strCarpetaRestauracion(p_strCarpetaTrabajo));
    const QFileInfo desempaquetado(carpeta);
    // A link in the folder's place ends the work here, so nothing is deleted in whatever it points
    // to.
    if (carpeta.isEmpty() || !desempaquetado.isDir() || platform::isSymLink(carpeta)) return borrados;
    const QString copias = strCarpetaCopias(trabajo.path());
    // A linked "_bak" is left out for the same reason, while the working folder itself is still
    // cleared.
    const bool copiasPropias = !platform::isSymLink(copias);
    // The copies written under a work name beside their targets (the
    // working database and its safety copy in "_bak"): the targets stay.
    for (const QString& nombre : QDir(desempaquetado.filePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        borrados << platform::WorkFile::BorrarTemporales(
            trabajo.path(), [&](const QString& destino) { return destino == nombre; });
        // Matches the names booCopiaSeguridadPrevia gives: for "TDQ73W11.MDB" both "TDQ73W111.BAK"
        // and "TDQ73W1127.BAK" fit. Escaping keeps a dot or bracket in the base name from acting
        // as a pattern.
        const QRegularExpression copiaPrevia(
            u'^' + QRegularExpression::escape(ZNG_FIC::strExtraerNombreSinExtension(nombre)) +
            QStringLiteral("[0-9]+\\.BAK$"));
        if (copiasPropias)
            borrados << platform::WorkFile::BorrarTemporales(
                copias, [&](const QString& destino) { return copiaPrevia.match(destino).hasMatch(); });
    }
    // Goes last, because its file names were needed by the loop above. A folder that could not be
    // removed whole is not reported as removed.
    if (QDir(desempaquetado.filePath()).removeRecursively()) borrados << desempaquetado.filePath();
    return borrados;
}

QString clsGestorCopiaSeguridad::strNombreCopiaDefecto() {
    // For model "Q73" and year 2011 this gives "Copia Seguridad Q73 2011".
    return QStringLiteral("Copia Seguridad ") + strModelo + QStringLiteral(" ") + QString::number(intEjercicio);
}

// Only the two names are stored; the file is first read in booSalvar. The order of the calls
// becomes the order of the entries in the backup, and a file registered twice is saved twice.
bool clsGestorCopiaSeguridad::booAgregarFichero(const QString& p_strSubRuta, const QString& p_strArchivo) {
    vb::Trap trap(QStringLiteral("Agregar fichero"), strTituloLibreria());
    trap.step([&] {
        auto item = vb::Collection::create();
        item->Add(p_strSubRuta, kSubRutina);
        item->Add(p_strArchivo, kNombre);
        colFicheros_->Add(item);
    });
    return trap.ok();
}

bool clsGestorCopiaSeguridad::booCopiaSeguridadPrevia(const QString& p_strFichero) {
    const QString carpeta = strCarpetaCopias(strCarpetaTrabajo);
    if (booRechazarEnlace(carpeta)) return false;
    ZNG_FIC::CrearCarpeta(carpeta);
    // The first backup entry names the copy, whatever file is being copied; the file's own name
    // serves only when there are no entries. The name read from a header is padded with blanks,
    // hence the trimming.
    const QString nombre = colCabeceras_->Count() > 0 ? colCabeceras_->Sub(1)->Text(kNombre).trimmed()
                                                        : ZNG_FIC::strExtraerNombreFichero(p_strFichero);
    const QString base = ZNG_FIC::strExtraerNombreSinExtension(nombre);
    // Takes the first free number: if "X1.BAK" and "X2.BAK" exist, the copy becomes "X3.BAK".
    // Earlier copies are not overwritten, and when all 32,767 names are taken the answer is False.
    for (qint32 n = 1; n <= 32767; ++n) {
        const QString copia = carpeta + QStringLiteral("/") + base + QString::number(n) + QStringLiteral(".BAK");
        if (booExisteRuta(copia)) continue;
        // A failed copy ends the search instead of trying the next number, and strFicheroBAK keeps
        // its previous value.
        if (!ZNG_FIC::booCopiarFichero(p_strFichero, copia)) return false;
        strFicheroBAK = copia;
        return true;
    }
    return false;
}

bool clsGestorCopiaSeguridad::booDescomprimirFichero(const QString& p_strDestino, const QString& p_strComprimido) {
    vb::Trap trap(QStringLiteral("Descomprimir fichero"), strTituloLibreria());
    // What the target held is kept in "_bak" before it is overwritten (an
    // empty target has nothing to keep).
    const QString destino = platform::nativeTargetPath(p_strDestino);
    // A link at the target's name (one planted in the restore folder of a
    // shared working folder) is not written through.
    if (platform::isSymLink(destino)) {
        aviso(texto(strIdioma, u"No se ha podido descomprimir el fichero", u"Fitxategia ezin izan da deskonprimatu") +
                  QStringLiteral("\r\n") + p_strDestino,
              kZnv);
        return false;
    }
    // If the safety copy cannot be made, the target is left untouched and nothing is unpacked.
    if (QFileInfo(destino).isFile() && QFileInfo(destino).size() > 0) {
        if (!booCopiaSeguridadPrevia(p_strDestino)) trap.markFailed();
    }
    if (trap.ok()) {
        // The unpacking stops as soon as it passes the size the entry
        // recorded, and that size must be met exactly. The settings' bound
        // on outside archives does not apply to the program's own backups.
        std::optional<platform::Causa> causa;
        // An empty target path stops here, before the unpacker is called. The limit passed is the
        // recorded size, or the nine-digit maximum when lngTamEsperado_ is -1.
        bool bien = !destino.isEmpty() && general::clsCompresorPkware().bPKWExtractDeclarado(
                                              platform::nativePath(p_strComprimido), destino,
                                              lngTamEsperado_ >= 0 ? lngTamEsperado_ : kTamanoMaximoEntrada, &causa);
        // The limit above catches a body that is too long; this test catches one that is too
        // short. With 1000 bytes recorded and 990 unpacked, the file is removed so that no partial
        // file stays under the target's name.
        if (bien && lngTamEsperado_ >= 0 && QFileInfo(destino).size() != lngTamEsperado_) {
            QFile::remove(destino);
            bien = false;
        }
        if (!bien) {
            QString mensaje =
                texto(strIdioma, u"No se ha podido descomprimir el fichero", u"Fitxategia ezin izan da deskonprimatu");
            // Without a known storage cause the box shows the general sentence alone.
            if (causa) mensaje += QStringLiteral("\r\n") + platform::strCausa(*causa, destino);
            aviso(mensaje, kZnv);
            trap.markFailed();
        }
    }
    return trap.ok();
}

// Unpacks into a temporary file, so the content can be judged before the restore folder receives
// it. booRecomponerFicheros calls this only for a backup with a single entry, and takes False as a
// cancel, not as a failure.
bool clsGestorCopiaSeguridad::booAceptarContenido(const QString& p_strFichero, const QString& p_strComprimido) {
    vb::Trap trap(QStringLiteral("Aceptar Contenido"), strTituloLibreria());
    const QString temporal = general::clsFicTemporal().strCrear();
    if (temporal.isEmpty() || !booDescomprimirFichero(temporal, p_strComprimido)) trap.markFailed();
    if (trap.ok()) {
        // Three outcomes: a file that passes this test is shown in the report and the user
        // decides; one that does not is refused if there are queries to show; with no queries it
        // is accepted without a report.
        if (ZNG_BAS::booComprobarBaseDatos(temporal, 2, QStringLiteral("RESUMEN_DECLARANTES"))) {
            // The wait cursor of booRestaurar is still in force, so an arrow is stacked on top
            // while the form is open. Each override needs its own restore, and the step in between
            // keeps a raised error from skipping it.
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            trap.step([&] {
                ClsLLamarInforme informe;
                informe.strBDL = strBDLectura;
                informe.strConfiguracion = strFIni;
                informe.setStrRutaCs(p_strFichero);
                informe.strIdioma = strIdioma;
                informe.strBDE = temporal;
                if (colConsultas && colConsultas->Count() > 0)
                    for (const auto& e : colConsultas->entries()) informe.booAgregarConsultas(e.value.toStr());
                informe.strTituloListaElementos = strTituloListaElementos;
                informe.strTituloNumElementos = strTituloNumElementos;
                informe.MostrarFormularioInforme();
                if (!informe.booAceptar) trap.markFailed();
            });
            QApplication::restoreOverrideCursor();
        } else if (colConsultas && colConsultas->Count() > 0) {
            aviso(texto(strIdioma, u"No se recuperarán los datos por no ser una copia de seguridad de este ejercicio",
                        u"Ez dira berreskuratuko datuak ez izateagaitik oraingo ekitaldikoak segurtasun-kopia"),
                  kZnv);
            trap.markFailed();
        }
    }
    // Runs after acceptance, refusal and failure alike; the accepted content is unpacked again
    // from the compressed file.
    if (!temporal.isEmpty()) ZNG_FIC::booBorrarFichero(temporal);
    return trap.ok();
}

bool clsGestorCopiaSeguridad::booBaseDatosIntegra(const QString& p_strBD) {
    bool integra = false;
    vb::Trap trap(QStringLiteral("Restaurar"), strTituloLibreria());
    // An error while opening leaves integra False, and booRestaurar then words the refusal.
    trap.silent([&] {
        auto db = jet::Database::open(platform::nativePath(p_strBD), false, true);
        sqlite3_stmt* st = nullptr;
        // SQLite answers a single row "ok" for a sound database and rows describing the problems
        // otherwise, so the first row is enough.
        if (sqlite3_prepare_v2(db->handle(), "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const auto* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            integra = r && QByteArray(r) == "ok";
        }
        // Finalizing a null statement does nothing, so a failed prepare needs no branch of its
        // own. The text column belongs to the statement and is therefore compared before this
        // call.
        sqlite3_finalize(st);
        db->close();
    });
    return integra;
}

QString clsGestorCopiaSeguridad::strFalloTemporal(const QString& p_strCausa) const {
    if (!booSalvando_) return p_strCausa;
    const QString carpeta = strCarpetaTemporal();
    // The folder is put into its sentence before the cause is appended, so a "%1" inside the
    // cause, in a file name for instance, is not replaced.
    return strCopiaNoHecha() + QStringLiteral("\r\n") +
           texto(strIdioma, u"Ha fallado su fichero de trabajo en la carpeta temporal «%1»:",
                 u"Aldi baterako «%1» karpetako laneko fitxategiak huts egin du:")
               .arg(carpeta) +
           QStringLiteral("\r\n") + p_strCausa;
}

QString clsGestorCopiaSeguridad::strSinTemporal() const {
    const QString carpeta = strCarpetaTemporal();
    QString porque;
    platform::Causa causa = platform::Causa::Otra;
    // Tells the cases apart in order: the folder is missing, it exists but cannot be written, or
    // it looks writable and still gave no file, which gets the general cause.
    if (!QFileInfo(carpeta).isDir())
        porque = texto(strIdioma, u"La carpeta «%1» no existe.", u"«%1» karpeta ez dago.").arg(carpeta);
    else if (!platform::booCarpetaEscribible(carpeta, causa))
        porque = platform::strCausa(causa, carpeta);
    else
        porque = platform::strCausa(platform::Causa::Otra, carpeta);
    const QString falta = texto(strIdioma, u"No se ha podido crear un fichero de trabajo en la carpeta temporal «%1»:",
                                 u"Ezin izan da laneko fitxategirik sortu aldi baterako «%1» karpetan:")
                               .arg(carpeta) +
                           QStringLiteral("\r\n") + porque;
    return booSalvando_ ? strCopiaNoHecha() + QStringLiteral("\r\n") + falta : falta;
}

QString clsGestorCopiaSeguridad::strCopiaNoHecha() const {
    // Empty when the failure comes before a name was chosen, for example when the first work file
    // cannot be made.
    if (strElegido_.isEmpty())
        return texto(strIdioma, u"No se ha podido hacer la copia de seguridad.", u"Ezin izan da segurtasun-kopia egin.");
    return texto(strIdioma, u"No se ha podido hacer la copia de seguridad «%1».", u"Ezin izan da «%1» segurtasun-kopia egin.")
        .arg(platform::nativePath(strElegido_));
}

vb::Error clsGestorCopiaSeguridad::errTrabajo(const platform::SaveFile& p_Fichero) const {
    const vb::Error e = p_Fichero.errFallo();
    // The error number is kept; only the description is reworded.
    return vb::Error(e.number(), strFalloTemporal(e.description()));
}

bool clsGestorCopiaSeguridad::booSalvar(QString& p_strFichero, bool& p_booCancelado) {
    vb::Trap trap(QStringLiteral("Salvar fichero"), strTituloLibreria());
    // The work files' failures say first that the backup could not be made.
    booSalvando_ = true;
    strElegido_.clear();
    // Resets both fields on every way out, raised errors included. Otherwise a failure in a later
    // restore would be worded as a failed backup.
    struct Fin {
        clsGestorCopiaSeguridad& g;
        ~Fin() {
            g.booSalvando_ = false;
            g.strElegido_.clear();
        }
    } fin{*this};
    // Made before the chooser opens, so an unusable temporary folder is reported before the user
    // has picked a name.
    const QString cuerpos = general::clsFicTemporal().strCrear();
    if (cuerpos.isEmpty()) trap.fail(strSinTemporal());
    p_booCancelado = false;

    if (trap.ok()) {
        F_GUARDAR dlg(ventanaActiva());
        dlg.strIdioma = strIdioma;
        dlg.strPathDefecto = strCarpetaSeleccionArchivos;
        dlg.strArchivoDefecto = strNombreCopiaDefecto();
        dlg.exec();
        if (!dlg.booAceptar) {
            // A cancel leaves the trap untouched, so the method still answers True and the caller
            // must look at p_booCancelado.
            p_booCancelado = true;
        } else {
            p_strFichero = dlg.strArchivoEscogido();
            strElegido_ = p_strFichero;
            if (ZNG_FIC::booExisteFichero(p_strFichero)) {
                const QString pregunta = booIdioma(strIdioma, QStringLiteral("E"))
                                             ? QStringLiteral("Fitxategi hau badago. Gainean idatzi nahi duzu?")
                                             : QStringLiteral("El Fichero ya existe ¿Desea sobreescribirlo?");
                // Answering No cancels the whole backup; the chooser is not opened again.
                if (ui::msgBox(pregunta, ui::Icon::Question, ui::Buttons::YesNo, QStringLiteral("Valdriako Zenvora"),
                               strTituloLibreria()) == ui::Answer::No)
                    p_booCancelado = true;
            }
        }
    }

    if (trap.ok() && !p_booCancelado) {
        general::support::WaitCursor espera;
        // Starts empty, so entries of an earlier backup or restore do not reach this header.
        colCabeceras_ = vb::Collection::create();
        // Each pass adds one entry and one body, in that order and together. The reader finds body
        // k by the sizes of those before it, so the two sequences must stay in step.
        for (int i = 1; i <= colFicheros_->Count() && trap.ok(); ++i) {
            const auto item = colFicheros_->Sub(i);
            const QString origen =
                strComponerRuta(strCarpetaTrabajo, strComponerRuta(item->Text(kSubRutina), item->Text(kNombre)));
            const QString comprimido = general::clsFicTemporal().strCrear();
            std::optional<platform::Causa> causa;
            if (comprimido.isEmpty() ||
                !general::clsCompresorPkware().bPKWCompress(platform::nativePath(origen),
                                                            platform::nativeTargetPath(comprimido), &causa)) {
                QString mensaje =
                    texto(strIdioma, u"No se ha podido comprimir el fichero", u"Fitxategia ezin izan da konprimatu");
                if (comprimido.isEmpty())
                    mensaje += QStringLiteral("\r\n") + strSinTemporal();
                else if (causa)
                    mensaje += QStringLiteral("\r\n") + strFalloTemporal(platform::strCausa(*causa, comprimido));
                aviso(mensaje, kZnv);
                trap.markFailed();
            }
            if (trap.ok()) {
                // Measured in 64 bits so the limit can be tested before narrowing: 999,999,999
                // passes and fits a qint32, while one byte more is reported as an overflow.
                const qint64 tamComp = QFileInfo(platform::nativePath(comprimido)).size();
                const qint64 tamOrig = QFileInfo(platform::nativePath(origen)).size();
                // Sizes have nine digits in the file.
                if (tamComp > kTamanoMaximoEntrada || tamOrig > kTamanoMaximoEntrada) {
                    trap.fail(vb::Error::standardDescription(vb::errOverflow));
                } else if (!booRellenarCabeceras(item->Text(kSubRutina), item->Text(kNombre), qint32(tamComp),
                                                 qint32(tamOrig))) {
                    trap.markFailed();
                }
            }
            if (trap.ok() && !booAgregarFicheroBinario(cuerpos, comprimido)) trap.markFailed();
            // Each file has its own compressed work file, deleted here whether or not its body was
            // added.
            if (!comprimido.isEmpty()) ZNG_FIC::booBorrarFichero(comprimido);
        }

        // The backup is written and verified as a work file of the run in the
        // temporary folder; only a verified backup is then written to the
        // chosen file, which takes it whole or stays as it was. A failure of
        // a work file names the temporary folder, the work file and the
        // cause, after the chosen file whose backup could not be made; a
        // failure of the chosen file names it and its cause.
        QString provisional;
        if (trap.ok()) {
            provisional = general::clsFicTemporal().strCrear();
            if (provisional.isEmpty()) {
                trap.fail(strSinTemporal());
            } else if (!booCrearFichero(cuerpos, provisional)) {
                trap.markFailed();
            }
        }
        // Reads the provisional file back and compares each unpacked body with its file in the
        // working folder. This also refills colCabeceras_ from the file, so after a backup its
        // texts are padded to the field widths.
        if (trap.ok() && !booComprobarCopiaSeguridad(provisional)) trap.markFailed();
        if (trap.ok() && !booPonerCopia(provisional, p_strFichero)) trap.markFailed();
        if (!provisional.isEmpty()) ZNG_FIC::booBorrarFichero(provisional);
    }

    // Also reached after a cancel, when the bodies file was made but not used.
    if (!cuerpos.isEmpty()) ZNG_FIC::booBorrarFichero(cuerpos);
    return trap.ok();
}

// p_booCancelado must come in False: it is not cleared before the chooser, and a True would skip
// the unpacking.
bool clsGestorCopiaSeguridad::booRestaurar(bool& p_booCancelado, bool p_booUtilizarConversor) {
    vb::Trap trap(QStringLiteral("Restaurar"), strTituloLibreria());
    const QString carpeta = strCarpetaRestauracion(strCarpetaTrabajo);
    QString fichero;
    QString descomprimido;

    // "_TmpCs" is emptied and removed, "_bak" receives the safety copy: with
    // a link in the place of either, nothing is done at all.
    if (booRechazarEnlace(carpeta) || booRechazarEnlace(strCarpetaCopias(strCarpetaTrabajo))) return false;

    if (!ZNG_FIC::booExisteCarpeta(carpeta) && !ZNG_FIC::booCrearRuta(carpeta)) {
        // Read at once, since building the message or any further file call could change errno.
        const int sistema = errno;
        aviso(QStringLiteral("No se pudo crear '") + carpeta + QStringLiteral("'.\r\n") +
              platform::strCausa(platform::causaDeEscritura(carpeta, sistema), carpeta));
        trap.markFailed();
    }
    // Clears what an earlier restore may have left, so an old file cannot pass for one unpacked
    // now.
    if (trap.ok()) printengine::ZNG_FIC::VaciarCarpeta(carpeta);

    if (trap.ok()) {
        F_ELEGIR dlg(ventanaActiva());
        dlg.strIdioma = strIdioma;
        dlg.strPathDefecto = strCarpetaSeleccionArchivos;
        dlg.AddExtension(QStringLiteral("*.ZNV"), QStringLiteral("Copia de seguridad"),
                         QStringLiteral("Segurtasun  kopia"));
        dlg.exec();
        if (dlg.booAceptar)
            fichero = dlg.strArchivoEscogido();
        else
            p_booCancelado = true;
    }

    if (trap.ok() && !p_booCancelado) {
        general::support::WaitCursor espera;
        if (fichero.trimmed().isEmpty()) {
            trap.markFailed();
        } else {
            // The entries must be read first, because booRecomponerFicheros walks colCabeceras_
            // and not the file's own entry lines. A wrong key already ends the restore here.
            if (!booRecuperarCabeceras(fichero)) trap.markFailed();
            if (trap.ok() && !booRecomponerFicheros(fichero, false, p_booCancelado, carpeta, descomprimido))
                trap.markFailed();
        }
    }

    if (trap.ok() && !p_booCancelado) {
        QString destino;
        // descomprimido is the path of the last entry unpacked, and the steps below deal with that
        // one file.
        if (!ZNG_FIC::booExisteFichero(descomprimido)) {
            aviso(QStringLiteral("No se pudo completar la restauración ya que no se encontró el archivo temporal de "
                                 "la copia: '") +
                  descomprimido + QStringLiteral("'."));
            trap.markFailed();
        }
        if (trap.ok()) {
            // Only the file name is kept, so the target lies directly in the working folder even
            // if the entry had a sub-route. It must already exist, as a restore replaces a
            // database and does not create one.
            destino = strComponerRuta(strCarpetaTrabajo, ZNG_FIC::strExtraerNombreFichero(descomprimido));
            if (!ZNG_FIC::booExisteFichero(destino)) {
                aviso(QStringLiteral("No se pudo encontrar la base de datos del programa."));
                trap.markFailed();
            }
        }
        // A database goes in only when it is sound.
        if (trap.ok() && (p_booUtilizarConversor || descomprimido.toUpper().endsWith(QStringLiteral(".MDB"))) &&
            !booBaseDatosIntegra(descomprimido)) {
            // Tested for every conversion, and for a plain replacement when the name ends in
            // ".MDB" in any letter case. It comes before the safety copy, so a damaged backup adds
            // nothing to "_bak".
            aviso(QStringLiteral("No se pudo completar la restauración: la base de datos de la copia está dañada."));
            trap.markFailed();
        }
        // The working database as it was stays in "_bak".
        if (trap.ok() && !booCopiaSeguridadPrevia(destino)) trap.markFailed();
        if (trap.ok()) {
            general::support::WaitCursor espera;
            bool bien;
            if (p_booUtilizarConversor) {
                // The local pointer keeps the converter alive for the whole call even if
                // objConversorBD is reassigned meanwhile. A null converter makes the restore fail.
                std::shared_ptr<ClsConversionBD> conversor = objConversorBD;
                bien = conversor && conversor->booTranspasarDatos(descomprimido, destino);
            } else {
                bien = ZNG_FIC::booReemplazarFichero(descomprimido, destino);
            }
            if (!bien) trap.markFailed();
        }
    }

    // Runs after success, cancel and failure alike. If the folder cannot be removed the answer is
    // False, even when the data has already been carried over.
    if (!ZNG_FIC::booEliminarCarpeta(carpeta, true)) trap.markFailed();
    return trap.ok();
}

}  // namespace backup
