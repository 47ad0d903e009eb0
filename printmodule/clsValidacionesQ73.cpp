// How the rules report and read, and the rules that serve every record type:
// mandatory data, tax year, amount caps, amount sign and word count.
#include "clsValidacionesQ73.h"

#include "ClsGestorErrores.h"
#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "clsGestorParametros.h"
#include "clsLstDescrip.h"
#include "clsPresentacion.h"
#include "clsgestorObjetos.h"

namespace printmodule {

using FuncionesEspecialesObjetos::colObjeto;
using AtributosPropiedad = objects::clsDefinicionObjeto::AtributosPropiedad;

// ---- reporting and access ------------------------------------------------------

void clsValidacionesQ73::Grave(const QString& p_strCodigo, const QString& p_strDetalle) {
    QString detalle = p_strDetalle;
    // The error goes out under strReferencia as it stands at this moment, so the caller sets it
    // before running a rule, as booCargarRegistro does.
    Principal::RegistrarErrorGrave(*objPresentacion, p_strCodigo, strReferencia, detalle);
}

void clsValidacionesQ73::Aviso(const QString& p_strCodigo, const QString& p_strNif, qint32 p_lngDeclaracion,
                               const QString& p_strReferencia) {
    // A blank between the message and the identifier, so that they do not run together.
    QString texto = objPresentacion->strMensaje(p_strCodigo, QStringLiteral("AVI")).trimmed();
    texto += (texto.isEmpty() ? QString() : QStringLiteral(" ")) + strDetalleNif(p_strNif);
    objPresentacion->clsGestorErrores->booActualizarFicheroErrores(p_lngDeclaracion, p_strCodigo,
                                                                   QStringLiteral("AVI"), texto, p_strReferencia);
}

clsValidacionesQ73::Objeto clsValidacionesQ73::objObjeto(const vb::Collection& p_colDatos,
                                                         const QString& p_strObjeto) {
    // Finds the object's values once, so that several reads or writes can share the lookup. A
    // missing object is not reported here but by the Leer or Escribir that uses it.
    return Objeto{p_strObjeto, colObjeto(p_colDatos, p_strObjeto)};
}

template <class T>
void clsValidacionesQ73::Leer(const Objeto& p_Objeto, const QString& p_strPropiedad, T& p_valor, vb::Trap& t) {
    // Failures reach the caller through the trap alone, so t.ok() has to be checked before p_valor
    // is relied on. With a missing object p_valor keeps what it held.
    if (!p_Objeto.valores) {
        t.fail(QStringLiteral("No existe el objeto '") + p_Objeto.nombre + u'\'');
        return;
    }
    if (!objPresentacion->clsGestorObjetos->RecuperarValor(p_Objeto.nombre, p_strPropiedad, p_valor,
                                                           *p_Objeto.valores))
        t.markFailed();
}

template <class T>
void clsValidacionesQ73::Leer(const vb::Collection& p_colDatos, const QString& p_strObjeto,
                              const QString& p_strPropiedad, T& p_valor, vb::Trap& t) {
    Leer(objObjeto(p_colDatos, p_strObjeto), p_strPropiedad, p_valor, t);
}
// The template bodies live in this source file, so other sources can link only the types
// instantiated here. A new value type needs a line for each of the two overloads.
template void clsValidacionesQ73::Leer<QString>(const vb::Collection&, const QString&, const QString&, QString&,
                                                vb::Trap&);
template void clsValidacionesQ73::Leer<qint32>(const vb::Collection&, const QString&, const QString&, qint32&,
                                               vb::Trap&);
template void clsValidacionesQ73::Leer<vb::Currency>(const vb::Collection&, const QString&, const QString&,
                                                     vb::Currency&, vb::Trap&);
template void clsValidacionesQ73::Leer<QString>(const Objeto&, const QString&, QString&, vb::Trap&);
template void clsValidacionesQ73::Leer<qint32>(const Objeto&, const QString&, qint32&, vb::Trap&);
template void clsValidacionesQ73::Leer<vb::Currency>(const Objeto&, const QString&, vb::Currency&, vb::Trap&);

void clsValidacionesQ73::Escribir(const Objeto& p_Objeto, const QString& p_strPropiedad, const vb::Variant& p_valor,
                                  vb::Trap& t) {
    // The const on p_Objeto does not protect the values: the write goes through the reference it
    // holds, into the collection itself.
    if (!p_Objeto.valores) {
        t.fail(QStringLiteral("No existe el objeto '") + p_Objeto.nombre + u'\'');
        return;
    }
    if (!objPresentacion->clsGestorObjetos->AsignarValor(p_Objeto.nombre, p_strPropiedad, p_valor,
                                                         *p_Objeto.valores))
        t.markFailed();
}

void clsValidacionesQ73::Escribir(vb::Collection& p_colDatos, const QString& p_strObjeto,
                                  const QString& p_strPropiedad, const vb::Variant& p_valor, vb::Trap& t) {
    Escribir(objObjeto(p_colDatos, p_strObjeto), p_strPropiedad, p_valor, t);
}

QString clsValidacionesQ73::strNifPerceptor(const Objeto& p_Perceptor, vb::Trap& t) {
    QString nif, rep;
    Leer(p_Perceptor, QStringLiteral("NIF_PER_2"), nif, t);
    Leer(p_Perceptor, QStringLiteral("NIF_REP_2"), rep, t);
    // Blanks count as empty for the choice, but the chosen text is returned untrimmed. With both
    // blank the result is the blank NIF_REP_2.
    return nif.trimmed().isEmpty() ? rep : nif;
}

const clsLstDescrip* clsValidacionesQ73::lstLista(const QString& p_strTabla, const QString& p_strClave) {
    if (!objPresentacion->Dtb) return nullptr;
    // The cache belongs to one database, recognised by its address. Another one empties it, which
    // destroys the lists handed out before, so callers must not keep a returned pointer across a
    // change of Dtb.
    if (dtbListas_ != objPresentacion->Dtb.get()) {
        listas_.clear();
        dtbListas_ = objPresentacion->Dtb.get();
    }
    // The null character keeps the two parts of the key apart: without it, "AB" with "C" and "A"
    // with "BC" would share an entry.
    std::unique_ptr<clsLstDescrip>& lista = listas_[p_strTabla + QChar(0) + p_strClave];
    if (lista) return lista.get();
    auto leida = std::make_unique<clsLstDescrip>();
    // A failed load leaves the entry empty, so the next call tries again instead of remembering
    // the failure.
    if (!leida->booCargar_Descripciones(*objPresentacion->Dtb, p_strTabla, p_strClave)) return nullptr;
    lista = std::move(leida);
    return lista.get();
}

// ---- record-level rules --------------------------------------------------------

bool clsValidacionesQ73::booValidarDatosObligatorios(const vb::Collection& p_colValores, const QString& p_strObjeto,
                                                     const QString& p_strTipoReg) {
    vb::Trap t(QStringLiteral("Validar Datos Obligatorios"));
    bool ok = true;
    objects::clsgestorObjetos& g = *objPresentacion->clsGestorObjetos;
    // The kind's attributes read once; without them, the list of names and
    // every attribute asked by name.
    const auto atributos = g.atributosPropiedades(p_strObjeto);
    vb::Collection propiedades;
    if (!atributos) g.ObtenerListaPropiedades(p_strObjeto, propiedades);
    const QString idioma = objPresentacion->strIdioma();
    const auto revisar = [&](const QString& p, const AtributosPropiedad* a) {
        // A return inside the step leaves this property only, and the loop goes on to the next.
        // One call can therefore report several missing properties.
        t.step([&] {
            // An attribute can be absent even when the kind's list was read, hence the second way
            // of asking. The tag ties a property to its record type: while "0" is checked, those
            // tagged "6" are passed over.
            if ((a && a->tag ? *a->tag : g.strTag(p_strObjeto, p)) != p_strTipoReg) return;
            // A property known not to be mandatory has no empty value to report.
            const bool error = a && a->obligatorio ? *a->obligatorio && g.booVacio(p_strObjeto, p, p_colValores)
                                                   : g.booErrorDatoObligatorio(p_strObjeto, p, p_colValores);
            if (error) {
                ok = false;
                Grave(QStringLiteral("095"), g.strDescripcion(p_strObjeto, p, idioma));
            }
        });
    };
    if (atributos)
        for (const AtributosPropiedad& a : *atributos) revisar(a.campo, &a);
    else
        for (const auto& e : propiedades.entries()) revisar(e.value.toStr(), nullptr);
    return ok && t.ok();
}

bool clsValidacionesQ73::booValidarModeloEjercicio(qint32 p_lngEjercicio, const vb::Collection& p_colDatos,
                                                   const QString& p_strObjeto, const QString& p_strTipoReg) {
    vb::Trap t(QStringLiteral("Validar Modelo Ejercicio"));
    qint32 ejercicio = 0;
    // The property name carries the record type, so type "6" reads EJERCICIO_6.
    Leer(p_colDatos, p_strObjeto, QStringLiteral("EJERCICIO_") + p_strTipoReg, ejercicio, t);
    if (ejercicio != p_lngEjercicio) {
        Grave(QStringLiteral("834"));
        return false;
    }
    // Reached when the years agree. The trap still turns the result to false if the read failed
    // and the value matched by chance, such as 0 against 0.
    return t.ok();
}

bool clsValidacionesQ73::booValidarTopesImportes(const QString& p_strObjeto, const vb::Collection& p_MAO,
                                                 const QString& p_TipoRegistro) {
    vb::Trap t(QStringLiteral("Validar Topes Importes"));
    bool ok = true;
    objects::clsgestorObjetos& g = *objPresentacion->clsGestorObjetos;
    // The kind's attributes read once; without them, the list of names and
    // every attribute asked by name.
    const auto atributos = g.atributosPropiedades(p_strObjeto);
    vb::Collection propiedades;
    if (!atributos) g.ObtenerListaPropiedades(p_strObjeto, propiedades);
    const QString idioma = objPresentacion->strIdioma();
    // The record's values of the kind, looked up once: the rule only reads them.
    const vb::CollectionRef valores = colObjeto(p_MAO, p_strObjeto);
    const auto revisar = [&](const QString& p, const AtributosPropiedad* a) {
        t.step([&] {
            // A record without the object passes this rule, whereas Leer would mark a failure.
            if (!valores) return;
            // Position 0 means that the property has no value in the record, so there is nothing
            // to compare. The hash kept with the attributes serves the lookup when they are at
            // hand.
            const int k = a ? valores->IndexOfHashed(p, a->hash) : valores->IndexOf(p);
            if (k == 0) return;
            const QString tipo = a && a->tipoDato ? *a->tipoDato : g.strTipoDato(p_strObjeto, p);
            if (tipo.trimmed().toUpper() != QStringLiteral("IMPORTE") ||
                (a && a->tag ? *a->tag : g.strTag(p_strObjeto, p)) != p_TipoRegistro)
                return;
            // n - 2 whole nines and 99 cents; a length below 3 leaves the cents.
            const qint32 n = a && a->numero ? *a->numero : g.lngNumero(p_strObjeto, p);
            const qint32 enteros = std::clamp<qint32>(n - 2, 0, 15);
            // Raw units are ten-thousandths, so 9900 is 0.99. A length of 10 then adds eight
            // nines, for a cap of 99999999.99.
            vb::Currency tope = vb::Currency::fromRaw(9900);
            qint64 entero = 0;
            for (qint32 i = 0; i < enteros; ++i) entero = entero * 10 + 9;
            tope += vb::Currency::fromLong(entero);
            // The text with a decimal point before its last two characters, read as a screen amount.
            const vb::Currency valor = FCC::curImporteRegistro(valores->Item(k).toStr());
            // The cap limits the size whatever the sign. With a length of 4 it is 99.99: -100.00
            // is reported, while -99.99, equal in size to the cap, passes.
            const vb::Currency absoluto = valor < vb::Currency() ? -valor : valor;
            if (absoluto > tope) {
                ok = false;
                Grave(QStringLiteral("862"), g.strDescripcion(p_strObjeto, p, idioma).trimmed());
            }
        });
    };
    if (atributos)
        for (const AtributosPropiedad& a : *atributos) revisar(a.campo, &a);
    else
        for (const auto& e : propiedades.entries()) revisar(e.value.toStr(), nullptr);
    return ok && t.ok();
}

// Only answers yes or no. Neither this method nor booValidarSigno records an error, so reporting a
// bad sign is up to the caller.
bool clsValidacionesQ73::booValidarSignoImporte(const QString& p_strSigno) {
    vb::Trap t(QStringLiteral("Validar Signo de Importe"));
    return booValidarSigno(p_strSigno.trimmed().toUpper());
}

bool clsValidacionesQ73::booValidarSigno(const QString& p_strSigno) {
    const QString s = p_strSigno.trimmed().toUpper();
    // A blank sign and "N" in either case are accepted, and anything else is refused, "+"
    // included.
    return s.isEmpty() || s == QStringLiteral("N");
}

qint16 clsValidacionesQ73::intNumeroPalabras(const QString& p_strTexto) {
    qint16 n = 0;
    bool enPalabra = false;
    for (const QChar c : p_strTexto) {
        if (c == u' ' || c == u',') {
            // A word is counted when a separator closes it, so leading or repeated separators add
            // nothing. In "UNO, DOS" the comma counts the first word and the blank after it finds
            // no open word. Other characters, tabs and hyphens included, belong to the word.
            if (enPalabra) ++n;
            enPalabra = false;
        } else {
            enPalabra = true;
        }
    }
    // The last word has no separator behind it to close it: this makes "UNO, DOS" give 2. Empty
    // text gives 0.
    if (enPalabra) ++n;
    return n;
}

}  // namespace printmodule
