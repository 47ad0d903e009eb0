/*
 * Draws stored pages on the one printer object that B_PRINTER keeps, together with the failure
 * flag of the job in hand. ImprimirPaginaMemorizada does the drawing for the other ways in: a page
 * alone, a page inside an open job, a whole print file and a TrabajoPaginas run. A print file is
 * read twice: booRevisarFichero checks it and notes where its pages start, then the print seeks to
 * the pages it needs and loads them one at a time. Values and pictures that fail to draw only set
 * the flag, so the result is known when the flag is read or the job is ended.
 */
#include "B_HISTORIAL.h"

#include "B_FUN_IMAGEN.h"
#include "B_PRINTER.h"
#include "IProcesadorImpresion.h"
#include "Impresoras.h"
#include "Internos.h"

#include "vb/Error.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>
#include <vector>

namespace printengine::B_HISTORIAL {

using internos::caja;

namespace {

const QString kTextoNoValido = QStringLiteral("Ejemplar no válido para su presentación");

// Both levels are tested before they are read, so a page without PROPIEDADES or COD_PAGINA gives
// an empty code and the message can still be built.
QString codigoPagina(const vb::Collection& colPagina) {
    vb::CollectionRef props = colPagina.Contains(QStringLiteral("PROPIEDADES"))
                                  ? colPagina.Sub(QStringLiteral("PROPIEDADES"))
                                  : nullptr;
    if (!props || !props->Contains(QStringLiteral("COD_PAGINA"))) return QString();
    return props->Sub(QStringLiteral("COD_PAGINA"))->Text(QStringLiteral("VALOR"));
}

QString mensajeSinPreimpreso(const vb::Collection& colPagina) {
    return QStringLiteral("No se pudo localizar el preimpreso de la página: ") + codigoPagina(colPagina) +
           QStringLiteral("'.");
}

}  // namespace

void ImprimirPaginaSuelta(IProcesadorImpresion* p_objPi, const vb::Collection& colDOC,
                          const vb::Collection& colPagina, const QString& strImpresora, bool booEjemplarNoValido,
                          const QString& strCarpetaImagenes) {
    ImprimirPaginaMemorizada(p_objPi, colDOC, colPagina, true, booEjemplarNoValido, strImpresora,
                             strCarpetaImagenes);
}

void ImprimirPaginaEnDocumento(IProcesadorImpresion* p_objPi, const vb::Collection& colDOC,
                               const vb::Collection& colPagina) {
    // The empty printer name is harmless here: with booTrabajoPropio false the page goes to the
    // printer already selected.
    ImprimirPaginaMemorizada(p_objPi, colDOC, colPagina, false, false, QString(), QString());
}

// Checks the page and finds its background before touching the printer, so a page refused there
// leaves the job in hand as it was. After that it draws from the bottom up: background, mark,
// fields, closing text. With booTrabajoPropio it also ends or aborts the job; otherwise that is
// left to the caller.
bool ImprimirPaginaMemorizada(IProcesadorImpresion* p_objPi, const vb::Collection& colDOC,
                              const vb::Collection& colPagina, bool booTrabajoPropio, bool booEjemplarNoValido,
                              const QString& strImpresora, const QString& strCarpetaImagenes) {
    const QString titulo = QStringLiteral("ImprimirPaginaMemorizada");
    if (!p_objPi) {
        caja(vb::Error::standardDescription(vb::errObjectRequired), titulo);
        return false;
    }
    // Used only for a job of its own; an empty strImpresora falls back to the processor's printer.
    const QString impresora = strImpresora.isEmpty() ? p_objPi->strImpresora() : strImpresora;
    vb::CollectionRef campos = colPagina.Contains(QStringLiteral("CAMPOS")) ? colPagina.Sub(QStringLiteral("CAMPOS"))
                                                                             : nullptr;
    if (!campos || !colPagina.Contains(QStringLiteral("PROPIEDADES"))) {
        caja(vb::Error::standardDescription(vb::errInvalidCall), titulo);
        return false;
    }
    QString preimpreso;
    if (!B_FUN_IMAGEN::booObtenerPreimpreso(colDOC, colPagina, strCarpetaImagenes, preimpreso, false)) {
        caja(mensajeSinPreimpreso(colPagina));
        return false;
    }
    // Choosing a different printer ends any job still open on the old one, which is why this is
    // done only for a job of its own.
    if (booTrabajoPropio && !B_PRINTER::booSeleccionarImpresora(impresora)) return false;
    // "H" gives 2 (landscape) and any other value, or none, gives 1 (portrait). It must be set
    // before the first drawing, because a page already begun keeps its orientation.
    const qint32 orientacion =
        B_FUN_IMAGEN::strPropiedadPagina(colPagina, QStringLiteral("ORIENTACION")) == QStringLiteral("H") ? 2 : 1;
    // Within the job in hand the name is left empty: B_PRINTER then keeps the printer it has, and
    // the open job is not ended.
    if (!B_PRINTER::InicializarImpresora(booTrabajoPropio ? impresora : QString(), orientacion)) return false;
    bool error = false;
    B_PRINTER::Impresora_ImprimirPreimpreso(preimpreso, error);
    if (!error) {
        // The mark goes down before the fields, so that their values stay on top of it. The
        // development mark is used only when the copy is not already marked as invalid.
        if (booEjemplarNoValido)
            ImprimirMarcarEjemplarNoValido(p_objPi, 1, nullptr, p_objPi->picEjemplarNoValido());
        else if (p_objPi->booDesarrollo())
            ImprimirMarcarEjemplarNoValido(p_objPi, 1, nullptr, p_objPi->picEjemplarNoValidoDesarrollo());
        for (const auto& e : campos->entries()) {
            vb::CollectionRef campo = e.value.asCollection();
            // An entry that holds no collection is not a field and is passed over.
            if (!campo) continue;
            auto valor = [&](const char16_t* n) {
                return B_FUN_IMAGEN::strPropiedadObjeto(*campo, QString::fromUtf16(n));
            };
            // PX and PY are in twips. A value or picture that fails does not stop the loop:
            // B_PRINTER sets the job's failure flag, the remaining fields are still drawn, and the
            // flag is read below.
            B_PRINTER::Impresora_ImprimirValor(p_objPi, internos::lngNumero(valor(u"PX")),
                                               internos::lngNumero(valor(u"PY")), valor(u"TIPO"), valor(u"VALOR"));
        }
        if (booEjemplarNoValido) B_PRINTER::Impresora_ImprimirValor(p_objPi, 0, 0, QStringLiteral("TXT"), kTextoNoValido);
    }
    // The flag belongs to the whole job, not to this page: inside the job in hand, an earlier
    // failure also makes this page return false.
    const bool ok = !error && !B_PRINTER::booTrabajoFallido();
    if (booTrabajoPropio) {
        // A page of its own that failed is not sent half drawn.
        if (ok) return B_PRINTER::Impresora_FinDocumento();
        // Aborting also clears the failure flag, so the next job does not inherit it.
        B_PRINTER::Impresora_AbortarDocumento();
    }
    return ok;
}

void ImprimirMarcarEjemplarNoValido(IProcesadorImpresion* p_objPi, qint32 tipoSalida, PictureBox* /*pic*/,
                                    const QImage& imagen) {
    if (tipoSalida != 1) return;
    B_PRINTER::Impresora_ImprimirPictureConTransparencia(imagen, 0, 0);
    B_PRINTER::Impresora_ImprimirPictureConTransparencia(imagen, 4000, 2000);
    B_PRINTER::Impresora_ImprimirPictureConTransparencia(imagen, 4000, 7000);
    B_PRINTER::Impresora_ImprimirValor(p_objPi, 0, 0, QStringLiteral("TXT"), kTextoNoValido + u'.');
}

namespace {

// A page of a print file, as the print takes it after the check.
struct PaginaFichero {
    // Offset in the file where the line begins; the print seeks to it to load the page.
    qint64 posicion = 0;  // of its PAG line
    bool imprimir = true;     // not marked NOIMPRIMIBLE
    bool sinIdentificativo = false;  // an identifier was given and the page has none
    QString preimpreso;   // its background, when the page is printed
};

// The first printable page found incomplete, and why.
struct PaginaIncompleta {
    // The reason decides which of the two strings is filled: resto for a missing identifier or
    // background, imagen for a missing picture.
    enum Motivo { SinIdentificativo, SinPreimpreso, SinImagen } motivo = SinIdentificativo;
    QString resto;   // of its PAG line
    QString imagen;  // the picture missing
};

// One reading of a print file before anything of it is printed: the
// whole-file check (B_FUN_IMAGEN::RevisionFicheroImpresion); then every
// printable page can be loaded and has its background, and every picture
// among its fields is there. Each page keeps only its position and its
// background for the print (a loaded page takes hundreds of kilobytes). The
// boxes come in the order of the checks: the file's first fault; then one
// for every page without ESPECIAL; then that of the first page incomplete.
bool booRevisarFichero(QFile& f, const QString& strIdentificativo, const vb::CollectionRef& colCampoAdicional,
                       vb::CollectionRef& doc, std::vector<PaginaFichero>& paginas) {
    using Incompleta = PaginaIncompleta;
    doc.reset();
    paginas.clear();
    // Pictures named relative to the print file are looked for beside it.
    const QString carpeta = QFileInfo(f.fileName()).absolutePath();
    B_FUN_IMAGEN::RevisionFicheroImpresion revision;
    int sinEspecial = 0;
    std::optional<Incompleta> incompleta;
    bool revisando = false;  // the page being read is printable and complete so far
    bool marcada = false;    // ... and its first field takes the additional one after it
    std::map<QString, QString> fondos;  // background found for each PREIMPRESO_WMF
    // An empty value does not count as missing, since Impresora_ImprimirValor draws nothing for a
    // BMP field without a path.
    auto imagenQueFalta = [](const QString& tipo, const QString& valor) {
        return tipo.trimmed().toUpper() == QStringLiteral("BMP") && !valor.isEmpty() && !QFileInfo(valor).isFile();
    };
    QByteArray bytes;
    bool larga = false;
    for (;;) {
        // Taken before the line is read, so that a page's position is the start of its PAG line
        // and not the line after it.
        const qint64 pos = f.pos();
        if (!internos::leerLinea(f, bytes, &larga)) break;
        if (!revision.booLinea(bytes)) return false;
        const QString& tipo = revision.strTipo();
        if (tipo == u"DOC") {
            doc = B_FUN_IMAGEN::colObtenerValoresRegistro(revision.strResto());
        } else if (tipo == u"PAG") {
            PaginaFichero pagina;
            pagina.posicion = pos;
            const auto especial = revision.valor(u"ESPECIAL");
            if (!especial) ++sinEspecial;
            // A page without ESPECIAL counts as printable here, but it makes the whole file be
            // refused at the end.
            pagina.imprimir = !especial || especial->trimmed() != u"NOIMPRIMIBLE";
            const auto identificativo = revision.valor(u"IDENTIFICATIVO");
            pagina.sinIdentificativo = !strIdentificativo.isEmpty() && !identificativo;
            // Checked: every page not marked exactly NOIMPRIMIBLE.
            revisando = !incompleta && (!especial || *especial != u"NOIMPRIMIBLE");
            marcada = false;
            if (revisando) {
                if (pagina.sinIdentificativo) {
                    incompleta = Incompleta{Incompleta::SinIdentificativo, revision.strResto(), QString()};
                    revisando = false;
                } else {
                    // Reading *identificativo is valid here: when strIdentificativo is not empty,
                    // a page without an identifier has already been taken by the branch above.
                    marcada = !strIdentificativo.isEmpty() && *identificativo == strIdentificativo;
                    const auto wmf = revision.valor(u"PREIMPRESO_WMF");
                    if (wmf) {
                        auto it = fondos.find(wmf->toString());
                        // A background that is not found is kept as an empty string, so a name
                        // shared by many pages is looked up on disk once, whether it exists or
                        // not.
                        if (it == fondos.end()) {
                            const QString ruta = B_FUN_IMAGEN::strResolverRuta(wmf->toString(), carpeta);
                            it = fondos.emplace(wmf->toString(),
                                                !ruta.isEmpty() && QFileInfo(ruta).isFile() ? ruta : QString())
                                     .first;
                        }
                        pagina.preimpreso = it->second;
                    }
                    if (pagina.preimpreso.isEmpty()) {
                        incompleta = Incompleta{Incompleta::SinPreimpreso, revision.strResto(), QString()};
                        revisando = false;
                    }
                }
            }
            // Pages not to be printed are kept too, since the print still has to load those that
            // lack the identifier.
            paginas.push_back(std::move(pagina));
        } else if (tipo == u"CAM" && revisando) {
            // Pictures (the bar codes of a form) must be there too.
            const QString campoTipo = revision.valor(u"TIPO")->toString();
            if (campoTipo.trimmed().toUpper() == QStringLiteral("BMP")) {
                const QString valor =
                    B_FUN_IMAGEN::strResolverRuta(revision.valor(u"VALOR")->toString(), carpeta).trimmed();
                if (imagenQueFalta(campoTipo, valor)) {
                    incompleta = Incompleta{Incompleta::SinImagen, QString(), valor};
                    revisando = false;
                }
            }
            // The additional field counts only after the first CAM line of a page whose identifier
            // matches; marcada is cleared below so that the following fields do not check it
            // again.
            if (revisando && marcada && colCampoAdicional && colCampoAdicional->Contains(QStringLiteral("TIPO")) &&
                colCampoAdicional->Contains(QStringLiteral("VALOR"))) {
                const QString adicional =
                    colCampoAdicional->Sub(QStringLiteral("VALOR"))->Text(QStringLiteral("VALOR")).trimmed();
                if (imagenQueFalta(colCampoAdicional->Sub(QStringLiteral("TIPO"))->Text(QStringLiteral("VALOR")),
                                   adicional)) {
                    incompleta = Incompleta{Incompleta::SinImagen, QString(), adicional};
                    revisando = false;
                }
            }
            marcada = false;
        }
    }
    if (!revision.booFin(larga)) return false;
    // Both the message below and the print dereference doc, so a file without a DOC line must not
    // get past this point.
    if (!doc) return false;
    for (int i = 0; i < sinEspecial; ++i)
        caja(vb::Error::standardDescription(vb::errInvalidCall), QStringLiteral("colCargarIndicePaginas"));
    // Pages without ESPECIAL take precedence: the box of an incomplete page is not shown as well.
    if (sinEspecial > 0) return false;
    if (!incompleta) return true;
    switch (incompleta->motivo) {
    case Incompleta::SinIdentificativo:
        caja(vb::Error::standardDescription(vb::errInvalidCall), QStringLiteral("colCargarPagina"));
        break;
    case Incompleta::SinPreimpreso: {
        // The page was not kept while reading, so a small one is rebuilt from the rest of its PAG
        // line, with empty CAMPOS; the message takes the page code from its PROPIEDADES.
        auto pagina = vb::Collection::create();
        pagina->Add(vb::Collection::create(), QStringLiteral("CAMPOS"));
        pagina->Add(B_FUN_IMAGEN::colObtenerValoresRegistro(incompleta->resto), QStringLiteral("PROPIEDADES"));
        QString preimpreso;
        B_FUN_IMAGEN::booObtenerPreimpreso(*doc, *pagina, QString(), preimpreso, false);
        caja(mensajeSinPreimpreso(*pagina));
        break;
    }
    case Incompleta::SinImagen:
        caja(QStringLiteral("Imprimir Imagen: '") + incompleta->imagen + QStringLiteral("'."));
        break;
    }
    return false;
}

}  // namespace

// Checks the file, chooses the printer, starts the backgrounds and then loads, draws and advances
// page by page. Exits go through terminar, including those for a file that cannot be opened or is
// refused, so such a file also marks the job in hand as failed.
bool booImprimirDocumentoFichero(IProcesadorImpresion* p_objPi, const QString& strFichero,
                                 const QString& strImpresora, bool booFinDocumento,
                                 const QString& strIdentificativo, const vb::CollectionRef& colCampoAdicional,
                                 const std::function<void(qint32, qint32)>& p_Avance) {
    const QString titulo = QStringLiteral("booImprimirDocumentoFichero");
    bool fallo = false;
    auto terminar = [&]() {
        // The mark must come before the job is ended, because Impresora_FinDocumento reads it to
        // drop a PDF file and then clears it. When booFinDocumento is false the mark stays for
        // whoever ends the job.
        if (fallo) B_PRINTER::MarcarTrabajoFallido();
        if (booFinDocumento && !B_PRINTER::Impresora_FinDocumento()) fallo = true;
        return !fallo;
    };
    if (!p_objPi) {
        caja(vb::Error::standardDescription(vb::errObjectRequired), titulo);
        fallo = true;
        return terminar();
    }
    // A faulty print file prints nothing at all.
    QFile f(strFichero);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), titulo);
        fallo = true;
        return terminar();
    }
    vb::CollectionRef doc;
    std::vector<PaginaFichero> paginas;
    if (!booRevisarFichero(f, strIdentificativo, colCampoAdicional, doc, paginas)) {
        fallo = true;
        return terminar();
    }
    // Done only after the check, so that a refused file neither changes the printer nor ends a job
    // on another one by doing so.
    if (!B_PRINTER::booSeleccionarImpresora(strImpresora) ||
        !B_PRINTER::InicializarImpresora(strImpresora, p_objPi->lngOrientacion())) {
        fallo = true;
        return terminar();
    }
    // The backgrounds not yet drawn are drawn while the first pages print.
    QStringList preimpresos;
    // Each background is listed once, in the order of the pages that need it, which is the order
    // in which the thread draws them.
    for (const PaginaFichero& p : paginas)
        if (p.imprimir && !p.preimpreso.isEmpty() && !preimpresos.contains(p.preimpreso))
            preimpresos += p.preimpreso;
    B_PRINTER::PrepararPreimpresos(preimpresos);
    // Picture fields with relative paths are resolved against this folder while the pages are
    // drawn.
    B_PRINTER::setCarpetaBase(QFileInfo(strFichero).absolutePath());
    const qint32 aImprimir =
        qint32(std::count_if(paginas.begin(), paginas.end(), [](const PaginaFichero& p) { return p.imprimir; }));
    qint32 enviadas = 0;
    for (const PaginaFichero& p : paginas) {
        // A page not to be printed is only loaded when it cannot be: the
        // identifier it lacks fails the print there.
        if (!p.imprimir && !p.sinIdentificativo) continue;
        // Released on each turn, so that only one loaded page is in memory at a time.
        vb::CollectionRef pagina;
        if (f.seek(p.posicion))
            pagina = B_FUN_IMAGEN::colCargarPagina(f, strIdentificativo, colCampoAdicional, true);
        if (!pagina) {
            QByteArray bytes;
            // The failed load has moved the file position, so the PAG line is read again from its
            // start to quote it in the message.
            f.seek(p.posicion);
            internos::leerLinea(f, bytes);
            caja(QStringLiteral("Error al cargar la página '") + internos::textoLinea(bytes) + QStringLiteral("'."));
            fallo = true;
            break;
        }
        if (!p.imprimir) continue;
        if (!ImprimirPaginaMemorizada(p_objPi, *doc, *pagina, false, false, QString(), QString())) {
            fallo = true;
            break;
        }
        bool error = false;
        // Asked for after the last page too: a new page becomes real only with its first drawing,
        // so no blank sheet follows.
        B_PRINTER::Impresora_NuevaPagina(error);
        if (error) {
            fallo = true;
            break;
        }
        // Counts only pages to be printed: in a file of five pages with two marked NOIMPRIMIBLE,
        // the calls are (1, 3), (2, 3) and (3, 3).
        if (p_Avance) p_Avance(++enviadas, aImprimir);
    }
    // The loop leaves by break and not by return so that these two calls always follow it: a base
    // folder left set would serve the next job, and the drawing thread has to be waited for.
    B_PRINTER::setCarpetaBase(QString());
    B_PRINTER::TerminarPreimpresos();
    return terminar();
}

