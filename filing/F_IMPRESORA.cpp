/*
 * Lets the user set the options of a print run or of an internet file, and keeps them as text in
 * one map with a fixed set of keys, colParametros_. The caller sets the mode switches first and
 * then calls Mostrar, which runs Cargar to lay out and fill the controls before the dialog
 * appears. Values flow back when a field loses the focus and again at accept, where Aceptar
 * collects the controls, validates them, settles the printer and saves the remembered options.
 * After the dialog closes, booAceptarPulsado tells whether the values were accepted.
 */
#include "F_IMPRESORA.h"

#include "FechaFirma.h"
#include "ZNG_FIC.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "printfile/Impresoras.h"
#include "ui/MessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace filing {

namespace {

// Twips of the designed layout to pixels at 96 dots per inch.
int px(int twips) { return twips / 15; }
// The designed width does not hold the captions in this font (the Basque
// ones, and the Spanish preview switch of a print): the dialog is this much
// wider, the buttons keep to its right edge.
constexpr int kMasAncho = 1500;

// The number a copy field's text begins with, as text ("0" when none).
QString strNumeroInicial(const QString& texto) {
    const QString t = ZNG_STR::Trim(texto);
    // Only ASCII digits count, since isDigit alone also takes the digits of other scripts, and the
    // stop at nine keeps the number small. "12a" gives "12", "007" gives "7", and "", "x3" or "-5"
    // gives "0".
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t.at(n).isDigit() && t.at(n).unicode() < 128) ++n;
    return QString::number(n == 0 ? 0 : t.left(n).toLongLong());
}

}  // namespace

