#include "clsDeclaracion.h"

#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "clsPresentacion.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

namespace printmodule {

clsDeclaracion::clsDeclaracion()
    : objDeclarante(std::make_unique<clsDeclarante>()), objGrupoPerceptor(std::make_unique<clsGrupoPerceptor>()) {}

clsDeclaracion::~clsDeclaracion() = default;

namespace {
QString strTextoRetenedor(const clsDeclaracion& d, const QString& propiedad) {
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
        t.fail(QStringLiteral("No existe el objeto 'DEC_Q73'"));
        return false;
    }
    if (!g.RecuperarValor(dec, QStringLiteral("TOT_PER"), perceptores, *valores)) t.markFailed();
    if (!g.RecuperarValor(dec, QStringLiteral("IMP_TOT_PER_IMPORTE"), percepciones, *valores)) t.markFailed();
    if (!g.RecuperarValor(dec, QStringLiteral("IMP_TOT_RET_ING_CUENTA"), retenciones, *valores)) t.markFailed();
    bool ok = true;
    const auto grave = [&](const char* codigo) {
        QString detalle;
        Principal::RegistrarErrorGrave(*objPresentacion, QString::fromLatin1(codigo), strReferencia(), detalle);
        ok = false;
    };
    if (objGrupoPerceptor->lngTotalPerceptores != perceptores) grave("801");
    if (objGrupoPerceptor->curTotal_Percepciones != percepciones) grave("840");
    if (objGrupoPerceptor->curTotal_Retenciones != retenciones) grave("842");
    return ok && t.ok();
}

bool clsDeclaracion::booGuardarRegistro(const QString& p_strRegistro, const QString&) {
    colRegistrosGuardados << p_strRegistro;
    return true;
}

void clsDeclaracion::Terminar() {
    objGrupoPerceptor.reset();
    objDeclarante.reset();
    objPresentacion = nullptr;
}

}  // namespace printmodule
