#pragma once
// A Spanish tax identifier of nine characters: the NIF of a natural person
// (eight digits and the check letter, or K, L, M, T, X, Y, Z with seven digits
// and the letter) or the CIF of an entity (organisation letter, seven digits
// and a control digit or letter, by organisation letter).
//
// The value is trimmed and upper-cased, optionally filled with zeros, then read
// as a NIF, as a CIF, or as a NIF and failing that as a CIF. Invalid input only
// leaves the verdicts False with a code in intError: 1 more than 9 characters,
// 2 fewer than 9, 3 a CIF that begins with a digit, 4 a first character that is
// not a letter of the reading's kind, 5 a character that must be a digit is
// not. A wrong check character has no code: the format is right, the value not,
// and strLetra_Control / strDigito_Control give the expected character.
//
// With intAppRevision above 0 a value beginning "PRDA" is accepted as it is.
#include "clsValidacion.h"

namespace validators {

class clsValNIF {
public:
    bool booPFNormal() const { return tipo(PF, u'0'); }
    bool booPFMenorDeEdad() const { return tipo(PF, u'K'); }
    bool booPFResidenteEnExtranjero() const { return tipo(PF, u'L'); }
    bool booPFExtranjeroConNie() const {
        return booPFExtranjeroConNie_X() || booPFExtranjeroConNie_Y() || booPFExtranjeroConNie_Z();
    }
    bool booPFExtranjeroConNie_X() const { return tipo(PF, u'X'); }
    bool booPFExtranjeroConNie_Y() const { return tipo(PF, u'Y'); }
    bool booPFExtranjeroConNie_Z() const { return tipo(PF, u'Z'); }
    bool booPFExtranjeroConNieNoResidente() const { return tipo(PF, u'M'); }
    bool booPFExtranjeroSinNie() const { return tipo(PF, u'T'); }

    bool booPJSociedadAnonima() const { return tipo(PJ, u'A'); }
    bool booPJSociedadLimitada() const { return tipo(PJ, u'B'); }
    bool booPJSociedadColectiva() const { return tipo(PJ, u'C'); }
    bool booPJSociedadComanditaria() const { return tipo(PJ, u'D'); }
    bool booPJComunidadDeBienes() const { return tipo(PJ, u'E'); }
    bool booPJSociedadCooperativa() const { return tipo(PJ, u'F'); }
    bool booPJAsociacion() const { return tipo(PJ, u'G'); }
    bool booPJSociedadCivil() const { return tipo(PJ, u'J'); }
    bool booPJComunidadDePropietarios() const { return tipo(PJ, u'H'); }
    bool booPJEntidadRegimenAtribucionRentas() const {
        return booPJComunidadDeBienes() || booPJSociedadCivil();
    }
    bool booPJEntidadNoResidente() const { return tipo(PJ, u'N') || booPJEstablecimientoNOResidente(); }
    bool booPJCorporacionLocal() const { return tipo(PJ, u'P'); }
    bool booPJOrganismoAutonomo() const { return tipo(PJ, u'Q'); }
    bool booPJOrganoDeLaAdministracion() const { return tipo(PJ, u'S'); }
    bool booPJOrganismoEstatalLocal() const {
        return booPJCorporacionLocal() || booPJOrganismoAutonomo() || booPJOrganoDeLaAdministracion();
    }
    bool booPJUnionTemporalEmpresas() const { return tipo(PJ, u'U'); }
    bool booPJOtrasAsociaciones() const { return tipo(PJ, u'V'); }
    bool booPJEstablecimientoNOResidente() const { return tipo(PJ, u'W'); }
    bool booPJInstitucionReligiosa() const { return tipo(PJ, u'R'); }

    // Accept-any: every non-empty value is valid, while the kind flags still
    // tell what the readings found. A change re-reads a stored value (as a NIF
    // or a CIF).
    bool booDesconocido() const { return booDesconocido_; }
    void booDesconocido(bool b);

    qint16 intError() const { return objValidacion.intError(); }
    QString strValor() const { return objValidacion.strValor(); }
    bool booVal_Correcto() const { return objValidacion.booValor_Correcto(); }
    // Fill with zeros: acts on the next assignment of a different text.
    bool booAutoFormato() const { return booAutoFormato_; }
    void booAutoFormato(bool b) { booAutoFormato_ = b; }
    bool booFmt_Correcto() const { return objValidacion.booFormato_Correcto(); }
    bool booPJ() const { return booFmt_Correcto() && booPJ_; }
    QString strLetra_Control() const { return booFmt_Correcto() ? strLetraControl_ : QString(); }
    QString strDigito_Control() const { return booFmt_Correcto() ? strDigitoControl_ : QString(); }
    bool booPF() const { return booFmt_Correcto() && booPF_; }
    void intAppRevision(qint16 revision) { intRevision_ = revision; }

    // Read as a NIF or, failing that, as a CIF.
    void strValor(const QString& valor) { Asignar_Valor(valor, 0); }
    void strValorNIF(const QString& valor) { Asignar_Valor(valor, 1); }
    void strValorCIF(const QString& valor) { Asignar_Valor(valor, 2); }

private:
    enum Clase { PF, PJ };
    void Asignar_Valor(const QString& valor, int modo = 0);
    bool Analizar(int modo);
    bool Validar(int modo);
    bool AnalizarComoNif();
    bool AnalizarComoCif();
    static QString letrasClase(Clase clase);
    static int posicionClase(Clase clase, QChar letra);
    bool tipo(Clase clase, QChar letra) const;
    int marcarClase(Clase clase, QChar letra);
    void reiniciarResultados();
    bool reglaPrefijo() const;

    qint16 intRevision_ = 0;
    clsValidacion objValidacion;
    bool booAutoFormato_ = false;
    bool booDesconocido_ = false;
    bool booPJ_ = false;
    bool booPF_ = false;
    QString strLetraControl_;
    QString strDigitoControl_;
    QString strMarca_;  // 17 characters: "X" at the kind letter's place
};

}  // namespace validators
