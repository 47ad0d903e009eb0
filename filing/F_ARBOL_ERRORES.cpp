/*
 * Shows groups of errors as a tree in a fixed-size dialog and prints them as a paged listing. The
 * constructor fills the tree and records each node with its level in orden_, which is the source
 * of the printout. Imprimir asks for the output, and lineasImpresas turns the nodes into wrapped
 * lines with a heading per page and a form feed between pages. ImprimirLineas then draws those
 * lines, starting a new page at each form feed and shrinking the letter where the chosen
 * adjustment calls for it.
 */
#include "F_ARBOL_ERRORES.h"

#include "F_AVANCE.h"
#include "ZNG_STR.h"
#include "clsGesMSG.h"
#include "clsGrupoErrores.h"
#include "platform/Program.h"
#include "printfile/Impresoras.h"
#include "ui/MessageSink.h"
#include "ui/Fuentes.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace filing {

namespace {

// Any number other than 1 to 3 gives an empty icon.
QIcon icono(int n, const QStyle* s) {
    switch (n) {
    case 1: return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case 2: return s->standardIcon(QStyle::SP_DirIcon);
    case 3: return s->standardIcon(QStyle::SP_MessageBoxInformation);
    default: return {};
    }
}

}  // namespace

F_ARBOL_ERRORES::F_ARBOL_ERRORES(printengine::clsGesMSG& p_objGestorMensajes, vb::CollectionRef p_colErrores,
                                 const QString& p_strModelo, QWidget* parent)
    : QDialog(parent), msg_(p_objGestorMensajes), colErrores_(std::move(p_colErrores)), strModelo_(p_strModelo) {
    // A fixed dialog: no minimise or maximise box, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* lay = new QVBoxLayout(this);
    arbol_ = new QTreeWidget(this);
    arbol_->setHeaderHidden(true);
    arbol_->setObjectName(QStringLiteral("Arbol"));
    // Each line is shown whole: the column is as wide as its widest line,
    // and the tree scrolls sideways when that is wider than the window.
    arbol_->header()->setStretchLastSection(false);
    arbol_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    arbol_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    arbol_->setTextElideMode(Qt::ElideNone);
    lay->addWidget(arbol_, 1);
    auto* fila = new QHBoxLayout;
    cboImpresoras_ = new QComboBox(this);
    cboImpresoras_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmdImprimir_ = new QPushButton(this);
    cmdImprimir_->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                           style()->standardIcon(QStyle::SP_DialogSaveButton)));
    fila->addWidget(cboImpresoras_, 1);
    fila->addWidget(cmdImprimir_);
    lay->addLayout(fila);
    auto* pie = new QHBoxLayout;
    cmdSalir_ = new QPushButton(this);
    cmdSalir_->setProperty("tag", QStringLiteral("M_SALIR"));
    cmdSalir_->setMinimumWidth(75);
    pie->addStretch(1);
    pie->addWidget(cmdSalir_);
    lay->addLayout(pie);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdImprimir_, &QPushButton::clicked, this, &F_ARBOL_ERRORES::Imprimir);

    // Captions from the message table.
    msg_.CargarMensajes(this, QStringLiteral("M_LISTA_ERRORES"));
    // Printers, the current (default) one selected; the "PDF file" entry last.
    printengine::Impresoras::LlenarListaImpresoras(*cboImpresoras_, msg_.strIdioma());
    // Without printers the button is disabled, and Imprimir repeats the check for itself.
    cmdImprimir_->setEnabled(cboImpresoras_->count() > 0);

    // Loading shows its own progress window, one step per group.
    F_AVANCE avance(parent);
    avance.setStrTitulo(msg_.strMensaje(QStringLiteral("M_CARGA_ERRORES")));
    avance.setStrCancelar(msg_.strMensaje(QStringLiteral("M_CANCELAR")));
    avance.lngMinimo = 1;
    avance.lngMaximo = colErrores_->Count();
    avance.lngIncremento = 1;
    avance.Mostrar();
    const QString espere = msg_.strMensaje(QStringLiteral("M_ESPERE"));

    // While the groups load, the column keeps its width and is measured once
    // at the end: measured as each group opens, the widest line would be
    // sought again over every line loaded so far.
    arbol_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    // These two icons are made once here because they are reused for many nodes.
    const QIcon iconoAviso = icono(1, style()), iconoCarpeta = icono(2, style());
    // Each group's node by its key, the first group of a key as the parent.
    QHash<QString, std::pair<QTreeWidgetItem*, int>> nodos;
    int cuenta = 0;
    for (int i = 1; i <= colErrores_->Count(); ++i) {
        ++cuenta;
        avance.Avanzar(espere);
        // Loading stops after kMaxGrupos entries. The count includes entries that are skipped
        // further down, not just the groups shown.
        if (cuenta > kMaxGrupos) break;
        // Pending events are handled so that the progress window can repaint during a long load.
        platform::doEvents();
        GrupoRef g = colErrores_->Item(i).asObjectOf<clsGrupoErrores>();
        // An object of another class gives a null reference here and is passed over without a
        // message.
        if (!g) continue;
        QTreeWidgetItem* nodo = nullptr;
        int nivel = 0;
        // A parent must come earlier in the collection than its children, because nodos holds just
        // the groups already loaded. A group whose parent is not found is left out with all its
        // lines, and since its key is not registered, groups hanging from it meet the same
        // message.
        if (!g->strClavePadre.isEmpty()) {
            const auto padre = nodos.constFind(g->strClavePadre);
            if (padre == nodos.cend()) {
                ui::msgBox(u"No se encuentra el nodo '"_qs + g->strClavePadre + u"'"_qs, ui::Icon::Information,
                           ui::Buttons::Ok, QStringLiteral("Form Load"), platform::appTitle());
                continue;
            }
            nodo = new QTreeWidgetItem(padre->first, QStringList(g->strDescripcion));
            nodo->setIcon(0, iconoCarpeta);
            nivel = padre->second + 1;
        } else {
            nodo = new QTreeWidgetItem(arbol_, QStringList(g->strDescripcion));
        }
        nodo->setData(0, Qt::UserRole, g->strClave);
        // The group's own image replaces the folder icon set above for a child group.
        if (g->intImagen() > 0) nodo->setIcon(0, icono(g->intImagen(), style()));
        // orden_ keeps loading order, which can differ from the order on screen: with groups A, B
        // and then a child of A, the listing shows the child after B.
        orden_.emplace_back(nodo, nivel);
        // With a repeated key the first group stays registered, so later children hang from that
        // one.
        if (!nodos.contains(g->strClave)) nodos.insert(g->strClave, {nodo, nivel});
        for (int e = 1; e <= g->colErrores->Count(); ++e) {
            auto ent = g->colErrores->Sub(e);
            const QString texto = strTextoError(ent->Text(1), ent->Text(2), ent->Text(3));
            // An error whose three texts are blank gets no line, neither in the tree nor in the
            // listing.
            if (texto.trimmed().isEmpty()) continue;
            auto* linea = new QTreeWidgetItem(nodo, QStringList(texto));
            linea->setIcon(0, iconoAviso);
            orden_.emplace_back(linea, nivel + 1);
            platform::doEvents();
        }
        nodo->setExpanded(g->booDesplegado);
    }
    // Measuring is switched back on now that all the lines are in, so the widest one sets the
    // column width.
    arbol_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    avance.Descargar(true);
    // The size comes from the layout's own wish but is at least 576 by 439, and it is fixed from
    // here on.
    setFixedSize(sizeHint().expandedTo(QSize(576, 439)));
}

