#include "B_HISTORIAL.h"

#include "B_FUN_IMAGEN.h"
#include "B_PRINTER.h"
#include "IProcesadorImpresion.h"
#include "Impresoras.h"
#include "Internos.h"

#include "vb/Error.h"

#include <QFile>
#include <QFileInfo>

namespace printengine::B_HISTORIAL {

using internos::caja;

namespace {

const QString kTextoNoValido = QStringLiteral("Ejemplar no válido para su presentación");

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
    ImprimirPaginaMemorizada(p_objPi, colDOC, colPagina, false, false, QString(), QString());
}

bool ImprimirPaginaMemorizada(IProcesadorImpresion* p_objPi, const vb::Collection& colDOC,
                              const vb::Collection& colPagina, bool booTrabajoPropio, bool booEjemplarNoValido,
                              const QString& strImpresora, const QString& strCarpetaImagenes) {
    const QString titulo = QStringLiteral("ImprimirPaginaMemorizada");
    if (!p_objPi) {
        caja(vb::Error::standardDescription(vb::errObjectRequired), titulo);
        return false;
    }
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
    if (booTrabajoPropio && !B_PRINTER::booSeleccionarImpresora(impresora)) return false;
    const qint32 orientacion =
        B_FUN_IMAGEN::strPropiedadPagina(colPagina, QStringLiteral("ORIENTACION")) == QStringLiteral("H") ? 2 : 1;
    if (!B_PRINTER::InicializarImpresora(booTrabajoPropio ? impresora : QString(), orientacion)) return false;
    bool error = false;
    B_PRINTER::Impresora_ImprimirPreimpreso(preimpreso, error);
    if (!error) {
        if (booEjemplarNoValido)
            ImprimirMarcarEjemplarNoValido(p_objPi, 1, nullptr, p_objPi->picEjemplarNoValido());
        else if (p_objPi->booDesarrollo())
            ImprimirMarcarEjemplarNoValido(p_objPi, 1, nullptr, p_objPi->picEjemplarNoValidoDesarrollo());
        for (const auto& e : campos->entries()) {
            vb::CollectionRef campo = e.value.asCollection();
            if (!campo) continue;
            auto valor = [&](const char16_t* n) {
                return B_FUN_IMAGEN::strPropiedadObjeto(*campo, QString::fromUtf16(n));
            };
            B_PRINTER::Impresora_ImprimirValor(p_objPi, internos::lngNumero(valor(u"PX")),
                                               internos::lngNumero(valor(u"PY")), valor(u"TIPO"), valor(u"VALOR"));
        }
        if (booEjemplarNoValido) B_PRINTER::Impresora_ImprimirValor(p_objPi, 0, 0, QStringLiteral("TXT"), kTextoNoValido);
    }
    const bool ok = !error && !B_PRINTER::booTrabajoFallido();
    if (booTrabajoPropio) {
        // A page of its own that failed is not sent half drawn.
        if (ok) return B_PRINTER::Impresora_FinDocumento();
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

// Every printable page of the file can be loaded and has its background.
bool booPaginasCompletas(const QString& strFichero, const QString& strIdentificativo,
                         const vb::CollectionRef& colCampoAdicional) {
    vb::CollectionRef doc;
    vb::CollectionRef indice = B_FUN_IMAGEN::colCargarIndicePaginas(strFichero, doc);
    if (!indice || !doc) return false;
    QFile f(strFichero);
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const auto& e : indice->entries()) {
        vb::CollectionRef entrada = e.value.asCollection();
        const qint64 pos = entrada->Sub(QStringLiteral("SEEK"))->Text(QStringLiteral("VALOR")).toLongLong();
        if (!f.seek(pos - 1)) return false;
        vb::CollectionRef pagina = B_FUN_IMAGEN::colCargarPagina(f, strIdentificativo, colCampoAdicional);
        if (!pagina) return false;
        QString preimpreso;
        if (!B_FUN_IMAGEN::booObtenerPreimpreso(*doc, *pagina, QString(), preimpreso, false)) {
            caja(mensajeSinPreimpreso(*pagina));
            return false;
        }
        // Pictures (the bar codes of a form) must be there too.
        for (const auto& c : pagina->Sub(QStringLiteral("CAMPOS"))->entries()) {
            vb::CollectionRef campo = c.value.asCollection();
            if (!campo || !campo->Contains(QStringLiteral("TIPO")) || !campo->Contains(QStringLiteral("VALOR"))) continue;
            const QString tipo = campo->Sub(QStringLiteral("TIPO"))->Text(QStringLiteral("VALOR"));
            const QString valor = campo->Sub(QStringLiteral("VALOR"))->Text(QStringLiteral("VALOR")).trimmed();
            if (tipo.trimmed().toUpper() != QStringLiteral("BMP") || valor.isEmpty()) continue;
            if (!QFileInfo(valor).isFile()) {
                caja(QStringLiteral("Imprimir Imagen: '") + valor + QStringLiteral("'."));
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool booImprimirDocumentoFichero(IProcesadorImpresion* p_objPi, const QString& strFichero,
                                 const QString& strImpresora, bool booFinDocumento,
                                 const QString& strIdentificativo, const vb::CollectionRef& colCampoAdicional) {
    const QString titulo = QStringLiteral("booImprimirDocumentoFichero");
    bool fallo = false;
    auto terminar = [&]() {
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
    if (!B_FUN_IMAGEN::booValidarFicheroImpresion(strFichero) ||
        !booPaginasCompletas(strFichero, strIdentificativo, colCampoAdicional)) {
        fallo = true;
        return terminar();
    }
    if (!B_PRINTER::booSeleccionarImpresora(strImpresora) ||
        !B_PRINTER::InicializarImpresora(strImpresora, p_objPi->lngOrientacion())) {
        fallo = true;
        return terminar();
    }
    QFile f(strFichero);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), titulo);
        fallo = true;
        return terminar();
    }
    B_PRINTER::setCarpetaBase(QFileInfo(strFichero).absolutePath());
    vb::CollectionRef doc;
    QByteArray bytes;
    while (!fallo) {
        const qint64 pos = f.pos();
        if (!internos::leerLinea(f, bytes)) break;
        const QString linea = internos::textoLinea(bytes);
        QString tipo, resto;
        if (!B_FUN_IMAGEN::booDescomponerRegistroImpresion(linea, tipo, resto)) continue;
        if (tipo == QStringLiteral("DOC")) {
            if (doc) {
                caja(QStringLiteral("El archivo contiene 2 registros de tipo '") + tipo + QStringLiteral(" '."));
                fallo = true;
                break;
            }
            doc = B_FUN_IMAGEN::colObtenerValoresRegistro(resto);
        } else if (tipo == QStringLiteral("PAG")) {
            f.seek(pos);
            vb::CollectionRef pagina = B_FUN_IMAGEN::colCargarPagina(f, strIdentificativo, colCampoAdicional);
            if (!pagina || !doc) {
                caja(QStringLiteral("Error al cargar la página '") + linea + QStringLiteral("'."));
                fallo = true;
                break;
            }
            if (B_FUN_IMAGEN::strPropiedadPagina(*pagina, QStringLiteral("ESPECIAL")).trimmed() ==
                QStringLiteral("NOIMPRIMIBLE"))
                continue;
            if (!ImprimirPaginaMemorizada(p_objPi, *doc, *pagina, false, false, QString(), QString())) {
                fallo = true;
                break;
            }
            bool error = false;
            B_PRINTER::Impresora_NuevaPagina(error);
            if (error) fallo = true;
        }
    }
    B_PRINTER::setCarpetaBase(QString());
    return terminar();
}

TrabajoPaginas::TrabajoPaginas(IProcesadorImpresion* p_objPi, const QString& p_strImpresora,
                               bool p_booEjemplarNoValido, const QString& p_strCarpetaImagenes)
    : objPi_(p_objPi),
      strImpresora_(p_strImpresora),
      booEjemplarNoValido_(p_booEjemplarNoValido),
      strCarpetaImagenes_(p_strCarpetaImagenes),
      booUnTrabajo_(Impresoras::booEsNombrePDF(p_strImpresora)) {
    booCorrecto_ = !booUnTrabajo_ || (B_PRINTER::booSeleccionarImpresora(strImpresora_) &&
                                      B_PRINTER::InicializarImpresora(strImpresora_, 1));
}

bool TrabajoPaginas::booImprimir(const vb::Collection& colDOC, const vb::Collection& colPagina) {
    if (!booCorrecto_) return false;
    if (!booUnTrabajo_) {
        ImprimirPaginaSuelta(objPi_, colDOC, colPagina, strImpresora_, booEjemplarNoValido_, strCarpetaImagenes_);
        return true;
    }
    booCorrecto_ = ImprimirPaginaMemorizada(objPi_, colDOC, colPagina, false, booEjemplarNoValido_, strImpresora_,
                                            strCarpetaImagenes_);
    bool error = false;
    if (booCorrecto_) B_PRINTER::Impresora_NuevaPagina(error);
    booCorrecto_ = booCorrecto_ && !error;
    return booCorrecto_;
}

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
