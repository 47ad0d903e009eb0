/*
 * Turns the data of one payment document into three fixed-length records and has F_BARCODE draw
 * each of them as a bitmap. The constructor fills a nested collection (format, then CAMPOS, then
 * field) that the record and bitmap steps later read by key. booGenerarEtiquetas draws a receipt
 * part from an MD5 digest, derives its check digit, gathers the values under the field names and
 * passes them through strGenerarRegistro and booObtenerBMP. Its outputs are filled only once the
 * three bitmaps have succeeded. booObtenerBMP_EAN128 stands apart: it draws a caller's own record
 * and uses none of the format tables.
 */
#include "clsZnvCode1D.h"

#include "F_BARCODE.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_STR.h"
#include "clsConvAnagr.h"
#include "clsFicTemporal.h"
#include "clsMD5.h"
#include "vb/Trap.h"

#include <QDateTime>
#include <chrono>
#include <cmath>

namespace general {

namespace {

const QString kAppTitle = QStringLiteral("KZ11_GDLL");
// The type and alignment codes are stored with each field and handed on to ZNG_STR::strJustificar
// as they are, so these numbers have to agree with the ones that function tests.
constexpr qint16 kNumerico = 33;
constexpr qint16 kTexto = 31;
constexpr qint16 kDerecha = 10;   // value right-aligned, filled in front
constexpr qint16 kIzquierda = 11; // value left-aligned, filled behind

void info(const QString& text) { ui::msgBox(text, ui::Icon::Information, ui::Buttons::Ok, std::nullopt, kAppTitle); }

// The leading number of a text, as the legacy Val read it.
qint64 valor(const QString& texto) {
    // Reading stops at the first character that is not a digit: " 12A7" gives 12. A text without
    // leading digits, a lone sign or a number too big for 64 bits makes toLongLong fail, and the
    // result is 0.
    QString t = texto.trimmed();
    int i = 0;
    QString digits;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) digits += t[i++];
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') digits += t[i++];
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    return ok ? v : 0;
}

}  // namespace

// Walks the digest backwards and prepends each digit, which keeps the original order: from
// "A1B2C3" a length of 2 gives "23" and a length of 5 gives "00123".
QString strDigitosJustificante(const QString& p_strResumen, int p_intLongitud) {
    QString digitos;
    for (qsizetype i = p_strResumen.size() - 1; i >= 0 && digitos.size() < p_intLongitud; --i)
        if (p_strResumen[i] >= u'0' && p_strResumen[i] <= u'9') digitos.prepend(p_strResumen[i]);
    // qMax keeps a negative length from reaching rightJustified; the loop has then taken nothing
    // and the result is empty.
    return digitos.rightJustified(qMax(p_intLongitud, 0), u'0');
}

clsZnvCode1D::clsZnvCode1D()
    : colFormatos_(vb::Collection::create()),
      aleatorio_(std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count())) {
    // The path must be set before CargarFormatos runs, because AgregarCampo looks up each default
    // value in that file.
    strFicheroIni_ = ZNG_FIC::strComponerRuta(ZNG_FIC::strDirectorioWindows(), QStringLiteral("ZNVCODE1D.INI"));
    CargarFormatos();
}

// Has to run before AgregarCampo for the same format, which looks up the CAMPOS collection created
// here.
void clsZnvCode1D::AgregarFormato(const QString& nombre, const QString& codigoBmp, qint32 anchoBmp,
                                  qint32 altoBmp, qint32 anchoOcx) {
    vb::Trap trap(QStringLiteral("AgregarFormato"), kAppTitle);
    trap.step([&] {
        auto formato = vb::Collection::create();
        formato->Add(vb::Variant(nombre), QStringLiteral("NOMBRE"));
        formato->Add(vb::Variant(codigoBmp), QStringLiteral("CODIGO_BMP"));
        formato->Add(vb::Variant(anchoBmp), QStringLiteral("ANCHO_BMP"));
        formato->Add(vb::Variant(altoBmp), QStringLiteral("ALTO_BMP"));
        formato->Add(vb::Variant(anchoOcx), QStringLiteral("ANCHO_OCX"));
        formato->Add(vb::Variant(vb::Collection::create()), QStringLiteral("CAMPOS"));
        // The format's name is its key in colFormatos_, so later lookups with Sub(formato) depend
        // on the exact names given in CargarFormatos.
        colFormatos_->Add(vb::Variant(formato), nombre);
    });
}

