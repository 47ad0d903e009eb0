/*
 * Asks for the place, date, copies and printer before a document is printed. The values live in
 * one map of texts by key: the first show fills it and copies it to the controls, and each time a
 * text box loses the focus the controls are read into the map and written back tidied. Accepting
 * reads them again, checks them, settles a file name if the last printer entry is chosen, and only
 * then saves and closes. The language and the administration flag must be set before the first
 * show, when captions and date form are fixed.
 */
#include "F_IMPRESORA.h"

#include "B_Controles.h"
#include "B_Utilidades_Comun.h"
#include "PRINCIPAL.h"
#include "clsGestorMensajes.h"
#include "clsValFecha.h"
#include "printfile/Impresoras.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace attached {

namespace {

constexpr int kFecha = 3;

void colocar(QWidget* w, qint32 izq, qint32 arriba, qint32 ancho, qint32 alto) {
    w->setGeometry(screens::twipsAPixeles(izq), screens::twipsAPixeles(arriba), screens::twipsAPixeles(ancho),
                   screens::twipsAPixeles(alto));
}

template <class W>
W* nombrar(W* w, const char* nombre, int indice) {
    w->setObjectName(QString::fromLatin1(nombre));
    // A negative index leaves the property unset, as for the printer list, which is not one of a
    // numbered group.
    if (indice >= 0) w->setProperty("index", indice);
    return w;
}

// The leading whole number of a text; 0 when it does not begin with one.
qint32 numeroInicial(const QString& texto) {
    qint32 n = 0;
    try {
        // A vb::Error raised by the reading counts as 0, so leaving a box with odd contents does
        // not end in an error.
        n = screens::lngNumeroInicial(texto.trimmed());
    } catch (const vb::Error&) {
        n = 0;
    }
    return n;
}

bool esNumero(const QString& texto) {
    bool ok = false;
    texto.trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

F_IMPRESORA::F_IMPRESORA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_IMPRESORA"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("#"));
    setFixedSize(screens::twipsAPixeles(4650), screens::twipsAPixeles(2085));
    // These three keys and the two below are the ones strValorParametro accepts; a new setting
    // needs its key here first.
    for (const char* k : {"LOC", "FEC", "IMP"}) colParametros_[QString::fromLatin1(k)] = QString();
    colParametros_[QStringLiteral("INT")] = QStringLiteral("1");
    colParametros_[QStringLiteral("ADM")] = QStringLiteral("1");

    fra_ = nombrar(new QFrame(this), "Fra", 0);
    // Without this the frame would not paint the grey set in its palette.
    fra_->setAutoFillBackground(true);
    QPalette pal = fra_->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    fra_->setPalette(pal);
    colocar(fra_, 0, 0, 4635, 1485);

    const char* disenos[] = {"Localidad_", "Copias interesado_", "Copias administración_", "Fecha_", "Impresora_"};
    for (int i = 0; i < 5; ++i) lbl_[size_t(i)] = nombrar(new QLabel(QString::fromUtf8(disenos[i]), fra_), "lbl", i);
    for (int i = 0; i < 4; ++i) {
        txt_[size_t(i)] = nombrar(new QLineEdit(fra_), "txt", i);
        txt_[size_t(i)]->installEventFilter(this);
        // textEdited comes from the user's edits and not from setText, so TextoEditado can rewrite
        // the box without calling itself.
        connect(txt_[size_t(i)], &QLineEdit::textEdited, this, [this, i](const QString& t) { TextoEditado(i, t); });
    }
    // Date, place; then the copies in a row below them.
    colocar(lbl_[3], 120, 120, 1335, 255);
    colocar(txt_[3], 120, 375, 1335, 315);
    colocar(lbl_[0], 1575, 120, 2940, 255);
    colocar(txt_[0], 1575, 375, 2940, 315);
    colocar(lbl_[1], 120, 840, 1800, 255);
    colocar(txt_[1], 1920, 810, 420, 315);
    colocar(lbl_[2], 2400, 840, 1680, 255);
    colocar(txt_[2], 4095, 810, 420, 315);
    lbl_[4]->hide();
    txt_[1]->setAlignment(Qt::AlignCenter);
    txt_[2]->setAlignment(Qt::AlignCenter);
    // Holds for pasted text too, which the key test in eventFilter does not see as typed
    // characters.
    txt_[kFecha]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), txt_[kFecha]));

    cboImpresoras_ = nombrar(new QComboBox(this), "cboImpresoras", -1);
    cboImpresoras_->setEditable(false);
    colocar(cboImpresoras_, 120, 1590, 2175, 345);
    for (int i = 0; i < 2; ++i) {
        cmd_[size_t(i)] = nombrar(new QPushButton(i == 0 ? QStringLiteral("Aceptar_") : QStringLiteral("Cancelar_"), this), "cmd", i);
        colocar(cmd_[size_t(i)], i == 0 ? 2400 : 3495, 1560, 1035, 405);
        connect(cmd_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    cmd_[0]->setDefault(true);
    cmd_[0]->setAutoDefault(true);
    // Enter on the focused cancel button cancels, as its click does.
    cmd_[1]->setAutoDefault(true);
    setTabOrder(txt_[kFecha], txt_[0]);
    setTabOrder(txt_[0], txt_[1]);
    setTabOrder(txt_[1], txt_[2]);
    setTabOrder(txt_[2], cboImpresoras_);
    setTabOrder(cboImpresoras_, cmd_[0]);
    setTabOrder(cmd_[0], cmd_[1]);
}

QString F_IMPRESORA::strValorParametro(const QString& p_strParametro) const {
    if (!colParametros_.contains(p_strParametro)) {
        ui::msgBox(QStringLiteral("No existe la clave: ") + p_strParametro, ui::Icon::Information, ui::Buttons::Ok,
                   QStringLiteral("Get Parametros"));
        // The caller cannot tell an unknown key from an empty value, except by the message shown.
        return QString();
    }
    return colParametros_.value(p_strParametro);
}

// A FEC given before the first show does not last: Form_Load writes today's date over it.
void F_IMPRESORA::strValorParametro(const QString& p_strParametro, const QString& p_strValor) {
    if (!colParametros_.contains(p_strParametro)) {
        ui::msgBox(QStringLiteral("Intentaba insertar una Clave ") + p_strParametro + QStringLiteral(" incorrecta"),
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Let Parametro"));
        return;
    }
    colParametros_[p_strParametro] = p_strValor;
}

QString F_IMPRESORA::strMensaje(qint32 p_lngCodigo) const {
    // Throws without a message manager; the callers in this class run it inside a trap step.
    if (!PRINCIPAL::objGestorMensajes) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    return PRINCIPAL::objGestorMensajes->strMensaje(QStringLiteral("PAN"), p_lngCodigo, strIdioma);
}

void F_IMPRESORA::showEvent(QShowEvent* e) {
    if (!cargado_) {
        // Set before loading, so a show event that arrives during Form_Load does not start it
        // again. Later shows keep what was entered.
        cargado_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void F_IMPRESORA::Form_Load() {
    vb::Trap trap(QStringLiteral("Form_Load"));
    trap.step([&] {
        setWindowTitle(strMensaje(24));
        cmd_[0]->setText(strMensaje(13));
        cmd_[1]->setText(strMensaje(14));
        lbl_[0]->setText(strMensaje(15));
        lbl_[1]->setText(strMensaje(booAdministracion ? 16 : 17));
        lbl_[2]->setText(strMensaje(18));
        lbl_[3]->setText(strMensaje(19));
        lbl_[4]->setText(strMensaje(20));
        colValidaciones_.clear();
        // booValidar picks these by position: 0, message 21, for a wrong date and 2, message 23,
        // for no copies.
        for (qint32 n : {21, 22, 23}) colValidaciones_.append(strMensaje(n));
    });
    lbl_[2]->setVisible(booAdministracion);
    txt_[2]->setVisible(booAdministracion);
    txt_[0]->setMaxLength(20);
    txt_[1]->setMaxLength(2);
    txt_[2]->setMaxLength(2);
    txt_[kFecha]->setMaxLength(10);
    trap.step([&] {
        printengine::Impresoras::LlenarListaImpresoras(*cboImpresoras_,
                                                       strIdioma == u"E" ? QStringLiteral("E") : QStringLiteral("C"));
        // keyPressEvent relies on this state to decide what Enter does.
        cmd_[0]->setEnabled(cboImpresoras_->count() > 0);
    });
    colParametros_[QStringLiteral("FEC")] =
        QDate::currentDate().toString(strIdioma == u"E" ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("dd/MM/yyyy"));
    // The remembered options go into the map, so MostrarValores must follow; called sooner, it
    // would show the values from before.
    CargarOpcionesIni();
    MostrarValores();
}

void F_IMPRESORA::CargarOpcionesIni() { printengine::Impresoras::LeerOpcionesRecordadas(colParametros_); }

void F_IMPRESORA::GuardarOpcionesIni() { printengine::Impresoras::GrabarOpcionesRecordadas(colParametros_); }

void F_IMPRESORA::MostrarValores() {
    txt_[0]->setText(colParametros_.value(QStringLiteral("LOC")));
    const QString inter = colParametros_.value(QStringLiteral("INT"));
    // A count below 1 is shown as "1", though the map keeps it until the next reading: "0" typed
    // and left becomes "1" in the box. A text that is not a number leaves the box as it was.
    if (esNumero(inter)) txt_[1]->setText(numeroInicial(inter) > 0 ? QString::number(numeroInicial(inter)) : QStringLiteral("1"));
    txt_[2]->setText(colParametros_.value(QStringLiteral("ADM")));
    txt_[kFecha]->setText(colParametros_.value(QStringLiteral("FEC")));
    printengine::Impresoras::SeleccionarImpresora(*cboImpresoras_, colParametros_.value(QStringLiteral("IMP")));
}

void F_IMPRESORA::RecogerValores() {
    colParametros_[QStringLiteral("LOC")] = txt_[0]->text().trimmed().toUpper();
    colParametros_[QStringLiteral("INT")] = QString::number(numeroInicial(txt_[1]->text()));
    colParametros_[QStringLiteral("ADM")] = QString::number(numeroInicial(txt_[2]->text()));
    colParametros_[QStringLiteral("FEC")] = txt_[kFecha]->text().trimmed();
    const int indice = cboImpresoras_->currentIndex();
    // With no printer selected, the IMP already in the map stands.
    if (indice < 0) return;
    // The file entry is known by being the last of the list; cmd_Click tests the same position, so
    // nothing may be added after it.
    const bool esPDF = indice == cboImpresoras_->count() - 1;
    // The "PDF file" entry keeps the remembered choice until accept asks its file.
    if (!(esPDF && printengine::Impresoras::booEsNombrePDF(colParametros_.value(QStringLiteral("IMP")))))
        colParametros_[QStringLiteral("IMP")] = cboImpresoras_->currentText();
}

void F_IMPRESORA::Avisar(const QString& p_strTexto, QLineEdit* p_Foco) {
    ui::msgBox(p_strTexto, ui::Icon::Information, ui::Buttons::Ok, windowTitle());
    // Done after the message closes; as the box gains the focus, eventFilter selects its contents,
    // ready to be typed over.
    if (p_Foco) p_Foco->setFocus(Qt::OtherFocusReason);
}

bool F_IMPRESORA::booDatoObligatorio(const QString& p_strParametro, QLineEdit* p_Control) {
    bool correcto = true;
    vb::Trap trap(QStringLiteral("Dato Obligatorio"));
    trap.step([&] {
        if (!colParametros_.value(p_strParametro).trimmed().isEmpty()) return;
        // Set before the message is looked up: strMensaje can throw, and the blank value must
        // still count as a failure.
        correcto = false;
        Avisar(strMensaje(26), p_Control);
    });
    return correcto;
}

// Tests the map more than the controls, so RecogerValores must have run just before. It stops at
// the first failure, giving one message at a time.
bool F_IMPRESORA::booValidar() {
    if (!booDatoObligatorio(QStringLiteral("LOC"), txt_[0])) return false;
    if (!booDatoObligatorio(QStringLiteral("FEC"), txt_[kFecha])) return false;
    validators::clsValFecha fecha;
    fecha.Formato(strIdioma == u"E" ? validators::tipffaaaammdd : validators::tipffDDMMAAAA);
    fecha.strValor(txt_[kFecha]->text().trimmed());
    if (!fecha.booVal_Correcto()) {
        // value() gives an empty text when the messages could not be loaded, where an index would
        // be out of range.
        Avisar(colValidaciones_.value(0), txt_[kFecha]);
        return false;
    }
    colParametros_[QStringLiteral("FEC")] = txt_[kFecha]->text().trimmed();
    // Copies that are not shown are not asked for, so they do not make up for
    // none asked for the interested party: such an accept would print nothing.
    qint32 copias = colParametros_.value(QStringLiteral("INT")).toInt();
    // With INT "0" and ADM "1" the sum is 1 and passes when the administration's copies are shown;
    // when they are hidden it stays 0 and is refused.
    if (booAdministracion) copias += colParametros_.value(QStringLiteral("ADM")).toInt();
    if (copias <= 0) {
        Avisar(colValidaciones_.value(2), txt_[1]);
        return false;
    }
    return true;
}

void F_IMPRESORA::cmd_Click(int p_intIndice) {
    vb::Trap trap(QStringLiteral("Cmd_click"));
    if (p_intIndice != 0) {
        reject();
        return;
    }
    trap.step([&] {
        booAceptarPulsado = false;
        RecogerValores();
        // This leaves only the step: the dialog stays open with booAceptarPulsado False.
        if (!booValidar()) return;
        // The "PDF file" entry: the file to write is asked at every accept,
        // never taken from an earlier print; no file, no accept.
        if (cboImpresoras_->currentIndex() >= 0 && cboImpresoras_->currentIndex() == cboImpresoras_->count() - 1) {
            const QString nombre = printengine::Impresoras::strNombreDeEntrada(
                cboImpresoras_->currentText(), strIdioma == u"E" ? QStringLiteral("E") : QStringLiteral("C"),
                strDocumento.trimmed().isEmpty() ? windowTitle() : strDocumento);
            if (nombre.isEmpty()) return;
            // Replaces the entry's own text, so what is saved and printed to is the chosen file.
            colParametros_[QStringLiteral("IMP")] = nombre;
        }
        // An error while saving skips the two lines below, so the dialog stays open and does not
        // count as accepted.
        GuardarOpcionesIni();
        booAceptarPulsado = true;
        QDialog::accept();
    });
}

// Cancel, Escape and the close box: nothing is written.
void F_IMPRESORA::reject() {
    booAceptarPulsado = false;
    QDialog::reject();
}

void F_IMPRESORA::TextoEditado(int p_intIndice, const QString& p_strTexto) {
    QLineEdit* caja = txt_[size_t(p_intIndice)];
    const QString mayusculas = p_strTexto.toUpper();
    if (mayusculas != p_strTexto) {
        // setText sends the cursor to the end; without this, a letter typed in the middle would
        // throw the next one to the end.
        const int pos = caja->cursorPosition();
        caja->setText(mayusculas);
        caja->setCursorPosition(pos);
    }
    if (p_intIndice != kFecha) return;
    const int n = int(p_strTexto.size());
    const bool crece = n > longitudFecha_;
    longitudFecha_ = n;
    // A slash is added only while the text grows, so cutting it back to two characters does not
    // bring one in.
    if (!crece) return;
    const bool euskera = strIdioma == u"E";
    // The slashes of "yyyy/MM/dd" follow characters 4 and 7, those of "dd/MM/yyyy" 2 and 5: typing
    // 0503 gives "05/", then "05/03/".
    if ((euskera && (n == 4 || n == 7)) || (!euskera && (n == 2 || n == 5))) {
        caja->setText(p_strTexto + u'/');
        caja->setCursorPosition(n + 1);
        // setText emits no textEdited, so the added slash is counted by hand.
        longitudFecha_ = n + 1;
    }
}

bool F_IMPRESORA::eventFilter(QObject* o, QEvent* e) {
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (!caja) return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        // Put off until the current event ends: the mouse press that gives the focus would
        // otherwise place the cursor and drop the selection. With the box as context, the call is
        // cancelled if the box is destroyed.
        QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
    } else if (e->type() == QEvent::FocusOut) {
        // Reading must come before writing, or the old values would replace what was just typed.
        // The round trip trims the texts and cuts the copies to their leading number.
        RecogerValores();
        MostrarValores();
        longitudFecha_ = int(txt_[kFecha]->text().size());
    } else if (e->type() == QEvent::KeyPress && caja == txt_[kFecha]) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) {
            // One key empties the whole date, since the slashes are placed by length and a
            // half-deleted date would get them in the wrong spot.
            caja->clear();
            longitudFecha_ = 0;
            return true;
        }
        const QString t = k->text();
        // A typed "/" is swallowed too, as TextoEditado puts the slashes in. Tab and Enter are not
        // printable characters and pass.
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit()) return true;
    }
    return QDialog::eventFilter(o, e);
}

void F_IMPRESORA::keyPressEvent(QKeyEvent* e) {
    const bool intro = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // An Enter the (disabled) accept button does not take moves the focus on.
    if (intro && !cmd_[0]->isEnabled()) {
        qint16 tecla = 13;
        B_Utilidades_Comun::EnviarTecla_Tab(tecla);
        return;
    }
    // The base class turns Enter into a click on the default button and Escape into reject().
    QDialog::keyPressEvent(e);
}

}  // namespace attached
