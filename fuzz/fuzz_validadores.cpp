// The field validators: identifiers, dates, numbers, plates, bank accounts,
// fixed numbers, ISIN codes and intra-community numbers.
#include "FuzzSupport.h"
#include "ClsValNifIntra.h"
#include "clsValBanco.h"
#include "clsValCodISIN.h"
#include "clsValFecha.h"
#include "clsValMatricula.h"
#include "clsValNIF.h"
#include "clsValNumFijo.h"
#include "clsValNumero.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QString v = fuzz::texto(data, size);
        // Each round starts with a fresh validator, so nothing carries over between the three ways
        // of setting the value. Automatic formatting is on only in round 1, the one that uses
        // strValorNIF.
        for (int modo = 0; modo < 3; ++modo) {
            validators::clsValNIF nif;
            nif.booAutoFormato(modo == 1);
            if (modo == 0) nif.strValor(v);
            if (modo == 1) nif.strValorNIF(v);
            if (modo == 2) nif.strValorCIF(v);
            nif.booVal_Correcto();
            nif.booPJ();
            nif.strLetra_Control();
            nif.strDigito_Control();
            nif.booPJEntidadRegimenAtribucionRentas();
            nif.booDesconocido(true);
        }
        // The date source is fixed at 1 March 2012, so the result for an input does not depend on
        // the day it is run.
        validators::clsValFecha fecha([] { return QDate(2012, 3, 1); });
        fecha.strValor(v);
        fecha.booVal_Correcto();
        fecha.strFechaS_ddmmaaaa();
        fecha.strFecha_aammdd();
        // The input's own first characters serve as separators. The call comes between the reads
        // of the date, so strFechaS runs after it and the other forms before.
        fecha.strSeparadores_Validos(v.left(3));
        fecha.strFechaS();

        validators::clsValNumero numero;
        numero.strValor(v);
        numero.booVal_Correcto();
        numero.strEntero_con_miles();
        numero.strSeparadores_Decimales_Validos(v.left(2));

        validators::clsValMatricula matricula;
        matricula.strValor(v);
        matricula.booVal_Correcto();
        matricula.strMatriculaS();

        validators::clsValNumFijo fijo;
        fijo.strValor(v);
        fijo.booValCorrecto();

        validators::clsValCodISIN isin;
        isin.strValor(v);
        isin.booValCorrecto();

        validators::ClsValNifIntra intra;
        // The first two characters are the country and the rest the number: "ESB12345678" splits
        // into "ES" and "B12345678".
        intra.strCodPais(v.left(2));
        intra.strNifIntraComunitario(v.mid(2));
        intra.booValidarNifIntracomunitario();

        validators::clsValBanco banco;
        // The text is cut into 4, 4 and 2 characters and the remainder: "12345678901234567890"
        // gives 1234, 5678, 90 and 1234567890. A short text leaves the later parts empty, and a
        // long one makes the account longer than ten.
        banco.strEntidad(v.left(4));
        banco.strSucursal(v.mid(4, 4));
        banco.strDC(v.mid(8, 2));
        banco.strCuenta(v.mid(10));
        banco.booValidar();
    });
    return 0;
}
