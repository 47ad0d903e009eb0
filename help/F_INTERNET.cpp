/*
 * Shows local help pages in a window with a toolbar, a text browser and a status bar, and keeps
 * its own back and forward history. Page changes come from Navegar (program and history moves) or
 * EnlaceSeguido (clicked links), and both run BeforeNavigate2, setSource and NavigateComplete2 in
 * that order, because the first must still see the page being left. Each history list is held
 * twice, as a collection and as the menu of its button, newest entry first, and both copies must
 * change together. The str...Actual fields describe the page on show, which is in neither list
 * until the user leaves it.
 */
#include "F_INTERNET.h"

#include "platform/CausaAlmacenamiento.h"
#include "printfile/Impresoras.h"
#include "ui/FicheroPDF.h"
#include "ui/ImpresoraPredeterminada.h"
#include "ui/MessageSink.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace help {

namespace {

// 1440 twips to the inch at 96 pixels to the inch gives 15 twips per pixel. px drops the
// remainder, so px(7755) is 517 and px(6005) is 400, not 400.33.
constexpr int kTwipsPorPixel = 15;
int px(qint32 twips) { return int(twips / kTwipsPorPixel); }
qint32 twips(int pixeles) { return qint32(pixeles) * kTwipsPorPixel; }

// One toolbar button. indice is its 1-based place on the bar and also its slot in botones_ and
// menus_; clave is the text ButtonClick compares to choose the action; conMenu gives the button a
// drop-down history list.
struct Boton {
    int indice;
    const char16_t* clave;
    const char16_t* castellano;
    const char16_t* euskera;
    QStyle::StandardPixmap imagen;
    bool conMenu;
};

// Must stay in ascending order of indice, as the constructor fills the gaps while moving forward.
// Slots 1 and 2 need their menus, which the history methods use without a null test.
const Boton kBotones[] = {
    {1, u"ATRAS", u"Atrás", u"Aurrekoa", QStyle::SP_ArrowBack, true},
    {2, u"ADELANTE", u"Adelante", u"Hurrengoa", QStyle::SP_ArrowForward, true},
    {4, u"IMPRIMIR", u"Imprimir", u"Inprimatu", QStyle::SP_FileDialogDetailedView, false},
    {6, u"ACTUALIZAR", u"Actualizar", u"Oraingotu", QStyle::SP_DirHomeIcon, false},
    {14, u"SALIR", u"Salir", u"Irten", QStyle::SP_DialogCloseButton, false},
};

// Shows an error of the window's own procedures, as "description, line
// break, en F_INTERNET.<procedure>., line break" under the title "Error".
void AvisarError(const std::exception& e, const char16_t* procedimiento) {
    ui::msgBox(QString::fromUtf8(e.what()) + QStringLiteral("\nen F_INTERNET.") + QString::fromUtf16(procedimiento) +
                   QStringLiteral(".\n"),
               ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Error"));
}

// An address of the history or of the caller: a local file name, with or
// without "#bookmark", or a URL with its scheme.
QUrl UrlDeDireccion(const QString& direccion) {
    // These two schemes are recognised; any other text is taken as a local file name.
    if (direccion.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) ||
        direccion.startsWith(QStringLiteral("qrc:"), Qt::CaseInsensitive))
        return QUrl(direccion);
    // The last "#" divides file and bookmark: "ayuda.htm#p3" gives the file ayuda.htm and the
    // fragment p3, while "ayuda.htm#" gives the file with no fragment.
    const int almohadilla = direccion.lastIndexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(almohadilla < 0 ? direccion : direccion.left(almohadilla));
    if (almohadilla >= 0 && almohadilla + 1 < direccion.size()) url.setFragment(direccion.mid(almohadilla + 1));
    return url;
}

}  // namespace

