#include "QtMessageSink.h"

#include "B_API.h"
#include "FCC.h"
#include "ZNG_FIC.h"
#include "platform/Program.h"
#include "ui/AnchoTitulo.h"
#include "ui/Idioma.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <vector>

namespace shell {

namespace {

struct Boton {
    QMessageBox::StandardButton qt;
    ui::Answer respuesta;
};

std::vector<Boton> botones(ui::Buttons b) {
    using Q = QMessageBox;
    using A = ui::Answer;
    switch (b) {
    case ui::Buttons::Ok: return {{Q::Ok, A::Ok}};
    case ui::Buttons::OkCancel: return {{Q::Ok, A::Ok}, {Q::Cancel, A::Cancel}};
    case ui::Buttons::AbortRetryIgnore: return {{Q::Abort, A::Abort}, {Q::Retry, A::Retry}, {Q::Ignore, A::Ignore}};
    case ui::Buttons::YesNoCancel: return {{Q::Yes, A::Yes}, {Q::No, A::No}, {Q::Cancel, A::Cancel}};
    case ui::Buttons::YesNo: return {{Q::Yes, A::Yes}, {Q::No, A::No}};
    case ui::Buttons::RetryCancel: return {{Q::Retry, A::Retry}, {Q::Cancel, A::Cancel}};
    }
    return {{Q::Ok, A::Ok}};
}

QMessageBox::Icon icono(ui::Icon i) {
    switch (i) {
    case ui::Icon::None: return QMessageBox::NoIcon;
    case ui::Icon::Information: return QMessageBox::Information;
    case ui::Icon::Warning: return QMessageBox::Warning;
    case ui::Icon::Critical: return QMessageBox::Critical;
    case ui::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Where a box or chooser goes: centred on its window or, with none, on the
// screen of the mouse pointer, its frame (title bar included) whole within
// the screen's free area. Placed by the program, so that the window manager
// does not put a box without a window in its own corner.
void Situar(QWidget& w) {
    const QWidget* madre = w.parentWidget() ? w.parentWidget()->window() : nullptr;
    if (madre && !madre->isVisible()) madre = nullptr;
    const QScreen* pantalla = madre ? madre->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!pantalla) pantalla = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect libre = pantalla->availableGeometry();
    // The frame's size once the window manager framed the window; before,
    // the window's own size.
    QSize marco = w.frameGeometry().size().expandedTo(w.size());
    // A window larger than the screen (the file chooser on a small screen)
    // shrinks to it, as far as its least size lets it.
    if (marco.width() > libre.width() || marco.height() > libre.height()) {
        const QSize borde = marco - w.size();
        w.resize(w.size().boundedTo(libre.size() - borde).expandedTo(w.minimumSize()));
        marco = w.size() + borde;
    }
    const QPoint centro = madre ? madre->frameGeometry().center() : libre.center();
    const int x = std::clamp(centro.x() - marco.width() / 2, libre.left(),
                             std::max(libre.left(), libre.right() + 1 - marco.width()));
    const int y = std::clamp(centro.y() - marco.height() / 2, libre.top(),
                             std::max(libre.top(), libre.bottom() + 1 - marco.height()));
    w.move(x, y);
}

// Once a box or chooser is up it takes the keyboard: raised and activated,
// also when no window of the program was active to hand it the focus.
void Activar(QWidget& w) {
    QTimer::singleShot(0, &w, [v = QPointer<QWidget>(&w)] {
        if (!v || !v->isVisible()) return;
        v->raise();
        v->activateWindow();
    });
}

// A box at least as wide as its title, so that the window manager shows the
// title whole: the box sets its own fixed size whenever it lays itself out,
// from its texts and buttons, so the title's width goes on after that.
class CajaMensaje : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        Ensanchar();
        Situar(*this);
        Activar(*this);
    }
    bool event(QEvent* e) override {
        const bool r = QMessageBox::event(e);
        if (e->type() == QEvent::LayoutRequest) Ensanchar();
        return r;
    }

private:
    // The box sizes itself to its text only once it is up: a title's width
    // goes on that size, never on the size of a box not yet laid out, and it
    // only ever widens what the text needs (the width the box fixed for
    // itself), the height following the text at the new width.
    void Ensanchar() {
        if (!isVisible()) return;
        int ancho = ui::intAnchoTitulo(*this);
        if (const QScreen* pantalla = screen()) ancho = std::min(ancho, pantalla->availableGeometry().width());
        if (ancho <= std::max(width(), minimumWidth())) return;
        setFixedWidth(ancho);
        if (layout() && layout()->hasHeightForWidth()) setFixedHeight(layout()->totalHeightForWidth(ancho));
        Situar(*this);
    }
};

// The file and folder chooser, placed and activated as the boxes.
class Selector : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void showEvent(QShowEvent* e) override {
        QFileDialog::showEvent(e);
        Situar(*this);
        Activar(*this);
    }
};

