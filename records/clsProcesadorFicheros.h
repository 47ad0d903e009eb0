#pragma once
// The record engine's public class. A client creates one processor per
// definition table, loads it once (booFormatos_Cargar) and then asks it to
// build, identify, read, validate, correct, describe or print fixed-length
// text records of the loaded record types.
//
// Every member traps its own failures: it shows a box (through the message
// sink) and reports the failure in its result (False, 0 or the empty text);
// nothing is thrown to the caller. Collections handed in belong to the
// caller; the engine only fills or reads them.
//
// A value that does not fit its field is an error: the generation members
// then answer the empty text, and an assignment leaves the record unchanged
// and answers False, after the field's refusal message.
#include "ClsFormato.h"
#include "Impresora.h"
#include "jet/Database.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <memory>

namespace records {

class clsProcesadorFicheros {
public:
    clsProcesadorFicheros();

    // --- catalogue (loading, look-ups)
    const QString& strSeparador() const { return strSeparador_; }
    void strSeparador(const QString& s) { strSeparador_ = s; }
    // Name of the format at a 1-based position; "" outside the catalogue.
    QString strNombreFormato(qint16 p_intFormato) const;
    qint32 lngLongitudCampo(const QString& p_strFormato, const QString& p_strTabla, const QString& p_strCampo) const;
    qint32 lngContadorCampo(const QString& p_strFormato, const QString& p_strCampo) const;

    // --- value converters for clients
    QString strCUR_FIC(vb::Currency p_curValor, qint16 p_intDecimal, const QString& p_strSeparadorDecimales,
                       bool p_booConsigno) const;
    QString strLNG_FIC(qint32 p_lngValor) const;
    QString strBOO_FIC_SN(bool p_booValor) const;
    QString strBOO_FIC_X(bool p_booValor) const;

    bool booFormat_Con_Sin_Tabla(vb::Collection& p_Datos) const;
    bool booGridCampos_Formato(const QString& p_strFormato, vb::Collection& p_Lista) const;
    void ResumenFormatos(vb::Collection& p_Lista) const;
    void InsertarCampoVacio(const QString& p_strFormato, const QString& p_strCampo);
    bool booFormatos_Cargar(jet::Database& p_Dtb, const QString& p_strTablaBD);
    bool booAgregarFormato(const QString& p_strFormato);
    bool booBorrarFormato(const QString& p_strFormato);
    bool booModificarFormato(const QString& p_strViejo, const QString& p_strNuevo);
    void ColeccionFormato(vb::Collection& p_Datos) const;
    void TratarFicheroDatos(const QString& p_strFichero, vb::Collection& p_Contenedor) const;

