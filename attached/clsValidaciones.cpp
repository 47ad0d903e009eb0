/*
 * Checks the values of a document's object and collects what is wrong. Each rule reads its
 * properties through the object manager inside a trap, adds a record to the caller's error
 * collection when it finds a fault, and returns whether the data passed. Most rules also hand back
 * the property at fault through p_strProp, which keeps its old value when the rule passes. Two
 * helpers for the representative answer the other way round: true means a field is empty, or that
 * some data exists. The error collection is only added to, so several rules can share one.
 */
#include "clsValidaciones.h"

#include "PRINCIPAL.h"
#include "ZNG_FOR.h"
#include "clsValBanco.h"
#include "clsValNIF.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

namespace attached {

namespace {

// The two values stored under TIP. AVI is used by booAlegDocRellenas alone; the other rules record
// GRV.
const QString GRV = QStringLiteral("GRV");
const QString AVI = QStringLiteral("AVI");

// The representative is held as a prefix because its rules append several field names: RECU_REP_
// gives RECU_REP_NIF, RECU_REP_NOM and so on.
struct Propiedades {
    QString nifContribuyente;
    QString prefijoRepresentante;
    QString alegaciones;
    QString documentacion;
};

// The properties each rule reads, by object kind.
Propiedades propiedades(const QString& objeto) {
    const QString o = objeto.trimmed().toUpper();
    if (o == QStringLiteral("RECTIFICACION"))
        return {QStringLiteral("RECT_CON_NIF"), QStringLiteral("RECT_REP_"), QStringLiteral("RECT_CON_ALEG"),
                QStringLiteral("RECT_CON_DOC")};
    if (o == QStringLiteral("RECURSO"))
        return {QStringLiteral("RECU_REC_NIF"), QStringLiteral("RECU_REP_"), QStringLiteral("RECU_ALEGACION"),
                QStringLiteral("RECU_DOC")};
    // Any object name not matched above ends here, so a new kind of document needs its own branch
    // or it will be read with the CONT_ names.
    return {QStringLiteral("CONT_CON_NIF"), QStringLiteral("CONT_REP_"), QStringLiteral("CONT_CON_ALEG"),
            QStringLiteral("CONT_CON_DOC")};
}

}  // namespace

// A null manager is accepted: gestor() then looks up the global one on each use, so that one may
// be created later than this object.
clsValidaciones::clsValidaciones(objects::clsgestorObjetos* p_Gestor) : gestor_(p_Gestor) {}

objects::clsgestorObjetos& clsValidaciones::gestor() {
    if (gestor_) return *gestor_;
    if (!PRINCIPAL::objGestorObjetos) throw vb::Error(vb::errObjectRequired);
    return *PRINCIPAL::objGestorObjetos;
}

QString clsValidaciones::strTexto(const QString& p_strObjeto, const QString& p_strPropiedad,
                                  const vb::Collection& p_colDatos) {
    QString v;
    gestor().RecuperarValor(p_strObjeto, p_strPropiedad, v, p_colDatos);
    return v;
}

// Builds one record with keyed fields, for example COD 2, OBJ RECURSO, CMP1 RECU_REC_NIF, TIP GRV.
// The keys are what a reader of the collection relies on. The rules here pass the property at
// fault as CMP1 and leave CMP2 to its default.
void clsValidaciones::AnadirError(qint32 p_lngError, const QString& p_strObjeto, const QString& p_strTipo,
                                  vb::Collection& p_colErrores, const QString& p_strCMP1,
                                  const QString& p_strCMP2) {
    vb::Trap trap(QStringLiteral("Añadir Error"));
    trap.step([&] {
        auto error = vb::Collection::create();
        error->Add(vb::Variant(p_lngError), QStringLiteral("COD"));
        error->Add(vb::Variant(p_strObjeto), QStringLiteral("OBJ"));
        error->Add(vb::Variant(p_strCMP1), QStringLiteral("CMP1"));
        error->Add(vb::Variant(p_strCMP2), QStringLiteral("CMP2"));
        error->Add(vb::Variant(p_strTipo), QStringLiteral("TIP"));
        // Added without a key, so the same error code can occur more than once and the records
        // keep the order in which they were found.
        p_colErrores.Add(vb::Variant(error));
    });
}

// Stops at the first required property that is missing, so one call adds at most one record. An
// empty form name checks the whole object; otherwise the properties whose tag equals the form are
// checked, ignoring case and outer blanks.
bool clsValidaciones::booCamposObligatorios(const QString& p_strObjeto, QString& p_strProp,
                                            const QString& p_strForm, const vb::Collection& p_colDatos,
                                            vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("Campos obligatorios"));
    bool ok = true;
    trap.step([&] {
        vb::Collection lista;
        gestor().ObtenerListaPropiedades(p_strObjeto, lista);
        const QString form = p_strForm.trimmed().toUpper();
        for (int i = 1; i <= lista.Count(); ++i) {
            const QString prop = lista.Text(i);
            if (!form.isEmpty() && gestor().strTag(p_strObjeto, prop).trimmed().toUpper() != form) continue;
            // Starts as missing and is tested in a step of its own, so a property whose test fails
            // is reported by name just like an empty one.
            bool falta = true;
            const bool probado =
                trap.step([&] { falta = gestor().booErrorDatoObligatorio(p_strObjeto, prop, p_colDatos); });
            if (falta || !probado) {
                AnadirError(1, p_strObjeto, GRV, p_colErrores, prop);
                p_strProp = prop;
                ok = false;
                // Leaves the lambda, not the method; the result travels out through ok.
                return;
            }
        }
    });
    // A failure outside the inner step, such as in reading the property list, gives false without
    // a record.
    return ok && !trap.failed();
}

