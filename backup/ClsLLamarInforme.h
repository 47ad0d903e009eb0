#pragma once
// The entry point of the backup content report: the caller fills the public
// members, registers the names of the summary queries ("RESUMEN_PRESENTADOR",
// "RESUMEN_DECLARANTES") and calls MostrarFormularioInforme, which shows the
// report window and returns when it closes; booAceptar then tells whether the
// user accepted the restore.
#include "vb/Collection.h"

#include <QString>

namespace backup {

class ClsLLamarInforme {
public:
    ClsLLamarInforme();

    QString strIdioma = QStringLiteral("C");
    bool booAceptar = false;
    // The user database to report on (opened read-only).
    QString strBDE;
    // The definitions database with COPIASEGURIDAD_CAMPOS (opened read-only).
    QString strBDL;
    // The settings file that keeps the list's column widths.
    QString strConfiguracion;
    // Replacements for the list title and the count label (empty: none).
    QString strTituloListaElementos;
    QString strTituloNumElementos;

    // The backup file whose content is shown.
    void setStrRutaCs(const QString& p_strValor) { strRutaCs_ = p_strValor; }
    const QString& strRutaCs() const { return strRutaCs_; }

    // Registers a summary query by name; a name registered twice is refused
    // (box titled "Agregar Consultas") and False.
    bool booAgregarConsultas(const QString& p_strNombreConsultas);
    // Shows the report and waits until it closes.
    void MostrarFormularioInforme();

private:
    QString strRutaCs_;
    vb::CollectionRef colConsultas_;
};

}  // namespace backup