// Builds the widgets by hand at fixed positions, without a layout for the window, so Resize has to
// move them later. No page is loaded here: the caller still has to set the address and language
// before showing the window.
F_INTERNET::F_INTERNET(QWidget* parent) : QDialog(parent) {
    // Initialize
    colAtras = vb::Collection::create();
    colAdelante = vb::Collection::create();
    booNavegandoHistorial = false;

    setWindowTitle(QStringLiteral("Conexión a Internet +"));
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    // The window size comes before Load, which takes it as the base for all later resizing.
    resize(px(7755), px(6285));

    tlbBotonera = new QToolBar(this);
    tlbBotonera->setGeometry(0, 0, px(7755), px(630));
    tlbBotonera->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlbBotonera->setIconSize(QSize(16, 16));
    int siguiente = 1;
    for (const Boton& b : kBotones) {
        // Positions with no button become separators: after button 2 the next place is 3, so
        // button 4 is preceded by one separator, and button 14, coming after 6, by seven.
        for (; siguiente < b.indice; ++siguiente) tlbBotonera->addSeparator();
        auto* boton = new QToolButton(tlbBotonera);
        boton->setObjectName(QString::fromUtf16(b.clave));
        boton->setIcon(style()->standardIcon(b.imagen));
        boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The second copy of the Spanish caption, which no language changes.
        boton->setToolTip(QString::fromUtf16(b.castellano));
        const QString clave = QString::fromUtf16(b.clave);
        connect(boton, &QToolButton::clicked, this, [this, clave] { ButtonClick(clave); });
        if (b.conMenu) {
            auto* m = new QMenu(boton);
            // setMenu does not take ownership; the menu is freed because the button is its parent.
            // With MenuButtonPopup the arrow opens the list, while a click on the button itself
            // still moves one step.
            boton->setMenu(m);
            boton->setPopupMode(QToolButton::MenuButtonPopup);
            menus_[b.indice] = m;
        }
        tlbBotonera->addWidget(boton);
        botones_[b.indice] = boton;
        siguiente = b.indice + 1;
    }

    Explorador = new QTextBrowser(this);
    Explorador->setObjectName(QStringLiteral("Explorador"));
    // Keeps the browser from following links by itself. The click then arrives only as
    // anchorClicked, and EnlaceSeguido can record the page being left before it is replaced.
    Explorador->setOpenLinks(false);
    Explorador->setGeometry(0, px(645), px(7695), px(5310));
    connect(Explorador, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { EnlaceSeguido(url); });
    // The signal carries an empty address when the pointer leaves a link, which clears the panel.
    connect(Explorador, &QTextBrowser::highlighted, this,
            [this](const QUrl& url) { StatusTextChange(url.isEmpty() ? QString() : url.toString()); });

    stbBarra = new QStatusBar(this);
    stbBarra->setSizeGripEnabled(false);
    stbBarra->setGeometry(0, px(5955), px(7755), px(330));
    panel1 = new QLabel(stbBarra);
    panel2 = new QLabel(stbBarra);
    stbBarra->addWidget(panel1);
    stbBarra->addWidget(panel2);

    pgb = new QProgressBar(this);
    pgb->setMaximum(100);
    pgb->setTextVisible(false);
    // The bar is a child of the window, not of the status bar, and is laid over it 50 twips lower
    // than its top; Resize repeats the same offset.
    pgb->setGeometry(px(7050), px(5955 + 50), px(1440), px(255));
    // Local pages load at once: no download is ever under way.
    ColocarPaneles(false);

    // Comes last because it measures the widgets and disables buttons created above.
    Load();
}

F_INTERNET::~F_INTERNET() = default;

// Null for a number outside 1 to 14, so callers can test the result instead of the range.
QToolButton* F_INTERNET::boton(int p_intIndice) const {
    return p_intIndice >= 1 && p_intIndice <= 14 ? botones_[p_intIndice] : nullptr;
}

QMenu* F_INTERNET::menu(int p_intBoton) const { return p_intBoton == 1 || p_intBoton == 2 ? menus_[p_intBoton] : nullptr; }

QString F_INTERNET::strDireccionActual() const {
    const QUrl fuente = Explorador->source();
    return fuente.isEmpty() ? QString() : fuente.toString();
}

// Stores the starting sizes from which Resize works, and disables both history buttons, as there
// is nowhere to go yet. booCargado_ is set at the end so that resize events are ignored until
// those sizes exist.
void F_INTERNET::Load() {
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        lngAnchoForm = twips(width());
        lngAltoForm = twips(height());
        lngAnchoExplorador = twips(Explorador->width());
        lngAltoExplorador = twips(Explorador->height());
        lngTopBarra = twips(stbBarra->y());
        botones_[1]->setEnabled(false);
        botones_[2]->setEnabled(false);
        QApplication::restoreOverrideCursor();
        booPrimeraActivacion = true;
        booCargado_ = true;
    } catch (const std::exception& e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Form_Load"));
    }
}

