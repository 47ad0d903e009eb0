/*
 * Asks whether to open the filing service's login page and, on Yes, hands the address to the
 * desktop. booConectarPordalia takes the language and texts, reads the INI settings and either
 * returns at once or shows the dialog and waits; showEvent has Cargar fill in the controls just
 * before they appear. The wait hangs on booActivo, which ClickBoton and closeEvent both clear, and
 * booSiPulsado then carries the answer back. Texts and addresses are members, so what one call
 * sets is the default for the next call on the same object.
 */
#include "F_PORDALIA.h"

#include "ZNG_FINI.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "ui/EsperaVentana.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QUrl>

namespace filing {

namespace {
const QString kSeccion = QStringLiteral("Pordalia");
// The service's host; the installation may name another in WWWCas / WWWEus.
const QString kServidor = QStringLiteral("https://pordalia.example");
// Measures are given in twips, 15 to the pixel, so the dialog's 6900 by 2685 becomes 460 by 179
// pixels.
int px(int twips) { return twips / 15; }
}  // namespace

F_PORDALIA::F_PORDALIA(QWidget* parent)
    : QDialog(parent),
      abrirDireccion([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      strFicheroConfiguracion(QDir(platform::Folders::program()).filePath(QStringLiteral("PORDALIA.INI"))),
      strPregunta(QStringLiteral("¿Desea Acceder a la página de Pordalia para realizar la transmisión de la declaración?")),
      strTextoCheck(QStringLiteral("No volver a preguntar.")),
      strAviso(QStringLiteral("Para transmitir por Internet, debe estar dado de alta en el sistema Pordalia")),
      strWWWCas(kServidor + QStringLiteral("/pordalia/Castellano/Zenvorac/zergak/Seguridad/caLoginPda.asp")),
      strWWWEus(kServidor + QStringLiteral("/pordalia/Euskara/Zenvorac/zergak/Seguridad/euLoginPda.asp")) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Pordalia"));
    setFixedSize(px(6900), px(2685));
    QFont fuente = font();
    fuente.setPixelSize(11);
    setFont(fuente);

    Img = new QLabel(this);
    Img->setGeometry(px(240), px(540), px(720), px(720));
    Img->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(px(720), px(720)));
    lblPregunta = new QLabel(this);
    QFont negrita = fuente;
    negrita.setBold(true);
    lblPregunta->setFont(negrita);
    lblPregunta->setAlignment(Qt::AlignCenter);
    lblPregunta->setWordWrap(true);
    lblPregunta->setGeometry(px(810), px(420), px(5625), px(675));
    lblAviso = new QLabel(this);
    lblAviso->setAlignment(Qt::AlignCenter);
    lblAviso->setWordWrap(true);
    lblAviso->setGeometry(px(810), px(1185), px(5625), px(375));
    for (int i : {0, 1}) {
        cmd[i] = new QPushButton(this);
        cmd[i]->setGeometry(px(i == 0 ? 2220 : 3870), px(1650), px(1125), px(465));
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { ClickBoton(i); });
    }
    cmd[0]->setDefault(true);
    chk = new QCheckBox(this);
    // The box has no text of its own and is just 17 by 19 pixels (195 / 15 + 4 and 225 / 15 + 4).
    // Its wording stands in lblCheck, and the event filter makes a click there toggle the box.
    chk->setGeometry(px(180), px(2250), px(195) + 4, px(225) + 4);
    lblCheck = new QLabel(this);
    lblCheck->setGeometry(px(450), px(2250), px(5000), px(255));
    lblCheck->installEventFilter(this);
}

QString F_PORDALIA::strPaginaAcceso() const { return strIdioma == QStringLiteral("E") ? strWWWEus : strWWWCas; }

