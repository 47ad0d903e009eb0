/*
 * Loads packed document files into clsDocZNV objects, makes sure their page backgrounds are in the
 * local library, and shows documents in a viewer window. A load runs through booCargar, which
 * unpacks with the service behind objInterfaz_, decodes the B64 result into a second temporary
 * file, and picks a reader by the package's extension. A reader that succeeds so far ends in
 * booLocalizarPreimpresos, which downloads the backgrounds the library still lacks. objInterfaz_
 * must be set before loading, and objDTB_ too for containers. Failures return false, with the
 * reason in the run log or a message box.
 */
#include "clsGesDocZNV.h"

#include "DialogosVisor.h"
#include "bibliotecas/B_DOCZNV.h"
#include "bibliotecas/clsFTP.h"
#include "F_DOC_ZNV.h"
#include "clsB64.h"
#include "clsDocZNV.h"
#include "clsFicIMP.h"
#include "engine/ClsProcesadorImpresion.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/Internos.h"
#include "zng/ZNG_FIC.h"

#include "platform/Folders.h"
#include "ui/EsperaVentana.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

namespace printengine {

namespace {
using B_FUN_IMAGEN::AgregarErrorLog;
using B_FUN_IMAGEN::AgregarInfoLog;

// The value of a property of a property collection, "" when it is missing
// (read without the box of strPropiedadObjeto).
QString strValor(const vb::CollectionRef& col, const QString& nombre) {
    // A null collection, an absent property and a property without VALOR all read as an empty
    // string, so callers need no checks of their own.
    if (!col || !col->Contains(nombre)) return QString();
    vb::CollectionRef e = col->Sub(nombre);
    return e && e->Contains(QStringLiteral("VALOR")) ? e->Text(QStringLiteral("VALOR")) : QString();
}

// Null for a page without PROPIEDADES. strValor accepts that null, which is what allows the two
// calls to be nested.
vb::CollectionRef propiedadesPagina(const vb::Collection& pagina) {
    return pagina.Contains(QStringLiteral("PROPIEDADES")) ? pagina.Sub(QStringLiteral("PROPIEDADES")) : nullptr;
}

}  // namespace

IDialogosVisor::~IDialogosVisor() = default;

// The default factory builds a new clsFTP on each call. The labels in colEtiquetas_ are tried in
// this order by strTipoSeccionPrincipal and must be in capitals, without the opening angle
// bracket, because lines are put in capitals before they are compared.
clsGesDocZNV::clsGesDocZNV()
    : fabricaFTP([] { return std::make_shared<clsFTP>(); }),
      objDialogos(std::make_shared<DialogosVisor>(*this)),
      colEtiquetas_{QStringLiteral("R0"), QStringLiteral("IMPRESOS")} {}
clsGesDocZNV::~clsGesDocZNV() = default;

// Unpacks a single-file archive to p_strDestino. A missing objInterfaz_ is thrown inside the try,
// so it ends like an error raised by the service: one log line and false, with no vb::Error
// reaching the caller.
bool clsGesDocZNV::booDescomprimir(const QString& p_strArchivo, const QString& p_strDestino,
                                   vb::CollectionRef& p_colErrores) {
    try {
        if (!objInterfaz_) throw vb::Error(vb::errObjectRequired);
        vb::Collection parametros;
        parametros.Add(p_strArchivo, QStringLiteral("FIC_ZIP"));
        parametros.Add(p_strDestino, QStringLiteral("FICHERO"));
        return objInterfaz_->booEjecutarServicio(QStringLiteral("ZIP"), QStringLiteral("DESCOMPRIMIR"), parametros,
                                                 p_colErrores);
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), QStringLiteral("booDescomprimir"), p_colErrores, true);
        return false;
    }
}

