#pragma once
// The certificate run's progress window: one numbered line per payee,
// completed with its validation result, and a close button that is usable
// only after some payee failed, so that the user can read the list first.
// Shown modeless; the run waits on booActivo. Its layout keeps the frame
// centred in the window.
#include "model/Globales.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>
#include <QString>

class QListWidget;
class QPushButton;
class QGroupBox;

namespace cert {

class F_PROCESO6RK : public QDialog {
    Q_OBJECT
public:
    explicit F_PROCESO6RK(model::Globales& g, QWidget* parent = nullptr);

    QString strIdioma = QStringLiteral("C");
    bool booMarcaError = false;
    bool booActivo = false;

    void Agregar6RK(const QString& p_strTexto);
    void AsignarValidacion(bool p_booValida);
    void FinValidacion();
    void Cerrar();

    // The list; lines of the last few tens of milliseconds join it at the
    // next refresh, and FinValidacion and Cerrar show every line.
    QListWidget* lst6RK() const { return lst_; }
    QPushButton* cmdSalir() const { return salir_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The window has no cancel button: Escape leaves it as it is.
    void reject() override {}

private:
    void Form_Load();
    int intLineas() const;
    // Moves the waiting lines into the list and selects the last one, when
    // p_booYa or when the last refresh is kMsRefresco old; then lets pending
    // events run.
    void Refrescar(bool p_booYa);
    static constexpr qint64 kMsRefresco = 40;

    model::Globales& g_;
    QListWidget* lst_ = nullptr;
    QPushButton* salir_ = nullptr;
    QGroupBox* fra_ = nullptr;
    bool booCargado_ = false;
    QStringList pendientes_;
    QElapsedTimer refresco_;
};

// "0001.NAME....(to 40) ..." as the window lists a payee.
QString strLinea6RK(int p_intNumero, const QString& p_strNombre);

}  // namespace cert
