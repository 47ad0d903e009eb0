// Output modes: copies in file or printer mode, their start and end, the
// page-printing entry points and the print-file operations.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "ZNG_FIC.h"
#include "engine/ClsProcesadorImpresion.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/B_HISTORIAL.h"
#include "printfile/B_Impresion.h"
#include "printfile/B_PRINTER.h"
#include "printfile/F_PROCESADOR_DOC.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace printengine {

namespace {

// Makes independent copies of the processor, starts them in file or printer mode, prints pages
// through them and ends or closes the document. Starting in file mode creates a private folder,
// records it and hands it to a canvas form; starting in printer mode selects and initialises a
// printer. lngModoSalida_ is set only when a start succeeds, and ending, closing and orienting
// depend on it, so a start must come first. Page methods look the page up in colPaginas_ and pass
// it this processor as the output target.
void aviso(const QString& texto) {
    ui::msgBox(texto, ui::Icon::Information);
}

// The application's title names the print job while a titled page prints.
class TituloAplicacion {
public:
    // The previous name is kept so that nested titles unwind in order, each object restoring what
    // it found.
    explicit TituloAplicacion(const QString& titulo) : anterior_(QCoreApplication::applicationName()) {
        QCoreApplication::setApplicationName(titulo);
    }
    // Restoring in the destructor covers early returns and exceptions as well as the normal end.
    ~TituloAplicacion() { QCoreApplication::setApplicationName(anterior_); }

private:
    QString anterior_;
};

// Creates one level of folder; false when it exists already (mkdir is
// atomic, so two documents can never share a folder) or cannot be made.
bool booCrearCarpetaNueva(const QString& ruta) {
    QDir dir;
    if (!dir.mkdir(ruta)) return false;
    // Only the owner keeps rights, since booCarpetaPropia refuses a folder in which the group or
    // others may write.
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// The folder exists, belongs to this user and nobody else may write in it.
bool booCarpetaPropia(const QString& ruta) {
    const QFileInfo info(ruta);
    // isDir follows symbolic links, so a link to a directory needs its own test to be refused.
    // Ownership is compared with the effective user, the one under which the files are created.
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::geteuid()) return false;
    return !(info.permissions() & (QFile::WriteGroup | QFile::WriteOther));
}

// The folder that holds this user's document folders. The user's runtime
// folder when it is theirs and closed to others, else the temporary folder;
// below it "ZNV", made for this user alone. When another account holds "ZNV"
// (a temporary folder shared by the accounts of the machine), a folder
// "ZNV-XXXXXX" of this user's own takes its place. Empty when none can be made.
QString strCarpetaDocumentos() {
    // Kept for the life of the process, so that later calls reuse the same fallback folder instead
    // of making a new one each time.
    static QString propia;  // the "ZNV-XXXXXX" folder this process made
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString base =
        !runtime.isEmpty() && booCarpetaPropia(runtime) ? runtime : ZNG_FIC::strDirectorioTemporal();
    if (base.isEmpty()) return QString();
    const QString znv = ZNG_FIC::strComponerRuta(base, QStringLiteral("ZNV"));
    // A missing "ZNV" is created first. If that fails because it appeared in the meantime, the
    // ownership test on the right decides whether it can still be used.
    if ((!ZNG_FIC::booExisteCarpeta(znv) && booCrearCarpetaNueva(znv)) || booCarpetaPropia(znv)) return znv;
    // The base may differ from the one of an earlier call, so the remembered folder is reused only
    // when it lies beside the current "ZNV" and still passes the ownership test.
    if (!propia.isEmpty() && QFileInfo(propia).absolutePath() == QFileInfo(znv).absolutePath() &&
        booCarpetaPropia(propia))
        return propia;
    QTemporaryDir nueva(ZNG_FIC::strComponerRuta(base, QStringLiteral("ZNV-XXXXXX")));
    if (!nueva.isValid()) return QString();
    // Without this the folder would be deleted when the local object goes out of scope on return.
    nueva.setAutoRemove(false);
    propia = nueva.path();
    return propia;
}

}  // namespace

