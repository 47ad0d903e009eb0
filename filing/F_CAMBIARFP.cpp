/*
 * Edits the payment form of a return and stores it. Cargar moves the fields into the controls
 * through MEM_PAN, and PAN_MEM moves them back when the user accepts. A direct debit then has to
 * pass the bank check, and either form goes through booGrabarDatosBanco to the manager's writer
 * before the window closes. That function stands outside the class because the payment notice also
 * calls it. Validation and storing read the fields and not the controls, so PAN_MEM has to run
 * before both.
 */
#include "F_CAMBIARFP.h"

#include "clsGesPresentacion.h"
#include "clsValBanco.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace filing {

namespace {

int px(int twips) { return twips / 15; }

}  // namespace

// The work runs inside the trap's step, and the result starts as false, so an error raised on the
// way leaves it false. True needs booMEM_BAS itself to return true.
bool booGrabarDatosBanco(clsGesPresentacion* p_Gestor, const QString& p_strTitulo, const QString& p_strNif,
                         const QString& p_strCuenta, const QString& p_strDC, const QString& p_strEntidad,
                         const QString& p_strSucursal, const QString& p_strIdioma, qint32 p_lngEjercicio,
                         const QString& p_strPeriodo, qint32 p_lngContador, const QString& p_strModelo) {
    vb::Trap trap(p_strTitulo, platform::appTitle());
    bool grabado = false;
    trap.step([&] {
        // The local shared_ptr keeps the writer alive for the whole call, even if the manager lets
        // go of it. A missing manager and a manager without a writer both end in the same error.
        const std::shared_ptr<IGrabDatosBanco> escritor = p_Gestor ? p_Gestor->objGrabDatosBanco : nullptr;
        if (!escritor) throw vb::Error(vb::errObjectRequired);
        // booMEM_BAS takes no arguments, so the writer has to be filled before it is called. The
        // writer may be used again, so each field is set, including the empty account parts of a
        // payment letter.
        escritor->strNif = p_strNif;
        escritor->strCuenta = p_strCuenta;
        escritor->strDC = p_strDC;
        escritor->strEntidad = p_strEntidad;
        escritor->strSucursal = p_strSucursal;
        escritor->strIdioma = p_strIdioma;
        escritor->lngEjercicio = p_lngEjercicio;
        escritor->strPeriodo = p_strPeriodo;
        escritor->lngContador = p_lngContador;
        escritor->strModelo = p_strModelo;
        grabado = escritor->booMEM_BAS();
    });
    return grabado;
}

