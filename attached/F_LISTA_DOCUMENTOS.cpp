/*
 * Shows the stored letters of one kind in a grid and hands back the sequence number of the one
 * chosen. The constructor builds the widgets, Inicializar stores the kind, filter and language,
 * and the first show event runs Form_Load, which prepares the grid controller and loads the rows.
 * From then on the buttons work on the controller's selected row, not on the grid directly.
 * Sorting reloads the list through CargarLista, and the modify button leaves the number in
 * lngSecuencia before closing. Inicializar must therefore be called before the dialog is first
 * shown.
 */
#include "F_LISTA_DOCUMENTOS.h"

#include "B_Controles.h"
#include "FlexGrid.h"
#include "PRINCIPAL.h"
#include "VentanaDA.h"
#include "ZNG_FOR.h"
#include "clsControladorGrid.h"
#include "clsGestorPeriodos.h"
#include "clsGestorMensajes.h"
#include "clsGestorPantallas.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace attached {

namespace {

// Positions and sizes come in twips (1440 to the inch) and are converted to pixels one by one, so
// the layout follows the screen's scale.
void colocar(QWidget* w, qint32 izq, qint32 arriba, qint32 ancho, qint32 alto) {
    w->setGeometry(screens::twipsAPixeles(izq), screens::twipsAPixeles(arriba), screens::twipsAPixeles(ancho),
                   screens::twipsAPixeles(alto));
}

// Extra twips for the requirement list; they match the 1500 of the column that only this kind
// shows, so the other columns keep their room.
constexpr qint32 kMasAnchoRequerimiento = 1500;
constexpr qint32 kAnchoBotonOrden = 1560;

// The twips a cell of the grid needs to show a NIF of nine characters
// whole: the widest letters at both ends, digits between, and the margins
// the grid's style keeps on each side of a cell's text.
qint32 lngAnchoNif(const QWidget& p_Grid) {
    const int margen = p_Grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &p_Grid) + 1;
    const int texto = QFontMetrics(p_Grid.font()).horizontalAdvance(QStringLiteral("W0000000W"));
    return screens::pixelesATwips(texto + 2 * margen + 1);
}

}  // namespace

