/*
 * Describes fixed-width text records as nested collections, then uses them to build a line from
 * values, recognise a line's record and cut a line into values. A format holds records and a
 * record holds fields; fields that define the type are also kept in a second list, by which the
 * record is recognised. ObtenerValoresCalculados has to run after the fields are added and before
 * a line is read, because reading needs the positions it stores, while writing needs only the
 * lengths. One further routine copies a byte range out of a file. Failures are reported in a box
 * and returned as false, null or an empty text.
 */
#include "ZNG_FOR_FIC.h"

#include "Internos.h"
#include "zng/ZNG_FIC.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "vb/Error.h"

#include <QFile>

namespace printengine::ZNG_FOR_FIC {

using internos::caja;

namespace {

QString n(const QString& t) { return t.trimmed().toUpper(); }

// Runs a step; a failure shows its box titled with the operation.
template <class F>
bool paso(const QString& titulo, F&& f) {
    // Only vb::Error is caught, and whatever the step did before throwing stays done.
    try {
        f();
        return true;
    } catch (const vb::Error& e) {
        caja(e.description(), titulo);
        return false;
    }
}

vb::CollectionRef sub(const vb::Collection& c, const QString& clave, const QString& mensaje) {
    // Asking Contains first lets an absent key show the caller's own message instead of the
    // collection's error.
    vb::CollectionRef r = c.Contains(clave) ? c.Sub(clave) : nullptr;
    if (!r) caja(mensaje);
    return r;
}

}  // namespace

vb::CollectionRef colNuevoFormato(const QString& nombre) {
    auto f = vb::Collection::create();
    // Both keys are needed from the start: booAgregarRegistro takes its key from the record's name
    // and looks up FTO_REGS without creating it.
    f->Add(n(nombre), QStringLiteral("FTO_NOM"));
    f->Add(vb::Collection::create(), QStringLiteral("FTO_REGS"));
    return f;
}

vb::CollectionRef colNuevoRegistro(const QString& nombre) {
    auto r = vb::Collection::create();
    r->Add(n(nombre), QStringLiteral("REG_NOM"));
    r->Add(vb::Collection::create(), QStringLiteral("REG_CPOS"));
    r->Add(vb::Collection::create(), QStringLiteral("REG_CPOS_TIPO"));
    return r;
}

vb::CollectionRef colNuevoCampo(const QString& nombre, const QString& tipo, qint32 longitud, const QString& valor,
                                bool defineTipo, const vb::CollectionRef& registro) {
    auto c = vb::Collection::create();
    c->Add(n(nombre), QStringLiteral("CPO_NOM"));
    c->Add(n(tipo), QStringLiteral("CPO_TIP"));
    c->Add(longitud, QStringLiteral("CPO_LON"));
    // Stored trimmed and in capitals, and booIdentificarRegistro compares it exactly, so a line
    // holding "a1" does not match a field made with "a1", which is kept as "A1".
    c->Add(n(valor), QStringLiteral("CPO_VAL"));
    c->Add(defineTipo, QStringLiteral("CPO_DEFINE_TIPO"));
    // Without a record the field is made but attached to nothing; a record that cannot take it
    // turns the result into null.
    if (registro && !booAgregarCampo(*registro, c)) return nullptr;
    return c;
}

vb::CollectionRef colRegistrosFormato(const vb::Collection& formato) {
    return sub(formato, QStringLiteral("FTO_REGS"), QStringLiteral("No se encontró la colección de registros del formato."));
}

vb::CollectionRef colCamposRegistro(const vb::Collection& registro) {
    return sub(registro, QStringLiteral("REG_CPOS"), QStringLiteral("No se encontró la colección de campos del registro."));
}

vb::CollectionRef colCamposTipoRegistro(const vb::Collection& registro) {
    return sub(registro, QStringLiteral("REG_CPOS_TIPO"),
               QStringLiteral("No se encontró la colección de campos tipo del registro."));
}

vb::CollectionRef colRegistroFormato(const vb::Collection& formato, const QString& nombre) {
    vb::CollectionRef regs = colRegistrosFormato(formato);
    if (!regs) return nullptr;
    try {
        // The lookup uses the normalised name, so case and outer blanks do not matter; the box
        // shows the name as the caller wrote it.
        return regs->Sub(n(nombre));
    } catch (const vb::Error& e) {
        caja(QStringLiteral("Error al recuperar el registro '") + nombre + QStringLiteral("' del formato. Error: ") +
             e.description());
        return nullptr;
    }
}

bool booAgregarRegistro(vb::Collection& formato, const vb::CollectionRef& registro) {
    return paso(QStringLiteral("booAgregarRegistro"), [&] {
        // Thrown inside the step so that a null record ends in the same box and false as any other
        // failure.
        if (!registro) throw vb::Error(vb::errObjectRequired);
        formato.Sub(QStringLiteral("FTO_REGS"))->Add(registro, registro->Text(QStringLiteral("REG_NOM")));
    });
}

bool booAgregarCampo(vb::Collection& registro, const vb::CollectionRef& campo) {
    return paso(QStringLiteral("booAgregarCampo"), [&] {
        if (!campo) throw vb::Error(vb::errObjectRequired);
        const QString nombre = campo->Text(QStringLiteral("CPO_NOM"));
        registro.Sub(QStringLiteral("REG_CPOS"))->Add(campo, nombre);
        // Both lists are given the same field reference. booIdentificarRegistro depends on it: it
        // reads through this second list the positions that ObtenerValoresCalculados adds through
        // the first.
        if (campo->Item(QStringLiteral("CPO_DEFINE_TIPO")).toBool())
            registro.Sub(QStringLiteral("REG_CPOS_TIPO"))->Add(campo, nombre);
    });
}

void ObtenerValoresCalculados(vb::Collection& formato) {
    const QString titulo = QStringLiteral("ObtenerValoresCalculados");
    vb::CollectionRef regs = colRegistrosFormato(formato);
    if (!regs) return;
    for (const auto& e : regs->entries()) {
        vb::CollectionRef reg = e.value.asCollection();
        if (!reg) continue;
        // Positions count from 1 and include both ends: lengths 3 and 5 give 1 to 3 and 4 to 8,
        // and a record length of 8. They are 64-bit so that a sum too large for the stored 32 bits
        // can be seen before the cast.
        qint64 pos = 1, fin = 0;
        if (vb::CollectionRef campos = colCamposRegistro(*reg)) {
            for (const auto& c : campos->entries()) {
                vb::CollectionRef campo = c.value.asCollection();
                // A negative length counts as 0. Such a field ends one before it starts, and the
                // next one begins at the same position.
                const qint64 lon = qMax<qint64>(0, campo->Item(QStringLiteral("CPO_LON")).toLong());
                fin = pos + lon - 1;
                if (fin > INT32_MAX) {
                    caja(vb::Error::standardDescription(vb::errOverflow), titulo);
                    // Stops the whole calculation: records already done keep their positions,
                    // while this one gets no length and later ones get nothing.
                    return;
                }
                // Each position is added in a step of its own, so one that fails shows its box and
                // the walk goes on.
                paso(titulo, [&] { campo->Add(qint32(pos), QStringLiteral("POS_INI")); });
                paso(titulo, [&] { campo->Add(qint32(fin), QStringLiteral("POS_FIN")); });
                pos = fin + 1;
            }
        }
        // The end of the last field is the record's length; a record without fields gets 0.
        paso(titulo, [&] { reg->Add(qint32(fin), QStringLiteral("REG_LONGITUD")); });
    }
}

QString strValorCampo(const vb::Collection& campo, const QString& valor) {
    QString r;
    paso(QStringLiteral("strValorCampo"), [&] {
        const qint32 lon = campo.Item(QStringLiteral("CPO_LON")).toLong();
        // Numbers keep only their digits and are filled with zeros on the left: "12.5" in length 6
        // gives "000125". When too long they lose their leading digits, so "12345" in length 3
        // gives "345".
        if (campo.Text(QStringLiteral("CPO_TIP")) == QStringLiteral("NUM")) {
            for (QChar c : valor)
                if (c >= u'0' && c <= u'9') r += c;
            if (lon >= 1) r = r.size() > lon ? r.right(lon) : r.rightJustified(lon, u'0');
        } else {
            r = valor.trimmed();
            // Text works from the other side, filled with blanks on the right and cut at its end:
            // "ABCDE" in length 3 gives "ABC". A length below 1 leaves either kind at its natural
            // size.
            if (lon >= 1) r = r.size() > lon ? r.left(lon) : r.leftJustified(lon, u' ');
        }
    });
    return r;
}

QString strGenerarRegistro(const vb::Collection& registro, const vb::Collection& valores) {
    vb::CollectionRef campos = colCamposRegistro(registro);
    if (!campos) return QString();
    QString r;
    for (const auto& e : campos->entries()) {
        vb::CollectionRef campo = e.value.asCollection();
        const QString nombre = campo->Text(QStringLiteral("CPO_NOM"));
        QString bruto;
        // A type field writes its fixed value and ignores any value passed under its name.
        if (campo->Item(QStringLiteral("CPO_DEFINE_TIPO")).toBool()) {
            bruto = campo->Text(QStringLiteral("CPO_VAL"));
        } else if (!paso(QStringLiteral("strGenerarRegistro"), [&] { bruto = valores.Text(nombre); })) {
            // The field is still written below from an empty text, as zeros or blanks to its
            // length, so the fields after it keep their columns.
            caja(QStringLiteral("No se pudo recuperar el valor del campo '") + nombre + QStringLiteral("'."));
        }
        // The order of the fields alone places them; the stored positions are not read here.
        r += strValorCampo(*campo, bruto);
    }
    return r;
}

QString strExtraerCampoRegistro(const QString& linea, const vb::Collection& campo) {
    QString r;
    paso(QStringLiteral("strExtraerCampoRegistro"), [&] {
        const qint64 ini = campo.Item(QStringLiteral("POS_INI")).toLong();
        // A field of length 0 takes everything from its start to the end of the line.
        qint64 fin = campo.Item(QStringLiteral("CPO_LON")).toLong() == 0 ? linea.size()
                                                                           : campo.Item(QStringLiteral("POS_FIN")).toLong();
        // A line that stops before the field gives an empty text, not an error; one that stops
        // inside it gives the part present.
        if (ini > linea.size() || ini < 1) return;
        fin = qMin<qint64>(fin, linea.size());
        if (fin < ini) return;
        // Positions from 1 become an offset from 0: a field at 4 to 8 is read as mid(3, 5).
        r = linea.mid(ini - 1, fin - ini + 1).trimmed();
    });
    return r;
}

bool booIdentificarRegistro(const vb::Collection& formato, const QString& linea, QString& nombre) {
    vb::CollectionRef regs = colRegistrosFormato(formato);
    if (!regs) return false;
    // The first record that fits wins, so the order in which records were added matters when
    // several could fit.
    for (const auto& e : regs->entries()) {
        vb::CollectionRef reg = e.value.asCollection();
        vb::CollectionRef tipo = colCamposTipoRegistro(*reg);
        if (!tipo) return false;
        // Stays true for a record without type fields, which therefore fits every line and hides
        // the records after it.
        bool coincide = true;
        for (const auto& c : tipo->entries()) {
            vb::CollectionRef campo = c.value.asCollection();
            if (strExtraerCampoRegistro(linea, *campo) != campo->Text(QStringLiteral("CPO_VAL"))) {
                coincide = false;
                break;
            }
        }
        if (coincide) {
            nombre = reg->Text(QStringLiteral("REG_NOM"));
            return true;
        }
    }
    // Without a match nombre keeps what the caller had in it.
    return false;
}

vb::CollectionRef colValoresRegistro(const QString& linea, const vb::Collection& registro) {
    vb::CollectionRef campos = colCamposRegistro(registro);
    if (!campos) return nullptr;
    // Keyed by field name, the same shape strGenerarRegistro takes its values from. One field that
    // cannot be added discards the whole result.
    auto valores = vb::Collection::create();
    for (const auto& e : campos->entries()) {
        vb::CollectionRef campo = e.value.asCollection();
        if (!paso(QStringLiteral("colValoresRegistro"), [&] {
                valores->Add(strExtraerCampoRegistro(linea, *campo), campo->Text(QStringLiteral("CPO_NOM")));
            }))
            return nullptr;
    }
    return valores;
}

bool booExtraerCadenadeFichero(const QString& ruta, qint32 inicio, qint32 longitud, QString& destino,
                               bool booAFichero) {
    const QString titulo = QStringLiteral("booExtraerCadenadeFichero");
    // destino works both ways: for a file it is the path to write, or receives a temporary name
    // when empty; otherwise it is cleared now and receives the text at the end, so a failure
    // leaves it empty.
    if (booAFichero && destino.isEmpty()) destino = ::ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNV"));
    if (!booAFichero) destino.clear();
    QFile origen(platform::nativePath(ruta));
    if (inicio < 1 || longitud < 0 || !origen.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(inicio < 1 || longitud < 0 ? vb::errInvalidCall : vb::errFileNotFound),
             titulo);
        return false;
    }
    // The range replaces the file whole; after a failure the file keeps
    // what it held.
    platform::SaveFile salida(platform::nativeTargetPath(destino), destino);
    // salida exists in both modes but is opened only when writing to a file.
    if (booAFichero) {
        if (destino.isEmpty() || !salida.open(QIODevice::WriteOnly)) {
            caja(salida.errFallo().description(), titulo);
            return false;
        }
    }
    // inicio counts bytes from 1, so 1 is offset 0.
    if (!origen.seek(inicio - 1)) {
        caja(vb::Error::standardDescription(vb::errInvalidCall), titulo);
        return false;
    }
    constexpr qint32 Bloque = 5000;
    QByteArray texto;
    // Reads in blocks to bound the memory used when copying to a file: 12000 bytes go as 5000,
    // 5000 and 2000.
    for (qint64 resta = longitud; resta > 0;) {
        const QByteArray b = origen.read(qMin<qint64>(resta, Bloque));
        if (b.isEmpty()) break;  // the end of the source: the range stops there
        resta -= b.size();
        if (booAFichero) {
            if (salida.write(b) != b.size()) {
                caja(salida.errFallo().description(), titulo);
                return false;
            }
        } else {
            texto += b;
        }
    }
    // The new content takes effect only here, which is why the earlier returns simply leave
    // without committing.
    if (booAFichero && !salida.commit()) {
        caja(salida.errFallo().description(), titulo);
        return false;
    }
    // Decoded once all bytes are in, and only for the text mode; a file receives the bytes
    // unconverted.
    if (!booAFichero) destino = platform::fromCp1252(texto);
    return true;
}

}  // namespace printengine::ZNG_FOR_FIC
