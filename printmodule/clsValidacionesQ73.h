#pragma once
// The print module's own rules on the records of a data file. Each rule looks
// at the values of one record (or of the objects built so far for the same
// return), writes what it finds to the error file (serious errors "GRV"
// through Principal::RegistrarErrorGrave, warnings "AVI" itself) and answers
// True when the record passes. The record loaders call them in a fixed order.
//
// "Filing objects" (p_colDatos, p_Declaracion, p_Objeto): a collection keyed
// by object name ("PRESENTADOR", "RETENEDOR", "DEC_Q73", "PERCEPTOR"), each
// item the values list of that object. For presenter and declarant records
// they hold business objects with typed values; for a payee record they are
// the record's value collections (texts as cut from the data file), which
// the rules read converted to the receiving type and write back typed.
#include "clsLstDescrip.h"
#include "vb/Collection.h"
#include "vb/Currency.h"
#include "vb/Trap.h"

#include <QString>
#include <map>
#include <memory>

namespace printmodule {

class clsPresentacion;

class clsValidacionesQ73 {
public:
    QString strReferencia;
    clsPresentacion* objPresentacion = nullptr;  // the filing root that owns these rules

    bool booValidarDatosObligatorios(const vb::Collection& p_colValores, const QString& p_strObjeto,
                                     const QString& p_strTipoReg);
    bool booValidarModeloEjercicio(qint32 p_lngEjercicio, const vb::Collection& p_colDatos,
                                   const QString& p_strObjeto, const QString& p_strTipoReg);
    bool booValidarDatosPerceptor(vb::Collection& p_Declaracion, const QString& p_strTipo);
    bool booValidarTopesImportes(const QString& p_strObjeto, const vb::Collection& p_MAO,
                                 const QString& p_TipoRegistro);
    bool booValidar_CodigoProvincia(const vb::Collection& p_colDatos, const QString& p_strObjeto,
                                    const QString& p_strTipo);
    bool booValidarSubclaves(vb::Collection& p_Declaracion);
    bool booValidarDiscapacidad(vb::Collection& p_Declaracion);
    bool booValidarClavePercepcion(vb::Collection& p_Declaracion);
    bool booValidarEjDevengo(vb::Collection& p_Declaracion);
    bool booValidar_Importes(vb::Collection& p_Declaracion);
    bool booValidarDatosDeclarante(vb::Collection& p_Declaracion);
    bool booValidarDatosDeclaracion(vb::Collection& p_Declaracion);
    bool booValidarImportesDeclarante(vb::Collection& p_Declaracion);
    bool booValidarDatosAuxiliares(vb::Collection& p_Declaracion);
    bool booValidarTelefono(const QString& p_strObjeto, vb::Collection& p_Objeto);
    bool booValidarDatosPresentador(vb::Collection& p_Declaracion);
    bool booValidarSignoImporte(const QString& p_strSigno);

    // Number of words of a text: blanks and commas end a word.
    static qint16 intNumeroPalabras(const QString& p_strTexto);

private:
    bool booValidarNIF(vb::Collection& p_Declaracion, qint16 p_intTipoRegistro);
    bool booValidarFechaFirma(vb::Collection& p_Declaracion, const QString& p_strTipo);
    static bool booValidarSigno(const QString& p_strSigno);
    bool booValidarTotalesPresentador(vb::Collection& p_Declaracion);

    // One of the filing objects looked up once for the reads and writes of a
    // rule: its values are null when the filing objects have none of that
    // name, and every read and write then fails as Leer and Escribir by the
    // object's name do, each with its box.
    struct Objeto {
        const QString& nombre;
        vb::CollectionRef valores;
    };
    static Objeto objObjeto(const vb::Collection& p_colDatos, const QString& p_strObjeto);

    // Reporting.
    void Grave(const QString& p_strCodigo, const QString& p_strDetalle = QString());
    void Aviso(const QString& p_strCodigo, const QString& p_strNif, qint32 p_lngDeclaracion,
               const QString& p_strReferencia);
    static QString strDetalleNif(const QString& p_strNif) { return QStringLiteral("NIF: ") + p_strNif; }
    // The payee's identifier, or the representative's when the payee's is blank.
    QString strNifPerceptor(const Objeto& p_Perceptor, vb::Trap& t);

    // Typed reads and writes of a property of one of the filing objects; a
    // failure marks the trap failed and leaves the receiver as it was.
    template <class T>
    void Leer(const vb::Collection& p_colDatos, const QString& p_strObjeto, const QString& p_strPropiedad, T& p_valor,
              vb::Trap& t);
    void Escribir(vb::Collection& p_colDatos, const QString& p_strObjeto, const QString& p_strPropiedad,
                  const vb::Variant& p_valor, vb::Trap& t);
    // The same on an object looked up once.
    template <class T>
    void Leer(const Objeto& p_Objeto, const QString& p_strPropiedad, T& p_valor, vb::Trap& t);
    void Escribir(const Objeto& p_Objeto, const QString& p_strPropiedad, const vb::Variant& p_valor, vb::Trap& t);

    // A code list of the rules database, read once per run: the rules of
    // every payee ask for the same lists, which the run never changes. Null
    // when it cannot be read (its box shown), and read again at the next ask.
    const clsLstDescrip* lstLista(const QString& p_strTabla, const QString& p_strClave);
    std::map<QString, std::unique_ptr<clsLstDescrip>> listas_;  // by table and key column
    const void* dtbListas_ = nullptr;                           // the database they were read from
};

}  // namespace printmodule
