/*
 * Gathers the lines of a print run in memory and turns them into one XML document when the file is
 * closed. booCrear prepares the save file and the header values, the writing methods append
 * checked lines to lineas_, and booCerrar passes that buffer through list expansion, the
 * repeated-page pass and the generator, each step working on the result of the one before. One
 * refused line is enough to give the document up. Writing needs a successful booCrear first, and
 * copying needs the file closed.
 */
#include "clsFicFC_XML.h"

#include "comun/clsGenDatRein.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "printfile/Internos.h"
#include "vb/Error.h"
#include "zng/ZNG_FIC.h"
#include "zng/ZNG_STR.h"

#include <QBuffer>
#include <QFile>

namespace printengine {

using internos::caja;

namespace {
QString normal(const QString& linea) { return ZNG_STR::Trim(linea).toUpper(); }
}  // namespace

clsFicFC_XML::clsFicFC_XML()
    : objInfoListasXML_(std::make_shared<clsInfoListasXML>()),
      objGeneradorFtoComun_(std::make_shared<clsGeneradorFtoComun>()) {}

// An object that ends while still open goes through the whole close, so its document is composed
// and saved like any other. The close must come before the removal, because its commit is what
// puts a temporary file under its name.
clsFicFC_XML::~clsFicFC_XML() {
    booCerrar();
    if (booTemporal_ && ZNG_FIC::booExisteFichero(strFichero_))
        QFile::remove(platform::nativeTargetPath(strFichero_));
}

bool clsFicFC_XML::booCrear(const QString& p_strFichero, const vb::CollectionRef& p_colValoresObjetoPropiedad) {
    if (booAbierto_) {
        caja(QStringLiteral("No puede utilizar este objeto sin cerrar previamente."));
        return false;
    }
    booTemporal_ = false;
    booAbierto_ = false;
    if (p_strFichero.isEmpty()) {
        strFichero_ = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZODE"));
        booTemporal_ = true;
    } else {
        strFichero_ = p_strFichero;
    }
    if (strFichero_.isEmpty()) {
        caja(vb::Error::standardDescription(vb::errPathNotFound), QStringLiteral("booCrear"));
        return false;
    }
    // The document takes the file's name at the close, whole, once every
    // completing step succeeded; a temporary one need not wait for the disk.
    auto f = std::make_unique<platform::SaveFile>(platform::nativeTargetPath(strFichero_), strFichero_);
    f->setEsperarDisco(!booTemporal_);
    if (!f->open(QIODevice::WriteOnly)) {
        caja(f->errFallo().description(), QStringLiteral("booCrear"));
        return false;
    }
    fichero_ = std::move(f);
    lineas_.clear();
    booAbierto_ = true;
    // A refusal counts for one run; without this reset a reused object would refuse its next
    // document too.
    booRechazado_ = false;
    objGeneradorFtoComun_->setColValoresObjetoPropiedad(p_colValoresObjetoPropiedad);
    return true;
}

bool clsFicFC_XML::booEscribirRegistro(const QString& p_strRegistro) {
    if (!booAbierto_) {
        caja(QStringLiteral("No se puede escribir en el archivo ya que no está abierto."));
        return false;
    }
    const QString motivo = ::ZNG_STR::strMotivoNoXML(p_strRegistro);
    if (!motivo.isEmpty()) {
        // One bad line condemns the whole document: later lines are still accepted, but booCerrar
        // will answer False.
        RechazarDocumento();
        caja(motivo, QStringLiteral("booEscribirRegistro"));
        return false;
    }
    lineas_ += internos::lineaLatin1XML(p_strRegistro);
    return true;
}

bool clsFicFC_XML::booEscribirColeccion(const vb::Collection* p_colRegistros) {
    if (!p_colRegistros) return true;
    try {
        for (int i = 1; i <= p_colRegistros->Count(); ++i)
            if (!booEscribirRegistro(p_colRegistros->Item(i).toStr())) return false;
        return true;
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("booEscribirColeccion"));
        return false;
    }
}

bool clsFicFC_XML::booCerrar() {
    if (!booAbierto_) return true;
    // Cleared before any work, so every way out leaves the object closed and a second call, such
    // as the destructor's, returns at once.
    booAbierto_ = false;
    const std::unique_ptr<platform::SaveFile> f = std::move(fichero_);
    QByteArray contenido = std::move(lineas_);
    lineas_.clear();
    bool completo = !booRechazado_;
    try {
        // The first step to answer False stops the rest. The composition comes last so that the
        // generated boxes are already among the lines it wraps.
        completo = completo &&
                   objInfoListasXML_->booExpandirListas(contenido, strFichero_, strBD_,
                                                        objGeneradorFtoComun_->strModelo()) &&
                   booEliminarSegundasPaginasTFI(contenido, 25) &&
                   objGeneradorFtoComun_->booComponerDocumento(contenido, strFichero_);
    } catch (const vb::Error&) {
        completo = false;
    }
    // A document that is not whole is given up: the file keeps what it held.
    if (!completo) {
        f->close();
        return false;
    }
    if (f->write(contenido) != contenido.size() || !f->commit()) {
        caja(QStringLiteral("Error de escritura en fichero.\r\n\r\nFichero: '") + strFichero_ +
             QStringLiteral("'.\r\n\r\nError:   '") + f->errFallo().description() + QStringLiteral("'."));
        return false;
    }
    return true;
}

