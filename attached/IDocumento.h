#pragma once
// What the component's shared routines and windows ask of a letter: the
// members they call by name on whichever of the three document classes is
// open (reply to a requirement, rectification request, appeal).
#include <QString>
#include <memory>

#include "vb/Collection.h"

namespace attached {

class clsGestorPeriodos;

class IDocumento {
public:
    virtual ~IDocumento() = default;

    virtual bool booPrimeraVez() const = 0;
    virtual void booPrimeraVez(bool v) = 0;
    virtual qint32 lngSecuencia() const = 0;
    virtual void lngSecuencia(qint32 v) = 0;
    virtual bool booVariosModelos() const = 0;
    virtual void booVariosModelos(bool v) = 0;
    virtual const QString& strBDProgramaAyuda() const = 0;
    virtual void strBDProgramaAyuda(const QString& v) = 0;
    virtual const QString& strBDEscrituraPA() const = 0;
    virtual void strBDEscrituraPA(const QString& v) = 0;
    virtual bool booSinEjercicioyPeriodo() const = 0;
    virtual void booSinEjercicioyPeriodo(bool v) = 0;
    virtual std::shared_ptr<clsGestorPeriodos> objPeriodo() const = 0;
    virtual void objPeriodo(std::shared_ptr<clsGestorPeriodos> v) = 0;

    // Empties the business object and makes it a fresh object of the letter's kind.
    virtual bool booNuevo(vb::Collection& p_colDatos) = 0;
    // Stores the document data through one named connection.
    virtual bool booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strIdioma,
                            const QString& p_strConexion, bool p_booAlta, bool p_booPersona) = 0;
    // Checks the letter's own object for one screen ("" = the whole letter).
    virtual bool booValidar(vb::Collection& p_colDatos, const QString& p_strIdioma, QString& p_strCampo,
                            const QString& p_strForm) = 0;
    // Loads the stored letter numbered lngSecuencia into an empty data collection.
    virtual bool booBAS_MEM(vb::Collection& p_colDatos) = 0;
    // Prepares a loaded letter for printing (period, organ and concept texts).
    virtual void Tratar(vb::Collection& p_colDatos, const QString& p_strIdioma) = 0;

    // The letter's object kind ("CONTESTACION", "RECTIFICACION", "RECURSO")
    // and document code ("REQ", "REC", "REP").
    virtual QString strObjeto() const = 0;
    virtual QString strCodigoDocumento() const = 0;
};

}  // namespace attached
