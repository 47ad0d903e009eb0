#pragma once
// A payee record (kind "PERCEPTOR"): one line of a withholder's return,
// identified by the withholder's NIF, the payee's NIF, its representative
// code COD_REP and its record code COD_PER (unique over the table). The
// payee's name lives in PERSONAS. Connections "DATOS_PERCEPTOR" and
// "DATOS_PERSONA_PERCEPTOR". Member pattern of clsRetenedor.
//
// A payee without a tax identifier is stored under the internal NIF "~~" +
// COD_PER in seven digits; screens, filing records and certificates load it
// with the internal-NIF option, which moves it into NIF_INTERNO and leaves
// NIF empty. COD_REP "0" means the payee is identified by its own NIF; "1",
// "2", ... number the persons a representative (NIF_REP) stands for under
// one withholder, in order of first entry.
#include "Globales.h"
#include "vb/Collection.h"
#include <QString>

#include <memory>
#include <vector>

namespace model {

class clsPerceptor {
public:
    explicit clsPerceptor(Globales& g) : g_(g) {}

    bool booNUEVO(vb::Collection& p_Datos);
    // Loads the payee of the key; an incomplete key (empty NIF, code below
    // "0", COD_PER below 1) gives a new payee and True.
    bool booBAS_MEM(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor, const QString& p_strNif,
                    const QString& p_strCodRep, qint32 p_lngCodPer, bool p_booNifInterno);
    // Saves the group's "PERCEPTOR" for its "RETENEDOR". A new payee gets
    // the next COD_PER (kept as it came in import and previous-year modes)
    // and, without NIF, an internal NIF.
    bool booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma, bool p_booImportacion,
                    bool p_booAñoAnterior);
    // Deletes the payee row; the person row stays.
    bool booELIMINAR(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor,
                     const QString& p_strIdioma);
    // Fills p_RegPerceptor as a "REG_PERCEPTOR" from the payee.
    bool booCalcularRegPerceptor(const vb::Collection& p_Perceptor, vb::Collection& p_RegPerceptor);
    // Appends the payee's filing record "2". False when it could not be built
    // (an empty text is appended in its place).
    bool booObtenerRegistroPerceptor(const vb::Collection& p_Retenedor, const vb::Collection& p_Perceptor,
                                     const vb::Collection& p_Otros, vb::Collection& p_Registros);
    bool booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma);
    // An empty DISCAPACIDAD becomes "0".
    void Calcular(vb::Collection& p_Perceptor, const vb::Collection& p_Retenedor);

    // While one is open, the file values (MAC) of the withholder and of the
    // run's "OTROS" that a payee's record worked out are kept, and the next
    // record takes them as long as both objects hold the same values (keys,
    // order, types and values alike): a filing run writes every payee of a
    // withholder with the same two objects. Nothing is kept that showed a box
    // or failed, nor for an object holding anything but plain values. Opened
    // for one run, in which the kinds' definitions do not change.
    class Memoria {
    public:
        explicit Memoria(clsPerceptor& p_Perceptor);
        ~Memoria();
        Memoria(const Memoria&) = delete;
        Memoria& operator=(const Memoria&) = delete;

    private:
        clsPerceptor& perceptor_;
    };

private:
    // One object's file values kept: the object's entries they came from and
    // the entries they added to the record's collection, in order.
    struct ValoresGuardados {
        std::vector<vb::Collection::Entry> objeto;
        std::vector<vb::Collection::Entry> valores;
        bool hechos = false;
    };
    struct Guardados {
        const void* gestor = nullptr;
        ValoresGuardados retenedor, otros;
        vb::Collection registro;  // a record's values, emptied after each record
    };
    // Adds the object's file values to p_Valores, from what is kept when it
    // still holds, else worked out (and kept when that showed nothing).
    void AgregarValoresFIC(const vb::Collection& p_Objeto, const QString& p_strObjeto, ValoresGuardados* p_Guardados,
                           vb::Collection& p_Valores);

    // The highest COD_REP (by number) of the withholder's payees of one
    // representative, "0" when there is none.
    bool lngMaxCodRepresentante(const QString& p_strNifRet, const QString& p_strNifRep, QString& p_strCodigo);
    bool booGenerarRegistro(const vb::Collection& p_Retenedor, const vb::Collection& p_Perceptor,
                            const vb::Collection& p_Otros, const vb::Collection& p_RegPerceptor,
                            vb::Collection& p_Registros);

    Globales& g_;
    std::unique_ptr<Guardados> guardados_;
};

}  // namespace model
