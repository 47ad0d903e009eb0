// The list control: its parts and their geometry, properties and stored
// settings, the column definition and the loading and paging of its rows.
#include "controls/ctrlLista.h"

#include "B_Controles.h"
#include "ZNG_STR.h"
#include "clsListView.h"
#include "controls/basLista.h"
#include "controls/frmListaBuscar.h"
#include "jet/Dialect.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace controls {

namespace {

QString trim(const QString& t) { return ZNG_STR::Trim(t); }
bool blanco(const QString& t) { return trim(t).isEmpty(); }

QIcon marca(const QColor& color) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setBrush(color);
    g.setPen(Qt::black);
    g.drawEllipse(2, 2, 11, 11);
    return QIcon(p);
}

// The two system colour codes are looked up in the palette. Read as plain bytes, 0x8000000F would
// give a near black (15, 0, 0) instead of the button colour.
QColor colorLegado(qint32 c) {
    if (c == qint32(0x80000008)) return QApplication::palette().color(QPalette::WindowText);
    if (c == qint32(0x8000000F)) return QApplication::palette().color(QPalette::Button);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// One step of a routine of the list control (see basLista::booPaso).
template <class F>
bool booPaso(const char* p_strRutina, F&& f) {
    return basLista::booPaso(QStringLiteral("ctrlLista.") + QLatin1String(p_strRutina), std::forward<F>(f));
}

class CursorEspera {
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

int ctrlLista::tw(qint32 twips) const { return screens::twipsAPixeles(twips); }
qint32 ctrlLista::atw(int px) const { return screens::pixelesATwips(px); }

// The Caja boxes, in twips, are the reference for the layout, and pixels are derived from them at
// each placing. Moves are therefore computed on the boxes, so pixel rounding does not build up.
// Whoever changes a box has to call this for the widget to follow.
void ctrlLista::colocar(QWidget* w, const Caja& c) { w->setGeometry(tw(c.left), tw(c.top), tw(c.width), tw(c.height)); }

ctrlLista::ctrlLista(QWidget* parent) : QWidget(parent) {
    vb::Trap t;
    auto boton = [&](QWidget* padre, const char16_t* nombre, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(padre);
        b->setObjectName(QString::fromUtf16(nombre));
        b->setIcon(style()->standardIcon(icono));
        return b;
    };
    franumreg_ = new QFrame(this);
    franumreg_->setObjectName(QStringLiteral("franumreg"));
    franumreg_->setAutoFillBackground(true);
    colocar(franumreg_, {45, 15, 4005, 285});
    QFont negrita = font();
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    for (int i = 0; i < 2; ++i) {
        lblNReg_[i] = new QLabel(franumreg_);
        lblNReg_[i]->setObjectName(QStringLiteral("lblNReg"));
        lblNReg_[i]->setProperty("index", i);
        lblNReg_[i]->setFont(negrita);
    }
    // The caption's geometry is only a start: Idioma later shrinks the label to its text with
    // adjustSize.
    lblNReg_[0]->setGeometry(tw(45), tw(45), tw(1425), tw(210));
    colocar(lblNReg_[1], cajaNReg1_);
    cmdBuscar_ = boton(this, u"cmdBuscar", QStyle::SP_FileDialogContentsView);
    cmdOrden_ = boton(this, u"cmdOrden", QStyle::SP_ArrowDown);
    cmdImprimirLista_ = boton(this, u"cmdImprimirLista", QStyle::SP_DialogSaveButton);
    colocar(cmdBuscar_, cajaBuscar_);
    colocar(cmdOrden_, cajaOrden_);
    colocar(cmdImprimirLista_, cajaImprimir_);
    lsvLista_ = new QTreeWidget(this);
    lsvLista_->setObjectName(QStringLiteral("lsvLista"));
    colocar(lsvLista_, cajaLista_);
    lsvLista_->viewport()->installEventFilter(this);
    fraBotonera_ = new QFrame(this);
    fraBotonera_->setObjectName(QStringLiteral("fraBotonera"));
    fraBotonera_->setAutoFillBackground(true);
    colocar(fraBotonera_, cajaBotonera_);
    cmdPrimero_ = boton(fraBotonera_, u"cmdPrimero", QStyle::SP_MediaSkipBackward);
    cmdAnterior_ = boton(fraBotonera_, u"cmdAnterior", QStyle::SP_MediaSeekBackward);
    txtPag_ = new QLineEdit(fraBotonera_);
    txtPag_->setObjectName(QStringLiteral("txtPag"));
    txtPag_->setAlignment(Qt::AlignCenter);
    cmdSiguiente_ = boton(fraBotonera_, u"cmdSiguiente", QStyle::SP_MediaSeekForward);
    cmdUltimo_ = boton(fraBotonera_, u"cmdUltimo", QStyle::SP_MediaSkipForward);
    cmdPrimero_->setGeometry(tw(75), tw(45), tw(540), tw(285));
    cmdAnterior_->setGeometry(tw(742), tw(45), tw(540), tw(285));
    txtPag_->setGeometry(tw(1424), tw(45), tw(1260), tw(285));
    cmdSiguiente_->setGeometry(tw(2826), tw(45), tw(540), tw(285));
    cmdUltimo_->setGeometry(tw(3510), tw(45), tw(540), tw(285));

    connect(cmdPrimero_, &QToolButton::clicked, this, [this] { cmdPrimero_Click(); });
    connect(cmdAnterior_, &QToolButton::clicked, this, [this] { cmdAnterior_Click(); });
    connect(cmdSiguiente_, &QToolButton::clicked, this, [this] { cmdSiguiente_Click(); });
    connect(cmdUltimo_, &QToolButton::clicked, this, [this] { cmdUltimo_Click(); });
    connect(cmdBuscar_, &QToolButton::clicked, this, [this] { cmdBuscar_Click(); });
    connect(cmdOrden_, &QToolButton::clicked, this, [this] { cmdOrden_Click(); });
    connect(cmdImprimirLista_, &QToolButton::clicked, this, [this] { cmdImprimirLista_Click(); });
    connect(lsvLista_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
        // The row is selected before the host's Click runs, so that the handler already finds it
        // as the current row. The host's call has its own step, and its failure shows the error
        // box.
        lsvLista_ItemClick(it);
        booPaso("lsvLista_Click", [&] { ev().Click(); });
    });
    connect(lsvLista_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem*, int) { booPaso("lsvLista_DblClick", [&] { ev().DblClick(); }); });
    lsvLista_->installEventFilter(this);
    // Qt sends mouse events and the resizing of the visible area to the viewport, but keys to the
    // tree itself. eventFilter needs both kinds, hence a filter on each of the two.
    lsvLista_->viewport()->installEventFilter(this);
    txtPag_->installEventFilter(this);

    // Creation.
    colClaves_ = vb::Collection::create();
    colElementoAnterior_ = vb::Collection::create();
    colElementoSeleccionado_ = vb::Collection::create();
    colElementoSiguiente_ = vb::Collection::create();
    colControlesDependientes_ = vb::Collection::create();
    colPosicionesBotones_ = vb::Collection::create();
    objListView_ = std::make_unique<printengine::clsListView>();
    // The names given here are the ones RellenarLista uses for its row marks: yellow is MARCA_NIF,
    // red is MARCA_ERR. The two lists run in parallel, so colours and names must keep the same
    // order.
    objListView_->setListaImagenes({marca(Qt::yellow), marca(Qt::red)},
                                   {QStringLiteral("MARCA_NIF"), QStringLiteral("MARCA_ERR")});
    // The button positions are saved before InitProperties runs, because its setters already shift
    // these slots and place the buttons by them. Saving later would store positions that had been
    // moved.
    ActualizarPosicionesBotones(true, 0);
    resize(tw(5610), tw(2970));
    Idioma(QStringLiteral("CAS"));
    InitProperties();
}

