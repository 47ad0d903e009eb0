/*
 * Describes one field of a fixed-position text record and converts values to and from its file
 * form. booAsignarPropiedades loads the definition, and ResolverTipo derives from it the format,
 * marks, keys, default and writing plan; booAgregar_LngIni_Campos gives the field its position,
 * which extraction, assignment and checking need. Values are written along two paths that must
 * give the same text: a quick one that writes straight into a buffer and gives up on anything
 * unusual, and strFormatearValorFichero, which also reports. Reading cuts the field's text out of
 * the record and files it in collections, and booVerificarRegistro collects the faults.
 */
#include "ClsCampo.h"

#include "Comun.h"
#include "ModFunction.h"
#include "clsInformeErrores.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace records {

namespace {

// Only the ASCII digits count. QChar::isDigit would also accept the digits of other scripts, which
// noCifras refuses, and the two tests have to agree.
bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// strTipoFormateo indexes this table with the number of the Formateo value, so the names must
// stand in the order of that enum.
const QString kFormatos[] = {
    QStringLiteral("FTO_TXT"),  QStringLiteral("FTO_NUM"),    QStringLiteral("FTO_NUM+-"),
    QStringLiteral("FTO_NUMN"), QStringLiteral("FTO_DEC3"),   QStringLiteral("FTO_DEC3+"),
    QStringLiteral("FTO_CENT"), QStringLiteral("FTO_CENT+-"), QStringLiteral("FTO_CENT3"),
    QStringLiteral("FTO_CENT3+-"),
};

// Blanks (0x20) removed at both ends, as Recortar, on a view.
Q_ALWAYS_INLINE QStringView recortada(QStringView s) {
    // A text of blanks only ends with a equal to b and gives an empty view. The view points into
    // the text of s and must not outlive it.
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ') ++a;
    while (b > a && s[b - 1] == u' ') --b;
    return s.sliced(a, b - a);
}

// The lanes of four characters (16 bits each) that hold no digit are non-zero:
// a digit is 0x0030 with a low nibble that stays below 0x10 when 6 is added.
// No lane carries into another.
Q_ALWAYS_INLINE quint64 noCifras(quint64 x) {
    // For '7' (0x0037) the high part cancels to 0 and 7 + 6 = 0xD does not reach 0x10, so the lane
    // is 0. For ':' (0x003A) the nibble gives 0xA + 6 = 0x10, and for 'A' (0x0041) the high part
    // leaves 0x70, so both lanes are non-zero.
    constexpr quint64 alto = 0xFFF0FFF0FFF0FFF0ull, cero = 0x0030003000300030ull;
    return ((x & alto) ^ cero) | (((x & ~alto) + 0x0006000600060006ull) & 0x0010001000100010ull);
}

// Where the digits of v from i on end (n at most), four characters at a step;
// the last step of a text of at least four characters looks at its last four.
Q_ALWAYS_INLINE qsizetype finCifras(const char16_t* v, qsizetype i, qsizetype n) {
    // i must not be greater than n. The result is the index of the first character that is no
    // digit, or n when digits reach the end.
    quint64 x;
    for (; i + 4 <= n; i += 4) {
        std::memcpy(&x, v + i, sizeof x);
        // The lowest lane that is set is the first offending character, which needs the
        // little-endian order in which the first character lands in the low bits. In "12a4" the
        // lane of 'a' holds 0x50, its lowest bit is number 36, and 36 / 16 = 2.
        if (const quint64 m = noCifras(x)) return i + qCountTrailingZeroBits(m) / 16;
    }
    if (i == n) return n;
    if (n >= 4) {
        // Reads the last four characters again instead of stepping through the rest one by one.
        // With n = 6 and i = 4 it loads 2 to 5, and the shift by 32 bits masks out the two already
        // seen. Between one and three lanes are masked here, so the shift stays below 64.
        std::memcpy(&x, v + n - 4, sizeof x);
        const quint64 m = noCifras(x) & (~0ull << ((i - (n - 4)) * 16));  // the lanes from i on
        return m ? n - 4 + qCountTrailingZeroBits(m) / 16 : n;
    }
    while (i < n && esDigito(v[i])) ++i;
    return i;
}

// An empty text counts as all digits. The numeric formats rely on this: an empty value without
// sign is accepted and becomes a field full of zeros.
Q_ALWAYS_INLINE bool todoDigitos(QStringView s) { return finCifras(s.utf16(), 0, s.size()) == s.size(); }

// Whether a text holds a character below 0x20 (among them tab, CR and LF),
// four characters to a step.
Q_ALWAYS_INLINE bool tieneControl(QStringView s) {
    const char16_t* p = s.utf16();
    qsizetype n = s.size(), i = 0;
    // A lane below 0x20 borrows into its top bit; lanes from 0x8000 up are
    // no control characters and are let through by ~x.
    auto control = [](quint64 x) { return (x - 0x0020002000200020ull) & ~x & 0x8000800080008000ull; };
    for (; i + 8 <= n; i += 8) {
        quint64 x, y;
        std::memcpy(&x, p + i, sizeof x), std::memcpy(&y, p + i + 4, sizeof y);
        // A borrow can spill into the next lane and flag a blank there, but it only starts at a
        // real control character, so the yes or no for the whole step is still right.
        if (control(x) | control(y)) return true;
    }
    for (; i + 4 <= n; i += 4) {
        quint64 x;
        std::memcpy(&x, p + i, sizeof x);
        if (control(x)) return true;
    }
    for (; i < n; ++i)
        if (p[i] < 0x20) return true;
    return false;
}

// Counts the definitions resolved by all fields together. A holder of something derived from field
// definitions can compare the number with the one it noted before and see that some definition has
// been resolved since.
std::atomic<quint64> gVersionDefiniciones{0};

}  // namespace

// ---------------------------------------------------------------------------
// Definition

QString ClsCampo::strRecuperarPropiedad(const vb::Collection& p_Datos, const QString& p_strColumna,
                                        const QString& p_strFormato, const QString& p_strTablaBD) const {
    QString clave = RecortarMayus(p_strColumna);
    // A column that is not there is reported in a box and read as an empty text; no error is
    // raised for it here. The caller's property then ends up empty, 0 or false.
    if (!p_Datos.Contains(clave)) {
        Caja(QStringLiteral("No se pudo recuperar la propiedad '") + p_strColumna + QStringLiteral("' del formato '") +
             p_strFormato + QStringLiteral("' de la tabla '") + p_strTablaBD + QStringLiteral("'."));
        return QString();
    }
    return strTexto(p_Datos.Item(clave));
}

// Reads the definition column by column and then derives everything else from it. The column names
// are matched through RecortarMayus, and so are most of the values, which is why the comparisons
// elsewhere can use plain upper-case codes. The description keeps its text as it stands.
bool ClsCampo::booAsignarPropiedades(const vb::Collection& p_Datos, const QString& p_strFormato,
                                     const QString& p_strTablaBD) {
    vb::Trap t = Trampa(QStringLiteral("Asignar Propiedades"));
    auto leer = [&](const char* columna) {
        return strRecuperarPropiedad(p_Datos, QString::fromLatin1(columna), p_strFormato, p_strTablaBD);
    };
    t.step([&] { strNombreCampo_ = RecortarMayus(leer("NOMBRE")); });
    t.step([&] { strTipoCampo_ = RecortarMayus(leer("TIPO_DATO")); });
    t.step([&] { strCampoCiego_ = RecortarMayus(leer("VAL_DEF")); });
    t.step([&] { strCampoDescripcion_ = leer("DESCRIPCION"); });
    t.step([&] {
        strObjeto_ = RecortarMayus(leer("OBJETO"));
        // The hash must be renewed together with the name: booCargar_Maestro looks objects up with
        // this pair and does not work the hash out again. The same holds for the property below.
        hashObjeto_ = vb::Collection::KeyHash(strObjeto_);
    });
    t.step([&] {
        strPropiedad_ = RecortarMayus(leer("PROPIEDAD"));
        hashPropiedad_ = vb::Collection::KeyHash(strPropiedad_);
    });
    t.step([&] { strTipoVisor_ = RecortarMayus(leer("TIPO_VISOR")); });
    t.step([&] {
        // Set to 0 first, so that a column without a number leaves 0, which the rest of the class
        // takes as "this field has no counter".
        lngContador_ = 0;
        QString s = leer("CONTADOR");
        if (booEsNumeroRegional(s)) lngContador_ = lngRedondear(dblVal(s));
    });
    t.step([&] {
        // As with the counter, a column that holds no number leaves a length of 0 and not the
        // length of an earlier definition.
        intLongCampo_ = 0;
        QString s = leer("LONGITUD");
        if (booEsNumeroRegional(s)) intLongCampo_ = intRedondear(dblVal(s));
    });
    t.step([&] {
        booDefineTipo_ = false;
        // Only "S" turns the flag on, with blanks around it or in lower case too; anything else is
        // a no. The line before clears the flag in case the reading raises an error.
        booDefineTipo_ = RecortarMayus(leer("DEFINE_REG")) == u"S";
    });
    t.step([&] {
        booObligatorio_ = false;
        booObligatorio_ = RecortarMayus(leer("OBLIGATORIO")) == u"S";
    });
    // Has to come after all the columns, since it works from the type, length, counter and default
    // text just read.
    ResolverTipo();
    return t.ok();
}

