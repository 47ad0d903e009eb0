#pragma once
// The progress window of a filing run: a title, the current step's text over
// a bar, the general process's text beside a cancel button. It stays above
// the program's other windows; every change lets pending events run so it
// repaints while the caller works.
#include "clsOpcionesImpresion.h"

#include <QDialog>
#include <QElapsedTimer>

class QFrame;
class QLabel;
class QPushButton;

namespace filing {

class frmProgreso : public QDialog, public clsProgresoPresentacion {
public:
    // The step text that leaves the current one as it is.
    static inline const QString kSinCambioTexto = QStringLiteral("@@##~%");

    explicit frmProgreso(QWidget* parent = nullptr);

    // Stores the total and empties the bar; loads the window (unshown) when
    // it is not loaded yet.
    void setLngTotal(qint32 p_lngTotal);
    qint32 getLngTotal() const { return lngTotal; }
    void setStrTitulo(const QString& p_strTitulo);
    void setStrCancelar(const QString& p_strCancelar);
    void setStrMensaje(const QString& p_strMensaje);
    // Shown on the window only while it is loaded.
    void setStrProceso(const QString& p_strProceso);

    bool booHabilitarCancelar = false;
    bool booCancelarPulsado = false;

    // Shows the window (not modally), loading it first.
    void Mostrar() override;
    void Avanzar(const QString& p_strMensaje) override;
    void Incrementar(qint32 p_lngValor, const QString& p_strMensaje);
    void Descargar() override;
    void Clear();

    bool booCargado() const { return booCargado_; }
    qint32 lngAcumulado() const { return lngAcumulado_; }
    // The bar and its track, in twips (1/15 of a pixel here).
    int intAnchoBarraTwips() const;
    bool booBarraVisible() const;
    static constexpr int kAnchoPistaTwips = 4995;

    QFrame* fraEtiqueta = nullptr;
    QLabel* lblProgreso = nullptr;
    QLabel* lblProceso = nullptr;
    QLabel* lblProcesoGeneral = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void reject() override {}

private:
    void Cargar();
    void Inicializar();
    // The public text members as the run left them, applied before each use.
    void TomarMiembros();
    // Lets the window system paint and take input. Steps of a long run come
    // much faster than a screen can show them: a step's refresh is let
    // through at most every kRefrescoMs (p_booSiempre: always), the
    // window's texts and bar being set at every step all the same.
    void Refrescar(bool p_booSiempre = false);
    static constexpr qint64 kRefrescoMs = 40;
    QElapsedTimer refresco_;

    bool booCargado_ = false;
    // Loaded and not closed since; Clear leaves it, so a cleared window on
    // screen is not loaded again by a new total or a showing.
    bool booVentanaCargada_ = false;
    qint32 lngAcumulado_ = 0;
    quint32 intTotalesVistos_ = 0;  // settings of lngTotal applied
    double anchoBarra_ = 0;
    QString strTitulo_, strCancelar_, strMensaje_, strProceso_;
};

}  // namespace filing