// The order of the calls matters as well as their content: strGenerarRegistro joins the fields as
// the CAMPOS collection lists them, with no position stored in the field itself.
void clsZnvCode1D::AgregarCampo(const QString& formato, const QString& campo, qint32 longitud,
                                qint16 alineacion, qint16 tipo, const QString& valorDefecto, bool constante) {
    vb::Trap trap(QStringLiteral("AgregarCampo"), kAppTitle);
    trap.step([&] {
        QString valor = valorDefecto;
        // The INI value replaces the built-in one for constant fields too, so a changed EMISOR or
        // ORIGEN reaches both the printed record and the check digit. Without the file the value
        // passed in is kept.
        if (ZNG_FIC::booExisteFichero(strFicheroIni_))
            valor = ZNG_FINI::strLeerValorIni(strFicheroIni_, formato, campo, valorDefecto);
        auto c = vb::Collection::create();
        c->Add(vb::Variant(campo), QStringLiteral("NOMBRE"));
        c->Add(vb::Variant(longitud), QStringLiteral("LONGITUD"));
        c->Add(vb::Variant(alineacion), QStringLiteral("ALINEACION"));
        c->Add(vb::Variant(tipo), QStringLiteral("TIPO"));
        // This flag decides the source of the printed text in strGenerarRegistro: VALOR_DEFECTO
        // when true, the caller's collection when false.
        c->Add(vb::Variant(constante), QStringLiteral("VALOR_CONSTANTE"));
        c->Add(vb::Variant(valor), QStringLiteral("VALOR_DEFECTO"));
        colFormatos_->Sub(formato)->Sub(QStringLiteral("CAMPOS"))->Add(vb::Variant(c), campo);
    });
}

void clsZnvCode1D::CargarFormatos() {
    vb::Trap trap(QStringLiteral("CargarFormatos"), kAppTitle);
    trap.step([&] {
        const QString emisor = QStringLiteral("70469");
        // F02 adds up to 5+5+1+3+1+8+1 = 24 characters. Its last four fields (MODELO, ORIGEN,
        // JUSTIFICANTE8 and DC) together spell the 13-digit receipt number that F03 carries as one
        // field.
        AgregarFormato(QStringLiteral("F02"), QStringLiteral("A"), 4100, 600, 6400);
        const QString f2 = QStringLiteral("F02");
        AgregarCampo(f2, QStringLiteral("CABECERA"), 5, kDerecha, kNumerico, QStringLiteral("90017"), true);
        AgregarCampo(f2, QStringLiteral("EMISOR"), 5, kDerecha, kNumerico, emisor, true);
        AgregarCampo(f2, QStringLiteral("COMPLEMENTO"), 1, kDerecha, kNumerico, QStringLiteral("0"), true);
        AgregarCampo(f2, QStringLiteral("MODELO"), 3, kDerecha, kNumerico, QString(), false);
        AgregarCampo(f2, QStringLiteral("ORIGEN"), 1, kDerecha, kNumerico, QStringLiteral("3"), true);
        AgregarCampo(f2, QStringLiteral("JUSTIFICANTE8"), 8, kDerecha, kNumerico, QString(), false);
        AgregarCampo(f2, QStringLiteral("DC"), 1, kDerecha, kNumerico, QString(), false);

        // F01 adds up to 5+5+9+4 = 23 characters. The texts NIF and ANAGRAMA are left-aligned, so
        // shorter ones are filled behind.
        AgregarFormato(QStringLiteral("F01"), QStringLiteral("B"), 4900, 600, 7800);
        const QString f1 = QStringLiteral("F01");
        AgregarCampo(f1, QStringLiteral("CABECERA"), 5, kDerecha, kNumerico, QStringLiteral("90016"), true);
        AgregarCampo(f1, QStringLiteral("EMISOR"), 5, kDerecha, kNumerico, emisor, true);
        AgregarCampo(f1, QStringLiteral("NIF"), 9, kIzquierda, kTexto, QStringLiteral("0"), false);
        AgregarCampo(f1, QStringLiteral("ANAGRAMA"), 4, kIzquierda, kTexto, QString(), false);

        // F03 adds up to 2+3+5+13+12+3+2+9+2+4 = 55 characters. A new variable field here also
        // needs an entry of the same name in the valores collection of booGenerarEtiquetas.
        AgregarFormato(QStringLiteral("F03"), QStringLiteral("C"), 7700, 800, 14000);
        const QString f3 = QStringLiteral("F03");
        AgregarCampo(f3, QStringLiteral("IDENTIFICADOR"), 2, kIzquierda, kNumerico, QStringLiteral("90"), true);
        AgregarCampo(f3, QStringLiteral("FORMATO"), 3, kIzquierda, kNumerico, QStringLiteral("539"), true);
        AgregarCampo(f3, QStringLiteral("EMISOR"), 5, kIzquierda, kNumerico, emisor, true);
        AgregarCampo(f3, QStringLiteral("JUSTIFICANTE13"), 13, kDerecha, kNumerico, QString(), false);
        AgregarCampo(f3, QStringLiteral("IMPORTE"), 12, kDerecha, kNumerico, QString(), false);
        AgregarCampo(f3, QStringLiteral("MODELO"), 3, kDerecha, kNumerico, QString(), false);
        AgregarCampo(f3, QStringLiteral("EJERCICIO2"), 2, kDerecha, kNumerico, QString(), false);
        AgregarCampo(f3, QStringLiteral("NIF"), 9, kIzquierda, kTexto, QString(), false);
        AgregarCampo(f3, QStringLiteral("PERIODO"), 2, kDerecha, kTexto, QString(), false);
        AgregarCampo(f3, QStringLiteral("ANAGRAMA"), 4, kIzquierda, kTexto, QString(), false);
    });
}

