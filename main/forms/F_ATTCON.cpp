/*
 * Shows a contact page whose texts come in Spanish and Basque and whose phone numbers and
 * addresses can be replaced from the program's INI file. The constructor builds labels holding a
 * placeholder, and the first show fills them through the message helper in the language set by
 * then. Mouse events from the labels pass through one event filter, which tells them apart by
 * object name and index and opens the web or mail links. The click handlers read the target from
 * the label's text, so what is displayed is also what is opened.
 */
#include "F_ATTCON.h"

#include "clsGesMsgSencillo.h"
#include "platform/IniFile.h"
#include "shell/GlobalesPrograma.h"
#include "vb/Trap.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace forms {

namespace {

const QString kPantalla = QStringLiteral("F_ATTCON");
const QString kSeccion = QStringLiteral("Contacto");

// The data labels that are links.
bool booEsEnlace(int p_intIndex) { return p_intIndex == 3 || p_intIndex == 7 || p_intIndex == 10 || p_intIndex == 12; }

// One row of screen text: the control name and index it belongs to, with its Spanish and Basque
// wording.
struct Caption {
    const char* control;
    int indice;
    QString cas, eus;
};

}  // namespace

F_ATTCON::DatosContacto F_ATTCON::LeerDatosContacto(const QString& p_strFicheroIni) {
    // The default applies only when the file gives no value for the key; blanks round either one
    // are cut.
    auto leer = [&](const char* clave, const char* defecto) {
        return platform::IniFile::value(p_strFicheroIni, kSeccion, QString::fromLatin1(clave))
            .value_or(QString::fromUtf8(defecto))
            .trimmed();
    };
    DatosContacto d;
    d.telefonoFiscal = leer("TelefonoFiscal", "945 000 001");
    d.telefonoTecnico = leer("TelefonoTecnico", "945 000 002");
    d.formularioCas = leer("FormularioWebCas", "www.zenvora.valdria.eus/contacto?idioma=es");
    d.formularioEus = leer("FormularioWebEus", "www.zenvora.valdria.eus/contacto?idioma=eu");
    d.correo = leer("Correo", "programas@zenvora.valdria.eus");
    d.web = leer("Web", "www.zenvora.valdria.eus");
    d.informacionCas = leer("InformacionCas", "www.zenvora.valdria.eus/informacion/es");
    d.informacionEus = leer("InformacionEus", "www.zenvora.valdria.eus/informacion/eu");
    return d;
}

