#pragma once
// The report of one correction: it receives every fault the field checks
// find, repairs a working copy of the record where the fault allows it (the
// field's default value in its place) and lists the repairs.
#include "clsInformeNota.h"
#include "vb/Collection.h"

#include <QString>

namespace records {

class ClsCampo;

class clsInformeErrores {
public:
    QString strFormato;  // declared, never filled
    QString strRegistro;
    QString strRegistroCorregido;
    vb::CollectionRef colNotas = vb::Collection::create();

    void Inicializar(const QString& p_strFormato, const QString& p_strRegistro);
    // Notes one fault; every fault but a missing mandatory value (code 1) is
    // repaired in strRegistroCorregido with the field's default. A default
    // that cannot be written leaves the record as it was and the note
    // unrepaired, so that no change entry claims it.
    void AgregarNota(const ClsCampo& p_objCampo, qint32 p_lngFila, const QString& p_strValor, qint32 p_lngError,
                     const QString& p_strDesCas, const QString& p_strDesEus);
    qint32 lngCorregidos() const;
    // Appends one change entry per repaired note of a field with a counter.
    void InformeModificaciones(vb::Collection& p_colAvisos) const;
};

}  // namespace records
