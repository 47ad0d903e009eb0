/*
 * Keeps a dictionary of object definitions and uses it to create, read, write, check and format
 * sets of property values. colObjetos_ holds one collection per object, whose OBJ_PROPIEDADES
 * holds one definition per property with its type, default, column and possible values. The values
 * themselves stay in collections owned by the caller, keyed by property name. An object must be
 * added before its properties, and booCrearObjeto must fill a value set before the typed setters
 * can replace anything in it. Failures are caught by a vb::Trap in most methods and come back as
 * false, an empty result or a fallback value.
 */
#include "clsMiniGesObj.h"

#include "platform/Program.h"
#include "platform/Regional.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace printengine {

namespace {

// Marks a separator the caller left open, which booAgregarPropiedad replaces by type. An empty
// separator is different: it is kept as a choice of none.
const QString kSinDefinir = QStringLiteral("SIN_DEFINIR");

// Gives names and types one spelling before they serve as keys or are compared: " cliente "
// becomes "CLIENTE".
QString norm(const QString& s) { return s.trimmed().toUpper(); }

// A box with only an OK button and no title of its own.
void cajaSimple(const QString& texto) {
    ui::msgBox(texto, ui::Icon::None, ui::Buttons::Ok, std::nullopt, platform::appTitle());
}
// An information box with no title of its own.
void cajaInformacion(const QString& texto) {
    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, std::nullopt, platform::appTitle());
}

// A number written the user's way ("1.234,5" with a comma as decimal separator).
vb::Currency leerNumero(const QString& texto) {
    // The group separator must go before parsing: "1.234,5" turns into "1234,5", which is then
    // read with the comma as decimal separator.
    const platform::Regional r = platform::Regional::current();
    QString t = texto.trimmed();
    t.remove(r.groupSeparator);
    return vb::Currency::parse(t, r.decimalSeparator);
}

qint32 aLong(vb::Currency c) {
    // The range is checked on the 64-bit value, before narrowing: 2147483648 raises the overflow
    // error instead of wrapping to a negative number.
    qint64 v = c.toLongRounded();
    if (v < INT32_MIN || v > INT32_MAX) throw vb::Error(vb::errOverflow);
    return qint32(v);
}

QString noEncuentraPropiedad(const QString& prop, const QString& obj) {
    return QStringLiteral("No se encuentra la propiedad '") + prop + QStringLiteral("' del objeto '") + obj +
           QStringLiteral("'.");
}

}  // namespace

clsMiniGesObj::clsMiniGesObj() = default;

// Walks object, property list and property. The names are used as given, without norm, and an
// absent key raises an error, so callers run this inside a trap step.
vb::CollectionRef clsMiniGesObj::propiedad(const QString& objeto, const QString& prop) const {
    return colObjetos_->Sub(objeto)->Sub(QStringLiteral("OBJ_PROPIEDADES"))->Sub(prop);
}

bool clsMiniGesObj::booAgregarObjeto(const QString& p_strNombre, const QString& p_strDescripcion,
                                     const QString& p_strTabla) {
    vb::Trap trap(QStringLiteral("Agregar Objeto"));
    trap.step([&] {
        // The normalised name is both the stored OBJ_NOMBRE and the key, while description and
        // table are kept as they come. The empty OBJ_PROPIEDADES is what booAgregarPropiedad fills
        // later.
        const QString nombre = norm(p_strNombre);
        auto def = vb::Collection::create();
        def->Add(nombre, QStringLiteral("OBJ_NOMBRE"));
        def->Add(p_strDescripcion, QStringLiteral("OBJ_DESCRIPCION"));
        def->Add(p_strTabla, QStringLiteral("OBJ_TABLA"));
        def->Add(vb::Collection::create(), QStringLiteral("OBJ_PROPIEDADES"));
        colObjetos_->Add(def, nombre);
    });
    return trap.ok();
}

