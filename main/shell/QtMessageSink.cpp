#include "QtMessageSink.h"

#include "B_API.h"
#include "platform/Program.h"
#include "ui/Idioma.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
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

}  // namespace

ui::Answer QtMessageSink::show(const ui::MessageBox& box) {
    QMessageBox m(icono(box.icon), box.shownTitle(), box.text, QMessageBox::NoButton, QApplication::activeWindow());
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
    QFileDialog d(QApplication::activeWindow(), r.title, r.folder, r.filter);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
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
    if (d.exec() != QDialog::Accepted) return QString();
    const QStringList elegidos = d.selectedFiles();
    return elegidos.isEmpty() ? QString() : elegidos.first();
}

void QtMessageSink::showOutput(const ui::OutputNotice& n) {
    QMessageBox m(QMessageBox::Information, n.title.isEmpty() ? platform::appTitle() : n.title, n.text,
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
    m.setDefaultButton(m.addButton(QMessageBox::Ok));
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
