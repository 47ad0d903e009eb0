#include "TDQ73_MAIN.h"

#include "clsGestorConexSQL.h"
#include "clsGestorErrores.h"
#include "clsGestorMensajes.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "clsRegError.h"
#include "clsValNIF.h"
#include "LecturaFila.h"
#include "clsgestorObjetos.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace model::TDQ73_MAIN {

namespace {

QString clave(qint32 contador) { return QStringLiteral("K_") + QString::number(contador); }

// A copy a Tag's part "C<counter>" asks for: the key of the copy and its
// hash, or not valid when the counter is not a whole number.
struct DuplicadoTag {
    bool valido = false;
    QString clave;
    size_t hash = 0;
};

// A property with a counter above 0 and a Tag that is not blank: the key of
// its value in a MAC collection with that key's hash, whether it is an amount
// (the Tag, trimmed and in capitals, holds "IMP") and the copies the Tag's
// parts (split at its commas) ask for, in their order.
struct PropiedadConTag {
    QString clave;
    size_t hash = 0;
    bool importe = false;
    std::vector<DuplicadoTag> duplicados;
};
using PlanTags = std::vector<PropiedadConTag>;

PropiedadConTag propiedadConTag(qint32 contador, const QString& tag) {
    PropiedadConTag p{clave(contador), 0, false, {}};
    p.hash = vb::Collection::KeyHash(p.clave);
    p.importe = tag.contains(QStringLiteral("IMP"));
    for (const QString& parte : tag.split(u',')) {
        const QString item = parte.trimmed();
        if (item.size() < 2 || !item.startsWith(u'C')) continue;
        DuplicadoTag d;
        const qint32 destino = item.mid(1).trimmed().toInt(&d.valido);
        if (d.valido) {
            d.clave = clave(destino);
            d.hash = vb::Collection::KeyHash(d.clave);
        }
        p.duplicados.push_back(std::move(d));
    }
    return p;
}

// The kind's properties with a Tag, from what its definition keeps of every
// property's counter and Tag, worked out once per state of the definition.
// Null when the definition keeps nothing (a kind not loaded, a property that
// does not answer plainly): the properties are then asked one by one.
std::shared_ptr<const PlanTags> planTags(objects::clsgestorObjetos& gestor, const QString& objeto) {
    std::shared_ptr<const std::vector<objects::clsDefinicionObjeto::ContadorTag>> fuente;
    try {
        fuente = gestor.definicion(objeto)->contadoresYTags();
    } catch (const vb::Error&) {
        return nullptr;
    }
    if (!fuente) return nullptr;
    // Each plan is kept with the list it was made from (held, so that no
    // other list can take its address); a definition that changed hands out
    // a new list.
    struct Guardado {
        std::shared_ptr<const std::vector<objects::clsDefinicionObjeto::ContadorTag>> fuente;
        std::shared_ptr<const PlanTags> plan;
    };
    thread_local std::array<Guardado, 16> guardados;
    thread_local size_t siguiente = 0;
    for (const Guardado& g : guardados)
        if (g.fuente == fuente) return g.plan;
    auto plan = std::make_shared<PlanTags>();
    for (const auto& e : *fuente) {
        const QString tag = e.tag.trimmed().toUpper();
        if (tag.isEmpty() || e.contador <= 0) continue;
        plan->push_back(propiedadConTag(e.contador, tag));
    }
    guardados[siguiente++ % guardados.size()] = Guardado{fuente, plan};
    return plan;
}

// Calls hacer(PropiedadConTag) for each of the kind's properties with a
// counter above 0 and a Tag that is not blank, each call under its own step.
template <class F>
void PorPropiedadConTag(objects::clsgestorObjetos& gestor, const QString& objeto, vb::Trap& t, F&& hacer) {
    if (const std::shared_ptr<const PlanTags> plan = planTags(gestor, objeto)) {
        for (const PropiedadConTag& p : *plan) t.step([&] { hacer(p); });
        return;
    }
    vb::Collection propiedades;
    if (!t.step([&] { gestor.ObtenerListaPropiedades(objeto, propiedades); })) return;
    for (int i = 1; i <= propiedades.Count(); ++i) {
        t.step([&] {
            const QString propiedad = propiedades.Text(i);
            const QString tag = gestor.strTag(objeto, propiedad).trimmed().toUpper();
            const qint32 contador = gestor.lngContador(objeto, propiedad);
            if (tag.isEmpty() || contador <= 0) return;
            hacer(propiedadConTag(contador, tag));
        });
    }
}

// The position of a value in a MAC collection; 5 when it is absent, as
// reading it by key raises.
int posicionValor(const vb::Collection& valores, const PropiedadConTag& p) {
    const int i = valores.IndexOfHashed(p.clave, p.hash);
    if (i == 0) throw vb::Error(vb::errInvalidCall);
    return i;
}

// Working storage kept per thread from call to call and emptied (Clear())
// after each use, so that its room stays; a call made while another uses it
// (one showing a box) takes storage of its own.
template <class T>
class Prestamo {
public:
    Prestamo() : usada_(guardada().enUso ? propia_ : guardada()) { usada_.enUso = true; }
    ~Prestamo() {
        usada_.valor.Clear();
        usada_.enUso = false;
    }
    Prestamo(const Prestamo&) = delete;
    Prestamo& operator=(const Prestamo&) = delete;
    T& operator*() { return usada_.valor; }

private:
    struct Caja {
        bool enUso = false;
        T valor;
    };
    static Caja& guardada() {
        thread_local Caja caja;
        return caja;
    }
    Caja propia_;  // before usada_, which may refer to it
    Caja& usada_;
};

}  // namespace

