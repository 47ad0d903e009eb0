/*
 * Builds a two-column dialog, Basque on the left and Spanish on the right, with the emblem above
 * and a single accept button below. The constructor creates the labels empty; showEvent fills them
 * from the public text members. A caller therefore sets those members before showing the dialog,
 * and a change made while it is visible appears only at the next show.
 */
#include "F_ESCUDO.h"

#include "Escudo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

F_ESCUDO::F_ESCUDO(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_ESCUDO"));
    setWindowTitle(QStringLiteral("Valdriako Zenvora"));
    setModal(true);
    imgEscudo_ = new QLabel(this);
    imgEscudo_->setObjectName(QStringLiteral("imgEscudo"));
    imgEscudo_->setAlignment(Qt::AlignCenter);
    // 80 by 96 keeps the proportions of the 120 by 144 drawing, so the shield is not stretched.
    imgEscudo_->setPixmap(pixmapEscudo(QSize(80, 96), devicePixelRatioF()));
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(24);
    rejilla->setVerticalSpacing(12);
    for (int columna = 0; columna < 2; ++columna) {
        lblTitulo_[columna] = new QLabel(this);
        QFont f = lblTitulo_[columna]->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        lblTitulo_[columna]->setFont(f);
        lblTitulo_[columna]->setAlignment(Qt::AlignCenter);
        lblTitulo_[columna]->setWordWrap(true);
        lblTitulo_[columna]->setFixedWidth(320);
        rejilla->addWidget(lblTitulo_[columna], 0, columna);
        for (int fila = 0; fila < 2; ++fila) {
            QLabel* l = new QLabel(this);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignJustify | Qt::AlignTop);
            l->setFixedWidth(320);
            // Slots run down each column: column 0 fills 0 and 1, column 1 fills 2 and 3. Column
            // 1, row 0 gives 1 * 2 + 0 = 2, the first Spanish text. showEvent relies on this
            // order.
            lblMsg_[columna * 2 + fila] = l;
            rejilla->addWidget(l, fila + 1, columna);
        }
    }
    cmdAceptar_ = new QPushButton(QStringLiteral("Onartu/Aceptar"), this);
    cmdAceptar_->setDefault(true);
    connect(cmdAceptar_, &QPushButton::clicked, this, &QDialog::accept);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar_);
    botones->addStretch();
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(24, 24, 24, 16);
    // The dialog takes the size of its wrapped texts.
    todo->setSizeConstraint(QLayout::SetFixedSize);
    todo->addWidget(imgEscudo_);
    todo->addLayout(rejilla);
    todo->addWidget(linea);
    todo->addLayout(botones);
}

void F_ESCUDO::showEvent(QShowEvent* e) {
    lblTitulo_[0]->setText(strTituloEus);
    lblTitulo_[1]->setText(strTituloCas);
    lblMsg_[0]->setText(strMsgEus1);
    lblMsg_[1]->setText(strMsgEus2);
    lblMsg_[2]->setText(strMsgCas1);
    lblMsg_[3]->setText(strMsgCas2);
    // The new texts change the height of the wrapped labels, so the layout is recalculated before
    // the base class handles the event.
    layout()->activate();
    QDialog::showEvent(e);
}

}  // namespace shell
