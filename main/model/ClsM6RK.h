#pragma once
// The per-payee withholding certificate (kind "DEC_6RK") of one payee of one
// withholder for one tax year. Its amounts are sums over the payee's records
// (rows of PERCEPTOR sharing NIF_RET, NIF and COD_REP), worked out by the six
// income blocks; the user-maintained part of the certificate is stored in
// table M6RK through the connection "DATOS_M6RK" and read over the computed
// values on load.
//
// Years: every accrual year of a record with social-security expenses gets a
// certificate of its own, besides 2011. The certificate of 2011 takes the
// records of 2011 (or of no year) and of every year that has no certificate
// of its own; the certificate of another year takes that year's records.
//
// A certificate group is an object group holding "DEC_6RK", "RETENEDOR" and
// "PERCEPTOR" (and "OTROS" for the data file). The group holds the caller's
// own objects: what is written into its "DEC_6RK" lands in the caller's
// certificate.
//
// A payee without a tax identifier is loaded with its NIF empty and its
// stored key in NIF_INTERNO; the certificate finds its records and its stored
// row by that key.
//
// Member pattern of clsRetenedor: the class keeps no certificate data
// between calls (its six blocks are emptied after every certificate), every
// member traps its own failures in an information box titled after it and
// answers False. Queries bind their values.
#include "ClsBloque6RK.h"
#include "Globales.h"
#include "vb/Collection.h"
#include <QString>

namespace model {

class ClsM6RK {
public:
    // Creates the six blocks, in their fixed order.
    explicit ClsM6RK(Globales& g);
    ~ClsM6RK();
    ClsM6RK(const ClsM6RK&) = delete;
    ClsM6RK& operator=(const ClsM6RK&) = delete;

    // Empties p_Datos and fills it as a new certificate with default values.
    bool booNUEVO(vb::Collection& p_Datos);
    // Computes the certificate of p_lngEjercicio for the payee into p_Datos,
    // then reads its stored row over the computed values. True when the
    // records were gathered, every block totalled them and a stored row was
    // found; without a stored row the computed amounts stay.
    bool booBAS_MEM(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor,
                    const vb::CollectionRef& p_Perceptor, qint32 p_lngEjercicio);
    // Stores the group's certificate row: a new one (p_booAlta) or an update.
    // An existing row on insert shows message "CLS" 8.
    bool booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma);
    // Appends the certificate of the group (with "OTROS") to the certificate
    // data file; see ClsM6RK_Fichero.cpp.
    bool booCrearFicheroDatosM6RK(vb::Collection& p_Datos, const QString& p_strFichero);
    // True when the rules accept the group's certificate; otherwise the first
    // serious error is shown and its property written into p_strProp.
    bool booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma);
    // M6RK_RAI_n = M6RK_RI_n - M6RK_CNI_n, never below 0, for n = 1 to 3.
    void Calcular(vb::Collection& p_M6RK);
    // One complete certificate: the withholder, the payee record of
    // p_lnCodPer and the certificate of p_lngEjercicio, as a new group in
    // p_Declaraciones (left empty when the withholder cannot be loaded).
    bool booCalcularDeclaraciones6RK(const QString& p_strNifRetenedor, const QString& p_strNifPerceptor,
                                     const QString& p_strCodRep, qint32 p_lnCodPer, qint32 p_lngEjercicio,
                                     vb::Collection& p_Declaraciones);
    // The record code (COD_PER) of the payee's first record; 0 and True when
    // any of the three values is blank, 0 and False when there is none.
    bool booCodPer(const QString& p_strNifRetenedor, const QString& p_strNifPerceptor, const QString& p_strCodRep,
                   qint32& p_lngCodPer);
    // Adds the years that need a certificate to p_colEjercicios (each a
    // qint32 under "K_" + year; 2011 always, a year only once).
    bool booObtenerEjerciciosII(const QString& p_strNifRetenedor, const QString& p_strNifPerceptor,
                                const QString& p_strCodRep, vb::Collection& p_colEjercicios);

private:
    bool booRecuperardatos6RK(vb::Collection& p_Datos);
    static void AgregarEjercicio(qint32 p_lngEjercicio, vb::Collection& p_colEjercicios);
    // A copy of the group whose payee carries its stored key as NIF, for the
    // statements of "DATOS_M6RK".
    vb::Collection GrupoClave(const vb::Collection& p_Datos) const;
    void VaciarBloques();

    // The certificate data file.
    bool booCargarMAC(vb::Collection& p_Datos, vb::Collection& p_MAC);
    bool booRecuperarPartidas(const QString& p_strObjeto, vb::Collection& p_Datos, vb::Collection& p_Registros);
    bool booGuardarRegistros(vb::Collection& p_Registros, const QString& p_strFichero);

    Globales& g_;
    vb::CollectionRef colBloques_ = vb::Collection::create();
};

}  // namespace model
