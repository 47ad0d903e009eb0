#pragma once
// The object manager: loads every object kind from an object-definition table
// (OBJETOS, MI_OBJETOS) once, keeps one clsDefinicionObjeto per kind and the
// box-number index, and works on business objects.
//
// A business object (an instance) is a vb::Collection owned by its caller:
// one value per property, keyed by the property's name (keys ignore case),
// each of its property's memory type: LNG a qint32, CUR a vb::Currency, BOO a
// bool, STR a QString. The instance does not know its kind; every call names
// it. The manager keeps no state about instances.
//
// Every member traps its own failures: it shows the failure in an information
// box titled with the member's title and answers False (or its start value).
// Boxes that carry no title of their own show strTituloAplicacion().
#include "clsDefinicionObjeto.h"
#include "vb/Collection.h"

#include <QString>
#include <array>
#include <vector>

namespace jet {
class Database;
}

namespace objects {

class clsgestorObjetos {
public:
    clsgestorObjetos();

    // The component's own name, shown by the boxes without a title of their
    // own (each build of the library names itself).
    const QString& strTituloAplicacion() const { return strTituloAplicacion_; }
    void strTituloAplicacion(const QString& titulo) { strTituloAplicacion_ = titulo; }

    // --- loading ------------------------------------------------------------
    // Rebuilds every kind and the box-number index from a definition table of
    // an open database. True when every kind loaded without a failure.
    bool booCargarGestorObjetos(jet::Database& p_Dtb, const QString& p_strTabla);
    // The kinds: one clsDefinicionObjeto per kind keyed by its name.
    const vb::CollectionRef& Objetos() const { return Objetos_; }
    void Objetos(vb::CollectionRef objetos) { Objetos_ = std::move(objetos); }
    // The definition of a kind; raises 5 when it is not loaded.
    clsDefinicionObjetoRef definicion(const QString& p_strObjeto) const;
    // The same, null instead of raising.
    clsDefinicionObjetoRef definicionSinError(const QString& p_strObjeto) const;
    // The memory type AsignarValor and RecuperarValor read for a property,
    // when the kind's definition keeps it, with the key hash of the name
    // (clsDefinicionObjeto::tipoMemoriaGuardado); null, without a box, when
    // the kind is not loaded or the type is not kept.
    const QString* tipoMemoriaGuardado(const QString& p_strObjeto, const QString& p_strPropiedad,
                                       size_t& p_hash) const;

    // --- instances ----------------------------------------------------------
    bool booCrearObjeto(const QString& p_strObjeto, vb::Collection& p_Objeto);
    // Replaces a property's value after checking the value's type against the
    // property's memory type; the property moves to the last position. True
    // when the value was stored.
    bool AsignarValor(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Variant& p_valor,
                      vb::Collection& p_Objeto);
    // Copies a property's value into a receiver whose type must match the
    // property's memory type (qint32 LNG, vb::Currency CUR, bool BOO, QString
    // STR). A vb::Variant receiver is checked by the type it holds. True when
    // the receiver was set; otherwise it is left unchanged.
    bool RecuperarValor(const QString& p_strObjeto, const QString& p_strPropiedad, qint32& p_valor,
                        const vb::Collection& p_Objeto);
    bool RecuperarValor(const QString& p_strObjeto, const QString& p_strPropiedad, vb::Currency& p_valor,
                        const vb::Collection& p_Objeto);
    bool RecuperarValor(const QString& p_strObjeto, const QString& p_strPropiedad, bool& p_valor,
                        const vb::Collection& p_Objeto);
    bool RecuperarValor(const QString& p_strObjeto, const QString& p_strPropiedad, QString& p_valor,
                        const vb::Collection& p_Objeto);
    bool RecuperarValor(const QString& p_strObjeto, const QString& p_strPropiedad, vb::Variant& p_valor,
                        const vb::Collection& p_Objeto);
    bool booVacio(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_Objeto);
    bool booErrorDatoObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad,
                                 const vb::Collection& p_Objeto);
    // True with p_strKey = "K_" + counter when the property has a counter;
    // p_Objeto is not read.
    bool booContador(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_Objeto,
                     QString& p_strKey);
    // Fills p_Lista with {PROPIEDAD, DESCRIPCION, VALOR} per property.
    void ListaValores(const QString& p_strObjeto, const vb::Collection& p_Valores, vb::Collection& p_Lista,
                      const QString& p_strIdioma);
    void ObtenerListaPropiedades(const QString& p_strObjeto, vb::Collection& p_Lista);
    // The kind's clsDefinicionObjeto::atributosPropiedades(), without a box:
    // null when the kind is not loaded or its list cannot be read so (the
    // caller then asks as it always did, and the boxes come from there).
    std::shared_ptr<const std::vector<clsDefinicionObjeto::AtributosPropiedad>>
    atributosPropiedades(const QString& p_strObjeto) const;

