#pragma once
// The certificate run's progress window: one numbered line per payee,
// completed with its validation result, and a close button that is usable
// only after some payee failed, so that the user can read the list first.
// Shown modeless; the run waits on booActivo. Its layout keeps the frame
// centred in the window.
#include "model/Globales.h"

#include <QDialog>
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

    QListWidget* lst6RK() const { return lst_; }
    QPushButton* cmdSalir() const { return salir_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();

    model::Globales& g_;
    QListWidget* lst_ = nullptr;
    QPushButton* salir_ = nullptr;
    QGroupBox* fra_ = nullptr;
    bool booCargado_ = false;
};

// "0001.NAME....(to 40) ..." as the window lists a payee.
QString strLinea6RK(int p_intNumero, const QString& p_strNombre);

}  // namespace cert