F_CAMBIARFP::F_CAMBIARFP(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(u"F_CAMBIARFP"_qs);
    setFixedSize(px(4200), px(2370));
    Fra = new QFrame(this);
    Fra->setGeometry(0, 0, px(4185), px(1725));
    Fra->setAutoFillBackground(true);
    QPalette gris = Fra->palette();
    gris.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    Fra->setPalette(gris);
    Opt[0] = new QRadioButton(Fra);
    Opt[0]->setGeometry(px(225), px(225), px(1530) + 40, px(255));
    Opt[1] = new QRadioButton(Fra);
    Opt[1]->setGeometry(px(195), px(1215), px(1530) + 40, px(270));
    const std::array<int, 4> izqLbl{525, 1200, 1935, 2355}, anchoLbl{735, 735, 465, 1470};
    const std::array<int, 4> izqTxt{615, 1290, 1980, 2625}, anchoTxt{405, 405, 225, 930};
    // Digits of bank, branch, check digits and account number, 20 in all. Lbl, Txt and the caption
    // arrays share this order, and MEM_PAN and PAN_MEM rely on it.
    const std::array<int, 4> largo{4, 4, 2, 10};
    for (int i = 0; i < 4; ++i) {
        Lbl[i] = new QLabel(Fra);
        Lbl[i]->setGeometry(px(izqLbl[i]), px(570), px(anchoLbl[i]), px(270));
        Txt[i] = new QLineEdit(Fra);
        // The box is grown around the designed place to make room for its frame: the first one
        // goes from 41, 55, 27, 14 to 35, 51, 39, 22 pixels.
        Txt[i]->setGeometry(px(izqTxt[i]) - 6, px(825) - 4, px(anchoTxt[i]) + 12, px(210) + 8);
        // The limit also cuts text set by code, so a stored account number over 10 characters
        // loses its end on loading.
        Txt[i]->setMaxLength(largo[i]);
        // Digits only, however the text comes in (typing, paste, drop).
        Txt[i]->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_qs), Txt[i]));
        // Lets eventFilter see the focus changes of the boxes without a QLineEdit subclass.
        Txt[i]->installEventFilter(this);
    }
    QFont pequena = Lbl[0]->font();
    pequena.setPointSizeF(7);
    for (QLabel* l : Lbl) l->setFont(pequena);
    // Each box at least as wide as its longest value needs in its font (the
    // design's widths scroll the first digits out of sight in this one):
    // the digits, the box's frame and inner margins, and the cursor.
    for (int i = 0; i < 4; ++i) {
        const int marco = Txt[i]->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Txt[i]);
        // With 7-pixel digits and a 1-pixel frame the account number needs 70 + 6 + 2 = 78 pixels
        // and its box of 74 is widened; a four-digit box needs 36 and keeps its 39. Boxes never
        // shrink, and the left edge stays in place.
        const int necesario =
            QFontMetrics(Txt[i]->font()).horizontalAdvance(QString(largo[i], u'0')) + 2 * (marco + 2) + 2;
        if (Txt[i]->width() < necesario) Txt[i]->resize(necesario, Txt[i]->height());
    }
    for (int i = 0; i < 2; ++i) {
        // Children of the dialog and not of Fra, so Cancel still works when Cargar disables the
        // whole frame.
        cmd[i] = new QPushButton(this);
        cmd[i]->setGeometry(px(i == 0 ? 1785 : 2985), px(1875), px(1095), px(390));
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    // The clicked signal comes from the user and not from setChecked, which is why Cargar calls
    // Opcion itself. Both buttons share Fra as parent, so checking one unchecks the other.
    connect(Opt[0], &QRadioButton::clicked, this, [this] { Opcion(true); });
    connect(Opt[1], &QRadioButton::clicked, this, [this] { Opcion(false); });
}

// Same rule as in the payment notice: no manager means Spanish, and a value other than "C" means
// Basque. The result also goes to the writer.
QString F_CAMBIARFP::strIdioma() const {
    return objGesPresentacion && objGesPresentacion->strIdioma != u"C" ? u"E"_qs : u"C"_qs;
}

void F_CAMBIARFP::showEvent(QShowEvent* evento) {
    Cargar();
    QDialog::showEvent(evento);
}

void F_CAMBIARFP::Cargar() {
    vb::Trap trap(QStringLiteral("Form Load"), platform::appTitle());
    const bool c = strIdioma() == u"C";
    setWindowTitle(c ? u"Forma de Pago"_qs : u"Ordainketa Mota"_qs);
    cmd[0]->setText(c ? u"&Aceptar"_qs : u"&Onartu"_qs);
    cmd[1]->setText(c ? u"&Cancelar"_qs : u"&Ezeztatu"_qs);
    Opt[0]->setText(c ? u"Domiciliación"_qs : u"Helbideratzea"_qs);
    Opt[1]->setText(c ? u"Carta de Pago"_qs : u"Ordain gutuna"_qs);
    const std::array<QString, 4> cas{u"Entidad"_qs, u"Sucursal"_qs, u"D.C."_qs, u"Numero de Cuenta"_qs};
    const std::array<QString, 4> eus{u"Entitatea"_qs, u"Bulegoa"_qs, u"K.D."_qs, u"Kontuaren Zenbakia"_qs};
    for (int i = 0; i < 4; ++i) Lbl[i]->setText(c ? cas[i] : eus[i]);
    (booDomiciliacion ? Opt[0] : Opt[1])->setChecked(true);
    // Order matters: the option is checked first, Opcion then clears or enables the boxes, and
    // MEM_PAN fills them last, and only if direct debit is checked.
    Opcion(booDomiciliacion);
    // Disabling the frame disables the options and boxes inside it, whatever Opcion set. Accept
    // lies outside the frame and needs its own line.
    Fra->setEnabled(!booDeshabilitado);
    cmd[0]->setEnabled(!booDeshabilitado);
    MEM_PAN();
}