void F_INTERNET::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The captions follow the language the caller set before showing.
    const bool euskera = booEuskera();
    for (const Boton& b : kBotones) {
        botones_[b.indice]->setText(QString::fromUtf16(euskera ? b.euskera : b.castellano));
        // Widened to the new caption, since the Spanish and Basque texts differ in length; the
        // toolbar layout is then recalculated so the buttons take their new widths at once.
        botones_[b.indice]->setMinimumWidth(botones_[b.indice]->sizeHint().width());
    }
    if (QLayout* l = tlbBotonera->layout()) {
        l->invalidate();
        l->activate();
    }
    Activate();
}

// Opens the caller's address on the first showing only. Hiding the window and showing it again
// keeps the page the user was on.
void F_INTERNET::Activate() {
    if (!booPrimeraActivacion) return;
    booPrimeraActivacion = false;
    Navegar(strURL, QString());
}

void F_INTERNET::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    if (booCargado_) Resize();
}

void F_INTERNET::closeEvent(QCloseEvent* evento) {
    // Unload
    colAtras.reset();
    // The history methods test for a null collection, and AgregarHistorial creates a new one when
    // an entry is added after closing.
    colAdelante.reset();
    QDialog::closeEvent(evento);
}

// Works from the sizes stored by Load, not from the previous size, so rounding does not build up
// over many resizes. The differences are base minus current: widening the window from 517 to 617
// pixels gives dW = -1500, and the browser goes from 7695 to 9195 twips, that is 613 pixels.
void F_INTERNET::Resize() {
    try {
        const qint32 dW = lngAnchoForm - twips(width());
        const qint32 dH = lngAltoForm - twips(height());
        tlbBotonera->resize(width(), tlbBotonera->height());
        stbBarra->resize(width(), stbBarra->height());
        // A result of zero or less is skipped, so in a very small window the browser keeps its
        // last usable size.
        if (lngAltoExplorador - dH > 0) Explorador->resize(Explorador->width(), px(lngAltoExplorador - dH));
        if (lngAnchoExplorador - dW > 0) Explorador->resize(px(lngAnchoExplorador - dW), Explorador->height());
        if (lngTopBarra - dH > 0) {
            stbBarra->move(0, px(lngTopBarra - dH));
            pgb->move(pgb->x(), px(lngTopBarra - dH + 50));
        }
    } catch (const std::exception& e) {
        AvisarError(e, u"Resize");
    }
}

// Removes one trailing "#" at most: "a.htm#" becomes "a.htm", and "a.htm#p3" is left alone.
QString F_INTERNET::strFormatearURL(const QString& p_strURL) const {
    try {
        return p_strURL.endsWith(QLatin1Char('#')) ? p_strURL.left(p_strURL.size() - 1) : p_strURL;
    } catch (const std::exception& e) {
        AvisarError(e, u"strFormatearURL");
        return QString();
    }
}

// Empties collections and menus together and disables both buttons, so that no button offers a
// list that is gone.
void F_INTERNET::InicializarBotonera() {
    try {
        if (colAtras) colAtras->Clear();
        if (colAdelante) colAdelante->Clear();
        menus_[1]->clear();
        menus_[2]->clear();
        botones_[1]->setEnabled(false);
        botones_[2]->setEnabled(false);
    } catch (const std::exception& e) {
        AvisarError(e, u"InicializarBotonera");
    }
}

QString F_INTERNET::strTituloDocumento() const { return Explorador->documentTitle(); }

// The page's title, or its address when the title is blank; empty before the first page.
// booRegistrarNavegacion compares this name with the one remembered from the last navigation.
QString F_INTERNET::strNombreUbicacion() const {
    if (Explorador->source().isEmpty()) return QString();
    const QString titulo = strTituloDocumento().trimmed();
    return titulo.isEmpty() ? Explorador->source().toString() : titulo;
}

void F_INTERNET::ActualizarTitulo() {
    const QString titulo = strTituloDocumento().trimmed();
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ayuda") : titulo);
}