// Rebuilds all that is derived from the definition. Whatever changes the type, length, counter or
// default text has to lead here, or the quick writer goes on with the old plan, keys and default.
void ClsCampo::ResolverTipo() {
    struct Tipo {
        const char16_t* codigo;
        Formateo formateo;
        const char16_t* prefijo;
    };
    // Several types share one format and differ only in the mark put before the value; a type with
    // such a prefix also ends in "#". A field "INE+" of length 5 writes 123 as *\+00123#, where
    // the length counts the five digits and not the marks.
    static const Tipo tipos[] = {
        {u"TXT", Formateo::TXT, u""},           {u"NUM", Formateo::NUM, u""},
        {u"NUM+-", Formateo::NUM_SIGNO, u""},   {u"DEC3+-", Formateo::DEC3, u""},
        {u"DEC3", Formateo::DEC3_SIN_SIGNO, u""}, {u"INE+", Formateo::NUM, u"*\\+"},
        {u"NE+", Formateo::NUM, u"*@+"},        {u"NNE+", Formateo::NUM, u"*&+"},
        {u"NE+-", Formateo::NUM_SIGNO, u"*@"},  {u"NNE+-", Formateo::NUM_SIGNO, u"*&"},
        {u"CENT+-", Formateo::CENT_SIGNO, u""}, {u"CENT", Formateo::CENT, u""},
        {u"CENT3+-", Formateo::CENT3_SIGNO, u""}, {u"CENT3", Formateo::CENT3, u""},
        {u"NUMN", Formateo::NUMN, u""},
    };
    // These values stay when the type is not in the table: the field is then handled as text
    // without marks, and tipoConocido_ lets formateo() report it.
    tipoConocido_ = false;
    tipoNUM_ = strTipoCampo_ == u"NUM";
    formateo_ = Formateo::TXT;
    prefijo_.clear();
    sufijo_.clear();
    for (const Tipo& t : tipos) {
        if (strTipoCampo_ == QStringView(t.codigo)) {
            tipoConocido_ = true;
            formateo_ = t.formateo;
            prefijo_ = QString::fromUtf16(t.prefijo);
            if (!prefijo_.isEmpty()) sufijo_ = QStringLiteral("#");
            break;
        }
    }
    // Needs the format and both marks settled above, as the plan adds their sizes up.
    ResolverEscritura();
    // Only the count itself matters, so relaxed order is enough; it does not publish the field's
    // other members to another thread.
    gVersionDefiniciones.fetch_add(1, std::memory_order_relaxed);
    // The key under which counter values are filed in a master collection: counter 12 gives
    // "K_12".
    claveContador_ = QStringLiteral("K_") + QString::number(lngContador_);
    hashContador_ = vb::Collection::KeyHash(claveContador_);
    bytesClave_ = 0;
    palabrasClave_[0] = palabrasClave_[1] = 0;
    // Two overlapping words cover a key of 4 to 16 bytes without a loop. "K_123" has 10 bytes,
    // held as bytes 0 to 7 and 2 to 9; "K_5" has 6, held as 0 to 3 and 2 to 5. A key above 16
    // bytes, with more than six characters after "K_", leaves bytesClave_ at 0.
    if (const size_t n = size_t(claveContador_.size()) * sizeof(QChar); n >= 4 && n <= 16) {
        const char* p = reinterpret_cast<const char*>(claveContador_.constData());
        if (n >= 8) {
            std::memcpy(&palabrasClave_[0], p, 8), std::memcpy(&palabrasClave_[1], p + n - 8, 8);
        } else {
            quint32 x, y;
            std::memcpy(&x, p, 4), std::memcpy(&y, p + n - 4, 4);
            palabrasClave_[0] = x, palabrasClave_[1] = y;
        }
        bytesClave_ = quint8(n);
    }
    // Kept ready because valorDirecto hands out a pointer to it, so the text has to live in the
    // field itself.
    valorDefecto_ = strValorDefectoDe(formateo_);
    campoCiegoMayus_ = RecortarMayus(strCampoCiego_);
}

// Works out once how the quick writer fills the field: the class of value, the digits before and
// after the point, sign, point and marks. The numbers have to match those of the booFormatear
// routines, since either path may write the same field.
void ClsCampo::ResolverEscritura() {
    using Clase = Escritura::Clase;
    Escritura e;
    const qint32 L = intLongCampo_;
    e.total = lngLongRealCampo();
    qint64 ancho = -1;  // what the writer puts out, prefix and suffix included
    if (tipoConocido_ && L >= 0) {
        const qint64 marcas = prefijo_.size() + sufijo_.size();
        auto decimal = [&](qint16 d, bool conSigno, bool puntoImplicito) {
            e.clase = Clase::Decimal;
            e.decimales = d;
            e.conSigno = conSigno;
            e.punto = !puntoImplicito;
            // The same sum as b in booFormatearValorDecimal. It takes off the decimals, the point
            // and the sign, and gives the point back when it is not written. A total of 10 gives
            // 10 - 3 - 2 = 5 for DEC3 with sign (1 + 5 + 1 + 3 characters) and 10 - 2 - 1 + 1 = 8
            // for CENT (8 + 2).
            e.entera = e.total - d - (conSigno ? 2 : 1) + (puntoImplicito ? 1 : 0);
            ancho = marcas + (conSigno ? 1 : 0) + qint64(e.entera) + (e.punto ? 1 : 0) + d;
            // A field too short for its sign, point and decimals has no valid layout; -1 can not
            // equal a real length, so the plan is dropped below.
            if (e.entera < 0) ancho = -1;
        };
        switch (formateo_) {
        case Formateo::TXT: e.clase = Clase::Texto, e.entera = L, ancho = marcas + L; break;
        // The cases build on each other: NUMN is a signed number that also takes a leading N, and
        // a signed number is an integer with a sign. For these entera is the whole width, the sign
        // included.
        case Formateo::NUMN: e.conN = true; [[fallthrough]];
        case Formateo::NUM_SIGNO: e.conSigno = true; [[fallthrough]];
        case Formateo::NUM: e.clase = Clase::Entero, e.entera = L, ancho = marcas + L; break;
        case Formateo::DEC3: decimal(3, true, false); break;
        case Formateo::DEC3_SIN_SIGNO: decimal(3, false, false); break;
        case Formateo::CENT: decimal(2, false, true); break;
        case Formateo::CENT_SIGNO: decimal(2, true, true); break;
        case Formateo::CENT3: decimal(3, false, true); break;
        case Formateo::CENT3_SIGNO: decimal(3, true, true); break;
        }
    }
    e.marcas = !prefijo_.isEmpty() || !sufijo_.isEmpty();
    // The parts must add up to the field's full length, because the callers reserve and advance
    // exactly that many characters. Any mismatch, and a type that is not known, falls back to a
    // default plan.
    if (ancho != e.total) e = Escritura{};
    escritura_ = e;
}

quint64 ClsCampo::versionDefiniciones() noexcept { return gVersionDefiniciones.load(std::memory_order_relaxed); }

// Tells whether the record holds the field's default text, blanks at the ends and case ignored. It
// asks for row 0, so it suits fields outside a table; in a table field the position comes back as
// 0 after a box and the text compared is empty.
bool ClsCampo::booCoincideCampoCiego(const QString& p_strRegistro) const {
    const qint32 p = lngPosicionInicial(0);
    const QStringView bruto =
        p < 1 || p > p_strRegistro.size() ? QStringView() : QStringView(p_strRegistro).mid(p - 1, lngLongRealCampo());
    const QStringView t = recortada(bruto);
    // ASCII text is compared in place without building a string. Other text goes through
    // RecortarMayus, because upper-casing by subtracting 32 is right only for a to z.
    bool ascii = true;
    for (QChar c : t) ascii = ascii && c.unicode() < 0x80;
    if (!ascii) return RecortarMayus(t.toString()) == campoCiegoMayus_;
    if (t.size() != campoCiegoMayus_.size()) return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        char16_t c = t[i].unicode();
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        if (c != campoCiegoMayus_[i].unicode()) return false;
    }
    return true;
}

Formateo ClsCampo::formateo() const {
    // The box appears on every call for an unknown type. Code that must stay quiet checks
    // tipoConocido_ and reads formateo_ instead.
    if (!tipoConocido_) {
        Caja(QStringLiteral("Tipo de campo desconocido '") + strTipoCampo_ + u'\'', std::nullopt, ui::Icon::None);
        return Formateo::TXT;
    }
    return formateo_;
}

QString ClsCampo::strTipoFormateo() const { return kFormatos[int(formateo())]; }

void ClsCampo::ObtenerListaTipos(vb::Collection* p_Datos) {
    if (!p_Datos) return;
    try {
        Vaciar(*p_Datos);
        // The same codes as the table in ResolverTipo; a type added to one has to be added to the
        // other. An error on the way is swallowed and leaves the list as far as it got.
        for (const char16_t* c : {u"TXT", u"NUM", u"NUM+-", u"DEC3+-", u"DEC3", u"INE+", u"NE+", u"NNE+", u"NE+-",
                                  u"NNE+-", u"CENT+-", u"CENT", u"CENT3+-", u"CENT3", u"NUMN"})
            p_Datos->Add(QString::fromUtf16(c));
    } catch (const vb::Error&) {
    }
}

void ClsCampo::ObtenerAtributosTipoVisor(vb::Collection& p_colAtributos) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Atributos Tipo Visor"));
    QString resto = RecortarMayus(strTipoVisor_);
    qsizetype coma;
    // An item is taken when the comma after it is reached: "FILLER, OCULTO," gives "FILLER" and
    // "OCULTO". Empty items between two commas are skipped.
    while ((coma = resto.indexOf(u',')) >= 0) {
        QString item = Recortar(resto.left(coma));
        if (!item.isEmpty()) {
            // Each item is its own key, so that booImportable can ask for it by name. If the
            // collection refuses it, the report names the field, the whole list and the item.
            t.step([&] { p_colAtributos.Add(item, item); },
                   [&](const vb::Error& e) {
                       return e.description() + QStringLiteral("\r\n") + strNombreCampo_ + u'(' + strTipoVisor_ +
                              u'|' + item + u')';
                   });
        }
        resto = Recortar(resto.mid(coma + 1));
    }
}

