/*
 * Loads message texts in two languages from a database table and puts them on the controls of a
 * window. booCargar fills colMensajes_ with an entry for each row, keyed by the message code and
 * holding the texts under "C" and "E"; strMensaje picks the one that strIdioma_ names. Both forms
 * of CargarMensajes walk the window's objects and replace the codes they carry with texts. The
 * messages must be loaded first, since a lookup that finds nothing shows a box.
 */
#include "clsGesMSG.h"

#include "ZNG_BAS.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace printengine {

namespace {

// Brackets let a table or field name hold spaces or be a reserved word. A name with a bracket of
// its own would end the quoting early, so it is refused with a vb::Error, as is an empty one.
QString ident(const QString& name) {
    QString n = name.trimmed();
    if (n.isEmpty() || n.contains(u']') || n.contains(u'['))
        throw vb::Error(vb::errDbGeneric, QStringLiteral("Nombre no válido en la consulta: '%1'").arg(name));
    return u'[' + n + u']';
}

// Sets the caption of a control that has one; false for a control without.
bool ponerTitulo(QObject* o, const QString& texto) {
    // The base class takes in push buttons, check boxes and radio buttons alike.
    if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(texto);
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(texto);
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(texto);
    else if (auto* m = qobject_cast<QMenu*>(o)) m->setTitle(texto);
    else if (auto* a = qobject_cast<QAction*>(o)) a->setText(texto);
    else return false;
    return true;
}

QString leerTooltip(QObject* o) {
    if (auto* w = qobject_cast<QWidget*>(o)) return w->toolTip();
    if (auto* a = qobject_cast<QAction*>(o)) return a->toolTip();
    return QString();
}

void ponerTooltip(QObject* o, const QString& texto) {
    if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(texto);
    else if (auto* a = qobject_cast<QAction*>(o)) a->setToolTip(texto);
}

// The window's controls in creation order, menu items and their menus included.
QList<QObject*> controles(QWidget* form) { return form->findChildren<QObject*>(); }

}  // namespace

clsGesMSG::clsGesMSG() = default;

bool clsGesMSG::booCargar(jet::Database& p_Dtb) {
    vb::Trap trap(QString(), platform::appTitle());  // an explicitly empty title
    // Emptied before the query, so a failed load leaves no messages from the previous one.
    colMensajes_->Clear();
    vb::Collection filas;
    bool consultada = false;
    trap.step([&] {
        const QString sql = QStringLiteral("SELECT ") + ident(strCampoCas_) + u',' + ident(strCampoEus_) + u',' +
                            ident(strCampoCodigo_) + QStringLiteral(" FROM ") + ident(strTabla_);
        consultada = ZNG_BAS::booConsultaDAO(p_Dtb, filas, sql);
    });
    if (!consultada) return false;
    // Takes row 1 each time and removes it afterwards, until none is left or a step fails.
    // Messages stored before a failure stay in colMensajes_, though the result is false.
    while (filas.Count() > 0 && trap.ok()) {
        trap.step([&] {
            vb::CollectionRef fila = filas.Sub(1);
            auto textos = vb::Collection::create();
            // The row is read by field names trimmed and in upper case, so the configured names
            // may be written in either case.
            textos->Add(fila->Text(strCampoCas_.trimmed().toUpper()), QStringLiteral("C"));
            textos->Add(fila->Text(strCampoEus_.trimmed().toUpper()), QStringLiteral("E"));
            colMensajes_->Add(textos, fila->Text(strCampoCodigo_.trimmed().toUpper()));
        });
        filas.Remove(1);
    }
    return trap.ok();
}

// Both the code and the language must be present; otherwise a box names the two and the result is
// empty. A stored text that is itself empty comes back without a box.
QString clsGesMSG::strMensaje(const QString& p_strCodigo) {
    if (colMensajes_ && colMensajes_->Contains(p_strCodigo)) {
        vb::CollectionRef textos = colMensajes_->Sub(p_strCodigo);
        if (textos && textos->Contains(strIdioma_)) return textos->Text(strIdioma_);
    }
    ui::msgBox(QStringLiteral("No se pudo encontrar el mensaje '") + p_strCodigo + QStringLiteral("' en el idioma '") +
                   strIdioma_ + QStringLiteral("'."),
               ui::Icon::Information, ui::Buttons::Ok, std::nullopt, platform::appTitle());
    return QString();
}

void clsGesMSG::CargarMensajes(QWidget* p_Form, const QString& p_strCodigoCaption,
                               bool p_booCargarMensajesConPrefijoMSG) {
    if (!p_Form) return;
    if (!p_strCodigoCaption.isEmpty()) p_Form->setWindowTitle(strMensaje(p_strCodigoCaption));
    for (QObject* c : controles(p_Form)) {
        QString tag = c->property("tag").toString().trimmed().toUpper();
        QString codigo;
        if (p_booCargarMensajesConPrefijoMSG) {
            // " msg: ab12 " gives the code "AB12". In this mode a tag without the prefix leaves
            // the caption alone; in the other the whole tag is the code.
            if (tag.startsWith(QStringLiteral("MSG:"))) codigo = tag.mid(4).trimmed().toUpper();
        } else {
            codigo = tag;
        }
        if (!codigo.isEmpty()) {
            QString texto = strMensaje(codigo);
            // A code with no text shows itself as the caption, which keeps the control
            // recognisable.
            ponerTitulo(c, texto.isEmpty() ? codigo : texto);
        }
        QString tooltip = leerTooltip(c).trimmed().toUpper();
        // Tooltips need their prefix in both modes. The text overwrites the code, so a later call
        // in another language finds no "TTT:" to replace, whereas captions can be loaded again
        // because the tag is not changed.
        if (tooltip.startsWith(QStringLiteral("TTT:"))) {
            QString cod = tooltip.mid(4).trimmed().toUpper();
            QString texto = strMensaje(cod);
            ponerTooltip(c, texto.isEmpty() ? cod : texto);
        }
    }
}

// The simpler form uses the tag exactly as written, without trimming or upper case, and leaves
// tooltips alone. A code with no text empties the caption here instead of showing the code.
void clsGesMSG::CargarMensajes(QWidget* p_Form, const QString& p_strCodigoCaption) {
    if (!p_Form) return;
    if (!p_strCodigoCaption.isEmpty()) p_Form->setWindowTitle(strMensaje(p_strCodigoCaption));
    for (QObject* c : controles(p_Form)) {
        QString tag = c->property("tag").toString();
        if (!tag.isEmpty()) ponerTitulo(c, strMensaje(tag));
    }
}

}  // namespace printengine