ctrlLista::~ctrlLista() {
    // Terminar is skipped when the control was already closed down, so that it does not run twice.
    if (!booTerminado_) Terminar();
}

// ------------------------------------------------------------------ properties

void ctrlLista::VisibleNReg(bool p_booVisibleNReg) {
    VisibleNReg_ = p_booVisibleNReg;
    franumreg_->setVisible(p_booVisibleNReg);
    lblNReg_[0]->setVisible(p_booVisibleNReg);
    lblNReg_[1]->setVisible(p_booVisibleNReg);
    EncuadrarControlLista();
}

void ctrlLista::MousePointer(qint16 v) {
    MousePointer_ = v;
    // Only the value 11 has a shape of its own here, the wait cursor; any other value returns to
    // the inherited cursor, though the number is kept for WriteProperties.
    if (v == 11)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void ctrlLista::ForeColor(qint32 v) {
    ForeColor_ = v;
    QPalette p = lsvLista_->palette();
    p.setColor(QPalette::Text, colorLegado(v));
    lsvLista_->setPalette(p);
}

void ctrlLista::BackColor(qint32 v) {
    BackColor_ = v;
    for (QFrame* f : {franumreg_, fraBotonera_}) {
        QPalette p = f->palette();
        p.setColor(QPalette::Window, colorLegado(v));
        f->setPalette(p);
    }
}

void ctrlLista::WidthLista(qint32 p_lngAncho) {
    WidthLista_ = p_lngAncho;
    // The three buttons keep their distance from the list's right edge: going from 7000 to 9000
    // moves each by 2000. The difference must be taken before the stored width changes, and the
    // saved slots move by the same amount so that a later repacking finds the right places.
    const qint32 d = p_lngAncho - cajaLista_.width;
    for (Caja* c : {&cajaOrden_, &cajaImprimir_, &cajaBuscar_}) c->left += d;
    colocar(cmdOrden_, cajaOrden_);
    colocar(cmdImprimirLista_, cajaImprimir_);
    colocar(cmdBuscar_, cajaBuscar_);
    ActualizarPosicionesBotones(false, d);
    cajaLista_.width = p_lngAncho;
    colocar(lsvLista_, cajaLista_);
}

void ctrlLista::HeightLista(qint32 p_lngAlto) {
    HeightLista_ = p_lngAlto;
    cajaLista_.height = p_lngAlto;
    colocar(lsvLista_, cajaLista_);
    // The page bar hangs 30 twips below the list, so each change of the list's height takes the
    // bar along.
    cajaBotonera_.top = cajaLista_.top + p_lngAlto + 30;
    colocar(fraBotonera_, cajaBotonera_);
}

// Accepts the long or short code in either case. An unknown code is kept in Idioma_ but leaves the
// language in use as it was. Column headings are read by this language in colLeerDefinicion, so it
// has to be set before ConfigurarLista.
void ctrlLista::Idioma(const QString& p_strIdioma) {
    Idioma_ = p_strIdioma;
    const QString i = p_strIdioma.toUpper();
    if (i == u"EUS" || i == u"E") {
        intIdioma_ = 100;
        strCodIdioma_ = QStringLiteral("EUS");
    } else if (i == u"CAS" || i == u"C") {
        intIdioma_ = 0;
        strCodIdioma_ = QStringLiteral("CAS");
    }
    lblNReg_[0]->setText(strTexto(1));
    lblNReg_[0]->adjustSize();
}

// Adds up to the table's entry number: text 1 is 101 in Spanish and, with the offset of 100, 201
// in Basque.
QString ctrlLista::strTexto(int k) const { return basLista::strTexto(100 + k + intIdioma_); }

// Closes the gap a hidden button leaves by handing its slot to another. With printing hidden,
// sorting takes the slot IMPRIMIR and searching takes ORDENAR; with sorting hidden, searching
// takes ORDENAR; with both hidden, searching takes IMPRIMIR. The saved slots themselves do not
// change, so showing a button again restores the full row.
void ctrlLista::EmpaquetarBotones() {
    auto slot = [&](const char16_t* clave) { return qint32(jet::jetVal(colPosicionesBotones_->Text(QString::fromUtf16(clave)))); };
    vb::Trap t;
    t.silent([&] {
        const bool orden = VisibleOrdenar_, imprimir = VisibleImprimir_;
        if (imprimir) cajaImprimir_.left = slot(u"IMPRIMIR");
        if (orden && imprimir) {
            cajaBuscar_.left = slot(u"BUSCAR");
            cajaOrden_.left = slot(u"ORDENAR");
        } else if (orden) {
            cajaBuscar_.left = slot(u"ORDENAR");
            cajaOrden_.left = slot(u"IMPRIMIR");
        } else if (imprimir) {
            cajaBuscar_.left = slot(u"ORDENAR");
        } else {
            cajaBuscar_.left = slot(u"IMPRIMIR");
        }
        colocar(cmdBuscar_, cajaBuscar_);
        colocar(cmdOrden_, cajaOrden_);
        colocar(cmdImprimirLista_, cajaImprimir_);
    });
}

void ctrlLista::VisibleBuscar(bool v) {
    VisibleBuscar_ = v;
    cmdBuscar_->setVisible(v);
    EncuadrarControlLista();
}

void ctrlLista::VisibleOrdenar(bool v) {
    VisibleOrdenar_ = v;
    cmdOrden_->setVisible(v);
    EmpaquetarBotones();
    EncuadrarControlLista();
}

void ctrlLista::VisibleImprimir(bool v) {
    VisibleImprimir_ = v;
    cmdImprimirLista_->setVisible(v);
    EmpaquetarBotones();
    EncuadrarControlLista();
}

// Keeps the left edge of each button's slot, as text under a fixed key. With p_booGuardar it
// stores the current positions, which the constructor does once; otherwise it shifts all three by
// the displacement, which WidthLista does at each change of width.
void ctrlLista::ActualizarPosicionesBotones(bool p_booGuardar, qint32 p_lngDesplazamiento) {
    vb::Trap t;
    t.silent([&] {
        if (p_booGuardar) {
            colPosicionesBotones_->Add(vb::Variant(QString::number(cajaBuscar_.left)), QStringLiteral("BUSCAR"));
            colPosicionesBotones_->Add(vb::Variant(QString::number(cajaOrden_.left)), QStringLiteral("ORDENAR"));
            colPosicionesBotones_->Add(vb::Variant(QString::number(cajaImprimir_.left)), QStringLiteral("IMPRIMIR"));
            return;
        }
        // All three new values are worked out before the collection is emptied, since they are
        // read from that same collection.
        QStringList nuevos;
        for (const char16_t* k : {u"BUSCAR", u"ORDENAR", u"IMPRIMIR"}) {
            const double v = jet::jetVal(colPosicionesBotones_->Text(QString::fromUtf16(k))) + p_lngDesplazamiento;
            nuevos << QString::number(vb::Variant(v).toLong());
        }
        colPosicionesBotones_->Clear();
        colPosicionesBotones_->Add(vb::Variant(nuevos[0]), QStringLiteral("BUSCAR"));
        colPosicionesBotones_->Add(vb::Variant(nuevos[1]), QStringLiteral("ORDENAR"));
        colPosicionesBotones_->Add(vb::Variant(nuevos[2]), QStringLiteral("IMPRIMIR"));
    });
}

// Removes the strip above the list when no button and no record count is shown, and brings it back
// when one of them is. The flag booCabeceraOculta_ remembers which state holds, so repeated calls
// move the list and the page bar only on a real change.
void ctrlLista::EncuadrarControlLista() {
    // While this is false, a resize event arriving in between leaves the width alone;
    // booRedimensionar_ does the same for the height. Otherwise the control's own resize would
    // rearrange the boxes just moved here.
    booEncuadrado_ = false;
    const qint32 boton = cajaBuscar_.height;
    const bool algo = VisibleBuscar_ || VisibleOrdenar_ || VisibleImprimir_ || VisibleNReg_;
    if (!algo) {
        if (!booCabeceraOculta_) {
            booCabeceraOculta_ = true;
            cajaLista_.top -= boton;
            cajaBotonera_.top -= boton;
            colocar(lsvLista_, cajaLista_);
            colocar(fraBotonera_, cajaBotonera_);
            // Zero makes the next resize event that is allowed to act treat the height as changed,
            // even if it equals the one handled last.
            lngAltoAnterior_ = 0;
            booRedimensionar_ = false;
            if (atw(height()) - boton > 0) resize(width(), tw(atw(height()) - boton));
            booRedimensionar_ = true;
        }
    } else {
        if (booCabeceraOculta_) {
            cajaLista_.top += boton;
            cajaBotonera_.top += boton;
            colocar(lsvLista_, cajaLista_);
            colocar(fraBotonera_, cajaBotonera_);
            lngAltoAnterior_ = 0;
            booRedimensionar_ = false;
            resize(width(), tw(atw(height()) + boton + 100));
            booRedimensionar_ = true;
        }
        booCabeceraOculta_ = false;
    }
    booEncuadrado_ = true;
}

void ctrlLista::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    booPaso("UserControl_Resize", [&] { RedimensionarControlLista(); });
}