// Works in three stages: find the object's property list, turn the default text into a value of
// the declared type, then store the definition. Each stage returns false on failure, so a default
// that cannot be read leaves neither a property nor a changed p_strCampoBD.
bool clsMiniGesObj::booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                        const QString& p_strDescripcion, const QString& p_strTipo,
                                        bool p_booObligatorio, const QString& p_strValorDefecto,
                                        QString& p_strCampoBD, const QString& p_strSeparadorBD) {
    vb::Trap trap(QStringLiteral("Agregar Propiedad"));
    const QString objeto = norm(p_strObjeto), prop = norm(p_strPropiedad), tipo = norm(p_strTipo);
    const QString descripcion = p_strDescripcion.trimmed();
    QString separador = p_strSeparadorBD;

    vb::CollectionRef propiedades;
    if (!trap.step([&] { propiedades = colObjetos_->Sub(objeto)->Sub(QStringLiteral("OBJ_PROPIEDADES")); })) {
        cajaInformacion(QStringLiteral("Antes de agregar la propiedad '") + prop + QStringLiteral("', debe crear el objeto '") +
                        objeto + QStringLiteral("'."));
        return false;
    }
    vb::Variant defecto;
    // An unknown type is flagged rather than raised, so that it gets its own message instead of a
    // run-time error.
    bool tipoConocido = true;
    trap.step([&] {
        // The default is stored already converted, so booCrearObjeto can copy it as it is. A blank
        // number counts as zero.
        if (tipo == strTipoString()) {
            defecto = p_strValorDefecto;
            if (separador == kSinDefinir) separador = QStringLiteral("'");
        } else if (tipo == strTipoCurrency()) {
            defecto = p_strValorDefecto.trimmed().isEmpty() ? vb::Currency() : leerNumero(p_strValorDefecto);
            if (separador == kSinDefinir) separador.clear();
        } else if (tipo == strTipoLong()) {
            defecto = p_strValorDefecto.trimmed().isEmpty() ? qint32(0) : aLong(leerNumero(p_strValorDefecto));
            if (separador == kSinDefinir) separador.clear();
        } else if (tipo == strTipoBoolean()) {
            const QString d = norm(p_strValorDefecto);
            // Only S or X, in either case and with blanks around them, means true; other texts,
            // the empty one included, mean false.
            defecto = d == u"S" || d == u"X";
            if (separador == kSinDefinir) separador = QStringLiteral("'");
        } else {
            tipoConocido = false;
        }
    });
    if (!tipoConocido) {
        cajaInformacion(QStringLiteral("La propiedad '") + prop + QStringLiteral("' tiene un tipo desconocido: '") + tipo +
                        QStringLiteral("'."));
        return false;
    }
    if (trap.failed()) return false;
    trap.step([&] {
        // The column is handed back before the property is added, so a caller
        // learns it even when the name is already defined.
        if (p_strCampoBD.isEmpty()) p_strCampoBD = prop;
        auto def = vb::Collection::create();
        def->Add(prop, QStringLiteral("PR_NOMBRE"));
        def->Add(descripcion, QStringLiteral("PR_DESCRIPCION"));
        def->Add(tipo, QStringLiteral("PR_TIPO"));
        def->Add(defecto, QStringLiteral("PR_VDEF"));
        def->Add(p_booObligatorio, QStringLiteral("PR_OBLIGATORIO"));
        def->Add(p_strCampoBD, QStringLiteral("PR_CAMPO_BD"));
        def->Add(separador, QStringLiteral("PR_SEPARADOR_BD"));
        def->Add(vb::Collection::create(), QStringLiteral("PR_VALORES_POSIBLES"));
        propiedades->Add(def, prop);  // a name already defined: the duplicate-key error
    });
    return trap.ok();
}

