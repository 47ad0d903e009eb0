/*
 * Collects the records of one declaration into two temporary files, one for the disk output and
 * one for the barcode data, and checks the payees read against the declared totals. Record "1"
 * goes to the disk file at once, but its barcode record waits for record "8". For a payee,
 * booAgregarFilaPerceptor must come before booGuardarRegistro, because it leaves the accepted
 * values that the barcode record uses up. objPresentacion must be set before records are handled,
 * and Terminar comes last.
 */
#include "clsDeclaracion.h"

#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "ZNG_FIC.h"
#include "clsPresentacion.h"
#include "clsPresentador.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

#include <algorithm>
#include <utility>

namespace printmodule {

clsDeclaracion::clsDeclaracion()
    : objDeclarante(std::make_unique<clsDeclarante>()), objGrupoPerceptor(std::make_unique<clsGrupoPerceptor>()) {
    CrearFicherosTemporales();
}

void clsDeclaracion::CrearFicherosTemporales() {
    vb::Trap t(QStringLiteral("Creacion de ficheros temporales DISCO y PDF"));
    // Two separate steps: when the first name cannot be had, the second is still tried.
    t.step([&] { strFicheroDisco = ::ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZND")); });
    t.step([&] { strFicheroPDF = ::ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNP")); });
}

bool clsDeclaracion::booVaciarFicheros() {
    const bool disco = agregadorDisco_.booVaciar();
    // The barcode flush stands to the left of the && so that it runs even when the disk flush has
    // failed.
    return agregadorPDF_.booVaciar() && disco;
}

void clsDeclaracion::EliminarFicherosTemporales() {
    QStringList ficheros;
    // Closed first, so that no appender still holds a file when it is deleted.
    CerrarFicherosTemporales(ficheros);
    vb::Trap t;
    // The outcome is not passed on: a file that cannot be deleted does not fail the declaration.
    t.silent([&] { ::ZNG_FIC::booBorrarListaFicheros(ficheros); });
}

void clsDeclaracion::CerrarFicherosTemporales(QStringList& p_Ficheros) {
    agregadorDisco_.Cerrar();
    agregadorPDF_.Cerrar();
    p_Ficheros << strFicheroDisco << strFicheroPDF;
}

// Deletes no temporary files by itself; that is done through Terminar.
clsDeclaracion::~clsDeclaracion() = default;

namespace {
QString strTextoRetenedor(const clsDeclaracion& d, const QString& propiedad) {
    // Both are null after Terminar, so the reference and the NIF then read as empty text.
    if (!d.objDeclarante || !d.objPresentacion) return QString();
    const vb::CollectionRef r = FuncionesEspecialesObjetos::colObjeto(*d.objDeclarante->colValores,
                                                                      QStringLiteral("RETENEDOR"));
    if (!r || !r->Contains(propiedad)) return QString();
    return r->Text(propiedad);
}
}  // namespace

QString clsDeclaracion::strReferencia() const { return strTextoRetenedor(*this, QStringLiteral("REF_8")); }

QString clsDeclaracion::strNIFDeclarante() const { return strTextoRetenedor(*this, QStringLiteral("NIF_RET_1")); }

bool clsDeclaracion::booValidarDeclaracion() {
    vb::Trap t(QStringLiteral("Validar Declaración"));
    objects::clsgestorObjetos& g = *objPresentacion->clsGestorObjetos;
    const QString dec = QStringLiteral("DEC_Q73");
    qint32 perceptores = 0;
    vb::Currency percepciones, retenciones;
    const vb::CollectionRef valores = FuncionesEspecialesObjetos::colObjeto(*objDeclarante->colValores, dec);
    if (!valores) {
        // Without the summary object there is nothing to compare with, so the check ends here and
        // no mismatch line is written.
        t.fail(QStringLiteral("No existe el objeto 'DEC_Q73'"));
        return false;
    }
    // A value that cannot be read marks the check as failed but does not stop it, so the remaining
    // values are still fetched and compared.
    if (!g.RecuperarValor(dec, QStringLiteral("TOT_PER"), perceptores, *valores)) t.markFailed();
    if (!g.RecuperarValor(dec, QStringLiteral("IMP_TOT_PER_IMPORTE"), percepciones, *valores)) t.markFailed();
    if (!g.RecuperarValor(dec, QStringLiteral("IMP_TOT_RET_ING_CUENTA"), retenciones, *valores)) t.markFailed();
    bool ok = true;
    // Writes one error line and lets the check go on. The detail is empty, so the line carries the
    // message alone, and the declaration number is asked of the presentation.
    const auto grave = [&](const char* codigo) {
        QString detalle;
        Principal::RegistrarErrorGrave(*objPresentacion, QString::fromLatin1(codigo), strReferencia(), detalle);
        ok = false;
    };
    // Each comparison is exact and stands alone. With 12 payees read and 13 declared, 801 is
    // written and both amounts are still compared, so one pass can leave up to three lines here.
    if (objGrupoPerceptor->lngTotalPerceptores != perceptores) grave("801");
    if (objGrupoPerceptor->curTotal_Percepciones != percepciones) grave("840");
    if (objGrupoPerceptor->curTotal_Retenciones != retenciones) grave("842");
    if (!objPresentacion->booValidar_NumRegPresentacion()) ok = false;
    return ok && t.ok();
}

bool clsDeclaracion::booGuardarRegistro(const QString& p_strRegistro, const QString& p_strTipo) {
    vb::Trap t(QStringLiteral("Guardar Registros"));
    const QString tipo = p_strTipo.trimmed();
    // Only the declarant record and the payee records are filing records of
    // the declaration; the additional record "8" goes into neither file, but
    // completes the declarant, whose barcode record is made then.
    if (tipo == QLatin1String("8"))
        return booDeclaranteGuardado_ && booAgregarRegistroPDF(QStringLiteral("1"));
    // Other record types are not stored, and that counts as success.
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2")) return true;
    clsPresentacion& raiz = *objPresentacion;
    // A copy, because the fields of record "1" are overwritten in it; the caller's text stays as
    // it was.
    QString registro = p_strRegistro;
    bool ok = true;
    if (tipo == QLatin1String("1")) {
        // The statistical mark, the support letter and the run's seal; each
        // assignment runs even when one before it failed.
        QString marca;
        t.step([&] {
            const vb::CollectionRef r =
                FuncionesEspecialesObjetos::colObjeto(*objDeclarante->colValores, QStringLiteral("RETENEDOR"));
            if (!r || !raiz.clsGestorObjetos->RecuperarValor(QStringLiteral("RETENEDOR"),
                                                             QStringLiteral("MARCA_ESTADISTICA"), marca, *r))
                ok = false;
        });
        const QString soporte = raiz.booSoporteH ? QStringLiteral("H") : QStringLiteral("C");
        const std::pair<const char*, QString> campos[] = {
            {"ORIGEN_FIC", marca}, {"SOPORTE", soporte}, {"SELLO", raiz.strSelloDigital}};
        for (const auto& [campo, valor] : campos) {
            // The pair's names are captured again by initialisers because a C++17 lambda cannot
            // capture structured bindings directly.
            t.step([&, campo = campo, &valor = valor] {
                if (!raiz.clsProcesadorFicheros->booFTO_AsignarValor(registro, valor, QString::fromLatin1(campo),
                                                                     QString(), 0))
                    ok = false;
            });
        }
    }
    // The record is appended even when one of its fields could not be set; the False answered
    // below tells the caller.
    if (!agregadorDisco_.booAgregar(strFicheroDisco, registro)) ok = false;
    if (!ok || !t.ok()) return false;
    if (tipo == QLatin1String("1")) {
        // Set only after a clean pass, so a record "8" that follows a failed or absent record "1"
        // answers False and makes no barcode record.
        booDeclaranteGuardado_ = true;
        return true;
    }
    return booAgregarRegistroPDF(tipo);
}

bool clsDeclaracion::booAgregarRegistroPDF(const QString& p_strTipo) {
    QString pdf;
    if (!strCalcularRegistroPDF(p_strTipo, pdf)) return false;
    // The barcode data are written in the OEM code page.
    const QString oem = FuncionesBasicas::strConvertir_Cadena_HOST_Oem(pdf);
    // An empty conversion counts as a failure, since the text given to it is not empty here.
    return !oem.isEmpty() && agregadorPDF_.booAgregar(strFicheroPDF, oem);
}

bool clsDeclaracion::strCalcularRegistroPDF(const QString& p_strTipo, QString& p_strResultado) {
    vb::Trap t(QStringLiteral("Calcular Registro PDF"));
    clsPresentacion& raiz = *objPresentacion;
    objects::clsgestorObjetos& g = *raiz.clsGestorObjetos;
    // Index 0 belongs to the declarant and 1 to the payees, for both the kept collection and its
    // room count.
    const int tipo = p_strTipo == QLatin1String("1") ? 0 : 1;
    int& valores = valoresRegistroPDF_[tipo];
    // The collection of the type's last record, emptied: its room stays.
    vb::Collection& mac = registroPDF_[tipo];
    mac.Clear();
    // After records of 30 and then 28 values, room for 30 is still asked for. The first record of
    // a type asks for 0.
    mac.Reserve(valores);
    bool ok = true;
    // Adds one object's values to the record. A null collection or a missing object clears ok
    // without stopping the next calls. The parameter valores hides the room count of the same name
    // inside the lambda.
    const auto agregar = [&](const vb::Collection* valores, const QString& objeto) {
        t.step([&] {
            const vb::CollectionRef o = valores ? FuncionesEspecialesObjetos::colObjeto(*valores, objeto) : nullptr;
            if (!o || !g.booObtenerMAC_FIC(*o, objeto, mac, false)) ok = false;
        });
    };
    if (p_strTipo == QLatin1String("1")) {
        agregar(objDeclarante->colValores.get(), QStringLiteral("RETENEDOR"));
        agregar(objDeclarante->colValores.get(), QStringLiteral("DEC_Q73"));
        agregar(raiz.colOtros.get(), QStringLiteral("OTROS"));
        // A presentation without a presenter passes null, which fails the declarant's barcode
        // record.
        agregar(raiz.objPresentador ? raiz.objPresentador->colValores.get() : nullptr, QStringLiteral("PRESENTADOR"));
        if (!FuncionesEspecialesObjetos::booObtenerImportesEspeciales(g, *objDeclarante->colValores,
                                                                      QStringLiteral("DEC_Q73"), mac))
            ok = false;
    } else {
        // The payee's values as its checks accepted them: amounts in signed
        // euros, which the record's own texts (cents, sign apart) are not.
        const vb::CollectionRef perceptor = std::exchange(colPerceptorAceptado_, nullptr);
        const QString obj = QStringLiteral("PERCEPTOR");
        // The member was emptied when its values were taken, so they serve one record only. A
        // second payee record without a newly accepted payee ends here instead of repeating the
        // previous payee's values.
        if (!perceptor) {
            t.fail(QStringLiteral("No existe el objeto '") + obj + u'\'');
            return false;
        }
        agregar(perceptor.get(), obj);
        if (ok && !FuncionesEspecialesObjetos::booObtenerImportesEspeciales(g, *perceptor, obj, mac)) ok = false;
    }
    if (!ok || !t.ok()) return false;
    // Only a record whose values were all gathered raises the count.
    valores = std::max(valores, mac.Count());
    // The type picks the layout: "1" gives "S01" and "2" gives "S02".
    t.step([&] { p_strResultado = raiz.clsProcesadorPDF->strGenerarRegistro(QStringLiteral("S0") + p_strTipo, mac); });
    mac.Clear();
    return !p_strResultado.isEmpty() && t.ok();
}

bool clsDeclaracion::booAgregarFilaPerceptor(const vb::Collection& p_MAO) {
    vb::Trap t(QStringLiteral("Agregar Perceptor al Listado"));
    objects::clsgestorObjetos& g = *objPresentacion->clsGestorObjetos;
    const QString obj = QStringLiteral("PERCEPTOR");
    auto perceptor = vb::Collection::create();
    // Dropped before anything can fail, so that a refused payee cannot leave the values of the one
    // before it for the next barcode record.
    colPerceptorAceptado_ = nullptr;
    if (!FuncionesEspecialesObjetos::booAgregarObjeto(g, obj, *perceptor)) return false;
    if (!FuncionesEspecialesObjetos::booAsignarValoresMAO(g, obj, p_MAO, *perceptor)) return false;
    // The line is made (its conversions are checks of the payee) whether or
    // not the run keeps it.
    const bool guardar = objPresentacion->booGuardarFilasPerceptores;
    if (!guardar && !filaSinGuardar_) filaSinGuardar_ = vb::Collection::create();
    // A kept line needs a collection of its own, because the list goes on holding it. A line that
    // is not kept uses the one spare collection again.
    const vb::CollectionRef fila = guardar ? vb::Collection::create() : filaSinGuardar_;
    if (!guardar) fila->Clear();
    if (!g.booObtenerMAC_IMP(*perceptor->Sub(obj), obj, *fila, false, QStringLiteral("C"))) return false;
    if (guardar) t.step([&] { colFilasPerceptores->Add(vb::Variant(fila)); });
    // Set last, once the conversions and the adding of the line have succeeded; until then
    // booGuardarRegistro finds no values for this payee.
    if (t.ok()) colPerceptorAceptado_ = perceptor;
    return t.ok();
}

void clsDeclaracion::Terminar(QStringList* p_Ficheros) {
    if (p_Ficheros)
        CerrarFicherosTemporales(*p_Ficheros);
    else
        EliminarFicherosTemporales();
    // The parts are released after the files are closed. The presentation is not owned, so its
    // pointer is only cleared. The checking and storing methods use these objects without testing
    // them, so none may be called after this.
    objGrupoPerceptor.reset();
    objDeclarante.reset();
    objPresentacion = nullptr;
}

}  // namespace printmodule