bool booRecuperarDatosConexion(const Globales& g, const QString& p_strConexion, vb::Collection& p_Datos,
                               storage::clsGestorConexSQL& p_GestorConexSQL, objects::clsgestorObjetos& p_GestorObjetos,
                               storage::clsInterfazAlmacDAO36* p_Almacen) {
    vb::Trap t(QStringLiteral("Recuperar datos conexion"));
    bool encontrado = false;
    t.step([&] {
        // Only the forms to run: the text forms were never read here.
        std::vector<storage::SentenciaSQL> sentencias;
        if (!p_GestorConexSQL.booGenerarSELECT(p_strConexion, p_Datos, p_GestorObjetos, sentencias) ||
            sentencias.empty())
            return;
        storage::clsInterfazAlmacDAO36* almacen = p_Almacen ? p_Almacen : g.goBDEscritura.get();
        if (!almacen) throw vb::Error(vb::errObjectRequired);
        // The row is read into a collection kept from load to load.
        Prestamo<vb::Collection> fila;
        int filas = 0;
        if (!storage::booRecuperarPrimeraFila(almacen->Dtb(), sentencias[0].strSQL, sentencias[0].valores, *fila,
                                              filas))
            return;
        if (filas == 0) return;
        p_GestorConexSQL.booBAS_MEM(p_strConexion, *fila, p_Datos, p_GestorObjetos);
        encontrado = true;
    });
    return encontrado && t.ok();
}

QString strObtenerTextoMensaje(const Globales& g, const QString& p_strObjeto, qint32 p_lngNumero,
                               const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("Obtener Mensaje"));
    QString texto;
    t.step([&] {
        if (!g.goGestorMensajes) throw vb::Error(vb::errObjectRequired);
        texto = g.goGestorMensajes->strMensaje(p_strObjeto.trimmed().toUpper(), p_lngNumero, p_strIdioma);
    });
    return t.ok() ? texto : QString();
}

void MostrarPrimerError(const Globales& g, messages::clsListaErrores& p_Lista, const QString& p_strIdioma,
                        const QString& p_strTitulo, QString& p_strCampo) {
    vb::Trap t(QStringLiteral("Mostrar Error"));
    t.step([&] {
        messages::clsRegErrorRef error = p_Lista.objPrimerError();
        if (!error) return;  // the list has shown its own notice
        if (!g.goGestorErrores) throw vb::Error(vb::errObjectRequired);
        QString idioma = p_strIdioma;
        const QString texto = error->strMsgBox(*g.goGestorErrores, idioma, p_strCampo);
        ui::msgBox(texto, ui::Icon::Warning, ui::Buttons::Ok, p_strTitulo);
    });
}

