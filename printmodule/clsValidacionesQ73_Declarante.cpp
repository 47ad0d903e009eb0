// Declarant, return summary and presenter data: identifiers, telephones,
// signature dates, the complementary and substitute marks, the summary's
// sign and monthly amounts, and the presenter's count of withholders.
#include "clsValidacionesQ73.h"

#include "ClsGestorErrores.h"
#include "clsLstDescrip.h"
#include "clsPresentacion.h"
#include "clsValFecha.h"
#include "FCC.h"
#include "clsgestorObjetos.h"
#include "FuncionesBasicas.h"

namespace printmodule {

namespace {
// Keys of the filing objects read in these rules: RETENEDOR gives the identifiers, the telephone
// and the complementary and substitute marks, DEC_Q73 the signature and the amounts of the
// summary, PRESENTADOR the presenter's own values.
const QString kRet = QStringLiteral("RETENEDOR");
const QString kDec = QStringLiteral("DEC_Q73");
const QString kPre = QStringLiteral("PRESENTADOR");
}  // namespace

// Runs the declarant's checks and joins their answers. The identifier rule runs for record type 1
// and then, only if that passed, for type 8, so a refused type 1 record adds no type 8 errors.
// Telephone and signature are checked in either case; both report bad data as warnings and answer
// False only when a read or write fails.
bool clsValidacionesQ73::booValidarDatosDeclarante(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Datos del Declarante"));
    bool ok = booValidarNIF(p_Declaracion, 1);
    if (ok) ok = booValidarNIF(p_Declaracion, 8);
    if (!booValidarTelefono(kRet, p_Declaracion)) ok = false;
    if (!booValidarFechaFirma(p_Declaracion, QStringLiteral("8"))) ok = false;
    return ok && t.ok();
}

// Accepts "C" or empty for the complementary mark and "S" or empty for the substitute mark. Two
// bad marks give two errors, 837 and 838.
bool clsValidacionesQ73::booValidarDatosDeclaracion(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Datos de la Declaración"));
    QString nif, comp, sust;
    Leer(p_Declaracion, kRet, QStringLiteral("NIF_RET_1"), nif, t);
    Leer(p_Declaracion, kRet, QStringLiteral("COMPLEMENTARIA"), comp, t);
    Leer(p_Declaracion, kRet, QStringLiteral("SUSTITUTIVA"), sust, t);
    bool ok = true;
    const bool compMal = comp != QStringLiteral("C") && !comp.isEmpty();
    const bool sustMal = sust != QStringLiteral("S") && !sust.isEmpty();
    if (compMal) Grave(QStringLiteral("837"), strDetalleNif(nif)), ok = false;
    if (sustMal) Grave(QStringLiteral("838"), strDetalleNif(nif)), ok = false;
    // The clash is tested only between two well-formed marks: "C" with "S" gives 839, while "X"
    // with "S" gives 837 alone.
    if (!compMal && !sustMal && !comp.isEmpty() && !sust.isEmpty())
        Grave(QStringLiteral("839"), strDetalleNif(nif)), ok = false;
    return ok && t.ok();
}

// Turns the summary's total and withholdings from whole cents into signed euros and stores them
// back in DEC_Q73. It must run once per return, because a second run would divide the stored
// amounts by 100 again. An invalid sign is reported as 841 but does not stop the conversion.
bool clsValidacionesQ73::booValidarImportesDeclarante(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Importes del Declarante"));
    QString nif, signo;
    vb::Currency total, retenciones;
    Leer(p_Declaracion, kRet, QStringLiteral("NIF_RET_1"), nif, t);
    Leer(p_Declaracion, kDec, QStringLiteral("IMP_TOT_PER_SIGNO"), signo, t);
    Leer(p_Declaracion, kDec, QStringLiteral("IMP_TOT_PER_IMPORTE"), total, t);
    Leer(p_Declaracion, kDec, QStringLiteral("IMP_TOT_RET_ING_CUENTA"), retenciones, t);
    bool ok = true;
    if (!booValidarSignoImporte(signo)) {
        Grave(QStringLiteral("841"), strDetalleNif(nif));
        ok = false;
    }
    // The sign travels in its own property, so it is applied here: 123456 with "N" is stored as
    // -1234.56.
    if (signo.toUpper() == QStringLiteral("N")) total = -total;
    Escribir(p_Declaracion, kDec, QStringLiteral("IMP_TOT_PER_IMPORTE"), vb::Variant(total / 100), t);
    Escribir(p_Declaracion, kDec, QStringLiteral("IMP_TOT_RET_ING_CUENTA"), vb::Variant(retenciones / 100), t);
    return ok && t.ok();
}

// Converts the twelve monthly amounts and their total from cents to euros and compares the total
// with the sum of the months. Like the declarant's amounts, the values are rewritten in place, so
// a second run would scale them twice.
bool clsValidacionesQ73::booValidarDatosAuxiliares(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Importes del Resumen Retenciones e Ingresos a cuenta"));
    const clsLstDescrip* meses = lstLista(QStringLiteral("LISTA_MESES"), QStringLiteral("CODIGO"));
    if (!meses) return false;
    bool ok = true;
    vb::Currency suma;
    for (int mes = 1; mes <= 12 && ok; ++mes) {
        QString nombre;
        // The upper-cased description of codes "01" to "12" is itself the name of the property
        // that holds the month's amount. The texts of LISTA_MESES must therefore match the
        // property names of DEC_Q73.
        meses->booObtenerDescripcion(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), nombre);
        nombre = nombre.toUpper();
        // Without a name there is no property to read, so the loop ends and the rule answers
        // False. Months already handled stay converted, and TOTAL stays in cents.
        if (nombre.trimmed().isEmpty()) {
            ok = false;
            break;
        }
        vb::Currency importe;
        Leer(p_Declaracion, kDec, nombre, importe, t);
        importe = importe / 100;
        suma += importe;
        Escribir(p_Declaracion, kDec, nombre, vb::Variant(importe), t);
    }
    // TOTAL is converted and compared only when the twelve months were read and written without
    // failure; otherwise the sum would be incomplete and the warning misleading.
    if (ok && t.ok()) {
        vb::Currency total;
        Leer(p_Declaracion, kDec, QStringLiteral("TOTAL"), total, t);
        total = total / 100;
        Escribir(p_Declaracion, kDec, QStringLiteral("TOTAL"), vb::Variant(total), t);
        // Both sides are in euros by now. A difference is only warning 940 and leaves the answer
        // True.
        if (total != suma) {
            QString nif;
            Leer(p_Declaracion, kRet, QStringLiteral("NIF_RET_1"), nif, t);
            Aviso(QStringLiteral("940"), nif, 0, QString());
        }
    }
    return ok && t.ok();
}