// Fits the inner parts to the control's size. The width is handled whenever the control is framed;
// the height only when it differs from the last one handled, so a change of width alone does not
// recompute the list's height.
void ctrlLista::RedimensionarControlLista() {
    vb::Trap t;
    if (booEncuadrado_) {
        t.silent([&] {
            WidthLista(atw(width()));
            // Centres the page bar under the list: the middle is half of the list's width plus its
            // left edge, and half the bar's width is taken off.
            cajaBotonera_.left = (cajaLista_.width + cajaLista_.left) / 2 - cajaBotonera_.width / 2;
            colocar(fraBotonera_, cajaBotonera_);
        });
    }
    const qint32 alto = atw(height());
    if (alto != lngAltoAnterior_ && booRedimensionar_) {
        t.silent([&] {
            lngAltoAnterior_ = alto;
            qint32 b = (VisibleBuscar_ || VisibleOrdenar_ || VisibleImprimir_) ? cajaBuscar_.height : 0;
            // The page bar takes its room only while it shows: a hidden bar's
            // room is the list's, and the loads that show or hide the bar
            // give or take exactly that room.
            if (!booBotoneraOculta_) b += cajaBotonera_.height;
            // With a height of 6000, buttons of 300 and a visible bar of 400, the list gets 6000 -
            // 700 - 30 = 5270 twips.
            HeightLista(alto - b - 30);
        });
    }
}

