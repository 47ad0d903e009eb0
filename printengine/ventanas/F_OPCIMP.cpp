/*
 * Asks for the printer, the number of copies and the pages to print, and leaves the answers in
 * public members that count only when booAceptar is true. The caller sets the page limits, current
 * page, page list and message table before the first show, because that event loads the texts and
 * printers and decides whether Accept is enabled. Accept collects the pages first, then checks the
 * copies, then settles the printer name. Any refusal on the way keeps the dialog open.
 */
#include "F_OPCIMP.h"

#include "clsGesMSG.h"
#include "jet/Dialect.h"
#include "platform/Program.h"
#include "printfile/Impresoras.h"
#include "printfile/Internos.h"
#include "ui/ImpresoraPredeterminada.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "ventanas/F_LISTA_PAGINAS.h"
#include "zng/ZNG_STR.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace printengine {

namespace {
// Left, top, width and height are each converted at 15 twips to a pixel, so 7035 by 4080 becomes
// 469 by 272.
QRect twips(int l, int t, int w, int h) {
    auto p = [](int twips) { return qRound(twips / 15.0); };
    return QRect(p(l), p(t), p(w), p(h));
}

// Selects the whole text when the box gets the focus.
class SeleccionarAlEntrar : public QObject {
public:
    using QObject::QObject;
    // The selection is queued with a zero timer because the mouse press that gives the focus is
    // handled after this event and would clear it again. Using the box as context drops the call
    // if the box is destroyed first. Returning false lets the event go on to the box.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            if (auto* t = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, t, &QLineEdit::selectAll);
        return false;
    }
};
}  // namespace

