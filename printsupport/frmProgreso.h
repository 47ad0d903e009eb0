#pragma once
// The progress window of the print module (5235 x 2190 twips): current step,
// bar with its percentage, Cancel button and general step. Cancel and the
// user's close ask the cancel question; Yes sets booCancelado.
#include <QDialog>
#include <optional>

#include "clsGestorProgreso.h"

class QLabel;
class QPushButton;
class QFrame;

namespace printsupport {

class frmProgreso : public QDialog, public VistaProgreso {
    Q_OBJECT
public:
    explicit frmProgreso(QWidget* parent = nullptr);

    bool booCancelado() const override { return booCancelado_; }
    QString strMensajeCancelacion() const { return strMensajeCancelacion_; }
    QString strIdioma() const { return strIdioma_; }

    void Idioma(const QString& idioma) override { strIdioma_ = idioma; }
    void Mostrar() override;
    void ProcesoEnCurso(const QString& texto) override;
    void Icono(const QString& fichero) override;
    void Barra(double anchoTwips, const QString& porcentaje, bool fondoMenu) override;
    void Titulo(const QString& titulo) override;
    void ProcesoGeneral(const QString& texto) override;
    void MensajeCancelacion(const QString& texto) override { strMensajeCancelacion_ = texto; }
    void Cerrar() override;

    void cmdCancelar_Click();
    QPushButton* cmdCancelar() const { return cmdCancelar_; }
    QLabel* lblProceso() const { return lblProceso_; }
    QLabel* lblProgreso() const { return lblProgreso_; }
    QLabel* lblPorcentajeProgreso() const { return lblPorcentaje_; }
    QLabel* lblProcesoGeneral() const { return lblProcesoGeneral_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Cargar();
    bool booPreguntar();

    // The bar as last drawn (width in twips, percentage text, menu background).
    struct EstadoBarra {
        double ancho;
        QString porcentaje;
        bool fondoMenu;
        bool operator==(const EstadoBarra&) const = default;
    };
    std::optional<EstadoBarra> barra_;
    bool cargado_ = false;
    bool cerrandoPrograma_ = false;
    bool booCancelado_ = false;
    QString strMensajeCancelacion_;
    QString strIdioma_;
    QFrame* frame1_ = nullptr;
    QFrame* fraEtiqueta_ = nullptr;
    QLabel* lblProceso_ = nullptr;
    QLabel* lblProgreso_ = nullptr;
    QLabel* lblPorcentaje_ = nullptr;
    QLabel* lblProcesoGeneral_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
};

}  // namespace printsupport