// A fixed FilasPagina_ wins. Otherwise a row counts as 225 twips of the initial height, less 250
// when the columns are wider than the list: 1700 gives 7 rows, or 6 in the narrow case. The
// initial height is used so that resizing does not change the paging. A small height can give 0,
// so callers raise the result to at least 1.
qint32 ctrlLista::lngFilasPorPagina() const {
    if (FilasPagina_ != 0) return FilasPagina_;
    if (cajaLista_.width < lngAnchoTotal_) return (lngAltoListaInicial_ - 250) / 225;
    return lngAltoListaInicial_ / 225;
}

void ctrlLista::InitProperties() {
    // Each setter runs in a step of its own, so one that fails does not keep the remaining
    // defaults from being set.
    vb::Trap t;
    t.silent([&] { MousePointer(0); });
    Index_ = 0;
    t.silent([&] { ForeColor(qint32(0x80000008)); });
    setEnabled(true);
    t.silent([&] { WidthLista(7000); });
    t.silent([&] { HeightLista(1700); });
    t.silent([&] { BackColor(qint32(0x8000000F)); });
    strSQLSelect_.clear();
    t.silent([&] { VisibleBuscar(true); });
    t.silent([&] { VisibleOrdenar(true); });
    t.silent([&] { VisibleImprimir(true); });
    FilasPagina_ = 0;
    t.silent([&] { VisibleNReg(true); });
}

void ctrlLista::ReadProperties(const QVariantMap& p_Valores) {
    vb::Trap t;
    auto leer = [&](const char* nombre, const QVariant& defecto) { return p_Valores.value(QString::fromLatin1(nombre), defecto); };
    t.silent([&] { MousePointer(qint16(leer("MousePointer", 0).toInt())); });
    Index_ = qint16(leer("index", 0).toInt());
    // System colour codes are negative as 32-bit numbers. Reading through 64 bits and then
    // narrowing gives the same colour whether the stored value was signed or unsigned.
    t.silent([&] { ForeColor(qint32(leer("ForeColor", qint64(qint32(0x80000008))).toLongLong())); });
    setEnabled(leer("Enabled", true).toBool());
    t.silent([&] { WidthLista(leer("WidthLista", 7000).toInt()); });
    t.silent([&] { HeightLista(leer("HeightLista", 1700).toInt()); });
    FilasPagina_ = leer("FilasPagina", 0).toInt();
    // Taken right after the stored height is applied and before the visibility setters, which may
    // resize the control and so alter the list. lngFilasPorPagina bases its page size on this
    // value.
    lngAltoListaInicial_ = HeightLista_;
    t.silent([&] { BackColor(qint32(leer("BackColor", qint64(qint32(0x8000000F))).toLongLong())); });
    strSQLSelect_ = leer("strSQLSelect", QString()).toString();
    t.silent([&] { VisibleBuscar(leer("VisibleBuscar", true).toBool()); });
    t.silent([&] { VisibleOrdenar(leer("VisibleOrdenar", true).toBool()); });
    t.silent([&] { VisibleImprimir(leer("VisibleImprimir", true).toBool()); });
    t.silent([&] { VisibleNReg(leer("VisibleNReg", true).toBool()); });
    EncuadrarControlLista();
}

QVariantMap ctrlLista::WriteProperties() const {
    QVariantMap m;
    auto poner = [&](const char* nombre, const QVariant& valor, const QVariant& defecto) {
        // Only values that differ from their default are stored. ReadProperties fills the gaps
        // with its own defaults, so the two sets must stay equal: changing one alone would change
        // the settings of lists already stored.
        if (valor != defecto) m.insert(QString::fromLatin1(nombre), valor);
    };
    poner("MousePointer", MousePointer_, 0);
    poner("index", Index_, 0);
    poner("ForeColor", ForeColor_, qint32(0x80000008));
    poner("Enabled", isEnabled(), true);
    poner("WidthLista", WidthLista_, 7000);
    poner("HeightLista", HeightLista_, 1700);
    poner("FilasPagina", FilasPagina_, 0);
    poner("BackColor", BackColor_, qint32(0x8000000F));
    poner("strSQLSelect", strSQLSelect_, QString());
    poner("VisibleBuscar", VisibleBuscar_, true);
    poner("VisibleOrdenar", VisibleOrdenar_, true);
    poner("VisibleImprimir", VisibleImprimir_, true);
    poner("VisibleNReg", VisibleNReg_, true);
    return m;
}

// ------------------------------------------------------------------ definition

vb::CollectionRef ctrlLista::colLeerRegistros(Registros* p_rst, qint32 p_lngMaximo) {
    auto resultado = vb::Collection::create();
    if (!p_rst) return resultado;
    try {
        // On an empty result this raises error 3021, so the caller gets nullptr rather than an
        // empty collection. colLeerDefinicion depends on that to report a list name without any
        // definition rows.
        p_rst->MoveLast();
        p_rst->MoveFirst();
        qint32 contador = 0;
        // A maximum of -1 reads all rows; 0 reads none.
        while (!p_rst->EOF_() && (p_lngMaximo == -1 || contador < p_lngMaximo)) {
            ++contador;
            auto fila = vb::Collection::create();
            for (int i = 0; i < p_rst->FieldCount(); ++i) fila->Add(p_rst->Value(i), p_rst->FieldName(i));
            // Adds the row's number, counted from 1, beside its fields.
            fila->Add(vb::Variant(qint32(p_rst->AbsolutePosition() + 1)), QStringLiteral("K_CLAVE"));
            resultado->Add(vb::Variant(fila));
            p_rst->MoveNext();
        }
    } catch (const vb::Error&) {
        return nullptr;
    }
    return resultado;
}