// Gives the value after any INI override, which keeps the check digit in step with the constants
// printed in the labels. A failed lookup leaves the result empty.
QString clsZnvCode1D::strValorDefecto(const QString& formato, const QString& campo) {
    QString out;
    vb::Trap trap(QStringLiteral("strValorDefecto"), kAppTitle);
    trap.step([&] {
        out = colFormatos_->Sub(formato)->Sub(QStringLiteral("CAMPOS"))->Sub(campo)->Text(QStringLiteral("VALOR_DEFECTO"));
    });
    return out;
}

// A missing field is reported to the user but does not stop the record: the empty text returned
// goes on to be justified like any other value.
QString clsZnvCode1D::strValorCampo(const QString& campo, const vb::Collection& valores) {
    if (!valores.Contains(campo)) {
        info(QStringLiteral("No se encuentra el valor del campo '") + campo + QStringLiteral("'"));
        return QString();
    }
    return valores.Text(campo);
}

// Builds the record by joining each field, justified to its own length, and checks the total
// against the sum of those lengths. The result is empty when the total differs or when the step
// fails.
QString clsZnvCode1D::strGenerarRegistro(const QString& formato, const vb::Collection& valores) {
    QString registro;
    vb::Trap trap(QStringLiteral("strGenerarRegistro"), kAppTitle);
    const bool ok = trap.step([&] {
        qint32 esperada = 0;
        for (const auto& entrada : colFormatos_->Sub(formato)->Sub(QStringLiteral("CAMPOS"))->entries()) {
            const vb::CollectionRef campo = entrada.value.asCollection();
            const qint32 longitud = campo->Item(QStringLiteral("LONGITUD")).asLong();
            // Summed from the field definitions, so the check below follows a change of layout
            // without a constant to update.
            esperada += longitud;
            const QString texto = campo->Item(QStringLiteral("VALOR_CONSTANTE")).asBoolean()
                                      ? campo->Text(QStringLiteral("VALOR_DEFECTO"))
                                      : strValorCampo(campo->Text(QStringLiteral("NOMBRE")), valores);
            registro += ZNG_STR::strJustificar(texto.trimmed(), campo->Item(QStringLiteral("TIPO")).asInteger(),
                                               campo->Item(QStringLiteral("ALINEACION")).asInteger(), longitud);
        }
        if (registro.size() != esperada) {
            info(QStringLiteral("La longitud del registro generado '") + registro +
                 QStringLiteral("' es incorrecta."));
            registro.clear();
        }
    });
    return ok ? registro : QString();
}

qint32 clsZnvCode1D::lngAleatorio(qint32 menor, qint32 mayor) {
    const double r = std::generate_canonical<double, 53>(aleatorio_);
    return qint32(std::floor(r * (double(mayor) - menor + 1) + menor));
}