// Builds a new processor from this one through booIniciarCopia. The result is null both when an
// error is trapped and when the copy is refused.
std::shared_ptr<ClsProcesadorImpresion> ClsProcesadorImpresion::objCopiaProcesadorImpresion() {
    std::shared_ptr<ClsProcesadorImpresion> copia;
    vb::Trap trap(QStringLiteral("objCopiaProcesadorImpresion"));
    trap.step([&] {
        auto nuevo = std::make_shared<ClsProcesadorImpresion>();
        if (!nuevo->booIniciarCopia(*this)) return;
        // The copy refers to the same folder list, so a folder that the copy adds in
        // booIniciarDOC_ModoFichero is also seen by the original.
        nuevo->colCarpetasTemporales_ = colCarpetasTemporales_;
        copia = nuevo;
    });
    return trap.ok() ? copia : nullptr;
}

// The document is started on a copy, so this object keeps its own mode and canvas. The copy is
// returned only once its start has succeeded; otherwise the result is null.
std::shared_ptr<ClsProcesadorImpresion> ClsProcesadorImpresion::objProcesadorImpresion_ModoFichero(
    const QString& p_strTipoEjemplar, const QString& p_strReferenciaDocumento, bool p_booSoloDatos,
    const QString& p_strFicheroImpresionXML, const vb::CollectionRef& p_colValoresObjetoPropiedad) {
    std::shared_ptr<ClsProcesadorImpresion> copia;
    vb::Trap trap(QStringLiteral("objProcesadorImpresion_ModoFichero"));
    trap.step([&] {
        auto nuevo = objCopiaProcesadorImpresion();
        if (nuevo &&
            nuevo->booIniciarDOC_ModoFichero(p_strTipoEjemplar, p_strReferenciaDocumento, p_booSoloDatos,
                                             p_strFicheroImpresionXML, p_colValoresObjetoPropiedad))
            copia = nuevo;
    });
    return trap.ok() ? copia : nullptr;
}

// Composes a candidate path and creates nothing. The name is "P", a random number and the attempt
// number, each padded to three digits: 500 on attempt 7 gives "P500007".
QString ClsProcesadorImpresion::strNombreCarpetaTemporal(const QString& p_strBase, qint32 p_lngIntento) {
    // The draw is below 1, so the result runs from 1 to 999: a draw of 0.5 gives 500.5, cut to
    // 500.
    const int r = int(QRandomGenerator::global()->generateDouble() * 999 + 1);
    return ZNG_FIC::strComponerRuta(
        ZNG_FIC::strComponerRuta(p_strBase, QStringLiteral("ZNV")),
        QStringLiteral("P%1%2").arg(r, 3, 10, QChar(u'0')).arg(p_lngIntento, 3, 10, QChar(u'0')));
}

