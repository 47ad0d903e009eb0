// Tax identifiers and names of the presenter, the declarant and each payee
// with its legal representative.
#include "clsValidacionesQ73.h"

#include "clsPresentacion.h"
#include "clsValNIF.h"
#include "platform/Program.h"

namespace printmodule {

namespace {
const QString kPer = QStringLiteral("PERCEPTOR");
}

// Settles which identifiers the payee record carries before their content is examined. Both empty
// gives 942, both equal gives 939, and only a record that passes these two goes on to
// booValidarNIF. The texts are compared as read, without trimming.
bool clsValidacionesQ73::booValidarDatosPerceptor(vb::Collection& p_Declaracion, const QString& p_strTipo) {
    vb::Trap t(QStringLiteral("Validar Datos del Perceptor"));
    const Objeto perceptor = objObjeto(p_Declaracion, kPer);
    QString rep, per;
    Leer(perceptor, QStringLiteral("NIF_REP_") + p_strTipo, rep, t);
    Leer(perceptor, QStringLiteral("NIF_PER_") + p_strTipo, per, t);
    bool ok = true;
    if (rep.isEmpty() && per.isEmpty()) {
        Grave(QStringLiteral("942"));
        ok = false;
    } else if (rep == per) {
        Grave(QStringLiteral("939"), strDetalleNif(per));
        ok = false;
    } else if (!booValidarNIF(p_Declaracion, 2)) {
        ok = false;
    }
    return ok && t.ok();
}

// Checks the identifiers and names of one record: type 0 is the presenter, 1 and 8 the two
// declarant records, 2 the payee. It loads the type's values into common variables, asks the
// validator for a verdict and kind, applies the rules on names and kinds, and only if nothing
// failed compares the values with each other. Several errors may be reported for one record.
bool clsValidacionesQ73::booValidarNIF(vb::Collection& p_Declaracion, qint16 p_intTipoRegistro) {
    vb::Trap t(QStringLiteral("Validar NIF"));
    bool ok = true;
    const QString ret = QStringLiteral("RETENEDOR"), pre = QStringLiteral("PRESENTADOR");

    // 1. The values of the record type.
    QString nif, nif2, nombre, contacto, nombre8, clave, nifRet;
    qint32 subclave = 0;
    QString objeto;
    // After the switch, nif is the identifier to judge and nif2 its counterpart: the repeated
    // identifier for types 0 and 1, the representative's for type 2. Type 8 has no counterpart and
    // leaves nif2 empty.
    switch (p_intTipoRegistro) {
    case 0:
        objeto = pre;
        Leer(p_Declaracion, pre, QStringLiteral("NIF_PRE_0"), nif, t);
        Leer(p_Declaracion, pre, QStringLiteral("NIF_PRE_6"), nif2, t);
        Leer(p_Declaracion, pre, QStringLiteral("NOMBRE_PRE"), nombre, t);
        Leer(p_Declaracion, pre, QStringLiteral("NOM_CONTACTO"), contacto, t);
        break;
    case 1:
        objeto = ret;
        Leer(p_Declaracion, ret, QStringLiteral("NIF_RET_1"), nif, t);
        Leer(p_Declaracion, ret, QStringLiteral("NIF_RET_8"), nif2, t);
        Leer(p_Declaracion, ret, QStringLiteral("NOMBRE_RET_1"), nombre, t);
        Leer(p_Declaracion, ret, QStringLiteral("NOMBRE_RET_8"), nombre8, t);
        break;
    case 2: {
        objeto = kPer;
        const Objeto per = objObjeto(p_Declaracion, kPer);
        Leer(per, QStringLiteral("NIF_PER_2"), nif, t);
        Leer(per, QStringLiteral("NIF_REP_2"), nif2, t);
        Leer(per, QStringLiteral("NOM_PER_2"), nombre, t);
        Leer(per, QStringLiteral("CLAVE_PER"), clave, t);
        Leer(per, QStringLiteral("SUBCLAVE"), subclave, t);
        Leer(per, QStringLiteral("NIF_RET_2"), nifRet, t);
        break;
    }
    case 8:
        objeto = ret;
        Leer(p_Declaracion, ret, QStringLiteral("NIF_RET_8"), nif, t);
        Leer(p_Declaracion, ret, QStringLiteral("NOMBRE_RET_8"), nombre, t);
        Leer(p_Declaracion, ret, QStringLiteral("NOM_CONTACTO"), contacto, t);
        break;
    default:
        // An unknown type ends here, which also keeps the table of error codes below from being
        // indexed outside its entries.
        t.fail(QStringLiteral("Tipo de registro desconocido"));
        return false;
    }
    const QString nifLeido = nif;
    // A payee without an identifier of its own is judged by the representative's. The verdict, the
    // kind of person and the texts of most messages then refer to the representative.
    const QString analizado = (p_intTipoRegistro == 2 && nif.trimmed().isEmpty()) ? nif2 : nif;

    // 2 and 3. The validator's verdict and kind.
    validators::clsValNIF v;
    v.strValor(analizado.trimmed());
    if (p_intTipoRegistro == 1 || p_intTipoRegistro == 2)
        v.intAppRevision(qint16(platform::programVersion().revision));
    // A correct identifier is not enough: it must also be classed as a natural person (booPF) or a
    // legal entity (booPJ), because the rules below branch on that kind.
    const bool aceptado = v.booVal_Correcto() && (v.booPF() || v.booPJ());
    const bool juridica = v.booPJ();
    const QString formateado = v.strValor();

    if (!aceptado) {
        // 4.
        static const char* const codigos[] = {"811", "802", "810", nullptr, nullptr, nullptr, nullptr, nullptr, "833"};
        // The record type is the index: 0 gives 811, 1 gives 802, 2 gives 810 and 8 gives 833. The
        // null entries for 3 to 7 cannot be reached, since the switch has already returned for
        // those types.
        Grave(QString::fromLatin1(codigos[p_intTipoRegistro]), strDetalleNif(formateado));
        ok = false;
    } else {
        // 5.
        if (p_intTipoRegistro == 2 && analizado.trimmed() == nifRet.trimmed()) {
            // The payee, or the representative standing in for it, may not be the withholder named
            // in the same record.
            Grave(QStringLiteral("995"), strDetalleNif(formateado));
            ok = false;
        }
        // 6.
        if (v.booPF()) {
            const bool extranjero =
                v.booPFExtranjeroConNie() || v.booPFExtranjeroConNieNoResidente() || v.booPFExtranjeroSinNie();
            // The words counted are those of the record's own name, even when the kind of person
            // was taken from the representative's identifier. A two-word name passes for a
            // foreigner (013 asks for two) but gives 012 for anyone else, who needs three.
            const qint16 palabras = intNumeroPalabras(nombre);
            if (extranjero && palabras < 2) {
                Grave(QStringLiteral("013"), strDetalleNif(formateado));
                ok = false;
            } else if (!extranjero && palabras < 3) {
                Grave(QStringLiteral("012"), strDetalleNif(formateado));
                ok = false;
            }
        }
        // 7.
        if (juridica && p_intTipoRegistro == 2) {
            // Only these five kinds of entity may appear as payees; another kind is refused with
            // 810, the same code as an unacceptable identifier.
            const bool admitida = v.booPJComunidadDeBienes() || v.booPJAsociacion() ||
                                  v.booPJComunidadDePropietarios() || v.booPJSociedadCivil() ||
                                  v.booPJEntidadNoResidente();
            if (!admitida) {
                Grave(QStringLiteral("810"), strDetalleNif(formateado));
                ok = false;
            } else if (!QStringLiteral("FGHIKL").contains(clave) || clave.size() != 1) {
                // The length test is needed because contains() finds substrings: an empty key or
                // "GH" would otherwise pass as part of "FGHIKL".
                Grave(QStringLiteral("944"), strDetalleNif(formateado));
                ok = false;
            }
            // Tested whether or not the entity's kind or key was refused, so 936 can follow 810 or
            // 944 for the same payee.
            if (!nifLeido.trimmed().isEmpty() && nifLeido.trimmed() == nif2.trimmed()) {
                Grave(QStringLiteral("936"), strDetalleNif(nifLeido));
                ok = false;
            }
        }
    }

    // 9 to 12: only while nothing failed.
    if (ok) {
        const QString detalle = strDetalleNif(analizado);
        switch (p_intTipoRegistro) {
        case 0:
            // The two copies are compared as read, so a difference in blanks counts as a mismatch.
            // The contact's name is examined only when they agree.
            if (nif != nif2) {
                Grave(QStringLiteral("811"), detalle);
                ok = false;
            } else if (intNumeroPalabras(contacto) < 2) {
                Grave(QStringLiteral("014"), detalle);
                ok = false;
            }
            break;
        case 1:
            if (nif != nif2) {
                Grave(QStringLiteral("833"), detalle);
                ok = false;
            }
            // Independent of the identifiers: a record can receive both 833 and 832.
            if (nombre != nombre8) {
                Grave(QStringLiteral("832"), detalle);
                ok = false;
            }
            break;
        case 2: {
            const QString c = clave.trimmed();
            // Key C, and key B with subkey 1, require the withholder to be a state or local body.
            // An invalid withholder identifier is not reported at this point.
            if (c == QStringLiteral("C") || (c == QStringLiteral("B") && subclave == 1)) {
                validators::clsValNIF r;
                r.strValor(nifRet.trimmed());
                if (r.booVal_Correcto() && !r.booPJOrganismoEstatalLocal()) {
                    Grave(QStringLiteral("934"), detalle);
                    ok = false;
                }
            }
            // Reached only when the payee has its own identifier and also names a representative,
            // so the representative has not been judged yet.
            if (ok && !nifLeido.trimmed().isEmpty() && !nif2.trimmed().isEmpty()) {
                validators::clsValNIF r;
                r.strValor(nif2.trimmed());
                // Refused by direct comparison before the validator is asked, because its control
                // letter is arithmetically right: X counts as 0, and 0 modulo 23 gives T.
                if (nif2.trimmed() == QStringLiteral("X0000000T")) {
                    Grave(QStringLiteral("938"), strDetalleNif(nif2));
                    ok = false;
                } else if (!r.booVal_Correcto()) {
                    Grave(QStringLiteral("937"), strDetalleNif(nif2));
                    ok = false;
                } else if (juridica) {
                    // The payee's own identifier was the one analysed on this path, so juridica
                    // describes the payee: a legal entity may not have a representative.
                    Grave(QStringLiteral("935"), strDetalleNif(nif2));
                    ok = false;
                }
            }
            break;
        }
        case 8:
            if (intNumeroPalabras(contacto) < 2) {
                Grave(QStringLiteral("014"), detalle);
                ok = false;
            }
            break;
        }
    }
    Q_UNUSED(objeto);
    return ok && t.ok();
}

}  // namespace printmodule