// Adds nothing to the history: BeforeNavigate2 records a page only while a clicked link is active,
// and that is set up in EnlaceSeguido. Callers that move through the history update the lists and
// the current-page fields themselves.
void F_INTERNET::Navegar(const QString& p_strURL, const QString& p_strFrame) {
    // This browser has no frames: a frame name only travels with the history.
    const QUrl url = UrlDeDireccion(p_strURL);
    BeforeNavigate2(url.toString(), p_strFrame);
    Explorador->setSource(url);
    NavigateComplete2();
    // Back to the top, unless the address names a place in the page: the
    // bookmark the caller asked for stays in view.
    if (url.fragment().isEmpty()) Explorador->verticalScrollBar()->setValue(0);
    ActualizarTitulo();
}

// Finds the clicked link in the document to get a caption for the history, then navigates. When
// several links lead to the same address, the first one with a text or picture name supplies the
// caption. If none is found, the page still opens but the one being left is not recorded.
void F_INTERNET::EnlaceSeguido(const QUrl& p_Url) {
    // The link the user clicked is the document's active element: its text,
    // or the picture's name when the link is a picture. A click hands over
    // the link's address resolved against the page, the page holds it as
    // written: both are compared resolved.
    strElementoTexto.clear();
    strElementoSrc.clear();
    const QUrl pagina = Explorador->source();
    // On a page /ayuda/a.htm, a link written "b.htm#x" and the clicked address both become
    // /ayuda/b.htm#x, so they compare equal.
    const QUrl destino = pagina.resolved(p_Url);
    for (QTextBlock bloque = Explorador->document()->begin(); bloque.isValid() && strElementoTexto.isEmpty() &&
                                                              strElementoSrc.isEmpty();
         bloque = bloque.next()) {
        for (auto it = bloque.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor() || pagina.resolved(QUrl(f.charFormat().anchorHref())) != destino) continue;
            // A picture's fragment holds just a placeholder character as text, so its name is used
            // instead.
            if (f.charFormat().isImageFormat())
                strElementoSrc = f.charFormat().toImageFormat().name();
            else
                strElementoTexto = f.text().trimmed();
            break;
        }
    }
    BeforeNavigate2(destino.toString(), QString());
    Explorador->setSource(destino);
    NavigateComplete2();
    // Cleared once the page is open, so that a later move by the program is not taken for a
    // followed link.
    strElementoTexto.clear();
    strElementoSrc.clear();
}

bool F_INTERNET::booElementoActivoValido() const { return !strElementoTexto.isEmpty() || !strElementoSrc.isEmpty(); }

// Three conditions to record the page being left: its name still contains the one remembered from
// the last navigation, it has an address, and a link is active. With no remembered name the first
// condition is passed over.
bool F_INTERNET::booRegistrarNavegacion() {
    if (!strNombreActual.isEmpty() && !strNombreUbicacion().contains(strNombreActual)) return false;
    if (strDireccionActual().trimmed().isEmpty()) return false;
    return booElementoActivoValido();
}

// Puts the page being left on the back list and makes the destination the current one. A page's
// caption is the text of the link that led to it; the first page has none and uses its document
// title. Clicking "Capítulo 2" on a page titled "Inicio" lists "Inicio" and makes "Capítulo 2"
// current; the next click lists "Capítulo 2".
void F_INTERNET::BeforeNavigate2(const QString& p_strURL, const QString& p_strFrame) {
    if (!booNavegandoHistorial && !booDescargando && booRegistrarNavegacion()) {
        botones_[1]->setEnabled(true);
        if (strTituloActual.isEmpty()) {
            strTituloActual = strTituloDocumento();
            strTituloInicial = strTituloActual;
        }
        QString previa;
        // No current address means that this is the first link followed. The starting page is read
        // from the browser and kept in the ...Inicial fields, to which the ACTUALIZAR button
        // returns.
        if (strURLActual.trimmed().isEmpty()) {
            strURLInicial = strDireccionActual();
            strNombreInicial = strNombreUbicacion();
            strFrameInicial = p_strFrame;
            previa = strURLInicial;
        } else {
            previa = strURLActual;
        }
        QCoreApplication::processEvents();
        AgregarHistorialAtras(previa, strTituloActual, strFrameActual);
        strURLActual = p_strURL;
        strFrameActual = p_strFrame;
        strTituloActual = strElementoTexto.isEmpty() ? strElementoSrc : strElementoTexto;
    }
    strNombreActual = strNombreUbicacion();
}

