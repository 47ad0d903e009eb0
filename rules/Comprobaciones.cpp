// Checks shared by several rules (mandatory fields, identifiers, names,
// contact, telephone, amount bounds, negative amounts) and the code-list
// look-ups.
#include "ListaDescripciones.h"
#include "Prueba.h"
#include "ZNG_FOR.h"
#include "ZNG_STR.h"
#include "clsGesValQ73.h"
#include "clsListaErrores.h"
#include "clsDefinicionObjeto.h"
#include "clsgestorObjetos.h"
#include "ui/CajasMostradas.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <limits>
#include <typeinfo>

namespace rules {
namespace {

using AtributosPropiedad = objects::clsDefinicionObjeto::AtributosPropiedad;

// The text of a code list item's CODIGO, as item->Text("CODIGO") gives it
// (a value that is no collection raises 13, an item without CODIGO raises 5),
// read where it stands: neither the item nor a text value is copied, and the
// key's hash is worked out once. Any other value is converted into p_Copia.
const QString& textoCodigoLista(const vb::Variant& p_Entrada, QString& p_Copia) {
    // The reference returned points either into the list entry or at p_Copia. It holds only while
    // the list is unchanged and until the next call with the same p_Copia.
    static const QString kClaveCodigo = QStringLiteral("CODIGO");
    static const size_t kHashCodigo = vb::Collection::KeyHash(kClaveCodigo);
    const vb::Object* objeto = p_Entrada.objectPtr();
    // The exact type is compared, so a class derived from vb::Collection is refused too. This test
    // is what makes the static_cast below valid, and it also covers an entry that holds no object.
    if (!objeto || typeid(*objeto) != typeid(vb::Collection)) throw vb::Error(vb::errTypeMismatch);
    const auto& item = static_cast<const vb::Collection&>(*objeto);
    const int i = item.IndexOfHashed(kClaveCodigo, kHashCodigo);
    // Positions in a collection start at 1, so 0 means that the key is absent.
    if (i == 0) throw vb::Error(vb::errInvalidCall);
    const vb::Variant& valor = item.Item(i);
    if (valor.isString()) return valor.asString();
    p_Copia = valor.toStr();
    return p_Copia;
}

// Whether a run between blanks counts as a word. Where the filing counts
// words too (a person's name, a contact), it ends a word at a comma as at a
// blank, so a run of commas alone is none there.
bool esPalabra(QStringView parte, bool p_booComas) {
    // One character that is neither a blank nor an ignored comma is enough: "A," is a word, "," is
    // one only when commas are not ignored, and an empty run never is.
    for (const QChar c : parte)
        if (c != u' ' && (c != u',' || !p_booComas)) return true;
    return false;
}

// The words of a name: its runs of characters other than blanks (with
// p_booComas, a run of commas alone is no word). A name beyond the legacy
// 16-bit lengths takes the splitting routine, whose overflow boxes it must
// show.
int palabras(const QString& nombre, bool p_booComas = true) {
    if (nombre.size() <= 32767) {
        int n = 0;
        qsizetype inicio = -1;
        // Runs one step past the last character, and that step counts as a blank, so a word at the
        // very end is closed like the others. "ANA LOPEZ , RUIZ" has four runs and gives 3 with
        // p_booComas and 4 without.
        for (qsizetype i = 0; i <= nombre.size(); ++i) {
            const bool blanco = i == nombre.size() || nombre.at(i) == u' ';
            if (!blanco && inicio < 0) inicio = i;
            if (blanco && inicio >= 0) {
                if (esPalabra(QStringView(nombre).mid(inicio, i - inicio), p_booComas)) ++n;
                // A value of -1 means that no run is open. Without this reset the next word would
                // be measured from the start of the previous one.
                inicio = -1;
            }
        }
        return n;
    }
    vb::Collection partes;
    ZNG_STR::DescomponerCadena(ZNG_STR::Trim(nombre), QStringLiteral(" "), partes, 0, true, false);
    int n = 0;
    for (const auto& e : partes.entries())
        if (esPalabra(ZNG_STR::Trim(e.value.toStr()), p_booComas)) ++n;
    return n;
}

}  // namespace

// Reports at most one missing field for each call, the first in the order of the definition. True
// means that none was found missing and that no error was trapped on the way.
bool clsGesValQ73::booValidarCamposObligatorios(const QString& objeto, const vb::Collection& datos,
                                                messages::clsListaErrores& lista) {
    vb::Trap t(QStringLiteral("Campos obligatorios"));
    bool fallo = false;
    objects::clsgestorObjetos& g = *goGestorObjetos_;
    // The kind's attributes read once while its definition stays as it is;
    // without them, the list of names and every attribute asked by name.
    const auto atributos = g.atributosPropiedades(objeto);
    vb::Collection propiedades;
    if (!atributos) t.step([&] { g.ObtenerListaPropiedades(objeto, propiedades); });
    // Three cases meet here. A property known to be mandatory is tested for an empty value, one
    // known not to be is passed without reading its value, and one whose flag is unknown, or that
    // comes by name alone, is left to booErrorDatoObligatorio.
    const auto revisar = [&](const QString& propiedad, const AtributosPropiedad* a) {
        // A property known not to be mandatory has no empty value to report.
        const bool error = a && a->obligatorio
                               ? *a->obligatorio && prueba(t, [&] { return g.booVacio(objeto, propiedad, datos); })
                               : prueba(t, [&] { return g.booErrorDatoObligatorio(objeto, propiedad, datos); });
        if (error) {
            registrar(lista, 1, objeto, propiedad);
            fallo = true;
        }
    };
    if (atributos) {
        for (const AtributosPropiedad& a : *atributos) {
            if (fallo) break;
            revisar(a.campo, &a);
        }
    } else {
        for (const auto& e : propiedades.entries()) {
            // Stops after the first report, as in the loop over the attributes.
            if (fallo) break;
            revisar(e.value.toStr(), nullptr);
        }
    }
    return !fallo && t.ok();
}

bool clsGesValQ73::booValidarNif(const QString& nif, qint16 revision) {
    vb::Trap t(QStringLiteral("Validar Nif"));
    // Starts false, so a validator that raises an error counts as an incorrect NIF.
    bool ok = false;
    t.step([&] { ok = validador(revision, nif)->booVal_Correcto(); });
    return ok && t.ok();
}

// Accepts a correct NIF that belongs to a natural person or to one of five kinds of entity. The
// caller tells the two apart by entidad: true with entidad false is a person. A correct NIF of any
// other kind returns false.
bool clsGesValQ73::booValidarNifEntidades(const QString& nif, bool& entidad, qint16 revision) {
    entidad = false;
    vb::Trap t(QStringLiteral("Validar Nif ComunidadBienes Asociacion Civiles Propietarios Entidad Extranjera"));
    bool ok = false;
    t.step([&] {
        auto v = validador(revision, nif);
        // An incorrect NIF is not classified, so entidad stays false.
        if (!v->booVal_Correcto()) return;
        entidad = v->booPJAsociacion() || v->booPJComunidadDeBienes() || v->booPJComunidadDePropietarios() ||
                  v->booPJSociedadCivil() || v->booPJEntidadNoResidente();
        ok = v->booPF() || entidad;
    });
    return ok && t.ok();
}

bool clsGesValQ73::booValidarNifOrganismoEstatal(const QString& nif, qint16 revision) {
    // The answer depends on the text and the revision alone: the same text
    // asked again is answered as before.
    if (organismo_ && organismo_->revision == revision && organismo_->nif == nif) return organismo_->organismo;
    vb::Trap t(QStringLiteral("Validar Nif Organismo Estatal"));
    // Taken before the validator runs, so that a box shown by it can be noticed below.
    const quint64 cajas = ui::cajasMostradas();
    bool ok = false;
    t.step([&] {
        auto v = validador(revision, nif);
        ok = v->booVal_Correcto() && v->booPJOrganismoEstatalLocal();
    });
    const bool organismo = ok && t.ok();
    // An answer is kept only if it came without an error and without a box. Otherwise a repeated
    // question would be answered from memory and the box would not appear the second time.
    if (t.ok() && ui::cajasMostradas() == cajas) organismo_ = OrganismoVisto{nif, revision, organismo};
    return organismo;
}

// The result says whether the NIF is correct, and personaFisica says whether it belongs to a
// natural person. A correct NIF of a company therefore returns true with personaFisica false.
bool clsGesValQ73::booValidarNifPersonaFisica(const QString& nif, bool& personaFisica) {
    personaFisica = false;
    vb::Trap t(QStringLiteral("Validar Nif Persona Física"));
    bool ok = false;
    t.step([&] {
        auto v = validador(0, nif);
        ok = v->booVal_Correcto();
        if (ok) personaFisica = v->booPF();
    });
    return ok && t.ok();
}

// Classifies without asking whether the NIF is correct. The result says only that the question
// could be answered, so callers must look at personaFisica for the answer itself.
bool clsGesValQ73::booPersonaFisica(const QString& nif, bool& personaFisica) {
    personaFisica = false;
    vb::Trap t(QStringLiteral("Persona Fisica"));
    t.step([&] { personaFisica = validador(0, nif)->booPF(); });
    return t.ok();
}

// Follows the contract of booPersonaFisica: the answer is in personaJuridica, and a false result
// means that an error was trapped.
bool clsGesValQ73::booPersonaJuridica(const QString& nif, bool& personaJuridica) {
    personaJuridica = false;
    vb::Trap t(QStringLiteral("Persona Juridica"));
    t.step([&] { personaJuridica = validador(0, nif)->booPJ(); });
    return t.ok();
}

bool clsGesValQ73::booNifExtranjero(const QString& nif, bool& extranjero) {
    extranjero = false;
    vb::Trap t(QStringLiteral("Nif extranjero"));
    t.step([&] {
        auto v = validador(0, nif);
        // Any one of the three kinds of foreign natural person is enough. As in booPersonaFisica,
        // the correctness of the NIF is not tested here.
        extranjero = v->booPFExtranjeroConNie() || v->booPFExtranjeroConNieNoResidente() || v->booPFExtranjeroSinNie();
    });
    return t.ok();
}

bool clsGesValQ73::booValidarNifMenorEdad(const QString& nif, bool& menor) {
    menor = false;
    vb::Trap t(QStringLiteral("Nif Menor Edad"));
    bool ok = false;
    t.step([&] {
        auto v = validador(0, nif);
        ok = v->booVal_Correcto();
        // Asked only of a correct NIF, so menor stays false for an incorrect one.
        if (ok) menor = v->booPFMenorDeEdad();
    });
    return ok && t.ok();
}

// The number of words required depends on the holder of the NIF: three for a natural person, two
// for a foreign one and one for anybody else. "ANA LOPEZ" passes for a foreigner but gives code 4
// for another natural person.
bool clsGesValQ73::booValidarNombre(const QString& nif, const QString& nombre, const QString& objeto,
                                    const QString& campo, messages::clsListaErrores& lista) {
    vb::Trap t(QStringLiteral("Validar Nombre"));
    bool fallo = false;
    bool personaFisica = false;
    // A failure here makes the final result false but does not end the check. personaFisica is
    // then still false, so the name is held to the one-word rule.
    if (!booPersonaFisica(nif, personaFisica)) fallo = true;
    // The filing counts the words of a person's name only.
    int n = 0;
    t.step([&] { n = palabras(nombre, personaFisica); });
    qint32 codigo = 0;
    if (personaFisica) {
        bool extranjero = false;
        // Likewise, if this question fails the person is treated as not foreign and needs three
        // words.
        if (!booNifExtranjero(nif, extranjero)) fallo = true;
        if (extranjero) {
            if (n < 2) codigo = 3;
        } else if (n < 3) {
            codigo = 4;
        }
    } else if (n < 1) {
        codigo = 5;
    }
    // The branches above exclude each other, so one name registers one code at most.
    if (codigo != 0) {
        registrar(lista, codigo, objeto, campo);
        fallo = true;
    }
    return !fallo && t.ok();
}

bool clsGesValQ73::booValidarNombreContacto(const QString& nombre, const QString& objeto,
                                            messages::clsListaErrores& lista) {
    vb::Trap t(QStringLiteral("Validar Nombre de Contacto"));
    // Lone commas do not count here, since palabras ignores them by default: "ANA ," is one word
    // and registers code 6.
    if (prueba(t, [&] { return palabras(nombre) < 2; })) {
        registrar(lista, 6, objeto, QStringLiteral("NOM_CONTACTO"));
        return false;
    }
    return t.ok();
}

// Fails when the contact type in the data is the given one and the NIF is not that of a natural
// person. It registers nothing, so reporting is left to the caller.
bool clsGesValQ73::booValidarTipoContacto(const vb::Collection& datos, const QString& tipo, const QString& objeto) {
    vb::Trap t(QStringLiteral("Validar Tipo de Contacto"));
    bool fallo = false;
    const QString nif = texto(objeto, QStringLiteral("NIF"), datos);
    bool personaFisica = false;
    if (!booPersonaFisica(nif, personaFisica)) fallo = true;
    const QString tipoContacto = texto(objeto, QStringLiteral("TIPO_CONTACTO"), datos);
    // Only the value from the data is trimmed and put in upper case. The caller must pass tipo in
    // that form already, or the two will not match.
    if (ZNG_STR::Trim(tipoContacto).toUpper() == tipo && !personaFisica) fallo = true;
    return !fallo && t.ok();
}

bool clsGesValQ73::booValidarTelefono(QString& telefono) {
    // Written back to the caller's text, even when the number is refused below. An empty telephone
    // is accepted, and any other must have exactly nine digits.
    telefono = ZNG_STR::Trim(telefono);
    if (telefono.isEmpty()) return true;
    if (telefono.size() != 9) return false;
    for (QChar c : telefono)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool clsGesValQ73::booValidarResumenRIC(vb::Currency imp, qint32 codigo, const QString& campo,
                                        messages::clsListaErrores& lista) {
    vb::Trap t(QStringLiteral("Validar Resumen_RIC"));
    // The raw value counts ten-thousandths: 999999999.99 times 10000 is 9999999999900. The
    // comparison below is strict, so an amount equal to the maximum passes.
    static const vb::Currency maximo = vb::Currency::fromRaw(9999999999900LL);  // 999999999.99
    if (prueba(t, [&] { return imp > maximo; })) {
        registrar(lista, codigo, strOBJ_DECLARACION_, campo);
        return false;
    }
    return t.ok();
}

bool clsGesValQ73::booValidarTotal(vb::Currency imp, const QString& campo, messages::clsListaErrores& lista) {
    vb::Trap t(QStringLiteral("Validar Total"));
    bool excede = prueba(t, [&] {
        // The limit comes from the length defined for the field, so a change in the definition
        // moves it without a change here.
        const qint32 n = goGestorObjetos_->lngNumero(strOBJ_OTROS_, campo);
        // n - 2 nines and ".99" (a length under 3 leaves only the cents), in
        // cents. A maximum beyond the range of an amount is one that no amount
        // can exceed.
        __int128 maximo = 99;
        for (qint32 i = 0; i < n - 2; ++i) {
            // Each turn adds one more nine. For a length of 5 the value goes 99, 999, 9999, 99999
            // cents, which is 999.99.
            maximo = maximo * 10 + 9;
            // Turns cents into raw units before comparing with the 64-bit range. Leaving here also
            // keeps a very large length from overflowing the 128-bit value. This happens from a
            // length of 17 on, where the maximum has 17 nines.
            if (maximo * (vb::Currency::Scale / 100) > INT64_MAX) return false;
        }
        // Both sides are 128-bit raw units, so nothing is rounded: for a length of 5 the limit is
        // 99999 times 100, or 9999900. An amount equal to it passes.
        return __int128(imp.raw()) > maximo * (vb::Currency::Scale / 100);
    });
    if (excede) {
        registrar(lista, 68, strOBJ_OTROS_, campo);
        return false;
    }
    return t.ok();
}

// Looks for a negative amount in the fields that do not admit one and registers the first it
// finds, with code 100. Later fields are not looked at in that call.
bool clsGesValQ73::booValidarNegativos(const vb::Collection& datos, const QString& objeto,
                                       messages::clsListaErrores& lista) {
    vb::Trap t(QStringLiteral("Validar Negativos"));
    bool fallo = false;
    vb::Collection propiedades;
    t.step([&] { goGestorObjetos_->ObtenerListaPropiedades(objeto, propiedades); });
    for (const auto& e : propiedades.entries()) {
        if (fallo) break;
        const QString propiedad = e.value.toStr();
        bool negativo = prueba(t, [&] {
            // The tests run from type to permission to value, so the amount is read only for a
            // property of type IMPORTE+ that does not admit negatives.
            if (ZNG_STR::Trim(goGestorObjetos_->strTipoDato(objeto, propiedad)) != QStringLiteral("IMPORTE+")) return false;
            if (goGestorObjetos_->booAdmiteNegativo(objeto, propiedad)) return false;
            return importe(objeto, propiedad, datos).isNegative();
        });
        if (negativo) {
            registrar(lista, 100, objeto, propiedad);
            fallo = true;
        }
    }
    return !fallo && t.ok();
}

// ---------------------------------------------------------------- look-ups

vb::CollectionRef clsGesValQ73::itemProvincia(const vb::Collection& lista, int i, int n) {
    // The last entry of the list is keyed K_98 instead of by its position. In a list of 53,
    // position 52 is read as K_52 and position 53 as K_98. The caller must pass the full count as
    // n, or the wrong entry gets the special key.
    vb::CollectionRef item = lista.Sub(QStringLiteral("K_") + QString::number(i == n ? 98 : i));
    if (!item) throw vb::Error(vb::errTypeMismatch);
    return item;
}

bool clsGesValQ73::booValidarSiglas(const vb::Collection& p_colSiglas, const QString& p_strCod) {
    vb::Trap t;
    bool ok = false;
    t.silent([&] {
        // The code is trimmed and put in upper case to form the key, so " cl " is looked up as
        // K_CL.
        vb::CollectionRef item = p_colSiglas.Sub(QStringLiteral("K_") + ZNG_STR::Trim(p_strCod).toUpper());
        if (!item) throw vb::Error(vb::errTypeMismatch);
        // An entry without a Spanish description does not count as valid, even though its key
        // exists.
        ok = !item->Text(QStringLiteral("DES_CAS")).isEmpty();
    });
    return ok && t.ok();
}

// Finds a province by code when p_BooCodProv is set, and by name otherwise. On a match both
// p_lngCod and p_strProv are overwritten with the list's code and its name in the current
// language, so a name stored in the other language comes back translated. Without a match both
// keep the caller's values.
bool clsGesValQ73::booValidarProvincia(const vb::Collection& p_colProvincias, QString& p_strProv, bool& p_booCorrecta,
                                       const QString& p_strIdioma, qint32& p_lngCod, bool p_BooCodProv) {
    p_booCorrecta = false;
    vb::Trap t;
    t.silent([&] {
        // The language is checked only for a search by name. A search by code accepts any language
        // and gives the DES_EUS name unless it is "C".
        if (!p_BooCodProv && p_strIdioma != u"C" && p_strIdioma != u"E") throw vb::Error(vb::errInvalidCall);
        // Names compare without regard to case or accents: the shipped list
        // writes "Álava", and the text boxes take no accented vowels. A name
        // is found in either language, the current one first: a stored name
        // was written in the language of its day.
        const QString buscado = ZNG_STR::strSinAcentos(ZNG_STR::Trim(p_strProv)).toUpper();
        const QString descripcion = p_strIdioma == u"C" ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS");
        // A Spanish name that the list does not write names its province by code.
        const qint32 castellano = p_BooCodProv ? 0 : listas::lngProvinciaNombreCastellano(p_strProv);
        // A code of 0 from the look-up of Spanish names means that the name is not among them, and
        // the search then goes by description.
        const bool porCodigo = p_BooCodProv || castellano != 0;
        const qint64 codigo = p_BooCodProv ? p_lngCod : castellano;
        if (const auto* items = indiceProvincias_.items(p_colProvincias)) {
            const int n = int(items->size());
            int hallado = 0;
            if (porCodigo) {
                for (int i = 1; i <= n && !hallado; ++i)
                    if ((*items)[size_t(i - 1)].codigo == codigo) hallado = i;
            }
            // Also reached when a Spanish name gave a code that the list does not hold. A search
            // that the caller asked to make by code never falls back to the name.
            if (!hallado && !p_BooCodProv) {
                hallado = listas::intBuscarPorDescripcion(
                    n, p_strIdioma,
                    [&](int i, const QString& campo) {
                        // Positions are 1-based in the search and in hallado, where 0 means not
                        // found, while the vector starts at 0.
                        const IndiceProvincias::Item& item = (*items)[size_t(i - 1)];
                        return campo == u"DES_CAS" ? item.claveCas : item.claveEus;
                    },
                    [&](const QString& clave) { return clave == buscado; });
            }
            if (hallado) {
                const IndiceProvincias::Item& item = (*items)[size_t(hallado - 1)];
                p_booCorrecta = true;
                p_lngCod = qint32(item.codigo);
                p_strProv = p_strIdioma == u"C" ? item.desCas : item.desEus;
            }
            // Leaves the step, not the method. The result is still worked out by the last line.
            return;
        }
        // A list that cannot be read whole is walked here, failing where it does.
        const int n = p_colProvincias.Count();
        // Repeats the search above on the list itself, in the same order: first the code, then the
        // name. A change to one path must be made in the other as well.
        int hallado = 0;
        if (porCodigo) {
            for (int i = 1; i <= n && !hallado; ++i)
                if (valNumero(itemProvincia(p_colProvincias, i, n)->Text(QStringLiteral("CODIGO"))) == codigo)
                    hallado = i;
        }
        if (!hallado && !p_BooCodProv) {
            hallado = listas::intBuscarPorDescripcion(
                n, p_strIdioma,
                [&](int i, const QString& campo) { return itemProvincia(p_colProvincias, i, n)->Text(campo); },
                [&](const QString& valor) { return buscado == ZNG_STR::strSinAcentos(valor).toUpper(); });
        }
        if (hallado) {
            vb::CollectionRef item = itemProvincia(p_colProvincias, hallado, n);
            p_booCorrecta = true;
            p_lngCod = qint32(valNumero(item->Text(QStringLiteral("CODIGO"))));
            p_strProv = item->Text(descripcion);
        }
    });
    return p_booCorrecta && t.ok();
}

// Succeeds when the first two characters of the postal code name a province in the list. Only
// these are read, so the length and the remaining characters must be checked elsewhere.
bool clsGesValQ73::booValidarCodigoPostal(const vb::Collection& p_colProvincias, const QString& x_strCodPostal,
                                          bool& p_booCorrecta, qint32& p_lngCod) {
    p_booCorrecta = false;
    vb::Trap t(QStringLiteral("Validar Codigo Postal"));
    t.step([&] {
        // "48001" is looked up as province 48. The comparison is between numbers, so a leading
        // zero makes no difference.
        const qint64 provincia = valNumero(x_strCodPostal.left(2));
        if (const auto* items = indiceProvincias_.items(p_colProvincias)) {
            for (const IndiceProvincias::Item& item : *items) {
                if (provincia == item.codigo) {
                    p_booCorrecta = true;
                    // A code that fits a whole number is itself; lngBAS_VAL
                    // shows the overflow of any other.
                    p_lngCod = item.codigo >= std::numeric_limits<qint32>::min() &&
                                       item.codigo <= std::numeric_limits<qint32>::max()
                                   ? qint32(item.codigo)
                                   : ZNG_FOR::lngBAS_VAL(QString::number(item.codigo));
                    break;
                }
            }
            return;
        }
        const int n = p_colProvincias.Count();
        for (int i = 1; i <= n; ++i) {
            // Fetched through itemProvincia because the last entry has its own key, so a plain
            // position would miss it.
            vb::CollectionRef item = itemProvincia(p_colProvincias, i, n);
            const QString codigo = item->Text(QStringLiteral("CODIGO"));
            if (provincia == valNumero(codigo)) {
                p_booCorrecta = true;
                p_lngCod = ZNG_FOR::lngBAS_VAL(QString::number(valNumero(codigo)));
                break;
            }
        }
    });
    // An entry whose code is 0 is refused even when it matches. p_lngCod is not cleared at the
    // start, so it has a meaning only when p_booCorrecta is true.
    return t.ok() && p_booCorrecta && p_lngCod != 0;
}

bool clsGesValQ73::booCodigoProvinciaListado(const QString& p_strCodigo) {
    const QString codigo = ZNG_STR::Trim(p_strCodigo);
    // A blank code is accepted here, so whether it is required is for the caller to decide.
    if (codigo.isEmpty()) return true;
    // Nine digits are at most 999999999, which fits an int, so the conversion below cannot
    // overflow.
    if (codigo.size() > 9) return false;
    for (QChar c : codigo)
        if (c < u'0' || c > u'9') return false;
    // The data file holds its value: "020" is province 20.
    const int valor = codigo.toInt();
    // booValidarCodigoPostal reads two characters only, so without this test 480 would pass as
    // province 48.
    if (valor > 99) return false;
    bool encontrada = false;
    qint32 numero = 0;
    // Goes through the postal code check with the bare number: "020" becomes "20". Only the result
    // matters here, and the two output values are dropped.
    return booValidarCodigoPostal(lista(QStringLiteral("PROVINCIAS")), QString::number(valor), encontrada,
                                  numero);
}

// Tells whether a postal code can be written, leaving 0 in p_lngCodigo if so and the error code if
// not. An empty or short code passes.
bool clsGesValQ73::booCodigoPostalEscribible(const QString& p_strCP, qint32& p_lngCodigo) {
    p_lngCodigo = 0;
    const QString cp = ZNG_STR::Trim(p_strCP);
    for (QChar c : cp)
        if (c < u'0' || c > u'9') {
            // Characters are tested before the length, so "12A4567", which breaks both rules,
            // gives 88 and not 64.
            p_lngCodigo = 88;
            return false;
        }
    if (cp.size() > 5) p_lngCodigo = 64;
    return p_lngCodigo == 0;
}

// The result says whether the list could be read, and p_booCorrecta whether the subkey is in it. A
// subkey that is not found therefore returns true with p_booCorrecta false.
bool clsGesValQ73::booValidarCodSubclave(const vb::Collection& p_colSubclave, const QString& p_strSubclave,
                                         bool& p_booCorrecta) {
    p_booCorrecta = false;
    vb::Trap t;
    t.silent([&] {
        const qint64 buscado = valNumero(p_strSubclave);
        QString copia;
        for (const auto& e : p_colSubclave.entries()) {
            // Compared as numbers, unlike in buscarCodigo. An entry without a usable CODIGO raises
            // an error and ends the search, but only if it stands before the match, since the loop
            // stops there.
            if (valNumero(textoCodigoLista(e.value, copia)) == buscado) {
                p_booCorrecta = true;
                break;
            }
        }
    });
    return t.ok();
}

namespace {
// Shares the contract of booValidarCodSubclave, but compares the codes as text: "01" and "1" are
// different here. Callers must bring the code to the form used in the list first.
bool buscarCodigo(const vb::Collection& lista, const QString& codigo, bool& encontrado) {
    encontrado = false;
    vb::Trap t;
    t.silent([&] {
        QString copia;
        for (const auto& e : lista.entries()) {
            if (textoCodigoLista(e.value, copia) == codigo) {
                encontrado = true;
                break;
            }
        }
    });
    return t.ok();
}
}  // namespace

bool clsGesValQ73::booValidarCodDiscapacidad(const vb::Collection& p_colDiscapacidad, const QString& p_strDiscapacidad,
                                             bool& p_booCorrecta) {
    // Only blanks are removed, so a code with letters must already have the case used in the list.
    return buscarCodigo(p_colDiscapacidad, ZNG_STR::Trim(p_strDiscapacidad), p_booCorrecta);
}

bool clsGesValQ73::booValidarCodClavePercepcion(const vb::Collection& p_colClavePer, const QString& p_strClavePer,
                                                bool& p_booCorrecta) {
    // Put in upper case as well, so a key typed in lower case is found in a list that holds
    // capitals.
    return buscarCodigo(p_colClavePer, ZNG_STR::Trim(p_strClavePer).toUpper(), p_booCorrecta);
}

bool clsGesValQ73::booValidarCodigoPais(const vb::Collection& p_colPaises, const QString& p_strCodigo,
                                        const QString& /*p_strIdioma*/, bool& p_booCorrecta) {
    p_booCorrecta = false;
    vb::Trap t(QStringLiteral("Validar Código País"));
    t.step([&] {
        // A code that is not numeric is answered as not found, without reading the list. The
        // method still returns true, because nothing failed.
        if (!esNumerico(p_strCodigo)) return;
        const qint64 buscado = valNumero(p_strCodigo);
        QString copia;
        for (const auto& e : p_colPaises.entries()) {
            // Both sides are turned into numbers, so the way a code is padded with zeros does not
            // affect the match.
            if (valNumero(textoCodigoLista(e.value, copia)) == buscado) {
                p_booCorrecta = true;
                break;
            }
        }
    });
    // Reports only whether the search ran without an error. Callers must read p_booCorrecta to
    // learn whether the country exists.
    return t.ok();
}

}  // namespace rules