// A file's size as the file chooser's list shows it, in the system's
// notation: bytes below 1 KiB ("1.023 bytes"), else the largest binary unit
// it reaches with two decimals ("486,10 KiB").
QString strTamanoFichero(qint64 p_lngBytes) {
    if (p_lngBytes < 1024)
        return FCC::strPonerSeparadoresMiles(QString::number(p_lngBytes)) +
               ui::strTexto(QStringLiteral(" bytes"), QStringLiteral(" byte-ak"));
    static const char* const unidades[] = {" KiB", " MiB", " GiB", " TiB", " PiB", " EiB"};
    double valor = double(p_lngBytes) / 1024.0;
    int unidad = 0;
    while (valor >= 1024.0 && unidad < 5) {
        valor /= 1024.0;
        ++unidad;
    }
    return FCC::strMEM_PAN_Currency(vb::Currency::fromDouble(valor), true, 2, true) +
           QString::fromLatin1(unidades[unidad]);
}

// The file chooser's list with its sizes and dates in the program's
// language: the toolkit's list writes them in the machine's own locale,
// whatever the program's language is.
class ListaEnElIdioma : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& p_Indice, int p_intRol) const override {
        const auto* modelo = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!modelo || p_intRol != Qt::DisplayRole || (p_Indice.column() != 1 && p_Indice.column() != 3))
            return QIdentityProxyModel::data(p_Indice, p_intRol);
        const QModelIndex origen = mapToSource(p_Indice);
        if (p_Indice.column() == 3) return QLocale().toString(modelo->lastModified(origen), QLocale::ShortFormat);
        const QFileInfo fichero = modelo->fileInfo(origen);
        if (!fichero.isFile()) return QIdentityProxyModel::data(p_Indice, p_intRol);
        return strTamanoFichero(fichero.size());
    }
};

// The title a box shows. Given none, the component's own name, or the
// program's when the component names none. An explicitly empty title stays
// blank: the toolkit puts the program's name on a window without a title.
QString tituloVentana(const ui::MessageBox& box) {
    if (box.title) return box.title->isEmpty() ? QStringLiteral(" ") : *box.title;
    return box.appTitle.isEmpty() ? platform::appTitle() : box.appTitle;
}

// The dialog's filters with the legacy patterns as this file system's:
// "Ficheros de soporte (*.*)" lists every file, also "RT2011", which has
// no dot.
QString strFiltrosNativos(const QString& p_strFiltros) {
    QStringList filtros = p_strFiltros.split(QStringLiteral(";;"));
    for (QString& filtro : filtros) {
        const qsizetype abre = filtro.lastIndexOf(u'('), cierra = filtro.lastIndexOf(u')');
        if (abre < 0 || cierra < abre) continue;
        QStringList patrones = filtro.mid(abre + 1, cierra - abre - 1).split(u' ', Qt::SkipEmptyParts);
        for (QString& patron : patrones) patron = ZNG_FIC::strFiltroNativo(patron);
        filtro = filtro.left(abre + 1) + patrones.join(u' ') + filtro.mid(cierra);
    }
    return filtros.join(QStringLiteral(";;"));
}

}  // namespace

ui::Answer QtMessageSink::show(const ui::MessageBox& box) {
    CajaMensaje m(icono(box.icon), tituloVentana(box), box.text, QMessageBox::NoButton, QApplication::activeWindow());
    // A box shown while a progress window stays on top goes above it: the
    // user has to read it to go on.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            m.setWindowFlag(Qt::WindowStaysOnTopHint);
            break;
        }
    const std::vector<Boton> bs = botones(box.buttons);
    for (const Boton& b : bs) m.addButton(b.qt);
    const int defecto = box.defaultButton - 1;
    if (defecto >= 0 && defecto < int(bs.size())) m.setDefaultButton(bs[defecto].qt);
    const auto elegido = QMessageBox::StandardButton(m.exec());
    for (const Boton& b : bs)
        if (b.qt == elegido) return b.respuesta;
    // Closed without a button: the box's cancel answer, else its only one.
    for (const Boton& b : bs)
        if (b.respuesta == ui::Answer::Cancel || b.respuesta == ui::Answer::No) return b.respuesta;
    return bs.front().respuesta;
}

