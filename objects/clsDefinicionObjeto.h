#pragma once
// The definition of one object kind: its property rows from the object
// definition table, in ORDEN order, each a keyed collection of the row's
// column texts (keyed by upper-case column name) stored under its CAMPO text.
//
// A property's attributes are read from its row and converted once, and kept
// while neither the property list nor the row changes; a conversion that
// failed is kept as its failure. Each member traps its own failures: it shows
// the failure in a box titled as the member's table says (on every question)
// and answers its start value (0, empty text, False).
//
// Created only by the object manager's loader; other components reach a
// definition through clsgestorObjetos::Objetos() and call its members.
#include "vb/Collection.h"
#include "vb/Error.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace objects {

class clsDefinicionObjeto : public vb::Object {
public:
    clsDefinicionObjeto();

    // The kind's name.
    const QString& strNombre() const { return strNombre_; }
    void strNombre(const QString& nombre) { strNombre_ = nombre; }

    // The property rows, in position order, keyed by CAMPO.
    const vb::CollectionRef& Propiedades() const { return Propiedades_; }
    void Propiedades(vb::CollectionRef propiedades) {
        Propiedades_ = std::move(propiedades);
        memo_.clear();
        memoDe_.reset();
        vistosDe_.reset();
        molde_.reset();
        contadoresTags_.reset();
        atributos_.reset();
        nombres_.reset();
    }

    // Empties the instance and fills it with every property at its typed
    // default, in position order.
    bool booCrearObjeto(vb::Collection& p_Objeto) const;
    // Adds one row under its CAMPO text (False on a CAMPO already present).
    bool booCargarPropiedad(const vb::CollectionRef& p_Propiedad);

    // Attributes of a property (one column of its row each).
    qint32 lngNumero(const QString& p_strPropiedad) const;
    qint32 lngLongitudExterna(const QString& p_strPropiedad) const;
    qint32 lngLongitudSalida(const QString& p_strPropiedad) const;
    qint32 lngContador(const QString& p_strPropiedad) const;
    qint32 lngContadorAlternativo(const QString& p_strPropiedad) const;
    QString strTipoMemoria(const QString& p_strPropiedad) const;
    QString strTipoDato(const QString& p_strPropiedad) const;
    QString strTipoExterno(const QString& p_strPropiedad) const;
    QString strTipoSalida(const QString& p_strPropiedad) const;
    QString strModalidad(const QString& p_strPropiedad) const;
    QString strTag(const QString& p_strPropiedad) const;
    // The CAMPO of the property at a position (1 = first), upper-cased and trimmed.
    QString strPropiedad(qint16 p_intNdx) const;
    // For a property the kind does not define: True (the cautious answer).
    bool booObligatorio(const QString& p_strPropiedad) const;
    // For a property the kind does not define: False, so that a misspelt
    // name never admits a negative amount or makes a sub-box.
    bool booAdmiteNegativo(const QString& p_strPropiedad) const;
    bool booSubPartida(const QString& p_strPropiedad) const;
    // DES_EUS for the language "E" (any case, trimmed), DES_CAS otherwise.
    QString strDescripcion(const QString& p_strPropiedad, const QString& p_strIdioma) const;
    // The typed default: VAL_DEF turned into the memory type.
    vb::Variant varValorDefecto(const QString& p_strPropiedad) const;
    // Empties the list and adds the CAMPO text of every property in order.
    void ObtenerListaPropiedades(vb::Collection& p_Lista) const;
    qint32 lngPartida(const QString& p_strPropiedad) const;
    qint16 intDecimales(const QString& p_strPropiedad) const;

    // A value in its screen/print, file and box-number forms, by TIPO_DATO.
    QString strValorPAN(const QString& p_strPropiedad, const vb::Collection& p_ValoresObjeto,
                        const QString& p_strIdioma) const;
    QString strValorFIC(const QString& p_strPropiedad, const vb::Collection& p_ValoresObjeto) const;
    QString strValorTablaPartidas(const QString& p_strPropiedad, const vb::Collection& p_ValoresObjeto,
                                  bool p_booValorRenta) const;

