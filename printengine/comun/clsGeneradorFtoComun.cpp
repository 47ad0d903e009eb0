/*
 * Wraps the page-and-box lines in the complete envelope of the common transmission format. The
 * constructor turns the two field tables into a store of sections, each holding its fields in the
 * order they are written. booComponerDocumento walks that store, takes each field's value from the
 * header values, a constant or the clock, and then sets the indented lines between the headers and
 * the closing tags. The header values must be set before anything that needs them, which includes
 * the model. The same object converts box numbers, with a table loaded for that model on first
 * use.
 */
#include "clsGeneradorFtoComun.h"

#include <QBuffer>
#include <QFile>

#include "ZNG_STR.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "platform/IniFile.h"
#include "printfile/Internos.h"
#include "vb/Error.h"

namespace printengine {

using internos::caja;

namespace {
// The kind decides how booGenerarCampo reads a field's definition: as an OBJECT:PROPERTY reference
// into the header values, as the text itself, or as the name of a computed value.
constexpr qint32 OBJETO_PROPIEDAD = 1, CONSTANTE = 2, CODIFICADO = 3;

// A null valor is filled with the administration's letter when the format is defined. The
// description is kept in the store but not written to the document.
struct DefCampo {
    const char16_t* nombre;
    const char16_t* descripcion;
    qint32 tipo;
    const char16_t* valor;
};

const DefCampo kEnvio[] = {
    {u"ADMON", u"Admistración", CONSTANTE, nullptr},  // the administration's letter: a setting
    {u"EJERCICIO", u"Ejercicio de la declaración", OBJETO_PROPIEDAD, u"CABECERA:EJERCICIO"},
    {u"MODELO", u"Modelo de la declaración", OBJETO_PROPIEDAD, u"CABECERA:MODELO"},
    {u"PERIODO", u"Periodo de la declaración", CONSTANTE, u"0"},
    {u"FCREAC", u"Fecha de generación del archivo", CODIFICADO, u"CV_FECHA"},
    {u"HCREAC", u"Hora de generación del archivo", CODIFICADO, u"CV_HORA"},
    {u"VERSION_PROGRAMA", u"Versión del programa", CONSTANTE, u"V0100"},
    {u"VERSION_IMPRESO", u"Versión del impreso", CONSTANTE, u"V0100"},
    {u"CONTROL", u"Código de control", CONSTANTE, u"NO_HASH"},
};

// Field name and the header value it takes. Every reference here must exist in the collection
// given, under the object CABECERA or XML: one missing property stops the whole document, while an
// empty one gives an empty element.
const char16_t* const kDeclaracion[][2] = {
    {u"NIFD", u"CABECERA:NIF_ENT"}, {u"NOMD", u"CABECERA:NOMBRE_ENT"}, {u"NIFR", u"CABECERA:NIF_CON"},
    {u"NOMR", u"CABECERA:NOMBRE_CON"}, {u"TELEFONOR", u"CABECERA:TELEFONO_CON"}, {u"EMAIL", u"CABECERA:EMAIL"},
    {u"FECHADESDE", u"CABECERA:FECHA_INI"}, {u"FECHAHASTA", u"CABECERA:FECHA_FIN"},
    {u"IDIOMAD", u"CABECERA:IDIOMA"}, {u"SUSTITUTIVA", u"CABECERA:DEC_COMP"},
    {u"MARCAPOSITIVA", u"CABECERA:RES_POS"}, {u"MARCADEVOLVER", u"CABECERA:RES_DEV"},
    {u"MARCANEGATIVA", u"CABECERA:RES_NEG"}, {u"MARCARENUNCIA", u"CABECERA:RENUNCIA_DEV"},
    {u"IMPORTEPOSITIVA", u"CABECERA:IMPORTE_RES_POS"}, {u"IMPORTEDEVOLVER", u"CABECERA:IMPORTE_RES_DEV"},
    {u"RESULTADO", u"XML:RDO"}, {u"IMPORTETOTAL", u"XML:IMPORTETOTAL"}, {u"FORMA_PAGO", u"XML:FP"},
    {u"CODENTIDAD", u"CABECERA:BANCO"}, {u"SUCURSAL", u"CABECERA:SUCURSAL"}, {u"DC", u"CABECERA:DIG_CONT"},
    {u"CUENTA", u"CABECERA:NUM_CTA"}, {u"NOMRL1", u"CABECERA:NOMBRE_REP_1"}, {u"NIFRL1", u"CABECERA:NIF_REP_1"},
    {u"FECHARL1", u"CABECERA:FECHA_REP_1"}, {u"NOTARIARL1", u"CABECERA:NOTARIA_REP_1"},
    {u"NOMRL2", u"CABECERA:NOMBRE_REP_2"}, {u"NIFRL2", u"CABECERA:NIF_REP_2"},
    {u"FECHARL2", u"CABECERA:FECHA_REP_2"}, {u"NOTARIARL2", u"CABECERA:NOTARIA_REP_2"},
    {u"NOMRL3", u"CABECERA:NOMBRE_REP_3"}, {u"NIFRL3", u"CABECERA:NIF_REP_3"},
    {u"FECHARL3", u"CABECERA:FECHA_REP_3"}, {u"NOTARIARL3", u"CABECERA:NOTARIA_REP_3"},
};

// The one-letter code of the receiving administration: [ZNV] Administracion
// of the program INI, "B" by default.
QString strAdministracion() {
    const QString programa = platform::Folders::program();
    const QString ini = programa + QStringLiteral("/TDQ73_2011.INI");
    QString v;
    platform::IniFile::getString(QStringLiteral("ZNV"), QStringLiteral("Administracion"), QStringLiteral("B"), v,
                                 255, ini);
    return v.trimmed();
}
}  // namespace

clsGeneradorFtoComun::clsGeneradorFtoComun() { booDefinirFormato(); }

bool clsGeneradorFtoComun::booDefinirFormato() {
    bool ok = true;
    try {
        ok = booAgregarSeccion(QStringLiteral("E_CABECERA"), QStringLiteral("Registro de cabecera del envío"));
        // Read once for each object, so a change of the setting takes effect with the next object
        // made.
        const QString admon = strAdministracion();
        for (const DefCampo& c : kEnvio) {
            if (!ok) break;
            ok = booAgregarCampo(QStringLiteral("E_CABECERA"), QString::fromUtf16(c.nombre),
                                 QString::fromUtf16(c.descripcion), c.tipo,
                                 c.valor ? QString::fromUtf16(c.valor) : admon);
        }
        if (ok)
            ok = booAgregarSeccion(QStringLiteral("D_CABECERA"),
                                   QStringLiteral("Registro de cabecera de la declaración"));
        for (const auto& c : kDeclaracion) {
            if (!ok) break;
            ok = booAgregarCampo(QStringLiteral("D_CABECERA"), QString::fromUtf16(c[0]), QString(), OBJETO_PROPIEDAD,
                                 QString::fromUtf16(c[1]));
        }
        // These four have no header value behind them: as empty constants they come out as empty
        // elements and cannot fail for a missing property.
        for (const char16_t* n : {u"NOMRL4", u"NIFRL4", u"FECHARL4", u"NOTARIARL4"}) {
            if (!ok) break;
            ok = booAgregarCampo(QStringLiteral("D_CABECERA"), QString::fromUtf16(n), QString(), CONSTANTE, QString());
        }
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("booDefinirFormato"));
        ok = false;
    }
    return ok;
}