// Builds every control once, hidden or shown later by Cargar according to the mode switches, which
// the caller can still change after construction. Captions are left to PonerTitulos because the
// language is not fixed yet either.
F_IMPRESORA::F_IMPRESORA(QWidget* parent)
    : QDialog(parent), mostrarModal([](QDialog& d) { d.exec(); }) {
    booHabilPrevisualizacion = true;
    // These inserts define the whole set of keys: setStrValorParametro refuses a key that is not
    // here, so a new option needs its entry first. The "off" values differ by key, "N" for APL and
    // DEU but a single space for SUS, COM, PREV and HJS, and must stay the same as those
    // RecogerParametros writes.
    for (const char* clave : {"LOC", "FEC", "IMP", "FIN"}) colParametros_.insert(QString::fromLatin1(clave), QString());
    colParametros_.insert(QStringLiteral("INT"), QStringLiteral("1"));
    colParametros_.insert(QStringLiteral("ADM"), QStringLiteral("1"));
    colParametros_.insert(QStringLiteral("APL"), QStringLiteral("N"));
    colParametros_.insert(QStringLiteral("DEU"), QStringLiteral("N"));
    for (const char* clave : {"SUS", "COM", "PREV", "HJS"}) colParametros_.insert(QString::fromLatin1(clave), QStringLiteral(" "));

    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setModal(true);
    QFont fuente = font();
    fuente.setPixelSize(11);
    setFont(fuente);

    for (int i = 0; i < int(Fra.size()); ++i) {
        // Fra[4] therefore stays null, and code that walks the array must step over it.
        if (i == 4) continue;  // no frame of that index
        Fra[i] = new QFrame(this);
        Fra[i]->setFrameShape(QFrame::NoFrame);
    }
    // These two frames take the same place at the top of the dialog, one for each mode. Both start
    // hidden and Cargar shows exactly one of them.
    for (int i : {0, 1}) {
        Fra[i]->setAutoFillBackground(true);
        QPalette p = Fra[i]->palette();
        p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        Fra[i]->setPalette(p);
        Fra[i]->hide();
    }
    Colocar(Fra[0], 0, 0, 4635 + kMasAncho, 1545);
    Colocar(Fra[1], 0, 0, 4635 + kMasAncho, 1545);
    Colocar(Fra[5], 0, 1560, 4635 + kMasAncho, 420);

    for (int i = 0; i < 4; ++i) {
        Txt[i] = new QLineEdit(Fra[0]);
        Txt[i]->installEventFilter(this);
        // textEdited fires for the user's typing only, so the setText below does not call this
        // handler again. setText also sends the cursor to the end, so its position is put back;
        // otherwise a letter typed in the middle of a word would throw the cursor out of place.
        connect(Txt[i], &QLineEdit::textEdited, this, [e = Txt[i]](const QString& t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    }
    for (int i = 0; i < 5; ++i) Lbl[i] = new QLabel(i == 4 ? static_cast<QWidget*>(this) : Fra[0]);
    Lbl[5] = new QLabel(Fra[1]);
    Lbl[4]->hide();
    Colocar(Lbl[3], 270, 240, 1200, 210);
    Colocar(Txt[3], 270, 450, 1200, 300);
    Colocar(Lbl[0], 1560, 240, 2745 + kMasAncho - 300, 210);
    Colocar(Txt[0], 1560, 450, 2745 + kMasAncho - 300, 300);
    Colocar(Lbl[1], 270, 825, 2220 + kMasAncho, 270);
    Colocar(Txt[1], 2550 + kMasAncho, 810, 570, 300);
    Colocar(Lbl[2], 270, 1110, 2220 + kMasAncho, 270);
    Colocar(Txt[2], 2550 + kMasAncho, 1095, 570, 300);
    for (int i : {1, 2}) {
        Txt[i]->setAlignment(Qt::AlignCenter);
        Lbl[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    txtFichero = new QLineEdit(Fra[1]);
    txtFichero->setReadOnly(true);
    txtFichero->installEventFilter(this);
    QPalette amarillo = txtFichero->palette();
    amarillo.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE0));
    txtFichero->setPalette(amarillo);
    Colocar(Lbl[5], 150, 285, 3960, 210);
    Colocar(txtFichero, 150, 495, 3960 + kMasAncho, 300);
    LblInternet = new QLabel(Fra[1]);
    LblInternet->setWordWrap(true);
    Colocar(LblInternet, 135, 1000, 4400 + kMasAncho, 450);

    ChkPreVi = new QCheckBox(Fra[5]);
    Colocar(ChkPreVi, 120, 60, 4450 + kMasAncho, 300);

    cboImpresoras = new QComboBox(this);
    cboImpresoras->setEditable(false);
    Cmd[0] = new QPushButton(this);
    Cmd[1] = new QPushButton(this);
    Cmd[0]->setDefault(true);
    Cmd[0]->setAutoDefault(true);
    // Enter on the focused cancel button cancels, as its click does.
    Cmd[1]->setAutoDefault(true);
    connect(Cmd[0], &QPushButton::clicked, this, &F_IMPRESORA::Aceptar);
    connect(Cmd[1], &QPushButton::clicked, this, &F_IMPRESORA::Cancelar);

    for (int i = 0; i < 5; ++i) {
        // The boxes go in pairs by frame: 0 and 1 in Fra[2], 2 and 3 in Fra[3], and 4 alone in
        // Fra[6]. Cargar shows or hides a whole frame, so a box moved to another frame also
        // changes the switch that governs it.
        QWidget* marco = i <= 1 ? Fra[2] : i <= 3 ? Fra[3] : Fra[6];
        Chk[i] = new QCheckBox(marco);
        // clicked is used and not toggled, because ClickGrupo unticks boxes with setChecked, which
        // emits toggled but not clicked. With toggled each of those changes would enter ClickGrupo
        // again.
        connect(Chk[i], &QCheckBox::clicked, this, [this, i] { ClickGrupo(i); });
    }
    Colocar(Chk[0], 120, 60, 2200, 300);
    Colocar(Chk[1], 2400 + kMasAncho / 2, 60, 2200 + kMasAncho / 2, 300);
    Colocar(Chk[3], 30, 60, 2200, 300);
    Colocar(Chk[2], 2310 + kMasAncho / 2, 60, 2200 + kMasAncho / 2, 300);
    Colocar(Chk[4], 120, 60, 4400, 300);
    // The height without any optional frame below the buttons, 2445 / 15 = 163 pixels. Cargar
    // starts from it at each showing and never changes it.
    altoBase_ = px(2445);
}

// Takes twips in the parent's coordinates. Each value is cut to whole pixels on its own, so a top
// of 1000 becomes 66, not 67.
void F_IMPRESORA::Colocar(QWidget* w, int izq, int arriba, int ancho, int alto) {
    w->setGeometry(px(izq), px(arriba), px(ancho), px(alto));
}

// Picks the text at the moment of the call, so a caption already set does not follow a later
// change of strIdioma until PonerTitulos runs again.
QString F_IMPRESORA::strTexto(const char* castellano, const char* euskera) const {
    return QString::fromUtf8(booEuskera() ? euskera : castellano);
}

QString F_IMPRESORA::strValorParametro(const QString& p_strParametro) const {
    const auto it = colParametros_.constFind(p_strParametro);
    if (it == colParametros_.constEnd()) {
        ui::msgBox(QStringLiteral("No existe la clave: ") + p_strParametro, ui::Icon::Information, ui::Buttons::Ok,
                   QStringLiteral("Get Parametros"));
        return QString();
    }
    return *it;
}

// Changes the map only, not the controls, which take their values from it in MostrarParametros. A
// value meant for the user to see must be set before Mostrar, and a FEC set here is replaced by
// today's date when Cargar runs.
void F_IMPRESORA::setStrValorParametro(const QString& p_strParametro, const QString& p_strValor) {
    if (!colParametros_.contains(p_strParametro)) {
        ui::msgBox(QStringLiteral("Intentaba insertar una Clave ") + p_strParametro + QStringLiteral(" incorrecta"),
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Let Parametro"));
        return;
    }
    colParametros_[p_strParametro] = p_strValor;
}

// Cargar has to come first, as it fills the printer list, the messages and the fields that the
// shown dialog works with. The outcome is read from booAceptarPulsado, not returned.
void F_IMPRESORA::Mostrar() {
    Cargar();
    mostrarModal(*this);
}

void F_IMPRESORA::PonerTitulos() {
    Cmd[0]->setText(strTexto("&Aceptar", "&Onartu"));
    Cmd[1]->setText(strTexto("&Cancelar", "&Utzi"));
    Lbl[0]->setText(strTexto("Localidad", "Herria"));
    Lbl[1]->setText(booAdministracion ? strTexto("Copias Interesado", "Interesatuaren Kopiak")
                                      : strTexto("Número de copias", "Aldakien Kopurua"));
    Lbl[2]->setText(strTexto("Copias Administración", "Administrazioaren Kopiak"));
    Lbl[3]->setText(strTexto("Fecha", "Data"));
    Lbl[4]->setText(strTexto("Impresora", "Inprimagailua"));
    Lbl[5]->setText(strTexto("Fichero Internet", "Interneteko Fitxategia"));
    LblInternet->setText(strTexto("Impresión de la Hoja Informativa de las presentaciones telemáticas",
                                  "Aurkezpen telematikoen informazio orriaren inprimaketa"));
    Chk[0]->setText(strTexto("Solicitud de Aplazamiento", "Gerorapen eskabidea"));
    Chk[1]->setText(strTexto("Reconocimiento de Deuda", "Zorraren aintzatespena"));
    Chk[2]->setText(strTexto("Sustitutiva", "Ordezkoa"));
    Chk[3]->setText(strTexto("Complementaria", "Osagarria"));
    Chk[4]->setText(strTexto("Imprimir Hojas Internas", "Inprimatu barne orriak"));
    ChkPreVi->setText(booImpresion ? strTexto("Previsualizar antes de imprimir (sólo ejemplar de Administración)",
                                              "Inprimatu aurretik aurreikusia (Bakarrik Administrazio Alea)")
                                   : strTexto("Previsualizar antes de imprimir", "Inprimatu aurretik aurreikusia"));
}

void F_IMPRESORA::Cargar() {
    // Every showing starts at the first control, not on the button that
    // closed the last one (Enter there would press it again).
    if (QWidget* foco = focusWidget()) foco->clearFocus();
    PonerTitulos();
    Lbl[2]->setVisible(booAdministracion);
    Txt[2]->setVisible(booAdministracion);
    // The order matters: strMensajeValidacion picks these by position, 1 for the date, 2 for the
    // existing file and 3 for the copies.
    colMensajes = {strTexto("Fecha incorrecta", "Data oker dago"),
                   strTexto("El Fichero ya existe ¿Desea sobreescribirlo?",
                            "Izen bereko fitxategia dago. Haren gainean idatzi nahi duzu?"),
                   strTexto("El número de copias no puede ser 0", "0 aldaki inprimatzeko eskatu duzu")};
    Txt[0]->setMaxLength(20);
    Txt[1]->setMaxLength(2);
    Txt[2]->setMaxLength(2);
    Txt[3]->setMaxLength(10);
    Chk[0]->setChecked(false);
    Chk[1]->setChecked(false);

    // The layout is worked out afresh at each showing from the designed places.
    Fra[5]->setVisible(booHabilPrevisualizacion);
    // Without the preview row everything below it moves up by its height, 420 / 15 = 28 pixels,
    // and the dialog starts at 163 - 28 = 135 pixels high.
    const int subir = booHabilPrevisualizacion ? 0 : px(420);
    int alto = altoBase_ - subir;
    // The designed places are set again before the shift, so showing the dialog twice does not
    // move the buttons up twice.
    Colocar(cboImpresoras, 120, 2085, 2175 + kMasAncho, 315);
    Colocar(Cmd[0], 2385 + kMasAncho, 2025, 1095, 375);
    Colocar(Cmd[1], 3510 + kMasAncho, 2025, 1095, 375);
    for (QWidget* w : {static_cast<QWidget*>(cboImpresoras), static_cast<QWidget*>(Cmd[0]), static_cast<QWidget*>(Cmd[1])})
        w->move(w->x(), w->y() - subir);
    // Each frame shown below the buttons is placed under the one before, so
    // two of them never overlap.
    const auto ponerDebajo = [&](QFrame* marco, int izq) {
        // alto is both the top of the next frame and the height of the dialog so far, so the order
        // of the calls is the order on screen. Each call adds 440 / 15 = 29 pixels for a frame of
        // 26: two frames under the full layout give 163 + 29 + 29 = 221.
        marco->setGeometry(px(izq), alto, px(4635 + kMasAncho - izq), px(390));
        marco->show();
        alto += px(390 + 50);
    };
    // Hidden first because an earlier showing may have used other switches; ponerDebajo shows
    // again the ones wanted now.
    for (int i : {2, 3, 6}) Fra[i]->hide();
    if (booImpresion) {
        Fra[0]->show();
        Fra[1]->hide();
        if (booHabilCompleSustit) ponerDebajo(Fra[3], 90);
        if (booHabilDeudaAplaza) ponerDebajo(Fra[2], 0);
        if (booHabilImpHojasInternas) ponerDebajo(Fra[6], 0);
        setWindowTitle(strTexto("Opciones de Impresión", "Inprimatzeko aukerak"));
    } else {
        Fra[0]->hide();
        Fra[1]->show();
        Fra[1]->move(Fra[0]->pos());
        setWindowTitle(strTexto("Obtener fichero para presentar por Internet",
                                "Eskuratu Interneten bidez aurkezteko Fitxategia"));
        if (booHabilImpHojasInternas) ponerDebajo(Fra[6], 0);
    }
    // Must follow the last ponerDebajo, since alto is only final then.
    setFixedSize(px(4650 + kMasAncho), alto);

    // The list is filled before MostrarParametros at the end of this method, which selects the
    // current printer among its entries.
    printengine::Impresoras::LlenarListaImpresoras(*cboImpresoras,
                                                   booEuskera() ? QStringLiteral("E") : QStringLiteral("C"));
    Cmd[0]->setEnabled(cboImpresoras->count() > 0);

    // Today's date is put in at every showing, before the remembered options are read and the
    // fields filled.
    colParametros_[QStringLiteral("FEC")] = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    LeerOpcionesIni();
    MostrarParametros();
}

void F_IMPRESORA::LeerOpcionesIni() { printengine::Impresoras::LeerOpcionesRecordadas(colParametros_); }

void F_IMPRESORA::GuardarOpcionesIni() { printengine::Impresoras::GrabarOpcionesRecordadas(colParametros_); }

// Fills the text fields and the printer from the map. The check boxes are not touched: their state
// goes only from the control to the map.
void F_IMPRESORA::MostrarParametros() {
    Txt[0]->setText(colParametros_.value(QStringLiteral("LOC")));
    Txt[1]->setText(colParametros_.value(QStringLiteral("INT")));
    Txt[2]->setText(colParametros_.value(QStringLiteral("ADM")));
    Txt[3]->setText(colParametros_.value(QStringLiteral("FEC")));
    txtFichero->setText(colParametros_.value(QStringLiteral("FIN")));
    printengine::Impresoras::SeleccionarImpresora(*cboImpresoras, colParametros_.value(QStringLiteral("IMP")));
}

// The reverse of MostrarParametros, with clean-up on the way: texts are trimmed, the place is put
// in capitals and the copy counts become plain numbers, so an empty count is stored as "0". It
// must run before booValidarOpciones, which reads most values from the map.
void F_IMPRESORA::RecogerParametros() {
    colParametros_[QStringLiteral("LOC")] = ZNG_STR::Trim(Txt[0]->text()).toUpper();
    colParametros_[QStringLiteral("FEC")] = ZNG_STR::Trim(Txt[3]->text());
    const int indice = cboImpresoras->currentIndex();
    // The PDF entry is known by its place, the last in the list, and not by its text. Aceptar
    // makes the same test, so both depend on the list ending with it.
    const bool esPDF = indice >= 0 && indice == cboImpresoras->count() - 1;
    // The "PDF file" entry keeps the remembered choice until accept asks its file.
    if (indice >= 0 && !(esPDF && printengine::Impresoras::booEsNombrePDF(colParametros_.value(QStringLiteral("IMP")))))
        colParametros_[QStringLiteral("IMP")] = cboImpresoras->currentText();
    colParametros_[QStringLiteral("INT")] = strNumeroInicial(Txt[1]->text());
    colParametros_[QStringLiteral("ADM")] = strNumeroInicial(Txt[2]->text());
    colParametros_[QStringLiteral("FIN")] = ZNG_STR::Trim(txtFichero->text());
    colParametros_[QStringLiteral("APL")] = Chk[0]->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    colParametros_[QStringLiteral("DEU")] = Chk[1]->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    colParametros_[QStringLiteral("SUS")] = Chk[2]->isChecked() ? QStringLiteral("S") : QStringLiteral(" ");
    colParametros_[QStringLiteral("COM")] = Chk[3]->isChecked() ? QStringLiteral("C") : QStringLiteral(" ");
    colParametros_[QStringLiteral("PREV")] = ChkPreVi->isChecked() ? QStringLiteral("X") : QStringLiteral(" ");
    colParametros_[QStringLiteral("HJS")] = Chk[4]->isChecked() ? QStringLiteral("X") : QStringLiteral(" ");
}

// Tests the map, not the control, and puts the focus on p_Control when the value is empty. As the
// texts were trimmed when collected, a field holding only blanks counts as missing.
bool F_IMPRESORA::booDatoObligatorio(const QString& p_strParametro, QWidget* p_Control) {
    if (!colParametros_.value(p_strParametro).isEmpty()) return true;
    ui::msgBox(strTexto("Falta dato obligatorio", "Nahitezko datuak falta dira"), ui::Icon::Information,
               ui::Buttons::Ok, windowTitle());
    p_Control->setFocus();
    return false;
}

// Counts from 1, and a number out of range gives an empty text. The list is filled by Cargar, so
// before the first showing every number does.
QString F_IMPRESORA::strMensajeValidacion(int p_intIndice) const {
    return p_intIndice >= 1 && p_intIndice <= colMensajes.size() ? colMensajes.at(p_intIndice - 1) : QString();
}

// Stops at the first failure, after one box, so the user mends one field at a time. The two modes
// check different data: place, date and copies for a print, and only the file name for an internet
// file.
bool F_IMPRESORA::booValidarOpciones() {
    if (booImpresion) {
        if (!booDatoObligatorio(QStringLiteral("LOC"), Txt[0])) return false;
        if (!booDatoObligatorio(QStringLiteral("FEC"), Txt[3])) return false;
        const QString fecha = ZNG_STR::Trim(Txt[3]->text());
        if (!datFechaFirma(fecha).isValid()) {
            ui::msgBox(strMensajeValidacion(1), ui::Icon::Information, ui::Buttons::Ok, windowTitle());
            Txt[3]->setFocus();
            return false;
        }
        colParametros_[QStringLiteral("FEC")] = fecha;
        // Only the sum is tested, so one count may be 0 while the other is not: 0 and 2 pass, 0
        // and 0 stop with message 3.
        if (colParametros_.value(QStringLiteral("ADM")).toLongLong() + colParametros_.value(QStringLiteral("INT")).toLongLong() == 0) {
            ui::msgBox(strMensajeValidacion(3), ui::Icon::Information, ui::Buttons::Ok, windowTitle());
            Txt[1]->setFocus();
            return false;
        }
        return true;
    }
    if (!booDatoObligatorio(QStringLiteral("FIN"), txtFichero)) return false;
    // A link at the name, one that points nowhere too, is a name taken: the
    // filing replaces the link, never what it points to.
    const QString fichero = ZNG_STR::Trim(txtFichero->text());
    // The question is asked only when the name is taken, and any answer but Yes leaves the dialog
    // open with the name as it was.
    if ((ZNG_FIC::booExisteFichero(fichero) || platform::isSymLink(fichero)) &&
        ui::msgBox(strMensajeValidacion(2), ui::Icon::Information, ui::Buttons::YesNo, windowTitle()) != ui::Answer::Yes)
        return false;
    return true;
}

void F_IMPRESORA::Aceptar() {
    // Cleared first so that each early return below leaves it false, even when an earlier showing
    // ended in an accept. It becomes true only after every check has passed.
    booAceptarPulsado = false;
    RecogerParametros();
    if (!booValidarOpciones()) return;
    // The "PDF file" entry: the file to write is asked at every accept, never
    // taken from an earlier print; no file, no accept.
    if (cboImpresoras->currentIndex() >= 0 && cboImpresoras->currentIndex() == cboImpresoras->count() - 1) {
        QString documento = strDocumento;
        // A document name of blanks only counts as none, and a general name in the current
        // language, chosen by the mode, takes its place.
        if (documento.trimmed().isEmpty())
            documento = booImpresion ? strTexto("Declaración", "Aitorpena")
                                     : strTexto("Hoja informativa", "Informazio orria");
        const QString nombre = printengine::Impresoras::strNombreDeEntrada(
            cboImpresoras->currentText(), booEuskera() ? QStringLiteral("E") : QStringLiteral("C"), documento);
        if (nombre.isEmpty()) return;
        colParametros_[QStringLiteral("IMP")] = nombre;
    }
    // Comes after the PDF name is settled, so what is saved is the printer finally chosen. An
    // accept that stops earlier saves nothing.
    GuardarOpcionesIni();
    booAceptarPulsado = true;
    QDialog::accept();
}

void F_IMPRESORA::Cancelar() {
    booAceptarPulsado = false;
    // The base class is named on purpose: a plain reject() would reach this class's override,
    // which calls Cancelar again without end.
    QDialog::reject();
}

// The close box and Escape: a cancel, so an accept of an earlier showing is
// never read as this one's.
void F_IMPRESORA::reject() { Cancelar(); }

void F_IMPRESORA::ClickGrupo(int indice) {
    // Unticking a box needs no more work, so all of them may be clear. Ticking one clears the
    // others, whatever frame they sit in: with Chk[3] ticked, a click on Chk[2] leaves only
    // Chk[2].
    if (!Chk[indice]->isChecked()) return;
    for (int i = 0; i < int(Chk.size()); ++i)
        if (i != indice) Chk[i]->setChecked(false);
}

bool F_IMPRESORA::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (campo && evento->type() == QEvent::FocusIn) {
        // The selection waits for the event loop because a mouse click that gives the focus is
        // handled after this event and would clear it. With campo as the timer's context, nothing
        // runs if the field is destroyed meanwhile.
        QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
    } else if (campo && campo != txtFichero && evento->type() == QEvent::FocusOut) {
        // Collecting and showing again puts the cleaned values on screen as soon as the user
        // leaves a field: "3x" in a copy field turns into "3".
        RecogerParametros();
        MostrarParametros();
    }
    return QDialog::eventFilter(objeto, evento);
}

void F_IMPRESORA::keyPressEvent(QKeyEvent* evento) {
    const bool intro = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // An Enter the (disabled) accept button does not take moves the focus on.
    if (intro && !Cmd[0]->isEnabled()) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

}  // namespace filing
