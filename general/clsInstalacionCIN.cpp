/*
 * Installs a zipped package into a folder, or builds such a package from that folder, depending on
 * whether the package file exists. Installing compares the package's stamp with the control file,
 * unpacks into a temporary folder, checks the index, removes the old folder, moves the aliased
 * files to their real names and writes the stamp last. Building runs the other way: it copies the
 * folder's files under numbered aliases, writes the index, and zips both. The two directions share
 * only the alias numbering and the index line format, so strGenerarRegistro and colLeerRegistro
 * must change together. Both work in a temporary folder that is removed at the end, also after a
 * failure.
 */
#include "clsInstalacionCIN.h"

#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "clsCompresorZip.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace general {

namespace {

const QString kCIN = QStringLiteral("CIN");
const QString kHASH = QStringLiteral("HASH");

void aviso(const QString& texto) { ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok); }

// A box's text with why a file could not be written, when that is known.
QString cajaConCausa(const QString& texto, const QString& causa) {
    return causa.isEmpty() ? texto : texto + QStringLiteral("\n\n") + causa;
}

// Strips trailing separators of both kinds so that paths can be joined and compared: "C:\datos\\"
// becomes "C:\datos". The size test keeps a lone "/" from turning into an empty path.
QString sinBarraFinal(QString ruta) {
    while (ruta.size() > 1 && (ruta.endsWith(u'\\') || ruta.endsWith(u'/'))) ruta.chop(1);
    return ruta;
}

QString carpetaInstalacion(const QString& paquete, const QString& carpeta) {
    // A folder of blanks counts as not given; the folder is then derived from the package path, so
    // "C:\app\Ayuda.CIN" leads to "C:\app\Ayuda".
    if (!carpeta.trimmed().isEmpty()) return sinBarraFinal(carpeta);
    return ZNG_FIC::strComponerRuta(sinBarraFinal(ZNG_FIC::strExtraerRuta(paquete)),
                                    ZNG_FIC::strExtraerNombreSinExtension(paquete));
}

// Stricter than booNombreMiembroSeguro alone: aliases and file names may hold no separator of
// either kind, while a subfolder may, which is why booRegistroSeguro checks that field without
// this helper.
bool nombreSimple(const QString& n) {
    return booNombreMiembroSeguro(n) && !n.contains(u'/') && !n.contains(u'\\');
}

}  // namespace

clsInstalacionCIN::clsInstalacionCIN() = default;

QString clsInstalacionCIN::strCarpetaDesarrollo() { return QStringLiteral("C:\\DESA\\GenerarCIN"); }
QString clsInstalacionCIN::strMarcaDesarrollo() { return QStringLiteral("GenerarCIN.ini"); }
QString clsInstalacionCIN::strCarpetaGeneracion() { return QStringLiteral("C:\\BORRAME\\GenAyuda"); }

QString clsInstalacionCIN::strArchivoControl(const QString& p_strArchivoCIN) {
    return ZNG_FIC::strCambiarExtension(p_strArchivoCIN, QStringLiteral("ini"));
}

// The stamp comes from the modification time and size, not from the contents. A file of 1234 bytes
// changed on 5 March 2021 at 10:20:30 gives "20210305-102030-000000001234". A blank path or a
// missing file keeps the starting values and gives "20000101-000000-000000000000". Times are cut
// to whole seconds, so a change within the same second that keeps the size yields the same stamp.
QString clsInstalacionCIN::strHashArchivo(const QString& p_strArchivo) {
    QDateTime fecha(QDate(2000, 1, 1), QTime(0, 0, 0));
    qint64 tamano = 0;
    const QFileInfo fi(platform::nativePath(p_strArchivo));
    if (!p_strArchivo.trimmed().isEmpty() && fi.isFile()) {
        fecha = fi.lastModified();
        tamano = fi.size();
    }
    return fecha.toString(QStringLiteral("yyyyMMdd-HHmmss-")) + QStringLiteral("%1").arg(tamano, 12, 10, QChar(u'0'));
}

