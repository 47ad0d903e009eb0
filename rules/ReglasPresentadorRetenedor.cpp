// Rules of the presenter and of the withholder, in the order the caller
// shows them (the first error of the list is the one the user sees).
#include "Prueba.h"
#include "ZNG_STR.h"
#include "clsGesValQ73.h"
#include "clsListaErrores.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

namespace rules {
namespace {
// Runs the rules of the presenter and of the withholder as two straight sequences, where a broken
// rule records its entry, sets fallo and lets the next one run. The order of the blocks is
// therefore the order of the entries, and moving a block changes which error comes first. Fields
// are read into locals, and the record itself is not written. Two small tests serve the sequences:
// text made only of blanks counts as empty, and a street number must fit its column. Each sequence
// answers True only when nothing was broken and its trap saw no failure.
bool blanco(const QString& s) { return ZNG_STR::Trim(s).isEmpty(); }
// A street number fits the data file's five unsigned digits.
bool booNumeroViaEscribible(qint32 numero) { return numero >= 0 && numero <= 99999; }
}  // namespace

bool clsGesValQ73::booValidarPresentador(const vb::Collection& p_Presentador, const QString& p_strIdioma,
                                         messages::clsListaErrores& p_objListaErrores) {
    vb::Trap t(QStringLiteral("Validar Presentador"));
    const QString& obj = strOBJ_PRESENTADOR_;
    auto& l = p_objListaErrores;
    bool fallo = false;

    // 1. Mandatory fields.
    if (!booValidarCamposObligatorios(obj, p_Presentador, l)) fallo = true;

    // 2. NIF, always without the caller's revision.
    const QString nif = texto(obj, QStringLiteral("NIF"), p_Presentador);
    if (!booValidarNif(nif, 0)) {
        registrar(l, 2, obj, QStringLiteral("NIF"));
        fallo = true;
    }

    // 3. Name.
    const QString nombre = texto(obj, QStringLiteral("NOMBRE"), p_Presentador);
    // The name is judged together with the identifier read above, and this happens even when that
    // identifier has just been refused.
    if (!booValidarNombre(nif, nombre, obj, QStringLiteral("NOMBRE"), l)) fallo = true;

    // 4. Street type.
    const QString siglas = texto(obj, QStringLiteral("SIGLAS"), p_Presentador);
    // A blank street type is not searched in the list. Whether it may be blank depends on the
    // street and number, which the next block decides.
    if (!blanco(siglas) &&
        prueba(t, [&] { return !booValidarSiglas(lista(QStringLiteral("SIGLAS")), siglas); })) {
        registrar(l, 64, obj, QStringLiteral("SIGLAS"));
        fallo = true;
    }

    // 5. Street type, street and number go together.
    const QString via = texto(obj, QStringLiteral("VIA"), p_Presentador);
    const qint32 numero = entero(obj, QStringLiteral("NUMERO"), p_Presentador);
    // The missing half of the pair is the field named: a street without a type gives 86 on SIGLAS,
    // a type without a street gives 86 on VIA.
    if (!blanco(via) && blanco(siglas)) {
        registrar(l, 86, obj, QStringLiteral("SIGLAS"));
        fallo = true;
    }
    if (!blanco(siglas) && blanco(via)) {
        registrar(l, 86, obj, QStringLiteral("VIA"));
        fallo = true;
    }
    // A number needs a street first and then a type. A number on its own gives 86 on VIA only,
    // because SIGLAS is looked at just when the street is there.
    if (numero != 0) {
        if (blanco(via)) {
            registrar(l, 86, obj, QStringLiteral("VIA"));
            fallo = true;
        } else if (blanco(siglas)) {
            registrar(l, 86, obj, QStringLiteral("SIGLAS"));
            fallo = true;
        }
    }
    // The data file's column has no sign, so -1 is refused with code 64 just as 100000 is. 0,
    // which stands for no number, passes.
    if (!booNumeroViaEscribible(numero)) {
        registrar(l, 64, obj, QStringLiteral("NUMERO"));
        fallo = true;
    }

    // 6. Province name (the list's own wording is not written back).
    const QString provincia = texto(obj, QStringLiteral("PROVINCIA"), p_Presentador);
    if (!blanco(provincia) && prueba(t, [&] {
            QString nombreProvincia = provincia;
            bool encontrada = false;
            qint32 codigo = 0;
            return !booValidarProvincia(lista(QStringLiteral("PROVINCIAS")), nombreProvincia, encontrada,
                                        p_strIdioma, codigo, false);
        })) {
        registrar(l, 64, obj, QStringLiteral("PROVINCIA"));
        fallo = true;
    }

    // 7. Province code: one of the listed provinces, as the data file takes it.
    const QString provinciaCod = texto(obj, QStringLiteral("PROVINCIA_COD"), p_Presentador);
    // No guard for a blank code is needed: booCodigoProvinciaListado accepts blank by its own
    // contract.
    if (prueba(t, [&] { return !booCodigoProvinciaListado(provinciaCod); })) {
        registrar(l, 91, obj, QStringLiteral("PROVINCIA_COD"));
        fallo = true;
    }

    // 8. Postal code, tested padded on the left to five characters.
    // A code of more than five digits has no room in the data file.
    QString cp = ZNG_STR::Trim(texto(obj, QStringLiteral("CP"), p_Presentador));
    if (!cp.isEmpty()) {
        // The province is read from the first two characters, so a code that lost its leading zero
        // must get it back: "1001" becomes "01001" and is looked up under 01 instead of 10.
        if (cp.size() < 5) cp = cp.rightJustified(5, u'0');
        qint32 codigoCp = 0;
        // The form is tested before the look-up, and the else keeps it to one entry per postal
        // code: 88 or 64 as the helper sets codigoCp, or 87 when the form is good but the province
        // is not.
        if (!booCodigoPostalEscribible(cp, codigoCp)) {
            registrar(l, codigoCp, obj, QStringLiteral("CP"));
            fallo = true;
        } else if (prueba(t, [&] {
                       bool encontrada = false;
                       qint32 codigo = 0;
                       bool ok = booValidarCodigoPostal(lista(QStringLiteral("PROVINCIAS")), cp, encontrada, codigo);
                       // Province 98 is refused here although the province list has an item for
                       // it, so "98001" gives code 87 like a code whose province is not listed.
                       return !ok || codigo == 98;
                   })) {
            registrar(l, 87, obj, QStringLiteral("CP"));
            fallo = true;
        }
    }

    // 9. Contact.
    if (!booValidarTipoContacto(p_Presentador, QStringLiteral("P"), obj)) {
        registrar(l, 7, obj, QStringLiteral("NOM_CONTACTO"));
        fallo = true;
    } else {
        const QString contacto = texto(obj, QStringLiteral("NOM_CONTACTO"), p_Presentador);
        if (!booValidarNombreContacto(contacto, obj, l)) fallo = true;
    }

    // 10. Telephone.
    QString telefono = texto(obj, QStringLiteral("TEL_CONTACTO"), p_Presentador);
    // The check takes the number by reference and may change it, so telefono is a local that is
    // not const, and the comparison with nine zeros reads whatever the check left in it. Nine
    // zeros get their own code 62 in place of 64.
    if (!booValidarTelefono(telefono)) {
        registrar(l, 64, obj, QStringLiteral("TEL_CONTACTO"));
        fallo = true;
    } else if (telefono == u"000000000") {
        registrar(l, 62, obj, QStringLiteral("TEL_CONTACTO"));
        fallo = true;
    }
    return !fallo && t.ok();
}

bool clsGesValQ73::booValidarRetenedor(const vb::Collection& p_Retenedor, const QString& /*p_strIdioma*/,
                                       messages::clsListaErrores& p_objListaErrores, qint16 p_intAppRevision) {
    vb::Trap t(QStringLiteral("Validar Retenedor"));
    const QString& obj = strOBJ_RETENEDOR_;
    auto& l = p_objListaErrores;
    bool fallo = false;

    if (!booValidarCamposObligatorios(obj, p_Retenedor, l)) fallo = true;

    const QString nif = texto(obj, QStringLiteral("NIF"), p_Retenedor);
    // The caller's revision is passed on here, while the presenter's check fixes it at 0, so the
    // two rules need not agree on the same identifier.
    if (!booValidarNif(nif, p_intAppRevision)) {
        registrar(l, 2, obj, QStringLiteral("NIF"));
        fallo = true;
    }

    const QString nombre = texto(obj, QStringLiteral("NOMBRE"), p_Retenedor);
    if (!booValidarNombre(nif, nombre, obj, QStringLiteral("NOMBRE"), l)) fallo = true;

    // The address as the data file takes it: a street number of at most
    // five digits, a postal code of at most five digits (its first two are
    // the province code the filing writes).
    if (!booNumeroViaEscribible(entero(obj, QStringLiteral("NUMERO"), p_Retenedor))) {
        registrar(l, 64, obj, QStringLiteral("NUMERO"));
        fallo = true;
    }
    qint32 codigoCp = 0;
    // The code goes in as read, without the padding the presenter's rule applies, because only its
    // form is judged here: six digits give 64, text that is no number gives 88. The province list
    // is not consulted.
    if (!booCodigoPostalEscribible(texto(obj, QStringLiteral("CP"), p_Retenedor), codigoCp)) {
        registrar(l, codigoCp, obj, QStringLiteral("CP"));
        fallo = true;
    }

    // As for the presenter, the name is judged only when this test passes.
    if (!booValidarTipoContacto(p_Retenedor, QStringLiteral("R"), obj)) {
        registrar(l, 8, obj, QStringLiteral("NOM_CONTACTO"));
        fallo = true;
    } else {
        const QString contacto = texto(obj, QStringLiteral("NOM_CONTACTO"), p_Retenedor);
        if (!booValidarNombreContacto(contacto, obj, l)) fallo = true;
    }

    QString telefono = texto(obj, QStringLiteral("TEL_CONTACTO"), p_Retenedor);
    // The else keeps the two telephone rules apart, so a number that fails the form test is not
    // also compared with nine zeros.
    if (!booValidarTelefono(telefono)) {
        registrar(l, 64, obj, QStringLiteral("TEL_CONTACTO"));
        fallo = true;
    } else if (telefono == u"000000000") {
        registrar(l, 62, obj, QStringLiteral("TEL_CONTACTO"));
        fallo = true;
    }

    // Representative: filled means not empty, blanks included.
    const QString nifRep = texto(obj, QStringLiteral("NIFREPRESENT6RK"), p_Retenedor);
    const QString nombreRep = texto(obj, QStringLiteral("NOMBREREPRESENT6RK"), p_Retenedor);
    // Identifier and name of the representative go together. Either one filled opens the block,
    // both empty skip it, and a name alone gives 86 on the identifier.
    if (!nifRep.isEmpty() || !nombreRep.isEmpty()) {
        if (!nifRep.isEmpty()) {
            bool personaFisica = false;
            // The return value and the flag answer different questions. False means the identifier
            // does not hold (code 2); True with the flag false means it holds but is not a natural
            // person's (code 96).
            if (!booValidarNifPersonaFisica(nifRep, personaFisica)) {
                registrar(l, 2, obj, QStringLiteral("NIFREPRESENT6RK"));
                fallo = true;
            } else if (!personaFisica) {
                registrar(l, 96, obj, QStringLiteral("NIFREPRESENT6RK"));
                fallo = true;
            } else {
                bool menor = false;
                // Reached only for a natural person. A False answer fails the record without an
                // entry, while the flag records code 92, since a minor cannot act as
                // representative.
                if (!booValidarNifMenorEdad(nifRep, menor)) fallo = true;
                if (menor) {
                    registrar(l, 92, obj, QStringLiteral("NIFREPRESENT6RK"));
                    fallo = true;
                }
            }
        } else {
            registrar(l, 86, obj, QStringLiteral("NIFREPRESENT6RK"));
            fallo = true;
        }
        // Runs whenever the block is open, so an identifier without a name still has its empty
        // name judged. With a name alone, nifRep is passed empty.
        if (!booValidarNombre(nifRep, nombreRep, obj, QStringLiteral("NOMBREREPRESENT6RK"), l)) fallo = true;
    }
    return !fallo && t.ok();
}

}  // namespace rules