QString clsZnvCode1D::strGenerarClaveMD5(const QString& nif, const QString& fecha, const QString& hora,
                                         int longitud) {
    QString digitos;
    vb::Trap trap(QStringLiteral("strGenerarClaveMD5"), kAppTitle);
    trap.step([&] {
        // The random number lets two documents of the same NIF in the same second get different
        // digests. It is filled to eight digits, so the hashed text keeps a constant length for a
        // given NIF.
        const QString n = QString::number(lngAleatorio(0, 99999999)).rightJustified(8, u'0');
        printengine::clsMD5 md5;
        // Only the decimal digits of the hexadecimal digest count; the letters A to F are skipped
        // by strDigitosJustificante, which fills with zeros if too few remain.
        digitos = strDigitosJustificante(md5.DigestStrToHexStr(nif + fecha + hora + n).trimmed().toUpper(), longitud);
    });
    return trap.ok() ? digitos : QString();
}

// Computes the remainder in double because the receipt number plus the issuer runs to twelve
// digits, beyond 32 bits but far below 2^53, where a double still holds whole numbers exactly.
qint32 clsZnvCode1D::lngResto(double dividendo, double divisor) {
    qint32 out = 0;
    vb::Trap trap(QStringLiteral("lngResto"), kAppTitle);
    trap.step([&] {
        // Error 11 is Visual Basic's division by zero. As with an overflow, the trapped error
        // leaves the result at 0, the same value as an exact division.
        if (divisor == 0) throw vb::Error(11);
        const double q = std::fabs(dividendo / divisor);
        double i = std::floor(q);
        while (i > q) i -= 1;
        // An exact quotient leaves the 0 set at the start; 14 by 7 ends here, while 15 by 7 goes
        // on with i = 2 and gives 15 - 14 = 1.
        if (i == q) return;
        const double r = dividendo - divisor * i;
        // The range is tested before the cast, since converting a double that does not fit in a
        // qint32 is undefined behaviour.
        if (r < -2147483648.0 || r > 2147483647.0) throw vb::Error(vb::errOverflow);
        out = qint32(r);
    });
    return out;
}

// Only a natural person gets a code. For others codigo stays empty and is still justified to 4,
// the width of the ANAGRAMA field.
QString clsZnvCode1D::strAnagrama(bool personaFisica, const QString& nombre) {
    QString codigo;
    if (personaFisica) clsConvAnagr().booGenerarAnagrama(nombre, codigo);
    return ZNG_STR::strJustificar(codigo, kTexto, kIzquierda, 4);
}

// Asked afresh at each call. Both bitmap methods test for an empty answer first and treat it as a
// path that was not found.
QString clsZnvCode1D::strCarpetaTemporal() const { return clsFicTemporal().strGetTempPath(); }

bool clsZnvCode1D::booObtenerBMP(const QString& formato, const QString& justificante, const QString& registro,
                                 QString& ruta) {
    vb::Trap trap(QStringLiteral("booObtenerBMP"), kAppTitle);
    QString completa;
    qint32 anchoOcx = 0;
    trap.step([&] {
        const vb::CollectionRef f = colFormatos_->Sub(formato);
        // The format's letter keeps the three labels of one receipt apart, since they share the
        // receipt part: F01 with 12345678 gives ZNVBMPRBC_B_4900_600_12345678.BMP. The bitmap
        // width and height go into the name only; the drawing call receives anchoOcx.
        const QString nombre = QStringLiteral("ZNVBMPRBC_") + f->Text(QStringLiteral("CODIGO_BMP")) + u'_' +
                               f->Text(QStringLiteral("ANCHO_BMP")) + u'_' + f->Text(QStringLiteral("ALTO_BMP")) +
                               u'_' + justificante + QStringLiteral(".BMP");
        anchoOcx = f->Item(QStringLiteral("ANCHO_OCX")).asLong();
        if (strCarpetaTemporal().isEmpty()) throw vb::Error(vb::errPathNotFound);
        completa = ZNG_FIC::strComponerRuta(strCarpetaTemporal(), nombre);
        // Removes a bitmap left under the same name, which happens when the fixed test value is in
        // use and the name repeats from run to run.
        ZNG_FIC::booBorrarFichero(completa);
    });
    if (trap.failed()) return false;
    F_BARCODE ventana;
    if (ventana.booObtenerCodigoBarras(registro, completa, anchoOcx)) {
        // The caller's path is set only on success, so after a failure booGenerarEtiquetas still
        // holds an empty one for this label.
        ruta = completa;
    } else {
        ZNG_FIC::booBorrarFichero(completa);
        trap.markFailed();
    }
    // Reached after success and failure alike, so the drawing window is closed on both paths.
    ventana.Cerrar();
    return trap.ok();
}

