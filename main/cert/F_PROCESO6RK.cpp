/*
 * Shows the progress of a certificate run as a growing list of numbered lines. Agregar6RK starts a
 * line and AsignarValidacion completes the latest one with its result; both put their text in a
 * waiting list that Refrescar moves to the widget at intervals. FinValidacion flushes the rest and
 * enables the close button if a payee failed, while Cerrar closes the window from code or from
 * that button. The language must be set before the first show, which also sets booActivo.
 */
#include "cert/F_PROCESO6RK.h"

#include "model/TDQ73_MAIN.h"
#include "platform/Program.h"
#include "ui/Fuentes.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace cert {

// With 7 and "ANA" the result is "0007.ANA", 37 blanks and " ...". A name longer than 40 is kept
// whole, and a number above 9999 takes more digits, so such lines are longer than the usual 49
// characters.
QString strLinea6RK(int p_intNumero, const QString& p_strNombre) {
    return QStringLiteral("%1").arg(p_intNumero, 4, 10, QLatin1Char('0')) + u'.' +
           p_strNombre.trimmed().leftJustified(40, u' ', false) + QStringLiteral(" ...");
}

F_PROCESO6RK::F_PROCESO6RK(model::Globales& g, QWidget* parent) : QDialog(parent), g_(g) {
    setObjectName(QStringLiteral("F_PROCESO6RK"));
    setWindowTitle(QStringLiteral("6RK"));
    auto* v = new QVBoxLayout(this);
    fra_ = new QGroupBox(this);
    fra_->setObjectName(QStringLiteral("fra"));
    fra_->setProperty("index", 0);
    auto* fv = new QVBoxLayout(fra_);
    auto* cab = new QHBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("6RK"), fra_);
    lbl->setObjectName(QStringLiteral("lbl"));
    QFont f = lbl->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    lbl->setFont(f);
    cab->addWidget(lbl);
    cab->addStretch();
    fv->addLayout(cab);
    lst_ = new QListWidget(fra_);
    lst_->setObjectName(QStringLiteral("lst6RK"));
    QFont fijo(QStringLiteral("Courier New"));
    fijo.setStyleHint(QFont::Monospace);
    // Where Courier New is missing, its substitute may be proportional, which would spoil the
    // alignment of the columns; the system's fixed font is taken instead.
    if (!QFontInfo(fijo).fixedPitch()) fijo = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fijo = ui::fuente(fijo);
    lst_->setFont(fijo);
    // Every line has the font's height: the list then lays out thousands of
    // lines without measuring each one.
    lst_->setUniformItemSizes(true);
    // Room for the longest line, a name of 40 and the longer result text of
    // either language, beside the scroll bar of a long list.
    qsizetype resultado = 0;
    // Both languages are measured because strIdioma still has its default value while the
    // constructor runs.
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")})
        for (qint32 n : {9, 10})
            resultado = std::max(
                resultado, model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("VAL"), n, idioma).size());
    // A usual line is 49 characters, plus a blank and the result text. With a result of 30 the
    // width is 80 characters; up to 22 the minimum of 72 decides.
    const qsizetype caracteres = std::max<qsizetype>(72, strLinea6RK(1, QString(40, u'M')).size() + 1 + resultado);
    QStyle* estilo = lst_->style();
    lst_->setMinimumSize(QFontMetrics(fijo).horizontalAdvance(QString(caracteres, u'M')) + 2 * lst_->frameWidth() +
                             estilo->pixelMetric(QStyle::PM_ScrollBarExtent) +
                             4 * (estilo->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1),
                         260);
    fv->addWidget(lst_);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    salir_ = new QPushButton(QStringLiteral("&Salir"), fra_);
    salir_->setObjectName(QStringLiteral("cmdSalir"));
    salir_->setEnabled(false);
    connect(salir_, &QPushButton::clicked, this, [this] { Cerrar(); });
    botones->addWidget(salir_);
    fv->addLayout(botones);
    v->addWidget(fra_);
}

void F_PROCESO6RK::Form_Load() {
    // Only the first show counts: showing the window again does not set booActivo back to true.
    if (booCargado_) return;
    booCargado_ = true;
    salir_->setText(strIdioma == QStringLiteral("E") ? QStringLiteral("&Irten") : QStringLiteral("&Salir"));
    booActivo = true;
}

void F_PROCESO6RK::showEvent(QShowEvent* e) {
    Form_Load();
    QDialog::showEvent(e);
}

// Accepts the close itself because QDialog's own handler goes through reject(), which is empty
// here and would keep the window open. Clearing booActivo tells the waiting run that the window is
// gone.
void F_PROCESO6RK::closeEvent(QCloseEvent* e) {
    booActivo = false;
    e->accept();
}

// Counts waiting lines too, so that numbering goes on correctly between two refreshes.
int F_PROCESO6RK::intLineas() const { return lst_->count() + int(pendientes_.size()); }

void F_PROCESO6RK::Agregar6RK(const QString& p_strTexto) {
    pendientes_ << strLinea6RK(intLineas() + 1, p_strTexto);
    Refrescar(false);
}

void F_PROCESO6RK::AsignarValidacion(bool p_booValida) {
    if (intLineas() > 0) {
        const QString texto = model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("VAL"), p_booValida ? 9 : 10,
                                                                       strIdioma);
        // The line to complete is the last waiting one or, if a refresh has already moved it, the
        // last in the widget. With no line at all only the error mark is kept.
        if (!pendientes_.isEmpty()) {
            pendientes_.last() += u' ' + texto;
        } else {
            QListWidgetItem* ultima = lst_->item(lst_->count() - 1);
            ultima->setText(ultima->text() + u' ' + texto);
        }
    }
    // One failure marks the whole run; later valid payees do not clear it.
    if (!p_booValida) booMarcaError = true;
    Refrescar(false);
}

void F_PROCESO6RK::Refrescar(bool p_booYa) {
    // Each change of the list lays it out again whole; doing so once per
    // payee made a long run take a time in the square of its payees.
    if (!pendientes_.isEmpty() && (p_booYa || !refresco_.isValid() || refresco_.hasExpired(kMsRefresco))) {
        lst_->addItems(pendientes_);
        pendientes_.clear();
        lst_->setCurrentRow(lst_->count() - 1);
        refresco_.start();
    }
    // Runs even when nothing was moved, so the window keeps repainting and answering. A close can
    // therefore be handled inside any call that adds to the list.
    platform::doEvents();
}

void F_PROCESO6RK::FinValidacion() {
    Refrescar(true);
    // After a run without failures the button stays disabled, and it is for the caller to call
    // Cerrar.
    salir_->setEnabled(booMarcaError);
}

void F_PROCESO6RK::Cerrar() {
    Refrescar(true);
    booActivo = false;
    close();
}

}  // namespace cert
