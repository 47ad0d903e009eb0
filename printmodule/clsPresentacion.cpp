/*
 * Holds the whole-filing steps that run around the reading of the data file: setup, cross-checks,
 * the disk file and the cleanup. The reader first hands in the support objects, then calls
 * booAsignarValoresPorDefecto, and fills the presenter and the declarations. booValidar compares
 * the presenter's declared counts with what was read, and booSeleccionarUnidad joins the records
 * in strFicheroDisco and has them copied out. The copy and the PDF files share one batch,
 * salidas_, which booConfirmarSalidas names or DescartarSalidas drops. Terminar must come last,
 * since it releases the presenter and empties the declarations.
 */
#include "clsPresentacion.h"

#include "ClsGestorErrores.h"
#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "ZNG_FIC.h"
#include "clsDeclaracion.h"
#include "clsFicherosSalida.h"
#include "clsGestorMensajes.h"
#include "clsGestorParametros.h"
#include "clsGestorProgreso.h"
#include "clsPresentador.h"
#include "clsValidacionesQ73.h"
#include "clsgestorObjetos.h"
#include "engine/ClsProcesadorImpresion.h"
#include "platform/SaveFile.h"
#include "printfile/B_PRINTER.h"
#include "vb/Trap.h"

#include <QFile>
#include <QSet>

