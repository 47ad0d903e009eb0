#include "clsDefinicionObjeto.h"

#include "FCC.h"
#include "Lecturas.h"
#include "vb/Trap.h"

namespace objects {

using lectura::booMarca;
using lectura::strTexto;

namespace {

// One attribute read from a property's row, trapped under the member's title:
// after a failure the box is shown and the start value is answered.
template <class T, class F>
T leer(const QString& titulo, T inicial, F&& f) {
    T r = inicial;
    vb::Trap t(titulo);
    t.step([&] { r = f(); });
    return r;
}

}  // namespace

clsDefinicionObjeto::clsDefinicionObjeto() : Propiedades_(vb::Collection::create()) {}

vb::CollectionRef clsDefinicionObjeto::fila(const QString& p_strPropiedad) const {
    const int i = Propiedades_ ? Propiedades_->IndexOf(p_strPropiedad) : 0;  // one look-up, not two
    if (i == 0) throw lectura::errPropiedadNoDefinida(strNombre_, p_strPropiedad);
    vb::CollectionRef f = Propiedades_->Sub(i);
    if (!f) throw vb::Error(vb::errObjectRequired);
    return f;
}

bool clsDefinicionObjeto::booCargarPropiedad(const vb::CollectionRef& p_Propiedad) {
    vb::Trap t(QStringLiteral("Cargar Propiedad"));
    t.step([&] {
        if (!p_Propiedad) throw vb::Error(vb::errObjectRequired);
        Propiedades_->Add(vb::Variant(p_Propiedad), p_Propiedad->Text(QStringLiteral("CAMPO")));
    });
    return t.ok();
}

// ---- attributes ---------------------------------------------------------

qint32 clsDefinicionObjeto::lngNumero(const QString& p) const {
    return leer<qint32>(QStringLiteral("Longitud del campo"), 0,
                        [&] { return lectura::lngEntero(fila(p)->Text(QStringLiteral("NUM"))); });
}

qint32 clsDefinicionObjeto::lngLongitudExterna(const QString& p) const {
    return leer<qint32>(QStringLiteral("Longitud externa del campo"), 0,
                        [&] { return lectura::lngEntero(fila(p)->Text(QStringLiteral("LON_EXT"))); });
}

qint32 clsDefinicionObjeto::lngLongitudSalida(const QString& p) const {
    return leer<qint32>(QStringLiteral("Longitud salida del campo"), 0,
                        [&] { return lectura::lngEntero(fila(p)->Text(QStringLiteral("LON_SAL"))); });
}

qint32 clsDefinicionObjeto::lngContador(const QString& p) const {
    return leer<qint32>(QStringLiteral("Contador"), 0,
                        [&] { return lectura::lngEntero(fila(p)->Text(QStringLiteral("CONTADOR"))); });
}

qint32 clsDefinicionObjeto::lngContadorAlternativo(const QString& p) const {
    return leer<qint32>(QStringLiteral("Contador"), 0, [&] {
        return lectura::lngEntero(fila(p)->Text(QStringLiteral("CONTADOR_ALTERNATIVO")));
    });
}

qint32 clsDefinicionObjeto::lngPartida(const QString& p) const {
    return leer<qint32>(QStringLiteral("Partida"), 0, [&]() -> qint32 {
        const QString texto = fila(p)->Text(QStringLiteral("PARTIDA"));
        if (texto.trimmed().isEmpty()) return 0;
        return lectura::lngEntero(texto);
    });
}

qint16 clsDefinicionObjeto::intDecimales(const QString& p) const {
    return leer<qint16>(QStringLiteral("Decimales"), 0, [&]() -> qint16 {
        const qint32 d = FCC::lngBAS_MEM(strTexto(*fila(p), QStringLiteral("DECIMALES")), 0);
        if (d > INT16_MAX || d < INT16_MIN) throw vb::Error(vb::errOverflow);
        return qint16(d);
    });
}

QString clsDefinicionObjeto::strTipoMemoria(const QString& p) const {
    return leer<QString>(QStringLiteral("Tipo Memoria"), QString(),
                         [&] { return strTexto(*fila(p), QStringLiteral("TIPO")); });
}

QString clsDefinicionObjeto::strTipoDato(const QString& p) const {
    return leer<QString>(QStringLiteral("Tipo Dato"), QString(),
                         [&] { return strTexto(*fila(p), QStringLiteral("TIPO_DATO")); });
}

QString clsDefinicionObjeto::strTipoExterno(const QString& p) const {
    return leer<QString>(QStringLiteral("Tipo Externo"), QString(),
                         [&] { return strTexto(*fila(p), QStringLiteral("TIPO_EXT")); });
}

QString clsDefinicionObjeto::strTipoSalida(const QString& p) const {
    return leer<QString>(QStringLiteral("Tipo Salida"), QString(),
                         [&] { return strTexto(*fila(p), QStringLiteral("TIPO_SAL")); });
}

QString clsDefinicionObjeto::strModalidad(const QString& p) const {
    return leer<QString>(QStringLiteral("Modalidad"), QString(),
                         [&] { return strTexto(*fila(p), QStringLiteral("MODALIDAD")); });
}

QString clsDefinicionObjeto::strTag(const QString& p) const {
    return leer<QString>(QStringLiteral("Tag"), QString(),
                         [&] { return strTexto(*fila(p), QStringLiteral("TAG")); });
}

QString clsDefinicionObjeto::strPropiedad(qint16 p_intNdx) const {
    return leer<QString>(QStringLiteral("Propiedad"), QString(), [&] {
        if (!Propiedades_) throw vb::Error(vb::errObjectRequired);
        vb::CollectionRef f = Propiedades_->Sub(p_intNdx);
        if (!f) throw vb::Error(vb::errObjectRequired);
        return strTexto(*f, QStringLiteral("CAMPO"));
    });
}

bool clsDefinicionObjeto::booObligatorio(const QString& p) const {
    return leer<bool>(QStringLiteral("Obligatorio"), true,
                      [&] { return booMarca(*fila(p), QStringLiteral("OBLIGATORIO"), QStringLiteral("S")); });
}

bool clsDefinicionObjeto::booAdmiteNegativo(const QString& p) const {
    return leer<bool>(QStringLiteral("Admite Negativo"), false,
                      [&] { return booMarca(*fila(p), QStringLiteral("ADMITE_NEG"), QStringLiteral("S")); });
}

bool clsDefinicionObjeto::booSubPartida(const QString& p) const {
    return leer<bool>(QStringLiteral("SubPartida"), false,
                      [&] { return booMarca(*fila(p), QStringLiteral("SUBPARTIDA"), QStringLiteral("X")); });
}

QString clsDefinicionObjeto::strDescripcion(const QString& p, const QString& p_strIdioma) const {
    return leer<QString>(QStringLiteral("Descripcion"), QString(), [&] {
        const bool euskera = p_strIdioma.trimmed().toUpper() == QStringLiteral("E");
        return fila(p)->Text(euskera ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS"));
    });
}

vb::Variant clsDefinicionObjeto::varValorDefecto(const QString& p) const {
    return leer<vb::Variant>(QStringLiteral("Valor por defecto"), vb::Variant(), [&]() -> vb::Variant {
        const vb::CollectionRef f = fila(p);
        const QString valor = f->Text(QStringLiteral("VAL_DEF")).trimmed();
        const QString tipo = strTexto(*f, QStringLiteral("TIPO"));
        if (tipo == QLatin1String("CUR")) {
            if (valor.isEmpty()) return vb::Currency();
            return FCC::curBAS_MEM(valor, intDecimales(p));
        }
        if (tipo == QLatin1String("LNG")) {
            if (valor.isEmpty()) return qint32(0);
            return FCC::lngBAS_MEM(valor, 0);
        }
        if (tipo == QLatin1String("BOO")) return valor == QLatin1String("S");
        if (tipo == QLatin1String("STR")) return valor;
        return QString();
    });
}

// ---- instances ----------------------------------------------------------

bool clsDefinicionObjeto::booCrearObjeto(vb::Collection& p_Objeto) const {
    vb::Trap t(QStringLiteral("Crear Objeto"));
    t.step([&] { p_Objeto.Clear(); });
    if (!Propiedades_) return t.ok();
    for (const auto& e : Propiedades_->entries()) {
        t.step([&] {
            const vb::CollectionRef f = e.value.asCollection();
            if (!f) throw vb::Error(vb::errObjectRequired);
            const QString campo = f->Text(QStringLiteral("CAMPO"));
            const QString tipo = strTexto(*f, QStringLiteral("TIPO"));
            if (tipo == QLatin1String("LNG") || tipo == QLatin1String("CUR") ||
                tipo == QLatin1String("BOO") || tipo == QLatin1String("STR")) {
                p_Objeto.Add(varValorDefecto(campo), campo);
            } else {
                // A property of an unknown type is left out; creation goes on.
                ui::msgBox(QStringLiteral("Propiedad de tipo desconocido '") + tipo + u'\'',
                           ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Crear Objeto"));
            }
        });
    }
    return t.ok();
}

void clsDefinicionObjeto::ObtenerListaPropiedades(vb::Collection& p_Lista) const {
    vb::Trap t;
    t.silent([&] { p_Lista.Clear(); });
    if (!Propiedades_) return;
    for (const auto& e : Propiedades_->entries()) {
        t.silent([&] {
            const vb::CollectionRef f = e.value.asCollection();
            if (!f) throw vb::Error(vb::errObjectRequired);
            p_Lista.Add(f->Text(QStringLiteral("CAMPO")));
        });
    }
}

}  // namespace objects
