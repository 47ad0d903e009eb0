#include "FuncionesEspecialesObjetos.h"

#include "ConversionesModulo.h"
#include "FCC.h"
#include "FCC_Pantalla.h"
#include "FuncionesBasicas.h"
#include "clsGestorParametros.h"
#include "platform/Program.h"
#include "vb/Trap.h"

namespace printmodule {

namespace FuncionesEspecialesObjetos {

bool booAgregarObjeto(objects::clsgestorObjetos& p_Gestor, const QString& p_strTipo, vb::Collection& p_col) {
    vb::Trap t(QStringLiteral("Agregar Objeto"));
    bool ok = false;
    t.step([&] {
        const QString tipo = p_strTipo.trimmed().toUpper();
        auto objeto = vb::Collection::create();
        if (!p_Gestor.booCrearObjeto(tipo, *objeto)) return;
        // A kind already in the destination is a duplicate key: the box, and
        // the destination stays as it was.
        p_col.Add(vb::Variant(objeto), tipo);
        ok = true;
    });
    return ok;
}

bool booExisteValorMAO(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_MAO) {
    const vb::CollectionRef o = colObjeto(p_MAO, p_strObjeto);
    return o && o->Contains(p_strPropiedad);
}

bool booObtenerImportesEspeciales(objects::clsgestorObjetos& p_Gestor, const vb::Collection& p_colValores,
                                  const QString& p_strObjeto, vb::Collection& p_MAC) {
    vb::Trap t(QStringLiteral("ObtenerImportesEspeciales"));
    const vb::CollectionRef objeto = colObjeto(p_colValores, p_strObjeto);
    if (!objeto) {
        t.fail(QStringLiteral("No existe el objeto '") + p_strObjeto + u'\'');
        return false;
    }
    // The kind's attributes read once; without them, the list of names and
    // every box number asked by name.
    const auto atributos = p_Gestor.atributosPropiedades(p_strObjeto);
    vb::Collection propiedades;
    if (!atributos && !t.step([&] { p_Gestor.ObtenerListaPropiedades(p_strObjeto, propiedades); })) return false;
    bool ok = true;
    const auto agregar = [&](const QString& propiedad, const std::optional<qint32>& partidaLeida) {
        t.step([&] {
            const qint32 partida = partidaLeida ? *partidaLeida : p_Gestor.lngPartida(p_strObjeto, propiedad);
            if (partida <= 0) return;
            vb::Currency importe;
            if (!p_Gestor.RecuperarValor(p_strObjeto, propiedad, importe, *objeto)) {
                ok = false;
                return;
            }
            // Whole units, halves away from zero; an empty text for 0.
            p_MAC.Add(::FCC::strMEM_FIC_Currency(importe, 0), QStringLiteral("K_") + QString::number(partida));
        });
    };
    if (atributos)
        for (const auto& a : *atributos) agregar(a.campo, a.partida);
    else
        for (int i = 1; i <= propiedades.Count(); ++i) agregar(propiedades.Text(i), std::nullopt);
    return ok && t.ok();
}

bool booAsignarValoresMAO(objects::clsgestorObjetos& p_Gestor, const QString& p_strObjeto,
                          const vb::Collection& p_MAO, vb::Collection& p_colValores) {
    vb::Trap t(QStringLiteral("MAO->MEM"));
    const vb::CollectionRef origen = colObjeto(p_MAO, p_strObjeto);
    const vb::CollectionRef destino = colObjeto(p_colValores, p_strObjeto);
    if (!origen || !destino) {
        t.fail(QStringLiteral("No existe el objeto '") + p_strObjeto + u'\'');
        return false;
    }
    bool ok = true;
    // The memory types read once for the kind: a value's property is found
    // by its key among them; one not found there, or whose type would not
    // read without a box, is asked by name as before.
    const auto atributos = p_Gestor.atributosPropiedades(p_strObjeto);
    const auto tipoLeido = [&](const vb::Collection::Entry& e) -> const QString* {
        if (!atributos || e.key.isEmpty()) return nullptr;
        for (const auto& a : *atributos)
            if (a.hash == e.hash && vb::Collection::SameKey(a.campo, e.key)) return a.tipo ? &*a.tipo : nullptr;
        return nullptr;
    };
    // The values that could raise nothing go into the instance in one pass
    // (objects::AsignacionesEnUnaPasada); the rest one by one as always.
    objects::AsignacionesEnUnaPasada asignaciones(p_Gestor, size_t(origen->Count()));
    for (const auto& e : origen->entries()) {
        t.step([&] {
            const QString* leido = tipoLeido(e);
            const QString tipo = leido ? *leido : p_Gestor.strTipoMemoria(p_strObjeto, e.key);
            const QString texto = e.value.toStr().trimmed();
            vb::Variant v;
            if (tipo == QStringLiteral("LNG")) {
                // The leading number of the text ("1A" is 1): the record's
                // rules judge the value, a conversion never ends the run.
                v = vb::Variant(FCC::lngMAO_MEM(texto));
            } else if (tipo == QStringLiteral("CUR")) {
                v = vb::Variant(texto.isEmpty() ? vb::Currency() : vb::Variant(texto).toCurrency());
            } else {
                v = vb::Variant(texto);
            }
            if (asignaciones.booRetener(destino.get(), p_strObjeto, e.key, e.hash, leido, v)) return;
            if (!p_Gestor.AsignarValor(p_strObjeto, e.key, v, *destino)) ok = false;
        });
    }
    asignaciones.Terminar();
    return ok && t.ok();
}

QString strConvertirValorFIC(const QString& p_strTipoDato, const QString& p_strValor) {
    vb::Trap t(QStringLiteral("Convertir valor FIC"));
    if (p_strTipoDato.trimmed().toUpper() != QStringLiteral("IMPORTE")) return p_strValor;
    const qsizetype n = p_strValor.size();
    if (n < 2) return QStringLiteral(".") + p_strValor;
    return p_strValor.left(n - 2) + u'.' + p_strValor.right(2);
}

void QuitarRelleno(vb::Collection& p_MAO) {
    for (auto& o : p_MAO) {
        const vb::CollectionRef valores = o.value.asCollection();
        if (!valores) continue;
        for (auto& v : *valores)
            if (v.value.isString()) v.value = vb::Variant(v.value.asString().trimmed());
    }
}

vb::CollectionRef colObjeto(const vb::Collection& p_colDatos, const QString& p_strObjeto) {
    // One look-up, not two.
    const int i = p_colDatos.IndexOf(p_strObjeto);
    if (i == 0) return nullptr;
    return p_colDatos.entries()[size_t(i - 1)].value.asCollection();
}

}  // namespace FuncionesEspecialesObjetos

namespace FCC {
vb::Currency curTextoPunto_MEM(const QString& p_strTexto, qint32& p_intDecimales) {
    QString t = p_strTexto;
    t.replace(u'.', u',');
    return ::FCC::curPAN_MEM(t, p_intDecimales);
}
vb::Currency curImporteRegistro(const QString& p_strTexto) {
    const qsizetype n = p_strTexto.size();
    const QChar* c = p_strTexto.constData();
    const qsizetype desde = n > 0 && (c[0] == u'+' || c[0] == u'-') ? 1 : 0;
    bool llano = n >= 3 && n - desde <= 15 && ::FCC::strSeparadorDecimal().startsWith(u',');
    qint64 digitos = 0;
    for (qsizetype i = desde; llano && i < n; ++i) {
        llano = c[i] >= u'0' && c[i] <= u'9';
        digitos = digitos * 10 + (c[i].unicode() - u'0');
    }
    if (!llano) {
        qint32 decimales = 2;
        return curTextoPunto_MEM(FuncionesEspecialesObjetos::strConvertirValorFIC(QStringLiteral("IMPORTE"), p_strTexto),
                                 decimales);
    }
    // Cents to the currency's four decimals; at most 13 whole digits, far within its range.
    const qint64 raw = digitos * 100;
    return vb::Currency::fromRaw(desde == 1 && c[0] == u'-' ? -raw : raw);
}

}  // namespace FCC

namespace FuncionesBasicas {
QString strVersionPrograma(const printsupport::clsGestorParametros& p_Param, const QString& p_strTexto) {
    const platform::Version v = platform::programVersion();
    QString s = QStringLiteral("V") + QString::number(v.major) + u'.' + QString::number(v.minor);
    if (v.revision > 0) s += u'.' + QString::number(v.revision);
    s += u' ';
    s += p_Param.BooZnv() ? u'1' : u'2';
    // A blank text adds no suffix at all.
    if (!p_strTexto.trimmed().isEmpty()) s += u'-' + p_strTexto;
    return s;
}

bool booConvertir_Cadena_HOST_Total(QString& p_strTexto) {
    vb::Trap t(QStringLiteral("booConvertir_Cadena_HOST"));
    const qsizetype antes = p_strTexto.size();
    bool ok = false;
    t.step([&] { ok = screens::FuncionesBasicas::booConvertir_Cadena_HOST(p_strTexto, true, true, true, true); });
    return ok && t.ok() && p_strTexto.size() == antes;
}

bool booConvertir_Cadena_HOST_Mayusculas(QString& p_strTexto) {
    vb::Trap t;
    bool ok = false;
    t.silent([&] { ok = screens::FuncionesBasicas::booConvertir_Cadena_HOST(p_strTexto, false, false, false, true); });
    return ok && t.ok();
}

QString strConvertir_Cadena_HOST_Oem(QString& p_strTexto) {
    if (!booConvertir_Cadena_HOST_Mayusculas(p_strTexto)) return QString();
    return ::FuncionesBasicas::strAnsiAOem(p_strTexto);
}
}  // namespace FuncionesBasicas

namespace ZNG_FIC {
QString strCarpetaSuperior(const QString& p_strRuta) {
    QString r = p_strRuta;
    while (r.size() > 1 && (r.endsWith(u'\\') || r.endsWith(u'/'))) r.chop(1);
    const qsizetype p = std::max(r.lastIndexOf(u'\\'), r.lastIndexOf(u'/'));
    if (p < 1) return QString();
    return r.left(p);
}
}  // namespace ZNG_FIC

}  // namespace printmodule
