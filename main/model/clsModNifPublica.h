#pragma once
// Changes a tax identifier (NIF) in one column of one table of the user
// database, and keeps the persons table the NIF columns refer to consistent:
//
//  - a new NIF already used in a registered NIF column belongs to a known
//    person: the user is asked whether to go on with that person;
//  - a new NIF used nowhere may have a leftover persons row: it goes;
//  - when the database refuses the change because the new NIF has no
//    persons row, the old NIF's row is copied under the new NIF and the
//    change runs once more.
//
// The database cascades the change to the rows that hang on the changed NIF
// (a withholder's payees, certificates and marks). Everything the change
// writes runs in one transaction: a change that fails leaves the database as
// it was. Table and column names are the program's own and are written in
// brackets; NIFs and the condition and mark values are bound.
#include "vb/Collection.h"
#include "vb/Variant.h"
#include <QString>

namespace jet {
class Database;
}

namespace model {

class clsModNifPublica {
public:
    clsModNifPublica();

    // First paragraph of the question (the new NIF belongs to a person) and
    // its closing paragraph (whether to go on).
    QString strMSG_NifCoincidente;
    QString strMSG_DeseaContinuar;
    // The persons table, its NIF column (upper case) and its name column.
    QString strTablaPersonas;
    QString strCampoNifPersonas;
    QString strCampoNombrePersonas;

    // Changes p_strNifAnterior into p_strNifNuevo in p_strCampoNif of
    // p_strTabla (only the rows whose p_strCampo equals p_varValor when
    // p_strCampo is given). With a mark column, a mark p_varValorErrorNif on
    // a changed row clears the mark of every changed row. False with the text
    // to show in p_strMensaje (or none); p_booExistente tells that the user
    // chose to go on with the known person. p_booTMP1..3 have no effect.
    bool booModificacionNif(const QString& p_strTabla, const QString& p_strCampoNif, const QString& p_strMensajeDup,
                            const QString& p_strNifAnterior, const QString& p_strNifNuevo, jet::Database& p_Dtb,
                            QString& p_strMensaje, bool p_booTMP1, bool p_booTMP2, bool p_booTMP3,
                            const QString& p_strCampo, const vb::Variant& p_varValor,
                            const QString& p_strCampoMarcaError, const vb::Variant& p_varValorErrorNif,
                            bool& p_booExistente);
    // Copies the persons row of p_strNif under p_strNifNuevo; empty texts are
    // copied as Null. False when there is no such row.
    bool booDuplicarRegistro(jet::Database& p_Dtb, const QString& p_strNif, const QString& p_strNifNuevo);
    // Registers one NIF column (table, column) to look in for a NIF in use.
    bool booAgregarTabla(const QString& p_strTabla, const QString& p_strCampoNif);

    const vb::Collection& colTablas() const { return *colTablas_; }

private:
    vb::CollectionRef colTablas_;
};

}  // namespace model