bool ClsCampo::booImportable() const {
    vb::Trap t = Trampa(QStringLiteral("booImportable"));
    // Starts as false, so a field whose attributes could not be looked at is not offered for
    // import.
    bool importable = false;
    t.step([&] {
        vb::Collection atributos;
        ObtenerAtributosTipoVisor(atributos);
        importable = !atributos.Contains(QStringLiteral("FILLER")) && !atributos.Contains(QStringLiteral("OCULTO")) &&
                     !atributos.Contains(QStringLiteral("IMPORTACION_OCULTO"));
    });
    return importable;
}

// ---------------------------------------------------------------------------
// Positions

bool ClsCampo::booAgregar_LngIni_Campos(bool p_booTrue, qint32& p_lngInicial, qint32 p_lngLongitudFila) {
    // Places the field and moves the running position on: p_lngInicial comes in as this field's
    // start and goes out as the start of the next one. Called for the fields in record order, a
    // start of 11 and a full length of 5 leave 16.
    vb::Trap t = Trampa(QStringLiteral("lngPosicionInicial"));
    bool fallo = false;
    t.step([&] {
        booEnTabla_ = p_booTrue;
        lngPosicionBase_ = p_lngInicial;
        if (p_booTrue) {
            lngLongitudFila_ = p_lngLongitudFila;
            // The position is still stored and advanced after this box; only the result tells the
            // caller that the table has no usable row length.
            if (p_lngLongitudFila == 0) {
                Caja(QStringLiteral("La longitud de la fila no puede ser 0 en un campo de una tabla."),
                     QStringLiteral("Establecer posiciones iniciales"));
                fallo = true;
            }
        } else {
            lngLongitudFila_ = 0;
        }
        // Added in 64 bits, so that a record beyond the 32-bit range raises an overflow and does
        // not wrap to a negative position.
        qint64 siguiente = qint64(p_lngInicial) + lngLongRealCampo();
        if (siguiente > INT32_MAX) throw vb::Error(vb::errOverflow);
        p_lngInicial = qint32(siguiente);
    });
    return t.ok() && !fallo;
}

// Positions count from 1. Outside a table the row is ignored; inside one, rows count from 1 and
// lie a row length apart: base 11, row length 40 and row 3 give 11 + 2 * 40 = 91. A row out of
// range shows a box and gives 0, which callers take as "no position".
qint32 ClsCampo::lngPosicionInicial(qint32 p_lngFila) const {
    if (!booEnTabla_) return lngPosicionBase_;
    if (p_lngFila <= 0 || p_lngFila > lngFilasTabla_) {
        Caja(QStringLiteral("Debe especificar el número de la fila del campo que desea recuperar."),
             QStringLiteral("Posición Inicial"));
        return 0;
    }
    return lngPosicionBase_ + (p_lngFila - 1) * lngLongitudFila_;
}

// Gives the position just after the field, not its last character: start 11 and full length 5 give
// 16. The report methods work out the last position themselves by taking 1 off.
qint32 ClsCampo::lngPosicionFinal(qint32 p_lngFila) const {
    qint32 p = lngPosicionInicial(p_lngFila);
    if (p == 0 && booEnTabla_) return 0;
    return p + lngLongRealCampo();
}

// ---------------------------------------------------------------------------
// Extraction and assignment

QString ClsCampo::strExtraerValor(const QString& p_strRegistro, qint16 p_intFila) const {
    // The text comes out raw, with the marks and padding still on it; booVerificarRegistro depends
    // on that to check prefix and suffix. A position below 1 gives an empty text.
    qint32 p = lngPosicionInicial(p_intFila);
    if (p < 1) return QString();
    return strMedio(p_strRegistro, p, lngLongRealCampo());
}

// Replaces the field's characters in the record with the file form of the value. The record
// changes only when the value is accepted; after a refusal or an error it is as before and the
// result is false.
bool ClsCampo::BooAsignarValor(QString& p_strRegistro, const QString& p_strValor, qint16 p_intFila,
                               bool p_booMostrarMensajeError, QString& p_strMensajeError) const {
    vb::Trap t = Trampa(QStringLiteral("Asignar Valor"));
    p_strMensajeError.clear();
    bool escrito = false;
    t.step([&] {
        qint32 p = lngPosicionInicial(p_intFila);
        if (p < 1) return;
        // A record that ends before the field is filled with blanks up to it,
        // so the value lands at its own position.
        QString antes = p_strRegistro.left(p - 1);
        if (antes.size() < p - 1) antes += strRepetir(u' ', p - 1 - antes.size());
        // Index of the first character after the field, counted from 0: position 11 and length 5
        // give 15, so indexes 10 to 14 are replaced. A record that ends inside the field has
        // nothing after it.
        qint64 fin = qint64(p) - 1 + lngLongRealCampo();
        QString despues = fin < p_strRegistro.size() ? p_strRegistro.mid(fin) : QString();
        bool aceptado = false;
        QString texto = strFormatearValorFichero(p_strValor, p_booMostrarMensajeError, p_strMensajeError, aceptado);
        if (!aceptado) return;  // a refused value is never written
        p_strRegistro = antes + texto + despues;
        escrito = true;
    });
    return escrito;
}

// ---------------------------------------------------------------------------
// File form of values

QString ClsCampo::strFormatearValorFichero(const QString& p_strValor, bool p_booMostrarMensajes,
                                           QString& p_strMensaje) const {
    // Leaves out the accepted flag. A refused value can then be told only by the message, since
    // the text returned has a normal look.
    bool aceptado;
    return strFormatearValorFichero(p_strValor, p_booMostrarMensajes, p_strMensaje, aceptado);
}

// The full routine for one value: it cleans the text, formats it by type, builds the message for a
// refusal and adds the marks. p_booAceptado is the only sure sign of success, as a refused value
// usually still returns zeros or blanks of the field's width.
QString ClsCampo::strFormatearValorFichero(const QString& p_strValor, bool p_booMostrarMensajes, QString& p_strMensaje,
                                           bool& p_booAceptado) const {
    p_strMensaje.clear();
    p_booAceptado = false;
    QString valor = p_strValor;
    // Tabs and line ends are taken out before formatting. The quick writer does not do this but
    // gives such values up, so that they arrive here.
    if (valor.contains(u'\t') || valor.contains(u'\n') || valor.contains(u'\r')) {
        valor.remove(u'\t');
        valor.remove(u'\n');
        valor.remove(u'\r');
    }
    QString parte;
    bool ok = false;
    // TXT is the format named in the message if an error comes before the real one is known.
    Formateo f = Formateo::TXT;
    try {
        f = formateo();
        switch (f) {
        case Formateo::TXT: ok = booFormatearValorTexto(valor, parte); break;
        case Formateo::NUM: ok = booFormatearValorNumerico(valor, false, parte); break;
        case Formateo::NUM_SIGNO: ok = booFormatearValorNumerico(valor, true, parte); break;
        case Formateo::NUMN: ok = booFormatearValorN(valor, parte); break;
        case Formateo::DEC3: ok = booFormatearValorDecimal(valor, 3, parte, true, false); break;
        case Formateo::DEC3_SIN_SIGNO: ok = booFormatearValorDecimal(valor, 3, parte, false, false); break;
        case Formateo::CENT: ok = booFormatearValorDecimal(valor, 2, parte, false, true); break;
        case Formateo::CENT_SIGNO: ok = booFormatearValorDecimal(valor, 2, parte, true, true); break;
        case Formateo::CENT3: ok = booFormatearValorDecimal(valor, 3, parte, false, true); break;
        case Formateo::CENT3_SIGNO: ok = booFormatearValorDecimal(valor, 3, parte, true, true); break;
        }
    } catch (const vb::Error& e) {
        Caja(e.description(), QStringLiteral("Formatear Valor"));
        ok = false;
    }
    if (!ok) {
        p_strMensaje = strMensajeRechazo(f, valor);
        if (p_booMostrarMensajes) Caja(p_strMensaje, QStringLiteral("Formatear Valor Fichero"));
    }
    p_booAceptado = ok;
    // The marks go around the fallback text of a refused value too, so a generated record keeps
    // its layout.
    if (prefijo_.isEmpty() && sufijo_.isEmpty()) return parte;
    return prefijo_ + parte + sufijo_;
}

QString ClsCampo::strMensajeRechazo(Formateo f, const QString& v) const {
    const QString& n = strNombreCampo_;
    // Each tail begins with the quote that closes the value and ends with the one that opens the
    // field name.
    auto incorrecto = [&](const char16_t* cola) {
        return QStringLiteral("Valor incorrecto '") + v + QString::fromUtf16(cola) + n + u'\'';
    };
    switch (f) {
    case Formateo::TXT:
        return QStringLiteral("Intenta asignar un valor erróneo '") + v + QStringLiteral("' en un campo de texto '") +
               n + QStringLiteral("'.");
    case Formateo::NUM: return strRechazoNumericoSinSigno(v, n);
    case Formateo::NUM_SIGNO: return incorrecto(u"' para campo numérico con signo '");
    case Formateo::NUMN:
        return QStringLiteral("Valor incorreco '") + v + QStringLiteral("' para campo tipo NUMN '") + n + u'\'';
    case Formateo::DEC3: return incorrecto(u"' para campo con 3 decimales y signo '");
    case Formateo::DEC3_SIN_SIGNO:
        return QStringLiteral("Valor incorrecto  '") + v + QStringLiteral("' para campo con 3 decimales sin signo '") +
               n + u'\'';
    case Formateo::CENT: return incorrecto(u"' para campo en centieuros sin signo '");
    case Formateo::CENT_SIGNO: return incorrecto(u"' para campo en centieuros con signo '");
    case Formateo::CENT3: return incorrecto(u"' para campo en milieuros sin signo '");
    case Formateo::CENT3_SIGNO: return incorrecto(u"' para campo en milieuros con signo '");
    }
    return QString();
}

