/*
 * Shows what a backup holds and asks whether to go on with restoring it. The first show runs
 * Form_Load, which opens two databases in turn: strBDL gives the column definitions kept in
 * campos_, then strBDE gives the presenter and the declarant rows. The rows stay raw in
 * colRegistros_; LLenarLista paints formatted copies of them, and a header click sorts the raw
 * rows and paints again. The public paths, colConsultas and the language must therefore be set
 * before the first show. The answer is left in booAceptar, to be read when closed() is emitted.
 */
#include "F_INFORME_CS.h"

#include "Comun.h"
#include "FCC.h"
#include "ZNG_BAS.h"
#include "clsOrdenacion.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "platform/Regional.h"
#include "ui/MessageSink.h"
#include "vb/Currency.h"
#include "vb/Trap.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace backup {

namespace {

// Design positions are in twips; the window works in pixels (15 twips each).
constexpr int px(int twips) { return twips / 15; }

// The window's string table: offsets 1..10, Spanish from 101, Basque from 201.
const char16_t* const kTextos[2][10] = {
    {u"&Aceptar", u"&Cancelar", u"Informe de la Copia de Seguridad", u"Copia de Seguridad",
     u"Contenido de la Copia Seguridad", u"Datos del Presentador", u"Fecha de la Copia", u"Nº Declarantes:",
     u"Resumen de los Declarantes",
     u"Al restaurar la copia de seguridad perderá todos los datos que tiene en el programa en este momento, "
     u"siendo sustituidos por los de la copia de seguridad. ¿Desea continuar?"},
    {u"&Onartu", u"&Utzi", u"Segurtasun-kopiaren txostena", u"Segurtasun kopia", u"Segurtasun-kopiaren edukia",
     u"Aurkezlearen datuak", u"Segurtasun-kopia data", u"Aitortzaileen kop.:", u"Aitortzaileen laburpena",
     u"Segurtasun kopia berreskuratzen baduzu programan dituzun datu guztiak galduko dituzu eta haien ordez "
     u"kopiakoak sartuko dituzu. Jarraitu nahi duzu?"}};

// The box of the routines that report "en F_INFORME_CS.<routine>.".
void errorRutina(const vb::Error& e, const QString& rutina) {
    ui::msgBox(e.description() + QStringLiteral("\r\nen F_INFORME_CS.") + rutina + QStringLiteral(".\r\n"),
               ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Error"), strTituloLibreria());
}

// An amount as the database gives it (a whole number, decimal text with a
// point, or a real number in the user's decimal separator) in "##,##0.00"
// with the system's separators ("3.037,23").
bool importeMostrado(const QString& p_strValor, QString& p_strSalida) {
    // The point is tried first and the system's decimal separator only if that fails, so "3037.23"
    // is read the same way under any regional setting. On false p_strSalida is left untouched, and
    // the caller keeps the original text.
    const QChar decimal = platform::Regional::current().decimalSeparator;
    vb::Currency importe;
    if (!vb::Currency::tryParse(p_strValor, importe, u'.') && !vb::Currency::tryParse(p_strValor, importe, decimal))
        return false;
    p_strSalida = FCC::strMEM_PAN_Currency(importe, true, 2, true);
    return true;
}

// Runs one routine's body and reports a vb::Error in a box that names the routine. The error stops
// there, so the caller goes on with whatever the body had done before it; other exception types
// pass through.
template <class F>
void paso(const QString& rutina, F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        errorRutina(e, rutina);
    }
}

}  // namespace

QString F_INFORME_CS::strTexto(int p_intBase, int p_intDesplazamiento) {
    // Offsets count from 1 and the table from 0: strTexto(200, 2) reads row 1, entry 1, "&Utzi". A
    // base other than 200 means Spanish, and an offset outside 1..10 gives an empty text.
    if (p_intDesplazamiento < 1 || p_intDesplazamiento > 10) return QString();
    return QString::fromUtf16(kTextos[p_intBase == 200 ? 1 : 0][p_intDesplazamiento - 1]);
}

