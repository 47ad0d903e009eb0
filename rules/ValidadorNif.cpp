// The program's identifier validator behind the rules' interface.
#include "ValidadorNif.h"

#include "clsValNIF.h"

namespace rules {
namespace {

// Adapts validators::clsValNIF to the ValidadorNif interface by forwarding each call unchanged to
// the validator it holds, so the rules depend on the interface alone. The questions answer for the
// identifier last given to strValor, and the revision has to be set before that call because the
// analysis happens there. Each object has its own v_, so separate checks do not disturb one
// another here.
class ValidadorNifPrograma : public ValidadorNif {
public:
    void intAppRevision(qint16 revision) override { v_.intAppRevision(revision); }
    void strValor(const QString& valor) override { v_.strValor(valor); }
    bool booVal_Correcto() const override { return v_.booVal_Correcto(); }
    bool booPF() const override { return v_.booPF(); }
    bool booPJ() const override { return v_.booPJ(); }
    bool booPFMenorDeEdad() const override { return v_.booPFMenorDeEdad(); }
    bool booPFExtranjeroConNie() const override { return v_.booPFExtranjeroConNie(); }
    bool booPFExtranjeroConNieNoResidente() const override { return v_.booPFExtranjeroConNieNoResidente(); }
    bool booPFExtranjeroSinNie() const override { return v_.booPFExtranjeroSinNie(); }
    bool booPJComunidadDeBienes() const override { return v_.booPJComunidadDeBienes(); }
    bool booPJAsociacion() const override { return v_.booPJAsociacion(); }
    bool booPJSociedadCivil() const override { return v_.booPJSociedadCivil(); }
    bool booPJComunidadDePropietarios() const override { return v_.booPJComunidadDePropietarios(); }
    bool booPJEntidadNoResidente() const override { return v_.booPJEntidadNoResidente(); }
    bool booPJOrganismoEstatalLocal() const override { return v_.booPJOrganismoEstatalLocal(); }

private:
    validators::clsValNIF v_;
};

}  // namespace

// Gives a new object on each call, owned by the caller. The signature fits FabricaValidadorNif,
// which lets clsGesValQ73 store this function as its default factory.
std::unique_ptr<ValidadorNif> crearValidadorNif() { return std::make_unique<ValidadorNifPrograma>(); }

}  // namespace rules
