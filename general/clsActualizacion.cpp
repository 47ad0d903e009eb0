/*
 * Loads a signed update information file and answers questions about the version it announces. The
 * raw bytes are split into content and signature, the signature is checked, and only then is the
 * content decoded and read line by line into the public fields and the report collection. The load
 * ends with plausibility tests on what was read, the first failure giving the message. The version
 * texts, the composed version number and the report lookup work on that stored state, so they are
 * meaningful after a load that returned true.
 */
#include "clsActualizacion.h"

#include "ZNG_FIC.h"
#include "bibliotecas/AjustesZNV.h"
#include "bibliotecas/FirmaBiblioteca.h"
#include "jet/Dialect.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Variant.h"

#include <QFile>

#include <limits>

namespace general {

// Compared as text with the untrimmed CHECK value, so even a trailing space in the file makes the
// load fail.
const QString clsActualizacion::kCodigoVerificacion = QStringLiteral("5820");

namespace {

// Kept as bytes because the search runs on the undecoded file: the signature covers bytes, and the
// position found is where they are cut.
const QByteArray kCabeceraFirma = QByteArrayLiteral("[FIRMA]");
const QString kSeccionVersion = QStringLiteral("[CURRENT VERSION]");
// Must stay in upper case, as it is compared with an upper-cased header. Its length also locates
// the language letter that follows it.
const QString kPrefijoInforme = QStringLiteral("[INF/");

// The number a value begins with, to the nearest whole number, halves to the
// even neighbour; error 6 when it does not fit.
qint32 lngNumero(const QString& valor) { return vb::Variant(jet::jetVal(valor)).toLong(); }

// The lines of a text: CR LF, CR or LF end a line; a final line end adds no
// empty line.
QStringList lineas(const QString& texto) {
    QStringList resultado;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n') continue;
        resultado << texto.mid(inicio, i - inicio);
        // Steps over the LF of a CR LF pair, which would otherwise count as a second line end and
        // yield an empty line after each line.
        if (c == u'\r' && i + 1 < n && texto.at(i + 1) == u'\n') ++i;
        inicio = i + 1;
    }
    if (inicio < n) resultado << texto.mid(inicio);
    return resultado;
}

// Nothing is trimmed, so a header followed by a space is an ordinary line. A report line wholly in
// brackets, on the other hand, counts as a header and ends the report.
bool esCabecera(const QString& linea) { return linea.startsWith(u'[') && linea.endsWith(u']'); }

}  // namespace

bool clsActualizacion::booSepararFirma(const QByteArray& p_bytes, QByteArray& p_firmado, QByteArray& p_firma) {
    // The last "[FIRMA]" that starts a line and is followed by a line end.
    qsizetype pos = p_bytes.size();
    // Searches backwards, each round starting one byte before the last hit, so a "[FIRMA]" inside
    // a line of text is passed over.
    while ((pos = p_bytes.lastIndexOf(kCabeceraFirma, pos - 1)) >= 0) {
        const bool inicioLinea = pos == 0 || p_bytes.at(pos - 1) == '\n' || p_bytes.at(pos - 1) == '\r';
        const qsizetype fin = pos + kCabeceraFirma.size();
        const bool finLinea = fin < p_bytes.size() && (p_bytes.at(fin) == '\n' || p_bytes.at(fin) == '\r');
        if (inicioLinea && finLinea) break;
        // A start position of -1 means the last byte to lastIndexOf, so going on from 0 would
        // begin the search again at the end and never finish.
        if (pos == 0) return false;
    }
    if (pos < 0) return false;
    // Only the outer white space is removed. A line break inside the base64 text is a decoding
    // error, so the signature has to stand on one line.
    const QByteArray resto = p_bytes.mid(pos + kCabeceraFirma.size()).trimmed();
    const auto decodificada =
        QByteArray::fromBase64Encoding(resto, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificada || decodificada.decoded.size() != 64) return false;
    // The line end before "[FIRMA]" belongs to the signed part; converting line ends in the file
    // therefore invalidates the signature.
    p_firmado = p_bytes.left(pos);
    p_firma = decodificada.decoded;
    return true;
}

bool clsActualizacion::booFirmaValida(const QByteArray& p_bytes, QByteArray& p_firmado, QString& p_error) {
    p_error.clear();
    const QByteArray clave = QByteArray::fromBase64(
        printengine::AjustesZNV::strValorSeccion(QStringLiteral("GesAct"), QStringLiteral("ClavePublica"),
                                                 printengine::FirmaBiblioteca::strClavePublicaPredeterminada())
            .trimmed()
            .toLatin1());
    if (clave.size() != 32) {
        p_error = QStringLiteral("La clave pública de las actualizaciones no es válida.");
        return false;
    }
    QByteArray firma;
    if (!booSepararFirma(p_bytes, p_firmado, firma)) {
        p_error = QStringLiteral("El archivo de actualizaciones no está firmado.");
        return false;
    }
    // p_firmado is already filled when this test fails, so callers may use it only after a true
    // result.
    if (!printengine::FirmaBiblioteca::booFirmaValida(p_firmado, firma, clave)) {
        p_error = QStringLiteral("La firma del archivo de actualizaciones no es válida.");
        return false;
    }
    return true;
}

