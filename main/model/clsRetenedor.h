#pragma once
// The withholder (declarant), and the member pattern every data class of the
// return follows:
//
//  - The class keeps no data: the business objects belong to the caller
//    (vb::CollectionRef, one value per property of the kind) and the
//    managers come from the program's Globales.
//  - Loading, saving and deleting go through the named SQL connections of
//    INTERFACES_BAS, their statements generated from an object group (each
//    object under its kind's name) and run with bound values on the user
//    database. Every save or delete runs in one transaction: it is applied
//    whole or not at all.
//  - Validation runs the return's rules into a fresh error list; the first
//    serious error is shown.
//  - Filing records are the object's values laid out by the record engine.
//  - Each member traps its own failures: an information box titled after the
//    member, and False.
//
// Withholder kind "RETENEDOR"; connections "DATOS_PERSONA_RETENEDOR"
// (PERSONAS, shared by every role of a tax identifier) and "DATOS_RETENEDOR"
// (RETENEDOR, which also holds the return summary). Deleting the withholder
// removes its payees, certificates and import marks with it (the user
// database cascades); its person row stays.
#include "Globales.h"
#include "vb/Collection.h"
#include <QString>

namespace model {

class clsRetenedor {
public:
    explicit clsRetenedor(Globales& g) : g_(g) {}

    // Empties p_Datos and fills it as a new withholder with default values.
    bool booNUEVO(vb::Collection& p_Datos);
    // Loads the withholder of a NIF (trimmed, upper case): its person row,
    // then its own row. An empty NIF gives a new withholder and True.
    bool booBAS_MEM(const vb::CollectionRef& p_Datos, const QString& p_strNif);
    // Saves the group's "RETENEDOR": a new one (p_booAlta) or an update.
    bool booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma, bool p_booImportacion);
    // Deletes the withholder's row and tells the change-tracking component.
    bool booELIMINAR(const vb::CollectionRef& p_Datos, const QString& p_strIdioma);
    // Appends the filing records "1" and "8". False when a record could not
    // be built (an empty text is appended in its place).
    bool booObtenerRegistros(const vb::Collection& p_Retenedor, const vb::Collection& p_Declaracion,
                             const vb::Collection& p_Otros, vb::Collection& p_Registros);
    // True when the rules accept the group's "RETENEDOR"; otherwise the first
    // serious error is shown and its property written into p_strProp.
    bool booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma);
    // Derives the contact person from the presenter ("P") or the withholder
    // itself ("R").
    void Calcular(const vb::Collection& p_Presentador, vb::Collection& p_Retenedor);

private:
    Globales& g_;
};

}  // namespace model