F_INFORME_CS::F_INFORME_CS(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      colCampos_(vb::Collection::create()),
      colRegistros_(vb::Collection::create()),
      listView_(printengine::clsListView::Construccion::CopiaSeguridad) {
    setObjectName(QStringLiteral("F_INFORME_CS"));
    listView_.setStrNombre(QStringLiteral("LtCS"));
    resize(px(7290), px(6240));

    fra_ = new QFrame(this);
    fra_->setObjectName(QStringLiteral("Fra"));
    colocar(fra_, 0, 0, 7275, 5535);
    // The design's positions, with the labels as wide as the room beside them
    // (the design's widths cut the texts in this font).
    const int lblPos[6][4] = {{165, 150, 2250, 210},  {150, 450, 2250, 195},  {165, 1635, 7020, 285},
                              {165, 1305, 2300, 195}, {165, 5220, 1320, 195}, {120, 840, 4425, 315}};
    for (int i = 0; i < 6; ++i) {
        lbl_[i] = new QLabel(fra_);
        lbl_[i]->setObjectName(QStringLiteral("Lbl_%1").arg(i));
        // A placeholder: CargarMensajes puts the real texts in during the load, once the language
        // is known.
        lbl_[i]->setText(QStringLiteral("Label"));
        colocar(lbl_[i], lblPos[i][0], lblPos[i][1], lblPos[i][2], lblPos[i][3]);
    }
    // The count label grows to the right with the count behind its text.
    lbl_[4]->setMinimumWidth(px(1320));
    lbl_[4]->resize(px(4500), lbl_[4]->height());
    QFont negrita = lbl_[5]->font();
    negrita.setBold(true);
    lbl_[5]->setFont(negrita);
    const int datoPos[3][4] = {{2475, 150, 4650, 210}, {2475, 450, 4650, 210}, {2505, 1290, 4620, 210}};
    for (int i = 0; i < 3; ++i) {
        lblDato_[i] = new QLabel(fra_);
        lblDato_[i]->setObjectName(QStringLiteral("LblDato_%1").arg(i));
        colocar(lblDato_[i], datoPos[i][0], datoPos[i][1], datoPos[i][2], datoPos[i][3]);
    }
    line1_ = new QFrame(fra_);
    line1_->setFrameShape(QFrame::HLine);
    line1_->setFrameShadow(QFrame::Sunken);
    colocar(line1_, 90, 1130, 7020, 30);
    ltcs_ = new QTreeWidget(fra_);
    ltcs_->setObjectName(QStringLiteral("LtCS"));
    colocar(ltcs_, 165, 1920, 7020, 3225);
    const int cmdPos[2][4] = {{4485, 5685, 1260, 405}, {5775, 5685, 1260, 405}};
    for (int i = 0; i < 2; ++i) {
        cmd_[i] = new QPushButton(this);
        cmd_[i]->setObjectName(QStringLiteral("Cmd_%1").arg(i));
        colocar(cmd_[i], cmdPos[i][0], cmdPos[i][1], cmdPos[i][2], cmdPos[i][3]);
        // The index is captured by value, as the loop variable no longer exists when the click
        // arrives.
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    // Qt numbers header sections from 0 and LtCS_ColumnClick counts columns from 1, hence the + 1.
    connect(ltcs_->header(), &QHeaderView::sectionClicked, this,
            [this](int seccion) { LtCS_ColumnClick(seccion + 1); });
}

F_INFORME_CS::~F_INFORME_CS() = default;

void F_INFORME_CS::colocar(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

void F_INFORME_CS::setStrIdioma(const QString& p_strIdioma) {
    strIdioma_ = p_strIdioma;
    // The texts are taken from this base during the load, so a change after the first show reaches
    // only the question asked in Cmd_Click.
    intBaseTextos_ = p_strIdioma == QStringLiteral("E") ? 200 : 100;
}

void F_INFORME_CS::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The load belongs to the first show alone. Running it again would add the columns a second
    // time and append another count to the count label.
    if (cargado_) return;
    cargado_ = true;
    if (const QScreen* pantalla = screen()) move(pantalla->availableGeometry().center() - rect().center());
    Form_Load();
}

void F_INFORME_CS::Form_Load() {
    vb::Trap trap(QStringLiteral("Load"), strTituloLibreria());
    BooActivo = true;
    // The distance from the list's title to the list, 128 - 109 = 19 pixels in the design. It is
    // measured before booCargarPresentador, which may move both and needs it to keep them apart.
    lngSeparacion_ = ltcs_->y() - lbl_[2]->y();
    // This must come before the data: it sets the label texts that booCargarDeclaraciones extends
    // and the columns by which the rows are formatted.
    booInicializar(strBDL);
    std::shared_ptr<jet::Database> db;
    trap.step([&] { db = jet::Database::open(platform::nativePath(strBDE), false, true); });
    // If the data database does not open, both loaders are skipped and the window still shows,
    // with its list empty.
    if (trap.ok()) {
        booCargarPresentador(*db);
        booCargarDeclaraciones(*db);
        db->close();
    }
    // The controls are registered last, when booCargarPresentador can no longer move the list. The
    // same handler then serves resizeEvent.
    manejador_.InicializarFormularioNormal(this);
    manejador_.AsignarControlAdaptable(fra_, true, true, false, false, 1, 1);
    manejador_.AsignarControlAdaptable(ltcs_, true, true, false, false, 1, 1);
    manejador_.AsignarControlAdaptable(cmd_[0], false, false, true, true, 1, 1);
    manejador_.AsignarControlAdaptable(cmd_[1], false, false, true, true, 1, 1);
    manejador_.AsignarControlAdaptable(lbl_[4], false, false, false, true, 1, 1);
}

bool F_INFORME_CS::booInicializar(const QString& p_strBDL) {
    vb::Trap trap(QStringLiteral("Inicializar"), strTituloLibreria());
    std::shared_ptr<jet::Database> db;
    // Without this database the method ends here: no texts are set and no columns are added.
    if (!trap.step([&] { db = jet::Database::open(platform::nativePath(p_strBDL), false, true); })) return false;
    CargarMensajes();
    // The caller's titles replace the standard ones, so they must be applied after CargarMensajes.
    // A blank title keeps the standard text.
    if (!strTituloListaElementos_.trimmed().isEmpty()) lbl_[2]->setText(strTituloListaElementos_);
    if (!strTituloNumElementos_.trimmed().isEmpty()) lbl_[4]->setText(strTituloNumElementos_);
    // A failure here only marks the result; the columns that were read are still added to the
    // list.
    if (!booCargarCampos(*db)) trap.markFailed();
    listView_.setStrFicheroConfiguracion(strConfiguracion);
    listView_.Conectar(ltcs_, true, false);
    // Columns are added in the order of campos_, which is the ORDEN order. FormatearImportes and
    // LtCS_ColumnClick rely on that position to find a column's type.
    for (const clsCampoConsulta& c : campos_)
        if (!listView_.booAgregarColumna(c.strTitulo, c.lngLongitud, c.lngColAlignment(), true, 0))
            trap.markFailed();
    db->close();
    QString fichero;
    // The saved configuration is loaded only after the file name is set, the tree connected and
    // the columns in place.
    listView_.CargarConfiguracion(fichero);
    return trap.ok();
}

void F_INFORME_CS::CargarMensajes() {
    paso(QStringLiteral("CargarMensajes"), [&] {
        // The offsets do not follow the label indexes: text 4 goes to label 0 and text 9 to label
        // 2. Text 10 is the question, used by Cmd_Click.
        cmd_[0]->setText(strTexto(intBaseTextos_, 1));
        cmd_[1]->setText(strTexto(intBaseTextos_, 2));
        setWindowTitle(strTexto(intBaseTextos_, 3));
        lbl_[0]->setText(strTexto(intBaseTextos_, 4));
        lbl_[5]->setText(strTexto(intBaseTextos_, 5));
        lbl_[3]->setText(strTexto(intBaseTextos_, 6));
        lbl_[1]->setText(strTexto(intBaseTextos_, 7));
        lbl_[4]->setText(strTexto(intBaseTextos_, 8));
        lbl_[2]->setText(strTexto(intBaseTextos_, 9));
    });
}

bool F_INFORME_CS::booCargarCampos(jet::Database& db) {
    vb::Trap trap(QStringLiteral("Cargar Campos"), strTituloLibreria());
    vb::Collection filas;
    if (!ZNG_BAS::booConsultaDAO(db, filas, QStringLiteral("SELECT * FROM ") + strNombre +
                                                QStringLiteral(" ORDER BY ORDEN")))
        return false;
    for (const auto& e : filas.entries()) {
        clsCampoConsulta campo;
        campo.strIdioma = strIdioma_;
        if (!campo.booCargar(*e.value.asCollection())) trap.markFailed();
        // A failed Add marks the result as failed but does not drop the column: it still goes into
        // campos_, so the positions keep matching the query's rows.
        trap.step([&] { colCampos_->Add(campo.strTipo, campo.strNombre); });
        campos_.push_back(campo);
    }
    return trap.ok();
}

QString F_INFORME_CS::strConsultaRegistrada(const QString& p_strNombre) const {
    // No collection and an unknown name both give an empty text, which the two loaders take as a
    // missing query.
    if (!colConsultas || !colConsultas->Contains(p_strNombre)) return QString();
    return colConsultas->Text(p_strNombre);
}

bool F_INFORME_CS::booCargarPresentador(jet::Database& db) {
    vb::Trap trap(QStringLiteral("Cargar Presentador"), strTituloLibreria());
    const QString consulta = strConsultaRegistrada(QStringLiteral("RESUMEN_PRESENTADOR"));
    vb::Collection filas;
    if (consulta.isEmpty() || !ZNG_BAS::booConsultaDAO(db, filas, QStringLiteral("SELECT * FROM [") + consulta +
                                                                      QStringLiteral("]")))
        trap.markFailed();
    if (trap.failed()) {
        // No presenter line: the list title and the list move up into its place.
        lblDato_[2]->hide();
        lbl_[3]->hide();
        lbl_[2]->move(lbl_[2]->x(), lbl_[3]->y());
        // With the design's numbers the title goes from y 109 to 87 and the list from 128 to 87 +
        // 19 = 106, while its height grows from 215 to 234.
        ltcs_->setGeometry(ltcs_->x(), lbl_[3]->y() + lngSeparacion_, ltcs_->width(),
                           ltcs_->height() + lngSeparacion_);
        return false;
    }
    trap.step([&] {
        // Each row overwrites the label, so with several rows the last one stays. With no rows the
        // label stays empty and the presenter line is not hidden.
        for (const auto& e : filas.entries()) {
            const auto fila = e.value.asCollection();
            lblDato_[2]->setText(fila->Text(1) + QStringLiteral("  ") + fila->Text(2));
        }
    });
    return trap.ok();
}

bool F_INFORME_CS::booCargarDeclaraciones(jet::Database& db) {
    vb::Trap trap(QStringLiteral("Cargar Declaraciones"), strTituloLibreria());
    const QString consulta = strConsultaRegistrada(QStringLiteral("RESUMEN_DECLARANTES"));
    // The rows go into a new collection that replaces colRegistros_ only after the query has
    // succeeded.
    auto filas = vb::Collection::create();
    if (consulta.isEmpty()) {
        ui::msgBox(QStringLiteral("Falta la Consulta RESUMEN_DECLARANTES en la base de Datos"), ui::Icon::None,
                   ui::Buttons::Ok, std::nullopt, strTituloLibreria());
        return false;
    }
    if (!ZNG_BAS::booConsultaDAO(db, *filas, QStringLiteral("SELECT * FROM [") + consulta + QStringLiteral("]")))
        return false;
    // The whole path when it fits, otherwise its start and its end (the file
    // name) with an ellipsis between; the whole path in the tooltip.
    QLabel* ruta = lblDato_[0];
    // Qt's elision measures the pieces apart, so the text it gives can be a
    // pixel or two wider than asked: narrowed until it fits whole.
    const QFontMetrics fm(ruta->font());
    QString mostrada = fm.elidedText(strRutaCs, Qt::ElideMiddle, ruta->width());
    // The measured width is checked again after each narrowing. For a label 310 pixels wide the
    // tries go 309, 308 and so on, and stop at the first text that fits or when the width reaches
    // 0.
    for (int ancho = ruta->width() - 1; ancho > 0 && fm.horizontalAdvance(mostrada) > ruta->width(); --ancho)
        mostrada = fm.elidedText(strRutaCs, Qt::ElideMiddle, ancho);
    ruta->setText(mostrada);
    ruta->setToolTip(strRutaCs);
    trap.step([&] {
        const QFileInfo info(platform::nativePath(strRutaCs));
        // A missing backup file leaves the date blank and makes the method return false, but the
        // count and the list are still filled in.
        if (!info.exists()) throw vb::Error(vb::errFileNotFound);
        lblDato_[1]->setText(info.lastModified().toString(QStringLiteral("dd/MM/yyyy H:mm:ss")));
    });
    // The count is appended to the title already in the label: "Nº Declarantes:" with 12 rows
    // becomes "Nº Declarantes: 12".
    lbl_[4]->setText(lbl_[4]->text() + QStringLiteral(" ") + QString::number(filas->Count()));
    colRegistros_ = filas;
    LLenarLista();
    return trap.ok();
}

void F_INFORME_CS::LLenarLista() {
    paso(QStringLiteral("LLenarLista"), [&] {
        listView_.Clear();
        bool importes = false;
        for (const clsCampoConsulta& c : campos_)
            if (c.strTipo.startsWith(QStringLiteral("IM"))) importes = true;
        for (const auto& e : colRegistros_->entries()) {
            vb::CollectionRef fila = e.value.asCollection();
            // FormatearImportes returns a new row, so the one in colRegistros_ keeps its raw
            // values for sorting.
            if (importes) fila = FormatearImportes(*fila);
            // Each cell is formatted by its column's type, never guessed from
            // its text: a count is a whole number, not an amount.
            listView_.booAgregarFila(fila, QString(), -1, false, QString(), false);
        }
    });
}

vb::CollectionRef F_INFORME_CS::FormatearImportes(const vb::Collection& p_Fila) {
    auto salida = vb::Collection::create();
    paso(QStringLiteral("FormatearImportes"), [&] {
        for (int i = 0; i < int(campos_.size()); ++i) {
            // Cells are taken by position, so the query must return its columns in the order of
            // campos_. A value that cannot be formatted goes into the new row as it came.
            QString valor = p_Fila.Text(i + 1);
            QString formateado;
            // In an "IM" column "3037.23" is shown as "3.037,23" where the system uses those
            // separators.
            if (campos_[i].strTipo.startsWith(QStringLiteral("IM")) && importeMostrado(valor, formateado))
                valor = formateado;
            else if (campos_[i].strTipo == QStringLiteral("NUMERO") &&
                     printengine::clsListView::booFormatoEntero(valor, formateado))
                valor = formateado;
            salida->Add(valor, campos_[i].strNombre);
        }
    });
    return salida;
}

void F_INFORME_CS::LtCS_ColumnClick(qint32 p_lngColumna) {
    paso(QStringLiteral("LtCS_ColumnClick"), [&] {
        bool descendente = false;
        // The second click on a column sorts it descending and forgets it, so the third sorts
        // ascending again. Clicks on 3, 3, 3 give ascending, descending, ascending; a click on
        // another column starts ascending.
        if (p_lngColumna == lngUltimaColumna_) {
            descendente = true;
            lngUltimaColumna_ = -1;
        } else {
            lngUltimaColumna_ = p_lngColumna;
        }
        const QString tipo = p_lngColumna >= 1 && p_lngColumna <= int(campos_.size())
                                 ? campos_[p_lngColumna - 1].strTipo
                                 : QString();
        // The sort reorders colRegistros_ itself, and the list is then painted again from it. A
        // column number outside campos_ passes an empty type.
        clsOrdenacion().Ordenar(*colRegistros_, tipo, qint16(p_lngColumna), descendente);
        LLenarLista();
    });
}

void F_INFORME_CS::Cmd_Click(int index) {
    if (index == 0) {
        // Answering No leaves booAceptar False and the window closes all the same. The value is
        // set before close(), because closed() is emitted from inside that call.
        booAceptar = ui::msgBox(strTexto(intBaseTextos_, 10), ui::Icon::Information, ui::Buttons::YesNo,
                                windowTitle(), strTituloLibreria()) == ui::Answer::Yes;
    }
    close();
}

void F_INFORME_CS::closeEvent(QCloseEvent* e) {
    // The first close alone saves the list's configuration and emits closed(). BooActivo is
    // already False when the signal goes out, so a receiver sees the window as finished.
    if (!cerrado_) {
        cerrado_ = true;
        QString fichero;
        listView_.GuardarConfiguracion(fichero);
        BooActivo = false;
        QWidget::closeEvent(e);
        emit closed();
        return;
    }
    QWidget::closeEvent(e);
}

void F_INFORME_CS::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Resizes can arrive before the first show, when Form_Load has not yet registered the controls
    // with the handler.
    if (cargado_) manejador_.Resize(this);
}

}  // namespace backup