    // --- records into collections
    bool booDescomponerRegistroDatos(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    bool booFTO_COL(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos,
                                 const QString& p_strFormato) const;
    bool booLstbox_Maestro_For(const QString& p_strFor, vb::Collection& p_Maestro, vb::Collection& p_colList) const;
    bool booFTO_MAO(const QString& p_strRegistro, vb::Collection& p_Datos, QString& p_strFormato) const;
    bool booFTO_MAC(const QString& p_strRegistro, vb::Collection& p_Datos, QString& p_strFormato) const;
    bool booFTO_MAP(const QString& p_strRegistro, vb::Collection& p_Datos) const;

    // --- validation, identification, extraction, assignment
    bool booVerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                              bool p_booValidarNum = true) const;
    bool booVerificarRegistro_Extendida(const QString& p_strRegistro, vb::Collection& p_Errores,
                                        QString& p_strFormato) const;
    QString strFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strNombre, const QString& p_strTabla,
                                qint16 p_intNumFila, const QString& p_strFormato = QString()) const;
    bool booFTO_AsignarValor(QString& p_strRegistro, const QString& p_strValor, const QString& p_strNombreCampo,
                             const QString& p_strTabla, qint16 p_intNumFila, const QString& p_strFormato,
                             bool p_booMostrarMensajeError, QString& p_strMensajeError) const;
    bool booFTO_AsignarValor(QString& p_strRegistro, const QString& p_strValor, const QString& p_strNombreCampo,
                             const QString& p_strTabla, qint16 p_intNumFila, const QString& p_strFormato = QString(),
                             bool p_booMostrarMensajeError = true) const;
    qint32 lngNumFilasTabla(const QString& p_strFormato, const QString& p_strTabla) const;
    qint32 lngFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strNombre, const QString& p_strTabla,
                               qint16 p_intNumFila) const;
    bool booFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strNombre, const QString& p_strTabla,
                             qint16 p_intNumFila) const;
    // p_booImporte True: the field holds hundredths.
    vb::Currency curFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strNombre,
                                     const QString& p_strTabla, qint16 p_intNumFila, bool p_booImporte) const;
    // A field in the form of the three-decimal types (sign, digits, point, at
    // most three decimals) as an amount; an empty field reads as 0; any other
    // text is a conversion failure (box, 0).
    vb::Currency curFTO_ExtraerCampoDecimal(const QString& p_strRegistro, const QString& p_strNombre,
                                            const QString& p_strTabla, qint16 p_intNumFila) const;
    bool booFTO_Validar(const QString& p_strRegistro, vb::Collection& p_Errores, bool p_booValidarNum = true) const;
    // The format a record belongs to; "" when none identifies it.
    QString strFormato(const QString& p_strReg) const;
    QString strCorregirErroresFormato(const QString& p_strRegistro, const QString& p_strFormato,
                                      vb::Collection& p_colModificaciones) const;
    bool booFTO_Validar_Extendida(const QString& p_strRegistro, vb::Collection& p_Errores, QString& p_strFormato,
                                  bool p_booValidarNum = true) const;
    bool booFTO_VerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                                  const QString& p_strFormato) const;

    // --- generation
    QString strGenerarRegistro(const QString& p_strRegistro, const vb::Collection& p_Datos) const;
    QString strGenerarRegistroValDefecto(const QString& p_strTipo) const;
    QString strMAVAC_FTO(const QString& p_strTipo) const;
    QString strMAO_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const;
    QString strMAC_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const;
    QString strCOL_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const;

    // --- separated records
    bool booDescomponerRegistro(const QString& p_strRegistro, vb::Collection& p_Datos, const QString& p_strSeparador,
                                qint16 p_intCampos) const;
    bool booFSP_COL(const QString& p_strRegistro, vb::Collection& p_Datos, const QString& p_strSeparador,
                    qint16 p_intCampos) const;

    // --- layout report, printing, line files
    bool booFormato_A_Impresora(const QString& p_strFormato);
    bool booFormato_A_Fichero(const QString& p_strFormato, const QString& p_strFichero) const;
    bool booGenerarImpreso(vb::Collection& p_Datos, bool p_booFinalizarImpreso);
    bool booCOL_IMP(vb::Collection& p_Datos, bool p_booFinalizarImpreso);
    bool booGenerarFichero(const QString& p_strFichero, const vb::Collection& p_Datos) const;
    // Each element as one line, Windows-1252, CR LF after every line (not
    // after the last one when p_booSinSaltoL is True).
    bool booCOL_FTX(const QString& p_strFichero, const vb::Collection& p_Datos, bool p_booSinSaltoL = false) const;
    void ListaTiposDeCampo(vb::Collection& p_Col) const;
    void ObtenerDatosFormato(const QString& p_strFormato, vb::Collection& p_Datos) const;
    // The catalogue itself (shared): a caller that keeps it across a new load
    // keeps the old catalogue.
    const vb::CollectionRef& colFormatos() const { return colFormatos_; }

    // The printer the printouts go to; by default the system's printer, or
    // PDF files in the temporary folder where there is none.
    void EstablecerImpresora(std::shared_ptr<Impresora> impresora) { impresora_ = std::move(impresora); }

private:
    // The format under a name (error 5 when there is none).
    ClsFormatoRef Formato(const QString& nombre) const;
    // The first format, in catalogue order, that identifies the record.
    ClsFormatoRef objFormato(const QString& p_strRegistro) const;
    QString strGenerar(const QString& tipo, const vb::Collection& datos, const QString& modo,
                       const QString& titulo) const;
    bool booObtenerInforme(const QString& p_strFormato, vb::Collection& p_Datos) const;

    QString strSeparador_ = QStringLiteral("|");
    vb::CollectionRef colFormatos_ = vb::Collection::create();
    std::shared_ptr<Impresora> impresora_;
};

}  // namespace records