// Empties the caller's collection and fills it with one default per property, keyed by property
// name. The clearing loop also tests trap.ok(), because a Remove that failed would leave the count
// above zero and the loop would not end.
bool clsMiniGesObj::booCrearObjeto(const QString& p_strObjeto, vb::Collection& p_colValores) {
    vb::Trap trap(QStringLiteral("Crear Objeto"));
    const QString objeto = norm(p_strObjeto);
    while (p_colValores.Count() > 0 && trap.ok()) trap.step([&] { p_colValores.Remove(1); });
    vb::CollectionRef propiedades;
    if (!trap.step([&] { propiedades = colObjetos_->Sub(objeto)->Sub(QStringLiteral("OBJ_PROPIEDADES")); })) {
        cajaInformacion(QStringLiteral("No se encuentra la definición del objeto '") + objeto + u'\'');
        return false;
    }
    for (const auto& e : propiedades->entries()) {
        // Each property has its own step, so one that fails does not keep the others from being
        // added; the final result still reports it.
        trap.step([&] {
            vb::CollectionRef def = e.value.asCollection();
            p_colValores.Add(def->Item(QStringLiteral("PR_VDEF")), def->Text(QStringLiteral("PR_NOMBRE")));
        });
    }
    return trap.ok();
}

// The gate for the typed getters and setters: object and property must exist and the declared type
// must equal the one asked for. Each refusal shows its own box. The names must arrive normalised,
// as escribir and leer pass them.
bool clsMiniGesObj::booTipoCorrecto(const QString& objeto, const QString& prop, const QString& tipo) {
    vb::Trap trap(QStringLiteral("Tipo Correcto"));
    vb::CollectionRef propiedades;
    if (!trap.step([&] { propiedades = colObjetos_->Sub(objeto)->Sub(QStringLiteral("OBJ_PROPIEDADES")); })) {
        cajaSimple(QStringLiteral("El objeto '") + objeto + QStringLiteral("' no se encuentra definido."));
        return false;
    }
    vb::CollectionRef def;
    if (!trap.step([&] { def = propiedades->Sub(prop); })) {
        cajaSimple(QStringLiteral("La propiedad '") + prop + QStringLiteral("' del objeto '") + objeto +
                   QStringLiteral("' no se encuentra definida."));
        return false;
    }
    // Read outside a trap step: booAgregarPropiedad stores PR_TIPO in each definition it adds.
    const QString definido = def->Text(QStringLiteral("PR_TIPO"));
    if (definido != tipo) {
        cajaSimple(QStringLiteral("El tipo de la propiedad '") + prop + QStringLiteral("' del objeto '") + objeto +
                   QStringLiteral("' es '") + definido + QStringLiteral("' pretende utilizarla como '") + tipo + u'\'');
        return false;
    }
    return true;
}

// Common body of the four setters. The value comes as a callable, so it is built inside the trap
// step, after the checks have passed.
template <class F>
void clsMiniGesObj::escribir(const QString& titulo, const QString& tipo, vb::Collection& valores,
                             const QString& objeto, const QString& prop, F valor) {
    vb::Trap trap(titulo);
    const QString o = norm(objeto), p = norm(prop);
    if (!booTipoCorrecto(o, p, tipo)) return;
    // The old entry must go first, since a key cannot be added twice. The removal also proves that
    // the set holds the property; if it fails, nothing is added.
    if (!trap.step([&] { valores.Remove(p); })) {
        cajaSimple(noEncuentraPropiedad(p, o));
        return;
    }
    trap.step([&] { valores.Add(valor(), p); });
}

// Common body of the four getters. siFalla comes back when the type check refuses, the name is
// missing from the set or the conversion fails, so a returned 0 or false can be either a stored
// value or this fallback.
template <class T, class F>
T clsMiniGesObj::leer(const QString& titulo, const QString& tipo, const vb::Collection& valores,
                      const QString& objeto, const QString& prop, T siFalla, F convertir) {
    vb::Trap trap(titulo);
    const QString o = norm(objeto), p = norm(prop);
    if (!booTipoCorrecto(o, p, tipo)) return siFalla;
    T resultado = siFalla;
    if (!trap.step([&] { resultado = convertir(valores.Item(p)); })) {
        cajaSimple(noEncuentraPropiedad(p, o));
        return siFalla;
    }
    return resultado;
}