TrabajoPaginas::TrabajoPaginas(IProcesadorImpresion* p_objPi, const QString& p_strImpresora,
                               bool p_booEjemplarNoValido, const QString& p_strCarpetaImagenes)
    : objPi_(p_objPi),
      strImpresora_(p_strImpresora),
      booEjemplarNoValido_(p_booEjemplarNoValido),
      strCarpetaImagenes_(p_strCarpetaImagenes),
      booUnTrabajo_(Impresoras::booEsNombrePDF(p_strImpresora)) {
    // Only a PDF file is selected here, since its pages share one job; on a printer each page
    // selects it for itself. The orientation 1 is just a start: every page sets its own before its
    // first drawing. If the selection fails, booImprimir returns false from the first page on.
    booCorrecto_ = !booUnTrabajo_ || (B_PRINTER::booSeleccionarImpresora(strImpresora_) &&
                                      B_PRINTER::InicializarImpresora(strImpresora_, 1));
}

bool TrabajoPaginas::booImprimir(const vb::Collection& colDOC, const vb::Collection& colPagina) {
    if (!booCorrecto_) return false;
    if (!booUnTrabajo_) {
        // Each page is a complete job here, so a failure does not touch booCorrecto_ and the
        // following pages are still tried.
        ImprimirPaginaSuelta(objPi_, colDOC, colPagina, strImpresora_, booEjemplarNoValido_, strCarpetaImagenes_);
        return true;
    }
    booCorrecto_ = ImprimirPaginaMemorizada(objPi_, colDOC, colPagina, false, booEjemplarNoValido_, strImpresora_,
                                            strCarpetaImagenes_);
    bool error = false;
    // The job advances only after a page that was drawn whole; after a failure it stays where it
    // is until booTerminar drops it.
    if (booCorrecto_) B_PRINTER::Impresora_NuevaPagina(error);
    booCorrecto_ = booCorrecto_ && !error;
    return booCorrecto_;
}

// To be called once after the last page: no destructor ends the job, so a PDF file stays open and
// unwritten until then. For a printer there is nothing left to end, and only the result is
// combined.
bool TrabajoPaginas::booTerminar(bool p_booCorrecto) {
    const bool correcto = booCorrecto_ && p_booCorrecto;
    if (booUnTrabajo_) {
        if (correcto)
            B_PRINTER::Impresora_FinDocumento();
        else
            B_PRINTER::Impresora_AbortarDocumento();
    }
    return correcto;
}

}  // namespace printengine::B_HISTORIAL