bool clsActualizacion::booCargarArchivoIAV(const QString& p_strArchivo) {
    // Emptied before any test, so a failed load also drops the reports of the previous one.
    colInformes_ = vb::Collection::create();
    if (!ZNG_FIC::booExisteFichero(p_strArchivo)) {
        ui::msgBox(QStringLiteral("No se encuentra el archivo '") + p_strArchivo + QStringLiteral("'."));
        return false;
    }
    try {
        QFile f(platform::nativePath(p_strArchivo));
        if (!f.open(QIODevice::ReadOnly))
            throw vb::Error(vb::errPathFileAccess, QStringLiteral("Error de acceso a la ruta o el archivo"));
        // Tested before readAll so that an oversized file is not brought into memory. A file of
        // exactly kTamanoMaximo bytes still passes.
        if (f.size() > kTamanoMaximo) {
            strMensajeError = QStringLiteral("El archivo de actualizaciones es demasiado grande.");
            return false;
        }
        QByteArray firmado;
        QString error;
        // Nothing of a file without the publisher's signature is read.
        if (!booFirmaValida(f.readAll(), firmado, error)) {
            strMensajeError = error;
            return false;
        }
        // A number that does not fit raises vb::Error in here and ends in the catch below; fields
        // assigned before it keep their new values.
        LeerLineas(firmado);
    } catch (const vb::Error& e) {
        strMensajeError = QStringLiteral("Error de Ejecución: ") + e.description();
        return false;
    }
    if (strCheck != kCodigoVerificacion) {
        strMensajeError = QStringLiteral("Check incorrecto : '") + strCheck + QStringLiteral(" '.");
        return false;
    }
    // Counts report sections, not their lines: one for "C" and one for "E" are enough, even when
    // empty.
    if (colInformes_->Count() < 2) {
        strMensajeError =
            QStringLiteral("Número de informes incorrecto: '") + QString::number(colInformes_->Count()) + QStringLiteral("'.");
        return false;
    }
    // The revision alone does not make a version: 0.0.5 is refused, while 0.1.0 passes.
    if (lngAppMajor == 0 && lngAppMinor == 0) {
        strMensajeError = QStringLiteral("Versión incorrecta: ") + QString::number(lngAppMajor) + u'.' +
                          QString::number(lngAppMinor) + u'.' + QString::number(lngAppRevision);
        return false;
    }
    if (strDate.isEmpty()) {
        strMensajeError = QStringLiteral("No se pudo recuperar el campo fecha.");
        return false;
    }
    return true;
}

void clsActualizacion::LeerLineas(const QByteArray& p_firmado) {
    QString seccion;
    vb::CollectionRef informe;
    for (const QString& linea : lineas(platform::fromCp1252(p_firmado))) {
        if (esCabecera(linea)) {
            seccion = linea.trimmed().toUpper();
            // Lets go of the local reference only; the finished report stays in colInformes_.
            informe.reset();
            if (seccion.startsWith(kPrefijoInforme)) {
                informe = vb::Collection::create();
                // The key is the single character after the prefix, in upper case: "[inf/e]" is
                // stored under "E", where colInforme looks for it.
                colInformes_->Add(informe, linea.mid(kPrefijoInforme.size(), 1).trimmed().toUpper());
            }
            continue;
        }
        // Inside a report each line is kept, blank ones too, and a line such as "DATE=x" is text
        // rather than a key.
        if (informe) {
            informe->Add(linea);
            continue;
        }
        if (seccion != kSeccionVersion) continue;
        const qsizetype igual = linea.indexOf(u'=');
        // Skips lines without "=" and lines with nothing before it. The first "=" divides, so a
        // value may contain further ones.
        if (igual <= 0) continue;
        const QString clave = linea.left(igual).trimmed().toUpper();
        const QString valor = linea.mid(igual + 1);
        // When a key is repeated, the last one wins. Unknown keys are ignored.
        if (clave == QStringLiteral("CHECK")) strCheck = valor;
        else if (clave == QStringLiteral("APPMAJOR")) lngAppMajor = lngNumero(valor);
        else if (clave == QStringLiteral("APPMINOR")) lngAppMinor = lngNumero(valor);
        else if (clave == QStringLiteral("APPREVISION")) lngAppRevision = lngNumero(valor);
        else if (clave == QStringLiteral("FILE")) strFile = valor.trimmed();
        else if (clave == QStringLiteral("SIZE")) lngSize = lngNumero(valor);
        else if (clave == QStringLiteral("CONTROL")) strControl = valor;
        else if (clave == QStringLiteral("DATE")) strDate = valor;
    }
}

vb::CollectionRef clsActualizacion::colInforme(const QString& p_strIdioma) const {
    const QString clave = p_strIdioma.trimmed().toUpper();
    if (!clave.isEmpty() && colInformes_->Contains(clave)) return colInformes_->Sub(clave);
    if (clave == QStringLiteral("C")) return colInformes_->Count() > 0 ? colInformes_->Sub(1) : nullptr;
    // Recurses once at most: with "C" the call ends at one of the two returns above.
    return colInforme(QStringLiteral("C"));
}

QString clsActualizacion::strDescripcionVersion_Numero() const {
    QString t = QString::number(lngAppMajor) + u'.' + QString::number(lngAppMinor);
    if (lngAppRevision != 0) t += u'.' + QString::number(lngAppRevision);
    return t;
}

QString clsActualizacion::strDescripcionVersion() const {
    return u'v' + strDescripcionVersion_Numero() + u' ' + strDate;
}

qint32 clsActualizacion::lngComponerVersion(qint32 p_lngMajor, qint32 p_lngMinor, qint32 p_lngRevision) {
    // Computed in 64 bits so the product cannot overflow before the range test. 1.2.3 gives 10203.
    // Values follow version order only while minor and revision stay within 0 to 99: 1.100.0 gives
    // 20000, the same as 2.0.0.
    const qint64 v = qint64(p_lngMajor) * 10000 + qint64(p_lngMinor) * 100 + qint64(p_lngRevision);
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min()) return 0;
    return qint32(v);
}

qint32 clsActualizacion::lngVersionUnica() const {
    return lngComponerVersion(lngAppMajor, lngAppMinor, lngAppRevision);
}

}  // namespace general