// The overloads with a value write and those without one read. Both hand over the type their name
// stands for, so calling strValor on a property declared as a number is refused with a box.
void clsMiniGesObj::booValor(vb::Collection& v, const QString& o, const QString& p, bool valor) {
    escribir(QStringLiteral("Property Let booValor"), strTipoBoolean(), v, o, p, [&] { return vb::Variant(valor); });
}
void clsMiniGesObj::strValor(vb::Collection& v, const QString& o, const QString& p, const QString& valor) {
    escribir(QStringLiteral("Property Let strValor"), strTipoString(), v, o, p, [&] { return vb::Variant(valor); });
}
void clsMiniGesObj::curValor(vb::Collection& v, const QString& o, const QString& p, vb::Currency valor) {
    escribir(QStringLiteral("Property Let curValor"), strTipoCurrency(), v, o, p, [&] { return vb::Variant(valor); });
}
void clsMiniGesObj::lngValor(vb::Collection& v, const QString& o, const QString& p, qint32 valor) {
    escribir(QStringLiteral("Property Let lngValor"), strTipoLong(), v, o, p, [&] { return vb::Variant(valor); });
}

bool clsMiniGesObj::booValor(const vb::Collection& v, const QString& o, const QString& p) {
    return leer(QStringLiteral("Property get booValor"), strTipoBoolean(), v, o, p, false,
                [](const vb::Variant& x) { return x.toBool(); });
}
QString clsMiniGesObj::strValor(const vb::Collection& v, const QString& o, const QString& p) {
    return leer(QStringLiteral("Property get strValor"), strTipoString(), v, o, p, QString(),
                [](const vb::Variant& x) { return x.toStr(); });
}
vb::Currency clsMiniGesObj::curValor(const vb::Collection& v, const QString& o, const QString& p) {
    return leer(QStringLiteral("Property get curValor"), strTipoCurrency(), v, o, p, vb::Currency(),
                [](const vb::Variant& x) { return x.toCurrency(); });
}
qint32 clsMiniGesObj::lngValor(const vb::Collection& v, const QString& o, const QString& p) {
    return leer(QStringLiteral("Property get lngValor"), strTipoLong(), v, o, p, qint32(0),
                [](const vb::Variant& x) { return x.toLong(); });
}

// Gives the value as text for an SQL statement, without the surrounding separator, which
// strPropiedadSeparadorBD supplies. The names are normalised here because strPropiedadTipo uses
// them as given.
QString clsMiniGesObj::strValorSQL(const vb::Collection& v, const QString& objeto, const QString& prop) {
    vb::Trap trap(QStringLiteral("Valor SQL"));
    const QString o = norm(objeto), p = norm(prop);
    const QString tipo = strPropiedadTipo(o, p);
    QString texto;
    trap.step([&] {
        const vb::Variant& x = v.Item(p);
        if (tipo == strTipoString()) {
            texto = x.toStr().trimmed();
            // Doubles single quotes after trimming, so that L'Hospitalet becomes L''Hospitalet
            // inside a quoted literal.
            texto.replace(u'\'', QStringLiteral("''"));
        } else if (tipo == strTipoCurrency()) {
            // SQL takes a dot as decimal separator whatever the user's regional settings, so it is
            // fixed here.
            texto = x.toCurrency().toString(u'.');
        } else if (tipo == strTipoLong()) {
            texto = QString::number(x.toLong());
        } else if (tipo == strTipoBoolean()) {
            // True is S and false is empty text, which matches the S that booAgregarPropiedad
            // accepts as a true default.
            texto = x.toBool() ? QStringLiteral("S") : QString();
        }
    });
    return trap.ok() ? texto : QString();
}

