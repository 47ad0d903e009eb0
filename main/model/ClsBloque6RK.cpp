/*
 * Supplies the income blocks with their access to payee and certificate fields, their error trap
 * and the building of entries. Reads and writes pass through the object manager in the shared
 * Globales; a missing manager or object raises a vb::Error, which the step of the calling block
 * catches and reports.
 */
#include "ClsBloque6RK.h"

#include "clsgestorObjetos.h"
#include "vb/Error.h"
#include "vb/Trap.h"

namespace model {

namespace {
const QString kPerceptor = QStringLiteral("PERCEPTOR");
const QString kM6RK = QStringLiteral("DEC_6RK");

// The manager is looked up at each use, so a block may be constructed before g.goGestorObjetos is
// loaded.
objects::clsgestorObjetos& Gestor(const Globales& g) {
    if (!g.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
    return *g.goGestorObjetos;
}
}  // namespace

// Nothing may leave a destructor as an exception, hence the catch for everything.
ClsBloque6RK::~ClsBloque6RK() {
    try {
        if (Registros)
            while (Registros->Count() > 0) Registros->Remove(1);
    } catch (...) {
    }
}

vb::Trap ClsBloque6RK::Trampa(const QString& p_strMiembro) const {
    return vb::Trap(strTitulo_ + u':' + p_strMiembro, g_.strTituloAplicacion);
}

// The group is const but the object it holds is not: the blocks write their sums through this
// reference.
vb::Collection& ClsBloque6RK::Objeto(const vb::Collection& p_Grupo, const QString& p_strClave) {
    vb::CollectionRef objeto = p_Grupo.Item(p_strClave).asCollection();
    if (!objeto) throw vb::Error(vb::errObjectRequired);
    return *objeto;
}

vb::Currency ClsBloque6RK::curPerceptor(const vb::Collection& p_Perceptor, const QString& p_strPropiedad) const {
    vb::Currency v;
    Gestor(g_).RecuperarValor(kPerceptor, p_strPropiedad, v, p_Perceptor);
    return v;
}

qint32 ClsBloque6RK::lngPerceptor(const vb::Collection& p_Perceptor, const QString& p_strPropiedad) const {
    qint32 v = 0;
    Gestor(g_).RecuperarValor(kPerceptor, p_strPropiedad, v, p_Perceptor);
    return v;
}

QString ClsBloque6RK::strPerceptor(const vb::Collection& p_Perceptor, const QString& p_strPropiedad) const {
    QString v;
    Gestor(g_).RecuperarValor(kPerceptor, p_strPropiedad, v, p_Perceptor);
    return v;
}

// Adds to what the field holds instead of overwriting it, so several entries can share one field:
// 300 held and 50 added leave 350. Calling it twice for the same entry counts that entry twice.
vb::Currency ClsBloque6RK::Sumar(vb::Collection& p_M6RK, const QString& p_strCampo, vb::Currency p_curAporte) const {
    vb::Currency actual;
    Gestor(g_).RecuperarValor(kM6RK, p_strCampo, actual, p_M6RK);
    const vb::Currency suma = actual + p_curAporte;
    Gestor(g_).AsignarValor(kM6RK, p_strCampo, suma, p_M6RK);
    return suma;
}

void ClsBloque6RK::Asignar(vb::Collection& p_M6RK, const QString& p_strCampo, const vb::Variant& p_valor) const {
    Gestor(g_).AsignarValor(kM6RK, p_strCampo, p_valor, p_M6RK);
}

// The comparison is case-sensitive, so the key must be raised to capitals beforehand, as
// ClsAtrasos does. "F" with sub-key 1 is pay; "F" with 2 is refused.
bool ClsBloque6RK::booClaveRetribucion(const QString& p_strClave, qint32 p_lngSubclave) {
    static const QStringList claves = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                       QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("M")};
    return claves.contains(p_strClave) && (p_strClave != u"F" || p_lngSubclave == 1);
}

// The names given here become the keys by which curEntrada and lngEntrada later find the values.
vb::CollectionRef ClsBloque6RK::Entrada(std::initializer_list<std::pair<const char16_t*, vb::Variant>> p_Valores) {
    auto e = vb::Collection::create();
    for (const auto& [nombre, valor] : p_Valores) e->Add(valor, QString::fromUtf16(nombre));
    return e;
}

}  // namespace model
