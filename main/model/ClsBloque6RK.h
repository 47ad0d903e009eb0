#pragma once
// What the six income blocks of the per-payee certificate share. A block
// works in two phases for one certificate:
//
//  1. booAñadirRegistro is handed the payee's records one at a time (a group
//     holding one "PERCEPTOR" object) with the certificate's year; a record
//     of the block's kind becomes one entry of Registros (ClsAtrasos may merge
//     it into an entry of the same year instead).
//  2. booObtenerDatos6RK adds the entries into the block's own fields of the
//     group's "DEC_6RK" object, on top of what the object already holds. It
//     leaves Registros as it is: the certificate empties it before the next
//     certificate.
//
// An entry is a keyed collection named after the payee properties it copies
// (amounts vb::Currency, CLAVE_PER a text, SUBCLAVE and EJ_DEVENGO qint32).
// Sums are exact; there is no rounding.
//
// Every property read and write goes through the object manager, which
// reports its own refusals (the value then reads as zero, a write is lost).
// Any other run-time failure shows an information box titled with the block's
// title and ":AñadirRegistro" or ":ObtenerDatos6RK"; the member goes on with
// its next step and answers False.
#include "Globales.h"
#include "vb/Collection.h"
#include "vb/Currency.h"
#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

namespace vb {
class Trap;
}

namespace model {

class ClsBloque6RK : public vb::Object {
public:
    ~ClsBloque6RK() override;
    ClsBloque6RK(const ClsBloque6RK&) = delete;
    ClsBloque6RK& operator=(const ClsBloque6RK&) = delete;

    // The kept entries, in the order they were added; public so that the
    // certificate can count and empty them.
    vb::CollectionRef Registros = vb::Collection::create();

    // p_Datos holds the payee record under "PERCEPTOR"; p_lngEjercicioM6rk is
    // the certificate's year. A record that is not of the block's kind is no
    // failure.
    virtual bool booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) = 0;
    // p_M6RK holds the certificate under "DEC_6RK".
    virtual bool booObtenerDatos6RK(const vb::Collection& p_M6RK) = 0;

protected:
    // The payee's amounts the blocks gather.
    static inline const QString kImp = QStringLiteral("IMP_PERC_INT");
    static inline const QString kVal = QStringLiteral("VAL_PERC_ESP");
    static inline const QString kRet = QStringLiteral("RETEN_PRACT");
    static inline const QString kEfec = QStringLiteral("ING_CUEN_EFEC");

    ClsBloque6RK(Globales& g, QString p_strTitulo) : g_(g), strTitulo_(std::move(p_strTitulo)) {}

    vb::Trap Trampa(const QString& p_strMiembro) const;

    // The object a group holds under a key (error 5 when it holds none).
    static vb::Collection& Objeto(const vb::Collection& p_Grupo, const QString& p_strClave);

    // Typed reads of the payee record; zero or empty when the object manager
    // cannot deliver the property.
    vb::Currency curPerceptor(const vb::Collection& p_Perceptor, const QString& p_strPropiedad) const;
    qint32 lngPerceptor(const vb::Collection& p_Perceptor, const QString& p_strPropiedad) const;
    QString strPerceptor(const vb::Collection& p_Perceptor, const QString& p_strPropiedad) const;

    // Reads a certificate amount, adds p_curAporte and writes the sum back;
    // answers the sum.
    vb::Currency Sumar(vb::Collection& p_M6RK, const QString& p_strCampo, vb::Currency p_curAporte) const;
    // Writes a certificate field.
    void Asignar(vb::Collection& p_M6RK, const QString& p_strCampo, const vb::Variant& p_valor) const;

    // Year test: the accrual year is 0 or the certificate's year.
    static bool booEjercicioCertificado(qint32 p_lngDevengo, qint32 p_lngEjercicio) {
        return p_lngDevengo == 0 || p_lngDevengo == p_lngEjercicio;
    }
    // Keys "A", "B", "C", "E", "F" and "M", "F" only with sub-key 1: the
    // payment keys of pay.
    static bool booClaveRetribucion(const QString& p_strClave, qint32 p_lngSubclave);

    static vb::CollectionRef Entrada(std::initializer_list<std::pair<const char16_t*, vb::Variant>> p_Valores);
    static vb::Currency curEntrada(const vb::Collection& p_Entrada, const QString& p_strNombre) {
        return p_Entrada.Item(p_strNombre).asCurrency();
    }
    static qint32 lngEntrada(const vb::Collection& p_Entrada, const QString& p_strNombre) {
        return p_Entrada.Item(p_strNombre).asLong();
    }
    // A slotted field's name: the stem followed by the slot in plain digits.
    static QString Campo(const QString& p_strRaiz, int p_intHueco) { return p_strRaiz + QString::number(p_intHueco); }

    Globales& g_;

private:
    QString strTitulo_;
};

using ClsBloque6RKRef = std::shared_ptr<ClsBloque6RK>;

}  // namespace model
