#pragma once
// The start window shown while the program starts: the institution's line,
// the application text, the tax year and one progress line. Fields are read
// when the window is first shown.
#include <QWidget>

class QLabel;

namespace screens {

class F_INICIO : public QWidget {
    Q_OBJECT
public:
    explicit F_INICIO(QWidget* parent = nullptr);

    QString strCaption = QStringLiteral("Valdriako Zenvora");
    QString strAplicacion;
    QString strEjercicio;

    // The progress line: the message, a space and "...".
    void strMensaje(const QString& p_strMensaje);
    void Descargar();

    QLabel* lblCaption() const { return lblCaption_; }
    QLabel* lblAplicacion() const { return lblAplicacion_; }
    QLabel* lblEjercicio() const { return lblEjercicio_; }
    QLabel* lblMensaje() const { return lblMensaje_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* lblCaption_;
    QLabel* lblAplicacion_;
    QLabel* lblEjercicio_;
    QLabel* lblMensaje_;
    bool cargado_ = false;
};

}  // namespace screens