QString clsMiniGesObj::strObjetoTabla(const QString& p_strObjeto) {
    vb::Trap trap(QStringLiteral("Tabla del objeto"));
    QString t;
    // A failed lookup leaves t empty, so an unknown object and one added without a table give the
    // same result.
    trap.step([&] { t = colObjetos_->Sub(p_strObjeto)->Text(QStringLiteral("OBJ_TABLA")); });
    return t;
}

vb::CollectionRef clsMiniGesObj::colPropiedades(const QString& p_strObjeto) {
    vb::Trap trap(QStringLiteral("Obtener colPropiedades"));
    // Builds a new list of names, so changing it does not touch the definitions. A failure part
    // way gives an empty list rather than a partial one, and the result is not null, which
    // booValidarDatosObligatorios relies on when it loops.
    auto nombres = vb::Collection::create();
    trap.step([&] {
        for (const auto& e : colObjetos_->Sub(p_strObjeto)->Sub(QStringLiteral("OBJ_PROPIEDADES"))->entries())
            nombres->Add(e.value.asCollection()->Item(QStringLiteral("PR_NOMBRE")));
    });
    return trap.ok() ? nombres : vb::Collection::create();
}

// Defines one text reader per use, each looking up a single key of the property's definition and
// giving an empty text on failure. It is a macro because QStringLiteral needs a literal, which a
// function parameter could not supply.
#define TDQ_LECTOR_PROPIEDAD(nombre, titulo, clave)                                                  \
    QString clsMiniGesObj::nombre(const QString& p_strObjeto, const QString& p_strPropiedad) {      \
        vb::Trap trap(QStringLiteral(titulo));                                                         \
        QString t;                                                                                     \
        trap.step([&] { t = propiedad(p_strObjeto, p_strPropiedad)->Text(QStringLiteral(clave)); }); \
        return trap.ok() ? t : QString();                                                              \
    }
TDQ_LECTOR_PROPIEDAD(strPropiedadDescripcion, "Descripción de Propiedad", "PR_DESCRIPCION")
TDQ_LECTOR_PROPIEDAD(strPropiedadValorDefecto, "Valor por defecto de Propiedad", "PR_VDEF")
TDQ_LECTOR_PROPIEDAD(strPropiedadCampoBD, "Campo BD de Propiedad", "PR_CAMPO_BD")
TDQ_LECTOR_PROPIEDAD(strPropiedadSeparadorBD, "Separador BD de Propiedad", "PR_SEPARADOR_BD")
TDQ_LECTOR_PROPIEDAD(strPropiedadTipo, "Tipo de Propiedad", "PR_TIPO")
#undef TDQ_LECTOR_PROPIEDAD

bool clsMiniGesObj::booPropiedadObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad) {
    vb::Trap trap(QStringLiteral("Obligatoriedad de la propiedad"));
    bool b = false;
    // A failed lookup counts as not mandatory.
    trap.step([&] { b = propiedad(p_strObjeto, p_strPropiedad)->Item(QStringLiteral("PR_OBLIGATORIO")).toBool(); });
    return trap.ok() && b;
}

vb::CollectionRef clsMiniGesObj::colValoresPosibles(const QString& p_strObjeto, const QString& p_strPropiedad) {
    vb::Trap trap(QStringLiteral("Valores posibles de Propiedad"));
    vb::CollectionRef lista;
    // On failure the reference stays null. On success booAgregarValorPosible adds straight to the
    // returned collection, so this must remain the stored list and not a copy.
    trap.step([&] { lista = propiedad(p_strObjeto, p_strPropiedad)->Sub(QStringLiteral("PR_VALORES_POSIBLES")); });
    return lista;
}