bool clsInstalacionCIN::booPaqueteInstalado(const QString& p_strArchivoCIN) {
    const QString control = strArchivoControl(p_strArchivoCIN);
    if (!ZNG_FIC::booExisteFichero(control)) return false;
    // A missing key reads as an empty text, which can never equal a stamp, so the package then
    // counts as not installed.
    return ZNG_FINI::strLeerValorIni(vb::Variant(control), kCIN, kHASH, QString()) == strHashArchivo(p_strArchivoCIN);
}

// Number 0 is kept for the index and packed files count from 1: 12 gives "A00012.DAT". Five digits
// are a minimum width, so 100000 gives "A100000.DAT" rather than a cut number.
QString clsInstalacionCIN::strNombreAlias(qint32 p_lngNumero) {
    return QStringLiteral("A%1.DAT").arg(p_lngNumero, 5, 10, QChar(u'0'));
}

QString clsInstalacionCIN::strNombreCarpetaTemporal() {
    // The upper bound of bounded is exclusive: the suffix runs from 001 to 100 and sets apart most
    // folders made within the same second.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1, 101), 3, 10, QChar(u'0'));
}

vb::CollectionRef clsInstalacionCIN::colLeerRegistro(const QString& p_strLinea) {
    if (p_strLinea.trimmed().isEmpty()) return nullptr;
    // value() returns an empty text for a field that is not there, so a short line still yields
    // all three keys, and fields after the third are ignored. "A00001.DAT | a.htm | img" is
    // trimmed to "A00001.DAT", "a.htm" and "img".
    const QStringList campos = p_strLinea.split(u'|');
    auto r = vb::Collection::create();
    r->Add(vb::Variant(campos.value(0).trimmed()), QStringLiteral("RG_ALIAS"));
    r->Add(vb::Variant(campos.value(1).trimmed()), QStringLiteral("RG_NOMBRE"));
    r->Add(vb::Variant(campos.value(2).trimmed()), QStringLiteral("RG_SUBRUTA"));
    return r;
}

// Build records use keys without the "RG_" prefix that parsed records carry, so a record from
// colLeerRegistro cannot be passed here as it stands. The spaces around the bars are trimmed off
// again on reading.
QString clsInstalacionCIN::strGenerarRegistro(const vb::Collection& p_Registro) {
    return p_Registro.Text(QStringLiteral("ALIAS")) + QStringLiteral(" | ") + p_Registro.Text(QStringLiteral("NOMBRE")) +
           QStringLiteral(" | ") + p_Registro.Text(QStringLiteral("SUBRUTA"));
}

bool clsInstalacionCIN::booRegistroSeguro(const vb::Collection& p_Registro) {
    const QString subruta = p_Registro.Text(QStringLiteral("RG_SUBRUTA"));
    return nombreSimple(p_Registro.Text(QStringLiteral("RG_ALIAS"))) &&
           nombreSimple(p_Registro.Text(QStringLiteral("RG_NOMBRE"))) &&
           (subruta.isEmpty() || booNombreMiembroSeguro(subruta));
}

bool clsInstalacionCIN::booTrasladarArchivo(const QString& p_strOrigen, const QString& p_strDestino,
                                            bool p_booBorrarOrigen) {
    // The target folder is created on demand, which also brings back the installation folder after
    // booInstalarPaquete_CIN has deleted it.
    const QString carpeta = sinBarraFinal(ZNG_FIC::strExtraerRuta(p_strDestino));
    if (!ZNG_FIC::booExisteCarpeta(carpeta) && !ZNG_FIC::booCrearRuta(carpeta)) {
        aviso(QStringLiteral("No se pudo crear la carpeta '") + carpeta + QStringLiteral("'."));
        return false;
    }
    if (!ZNG_FIC::booCopiarFichero(p_strOrigen, p_strDestino)) return false;
    // The result of the deletion is not looked at: the copy has already arrived, and during an
    // install a source left behind goes with the temporary folder.
    if (p_booBorrarOrigen) ZNG_FIC::booBorrarFichero(p_strOrigen);
    return true;
}

