/*
 * Lists the pages of a document and hands the user's choice back through public members. The first
 * show event prepares the columns and texts, then fills the rows; that order matters because
 * filling needs the list wrapper created in the first step. The buttons and a double click share
 * one handler, which stores the choice and closes the window only when something was chosen.
 * Callers must test booAceptar before using a result, since a refused attempt may already have
 * overwritten it.
 */
#include "F_LISTA_PAGINAS.h"

#include "clsGesMSG.h"
#include "clsListView.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/Internos.h"
#include "vb/Error.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace printengine {

namespace {
// Sizes are given in twips, 15 to a pixel: 7650 by 5745 becomes 510 by 383 pixels.
int px(int twips) { return qRound(twips / 15.0); }
}  // namespace

F_LISTA_PAGINAS::F_LISTA_PAGINAS(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Páginas del documento _"));
    setModal(true);
    resize(px(7650), px(5745));
    lvPaginas_ = new QTreeWidget(this);
    lvPaginas_->setObjectName(QStringLiteral("lvPaginas"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    const char16_t* textos[2] = {u"&Aceptar _", u"&Cancelar _"};
    const char16_t* tags[2] = {u"MSG:ACEPTAR_BOTON", u"MSG:CANCELAR_BOTON"};
    for (int i = 0; i < 2; ++i) {
        cmd_[i] = new QPushButton(QString::fromUtf16(textos[i]), this);
        cmd_[i]->setObjectName(QStringLiteral("cmd%1").arg(i));
        cmd_[i]->setProperty("tag", QString::fromUtf16(tags[i]));
        cmd_[i]->setMinimumSize(px(1245), px(465));
        // Keeps the Enter key from pressing a button that merely happens to have become the
        // default one.
        cmd_[i]->setAutoDefault(false);
        botones->addWidget(cmd_[i]);
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    // The list follows the window's size, the buttons its right and bottom edges.
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, px(45), px(30));
    raiz->addWidget(lvPaginas_, 1);
    raiz->addLayout(botones);
    // A double click works as Accept. In selection mode that still means the ticked rows count,
    // not the row clicked.
    connect(lvPaginas_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!lvPaginas_->selectedItems().isEmpty()) cmd_Click(0);
    });
}

F_LISTA_PAGINAS::~F_LISTA_PAGINAS() = default;

// Two flags make each step run once per object: booCargado_ guards the setup, and booPrimeraVez_,
// set by that setup, guards the filling. Pages assigned after the first show are therefore not
// displayed.
void F_LISTA_PAGINAS::showEvent(QShowEvent* e) {
    if (!booCargado_) {
        booCargado_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
    if (booPrimeraVez_) {
        booPrimeraVez_ = false;
        CargarPaginas();
    }
}

void F_LISTA_PAGINAS::Form_Load() {
    try {
        // Without a message table the error is shown and the window still opens, but objListView_
        // stays null: no rows are loaded and Accept reports an error.
        if (!objGesMensajes) throw vb::Error(vb::errObjectRequired);
        objListView_ = std::make_unique<clsListView>();
        objListView_->Conectar(lvPaginas_, true, false, true);
        objListView_->booAgregarColumna(objGesMensajes->strMensaje(QStringLiteral("POS")), 800, 1);
        objListView_->booAgregarColumna(objGesMensajes->strMensaje(QStringLiteral("PAG")), 800, 2);
        // The description takes what the two 800-twip columns leave, with 400 to spare: 510 pixels
        // are 7650 twips, giving 5650. The lower bound of 0 covers a window narrower than 2000
        // twips.
        objListView_->booAgregarColumna(objGesMensajes->strMensaje(QStringLiteral("DESCRIPCION")),
                                        qMax(0, qRound(width() * 15.0) - 2000), -1);
        objGesMensajes->CargarMensajes(this, QStringLiteral("TITULO_LISTA_PAGINAS"), true);
        // Comes after the message table has been applied, so that the caller's title has the last
        // word.
        if (!strTituloAlternativo.isEmpty()) setWindowTitle(strTituloAlternativo);
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("Form_Load"));
    }
    booPrimeraVez_ = true;
}

void F_LISTA_PAGINAS::CargarPaginas() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (objListView_) {
            objListView_->Clear();
            if (colPaginas) {
                qint32 posicion = 0;
                for (const auto& e : colPaginas->entries()) {
                    const auto& pagina = *e.value.asCollection();
                    auto fila = vb::Collection::create();
                    // The first column is the position in the list, counted from 1, and not the
                    // sheet number. Ticking the second row returns 2 whatever its NUM_HOJA says.
                    fila->Add(QString::number(++posicion));
                    fila->Add(pagina.Sub(QStringLiteral("NUM_HOJA"))->Text(QStringLiteral("VALOR")));
                    fila->Add(pagina.Sub(QStringLiteral("DESCRIPCION"))->Text(QStringLiteral("VALOR")));
                    objListView_->booAgregarFila(fila);
                    // A tree row shows a check box only once it has a check state, so setting it
                    // to unchecked is what makes the row tickable.
                    if (booModoSeleccion)
                        lvPaginas_->topLevelItem(lvPaginas_->topLevelItemCount() - 1)->setCheckState(0, Qt::Unchecked);
                }
            }
            if (!booModoSeleccion) {
                const qint32 filas = objListView_->lngElementos();
                // 0 stands for the first row if there is one. A number outside the list, such as 7
                // with 5 rows, selects nothing.
                const qint32 fila = lngPaginaSeleccionada == 0 && filas > 0 ? 1 : lngPaginaSeleccionada;
                if (fila >= 1 && fila <= filas) objListView_->SeleccionarFila(fila);
            }
        }
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("CargarPaginas"));
    }
    // Stands after the catch so that the wait cursor is taken off on the error path too.
    QApplication::restoreOverrideCursor();
}

void F_LISTA_PAGINAS::cmd_Click(int index) {
    // Cleared first, so that cancelling, an empty choice or an error all leave it false.
    booAceptar = false;
    if (index != 0) {
        close();
        return;
    }
    try {
        if (!objGesMensajes || !objListView_) throw vb::Error(vb::errObjectRequired);
        if (booModoSeleccion) {
            // A fresh collection for each attempt; rows from an earlier refused one do not pile
            // up.
            colPaginasSeleccionadas = vb::Collection::create();
            for (int i = 0; i < lvPaginas_->topLevelItemCount(); ++i) {
                if (lvPaginas_->topLevelItem(i)->checkState(0) != Qt::Checked) continue;
                // Positions count as 16-bit numbers while they fit.
                if (i + 1 <= 32767) colPaginasSeleccionadas->Add(qint16(i + 1));
                else colPaginasSeleccionadas->Add(qint32(i + 1));
            }
            // With nothing ticked the user gets a message and the window stays open for another
            // try.
            if (colPaginasSeleccionadas->Count() == 0) {
                internos::caja(objGesMensajes->strMensaje(QStringLiteral("DEBE_SELECCIONAR_PAGINAS")));
                return;
            }
        } else {
            // 0 means that no row is selected, and it is refused in the same way.
            lngPaginaSeleccionada = objListView_->lngElementoSeleccionado();
            if (lngPaginaSeleccionada == 0) {
                internos::caja(objGesMensajes->strMensaje(QStringLiteral("DEBE_SELECCIONAR_PAGINA")));
                return;
            }
        }
        booAceptar = true;
        accept();
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QString());
        booAceptar = false;
    }
}

}  // namespace printengine