F_LISTA::F_LISTA(QWidget* parent)
    : QDialog(parent), objControlador_(std::make_unique<screens::clsControladorGrid>()) {
    setObjectName(QStringLiteral("F_LISTA"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(screens::twipsAPixeles(9135), screens::twipsAPixeles(5190));
    grdLista_ = new screens::FlexGrid(this);
    grdLista_->setObjectName(QStringLiteral("grdLista"));
    colocar(grdLista_, 120, 120, 8985, 4395);
    // One row of headings above the letters.
    grdLista_->setRows(2);
    // Eight columns, the number of widths that Form_Load hands to the controller; change both
    // together.
    grdLista_->setCols(8);
    grdLista_->setFixedRows(1);
    const char* disenos[] = {"&Imprimir listado_", "&Ordenar por NIF _", "&Modificar_", "&Salir_"};
    const qint32 izq[] = {240, 1820, 6735, 7890};
    const qint32 ancho[] = {1560, kAnchoBotonOrden, 1115, 1115};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(disenos[i]), this);
        b->setObjectName(QStringLiteral("cmd"));
        b->setProperty("index", i);
        // Without this, QDialog would let Enter press one of the buttons while the grid has the
        // focus.
        b->setAutoDefault(false);
        colocar(b, izq[i], 4620, ancho[i], 435);
        connect(b, &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
        cmd_[size_t(i)] = b;
    }
    // A double click takes the same path as the modify button, including its check that a valid
    // row is selected.
    connect(grdLista_, &screens::FlexGrid::DblClick, this, [this] { cmd_Click(2); });
    // Keeps the controller's selected row in step with the grid; cmd_Click and lngSecuenciaElegida
    // ask the controller for it.
    connect(grdLista_, &screens::FlexGrid::SelChange, this, [this] {
        vb::Trap trap(QStringLiteral("CMD_CLICK"));
        trap.step([&] { objControlador_->SeleccionarFilaGrid(grdLista_, grdLista_->Row()); });
    });
}

// Defined here because the header only forward-declares clsControladorGrid, and unique_ptr needs
// the complete type to delete it.
F_LISTA::~F_LISTA() = default;

// At most one of the three flags should be true; with a single flag, the order in which Form_Load
// and ImprimirLista test them makes no difference. A blank p_strNif lists the letters of any
// taxpayer.
void F_LISTA::Inicializar(bool p_booRectificacion, bool p_booRequerimiento, bool p_booRecurso,
                          const QString& p_strNif, const QString& p_strTitulo, const QString& p_strIdioma,
                          std::shared_ptr<clsGestorPeriodos> p_objPeriodo) {
    objPeriodo_ = std::move(p_objPeriodo);
    booRectificacion_ = p_booRectificacion;
    booRequerimiento_ = p_booRequerimiento;
    booRecurso_ = p_booRecurso;
    strNif_ = p_strNif;
    strTitulo_ = p_strTitulo;
    strIdioma_ = p_strIdioma;
}

// Throws when there is no message manager, so it is called from within trap steps.
QString F_LISTA::strMensaje(qint32 p_lngCodigo) const {
    if (!PRINCIPAL::objGestorMensajes) throw sinObjeto();
    return PRINCIPAL::objGestorMensajes->strMensaje(QStringLiteral("PAN"), p_lngCodigo, strIdioma_);
}

void F_LISTA::showEvent(QShowEvent* e) {
    if (!cargado_) {
        // Set before loading, because CargarLista processes pending events and another show event
        // arriving then must not start a second load.
        cargado_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void F_LISTA::Form_Load() {
    vb::Trap trap(QStringLiteral("Carga Formulario"));
    trap.step([&] {
        if (!PRINCIPAL::objGestorPantallas) throw sinObjeto();
        if (auto def = PRINCIPAL::objGestorPantallas->definicion(strPantalla_)) def->booInicializarPantalla(this, strIdioma_, true);
        // Comes after the screen definition has been applied, so a title given by the caller wins
        // over the defined one.
        if (!strTitulo_.isEmpty()) setWindowTitle(strTitulo_);
    });
    QString conexion;
    if (booRequerimiento_) {
        conexion = QStringLiteral("LISTA_REQUERIMIENTO");
        strItem_ = QStringLiteral("LST_REQ");
    } else if (booRectificacion_) {
        conexion = QStringLiteral("LISTA_RECTIFICACION");
        strItem_ = QStringLiteral("LST_RECT");
    } else if (booRecurso_) {
        conexion = QStringLiteral("LISTA_RECURSO");
        strItem_ = QStringLiteral("LST_RECU");
    }
    trap.step([&] {
        // The letter stays selected by its sequence number.
        objControlador_->AddCampoSeleccion(QStringLiteral("SECUENCIA"));
        // Print, sort and modify depend on the list's rows; exit (3) is left out, as it must work
        // with an empty list too.
        for (qint16 i : {2, 0, 1}) objControlador_->AddControlDependiente(QStringLiteral("cmd"), i);
        const bool castellano = strIdioma_ == u"C";
        // The NIF's column takes the room a whole NIF needs from the names'
        // column, so that the grid keeps its width.
        const qint32 masNif = std::max<qint32>(lngAnchoNif(*grdLista_) - 1000, 0);
        // The fifth and sixth columns are the same room for two languages: one gets 1700 and the
        // other 0. If a NIF needs 1150 twips, masNif is 150 and the first two columns become 1150
        // and 2850, still 4000 together. The visible widths add up to 8700, or 10200 for a
        // requirement, within the grid's 8985 or 10485.
        const qint32 anchos[] = {1000 + masNif, 3000 - masNif, 2000, 1000, castellano ? 1700 : 0, castellano ? 0 : 1700,
                                 booRequerimiento_ ? 1500 : 0, 0};
        for (int c = 0; c < 8; ++c) {
            qint32 alineacion = anchos[c] > 0 ? 1 : 7;
            if (c >= 6) alineacion = 7;
            // The controller numbers its columns from 1, the array from 0.
            objControlador_->AddColumna(c + 1, anchos[c], alineacion);
        }
    });
    // A letter's concept is stored in the language it was written in; the
    // list names it by the letter's model in its own language.
    if (objPeriodo_)
        objControlador_->Presentar = [this](vb::Collection& p_Fila) {
            if (!PRINCIPAL::objGestorObjetos) throw sinObjeto();
            objects::clsgestorObjetos& go = *PRINCIPAL::objGestorObjetos;
            QString modelo;
            // The model is read from the row itself; when the reference lists give no concept for
            // it, the stored text stays. The lambda captures this, which is sound because the
            // dialog owns the controller.
            go.RecuperarValor(strItem_, QStringLiteral("MODELO_CAS"), modelo, p_Fila);
            const QString concepto = objPeriodo_->strConceptoModelo(modelo, strIdioma_);
            if (!concepto.isEmpty()) go.AsignarValor(strItem_, QStringLiteral("CONCEPTO"), vb::Variant(concepto), p_Fila);
        };
    trap.step([&] {
        if (!PRINCIPAL::objGestorPantallas || !PRINCIPAL::objGestorObjetos || !PRINCIPAL::objGestorConexiones ||
            !PRINCIPAL::objBDEscritura)
            throw sinObjeto();
        // Has to follow the column, selection and Presentar settings above and precede
        // CargarLista. The managers are passed as plain pointers and stay owned by PRINCIPAL.
        objControlador_->Inicializar(PRINCIPAL::objGestorPantallas.get(), PRINCIPAL::objGestorConexiones.get(),
                                     PRINCIPAL::objBDEscritura.get(), PRINCIPAL::objGestorObjetos.get(), this, conexion,
                                     strItem_, strIdioma_, grdLista_);
    });
    // Message 3 is the caption while the list is sorted by NOMBRE, the initial order, and message
    // 4 while it is sorted by NIF.
    trap.step([&] { cmd_[1]->setText(strMensaje(3)); });
    if (booRequerimiento_) {
        setFixedWidth(width() + screens::twipsAPixeles(kMasAnchoRequerimiento));
        grdLista_->resize(grdLista_->width() + screens::twipsAPixeles(kMasAnchoRequerimiento), grdLista_->height());
        for (int i : {2, 3}) cmd_[size_t(i)]->move(cmd_[size_t(i)]->x() + screens::twipsAPixeles(kMasAnchoRequerimiento), cmd_[size_t(i)]->y());
    }
    // Runs after the caption is set and the modify button has moved, since it measures both.
    AjustarBotonOrden();
    CargarLista(0);
}

// The sort button as wide as its caption ("&Ordenar por nombre" does not fit
// the designed width), never narrower than designed and never over the open
// button beside it.
void F_LISTA::AjustarBotonOrden() {
    QPushButton* b = cmd_[1];
    const int disenado = screens::twipsAPixeles(kAnchoBotonOrden);
    // The room up to the modify button less a gap of 20 twips: 6735 - 1820 - 20 = 4895, or 6395 in
    // the widened requirement list.
    const int sitio = cmd_[2]->x() - b->x() - screens::twipsAPixeles(20);
    b->resize(std::max(disenado, std::min(b->sizeHint().width(), sitio)), b->height());
}

// Reloads the rows in the current order. A positive p_lngSecuencia is the letter to keep selected;
// 0 asks for none.
void F_LISTA::CargarLista(qint32 p_lngSecuencia) {
    vb::Trap trap(QStringLiteral("Cargar Grid"));
    trap.step([&] {
        vb::Collection orden;
        orden.Add(vb::Variant(strCampoOrden_));
        // Earlier selection values are dropped first, so only the requested letter can be selected
        // after the load.
        objControlador_->ValoresSeleccion_RESET();
        objControlador_->strIdioma = strIdioma_;
        if (p_lngSecuencia > 0) objControlador_->ValoresSeleccion_ADD(vb::Variant(p_lngSecuencia));
        // One condition on the tax identifier, however often the list loads.
        objControlador_->RemoveCondicionConsulta(QStringLiteral("NIF"));
        if (!strNif_.trimmed().isEmpty())
            objControlador_->AddCondicionConsulta(QStringLiteral("NIF"), QStringLiteral("="), vb::Variant(strNif_.trimmed()),
                                                  QStringLiteral("NIF"));
        objControlador_->CargarGrid(orden, false);
        // Scrolls the kept letter to the top, which is possible only once the grid is filled and
        // has a current row.
        if (p_lngSecuencia > 0 && objControlador_->lngFilas() > 0 && grdLista_->Row() > 0)
            grdLista_->setTopRow(grdLista_->Row());
    });
    QCoreApplication::processEvents();
}

// Expects the caller to have checked that the selected row exists. The result stays 0 unless the
// whole lookup succeeds.
qint32 F_LISTA::lngSecuenciaElegida() {
    qint32 secuencia = 0;
    vb::Trap trap(QStringLiteral("CMD_CLICK"));
    trap.step([&] {
        const qint32 fila = objControlador_->lngFilaSeleccionada();
        const vb::CollectionRef obj = objControlador_->Datos()->Sub(fila);
        const vb::Variant valor = obj->Item(QStringLiteral("SECUENCIA"));
        secuencia = qint32(ZNG_FOR::lngPAN_VAL(valor.isEmpty() || valor.isNull() ? QString() : valor.toStr()));
    });
    return secuencia;
}

void F_LISTA::cmd_Click(int p_intIndice) {
    if (p_intIndice == 3) {
        close();
        return;
    }
    const qint32 filas = objControlador_->lngFilas();
    const qint32 fila = objControlador_->lngFilaSeleccionada();
    // Nothing but exit works without a valid row, so a double click on an empty list does nothing.
    if (filas <= 0 || fila < 1 || fila > filas) return;
    // Read before the switch because sorting resets the selection; the number lets CargarLista
    // find the same letter in its new place.
    const qint32 secuencia = lngSecuenciaElegida();
    switch (p_intIndice) {
    case 0: ImprimirLista(); break;
    case 1: {
        vb::Trap trap(QStringLiteral("CMD_CLICK"));
        trap.step([&] {
            const bool porNombre = strCampoOrden_ == u"NOMBRE";
            strCampoOrden_ = porNombre ? QStringLiteral("NIF") : QStringLiteral("NOMBRE");
            cmd_[1]->setText(strMensaje(porNombre ? 4 : 3));
        });
        AjustarBotonOrden();
        CargarLista(secuencia);
        break;
    }
    case 2:
        // The dialog sets its result only here, so leaving by exit or the close box keeps the
        // initial 0.
        lngSecuencia = secuencia;
        close();
        break;
    default: break;
    }
}

void F_LISTA::ImprimirLista() {
    vb::Trap trap(QStringLiteral("Imprimir Lista"));
    trap.step([&] {
        if (!PRINCIPAL::objGestorObjetos) throw sinObjeto();
        QString objeto;
        qint32 titulo = 0, cuenta = 0;
        if (booRectificacion_) {
            objeto = QStringLiteral("LST_RECT"), titulo = 7, cuenta = 8;
        } else if (booRequerimiento_) {
            objeto = QStringLiteral("LST_REQ"), titulo = 5, cuenta = 6;
        } else if (booRecurso_) {
            objeto = QStringLiteral("LST_RECU"), titulo = 9, cuenta = 10;
        }
        const int fijas = grdLista_->FixedRows();
        // Heading rows are not counted: 13 grid rows with 1 fixed give 12 letters.
        const qint32 filas = grdLista_->Rows() - fijas;
        vb::Collection datos;
        for (int i = fijas; i <= grdLista_->Rows() - 1; ++i) {
            // With one heading row, grid row i is item i of the data; a grid row with no item
            // behind it, such as the blank one the grid starts with, is skipped.
            if (i < 1 || i > objControlador_->Datos()->Count()) continue;
            datos.Add(objControlador_->Datos()->Item(i));
        }
        vb::Collection totales;
        qint32 tamano = 7;
        objControlador_->ImprimirFlexGrid(strMensaje(titulo), strMensaje(cuenta) + u' ' + QString::number(filas),
                                          grdLista_, datos, *PRINCIPAL::objGestorObjetos, objeto, strIdioma_, totales,
                                          true, tamano);
    });
}

}  // namespace attached
