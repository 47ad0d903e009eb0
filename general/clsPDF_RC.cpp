// The control record written in front of the data of the PDF417 pictures.
//
// OFFSET SIZE MEANING (type "A0")
//      0    9 "ZNVCORVAN"
//      9    2 "A0"
//     11    9 length of the described file in bytes, zero-padded decimal
//     20   77 spaces
//     97    3 "ZNV"
// Type "A1" adds, after the length, the number of vowels (A E I O U a e i o
// u), digits and spaces of the file, 9 digits each, and 50 spaces instead of
// 77. Example: a file "Abc 12" gives, for "A1",
//   ZNVCORVANA1000000006000000001000000002000000001<50 spaces>ZNV
// The record is 100 bytes in the file, followed by every byte of the file.
#include "ZNG_FIC.h"
#include "ZNG_FIC_Extraer.h"
#include "ZNG_FINI.h"
#include "clsFicTemporal.h"
#include "clsPDF.h"
#include "platform/Cp1252.h"
#include "platform/WorkFile.h"
#include "vb/Trap.h"
#include "zng/ZNG_STR.h"

#include <QFile>
#include <QFileInfo>

namespace general {

namespace {

const QString kAppTitle = QStringLiteral("KZ11_GDLL");
// Characters and bytes agree here because the record is written in Windows-1252, one byte per
// character.
constexpr int kLongitudRC = 100;
constexpr qint64 kPiezaAgregar = 5000;

void info(const QString& text, std::optional<QString> title = std::nullopt) {
    ui::msgBox(text, ui::Icon::Information, ui::Buttons::Ok, std::move(title), kAppTitle);
}

// The debug copies are made "failures ignored": the common copy routine
// would show a box, so this one stays silent. They hold the filing data, so
// only their owner may read them.
void copiaSilenciosa(const QString& origen, const QString& destino) {
    ::ZNG_FIC::strCopiarSinAviso(origen, destino, QString(), 0600);
}


}  // namespace

bool clsPDF::booExisteTipoRC(const QString& tipo) const { return colTiposRC->Contains(tipo); }

// Builds one 9-character field: the sign is dropped and zeros go in front, so 6 gives "000000006".
// Padding does not cut: 1234567890 comes out with 10 characters. Such a text, or the empty one
// left by an overflow, fails the length check in strConstruirRegistro.
QString clsPDF::strCampoNumerico(qint64 valor) {
    QString out;
    vb::Trap trap(QStringLiteral("Obtener Campo Numerico de Control"), kAppTitle);
    trap.step([&] {
        const qint64 v = valor < 0 ? -valor : valor;
        if (v > 2147483647LL) throw vb::Error(vb::errOverflow);
        out = QString::number(v).rightJustified(9, u'0');
    });
    return out;
}

// Counts a single line and resets the three outputs first, so a caller that wants totals must add
// them up itself. Accented vowels are not counted. Changing what counts here would make existing
// A1 records fail the comparison in booExtraerRC.
void clsPDF::lngVocales(const QString& linea, qint32& vocales, qint32& digitos, qint32& espacios) {
    vocales = digitos = espacios = 0;
    static const QString kVocales = QStringLiteral("AEIOUaeiou");
    for (QChar c : linea) {
        if (kVocales.contains(c))
            ++vocales;
        else if (c >= u'0' && c <= u'9')
            ++digitos;
        else if (c == u' ')
            ++espacios;
    }
}

// Joins the fields in the order they were added and consumes the collection: datos is empty
// afterwards. An empty result means failure, already reported in a box.
QString clsPDF::strConstruirRegistro(vb::Collection& datos, int longitudEsperada) {
    QString datosTexto;
    while (datos.Count() > 0) {
        datosTexto += datos.Item(1).toStr();
        datos.Remove(1);
    }
    // Catches a field that came out too long or empty, and also an unknown type, which arrives
    // here with 0 expected characters.
    if (datosTexto.size() != longitudEsperada) {
        info(QStringLiteral("Error de longitud en el área de datos al generar el registro de control."));
        return QString();
    }
    // The 9 and 3 are the lengths of the two markers. With 11 characters of data, 100 - (9 + 3 +
    // 11) leaves 77 spaces; with 38 it leaves 50.
    const int relleno = kLongitudRC - (9 + 3 + int(datosTexto.size()));
    const QString registro = QStringLiteral("ZNVCORVAN") + datosTexto +
                             QString(relleno > 0 ? relleno : 0, u' ') + QStringLiteral("ZNV");
    if (registro.size() != kLongitudRC) {
        info(QStringLiteral("Error al crear el registro de control del código de barras."));
        return QString();
    }
    return registro;
}

// Computes the record from the file as it is on disk now. booExtraerRC calls this to verify a
// stored record, so the same type and content must keep giving the same text. Returns an empty
// string on failure.
QString clsPDF::strRegistroControl(const QString& p_strTipo, const QString& p_strFichero) {
    if (!ZNG_FIC::booExisteFichero(p_strFichero)) {
        info(QStringLiteral("No se encuentra el archivo '") + p_strFichero + QStringLiteral("'."),
             QStringLiteral("strRegistroControl"));
        return QString();
    }
    QString registro;
    vb::Trap trap(QStringLiteral("strRegistroControl"), kAppTitle);
    trap.step([&] {
        vb::Collection datos;
        datos.Add(vb::Variant(p_strTipo));
        datos.Add(vb::Variant(strCampoNumerico(QFileInfo(p_strFichero).size())));
        int esperada = 0;
        if (p_strTipo == QStringLiteral("A0")) {
            esperada = 11;
        } else if (p_strTipo == QStringLiteral("A1")) {
            // Two characters of type plus four fields of 9: length, vowels, digits and spaces.
            esperada = 38;
            QFile f(p_strFichero);
            if (!f.open(QIODevice::ReadOnly)) throw vb::Error(vb::errPathFileAccess);
            qint32 tv = 0, td = 0, ts = 0;
            // Line ends are never counted, so any split at CR or LF will do.
            QByteArray bytes = f.readAll();
            bytes.replace('\r', '\n');
            for (const QByteArray& line : bytes.split('\n')) {
                qint32 v = 0, d = 0, s = 0;
                lngVocales(platform::fromCp1252(line), v, d, s);
                tv += v;
                td += d;
                ts += s;
            }
            datos.Add(vb::Variant(strCampoNumerico(tv)));
            datos.Add(vb::Variant(strCampoNumerico(td)));
            datos.Add(vb::Variant(strCampoNumerico(ts)));
        }
        registro = strConstruirRegistro(datos, esperada);
    });
    if (trap.failed()) registro.clear();
    if (registro.size() != kLongitudRC) {
        info(QStringLiteral("No se pudo generar el registro de control del PDF"));
        return QString();
    }
    return registro;
}

// Writes the record and then the bytes of origen to destino, replacing an earlier destino. A
// record of the wrong length is logged first; the size check after the copy then makes the result
// false.
bool clsPDF::booAgregarRC(const QString& origen, const QString& registro, const QString& destino) {
    if (registro.size() != kLongitudRC)
        EscribirLog(QStringLiteral("Error: La longitud del registro RC no es correcto."));
    vb::Trap trap(QStringLiteral("booAgregarRC"), kAppTitle);
    const qint64 n = QFileInfo(origen).size();
    trap.step([&] { ZNG_FIC::booBorrarFichero(destino); });
    trap.step([&] {
        QFile in(origen);
        // The copy with the record is a work file of the generation.
        platform::WorkFile out(destino);
        if (!in.open(QIODevice::ReadOnly)) throw vb::Error(vb::errFileNotFound);
        if (!out.open(QIODevice::WriteOnly)) throw out.errFallo();
        const QByteArray head = platform::toCp1252(registro);
        if (out.write(head) != head.size()) throw out.errFallo();
        const qint64 completas = n / kPiezaAgregar;
        const qint64 resto = n % kPiezaAgregar;
        // The extra round carries the remainder. With 12000 bytes there are 2 full pieces and a
        // rest of 2000, so rounds 1 and 2 copy 5000 each and round 3 copies 2000. With 10000 bytes
        // the rest is 0 and round 3 is skipped.
        for (qint64 i = 1; i <= completas + 1; ++i) {
            const qint64 size = i > completas ? resto : kPiezaAgregar;
            if (size <= 0) continue;
            const QByteArray piece = in.read(size);
            if (piece.size() != size) throw vb::Error(57);
            if (out.write(piece) != size) throw out.errFallo();
        }
        if (!out.commit()) throw out.errFallo();
    });
    if (trap.ok() && QFileInfo(destino).size() != n + kLongitudRC) {
        EscribirLog(QStringLiteral("  Error: La longitud del fichero PDF codificado no es la esperada."));
        trap.markFailed();
    }
    if (trap.ok() && booCopiaRC) {
        // The root of drive C: is the configuration folder.
        const QString carpeta = ZNG_FIC::strDirectorioWindows();
        copiaSilenciosa(origen, ZNG_FIC::strComponerRuta(carpeta, QStringLiteral("ZNVPDF_SIN_RC.TXT")));
        copiaSilenciosa(destino, ZNG_FIC::strComponerRuta(carpeta, QStringLiteral("ZNVPDF_CON_RC.TXT")));
    }
    return trap.ok();
}

// Cuts the record off into a new temporary file and verifies it. Codes on failure: "-" the source
// is missing or an error was raised, "C" no temporary file or a failed copy, "F" unknown type or a
// length field that is not all digits, "L" the rest has another length than the record says, "V"
// the rebuilt record differs. The output path can be set after a failure too, so the return value
// decides.
bool clsPDF::booExtraerRC(const QString& p_strFicheroConRC, QString& p_strFicheroSinRC,
                          QString& p_strCodigoError) {
    p_strCodigoError.clear();
    p_strFicheroSinRC.clear();
    bool resultado = false;
    vb::Trap trap(QStringLiteral("booExtraerRC"), kAppTitle);
    trap.step([&] {
        if (!ZNG_FIC::booExisteFichero(p_strFicheroConRC)) {
            info(QStringLiteral("No se encontró el fichero para extraer el RC: '") + p_strFicheroConRC +
                 QStringLiteral("'."));
            p_strCodigoError = QStringLiteral("-");
            return;
        }
        p_strFicheroSinRC = strNombreFicheroTemporal(QStringLiteral("LPDF"));
        const qint64 n = QFileInfo(p_strFicheroConRC).size();
        const qint32 pieza = n >= kLongitudRC ? kLongitudRC : 0;
        QString cabecera;
        if (p_strFicheroSinRC.isEmpty() ||
            !ZNG_FIC::booExtraerCadenaFichero(p_strFicheroConRC, p_strFicheroSinRC, pieza, cabecera)) {
            p_strCodigoError = QStringLiteral("C");
            return;
        }
        if (n == 0) {
            resultado = true;
            return;
        }
        // A file without a record is accepted as it is. Its first 100 bytes may already have been
        // cut off into cabecera, so it is copied again in full.
        if (!cabecera.startsWith(QStringLiteral("ZNVCORVAN")) || cabecera.size() != kLongitudRC ||
            !cabecera.endsWith(QStringLiteral("ZNV"))) {
            QString vacia;
            if (!ZNG_FIC::booExtraerCadenaFichero(p_strFicheroConRC, p_strFicheroSinRC, 0, vacia)) {
                p_strCodigoError = QStringLiteral("C");
                return;
            }
            resultado = true;
            return;
        }
        const QString tipo = cabecera.mid(9, 2);
        const QString campoLongitud = cabecera.mid(11, 9);
        if (!booExisteTipoRC(tipo) || !printengine::ZNG_STR::booTodoDigitos(campoLongitud)) {
            p_strCodigoError = QStringLiteral("F");
            return;
        }
        // The digits test must come first, since toLongLong would turn other text into 0.
        // Comparing the length before rebuilding the record gives a truncated file the code "L"
        // instead of "V".
        if (campoLongitud.toLongLong() != QFileInfo(p_strFicheroSinRC).size()) {
            p_strCodigoError = QStringLiteral("L");
            return;
        }
        // The rebuilt text covers type, length and padding and, for "A1", the counts. An "A1" file
        // of the right length in which a digit became a letter ends in "V".
        if (strRegistroControl(tipo, p_strFicheroSinRC) == cabecera) {
            resultado = true;
            return;
        }
        p_strCodigoError = QStringLiteral("V");
    });
    if (trap.failed()) {
        p_strCodigoError = QStringLiteral("-");
        return false;
    }
    return resultado;
}

namespace ZNG_FIC {

// Puts the first pieza bytes in texto and the rest in destino. With pieza 100 and 250 bytes, round
// 1 fills texto and rounds 2 and 3 write 100 and 50 bytes. The early return for pieza 0 copies the
// whole file and also keeps the division below from dividing by zero.
bool booExtraerCadenaFichero(const QString& origen, const QString& destino, qint32 pieza,
                             QString& texto) {
    vb::Trap trap(QStringLiteral("booExtraerCadenaFichero"), kAppTitle);
    ::ZNG_FIC::booBorrarFichero(destino);
    texto.clear();
    if (pieza == 0) return ::ZNG_FIC::booCopiarFichero(origen, destino);
    trap.step([&] {
        QFile in(origen);
        // The rest of the file is a work file of its caller.
        platform::WorkFile out(destino);
        if (!in.open(QIODevice::ReadOnly)) throw vb::Error(vb::errFileNotFound);
        if (!out.open(QIODevice::WriteOnly)) throw out.errFallo();
        const qint64 n = in.size();
        const qint64 completas = n / pieza;
        const qint64 resto = n % pieza;
        for (qint64 i = 1; i <= completas + 1; ++i) {
            const qint64 size = i > completas ? resto : pieza;
            if (size < 1) continue;
            const QByteArray bytes = in.read(size);
            if (bytes.size() != size) throw vb::Error(57);
            // A file shorter than pieza has its one piece in round 1 with a smaller size; that
            // piece goes to destino and texto stays empty.
            if (i == 1 && size == pieza)
                texto = platform::fromCp1252(bytes);
            else if (out.write(bytes) != size)
                throw out.errFallo();
        }
        if (!out.commit()) throw out.errFallo();
    });
    return trap.ok();
}

}  // namespace ZNG_FIC

}  // namespace general