// Works in two passes over one list of names: the first decodes each unpacked file in place inside
// the temporary folder, the second copies them to p_strCarpetaDestino. Both loops test ok, so the
// first failure stops the work, and a failed decoding leaves the destination untouched.
bool clsGesDocZNV::booDescomprimirCarpeta(const QString& p_strArchivo, const QString& p_strCarpetaDestino,
                                          vb::CollectionRef& p_colErrores) {
    const QString origen = QStringLiteral("booDescomprimirCarpeta");
    try {
        if (!objInterfaz_) throw vb::Error(vb::errObjectRequired);
        // The archive is unpacked and decoded apart; the library folder gets
        // its members only when every one was decoded, and files already
        // there that the archive does not hold are left alone.
        QTemporaryDir apartado(QDir::tempPath() + QStringLiteral("/ZNV_XXXXXX"));
        // An invalid QTemporaryDir means the folder could not be created. When valid, it is
        // removed with its contents as the try block is left, on the early returns as well.
        if (!apartado.isValid()) throw vb::Error(vb::errPathFileAccess);
        vb::Collection parametros;
        parametros.Add(p_strArchivo, QStringLiteral("FIC_ZIP"));
        parametros.Add(apartado.path(), QStringLiteral("CARPETA"));
        if (!objInterfaz_->booEjecutarServicio(QStringLiteral("ZIP"), QStringLiteral("DESCOMPRIMIR_CARPETA"),
                                               parametros, p_colErrores)) {
            AgregarErrorLog(QStringLiteral("Error al descomprimir los archivos."), origen, p_colErrores, false);
            return false;
        }
        // These names are joined to the temporary folder and later to the destination, so decoding
        // must leave each result under the name it started with. The collection counts from 1.
        vb::Collection ficheros;
        if (!ZNG_FIC::booObtenerListaArchivos(apartado.path(), QStringLiteral("*.*"), ficheros, false, 0, true)) {
            AgregarErrorLog(QStringLiteral("Error al obtener los archivos de ") + p_strCarpetaDestino, origen,
                            p_colErrores, false);
            return false;
        }
        bool ok = true;
        // With an empty list neither loop runs, the destination folder is still created and the
        // result is true.
        for (int i = 1; ok && i <= ficheros.Count(); ++i) {
            const QString fichero = ZNG_FIC::strComponerRuta(apartado.path(), ficheros.Text(i));
            // The decoder writes to a separate file because its input is still being read. The
            // encoded file is then deleted and the decoded one copied back under the same name,
            // ready for the second pass.
            const QString temporal = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNV"));
            clsB64 b64;
            if (!b64.booInicializarModoCorvan()) {
                AgregarErrorLog(QStringLiteral("Error al inicializar B64"), origen, p_colErrores, false);
                ok = false;
            } else if (temporal.isEmpty() || !b64.booDecodificarFichero(fichero, temporal)) {
                AgregarErrorLog(QStringLiteral("Error al decodificar B64"), origen, p_colErrores, false);
                ok = false;
            } else if (!ZNG_FIC::booBorrarFichero(fichero) || !ZNG_FIC::booCopiarFichero(temporal, fichero)) {
                AgregarErrorLog(QStringLiteral("Error al copiar '") + temporal + QStringLiteral("' a '") + fichero +
                                    u'\'',
                                origen, p_colErrores, false);
                ok = false;
            }
            // Reached after a failed step too, so the decoded copy does not pile up in the
            // system's temporary folder.
            ZNG_FIC::booBorrarFichero(temporal);
        }
        if (ok && !ZNG_FIC::booCrearRuta(p_strCarpetaDestino)) {
            AgregarErrorLog(QStringLiteral("Error al obtener los archivos de ") + p_strCarpetaDestino, origen,
                            p_colErrores, false);
            ok = false;
        }
        for (int i = 1; ok && i <= ficheros.Count(); ++i) {
            const QString fichero = ZNG_FIC::strComponerRuta(apartado.path(), ficheros.Text(i));
            const QString destino = ZNG_FIC::strComponerRuta(p_strCarpetaDestino, ficheros.Text(i));
            QString causa;
            if (!ZNG_FIC::booCopiarEntero(fichero, destino, &causa)) {
                AgregarErrorLog(QStringLiteral("Error al copiar '") + fichero + QStringLiteral("' a '") + destino +
                                    u'\'',
                                origen, p_colErrores, false);
                if (!causa.isEmpty()) AgregarErrorLog(causa, origen, p_colErrores, false);
                ok = false;
            }
        }
        if (!ok) AgregarErrorLog(QStringLiteral("Error al decodificar archivos."), origen, p_colErrores, false);
        return ok;
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, p_colErrores, true);
        return false;
    }
}