F_ATTCON::F_ATTCON(QWidget* parent) : QDialog(parent) {
    setObjectName(kPantalla);
    // Makes a new label on each call and files it under its index, so lbl and dat are called once
    // per index while the page is built. A second call would leave two labels on the page and keep
    // only the later one in the map. Name and index are what the event filter later uses to know
    // the label.
    auto etiqueta = [&](std::map<int, QLabel*>& mapa, const char* nombre, int i) {
        auto* l = new QLabel(QStringLiteral("#"), this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setProperty("index", i);
        l->installEventFilter(this);
        mapa[i] = l;
        return l;
    };
    auto lbl = [&](int i) { return etiqueta(Lbl_, "Lbl", i); };
    auto dat = [&](int i) { return etiqueta(LblDat_, "LblDat", i); };
    auto linea = [&] {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };

    auto* v = new QVBoxLayout(this);
    v->addWidget(lbl(0));
    v->addWidget(linea());
    auto* g = new QGridLayout;
    g->setColumnMinimumWidth(0, 230);
    g->setColumnMinimumWidth(1, 380);
    g->setColumnStretch(1, 1);
    int fila = 0;
    auto cabecera = [&](QLabel* l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        g->addWidget(l, fila++, 0, 1, 2);
    };
    // Both additions use the same row and only the second moves fila on: with fila at 1, the label
    // goes to (1, 0), the item to (1, 1), and the next row is 2.
    auto par = [&](QLabel* izquierda, QLayoutItem* derecha) {
        g->addWidget(izquierda, fila, 0, Qt::AlignTop);
        g->addItem(derecha, fila++, 1);
    };
    // Wraps a single label as a layout item, so that par takes a label and a nested layout alike.
    // The label already has the dialog as its parent, which the bare item would not give it.
    auto celda = [&](QWidget* w) { return new QWidgetItem(w); };

    cabecera(lbl(4));
    par(lbl(5), celda(dat(0)));
    par(lbl(12), celda(dat(8)));
    par(lbl(2), celda(dat(2)));
    auto* formulario = new QHBoxLayout;
    formulario->addWidget(lbl(3));
    formulario->addSpacing(12);
    formulario->addWidget(dat(3));
    par(lbl(6), formulario);
    g->addWidget(linea(), fila++, 0, 1, 2);
    cabecera(lbl(7));
    par(lbl(9), celda(dat(4)));
    par(lbl(13), celda(dat(9)));
    par(lbl(11), celda(dat(6)));
    par(lbl(10), celda(dat(7)));
    auto* webs = new QVBoxLayout;
    webs->addWidget(dat(10));
    webs->addWidget(dat(12));
    par(lbl(14), webs);
    // The note on the call cost stands in the right-hand column, below the phone numbers whose (*)
    // refers to it.
    g->addWidget(lbl(1), fila++, 1);
    v->addLayout(g);
    v->addWidget(linea());
    v->addWidget(dat(11));
    // The introduction and the closing note wrap to the width of the rows.
    for (auto* l : {Lbl_[0], LblDat_[11]}) l->setWordWrap(true);
    // The stretch takes the spare width, so the two labels of the web form stay together at the
    // left.
    formulario->addStretch();

    // The links look like links and show the pointing hand when the pointer is over them.
    for (int i : {3, 7, 10, 12}) {
        // Without tracking, a label gets move events only while a button is held, and
        // LblDat_MouseMove would not run on a plain hover.
        LblDat_[i]->setMouseTracking(true);
        QFont f = LblDat_[i]->font();
        f.setUnderline(true);
        LblDat_[i]->setFont(f);
        LblDat_[i]->setStyleSheet(QStringLiteral("color: #0000C0"));
    }
    // This label belongs to the web form link beside it, and a click on it is passed on to data
    // label 3. Its cursor is set once here, because the filter ignores move events on the Lbl
    // labels.
    Lbl_[3]->setCursor(Qt::PointingHandCursor);
    QFont f3 = Lbl_[3]->font();
    f3.setUnderline(true);
    Lbl_[3]->setFont(f3);
    Lbl_[3]->setStyleSheet(QStringLiteral("color: #0000C0"));
    setWindowTitle(QStringLiteral("#"));
}

F_ATTCON::~F_ATTCON() = default;

QLabel* F_ATTCON::Lbl(int i) const {
    // find leaves the map as it is, where operator[] would add a null entry for an index with no
    // label, such as 8.
    const auto it = Lbl_.find(i);
    return it == Lbl_.end() ? nullptr : it->second;
}

QLabel* F_ATTCON::LblDat(int i) const {
    const auto it = LblDat_.find(i);
    return it == LblDat_.end() ? nullptr : it->second;
}

void F_ATTCON::showEvent(QShowEvent* e) {
    // strIdioma must be set before the first show; closing the page and showing it again keeps the
    // texts already loaded.
    if (!booCargado_) {
        booCargado_ = true;
        vb::Trap t;
        t.silent([&] { CargarMensajesPantalla(); });
        // The size follows the captions, which replace the placeholders.
        adjustSize();
    }
    QDialog::showEvent(e);
}

void F_ATTCON::closeEvent(QCloseEvent* e) {
    // The message helper is needed only while the captions load. booCargado_ stays set, so a later
    // show does not look for it.
    objMensajes_.reset();
    QDialog::closeEvent(e);
}

void F_ATTCON::CargarMensajesPantalla() {
    vb::Trap t(QStringLiteral("CargarMensajesPantalla"));
    t.step([&] {
        objMensajes_ = std::make_unique<clsGesMsgSencillo>();
        objMensajes_->strIdioma = strIdioma;
    });
    DatosContacto d;
    // Read before the table below is built, because its rows copy these values.
    t.step([&] { d = LeerDatosContacto(shell::strFicheroIniRuta()); });
    const Caption filas[] = {
        {"", 0, QStringLiteral("Atención a consultas"), QStringLiteral("Kontsulten argibideak")},
        {"LBL", 0,
         QStringLiteral("Si desea realizar alguna consulta sobre temas fiscales relacionados con el impuesto, o "
                        "específicos sobre el funcionamiento del programa, le rogamos utilice cualquiera de las "
                        "opciones abajo indicadas."),
         QStringLiteral("Zergarekin zerikusia duten gaiei edo programaren funtzionamendu zehatzari buruzko "
                        "kontsultaren bat egin nahi baduzu, jarraian adierazten diren bideetarik edozein erabiltzea "
                        "erregutzen dizugu")},
        {"LBL", 1, QStringLiteral("(*) Costo de la llamada compartido."), QStringLiteral("(*) Deiaren kostua banatua.")},
        {"LBL", 2, QStringLiteral("Teléfono"), QStringLiteral("Telefonoa")},
        {"LBL", 3, QStringLiteral("Consultas, quejas y sugerencias"), QStringLiteral("Kontsultak, kexak eta iradokizunak")},
        {"LBL", 4, QStringLiteral("Fiscales (Relacionadas con el impuesto)"), QStringLiteral("Fiskalak (Zergari buruzkoak)")},
        {"LBL", 5, QStringLiteral("Horario de invierno"), QStringLiteral("Neguko ordutegia")},
        {"LBL", 6, QStringLiteral("Formulario Web"), QStringLiteral("Web inprimakia")},
        {"LBL", 7, QStringLiteral("Técnicas (Funcionamiento del programa)"),
         QStringLiteral("Teknikoak (Programaren funtzionamendua)")},
        {"LBL", 9, QStringLiteral("Horario de invierno"), QStringLiteral("Neguko ordutegia")},
        {"LBL", 10, QStringLiteral("e-mail"), QStringLiteral("e_mail")},
        {"LBL", 11, QStringLiteral("Teléfono"), QStringLiteral("Telefonoa")},
        {"LBL", 12, QStringLiteral("Horario de verano (15/06 - 15/09)"), QStringLiteral("Udako ordutegia (06/15 - 09/15)")},
        {"LBL", 13, QStringLiteral("Horario de verano (15/06 - 15/09)"), QStringLiteral("Udako ordutegia (06/15 - 09/15)")},
        {"LBL", 14, QStringLiteral("Web:"), QStringLiteral("Web:")},
        {"LBLDAT", 0, QStringLiteral("De lunes a viernes  8:30h. a 19:00h."),
         QStringLiteral("Astelehenetik ostiralera 8:30etatik 19:00etara")},
        {"LBLDAT", 2, d.telefonoFiscal + QStringLiteral(" (*)"), d.telefonoFiscal + QStringLiteral(" (*)")},
        {"LBLDAT", 3, d.formularioCas, d.formularioEus},
        {"LBLDAT", 4, QStringLiteral("De lunes a jueves 7:30h. a 19:00h. Los viernes de 7:30h a 15:00h"),
         QStringLiteral("Astelehenetik ostegunera 7:30etatik 19:00etara. Ostiraletan 7:30etatik a 15:00etara")},
        {"LBLDAT", 6, d.telefonoTecnico + QStringLiteral(" (*) (**)"), d.telefonoTecnico + QStringLiteral(" (*) (**)")},
        {"LBLDAT", 7, d.correo + QStringLiteral(" (recomendado)"), d.correo + QStringLiteral(" (gomendatua)")},
        {"LBLDAT", 8, QStringLiteral("De lunes a viernes 8:30h. a 14:30h."),
         QStringLiteral("Astelehenetik ostiralera 8:30etatik 14:30etara")},
        {"LBLDAT", 9, QStringLiteral("De lunes a viernes 7:30h. a 14:30h."),
         QStringLiteral("Astelehenetik ostiralera 7:30etatik 14:30etara")},
        {"LBLDAT", 10, d.web, d.web},
        {"LBLDAT", 11,
         QStringLiteral("(**) Desde las 15:00h del viernes a las 15:00h del sábado sus llamadas quedarán registradas "
                        "para ser atendidas el lunes"),
         QStringLiteral("(**) Ostiraleko 15:00etatik larunbateko 15:00etara erregistratuta geratuko dira zure deiak "
                        "astelehenean erantzunak jasotzeko")},
        {"LBLDAT", 12, d.informacionCas, d.informacionEus},
    };
    for (const auto& c : filas)
        t.step([&] {
            objMensajes_->booAgregarMensajePantalla(kPantalla, QString::fromLatin1(c.control), c.indice, c.cas, c.eus);
        });
    // The texts go to the page in one pass, so the rows have to be added first.
    t.step([&] { objMensajes_->Pantalla_CargarMensajes(*this, kPantalla); });
}

void F_ATTCON::Lbl_Click(int p_intIndex) {
    vb::Trap t;
    if (p_intIndex == 3) t.silent([&] { LblDat_Click(3); });
}

void F_ATTCON::LblDat_Click(int p_intIndex) {
    vb::Trap t(QStringLiteral("Etiqueta_Click"));
    QString destino;
    t.step([&] {
        // This return and the one below leave only the lambda. For a label that is no link destino
        // stays empty, and the check after the step ends the click.
        if (!booEsEnlace(p_intIndex)) return;
        const QString texto = LblDat_.at(p_intIndex)->text();
        if (p_intIndex != 7) {
            destino = QStringLiteral("http://") + texto;
            return;
        }
        // The address alone, without the word that follows it.
        QString correo = texto;
        // The search for the blank starts at the @, so in a text made of name, @, host and
        // "(recomendado)" the cut falls just after the host. Without an @ the text is kept whole.
        const qsizetype arroba = correo.indexOf(u'@');
        if (arroba >= 0) {
            const qsizetype blanco = correo.indexOf(u' ', arroba);
            if (blanco >= 0) correo.truncate(blanco);
        }
        if (!correo.trimmed().isEmpty()) destino = QStringLiteral("mailto:") + correo.trimmed();
    });
    if (destino.isEmpty()) return;
    // The page stays open whatever the desktop answers.
    t.step([&] { QDesktopServices::openUrl(QUrl(destino, QUrl::TolerantMode)); });
}

void F_ATTCON::LblDat_MouseMove(int p_intIndex) {
    // at() throws for an index with no label; the four link indices all get theirs in the
    // constructor.
    if (booEsEnlace(p_intIndex)) LblDat_.at(p_intIndex)->setCursor(Qt::PointingHandCursor);
}

bool F_ATTCON::eventFilter(QObject* o, QEvent* e) {
    auto* l = qobject_cast<QLabel*>(o);
    if (l && (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseMove)) {
        const int i = l->property("index").toInt();
        // Lbl and LblDat both have an index 3, among others, so the object name decides which
        // handler gets the number.
        const bool dato = l->objectName() == u"LblDat";
        vb::Trap t;
        t.silent([&] {
            // Moves matter only for the data labels. A click is taken when the left button is
            // released, and the other buttons do nothing.
            if (e->type() == QEvent::MouseMove) {
                if (dato) LblDat_MouseMove(i);
            } else if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                if (dato)
                    LblDat_Click(i);
                else
                    Lbl_Click(i);
            }
        });
    }
    // The event goes on to the base class whether or not it was handled above.
    return QDialog::eventFilter(o, e);
}

}  // namespace forms
