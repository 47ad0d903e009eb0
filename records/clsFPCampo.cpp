/*
 * Loads, saves and applies one field of a custom record format. Loading reads the field's INI
 * section key by key, checks that the field fits in a record, and then converts the default value
 * with strValorClave, which depends on the type read before. Towards a record,
 * strObtenerValorSalida turns a value from a collection into text of the field's width; from a
 * record, strExtraerValor takes the raw characters out. The type text steers checking, comparing
 * and padding, and a type other than NUM or TXT passes through unchecked and unpadded.
 */
#include "clsFPCampo.h"

#include "Comun.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace records {

// ---------------------------------------------------------------------------
// Keys of the definition file

namespace fp {

// An error while reading is shown in a box and becomes the empty text, so the caller cannot tell
// it from an empty value. Numeric keys still fail then, because lngEstricto refuses the empty
// text.
QString strLeer(const QString& fichero, const QString& seccion, const QString& clave, const QString& defecto) {
    try {
        QString valor;
        platform::IniFile::getString(seccion, clave, defecto, valor, 256, platform::nativePath(fichero));
        return Recortar(valor);
    } catch (const vb::Error& e) {
        Caja(e.description(), std::nullopt, ui::Icon::None);
        return QString();
    }
}

void Grabar(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor) {
    platform::IniFile::write(fichero, seccion, clave, valor);
}

qint32 lngEstricto(const QString& texto) { return vb::Variant(texto).toLong(); }

// Both bounds are allowed: with a maximum of 99999, "99999" passes while "100000" and "-1" raise
// error 6. Text that is no number fails before that, with error 13.
qint32 lngAcotado(const QString& texto, qint32 maximo, const QString& clave) {
    const qint32 n = lngEstricto(texto);
    if (n < 0 || n > maximo)
        throw vb::Error(vb::errOverflow, QStringLiteral("El valor '") + texto + QStringLiteral("' de ") + clave +
                                             QStringLiteral(" está fuera de los límites (0 a ") +
                                             QString::number(maximo) + QStringLiteral(")."));
    return n;
}

QString strNumero(qint32 n) { return QString::number(n); }

QString strSN(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }

}  // namespace fp

// ---------------------------------------------------------------------------

QString clsFPCampo::strClaveCampoINI(const QString& p_strClaveFormato, qint32 p_lngNumero) {
    // Two is the least width, not a limit: field 3 of Formato01 gives Formato01_Campo03, and field
    // 120 gives Formato01_Campo120.
    return p_strClaveFormato + QStringLiteral("_Campo") + QStringLiteral("%1").arg(p_lngNumero, 2, 10, QChar(u'0'));
}

bool clsFPCampo::booCargar(const QString& p_strFichero, const QString& p_strClaveFormatoINI, qint32 p_lngNumero) {
    vb::Trap t = Trampa(QStringLiteral("Cargar campo de formato personalizado"));
    const QString s = strClaveCampoINI(p_strClaveFormatoINI, p_lngNumero);
    auto leer = [&](const char* clave, const char* defecto) {
        return fp::strLeer(p_strFichero, s, QString::fromLatin1(clave), QString::fromLatin1(defecto));
    };
    // Read first because the message of ComprobarPosicion names the field.
    t.step([&] { strNombre = leer("NOMBRE", ""); });
    t.step([&] { booObligatorio = leer("OBLIGATORIO", "N") == u"S"; });
    t.step([&] { booClave = leer("CLAVE", "N") == u"S"; });
    t.step([&] { strDescripcionCAS = leer("DES_CAS", ""); });
    t.step([&] { strDescripcionEUS = leer("DES_EUS", "@"); });
    t.step([&] { strTipo = leer("TIPO", "TXT"); });
    t.step([&] {
        lngPosicionInicial = fp::lngAcotado(leer("P_INICIAL", "0"), fp::kMaxLongitudRegistro, QStringLiteral("P_INICIAL"));
    });
    t.step([&] {
        lnglongitud = fp::lngAcotado(leer("LONGITUD", "0"), fp::kMaxLongitudRegistro, QStringLiteral("LONGITUD"));
    });
    // Each number can be within its own bound while the field still ends too far: 99001 with
    // length 1000 ends at 100000 and is refused, 99000 with the same length ends at 99999 and
    // passes.
    t.step([&] { ComprobarPosicion(); });
    // No bounds here, so the -1 that a new field starts with can be saved and loaded again.
    t.step([&] { lngLongitudMaxima = fp::lngEstricto(leer("LMAX", "0")); });
    t.step([&] { strValorDefecto = leer("VDEF", ""); });
    // A missing key makes the field importable, although a field created in memory starts as not
    // importable.
    t.step([&] { booImportable = leer("IMPORTABLE", "S") == u"S"; });
    t.step([&] { booModificable = leer("MODIFICABLE", "S") == u"S"; });
    t.step([&] { strTag = leer("TAG", ""); });
    // The counter is read leniently: a value that cannot be converted becomes 0 and does not make
    // the load fail.
    t.step([&] {
        lngContador = 0;
        const QString c = leer("CONTADOR", "");
        try {
            lngContador = lngRedondear(dblVal(c));
        } catch (const vb::Error&) {
            lngContador = 0;
        }
    });
    // This must follow the reading of TIPO, which decides the conversion. From here on the default
    // is held in the form used to compare keys, which may differ from the text in the file.
    strValorDefecto = strValorClave(strValorDefecto);
    return t.ok();
}

