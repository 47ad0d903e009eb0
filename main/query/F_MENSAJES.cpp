/*
 * Builds a frameless dialog with one centred label above one progress bar. The caller sets the
 * text and the maximum, then calls Incrementar once per step.
 */
#include "F_MENSAJES.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace query {

F_MENSAJES::F_MENSAJES(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_MENSAJES"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* l = new QVBoxLayout(this);
    lbl_ = new QLabel(this);
    lbl_->setObjectName(QStringLiteral("lbl"));
    lbl_->setProperty("index", 0);
    lbl_->setAlignment(Qt::AlignCenter);
    pgb_ = new QProgressBar(this);
    pgb_->setObjectName(QStringLiteral("pgb"));
    pgb_->setMinimum(0);
    pgb_->setValue(0);
    pgb_->setTextVisible(false);
    l->addWidget(lbl_);
    l->addWidget(pgb_);
    resize(360, 90);
}

void F_MENSAJES::strMensaje(const QString& p_strMensaje) { lbl_->setText(p_strMensaje); }

// A maximum of 0 equals the minimum, which Qt draws as a busy bar; Incrementar then does nothing,
// since 0 < 0 fails.
void F_MENSAJES::lngMaximo(qint32 p_lngMaximo) { pgb_->setMaximum(p_lngMaximo); }

void F_MENSAJES::Incrementar() {
    if (pgb_->value() < pgb_->maximum()) pgb_->setValue(pgb_->value() + 1);
}

}  // namespace query