bool ClsCampo::booFormatearValorTexto(const QString& valor, QString& salida) const {
    // Blanks are set first, so that an error still leaves a text of the field's width.
    salida = strRepetir(u' ', intLongCampo_);
    try {
        QString t = Recortar(valor);
        // A text is never refused for its length: with length 5, " AB " becomes "AB" and three
        // blanks, and "ABCDEFG" is cut to "ABCDE". The limit at 0 is there because QString::left
        // takes a negative number as the whole text.
        if (t.size() < intLongCampo_)
            salida = t + strRepetir(u' ', intLongCampo_ - t.size());
        else
            salida = t.left(std::max<qint16>(intLongCampo_, 0));
        return true;
    } catch (const vb::Error& e) {
        Caja(e.description(), QStringLiteral("Formatear Valor Texto"));
        return false;
    }
}

// Fills a checked number with zeros up to the field's length. With a sign they go in behind it, so
// text must begin with one: length 5 turns "+7" into "+0007" and "7" into "00007". A longer number
// is refused and salida keeps the caller's fallback.
bool ClsCampo::booAjustarEntero(const QString& texto, bool conSigno, QString& salida) const {
    const qint64 L = intLongCampo_;
    if (texto.size() > L) return false;
    if (texto.size() == L) {
        salida = texto;
    } else if (conSigno) {
        salida = texto.left(1) + strRepetir(u'0', L - texto.size()) + texto.mid(1);
    } else {
        salida = strRepetir(u'0', L - texto.size()) + texto;
    }
    return true;
}

// What an integer field shows for a refused value: for length 5 "00000", or "+0000" with a sign. A
// signed field without any length gets an empty text, as there is no room for the sign.
static QString strRechazoEntero(qint16 L, bool conSigno) {
    if (!conSigno) return strRepetir(u'0', L);
    return L >= 1 ? QStringLiteral("+") + strRepetir(u'0', L - 1) : QString();
}

// Formats an integer. The fallback goes into salida first and is replaced only when
// booAjustarEntero accepts the number, so every early return leaves a text of the right width.
bool ClsCampo::booFormatearValorNumerico(const QString& valor, bool conSigno, QString& salida) const {
    salida = strRechazoEntero(intLongCampo_, conSigno);
    try {
        QString t = Recortar(valor);
        if (conSigno) {
            // An empty value reads as +0 and a number without a sign as positive. A sign alone
            // fails the check below, which wants at least one digit.
            if (t.isEmpty()) t = QStringLiteral("+0");
            else if (t[0] != u'+' && t[0] != u'-') t.prepend(u'+');
            if (!booVerificarNumericoConSigno(t)) return false;
            // Leading zeros go before the length is tested, so that "+0000012" fits a field of
            // length 5 as "+0012" and is not refused as too long.
            t = t.left(1) + strQuitarCerosIzquierda(t.mid(1));
        } else {
            if (!booEsNumerico(t)) return false;
            t = strQuitarCerosIzquierda(t);
        }
        return booAjustarEntero(t, conSigno, salida);
    } catch (const vb::Error& e) {
        salida = strRechazoEntero(intLongCampo_, conSigno);
        Caja(e.description(), QStringLiteral("Formatear Valor Numerico"));
        return false;
    }
}

bool ClsCampo::booFormatearValorN(const QString& valor, QString& salida) const {
    salida = strRechazoEntero(intLongCampo_, true);
    try {
        QString t = Recortar(valor);
        // A leading capital N is another way to write the minus: with length 5, "N12" gives
        // "-0012". The rest is handled as in a signed number.
        if (t.isEmpty()) t = QStringLiteral("+0");
        else if (t[0] == u'N') t[0] = u'-';
        else if (t[0] != u'+' && t[0] != u'-') t.prepend(u'+');
        if (!booVerificarNumericoConSigno(t)) return false;
        t = t.left(1) + strQuitarCerosIzquierda(t.mid(1));
        return booAjustarEntero(t, true, salida);
    } catch (const vb::Error& e) {
        salida = strRechazoEntero(intLongCampo_, true);
        Caja(e.description(), QStringLiteral("Formatear Valor N"));
        return false;
    }
}

bool ClsCampo::booFormatearValorDecimal(const QString& valor, qint16 d, QString& salida, bool conSigno,
                                        bool puntoImplicito) const {
    const qint64 R = lngLongRealCampo();
    // Digits left for the integer part. In a signed DEC3 field of 10 it is 10 - 3 - 2 = 5, and
    // "12.5" gives "+00012.500"; in a CENT field of 10 it is 10 - 2 - 1 + 1 = 8, and "12.5" gives
    // "0000001250".
    const qint64 b = R - d - (conSigno ? 2 : 1) + (puntoImplicito ? 1 : 0);
    const QString punto = puntoImplicito ? QString() : QStringLiteral(".");
    salida = (conSigno ? QStringLiteral("+") : QString()) + strRepetir(u'0', b) + punto + strRepetir(u'0', d);
    try {
        QString signo, entera, decimal;
        // The value is not trimmed, so a blank anywhere makes it fail. An empty value passes with
        // all parts empty and comes out as zeros.
        if (!booDescomponerNumero(valor, QStringLiteral("."), signo, entera, decimal)) return false;
        // Too many digits are refused, not rounded or cut. The zeros that carry no value are gone
        // by now, so "1.5000" still fits three decimals.
        if (decimal.size() > d || entera.size() > b) return false;
        if (conSigno) {
            if (signo.isEmpty()) signo = QStringLiteral("+");
        } else {
            // An unsigned field refuses any minus, "-0" too, while a plus is accepted and dropped.
            if (signo == u"-") return false;
            signo.clear();
        }
        salida = signo + strRepetir(u'0', b - entera.size()) + entera + punto + decimal +
                 strRepetir(u'0', d - decimal.size());
        return true;
    } catch (const vb::Error& e) {
        Caja(e.description(), QStringLiteral("Formatear Valor Decimal"));
        return false;
    }
}

// Splits a number into sign, integer and decimal digits: "-007.50" gives "-", "7" and "5". The
// sign is accepted only as the first character and the separator only once; at the first character
// that does not fit it stops with false, leaving the parts read so far.
bool ClsCampo::booDescomponerNumero(const QString& p_strValor, const QString& p_strSeparador, QString& p_strSigno,
                                    QString& p_strEntera, QString& p_strDecimal) {
    p_strSigno.clear();
    p_strEntera.clear();
    p_strDecimal.clear();
    bool bien = true, separador = false;
    for (qsizetype i = 0; i < p_strValor.size(); ++i) {
        QChar c = p_strValor[i];
        if (esDigito(c)) {
            (separador ? p_strDecimal : p_strEntera) += c;
        } else if ((c == u'+' || c == u'-') && i == 0) {
            p_strSigno = c;
        } else if (!separador && p_strSeparador.size() == 1 && c == p_strSeparador[0]) {
            separador = true;
        } else {
            bien = false;
            break;
        }
    }
    p_strEntera = strQuitarCerosIzquierda(p_strEntera);
    p_strDecimal = strQuitarCerosDerecha(p_strDecimal);
    return bien;
}

// Turns leading zeros into blanks and trims them off. The loop stops before the last character, so
// "0070" gives "70" and "000" gives "0" and not an empty text.
QString ClsCampo::strQuitarCerosIzquierda(const QString& p_strTexto) {
    QString t = p_strTexto;
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != u'0') break;
        t[i] = u' ';
    }
    return Recortar(t);
}

// The mirror image for decimals: "500" gives "5", and the first character is never touched, so
// "000" gives "0".
QString ClsCampo::strQuitarCerosDerecha(const QString& p_strTexto) {
    QString t = p_strTexto;
    for (qsizetype i = t.size() - 1; i >= 1; --i) {
        if (t[i] != u'0') break;
        t[i] = u' ';
    }
    return Recortar(t);
}

