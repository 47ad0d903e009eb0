/*
 * Turns one recorded entry into texts by looking up its code, object and field in the definitions
 * of the manager passed in. The entry itself holds names and numbers, so the same entry can be
 * worded in either language. strMsgBox and ObtenerPartesError ask the manager's own look-ups and
 * treat an undefined real field as a failure caught by their trap. objPropiedades reads the
 * manager's collections directly through the two private description methods and leaves blank
 * whatever is not defined. None of these methods changes the entry.
 */
#include "clsRegError.h"

#include "vb/Trap.h"

namespace messages {

namespace {

// The three prefixes of a message text in one language. strMsgBox picks one of them by the entry's
// field name.
struct Etiquetas {
    QString aviso, campo, error;
};

// The language is compared exactly: "e" or " E" gives the Spanish labels. The descriptions in this
// file use the same test, so labels and descriptions come out in the same language.
Etiquetas etiquetas(const QString& idioma) {
    if (idioma == u"E")
        return {QStringLiteral("Oharra:"), QStringLiteral("Eremua:"), QStringLiteral("Akatsa:")};
    return {QStringLiteral("Aviso:"), QStringLiteral("Campo:"), QStringLiteral("Error:")};
}

// The definition's description in the language, with the complementary text.
QString descripcionError(const clsDefError& def, const QString& idioma, const QString& complementario) {
    QString d = idioma == u"E" ? def.strDesEus : def.strDesCas;
    // The complementary text is trimmed for the blank test but appended as it stands: "Valor no
    // válido" with "Máximo 10" gives "Valor no válido. Máximo 10", and a text of spaces adds
    // nothing.
    if (!complementario.trimmed().isEmpty()) d += QStringLiteral(". ") + complementario;
    return d;
}

}  // namespace

// The text is assigned last, once both look-ups have succeeded. An undefined code ends the step
// early and gives "", and so does a failure. p_strCampo is written for a real field with a
// definition; in the other cases it keeps what the caller had in it.
QString clsRegError::strMsgBox(const clsGestorErrores& ge, TextRef p_strIdioma, TextRef p_strCampo) const {
    vb::Trap trap(QStringLiteral("strMsgBox"));
    QString texto;
    trap.step([&] {
        const QString idioma = p_strIdioma.get();
        const Etiquetas et = etiquetas(idioma);
        clsDefErrorRef def = ge.objDefError(lngCodigo);
        if (!def) return;  // the manager has said which code is missing
        QString descripcion = descripcionError(*def, idioma, strTextoComplementario);
        QString campo = objCampo ? objCampo->strNombre : QString();
        QString descripcionCampo;
        if (!ge.booCampoGenerico(campo) && !campo.trimmed().isEmpty()) {
            // Copies are handed to the look-up, so the names stored in the entry stay as they are.
            QString o = strObjeto, c = campo;
            clsDefCampoRef dc = ge.objDefCampo(o, c);
            if (!dc) throw vb::Error(91);
            descripcionCampo = idioma == u"E" ? dc->strDesEus : dc->strDesCas;
            p_strCampo.get() = campo;
        }
        // The form depends on the normalised field name. A field described as "Fecha" with the
        // error "Falta" gives "Campo: Fecha", a carriage return and "Falta"; with the generic
        // warning field the same error gives "Aviso: Falta" on one line.
        const QString n = normalizar(campo);
        if (n == ge.strCampoGenerico_Aviso())
            texto = et.aviso + u' ' + descripcion;
        else if (n == ge.strCampoGenerico_Error())
            texto = et.error + u' ' + descripcion;
        else
            texto = et.campo + u' ' + descripcionCampo + u'\r' + descripcion;
    });
    return trap.ok() ? texto : QString();
}

void clsRegError::ObtenerPartesError(const clsGestorErrores& ge, const QString& p_strIdioma,
                                     QString& p_strDescripcionCampo, QString& p_strDescripcionError,
                                     QString& p_strTipo) const {
    vb::Trap trap(QStringLiteral("ObtenerPartesError"));
    // Cleared before anything can fail, so the caller is not left with the parts of an earlier
    // entry.
    p_strDescripcionCampo.clear();
    p_strDescripcionError.clear();
    p_strTipo.clear();
    trap.step([&] {
        clsDefErrorRef def = ge.objDefError(lngCodigo);
        if (!def) return;
        p_strTipo = def->strTipo;
        p_strDescripcionError = descripcionError(*def, p_strIdioma, strTextoComplementario);
        QString campo = objCampo ? objCampo->strNombre : QString();
        if (!ge.booCampoGenerico(campo) && !campo.trimmed().isEmpty()) {
            QString o = strObjeto, c = campo;
            clsDefCampoRef dc = ge.objDefCampo(o, c);
            // The type and the error description are already filled at this point and remain when
            // a missing field definition ends the step; the field description stays empty.
            if (!dc) throw vb::Error(91);
            p_strDescripcionCampo = p_strIdioma == u"E" ? dc->strDesEus : dc->strDesCas;
        }
    });
}

QString clsRegError::strDescripcionObjeto(const clsGestorErrores& ge, const QString& idioma) const {
    QString nombre = normalizar(strObjeto);
    vb::CollectionRef objetos = ge.colObjetos();
    // Contains is asked before Item so that an undefined object gives "" instead of an error.
    if (nombre.isEmpty() || !objetos || !objetos->Contains(nombre)) return QString();
    auto def = objetos->Item(nombre).asObjectOf<clsDefObjeto>();
    if (!def) return QString();
    return idioma == u"E" ? def->strDesEus : def->strDesCas;
}

// Goes down two levels, from the object to its own fields, and gives "" at the first level that is
// missing. Generic fields stand for no property and have no description.
QString clsRegError::strDescripcionCampo(const clsGestorErrores& ge, const clsCampoRegError& campo,
                                         const QString& idioma) const {
    QString objeto = normalizar(strObjeto);
    QString nombre = normalizar(campo.strNombre);
    if (objeto.isEmpty() || nombre.isEmpty() || ge.booCampoGenerico(nombre)) return QString();
    vb::CollectionRef objetos = ge.colObjetos();
    if (!objetos || !objetos->Contains(objeto)) return QString();
    auto def = objetos->Item(objeto).asObjectOf<clsDefObjeto>();
    if (!def || !def->colCampos || !def->colCampos->Contains(nombre)) return QString();
    auto dc = def->colCampos->Item(nombre).asObjectOf<clsDefCampo>();
    if (!dc) return QString();
    return idioma == u"E" ? dc->strDesEus : dc->strDesCas;
}

// Each group of data is filled in its own silent step, so a failure in one group does not keep the
// next from being filled. The caller gets a record in any case, possibly with blank texts.
clsPropiedadesErrorRef clsRegError::objPropiedades(const clsGestorErrores& ge, const QString& idioma) const {
    auto p = std::make_shared<clsPropiedadesError>();
    vb::Trap trap;
    trap.silent([&] {
        p->strObjeto_Nombre = strObjeto;
        p->strObjeto_Index = QString::number(lngObjetoNdx);
        p->strObjeto_Descripcion = strDescripcionObjeto(ge, idioma);
    });
    trap.silent([&] {
        // Without a field object its texts stay empty, the index included; a field with index 0
        // gives "0".
        if (!objCampo) return;
        p->strCampo_Nombre = objCampo->strNombre;
        p->strCampo_Index = QString::number(objCampo->lngNdx);
        p->strCampo_Valor = objCampo->strValor;
        p->strCampo_Descripcion = strDescripcionCampo(ge, *objCampo, idioma);
    });
    trap.silent([&] {
        if (!objCampoAdicional) return;
        p->strCampoAdicional_Nombre = objCampoAdicional->strNombre;
        p->strCampoAdicional_Index = QString::number(objCampoAdicional->lngNdx);
        p->strCampoAdicional_Valor = objCampoAdicional->strValor;
        p->strCampoAdicional_Descripcion = strDescripcionCampo(ge, *objCampoAdicional, idioma);
    });
    trap.silent([&] {
        // Set before the look-up, so the record carries the code even when the manager does not
        // define it.
        p->strError_Codigo = lngCodigo;
        vb::CollectionRef errores = ge.colErrores();
        QString clave = QString::number(lngCodigo);
        if (!errores || !errores->Contains(clave)) return;
        auto def = errores->Item(clave).asObjectOf<clsDefError>();
        if (!def) return;
        p->strError_Tipo = def->strTipo;
        // The bare description, without the complementary text that ObtenerPartesError appends;
        // the record carries that text in a member of its own.
        p->strError_Descripcion = idioma == u"E" ? def->strDesEus : def->strDesCas;
    });
    p->strTextoComplementario = strTextoComplementario;
    // The record refers to the entry's own collection, so values added through one are seen
    // through the other.
    p->colValoresAdicionales = colValoresAdicionales;
    return p;
}

}  // namespace messages