// A section is itself a keyed collection: its name, its description and a list of fields that
// starts empty and is filled by booAgregarCampo. The trimmed upper-case name is also the key, so a
// look-up must normalize the name in the same way, as objSeccion does.
bool clsGeneradorFtoComun::booAgregarSeccion(const QString& p_strNombre, const QString& p_strDescripcion) {
    try {
        const QString nombre = p_strNombre.trimmed().toUpper();
        auto s = vb::Collection::create();
        s->Add(nombre, QStringLiteral("SEC_NOMBRE"));
        s->Add(p_strDescripcion.trimmed(), QStringLiteral("SEC_DESCRIPCION"));
        s->Add(vb::Collection::create(), QStringLiteral("SEC_CAMPOS"));
        colSecciones_->Add(s, nombre);
        return true;
    } catch (const vb::Error& e) {
        caja(e.description(), QString());
        return false;
    }
}

// Needs the section to exist already. The field goes into the list inside the stored section,
// because objSeccion hands out the shared collection and not a copy. The definition is stored as
// given; a reference is trimmed and upper-cased only when it is read.
bool clsGeneradorFtoComun::booAgregarCampo(const QString& p_strSeccion, const QString& p_strNombre,
                                           const QString& p_strDescripcion, qint32 p_lngTipoValor,
                                           const QString& p_strDefValor) {
    try {
        auto seccion = objSeccion(p_strSeccion);
        if (!seccion || !seccion->Contains(QStringLiteral("SEC_CAMPOS"))) return false;
        const QString nombre = p_strNombre.trimmed().toUpper();
        auto c = vb::Collection::create();
        c->Add(nombre, QStringLiteral("CAM_NOMBRE"));
        c->Add(p_strDescripcion.trimmed(), QStringLiteral("CAM_DESCRIPCION"));
        c->Add(p_lngTipoValor, QStringLiteral("CAM_TIPO_VALOR"));
        c->Add(p_strDefValor, QStringLiteral("CAM_DEF_VALOR"));
        seccion->Sub(QStringLiteral("SEC_CAMPOS"))->Add(c, nombre);
        return true;
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("booAgregarCampo"));
        return false;
    }
}