    // Adds the value texts of every property with a counter to a MAC
    // collection under "K_" + counter. False when a key was already present or
    // a value could not be converted (the text is added all the same).
    bool booObtenerMAC_IMP(const vb::Collection& p_ValoresObjeto, vb::Collection& p_MAC_IMP,
                           bool p_booUtilizarContadorAlternativo, const QString& p_strIdioma) const;
    bool booObtenerMAC_FIC(const vb::Collection& p_ValoresObjeto, vb::Collection& p_MAC_FIC,
                           bool p_booUtilizarContadorAlternativo) const;

    // Box-number table of the instance: {PARTIDA, VALOR} under "K_" + box.
    bool booObtenerTablaPartidas(const vb::Collection& p_ValoresObjeto, vb::Collection& p_TablaPartidas,
                                 bool p_booTexto) const;
    bool booAgregarItemTablaPartidas(qint32 p_lngPartida, const QString& p_strValor,
                                     vb::Collection& p_colTablaPartidas) const;

    // What a walk along the property names of ObtenerListaPropiedades asks of
    // each: per position, the CAMPO text, its counter and its Tag, exactly as
    // lngContador and strTag answer for that text. Kept while the list and
    // every row keep their Version(). Null when some property would not
    // answer from its own row without a failure (the walk then asks property
    // by property, and the boxes are shown as before).
    struct ContadorTag {
        QString campo;
        qint32 contador = 0;
        QString tag;
    };
    std::shared_ptr<const std::vector<ContadorTag>> contadoresYTags() const;

    // What the rules that walk every property of the kind ask of each, read
    // once: per position, the CAMPO text (as ObtenerListaPropiedades gives
    // it) and the attributes the members asked by that text answer. An
    // attribute that would not come from its own row without a box, or that
    // follows the regional rules, is left empty: the walk asks that one by
    // name, and its boxes are shown as before. Kept while the list and every
    // row keep their Version(); null when some entry of the list is no row.
    struct AtributosPropiedad {
        QString campo;
        size_t hash = 0;  // of campo, as the instances file it
        std::optional<QString> tipo, tipoDato, tag;  // upper-cased and trimmed
        std::optional<qint32> numero, partida;
        std::optional<bool> obligatorio;
    };
    std::shared_ptr<const std::vector<AtributosPropiedad>> atributosPropiedades() const;

    // The row of a property; raises 5 with a clear text when it is not defined.
    vb::CollectionRef fila(const QString& p_strPropiedad) const;

    // What strTipoMemoria answers for a property named, when it is already
    // kept (read once from its row without a failure), and the key hash of
    // the name (as KeyHash gives it: the name finds its row by that key).
    // Null, and p_hash untouched, when the name finds no row or the type is
    // not kept or was kept as a failure: the caller then asks strTipoMemoria,
    // which shows the box as always. The text stays valid until the next
    // question to the definition.
    const QString* tipoMemoriaGuardado(const QString& p_strPropiedad, size_t& p_hash) const;