    // --- attributes of a property -----------------------------------------------
    vb::Variant varValorDefecto(const QString& p_strObjeto, const QString& p_strPropiedad);
    bool booAdmiteNegativo(const QString& p_strObjeto, const QString& p_strPropiedad);
    qint32 lngContadorAlternativo(const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strTipoMemoria(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoExterno(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoSalida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strModalidad(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTag(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    bool booSubPartida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    qint32 lngContador(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    qint32 lngPartida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    qint32 intDecimales(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoDato(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    qint32 lngNumero(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    qint32 lngLongitudExterna(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    qint32 lngLongitudSalida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strDescripcion(const QString& p_strObjeto, const QString& p_strPropiedad,
                           const QString& p_strIdioma) const;

    // --- version of the library --------------------------------------------------
    qint16 VersionMajor() const { return 1; }
    qint16 VersionMinor() const { return 0; }
    qint16 VersionRevision() const { return 0; }
    // The folder the library was loaded from: the program folder.
    QString VersionPath() const;

    // --- filing and print value collections ---------------------------------------
    // Add the file-form (FIC) or print-form (IMP) text of every property with
    // a counter under "K_" + counter. False when the kind is not loaded, a key
    // was already present, or a value did not convert.
    bool booObtenerMAC_FIC(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                           vb::Collection& p_MAC_FIC, bool p_booUtilizarContadorAlternativo = false);
    bool booObtenerMAC_IMP(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                           vb::Collection& p_MAC_IMP, bool p_booUtilizarContadorAlternativo = false,
                           const QString& p_strIdioma = QStringLiteral("C"));

    // --- box numbers and XML variables -----------------------------------------------
    bool booObtenerObjetoyPropiedadPorPartida(qint32 p_lngPartida, QString& p_strObjeto, QString& p_strPropiedad);
    bool booExisteNumeroPartida(qint32 p_lngPartida);
    bool booObtenerTablaPartidas(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                 vb::Collection& p_TablaPartidas, bool p_booTexto = false);
    bool booAgregarItemTablaPartidas(qint16 p_lngPartida, const QString& p_strObjeto, const QString& p_strPropiedad,
                                     const vb::Collection& p_colValoresObjeto, vb::Collection& p_colPartidas);
    // {CAMPO, VAR_XML} per property with an XML variable; null on failure.
    vb::CollectionRef colObtenerCamposVariableXML(const QString& p_strObjeto);
    // Stores "($nnnn$NAME$)" in every property with an XML variable.
    bool booAsignarVariablesXML(const QString& p_strObjeto, qint32 p_lngDeclaracion, vb::Collection& p_colObjeto);

    // --- copying and listing ---------------------------------------------------------
    // The destination ends with exactly the kind's properties, holding the
    // source's values. A null destination fails; a null source leaves the
    // defaults (each property reported).
    bool booCopiarObjeto(const QString& p_strObjeto, const vb::CollectionRef& p_ObjOrigen,
                         const vb::CollectionRef& p_objDestino);
    bool booAgregarObjeto_Col(const QString& p_strObjeto, const vb::Collection& p_colObjetosOrigen,
                              vb::Collection& p_colObjetosDestino);
    bool booAgregarObjetos(vb::Collection& p_colDestino);
    qint32 lngNumObjetos() const;
    QString strNombreObjeto(qint32 p_lngNum) const;
    // Writes p_strRuta + "\ZNV_" + kind + ".TXT": one "NAME=value" line per property.
    void MostrarValoresObjeto(const QString& p_strRuta, const vb::Collection& p_Valores, const QString& p_strObjeto);

private:
    bool booCrearDefinicionObjeto(const QString& p_strObjeto, const vb::Collection& p_Filas);
    bool booAgregarIndice(qint32 p_lngPartida, const QString& p_strObjeto, const QString& p_strPropiedad);
    // The type check and copy behind the typed receivers.
    bool booRecuperar(const QString& p_strObjeto, const QString& p_strPropiedad, int p_vtReceptor,
                      const vb::Collection& p_Objeto, vb::Variant& p_valor);

    vb::CollectionRef Objetos_;
    // The kinds asked for recently, by the address of their names' characters
    // (each name held, so that its characters cannot change at that address).
    struct Visto {
        QString nombre;
        clsDefinicionObjetoRef definicion;
    };
    mutable std::array<Visto, 16> vistos_;
    mutable vb::CollectionRef vistosDe_;
    mutable quint64 vistosVersion_ = 0;
    vb::CollectionRef colIndicePartidas_;
    QString strTituloAplicacion_;
};

// Assignments of one record (a table row, a record's values) made in one pass
// where that leaves exactly what one AsignarValor after another leaves. Each
// value is offered in its turn and held back while it is one that could
// raise nothing and show no box: a property the object holds, a memory type
// known (as AsignarValor reads it; null when the kind is not loaded or the
// type was not read) that the value is of, the property not held yet for
// that object, and no box shown since the first offer. From the first value
// that does not qualify, the held ones are assigned one by one in their
// order, and that value and every later one are left to the caller's
// AsignarValor. Terminar() makes the held ones, one pass per object in the
// order the objects were first offered: the properties not assigned keep
// their places, the assigned ones follow in the order offered, under the
// name offered. The names are kept by reference until Terminar().
class AsignacionesEnUnaPasada {
public:
    explicit AsignacionesEnUnaPasada(clsgestorObjetos& p_Gestor, size_t p_reserva = 0);
    AsignacionesEnUnaPasada(const AsignacionesEnUnaPasada&) = delete;
    AsignacionesEnUnaPasada& operator=(const AsignacionesEnUnaPasada&) = delete;
    // True when the value was held (moved from p_valor); false when the
    // caller must assign it with AsignarValor (p_valor untouched).
    bool booRetener(vb::Collection* p_Objeto, const QString& p_strObjeto, const QString& p_strPropiedad,
                    size_t p_hash, const QString* p_strTipoMemoria, vb::Variant& p_valor);
    void Terminar();
    // False once the held ones were released: every later offer answers false.
    bool booRetiene() const { return retener_; }

private:
    void Soltar();
    // Whether an assignment to that position of that object is held.
    bool booRetenida(const vb::Collection* p_Objeto, int p_posicion) const;
    void Marcar(const vb::Collection* p_Objeto, int p_posicion);
    struct Asignacion {
        vb::Collection* objeto;
        const QString* strObjeto;
        const QString* strPropiedad;
        size_t hash;
        int posicion;  // in the object, before any assignment
        vb::Variant valor;
    };
    clsgestorObjetos& gestor_;
    std::vector<Asignacion> retenidas_;
    static constexpr int kBitsMarcas = 64;
    struct Marcas {
        const vb::Collection* objeto;
        quint64 bits;
    };
    std::array<Marcas, 4> marcas_{};
    size_t nMarcas_ = 0;
    bool retener_ = true;
    quint64 cajas_;
};

}  // namespace objects
