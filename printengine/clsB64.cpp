/*
 * Encodes and decodes base64, in memory and from file to file, with a replaceable alphabet. An
 * initialiser fills two mirrored tables, codificar_ from value to character and decodificar_ from
 * byte to value, and the coding methods read them, so data must be decoded under the alphabet that
 * encoded it. Text and file methods both end in booCodificarByteArray and
 * booDecodificarEnByteArray; the file methods feed them pieces that keep the groups whole and
 * commit the target only when all pieces succeeded. Failed coding calls return false and leave a
 * text in colErrores_.
 */
#include "clsB64.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "vb/Error.h"

#include <QFile>
#include <QFileInfo>

namespace printengine {

const QString clsB64::AlfabetoEstandar =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
// A character's position is its value: J is 0, V is 1 and f is 63. Changing the order would make
// data already encoded decode to other bytes.
const QString clsB64::AlfabetoPropio =
    QStringLiteral("JVEcQvWl0xo3IuG/MRt+wrFAaen4bkiyP9hjq8Y1H2mdgZUL5CsON7BXpD6SKTzf");

namespace {
const int PiezaCodificar = 3000;  // bytes: a multiple of 3, so no piece needs fill characters
const int PiezaDecodificar = 4000;  // characters: a multiple of 4
const int LargoLinea = 76;
const QString FinLinea = QStringLiteral("\r\n");

// Fill characters can go because the decoder works out the last group from its length: "QQ=="
// becomes "QQ", two characters, hence one byte. Line ends are removed only as whole CR LF pairs.
QString limpiar(QString t) {
    t.remove(FinLinea);
    t.remove(u'=');
    return t;
}
}  // namespace

clsB64::clsB64() { booInicializarModoCorvan(); }

void clsB64::AgregarError(const QString& operacion, const QString& texto) {
    // setColErrores may have left a null reference, so the collection is created on demand.
    if (!colErrores_) colErrores_ = vb::Collection::create();
    colErrores_->Add(operacion.isEmpty() ? texto : operacion + QStringLiteral(": ") + texto);
}

// Starts a new error collection, which drops earlier errors and detaches one given through
// setColErrores; set that after choosing the alphabet. A table of the wrong length is refused
// before the tables are touched, so the previous alphabet stays in force.
bool clsB64::booInicializar(const QString& alfabeto) {
    colErrores_ = vb::Collection::create();
    QByteArray bytes = platform::toCp1252(alfabeto);
    if (bytes.size() != 64) {
        AgregarError(QStringLiteral("booInicializar"), vb::Error::standardDescription(vb::errSubscript));
        return false;
    }
    // Wipes the entries of the previous alphabet, whose characters would otherwise keep their old
    // values. Bytes outside the new one hold 0, the same value as its first character.
    decodificar_.fill(0);
    for (int p = 0; p < 64; ++p) codificar_[p] = (unsigned char)bytes[p];
    for (int p = 0; p < 64; ++p) decodificar_[codificar_[p]] = (unsigned char)p;
    return true;
}

bool clsB64::booInicializarModoCorvan() { return booInicializar(AlfabetoPropio); }
bool clsB64::booInicializarModoStandard() { return booInicializar(AlfabetoEstandar); }

bool clsB64::booInicializarModoPersonalizado(const QString& p_strTabla) {
    // Only spaces are taken off the ends, as the table may hold other blanks.
    QString t = p_strTabla;
    while (t.startsWith(u' ')) t.remove(0, 1);
    while (t.endsWith(u' ')) t.chop(1);
    if (t.size() != 64) {
        AgregarError(QStringLiteral("booInicializarModoPersonalizado"), QStringLiteral("La tabla debe tener 64 posiciones."));
        return false;
    }
    // A table that repeats a character, or holds one the decoder skips ("=",
    // the line ends) or one outside the code page, would encode texts that
    // cannot be decoded again.
    bool sinPerdida = false;
    const QByteArray bytes = platform::toCp1252(t, &sinPerdida);
    // Marks the byte values already met. If one character stood at positions 0 and 5, decodificar_
    // would keep the later one, and an encoded 0 would come back as 5.
    std::array<bool, 256> visto{};
    bool valida = sinPerdida;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (visto[u] || c == '=' || c == '\r' || c == '\n') valida = false;
        visto[u] = true;
    }
    if (!valida) {
        AgregarError(QStringLiteral("booInicializarModoPersonalizado"),
                     QStringLiteral("La tabla debe tener 64 caracteres distintos, sin '=' ni saltos de línea."));
        return false;
    }
    return booInicializar(t);
}

