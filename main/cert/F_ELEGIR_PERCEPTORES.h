#pragma once
// The chooser of the payees whose certificates are to be produced: the
// payees of one withholder (stored query LISTA_PERCEPTORES of the user
// database) with check boxes, a select-all button, Accept and Cancel. After
// Accept, colNifsSeleccionados holds the ticked rows in display order, each
// {1: payee NIF, 2: representative code, 3: name}. The list loads at the
// first activation, so the dialog is on the screen meanwhile.
#include "shell/GlobalesPrograma.h"
#include "vb/Collection.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace printengine {
class clsListView;
}

namespace cert {

class F_ELEGIR_PERCEPTORES : public QDialog {
    Q_OBJECT
public:
    explicit F_ELEGIR_PERCEPTORES(shell::GlobalesPrograma& g, QWidget* parent = nullptr);
    ~F_ELEGIR_PERCEPTORES() override;

    QString strIdioma = QStringLiteral("C");
    QString strNifRetenedor;
    QString strNombreRetenedor;
    bool booAceptado = false;
    vb::CollectionRef colNifsSeleccionados = vb::Collection::create();

    // At most this many payees are listed.
    static constexpr qint32 kMaxPerceptores = 500000;

    void Form_Load();
    void Cmd_Click(int p_intIndice);
    QTreeWidget* lvPerceptores() const { return lv_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void IniciarListaDonantes();
    void CargarListaPerceptores();
    void MostrarAvanceCarga(qint32 p_lngActual, qint32 p_lngTotal);
    QString strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const;

    shell::GlobalesPrograma& g_;
    vb::CollectionRef colPerceptoresCargados_ = vb::Collection::create();
    std::unique_ptr<printengine::clsListView> lista_;
    QTreeWidget* lv_ = nullptr;
    QLabel* lbl_ = nullptr;
    QLabel* lblCarga_ = nullptr;
    QLabel* lblProgreso_ = nullptr;
    QLabel* lblContador_ = nullptr;
    QProgressBar* pgb_ = nullptr;
    QPushButton* cmd_[3] = {};
    bool booCargado_ = false;
    bool booCargaPendiente_ = false;
    bool booTodosSeleccionados_ = false;
};

}  // namespace cert
