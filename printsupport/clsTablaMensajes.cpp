/*
 * Keeps message rows in a keyed collection and takes one language's text out of a row. Adding,
 * testing and reading all build the key through strClave, so they must keep sharing it. The column
 * names are read at each call of strMensaje, so changing them also affects rows already loaded.
 */
#include "clsTablaMensajes.h"

#include "vb/Trap.h"

namespace printsupport {

clsTablaMensajes::clsTablaMensajes()
    : strCampoCas_(QStringLiteral("DES_CAS")),
      strCampoEus_(QStringLiteral("DES_EUS")),
      mensajes_(vb::Collection::create()) {}

// Type " e" with code "12 " gives "K_E_12".
QString clsTablaMensajes::strClave(const QString& tipo, const QString& codigo) {
    return QStringLiteral("K_") + tipo.trimmed().toUpper() + QLatin1Char('_') +
           codigo.trimmed().toUpper();
}

void clsTablaMensajes::Clear() { mensajes_ = vb::Collection::create(); }

void clsTablaMensajes::Inicializar() {
    while (mensajes_->Count() > 0) mensajes_->Remove(1);
}

bool clsTablaMensajes::booAgregarMensaje(const QString& p_strTipoMensaje,
                                         const QString& p_strCodigoMensaje,
                                         const vb::CollectionRef& p_Mensaje) {
    vb::Trap t(QStringLiteral("Agregar Mensaje"));
    t.step([&] { mensajes_->Add(p_Mensaje, strClave(p_strTipoMensaje, p_strCodigoMensaje)); });
    return t.ok();
}

bool clsTablaMensajes::booExiste(const QString& p_strTipo, const QString& p_strCodigo) const {
    return mensajes_->Contains(strClave(p_strTipo, p_strCodigo));
}

QString clsTablaMensajes::strMensaje(const QString& p_strTipo, const QString& p_strCodigo,
                                     const QString& p_strIdioma) const {
    // Looked up before the language is checked, so an unknown key raises even when the language
    // would give "".
    const vb::CollectionRef fila = mensajes_->Sub(strClave(p_strTipo, p_strCodigo));
    QString campo;
    if (p_strIdioma == QLatin1String("C")) campo = strCampoCas_;
    else if (p_strIdioma == QLatin1String("E")) campo = strCampoEus_;
    else return QString();
    // A null row or one without this column gives "", not an error.
    const QString clave = campo.trimmed().toUpper();
    return fila && fila->Contains(clave) ? fila->Text(clave) : QString();
}

}  // namespace printsupport
