#pragma once
// What the three letters share: the public interface of a document class
// (its properties, the twelve person setters, booNuevo, booMEM_BAS,
// booValidar, booBAS_MEM, Tratar) over a description of the letter (its
// code, object kind, table, connections, screens and titles). Each letter's
// class gives its description and its show member; the appeal adds checks
// and print marks of its own.
#include <QString>
#include <QStringList>
#include <memory>

#include "IDocumento.h"

namespace attached {

class clsGestorPeriodos;
class clsValidaciones;

struct DefinicionDocumento {
    QString strCodigo;                // "REQ"
    QString strObjeto;                // "CONTESTACION"
    QString strTabla;                 // "DA_REQUERIMIENTO"
    QString strPropSecuencia;         // "CONT_SECUENCIA"
    QString strPropEjercicio;         // "CONT_EJERCICIO"
    QString strPropPeriodo;           // "CONT_PERIODO"
    QString strPropContribuyenteNIF;  // "CONT_CON_NIF"
    QString strPropRepresentanteNIF;  // "CONT_REP_NIF"
    QString strPropPeriodoDes;        // "CONT_PER_DES"
    QString strPropOrgano;            // "CONT_ORGANO"
    QString strPropConcepto;          // "CONT_CONC_IMP"
    QStringList lstConexiones;        // load order; the last two are the persons
    QString strPantallaPersonas;      // "F_REQ_PERSONAS"
    qint32 lngMensajeTitulo = 3;      // message "CLS" n: the validation boxes' title
    QString strTituloMostrar;         // error titles
    QString strTituloNuevo;
    QString strTituloMEM_BAS;
    QString strTituloValidar;
    QString strTituloBAS_MEM;
    QString strTituloTratar;
};

class clsDocumento : public IDocumento {
public:
    explicit clsDocumento(DefinicionDocumento p_Definicion);
    ~clsDocumento() override;

    bool booPrimeraVez() const override { return booPrimeraVez_; }
    void booPrimeraVez(bool v) override { booPrimeraVez_ = v; }
    qint32 lngSecuencia() const override { return lngSecuencia_; }
    void lngSecuencia(qint32 v) override { lngSecuencia_ = v; }
    bool booVariosModelos() const override { return booVariosModelos_; }
    void booVariosModelos(bool v) override { booVariosModelos_ = v; }
    const QString& strBDProgramaAyuda() const override { return strBDProgramaAyuda_; }
    void strBDProgramaAyuda(const QString& v) override { strBDProgramaAyuda_ = v; }
    const QString& strBDEscrituraPA() const override { return strBDEscrituraPA_; }
    void strBDEscrituraPA(const QString& v) override { strBDEscrituraPA_ = v; }
    bool booSinEjercicioyPeriodo() const override { return booSinEjercicioyPeriodo_; }
    void booSinEjercicioyPeriodo(bool v) override { booSinEjercicioyPeriodo_ = v; }
    std::shared_ptr<clsGestorPeriodos> objPeriodo() const override { return objPeriodo_; }
    void objPeriodo(std::shared_ptr<clsGestorPeriodos> v) override { objPeriodo_ = std::move(v); }

    // The person setters: p_booRepre True for the representative, False for
    // the taxpayer (the appellant in an appeal).
    void AsignarNIF(bool p_booRepre, const QString& p_strNif);
    void AsignarNombre(bool p_booRepre, const QString& p_strNombre);
    void AsignarDomicilio(bool p_booRepre, const QString& p_strDom);
    void AsignarNumero(bool p_booRepre, const QString& p_strNum);
    void AsignarPiso(bool p_booRepre, const QString& p_strPiso);
    void AsignarEscalera(bool p_booRepre, const QString& p_strEscalera);
    void AsignarPuerta(bool p_booRepre, const QString& p_strPuerta);
    void AsignarCPO(bool p_booRepre, const QString& p_strCPO);
    void AsignarMunicipio(bool p_booRepre, const QString& p_strMun);
    void AsignarProvincia(bool p_booRepre, const QString& p_strPro);
    void AsignarTelefono(bool p_booRepre, const QString& p_strTel);
    void AsignarEmail(bool p_booRepre, const QString& p_strEmail);

    bool booNuevo(vb::Collection& p_colDatos) override;
    bool booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strIdioma, const QString& p_strConexion,
                    bool p_booAlta, bool p_booPersona) override;
    bool booValidar(vb::Collection& p_colDatos, const QString& p_strIdioma, QString& p_strCampo,
                    const QString& p_strForm) override;
    bool booBAS_MEM(vb::Collection& p_colDatos) override;
    void Tratar(vb::Collection& p_colDatos, const QString& p_strIdioma) override;

    QString strObjeto() const override { return def_.strObjeto; }
    QString strCodigoDocumento() const override { return def_.strCodigo; }

    // The person data passed by the caller (for the windows and tests).
    vb::Collection& colContribuyente() { return *colContribuyente_; }
    vb::Collection& colRepresentante() { return *colRepresentante_; }

protected:
    // The show member's steps: start-up, sequence, person data, main window,
    // release.
    void Mostrar(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas);
    // The checks of the letter that come after the representative's data
    // (the appeal's bank account), and those of the whole letter before the
    // allegations question (the appeal's act appealed); the reply and the
    // rectification have none.
    virtual bool booValidarPersonasAdicional(vb::Collection& p_colDatos, clsValidaciones& p_Val,
                                             vb::Collection& p_colErrores, QString& p_strCampo);
    virtual bool booValidarDocumentoAdicional(vb::Collection& p_colDatos, const QString& p_strForm,
                                              clsValidaciones& p_Val, vb::Collection& p_colErrores,
                                              QString& p_strCampo);
    // The organ step of Tratar: the reply and the rectification always write
    // the organ's description.
    virtual void TratarOrgano(vb::Collection& p_colObjeto, const QString& p_strIdioma);
    // Marks of the appeal written before the period (none by default).
    virtual void TratarMarcas(vb::Collection& p_colObjeto);

    const DefinicionDocumento& definicion() const { return def_; }
    QString strModelo_;

private:
    void AsignarCampo(bool p_booRepre, const QString& p_strClave, const QString& p_strValor,
                      const QString& p_strTitulo);
    void CalcularSecuencia();
    // The next free sequence number read inside the open transaction.
    qint32 lngSiguienteSecuencia();

    DefinicionDocumento def_;
    bool booPrimeraVez_ = true;
    qint32 lngSecuencia_ = 0;
    bool booVariosModelos_ = false;
    QString strBDProgramaAyuda_;
    QString strBDEscrituraPA_;
    bool booSinEjercicioyPeriodo_ = false;
    std::shared_ptr<clsGestorPeriodos> objPeriodo_;
    vb::CollectionRef colContribuyente_;
    vb::CollectionRef colRepresentante_;
    bool booDatosContribuyente_ = false;
    bool booDatosRepresentante_ = false;
};

}  // namespace attached