// The single-property form of the rule above. A test that fails counts as a missing value and adds
// the same code 1.
bool clsValidaciones::booCampoObligatorio(const QString& p_strObjeto, const QString& p_strProp,
                                          const vb::Collection& p_colDatos, vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("Campo obligatorio"));
    bool falta = true;
    trap.step([&] { falta = gestor().booErrorDatoObligatorio(p_strObjeto, p_strProp, p_colDatos); });
    if (falta || trap.failed()) {
        AnadirError(1, p_strObjeto, GRV, p_colErrores, p_strProp);
        return false;
    }
    return true;
}

// The flag chooses whose number is checked: for RECURSO, true reads RECU_REC_NIF and false reads
// RECU_REP_NIF.
bool clsValidaciones::booNIF_Correcto(const QString& p_strObjeto, QString& p_strProp,
                                      const vb::Collection& p_colDatos, vb::Collection& p_colErrores,
                                      bool p_booContribuyente) {
    vb::Trap trap(QStringLiteral("NIF correcto"));
    const Propiedades p = propiedades(p_strObjeto);
    const QString prop =
        p_booContribuyente ? p.nifContribuyente : p.prefijoRepresentante + QStringLiteral("NIF");
    // Starting from false makes a failed read count as a wrong number, so it is recorded with code
    // 2.
    bool valido = false;
    trap.step([&] {
        const QString valor = strTexto(p_strObjeto, prop, p_colDatos);
        // A representative is optional, so a blank number passes. The contributor's blank number
        // goes on to clsValNIF, which decides.
        if (!p_booContribuyente && valor.trimmed().isEmpty()) {
            valido = true;
            return;
        }
        validators::clsValNIF nif;
        nif.strValor(valor);
        valido = nif.booVal_Correcto();
    });
    if (!valido) {
        AnadirError(2, p_strObjeto, GRV, p_colErrores, prop);
        p_strProp = prop;
        return false;
    }
    return true;
}

