// Spanish identifiers: NIF (8 digits + letter), NIE and the K, L, M forms
// (letter + 7 digits + letter), CIF (letter + 7 digits + control digit or
// letter), and the "PRDA" forms that a program revision above 0 admits.
#include "ValidadorNif.h"

namespace rules {
namespace {

const QString kLetrasNif = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
const QString kLetrasPF = QStringLiteral("KLXYZTM");
const QString kLetrasPJ = QStringLiteral("ABCDEFGHJNPQRSUVW");

bool digitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QChar letraNif(qint64 numero) { return kLetrasNif.at(int(numero % 23)); }

class ValidadorNifPropio : public ValidadorNif {
public:
    void intAppRevision(qint16 revision) override { revision_ = revision; }
    void strValor(const QString& valor) override {
        v_ = valor.trimmed().toUpper();
        formaPF_ = formaPJ_ = correcto_ = false;
        if (v_.size() != 9) return;
        if (revision_ > 0 && v_.startsWith(QStringLiteral("PRDA"))) {
            formaPF_ = formaPJ_ = correcto_ = true;
            return;
        }
        const QChar primero = v_.at(0);
        const QString centro = v_.mid(1, 7);
        const QChar ultimo = v_.at(8);
        if (primero.isDigit()) {
            // NIF: eight digits and the letter of their number.
            if (!digitos(v_.left(8)) || !ultimo.isLetter()) return;
            formaPF_ = true;
            correcto_ = ultimo == letraNif(v_.left(8).toLongLong());
        } else if (kLetrasPF.contains(primero)) {
            if (!digitos(centro) || !ultimo.isLetter()) return;
            formaPF_ = true;
            int prefijo = QStringLiteral("XYZ").indexOf(primero);
            qint64 numero = (prefijo >= 0 ? QString::number(prefijo) + centro : centro).toLongLong();
            correcto_ = ultimo == letraNif(numero);
        } else if (kLetrasPJ.contains(primero)) {
            if (!digitos(centro) || !(ultimo.isDigit() || ultimo.isLetter())) return;
            formaPJ_ = true;
            int suma = 0;
            for (int i = 0; i < 7; ++i) {
                int d = centro.at(i).digitValue();
                if (i % 2 == 0) {
                    d *= 2;
                    suma += d / 10 + d % 10;
                } else {
                    suma += d;
                }
            }
            int control = (10 - suma % 10) % 10;
            QChar letra = QStringLiteral("JABCDEFGHI").at(control);
            QChar digito = QChar(u'0' + control);
            if (QStringLiteral("PQRSNW").contains(primero))
                correcto_ = ultimo == letra;
            else if (QStringLiteral("ABEH").contains(primero))
                correcto_ = ultimo == digito;
            else
                correcto_ = ultimo == letra || ultimo == digito;
        }
    }

    bool booVal_Correcto() const override { return correcto_; }
    bool booPF() const override { return formaPF_; }
    bool booPJ() const override { return formaPJ_; }
    bool booPFMenorDeEdad() const override { return pf(u'K'); }
    bool booPFExtranjeroConNie() const override { return pf(u'X') || pf(u'Y') || pf(u'Z'); }
    bool booPFExtranjeroConNieNoResidente() const override { return pf(u'M'); }
    bool booPFExtranjeroSinNie() const override { return pf(u'T'); }
    bool booPJComunidadDeBienes() const override { return pj(u'E'); }
    bool booPJAsociacion() const override { return pj(u'G'); }
    bool booPJSociedadCivil() const override { return pj(u'J'); }
    bool booPJComunidadDePropietarios() const override { return pj(u'H'); }
    bool booPJEntidadNoResidente() const override { return pj(u'N') || pj(u'W'); }
    bool booPJOrganismoEstatalLocal() const override { return pj(u'P') || pj(u'Q') || pj(u'S'); }

private:
    bool pf(char16_t c) const { return formaPF_ && v_.at(0) == QChar(c); }
    bool pj(char16_t c) const { return formaPJ_ && v_.at(0) == QChar(c); }

    qint16 revision_ = 0;
    QString v_;
    bool formaPF_ = false;
    bool formaPJ_ = false;
    bool correcto_ = false;
};

}  // namespace

std::unique_ptr<ValidadorNif> crearValidadorNif() { return std::make_unique<ValidadorNifPropio>(); }

}  // namespace rules