F_OPCIMP::F_OPCIMP(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Opciones de impresión de BORRADORES _"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(0, 0, 7035, 4080).size());
    auto* fra = new QFrame(this);
    fra->setGeometry(twips(0, 0, 7035, 3345));
    fra->setAutoFillBackground(true);
    QPalette pal = fra->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    fra->setPalette(pal);
    // One filter serves both text boxes and belongs to the dialog.
    auto* filtro = new SeleccionarAlEntrar(this);

    const char16_t* textosLbl[2] = {u"Número de copias _", u"Impresora _"};
    const char16_t* tagsLbl[2] = {u"MSG:NUM_COPIAS", u"MSG:IMPRESORA"};
    const QRect posLbl[2] = {twips(300, 540, 1935, 225), twips(300, 990, 1935, 225)};
    for (int i = 0; i < 2; ++i) {
        lbl_[i] = new QLabel(QString::fromUtf16(textosLbl[i]), fra);
        lbl_[i]->setProperty("tag", QString::fromUtf16(tagsLbl[i]));
        // Adds 4 pixels above and below, so a label of 15 pixels becomes 23 high and keeps its
        // centre line.
        lbl_[i]->setGeometry(posLbl[i].adjusted(0, -4, 0, 4));
    }
    txtCopias_ = new QLineEdit(QStringLiteral("1"), fra);
    txtCopias_->setAlignment(Qt::AlignCenter);
    txtCopias_->setGeometry(twips(2250, 480, 1125, 315).adjusted(0, -2, 0, 2));
    txtCopias_->installEventFilter(filtro);
    cboImpresoras_ = new QComboBox(fra);
    cboImpresoras_->setGeometry(twips(2250, 930, 4400, 315).adjusted(0, -2, 0, 2));

    const char16_t* textosOpt[3] = {u"Imprimir BORRADOR de  la página actual _",
                                    u"Imprimir BORRADORES de todas las páginas _",
                                    u"Imprimir BORRADORES de las páginas seleccionadas. _"};
    const char16_t* tagsOpt[3] = {u"MSG:BORRADOR_PAGINA", u"MSG:BORRADOR_TODAS", u"MSG:BORRADOR_SELECCION"};
    const QRect posOpt[3] = {twips(300, 1530, 5625, 285), twips(300, 1860, 5625, 285), twips(300, 2190, 5625, 285)};
    for (int i = 0; i < 3; ++i) {
        optOpciones_[i] = new QRadioButton(QString::fromUtf16(textosOpt[i]), fra);
        optOpciones_[i]->setProperty("tag", QString::fromUtf16(tagsOpt[i]));
        optOpciones_[i]->setGeometry(posOpt[i]);
    }
    // Set before the signals are connected, so no handler runs here; the explicit call at the end
    // of the constructor puts the range controls in their starting state.
    optOpciones_[0]->setChecked(true);
    lblRango_ = new QLabel(
        QStringLiteral("Indique las páginas y los rangos separados por comas  p.e: 1, 5, 4-8 _"), fra);
    lblRango_->setProperty("tag", QStringLiteral("MSG:RANGO"));
    lblRango_->setGeometry(twips(1200, 2490, 5595, 225).adjusted(0, -2, 0, 2));
    cmdRango_ = new QToolButton(fra);
    cmdRango_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdRango_->setToolTip(QStringLiteral("TTT:SELECCION_LISTA"));
    cmdRango_->setGeometry(twips(600, 2730, 435, 435));
    connect(cmdRango_, &QToolButton::clicked, this, [this] { cmdRango_Click(); });
    txtRango_ = new QLineEdit(fra);
    txtRango_->setGeometry(twips(1200, 2790, 5595, 345).adjusted(0, -2, 0, 2));
    txtRango_->installEventFilter(filtro);

    const char16_t* textosCmd[2] = {u"&Aceptar _", u"&Cancelar _"};
    const char16_t* tagsCmd[2] = {u"MSG:ACEPTAR_BOTON", u"MSG:CANCELAR_BOTON"};
    for (int i = 0; i < 2; ++i) {
        cmd_[i] = new QPushButton(QString::fromUtf16(textosCmd[i]), this);
        cmd_[i]->setProperty("tag", QString::fromUtf16(tagsCmd[i]));
        cmd_[i]->setGeometry(twips(4080 + 1440 * i, 3510, 1455, 465));
        cmd_[i]->setAutoDefault(false);
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    // A change of option signals twice, once for the button switched off and once for the one
    // switched on. The handler reads the current state instead of an argument, so the repeat
    // changes nothing.
    for (QRadioButton* o : optOpciones_) connect(o, &QRadioButton::toggled, this, [this] { optOpciones_Click(); });
    optOpciones_Click();
}

F_OPCIMP::~F_OPCIMP() = default;

// The same language has to go to every Impresoras call, since the PDF entry is recognised by
// comparing its text. "C" is the fallback without a message table.
QString F_OPCIMP::strIdioma() const { return objGestorMensajes ? objGestorMensajes->strIdioma() : QStringLiteral("C"); }

// The setup runs once per object; limits changed after the first show do not alter the state of
// Accept.
void F_OPCIMP::showEvent(QShowEvent* e) {
    if (!booCargado_) {
        booCargado_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void F_OPCIMP::Form_Load() {
    colPaginas = vb::Collection::create();
    booImpresorasCargadas_ = false;
    booLimitesValidos_ = false;
    // Accept stays off until printers and limits have been checked at the end.
    cmd_[0]->setEnabled(false);
    try {
        if (!objGestorMensajes) throw vb::Error(vb::errObjectRequired);
        objGestorMensajes->CargarMensajes(this, QStringLiteral("TITULO_OPCIONES_IMPRESION"), true);
    } catch (const vb::Error& e) {
        // Failing texts do not stop the setup: the printers are still loaded and the dialog
        // remains usable.
        internos::caja(e.description(), QStringLiteral("Form_Load"));
    }
    CargarImpresoras();
    // Limits must start above 0 and not be reversed: 3 to 3 is valid, 0 to 5 and 4 to 2 are not.
    booLimitesValidos_ = lngPaginaMin > 0 && lngPaginaMax >= lngPaginaMin;
    cmd_[0]->setEnabled(booImpresorasCargadas_ && booLimitesValidos_);
}

// Positions count from 1 here, with 0 meaning not found. The order of preference is the printer
// given, the default one, then the first in the list.
void F_OPCIMP::CargarImpresoras() {
    booImpresorasCargadas_ = false;
    int posicion = 0;
    cboImpresoras_->clear();
    strRutaPDF_.clear();
    // A printer given that is not installed leaves the default one proposed.
    const QString predeterminada = ui::strImpresoraPredeterminada();
    int posicionPredeterminada = 0;
    // A blank name is replaced in the public member itself, so it holds the default printer even
    // if the user then cancels.
    if (strImpresora.trimmed().isEmpty()) strImpresora = predeterminada;
    const QString buscada = strImpresora.trimmed().toUpper();
    const QString entradaPDF = Impresoras::strEntradaPDF(strIdioma());
    for (const QString& nombre : Impresoras::lstImpresoras(strIdioma())) {
        cboImpresoras_->addItem(nombre);
        // A PDF name given by the caller need not equal the text of the PDF entry, so it is
        // recognised by its form. It is kept whole, prefix included, to propose a document name
        // later.
        const bool esPDF = nombre == entradaPDF && Impresoras::booEsNombrePDF(strImpresora);
        if (esPDF) strRutaPDF_ = strImpresora.trimmed();
        if (nombre.trimmed().toUpper() == buscada || esPDF) posicion = cboImpresoras_->count();
        if (!predeterminada.isEmpty() && nombre == predeterminada) posicionPredeterminada = cboImpresoras_->count();
    }
    // With three printers, the third being the default, and a given name that is not installed,
    // the position goes from 0 to 3 and index 2 is selected.
    if (posicion == 0) posicion = posicionPredeterminada;
    if (posicion == 0 && cboImpresoras_->count() > 0) posicion = 1;
    // An empty list leaves the position at 0 and booImpresorasCargadas_ false, which keeps Accept
    // disabled.
    if (posicion >= 1 && posicion <= cboImpresoras_->count()) {
        cboImpresoras_->setCurrentIndex(posicion - 1);
        booImpresorasCargadas_ = true;
    }
}

// Only the third option uses the range. Disabling the box keeps its text, so switching back
// restores what was typed.
void F_OPCIMP::optOpciones_Click() {
    const bool rango = optOpciones_[2]->isChecked();
    txtRango_->setEnabled(rango);
    lblRango_->setEnabled(rango);
    cmdRango_->setEnabled(rango);
}

void F_OPCIMP::cmdRango_Click() {
    try {
        F_LISTA_PAGINAS lista(this);
        lista.objGesMensajes = objGestorMensajes;
        lista.colPaginas = colPaginasDocumento;
        lista.booModoSeleccion = true;
        lista.exec();
        // The ticked positions replace the text of the box, for example "1, 3, 4". They are not
        // taken as pages yet: Accept parses and checks them like typed text.
        if (lista.booAceptar && lista.colPaginasSeleccionadas) {
            QStringList paginas;
            for (const auto& e : lista.colPaginasSeleccionadas->entries()) paginas << QString::number(e.value.toLong());
            txtRango_->setText(paginas.join(QStringLiteral(", ")));
        }
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QString());
    }
}

bool F_OPCIMP::booValidarPagina(const QString& texto, qint32& pagina) const {
    pagina = 0;
    if (!jet::jetIsNumeric(texto)) return false;
    // Rounds to the nearest whole number, halves to the even one: 2.5 gives page 2 and 3.5 gives
    // page 4.
    const double v = std::nearbyint(jet::jetVal(texto));
    // The limits are tested on the double, before the conversion, because converting a value
    // beyond 32 bits is undefined. The finite test is needed for NaN, which would pass both
    // comparisons.
    if (!std::isfinite(v) || v < lngPaginaMin || v > lngPaginaMax) return false;
    pagina = qint32(v);
    return true;
}

// Both ends are included. The limits are applied again because the current page arrives here
// without having been validated.
void F_OPCIMP::AgregarPaginas(qint32 desde, qint32 hasta) {
    for (qint32 p = desde; p <= hasta; ++p)
        if (p >= lngPaginaMin && p <= lngPaginaMax) colPaginas->Add(p);
}

// Pages are kept in the order typed and repeats are not removed: with limits 1 to 10, "1, 5, 4-8"
// gives 1, 5, 4, 5, 6, 7, 8.
bool F_OPCIMP::booAgregarIntervalo(const QString& p_strIntervalo) {
    colPaginas = vb::Collection::create();
    try {
        vb::Collection items;
        ZNG_STR::DescomponerCadena(p_strIntervalo, QStringLiteral(","), items, 0, true, false);
        bool error = false;
        for (const auto& e : items.entries()) {
            const QString item = e.value.toStr();
            // Any hyphen makes the item a range, so "-3" is refused instead of being read as a
            // negative number.
            if (item.contains(u'-')) {
                vb::Collection partes;
                ZNG_STR::DescomponerCadena(item, QStringLiteral("-"), partes, 0, true, false);
                qint32 desde = 0, hasta = 0;
                // Exactly two valid ends in ascending order are required: "4-6-8" and "8-4" both
                // fail. The short-circuit also keeps partes from being read at positions it may
                // not have.
                error = partes.Count() != 2 || !booValidarPagina(partes.Text(1), desde) ||
                        !booValidarPagina(partes.Text(2), hasta) || desde > hasta;
                if (!error) AgregarPaginas(desde, hasta);
            } else {
                qint32 pagina = 0;
                error = !booValidarPagina(item, pagina);
                if (!error) AgregarPaginas(pagina, pagina);
            }
            // The first bad item refuses the whole text. Pages added before it stay in colPaginas,
            // but booAceptar remains false.
            if (error) break;
        }
        // Text that yields no page at all is refused too.
        return !error && colPaginas->Count() > 0;
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("booAgregarIntervalo"));
        return false;
    }
}

// The pages are collected anew at each press. The printer and the copies are written only after
// every check has passed, so a refused attempt leaves those two as they were.
void F_OPCIMP::cmd_Click(int index) {
    colPaginas = vb::Collection::create();
    booAceptar = false;
    if (index != 0) {
        reject();
        return;
    }
    try {
        bool error = false;
        if (optOpciones_[0]->isChecked()) {
            AgregarPaginas(lngPaginaActual, lngPaginaActual);
        } else if (optOpciones_[1]->isChecked()) {
            AgregarPaginas(lngPaginaMin, lngPaginaMax);
        } else if (optOpciones_[2]->isChecked() && !booAgregarIntervalo(txtRango_->text())) {
            // No title of its own: the box shows the program's name.
            ui::msgBox(objGestorMensajes ? objGestorMensajes->strMensaje(QStringLiteral("ERROR_RANGO_IMPRESION")) : QString(),
                       ui::Icon::Information, ui::Buttons::Ok, std::nullopt, platform::appTitle());
            error = true;
        }
        if (error) return;
        const double copias = std::nearbyint(jet::jetVal(txtCopias_->text()));
        // Tested before the conversion for the same reason as the page numbers. A count such as
        // 3000000000 raises the overflow error, which is shown below while the dialog stays open.
        if (!std::isfinite(copias) || copias > 2147483647.0 || copias < -2147483648.0) throw vb::Error(vb::errOverflow);
        // The "PDF file" entry: the user picks the file at every print.
        QString impresora = cboImpresoras_->currentText();
        if (impresora == Impresoras::strEntradaPDF(strIdioma())) {
            // The name proposed for the file is the caller's document, else the base name of the
            // PDF path given, else the window title. A path ending in "factura.v2.pdf" yields
            // "factura.v2", as only the last extension is removed.
            QString documento = strDocumento;
            if (documento.trimmed().isEmpty() && !strRutaPDF_.isEmpty())
                documento = QFileInfo(strRutaPDF_.mid(Impresoras::kPrefijoPDF.size()).trimmed()).completeBaseName();
            if (documento.trimmed().isEmpty()) documento = windowTitle();
            impresora = Impresoras::strNombreDeEntrada(impresora, strIdioma(), documento);
            // An empty name means there is no file to print to; the dialog stays open and no
            // printer or copies are stored.
            if (impresora.isEmpty()) return;
        }
        strImpresora = impresora;
        lngCopias = qint32(copias);
        booAceptar = true;
        accept();
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("cmd_Click"));
        // Pages may already have been collected when the error came, so they are dropped together
        // with the flag.
        colPaginas = vb::Collection::create();
        booAceptar = false;
    }
}

}  // namespace printengine
