#pragma once
// The main program's control manager: the screen manager's one, plus a
// registry of a window's controls by their tag (the dynamic property "tag")
// with read and write access to the value of the control under a tag: its
// text, or its caption when it has no text.
#include "clsManejadorControles.h"
#include <QHash>
#include <QPointer>
#include <QString>

class QObject;
class QWidget;

namespace shell {

class clsManejadorControles : public screens::clsManejadorControles {
public:
    // Registers the controls of the window by tag (trimmed, upper-cased),
    // replacing the registry. A tag met twice keeps the first control and
    // shows "Hay valor de Tag duplicado: '<tag>'.".
    void RecuperarTagControles(QWidget* p_Form);
    // The text (or caption) of the control under the tag; "" and the
    // not-found box when there is none.
    QString strValorControl(const QString& p_strTag);
    // Sets the text (or caption) of the control under the tag; an empty tag
    // does nothing.
    void strValorControl(const QString& p_strTag, const QString& p_strValor);

private:
    void AgregarControlTag(QObject* p_Control);
    QObject* objControl(const QString& p_strClave);

    // The registered controls by key; they live as long as their window.
    QHash<QString, QPointer<QObject>> colControlesTag_;
};

}  // namespace shell
