#pragma once
// The checks of the three letters. Each member checks one rule on a letter's
// object; when it fails it appends one error item {COD, OBJ, CMP1, CMP2, TIP}
// to the caller's error collection, gives back the property to focus and
// answers False. No state between calls. Object definitions come from the
// component's object manager.
#include <QString>

#include "vb/Collection.h"

namespace objects {
class clsgestorObjetos;
}

namespace attached {

class clsValidaciones {
public:
    // The component's object manager (PRINCIPAL) unless another is given.
    explicit clsValidaciones(objects::clsgestorObjetos* p_Gestor = nullptr);

    bool booCamposObligatorios(const QString& p_strObjeto, QString& p_strProp, const QString& p_strForm,
                               const vb::Collection& p_colDatos, vb::Collection& p_colErrores);
    bool booCampoObligatorio(const QString& p_strObjeto, const QString& p_strProp,
                             const vb::Collection& p_colDatos, vb::Collection& p_colErrores);
    bool booNIF_Correcto(const QString& p_strObjeto, QString& p_strProp, const vb::Collection& p_colDatos,
                         vb::Collection& p_colErrores, bool p_booContribuyente);
    bool booDatosBancarios_Correctos(const QString& p_strObjeto, QString& p_strProp,
                                     const vb::Collection& p_colDatos, vb::Collection& p_colErrores);
    bool booAlegDocRellenas(const QString& p_strObjeto, QString& p_strProp, const vb::Collection& p_colDatos,
                            vb::Collection& p_colErrores);
    bool booDatosRepresentanteCorrectos(const QString& p_strObjeto, QString& p_strProp,
                                        const vb::Collection& p_colDatos, vb::Collection& p_colErrores);
    bool booActoRecurrido(QString& p_strProp, const vb::Collection& p_colDatos, vb::Collection& p_colErrores);

private:
    void AnadirError(qint32 p_lngError, const QString& p_strObjeto, const QString& p_strTipo,
                     vb::Collection& p_colErrores, const QString& p_strCMP1 = QString(),
                     const QString& p_strCMP2 = QString());
    bool booCampoRepresentante(const QString& p_strPropiedad, const QString& p_strObjeto,
                               const vb::Collection& p_colDatos, vb::Collection& p_colErrores);
    bool booExisteDatoRepresentante(const QString& p_strObjeto, const QString& p_strPrefijo,
                                    const vb::Collection& p_colDatos);
    QString strTexto(const QString& p_strObjeto, const QString& p_strPropiedad,
                     const vb::Collection& p_colDatos);
    objects::clsgestorObjetos& gestor();

    objects::clsgestorObjetos* gestor_;
};

}  // namespace attached