// p_colDocumentos is replaced by a new collection, so nothing from an earlier load remains. It can
// hold documents even when the result is false, because they are added before their backgrounds
// are located. Callers must go by the return value.
bool clsGesDocZNV::booCargar(const QString& p_strArchivo, vb::CollectionRef& p_colDocumentos) {
    const QString origen = QStringLiteral("booCargar");
    vb::CollectionRef log = vb::Collection::create();
    p_colDocumentos = vb::Collection::create();
    // Declared outside the try so that the clean-up sees both names even when an error cuts the
    // steps short. If the second name cannot be obtained, the first file is still deleted.
    QString desempaquetado, decodificado;
    bool ok = true;
    try {
        desempaquetado = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZN1"));
        decodificado = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZN2"));
        if (desempaquetado.isEmpty() || decodificado.isEmpty()) throw vb::Error(vb::errPathFileAccess);
        AgregarInfoLog(QStringLiteral("Descompresión ") + desempaquetado, origen, log);
        if (!booDescomprimir(p_strArchivo, desempaquetado, log)) ok = false;
        if (ok) {
            AgregarInfoLog(QStringLiteral("Decodificación B64"), origen, log);
            clsB64 b64;
            if (!b64.booInicializarModoCorvan()) {
                AgregarErrorLog(QStringLiteral("Error de inicialización"), origen, log, false);
                ok = false;
            } else if (!b64.booDecodificarFichero(desempaquetado, decodificado)) {
                AgregarErrorLog(QStringLiteral("Error de decodificación"), origen, log, false);
                ok = false;
            }
        }
        if (ok) {
            // The extension is taken from the package, since the decoded file has a temporary
            // name. Case does not matter: a .znx or .ZNX package goes to the XML reader, and
            // whatever has another extension goes to the container reader.
            if (ZNG_FIC::strExtraerExtension(p_strArchivo).trimmed().toUpper() == QStringLiteral("ZNX")) {
                AgregarInfoLog(QStringLiteral("Carga ZNX"), origen, log);
                ok = booCargarDeFicheroXML(decodificado, p_colDocumentos, log);
            } else {
                AgregarInfoLog(QStringLiteral("Carga ZNV"), origen, log);
                ok = booCargarDeFicheroZNV(decodificado, p_colDocumentos, log);
            }
            if (!ok) AgregarErrorLog(QStringLiteral("Error al cargar"), origen, log, false);
        }
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, log, true);
        ok = false;
    }
    // By now the readers have returned and no longer need the decoded file, so both temporaries
    // can go, after success and failure alike.
    for (const QString& f : {desempaquetado, decodificado})
        if (!f.isEmpty()) ZNG_FIC::booBorrarFichero(f);
    // Saved for successful loads too. The log is created in this method and not returned, so this
    // is the only place where its lines are kept.
    B_FUN_IMAGEN::GuardarLog(log, QStringLiteral("ZNV-LOAD"));
    return ok;
}

bool clsGesDocZNV::booCargarDeFicheroZNV(const QString& fichero, vb::CollectionRef& documentos,
                                         vb::CollectionRef& log) {
    try {
        // The reader owns the extracted background files and deletes them when it is destroyed.
        // They must be copied to the library while it is still in scope, which is why
        // booCargarDeColeccionZNV is called from here and not after returning.
        clsFicIMP lector;
        // The layout has to be loaded before the container, whose header lines are fixed-length
        // records described by it. A missing database counts as a failure to load the layout.
        if (!objDTB_ || !lector.booCargarFormato(*objDTB_, log, QStringLiteral("FORMATO_ZNV"))) {
            AgregarErrorLog(QStringLiteral("Error al cargar el formato."), QStringLiteral("booCargarDeFicheroZNV"),
                            log, false);
            return false;
        }
        bool guardar = false;
        if (!lector.booCargar(fichero, this, guardar, log)) {
            AgregarErrorLog(QStringLiteral("Error al cargar ") + fichero, QStringLiteral("booCargarDeFicheroZNV"), log,
                            false);
            return false;
        }
        // Backgrounds carried by the container go into the library first, so the download step
        // below finds them there and asks only for the rest.
        if (!booCargarDeColeccionZNV(lector.colRegsRIM(), documentos, strBiblioteca_, lector.colArchivosWMF(),
                                     lector.colVariables(), log))
            return false;
        // A document that fails does not stop the loop: the others still get their backgrounds,
        // and one failure is enough to return false.
        bool ok = true;
        for (const auto& e : documentos->entries())
            if (auto doc = e.value.asObjectOf<clsDocZNV>())
                if (!booLocalizarPreimpresos(*doc, lector.objFTP(), log)) ok = false;
        return ok;
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("booCargarDeFicheroZNV"));
        return false;
    }
}