// Shared by presenter and declarant; the object's name selects which telephone and identifier
// properties are read. A badly formed number gives warning 998, and the answer is False only when
// a read fails.
bool clsValidacionesQ73::booValidarTelefono(const QString& p_strObjeto, vb::Collection& p_Objeto) {
    vb::Trap t(QStringLiteral("Validar Telefono"));
    const bool presentador = p_strObjeto == kPre;
    const QString propTel = presentador ? QStringLiteral("TEL_PRE_6") : QStringLiteral("TEL_RET_8");
    const QString propNif = presentador ? QStringLiteral("NIF_PRE_0") : QStringLiteral("NIF_RET_1");
    QString telefono, nif;
    Leer(p_Objeto, p_strObjeto, propTel, telefono, t);
    Leer(p_Objeto, p_strObjeto, propNif, nif, t);
    // The required length comes from the property's definition in the object manager, so
    // objPresentacion and its clsGestorObjetos must be set before this rule is called. A blank
    // telephone is accepted; any other must be digits only and exactly this long.
    const qint32 longitud = objPresentacion->clsGestorObjetos->lngNumero(p_strObjeto, propTel);
    if (!::FuncionesBasicas::booStrVacio(telefono) &&
        !(::FCC::booSoloDigitos(telefono) && telefono.size() == longitud)) {
        Aviso(QStringLiteral("998"), nif, objPresentacion->intNumeroDeclaracionProceso(), strReferencia);
    }
    return t.ok();
}

