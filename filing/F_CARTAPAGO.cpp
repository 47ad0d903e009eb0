/*
 * Warns that the listed returns carry no bank data and will produce a payment letter, and asks
 * whether to go on. The constructor lays out the fixed parts; each showing runs Cargar, which sets
 * the texts in the chosen language, rebuilds one pair of labels per entry of colMensajes and
 * stretches the window to fit. A button stores its index in intBoton_ and closes the window.
 */
#include "F_CARTAPAGO.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace filing {

namespace {
// Fractions are dropped: the 50-twip gap between lines becomes 3 pixels, not 3.33.
int px(int twips) { return twips / 15; }
}  // namespace

F_CARTAPAGO::F_CARTAPAGO(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette gris = palette();
    gris.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(gris);
    // A size in pixels keeps the text in step with the pixel layout whatever the screen's dpi; the
    // bold font below is copied from it.
    QFont fuente = font();
    fuente.setPixelSize(11);
    setFont(fuente);

    Fra[0] = new QFrame(this);
    Fra[0]->setFrameShape(QFrame::Box);
    Fra[0]->setGeometry(px(120), px(75), px(6900), px(495));
    Fra[1] = new QFrame(this);
    Fra[1]->setGeometry(px(120), px(630), px(6900), px(1815));
    Image1 = new QLabel(Fra[1]);
    Image1->setGeometry(px(105), px(150), px(480), px(480));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(px(480), px(480)));
    QFont negrita = fuente;
    negrita.setBold(true);
    Lbl[1] = new QLabel(Fra[1]);
    Lbl[1]->setGeometry(px(630), px(45), px(6225), px(870));  // four lines of this font
    Lbl[1]->setFont(negrita);
    Lbl[1]->setWordWrap(true);
    Lbl[2] = new QLabel(Fra[1]);
    Lbl[2]->setGeometry(px(675), px(945), px(3300), px(240));
    Lbl[2]->setFont(negrita);
    // Indexed by button and not by screen order: the third button, at 1755, stands leftmost,
    // followed by the first and the second.
    const int izquierdas[] = {3540, 5280, 1755};
    for (int i = 0; i < 3; ++i) {
        Cmd[i] = new QPushButton(Fra[1]);
        Cmd[i]->setGeometry(px(izquierdas[i]), px(1290), px(1395), px(405));
        // Every button accepts, a No included, so the dialog's result code does not tell the
        // answer; intBoton_ does.
        connect(Cmd[i], &QPushButton::clicked, this, [this, i] {
            intBoton_ = i;
            accept();
        });
    }
    // The height for a single line, 169 pixels. Cargar adds to this base and not to the current
    // height, so repeated showings do not pile up.
    altoBase_ = px(2535);
    setFixedSize(px(7155), altoBase_);
}

void F_CARTAPAGO::showEvent(QShowEvent* evento) {
    Cargar();
    QDialog::showEvent(evento);
}

void F_CARTAPAGO::Cargar() {
    const bool castellano = strIdioma == QStringLiteral("C");
    setWindowTitle(QStringLiteral("Valdriako Zenvora"));
    Cmd[Si]->setText(castellano ? QStringLiteral("&SI") : QStringLiteral("&Bai"));
    Cmd[No]->setText(castellano ? QStringLiteral("&NO") : QStringLiteral("&Ez"));
    Cmd[SiATodo]->setText(castellano ? QStringLiteral("Si a &Todo") : QStringLiteral("&Danak Baiezkoa"));
    // Hidden when booSiUnica is set, which leaves a plain yes or no.
    Cmd[SiATodo]->setVisible(!booSiUnica);
    Lbl[1]->setText(castellano
                        ? QStringLiteral("No ha consignado datos bancarios de domiciliación para esta declaración, cuando "
                                         "tramite esta declaración a través del Pordalia se generará un documento de "
                                         "Carta de Pago que no podrá ser anulado")
                        : QStringLiteral("Aitorpen honetarako ez duzu helbideratzeko banku-daturik adierazi; aitorpen hau "
                                         "Pordaliaren bidez izapidetzean, deuseztatu ezin den Ordainketa Gutuna sortuko da"));
    Lbl[2]->setText(castellano ? QStringLiteral("¿Desea Continuar?") : QStringLiteral("Jarraitu nahi al duzu?"));

    // One line per entry, each 50 twips below the one before; a showing
    // again starts from the designed single line.
    qDeleteAll(LblDescripcion);
    qDeleteAll(LblIdentificativo);
    // The lists still hold the deleted pointers; left uncleared, the next showing would delete
    // them again.
    LblDescripcion.clear();
    LblIdentificativo.clear();
    const int altoLinea = px(195);
    const int n = int(colMensajes.size());
    // An empty list still gets one pair of blank labels, which keeps the designed look. Lines
    // advance by 13 + 3 = 16 pixels, so they start at y 15, 31, 47.
    for (int i = 0; i < std::max(n, 1); ++i) {
        const int arriba = px(225) + i * (altoLinea + px(50));
        auto* descripcion = new QLabel(Fra[0]);
        auto* identificativo = new QLabel(Fra[0]);
        for (QLabel* l : {descripcion, identificativo}) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor(0, 0, 192));
            l->setPalette(p);
        }
        descripcion->setGeometry(px(1215), arriba, px(1320), altoLinea);
        identificativo->setGeometry(px(2685), arriba, px(4000), altoLinea);
        if (i < n) {
            descripcion->setText(colMensajes[i].value(0));
            identificativo->setText(colMensajes[i].value(1));
        }
        // Qt does not show a child added to an already visible parent by itself, and this code
        // runs while the window is being shown.
        descripcion->show();
        identificativo->show();
        LblDescripcion << descripcion;
        LblIdentificativo << identificativo;
    }
    // Extra height beyond the first line: three entries give 16 * 2 = 32, so the upper frame grows
    // from 33 to 65, the lower one moves from 42 to 74 and the window reaches 201. Zero or one
    // entry adds nothing.
    const int d = (altoLinea + px(50)) * std::max(n - 1, 0);
    Fra[0]->resize(Fra[0]->width(), px(495) + d);
    Fra[1]->move(Fra[1]->x(), px(630) + d);
    setFixedSize(px(7155), altoBase_ + d);
}

}  // namespace filing
