/*
 * Scans form data byte by byte and builds a collection of fields keyed by name. The in-memory
 * entry point and the file reader feed the same step function, which gathers characters into a
 * token and hands over the text each time a closing FIELD tag completes it. The scan state is
 * local to each call, so one parser object can read several inputs in turn without carrying
 * anything over. A field that cannot be stored is logged and the scan goes on, whereas a read
 * failure discards the whole result.
 */
#include "clsParserXML.h"

#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/Internos.h"
#include "zng/ZNG_STR.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "vb/Error.h"

#include <QFile>

namespace printengine {

namespace {
const QString kFields = QStringLiteral("<FIELDS>");
const QString kFinFields = QStringLiteral("</FIELDS>");
const QString kFinField = QStringLiteral("</FIELD>");
// Only the size of one read. The token and state outlive a block, so a tag cut in two by a block
// boundary is still recognised.
constexpr qint64 kBloque = 1000;

// One byte of the single-byte code page as a character.
QChar caracter(unsigned char c) {
    // Built once, on first use, by decoding all 256 byte values together; afterwards a character
    // is a plain lookup. Byte 0x80, for example, gives the euro sign, U+20AC.
    static const QString tabla = [] {
        QByteArray todos(256, 0);
        for (int i = 0; i < 256; ++i) todos[i] = char(i);
        return platform::fromCp1252(todos);
    }();
    // The index is valid only if the decoder gave exactly one character per byte; otherwise the
    // byte value itself serves as the character code.
    return tabla.size() == 256 ? tabla[c] : QChar(c);
}
}  // namespace

bool clsParserXML::booTerminaCon(const QString& texto, const QString& etiqueta) {
    // The first occurrence of the tag ends at the end of the text: since the
    // scan tests after every character and empties the token at each match,
    // this is the text ending with the tag.
    return texto.endsWith(etiqueta, Qt::CaseInsensitive);
}

// State 1 looks for the opening FIELDS tag, state 2 collects FIELD elements, and state 3 ignores
// the rest. Control bytes are dropped before any test, so a tag broken by a line end still
// matches.
void clsParserXML::Avanzar(Lectura& l, char byte, vb::Collection& campos, vb::CollectionRef& log) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (c == 0 || c == 9 || c == 10 || c == 13) return;  // dropped: the token is unchanged
    l.token += caracter(c);
    switch (l.estado) {
        case 1:
            // The tag has 8 characters. After "xx<FIELDS" the token has 9 and loses its first one,
            // leaving "x<FIELDS"; the next ">" then completes the match. The token therefore stays
            // short however long the preamble is.
            if (booTerminaCon(l.token, kFields)) {
                l.estado = 2;
                l.token.clear();
            } else if (l.token.size() > kFields.size()) {
                // Only the tail can still complete "<FIELDS>".
                l.token.remove(0, l.token.size() - kFields.size());
            }
            break;
        case 2:
            // An element still open when the closing FIELDS tag arrives is discarded along with
            // the token.
            if (booTerminaCon(l.token, kFinFields)) {
                l.estado = 3;
                l.token.clear();
            } else if (booTerminaCon(l.token, kFinField)) {
                // The token holds everything since the previous closing tag, blanks between
                // elements included, so the callee has to find the start of the element itself.
                AgregarCampoXRP(l.token, campos, log);
                l.token.clear();
            }
            break;
        default:
            // No path leads back to state 2, so a second FIELDS block is ignored.
            l.token.clear();
            break;
    }
}

// Input without a FIELDS block gives an empty collection, not null.
vb::CollectionRef clsParserXML::colAnalizar(const QByteArray& p_bytes, vb::CollectionRef& p_colLog) {
    auto campos = vb::Collection::create();
    Lectura l;
    for (char b : p_bytes) Avanzar(l, b, *campos, p_colLog);
    return campos;
}