void clsFPCampo::ComprobarPosicion() const {
    // The sum is made in 64 bits so that two large 32-bit values cannot wrap round and pass.
    // Position 0 with length 0 ends at -1 and is accepted here; strGenerarRegistro refuses
    // position 0 on its own.
    const qint64 fin = qint64(lngPosicionInicial) + lnglongitud - 1;
    if (lngPosicionInicial < 0 || lnglongitud < 0 || fin > fp::kMaxLongitudRegistro)
        throw vb::Error(vb::errOverflow, QStringLiteral("El campo '") + strNombre + QStringLiteral("' (posición ") +
                                             QString::number(lngPosicionInicial) + QStringLiteral(", longitud ") +
                                             QString::number(lnglongitud) +
                                             QStringLiteral(") no cabe en un registro de ") +
                                             QString::number(fp::kMaxLongitudRegistro) +
                                             QStringLiteral(" caracteres como máximo."));
}

bool clsFPCampo::booGuardar(const QString& p_strFichero, const QString& p_strClaveFormato, qint32 p_lngNumero) const {
    vb::Trap t = Trampa(QStringLiteral("Guardar campo de formato personalizado"));
    const QString s = strClaveCampoINI(p_strClaveFormato, p_lngNumero);
    auto grabar = [&](const char* clave, const QString& valor) {
        // Every key is written in its own step under the same trap, so the result is True only
        // when none of the writes failed.
        t.step([&] { fp::Grabar(p_strFichero, s, QString::fromLatin1(clave), valor); });
    };
    grabar("NOMBRE", strNombre);
    grabar("OBLIGATORIO", fp::strSN(booObligatorio));
    grabar("CLAVE", fp::strSN(booClave));
    grabar("DES_CAS", strDescripcionCAS);
    grabar("DES_EUS", strDescripcionEUS);
    grabar("TIPO", strTipo);
    grabar("P_INICIAL", fp::strNumero(lngPosicionInicial));
    grabar("LONGITUD", fp::strNumero(lnglongitud));
    grabar("LMAX", fp::strNumero(lngLongitudMaxima));
    grabar("VDEF", strValorDefecto);
    grabar("IMPORTABLE", fp::strSN(booImportable));
    grabar("MODIFICABLE", fp::strSN(booModificable));
    grabar("TAG", strTag);
    grabar("CONTADOR", fp::strNumero(lngContador));
    return t.ok();
}

// ---------------------------------------------------------------------------
// Record processing

bool clsFPCampo::booComprobarValorNumerico(const QString& p_strValor, QString& p_strDigitos, bool& p_booCeros) {
    // On a refused text the digits before the first bad character remain: "12A4" returns False
    // with "12". A sign, a blank or a decimal mark is refused too. The empty text is accepted and
    // counts as all zeros.
    p_strDigitos.clear();
    p_booCeros = true;
    for (QChar c : p_strValor) {
        if (c < u'0' || c > u'9') return false;
        p_strDigitos += c;
        if (c != u'0') p_booCeros = false;
    }
    return true;
}

QString clsFPCampo::strExtraerValor(const QString& p_strRegistro) const {
    // Positions count from 1, so in a record of 10 characters position 10 still gives one
    // character and position 11 gives the empty text.
    if (lnglongitud > 0 && lngPosicionInicial > 0 && p_strRegistro.size() >= lngPosicionInicial)
        return strMedio(p_strRegistro, lngPosicionInicial, lnglongitud);
    return QString();
}

