#pragma once
// A window that shows lines of text, as one read-only block (style 1) or as a
// list (style 2), from a file and/or lines added one by one, and prints them
// in a fixed-width font on a printer chosen in the window.
#include "vb/Collection.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace filing {

class F_MOSTRAR : public QDialog {
    Q_OBJECT
public:
    explicit F_MOSTRAR(const QString& p_strIdioma = QStringLiteral("C"), QWidget* parent = nullptr);

    QString strTitulo;
    vb::CollectionRef colMensajes = vb::Collection::create();
    QString strFichero;

    // The largest file read; longer files show their first part only.
    static constexpr qint64 kTamanoMaximo = 16ll * 1024 * 1024;

    void EstiloLista() { intEstilo_ = 2; }
    void EstiloTexto() { intEstilo_ = 1; }
    void Clear() { colMensajes->Clear(); }
    void AddMensaje(const QString& p_strMensaje) { colMensajes->Add(p_strMensaje); }
    void CargarFichero();
    // Load: the style's control, the caption, the printers, the file, the lines.
    void Cargar();

    QPlainTextEdit* txtMensajes() const { return txt_; }
    QListWidget* lstMensajes() const { return lst_; }
    QComboBox* cboImpresoras() const { return cbo_; }
    QPushButton* cmd() const { return cmd_; }

public slots:
    void Imprimir();

private:
    QString strIdioma_;
    int intEstilo_ = 1;
    QComboBox* cbo_;
    QPushButton* cmd_;
    QPlainTextEdit* txt_;
    QListWidget* lst_;
};

}  // namespace filing
