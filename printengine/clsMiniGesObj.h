#pragma once
// A small in-memory manager of record definitions: object kinds with typed
// properties (STR text, CUR currency, LNG 32-bit whole number, BOO Boolean),
// value records built from them (keyed collections owned by the caller), typed
// reads and writes that refuse a property of another type, SQL texts of
// values, allowed values and a check of the mandatory properties.
//
// Every member reports its own failures in a box and answers false, "" or 0.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>

namespace printengine {

class clsMiniGesObj : public vb::Object {
public:
    clsMiniGesObj();

    vb::CollectionRef colObjetos() const { return colObjetos_; }
    void setColObjetos(vb::CollectionRef c) { colObjetos_ = std::move(c); }

    bool booAgregarObjeto(const QString& p_strNombre, const QString& p_strDescripcion, const QString& p_strTabla);
    // p_strCampoBD receives the property name when it is empty. The separator
    // "SIN_DEFINIR" asks for the type's own ("'" for STR and BOO, "" for CUR and LNG).
    bool booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                             const QString& p_strDescripcion, const QString& p_strTipo, bool p_booObligatorio,
                             const QString& p_strValorDefecto, QString& p_strCampoBD,
                             const QString& p_strSeparadorBD);

    QString strTipoString() const { return QStringLiteral("STR"); }
    QString strTipoCurrency() const { return QStringLiteral("CUR"); }
    QString strTipoLong() const { return QStringLiteral("LNG"); }
    QString strTipoBoolean() const { return QStringLiteral("BOO"); }

    // Empties the record and fills it with the kind's defaults.
    bool booCrearObjeto(const QString& p_strObjeto, vb::Collection& p_colValores);

    // Writers: the property must exist in the record and be of the writer's type.
    void booValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  bool p_booValor);
    void strValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  const QString& p_strValor);
    void curValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  vb::Currency p_curValor);
    void lngValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  qint32 p_lngValor);
    // Readers.
    bool booValor(const vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strValor(const vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad);
    // The value as SQL text, without delimiters (quotes doubled for STR, "."
    // as decimal mark, "S"/"" for BOO).
    QString strValorSQL(const vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad);
    vb::Currency curValor(const vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad);
    qint32 lngValor(const vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad);

    QString strObjetoTabla(const QString& p_strObjeto);
    vb::CollectionRef colPropiedades(const QString& p_strObjeto);
    QString strPropiedadDescripcion(const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strPropiedadValorDefecto(const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strPropiedadCampoBD(const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strPropiedadSeparadorBD(const QString& p_strObjeto, const QString& p_strPropiedad);
    bool booPropiedadObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strPropiedadTipo(const QString& p_strObjeto, const QString& p_strPropiedad);
    // The stored list itself (what a caller adds to it is stored); none on failure.
    vb::CollectionRef colValoresPosibles(const QString& p_strObjeto, const QString& p_strPropiedad);
    bool booAgregarValorPosible(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strCodigo,
                                const QString& p_strDescripcion);

    // Fills p_colErrores (emptied first) with one error record per mandatory
    // property left empty; true when it stays empty.
    bool booValidarDatosObligatorios(const QString& p_strObjeto, const vb::Collection& p_colValores,
                                     vb::Collection& p_colErrores);
    void AgregarError(const QString& p_strCampo, const QString& p_strDescripcionCampo, const QString& p_strError,
                      vb::Collection& p_colErrores);
    void MostrarError(const QString& p_strTitulo, const vb::Collection& p_colError);

private:
    bool booTipoCorrecto(const QString& objeto, const QString& propiedad, const QString& tipo);
    // The property definition (raises 5 when the object or property is missing).
    vb::CollectionRef propiedad(const QString& objeto, const QString& propiedad) const;
    template <class F>
    void escribir(const QString& titulo, const QString& tipo, vb::Collection& valores, const QString& objeto,
                  const QString& prop, F valor);
    template <class T, class F>
    T leer(const QString& titulo, const QString& tipo, const vb::Collection& valores, const QString& objeto,
           const QString& prop, T siFalla, F convertir);

    vb::CollectionRef colObjetos_ = vb::Collection::create();
};

}  // namespace printengine