void AgregarDatosDuplicados(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                            const QString& p_strObjeto) {
    vb::Trap t(QStringLiteral("Agregar Datos Duplicados"));
    PorPropiedadConTag(p_GestorObjetos, p_strObjeto, t, [&](const PropiedadConTag& p) {
        // Every such property's value is looked for (a missing one raises);
        // the Tag's copies, each under its own step, come from the plan.
        const int i = posicionValor(p_Valores, p);
        if (p.duplicados.empty()) return;
        const vb::Variant valor = std::as_const(p_Valores).Item(i);
        for (const DuplicadoTag& d : p.duplicados) {
            t.step([&] {
                if (!d.valido) throw vb::Error(vb::errTypeMismatch);
                p_Valores.AddHashed(valor, d.clave, d.hash);
            });
        }
    });
}

void ConvertirImportes(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                       const QString& p_strObjeto) {
    vb::Trap t(QStringLiteral("Convertir Importes"));
    PorPropiedadConTag(p_GestorObjetos, p_strObjeto, t, [&](const PropiedadConTag& p) {
        const int i = posicionValor(p_Valores, p);
        const QString valor = std::as_const(p_Valores).Item(i).toStr();
        if (!p.importe) return;
        // The amount moves to the end of the collection, without its points.
        p_Valores.Remove(i);
        p_Valores.AddHashed(QString(valor).remove(u'.'), p.clave, p.hash);
    });
}

void ConvertirImportesPorClave(vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos,
                               std::initializer_list<QString> p_Objetos) {
    for (const QString& objeto : p_Objetos) {
        vb::Trap t(QStringLiteral("Convertir Importes"));
        PorPropiedadConTag(p_GestorObjetos, objeto, t, [&](const PropiedadConTag& p) {
            // Read as the moving conversion reads it (a value that is no text
            // raises here as there), then written back in its own entry.
            const int i = posicionValor(p_Valores, p);
            const QString valor = std::as_const(p_Valores).Item(i).toStr();
            if (!p.importe) return;
            p_Valores.Item(i) = vb::Variant(QString(valor).remove(u'.'));
        });
    }
}

QString strFormatearNombre(const QString& p_strNombre, const QString& p_strNif) {
    vb::Trap t(QStringLiteral("Formatear Nombre"));
    QString resultado;
    t.step([&] {
        const QString nombre = p_strNombre.trimmed().toUpper();
        resultado = nombre;
        if (nombre.isEmpty()) return;
        validators::clsValNIF val;
        val.strValor(p_strNif);
        if (!val.booVal_Correcto()) return;
        resultado = strNormalizarNombre(nombre, val.booPF());
    });
    return resultado;
}

QString strNormalizarNombre(const QString& p_strNombre, bool p_booPersonaFisica) {
    QString r;
    QChar anterior;
    for (QChar c : p_strNombre) {
        if (p_booPersonaFisica && (c == u',' || c == u'.')) c = u' ';
        if (c == u' ' && anterior == u' ') continue;
        r += c;
        anterior = c;
    }
    return r.trimmed();
}

QString strObtenerNifInterno(qint32 p_lngCodigo) {
    vb::Trap t(QStringLiteral("Obtener Nif Interno"));
    QString r;
    t.step([&] {
        const QString digitos = QString::number(qAbs(qint64(p_lngCodigo))).rightJustified(7, u'0');
        r = QStringLiteral("~~") + (p_lngCodigo < 0 ? QStringLiteral("-") : QString()) + digitos;
    });
    return r;
}

bool booEsNifInterno(const QString& p_strNif) {
    if (p_strNif.trimmed().isEmpty()) return false;
    return p_strNif.startsWith(QStringLiteral("~~"));
}

QString strNifMostrado(const QString& p_strNif) { return booEsNifInterno(p_strNif) ? QString() : p_strNif; }

}  // namespace model::TDQ73_MAIN