QString clsFPCampo::strValorClave(const QString& p_strValor) const {
    // Going through a number makes "007" and "7" equal. Only 15 significant digits are kept, so
    // longer numbers that differ only in their last digits compare as equal.
    if (strTipo == u"NUM") return QString::number(dblVal(p_strValor), 'g', 15).toUpper();
    if (strTipo == u"TXT") return RecortarMayus(p_strValor);
    return p_strValor;
}

// Both flags are set afresh on each call and can be raised together: "-" in a required NUM field
// is both a wrong type and a missing value. A NUM of zeros only counts as missing, whereas a TXT
// of blanks counts as present.
bool clsFPCampo::booValidar(const QString& p_strValor, bool& p_booErrorObligatorio, bool& p_booErrorTipo) const {
    p_booErrorObligatorio = false;
    p_booErrorTipo = false;
    bool vacio = false;
    if (strTipo == u"NUM") {
        QString digitos;
        bool ceros = true;
        if (!booComprobarValorNumerico(p_strValor, digitos, ceros)) p_booErrorTipo = true;
        vacio = ceros;
    } else if (strTipo == u"TXT") {
        vacio = p_strValor.isEmpty();
    }
    if (booObligatorio && vacio) p_booErrorObligatorio = true;
    return !p_booErrorObligatorio && !p_booErrorTipo;
}

QString clsFPCampo::strObtenerValorSalida(const vb::Collection& p_colValores, bool* p_booFallo) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Valor Salida"));
    QString valor;
    t.step([&] {
        ComprobarPosicion();
        const QString clave = RecortarMayus(strNombre);
        // A name missing from the collection is no failure: a NUM field then comes out as zeros
        // and a TXT field as blanks.
        valor = p_colValores.Contains(clave) ? Recortar(strTexto(p_colValores.Item(clave))) : QString();
        if (strTipo == u"NUM") {
            QString digitos;
            bool ceros;
            // A bad number is shown but not refused: "12A4" goes on as "12", and in a field of
            // length 5 it is written as "00012".
            if (!booComprobarValorNumerico(valor, digitos, ceros)) {
                Caja(QStringLiteral("Intenta asignar un valor no numérico '") + valor + QStringLiteral("' al campo '") +
                         strNombre + QStringLiteral("'.") + QStringLiteral("\r\n") +
                         QStringLiteral("El valor que será asignado será: '") + digitos + u'\'',
                     QStringLiteral("Fichero con Formato Personalizado"));
                valor = digitos;
            }
        }
        const qint64 d = qint64(lnglongitud) - valor.size();
        if (d < 0) {
            // A number is never cut to its last digits: it does not fit, and
            // the record is not made (as in the table-defined formats).
            if (strTipo == u"NUM") {
                Caja(strRechazoNumericoSinSigno(valor, strNombre), QStringLiteral("Fichero con Formato Personalizado"));
                t.markFailed();
                valor.clear();
            } else if (strTipo == u"TXT") {
                valor = valor.left(lnglongitud);
            }
        } else if (d > 0) {
            // With length 5, the number "42" becomes "00042" and the text "AB" gets three blanks
            // on its right.
            if (strTipo == u"NUM") valor = strRepetir(u'0', d) + valor;
            else if (strTipo == u"TXT") valor += strRepetir(u' ', d);
        }
    });
    // The empty text alone does not mean failure, since a field of length 0 gives it as well; the
    // flag tells the two apart.
    if (p_booFallo) *p_booFallo = t.failed();
    return t.ok() ? valor : QString();
}

// The values are added without keys, so their order is what tells them apart and must not change.
// The length goes in twice, as the third and the tenth value.
void clsFPCampo::ObtenerDatosCampo(vb::Collection& p_colValores) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Datos Campo"));
    t.step([&] {
        p_colValores.Add(lngPosicionInicial);
        p_colValores.Add(lngPosicionFinal());
        p_colValores.Add(lnglongitud);
        p_colValores.Add(strTipo);
        p_colValores.Add(strValorDefecto);
        p_colValores.Add(strNombre);
        p_colValores.Add(strDescripcionCAS);
        p_colValores.Add(booObligatorio);
        p_colValores.Add(booClave);
        p_colValores.Add(lnglongitud);
        p_colValores.Add(booImportable ? QString() : QStringLiteral("IMPORTACION_OCULTO"));
    });
}

}  // namespace records
