/*
 * Keeps one text per numeric code and puts those texts on the controls of a window. The language
 * is chosen while loading, in B_MAIN::CargarMensaje, so strIdioma must be set before the first
 * text goes in; changing it later does not translate what is already stored.
 */
#include "clsGesMsgDll.h"

#include "FCC.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace general {

namespace {

// The caption of a control that has one; nullopt for a control without.
std::optional<QString> titulo(QObject* o) {
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
    return std::nullopt;
}

void ponerTitulo(QObject* o, const QString& texto) {
    if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(texto);
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(texto);
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(texto);
}

}  // namespace

void clsGesMsgDll::CargarMensaje(const QString& p_strMensaje, const QString& p_strCodigo) {
    qint32 codigo = 0;
    try {
        // The conversion and the duplicate test share one try, so either failure ends in the same
        // box and stores nothing. Codes without a number all become 0, and the second of them
        // counts as a duplicate.
        codigo = FCC::lngValorNumerico(p_strCodigo.trimmed());
        if (mensajes_.count(codigo))
            throw vb::Error(vb::errDuplicateKey, QStringLiteral("La clave ya está asociada a un elemento de esta colección."));
    } catch (const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("CargarMensaje"));
        return;
    }
    mensajes_.emplace(codigo, p_strMensaje);
}

QString clsGesMsgDll::strMensaje(qint32 p_lngCodigo, const QString& p_strMensajeDefecto) const {
    const auto it = mensajes_.find(p_lngCodigo);
    if (it == mensajes_.end()) return u'$' + p_strMensajeDefecto;
    return it->second;
}

void clsGesMsgDll::CargarMensajesFormulario(QWidget* p_Form) const {
    if (!p_Form) return;
    // The search covers nested children but not the window itself, so its own title is left alone.
    for (QObject* c : p_Form->findChildren<QObject*>()) {
        const QString tag = c->property("tag").toString().toUpper().trimmed();
        const std::optional<QString> caption = titulo(c);
        if (tag.size() < 2 || !caption || caption->isEmpty() || tag.front() != u'M') continue;
        // A code beyond the long range leaves the caption as it is, silently.
        try {
            // A tag " m12 " has become "M12" and asks for code 12. When that text is missing, the
            // present caption comes back with "$" in front, so a second run over the same window
            // would add another "$".
            ponerTitulo(c, strMensaje(FCC::lngValorNumerico(tag.mid(1)), *caption));
        } catch (const vb::Error&) {
        }
    }
}

namespace B_MAIN {

void CargarMensaje(clsGesMsgDll& p_objGesMsg, const QString& /*p_strGrupo*/, const QString& p_strCodigo,
                   const QString& p_strCastellano, const QString& p_strEuskera) {
    // The comparison is exact: a lower-case "e" loads the Spanish text.
    p_objGesMsg.CargarMensaje(p_objGesMsg.strIdioma == QStringLiteral("E") ? p_strEuskera : p_strCastellano,
                              p_strCodigo);
}

}  // namespace B_MAIN

namespace ZNG_WIN {

void RedibujarListViews(QWidget* p_Form) {
    if (!p_Form) return;
    for (QAbstractItemView* v : p_Form->findChildren<QAbstractItemView*>()) {
        v->setFrameShape(QFrame::NoFrame);
        v->setFrameShape(QFrame::Box);
        v->viewport()->update();
    }
}

}  // namespace ZNG_WIN

}  // namespace general