// Joins the parts that are present as field, message and quoted value: "NIF", "No válido" and "12"
// give "NIF: No válido '12'". Trimming removes the leading space when an earlier part is empty, so
// a value alone gives "'12'".
QString F_ARBOL_ERRORES::strTextoError(const QString& p_strMensaje, const QString& p_strCampo,
                                       const QString& p_strValor) {
    QString t;
    if (!p_strCampo.isEmpty()) t = p_strCampo + u':';
    if (!p_strMensaje.isEmpty()) t = (t + u' ' + p_strMensaje).trimmed();
    if (!p_strValor.isEmpty()) t = (t + u" '"_qs + p_strValor + u'\'').trimmed();
    return t;
}

// Returns how many characters stay on the left. The cut falls just after the last space within the
// limit, or at the limit when there is none: "uno dos tres" with limit 6 gives 4, leaving "uno "
// and "dos tres".
int F_ARBOL_ERRORES::lngCalcularPosicionCorte(const QString& p_strLinea, int p_lngLimite) {
    const int ultimo = p_strLinea.left(p_lngLimite).lastIndexOf(u' ');
    return ultimo >= 0 ? ultimo + 1 : p_lngLimite;
}

// Cuts the text again and again until the rest is shorter than the width: "uno dos tres" with
// width 6 gives "uno ", "dos " and "tres". An empty text gives one empty piece.
QStringList F_ARBOL_ERRORES::SepararEnTrozos(const QString& p_strTexto, int p_lngAncho) {
    QStringList trozos;
    QString resto = p_strTexto;
    // A width of at least 1 makes every cut remove something, without which the loop would not
    // end.
    const int ancho = std::max(1, p_lngAncho);
    while (resto.size() >= ancho) {
        const int corte = lngCalcularPosicionCorte(resto, ancho);
        trozos << resto.left(corte);
        resto = resto.mid(corte);
    }
    if (!resto.isEmpty() || trozos.isEmpty()) trozos << resto;
    return trozos;
}

