#pragma once
// The tax-identifier validator as the rules use it: one instance per check,
// given the caller's revision and then the identifier, then asked for the
// identifier's kind. crearValidadorNif() gives the program's validator; tests
// and other callers may hand the rule library another factory.
#include <QString>
#include <functional>
#include <memory>

namespace rules {

class ValidadorNif {
public:
    virtual ~ValidadorNif() = default;
    // Revision of the calling program; above 0 admits the "PRDA" forms.
    virtual void intAppRevision(qint16 revision) = 0;
    // Assigns the identifier (trimmed, upper case) and analyses it.
    virtual void strValor(const QString& valor) = 0;

    virtual bool booVal_Correcto() const = 0;
    virtual bool booPF() const = 0;
    virtual bool booPJ() const = 0;
    virtual bool booPFMenorDeEdad() const = 0;
    virtual bool booPFExtranjeroConNie() const = 0;
    virtual bool booPFExtranjeroConNieNoResidente() const = 0;
    virtual bool booPFExtranjeroSinNie() const = 0;
    virtual bool booPJComunidadDeBienes() const = 0;
    virtual bool booPJAsociacion() const = 0;
    virtual bool booPJSociedadCivil() const = 0;
    virtual bool booPJComunidadDePropietarios() const = 0;
    virtual bool booPJEntidadNoResidente() const = 0;
    virtual bool booPJOrganismoEstatalLocal() const = 0;
};

using FabricaValidadorNif = std::function<std::unique_ptr<ValidadorNif>()>;

// The program's validator of Spanish identifiers (NIF, NIE, CIF).
std::unique_ptr<ValidadorNif> crearValidadorNif();

}  // namespace rules