// Answers null for an unknown name after telling the user, so callers must test the result but
// need no message of their own.
vb::CollectionRef clsGeneradorFtoComun::objSeccion(const QString& p_strNombre) {
    const QString nombre = p_strNombre.trimmed().toUpper();
    if (colSecciones_->Contains(nombre)) return colSecciones_->Sub(nombre);
    caja(QStringLiteral("No se pudo recuperar la sección '") + nombre + QStringLiteral("'."));
    return nullptr;
}

// Three blanks a level: level 1 gives 3 and level 3 gives 9. A negative level counts as 0.
QString clsGeneradorFtoComun::strEspacios(qint32 nivel) { return QString(3 * qMax(0, nivel), u' '); }

// Does not look the name up, so E_PRIVADO and D_PRIVADO need no definition in the store. The
// result is True in every case and only lets the call join the chain in booComponerDocumento.
bool clsGeneradorFtoComun::booGenerarSeccionVacia(const QString& p_strNombre, QStringList& lineas, qint32 nivel) {
    const QString nombre = p_strNombre.trimmed().toUpper();
    lineas << QString() << strEspacios(nivel) + u'<' + nombre + u'>' << strEspacios(nivel) + QStringLiteral("</") + nombre + u'>';
    return true;
}

bool clsGeneradorFtoComun::booGenerarSeccion(const QString& p_strNombre, QStringList& lineas, qint32 nivel) {
    auto seccion = objSeccion(p_strNombre);
    if (!seccion) return false;
    const QString nombre = seccion->Text(QStringLiteral("SEC_NOMBRE"));
    lineas << QString() << strEspacios(nivel) + u'<' + nombre + u'>';
    bool ok = true;
    for (const auto& e : seccion->Sub(QStringLiteral("SEC_CAMPOS"))->entries()) {
        if (!booGenerarCampo(*e.value.asCollection(), lineas, nivel)) {
            ok = false;
            break;
        }
    }
    // Closed even after a failed field; booComponerDocumento drops all the lines when the answer
    // is False.
    lineas << strEspacios(nivel) + QStringLiteral("</") + nombre + u'>';
    return ok;
}

// Gets the raw value by the field's kind, escapes it and writes one line a level deeper than the
// section. A kind outside the three leaves the value empty.
bool clsGeneradorFtoComun::booGenerarCampo(const vb::Collection& campo, QStringList& lineas, qint32 nivel) {
    const qint32 tipo = campo.Item(QStringLiteral("CAM_TIPO_VALOR")).toLong();
    const QString def = campo.Text(QStringLiteral("CAM_DEF_VALOR"));
    const QString nombre = campo.Text(QStringLiteral("CAM_NOMBRE"));
    QString valor;
    bool ok = true;
    if (tipo == OBJETO_PROPIEDAD) ok = booObtenerValorObjetoPropiedad(def, valor);
    else if (tipo == CONSTANTE) valor = def;
    else if (tipo == CODIFICADO) ok = booValorCodificado(def, valor);
    if (!ok) return false;
    try {
        valor = ::ZNG_STR::strEscaparXML(valor);
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("booGenerarCampo"));
        return false;
    }
    const QString sangria = strEspacios(nivel + 1);
    // PERIODO with the constant 0 gets an opening and a closing tag, while NOMRL4, being empty,
    // gets the short self-closing form.
    if (valor.isEmpty()) lineas << sangria + u'<' + nombre + QStringLiteral("/>");
    else lineas << sangria + u'<' + nombre + u'>' + valor + QStringLiteral("</") + nombre + u'>';
    return true;
}

