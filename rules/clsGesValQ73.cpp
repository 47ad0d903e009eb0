// The frame of the rule library: members, initialisation, the message store,
// typed reads and the recording of a failed rule.
#include "clsGesValQ73.h"

#include "Prueba.h"
#include "ZNG_STR.h"
#include "clsListaErrores.h"
#include "clsgestorObjetos.h"
#include "ui/CajasMostradas.h"
#include "vb/Error.h"
#include "vb/Trap.h"

namespace rules {

// Holds the state the rules share and the helpers they are built on. Construction supplies an
// object manager and an identifier factory but no code lists, so booInicializar or the colListas
// setter must run before a rule looks up a list. Rules then read fields with texto, importe and
// entero, question identifiers through validador, which remembers its last analysis, and report
// through registrar.
clsGesValQ73::clsGesValQ73()
    : goGestorObjetos_(std::make_shared<objects::clsgestorObjetos>()), fabricaNif_(&crearValidadorNif) {}

clsGesValQ73::~clsGesValQ73() = default;

bool clsGesValQ73::booInicializar(std::shared_ptr<objects::clsgestorObjetos> p_GesObj, vb::CollectionRef p_Listas,
                                  const QString& p_strObjPresentador, const QString& p_strObjRetenedor,
                                  const QString& p_strObjDeclaracion, const QString& p_strObjPerceptor,
                                  const QString& p_strObjM6rk, const QString& p_strObjOtros,
                                  const QString& p_strObjTitulo) {
    vb::Trap t(QStringLiteral("Inicializar Gestor Validaciones"));
    // A missing manager is refused before the current one is let go: every
    // rule reads through it, so the library is never left without one.
    t.step([&] {
        if (!p_GesObj) throw vb::Error(vb::errObjectRequired);
        goGestorObjetos_.reset();
        goGestorObjetos_ = std::move(p_GesObj);
    });
    // Here the old lists are dropped before the new ones are tested, so a null argument leaves the
    // library with none and later look-ups throw instead of using stale lists. Being a separate
    // step, it runs even when the manager was refused, and so do the name assignments below; only
    // the answer tells.
    t.step([&] {
        colListas_.reset();
        if (!p_Listas) throw vb::Error(vb::errObjectRequired);
        colListas_ = std::move(p_Listas);
    });
    strOBJ_PRESENTADOR_ = p_strObjPresentador;
    strOBJ_RETENEDOR_ = p_strObjRetenedor;
    strOBJ_DECLARACION_ = p_strObjDeclaracion;
    strOBJ_PERCEPTOR_ = p_strObjPerceptor;
    strOBJ_M6RK_ = p_strObjM6rk;
    strOBJ_OTROS_ = p_strObjOtros;
    strOBJ_TITULO_ = p_strObjTitulo;
    return t.ok();
}

void clsGesValQ73::AgregarMsg(const QString& p_strValor, const QString& p_strKey) {
    vb::Trap t(QStringLiteral("Agregar mensaje al Gestor de Validaciones"));
    t.step([&] { colMensajes_.Add(p_strValor, p_strKey); });
}

// Positions count from 1 and the remaining items move down, so removing item 1 until the count is
// 0 empties the store.
void clsGesValQ73::VaciarMsg() {
    vb::Trap t(QStringLiteral("Vaciar los mensajes del Gestor de Validaciones"));
    t.step([&] {
        while (colMensajes_.Count() > 0) colMensajes_.Remove(1);
    });
}

// Throws instead of answering with an empty list, so callers run it inside a trapped step or
// prueba. The reference points into the collection held by colListas_ and must not be kept once
// the lists are replaced.
const vb::Collection& clsGesValQ73::lista(const QString& nombre) const {
    if (!colListas_) throw vb::Error(vb::errObjectRequired);
    vb::CollectionRef l = colListas_->Sub(nombre.toUpper());
    if (!l) throw vb::Error(vb::errTypeMismatch);
    return *l;
}

std::shared_ptr<const ValidadorNif> clsGesValQ73::validador(qint16 revision, const QString& nif) const {
    const QString valor = ZNG_STR::Trim(nif);
    if (validadorVisto_ && validadorVisto_->revision == revision && validadorVisto_->valor == valor)
        return validadorVisto_->validador;
    // The count of boxes shown is taken before the validator is made and compared after the
    // analysis. If a box appeared, the result is not remembered, so the next check of the same
    // identifier analyses it again and can show its box again.
    const quint64 cajas = ui::cajasMostradas();
    std::unique_ptr<ValidadorNif> v = fabricaNif_ ? fabricaNif_() : crearValidadorNif();
    if (!v) throw vb::Error(vb::errObjectRequired);
    // The revision must go in before strValor, which analyses at once. For 0 the call is left out
    // and the validator keeps its own initial setting.
    if (revision != 0) v->intAppRevision(revision);
    v->strValor(valor);
    std::shared_ptr<const ValidadorNif> analizado(std::move(v));
    // Only one analysis is remembered, and another text or revision replaces it. Callers still
    // holding the earlier one are unaffected, because ownership is shared.
    if (ui::cajasMostradas() == cajas) validadorVisto_ = ValidadorVisto{valor, revision, analizado};
    return analizado;
}

QString clsGesValQ73::texto(const QString& objeto, const QString& propiedad, const vb::Collection& datos) {
    QString v;
    goGestorObjetos_->RecuperarValor(objeto, propiedad, v, datos);
    return v;
}

vb::Currency clsGesValQ73::importe(const QString& objeto, const QString& propiedad, const vb::Collection& datos) {
    vb::Currency v;
    goGestorObjetos_->RecuperarValor(objeto, propiedad, v, datos);
    return v;
}

// The variable starts at 0, so a property the manager cannot deliver reads the same as a stored 0;
// texto gives an empty text in that case.
qint32 clsGesValQ73::entero(const QString& objeto, const QString& propiedad, const vb::Collection& datos) {
    qint32 v = 0;
    goGestorObjetos_->RecuperarValor(objeto, propiedad, v, datos);
    return v;
}

void clsGesValQ73::registrar(messages::clsListaErrores& lista, qint32 codigo, const QString& objeto,
                             const QString& campo, const QString& valorCampo) {
    lista.booAgregarError(qint32(codigo), QString(objeto), qint32(0), QString(campo), QString(), qint32(0),
                          qint32(0), QString(valorCampo), QString(), QString(), nullptr, true);
}

// Spaces between digits are skipped and the first other character ends the number: " -12 3x4"
// gives -123, and "abc" gives 0.
qint64 valNumero(const QString& texto) {
    int i = 0;
    const int n = texto.size();
    while (i < n && texto.at(i).isSpace()) ++i;
    bool negativo = false;
    if (i < n && (texto.at(i) == u'-' || texto.at(i) == u'+')) {
        negativo = texto.at(i) == u'-';
        ++i;
    }
    qint64 valor = 0;
    for (; i < n; ++i) {
        QChar c = texto.at(i);
        if (c == u' ') continue;
        if (c < u'0' || c > u'9') break;
        // Tested before multiplying, because signed overflow is undefined. The limit is
        // 922337203685477579, which still leaves room for a final 9; a larger value throws.
        if (valor > (INT64_MAX - 9) / 10) throw vb::Error(vb::errOverflow);
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return negativo ? -valor : valor;
}

// Point and comma both serve as the one decimal mark, and at least one digit is required: "-1,5",
// "5." and ".5" pass; "1.2,3", "-" and "" do not. A blank inside the text fails here, although
// valNumero skips it.
bool esNumerico(const QString& texto) {
    QString t = ZNG_STR::Trim(texto);
    if (t.startsWith(u'+') || t.startsWith(u'-')) t.remove(0, 1);
    bool digito = false, punto = false;
    for (QChar c : t) {
        if (c >= u'0' && c <= u'9')
            digito = true;
        else if ((c == u'.' || c == u',') && !punto)
            punto = true;
        else
            return false;
    }
    return digito;
}

}  // namespace rules