// Checks the signature date and builds the printed line IMP_FIRMA. Type "8" takes the signature
// from DEC_Q73 and the identifier from RETENEDOR; any other type takes both from PRESENTADOR. The
// type is also the suffix of the property names, as in FIRMA_DIA_8.
bool clsValidacionesQ73::booValidarFechaFirma(vb::Collection& p_Declaracion, const QString& p_strTipo) {
    vb::Trap t(QStringLiteral("Validar Fecha Firma Impreso"));
    const bool declarante = p_strTipo == QStringLiteral("8");
    const QString objeto = declarante ? kDec : kPre;
    QString lugar, mes, nif;
    qint32 dia = 0, ano = 0;
    Leer(p_Declaracion, objeto, QStringLiteral("FIRMA_LOC_") + p_strTipo, lugar, t);
    Leer(p_Declaracion, objeto, QStringLiteral("FIRMA_DIA_") + p_strTipo, dia, t);
    Leer(p_Declaracion, objeto, QStringLiteral("FIRMA_MES_") + p_strTipo, mes, t);
    Leer(p_Declaracion, objeto, QStringLiteral("FIRMA_ANO_") + p_strTipo, ano, t);
    if (declarante)
        Leer(p_Declaracion, kRet, QStringLiteral("NIF_RET_8"), nif, t);
    else
        Leer(p_Declaracion, kPre, QStringLiteral("NIF_PRE_0"), nif, t);
    // Zero padding keeps the fixed positions that the DDMMAAAA format expects: day 5 of 2012 is
    // tested as "05012012".
    const QString dd = QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0'));
    const QString aaaa = QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0'));
    QString linea;
    bool valida = !::FuncionesBasicas::booStrVacio(mes) && ano >= 2011;
    if (valida) {
        // The day is tested against a month of 31 days; the month's name plays no part.
        validators::clsValFecha f;
        f.Formato(validators::tipffDDMMAAAA);
        f.strValor(dd + QStringLiteral("01") + aaaa);
        valida = f.booVal_Correcto();
    }
    if (!valida) {
        // The line stays empty here and is still written below, so a refused date replaces
        // whatever IMP_FIRMA held with a blank.
        Aviso(QStringLiteral("997"), nif, objPresentacion->intNumeroDeclaracionProceso(), strReferencia);
    } else {
        // Day 5, month "MARZO", year 2012 and place "Madrid" give "Madrid, 05 MARZO 2012"; with no
        // place the line starts at the day.
        linea = dd + u' ' + mes + u' ' + aaaa;
        if (!::FuncionesBasicas::booStrVacio(lugar)) linea = lugar + QStringLiteral(", ") + linea;
    }
    Escribir(p_Declaracion, objeto, QStringLiteral("IMP_FIRMA"), vb::Variant(linea), t);
    return t.ok();
}

// Unlike the declarant's rule, each of the four checks runs whatever the earlier ones answered, so
// one pass reports the presenter's errors together.
bool clsValidacionesQ73::booValidarDatosPresentador(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Datos del Presentador"));
    bool ok = booValidarNIF(p_Declaracion, 0);
    if (!booValidarTelefono(kPre, p_Declaracion)) ok = false;
    if (!booValidarFechaFirma(p_Declaracion, QStringLiteral("6"))) ok = false;
    if (!booValidarTotalesPresentador(p_Declaracion)) ok = false;
    return ok && t.ok();
}

// A presenter record must announce at least two withholders. A failed read leaves the count at 0,
// so it is reported as 847 too.
bool clsValidacionesQ73::booValidarTotalesPresentador(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Totales Presentador"));
    qint32 retenedores = 0;
    Leer(p_Declaracion, kPre, QStringLiteral("TOT_RETENEDORES"), retenedores, t);
    if (retenedores < 2) {
        Grave(QStringLiteral("847"));
        return false;
    }
    return t.ok();
}

}  // namespace printmodule
