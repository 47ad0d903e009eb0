/*
 * Builds a parameter dialog at run time from the rows of colPlantillaForm, fills it from an INI
 * file and writes the values back on OK. The constructor makes only the fixed parts and hidden
 * patterns; booCrearControles then adds a label, a control and a button per row, so the template,
 * strFicheroINI and booValdef must be set before it is called. etiquetas_, controles_ and botones_
 * run in step: index 0 is the pattern and row n sits at index n. Each control's "tag" property
 * holds the row's NOMBRE, by which cmdAceptar_Click finds the row again. booAceptar tells the
 * caller how the dialog ended.
 */
#include "frmCargarParametros.h"

#include "B_Controles.h"
#include "FuncionesBasicas.h"
#include "Impresoras.h"
#include "clsGestorParametros.h"
#include "ZNG_FIC.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QApplication>
#include <QComboBox>

#include "printfile/Impresoras.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace printsupport {

namespace {

// Positions and sizes in this dialog are written in twips and become pixels only here or through
// twipsAPixeles, so sums such as the row offsets must be done in twips first.
QRect twips(int x, int y, int w, int h) {
    using screens::twipsAPixeles;
    return QRect(twipsAPixeles(x), twipsAPixeles(y), twipsAPixeles(w), twipsAPixeles(h));
}

constexpr int kAnchoVentana = 11085;

// A null row or a missing column reads as an empty text, so a template may leave columns out.
QString celda(const vb::CollectionRef& fila, const char* columna) {
    const QString c = QString::fromLatin1(columna);
    return fila && fila->Contains(c) ? fila->Text(c) : QString();
}

}  // namespace

frmCargarParametros::frmCargarParametros(QWidget* parent) : QDialog(parent) {
    // Form_Initialize
    strFicheroINI = ZNG_FIC::strComponerRuta(platform::Folders::program(), QStringLiteral("~FicPar.ini"));
    // Stays false unless OK goes through, so a dialog closed from its title bar counts as
    // cancelled.
    booAceptar = false;
    booValdef = false;
    setWindowTitle(QStringLiteral("Cargar Parámetros"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);

    // The patterns are never shown: they lend their geometry to the rows and fill index 0 of the
    // three lists. The loops over rows therefore start at 1.
    auto* lbl = new QLabel(this);
    lbl->setGeometry(twips(180, 240, 3075, 255));
    lbl->hide();
    etiquetas_.push_back(lbl);
    txtPatron_ = new QLineEdit(this);
    txtPatron_->setGeometry(twips(3360, 180, 4515, 315));
    txtPatron_->hide();
    controles_.push_back(txtPatron_);
    // The combo pattern is not added to controles_, since a second pattern there would shift every
    // row's index by one.
    cboPatron_ = new QComboBox(this);
    cboPatron_->setGeometry(twips(3360, 510, 4515, 315));
    cboPatron_->hide();
    auto* boton = new QPushButton(QStringLiteral("..."), this);
    boton->setGeometry(twips(7980, 180, 435, 315));
    boton->hide();
    botones_.push_back(boton);

    imagen_ = new QLabel(this);
    imagen_->setGeometry(twips(8670, 150, 2370, 1905));
    imagen_->setAlignment(Qt::AlignCenter);
    imagen_->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64));

    cmdAceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar_->setDefault(true);
    cmdCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

frmCargarParametros::~frmCargarParametros() = default;