vb::CollectionRef ctrlLista::colLeerDefinicion(const QString& p_strNombre, const QString& p_strTabla) {
    try {
        // A table name cannot be bound as a value, so it is placed in the statement between square
        // brackets. A closing bracket inside it would end the name early and turn the rest into
        // SQL, so such a name is refused before the statement is built.
        if (p_strTabla.contains(u']')) throw vb::Error(3131, QStringLiteral("Error de sintaxis en la cláusula FROM."));
        if (!BDRead_) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        auto rst = Registros::abrir(BDRead_,
                                    QStringLiteral("SELECT * FROM [") + p_strTabla +
                                        QStringLiteral("] WHERE dgNombre=? ORDER BY dgPosicion"),
                                    {vb::Variant(p_strNombre)});
        const vb::CollectionRef filas = colLeerRegistros(rst.get(), -1);
        if (!filas) throw vb::Error(3021, QStringLiteral("No hay ningún registro activo."));
        auto resultado = vb::Collection::create();
        // This one object only lends its typed readers: each pass points it at another raw row,
        // while the column kept in the result is a new object.
        clsControlLista lector;
        qint16 contador = 0;
        for (int i = 1; i <= filas->Count(); ++i) {
            lector.colPropiedades(filas->Sub(i));
            auto c = std::make_shared<clsControlLista>();
            ++contador;
            // A missing position also reads as 0 and therefore marks the column as a heading too.
            c->booCabecera = lector.intPropiedad(QStringLiteral("dgPosicion")) == 0;
            c->intIndex = contador;
            c->strAlineacion = lector.strPropiedad(QStringLiteral("dgAlineacion"));
            const qint16 maxLong = lector.intPropiedad(QStringLiteral("dgMaxLong"));
            c->intMaxLong = maxLong > 0 ? maxLong : 0;
            c->lngAncho = lector.lngPropiedad(QStringLiteral("dgAncho"));
            c->strOrigenDato = lector.strPropiedad(QStringLiteral("dgOrigenDato"));
            c->strTipoDato = lector.strPropiedad(QStringLiteral("dgTipoDato"));
            c->strTabla = lector.strPropiedad(QStringLiteral("dgTabla"));
            if (lector.strPropiedad(QStringLiteral("dgClave")).toUpper() == u"X") {
                c->booEsClave = true;
                colClaves_->Add(vb::Variant(c->strOrigenDato));
            }
            // The heading comes from dgTextoCAS or dgTextoEUS, by the language in force at this
            // moment.
            c->strEtiqueta = lector.strPropiedad(QStringLiteral("dgTexto") + strCodIdioma_);
            // Columns are keyed by their field expression; one with a blank expression is added
            // without a key and is reached by position.
            resultado->Add(vb::Variant(vb::ObjectRef(c)), blanco(c->strOrigenDato) ? QString() : c->strOrigenDato);
        }
        return resultado;
    } catch (const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::None, ui::Buttons::Ok, std::nullopt, platform::appTitle());
        return nullptr;
    }
}

void ctrlLista::ConfigurarLista(const QString& p_strNombre, const QString& p_strDefGListasTabla) {
    const vb::CollectionRef def = colLeerDefinicion(p_strNombre, p_strDefGListasTabla);
    auto error = [&] {
        ui::msgBox(QStringLiteral("Error en la configuración de la lista: ") + p_strNombre, ui::Icon::None,
                   ui::Buttons::Ok, std::nullopt, platform::appTitle());
    };
    // The cause has already been shown by colLeerDefinicion; this adds which list failed. The
    // previous definition and columns remain, since nothing has been changed yet.
    if (!def) {
        error();
        return;
    }
    objListView_->setStrNombre(p_strNombre);
    objListView_->Conectar(lsvLista_, true, false, false);
    strNombreLista_ = p_strNombre;
    lngAnchoTotal_ = 0;
    for (int i = 1; i <= def->Count(); ++i) {
        const auto c = def->Item(i).asObjectOf<clsControlLista>();
        // A negative width keeps the column out of the view, yet it stays in the definition, so
        // the SELECT built in CargarDatos still fetches it. A width of 0 is added to the view, but
        // flagged differently from the wider ones.
        if (c->lngAncho < 0) continue;
        objListView_->booAgregarColumna(c->strEtiqueta, c->lngAncho, lngAlinearColumna(c->strAlineacion),
                                        c->lngAncho != 0, 0, QString());
        lngAnchoTotal_ += c->lngAncho;
    }
    Definicion_ = def;
    objListView_->booAgregarColumna(QStringLiteral("CLAVE"), 0, 0, true, 0, QString());
    // The key column holds each row's key and is never shown: as the last
    // column it would otherwise stretch over the free width of the list.
    if (lsvLista_ && lsvLista_->columnCount() > 0) lsvLista_->setColumnHidden(lsvLista_->columnCount() - 1, true);
    // The widths as defined are remembered once all columns exist, because AjustarAnchoColumnas
    // later changes the real ones and must start again from these.
    anchosColumnas_.clear();
    for (int i = 0; lsvLista_ && i < lsvLista_->columnCount(); ++i) anchosColumnas_.push_back(lsvLista_->columnWidth(i));
    AjustarAnchoColumnas();
}

void ctrlLista::AjustarAnchoColumnas() {
    // Every column at its defined width when the list has the room; else the
    // widest column gives up what is missing, down to its heading, so that
    // the others (codes, counts, dates) stay whole.
    if (!lsvLista_ || anchosColumnas_.size() != size_t(lsvLista_->columnCount())) return;
    int total = 0, ancha = -1;
    for (int i = 0; i < int(anchosColumnas_.size()); ++i) {
        if (lsvLista_->isColumnHidden(i) || anchosColumnas_[size_t(i)] <= 0) continue;
        total += anchosColumnas_[size_t(i)];
        // On equal widths the first column stays the widest, since only a larger one replaces it.
        if (ancha < 0 || anchosColumnas_[size_t(i)] > anchosColumnas_[size_t(ancha)]) ancha = i;
    }
    // Full widths are put back first, so a column narrowed earlier grows again when the list gets
    // wider.
    for (int i = 0; i < int(anchosColumnas_.size()); ++i)
        if (anchosColumnas_[size_t(i)] > 0) lsvLista_->setColumnWidth(i, anchosColumnas_[size_t(i)]);
    // Widths of 100, 300 and 80 need 480; in a viewport of 420 the shortfall is 60 and the widest
    // goes from 300 to 240, provided its heading fits in that.
    const int falta = total - lsvLista_->viewport()->width();
    if (ancha < 0 || falta <= 0) return;
    const QString titulo = lsvLista_->headerItem() ? lsvLista_->headerItem()->text(ancha) : QString();
    const int minimo = lsvLista_->header()->fontMetrics().horizontalAdvance(titulo) + 16;
    lsvLista_->setColumnWidth(ancha, std::max(minimo, anchosColumnas_[size_t(ancha)] - falta));
}