// Turns each three bytes into four characters. Empty input is an error here, not an empty result,
// so callers that may have nothing to encode must deal with that themselves.
bool clsB64::booCodificarByteArray(const QByteArray& bytes, QString& salida, bool saltos) {
    salida.clear();
    const qint64 n = bytes.size();
    if (n == 0) {
        AgregarError(QStringLiteral("booCodificarByteArray"), vb::Error::standardDescription(vb::errSubscript));
        return false;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    QByteArray out;
    // Room for four characters per group begun, plus two for CR LF per line: 57 bytes fill one
    // line of 76 characters.
    out.reserve(int((n / 3 + 1) * 4 + (n / 57 + 1) * 2));
    int enLinea = 0;
    // The first two arguments are values still to be looked up; the last two are finished
    // characters, since they may be '='. The line end is written before a group that needs a new
    // line, never after one, so the result does not end in CR LF: 57 bytes give one bare line, and
    // the 58th opens the second.
    auto poner = [&](unsigned char v1, unsigned char v2, char c3, char c4) {
        if (saltos && enLinea == LargoLinea) {
            out.append("\r\n");
            enLinea = 0;
        }
        out.append(char(codificar_[v1]));
        out.append(char(codificar_[v2]));
        out.append(c3);
        out.append(c4);
        enLinea += 4;
    };
    qint64 i = 0;
    // Traced with 77, 97, 110: the values are 19, 22, 5 and 46, which the standard alphabet writes
    // as "TWFu".
    for (; i + 2 < n; i += 3)
        poner(b[i] >> 2, ((b[i] & 3) << 4) | (b[i + 1] >> 4),
              char(codificar_[((b[i + 1] & 15) << 2) | (b[i + 2] >> 6)]), char(codificar_[b[i + 2] & 63]));
    // The missing bits are filled with zeros: 77 alone gives 19 and 16, "TQ==" in the standard
    // alphabet, and 77, 97 give 19, 22 and 4, "TWE=".
    if (n - i == 1)
        poner(b[i] >> 2, (b[i] & 3) << 4, '=', '=');
    else if (n - i == 2)
        poner(b[i] >> 2, ((b[i] & 3) << 4) | (b[i + 1] >> 4), char(codificar_[(b[i + 1] & 15) << 2]), '=');
    salida = platform::fromCp1252(out);
    return true;
}

// Expects text without line ends or fill characters, as limpiar leaves it. Fewer than two
// characters cannot make a byte, so empty text fails too, and salida then keeps its old content.
bool clsB64::booDecodificarEnByteArray(const QString& texto, QByteArray& salida) {
    QByteArray t = platform::toCp1252(texto);
    const qint64 n = t.size();
    if (n < 2) {
        AgregarError(QStringLiteral("booDecodificarEnByteArray"), vb::Error::standardDescription(vb::errSubscript));
        return false;
    }
    auto v = [&](qint64 i) { return decodificar_[(unsigned char)t[i]]; };
    QByteArray out;
    out.reserve(int(n / 4 * 3 + 2));
    qint64 i = 0;
    for (; i + 3 < n; i += 4) {
        // The reverse of the encoder: values 19, 22, 5 and 46 give 76 + 1 = 77, 96 + 1 = 97 and 64
        // + 46 = 110.
        out.append(char((v(i) << 2) | (v(i + 1) >> 4)));
        out.append(char(((v(i + 1) & 15) << 4) | (v(i + 2) >> 2)));
        out.append(char(((v(i + 2) & 3) << 6) | v(i + 3)));
    }
    const qint64 resto = n - i;  // a last single character is ignored
    // A short last group of two characters yields one byte and one of three yields two; this is
    // how the removed fill is accounted for.
    if (resto >= 2) out.append(char((v(i) << 2) | (v(i + 1) >> 4)));
    if (resto == 3) out.append(char(((v(i + 1) & 15) << 4) | (v(i + 2) >> 2)));
    salida = out;
    return true;
}

// An empty string fails, as the byte encoder refuses it, and leaves p_strCadenaB64 empty.
bool clsB64::booCodificarCadena(const QString& p_strCadena, QString& p_strCadenaB64, bool p_booGenerarRetornosCarro) {
    p_strCadenaB64.clear();
    return booCodificarByteArray(platform::toCp1252(p_strCadena), p_strCadenaB64, p_booGenerarRetornosCarro);
}

bool clsB64::booDecodificarCadena(const QString& p_strCadenaB64, QString& p_strCadena) {
    QByteArray bytes;
    if (!booDecodificarEnByteArray(limpiar(p_strCadenaB64), bytes)) return false;
    p_strCadena = platform::fromCp1252(bytes);
    return true;
}

// --- Files -------------------------------------------------------------------

bool clsB64::booExisteFichero(const QString& ruta) {
    QString r = ruta.trimmed();
    return !r.isEmpty() && QFileInfo(platform::nativePath(r)).isFile();
}

bool clsB64::booQuitarAtributos(const QString& ruta) {
    QFile f(platform::nativeTargetPath(ruta.trimmed()));
    // Adds the owner's bits to the present permissions, so those of others are kept.
    return f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

void clsB64::DesprotegerDestino(const QString& ruta) {
    // Only a file of exactly this name, never one a link points to.
    const QString nativa = platform::nativeTargetPath(ruta.trimmed());
    if (nativa.isEmpty()) return;
    const QFileInfo destino(nativa);
    if (destino.isFile() && !destino.isSymLink() && !(destino.permissions() & QFileDevice::WriteOwner))
        booQuitarAtributos(ruta);
}

// Writes what it can of pendiente and leaves the rest there for the next call. With line breaks
// only whole lines of 76 go out until `final`: a first piece of 4000 characters gives 52 lines and
// leaves 48, and the next makes 4048, 53 lines with 20 left.
bool clsB64::booGrabarCadenaB64(QString& pendiente, platform::SaveFile& destino, bool saltos, bool final) {
    if (pendiente.isEmpty()) return true;
    auto escribir = [&](const QString& linea) {
        QByteArray bytes = platform::toCp1252(linea);
        // The separator goes before every line but the first, so the file does not end in an empty
        // line.
        if (saltos && destino.lngEscritos() > 0) bytes.prepend("\r\n");
        // A short write leaves the lambda as an exception, which the catch below turns into an
        // error text and a false result.
        if (destino.write(bytes) != bytes.size()) throw destino.errFallo();
    };
    try {
        if (!saltos) {
            escribir(pendiente);
            pendiente.clear();
            return true;
        }
        while (pendiente.size() >= LargoLinea) {
            escribir(pendiente.left(LargoLinea));
            pendiente.remove(0, LargoLinea);
        }
        if (final && !pendiente.isEmpty()) {
            escribir(pendiente);
            pendiente.clear();
        }
        return true;
    } catch (const vb::Error& e) {
        AgregarError(QStringLiteral("booGrabarCadenaB64"), e.description());
        return false;
    }
}

bool clsB64::booCodificarFichero(const QString& p_strFichero, const QString& p_strFicB64, bool p_booInsertarSaltosLinea) {
    const QString op = QStringLiteral("booCodificarFichero");
    if (!booExisteFichero(p_strFichero)) {
        AgregarError(op, QStringLiteral("No se encuentra: ") + p_strFichero);
        return false;
    }
    // Done only once the source is known to exist, so a wrong source name does not cost the target
    // its read-only attribute.
    DesprotegerDestino(p_strFicB64);

    QFile origen(platform::nativePath(p_strFichero.trimmed()));
    // The encoded file appears whole, or not at all.
    platform::SaveFile destino(platform::nativeTargetPath(p_strFicB64.trimmed()), p_strFicB64.trimmed());
    if (!origen.open(QIODevice::ReadOnly)) {
        AgregarError(op, vb::Error::standardDescription(vb::errPathFileAccess));
        return false;
    }
    if (!destino.open(QIODevice::WriteOnly)) {
        AgregarError(op, destino.errFallo().description());
        return false;
    }
    QString pendiente;
    bool ok = true;
    // An empty source never enters the loop, so it gives an empty encoded file and true, although
    // booCodificarByteArray itself refuses empty input.
    while (ok && !origen.atEnd()) {
        QByteArray pieza = origen.read(PiezaCodificar);
        if (pieza.isEmpty()) break;
        QString codificada;
        // No line breaks are asked for here: 4000 is not a multiple of 76, so lines counted per
        // piece would break at each join. booGrabarCadenaB64 counts them across pieces.
        ok = booCodificarByteArray(pieza, codificada, false);
        if (ok) {
            pendiente += codificada;
            ok = booGrabarCadenaB64(pendiente, destino, p_booInsertarSaltosLinea, false);
        }
    }
    if (ok) ok = booGrabarCadenaB64(pendiente, destino, p_booInsertarSaltosLinea, true);
    if (ok && !destino.commit()) {
        AgregarError(op, destino.errFallo().description());
        ok = false;
    }
    origen.close();
    return ok;
}

bool clsB64::booDecodificarFichero(const QString& p_strFicB64, const QString& p_strFic) {
    const QString op = QStringLiteral("booDecodificarFichero");
    if (!booExisteFichero(p_strFicB64)) {
        AgregarError(op, QStringLiteral("No se encuentra: ") + p_strFicB64);
        return false;
    }
    DesprotegerDestino(p_strFic);

    QFile origen(platform::nativePath(p_strFicB64.trimmed()));
    // The decoded file appears whole, or not at all.
    platform::SaveFile destino(platform::nativeTargetPath(p_strFic.trimmed()), p_strFic.trimmed());
    if (!origen.open(QIODevice::ReadOnly)) {
        AgregarError(op, vb::Error::standardDescription(vb::errPathFileAccess));
        return false;
    }
    if (!destino.open(QIODevice::WriteOnly)) {
        AgregarError(op, destino.errFallo().description());
        return false;
    }
    // The size is taken once, as the loop must recognise the last piece: only there may an
    // incomplete group go to the decoder.
    const qint64 total = origen.size();
    QString acarreo;
    QString retornoPendiente;  // a CR that ended the last piece, before its LF
    bool ok = true;
    for (qint64 leido = 0; ok && leido < total;) {
        QByteArray bytes = origen.read(PiezaDecodificar);
        if (bytes.isEmpty()) break;
        leido += bytes.size();
        const bool ultima = leido >= total;
        QString pieza = retornoPendiente + platform::fromCp1252(bytes);
        retornoPendiente.clear();
        // A line end split between two pieces is still one line end: its CR
        // waits for the next piece instead of decoding as a value.
        if (!ultima && pieza.endsWith(u'\r')) {
            retornoPendiente = QStringLiteral("\r");
            pieza.chop(1);
        }
        QString resto = acarreo + limpiar(pieza);
        acarreo.clear();
        if (!ultima) {
            // Line ends shift the groups against the pieces, so the characters past the last whole
            // group wait in acarreo. With lines of 76, the first 4000 bytes hold 51 full lines and
            // 22 characters, 3898 in all, of which 2 are carried over.
            const int sobra = int(resto.size() % 4);
            acarreo = resto.right(sobra);
            resto.chop(sobra);
        }
        // A piece that held only line ends and fill characters leaves nothing to decode.
        if (resto.isEmpty()) continue;
        QByteArray decodificados;
        ok = booDecodificarEnByteArray(resto, decodificados);
        if (ok && destino.write(decodificados) != decodificados.size()) {
            AgregarError(op, destino.errFallo().description());
            ok = false;
        }
    }
    if (ok && !destino.commit()) {
        AgregarError(op, destino.errFallo().description());
        ok = false;
    }
    origen.close();
    return ok;
}

}  // namespace printengine