bool clsInstalacionCIN::booInstalarPaquete_CIN(const QString& p_strArchivoCIN, const QString& p_strCarpeta) {
    vb::Trap trap(QStringLiteral("booInstalarPaquete_CIN"));
    const QString P = p_strArchivoCIN;
    // Set inside the step below, where a return leaves only the lambda. Control therefore still
    // reaches the removal of W and the closing message.
    bool fallo = false;
    if (!ZNG_FIC::booExisteFichero(P)) {
        aviso(QStringLiteral("No se encontró el paquete de instalación: '") + P + QStringLiteral("'."));
        return false;
    }
    // An unchanged package ends here, before a temporary folder is made or the installed files are
    // touched.
    if (booPaqueteInstalado(P)) return true;

    const QString W = ZNG_FIC::strComponerRuta(ZNG_FIC::strDirectorioTemporal(), strNombreCarpetaTemporal());
    // The installed files the package replaces: the one folder whose name
    // differs from the installation folder at most in letter case. Without
    // a folder named by the caller, the package goes back into that folder;
    // with one, into the folder as the caller spells it, where its reader
    // looks.
    QString I = carpetaInstalacion(P, p_strCarpeta);
    const QStringList variantes = platform::nativeCaseVariants(I);
    // No match means a first installation, one match is the folder to replace, and several are
    // refused further down. If the caller asks for "_html" and the disk holds "_HTML", "_HTML" is
    // deleted and the files go to "_html"; with no folder from the caller, they go back into
    // "_HTML".
    const QString anterior = variantes.size() == 1 ? variantes.first() : QString();
    if (p_strCarpeta.trimmed().isEmpty() && !anterior.isEmpty()) I = anterior;
    trap.step([&] {
        if (!ZNG_FIC::booCrearRuta(W)) {
            aviso(QStringLiteral("No se puede crear la carpeta '") + W + QStringLiteral("'."));
            fallo = true;
            return;
        }
        clsCompresorZip zip;
        if (!zip.booDescomprimir(platform::nativePath(P), platform::nativePath(W))) {
            aviso(cajaConCausa(QStringLiteral("No se pudo descomprimir el paquete de instalación '") + P +
                                   QStringLiteral("'."),
                               zip.strFalloEscritura()));
            fallo = true;
            return;
        }
        // The index is read and checked whole before anything installed is touched.
        const QString X = ZNG_FIC::strComponerRuta(W, strNombreAlias(0));
        QFile indice(platform::nativePath(X));
        if (!ZNG_FIC::booExisteFichero(X) || !indice.open(QIODevice::ReadOnly)) {
            aviso(QStringLiteral("No se encuentra el archivo de índices '") + X + QStringLiteral("'."));
            fallo = true;
            return;
        }
        std::vector<vb::CollectionRef> registros;
        for (const QString& linea : platform::fromCp1252(indice.readAll()).split(QStringLiteral("\n"))) {
            // The text after the last line break is empty and gives a null record, which is
            // skipped like a blank line in the middle.
            vb::CollectionRef r = colLeerRegistro(QString(linea).remove(u'\r'));
            if (!r) continue;
            if (!booRegistroSeguro(*r)) {
                aviso(QStringLiteral("El archivo de índices '") + X + QStringLiteral("' nombra un archivo fuera de la "
                                                                      "carpeta de instalación: '") +
                      linea.trimmed() + QStringLiteral("'."));
                fallo = true;
                return;
            }
            registros.push_back(r);
        }
        indice.close();
        // This test has to stay ahead of the deletion below, so that a refusal leaves both folders
        // whole.
        if (variantes.size() > 1) {
            QStringList gemelas = variantes;
            gemelas.sort();
            // The last name is joined with "y" and the earlier ones with commas; three folders
            // read as 'a', 'b' y 'c'.
            aviso(QStringLiteral("No se puede instalar en '") + I + QStringLiteral("': existen las carpetas '") +
                  QStringList(gemelas.begin(), gemelas.end() - 1).join(QStringLiteral("', '")) +
                  QStringLiteral("' y '") + gemelas.last() +
                  QStringLiteral("', cuyos nombres solo difieren en mayúsculas y minúsculas, y no se sabe cuál "
                                 "sustituir."));
            fallo = true;
            return;
        }
        // The old folder goes as a whole, so files that the new package no longer holds do not
        // linger. From here on the previous installation is gone; if a move fails, the stamp is
        // not written and the next call installs again.
        if (!anterior.isEmpty() && !ZNG_FIC::booEliminarCarpeta(anterior, true)) {
            aviso(QStringLiteral("No se pudo eliminar la carpeta '") + anterior + QStringLiteral("'."));
            fallo = true;
            return;
        }
        // The first file that cannot be moved ends the loop; files already moved stay in the
        // installation folder.
        for (const vb::CollectionRef& r : registros) {
            const QString subruta = r->Text(QStringLiteral("RG_SUBRUTA"));
            const QString carpeta = subruta.isEmpty() ? I : ZNG_FIC::strComponerRuta(I, subruta);
            if (!booTrasladarArchivo(ZNG_FIC::strComponerRuta(W, r->Text(QStringLiteral("RG_ALIAS"))),
                                     ZNG_FIC::strComponerRuta(carpeta, r->Text(QStringLiteral("RG_NOMBRE"))), true)) {
                fallo = true;
                return;
            }
        }
    });
    if (ZNG_FIC::booExisteCarpeta(W)) ZNG_FIC::booEliminarCarpeta(W, true);
    // The flag covers failures already reported above, and the trap covers errors thrown inside
    // the step. Either way this second box names the package as a whole.
    if (fallo || trap.failed()) {
        aviso(QStringLiteral("No se pudo instalar correctamente el paquete '") + P + QStringLiteral("'."));
        return false;
    }
    // Written last, because booPaqueteInstalado takes a matching stamp as proof of a complete
    // installation. An earlier write would make a half-finished one look done and keep it from
    // being repeated.
    ZNG_FINI::GrabarValorIni(vb::Variant(strArchivoControl(P)), kCIN, kHASH, strHashArchivo(P));
    return true;
}