// Ends the navigation. Clearing booNavegandoHistorial here makes the mark set by a history move
// last for one page change, so the next clicked link is recorded again.
void F_INTERNET::NavigateComplete2() {
    ActualizarTitulo();
    booNavegandoHistorial = false;
    booDescargando = false;
    strNombreActual = strNombreUbicacion();
}

// While this is set, BeforeNavigate2 records nothing.
void F_INTERNET::DownloadBegin() { booDescargando = true; }

void F_INTERNET::DownloadComplete() { booDescargando = false; }

void F_INTERNET::StatusTextChange(const QString& p_strTexto) { panel1->setText(p_strTexto); }

// The total width is the same in both states: 566 pixels for the first panel alone, or 466 plus
// 100 when the progress panel is shown.
void F_INTERNET::ColocarPaneles(bool p_booProgreso) {
    pgb->setVisible(p_booProgreso);
    panel2->setVisible(p_booProgreso);
    panel1->setFixedWidth(px(p_booProgreso ? 7000 : 8500));
    panel2->setFixedWidth(px(1500));
}

// The maximum is set first, so the value is checked against the new range. A negative maximum
// leaves the range unchanged, a value outside it is ignored, and the bar is shown only for a
// maximum above zero.
void F_INTERNET::ProgressChange(qint32 p_lngProgreso, qint32 p_lngMaximo) {
    if (p_lngMaximo >= 0) pgb->setMaximum(p_lngMaximo);
    if (p_lngProgreso >= pgb->minimum() && p_lngProgreso <= pgb->maximum()) pgb->setValue(p_lngProgreso);
    pgb->update();
    ColocarPaneles(p_lngMaximo > 0);
}

void F_INTERNET::AgregarHistorialAtras(const QString& p_strURL, const QString& p_strTitulo, const QString& p_strFrame) {
    AgregarHistorial(1, colAtras, p_strURL, p_strTitulo, p_strFrame);
}

void F_INTERNET::AgregarHistorialAdelante(const QString& p_strURL, const QString& p_strTitulo,
                                          const QString& p_strFrame) {
    AgregarHistorial(2, colAdelante, p_strURL, p_strTitulo, p_strFrame);
}

// Puts an entry at the front of one list, which holds at most nine: the oldest are dropped before
// the new one goes in.
void F_INTERNET::AgregarHistorial(int p_intBoton, vb::CollectionRef& p_col, const QString& p_strURL,
                                  const QString& p_strTitulo, const QString& p_strFrame) {
    if (!p_col) p_col = vb::Collection::create();
    botones_[p_intBoton]->setEnabled(true);
    QMenu* m = menus_[p_intBoton];
    const QString primera = m->actions().isEmpty() ? QString() : m->actions().first()->data().toString();
    // Nothing is added when the newest entry's address already contains the new one, so leaving
    // the same page twice in a row does not list it twice. The test is for contained text: "a.htm"
    // is also skipped after "a.htm#p3".
    if (!m->actions().isEmpty() && primera.contains(p_strURL)) return;
    while (p_col->Count() >= 9) p_col->Remove(p_col->Count());
    auto entrada = vb::Collection::create();
    entrada->Add(p_strTitulo, QStringLiteral("TITULO"));
    entrada->Add(p_strURL, QStringLiteral("TAG"));
    entrada->Add(p_strFrame, QStringLiteral("FRAME"));
    // AddBefore needs an existing entry at position 1, so an empty list takes a plain Add.
    if (p_col->isEmpty())
        p_col->Add(entrada);
    else
        p_col->AddBefore(entrada, QString(), 1);
    // Rebuilt whole, because an entry at the front shifts the position of all the others, and each
    // action passes its position to ButtonMenuClick.
    m->clear();
    for (int i = 1; i <= p_col->Count(); ++i) {
        const auto e = p_col->Sub(i);
        QAction* a = m->addAction(e->Item(QStringLiteral("TITULO")).toStr());
        a->setData(e->Item(QStringLiteral("TAG")).toStr());
        connect(a, &QAction::triggered, this, [this, p_intBoton, i] { ButtonMenuClick(p_intBoton, i); });
    }
}

