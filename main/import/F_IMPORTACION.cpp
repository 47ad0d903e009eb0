/*
 * Drives an import from choosing the file to storing the choices, while the manager holds the
 * nodes and blocks. MostrarArbol draws them, and a tick in the tree is written straight back into
 * its block, where the buttons look for it. The work is called directly from the window's slots;
 * the manager reports through booAvance, which lets pending events in, so Cancel, Escape and
 * closing can raise a flag that the report returns. Fase with a message number opens each step and
 * Fase(0) ends the work.
 */
#include "import/F_IMPORTACION.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ZNG_FIC.h"
#include "import/clsGestorImportacion.h"
#include "ui/MessageSink.h"

namespace importacion {

namespace {
using namespace Qt::StringLiterals;
constexpr int kRolBloque = Qt::UserRole + 1;  // index of the block + 1 on a withholder's item
}  // namespace

F_IMPORTACION::F_IMPORTACION(clsGestorImportacion& p_Gestor, QWidget* parent)
    : QDialog(parent), gestor_(p_Gestor) {
    setObjectName(u"F_IMPORTACION"_s);
    setModal(true);
    setWindowTitle(gestor_.strMensaje(20));
    auto* v = new QVBoxLayout(this);

    auto* fra = new QGroupBox(gestor_.strTitulo(), this);
    auto* fila = new QHBoxLayout(fra);
    fila->addWidget(new QLabel(gestor_.strMensaje(21), fra));
    txtFichero_ = new QLineEdit(fra);
    txtFichero_->setObjectName(u"txtFichero"_s);
    txtFichero_->setMinimumWidth(360);
    fila->addWidget(txtFichero_, 1);
    cmdExaminar_ = new QPushButton(gestor_.strMensaje(22), fra);
    cmdExaminar_->setObjectName(u"cmdExaminar"_s);
    cmdLeer_ = new QPushButton(gestor_.strMensaje(23), fra);
    cmdLeer_->setObjectName(u"cmdLeer"_s);
    fila->addWidget(cmdExaminar_);
    fila->addWidget(cmdLeer_);
    v->addWidget(fra);

    arbol_ = new QTreeWidget(this);
    arbol_->setObjectName(u"Arbol"_s);
    arbol_->setColumnCount(3);
    arbol_->setHeaderLabels({gestor_.strMensaje(26), gestor_.strMensaje(27), gestor_.strMensaje(28)});
    arbol_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    arbol_->header()->setSectionResizeMode(kColImportar, QHeaderView::ResizeToContents);
    arbol_->header()->setSectionResizeMode(kColReemplazar, QHeaderView::ResizeToContents);
    arbol_->header()->setStretchLastSection(false);
    v->addWidget(arbol_, 1);

    auto* avance = new QHBoxLayout;
    lblFase_ = new QLabel(this);
    lblFase_->setObjectName(u"lblFase"_s);
    pgbAvance_ = new QProgressBar(this);
    pgbAvance_->setObjectName(u"pgbAvance"_s);
    cmdCancelar_ = new QPushButton(gestor_.strMensaje(169), this);
    cmdCancelar_->setObjectName(u"cmdCancelar"_s);
    avance->addWidget(lblFase_);
    avance->addWidget(pgbAvance_, 1);
    avance->addWidget(cmdCancelar_);
    v->addLayout(avance);
    for (QWidget* w : {static_cast<QWidget*>(lblFase_), static_cast<QWidget*>(pgbAvance_),
                       static_cast<QWidget*>(cmdCancelar_)})
        w->hide();

    auto* abajo = new QHBoxLayout;
    lblResumen_ = new QLabel(this);
    lblResumen_->setObjectName(u"lblResumen"_s);
    abajo->addWidget(lblResumen_, 1);
    cmdImportar_ = new QPushButton(gestor_.strMensaje(24), this);
    cmdImportar_->setObjectName(u"cmdImportar"_s);
    cmdSalir_ = new QPushButton(gestor_.strMensaje(25), this);
    cmdSalir_->setObjectName(u"cmdSalir"_s);
    abajo->addWidget(cmdImportar_);
    abajo->addWidget(cmdSalir_);
    v->addLayout(abajo);

    // Otherwise Enter in the path box could press one of these buttons.
    for (QPushButton* b : {cmdExaminar_, cmdLeer_, cmdImportar_, cmdSalir_, cmdCancelar_}) b->setAutoDefault(false);
    connect(cmdCancelar_, &QPushButton::clicked, this, &F_IMPORTACION::Cancelar);
    gestor_.AsignarAvance([this](int hecho, int total) { return booAvance(hecho, total); });
    connect(cmdExaminar_, &QPushButton::clicked, this, &F_IMPORTACION::Examinar);
    connect(cmdLeer_, &QPushButton::clicked, this, &F_IMPORTACION::Leer);
    connect(cmdImportar_, &QPushButton::clicked, this, &F_IMPORTACION::ImportarElegidos);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtFichero_, &QLineEdit::textChanged, this, [this] { ActualizarBotones(); });
    connect(arbol_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int columna) {
        if (booCargando_) return;
        // The role holds the block index plus 1, so an item without it, such as a fault line,
        // reads 0 and gives -1, which is refused; the first block reads 1 and gives 0.
        const int indice = item->data(0, kRolBloque).toInt() - 1;
        if (indice < 0 || indice >= int(gestor_.Bloques().size())) return;
        auto& b = gestor_.Bloques()[size_t(indice)];
        const bool marcado = item->checkState(columna) == Qt::Checked;
        if (columna == kColImportar) b.booImportar = marcado;
        if (columna == kColReemplazar) b.booReemplazar = marcado;
        ActualizarBotones();
    });
    resize(780, 500);
    ActualizarBotones();
}