// Without a template there are no rows and the dialog has just its fixed parts. A vb::Error raised
// while building is shown in a box and answers false.
bool frmCargarParametros::booCrearControles() {
    try {
        using screens::twipsAPixeles;
        int top = 200;
        int k = 0;
        QString tipoAnterior;
        // A dotted leader from the caption towards the control; the label's fixed width cuts off
        // what does not fit.
        const QString guia = QString(QStringLiteral(" .")).repeated(44) + QLatin1Char(' ');
        const int nFilas = colPlantillaForm ? colPlantillaForm->Count() : 0;
        for (int i = 1; i <= nFilas; ++i) {
            const vb::CollectionRef fila = colPlantillaForm->Sub(i);
            auto* lbl = new QLabel(celda(fila, "ENTRADA_INI") + guia, this);
            lbl->setGeometry(etiquetas_[0]->geometry());
            lbl->move(etiquetas_[0]->x(), twipsAPixeles(top + 10));

            QString tipo = celda(fila, "TIPO_CONTROL_PANTALLA");
            // Another kind takes the kind of the row before; a first row of
            // another kind cannot be built.
            if (tipo != QLatin1String("TXT") && tipo != QLatin1String("SFC") && tipo != QLatin1String("PRI")) {
                // The label is not in etiquetas_ yet, so it is deleted here before the throw;
                // otherwise it would remain a child of the dialog.
                if (tipoAnterior.isEmpty()) {
                    delete lbl;
                    throw vb::Error(vb::errInvalidCall,
                                    QStringLiteral("Tipo de control desconocido: '") + tipo + QLatin1Char('\''));
                }
                tipo = tipoAnterior;
            }
            // Holds the kind actually used, so a run of unknown kinds keeps inheriting: "SFC", "",
            // "" builds three SFC rows.
            tipoAnterior = tipo;

            QWidget* control = nullptr;
            if (tipo == QLatin1String("PRI")) {
                auto* cbo = new QComboBox(this);
                cbo->setGeometry(cboPatron_->geometry());
                // The installed printers, then the "PDF file" entry, always last.
                cbo->addItems(ListaImpresoras());
                cbo->addItem(printengine::Impresoras::strEntradaPDF(QStringLiteral("C")));
                control = cbo;
            } else {
                auto* txt = new QLineEdit(this);
                txt->setGeometry(txtPatron_->geometry());
                control = txt;
            }
            // The tag must be the key of the row in colPlantillaForm, because OK looks the row up
            // by it.
            control->setProperty("tag", celda(fila, "NOMBRE"));
            control->move(control->x(), twipsAPixeles(top));
            auto* boton = new QPushButton(QStringLiteral("..."), this);
            boton->setGeometry(botones_[0]->geometry());
            boton->move(boton->x(), twipsAPixeles(top));
            // The index this row will have in controles_, one above k because of the pattern. It
            // is captured by value, as k goes on changing after the connection.
            const int numero = k + 1;
            connect(boton, &QPushButton::clicked, this, [this, numero] { cmdEscogerFichero_Click(numero); });

            QString valor = clsGestorParametros::strLeerValor(strFicheroINI, celda(fila, "SECCION_INI"),
                                                              celda(fila, "ENTRADA_INI"), QString())
                                .value_or(QString());
            // The template's default fills in only when booValdef is set and the INI value is
            // missing or blank; a stored value wins.
            if (booValdef && valor.trimmed().isEmpty()) valor = celda(fila, "VALOR_DEFECTO");
            // Inserting at count() - 1 keeps the PDF entry last: with two printers the list has 3
            // items, the stored name goes to index 2 and the entry moves to 3.
            if (auto* cbo = qobject_cast<QComboBox*>(control)) {
                // A PDF file chosen before is offered again, just above the entry.
                if (printengine::Impresoras::booEsNombrePDF(valor.trimmed()))
                    cbo->insertItem(cbo->count() - 1, valor.trimmed());
                // The value names no printer: the default one, else the first.
                int elegido =
                    cbo->findText(strImpresoraPredeterminada(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
                // findText gives -1 when the default printer is not in the list.
                if (elegido < 0 && cbo->count() > 0) elegido = 0;
                // The stored value overrides that choice when an item matches it, ignoring case
                // and outer spaces. This runs after the insertion above, so a stored PDF name is
                // found too.
                for (int j = 0; j < cbo->count(); ++j)
                    if (cbo->itemText(j).trimmed().toUpper() == valor.trimmed().toUpper()) {
                        elegido = j;
                        break;
                    }
                cbo->setCurrentIndex(elegido);
            } else {
                static_cast<QLineEdit*>(control)->setText(valor);
            }
            lbl->setVisible(true);
            control->setVisible(true);
            // Only SFC rows show the button, but every row gets one so that the three lists keep
            // the same indexes.
            boton->setVisible(tipo == QLatin1String("SFC"));
            etiquetas_.push_back(lbl);
            controles_.push_back(control);
            botones_.push_back(boton);
            top += 325;
            ++k;
        }
        // Tab order: each row's control, then its button, the rows before
        // OK and Cancel; the dialog opens with the first row's control.
        QWidget* anterior = nullptr;
        for (int i = 1; i < int(controles_.size()); ++i) {
            if (anterior) setTabOrder(anterior, controles_[i]);
            setTabOrder(controles_[i], botones_[i]);
            anterior = botones_[i];
        }
        // Null when no row was built, and then controles_[1] does not exist.
        if (anterior) {
            setTabOrder(anterior, cmdAceptar_);
            setTabOrder(cmdAceptar_, cmdCancelar_);
            controles_[1]->setFocus();
        }
        // The height grows by the same 325 twips as each row: four rows give 700 + 1300 = 2000,
        // which puts OK at 550 and Cancel at 1000. A change to the row step must be made in both
        // places.
        const int alto = 700 + 325 * k;
        setFixedSize(twipsAPixeles(kAnchoVentana), twipsAPixeles(alto));
        cmdAceptar_->setGeometry(twips(9210, alto - 1450, 1485, 435));
        cmdCancelar_->setGeometry(twips(9210, alto - 1000, 1485, 435));
        // Centring uses width() and height(), so it has to follow setFixedSize.
        if (const QScreen* s = QApplication::primaryScreen()) {
            const QRect r = s->availableGeometry();
            move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
        }
        return true;
    } catch (const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::None, ui::Buttons::OkCancel, QStringLiteral("booCrearControles"));
        return false;
    }
}

// Works in two passes, collecting and then writing. Each early exit sets booAceptar back to false
// and leaves the dialog open, so the user can correct the values or cancel.
void frmCargarParametros::cmdAceptar_Click() {
    booAceptar = true;
    try {
        // Every row's value first (the PDF file question included), so that a
        // cancelled question leaves ~FicPar.ini as it was.
        struct Escritura {
            QString seccion, entrada, texto;
        };
        std::vector<Escritura> escrituras;
        for (int i = 1; i < int(controles_.size()); ++i) {
            QWidget* c = controles_[i];
            // isVisibleTo asks whether the control itself was hidden, whatever the state of the
            // dialog, so a hidden row is neither read nor written.
            if (!c->isVisibleTo(this)) continue;
            const QString nombre = c->property("tag").toString();
            // A tag without a row raises, and the catch below ends the attempt before anything is
            // written.
            const vb::CollectionRef fila = colPlantillaForm->Sub(nombre);
            QString texto = qobject_cast<QComboBox*>(c) ? static_cast<QComboBox*>(c)->currentText()
                                                        : static_cast<QLineEdit*>(c)->text();
            if (qobject_cast<QComboBox*>(c) && texto == printengine::Impresoras::strEntradaPDF(QStringLiteral("C"))) {
                // The "PDF file" entry becomes "PDF:<path>" of the file the user picks.
                texto = printengine::Impresoras::strNombreDeEntrada(texto, QStringLiteral("C"), strDocumentoPDF());
                // An empty name means that no file was chosen.
                if (texto.isEmpty()) {
                    booAceptar = false;
                    return;
                }
            }
            escrituras.push_back({celda(fila, "SECCION_INI"), celda(fila, "ENTRADA_INI"), texto});
        }
        // Reached only when every row has given its value.
        for (const Escritura& e : escrituras)
            FuncionesBasicas::intEscribirCadenaIni(strFicheroINI, e.seccion, e.entrada, e.texto);
    } catch (const vb::Error&) {
        booAceptar = false;
        return;
    }
    hide();
    done(QDialog::Accepted);
}

QString frmCargarParametros::strDocumentoPDF() const {
    // What the run prints, in the language the dialog's IDIOMA row gives it.
    QString idioma;
    // The pattern at index 0 carries no tag and so never matches. Only text boxes are looked at,
    // with the text now on screen rather than the one in the INI file.
    for (QWidget* c : controles_)
        if (auto* txt = qobject_cast<QLineEdit*>(c); txt && c->property("tag").toString() == QLatin1String("IDIOMA"))
            idioma = txt->text();
    return idioma.trimmed().toUpper() == QLatin1String("E") ? QStringLiteral("Q73 eredua")
                                                           : QStringLiteral("Modelo Q73");
}

void frmCargarParametros::cmdCancelar_Click() {
    booAceptar = false;
    hide();
    done(QDialog::Rejected);
}

// p_intIndex is the row's place in controles_, counted from 1; 0 is the pattern and is refused. An
// empty answer from the file question leaves the old text, and a row whose control is a combo is
// not changed.
void frmCargarParametros::cmdEscogerFichero_Click(int p_intIndex) {
    if (p_intIndex < 1 || p_intIndex >= int(controles_.size())) return;
    ui::FileRequest pedido;
    pedido.kind = ui::FileRequest::Kind::Open;
    pedido.title = QStringLiteral("Seleccione un Archivo");
    pedido.filter = QStringLiteral("*.*");
    const QString elegido = ui::sink().askFile(pedido);
    if (elegido.isEmpty()) return;
    if (auto* txt = qobject_cast<QLineEdit*>(controles_[p_intIndex])) txt->setText(elegido);
}

}  // namespace printsupport