QStringList F_ARBOL_ERRORES::lineasListado(const std::vector<Nodo>& p_Nodos) {
    QStringList lineas;
    int nivelAnterior = 0;
    int cuenta = 0;
    for (const Nodo& n : p_Nodos) {
        // The limit counts nodes, not lines, so wrapped nodes can make the listing longer than
        // kMaxNodosListado.
        if (++cuenta > kMaxNodosListado) {
            lineas << QStringLiteral("---------- Listado truncado por excesivo número de líneas -------------");
            break;
        }
        // A drop in level marks the end of a group's lines: levels 0, 1, 1, 0 put a blank line
        // before the last node.
        if (n.nivel < nivelAnterior) lineas << QStringLiteral(" ");
        nivelAnterior = n.nivel;
        const QString linea = QString(2 * n.nivel, u' ') + n.texto;
        if (linea.size() <= kAnchoListado) {
            lineas << linea;
            continue;
        }
        // Continuation lines start under the text that follows the field name. In "  NIF: No
        // válido" the colon is at index 5, so k is 7, the column where "No" begins. With no colon,
        // or one too far to the right, the node's own indent is used instead.
        int k = linea.indexOf(u':') + 1 + 1;  // 1-based position of ":" plus 1
        if (linea.indexOf(u':') < 0 || k >= 105) k = 2 * n.nivel;
        const int corte = lngCalcularPosicionCorte(linea, kAnchoListado);
        lineas << linea.left(corte);
        // The width is reduced by k because each piece is printed after k blanks.
        for (const QString& t : SepararEnTrozos(linea.mid(corte), kAnchoListado - k))
            lineas << QString(k, u' ') + t.trimmed();
    }
    return lineas;
}

// Builds the eight heading lines of one page. Language "C", in either case and with blanks around
// it, gives Spanish labels, and any other gives Basque ones. The labels start after 90 blanks; the
// title row reaches that column with 5 + 70 + 15, so it relies on the justified title filling 70
// places.
QStringList F_ARBOL_ERRORES::Cabecera(const QString& p_strIdioma, const QString& p_strTitulo,
                                      const QString& p_strFecha, const QString& p_strHora, int p_intPagina,
                                      int p_intPaginas, const QString& p_strModelo) {
    const bool cas = p_strIdioma.trimmed().toUpper() == u"C";
    auto etiqueta = [](const QString& s) { return ZNG_STR::strJustificar(s, ZNG_STR::TIPO_TEXTO, 10, 6); };
    const QString b90(90, u' ');
    return {QString(125, u'_'),
            QString(125, u' '),
            b90 + etiqueta(cas ? u"Fecha"_qs : u"Data"_qs) + u' ' + p_strFecha,
            QString(5, u' ') + ZNG_STR::strJustificar(p_strTitulo, ZNG_STR::TIPO_TEXTO, 11, 70) +
                QString(15, u' ') + etiqueta(cas ? u"Hora"_qs : u"Ordua"_qs) + u' ' + p_strHora,
            b90 + etiqueta(cas ? u"Página"_qs : u"Orria"_qs) + u' ' + QString::number(p_intPagina) + u'/' +
                QString::number(p_intPaginas),
            b90 + etiqueta(cas ? u"Modelo"_qs : u"Eredua"_qs) + u' ' + p_strModelo.trimmed(),
            QString(125, u'_'),
            QString(125, u' ')};
}

std::vector<F_ARBOL_ERRORES::Nodo> F_ARBOL_ERRORES::nodosEnOrden() const {
    std::vector<Nodo> r;
    r.reserve(orden_.size());
    for (const auto& [item, nivel] : orden_) r.push_back({nivel, item->text(0)});
    return r;
}

// Puts the heading before each block of kLineasPagina lines; the heading lines are not part of
// that count. An empty tree gives an empty list without any heading.
QStringList F_ARBOL_ERRORES::lineasImpresas(const QString& p_strFecha, const QString& p_strHora) const {
    const QStringList lineas = lineasListado(nodosEnOrden());
    // Rounds up so that a partly filled last page counts: with 50 lines per page, 101 lines would
    // give (101 + 49) / 50 = 3.
    const int paginas = int((lineas.size() + kLineasPagina - 1) / kLineasPagina);
    QStringList r;
    for (int i = 0; i < lineas.size(); ++i) {
        if (i % kLineasPagina == 0) {
            if (i > 0) r << QStringLiteral("\f");
            r << Cabecera(msg_.strIdioma(), windowTitle(), p_strFecha, p_strHora, i / kLineasPagina + 1, paginas,
                          strModelo_);
        }
        r << lineas[i];
    }
    return r;
}