bool clsZnvCode1D::booObtenerBMP_EAN128(const QString& p_strRegistro, QString& p_strArchivo,
                                        qint32 p_lngAnchoImpresion, qint32 p_lngAltoImpresion,
                                        qint32 p_lngAnchoOCX) {
    const QString nombre = QStringLiteral("ZNVBMPRBC_D_") + QString::number(p_lngAnchoImpresion) + u'_' +
                           QString::number(p_lngAltoImpresion) + u'_' +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
                           QStringLiteral(".BMP");
    // There is no Trap in this method, so the missing folder is reported directly, with the text
    // of the same error that booObtenerBMP raises.
    if (strCarpetaTemporal().isEmpty()) {
        ui::msgBox(vb::Error(vb::errPathNotFound).description(), ui::Icon::Information, ui::Buttons::Ok,
                   QStringLiteral("booObtenerBMP_EAN128"), kAppTitle);
        return false;
    }
    const QString completa = ZNG_FIC::strComponerRuta(strCarpetaTemporal(), nombre);
    ZNG_FIC::booBorrarFichero(completa);
    F_BARCODE ventana;
    const bool ok = ventana.booObtenerCodigoBarras(p_strRegistro, completa, p_lngAnchoOCX);
    if (ok)
        p_strArchivo = completa;
    else
        ZNG_FIC::booBorrarFichero(completa);
    ventana.Cerrar();
    return ok;
}