// The key is trimmed and put in capitals before the search. A vb::Error during the lookup is
// swallowed and counts as not found, so callers only have to test for null.
vb::CollectionRef clsGesDocZNV::colObtenerElemento(const vb::CollectionRef& col, const QString& clave) {
    try {
        const QString k = clave.trimmed().toUpper();
        if (col && col->Contains(k)) return col->Sub(k);
    } catch (const vb::Error&) {
    }
    return nullptr;
}

// Builds one document from all the records, then copies the extracted backgrounds to the library
// paths of its pages. The remaining records are still tried after one is rejected, so the log
// names each bad one, but then the document is not added and no background is copied.
bool clsGesDocZNV::booCargarDeColeccionZNV(const vb::CollectionRef& regs, vb::CollectionRef& documentos,
                                           const QString& biblioteca, const vb::CollectionRef& wmf,
                                           const vb::CollectionRef& variables, vb::CollectionRef& log) {
    const QString origen = QStringLiteral("booCargarDeColeccionZNV");
    bool ok = true;
    try {
        auto doc = std::make_shared<clsDocZNV>();
        if (variables) doc->setColVariablesInternet(variables);
        if (regs)
            for (const auto& e : regs->entries())
                if (!doc->booAgregarRegistroImpresion(e.value.toStr())) {
                    AgregarErrorLog(QStringLiteral("Error al cargar el RIM ") + e.value.toStr(), origen, log, false);
                    ok = false;
                }
        if (ok) documentos->Add(vb::ObjectRef(doc));
        if (ok && wmf) {
            // Stands in for the header properties when the document has none, because the path
            // function takes a reference.
            const vb::Collection sinCabecera;
            for (const auto& e : doc->colPaginas()->entries()) {
                vb::CollectionRef pagina = e.value.asCollection();
                const QString codigo =
                    strValor(propiedadesPagina(*pagina), QStringLiteral("COD_PAGINA")).trimmed().toUpper();
                const QString ruta = B_DOCZNV::strRutaPreimpreso(
                    biblioteca, doc->colPropiedades() ? *doc->colPropiedades() : sinCabecera, *pagina);
                // A page whose background is not in the container is logged but does not fail the
                // load: booLocalizarPreimpresos may still find it in the library or download it.
                vb::CollectionRef entrada = colObtenerElemento(wmf, codigo);
                if (!entrada) {
                    AgregarErrorLog(QStringLiteral("El archivo no contiene el preimpreso de la página '") + codigo +
                                        QStringLiteral("'."),
                                    origen, log, false);
                    continue;
                }
                const QString extraido = entrada->Contains(QStringLiteral("ARCHIVO"))
                                             ? entrada->Text(QStringLiteral("ARCHIVO"))
                                             : QString();
                // A library file of the same size is taken to be the same background and is kept.
                // With 5000 bytes on both sides nothing is copied; 5000 against 5001 goes on to
                // the copy below.
                if (!ruta.isEmpty() && ZNG_FIC::booExisteFichero(ruta) &&
                    QFileInfo(platform::nativePath(ruta)).size() == QFileInfo(platform::nativePath(extraido)).size())
                    continue;
                // A code, version or file name that is not a plain name would
                // place the file outside the library: refused.
                if (!ok || ruta.isEmpty() || !ZNG_FIC::booCrearRuta(ZNG_FIC::strExtraerRuta(ruta)) ||
                    !ZNG_FIC::booCopiarFichero(extraido, ruta)) {
                    // After one failure ok stays false, so later pages that need a copy are logged
                    // here without being attempted. An empty path cannot be shown, so the message
                    // then gives the page's own PREIMPRESO_WMF value.
                    AgregarErrorLog(QStringLiteral("No se pudo cargar el archivo '") +
                                        (ruta.isEmpty() ? strValor(propiedadesPagina(*pagina),
                                                                   QStringLiteral("PREIMPRESO_WMF"))
                                                        : ruta) +
                                        QStringLiteral("'."),
                                    origen, log, false);
                    ok = false;
                }
            }
        }
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, log, false);
        ok = false;
    }
    return ok;
}