bool ctrlLista::ObtenerCamposVisibles(const vb::CollectionRef& p_col) {
    vb::Trap trap(QStringLiteral("Obtener Campos Visibles"), platform::appTitle());
    const int n = Definicion_ ? Definicion_->Count() : 0;
    for (int i = 1; i <= n; ++i) {
        trap.step([&] {
            const auto c = Definicion_->Item(i).asObjectOf<clsControlLista>();
            // Columns of width 0 or less are left out, so the places in this collection need not
            // match those in the definition.
            if (c->lngAncho > 0) p_col->Add(vb::Variant(c->strEtiqueta));
        });
    }
    return trap.ok();
}

// ------------------------------------------------------------------ loading and paging

qint16 ctrlLista::booTipo(const QString& p_strDato) const {
    const int n = Definicion_ ? Definicion_->Count() : 0;
    for (int i = 1; i <= n; ++i) {
        const auto c = Definicion_->Item(i).asObjectOf<clsControlLista>();
        if (c->strOrigenDato != p_strDato) continue;
        // Amounts are tested before the general numeric group, which contains them too; the other
        // way round they would get 1 and lose their two decimals in valorCelda. Date gives 2,
        // amount 3, percentage 4, any other number 1, and text or an unknown name 0.
        if (c->booFecha()) return 2;
        if (c->booImporte()) return 3;
        if (c->booPorcentaje()) return 4;
        if (c->booNumerico()) return 1;
        return 0;
    }
    return 0;
}

qint32 ctrlLista::lngAlinearColumna(const QString& p_strAlineacion) const {
    // "I" is left and "D" is right; any other letter, or none, centres the column.
    if (p_strAlineacion == u"I") return 0;
    if (p_strAlineacion == u"D") return 1;
    return 2;
}

vb::Variant ctrlLista::valorCelda(const vb::Variant& p_Valor, int p_intDefinicion) const {
    clsControlListaRef c;
    // Matches the definition by position, so the query's fields must come in the order of the
    // definition. The SELECT built in CargarDatos does; one set from outside has to respect it.
    // Fields beyond the last definition are taken as plain values.
    if (Definicion_ && p_intDefinicion <= Definicion_->Count())
        c = Definicion_->Item(p_intDefinicion).asObjectOf<clsControlLista>();
    const qint16 tipo = c ? booTipo(c->strOrigenDato) : 0;
    if (tipo == 3 || tipo == 4) {
        // An empty amount or percentage shows as 0, while an empty value of another type shows as
        // blank text.
        if (p_Valor.isNull() || p_Valor.isEmpty()) return vb::Variant(qint32(0));
        // Amounts have two decimals; a percentage takes them from the last character of its type,
        // so "PR1" gives one.
        const int decimales = tipo == 3 ? 2 : QString(c->strTipoDato.right(1)).toInt();
        return vb::Variant(basLista::strFormatoNumero(p_Valor.toStr(), decimales));
    }
    if (p_Valor.isNull() || p_Valor.isEmpty()) return vb::Variant(QString());
    return p_Valor;
}

bool ctrlLista::booHayRegistros() const { return rstLista_ && rstLista_->RecordCount() != 0; }

void ctrlLista::ejecutarConsulta(const QString& p_strSQL) {
    // The where values are passed along with whatever statement is run, so the statement has to
    // carry the condition whose markers they fill. A refused statement raises before the
    // assignment and leaves the previous result in use.
    rstLista_ = Registros::abrir(BDWrite_, p_strSQL, parametrosWhere_);
}

