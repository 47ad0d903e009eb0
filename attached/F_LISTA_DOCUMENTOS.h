#pragma once
// The list of stored letters of one kind (replies to a requirement,
// rectification requests or appeals), of one taxpayer when a tax identifier
// is given: sorted by name or by tax identifier, printable, and giving back
// the sequence number of the letter chosen with its modify button (0 when
// the user leaves without choosing).
#include "vb/Collection.h"

#include <QDialog>
#include <array>
#include <memory>

class QPushButton;

namespace screens {
class clsControladorGrid;
class FlexGrid;
}  // namespace screens

namespace attached {

class clsGestorPeriodos;

class F_LISTA : public QDialog {
    Q_OBJECT
public:
    explicit F_LISTA(QWidget* parent = nullptr);
    ~F_LISTA() override;

    // p_objPeriodo, the letter's reference lists, names each letter's
    // concept by its model in the window's language; without it the list
    // shows the concept as stored.
    void Inicializar(bool p_booRectificacion, bool p_booRequerimiento, bool p_booRecurso, const QString& p_strNif,
                     const QString& p_strTitulo, const QString& p_strIdioma,
                     std::shared_ptr<clsGestorPeriodos> p_objPeriodo = nullptr);

    qint32 lngSecuencia = 0;

    screens::FlexGrid* grdLista() const { return grdLista_; }
    QPushButton* cmd(int i) const { return cmd_[size_t(i)]; }
    screens::clsControladorGrid& controlador() const { return *objControlador_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void CargarLista(qint32 p_lngSecuencia);
    void AjustarBotonOrden();
    void ImprimirLista();
    void cmd_Click(int p_intIndice);
    qint32 lngSecuenciaElegida();
    QString strMensaje(qint32 p_lngCodigo) const;

    bool booRectificacion_ = false, booRequerimiento_ = false, booRecurso_ = false;
    QString strNif_, strTitulo_, strIdioma_ = QStringLiteral("C");
    QString strPantalla_ = QStringLiteral("F_LISTA");
    QString strCampoOrden_ = QStringLiteral("NOMBRE");
    QString strItem_;
    std::shared_ptr<clsGestorPeriodos> objPeriodo_;
    std::unique_ptr<screens::clsControladorGrid> objControlador_;
    screens::FlexGrid* grdLista_;
    std::array<QPushButton*, 4> cmd_{};
    bool cargado_ = false;
};

}  // namespace attached