// Drops the newest entry from menu and collection alike, and disables the button once the menu is
// empty.
void F_INTERNET::QuitarPrimera(int p_intBoton, vb::CollectionRef& p_col) {
    QMenu* m = menus_[p_intBoton];
    if (!m->actions().isEmpty()) {
        QAction* a = m->actions().first();
        m->removeAction(a);
        // removeAction does not delete the action. Deletion waits for the event loop because this
        // may be the very action whose triggered signal is still running, as in a jump from the
        // menu.
        a->deleteLater();
    }
    if (p_col && !p_col->isEmpty()) p_col->Remove(1);
    if (m->actions().isEmpty()) botones_[p_intBoton]->setEnabled(false);
}

// "ATRAS" (button 1) and "ADELANTE" (button 2): one step along the list.
void F_INTERNET::Retroceder(int p_intBoton) {
    // With the back list [b, a] and c on show, going back puts c on the forward list, opens b,
    // makes it current and leaves [a]. The entry is removed last, after its address, caption and
    // frame have been read.
    const bool atras = p_intBoton == 1;
    vb::CollectionRef& col = atras ? colAtras : colAdelante;
    // Stops BeforeNavigate2 from recording this move as if a link had been followed.
    booNavegandoHistorial = true;
    botones_[atras ? 2 : 1]->setEnabled(true);
    if (atras)
        AgregarHistorialAdelante(strURLActual, strTituloActual, strFrameActual);
    else
        AgregarHistorialAtras(strFormatearURL(strURLActual), strTituloActual, strFrameActual);
    QMenu* m = menus_[p_intBoton];
    if (m->actions().isEmpty() || !col || col->isEmpty()) return;
    const QString tag = m->actions().first()->data().toString();
    const QString texto = m->actions().first()->text();
    const QString frame = col->Sub(1)->Item(QStringLiteral("FRAME")).toStr();
    Navegar(atras ? strFormatearURL(tag) : tag, frame);
    strURLActual = tag;
    strTituloActual = texto;
    strFrameActual = frame;
    QuitarPrimera(p_intBoton, col);
}

// A jump to entry k of a list's menu.
void F_INTERNET::SaltarHistorial(int p_intBoton, int k) {
    const bool atras = p_intBoton == 1;
    vb::CollectionRef& col = atras ? colAtras : colAdelante;
    QMenu* m = menus_[p_intBoton];
    // The position must exist in both the collection and the menu. A rejected jump returns before
    // the history mark is set, so nothing changes.
    if (!col || k < 1 || k > col->Count() || k > m->actions().size()) return;
    booNavegandoHistorial = true;
    // Copies: the lists change while the jump is recorded.
    QStringList tags, textos, frames;
    for (int i = 1; i <= k; ++i) {
        tags << m->actions().at(i - 1)->data().toString();
        textos << m->actions().at(i - 1)->text();
        frames << col->Sub(i)->Item(QStringLiteral("FRAME")).toStr();
    }
    Navegar(tags.at(k - 1), frames.at(k - 1));
    auto agregarOtra = [&](const QString& u, const QString& t, const QString& f) {
        if (atras)
            AgregarHistorialAdelante(u, t, f);
        else
            AgregarHistorialAtras(u, t, f);
    };
    // The page being left goes first and the skipped ones follow, nearest first, so the other list
    // ends up as if the user had gone step by step. With the back list [c, b, a], d on show and k
    // = 2, the forward list receives d and then c, and reads [c, d].
    agregarOtra(strURLActual, strTituloActual, strFrameActual);
    for (int i = 1; i <= k; ++i) {
        if (i < k) {
            agregarOtra(tags.at(i - 1), textos.at(i - 1), frames.at(i - 1));
        } else {
            strURLActual = tags.at(k - 1);
            strTituloActual = textos.at(k - 1);
            strFrameActual = frames.at(k - 1);
        }
    }
    // Removes the skipped entries and the target too, since the target is now the current page and
    // not part of a list.
    for (int i = 0; i < k; ++i) QuitarPrimera(p_intBoton, col);
}

void F_INTERNET::ButtonMenuClick(int p_intBoton, int k) {
    if (p_intBoton == 1 || p_intBoton == 2) SaltarHistorial(p_intBoton, k);
}