// Works in two stages: a new folder is obtained and recorded, then a canvas form is started in it.
// The second stage runs only if the first succeeded, and the mode changes only after both.
bool ClsProcesadorImpresion::booIniciarDOC_ModoFichero(const QString& p_strTipoEjemplar,
                                                       const QString& p_strReferenciaDocumento,
                                                       bool p_booSoloDatos,
                                                       const QString& p_strFicheroImpresionXML,
                                                       const vb::CollectionRef& p_colValoresObjetoPropiedad) {
    vb::Trap trap(QStringLiteral("booIniciarDOC_ModoFichero"));
    QString carpeta;
    trap.step([&] {
        strGrupo_.clear();
        strIDContenido_.clear();
        // Each candidate is created, not tested and then created: the
        // folder is this document's only when its creation succeeded. The
        // folder above may go between two tries, when another document of
        // this user removes it on closing: it is then looked for again.
        QString znv;
        // A taken name is simply followed by another attempt. The 1001 tries bound the loop, and
        // running out of them leaves carpeta empty, which is reported below.
        for (qint32 intento = 0; intento <= 1000; ++intento) {
            if (znv.isEmpty() || !ZNG_FIC::booExisteCarpeta(znv)) znv = strCarpetaDocumentos();
            if (znv.isEmpty()) {
                aviso(QStringLiteral("No se pudo crear '%1'.")
                          .arg(ZNG_FIC::strComponerRuta(ZNG_FIC::strDirectorioTemporal(),
                                                        QStringLiteral("ZNV"))));
                trap.markFailed();
                return;
            }
            // Only the last part of the composed name is used, because the parent folder is the
            // one strCarpetaDocumentos chose and may not be called "ZNV".
            const QString nombre = QFileInfo(strNombreCarpetaTemporal(QString(), intento)).fileName();
            const QString candidato = ZNG_FIC::strComponerRuta(znv, nombre);
            if (booCrearCarpetaNueva(candidato)) {
                carpeta = candidato;
                break;
            }
            // Creation failed although the name is free and the parent exists, so another name
            // would not help and the loop stops. If the candidate exists the next name is tried;
            // if the parent has gone it is looked up again.
            if (!ZNG_FIC::booExisteCarpeta(candidato) && ZNG_FIC::booExisteCarpeta(znv)) {
                aviso(QStringLiteral("No se pudo crear '%1'.").arg(candidato));
                trap.markFailed();
                return;
            }
        }
        if (carpeta.isEmpty()) {
            aviso(QStringLiteral("Iniciar impresión a fichero: No se pudo crear la carpeta temporal."));
            trap.markFailed();
            return;
        }
        // Recorded before the canvas starts, so the folder is in the list even when that start
        // fails.
        colCarpetasTemporales_->Add(carpeta);
    });
    if (trap.ok()) {
        trap.step([&] {
            // The earlier canvas is let go before the new one is built.
            objFormularioProceso_.reset();
            auto lienzo = std::make_shared<F_PROCESADOR_DOC>();
            objFormularioProceso_ = lienzo;
            // The fourth argument is 1 for data only and 2 otherwise. The form also receives this
            // processor as a plain pointer, which does not keep it alive.
            if (!lienzo->booIniciarDOC(carpeta, p_strTipoEjemplar, p_strReferenciaDocumento,
                                       p_booSoloDatos ? 1 : 2, this, p_strFicheroImpresionXML,
                                       p_colValoresObjetoPropiedad))
                trap.markFailed();
        });
    }
    // Set last, so that FinalizarDocumento and Cerrar_DOC do not take a failed start for an open
    // file document.
    if (trap.ok()) lngModoSalida_ = MODO_FICHERO;
    return trap.ok();
}

// The printer counterpart of objProcesadorImpresion_ModoFichero: it starts a copy, leaves this
// object's mode alone and returns null if the printer cannot be made ready.
std::shared_ptr<ClsProcesadorImpresion> ClsProcesadorImpresion::objProcesadorImpresion_ModoImpresion(
    const QString& p_strImpresora) {
    std::shared_ptr<ClsProcesadorImpresion> copia;
    vb::Trap trap(QStringLiteral("objProcesadorImpresion_ModoImpresion"));
    trap.step([&] {
        auto nuevo = objCopiaProcesadorImpresion();
        if (nuevo && nuevo->booIniciarDOC_ModoImpresora(p_strImpresora)) copia = nuevo;
    });
    return trap.ok() ? copia : nullptr;
}

bool ClsProcesadorImpresion::booIniciarDOC_ModoImpresora(const QString& p_strImpresora) {
    vb::Trap trap(QStringLiteral("booIniciarDOC_ModoImpresora"));
    trap.step([&] {
        strGrupo_.clear();
        strIDContenido_.clear();
        setStrImpresora(p_strImpresora);
        // The printer is initialised only after it has been selected, and both calls read the
        // member that setStrImpresora has just set, not the parameter.
        if (!B_PRINTER::booSeleccionarImpresora(strImpresora_) ||
            !B_PRINTER::InicializarImpresora(strImpresora_, lngOrientacion_))
            trap.markFailed();
    });
    if (trap.ok()) lngModoSalida_ = MODO_IMPRESORA;
    return trap.ok();
}