bool clsZnvCode1D::booGenerarEtiquetas(const QString& p_strModelo, const QString& p_strNif, bool p_booPF,
                                       const QString& p_strNombre, qint32 p_lngEjDevengo,
                                       const QString& p_strPeriodo, vb::Currency p_curResultado,
                                       QString& p_strIdentificativo_REG, QString& p_strIdentificativo_BMP,
                                       QString& p_strJustificante_REG, QString& p_strJustificante_BMP,
                                       QString& p_strDatosContables_REG, QString& p_strDatosContables_BMP) {
    // Cleared before any work, so that a failure at any later point leaves the caller with empty
    // outputs and not with those of an earlier document.
    p_strIdentificativo_REG.clear();
    p_strIdentificativo_BMP.clear();
    p_strJustificante_REG.clear();
    p_strJustificante_BMP.clear();
    p_strDatosContables_REG.clear();
    p_strDatosContables_BMP.clear();

    vb::Trap trap(QStringLiteral("booGenerarEtiquetas"), kAppTitle);
    // Results collect in these locals and are copied to the outputs only after the failure check
    // at the end.
    QString bmp1, bmp2, bmp3, reg1, reg3, just13;
    trap.step([&] {
        // The clock is read once, so date and time belong to the same instant even when the call
        // runs across midnight.
        const QDateTime ahora = QDateTime::currentDateTime();
        const QString hora = ahora.toString(QStringLiteral("HHmmss"));
        const QString fecha = ahora.toString(QStringLiteral("yyyyMMdd"));
        // Passing through valor drops spaces and trailing letters: " 100A" becomes 100, which is
        // then brought to the three characters of MODELO.
        const QString modelo = ZNG_STR::strJustificar(QString::number(valor(p_strModelo)), kNumerico, kDerecha, 3);
        const QString anagrama = strAnagrama(p_booPF, p_strNombre);
        QString just8 = strGenerarClaveMD5(p_strNif, fecha, hora, 8);

        // "C:\ZNVBARCODE.INI": the root of drive C: is the configuration folder.
        const QString pruebas =
            ZNG_FIC::strComponerRuta(ZNG_FIC::strDirectorioWindows(), QStringLiteral("ZNVBARCODE.INI"));
        if (ZNG_FINI::strLeerValorIni(pruebas, QStringLiteral("TEST"), QStringLiteral("ENABLED"), QStringLiteral("N"))
                .trimmed()
                .toUpper() == QStringLiteral("Y")) {
            // The default "N" is one character long, so a missing VALUE fails the length test
            // below and the drawn receipt part stays.
            const QString fijo = ZNG_FINI::strLeerValorIni(pruebas, QStringLiteral("TEST"), QStringLiteral("VALUE"),
                                                           QStringLiteral("N"))
                                     .trimmed()
                                     .toUpper();
            // The value also names the bitmaps: no folder separators.
            if (fijo.size() == 8 && !fijo.contains(u'/') && !fijo.contains(u'\\')) just8 = fijo;
        }
        // Without its receipt part a label would carry a number of zeros as if
        // it were a receipt: the run fails instead.
        if (just8.isEmpty()) {
            trap.markFailed();
            return;
        }

        // With the built-in ORIGEN this is 3 + 1 + 8 = 12 characters. A fixed test value with
        // letters is cut by valor, so the check digit then covers only the digits in front of the
        // first letter.
        const QString base = modelo + strValorDefecto(QStringLiteral("F02"), QStringLiteral("ORIGEN")) + just8;
        // Worked example with the built-in constants: model 100 and receipt part 12345678 give
        // 100312345678; adding 70469 makes 100312416147, which leaves 6 when divided by 7. The
        // receipt number is then 1003123456786.
        const qint32 r = lngResto(double(valor(base)) +
                                      double(valor(strValorDefecto(QStringLiteral("F02"), QStringLiteral("EMISOR")))),
                                  7);
        QString dc;
        if (r >= 1 && r <= 6) {
            dc = QString::number(r);
        } else if (r == 0) {
            // An exact multiple of 7 is printed as 7, so a regular check digit runs from 1 to 7
            // and 0 appears only after the error message below.
            dc = QStringLiteral("7");
        } else {
            info(QStringLiteral("Error al calcular el dígito de control"));
            dc = QStringLiteral("0");
        }
        just13 = base + dc;
        // Keeps the last two digits of the year: 2024 gives "24", the width of EJERCICIO2.
        const QString ejercicio = QString::number(p_lngEjDevengo).right(2);

        QString importe;
        // The amount goes in as cents without a separator: 123.45 times 100 gives "12345". Reading
        // stops at the first character that is not a digit, so any fraction of a cent is cut off
        // and not rounded.
        for (QChar c : (p_curResultado * 100).toString())
            if (c >= u'0' && c <= u'9') importe += c;
            else break;

        // One collection serves the three records, each taking the fields it defines. The keys
        // must match the names given to AgregarCampo, or strValorCampo reports the field as
        // missing.
        vb::Collection valores;
        valores.Add(vb::Variant(modelo), QStringLiteral("MODELO"));
        valores.Add(vb::Variant(p_strPeriodo), QStringLiteral("PERIODO"));
        valores.Add(vb::Variant(p_strNif), QStringLiteral("NIF"));
        valores.Add(vb::Variant(anagrama), QStringLiteral("ANAGRAMA"));
        valores.Add(vb::Variant(ejercicio), QStringLiteral("EJERCICIO2"));
        valores.Add(vb::Variant(importe), QStringLiteral("IMPORTE"));
        valores.Add(vb::Variant(just8), QStringLiteral("JUSTIFICANTE8"));
        valores.Add(vb::Variant(just13), QStringLiteral("JUSTIFICANTE13"));
        valores.Add(vb::Variant(dc), QStringLiteral("DC"));

        reg1 = strGenerarRegistro(QStringLiteral("F01"), valores);
        const QString reg2 = strGenerarRegistro(QStringLiteral("F02"), valores);
        reg3 = strGenerarRegistro(QStringLiteral("F03"), valores);

        // A failed label does not stop the others: the three are tried, and one failure is enough
        // to fail the whole call.
        if (!booObtenerBMP(QStringLiteral("F01"), just8, reg1, bmp1)) trap.markFailed();
        if (!booObtenerBMP(QStringLiteral("F02"), just8, reg2, bmp2)) trap.markFailed();
        if (!booObtenerBMP(QStringLiteral("F03"), just8, reg3, bmp3)) trap.markFailed();
    });
    if (trap.failed()) {
        // Bitmaps already drawn are removed, so the caller gets three labels or none. The label
        // that failed has deleted its own file and left its path empty.
        ZNG_FIC::booBorrarFichero(bmp1);
        ZNG_FIC::booBorrarFichero(bmp2);
        ZNG_FIC::booBorrarFichero(bmp3);
        return false;
    }
    p_strJustificante_BMP = bmp2;
    // The receipt output carries the 13-digit number and not the F02 record, unlike the other two
    // labels, which hand back their full records.
    p_strJustificante_REG = just13;
    p_strIdentificativo_BMP = bmp1;
    p_strIdentificativo_REG = reg1;
    p_strDatosContables_BMP = bmp3;
    p_strDatosContables_REG = reg3;
    return true;
}

}  // namespace general