// Both values come from momento_, so booComponerDocumento must set it before the sections are
// generated. The widths are fixed, with leading zeros: three seconds past 9:07 is 090703.
bool clsGeneradorFtoComun::booValorCodificado(const QString& codigo, QString& valor) const {
    valor.clear();
    if (codigo == QStringLiteral("CV_FECHA")) {
        valor = momento_.date().toString(QStringLiteral("yyyyMMdd"));
        return true;
    }
    if (codigo == QStringLiteral("CV_HORA")) {
        valor = momento_.time().toString(QStringLiteral("HHmmss"));
        return true;
    }
    ui::msgBox(QStringLiteral("Número de valor codificado desconocido: '") + codigo + QStringLiteral("'."),
               ui::Icon::None);
    return false;
}

bool clsGeneradorFtoComun::booSepararObjetoPropiedad(const QString& referencia, QString& objeto,
                                                     QString& propiedad) {
    const QString r = referencia.trimmed().toUpper();
    const qsizetype p = r.indexOf(u':');
    // The colon must have text on both sides. CABECERA:NIF_ENT has it at position 8, giving
    // CABECERA and NIF_ENT; only the first colon splits, so a later one would stay in the
    // property.
    if (p <= 0 || p == r.size() - 1) {
        caja(QStringLiteral("Objeto/Propiedad mal definido: '") + r + QStringLiteral("'."));
        return false;
    }
    objeto = r.left(p).trimmed();
    propiedad = r.mid(p + 1).trimmed();
    return true;
}

bool clsGeneradorFtoComun::booObtenerValorObjetoPropiedad(const QString& referencia, QString& valor) {
    // Emptied first, so a failed look-up leaves no old value behind. An empty reference is a
    // success with an empty value.
    valor.clear();
    if (referencia.isEmpty()) return true;
    QString objeto, propiedad;
    if (!booSepararObjetoPropiedad(referencia, objeto, propiedad)) return false;
    if (!colValores_ || !colValores_->Contains(objeto)) {
        caja(QStringLiteral("No se encuentra el objeto '") + objeto +
             QStringLiteral("' en la colección Objeto/Propiedad."));
        return false;
    }
    auto propiedades = colValores_->Item(objeto).asCollection();
    if (!propiedades || !propiedades->Contains(propiedad)) {
        caja(QStringLiteral("No se encuentra la propiedad '") + propiedad + QStringLiteral("' del objeto '") + objeto +
             QStringLiteral("' en la colección Objeto/Propiedad."));
        return false;
    }
    valor = propiedades->Item(propiedad).toStr();
    return true;
}

// Looks the model up on each call, so it follows the header values set at that moment. A failure
// has been told already and comes back as an empty text, which a caller cannot tell from an empty
// model.
QString clsGeneradorFtoComun::strModelo() {
    try {
        // Read as any header value: a missing object or property is told.
        QString modelo;
        return booObtenerValorObjetoPropiedad(QStringLiteral("CABECERA:MODELO"), modelo) ? modelo : QString();
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("strModelo"));
        return QString();
    }
}

void clsGeneradorFtoComun::asegurarConversor() {
    // Put off until the first conversion because the table depends on the model, and the
    // constructor has no header values to read it from.
    if (!conversor_.booAgregada) conversor_.AgregarConversiones(strModelo());
}

void clsGeneradorFtoComun::ConversionValdria_Comun(qint32 p_lngNumParValdria, qint32 p_lngNumSecValdria,
                                                   qint32& p_lngNumParComun, qint32& p_lngNumSecComun,
                                                   QString& p_strTipoComun, QString& p_strValorErrorConversion) {
    asegurarConversor();
    conversor_.ConversionValdria_Comun(p_lngNumParValdria, p_lngNumSecValdria, p_lngNumParComun, p_lngNumSecComun,
                                       p_strTipoComun, p_strValorErrorConversion);
}

