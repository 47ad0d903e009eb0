#pragma once
// Texts of a window that do not show whole, for the tests that look at
// windows in both languages.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTextDocument>
#include <QtMath>
#include <QWidget>

namespace testsupport {

// The texts of a window's labels, buttons and lists that do not show whole:
// wider than the room the style gives them, a wrapped label higher than its
// box, or a control that reaches past the window's edge.
// The width a label's text takes: its widest line, rich text as shown.
inline int anchoTexto(const QLabel& l) {
    if (l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()))) {
        QTextDocument d;
        d.setDefaultFont(l.font());
        d.setDocumentMargin(0);
        d.setHtml(l.text());
        return qCeil(d.idealWidth());
    }
    int ancho = 0;
    for (const QString& linea : l.text().split(u'\n')) ancho = qMax(ancho, l.fontMetrics().horizontalAdvance(linea));
    return ancho;
}

inline QStringList textosCortados(QWidget* ventana) {
    QStringList r;
    const auto fuera = [&](QWidget* w, const QString& t) {
        const QRect g(w->mapTo(ventana, QPoint(0, 0)), w->size());
        if (!ventana->rect().contains(g)) r << QStringLiteral("outside the window: ") + t;
    };
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(ventana) || l->text().isEmpty()) continue;
        const int ancho = l->contentsRect().width() - 2 * l->margin();
        if (l->wordWrap() ? l->heightForWidth(l->width()) > l->height() : anchoTexto(*l) > ancho) r << l->text();
        fuera(l, l->text());
    }
    for (QPushButton* b : ventana->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(ventana) || b->text().isEmpty()) continue;
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        const QRect contenido = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        // A button behind another one shows nothing of its own.
        QWidget* encima = ventana->childAt(b->mapTo(ventana, b->rect().center()));
        if (encima && encima != b && !b->isAncestorOf(encima)) continue;
        for (const QString& linea : QString(b->text()).remove(u'&').split(u'\n'))
            if (b->fontMetrics().horizontalAdvance(linea) > contenido.width()) r << b->text();
        fuera(b, b->text());
    }
    for (QComboBox* c : ventana->findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(ventana)) continue;
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i)
            if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > campo.width()) r << c->itemText(i);
        fuera(c, c->currentText());
    }
    return r;
}

// The column captions of a window's lists that are wider than their columns.
inline QStringList titulosCortados(QWidget* ventana) {
    QStringList r;
    for (QHeaderView* h : ventana->findChildren<QHeaderView*>()) {
        if (!h->isVisibleTo(ventana) || h->orientation() != Qt::Horizontal || !h->model()) continue;
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0) continue;
            QStyleOptionHeader o;
            o.initFrom(h);
            o.section = c;
            o.text = h->model()->headerData(c, Qt::Horizontal).toString().trimmed();
            if (o.text.isEmpty()) continue;
            if (h->sectionSize(c) < h->style()->sizeFromContents(QStyle::CT_HeaderSection, &o, QSize(), h).width())
                r << o.text;
        }
    }
    return r;
}

}  // namespace testsupport