// The property names are fixed to the appeal's RECU_REC_ fields whatever object is passed, so the
// object must have them.
bool clsValidaciones::booDatosBancarios_Correctos(const QString& p_strObjeto, QString& p_strProp,
                                                  const vb::Collection& p_colDatos,
                                                  vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("Datos bancarios correctos"));
    bool valido = false;
    trap.step([&] {
        const QString entidad = strTexto(p_strObjeto, QStringLiteral("RECU_REC_CODENT"), p_colDatos);
        const QString sucursal = strTexto(p_strObjeto, QStringLiteral("RECU_REC_CODSUC"), p_colDatos);
        const QString dc = strTexto(p_strObjeto, QStringLiteral("RECU_REC_DIGCON"), p_colDatos);
        const QString cuenta = strTexto(p_strObjeto, QStringLiteral("RECU_REC_NUMCTA"), p_colDatos);
        // Whether any part holds a digit other than 0: a ten-digit account
        // does not fit a 32-bit sum.
        bool alguno = false;
        for (const QString& parte : {entidad, sucursal, dc, cuenta})
            for (QChar c : parte)
                if (c.isDigit() && c != u'0') alguno = true;
        // No digit from 1 to 9 means no account was given, which is allowed. Parts 0000, 0000, 00
        // and 0000000000 pass here, while a single 1 in the account number sends all four to
        // clsValBanco.
        if (!alguno) {
            valido = true;
            return;
        }
        validators::clsValBanco banco;
        banco.strEntidad(entidad);
        banco.strSucursal(sucursal);
        banco.strDC(dc);
        banco.strCuenta(cuenta);
        valido = banco.booValidar();
    });
    if (!valido) {
        // The account number stands for all four parts, whichever of them is wrong.
        AnadirError(3, p_strObjeto, GRV, p_colErrores, QStringLiteral("RECU_REC_NUMCTA"));
        p_strProp = QStringLiteral("RECU_REC_NUMCTA");
        return false;
    }
    return true;
}

// One of the two texts is enough; the rule fails when both are blank. Its record has type AVI and
// names no property, but p_strProp still points at the allegations.
bool clsValidaciones::booAlegDocRellenas(const QString& p_strObjeto, QString& p_strProp,
                                         const vb::Collection& p_colDatos, vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("Alegaciones/documentación rellenas"));
    const Propiedades p = propiedades(p_strObjeto);
    bool vacias = false;
    trap.step([&] {
        vacias = strTexto(p_strObjeto, p.alegaciones, p_colDatos).trimmed().isEmpty() &&
                 strTexto(p_strObjeto, p.documentacion, p_colDatos).trimmed().isEmpty();
    });
    if (vacias) {
        AnadirError(1, p_strObjeto, AVI, p_colErrores);
        p_strProp = p.alegaciones;
        return false;
    }
    // Reached with nothing recorded: a failed read gives false here without adding an error.
    return !trap.failed();
}

// Without a number, the representative must have no other data either. With one, it must differ
// from the contributor's and the main fields must be filled. The first fault ends the check, so at
// most one record is added.
bool clsValidaciones::booDatosRepresentanteCorrectos(const QString& p_strObjeto, QString& p_strProp,
                                                     const vb::Collection& p_colDatos,
                                                     vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("Datos del representante correctos"));
    const Propiedades p = propiedades(p_strObjeto);
    const QString propNif = p.prefijoRepresentante + QStringLiteral("NIF");
    bool ok = true;
    trap.step([&] {
        const QString nifRep = strTexto(p_strObjeto, propNif, p_colDatos);
        if (nifRep.trimmed().isEmpty()) {
            // Some data but no number: the number is reported as missing. No data at all means
            // there is no representative, and that passes.
            if (booExisteDatoRepresentante(p_strObjeto, p.prefijoRepresentante, p_colDatos)) {
                AnadirError(1, p_strObjeto, GRV, p_colErrores, propNif);
                p_strProp = propNif;
                ok = false;
            }
            return;
        }
        const QString nifCon = strTexto(p_strObjeto, p.nifContribuyente, p_colDatos);
        // Case and outer blanks don't count, so " 12345678z" and "12345678Z" are the same person
        // and give code 6.
        if (nifRep.trimmed().toUpper() == nifCon.trimmed().toUpper()) {
            AnadirError(6, p_strObjeto, GRV, p_colErrores, propNif);
            p_strProp = propNif;
            ok = false;
            return;
        }
        // These five are required. NUM, PISO, TEL and EMAIL may stay empty, though
        // booExisteDatoRepresentante does count them as data.
        for (const char* campo : {"NOM", "VIA", "CPO", "MUN", "PRO"}) {
            const QString prop = p.prefijoRepresentante + QLatin1String(campo);
            if (booCampoRepresentante(prop, p_strObjeto, p_colDatos, p_colErrores)) {
                p_strProp = prop;
                ok = false;
                return;
            }
        }
    });
    return ok && !trap.failed();
}

