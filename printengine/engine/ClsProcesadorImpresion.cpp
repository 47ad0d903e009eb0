// Set-up, page look-ups, settings and temporary folders of the processor.
#include "engine/ClsProcesadorImpresion.h"

#include <QFileInfo>

#include "ZNG_FIC.h"
#include "clsGesMSG.h"
#include "engine/clsListaImpresion.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/B_PRINTER.h"
#include "printfile/F_PROCESADOR_DOC.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"
#include "zng/ZNG_FIC.h"

namespace printengine {

namespace {

void aviso(const QString& texto) {
    ui::msgBox(texto, ui::Icon::Information);
}

}  // namespace

ClsProcesadorImpresion::ClsProcesadorImpresion() = default;

ClsProcesadorImpresion::~ClsProcesadorImpresion() {
    // The canvas is not closed here: its print file stays readable until
    // DestruirCarpetasTemporales removes the folder.
    frmImagenes_.Cerrar();
}

// Major and minor are padded to two digits: 1 and 2 give "V0102". Longer numbers are not cut, and
// the revision is left out.
QString ClsProcesadorImpresion::strVersionAplicacion() const {
    return QStringLiteral("V%1%2")
        .arg(lngAppMajor_, 2, 10, QChar(u'0'))
        .arg(lngAppMinor_, 2, 10, QChar(u'0'));
}

// Set-up from the database: the null page collections make booIniciarObjeto read the form
// definitions, and the null message manager makes it load the messages. The result stays false if
// the step is interrupted by an error.
bool ClsProcesadorImpresion::booIniciar(
    const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strIdioma, const QString& p_strDocumento,
    const QString& p_strCarpetaWMF, const QString& p_strCodigoAplicacion, qint32 p_lngAppMajor,
    qint32 p_lngAppMinor, qint32 p_lngAppRevision, const QString& p_strTablaImpresosDocumentos,
    const QString& p_strTablaImpresosPaginas, const QString& p_strTablaImpresosCampos,
    const QString& p_strTablaImpresosListas, const QString& p_strTablaMensajes) {
    bool resultado = false;
    vb::Trap trap(QStringLiteral("booIniciar"));
    trap.step([&] {
        strGrupo_.clear();
        strIDContenido_.clear();
        resultado =
            booIniciarObjeto(p_strIdioma, p_strDocumento, p_Dtb, nullptr, nullptr, nullptr, nullptr,
                             p_strCarpetaWMF, p_strCodigoAplicacion, p_lngAppMajor, p_lngAppMinor,
                             p_lngAppRevision, p_strTablaImpresosDocumentos, p_strTablaImpresosPaginas,
                             p_strTablaImpresosCampos, p_strTablaImpresosListas, p_strTablaMensajes);
    });
    return resultado && trap.ok();
}

// Common set-up behind booIniciar and booIniciarCopia. It runs in stages, each entered only if
// those before it succeeded: clear the state, get the pages, get the messages, check the image
// folder, store the settings, check the definitions. A failed stage does not undo the earlier
// ones, so after a false result the object may be partly filled.
bool ClsProcesadorImpresion::booIniciarObjeto(
    const QString& p_strIdioma, const QString& p_strDocumento, const std::shared_ptr<jet::Database>& p_Dtb,
    const vb::CollectionRef& p_colPaginas, const vb::CollectionRef& p_colPaginasNormales,
    const vb::CollectionRef& p_colPaginasAnexo, const std::shared_ptr<clsGesMSG>& p_objGesMensajes,
    const QString& p_strCarpetaWMF, const QString& p_strCodigoAplicacion, qint32 p_lngAppMajor,
    qint32 p_lngAppMinor, qint32 p_lngAppRevision, const QString& p_strTablaImpresosDocumentos,
    const QString& p_strTablaImpresosPaginas, const QString& p_strTablaImpresosCampos,
    const QString& p_strTablaImpresosListas, const QString& p_strTablaMensajes) {
    vb::Trap trap(QStringLiteral("booIniciarObjeto"));
    trap.step([&] {
        lngModoSalida_ = 0;
        strGrupo_.clear();
        strIDContenido_.clear();
        // Dropped first so that the message stage further down can tell whether a manager was
        // handed over in this call. One left from an earlier set-up would otherwise be kept, with
        // its old language and table.
        objGesMensajes_.reset();
    });
    if (trap.ok()) {
        trap.step([&] {
            // p_colPaginas alone decides the source. When it is null, the definitions are read
            // from the database and the other two collections and the message manager passed in
            // are ignored; when it is given, all four are taken over as they come.
            if (!p_colPaginas) {
                if (!booCargarDefinicionImpresos(p_Dtb, p_strIdioma, p_strDocumento,
                                                 p_strTablaImpresosDocumentos, p_strTablaImpresosPaginas,
                                                 p_strTablaImpresosCampos, p_strTablaImpresosListas)) {
                    aviso(QStringLiteral("Error en la carga de la definición de los impresos de '%1'.")
                              .arg(p_Dtb ? QFileInfo(p_Dtb->path()).fileName() : QString()));
                    trap.markFailed();
                }
            } else {
                colPaginas_ = p_colPaginas;
                colPaginasNormales_ = p_colPaginasNormales;
                colPaginasAnexo_ = p_colPaginasAnexo;
                objGesMensajes_ = p_objGesMensajes;
            }
        });
    }
    // Reached with no manager after reading from the database, or when the caller passed pages but
    // no manager. A null database counts as a failed load here.
    if (trap.ok() && !objGesMensajes_) {
        trap.step([&] {
            auto mensajes = std::make_shared<clsGesMSG>();
            mensajes->setStrTabla(p_strTablaMensajes);
            mensajes->setStrIdioma(p_strIdioma);
            if (!p_Dtb || !mensajes->booCargar(*p_Dtb)) {
                aviso(QStringLiteral("No se pudo cargar el gestor de mensajes"));
                trap.markFailed();
            } else {
                objGesMensajes_ = mensajes;
            }
        });
    }
    if (trap.ok()) {
        trap.step([&] {
            // The folder must exist at set-up, even if no page is printed afterwards.
            if (!ZNG_FIC::booExisteCarpeta(p_strCarpetaWMF)) {
                aviso(QStringLiteral("No se encuentra la carpeta '%1'.").arg(p_strCarpetaWMF));
                trap.markFailed();
            } else {
                strCarpetaWMF_ = p_strCarpetaWMF;
            }
        });
    }
    if (trap.ok()) {
        // The settings are stored only after the pages, messages and folder are in place. They
        // must be set before the definition check, which receives this object and can ask it for
        // them.
        strCodigoAplicacion_ = p_strCodigoAplicacion.trimmed().toUpper();
        lngAppMajor_ = p_lngAppMajor;
        lngAppMinor_ = p_lngAppMinor;
        lngAppRevision_ = p_lngAppRevision;
        Dtb_ = p_Dtb;
        strTablaImpresosDocumentos_ = p_strTablaImpresosDocumentos;
        strTablaImpresosPaginas_ = p_strTablaImpresosPaginas;
        strTablaImpresosCampos_ = p_strTablaImpresosCampos;
        strTablaImpresosListas_ = p_strTablaImpresosListas;
        strTablaMensajes_ = p_strTablaMensajes;
        strIdioma_ = p_strIdioma;
        strDocumento_ = p_strDocumento;
    }
    // Definitions just read are checked whole here, so that a field or page
    // that cannot print stops the set-up instead of a page going missing.
    if (trap.ok() && !p_colPaginas) {
        trap.step([&] {
            bool ok = true;
            // The check stands to the left of "&& ok" so that it runs for each page even after one
            // has failed; the other way round, the first failure would skip the remaining pages.
            for (int i = 1; i <= colPaginas_->Count(); ++i)
                ok = colPaginas_->Item(i).asObjectOf<clsPaginaImpresion>()->booComprobarDefinicion(*this) &&
                     ok;
            if (!ok) {
                aviso(QStringLiteral("Error en la carga de la definición de los impresos de '%1'.")
                          .arg(QFileInfo(p_Dtb->path()).fileName()));
                trap.markFailed();
            }
        });
    }
    return trap.ok();
}

// Set-up from another processor, using its page collections and message manager so that they need
// not be read again. If the source has no pages yet, the null collection leads to a normal read
// from its database. Orientation, font, size and copies are not passed on, and the group and
// content identifiers start empty.
bool ClsProcesadorImpresion::booIniciarCopia(const ClsProcesadorImpresion& p) {
    bool resultado = false;
    vb::Trap trap(QStringLiteral("booIniciar"));
    trap.step([&] {
        strGrupo_.clear();
        strIDContenido_.clear();
        resultado = booIniciarObjeto(
            p.strIdioma_, p.strDocumento_, p.Dtb_, p.colPaginas_, p.colPaginasNormales_, p.colPaginasAnexo_,
            p.objGesMensajes_, p.strCarpetaWMF_, p.strCodigoAplicacion_, p.lngAppMajor_, p.lngAppMinor_,
            p.lngAppRevision_, p.strTablaImpresosDocumentos_, p.strTablaImpresosPaginas_,
            p.strTablaImpresosCampos_, p.strTablaImpresosListas_, p.strTablaMensajes_);
    });
    return resultado && trap.ok();
}

// --- Settings ---

void ClsProcesadorImpresion::setLngOrientacion(qint32 v) {
    // Only 1 and 2 are accepted. Another code shows a message and leaves the current orientation
    // as it was.
    if (v == 1 || v == 2)
        lngOrientacion_ = v;
    else
        aviso(QStringLiteral("Código de orientación de página incorrecto: %1").arg(v));
}

// The default is applied on reading, so the stored name stays empty until one is set.
QString ClsProcesadorImpresion::strTipoLetra() const {
    return strTipoLetra_.isEmpty() ? QStringLiteral("COURIER") : strTipoLetra_;
}

// An empty text resets the size to 0, while text that is not a number leaves the earlier size. The
// conversion does not follow the system's regional settings: "10.5" is accepted and "10,5" is
// ignored.
void ClsProcesadorImpresion::TamañoLetra(const QString& v) {
    if (v.isEmpty()) {
        dblTamañoLetra_ = 0;
        return;
    }
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    if (ok) dblTamañoLetra_ = d;
}

// Works like TamañoLetra, but rounds to a whole number: "2.6" gives 3.
void ClsProcesadorImpresion::Copias(const QString& v) {
    if (v.isEmpty()) {
        lngCopias_ = 0;
        return;
    }
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    // The range is checked before rounding because a double outside the 32-bit range cannot be
    // converted to qint32 with a defined result. A value out of range leaves the earlier number of
    // copies.
    if (ok && d >= -2147483648.0 && d <= 2147483647.0) lngCopias_ = qRound(d);
}

// --- Page look-ups ---

qint32 ClsProcesadorImpresion::lngNumPaginas() const {
    return colPaginas_ ? colPaginas_->Count() : 0;
}

// A quiet query: an unknown page, missing fields or an error all give 0 with no message from here.
// The code is looked up as passed, without the trimming and upper-casing that objPagina does.
qint32 ClsProcesadorImpresion::lngNumCampos(const QString& p_strCodigo) {
    try {
        if (!colPaginas_ || !colPaginas_->Contains(p_strCodigo)) return 0;
        auto pagina = colPaginas_->Item(p_strCodigo).asObjectOf<clsPaginaImpresion>();
        auto campos = pagina ? pagina->colCampos(*this) : nullptr;
        return campos ? campos->Count() : 0;
    } catch (const vb::Error&) {
        return 0;
    }
}

// Pages count from 1. A position outside the collection, or a call before set-up, gives an empty
// string.
QString ClsProcesadorImpresion::strCodigoPagina(qint16 p_intPagina) const {
    if (!colPaginas_ || p_intPagina < 1 || p_intPagina > colPaginas_->Count()) return QString();
    auto pagina = colPaginas_->Item(p_intPagina).asObjectOf<clsPaginaImpresion>();
    return pagina ? pagina->strCodigo : QString();
}

// Looks the page up by its trimmed, upper-cased code, so " p01 " finds "P01". A failed search
// shows the code as the caller wrote it and returns null, which callers have to test.
std::shared_ptr<clsPaginaImpresion> ClsProcesadorImpresion::objPagina(const QString& p_strCodigo) const {
    const QString clave = p_strCodigo.trimmed().toUpper();
    if (colPaginas_ && !clave.isEmpty() && colPaginas_->Contains(clave))
        return colPaginas_->Item(clave).asObjectOf<clsPaginaImpresion>();
    ui::msgBox(QStringLiteral("No se pudo recuperar la página '%1'.").arg(p_strCodigo), ui::Icon::None);
    return nullptr;
}

// Gathers the preprinted-form files of the given pages and hands them to B_PRINTER in one call, in
// page order. Unknown codes and pages without such a file are skipped with no message, unlike in
// objPagina.
void ClsProcesadorImpresion::PrepararPreimpresos(const QStringList& p_Paginas) const {
    QStringList rutas;
    for (const QString& codigo : p_Paginas) {
        const QString clave = codigo.trimmed().toUpper();
        if (!colPaginas_ || clave.isEmpty() || !colPaginas_->Contains(clave)) continue;
        if (const auto pagina = colPaginas_->Item(clave).asObjectOf<clsPaginaImpresion>()) {
            const QString ruta = pagina->strFicheroPreimpreso(*this);
            if (!ruta.isEmpty()) rutas += ruta;
        }
    }
    B_PRINTER::PrepararPreimpresos(rutas);
}

vb::CollectionRef ClsProcesadorImpresion::colCamposPagina(const QString& p_strCodigo) {
    vb::CollectionRef campos;
    vb::Trap trap(QStringLiteral("colCamposPagina"));
    trap.step([&] {
        auto pagina = objPagina(p_strCodigo);
        // objPagina has already told the user about a missing page, so only missing fields get a
        // message here. Both cases return null.
        if (!pagina) return;
        campos = pagina->colCampos(*this);
        if (!campos)
            aviso(QStringLiteral("No se pudo recuperar la lista de campos de la página '%1'.")
                      .arg(p_strCodigo));
    });
    return campos;
}

QString ClsProcesadorImpresion::strPaginaGrid(qint16 p_intPagina) const {
    QString linea;
    vb::Trap trap(QStringLiteral("Grid Página"));
    trap.step([&] {
        // Calling this before set-up is treated as an error and raised inside the trap; the result
        // is then an empty line. The position is not checked first, as strCodigoPagina does.
        if (!colPaginas_) throw vb::Error(vb::errObjectRequired);
        auto pagina = colPaginas_->Item(p_intPagina).asObjectOf<clsPaginaImpresion>();
        if (pagina) linea = pagina->strPropiedadesGrid();
    });
    return linea;
}

// The page is looked up in this object, while p_objPi is the processor handed to the page to
// describe its fields; the two may differ. p_lngNumCampo is passed on by reference, so a change
// made by the page reaches the caller.
QString ClsProcesadorImpresion::strCamposGrid(ClsProcesadorImpresion& p_objPi, const QString& p_strPagina,
                                              qint32& p_lngNumCampo) {
    QString linea;
    vb::Trap trap(QStringLiteral("Grid Campos"));
    trap.step([&] {
        if (!colPaginas_) throw vb::Error(vb::errObjectRequired);
        auto pagina = colPaginas_->Item(p_strPagina).asObjectOf<clsPaginaImpresion>();
        if (pagina) linea = pagina->strPropiedadesCampos(p_objPi, p_lngNumCampo);
    });
    return linea;
}

// False for an empty code and also before set-up, when there is no annex collection.
bool ClsProcesadorImpresion::booEsPaginaAnexo(const QString& p_strCodigoPagina) const {
    const QString clave = p_strCodigoPagina.trimmed().toUpper();
    return colPaginasAnexo_ && !clave.isEmpty() && colPaginasAnexo_->Contains(clave);
}

// --- Temporary folders and engine-only state ---

void ClsProcesadorImpresion::DestruirCarpetasTemporales() {
    if (!colCarpetasTemporales_) return;
    try {
        // The first entry is taken each time because removing it moves the rest down. The folder
        // is deleted before its entry is removed, so if an error ends the loop, that folder and
        // those after it stay listed for a later call.
        while (colCarpetasTemporales_->Count() > 0) {
            const QString carpeta = colCarpetasTemporales_->Text(1);
            printengine::ZNG_FIC::BorrarCarpetaDocumento(carpeta);
            colCarpetasTemporales_->Remove(1);
        }
    } catch (const vb::Error&) {
    }
}

// Without a process form attached the answer is false, that is, normal printing mode.
bool ClsProcesadorImpresion::booModoGeneracionFicXML() const {
    return objFormularioProceso_ && objFormularioProceso_->booModoGeneracionFicXML();
}

QString ClsProcesadorImpresion::strFicheroDOC() const {
    return objFormularioProceso_ ? objFormularioProceso_->strFicheroDOC() : QString();
}

// Empty until set-up has stored a database.
QString ClsProcesadorImpresion::strRutaBaseDatos() const {
    return Dtb_ ? Dtb_->path() : QString();
}

QImage ClsProcesadorImpresion::picEjemplarNoValido() const {
    return frmImagenes_.picEjemplarNoValido();
}

QImage ClsProcesadorImpresion::picEjemplarNoValidoDesarrollo() const {
    return frmImagenes_.picEjemplarNoValidoDesarrollo();
}

}  // namespace printengine