// The manager is only referenced and can outlive the window; left in place, its callback would
// call into a destroyed object.
F_IMPORTACION::~F_IMPORTACION() { gestor_.AsignarAvance(nullptr); }

// Switches the window between working and idle. Each call clears the cancel flag, so an earlier
// request doesn't stop a new step. Back at idle, ActualizarBotones decides on Read and Import from
// the present state instead of enabling them outright.
void F_IMPORTACION::Fase(qint32 p_lngFase) {
    booTrabajando_ = p_lngFase != 0;
    booCancelar_ = false;
    lblFase_->setText(booTrabajando_ ? gestor_.strMensaje(p_lngFase) : QString());
    // Minimum and maximum both 0 show a busy bar until the first report gives a total.
    pgbAvance_->setRange(0, 0);
    for (QWidget* w : {static_cast<QWidget*>(lblFase_), static_cast<QWidget*>(pgbAvance_),
                       static_cast<QWidget*>(cmdCancelar_)})
        w->setVisible(booTrabajando_);
    cmdCancelar_->setEnabled(booTrabajando_);
    for (QWidget* w : {static_cast<QWidget*>(txtFichero_), static_cast<QWidget*>(cmdExaminar_),
                       static_cast<QWidget*>(arbol_), static_cast<QWidget*>(cmdSalir_)})
        w->setEnabled(!booTrabajando_);
    if (booTrabajando_) {
        cmdLeer_->setEnabled(false);
        cmdImportar_->setEnabled(false);
        cmdCancelar_->setFocus();
    } else {
        ActualizarBotones();
    }
    // Paints the new state now, as the step that follows holds up the event loop between its
    // reports.
    QCoreApplication::processEvents();
}

// Progress callback of the manager; false asks it to stop. A total of 0 is raised to 1, since a
// range of 0 to 0 would show the busy bar, and the value is capped: 12 of 10 shows as 10. Handling
// events here is what lets Cancel be clicked, and why the slots that start work check
// booTrabajando_ against a nested run.
bool F_IMPORTACION::booAvance(int p_intHecho, int p_intTotal) {
    pgbAvance_->setRange(0, std::max(1, p_intTotal));
    pgbAvance_->setValue(std::min(p_intHecho, p_intTotal));
    QCoreApplication::processEvents();
    return !booCancelar_;
}

void F_IMPORTACION::Cancelar() {
    if (!booTrabajando_) return;
    // Only a request: the step goes on until its next report returns false. One is enough, so the
    // button is disabled.
    booCancelar_ = true;
    cmdCancelar_->setEnabled(false);
}

void F_IMPORTACION::reject() {
    // Escape while a step runs stops the step; the window stays.
    if (booTrabajando_) {
        Cancelar();
        return;
    }
    QDialog::reject();
}

