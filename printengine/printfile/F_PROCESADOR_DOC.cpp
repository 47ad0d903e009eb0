/*
 * Builds a print file in a document's folder, page by page, instead of drawing on a printer.
 * booIniciarDOC opens the file and the first page; the loading and printing calls only collect
 * properties and fields in colPagina_. NuevaPagina and FinDocumento pass that page through
 * booGuardarPagina to the file and, when there is one, to the XML file. A page that fails to be
 * written clears booDocumentoCorrecto_, and FinDocumento then cancels the file instead of
 * committing it. Cerrar discards what is still open and has the folder deleted, so it comes after
 * the print file has been used.
 */
#include "F_PROCESADOR_DOC.h"

#include "comun/clsFicFC_XML.h"

#include "B_FUN_IMAGEN.h"
#include "IProcesadorImpresion.h"
#include "Internos.h"
#include "zng/ZNG_FIC.h"

#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QDateTime>

namespace printengine {

using internos::caja;

F_PROCESADOR_DOC::F_PROCESADOR_DOC() { Form_Initialize(); }

// Unlike Cerrar, this leaves the document's folder in place.
F_PROCESADOR_DOC::~F_PROCESADOR_DOC() {
    // A document never ended leaves no print file behind.
    if (fichero_) fichero_->cancelWriting();
}

// Resets the page state only, and runs again at each booIniciarDOC. The open file, the XML file
// and the counter of copied pictures are not touched here.
void F_PROCESADOR_DOC::Form_Initialize() {
    lngPaginasIniciadas_ = 0;
    colPagina_.reset();
    booPaginaConDatos_ = false;
}

QString F_PROCESADOR_DOC::strFicheroDOC() const {
    if (strCarpetaTemporal_.isEmpty()) return QString();
    return ::ZNG_FIC::strComponerRuta(strCarpetaTemporal_, strCodigoAplicacion_ + QStringLiteral(".TXT"));
}

// Returns true only with the file open and a first page ready for fields. After the folder check,
// failures are gathered in ok rather than returned at once, so that the cancelling at the end
// covers them all.
bool F_PROCESADOR_DOC::booIniciarDOC(const QString& p_strCarpetaTemporal, const QString& p_strTipoEjemplar,
                                     const QString& p_strReferencia, qint32 /*p_lngNoUsado*/,
                                     IProcesadorImpresion* p_objProcesador, const QString& p_strFicheroXML,
                                     const vb::CollectionRef& p_colValoresXML) {
    const QString titulo = QStringLiteral("IniciarDOC");
    Form_Initialize();
    booDocumentoCorrecto_ = true;
    // The folder has to exist beforehand; it is not created here.
    if (!::ZNG_FIC::booExisteCarpeta(p_strCarpetaTemporal)) {
        ui::msgBox(QStringLiteral("No se encuentra la carpeta '") + p_strCarpetaTemporal + QStringLiteral("'."),
                   ui::Icon::None, ui::Buttons::Ok, QString());
        return false;
    }
    bool ok = true;
    if (!p_objProcesador) {
        caja(vb::Error::standardDescription(vb::errObjectRequired), titulo);
        ok = false;
    }
    // Date and time are read once, so that they never straddle midnight.
    const QDateTime ahora = QDateTime::currentDateTime();
    colPropiedadesDOC_ = B_FUN_IMAGEN::colPropiedadesRegistroDOC();
    auto poner = [&](const char16_t* n, const QString& v) {
        B_FUN_IMAGEN::strPropiedadObjeto(*colPropiedadesDOC_, QString::fromUtf16(n), v);
    };
    poner(u"VERSION_LIBRERIA", QStringLiteral("%1.%2.%3").arg(TDQ_VERSION_MAJOR).arg(TDQ_VERSION_MINOR).arg(
                                   TDQ_VERSION_PATCH));
    poner(u"FECHA", ahora.toString(QStringLiteral("dd/MM/yyyy")));
    poner(u"HORA", ahora.toString(QStringLiteral("HH:mm:ss")));
    if (p_objProcesador) {
        poner(u"CODIGO_APLICACION", p_objProcesador->strCodigoAplicacion());
        poner(u"VERSION_APLICACION", p_objProcesador->strVersionAplicacion());
        strCodigoAplicacion_ = p_objProcesador->strCodigoAplicacion();
    }
    poner(u"TIPO_EJEMPLAR", p_strTipoEjemplar);
    poner(u"REFERENCIA", p_strReferencia);
    // Folder and application code must both be stored before the file is opened, because
    // strFicheroDOC composes its path from them.
    strCarpetaTemporal_ = p_strCarpetaTemporal.trimmed();
    objProcesador_ = p_objProcesador;
    if (ok)
        ok = B_FUN_IMAGEN::booIniciarFicheroDOC(fichero_, platform::nativeTargetPath(strFicheroDOC()),
                                                *colPropiedadesDOC_);
    objFicXML_.reset();
    // The XML file is optional: with a blank path objFicXML_ stays null and pages are written
    // without it. Testing ok first also keeps a null processor from being dereferenced below.
    if (ok && !p_strFicheroXML.trimmed().isEmpty()) {
        objFicXML_ = std::make_shared<clsFicFC_XML>();
        objFicXML_->setStrBD(p_objProcesador->strRutaBaseDatos());
        if (!objFicXML_->booCrear(p_strFicheroXML.trimmed(), p_colValoresXML)) {
            objFicXML_.reset();
            ok = false;
        }
    }
    if (ok) NuevaPagina();
    // Reached with a file when the XML file could not be created: the print file already begun is
    // cancelled, so a failed start leaves none behind.
    if (!ok && fichero_) {
        fichero_->cancelWriting();
        fichero_.reset();
    }
    return ok;
}

// Asking for a page while the current one is still empty does nothing, so repeated calls give no
// blank pages. For example, the count is 1 after the start; a second call before any field leaves
// it at 1, and a call after a field saves that page and makes it 2.
void F_PROCESADOR_DOC::NuevaPagina() {
    if (!booPaginaConDatos_ && lngPaginasIniciadas_ > 0) return;
    booGuardarPagina();
    ++lngPaginasIniciadas_;
    colPagina_ = B_FUN_IMAGEN::colNuevaPagina();
}

bool F_PROCESADOR_DOC::booCargarPreimpreso(const QString& p_strFichero, const QString& p_strNumHoja,
                                           const QString& p_strDescripcion, const QString& p_strOrientacion,
                                           const QString& p_strEspecial, const QString& p_strIdentificativo,
                                           const QString& p_strIdPagFtoComun) {
    // Set before the check for a page, so that data sent with no page open makes the next
    // booGuardarPagina fail and spoils the document. booImprimirValor does the same.
    booPaginaConDatos_ = true;
    if (!colPagina_) {
        caja(QStringLiteral("Error de Paginación"), QStringLiteral("booCargarPreimpreso"));
        return false;
    }
    auto poner = [&](const char16_t* n, const QString& v) {
        B_FUN_IMAGEN::strPropiedadPagina(*colPagina_, QString::fromUtf16(n), v);
    };
    poner(u"COD_PAGINA", ::ZNG_FIC::strExtraerNombreSinExtension(p_strFichero));
    poner(u"PREIMPRESO_WMF", strPreimpresoEnFichero(p_strFichero));
    poner(u"DESCRIPCION", p_strDescripcion);
    poner(u"NUM_HOJA", p_strNumHoja);
    // Group and content are read from the processor at this moment, so they must be current when
    // the background is loaded; without a processor both are empty.
    poner(u"GRUPO", objProcesador_ ? objProcesador_->strGrupo() : QString());
    poner(u"ID_CONTENIDO", objProcesador_ ? objProcesador_->strIDContenido() : QString());
    poner(u"ORIENTACION", p_strOrientacion);
    poner(u"ESPECIAL", p_strEspecial);
    poner(u"IDENTIFICATIVO", p_strIdentificativo);
    poner(u"ID_PAG_FTO_COMUN", p_strIdPagFtoComun);
    return true;
}

bool F_PROCESADOR_DOC::booImprimirValor(qint32 p_lngX, qint32 p_lngY, const QString& p_strValor,
                                        const QString& p_strTipo, const QString& p_strPartida_Contador,
                                        qint32 p_lngPartida_Secuencia, bool /*p_booPruebas*/,
                                        qint32 p_lngPartida_Numero, const QString& p_strPartida_Tipo,
                                        const QString& p_strListaMarca, const QString& p_strListaID,
                                        const QString& p_strListaTipo, const QString& p_strListaFtoComun,
                                        bool p_booTest, qint32 p_lngNumBarra, const QString& p_strTag) {
    booPaginaConDatos_ = true;
    // An empty type counts as TXT.
    const QString tipo = p_strTipo.isEmpty() ? QStringLiteral("TXT") : p_strTipo;
    if (!colPagina_) {
        caja(QStringLiteral("Error de paginación"), QStringLiteral("booImprimirValor"));
        return false;
    }
    QString valor = p_strValor;
    // A picture is copied into the document's folder and the field holds the copy's relative path,
    // so the document does not depend on the original staying in place. If the copy fails, no
    // field is added.
    if (tipo == QStringLiteral("BMP")) {
        const QString copia = strCrearImagenTemporal(p_strValor);
        if (copia.isEmpty()) return false;
        valor = B_FUN_IMAGEN::strRutaRelativa(copia, strCarpetaTemporal_);
    }
    B_FUN_IMAGEN::AgregarCampo(*colPagina_, p_lngX, p_lngY, valor, tipo, p_strPartida_Contador,
                               QString::number(p_lngPartida_Numero), p_lngPartida_Secuencia, p_strPartida_Tipo,
                               p_strListaMarca, p_strListaID, p_strListaTipo, p_strListaFtoComun, p_booTest,
                               p_lngNumBarra, p_strTag);
    return true;
}

QString F_PROCESADOR_DOC::strPreimpresoEnFichero(const QString& p_strFichero) {
    const QString ruta = B_FUN_IMAGEN::strRutaRelativa(p_strFichero, strCarpetaTemporal_);
    if (B_FUN_IMAGEN::booValorFielEnFichero(ruta)) return ruta;
    // A background whose path the print file would change travels with the
    // document: copied into the document's folder under its own name (by
    // which an image folder finds it too), named relative to the print file.
    const QString nombre = ::ZNG_FIC::strExtraerNombreFichero(p_strFichero);
    // Copying cannot help if the bare name would be altered too or the source does not exist, so
    // the relative path is kept as it is.
    if (nombre.isEmpty() || !B_FUN_IMAGEN::booValorFielEnFichero(nombre) ||
        !::ZNG_FIC::booExisteFichero(p_strFichero))
        return ruta;
    const QString destino = ::ZNG_FIC::strComponerRuta(strCarpetaTemporal_, nombre);
    // A file already there under that name is reused, so a background repeated on ten pages is
    // copied once.
    if (!::ZNG_FIC::booExisteFichero(destino) && !::ZNG_FIC::booCopiarFicheroTrabajo(p_strFichero, destino))
        return ruta;
    return nombre;
}

// Returns the full path of the copy, or an empty string if copying fails. The counter makes names
// differ when one picture is printed several times. As the first copy, logo with extension png
// becomes T0000001_logo.png, while ZNVBMP5 with extension bmp becomes ZNVBMP5_T0000001.bmp,
// keeping its prefix in front.
QString F_PROCESADOR_DOC::strCrearImagenTemporal(const QString& origen) {
    const QString extension = ::ZNG_FIC::strExtraerExtension(origen);
    const QString nombre = ::ZNG_FIC::strExtraerNombreSinExtension(origen);
    ++lngImagenesTemporales_;
    const QString n = QStringLiteral("%1").arg(lngImagenesTemporales_, 7, 10, QLatin1Char('0'));
    const QString copia = nombre.startsWith(QStringLiteral("ZNVBMP"))
                              ? nombre + QStringLiteral("_T") + n + u'.' + extension
                              : u'T' + n + u'_' + nombre + u'.' + extension;
    const QString destino = ::ZNG_FIC::strComponerRuta(strCarpetaTemporal_, copia);
    if (!::ZNG_FIC::booCopiarFicheroTrabajo(origen, destino)) return QString();
    return destino;
}

// A page without data is skipped and counts as success.
bool F_PROCESADOR_DOC::booGuardarPagina() {
    if (!booPaginaConDatos_) return true;
    bool ok = true;
    if (!colPagina_) {
        caja(QStringLiteral("Error de paginación"), QStringLiteral("booGuardarPagina"));
        ok = false;
    } else if (!fichero_ || !B_FUN_IMAGEN::booAgregarPagina(fichero_.get(), *colPagina_, objFicXML_.get(), objProcesador_)) {
        ok = false;
    }
    // A page that could not be written spoils the document: it leaves no print file.
    if (!ok) booDocumentoCorrecto_ = false;
    // Cleared even after a failure, so the same page is not tried again; booDocumentoCorrecto_
    // remembers the failure.
    booPaginaConDatos_ = false;
    return ok;
}

// The records are written at once, ahead of the page still being collected in colPagina_; calling
// NuevaPagina first puts that page before them. Records that cannot be read leave the document
// valid, whereas an incomplete write spoils it.
bool F_PROCESADOR_DOC::booAgregarFicImpresion(const QString& p_strFichero) {
    if (!fichero_) return false;
    QByteArray registros;
    if (!B_FUN_IMAGEN::booLeerRegistrosParaAgregar(platform::nativePath(p_strFichero), registros))
        return false;
    if (fichero_->write(registros) != registros.size()) {
        caja(fichero_->errorString(), QStringLiteral("booAgregarFicImpresion"));
        booDocumentoCorrecto_ = false;
        return false;
    }
    return true;
}

void F_PROCESADOR_DOC::FinDocumento() {
    // The last page has no NuevaPagina after it, so it is saved here, while the XML file can still
    // receive it.
    booGuardarPagina();
    // The common-format XML file is finished first: a document whose XML
    // file failed leaves no print file either.
    if (objFicXML_ && !objFicXML_->booCerrar()) booDocumentoCorrecto_ = false;
    if (!fichero_) return;
    if (!booDocumentoCorrecto_) {
        fichero_->cancelWriting();
    } else if (!fichero_->commit()) {
        // A print file that could not be put whole on disk: why, naming it.
        caja(fichero_->errFallo().description(), QStringLiteral("FinDocumento"));
        booDocumentoCorrecto_ = false;
    }
    // With the file released, a later Cerrar or the destructor has nothing to cancel, and a
    // committed print file stays until its folder is deleted.
    fichero_.reset();
}

void F_PROCESADOR_DOC::Cerrar() {
    objFicXML_.reset();
    if (fichero_) {
        fichero_->cancelWriting();
        fichero_.reset();
    }
    // The folder is empty when no document got as far as storing one, and then there is nothing to
    // delete.
    if (strCarpetaTemporal_.isEmpty()) return;
    ZNG_FIC::BorrarCarpetaDocumento(strCarpetaTemporal_);
}

}  // namespace printengine