// Returns true when the field is empty, the reverse of the rules, and records the error itself;
// the caller just sets the property name.
bool clsValidaciones::booCampoRepresentante(const QString& p_strPropiedad, const QString& p_strObjeto,
                                            const vb::Collection& p_colDatos, vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("Campo representante"));
    bool vacio = false;
    trap.step([&] {
        // The declared type decides what empty means: blank for TEXTO, zero for ENTERO. A field of
        // any other type is not reported.
        const QString tipo = gestor().strTipoDato(p_strObjeto, p_strPropiedad).trimmed().toUpper();
        if (tipo == QStringLiteral("TEXTO")) {
            vacio = strTexto(p_strObjeto, p_strPropiedad, p_colDatos).trimmed().isEmpty();
        } else if (tipo == QStringLiteral("ENTERO")) {
            vacio = ZNG_FOR::lngBAS_VAL(strTexto(p_strObjeto, p_strPropiedad, p_colDatos)) == 0;
        }
    });
    if (vacio) AnadirError(1, p_strObjeto, GRV, p_colErrores, p_strPropiedad);
    return vacio;
}

// Looks for a first filled field and adds no error. NIF is left out of the list because the caller
// has already found it blank.
bool clsValidaciones::booExisteDatoRepresentante(const QString& p_strObjeto, const QString& p_strPrefijo,
                                                 const vb::Collection& p_colDatos) {
    vb::Trap trap(QStringLiteral("Existe dato representante"));
    bool existe = false;
    trap.step([&] {
        for (const char* campo : {"NOM", "VIA", "NUM", "PISO", "CPO", "MUN", "PRO", "TEL", "EMAIL"}) {
            const QString valor = strTexto(p_strObjeto, p_strPrefijo + QLatin1String(campo), p_colDatos);
            if (valor.trimmed().isEmpty()) continue;
            // A postal code of 0 is a number not filled in, not data. Without this test, an appeal
            // with no representative but a stored 0 would be asked for a number.
            if (QLatin1String(campo) == QLatin1String("CPO") && ZNG_FOR::lngBAS_VAL(valor) == 0) continue;
            existe = true;
            return;
        }
    });
    return existe;
}

// Exactly one of the seven acts must be marked. The property handed back on failure is the first
// of them, as a place to start; clsRecurso discards it.
bool clsValidaciones::booActoRecurrido(QString& p_strProp, const vb::Collection& p_colDatos,
                                       vb::Collection& p_colErrores) {
    vb::Trap trap(QStringLiteral("Acto recurrido"));
    const QString objeto = QStringLiteral("RECURSO");
    bool ok = false;
    trap.step([&] {
        // Joining the marks turns the rule into a search for a second mark in one text. Empty
        // marks add nothing, so positions here don't tell which act was marked.
        QString marcas;
        for (const char* p : {"RECU_LIQ_ING_DEV", "RECU_PROV_APRE", "RECU_EMBARGOS", "RECU_VALORACION",
                              "RECU_COMPENSA", "RECU_SANCION", "RECU_OTROS"})
            marcas += strTexto(objeto, QLatin1String(p), p_colDatos);
        // S is looked for first, and X counts when there is no S at all. NSNNNNN passes and
        // NSNSNNN fails; after the conversion for printing, X passes and XX fails.
        const int s = marcas.indexOf(u'S');
        if (s >= 0) {
            ok = marcas.indexOf(u'S', s + 1) < 0;
        } else {
            const int x = marcas.indexOf(u'X');
            ok = x >= 0 && marcas.indexOf(u'X', x + 1) < 0;
        }
    });
    // No mark, several marks and a failed read all end here with code 4, since ok starts as false.
    if (!ok) {
        AnadirError(4, objeto, GRV, p_colErrores);
        p_strProp = QStringLiteral("RECU_LIQ_ING_DEV");
        return false;
    }
    return true;
}

}  // namespace attached
