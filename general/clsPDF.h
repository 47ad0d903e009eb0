#pragma once
// The Macro-PDF417 pictures of one file: a 100-character control record is
// written in front of a copy of the file, the copy is DCL-compressed, and the
// compressed bytes are encoded block by block, one bitmap file per block.
//
// Settings: section [PDF] of ZNV.INI in the configuration folder (Debug,
// CopiaRC, TipoRC). Run log: Znv.log in the same folder.
#include "Pdf417Encoder.h"
#include "clsCompresorPkware.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>
#include <vector>

namespace general {

class clsPDF {
public:
    clsPDF();
    ~clsPDF();
    clsPDF(const clsPDF&) = delete;
    clsPDF& operator=(const clsPDF&) = delete;

    bool booBorrarBMPsCreados() const { return booBorrarBMPsCreados_; }
    void setBooBorrarBMPsCreados(bool v) { booBorrarBMPsCreados_ = v; }
    qint16 intFormato() const { return intFormato_; }
    void setIntFormato(qint16 v) { intFormato_ = v; }
    qint16 intNum_Maximo_Bloques() const { return intNum_Maximo_Bloques_; }
    void setIntNum_Maximo_Bloques(qint16 v) { intNum_Maximo_Bloques_ = v; }
    qint16 intNum_Bloques() const { return intNum_Bloques_; }
    qint16 intError() const { return intError_; }
    qint16 intContador() const { return intContador_; }
    void setIntContador(qint16 v) { intContador_ = v; }
    bool booGenerado() const { return booGenerado_; }
    bool booIniciado() const { return booIniciado_; }

    // Runs the whole generation; p_booGenerarRC always reads true afterwards
    // (the control record is always built). True when the picture of every
    // block was written.
    bool booGenerar(bool& p_booGenerarRC);
    // The 100-character control record of a file, or "" (after a box).
    QString strRegistroControl(const QString& p_strTipo, const QString& p_strFichero);
    // Deletes the compressed file and, when booBorrarBMPsCreados, the block
    // bitmaps; resets the block list.
    void Borrar();
    // The bitmap file of block p_intInd (from 1); empty when out of range.
    vb::Variant strNF_Bloque(qint16 p_intInd) const;
    QString strNF_Origen() const { return strNF_Origen_; }
    void setStrNF_Origen(const QString& v);
    // Cuts a control record off a file into a new temporary file and checks
    // the rest against it. Codes: "" success, "-" missing file, "C" copy
    // failed, "F" unknown type or bad length field, "L" length differs, "V"
    // the record rebuilt from the rest differs.
    bool booExtraerRC(const QString& p_strFicheroConRC, QString& p_strFicheroSinRC,
                      QString& p_strCodigoError);

private:
    void Reiniciar();
    bool booSetupEncoder();
    bool booCodificar();
    void codificarBloques(bool& resultado);
    void EscribirLog(const QString& line) const;
    bool booAgregarRC(const QString& origen, const QString& registro, const QString& destino);
    QString strConstruirRegistro(vb::Collection& datos, int longitudEsperada);
    QString strCampoNumerico(qint64 valor);
    void lngVocales(const QString& linea, qint32& vocales, qint32& digitos, qint32& espacios);
    bool booExisteTipoRC(const QString& tipo) const;
    QString iniPath() const;

    bool booBorrarBMPsCreados_ = true;
    qint16 intFormato_ = 58;
    qint16 intNum_Maximo_Bloques_ = 1;
    qint16 intNum_Bloques_ = 0;
    qint16 intError_ = 0;
    qint16 intContador_ = 0;
    bool booGenerado_ = false;
    bool booIniciado_ = false;
    QString strNF_Origen_;

    bool booDebug = false;
    bool booCopiaRC = false;
    vb::CollectionRef colTiposRC;
    QString strNF_Comprimido;
    std::unique_ptr<clsCompresorPkware> objCompresor;
    std::vector<QString> strNF_Bloques;  // index 0 unused
    Pdf417Encoder encoder_;
    Pdf417Encoder::Record registroEntrada_;
    Pdf417Encoder::Record registroSalida_;
};

}  // namespace general
