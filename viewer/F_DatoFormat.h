#pragma once
// One record of a filing file field by field: per field of its format, the
// description, the length of its text and the text; hidden fields show only
// their length. Under the caption, the total length of the format.
#include <QDialog>
#include <QString>

class QLabel;
class QTableWidget;

namespace vb {
class Collection;
}

namespace viewer {

class clsVisor;

// A count with the system's thousands point ("###,###,##0": "1.234").
QString strAgrupado(qint64 p_lngValor);

class F_DatoFormat : public QDialog {
public:
    explicit F_DatoFormat(clsVisor* objVisor, QWidget* parent = nullptr);

    clsVisor* objVisor = nullptr;
    QString strNombre;
    QString strRegistro;

    QLabel* lblLongitud = nullptr;
    QTableWidget* GridValorCampo = nullptr;

    // Fills the window from strRegistro (the load, run once when shown).
    void Form_Load();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void CargarGridValorCampo(vb::Collection& colValores, vb::Collection& colCampos);
    void LimpiarGrid();
    void ConfigurarColumna(int columna, int ancho, Qt::Alignment alineacion, const QString& titulo);
    void AjustarAnchos();

    int lngDifAncho = 0;
    int lngDifAlto = 0;
    bool booCargado_ = false;
};

}  // namespace viewer