// Collects the missing backgrounds first and transfers them afterwards, so a page with a refused
// path returns false before the downloader is touched. Only existence is checked here, not size.
bool clsGesDocZNV::booLocalizarPreimpresos(clsDocZNV& doc, std::shared_ptr<IDescargaFTP> descarga,
                                           vb::CollectionRef& log) {
    const QString origen = QStringLiteral("booLocalizarPreimpresos");
    try {
        // descarga is passed by value, so this fallback to the object's own downloader does not
        // change the caller's pointer.
        if (!descarga) descarga = objFTP_;
        const vb::Collection sinCabecera;
        const vb::Collection& cabecera = doc.colPropiedades() ? *doc.colPropiedades() : sinCabecera;
        // File name, remote subfolder and local target folder of one missing background. The
        // subfolder joins code and version: code A12 with version 3 gives A12/3.
        struct Falta {
            QString nombre, subCarpeta, carpeta;
        };
        QList<Falta> faltan;
        for (const auto& e : doc.colPaginas()->entries()) {
            vb::CollectionRef pagina = e.value.asCollection();
            const QString ruta = B_DOCZNV::strRutaPreimpreso(strBiblioteca_, cabecera, *pagina);
            if (ruta.isEmpty()) {
                AgregarErrorLog(QStringLiteral("No se pudo cargar el archivo '") +
                                    strValor(propiedadesPagina(*pagina), QStringLiteral("PREIMPRESO_WMF")) +
                                    QStringLiteral("'."),
                                origen, log, false);
                return false;
            }
            if (ZNG_FIC::booExisteFichero(ruta)) continue;
            const QString carpeta = ZNG_FIC::strExtraerRuta(ruta, true);
            // Entries are not compared with each other, so two pages that share a missing
            // background add it twice.
            faltan.push_back({ZNG_FIC::strExtraerNombreFichero(ruta),
                              ZNG_FIC::strQuitarBarrasExtremos(doc.strCodigoDocumento() + u'/' + doc.strVersionDocumento()),
                              carpeta});
        }
        // Nothing to fetch: no downloader is needed.
        if (faltan.isEmpty()) return true;
        if (!descarga) throw vb::Error(vb::errObjectRequired);
        const QString codigo = doc.strCodigoDocumento();
        const QString version = doc.strVersionDocumento();
        // The same downloader can serve several documents in turn, so a new transfer is started
        // before this document's files are added.
        descarga->NuevaTransferencia();
        for (const Falta& f : faltan) descarga->AgregarArchivo(f.nombre, f.subCarpeta, f.carpeta, false);
        // The library's compressed file is requested along with the single backgrounds, with the
        // last argument true where theirs is false. What the transfer reports in realizado is
        // handed on below to the routine that deals with that file.
        descarga->AgregarArchivo(B_DOCZNV::strNombreComprimidoBiblioteca(codigo, version),
                                 B_DOCZNV::strCarpetaFTPBiblioteca(codigo),
                                 B_DOCZNV::strCarpetaLocalBiblioteca(strBiblioteca_, codigo), true);
        if (descarga->lngNumArchivos() < 1) return true;
        bool realizado = false;
        if (!descarga->booRecuperarArchivos(false, realizado, codigo, log)) return false;
        return B_DOCZNV::booGestionarComprimidoBiblioteca(realizado, strBiblioteca_, codigo, version, log, *this);
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, log, false);
        return false;
    }
}

// Tests only how the line begins, so text after the label does not matter. A closing tag such as
// </IMPRESOS> does not match, because the slash follows the bracket, and it therefore leaves the
// current section unchanged.
QString clsGesDocZNV::strTipoSeccionPrincipal(const QString& linea) const {
    try {
        const QString l = linea.trimmed().toUpper();
        for (const QString& etiqueta : colEtiquetas_)
            if (l.startsWith(u'<' + etiqueta)) return etiqueta;
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("strTipoSeccionPrincipal"));
    }
    return QString();
}