bool clsFicFC_XML::booCopiar(const QString& p_strDestino) {
    // While the file is open its new lines are only in memory, so a copy would miss them.
    if (booAbierto_) {
        caja(QStringLiteral("No se puede copiar el archivo ya que se encuentra abierto.\r\n\r\nFichero: '") +
             strFichero_ + QStringLiteral("'."));
        return false;
    }
    if (!ZNG_FIC::booExisteFichero(strFichero_)) {
        caja(QStringLiteral("No se encuentra el archivo '") + strFichero_ + u'\'');
        return false;
    }
    return ZNG_FIC::booCopiarFichero(strFichero_, p_strDestino);
}

bool clsFicFC_XML::booEsInicioPagina(const QString& linea, qint32 pagina) {
    const QString l = normal(linea);
    if (!l.startsWith(QStringLiteral("<PAGINA"))) return false;
    // The number must end where the page's number ends: NUM='25' and NUM='25
    // are page 25, NUM='250' is not.
    for (const QString& n : {QStringLiteral("%1").arg(pagina, 2, 10, QChar(u'0')), QString::number(pagina)}) {
        const QString buscado = QStringLiteral("NUM='") + n;
        // The search goes on after a number that runs into another digit. For page 5 the texts
        // tried are NUM='05 and NUM='5, so NUM='5' matches and NUM='52' does not.
        for (qsizetype p = l.indexOf(buscado); p >= 0; p = l.indexOf(buscado, p + 1)) {
            const qsizetype fin = p + buscado.size();
            if (fin >= l.size() || !l.at(fin).isDigit()) return true;
        }
    }
    return false;
}

bool clsFicFC_XML::booEsInicioPartida(const QString& linea) { return normal(linea).startsWith(QStringLiteral("<PARTIDA>")); }
// Looser than the opening test, which needs the bare tag: blanks before the closing bracket are
// accepted here.
bool clsFicFC_XML::booEsFinPartida(const QString& linea) { return normal(linea).startsWith(QStringLiteral("</PARTIDA")); }
bool clsFicFC_XML::booEsFinPagina(const QString& linea) {
    // Blanks inside the closing tag do not hide it.
    QString l = normal(linea);
    l.remove(u' ');
    return l == QStringLiteral("</PAGINA>");
}

bool clsFicFC_XML::booEliminarSegundasPaginasTFI(QByteArray& p_Contenido, qint32 pagina) {
    clsGenDatRein rein;
    rein.strModelo = objGeneradorFtoComun_->strModelo();
    QBuffer entrada(&p_Contenido);
    entrada.open(QIODevice::ReadOnly);
    QByteArray salida, bytes;
    bool paginaVista = false, descartando = false, enPartida = false, larga = false;
    vb::CollectionRef partida;
    while (internos::leerLinea(entrada, bytes, &larga)) {
        const QString linea = internos::textoLinea(bytes);
        if (booEsInicioPagina(linea, pagina)) {
            // Set before the line is copied, so the opening line of a repeated page is dropped
            // with the rest.
            if (paginaVista) descartando = true;
            else paginaVista = true;
        }
        if (!descartando) {
            vb::CollectionRef extras;
            if (booEsInicioPartida(linea)) {
                partida = vb::Collection::create();
                enPartida = true;
            } else if (booEsFinPartida(linea)) {
                if (enPartida) {
                    enPartida = false;
                    extras = vb::Collection::create();
                    rein.ControlDatosReinvesion(*partida, *extras);
                }
                partida.reset();
            } else if (enPartida) {
                partida->Add(ZNG_STR::Trim(linea));
            }
            // The closing line goes out before the extras, so the generated boxes stand after the
            // origin box and not inside it.
            salida += internos::lineaLatin1XML(linea);
            if (extras)
                for (const auto& e : extras->entries()) salida += internos::lineaLatin1XML(e.value.toStr());
        }
        // Tested after the copy, so the closing line of a dropped page is dropped too and copying
        // resumes with the next line. Clearing the register at each page end lets the next page
        // have its own generated boxes.
        if (booEsFinPagina(linea)) {
            descartando = false;
            rein.ClearRegistroPagina();
        }
    }
    // The buffer reads p_Contenido in place and must be closed before the result is moved into it.
    entrada.close();
    if (larga) {
        caja(QStringLiteral("Línea demasiado larga en '") + strFichero_ + QStringLiteral("'."),
             QStringLiteral("booEliminarSegundasPaginasTFI"));
        return false;
    }
    p_Contenido = std::move(salida);
    return true;
}

}  // namespace printengine
