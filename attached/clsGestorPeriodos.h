#pragma once
// The reference lists of a letter's header: the models with their fiscal
// years and periods, the tax concepts and the organ, loaded once from the
// main program's rules database (periods' texts from the component's own
// LISTA_PERIODOS), and the filling of the header windows' three combos
// (control array "cbo": 0 concepts, 1 fiscal years, 2 periods with their
// order number as item data).
#include <QString>

#include "vb/Collection.h"

class QWidget;

namespace storage {
class clsInterfazAlmacDAO36;
}

namespace attached {

class IDocumento;

class clsGestorPeriodos {
public:
    clsGestorPeriodos();

    void Inicializar(storage::clsInterfazAlmacDAO36& p_objInterfazBaseDatos, const QString& p_strIdioma);
    QString strDescripcionConcepto(const QString& p_strConceptoOrigen, const QString& p_strIdioma);
    // The concept of a model ("Q73") in a language; empty for a model that
    // no concept names.
    QString strConceptoModelo(const QString& p_strModelo, const QString& p_strIdioma) const;
    QString strDescripcionOrgano(const QString& p_strIdioma);
    QString strObtenerModeloporIndice(qint32 p_lngIndex);

    // For the header windows; the document is not read.
    void CargarListaEjercicios(IDocumento* p_Documento, QWidget& frmCabecera, const QString& p_strEjercicio,
                               const QString& p_strConcepto, const QString& p_strModelo);
    void CargarListaPeriodos(IDocumento* p_Documento, QWidget& frmCabecera, const QString& p_strPeriodo,
                             const QString& p_strConcepto, const QString& p_strModelo,
                             const QString& p_strEjercicio);
    void CargarListaConceptos(IDocumento* p_Documento, QWidget& frmCabecera, const QString& p_strModelo,
                              const QString& p_strIdioma);
    void MostrarValoresCombo(IDocumento* p_Documento, QWidget& frmCabecera, const QString& p_strModelo,
                             const QString& p_strEjercicio, const QString& p_strPeriodo,
                             bool p_booSinEjercicioyPeriodo);

    // What was loaded, for the windows and tests.
    const vb::Collection& colEjercicios() const { return *colEjercicios_; }
    const vb::Collection& colPeriodos() const { return *colPeriodos_; }
    const vb::Collection& colConceptos() const { return *colConceptos_; }

private:
    vb::CollectionRef colEjercicios_;
    vb::CollectionRef colPeriodos_;
    vb::CollectionRef colConceptos_;
    QString strOrganoCas_;
    QString strOrganoEus_;
};

}  // namespace attached