// For <SUBREG1>ABC</SUBREG1> the first closing bracket is at 8 and the last opening one at 12,
// giving the name SUBREG1 and the 3 characters ABC from position 9. Searching from the end lets
// the value contain an opening bracket itself. Without a closing tag the value is empty; without a
// closing bracket the rest of the line becomes the name.
void clsGesDocZNV::DescomponerCampoHTML(const QString& linea, QString& nombre, QString& valor) {
    nombre.clear();
    valor.clear();
    const qsizetype cierre = linea.indexOf(u'>');
    if (cierre < 0) {
        nombre = linea.mid(1);
        return;
    }
    nombre = linea.mid(1, cierre - 1);
    const qsizetype abre = linea.lastIndexOf(u'<');
    if (abre > cierre) valor = linea.mid(cierre + 1, abre - cierre - 1);
}

// Reads line by line rather than with an XML parser, so each tag must begin its own line and a
// SUBREG must be complete on it. Unlike the container reader, it creates one document per REG. A
// file without an IMPRESOS section yields no documents and still returns true.
bool clsGesDocZNV::booCargarDeFicheroXML(const QString& fichero, vb::CollectionRef& documentos,
                                         vb::CollectionRef& log) {
    try {
        QFile f(platform::nativePath(fichero));
        if (!ZNG_FIC::booExisteFichero(fichero) || !f.open(QIODevice::ReadOnly)) {
            internos::caja(QStringLiteral("No se encuentra el archivo '") + fichero + QStringLiteral("'."));
            return false;
        }
        QString seccion;
        std::shared_ptr<clsDocZNV> actual;
        QByteArray bytes;
        bool larga = false;
        while (internos::leerLinea(f, bytes, &larga)) {
            const QString linea = internos::textoLinea(bytes);
            const QString tipo = strTipoSeccionPrincipal(linea);
            // A section line only switches the section; anything else on that line is not read.
            if (!tipo.isEmpty()) {
                seccion = tipo;
                continue;
            }
            if (seccion != QStringLiteral("IMPRESOS")) continue;
            const QString l = linea.trimmed().toUpper();
            if (l.startsWith(QStringLiteral("<REG"))) {
                // The document is added while still empty. The collection and actual refer to the
                // same object, so the SUBREG lines that follow fill the one already listed. A
                // SUBREG before the first REG is ignored, as there is no document to receive it.
                actual = std::make_shared<clsDocZNV>();
                documentos->Add(vb::ObjectRef(actual));
            } else if (l.startsWith(QStringLiteral("<SUBREG")) && actual) {
                QString nombre, valor;
                DescomponerCampoHTML(linea.trimmed(), nombre, valor);
                actual->booAgregarRegistroImpresion(valor);
            }
        }
        f.close();
        // Checked after the loop so that the file is closed first. The error is caught below,
        // shown in a box, and the load returns false before backgrounds are looked for.
        if (larga) throw vb::Error(vb::errInvalidCall, QStringLiteral("Línea demasiado larga."));
        bool ok = true;
        for (const auto& e : documentos->entries())
            if (auto doc = e.value.asObjectOf<clsDocZNV>())
                if (!booLocalizarPreimpresos(*doc, objFTP_, log)) ok = false;
        return ok;
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("booCargarDeFicheroXML"));
        return false;
    }
}

void clsGesDocZNV::PrevisualizarDocumento(const QString& p_strDocumento, const QString& p_strDocumentoBlanco) {
    try {
        B_FUN_IMAGEN::setBooLogActivo(booLogActivo_);
        // The viewer must be on the heap because WA_DeleteOnClose makes Qt delete it when it
        // closes. QPointer turns null at that moment, which is what the check after the wait
        // relies on.
        QPointer<F_DOC_ZNV> visor = new F_DOC_ZNV();
        visor->setAttribute(Qt::WA_DeleteOnClose);
        visor->setObjGesDoc(this);
        // The blank document is opened only when the requested one fails. The window is shown
        // whatever the outcome of the second attempt.
        if (!visor->booAbrirDocumento(p_strDocumento, false)) visor->booAbrirDocumento(p_strDocumentoBlanco, false);
        visor->showMaximized();
        // Waits while the window is active; other windows keep running.
        ui::EsperarVentana(visor, [&] { return visor->booActivo(); });
        // Covers a viewer that stopped being active without having been deleted. deleteLater
        // leaves the destruction to the event loop, so events still being handled do not meet a
        // destroyed window.
        if (visor) visor->deleteLater();
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("PrevisualizarDocumento"));
    }
}

}  // namespace printengine
