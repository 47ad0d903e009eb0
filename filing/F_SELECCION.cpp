/*
 * Shows the returns that can be filed, lets the user filter, sort and select them, and runs the
 * chosen action on the selection. The constructor builds the fixed controls, then
 * InicializarPantalla adds captions, columns and filter boxes and CargarLista fills the rows;
 * filter and sort changes come back to CargarLista. Rows are added in the order of
 * colDeclaraciones, and that shared position is how cmd_Click, Ejecutar and ModificarFormaPago get
 * from a selected row to its return. The flags booCargando_, booProcesando_ and booActivo hold off
 * filter clicks during loading, closing during a run, and work on a window already unloaded.
 */
#include "F_SELECCION.h"

#include "F_ORDEN.h"
#include "ListadoSeleccion.h"
#include "clsCampoConsulta.h"
#include "clsComboConsulta.h"
#include "clsGesMSG.h"
#include "clsGesPresentacion.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

namespace filing {

namespace {

// Converts twips to whole pixels, 15 to one and dropping the remainder: 11205 gives 747, and 100
// gives 6.
int px(int twips) { return twips / 15; }

void colocar(QWidget* w, int izq, int arriba, int ancho, int alto) {
    w->setGeometry(px(izq), px(arriba), px(ancho), px(alto));
}

// Creates a named child that its Qt parent owns and deletes. Controls that share a name, such as
// the five "cmd", are told apart by the index property; the default of -1 leaves it unset.
template <class W>
W* control(QWidget* padre, const char* nombre, int indice = -1) {
    auto* w = new W(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    if (indice >= 0) w->setProperty(ZNG_BAS::kPropiedadIndice, indice);
    return w;
}

QFont pequena(bool negrita = false, bool subrayada = false) {
    QFont f = QApplication::font();
    f.setPointSizeF(7);
    f.setBold(negrita);
    f.setUnderline(subrayada);
    return f;
}

// A caption too wide for its small button goes on two lines, broken at the
// blank nearest its middle.
void partirTexto(QPushButton* b) {
    const QString t = b->text();
    if (b->fontMetrics().horizontalAdvance(t) <= b->width() - 8) return;
    // In "Imprimir la lista", 17 characters long, the middle is 8 and the blanks are at 8 and 11,
    // so the break falls after "Imprimir". On a tie the first blank wins.
    int mejor = -1;
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == u' ' && (mejor < 0 || qAbs(i - t.size() / 2) < qAbs(mejor - t.size() / 2))) mejor = i;
    // A caption with no blank, or whose chosen blank is its first character, stays on one line.
    if (mejor > 0) b->setText(t.left(mejor) + u'\n' + t.mid(mejor + 1));
}

const QString kSinPresentacion = QStringLiteral("No se ha establecido el objeto presentacion");

}  // namespace

// Keeps only the address of the manager, which therefore has to outlive the window. Loading takes
// place in here too, so the manager's columns, combos and settings must be ready before the window
// is created.
F_SELECCION::F_SELECCION(clsGesPresentacion& p_Gestor, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      objGesPresentacion(&p_Gestor) {
    setObjectName(u"F_SELECCION"_qs);
    setFixedSize(px(11205), px(7155));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(fondo);

    fra = control<QFrame>(this, "fra");
    colocar(fra, 0, 0, 11205, 7155);
    fra->setAutoFillBackground(true);
    QPalette claro = fra->palette();
    claro.setColor(QPalette::Window, QColor(224, 224, 224));
    fra->setPalette(claro);

    // This first pair always exists: InicializarPantalla places further filter boxes from it, and
    // hides it when there are no filters.
    lblCombo.push_back(control<QLabel>(fra, "lblCombo", 0));
    colocar(lblCombo[0], 210, 240, 1605, 225);
    cboSeleccion.push_back(control<QComboBox>(fra, "cboSeleccion", 0));
    colocar(cboSeleccion[0], 180, 480, 1515, 315);

    cmdSelAll = control<QPushButton>(fra, "cmdSelAll");
    colocar(cmdSelAll, 8880, 270, 1035, 555);
    cmdSelAll->setProperty("tag", u"M_SEL_TODAS"_qs);
    cmdImprimirLista = control<QPushButton>(fra, "cmdImprimirLista");
    colocar(cmdImprimirLista, 9930, 270, 1005, 555);
    cmdImprimirLista->setProperty("tag", u"M_LISTA"_qs);
    for (QPushButton* b : {cmdSelAll, cmdImprimirLista}) b->setFont(pequena());

    lstPresentacion = control<QTreeWidget>(fra, "lstPresentacion");
    colocar(lstPresentacion, 150, 900, 10815, 5235);

    struct Sitio {
        int izq, arriba, ancho, alto;
    };
    // The four tables below run parallel: entry i belongs to cmd[i] or lbl[i], and i is also the
    // number cmd_Click receives. A new button needs an entry in each of them and a case there.
    const std::array<Sitio, 5> sitiosCmd{{{150, 6480, 1695, 465},
                                          {4890, 6480, 495, 465},
                                          {7260, 6480, 495, 465},
                                          {3435, 6480, 495, 465},
                                          {9810, 6480, 1125, 465}}};
    const std::array<Sitio, 5> sitiosLbl{{{1920, 6435, 1440, 660},
                                          {5475, 6555, 1680, 525},
                                          {7800, 6555, 1905, 525},
                                          {3975, 6555, 795, 495},
                                          {150, 6150, 10800, 270}}};
    const std::array<const char*, 5> tagsCmd{"M_ORDENAR", "", "", "", "M_SALIR"};
    const std::array<const char*, 5> tagsLbl{"", "M_IMPRIMIR", "M_INTERNET", "M_FORMA_PAGO", "M_TECLAS"};
    for (int i = 0; i < 5; ++i) {
        cmd[i] = control<QPushButton>(fra, "cmd", i);
        colocar(cmd[i], sitiosCmd[i].izq, sitiosCmd[i].arriba, sitiosCmd[i].ancho, sitiosCmd[i].alto);
        // An empty tag leaves the property unset; cmd[1] to cmd[3] show an icon instead of a
        // caption, and the text of lbl[0] comes from CargarLista.
        if (*tagsCmd[i]) cmd[i]->setProperty("tag", QString::fromLatin1(tagsCmd[i]));
        lbl[i] = control<QLabel>(fra, "lbl", i);
        colocar(lbl[i], sitiosLbl[i].izq, sitiosLbl[i].arriba, sitiosLbl[i].ancho, sitiosLbl[i].alto);
        if (*tagsLbl[i]) lbl[i]->setProperty("tag", QString::fromLatin1(tagsLbl[i]));
        lbl[i]->setWordWrap(true);
        lbl[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    lbl[0]->setFont(pequena());
    QPalette azul = lbl[0]->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lbl[0]->setPalette(azul);
    for (int i : {1, 2, 3}) lbl[i]->setFont(pequena(true));
    lbl[4]->setFont(pequena(false, true));
    cmd[1]->setIcon(QIcon::fromTheme(u"document-print"_qs, style()->standardIcon(QStyle::SP_DialogSaveButton)));
    cmd[2]->setIcon(QIcon::fromTheme(u"network-server"_qs, style()->standardIcon(QStyle::SP_DriveNetIcon)));
    cmd[3]->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The payment form pair starts hidden and appears only if InicializarPantalla finds
    // booHabilitarFormaPago set.
    cmd[3]->setVisible(false);
    lbl[3]->setVisible(false);
    connect(cmdSelAll, &QPushButton::clicked, this, &F_SELECCION::cmdSelAll_Click);
    connect(cmdImprimirLista, &QPushButton::clicked, this, [this] { ImprimirLista(); });

    // Load.
    vb::Trap trap(QStringLiteral("Form Load"), platform::appTitle());
    // While this is set cboSeleccion_Click does nothing, so filling the filter boxes cannot start
    // a reload of its own.
    booCargando_ = true;
    trap.step([&] { InicializarPantalla(); });
    trap.step([&] { CargarLista(); });
    booCargando_ = false;
    // Centred on the screen, at the size the list has made it.
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

F_SELECCION::~F_SELECCION() = default;

void F_SELECCION::AjustarAnchoLista() {
    // Every column in view: the window widens by what the columns lack, as
    // far as the screen allows, the commands on the right keeping their
    // place at its right edge; what is still missing comes off the widest
    // column, down to its heading.
    QTreeWidget* l = lstPresentacion;
    int total = 0, ancha = -1;
    for (int c = 0; c < l->columnCount(); ++c) {
        // Hidden and zero-width columns neither count towards the total nor qualify as the widest;
        // with no column in view, ancha stays -1.
        if (l->isColumnHidden(c) || l->columnWidth(c) <= 0) continue;
        total += l->columnWidth(c);
        if (ancha < 0 || l->columnWidth(c) > l->columnWidth(ancha)) ancha = c;
    }
    // Room for the vertical scroll bar is set aside whether or not it is showing, so that its
    // appearance does not cover the last column.
    const int marco = 2 * l->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The list starts 721 pixels wide (10815 / 15). With columns of 760 and a margin of 19 it
    // lacks 58; if the screen lets the window grow by only 40, the widest column gives up the
    // other 18.
    int falta = total + marco - l->width();
    if (falta <= 0) return;
    int crece = falta;
    // Leaves 40 pixels of the screen's width free. The result can be negative when the window is
    // already too wide, and then the whole shortage goes to the column.
    if (const QScreen* pantalla = screen()) crece = std::min(crece, pantalla->availableGeometry().width() - 40 - width());
    if (crece > 0) {
        setFixedSize(width() + crece, height());
        fra->resize(fra->width() + crece, fra->height());
        l->resize(l->width() + crece, l->height());
        lbl[4]->resize(lbl[4]->width() + crece, lbl[4]->height());
        // These three sit at the right edge and move with it; the other buttons and the filter
        // boxes stay where they are.
        for (QWidget* w : {static_cast<QWidget*>(cmdSelAll), static_cast<QWidget*>(cmdImprimirLista),
                           static_cast<QWidget*>(cmd[4])})
            w->move(w->x() + crece, w->y());
        falta -= crece;
    }
    if (falta <= 0 || ancha < 0) return;
    // The heading's width plus 16 pixels is the floor, so on a narrow screen some of the shortage
    // can remain.
    const int minimo = l->header()->fontMetrics().horizontalAdvance(l->headerItem()->text(ancha)) + 16;
    l->setColumnWidth(ancha, std::max(minimo, l->columnWidth(ancha) - falta));
}

QString F_SELECCION::strMensaje(const QString& p_strCodigo) const {
    return objGesPresentacion->objGestorMensajes().strMensaje(p_strCodigo);
}

// The order matters: captions before the buttons are measured, columns before the saved layout,
// the layout before the window is fitted to the widths, and the filter boxes last.
void F_SELECCION::InicializarPantalla() {
    vb::Trap trap(QStringLiteral("Inicializar Pantalla"), platform::appTitle());
    clsGesPresentacion& g = *objGesPresentacion;
    setWindowTitle(g.strCaption);
    trap.step([&] { g.objGestorMensajes().CargarMensajes(this, QString()); });
    // Needs the final caption as well as the button's width, hence after CargarMensajes.
    partirTexto(cmdSelAll);
    partirTexto(cmdImprimirLista);
    cmd[3]->setEnabled(g.booHabilitarFormaPago);
    cmd[3]->setVisible(g.booHabilitarFormaPago);
    lbl[3]->setEnabled(g.booHabilitarFormaPago);
    lbl[3]->setVisible(g.booHabilitarFormaPago);
    cmd[2]->setEnabled(g.booHabilitarInternet);
    cmd[2]->setVisible(g.booHabilitarInternet);
    lbl[2]->setEnabled(g.booHabilitarInternet);
    lbl[2]->setVisible(g.booHabilitarInternet);
    cmdImprimirLista->setToolTip(strMensaje(u"M_IMPRIMIR_LISTA"_qs));
    cmdSelAll->setToolTip(strMensaje(u"M_SELECCIONAR_TODAS"_qs));
    trap.step([&] {
        objListView_.setStrFicheroConfiguracion(g.strFicConfiguracion);
        objListView_.Conectar(lstPresentacion, true, false, true);
        for (const auto& e : g.colCampos->entries()) {
            const auto c = e.value.asObjectOf<clsCampoConsulta>();
            // First width from the column's width in characters; the saved
            // layout, when there is one, replaces it.
            const qint32 caracteres = std::max<qint32>(c->lngLongitud, qint32(c->strTitulo.size())) + 2;
            // The pixel width is turned back into twips by the 15. A title of 10 characters over a
            // length of 8 gives 12 characters; at 7 pixels a digit that is 84 pixels, or 1260
            // twips.
            const qint32 ancho = lstPresentacion->fontMetrics().horizontalAdvance(QString(caracteres, u'0')) * 15;
            objListView_.booAgregarColumna(c->strTitulo, ancho, c->lngColAlignment(), c->booVisible);
        }
        // A local copy is passed, so the manager's own file name stays as it is whatever the call
        // does with its argument.
        QString fichero = g.strFicConfiguracion;
        objListView_.CargarConfiguracion(fichero);
        // The rows keep the query's order whatever the saved layout says:
        // the selected positions index colDeclaraciones.
        objListView_.booPermitirOrdenar(false);
    });
    trap.step([&] { AjustarAnchoLista(); });
    trap.step([&] {
        int i = 0;
        for (const auto& e : g.colCombos->entries()) {
            const auto combo = e.value.asObjectOf<clsComboConsulta>();
            if (i > 0) {
                QComboBox* anterior = cboSeleccion[i - 1];
                auto* cbo = control<QComboBox>(fra, "cboSeleccion", i);
                // Each further box goes 6 pixels to the right of the one before, whose final width
                // was set on the previous pass. The first starts at 12 and is 101 wide, so the
                // second starts at 119 unless lngAnchura widens the first.
                cbo->setGeometry(anterior->x() + anterior->width() + px(100), anterior->y(), anterior->width(),
                                 anterior->height());
                setTabOrder(anterior, cbo);
                cbo->show();
                cboSeleccion.push_back(cbo);
                auto* etiqueta = control<QLabel>(fra, "lblCombo", i);
                etiqueta->setGeometry(cbo->x(), lblCombo[0]->y(), lblCombo[0]->width(), lblCombo[0]->height());
                etiqueta->show();
                lblCombo.push_back(etiqueta);
            }
            // A width of zero or less keeps the size taken over from the previous box, or the
            // built-in one for the first.
            if (combo->lngAnchura > 0) {
                cboSeleccion[i]->resize(px(combo->lngAnchura), cboSeleccion[i]->height());
                lblCombo[i]->resize(px(combo->lngAnchura), lblCombo[i]->height());
            }
            lblCombo[i]->setText(combo->strDescripcion);
            combo->CargarComboBox(*cboSeleccion[i]);
            // activated fires on the user's choice and not when code changes the index, so loading
            // a box does not trigger it. It also fires when the same entry is picked again, which
            // reloads the list.
            connect(cboSeleccion[i], qOverload<int>(&QComboBox::activated), this, [this, i] { cboSeleccion_Click(i); });
            ++i;
        }
        if (i == 0) {
            cboSeleccion[0]->hide();
            lblCombo[0]->hide();
        }
    });
}

// Has the manager load the returns again and rebuilds every row, in collection order, so that row
// n stands for item n of colDeclaraciones. The selection is lost; a caller that wants it back has
// to restore it, as ModificarFormaPago does.
void F_SELECCION::CargarLista() {
    vb::Trap trap(QStringLiteral("Cargar Lista"), platform::appTitle());
    clsGesPresentacion& g = *objGesPresentacion;
    booCargando_ = true;
    // Override cursors stack up, so this call must stay paired with the restore below; a return
    // added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    trap.step([&] {
        objListView_.Clear();
        g.booCargarDeclaraciones();
        for (const auto& e : g.colDeclaraciones->entries()) objListView_.booAgregarFila(e.value.asCollection());
        lstPresentacion->clearSelection();
        lbl[0]->setText(g.strListaOrdenacion());
        const bool hay = !g.colDeclaraciones->isEmpty();
        // With no returns there is nothing to print or file, so the run buttons and their labels
        // go grey together. Whether they are visible was settled in InicializarPantalla.
        cmd[1]->setEnabled(hay);
        lbl[1]->setEnabled(cmd[1]->isEnabled());
        cmd[2]->setEnabled(cmd[1]->isEnabled());
        lbl[2]->setEnabled(cmd[2]->isEnabled());
        if (g.booHabilitarFormaPago) {
            cmd[3]->setEnabled(cmd[1]->isEnabled());
            lbl[3]->setEnabled(cmd[3]->isEnabled());
        }
    });
    QApplication::restoreOverrideCursor();
    booCargando_ = false;
}

// Reads the filter values afresh after a run that may have changed them. It leaves the rows alone,
// so Ejecutar follows it with CargarLista.
void F_SELECCION::RecargarCombos() {
    vb::Trap trap(QString(), platform::appTitle());
    booCargando_ = true;
    trap.step([&] {
        int i = 0;
        for (const auto& e : objGesPresentacion->colCombos->entries()) {
            const auto combo = e.value.asObjectOf<clsComboConsulta>();
            combo->CargarValores();
            // Guards against a collection that holds more combos than the boxes created at load.
            if (i < int(cboSeleccion.size())) combo->CargarComboBox(*cboSeleccion[i]);
            ++i;
        }
    });
    booCargando_ = false;
}

void F_SELECCION::cboSeleccion_Click(int p_intIndice) {
    if (booCargando_) return;
    vb::Trap trap;
    trap.silent([&] {
        // Boxes count from 0 and the collection from 1, so box 0 sets the value of item 1. The
        // reload below then applies the new filter.
        const auto combo = objGesPresentacion->colCombos->Item(p_intIndice + 1).asObjectOf<clsComboConsulta>();
        combo->setLngValorSeleccionado(cboSeleccion[p_intIndice]->currentIndex());
    });
    CargarLista();
}

void F_SELECCION::cmdSelAll_Click() { objListView_.SeleccionarTodos(); }

void F_SELECCION::cmd_Click(int p_intIndice) {
    vb::Trap trap(QStringLiteral("cmd Click"), platform::appTitle());
    // The selection is gathered anew on every click, as row positions counted from 1. Ejecutar and
    // ModificarFormaPago read it from this member, so they depend on being called from here.
    colSeleccionados_.Clear();
    trap.step([&] { objListView_.booElementosSeleccionados(colSeleccionados_); });
    switch (p_intIndice) {
    case 0: {
        F_ORDEN orden(*objGesPresentacion, this);
        objGesPresentacion->mostrarModal(orden);
        // The dialog changes the manager's sort columns directly, so a reload is all it takes to
        // apply them; without a change the rows and their selection stay.
        if (orden.booDatosModificados) CargarLista();
        break;
    }
    case 1:
    case 2: Ejecutar(p_intIndice); break;
    case 3: ModificarFormaPago(); break;
    case 4: close(); break;
    default: break;
    }
}

// Runs the selected returns through validation and then filing by the caller's object. A failure
// at one stage sets fallo, which skips the later ones but still reaches the end, where the
// controls and the flag are restored.
void F_SELECCION::Ejecutar(int p_intIndice) {
    clsGesPresentacion& g = *objGesPresentacion;
    if (g.colDeclaraciones->isEmpty()) return;
    vb::Trap trap(QStringLiteral("cmd Click"), platform::appTitle());
    // Button 1 asks for "P" and button 2 for "I"; the same letter goes to both calls of the
    // presentation object.
    const QString tipo = p_intIndice == 1 ? u"P"_qs : u"I"_qs;
    vb::Collection seleccion;
    trap.step([&] {
        // Turns positions into returns: with rows 2 and 5 selected, items 2 and 5 of
        // colDeclaraciones are passed on.
        for (const auto& e : colSeleccionados_.entries()) seleccion.Add(g.colDeclaraciones->Item(int(e.value.toLong())));
    });
    bool fallo = trap.failed();
    // Held for the whole run: the run may close the filing manager.
    const std::shared_ptr<IObjetoPresentacion> presentacion = g.objPresentacion;
    if (!presentacion) {
        ui::msgBox(kSinPresentacion, ui::Icon::Information, ui::Buttons::Ok, windowTitle(), platform::appTitle());
        fallo = true;
    }
    // From here closeEvent refuses to close the window unless Descargar forces it. Each path below
    // has to reach the reset at the end, or the window could no longer be closed by the user.
    booProcesando_ = true;
    ZNG_BAS::EstadosControles estados;
    ZNG_BAS::GuardarYDeshabilitarControles(*this, estados, true);
    if (!fallo) {
        vb::Collection errores;
        bool valida = false;
        if (!trap.step([&] { valida = presentacion->booValidarSeleccion(seleccion, tipo, errores); })) fallo = true;
        else if (!valida) {
            // Only the first error is shown, even when the validation reports several.
            ui::msgBox(errores.isEmpty() ? QString() : errores.Text(1), ui::Icon::Information, ui::Buttons::Ok,
                       windowTitle(), platform::appTitle());
            fallo = true;
        }
    }
    if (!fallo) {
        bool refresco = false;
        bool hecha = false;
        // Counts as failed both when the call breaks off and when it returns false.
        if (!trap.step([&] { hecha = presentacion->booRealizarPresentacion(seleccion, tipo, refresco, &g); }) || !hecha)
            fallo = true;
        // The reload depends on refresco alone, so a failed run that asks for it gets it too.
        // booActivo is tested because the run may have unloaded the window through Descargar.
        if (refresco && booActivo) {
            RecargarCombos();
            CargarLista();
        }
    }
    // The offer of the online service follows only a successful internet run in a window that is
    // still open.
    if (!fallo && tipo == u"I" && booActivo) g.booMostrarConexionPordalia();
    ZNG_BAS::RestaurarEstadoControles(*this, estados);
    booProcesando_ = false;
}

// Works on exactly one return: no selection ends it silently, and more than one brings up a
// message.
void F_SELECCION::ModificarFormaPago() {
    clsGesPresentacion& g = *objGesPresentacion;
    if (g.colDeclaraciones->isEmpty() || colSeleccionados_.isEmpty()) return;
    if (colSeleccionados_.Count() > 1) {
        ui::msgBox(strMensaje(u"M_FP_SELUNA"_qs), ui::Icon::Information, ui::Buttons::Ok,
                   g.strIdioma == u"C" ? u"Cambiar Forma de Pago"_qs : u"Aldatu Ordainera"_qs, platform::appTitle());
        return;
    }
    // Kept in a local because the reload below clears the list's selection, and the row is then
    // selected again by this number.
    const qint32 posicion = qint32(colSeleccionados_.Item(1).toLong());
    const vb::CollectionRef fila = g.colDeclaraciones->Sub(posicion);
    // The local shared pointer keeps the object alive through the call even if the manager lets go
    // of its own.
    const std::shared_ptr<IObjetoPresentacion> presentacion = g.objPresentacion;
    if (!presentacion) {
        ui::msgBox(kSinPresentacion, ui::Icon::Information, ui::Buttons::Ok, windowTitle(), platform::appTitle());
        return;
    }
    vb::Trap trap(QStringLiteral("cmd Click"), platform::appTitle());
    bool cambiada = false;
    // A failed call reloads too, as the legacy screen did.
    if (!trap.step([&] { cambiada = presentacion->booModificarFormaPago(&g, *fila); })) cambiada = true;
    if (cambiada) {
        CargarLista();
        objListView_.SeleccionarFila(posicion);
    }
}

void F_SELECCION::ImprimirLista() {
    vb::Trap trap(QStringLiteral("Imprimir Lista"), platform::appTitle());
    trap.step([&] { ImprimirListadoSeleccion(*objGesPresentacion); });
}

void F_SELECCION::Descargar() {
    // Has to be set before close(), since closeEvent reads it to let the window go during a run.
    // It is not reset, as the window is finished after this.
    booForzar_ = true;
    close();
}

// Refuses during a run unless forced, merely accepts once the window is unloaded, and otherwise
// saves the list's layout and reports the unloading.
void F_SELECCION::closeEvent(QCloseEvent* evento) {
    if (booProcesando_ && !booForzar_) {
        evento->ignore();
        return;
    }
    // A second close must neither save the layout again nor call alDescargar twice.
    if (!booActivo) {
        evento->accept();
        return;
    }
    vb::Trap trap;
    trap.silent([&] {
        QString fichero = objGesPresentacion->strFicConfiguracion;
        objListView_.GuardarConfiguracion(fichero);
    });
    // Goes false before alDescargar runs, so a handler that closes the window again ends in the
    // early return above.
    booActivo = false;
    evento->accept();
    // This can run while Ejecutar is still on the stack, after a forced close. Ejecutar uses the
    // window's members afterwards, so the handler must not delete the window on the spot.
    if (alDescargar) alDescargar();
}

}  // namespace filing