void clsGeneradorFtoComun::ConversionComun_Valdria(qint32 p_lngNumParComun, qint32 p_lngNumSecComun,
                                                   qint32& p_lngNumParValdria, qint32& p_lngNumSecValdria,
                                                   QString& p_strTipoValdria) {
    asegurarConversor();
    // The converter requires this output, but it is not handed on: callers are not told here
    // whether a record was found.
    bool generable = true;
    conversor_.ConversionComun_Valdria(p_lngNumParComun, p_lngNumSecComun, p_lngNumParValdria, p_lngNumSecValdria,
                                       p_strTipoValdria, generable);
}

bool clsGeneradorFtoComun::booGenerarFichero(const QString& p_strFicheroDatos) {
    QFile datos(platform::nativePath(p_strFicheroDatos));
    if (p_strFicheroDatos.trimmed().isEmpty() || !datos.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), QStringLiteral("booIncorporarFichero"));
        return false;
    }
    QByteArray contenido = datos.readAll();
    // Closed before the replacement below, which writes to the same path.
    datos.close();
    if (!booComponerDocumento(contenido, p_strFicheroDatos)) return false;
    // The document replaces the page-and-box file whole, or the file stays as it was.
    QString fallo;
    if (!platform::SaveFile::booEscribir(datos.fileName(), contenido, &fallo, p_strFicheroDatos)) {
        caja(fallo + QStringLiteral("\r\n\r\n") + p_strFicheroDatos, QStringLiteral("Escribir Registro"));
        return false;
    }
    return true;
}

// On entry p_Contenido holds the page-and-box lines, on success the whole document; every False
// leaves it as it came. The name is used only in a message.
bool clsGeneradorFtoComun::booComponerDocumento(QByteArray& p_Contenido, const QString& p_strNombre) {
    // Date and time come from one reading of the clock, so that they agree.
    momento_ = ahora_.isValid() ? ahora_ : QDateTime::currentDateTime();
    QStringList lineas{QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"), QStringLiteral("<ENVIO>")};
    bool ok = booGenerarSeccion(QStringLiteral("E_CABECERA"), lineas, 1);
    if (ok) ok = booGenerarSeccionVacia(QStringLiteral("E_PRIVADO"), lineas, 1);
    if (ok) lineas << QString() << strEspacios(2) + QStringLiteral("<DECLAR NAME='1'>");
    if (ok) ok = booGenerarSeccion(QStringLiteral("D_CABECERA"), lineas, 3);
    if (ok) ok = booGenerarSeccionVacia(QStringLiteral("D_PRIVADO"), lineas, 3);
    if (ok) lineas << QString() << strEspacios(3) + QStringLiteral("<D_DATOS>");
    if (!ok) return false;

    QByteArray bytes;
    for (const QString& l : lineas) bytes += internos::lineaLatin1XML(l);
    // The page-and-box lines, 12 spaces before each.
    QBuffer datos(&p_Contenido);
    datos.open(QIODevice::ReadOnly);
    QByteArray linea;
    bool larga = false;
    bool noXML = false;
    while (internos::leerLinea(datos, linea, &larga)) {
        while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
        // The loop is left with linea still holding the offending line, from which the message
        // after the loop takes its reason.
        if (::ZNG_STR::lngPosicionNoXML(platform::fromCp1252(linea)) != 0) {
            noXML = true;
            break;
        }
        // Twelve blanks are level 4 of strEspacios, one deeper than D_DATOS. The old line ending
        // was removed above, so each line ends in CR LF whatever it had before.
        bytes += QByteArray(12, ' ') + linea + "\r\n";
    }
    datos.close();
    if (noXML) {
        caja(::ZNG_STR::strMotivoNoXML(platform::fromCp1252(linea)), QStringLiteral("booIncorporarFichero"));
        return false;
    }
    if (larga) {
        caja(QStringLiteral("Línea demasiado larga en '") + p_strNombre + QStringLiteral("'."),
             QStringLiteral("booIncorporarFichero"));
        return false;
    }
    // The closing tags come in the reverse order of the opening ones and at the same levels: 9
    // blanks, 6 and none.
    lineas = {QString(), strEspacios(3) + QStringLiteral("</D_DATOS>"), QString(),
              strEspacios(2) + QStringLiteral("</DECLAR>"), QString(), QStringLiteral("</ENVIO>")};
    for (const QString& l : lineas) bytes += internos::lineaLatin1XML(l);
    p_Contenido = std::move(bytes);
    return true;
}

}  // namespace printengine