bool clsMiniGesObj::booAgregarValorPosible(const QString& p_strObjeto, const QString& p_strPropiedad,
                                           const QString& p_strCodigo, const QString& p_strDescripcion) {
    vb::Trap trap(QString(), platform::appTitle());
    vb::CollectionRef lista = colValoresPosibles(p_strObjeto, p_strPropiedad);
    trap.step(
        [&] {
            // The lookup has its own trap and reports failure only as a null list; raising here
            // makes this method return false as well.
            if (!lista) throw vb::Error(91);
            auto valor = vb::Collection::create();
            valor->Add(p_strCodigo, QStringLiteral("CODIGO"));
            valor->Add(p_strDescripcion, QStringLiteral("DESCRIPCION"));
            // The code is also the key, so the same code cannot be added twice to one property.
            lista->Add(valor, p_strCodigo);
        },
        [&](const vb::Error& e) {
            // Builds the message for a failed step: code A with description Alta gives "Agregar
            // Valor  (A,Alta).", followed on the next line by the error's description.
            return QStringLiteral("Agregar Valor  (") + p_strCodigo + u',' + p_strDescripcion + QStringLiteral(").") +
                   QStringLiteral("\r\n") + e.description();
        });
    return trap.ok();
}

bool clsMiniGesObj::booValidarDatosObligatorios(const QString& p_strObjeto, const vb::Collection& p_colValores,
                                                vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("Validar Datos Obligatorios"));
    // Old errors are removed first, because the result is judged by the count at the end.
    p_colErrores.Clear();
    vb::CollectionRef nombres = colPropiedades(p_strObjeto);
    for (const auto& e : nombres->entries()) {
        const QString nombre = e.value.toStr();
        if (!booPropiedadObligatorio(p_strObjeto, nombre)) continue;
        // Starts as true, so a mandatory property that is missing from the values, or cannot be
        // converted, is listed as missing data.
        bool vacio = true;
        const QString tipo = strPropiedadTipo(p_strObjeto, nombre);
        trap.step([&] {
            const vb::Variant& v = p_colValores.Item(nombre);
            if (tipo == strTipoString())
                vacio = v.toStr().trimmed().isEmpty();
            else if (tipo == strTipoCurrency() || tipo == strTipoLong())
                vacio = v.toCurrency().isZero();
            else
                vacio = false;
        });
        if (vacio)
            AgregarError(nombre, strPropiedadDescripcion(p_strObjeto, nombre), QStringLiteral("Falta dato obligatorio."),
                         p_colErrores);
    }
    // An empty error list is not enough: a step that failed also makes the result false.
    return p_colErrores.Count() == 0 && trap.ok();
}

void clsMiniGesObj::AgregarError(const QString& p_strCampo, const QString& p_strDescripcionCampo,
                                 const QString& p_strError, vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("Agregar Error"));
    trap.step([&] {
        auto r = vb::Collection::create();
        r->Add(p_strCampo, QStringLiteral("CAMPO"));
        r->Add(p_strDescripcionCampo, QStringLiteral("DESCRIPCION"));
        r->Add(p_strError, QStringLiteral("ERROR"));
        // Added without a key, so one field can have several errors in the list.
        p_colErrores.Add(r);
    });
}

void clsMiniGesObj::MostrarError(const QString& p_strTitulo, const vb::Collection& p_colError) {
    // Reads a record in the form AgregarError builds. A key that is absent counts as empty text,
    // so a record without DESCRIPCION shows just the error line.
    auto item = [&](const QString& clave) {
        return p_colError.Contains(clave) ? p_colError.Item(clave).toStr() : QString();
    };
    QString texto = QStringLiteral("Error: ") + item(QStringLiteral("ERROR"));
    const QString descripcion = item(QStringLiteral("DESCRIPCION"));
    // The field goes above the error: "Campo: Fecha" and then "Error: Falta dato obligatorio."
    if (!descripcion.isEmpty()) texto = QStringLiteral("Campo: ") + descripcion + QStringLiteral("\r\n") + texto;
    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, p_strTitulo);
}

}  // namespace printengine