bool F_PORDALIA::booConectarPordalia(const QString& p_strIdioma, const QString& p_strMensajePregunta,
                                     const QString& p_strMensajeCheck, const QString& p_strMensajeAviso,
                                     const QString& p_strFicheroConfiguracion) {
    if (!p_strFicheroConfiguracion.isEmpty()) strFicheroConfiguracion = p_strFicheroConfiguracion;
    // Reduces the language to two values: "e " becomes "E", while an empty or unknown code becomes
    // "C". Cargar and strPaginaAcceso each test for a different one of the two and agree only
    // because no third value can get in.
    strIdioma = p_strIdioma.toUpper().trimmed() == QStringLiteral("E") ? QStringLiteral("E") : QStringLiteral("C");
    if (!p_strMensajePregunta.isEmpty()) strPregunta = p_strMensajePregunta;
    if (!p_strMensajeCheck.isEmpty()) strTextoCheck = p_strMensajeCheck;
    if (!p_strMensajeAviso.isEmpty()) strAviso = p_strMensajeAviso;
    const auto leer = [this](const char* clave, const QString& defecto) {
        return ZNG_FINI::strLeerValorIni(vb::Variant(strFicheroConfiguracion), kSeccion, QString::fromLatin1(clave), defecto);
    };
    // Both switches default to "S" and ignore case; a value other than S turns them off.
    booMostrarCheck = leer("MostrarCheck", QStringLiteral("S")).toUpper() == QStringLiteral("S");
    const bool booMostrar = leer("Mostrar", QStringLiteral("S")).toUpper() == QStringLiteral("S");
    strWWWCas = leer("WWWCas", strWWWCas);
    strWWWEus = leer("WWWEus", strWWWEus);
    // Cleared before the early return, so a Yes from an earlier call is not reported again.
    booSiPulsado = false;
    if (!booMostrar) return false;
    booActivo = true;
    show();
    // The question comes up at the end of a run the user did not click into:
    // it takes the keyboard, as every box of the program does.
    raise();
    activateWindow();
    // show() does not block, so this wait is what makes the call modal to its caller; booSiPulsado
    // is read only after it.
    ui::EsperarVentana(this, [this] { return booActivo; });
    booActivo = false;
    return booSiPulsado;
}

void F_PORDALIA::showEvent(QShowEvent* evento) {
    Cargar();
    QDialog::showEvent(evento);
}

void F_PORDALIA::Cargar() {
    lblPregunta->setText(strPregunta);
    lblCheck->setText(strTextoCheck);
    const bool euskera = strIdioma != QStringLiteral("C");
    cmd[0]->setText(euskera ? QStringLiteral("&Bai") : QStringLiteral("&Sí"));
    cmd[1]->setText(euskera ? QStringLiteral("&Ez") : QStringLiteral("&No"));
    chk->setVisible(booMostrarCheck);
    lblCheck->setVisible(booMostrarCheck);
    lblAviso->setText(strAviso);
    // Centres on the whole primary screen: at 1920 by 1080 the corner lands at (1920 - 460) / 2 =
    // 730 and (1080 - 179) / 2 = 450.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void F_PORDALIA::ClickBoton(int indice) {
    if (indice == 0) {
        // The dialog stays on top of other windows, so it goes away first; otherwise it would
        // cover the page or the error box.
        hide();
        booAbrirConProgramaAsociado(strPaginaAcceso());
        QThread::msleep(100);
        booSiPulsado = true;
    }
    // Written for Yes and No alike. A ticked box stores "N", which makes the next
    // booConectarPordalia return before showing anything.
    ZNG_FINI::GrabarValorIni(vb::Variant(strFicheroConfiguracion), kSeccion, QStringLiteral("Mostrar"),
                             chk->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
    hide();
    // Cleared last: the waiting call may go on from here, and by now the answer and the setting
    // are both in place.
    booActivo = false;
}

// Only a well-formed https address is handed on: an address read from a
// settings file must never name a program or a local file to open.
bool F_PORDALIA::booAbrirConProgramaAsociado(const QString& p_strDestino) {
    const QUrl url(p_strDestino.trimmed(), QUrl::TolerantMode);  // a blank becomes %20
    QString error;
    if (!url.isValid() || url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        error = QStringLiteral("La dirección no es una página segura (https): ") + p_strDestino;
    else if (!abrirDireccion(url))
        error = QStringLiteral("No se ha podido abrir la dirección: ") + p_strDestino;
    if (error.isEmpty()) return true;
    ui::msgBox(error, ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Abrir con programa asociado"));
    return false;
}

// The close box unloads the prompt and writes nothing.
void F_PORDALIA::closeEvent(QCloseEvent* evento) {
    // QDialog's own handler is not called, because it would run reject() and so write the setting
    // as a press of No.
    booActivo = false;
    evento->accept();
}

// Escape presses No, the prompt's cancel button.
void F_PORDALIA::reject() {
    // The test keeps a late Escape from writing the setting again once the prompt has been
    // answered.
    if (booActivo) ClickBoton(1);
}

bool F_PORDALIA::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lblCheck && evento->type() == QEvent::MouseButtonRelease) chk->toggle();
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace filing