// Ends the document on the canvas or on the printer according to the mode, and does nothing when
// no mode was started. A vb::Error is swallowed here, so the caller is not told of it.
void ClsProcesadorImpresion::FinalizarDocumento() {
    try {
        if (lngModoSalida_ == MODO_FICHERO) {
            if (objFormularioProceso_) objFormularioProceso_->FinDocumento();
        } else if (lngModoSalida_ == MODO_IMPRESORA) {
            B_PRINTER::Impresora_FinDocumento();
        }
    } catch (const vb::Error&) {
    }
}

// Applies to file mode only. The canvas is closed and then dropped, so a second call finds none
// and returns at once.
void ClsProcesadorImpresion::Cerrar_DOC() {
    try {
        if (lngModoSalida_ != MODO_FICHERO || !objFormularioProceso_) return;
        objFormularioProceso_->Cerrar();
        objFormularioProceso_.reset();
    } catch (const vb::Error&) {
    }
}

void ClsProcesadorImpresion::EstablecerOrientacion(qint32& p_lngOrientacion) {
    vb::Trap trap(QStringLiteral("Establecer Orientación"));
    trap.step([&] {
        if (lngModoSalida_ != MODO_IMPRESORA) return;
        // -1 asks for the processor's own orientation. The parameter is a reference, so the caller
        // gets the real value back; outside printer mode it is left as it was.
        if (p_lngOrientacion == -1) p_lngOrientacion = lngOrientacion_;
        B_PRINTER::EstablecerOrientacion(p_lngOrientacion);
    });
}

// --- Page printing ---

namespace {

// The code is looked up exactly as given, without trimming or upper-casing. An empty or unknown
// code shows a message and gives null, so callers only have to test the pointer.
std::shared_ptr<clsPaginaImpresion> paginaComoSeDa(const vb::CollectionRef& paginas, const QString& codigo) {
    if (paginas && !codigo.isEmpty() && paginas->Contains(codigo))
        return paginas->Item(codigo).asObjectOf<clsPaginaImpresion>();
    ui::msgBox(QStringLiteral("No se encuentra la página cuyo código es '%1'").arg(codigo),
               ui::Icon::Information, ui::Buttons::Ok, QString());
    return nullptr;
}

}  // namespace

// Finds the page and lets it print itself on this processor. When the page is not found,
// p_booImpresa keeps the value the caller gave it.
void ClsProcesadorImpresion::MAC_ImprimirPagina(const vb::CollectionRef& p_Datos, const QString& p_strPagina,
                                                bool p_booImprimirSiempre,
                                                const vb::CollectionRef& p_colDatosImpresionListas,
                                                bool& p_booImpresa) {
    vb::Trap trap(QStringLiteral("Imprimir Documento"));
    trap.step([&] {
        if (auto pagina = paginaComoSeDa(colPaginas_, p_strPagina))
            pagina->ImprimirPag(*this, p_Datos, p_booImprimirSiempre, p_colDatosImpresionListas,
                                p_booImpresa);
    });
}

void ClsProcesadorImpresion::ImprimirPagina(const vb::CollectionRef& p_Datos, const QString& p_strPagina,
                                            const QString& p_strTitulo, bool p_booImprimirSiempre,
                                            const vb::CollectionRef& p_colDatosImpresionListas,
                                            bool& p_booImpresa) {
    try {
        // Declared inside the try block, so the former application name is back before the handler
        // runs.
        TituloAplicacion titulo(p_strTitulo);
        MAC_ImprimirPagina(p_Datos, p_strPagina, p_booImprimirSiempre, p_colDatosImpresionListas,
                           p_booImpresa);
    } catch (const vb::Error&) {
    }
}

void ClsProcesadorImpresion::ImprimirDePrueba(const QString& p_strPagina) {
    vb::Trap trap(QStringLiteral("Impresion de prueba"));
    trap.step([&] {
        if (auto pagina = paginaComoSeDa(colPaginas_, p_strPagina)) {
            pagina->ImprimirPaginaPrueba(*this);
            // The test page is a whole document in itself, so it is ended here, and only when a
            // page was found.
            FinalizarDocumento();
        }
    });
}