// Closing while a step runs acts as Escape does: the step's calls are still on the stack and
// report to this window, so it has to stay until they return.
void F_IMPORTACION::closeEvent(QCloseEvent* e) {
    if (booTrabajando_) {
        Cancelar();
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

QTreeWidgetItem* F_IMPORTACION::itemBloque(const QString& p_strClave) const {
    const auto encontrados = arbol_->findItems(u"*"_s, Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem* i : encontrados)
        if (i->data(0, Qt::UserRole).toString().compare(p_strClave, Qt::CaseInsensitive) == 0) return i;
    return nullptr;
}

void F_IMPORTACION::Examinar() {
    ui::FileRequest pedido;
    pedido.kind = ui::FileRequest::Kind::Open;
    pedido.title = gestor_.strTitulo();
    pedido.folder = ZNG_FIC::strExtraerRuta(txtFichero_->text());
    pedido.fileName = txtFichero_->text();
    pedido.filter = gestor_.strMensaje(38) + u" (*.txt *.TXT);;"_s + gestor_.strMensaje(1) + u" (*)"_s;
    const QString elegido = ui::sink().askFile(pedido);
    if (elegido.isEmpty()) return;
    txtFichero_->setText(elegido);
    Leer();
}

void F_IMPORTACION::Leer() {
    if (booTrabajando_ || txtFichero_->text().trimmed().isEmpty()) return;
    Fase(166);
    // Checking follows only a successful read, but the tree is redrawn either way from what the
    // manager holds.
    if (gestor_.booLeerFichero(txtFichero_->text().trimmed())) {
        Fase(167);
        gestor_.booValidar();
    }
    Fase(0);
    MostrarArbol();
    // Has to come after MostrarArbol, which writes its own summary into the same label.
    if (gestor_.booCancelado()) lblResumen_->setText(gestor_.strMensaje(170));
}

// Builds the tree from the manager's nodes in one pass, which works because booAgregarNodo refuses
// a node whose parent isn't there yet. Upper-case keys make the lookup ignore case, as the node
// list does. An empty parent key finds nothing and gives a top item.
void F_IMPORTACION::MostrarArbol() {
    booCargando_ = true;
    arbol_->clear();
    QMap<QString, QTreeWidgetItem*> items;
    std::vector<QTreeWidgetItem*> desplegar;
    for (const auto& n : gestor_.Arbol().Nodos()) {
        QTreeWidgetItem* padre = items.value(n.strClavePadre.toUpper(), nullptr);
        auto* item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(arbol_);
        item->setText(0, n.strTexto);
        item->setData(0, Qt::UserRole, n.strClave);
        if (n.strTipo == u"GRUPO") {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        // Added before the child nodes, which come later in the list, so the attached texts stand
        // first under their node.
        for (const QString& l : n.lineas) {
            auto* linea = new QTreeWidgetItem(item);
            linea->setText(0, l);
            linea->setToolTip(0, l);
            linea->setForeground(0, QColor(160, 0, 0));
            linea->setFlags(Qt::ItemIsEnabled);
        }
        items.insert(n.strClave.toUpper(), item);
        if (n.booDesplegado) desplegar.push_back(item);
    }
    auto& bloques = gestor_.Bloques();
    int importables = 0;
    for (size_t i = 0; i < bloques.size(); ++i) {
        const auto& b = bloques[i];
        QTreeWidgetItem* item = items.value(b.strClave.toUpper(), nullptr);
        if (!item) continue;
        item->setData(0, kRolBloque, int(i + 1));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (b.booImportable()) flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        // A column shows a box only once a check state is set: a block that can't be imported gets
        // none, and the replace box appears just where booExiste is set.
        if (!b.booImportable()) continue;
        item->setCheckState(kColImportar, b.booImportar ? Qt::Checked : Qt::Unchecked);
        ++importables;
        if (b.booExiste) item->setCheckState(kColReemplazar, b.booReemplazar ? Qt::Checked : Qt::Unchecked);
    }
    for (QTreeWidgetItem* i : desplegar) i->setExpanded(true);
    lblResumen_->setText(gestor_.strMensaje(45).arg(bloques.size()).arg(importables));
    booCargando_ = false;
    ActualizarBotones();
}

// One importable block with either choice set is enough for Import. This reads the blocks, not the
// tree, so a tick has to be stored in its block before the call.
void F_IMPORTACION::ActualizarBotones() {
    cmdLeer_->setEnabled(!txtFichero_->text().trimmed().isEmpty());
    bool elegido = false;
    for (const auto& b : gestor_.Bloques())
        if (b.booImportable() && (b.booImportar || b.booReemplazar)) elegido = true;
    cmdImportar_->setEnabled(elegido);
}

void F_IMPORTACION::ImportarElegidos() {
    if (booTrabajando_) return;
    QStringList avisos;
    int retenedores = 0, perceptores = 0;
    Fase(168);
    // Fills the notices and both counts through its references; a cancelled run then gets message
    // 171 instead of 36, with the same two counts.
    gestor_.booImportarDatos(avisos, retenedores, perceptores);
    Fase(0);
    QString texto =
        gestor_.strMensaje(gestor_.booCancelado() ? 171 : 36).arg(retenedores).arg(perceptores);
    if (!avisos.isEmpty()) texto += u"\n\n"_s + gestor_.strMensaje(40) + u'\n' + avisos.join(u'\n');
    ui::msgBox(texto, avisos.isEmpty() ? ui::Icon::Information : ui::Icon::Warning, ui::Buttons::Ok,
               gestor_.strTitulo());
    MostrarArbol();
}

}  // namespace importacion
