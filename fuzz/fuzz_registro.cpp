// Record texts through the record engine: identification, decomposition in
// every form, validation, correction, typed extraction and assignment.
#include "Disenos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        records::clsProcesadorFicheros& p = fuzz::procesador();
        const QString registro = fuzz::texto(data, size);
        const QString formato = p.strFormato(registro);
        // The collections outlive the calls that fill them: mac is filled by booFTO_MAC here and
        // turned back into a record at the end.
        vb::Collection col, mao, mac, map, errores, cambios;
        p.booFTO_COL(registro, col);
        QString f1, f2;
        p.booFTO_MAO(registro, mao, f1);
        p.booFTO_MAC(registro, mac, f2);
        p.booFTO_MAP(registro, map);
        p.booFTO_Validar(registro, errores, true);
        // Both names are tried on the same unchanged record, and their changes go into one shared
        // collection.
        for (const QString& nombre : {QStringLiteral("1"), QStringLiteral("2")})
            p.strCorregirErroresFormato(registro, nombre, cambios);
        p.curFTO_ExtraerCampoDecimal(registro, QStringLiteral("DS"), QString(), 0);
        p.curFTO_ExtraerCampo(registro, QStringLiteral("C"), QString(), 0, true);
        p.lngFTO_ExtraerCampo(registro, QStringLiteral("N"), QString(), 0);
        p.booFTO_ExtraerCampo(registro, QStringLiteral("X"), QString(), 0);
        for (qint16 fila = 0; fila <= 3; ++fila) p.strFTO_ExtraerCampo(registro, QStringLiteral("A"), QStringLiteral("L"), fila);
        // A value written into its field reads back the same record length.
        QString copia = registro;
        // The value to assign is the input's own first six characters, so it can hold whatever the
        // record holds. The assignment works on a copy, which leaves the original for the length
        // comparison.
        const QString valor = registro.left(6);
        if (p.booFTO_AsignarValor(copia, valor, QStringLiteral("N"), QString(), 0, QStringLiteral("1"), false) &&
            registro.size() >= 4)
            fuzz::exigir(copia.size() == registro.size(), "an assignment keeps the record's length");
        // Only a record whose format was identified is rebuilt, because the format's name is
        // needed to do it.
        if (!formato.isEmpty()) p.strMAC_FTO(formato, mac);
    });
    return 0;
}