namespace {

bool numericoConSigno(QStringView t) {
    if (t.size() < 2) return false;
    if (t[0] != u'+' && t[0] != u'-') return false;
    return todoDigitos(t.sliced(1));
}

// Wider than what booFormatearValorN writes: the first character may be N, a sign, a blank or a
// digit, and at least one more digit has to follow.
bool numericoN(QStringView t) {
    if (t.size() < 2) return false;
    QChar c = t[0];
    if (c != u'N' && c != u'+' && c != u'-' && c != u' ' && !esDigito(c)) return false;
    return todoDigitos(t.sliced(1));
}

bool decimalesConSigno(QStringView t, qint16 decimales) {
    // Position of the point, counted from 1 like i. For "+00012.500" with 3 decimals it is 10 - 3
    // = 7, and the characters other than the sign and the point must be digits. An empty text
    // never enters the loop and passes.
    const qsizetype p = t.size() - decimales;
    for (qsizetype i = 1; i <= t.size(); ++i) {
        QChar c = t[i - 1];
        if (i == 1) {
            if (c != u'+' && c != u'-') return false;
        } else if (i == p && p > 1) {
            if (c != u'.') return false;
        } else if (!esDigito(c)) {
            return false;
        }
    }
    return true;
}

bool decimalesSinSigno(QStringView t, qint16 decimales) {
    // The same without a sign: in "00012.500" the point is expected at 9 - 3 = 6.
    const qsizetype p = t.size() - decimales;
    for (qsizetype i = 1; i <= t.size(); ++i) {
        QChar c = t[i - 1];
        if (i == p && p >= 1) {
            if (c != u'.') return false;
        } else if (!esDigito(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ClsCampo::booEsNumerico(const QString& p_strTexto) { return todoDigitos(p_strTexto); }

bool ClsCampo::booVerificarNumerico(const QString& p_strTexto) { return booEsNumerico(p_strTexto); }

bool ClsCampo::booVerificarNumericoConSigno(const QString& p_strTexto) { return numericoConSigno(p_strTexto); }

bool ClsCampo::booVerificarNumericoN(const QString& p_strTexto) { return numericoN(p_strTexto); }

bool ClsCampo::booVerificarDecimalesConSigno(const QString& p_strTexto, qint16 p_intDecimales) {
    return decimalesConSigno(p_strTexto, p_intDecimales);
}

bool ClsCampo::booVerificarDecimalesSinSigno(const QString& p_strTexto, qint16 p_intDecimales) {
    return decimalesSinSigno(p_strTexto, p_intDecimales);
}

// The definition's own default wins unless it is empty or "FILLER". Otherwise the type gives its
// zero; text and the cent formats get an empty value, which the decimal formatter turns into
// zeros.
QString ClsCampo::strValorDefectoDe(Formateo f) const {
    QString vd = RecortarMayus(strCampoCiego_);
    if (!vd.isEmpty() && vd != u"FILLER") return vd;
    switch (f) {
    case Formateo::NUM: return QStringLiteral("0");
    case Formateo::NUM_SIGNO:
    case Formateo::NUMN: return QStringLiteral("+0");
    case Formateo::DEC3: return QStringLiteral("+0.000");
    case Formateo::DEC3_SIN_SIGNO: return QStringLiteral("0.000");
    default: return QString();
    }
}

QString ClsCampo::strValorDefecto() const {
    try {
        // An unknown type does not use the prepared text: going on to formateo() below makes sure
        // that it is reported, unless the definition has a default of its own.
        if (tipoConocido_) return valorDefecto_;
        QString vd = RecortarMayus(strCampoCiego_);
        if (!vd.isEmpty() && vd != u"FILLER") return vd;
        switch (formateo()) {
        case Formateo::NUM: return QStringLiteral("0");
        case Formateo::NUM_SIGNO:
        case Formateo::NUMN: return QStringLiteral("+0");
        case Formateo::DEC3: return QStringLiteral("+0.000");
        case Formateo::DEC3_SIN_SIGNO: return QStringLiteral("0.000");
        default: return QString();
        }
    } catch (const vb::Error& e) {
        Caja(e.description(), QStringLiteral("Valor Defecto '") + strNombreCampo_ + u'\'');
        return QString();
    }
}

// ---------------------------------------------------------------------------
// Values for generated records

QString ClsCampo::strValorFichero(Fuente fuente, const vb::Collection* datos, qint16 posicion,
                                  bool* rechazado) const {
    // Finds the value in the place the source names, falls back on the default, and returns its
    // file form. A failed search or a missing compulsory value is shown in a box but still yields
    // a text, so that the record being built keeps its length.
    bool error = false;
    QString valor = strValorDefecto();
    // In these cases the definition points nowhere, so the default is used without a search and
    // without the compulsory check. valorDirecto follows the same rule. datos may be null only for
    // the default source, which ends up here.
    const bool sinBusqueda = fuente == Fuente::Defecto ||
                             (fuente == Fuente::Objeto && strObjeto_.isEmpty() && strPropiedad_.isEmpty()) ||
                             (fuente == Fuente::Contador && lngContador_ == 0);
    if (!sinBusqueda) {
        // A search by name in an empty collection keeps the default without a "not found" box; the
        // compulsory check below still applies.
        if (!(fuente == Fuente::Nombre && datos->Count() == 0)) {
            try {
                switch (fuente) {
                case Fuente::Objeto:
                    valor = strTexto(colDe(datos->Item(strObjeto_))->Item(strPropiedad_));
                    break;
                case Fuente::Contador: valor = strTexto(datos->Item(claveContador_)); break;
                case Fuente::Posicion: valor = strTexto(datos->Item(int(posicion))); break;
                case Fuente::Nombre: valor = strTexto(datos->Item(Recortar(strNombreCampo_))); break;
                case Fuente::Defecto: break;
                }
            } catch (const vb::Error& e) {
                // valor still holds the default here, because the assignment did not take place.
                error = true;
                if (fuente == Fuente::Objeto || fuente == Fuente::Nombre)
                    Caja(e.description(), QStringLiteral("Valor Fichero"));
            }
        }
        if (!booCumpleObligatorio(valor)) {
            Caja(QStringLiteral("El campo ") + strNombreCampo_ + QStringLiteral("es obligatorio. No tiene valor"),
                 QStringLiteral("Carga Maestro"));
            error = true;
        }
        if (error) {
            QString mensaje;
            switch (fuente) {
            case Fuente::Objeto:
                mensaje = QStringLiteral("No se encuentra la propiedad '") + strPropiedad_ +
                          QStringLiteral("' en el objeto '") + strObjeto_ + QStringLiteral("'.");
                break;
            case Fuente::Contador:
                mensaje = QStringLiteral("No se encuentra el contador '") + QString::number(lngContador_) +
                          QStringLiteral("' en el objeto '") + strObjeto_ + QStringLiteral("'.");
                break;
            case Fuente::Nombre:
                mensaje = QStringLiteral("No se encuentra el Campo '") + strNombreCampo_ +
                          QStringLiteral("' en el objeto '") + strObjeto_ + QStringLiteral("'.");
                break;
            default: break;
            }
            if (!mensaje.isEmpty()) Caja(mensaje, QStringLiteral("Valor Fichero"));
        }
    }
    QString mensaje;
    bool aceptado = false;
    QString texto = strFormatearValorFichero(valor, true, mensaje, aceptado);
    // Set only to true and never cleared, so one flag can gather the refusals of a whole record;
    // the caller has to start it at false.
    if (!aceptado && rechazado) *rechazado = true;
    return texto;
}

namespace {

// Sixteen copies of one character, so that padding is copied in blocks and not written one
// character at a time.
struct Patron {
    char16_t c[16];
};
constexpr Patron patron(char16_t c) {
    Patron p{};
    for (char16_t& x : p.c) x = c;
    return p;
}
constexpr Patron kCeros = patron(u'0');
constexpr Patron kBlancos = patron(u' ');

// n copies of the pattern's character at d.
Q_ALWAYS_INLINE void llenar(char16_t* d, const Patron& p, qsizetype n) {
    // The loop leaves between 1 and 16 characters for copiarCorto, never more than the pattern
    // holds: 40 go as 16, 16 and 8. A count of 0 or less writes nothing.
    for (; n > 16; n -= 16, d += 16) std::memcpy(d, p.c, sizeof p.c);
    if (n > 0) copiarCorto(d, p.c, n);
}

}  // namespace

// The quick writer: puts exactly escritura_.total characters at d, for which the caller must have
// made room. False means "not handled here", not "wrong value", and part of the field may already
// be written, so callers must not keep it. What it accepts has to come out just as
// strFormatearValorFichero would write it.
Q_ALWAYS_INLINE bool ClsCampo::booEscribirResuelto(QStringView valor, char16_t* d) const {
    using Clase = Escritura::Clase;
    const Escritura& e = escritura_;
    const char16_t* v = valor.utf16();
    // From here on the characters still to be used are v[a] up to, but not including, v[n].
    qsizetype a = 0, n = valor.size();
    if (e.marcas) {
        copiarCorto(d, QStringView(prefijo_).utf16(), prefijo_.size());
        d += prefijo_.size();
    }
    switch (e.clase) {
    case Clase::Ninguna: return false;
    case Clase::Texto: {
        // Tabs and line ends are stripped by the full routine: a text that
        // holds any character below a blank is left to it.
        if (tieneControl(valor)) return false;
        const QStringView t = recortada(valor);
        // A longer text is cut to the field's length and a shorter one is filled with blanks, as
        // in booFormatearValorTexto.
        const qsizetype k = std::min<qsizetype>(t.size(), e.entera);
        copiarCorto(d, t.utf16(), k);
        llenar(d + k, kBlancos, e.entera - k);
        d += e.entera;
        break;
    }
    case Clase::Entero: {
        const QStringView t = recortada(valor);
        v = t.utf16(), n = t.size();
        char16_t signo = 0;
        if (e.conSigno) {
            if (a == n) {
                // Static, because v still points at this text after the block has ended.
                static constexpr char16_t cero[] = u"0";  // the empty value reads as "+0"
                v = cero, a = 0, n = 1;
                signo = u'+';
            } else if (e.conN && v[a] == u'N') {
                signo = u'-', ++a;
            } else if (v[a] == u'+' || v[a] == u'-') {
                signo = v[a++];
            } else {
                signo = u'+';
            }
            if (a == n) return false;  // a sign alone
        }
        // Without a sign an empty value gets through here and becomes all zeros.
        if (!todoDigitos(QStringView(v + a, n - a))) return false;
        while (a + 1 < n && v[a] == u'0') ++a;
        const qsizetype cifras = n - a;
        // For "+12" in a field of length 5 this is 5 - 1 - 2 = 2, giving "+0012". A negative
        // number means too many digits, and the value is left to the full routine, which reports
        // it.
        const qsizetype ceros = e.entera - (signo ? 1 : 0) - cifras;
        if (ceros < 0) return false;
        if (signo) *d++ = signo;
        llenar(d, kCeros, ceros);
        copiarCorto(d + ceros, v + a, cifras);
        d += ceros + cifras;
        break;
    }
    case Clase::Decimal: {
        // Sign first, digits, at most one point, digits; no blanks.
        char16_t signo = 0;
        if (n > 0 && (v[0] == u'+' || v[0] == u'-')) signo = v[a++];
        // Without a point the decimal part starts and ends at n and is therefore empty.
        qsizetype finEntera = finCifras(v, a, n), inicioDecimal = n;
        if (finEntera < n) {
            if (v[finEntera] != u'.') return false;
            inicioDecimal = finEntera + 1;
            // The rest must be digits to the end, which also refuses a second point.
            if (finCifras(v, inicioDecimal, n) != n) return false;
        }
        while (a + 1 < finEntera && v[a] == u'0') ++a;  // leading zeros, the last kept
        qsizetype finDecimal = n;
        while (finDecimal > inicioDecimal + 1 && v[finDecimal - 1] == u'0') --finDecimal;  // trailing ones
        // Traced for "12.50" with 5 integer digits, 3 decimals and a sign: the integer part is
        // indexes 0 to 1, the decimal part starts at 3 and loses its last zero, so ent = 2 and dec
        // = 1. Three zeros, "12", the point, "5" and two zeros give "+00012.500".
        const qsizetype ent = finEntera - a, dec = finDecimal - inicioDecimal;
        if (dec > e.decimales || ent > e.entera) return false;
        if (e.conSigno) *d++ = signo ? signo : u'+';
        else if (signo == u'-') return false;
        llenar(d, kCeros, e.entera - ent);
        d += e.entera - ent;
        copiarCorto(d, v + a, ent);
        d += ent;
        if (e.punto) *d++ = u'.';
        copiarCorto(d, v + inicioDecimal, dec);
        llenar(d + dec, kCeros, e.decimales - dec);
        d += e.decimales;
        break;
    }
    }
    // Every class has moved d to the end of its value, so the suffix goes right behind it.
    if (e.marcas) copiarCorto(d, QStringView(sufijo_).utf16(), sufijo_.size());
    return true;
}

bool ClsCampo::booAgregarFormaFichero(QStringView valor, QString& salida) const {
    if (escritura_.clase == Escritura::Clase::Ninguna) return false;
    const qsizetype inicio = salida.size();
    // The record grows first and is written in place. Growing may move its characters, so the
    // pointer is taken afterwards, and valor must not be a view into salida. A refusal cuts the
    // record back to its old length.
    salida.resize(inicio + escritura_.total);
    if (booEscribirResuelto(valor, reinterpret_cast<char16_t*>(salida.data()) + inicio)) return true;
    salida.truncate(inicio);
    return false;
}

bool ClsCampo::booEscribirFormaFichero(QStringView valor, QChar*& p_d, QChar* p_fin) const {
    // An accepted value fills exactly the field's full length.
    if (escritura_.clase == Escritura::Clase::Ninguna || escritura_.total > p_fin - p_d) return false;
    // p_d moves only after success. After a refusal it still marks the field's start, and whatever
    // was written behind it can be overwritten.
    if (!booEscribirResuelto(valor, reinterpret_cast<char16_t*>(p_d))) return false;
    p_d += escritura_.total;
    return true;
}

// Finds the value without copying it and without any box. Null means that the quick path can not
// serve the field: nothing there, not a text, or a compulsory value missing. p_booBuscado tells
// whether the mode had somewhere to look. The pointer is good only while the collection and the
// field stay unchanged.
const QString* ClsCampo::valorDirecto(ModoGeneracion p_Modo, const vb::Collection& p_Datos, qint16 p_intPosicion,
                                      bool& p_booBuscado) const {
    const QString* valor = nullptr;
    p_booBuscado = true;
    switch (p_Modo) {
    case ModoGeneracion::VAC: p_booBuscado = false; break;
    case ModoGeneracion::MAC:
        if (lngContador_ == 0) {
            p_booBuscado = false;
        } else {
            const auto& en = p_Datos.entries();
            // The slot where the counter was found last time. Collections filled in the same order
            // hit it at once; hash and key are both compared, since another collection may hold
            // something else there.
            size_t i = pistaContador_;
            if (i >= en.size() || en[i].hash != hashContador_ || !esClaveContador(en[i].key)) {
                // IndexOfHashed counts from 1 and gives 0 for "not found", which becomes the size
                // here, so that the test below fails and valor stays null.
                const int n = p_Datos.IndexOfHashed(claveContador_, hashContador_);
                i = n > 0 ? size_t(n - 1) : en.size();
                if (n > 0) pistaContador_ = quint32(i);
            }
            if (i < en.size()) valor = en[i].value.stringPtr();
        }
        break;
    case ModoGeneracion::COL:
        // Positions come in from 1 while the entries count from 0.
        if (p_intPosicion >= 1 && p_intPosicion <= p_Datos.Count())
            valor = p_Datos.entries()[size_t(p_intPosicion - 1)].value.stringPtr();
        break;
    case ModoGeneracion::MAO:
        // The object collection is held by the caller's values, which stay
        // unchanged while the value is written.
        if (strObjeto_.isEmpty() && strPropiedad_.isEmpty()) {
            p_booBuscado = false;
        } else if (const int i = p_Datos.IndexOf(strObjeto_); i > 0) {
            const vb::CollectionRef objeto = p_Datos.entries()[size_t(i - 1)].value.asCollection();
            const int j = objeto ? objeto->IndexOf(strPropiedad_) : 0;
            if (j > 0) valor = objeto->entries()[size_t(j - 1)].value.stringPtr();
        }
        break;
    }
    // Nowhere to look means the default. For an unknown type the pointer stays null, so that the
    // full routine gets the field and reports the type.
    if (!p_booBuscado && tipoConocido_) valor = &valorDefecto_;
    // Only a value that was looked for is held to the compulsory rule; a default passes, as in
    // strValorFichero.
    if (valor && p_booBuscado && !booCumpleObligatorio(*valor)) return nullptr;
    return valor;
}

Q_ALWAYS_INLINE bool ClsCampo::booEscribirDirecto(ModoGeneracion p_Modo, const vb::Collection& p_Datos,
                                                   const vb::Collection::Entry* en, size_t n, qint16 p_intPosicion,
                                                   char16_t*& d, const char16_t* fin) const {
    const Escritura& e = escritura_;
    // The room is checked once for the whole field, since booEscribirResuelto writes without
    // looking at the end of the buffer.
    if (e.clase == Escritura::Clase::Ninguna || e.total > fin - d) return false;
    // The usual case first: the counter's text where it was found last time.
    const QString* v = p_Modo == ModoGeneracion::MAC && lngContador_ != 0 ? valorEnPista(en, n) : nullptr;
    if (!v || !booCumpleObligatorio(*v)) {
        bool buscado = true;
        // Reached when the remembered slot does not serve, when its value fails the compulsory
        // rule, and in the other modes. It repeats the search in full and renews the slot for the
        // next record.
        v = valorDirecto(p_Modo, p_Datos, p_intPosicion, buscado);
        if (!v) return false;
    }
    if (!booEscribirResuelto(*v, d)) return false;
    d += e.total;
    return true;
}

bool ClsCampo::booEscribirValorFichero(ModoGeneracion p_Modo, const vb::Collection& p_Datos, qint16 p_intPosicion,
                                       QChar*& p_d, QChar* p_fin) const {
    char16_t* d = reinterpret_cast<char16_t*>(p_d);
    if (!booEscribirDirecto(p_Modo, p_Datos, p_intPosicion, d, reinterpret_cast<const char16_t*>(p_fin)))
        return false;
    // The caller's pointer is moved only for a written field, so a failure leaves it where it was.
    p_d = reinterpret_cast<QChar*>(d);
    return true;
}

// Writes fields one after another and stops at the first that the quick path can not write, or at
// a null one. The result is the number written and so the index of the field that stopped it; p_d
// then points where that field begins, ready to be written another way. p_Total means that all
// were written.
size_t ClsCampo::EscribirValoresFichero(const ClsCampo* const* p_Campos, size_t p_Total, ModoGeneracion p_Modo,
                                        const vb::Collection& p_Datos, QChar*& p_d, QChar* p_fin) {
    char16_t* d = reinterpret_cast<char16_t*>(p_d);
    const char16_t* const fin = reinterpret_cast<const char16_t*>(p_fin);
    // Fetched once for the whole loop, so the collection must not change while the fields are
    // written.
    const vb::Collection::Entry* en = p_Datos.entries().data();
    const size_t n = p_Datos.entries().size();
    size_t i = 0;
    for (; i < p_Total; ++i) {
        const ClsCampo* c = p_Campos[i];
        // The position handed on counts from 1, as valorDirecto expects: the first field takes the
        // first value.
        if (!c || !c->booEscribirDirecto(p_Modo, p_Datos, en, n, qint16(i + 1), d, fin)) break;
    }
    p_d = reinterpret_cast<QChar*>(d);
    return i;
}

void ClsCampo::AgregarValorFichero(ModoGeneracion p_Modo, const vb::Collection& p_Datos, qint16 p_intPosicion,
                                   QString& p_strRegistro, bool* p_booRechazado) const {
    // The common case, a text value found where the mode looks for it (or the
    // default where it looks nowhere) and accepted as it stands, is written
    // straight into the record; everything else takes the full routine.
    bool buscado = true;
    const QString* valor = valorDirecto(p_Modo, p_Datos, p_intPosicion, buscado);
    if (valor && booAgregarFormaFichero(*valor, p_strRegistro)) return;
    // Here the value is searched for again from the start, this time with the boxes and the
    // refusal flag that the quick attempt leaves out.
    switch (p_Modo) {
    case ModoGeneracion::VAC: p_strRegistro += strValorFichero_ValDefect(p_booRechazado); break;
    case ModoGeneracion::MAC: p_strRegistro += strValorFichero_PorContador(p_Datos, p_booRechazado); break;
    case ModoGeneracion::COL: p_strRegistro += strValorFichero_Col(p_Datos, p_intPosicion, p_booRechazado); break;
    case ModoGeneracion::MAO: p_strRegistro += strValorFichero_PorObjetoyPropiedad(p_Datos, p_booRechazado); break;
    }
}

QString ClsCampo::strValorFichero_PorObjetoyPropiedad(const vb::Collection& p_Datos, bool* p_booRechazado) const {
    return strValorFichero(Fuente::Objeto, &p_Datos, 0, p_booRechazado);
}

QString ClsCampo::strValorFichero_PorContador(const vb::Collection& p_Datos, bool* p_booRechazado) const {
    return strValorFichero(Fuente::Contador, &p_Datos, 0, p_booRechazado);
}

QString ClsCampo::strValorFichero_Col(const vb::Collection& p_Datos, qint16 p_intPosicion,
                                      bool* p_booRechazado) const {
    return strValorFichero(Fuente::Posicion, &p_Datos, p_intPosicion, p_booRechazado);
}

QString ClsCampo::strValorFichero_ValDefect(bool* p_booRechazado) const {
    // The null collection is fine, because the default source ends before any look-up.
    return strValorFichero(Fuente::Defecto, nullptr, 0, p_booRechazado);
}

QString ClsCampo::strValorFichero_PorNombre(const vb::Collection& p_Datos, bool* p_booRechazado) const {
    return strValorFichero(Fuente::Nombre, &p_Datos, 0, p_booRechazado);
}

// ---------------------------------------------------------------------------
// Decomposition

void ClsCampo::AgregarColeccionObjeto(vb::Collection& p_Maestro) const {
    // An error while adding is swallowed, so the caller has to look again whether the object is
    // there.
    try {
        if (!strObjeto_.isEmpty() && !p_Maestro.Contains(strObjeto_))
            p_Maestro.Add(vb::Collection::create(), strObjeto_);
    } catch (const vb::Error&) {
    }
}

// Files the field's raw text in the master, shaped by p_strMa: "MAO" a collection for each object
// with its properties as keys, "MAP" a list of triples, "MAC" one text for each counter key. A
// field without the names or counter its shape needs is skipped with true, and any other code
// stores nothing.
bool ClsCampo::booCargar_Maestro(const QString& p_strRegistro, qint16 p_intFila, vb::Collection& p_Maestro,
                                 const QString& p_strMa) const {
    // A counter master of a plain field: the value goes in under the counter
    // key kept with its hash. A refusal (a key already there) is left to the
    // full routine below, which reports it.
    if (!booEnTabla_ && p_strMa == u"MAC") {
        // Counter 0 means that the field has no place in a counter master, which is no fault.
        if (lngContador_ == 0) return true;
        try {
            p_Maestro.AddHashed(strMedio(p_strRegistro, lngPosicionBase_, lngLongRealCampo()), claveContador_,
                                hashContador_);
            return true;
        } catch (const vb::Error&) {
        }
    }
    vb::Trap t = Trampa(QStringLiteral("Carga Maestro"));
    t.step([&] {
        QString texto = strExtraerValor(p_strRegistro, p_intFila);
        if (p_strMa == u"MAO") {
            if (strObjeto_.isEmpty() || strPropiedad_.isEmpty()) return;
            // The object's and the property's names looked up and filed by
            // the key hashes kept with them.
            int k = p_Maestro.IndexOfHashed(strObjeto_, hashObjeto_);
            if (k == 0) {
                AgregarColeccionObjeto(p_Maestro);
                // Looked up again after the adding, since that gives no sign of failure.
                k = p_Maestro.IndexOfHashed(strObjeto_, hashObjeto_);
                if (k == 0) throw vb::Error(vb::errInvalidCall);  // as reading an absent key raises
            }
            // A property already filed for the same object is refused by the collection, and the
            // method then answers false.
            colDe(p_Maestro.Item(k))->AddHashed(vb::Variant(std::move(texto)), strPropiedad_, hashPropiedad_);
        } else if (p_strMa == u"MAP") {
            if (strObjeto_.isEmpty() || strPropiedad_.isEmpty()) return;
            // The three values are keyed, but the triple itself goes in without a key, so the same
            // object and property may appear more than once.
            auto terna = vb::Collection::create();
            terna->Add(strObjeto_, QStringLiteral("OBJETO"));
            terna->Add(strPropiedad_, QStringLiteral("PROPIEDAD"));
            terna->Add(texto, QStringLiteral("VALOR"));
            p_Maestro.Add(terna);
        } else if (p_strMa == u"MAC") {
            if (lngContador_ != 0) p_Maestro.Add(texto, claveContador_);
        }
    });
    return t.ok();
}

bool ClsCampo::booLlenarColeccion(const QString& p_strRegistro, qint16 p_intFila, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Llenar_COL"));
    bool ok = true;
    t.step([&] {
        // The text is added without a key, so its place in the collection is what identifies it. A
        // compulsory field without a value adds nothing, and the texts after it move up one place;
        // the false result warns of that.
        QString texto = strExtraerValor(p_strRegistro, p_intFila);
        if (!booCumpleObligatorio(texto)) {
            Caja(QStringLiteral("El campo ") + strNombreCampo_ + QStringLiteral("es obligatorio. No tiene valor"),
                 QStringLiteral("Carga Maestro"));
            ok = false;
            return;
        }
        p_Datos.Add(texto);
    });
    return t.ok() && ok;
}

bool ClsCampo::booFTO_CamposValoresCOL(const QString& p_strRegistro, qint16 p_intFila, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("FTO CamposValoresCOL"));
    bool ok = true;
    t.step([&] {
        QString texto = strExtraerValor(p_strRegistro, p_intFila);
        QString nombre = strNombreCampo_;
        // In a table the row goes behind the name, so that the rows can be told apart: a field
        // IMPORTE in row 3 is filed as "IMPORTE3".
        if (p_intFila != 0) nombre += QString::number(p_intFila);
        if (!booCumpleObligatorio(texto)) {
            Caja(QStringLiteral("El campo ") + strNombreCampo_ + QStringLiteral("es obligatorio. No tiene valor"),
                 QStringLiteral("Carga Maestro Campos Valores"));
            ok = false;
            return;
        }
        auto par = vb::Collection::create();
        par->Add(nombre, QStringLiteral("CAMPO"));
        par->Add(texto, QStringLiteral("VALOR"));
        p_Datos.Add(par);
    });
    return t.ok() && ok;
}

// ---------------------------------------------------------------------------
// Validation

bool ClsCampo::booSinFaltas(const QString& p_strRegistro, qint32 p_lngFila, bool p_booValidarNum) const {
    // True means surely nothing to report; false only sends the field to the full check in
    // booVerificarRegistro. An unknown type or a row out of range goes there at once, because
    // those cases show a box.
    if (!tipoConocido_ || (booEnTabla_ && (p_lngFila <= 0 || p_lngFila > lngFilasTabla_))) return false;
    const qint32 p = lngPosicionInicial(p_lngFila);
    const qint64 largo = lngLongRealCampo();
    // A record that ends before the field gives an empty view. That alone counts as missing here:
    // a compulsory field full of blanks is not empty.
    const QStringView bruto = p < 1 || largo <= 0 || p > p_strRegistro.size()
                                  ? QStringView()
                                  : QStringView(p_strRegistro).mid(p - 1, largo);
    if (booObligatorio_ && bruto.isEmpty()) return false;
    if (!prefijo_.isEmpty() && bruto.left(prefijo_.size()) != prefijo_) return false;
    if (!sufijo_.isEmpty() && bruto.right(sufijo_.size()) != sufijo_) return false;
    // The value between the marks. A negative length is raised to 0, as mid would take -1 for "up
    // to the end".
    const QStringView valor = bruto.mid(prefijo_.size(), std::max<qint16>(intLongCampo_, 0));
    switch (formateo_) {
    // With p_booValidarNum off, only the plain type "NUM" goes unchecked; the marked types that
    // share the format, such as "INE+", are still checked.
    case Formateo::NUM: return (!p_booValidarNum && tipoNUM_) || todoDigitos(valor);
    case Formateo::NUM_SIGNO: return numericoConSigno(valor);
    case Formateo::NUMN: return numericoN(valor);
    case Formateo::DEC3: return decimalesConSigno(valor, 3);
    case Formateo::DEC3_SIN_SIGNO: return decimalesSinSigno(valor, 3);
    // Text and the cent formats have no check of their contents, here or in the full routine; the
    // two must be changed together.
    default: return true;
    }
}

bool ClsCampo::booVerificarRegistro(const QString& p_strRegistro, qint32 p_lngFila, vb::Collection& p_Errores,
                                    clsInformeErrores* p_objInforme, bool p_booValidarNum) const {
    // A field with nothing to report is checked on the record's own
    // characters; the texts of the reports are built only for a fault.
    if (booSinFaltas(p_strRegistro, p_lngFila, p_booValidarNum)) return true;
    vb::Trap t = Trampa(QStringLiteral("Verificar Registro_Campo"));
    bool valido = true;
    t.step([&] {
        const QString bruto = strExtraerValor(p_strRegistro, qint16(p_lngFila));
        auto posicion = [&] { return QString::number(lngPosicionInicial(p_lngFila)); };
        // Records one fault and lets the check go on, so a field can report several. The short
        // text always goes to p_Errores, while the report, if there is one, gets a note with the
        // code: 1 for a missing value, 2 for wrong contents, 3 for a wrong mark.
        auto falta = [&](const QString& corto, qint32 codigo, const QString& largo, const QString& valor) {
            valido = false;
            p_Errores.Add(corto);
            if (p_objInforme)
                p_objInforme->AgregarNota(*this, p_lngFila, valor, codigo, largo, QStringLiteral("@"));
        };
        if (booObligatorio_ && bruto.isEmpty())
            falta(QStringLiteral("El campo ") + strNombreCampo_ + QStringLiteral("es obligatorio.") + u' ' +
                      QStringLiteral("No tiene valor."),
                  1, QStringLiteral("Falta dato obligatorio"), bruto);
        const QString prefijo = prefijo_.isEmpty() ? QString() : bruto.left(prefijo_.size());
        const QString sufijo = sufijo_.isEmpty() ? QString() : bruto.right(sufijo_.size());
        // The contents are cut by position even when a mark is wrong, so that they are still
        // checked and shown in the note.
        const QString valor = bruto.mid(prefijo_.size(), std::max<qint16>(intLongCampo_, 0));
        if (prefijo != prefijo_)
            falta(QStringLiteral("El prefijo de campo no es correcto ") + strNombreCampo_ + u' ' + posicion(), 3,
                  QStringLiteral("El prefijo del campo no es correcto"), valor);
        if (sufijo != sufijo_)
            falta(QStringLiteral("El sufijo de campo no es correcto ") + strNombreCampo_ + u' ' + posicion(), 3,
                  QStringLiteral("El sufijo del campo no es correcto"), valor);
        const QString erroneo = QStringLiteral("Contenido Erroneo en un Campo numérico con ");
        // formateo() and not the stored member, so that an unknown type is reported; it then
        // counts as text and has no further check.
        switch (formateo()) {
        case Formateo::NUM:
            if (strTipoCampo_ == u"NUM" && !p_booValidarNum) break;
            if (!booVerificarNumerico(valor))
                falta(QStringLiteral("Contenido Alfanumerico en un Campo numérico ") + strNombreCampo_ + u' ' +
                          posicion(),
                      2, QStringLiteral("Contenido incorrecto en campo numérico"), valor);
            break;
        case Formateo::NUM_SIGNO:
        case Formateo::NUMN:
            if (!(formateo_ == Formateo::NUMN ? booVerificarNumericoN(valor) : booVerificarNumericoConSigno(valor)))
                falta(erroneo + QStringLiteral("signo") + strNombreCampo_ + u' ' + posicion(), 2,
                      QStringLiteral("Contenido incorrecto en campo numérico con signo"), valor);
            break;
        case Formateo::DEC3:
            if (!booVerificarDecimalesConSigno(valor, 3))
                falta(erroneo + QStringLiteral("3 decimales") + strNombreCampo_ + u' ' + posicion(), 2,
                      QStringLiteral("Contenido incorrecto en campo numérico con 3 decimales"), valor);
            break;
        case Formateo::DEC3_SIN_SIGNO:
            if (!booVerificarDecimalesSinSigno(valor, 3))
                falta(erroneo + QStringLiteral("3 decimales") + strNombreCampo_ + u' ' + posicion(), 2,
                      QStringLiteral("Contenido incorrecto en campo numérico con 3 decimales sin signo"), valor);
            break;
        default: break;
        }
    });
    return t.ok() && valido;
}

// ---------------------------------------------------------------------------
// Descriptions and the layout report

void ClsCampo::PropiedadesGrid(vb::Collection& p_Lista) const {
    vb::Trap t = Trampa(QStringLiteral("Propiedades Grid"));
    t.step([&] {
        // One line with the cells in the fixed order of the grid's columns, parted by tabs.
        // Counter 0 shows as "-", and the two flags as "S" or a blank.
        QStringList celdas{
            lngContador_ == 0 ? QStringLiteral("-") : QString::number(lngContador_),
            strNombreCampo_,
            strTipoCampo_,
            QString::number(intLongCampo_),
            strCampoCiego_,
            booDefineTipo_ ? QStringLiteral("S") : QStringLiteral(" "),
            strCampoDescripcion_,
            booObligatorio_ ? QStringLiteral("S") : QStringLiteral(" "),
            strObjeto_,
            strPropiedad_,
            strTipoVisor_,
        };
        p_Lista.Add(celdas.join(u'\t'));
    });
}

QString ClsCampo::strResumenPropiedades() const {
    vb::Trap t = Trampa(QStringLiteral("Resumen Propiedades"));
    QString linea;
    t.step([&] {
        using ModFunction::strAjustarTexto;
        // Built in one assignment, so an error in any part leaves the line empty and not half
        // done.
        linea = strAjustarTexto(3, QString::number(lngContador_), true) + strAjustarTexto(18, strNombreCampo_, true) +
                strAjustarTexto(1, strTipoCampo_, true) + u' ' +
                strAjustarTexto(2, QString::number(intLongCampo_), true) +
                strAjustarTexto(3, QString::number(lngContador_), true) + strAjustarTexto(6, strCampoCiego_, true) +
                strAjustarTexto(32, strCampoDescripcion_, true) + strAjustarTexto(15, strObjeto_, true) +
                strAjustarTexto(18, strPropiedad_, true);
    });
    return linea;
}

bool ClsCampo::booLstbox_Maestro(vb::Collection& p_Datos, vb::Collection& p_colLst, QString& p_strObjeto) const {
    vb::Trap t = Trampa(QStringLiteral("Carga de Listbox"));
    t.step([&] {
        if (strObjeto_.isEmpty() || strPropiedad_.isEmpty()) return;
        // p_strObjeto carries the last object's name from one call to the next, so the heading
        // appears only when the object changes. Fields of one object have to come together, or its
        // heading is repeated.
        if (strObjeto_ != p_strObjeto) {
            p_colLst.Add(QStringLiteral(" "));
            p_colLst.Add(QStringLiteral("    Objeto: ") + strObjeto_);
            p_colLst.Add(QStringLiteral(" "));
            p_strObjeto = strObjeto_;
        }
        if (p_Datos.Count() > 0) {
            vb::CollectionRef objeto = colDe(p_Datos.Item(strObjeto_));
            p_colLst.Add(QStringLiteral("    Propiedad  ") + strPropiedad_ + u' ' + strTexto(objeto->Item(strPropiedad_)));
            // The listing uses the master up: each property shown removes the object's first
            // entry, whichever it was. The fields therefore have to come in the order in which the
            // properties were filed, or an entry still to be shown is lost.
            objeto->Remove(1);
        } else {
            Caja(QStringLiteral("La colección esta incompleta ,faltan datos"), QStringLiteral("Carga de Listbox"));
        }
    });
    return t.ok();
}

void ClsCampo::ObtenerDatosCampo(qint16 p_intNumCampo, qint16 p_intFila, vb::Collection& p_Datos) const {
    // Each value has its own catch, so that one that fails does not keep the following ones out.
    auto paso = [](auto&& f) {
        try {
            f();
        } catch (const vb::Error&) {
        }
    };
    qint32 inicio = 0;
    // A row out of range gives 0 after a box, and the values are added all the same.
    paso([&] { inicio = lngPosicionInicial(p_intFila); });
    paso([&] { p_Datos.Add(p_intNumCampo); });
    paso([&] { p_Datos.Add(inicio); });
    // Last position of the field, itself included: start 11 and full length 5 give 15.
    paso([&] { p_Datos.Add(qint32(inicio + lngLongRealCampo() - 1)); });
    paso([&] { p_Datos.Add(intLongCampo_); });
    paso([&] { p_Datos.Add(strTipoCampo_); });
    paso([&] { p_Datos.Add(strValorDefecto()); });
    paso([&] { p_Datos.Add(strNombreCampo_); });
    paso([&] { p_Datos.Add(strCampoDescripcion_); });
    paso([&] { p_Datos.Add(booObligatorio_); });
    paso([&] { p_Datos.Add(booDefineTipo_); });
    paso([&] { p_Datos.Add(intLongCampo_); });
    paso([&] { p_Datos.Add(strTipoVisor_); });
}

QString ClsCampo::strLineaInforme(qint16 p_intNumCampo, qint16 p_intFila) const {
    try {
        using ModFunction::strAjustarNumero;
        using ModFunction::strAjustarTexto;
        qint32 inicio = lngPosicionInicial(p_intFila);
        // Field number, first and last position, length, counter, type, default and name. The
        // positions span the full length with its marks, while the length column shows only the
        // value's own, so the two differ in a marked field.
        return strAjustarNumero(p_intNumCampo, 5) + u' ' + strAjustarNumero(inicio, 5) + u' ' +
               strAjustarNumero(inicio + lngLongRealCampo() - 1, 5) + u' ' + strAjustarNumero(intLongCampo_, 5) +
               u' ' + strAjustarNumero(lngContador_, 5) + u' ' + strAjustarTexto(5, strTipoCampo_, true) +
               strAjustarTexto(10, strValorDefecto(), true) + strAjustarTexto(40, strNombreCampo_, true);
    } catch (const vb::Error&) {
        return QString();
    }
}

void ClsCampo::ObtenerInforme(qint16 p_intFila, vb::Collection& p_Datos, qint16 p_intNumCampo) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Informe"));
    // An error inside strLineaInforme comes back as an empty text, so the report then gets an
    // empty line and no line is left out.
    t.step([&] { p_Datos.Add(strLineaInforme(p_intNumCampo, p_intFila)); });
}

}  // namespace records
