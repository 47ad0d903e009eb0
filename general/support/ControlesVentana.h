#pragma once
// How the library's windows build their controls: a control named and tagged
// with the code of its caption ("M" + code, which the message table fills
// in), a frame with a background of its own, coloured text and labels in the
// windows' fonts.
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QString>
#include "ui/Fuentes.h"

namespace general::support {

template <class W>
W* etiquetado(W* w, const QString& nombre, qint32 codigo) {
    w->setObjectName(nombre);
    w->setProperty("tag", QStringLiteral("M") + QString::number(codigo));
    return w;
}

inline QFrame* marco(QWidget* parent, const QString& nombre, const QColor& fondo) {
    auto* f = new QFrame(parent);
    f->setObjectName(nombre);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, fondo);
    f->setPalette(p);
    return f;
}

inline void textoEn(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

// Arial of the given size, wrapped over as many lines as it needs.
inline QLabel* etiqueta(QLabel* l, double puntos, bool negrita, const QColor& color) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    l->setFont(ui::fuente(f));
    l->setWordWrap(true);
    textoEn(l, color);
    return l;
}

}  // namespace general::support
