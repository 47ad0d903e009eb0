#pragma once
// Box-number conversion between the provincial numbering of the print
// definitions and the common numbering of the common transmission format.
// The table is built into the code: one part for the model "P58", one for
// every other model, and a part shared by all models. A negative sequence
// means "the box with no sequence".
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class clsConversorPartidas {
public:
    clsConversorPartidas();

    // True once AgregarConversiones has run.
    bool booAgregada = false;

    // Loads the table for the model ("P58" compared exactly).
    void AgregarConversiones(const QString& p_strModelo);
    // Provincial to common: the exact record, else the box's record with any
    // sequence (the caller's sequence then stays), else unchanged. The type and
    // conversion-error outputs are set only when a record is found.
    void ConversionValdria_Comun(qint32 p_lngNumParValdria, qint32 p_lngNumSecValdria, qint32& p_lngNumParComun,
                                 qint32& p_lngNumSecComun, QString& p_strTipoComun, QString& p_strVecComun) const;
    // The mirror through the common index; p_booGenerable is True when no record is found.
    void ConversionComun_Valdria(qint32 p_lngNumParComun, qint32 p_lngNumSecComun, qint32& p_lngNumParValdria,
                                 qint32& p_lngNumSecValdria, QString& p_strTipoValdria, bool& p_booGenerable) const;

    // The key of a box reference: K_2025_3, K_-1710_0, K_2002_K (no sequence).
    static QString strClave(qint32 p_lngNumero, qint32 p_lngSecuencia);
    // The records loaded, by the provincial and by the common key.
    const vb::Collection& colIndiceValdria() const { return *colValdria_; }
    const vb::Collection& colIndiceComun() const { return *colComun_; }

private:
    void AgregarConversion(qint32 npValdria, qint32 nsValdria, const QString& tpValdria, qint32 npComun,
                           qint32 nsComun, const QString& tpComun, const QString& vecComun, bool generable);
    static const vb::Collection* registro(const vb::Collection& indice, qint32 numero, qint32 secuencia,
                                          bool& exacto);

    vb::CollectionRef colValdria_ = vb::Collection::create();
    vb::CollectionRef colComun_ = vb::Collection::create();
};

}  // namespace printengine
