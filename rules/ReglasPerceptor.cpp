// Rules of a payee record: identifiers, name, province, payment key and
// subkey, disability, accrual year, amounts, key against the kinds of payee
// and withholder, representative and sign marks.
#include "Prueba.h"
#include "ZNG_STR.h"
#include "clsGesValQ73.h"
#include "clsListaErrores.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

namespace rules {

// Judges one payee record rule by rule and appends each broken rule to the caller's error list as
// a code, an object and a field. booValidarPerceptor drives the sequence: the payee's identifier
// sets entidad, the withholder's sets organismoEstatal, and both flags feed
// booValidarDatosAdicionales, so they must be settled before that call. Broken rules are gathered
// in fallo instead of ending the run, so one pass can report several fields. The helpers below
// reread the fields they need from the record and keep their own trap, answering False for a
// recorded rule as well as for a step that failed.
bool clsGesValQ73::booValidarPerceptor(const vb::Collection& p_Perceptor, const vb::Collection& p_Retenedor,
                                       const QString& p_strIdioma, messages::clsListaErrores& p_objListaErrores,
                                       qint16 /*p_intAppRevision*/) {
    vb::Trap t(QStringLiteral("Validar Perceptor"));
    const QString& obj = strOBJ_PERCEPTOR_;
    auto& l = p_objListaErrores;
    bool fallo = false;
    bool entidad = false;
    bool organismoEstatal = false;
    bool personaJuridica = false;

    // A failure here closes the identifier block below, which is entered only while fallo is still
    // false. The later rules run all the same.
    if (!booValidarCamposObligatorios(obj, p_Perceptor, l)) fallo = true;

    const QString nif = texto(obj, QStringLiteral("NIF"), p_Perceptor);
    const QString nifRep = texto(obj, QStringLiteral("NIF_REP"), p_Perceptor);
    const QString nifRet = texto(strOBJ_RETENEDOR_, QStringLiteral("NIF"), p_Retenedor);

    // Whether the withholder is a public body depends on the withholder
    // alone, so it is known whatever the payee's own identifiers give.
    organismoEstatal = booValidarNifOrganismoEstatal(nifRet, 0);

    // A payee without an identifier of its own (a minor) is known by its
    // representative's, as the payee form records it and the filing reads
    // it: that identifier is then the one judged, and the errors name it.
    const bool sinNif = ZNG_STR::Trim(nif).isEmpty();
    const QString& nifPerceptor = sinNif ? nifRep : nif;
    // With NIF blank and NIF_REP filled, errors name NIF_REP. With both blank there is nothing to
    // redirect to, so they name NIF.
    const QString campoNif =
        sinNif && !ZNG_STR::Trim(nifRep).isEmpty() ? QStringLiteral("NIF_REP") : QStringLiteral("NIF");
    if (!fallo && t.ok()) {
        // Payee and withholder may not be the same. Both texts are trimmed and put in upper case,
        // so " a1" equals "A1". On a match, 89 is the only code this block records, because the
        // other identifier tests sit in the else branch.
        if (ZNG_STR::Trim(nifPerceptor).toUpper() == ZNG_STR::Trim(nifRet).toUpper()) {
            registrar(l, 89, obj, campoNif);
            fallo = true;
        } else {
            // Skipped for a payee without its own NIF, where two empty texts would otherwise count
            // as a repeated identifier.
            if (!sinNif && nifRep == nif) {
                registrar(l, 111, obj, QStringLiteral("NIF_REP"), nifRep);
                fallo = true;
            }
            // Revision 0 is passed here, whereas booValidarRetenedor passes its caller's. A wrong
            // form does not end the block: the representative is still tested below, so one record
            // can give code 2 on NIF and again on NIF_REP.
            if (!booValidarNif(nifPerceptor, 0)) {
                registrar(l, 2, obj, campoNif);
                fallo = true;
            }
            // The kind of entity is asked only of an identifier that has passed the tests so far.
            // Otherwise entidad stays false, and the key rule that depends on it (code 60) does
            // not fire for this record.
            if (!fallo && t.ok() && !booValidarNifEntidades(nifPerceptor, entidad, 0)) {
                registrar(l, 70, obj, campoNif);
                fallo = true;
            }
            // The representative of a payee with its own identifier; the
            // filing takes "X0000000T", a valid form, for none.
            if (!sinNif && !ZNG_STR::Trim(nifRep).isEmpty() &&
                (!booValidarNif(nifRep, 0) || ZNG_STR::Trim(nifRep).toUpper() == u"X0000000T")) {
                registrar(l, 2, obj, QStringLiteral("NIF_REP"));
                fallo = true;
            }
        }
    }

    const QString nombre = texto(obj, QStringLiteral("NOMBRE"), p_Perceptor);
    // A blank name is not judged here. The name goes together with nifPerceptor, so a payee
    // without its own NIF has its name judged beside the representative's identifier.
    if (!ZNG_STR::Trim(nombre).isEmpty() &&
        !booValidarNombre(nifPerceptor, nombre, obj, QStringLiteral("NOMBRE"), l))
        fallo = true;

    // The code is written to the data file as a number of two digits: it is
    // one of the listed provinces, never 0 or a text that is no number.
    const QString provinciaCod = texto(obj, QStringLiteral("PROVINCIA_COD"), p_Perceptor);
    if (prueba(t, [&] { return !booCodigoProvinciaListado(provinciaCod); })) {
        registrar(l, 91, obj, QStringLiteral("PROVINCIA_COD"));
        fallo = true;
    }

    const QString provincia = texto(obj, QStringLiteral("PROVINCIA"), p_Perceptor);
    // The look-up takes the name by reference and may replace it with the list's wording, so it is
    // handed a local copy and the text read from the record stays as it was.
    if (!ZNG_STR::Trim(provincia).isEmpty() && prueba(t, [&] {
            QString nombreProvincia = provincia;
            bool encontrada = false;
            qint32 codigo = 0;
            return !booValidarProvincia(lista(QStringLiteral("PROVINCIAS")), nombreProvincia, encontrada,
                                        p_strIdioma, codigo, false);
        })) {
        registrar(l, 64, obj, QStringLiteral("PROVINCIA"));
        fallo = true;
    }

    // Subkey and disability are both judged according to the payment key, so they wait until the
    // key itself is accepted. A wrong key would otherwise add misleading entries on SUBCLAVE and
    // DISCAPACIDAD.
    if (!booValidarClavePercepcion(p_Perceptor, l)) {
        fallo = true;
    } else {
        if (!booValidarSubclave(p_Perceptor, l)) fallo = true;
        if (!booValidarDiscapacidad(p_Perceptor, l)) fallo = true;
    }
    if (!booValidarEjDevengo(p_Perceptor, l)) fallo = true;
    if (!booValidarImportes(p_Perceptor, p_Retenedor, l)) fallo = true;
    if (!booValidarDatosAdicionales(p_Perceptor, entidad, organismoEstatal, l)) fallo = true;

    // The question is put to the payee's own NIF and not to nifPerceptor. A legal person with
    // NIF_REP filled gives code 112 on NIF_REP, with the payee's NIF as the value, while a payee
    // known only by its representative is left alone.
    if (!booPersonaJuridica(nif, personaJuridica)) fallo = true;
    if (!ZNG_STR::Trim(nif).isEmpty() && !ZNG_STR::Trim(nifRep).isEmpty() && personaJuridica) {
        registrar(l, 112, obj, QStringLiteral("NIF_REP"), nif);
        fallo = true;
    }

    // A sign mark is either blank or N in upper or lower case: "" and " n " pass, "P" gives code
    // 107. Both marks are tested, so both can be recorded.
    for (const QString& nombreCampo : {QStringLiteral("SIGNO_PERC_ESP"), QStringLiteral("SIGNO_PERC_INT")}) {
        const QString signo = ZNG_STR::Trim(texto(obj, nombreCampo, p_Perceptor)).toUpper();
        if (!signo.isEmpty() && signo != u"N") {
            registrar(l, 107, obj, nombreCampo);
            fallo = true;
        }
    }
    // The trap's state counts as well, so the answer can be False with no entry added to the list.
    return !fallo && t.ok();
}

// A look-up that could not read its list leaves the rule undecided: the rule
// then answers False (the record is not accepted) without recording a code.

bool clsGesValQ73::booValidarClavePercepcion(const vb::Collection& p_Perceptor,
                                             messages::clsListaErrores& p_objListaErrores) {
    vb::Trap t(QStringLiteral("Validar Clave Percepción"));
    const QString clave = texto(strOBJ_PERCEPTOR_, QStringLiteral("CLAVE_PER"), p_Perceptor);
    bool encontrada = false;
    bool leida = false;
    // Three outcomes are kept apart. List read and key found answers True; list read and key
    // absent records code 64; a throw from lista() leaves leida at its initial false, which
    // answers False with no entry.
    t.step([&] { leida = booValidarCodClavePercepcion(lista(QStringLiteral("CLAVEPERCEPCION")), clave, encontrada); });
    if (leida && !encontrada) {
        registrar(p_objListaErrores, 64, strOBJ_PERCEPTOR_, QStringLiteral("CLAVE_PER"));
        return false;
    }
    return leida && t.ok();
}

// The keys B, F, G, H, I, K and L have a subkey list of their own, named SUBCLAVE_ plus the key;
// with other keys the subkey must be 0. Key "b" with subkey 1 looks for "1" in SUBCLAVE_B, while
// key A with subkey 1 gives code 64.
bool clsGesValQ73::booValidarSubclave(const vb::Collection& p_Perceptor, messages::clsListaErrores& p_objListaErrores) {
    vb::Trap t(QStringLiteral("Validar Subclave"));
    const qint32 subclave = entero(strOBJ_PERCEPTOR_, QStringLiteral("SUBCLAVE"), p_Perceptor);
    const QString clave = texto(strOBJ_PERCEPTOR_, QStringLiteral("CLAVE_PER"), p_Perceptor).toUpper();
    QString nombreLista;
    // The size test is needed because contains() looks for a substring: without it an empty key or
    // "GH" would match and build the name of a list that is not meant.
    if (clave.size() == 1 && QStringLiteral("BFGHIKL").contains(clave))
        nombreLista = QStringLiteral("SUBCLAVE_") + clave;
    if (nombreLista.isEmpty()) {
        if (subclave != 0) {
            registrar(p_objListaErrores, 64, strOBJ_PERCEPTOR_, QStringLiteral("SUBCLAVE"));
            return false;
        }
        return t.ok();
    }
    bool encontrada = false;
    bool leida = false;
    // The subkey is searched as plain number text, "1" and not "01". For these keys 0 has no
    // exemption: it must be in the list like other values.
    t.step([&] { leida = booValidarCodSubclave(lista(nombreLista), QString::number(subclave), encontrada); });
    if (leida && !encontrada) {
        registrar(p_objListaErrores, 64, strOBJ_PERCEPTOR_, QStringLiteral("SUBCLAVE"));
        return false;
    }
    return leida && t.ok();
}

// Keys A, B, C and M take a code from the DISCAPACIDAD list, with 64 recorded when it is absent.
// Other keys admit no disability: key G with "2" gives code 98, with "0" or blank it passes.
bool clsGesValQ73::booValidarDiscapacidad(const vb::Collection& p_Perceptor,
                                          messages::clsListaErrores& p_objListaErrores) {
    vb::Trap t(QStringLiteral("Validar Discapacidad"));
    QString discapacidad = texto(strOBJ_PERCEPTOR_, QStringLiteral("DISCAPACIDAD"), p_Perceptor);
    // Blank is turned into "0" before the key is looked at, so both branches treat an unfilled
    // field as the code "0". For A, B, C and M that "0" is then searched in the list.
    if (ZNG_STR::Trim(discapacidad).isEmpty()) discapacidad = QStringLiteral("0");
    const QString clave = texto(strOBJ_PERCEPTOR_, QStringLiteral("CLAVE_PER"), p_Perceptor).toUpper();
    if (clave == u"A" || clave == u"C" || clave == u"B" || clave == u"M") {
        bool encontrada = false;
        bool leida = false;
        t.step([&] {
            leida = booValidarCodDiscapacidad(lista(QStringLiteral("DISCAPACIDAD")), discapacidad, encontrada);
        });
        if (leida && !encontrada) {
            registrar(p_objListaErrores, 64, strOBJ_PERCEPTOR_, QStringLiteral("DISCAPACIDAD"));
            return false;
        }
        return leida && t.ok();
    }
    if (discapacidad != u"0") {
        registrar(p_objListaErrores, 98, strOBJ_PERCEPTOR_, QStringLiteral("DISCAPACIDAD"));
        return false;
    }
    return t.ok();
}

bool clsGesValQ73::booValidarEjDevengo(const vb::Collection& p_Perceptor, messages::clsListaErrores& p_objListaErrores) {
    vb::Trap t(QStringLiteral("Validar Ejercicio Devengo"));
    const qint32 ejercicio = entero(strOBJ_PERCEPTOR_, QStringLiteral("EJ_DEVENGO"), p_Perceptor);
    // 0 means that no accrual year was given and passes. Otherwise the range is 2001 to 2011, both
    // included: 2000 and 2012 give code 35.
    if (ejercicio != 0 && (ejercicio > 2011 || ejercicio < 2001)) {
        registrar(p_objListaErrores, 35, strOBJ_PERCEPTOR_, QStringLiteral("EJ_DEVENGO"));
        return false;
    }
    return t.ok();
}

// The three rules are independent and none returns early. A payee flagged as an entity with key C,
// under a withholder that is no public body, records 60 and then 61, both on CLAVE_PER.
bool clsGesValQ73::booValidarDatosAdicionales(const vb::Collection& p_Perceptor,
                                              bool p_booComunidadBComunidadPAsociacionCivilesEntExtranj,
                                              bool p_booOrganismoEstatal, messages::clsListaErrores& p_objListaErrores) {
    vb::Trap t(QStringLiteral("Validar Datos Adicionales"));
    const QString& obj = strOBJ_PERCEPTOR_;
    const QString clave = ZNG_STR::Trim(texto(obj, QStringLiteral("CLAVE_PER"), p_Perceptor)).toUpper();
    const qint32 subclave = entero(obj, QStringLiteral("SUBCLAVE"), p_Perceptor);
    const qint32 ejercicio = entero(obj, QStringLiteral("EJ_DEVENGO"), p_Perceptor);
    bool fallo = false;
    // The flag comes from the payee's identifier. Such a payee may only have keys F, G, H, I, K or
    // L; the size test again keeps an empty or longer key from matching as a substring.
    if (p_booComunidadBComunidadPAsociacionCivilesEntExtranj &&
        !(clave.size() == 1 && QStringLiteral("FGHIKL").contains(clave))) {
        registrar(p_objListaErrores, 60, obj, QStringLiteral("CLAVE_PER"));
        fallo = true;
    }
    if (clave == u"M" && ejercicio == 2009) {
        registrar(p_objListaErrores, 113, obj, QStringLiteral("CLAVE_PER"));
        fallo = true;
    }
    // These payments presuppose a public body as withholder. Key B depends on its subkey: B with 2
    // passes under a private withholder, B with 1 gives code 61.
    if ((clave == u"C" || (clave == u"B" && subclave == 1)) && !p_booOrganismoEstatal) {
        registrar(p_objListaErrores, 61, obj, QStringLiteral("CLAVE_PER"));
        fallo = true;
    }
    return !fallo && t.ok();
}

}  // namespace rules