// Prints the page on show. pedirImpresora, when set, replaces the selection dialog; an empty name
// from either means the user cancelled, and nothing is reported.
void F_INTERNET::Imprimir() {
    const QString nombre = pedirImpresora ? pedirImpresora() : strElegirImpresora();
    if (nombre.isEmpty()) return;
    // A PDF file is written as every print's (its file takes the name only
    // when whole, and a failure names it and its cause); a printer prints.
    const std::unique_ptr<QPagedPaintDevice> impresora = printengine::Impresoras::impresoraPorNombre(nombre);
    if (!impresora) {
        // A printer gone meanwhile, or a file name that names no one file.
        const QString idioma = booEuskera() ? QStringLiteral("E") : QStringLiteral("C");
        // A PDF name is reported as a file failure, with the prefix removed so the message shows
        // just the file; any other name is reported as a printer that was not found.
        if (printengine::Impresoras::booEsNombrePDF(nombre))
            ui::AvisarFalloFicheroPDF(
                platform::strCausa(platform::Causa::Otra, nombre.trimmed().mid(printengine::Impresoras::kPrefijoPDF.size())),
                idioma);
        else
            ui::msgBox((booEuskera() ? QStringLiteral("Ez da '%1' inprimagailua aurkitzen.")
                                     : QStringLiteral("No se encuentra la impresora '%1'."))
                           .arg(nombre),
                       ui::Icon::Critical, ui::Buttons::Ok, windowTitle());
        return;
    }
    Explorador->document()->print(impresora.get());
    // Checked after printing, so the output notice appears only for a complete print.
    if (printengine::Impresoras::booImpresionCompleta(*impresora))
        printengine::Impresoras::AvisarSalida(nombre,
                                              booEuskera() ? QStringLiteral("E") : QStringLiteral("C"));
}

// Where printers are installed the user picks one of them or the "PDF file"
// printer; where none is, the "PDF file" printer is the one offered. Its file
// is asked for every print.
QString F_INTERNET::strElegirImpresora() {
    const QString idioma = booEuskera() ? QStringLiteral("E") : QStringLiteral("C");
    // The system's printers, the "PDF file" printer last.
    const QStringList impresoras = printengine::Impresoras::lstImpresoras(idioma);
    QString elegida = impresoras.last();
    if (impresoras.size() > 1) {
        // indexOf gives -1 when the default printer is not in the list; max turns that into 0 and
        // the first printer is preselected.
        const int actual = std::max(0, int(impresoras.indexOf(ui::strImpresoraPredeterminada())));
        bool aceptada = false;
        elegida = QInputDialog::getItem(this, booEuskera() ? QStringLiteral("Inprimatu") : QStringLiteral("Imprimir"),
                                        booEuskera() ? QStringLiteral("Inprimagailua:") : QStringLiteral("Impresora:"),
                                        impresoras, actual, false, &aceptada);
        // An empty name tells Imprimir that the user cancelled.
        if (!aceptada) return QString();
    }
    const QString documento = Explorador->documentTitle().trimmed().isEmpty() ? windowTitle() : Explorador->documentTitle();
    return printengine::Impresoras::strNombreDeEntrada(elegida, idioma, documento);
}

void F_INTERNET::ButtonClick(const QString& p_strClave) {
    if (p_strClave == u"ATRAS") {
        Retroceder(1);
    } else if (p_strClave == u"ADELANTE") {
        Retroceder(2);
    } else if (p_strClave == u"IMPRIMIR") {
        Imprimir();
    } else if (p_strClave == u"ACTUALIZAR") {
        // Returns to the starting page rather than reloading the current one. When no link has
        // been followed, or the starting page is already current, it just scrolls to the top.
        booNavegandoHistorial = true;
        if (!strURLActual.trimmed().isEmpty() && strURLActual != strURLInicial) {
            // With a frame name the whole history is emptied; without one the page being left
            // joins the back list, so the user can return to it.
            if (!strFrameActual.isEmpty())
                InicializarBotonera();
            else
                AgregarHistorialAtras(strURLActual, strTituloActual, strFrameActual);
            strTituloActual = strTituloInicial;
            strURLActual = strURLInicial;
            strNombreActual = strNombreInicial;
            strFrameActual = strFrameInicial;
            Navegar(strFormatearURL(strURLActual), strFrameActual);
        }
        Explorador->verticalScrollBar()->setValue(0);
        // Cleared here as well, because Navegar, which would clear it, is not called when the page
        // stays the same.
        booNavegandoHistorial = false;
    } else if (p_strClave == u"SALIR") {
        close();
    }
}

}  // namespace help