void ClsProcesadorImpresion::COL_ImprimirAnexo(const vb::CollectionRef& p_Datos, const QString& p_strPagina) {
    vb::Trap trap(QStringLiteral("Imprimir Documento"));
    trap.step([&] {
        if (auto pagina = paginaComoSeDa(colPaginas_, p_strPagina)) {
            pagina->ImprimirAnexo(*this, p_Datos);
            // Output moves to a new page after the annex, so what is printed next does not land on
            // it.
            B_Impresion::NuevaPagina(this);
        }
    });
}

// Prints a list in blocks of at most p_lngMax rows, each followed by a new page. A missing page, a
// null list or a limit below 1 stops it before anything is printed.
void ClsProcesadorImpresion::MAC_ImprimirListado(const vb::CollectionRef& p_Datos,
                                                 const vb::CollectionRef& p_DatosLista,
                                                 const QString& p_strPagina, qint32 p_lngMax,
                                                 const QString& p_strTitulo, qint32 p_lngSalto) {
    TituloAplicacion titulo(p_strTitulo);
    vb::Trap trap(QStringLiteral("Imprimir Documento"));
    trap.step([&] {
        auto pagina = paginaComoSeDa(colPaginas_, p_strPagina);
        if (!pagina) return;
        if (!p_DatosLista) throw vb::Error(vb::errObjectRequired);
        // Raised here as run-time error 11, because the integer division below is undefined for
        // zero; negative limits are refused the same way.
        if (p_lngMax < 1) throw vb::Error(11, QStringLiteral("División por cero"));
        const int filas = p_DatosLista->Count();
        // Division rounded up: 25 rows in blocks of 10 give 2 + 1 = 3 passes, 20 rows give 2, and
        // an empty list gives none. The count is taken once, so the number of passes is fixed
        // before the loop.
        const int n = filas / p_lngMax + (filas % p_lngMax ? 1 : 0);
        for (int i = 1; i <= n; ++i) {
            pagina->ImprimirListado(*this, p_Datos, p_DatosLista, p_lngMax, p_lngSalto);
            B_Impresion::NuevaPagina(this);
        }
    });
}

// --- Print file ---

bool ClsProcesadorImpresion::booImprimir_DocFichero(const QString& p_strFichero,
                                                    const QString& p_strImpresora, bool p_booEndDoc,
                                                    QString& p_strPaginaAdic,
                                                    const vb::CollectionRef& p_colDatoAdic,
                                                    const std::function<void(qint32, qint32)>& p_Avance) {
    return B_HISTORIAL::booImprimirDocumentoFichero(this, p_strFichero, p_strImpresora, p_booEndDoc,
                                                    p_strPaginaAdic, p_colDatoAdic, p_Avance);
}

// Ends the printer document whatever lngModoSalida_ says, unlike FinalizarDocumento, because a
// print file can be sent to a printer by a processor in file mode.
void ClsProcesadorImpresion::FinImpresionDocFichero() {
    try {
        B_PRINTER::Impresora_FinDocumento();
    } catch (const vb::Error&) {
    }
}

// Adds the pages of another print file to the document being written or, when none is in progress,
// to the finished file at strFicheroDOC(). An empty destination or a vb::Error gives false.
bool ClsProcesadorImpresion::booAgregarFicheroImpresion(const QString& p_strFichero) {
    try {
        // During a document the pages join the document being written: the
        // print file is only put in place when the document ends.
        if (objFormularioProceso_ && objFormularioProceso_->booDocumentoEnCurso())
            return objFormularioProceso_->booAgregarFicImpresion(p_strFichero);
        const QString destino = strFicheroDOC();
        if (destino.isEmpty()) return false;
        return B_FUN_IMAGEN::booAgregarFicImpresion(p_strFichero, destino);
    } catch (const vb::Error&) {
        return false;
    }
}

}  // namespace printengine
