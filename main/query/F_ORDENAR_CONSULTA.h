#pragma once
// The sort dialog of the query screens: the list control's sort dialog with
// the query's fields (CamposOrdenables: {DESCRIPCION, CAMPO}) and the
// captions of the screen definition strNombre. Accept rebuilds Orden
// ({CAMPO, TIPO_ORDEN}) in place; Cancel leaves it as the caller gave it.
#include "controls/frmListaOrdenar.h"

namespace shell {
struct GlobalesPrograma;
}
namespace screens {
class clsGestorPantallas;
}

namespace query {

class F_ORDENAR_CONSULTA : public controls::frmListaOrdenar {
    Q_OBJECT
public:
    explicit F_ORDENAR_CONSULTA(shell::GlobalesPrograma& g, QWidget* parent = nullptr);

    QString strIdioma = QStringLiteral("C");
    QString strNombre = QStringLiteral("F_ORDENAR_CONSULTA");

    // The direction menu's two captions in the dialog's language.
    QString strCaptionMenu(int p_intIndice) const;

protected:
    void Form_Load() override;

private:
    QString strObtenerCampo(const QString& p_strDescripcion) const;

    screens::clsGestorPantallas* pantallas_ = nullptr;
};

}  // namespace query