// Works in two passes: the first finds the longest line and the fullest page, which settle the
// letter size, and the second draws. Returns false when painting cannot begin or does not end
// properly.
bool ImprimirLineas(QPagedPaintDevice& p_Impresora, const QStringList& p_Lineas, double p_dblPuntos,
                    AjusteLineas p_Ajuste) {
    QPainter pintor;
    if (!pintor.begin(&p_Impresora)) return false;
    QFont letra(QStringLiteral("Courier New"));
    letra.setStyleHint(QFont::Monospace);
    letra.setFixedPitch(true);
    letra.setPointSizeF(p_dblPuntos);
    letra = ui::fuente(letra);
    // Starting at 1 keeps the divisions below valid for an empty list.
    qsizetype ancho = 1, alto = 1, enPagina = 0;
    for (const QString& l : p_Lineas) {
        if (l == u"\f") {
            enPagina = 0;
            continue;
        }
        ancho = std::max(ancho, l.size());
        alto = std::max(alto, ++enPagina);
    }
    // The printable area is asked for in the device's own pixels, the unit in which the font is
    // measured.
    const QRectF area = p_Impresora.pageLayout().paintRectPixels(p_Impresora.logicalDpiX());
    pintor.setFont(letra);
    QFontMetricsF fm(pintor.font());
    double escala = 1.0;
    // The letter has a fixed pitch, so one "M" times the longest line gives the full width. An
    // area 800 wide with an advance of 10 and 125 characters gives 800 / 1250 = 0.64. Starting
    // from 1.0, the scale can shrink the letter but not enlarge it.
    if (p_Ajuste != AjusteLineas::Ninguno)
        escala = std::min(escala, area.width() / (fm.horizontalAdvance(u'M') * double(ancho)));
    if (p_Ajuste == AjusteLineas::Paginas)
        escala = std::min(escala, area.height() / (fm.lineSpacing() * double(alto)));
    // The factor 0.98 leaves a little slack for rounding in the font size: 10 points at 0.64
    // become 6.272. The metrics are taken again because the line steps below depend on them.
    if (escala < 1.0) {
        letra.setPointSizeF(p_dblPuntos * escala * 0.98);
        pintor.setFont(letra);
        fm = QFontMetricsF(pintor.font());
    }
    // Text is drawn from its baseline, so the first one lies one ascent below the top edge.
    double y = fm.ascent();
    for (const QString& l : p_Lineas) {
        if (l == u"\f") {
            p_Impresora.newPage();
            y = fm.ascent();
            continue;
        }
        // The page is full: the line goes on a new one.
        if (y > fm.ascent() && y + fm.descent() > area.height()) {
            // The first line of a page does not come here, so an area too low for one line causes
            // no extra blank page.
            p_Impresora.newPage();
            y = fm.ascent();
        }
        pintor.drawText(QPointF(0, y), l);
        y += fm.lineSpacing();
    }
    return pintor.end();
}

// Leaves without printing when the list is empty or no output name comes back.
void F_ARBOL_ERRORES::Imprimir() {
    if (cboImpresoras_->count() == 0) return;
    // The file of the "PDF file" printer is asked before the wait begins.
    const QString nombre = printengine::Impresoras::strNombreDeEntrada(cboImpresoras_->currentText(),
                                                                      msg_.strIdioma(), windowTitle());
    if (nombre.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<QPagedPaintDevice> impresora = printengine::Impresoras::impresoraPorNombre(nombre);
    // Stays false when no device is obtained for the name, and then no notice is given at the end.
    bool impreso = false;
    if (impresora) {
        impresora->setPageOrientation(QPageLayout::Portrait);
        // One reading of the clock serves date and hour, so every page heading carries the same
        // moment.
        const QDateTime ahora = QDateTime::currentDateTime();
        impreso = ImprimirLineas(*impresora,
                                 lineasImpresas(ahora.toString(u"dd/MM/yyyy"_qs), ahora.toString(u"HH:mm:ss"_qs)),
                                 lngTamaLetraListado, AjusteLineas::Paginas);
        // A PDF file that missed a write is no print: it goes, and a box says why.
        impreso = printengine::Impresoras::booImpresionCompleta(*impresora) && impreso;
    }
    // The device is released before the notice, so its output is closed by the time AvisarSalida
    // is called.
    impresora.reset();
    QApplication::restoreOverrideCursor();
    if (impreso) printengine::Impresoras::AvisarSalida(nombre, msg_.strIdioma());
}

}  // namespace filing