// Choosing the payment letter wipes the typed digits, and going back to direct debit enables empty
// boxes. The fields keep their values until PAN_MEM runs.
void F_CAMBIARFP::Opcion(bool p_booDomiciliacion) {
    for (QLineEdit* t : Txt) {
        if (!p_booDomiciliacion) t->clear();
        t->setEnabled(p_booDomiciliacion);
    }
}

void F_CAMBIARFP::MEM_PAN() {
    if (!Opt[0]->isChecked()) return;
    Txt[0]->setText(strEntidad);
    Txt[1]->setText(strSucursal);
    Txt[2]->setText(strDC);
    Txt[3]->setText(strCuenta);
}

// A payment letter empties the four account fields, so no part of an earlier account reaches the
// writer or the caller.
void F_CAMBIARFP::PAN_MEM() {
    booDomiciliacion = Opt[0]->isChecked();
    strEntidad = booDomiciliacion ? Txt[0]->text().trimmed() : QString();
    strSucursal = booDomiciliacion ? Txt[1]->text().trimmed() : QString();
    strDC = booDomiciliacion ? Txt[2]->text().trimmed() : QString();
    strCuenta = booDomiciliacion ? Txt[3]->text().trimmed() : QString();
}

// Checks the fields as PAN_MEM left them, all four parts together, so the message cannot say which
// one is wrong.
bool F_CAMBIARFP::booValidarDatosBancarios() {
    validators::clsValBanco banco;
    banco.strCuenta(strCuenta);
    banco.strDC(strDC);
    banco.strSucursal(strSucursal);
    banco.strEntidad(strEntidad);
    if (banco.booValidar()) return true;
    ui::msgBox(strIdioma() == u"C" ? u"Datos Bancarios Incorrectos"_qs : u"Banku-Datuak oker daude"_qs,
               ui::Icon::Information, ui::Buttons::Ok, u"Valdriako Zenvora"_qs, platform::appTitle());
    return false;
}

void F_CAMBIARFP::cmd_Click(int p_intIndice) {
    QCoreApplication::processEvents();
    if (p_intIndice != 0) {
        booAceptar = false;
        reject();
        return;
    }
    booAceptar = true;
    PAN_MEM();
    // A payment letter has no account to check and goes straight to storing. On a wrong code the
    // window stays open with the digits still in the boxes, while the fields already hold them;
    // the fields alone do not prove that anything was stored.
    if (booDomiciliacion && !booValidarDatosBancarios()) return;
    // The window closes only after the writer has accepted the data, so a refusal lets the user
    // try again or cancel.
    if (!booGrabarDatosBanco(objGesPresentacion, u"Clik Botón"_qs, strNif, strCuenta, strDC, strEntidad, strSucursal,
                             strIdioma(), lngEjercicio, strPeriodo, lngContador, strModelo)) {
        booAceptar = false;
        return;
    }
    accept();
}

// Selecting the content on entry lets typing replace it; on leaving, the cursor goes home so that
// the first digits show. The event is passed on in both cases, because the box still needs it for
// its own focus handling.
bool F_CAMBIARFP::eventFilter(QObject* objeto, QEvent* evento) {
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja && evento->type() == QEvent::FocusIn) {
        caja->selectAll();
        caja->setStyleSheet(u"QLineEdit { color: white; background: blue; }"_qs);
    } else if (caja && evento->type() == QEvent::FocusOut) {
        caja->setCursorPosition(0);
        caja->deselect();
        caja->setStyleSheet(QString());
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace filing