vb::CollectionRef clsParserXML::colObtenerDatosXRP(const QString& p_strFichero, vb::CollectionRef& p_colLog) {
    const QString origen = QStringLiteral("colObtenerDatosXRP");
    QFile f(platform::nativePath(p_strFichero.trimmed()));
    if (p_strFichero.trimmed().isEmpty() || !f.exists()) {
        B_FUN_IMAGEN::AgregarErrorLog(vb::Error::standardDescription(vb::errFileNotFound), origen, p_colLog, true);
        return nullptr;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        B_FUN_IMAGEN::AgregarErrorLog(vb::Error::standardDescription(vb::errPathFileAccess), origen, p_colLog, true);
        return nullptr;
    }
    auto campos = vb::Collection::create();
    Lectura l;
    // The length is taken once and bounds the loop: 2500 bytes are read as 1000, 1000 and 500.
    const qint64 longitud = f.size();
    for (qint64 leidos = 0; leidos < longitud;) {
        const QByteArray bloque = f.read(qMin(kBloque, longitud - leidos));
        // An empty read before the measured length is reached would otherwise repeat forever. It
        // counts as a failure, and the fields read so far are dropped.
        if (bloque.isEmpty()) {
            B_FUN_IMAGEN::AgregarErrorLog(f.errorString().isEmpty()
                                              ? vb::Error::standardDescription(62)
                                              : f.errorString(),
                                          origen, p_colLog, true);
            return nullptr;
        }
        leidos += bloque.size();
        for (char b : bloque) Avanzar(l, b, *campos, p_colLog);
    }
    return campos;
}

void clsParserXML::AgregarCampoXRP(const QString& p_strElemento, vb::Collection& p_colCampos,
                                   vb::CollectionRef& p_colLog) {
    const QString origen = QStringLiteral("AgregarCampoXRP");
    QString nombre;
    try {
        // Tags inside the element are matched with their letter case.
        const QString cuerpo =
            ZNG_STR::strExtraerTextoDelimitado(p_strElemento, QStringLiteral("<FIELD"), kFinField).trimmed();
        // For <FIELD NAME="a1"><VALUE>x</VALUE></FIELD> the value is "x" and the attribute text is
        // NAME="a1".
        QString valor =
            ZNG_STR::strExtraerTextoDelimitado(cuerpo, QStringLiteral("<VALUE>"), QStringLiteral("</VALUE>"));
        const QString atributos =
            ZNG_STR::strExtraerTextoDelimitado(p_strElemento, QStringLiteral("<FIELD"), QStringLiteral(">")).trimmed();
        vb::Collection partes;
        ZNG_STR::DescomponerCadena(atributos, QStringLiteral(" "), partes, 0, true, false);
        auto propiedades = vb::Collection::create();
        for (const auto& e : partes.entries()) {
            const QString parte = e.value.toStr().trimmed();
            if (!parte.contains(u'=')) continue;
            const QStringList trozos = parte.split(u'=');
            // Exactly one "=" is required; a part such as A=B=C is skipped.
            if (trozos.size() != 2) continue;
            // Names and values of attributes are both upper-cased, so NAME="a1" gives the field
            // A1. The text of VALUE keeps its case.
            const QString n = ZNG_STR::strQuitarComillas(trozos[0].trimmed().toUpper());
            const QString v = ZNG_STR::strQuitarComillas(trozos[1].trimmed().toUpper());
            auto atributo = vb::Collection::create();
            atributo->Add(n, QStringLiteral("NOMBRE"));
            atributo->Add(v, QStringLiteral("VALOR"));
            propiedades->Add(atributo, n);  // a repeated attribute raises 457
            if (n == QStringLiteral("NAME")) nombre = v;
        }
        // An element without a usable NAME has no key to be stored under, so it is left out
        // without a log entry.
        if (nombre.isEmpty()) return;
        valor.replace(u'"', u'#');
        valor.replace(u'\'', u'#');
        auto campo = vb::Collection::create();
        campo->Add(nombre, QStringLiteral("NOMBRE"));
        campo->Add(valor, QStringLiteral("VALOR"));
        campo->Add(propiedades, QStringLiteral("PROPIEDADES"));
        try {
            // The key makes a second field of the same name fail here, which keeps the first one.
            // Two log entries follow, the error's own text and one naming the field; only a test
            // version also shows a box.
            p_colCampos.Add(campo, nombre);
        } catch (const vb::Error& e) {
            const QString texto =
                QStringLiteral("Campo duplicado en el XML: '") + nombre + QStringLiteral("' (se ignora).");
            B_FUN_IMAGEN::AgregarErrorLog(e.description(), origen, p_colLog, true);
            B_FUN_IMAGEN::AgregarErrorLog(texto, origen, p_colLog, false);
            if (B_FUN_IMAGEN::booVersionDePruebas()) internos::caja(texto, QStringLiteral("Versión en desarrollo"));
        }
    } catch (const vb::Error& e) {
        // A repeated attribute ends up here. Nothing of this field has reached p_colCampos yet, so
        // just this field is lost.
        B_FUN_IMAGEN::AgregarErrorLog(e.description(), origen, p_colLog, true);
    }
}

}  // namespace printengine