namespace printmodule {

// The support pointers are still null while this runs, so nothing here may use them. What depends
// on them waits for booAsignarValoresPorDefecto.
clsPresentacion::clsPresentacion()
    : objValidaciones(std::make_unique<clsValidacionesQ73>()),
      objPresentador(std::make_unique<clsPresentador>()),
      colOtros(vb::Collection::create()),
      salidas_(std::make_unique<platform::LoteSalidas>()) {
    // The rules object keeps a plain pointer back to this root, so the root must outlive it and
    // must not move; copying is deleted for the class.
    objValidaciones->objPresentacion = this;
    CrearFicherosTemporales();
    // The run's PDF files wait for its end with its other outputs.
    printengine::B_PRINTER::setLoteSalidas(salidas_.get());
}

// The reader calls Terminar itself before it destroys the root, so Terminar has to stand a second
// call: by then the owned objects are null, the declaration list is empty and salidas_ still
// exists.
clsPresentacion::~clsPresentacion() { Terminar(); }

void clsPresentacion::Terminar() {
    vb::Trap t;
    // A separate silent step for each release lets the later ones run even when one of them raises
    // an error.
    t.silent([&] { objPresentador.reset(); });
    t.silent([&] { objValidaciones.reset(); });
    DescartarSalidas();
    // The printer holds only a raw pointer to the batch, and salidas_ is destroyed with this root.
    // Without this reset the pointer would dangle after the run.
    printengine::B_PRINTER::setLoteSalidas(nullptr);
    // The temporary files of every declaration and the run's disk file go
    // together: one reading of the temporary folder, not one per file.
    QStringList ficheros;
    // Every declaration adds its file names to the list before the vector is cleared, because the
    // names are lost with the objects.
    for (const auto& d : colDeclaraciones) t.silent([&] { d->Terminar(&ficheros); });
    colDeclaraciones.clear();
    t.silent([&] {
        colOtros.reset();
        colInternet.reset();
    });
    ficheros << strFicheroDisco;
    t.silent([&] { ::ZNG_FIC::booBorrarListaFicheros(ficheros); });
    t.silent([&] {
        if (objProcesadorImpresion_) objProcesadorImpresion_->DestruirCarpetasTemporales();
    });
}

QString clsPresentacion::strIdioma() const {
    return clsGestorParametros ? clsGestorParametros->strParametro(QStringLiteral("IDIOMA")) : QString();
}

QString clsPresentacion::strMensaje(const QString& p_strCodigo, const QString& p_strTipo) const {
    return clsGestorMensajes ? clsGestorMensajes->strMensaje(p_strCodigo, p_strTipo, strIdioma()) : QString();
}

// The count is capped at the largest qint16 before the cast: 40,000 declarations give 32767, where
// a bare cast would give a negative number.
qint16 clsPresentacion::intNumeroDeclaracionProceso() const {
    vb::Trap t(QStringLiteral("intNumeroDeclaracionProceso"));
    return qint16(std::min<size_t>(colDeclaraciones.size(), 32767));
}

// The result is empty until there is a presenter, an object manager and a stored REF_6, so callers
// can ask at any point of the reading, even for an error line.
QString clsPresentacion::strReferencia() const {
    vb::Trap t(QStringLiteral("Referencia"));
    QString ref;
    if (!objPresentador || !clsGestorObjetos) return ref;
    const vb::CollectionRef p =
        FuncionesEspecialesObjetos::colObjeto(*objPresentador->colValores, QStringLiteral("PRESENTADOR"));
    if (p && p->Contains(QStringLiteral("REF_6")))
        clsGestorObjetos->RecuperarValor(QStringLiteral("PRESENTADOR"), QStringLiteral("REF_6"), ref, *p);
    return ref;
}

void clsPresentacion::lngIncrNumRegDeclaracion(qint32 p_lngIncremento) {
    vb::Trap t(QStringLiteral("Número Reg Declaración"));
    t.step([&] {
        qint32 suma = 0;
        // The sum goes to a local first, so an overflow throws before the member is touched.
        if (__builtin_add_overflow(lngNumRegDeclaracion_, p_lngIncremento, &suma)) throw vb::Error(vb::errOverflow);
        lngNumRegDeclaracion_ = suma;
    });
}

vb::Currency clsPresentacion::curTotal_Percepciones() const {
    vb::Trap t(QStringLiteral("Importe Total Percepciones Dinerarias y en Especie"));
    vb::Currency total;
    for (const auto& d : colDeclaraciones)
        t.step([&] {
            if (d->objGrupoPerceptor) total += d->objGrupoPerceptor->curTotal_Percepciones;
        });
    return total;
}

vb::Currency clsPresentacion::curTotal_Retenciones() const {
    vb::Trap t(QStringLiteral("Importe Total Retenciones e Ingresos a Cuenta"));
    vb::Currency total;
    for (const auto& d : colDeclaraciones)
        t.step([&] {
            if (d->objGrupoPerceptor) total += d->objGrupoPerceptor->curTotal_Retenciones;
        });
    return total;
}

// The checks don't stop at the first failure, so one run can report several codes. If the
// presenter declares 3 in TOT_RETENEDORES and 2 declarations were read, 800 is logged and the
// payee count is still compared.
bool clsPresentacion::booValidar() {
    vb::Trap t(QStringLiteral("Validar Presentación"));
    bool ok = true;
    const QString pre = QStringLiteral("PRESENTADOR");
    qint32 perceptores = 0, retenedores = 0;
    const vb::CollectionRef p = FuncionesEspecialesObjetos::colObjeto(*objPresentador->colValores, pre);
    if (!p) {
        // Without the presenter's values both declared counts stay 0, so a filing that has
        // declarations also gets 800.
        t.fail(QStringLiteral("No existe el objeto 'PRESENTADOR'"));
    } else {
        if (!clsGestorObjetos->RecuperarValor(pre, QStringLiteral("TOT_PERCEPTORES"), perceptores, *p)) t.markFailed();
        if (!clsGestorObjetos->RecuperarValor(pre, QStringLiteral("TOT_RETENEDORES"), retenedores, *p)) t.markFailed();
    }
    const auto grave = [&](const char* codigo) {
        QString detalle;
        Principal::RegistrarErrorGrave(*this, QString::fromLatin1(codigo), strReferencia(), detalle);
        ok = false;
    };
    if (qint64(colDeclaraciones.size()) != retenedores) grave("800");
    // The sum is 64 bits wide so that adding many 32-bit payee counts cannot wrap and match the
    // declared count by accident.
    qint64 suma = 0;
    for (const auto& d : colDeclaraciones)
        if (d->objGrupoPerceptor) suma += d->objGrupoPerceptor->lngTotalPerceptores;
    if (suma != perceptores) grave("801");
    if (!booTotalesCaben()) grave("1051");
    if (!booAgregarNifsRetenedores()) grave("994");
    return ok && t.ok();
}

bool clsPresentacion::booTotalesCaben() const {
    // A plain try turns the overflow into a false result, which booValidar reports as 1051,
    // instead of leaving it to a Trap.
    try {
        vb::Currency percepciones, retenciones;
        for (const auto& d : colDeclaraciones)
            if (d->objGrupoPerceptor) {
                percepciones += d->objGrupoPerceptor->curTotal_Percepciones;
                retenciones += d->objGrupoPerceptor->curTotal_Retenciones;
            }
    } catch (const vb::Error&) {
        return false;
    }
    return true;
}

// Returns false at the first repeated NIF. Spaces at the ends and letter case don't count, so "
// 12a" and "12A" are the same, and two declarations with a blank NIF are duplicates too.
bool clsPresentacion::booAgregarNifsRetenedores() {
    QSet<QString> vistos;
    for (const auto& d : colDeclaraciones) {
        const QString nif = d->strNIFDeclarante().trimmed().toUpper();
        if (vistos.contains(nif)) return false;
        vistos.insert(nif);
    }
    return true;
}

void clsPresentacion::CrearFicherosTemporales() {
    vb::Trap t;
    // If no temporary name can be obtained, the error is swallowed and strFicheroDisco stays
    // empty.
    t.silent([&] { strFicheroDisco = ::ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZND")); });
}

// Needs clsGestorObjetos and strSelloDigital set beforehand: the manager is dereferenced unchecked
// and the seal is stored as it is at this moment. SELLO is written only once OTROS was added,
// because it goes into that sub-collection.
bool clsPresentacion::booAsignarValoresPorDefecto() {
    vb::Trap t(QStringLiteral("Asignar Valores Por Defecto"));
    bool ok = true;
    t.step([&] {
        if (!FuncionesEspecialesObjetos::booAgregarObjeto(*clsGestorObjetos, QStringLiteral("PRESENTADOR"),
                                                          *objPresentador->colValores))
            ok = false;
        if (!FuncionesEspecialesObjetos::booAgregarObjeto(*clsGestorObjetos, QStringLiteral("OTROS"), *colOtros))
            ok = false;
        else if (!clsGestorObjetos->AsignarValor(QStringLiteral("OTROS"), QStringLiteral("SELLO"),
                                                 vb::Variant(strSelloDigital), *colOtros->Sub(QStringLiteral("OTROS"))))
            ok = false;
    });
    return ok && t.ok();
}

// p_lngPaso is added to the bar's present value, so a caller passes an increment and not a
// position.
void clsPresentacion::ActualizarVentanaProgreso(const QString& p_strCodigo, qint32 p_lngPaso, const QString&,
                                                const QString&) {
    vb::Trap t(QStringLiteral("Actualizar Ventana Progreso"));
    t.step([&] {
        if (!clsGestorProgreso) return;
        clsGestorProgreso->curProgreso(clsGestorProgreso->curProgreso() + vb::Currency::fromLong(p_lngPaso));
        clsGestorProgreso->strProcesoEnCurso(strMensaje(p_strCodigo, QStringLiteral("MEN")).trimmed());
        clsGestorProgreso->strProcesoGeneral(QString());
    });
}

bool clsPresentacion::booImprimir(const vb::CollectionRef& p_colValores, const QString& p_strPagina,
                                  const QString& p_strTitulo, printengine::ClsProcesadorImpresion& p_Documento) {
    vb::Trap t(QStringLiteral("Imprimir"));
    t.step([&] {
        bool impresa = false;
        p_Documento.ImprimirPagina(p_colValores, p_strPagina, p_strTitulo, false, nullptr, impresa);
    });
    return t.ok();
}

// p_strFallo is written only on failure; after a success it keeps what the caller had in it.
bool clsPresentacion::booConfirmarSalidas(QString& p_strFallo) {
    if (salidas_->booConfirmar()) return true;
    p_strFallo = salidas_->strFallo();
    return false;
}

void clsPresentacion::DescartarSalidas() { salidas_->Descartar(); }

bool clsPresentacion::booObtenerFicheroDisquette() {
    vb::Trap t(QStringLiteral("Obtener fichero disquette"));
    bool ok = true;
    // The presenter's first record, then each declaration's records.
    t.step([&] { QFile::remove(strFicheroDisco); });
    // A filing without a presenter record begins directly with its first declaration.
    if (!objPresentador->colRegistros.isEmpty() &&
        !Principal::booAgregarRegistro(strFicheroDisco, objPresentador->colRegistros.first()))
        return false;
    // A declaration that fails is reported; the others are still appended.
    for (const auto& d : colDeclaraciones)
        if (!d->booVaciarFicheros() || !Principal::booAgregarContenidoFichero(d->strFicheroDisco, strFicheroDisco))
            ok = false;
    return ok && t.ok();
}

// p_booCancelado is set only once the copy dialog has returned. A failure before that returns
// false and leaves it alone, so the caller must start it at false to tell a failure from a
// cancellation.
bool clsPresentacion::booSeleccionarUnidad(bool& p_booCancelado) {
    vb::Trap t(QStringLiteral("Seleccionar Unidad"));
    bool ok = true;
    // The disk output: the filing records in file order.
    if (!booObtenerFicheroDisquette()) return false;
    t.step([&] {
        printsupport::clsFicherosSalida salida;
        salida.GestorMensajes = clsGestorMensajes;
        salida.GestorProgreso = clsGestorProgreso;
        salida.GestorErrores = clsGestorErrores;
        salida.strFicheroDisco = strFicheroDisco;
        salida.strFicheroSalida = kNombreSoporte;
        salida.strIdioma = strIdioma();
        // The copy takes its name when the run ends well.
        salida.Lote = salidas_.get();
        const bool copiada =
            salida.booMostrar(clsGestorParametros->strParametro(QStringLiteral("UNIDAD")), nullptr, false);
        // The cause is kept because the reader uses it for its closing 1007 line when the run
        // fails with no serious error logged.
        strFalloSalidas_ = salida.strFallo;
        if (!copiada) ok = false;
        intNumSoportes_ = 1;
        p_booCancelado = !salida.BooAceptar;
    });
    return ok && t.ok();
}

}  // namespace printmodule