bool clsInstalacionCIN::booGenerarPaquete_CIN(const QString& p_strArchivoCIN, const QString& p_strCarpeta) {
    const QString P = p_strArchivoCIN;
    const QString S = carpetaInstalacion(P, p_strCarpeta);
    // Both tests come before the question, so other workstations never see a box from here.
    if (!ZNG_FIC::booExisteCarpeta(strCarpetaDesarrollo()) ||
        !ZNG_FIC::booExisteFichero(ZNG_FIC::strComponerRuta(strCarpetaDesarrollo(), strMarcaDesarrollo())))
        return false;
    if (ui::msgBox(QStringLiteral("Se va a generar el paquete de instalación '") + P + QStringLiteral("' de la carpeta '") +
                       S + QStringLiteral("'.\r\n¿Desea continuar?"),
                   ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes)
        return false;
    vb::Trap trap(QStringLiteral("booGenerarPaquete_CIN"));
    bool fallo = false;
    const QString W = ZNG_FIC::strComponerRuta(strCarpetaGeneracion(), strNombreCarpetaTemporal());
    trap.step([&] {
        if (!ZNG_FIC::booCrearRuta(W)) {
            aviso(QStringLiteral("No se pudo crear '") + W + QStringLiteral("'."));
            fallo = true;
            return;
        }
        auto ficheros = vb::Collection::create();
        if (!ZNG_FIC::booObtenerListaArchivos(S, QStringLiteral("*.*"), *ficheros, true, 0)) {
            aviso(QStringLiteral("No se pudo recuperar la lista de archivos a comprimir de la carpeta '") + S +
                  QStringLiteral("'."));
            fallo = true;
            return;
        }
        const QString base = platform::nativePath(S);
        std::vector<vb::CollectionRef> lista;
        // The collection counts from 1, and the same number names the alias. A00000.DAT thus stays
        // free for the index.
        for (int n = 1; n <= ficheros->Count(); ++n) {
            const QString F = platform::nativePath(ficheros->Text(n));
            const QString carpeta = sinBarraFinal(ZNG_FIC::strExtraerRuta(F));
            // Compared without regard to letter case, since the listing may spell the folder
            // differently from S. The cut below relies on this test: it removes the prefix by
            // length alone.
            if (!carpeta.toUpper().startsWith(base.toUpper())) {
                ui::msgBox(QStringLiteral("Error al recuperar archivo: ") + F + QStringLiteral(" (Ruta incorrecta)."),
                           ui::Icon::None);
                fallo = true;
                return;
            }
            // With base "/d/ayuda" and the file "/d/ayuda/img/a.png", the cut after eight
            // characters leaves "/img" and the loop turns it into "img". A file directly in the
            // base folder gets an empty subfolder.
            QString subruta = carpeta.mid(base.size()).trimmed();
            while (subruta.startsWith(u'/') || subruta.startsWith(u'\\')) subruta.remove(0, 1);
            auto r = vb::Collection::create();
            r->Add(vb::Variant(F), QStringLiteral("ORIGEN"));
            r->Add(vb::Variant(ZNG_FIC::strComponerRuta(W, strNombreAlias(n))), QStringLiteral("DESTINO"));
            r->Add(vb::Variant(subruta), QStringLiteral("SUBRUTA"));
            r->Add(vb::Variant(ZNG_FIC::strExtraerNombreFichero(F)), QStringLiteral("NOMBRE"));
            r->Add(vb::Variant(strNombreAlias(n)), QStringLiteral("ALIAS"));
            lista.push_back(r);
        }
        const QString X = ZNG_FIC::strComponerRuta(W, strNombreAlias(0));
        QByteArray indice;
        // A line joins the index only after its file has been copied, and a single failed copy
        // gives up the whole build.
        for (const vb::CollectionRef& r : lista) {
            if (!ZNG_FIC::booCopiarFichero(r->Text(QStringLiteral("ORIGEN")), r->Text(QStringLiteral("DESTINO")))) {
                fallo = true;
                return;
            }
            indice += platform::toCp1252(strGenerarRegistro(*r)) + "\r\n";
        }
        // The index is a work file of the build, zipped and removed with its folder.
        platform::WorkFile f(platform::nativeTargetPath(X), X);
        // Opening, writing in full and committing must all succeed. The error thrown otherwise is
        // caught by the trap and makes the method return false through trap.ok().
        if (!f.open(QIODevice::WriteOnly) || f.write(indice) != indice.size() || !f.commit())
            throw f.errFallo();
        // The existing package is touched only once the copies and the index are complete, so an
        // earlier failure leaves it in place. Answering no also counts as a failed build, without
        // a further message.
        if (ZNG_FIC::booExisteFichero(P)) {
            if (ui::msgBox(QStringLiteral("Ya existe el archivo '") + P + QStringLiteral("', ¿Desea sobre-escribirlo?"),
                           ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
                fallo = true;
                return;
            }
            if (!ZNG_FIC::booBorrarFichero(P)) {
                aviso(QStringLiteral("No se pudo eliminar '") + P + QStringLiteral("'."));
                fallo = true;
                return;
            }
        }
        clsCompresorZip zip;
        zip.AddFile(platform::nativePath(X));
        // The aliased copies are packed, not the originals; their real names and subfolders travel
        // only in the index.
        for (const vb::CollectionRef& r : lista) zip.AddFile(platform::nativePath(r->Text(QStringLiteral("DESTINO"))));
        if (!zip.booComprimir(platform::nativeTargetPath(P), P)) {
            aviso(cajaConCausa(
                QStringLiteral("Error al obtener el archivo comprimido '") + P + QStringLiteral("'."),
                zip.strFalloEscritura()));
            fallo = true;
        }
    });
    if (ZNG_FIC::booExisteCarpeta(W)) ZNG_FIC::booEliminarCarpeta(W, true);
    // Unlike the installation, a failed build shows no closing box; the caller learns of it from
    // the result.
    return !fallo && trap.ok();
}

void clsInstalacionCIN::GestionarArchivoCIN(const QString& p_strArchivoCIN, const QString& p_strCarpeta) {
    if (ZNG_FIC::booExisteFichero(p_strArchivoCIN)) booInstalarPaquete_CIN(p_strArchivoCIN, p_strCarpeta);
    else booGenerarPaquete_CIN(p_strArchivoCIN, p_strCarpeta);
}

}  // namespace general