// Runs or reuses the query, settles the paging and fills the page. The work goes in trapped steps,
// and a failed one does not end the load: it gives back the cursor, shows the list again and the
// next step follows. A return inside a step leaves only that step, which is why the flag fin
// decides whether the rest is done.
void ctrlLista::CargarDatos(bool p_booActualizarConsulta, bool p_booActualizarContador) {
    vb::Trap t;
    auto paso = [&](auto&& f) {
        if (!t.silent(f)) {
            QApplication::restoreOverrideCursor();
            lsvLista_->show();
        }
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    paso([&] {
        QString fichero = FicheroINI_;
        objListView_->CargarConfiguracion(fichero);
    });
    lsvLista_->hide();
    bool fin = false;
    // Without a new query the current page is filled again from the rows in memory; page count and
    // record count stay as they were.
    if (!p_booActualizarConsulta) {
        CargarElementos();
        fin = true;
    }
    if (!fin) {
        paso([&] {
            // The SELECT is built only while none is set, and is then kept for later loads.
            // Columns A and B of table T give "Select T.A,T.B from T". Each table is named once;
            // with several, the condition that links them has to come from strSQLWhere_.
            if (!blanco(strSQLSelect_)) return;
            QString sql = QStringLiteral("Select ");
            QStringList tablas;
            for (int i = 1; i <= Definicion_->Count(); ++i) {
                const auto c = Definicion_->Item(i).asObjectOf<clsControlLista>();
                sql += c->strTabla + u'.' + c->strOrigenDato + u',';
                if (!tablas.contains(c->strTabla)) tablas << c->strTabla;
            }
            sql.chop(1);
            strSQLSelect_ = sql + QStringLiteral(" from ") + tablas.join(u',');
        });
        paso([&] {
            const vb::CollectionRef orden = Orden();
            // When an order is set and Ordenar accepts it, the plain statement is not run;
            // otherwise the rows are loaded unsorted.
            if (orden && orden->Count() > 0 && Ordenar(orden, true)) return;
            QString sql = strSQLSelect_;
            if (!blanco(strSQLWhere_)) sql += QStringLiteral(" where ") + strSQLWhere_;
            ejecutarConsulta(sql);
        });
        if (!booHayRegistros()) {
            DeshabilitarControlLista();
            fin = true;
        }
    }
    if (!fin) {
        if (booPendienteHabilitar_) {
            HabilitarControlLista();
            booPendienteHabilitar_ = false;
        }
        qint32 rc = 0;
        paso([&] {
            rstLista_->MoveLast();
            rstLista_->MoveFirst();
            rc = rstLista_->RecordCount();
        });
        paso([&] {
            const qint32 f = std::max<qint32>(lngFilasPorPagina(), 1);
            // Up to two rows beyond a page are still shown together: with 10 rows per page, 12
            // records make one page and 13 make two. RellenarLista uses the same limit for the
            // rows it draws, so both have to change together.
            if (rc <= f + 2) {
                booPendienteHabilitar_ = true;
                if (!booBotoneraOculta_) {
                    fraBotonera_->hide();
                    // The hidden bar's height goes to the list once; booBotoneraOculta_ keeps a
                    // second small result from adding it again.
                    HeightLista(HeightLista_ + cajaBotonera_.height);
                    booBotoneraOculta_ = true;
                }
                lngNumPaginas_ = 1;
                lngPaginaActual_ = 1;
            } else {
                if (booBotoneraOculta_) {
                    HeightLista(HeightLista_ - cajaBotonera_.height);
                    booBotoneraOculta_ = false;
                }
                // Rounds up so that the last, partly filled page counts: 25 records at 10 per page
                // make 3 pages.
                lngNumPaginas_ = rc / f + (rc % f ? 1 : 0);
                // The count starts at page 1 when the caller asks for it or when the bar was
                // hidden until now. It is checked before the bar is shown below, as that would
                // change the answer. Otherwise the user's page is kept, or the last one if the
                // result has shrunk.
                if (p_booActualizarContador || fraBotonera_->isHidden())
                    ActualizarContadorPaginas(1);
                else if (lngPaginaActual_ > lngNumPaginas_)
                    ActualizarContadorPaginas(lngNumPaginas_);  // a page past the end shows nothing
                fraBotonera_->show();
            }
        });
        lblNReg_[1]->setText(QString::number(rc));
        CargarElementos();
        // The first load takes row 1; later ones keep the row chosen before.
        if (lngFilaActual_ == 0) lngFilaActual_ = 1;
        RellenarElemento(lngFilaActual_);
    }
    lsvLista_->show();
    t.silent([&] { lsvLista_->setFocus(); });
    QApplication::restoreOverrideCursor();
}

void ctrlLista::Clear() {
    vb::Trap t;
    if (!t.silent([&] { objListView_->Clear(); }))
        basLista::MostrarError(t.lastError()->description(), QStringLiteral("lsvLista.Clear"));
}

void ctrlLista::CargarElementos() {
    vb::Trap t;
    if (!t.silent([&] {
            if (!rstLista_) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
            rstLista_->MoveFirst();
            // Page 3 at 10 rows per page moves 20 rows on from the first. A start beyond the
            // result stops past the end, and the page is then empty.
            if (lngPaginaActual_ > 0) rstLista_->Move((lngPaginaActual_ - 1) * std::max<qint32>(lngFilasPorPagina(), 1));
        }))
        basLista::MostrarError(t.lastError()->description(), QStringLiteral("ctrlLista.CargarElementos"));
    // Runs after a failure as well, since it begins by clearing the rows of the page shown before.
    RellenarLista();
}

void ctrlLista::RellenarLista() {
    colFilasPagina_ = vb::Collection::create();
    booPaso("RellenarLista", [&] { objListView_->Clear(); });
    if (!rstLista_) return;
    qint32 n = 0;
    if (!booPaso("RellenarLista", [&] {
            const qint32 f = std::max<qint32>(lngFilasPorPagina(), 1);
            // A result that fits on one page may need two rows more than the page size; the limit
            // is the one CargarDatos uses to decide that there is a single page.
            n = rstLista_->RecordCount() <= f + 2 ? f + 2 : f;
        }))
        return;
    QString marca;
    for (qint32 i = 1; i <= n; ++i) {
        bool fin = false;
        booPaso("RellenarLista", [&] { fin = rstLista_->EOF_(); });
        if (fin) break;
        vb::CollectionRef fila;
        // The number given to the row counts from 1 over the whole result, not within the page:
        // the first row of page 2 at 10 per page is 11.
        booPaso("RellenarLista", [&] { fila = colDatos(rstLista_->AbsolutePosition() + 1); });
        if (fila) {
            // The host's handler may fail; the row is then shown as it stands.
            booPaso("RellenarLista", [&] { ev().BeforeShow(fila, marca); });
            booPaso("RellenarLista", [&] {
                // A row that fails this test after the host's handler has seen it is not drawn,
                // but the loop still goes on to the next record.
                if (!booTieneElementos(fila)) return;
                QString imagen;
                if (marca == u"*") imagen = QStringLiteral("MARCA_NIF");
                if (marca == u"@") imagen = QStringLiteral("MARCA_ERR");
                objListView_->booAgregarFila(fila, QString(), imagen, false, QString(), false, -1);
            });
        }
        // A failed move would repeat the same record: the fill ends there.
        if (!booPaso("RellenarLista", [&] { rstLista_->MoveNext(); })) break;
    }
}

vb::CollectionRef ctrlLista::colDatos(qint32 p_lngNum) {
    vb::Trap t;
    auto fila = vb::Collection::create();
    if (!t.silent([&] {
            for (int i = 0; i < rstLista_->FieldCount(); ++i)
                fila->Add(valorCelda(rstLista_->Value(i), i + 1), rstLista_->FieldName(i));
            // The row number goes in after the fields, in line with the hidden CLAVE column that
            // ConfigurarLista adds last. The key release handler in eventFilter reads it back from
            // that column.
            fila->Add(vb::Variant(p_lngNum), QStringLiteral("K_CLAVE"));
            colFilasPagina_->Add(vb::Variant(fila));
        })) {
        basLista::MostrarError(t.lastError()->description(), QStringLiteral("ctrlLista.colDatos"));
        return nullptr;
    }
    return fila;
}

void ctrlLista::ActualizarContadorPaginas(qint32 p_lngPagina) {
    // A page outside the range is ignored, so the previous button on page 1 and the next button on
    // the last page simply load the same page again.
    if (p_lngPagina < 1 || p_lngPagina > lngNumPaginas_) return;
    lngPaginaActual_ = p_lngPagina;
    booPaso("ActualizarContadorPaginas",
            [&] { txtPag_->setText(QStringLiteral("%1 / %2").arg(lngPaginaActual_).arg(lngNumPaginas_)); });
}

void ctrlLista::cmdPrimero_Click() {
    // Counter and loading are separate steps, so the page is still filled when updating the
    // counter fails. The other three page buttons work in the same way.
    booPaso("cmdPrimero_Click", [&] { ActualizarContadorPaginas(1); });
    booPaso("cmdPrimero_Click", [&] { CargarElementos(); });
}
void ctrlLista::cmdAnterior_Click() {
    booPaso("cmdAnterior_Click", [&] { ActualizarContadorPaginas(lngPaginaActual_ - 1); });
    booPaso("cmdAnterior_Click", [&] { CargarElementos(); });
}
void ctrlLista::cmdSiguiente_Click() {
    booPaso("cmdSiguiente_Click", [&] { ActualizarContadorPaginas(lngPaginaActual_ + 1); });
    booPaso("cmdSiguiente_Click", [&] { CargarElementos(); });
}
void ctrlLista::cmdUltimo_Click() {
    booPaso("cmdUltimo_Click", [&] { ActualizarContadorPaginas(lngNumPaginas_); });
    booPaso("cmdUltimo_Click", [&] { CargarElementos(); });
}

bool ctrlLista::eventFilter(QObject* o, QEvent* e) {
    if (lsvLista_ && o == lsvLista_->viewport() && e->type() == QEvent::Resize) AjustarAnchoColumnas();
    if (o == txtPag_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            const QString texto = txtPag_->text();
            // The box shows "3 / 12", so only the part before the bar is read; a bare "7" works
            // too. A number past the end goes to the last page, and zero or unreadable text loads
            // nothing, though Enter is consumed in each case.
            const qsizetype barra = texto.indexOf(u'/');
            const qint32 pagina = vb::Variant(jet::jetVal(barra >= 0 ? texto.left(barra) : texto)).toLong();
            if (pagina > 0) {
                ActualizarContadorPaginas(pagina >= lngNumPaginas_ ? lngNumPaginas_ : pagina);
                CargarElementos();
            }
            return true;
        }
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) return false;
        const QString t = k->text();
        // Keys that type nothing (Tab to leave the box, Esc, Home, End, the
        // arrows) move or edit as in any box; only typed characters are sifted.
        if (t.isEmpty() || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape)
            return false;
        // isDigit also accepts the digits of other scripts, so the code limit keeps the box to 0
        // to 9.
        if (t.size() == 1 && t.at(0).isDigit() && t.at(0).unicode() < 128) return false;
        // One bar is allowed, as in the text the control writes itself; a second one is refused.
        if (t == u"/" && !txtPag_->text().contains(u'/')) return false;
        return true;
    }
    if (o == lsvLista_ || o == lsvLista_->viewport()) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Qt's modifier flags start at bit 25, so the shift brings them down to 1 for Shift, 2
            // for Ctrl and 4 for Alt, which can be added together.
            qint16 codigo = qint16(k->key() & 0xFFFF), shift = qint16(k->modifiers() >> 25);
            booPaso("lsvLista_KeyDown", [&] { ev().KeyDown(codigo, shift); });
            if (!k->text().isEmpty()) {
                qint16 ascii = qint16(k->text().at(0).unicode());
                booPaso("lsvLista_KeyPress", [&] { ev().KeyPress(ascii); });
                // The host can cancel a key by setting its code to 0; the tree then never receives
                // it. Any other change of the code has no effect on what the tree handles.
                if (ascii == 0) return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            qint16 codigo = qint16(k->key() & 0xFFFF), shift = qint16(k->modifiers() >> 25);
            booPaso("lsvLista_KeyUp", [&] { ev().KeyUp(codigo, shift); });
            // A row chosen with the keyboard (arrows, page keys, Home, End)
            // is selected as a click selects it: the row the user sees
            // highlighted is the one the form's commands act on.
            static const int navegacion[] = {Qt::Key_Up,     Qt::Key_Down, Qt::Key_PageUp,
                                             Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
            // Repeats of a key held down are passed over, so the selection is made once, when the
            // key is let go, and not for each row run through.
            if (k->isAutoRepeat() || std::find(std::begin(navegacion), std::end(navegacion), k->key()) ==
                                         std::end(navegacion))
                break;
            QTreeWidgetItem* it = lsvLista_->currentItem();
            if (!it || !it->isSelected()) break;
            const qint32 numero = qint32(jet::jetVal(it->text(lsvLista_->columnCount() - 1)));
            // A row that is already the current one is not selected again, for example on Home
            // when the first row is chosen.
            if (numero != lngFilaActual_) lsvLista_ItemClick(it);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            // Only the viewport's mouse events are passed on, because their coordinates are
            // measured from the area where the rows are drawn.
            if (o != lsvLista_->viewport()) break;
            auto* m = static_cast<QMouseEvent*>(e);
            // On a release, buttons() no longer holds the button that went up, so button() is
            // joined in to let the host know which one it was.
            qint16 boton = qint16(m->buttons() | m->button()), shift = qint16(m->modifiers() >> 25);
            // The host receives positions in twips, the unit of the control's other measures.
            float x = float(atw(int(m->position().x()))), y = float(atw(int(m->position().y())));
            if (e->type() == QEvent::MouseButtonPress)
                booPaso("lsvLista_MouseDown", [&] { ev().MouseDown(boton, shift, x, y); });
            else if (e->type() == QEvent::MouseButtonRelease)
                booPaso("lsvLista_MouseUp", [&] { ev().MouseUp(boton, shift, x, y); });
            else
                booPaso("lsvLista_MouseMove", [&] { ev().MouseMove(boton, shift, x, y); });
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace controls