QString QtMessageSink::askFile(const ui::FileRequest& r) {
    Selector d(QApplication::activeWindow(), r.title, r.folder, strFiltrosNativos(r.filter));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setProxyModel(new ListaEnElIdioma(&d));
    switch (r.kind) {
    case ui::FileRequest::Kind::Open:
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        break;
    case ui::FileRequest::Kind::Save:
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setOption(QFileDialog::DontConfirmOverwrite, true);
        break;
    case ui::FileRequest::Kind::Folder:
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
    if (!r.acceptLabel.isEmpty()) d.setLabelText(QFileDialog::Accept, r.acceptLabel);
    if (!r.rejectLabel.isEmpty()) d.setLabelText(QFileDialog::Reject, r.rejectLabel);
    // Room for the places' names ("Nire ordenagailua") and the list's columns.
    d.resize(860, 480);
    if (auto* division = d.findChild<QSplitter*>(QStringLiteral("splitter"))) division->setSizes({190, 670});
    // The size, kind and date columns wide enough for their headings and
    // their texts in the program's language; the name takes the rest.
    if (auto* lista = d.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics letra = lista->fontMetrics();
        const QAbstractItemModel* modelo = lista->model();
        const QString muestras[] = {strTamanoFichero(999999999), QStringLiteral("documento de texto sencillo"),
                                    QLocale().toString(QDateTime(QDate(2088, 12, 28), QTime(23, 58)),
                                                       QLocale::ShortFormat)};
        int otras = 0;
        for (int c = 1; c <= 3 && modelo && c < modelo->columnCount(); ++c) {
            const QString cabecera = modelo->headerData(c, Qt::Horizontal).toString();
            lista->setColumnWidth(c, std::max(letra.horizontalAdvance(cabecera), letra.horizontalAdvance(muestras[c - 1])) + 24);
            otras += lista->columnWidth(c);
        }
        // The list's share of the window, less its frame and scroll bar.
        lista->setColumnWidth(0, std::max(160, 670 - 24 - otras));
    }
    if (d.exec() != QDialog::Accepted) return QString();
    const QStringList elegidos = d.selectedFiles();
    return elegidos.isEmpty() ? QString() : elegidos.first();
}

void QtMessageSink::showOutput(const ui::OutputNotice& n) {
    CajaMensaje m(QMessageBox::Information, n.title.isEmpty() ? platform::appTitle() : n.title, n.text,
                  QMessageBox::NoButton, QApplication::activeWindow());
    m.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* abrir = nullptr;
    QPushButton* carpeta = nullptr;
    if (!n.paths.isEmpty()) {
        abrir = m.addButton(ui::strTexto(QStringLiteral("&Abrir"), QStringLiteral("&Ireki")), QMessageBox::ActionRole);
        abrir->setObjectName(QStringLiteral("abrir"));
        if (!QFileInfo(n.paths.first()).isDir()) {
            carpeta = m.addButton(ui::strTexto(QStringLiteral("Abrir &carpeta"), QStringLiteral("Ireki &karpeta")),
                                  QMessageBox::ActionRole);
            carpeta->setObjectName(QStringLiteral("carpeta"));
        }
    }
    // Escape and the window's close box close it as its Ok does: beside the
    // open buttons the box would find no button of its own to close with.
    QPushButton* aceptar = m.addButton(QMessageBox::Ok);
    m.setDefaultButton(aceptar);
    m.setEscapeButton(aceptar);
    m.exec();
    if (!abrir) return;
    const QString ruta = n.paths.first();
    if (m.clickedButton() == abrir) {
        QString parametros, carpetaTrabajo;
        if (QFileInfo(ruta).isDir())
            general::B_API::ExplorarCarpeta(nullptr, ruta);
        else
            general::B_API::booAbrirConProgramaAsociado(nullptr, ruta, parametros, carpetaTrabajo);
    } else if (carpeta && m.clickedButton() == carpeta) {
        general::B_API::ExplorarCarpeta(nullptr, QFileInfo(ruta).absolutePath());
    }
}

}  // namespace shell
