#pragma once
// A small always-on-top progress window for long steps on the one UI thread:
// a measured bar the caller advances, or a busy bar a timer advances by
// itself and that starts over when full. Cancel only raises a flag that the
// caller reads between items; every advance and every text change lets
// pending events run, which is when Cancel and the timer are served.
#include "clsOpcionesImpresion.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace filing {

class F_AVANCE : public QDialog {
public:
    // The message that leaves the shown message as it is.
    static inline const QString kSinMensaje = QStringLiteral("@@##~%");

    explicit F_AVANCE(QWidget* parent = nullptr);
    ~F_AVANCE() override;

    // Read when the window loads (lngIncremento, booAutoReverse and
    // booAutoIncremento at every step).
    qint32 lngMinimo = 1;
    qint32 lngMaximo = 100;
    qint32 lngIncremento = 1;
    bool booHabilitarCancelar = false;
    bool booVisibleCancelar = true;
    bool booAutoReverse = false;
    bool booAutoIncremento = false;
    double dblSegundos = 0.3;
    // Set by a press on Cancel.
    bool booCancelarPulsado = false;

    void setStrTitulo(const QString& v);
    void setStrCancelar(const QString& v);
    void setStrMensaje(const QString& v);

    void Avanzar(const QString& p_strMensaje);
    void Incrementar(qint32 p_lngValor, const QString& p_strMensaje);
    void Descargar(bool p_booAvanceRapido);
    void Clear();

    // Shows the window without a modal loop (loading it first).
    void Mostrar();
    bool booCargadoAhora() const { return booCargado; }

    QLabel* lblTitulo = nullptr;
    QLabel* lblMensaje = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QProgressBar* Pgb = nullptr;
    QTimer* Timer = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;  // Esc presses Cancel while it is enabled

private:
    void Form_Load();
    void Form_Unload();
    void Reiniciar();

    bool booCargado = false;
    QString strTitulo_, strMensaje_, strCancelar_;
};

// The filing manager's general progress window (frmAvance): its settings
// are handed to a new window when it is shown.
class AvancePresentacion : public clsProgresoPresentacion {
public:
    void Mostrar() override;
    void Avanzar(const QString& p_strTexto) override;
    void Descargar() override;

private:
    std::unique_ptr<F_AVANCE> ventana_;
};

}  // namespace filing