    // Conversions that also tell whether a step failed (the public forms above
    // show the failure and hand back their text all the same).
    enum class Forma { PAN, FIC, TablaPartidas };
    QString strValor(Forma forma, const QString& p_strPropiedad, const vb::Collection& p_ValoresObjeto,
                     const QString& p_strIdioma, bool p_booValorRenta, bool& p_booFallo) const;

private:
    // The attributes kept per property.
    enum Atributo : int {
        aCAMPO, aNUM, aLON_EXT, aLON_SAL, aCONTADOR, aCONTADOR_ALTERNATIVO, aPARTIDA, aDECIMALES, aTIPO,
        aTIPO_DATO, aTIPO_EXT, aTIPO_SAL, aMODALIDAD, aTAG, aOBLIGATORIO, aADMITE_NEG, aSUBPARTIDA, aDES_EUS,
        aDES_CAS, kAtributos
    };
    struct Celda {
        bool hecha = false;
        vb::Variant valor;
        std::optional<vb::Error> fallo;
    };
    struct Memo {
        const vb::Collection* fila = nullptr;
        quint64 version = 0;
        std::array<Celda, kAtributos> celdas;
        // Whether the kept CAMPO (strPropiedad) finds this very row by name,
        // so that its attributes may be asked by position: -1 not known yet.
        qint8 propia = -1;
        size_t hash = 0;  // the CAMPO's key hash, when propia
    };
    // The attribute of the property at a position (1-based) whose row is
    // given: read with `leer(fila, guardar)` from the row the first time,
    // then kept. A kept failure is raised again. A reading that depends on
    // more than the row (the regional settings) or shows boxes of its own
    // sets guardar to False and is read again on every question.
    template <class F>
    vb::Variant atributo(int posicion, const vb::Collection& fila, Atributo a, F&& leer) const;
    // The same for a property named: its row looked up (5 when it is not
    // defined, never kept).
    template <class F>
    vb::Variant atributo(const QString& propiedad, Atributo a, F&& leer) const;

    // The memo of the position for the current list, emptied for a row that
    // changed.
    Memo& memoEn(int posicion, const vb::Collection& fila) const;
    // The memo of the property at a position when its attributes may be
    // asked by position (see Memo::propia); null otherwise.
    const Memo* memoPropio(int posicion) const;
    // The position of a property named (0 when the list has none), kept for
    // the texts asked recently.
    int posicionDe(const QString& propiedad) const;
    // strValor with the memo of the property's position (memoPropio) when
    // the caller holds it (null otherwise).
    QString strValorEn(Forma forma, const Memo* m, const QString& p_strPropiedad,
                       const vb::Collection& p_ValoresObjeto, const QString& p_strIdioma, bool p_booValorRenta,
                       bool& p_booFallo) const;
    // The instance every booCrearObjeto makes, kept while the list and its
    // rows stay as they were; null when some property's default is not a
    // plain reading of its row.
    struct Molde;
    const Molde* molde() const;

    qint32 enteroColumna(const QString& p, Atributo a, const QString& columna) const;
    QString textoColumna(const QString& p, Atributo a, const QString& columna) const;
    bool marcaColumna(const QString& p, Atributo a, const QString& columna, const QString& letra) const;

    bool booObtenerMAC(Forma forma, const vb::Collection& p_ValoresObjeto, vb::Collection& p_MAC,
                       bool p_booAlternativo, const QString& p_strIdioma) const;

    QString strNombre_;
    vb::CollectionRef Propiedades_;
    // Kept attributes, one Memo per position, for the property list held in
    // memoDe_ at version memoVersion_.
    mutable std::vector<Memo> memo_;
    mutable vb::CollectionRef memoDe_;
    mutable quint64 memoVersion_ = 0;
    // Positions of the names asked recently, by the address of their
    // characters. Each text is held: while it is, no holder can change its
    // characters in place (a write detaches), so the same address with the
    // same length is the same text.
    struct Visto {
        QString nombre;
        int posicion = 0;
    };
    static constexpr size_t kVistos = 256;
    mutable std::vector<Visto> vistos_;
    mutable vb::CollectionRef vistosDe_;
    mutable quint64 vistosVersion_ = 0;
    mutable std::shared_ptr<const Molde> molde_;
    struct Contadores;
    mutable std::shared_ptr<const Contadores> contadoresTags_;
    struct Atributos;
    mutable std::shared_ptr<const Atributos> atributos_;
    // What ObtenerListaPropiedades hands out, kept while the list and every
    // row keep their Version(); each caller gets its own copy.
    struct Nombres;
    mutable std::shared_ptr<const Nombres> nombres_;
};

using clsDefinicionObjetoRef = std::shared_ptr<clsDefinicionObjeto>;

}  // namespace objects
