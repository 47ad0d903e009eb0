#pragma once
// One column of a list of the list control, read from its definition table
// (DefGListas): label, field expression, table, width, type code with its
// type tests, alignment, print length and key mark. An optional property bag
// (the raw definition row) answers keyed reads.
#include "vb/Collection.h"
#include "vb/Currency.h"
#include <QString>

namespace controls {

class clsControlLista : public vb::Object {
public:
    // The raw row the keyed readers answer from (no copy is made).
    void colPropiedades(const vb::CollectionRef& p_colPropiedades) { colPropiedades_ = p_colPropiedades; }

    // The item under the key; raises the collection's error when absent.
    vb::Variant Propiedad(const QString& p_varClave) const;
    bool booExiste(const QString& p_varClave, vb::Variant* p_varValor = nullptr) const;
    bool booTieneValor(const QString& p_varClave, vb::Variant* p_varValor = nullptr) const;
    QString strPropiedad(const QString& p_varClave) const;
    qint32 lngPropiedad(const QString& p_varClave) const;
    qint16 intPropiedad(const QString& p_varClave) const;
    vb::Currency curPropiedad(const QString& p_varClave) const;
    double dblPropiedad(const QString& p_varClave) const;

    QString strNombre;
    qint16 intIndex = 0;
    QString strTabla;
    QString strOrigenDato;
    qint32 lngAncho = 0;
    bool booFijo = false;
    bool booIndice = false;
    QString strEtiqueta;
    bool booCabecera = false;
    QString strAlineacion;
    qint16 intMaxLong = 0;
    QString strTipoDato;
    bool booEsClave = false;

    bool booTexto() const;
    bool booNumerico() const;
    bool booNumericoEntero() const { return strTipoDato == u"NE"; }
    bool booNumericoNum() const { return strTipoDato == u"NUM"; }
    bool booNumericoLng() const { return strTipoDato == u"LNG"; }
    bool booNumericoCur() const { return strTipoDato == u"CUR"; }
    bool booNumericoDecimal() const { return strTipoDato == u"ND"; }
    bool booNumericoDoble() const { return strTipoDato == u"NB"; }
    bool booImporte() const { return strTipoDato == u"IMP" || strTipoDato == u"IM"; }
    bool booPorcentaje() const;
    bool booFecha() const { return strTipoDato == u"FE"; }
    bool booBooleano() const { return strTipoDato == u"BO"; }

    // Appends one sort entry {CAMPO, TIPO_ORDEN} to p_colOrden.
    bool booEstablecerOrden(const QString& p_strCampo, const vb::CollectionRef& p_colOrden,
                            const QString& p_strTipoOrden);

private:
    vb::CollectionRef colPropiedades_;
};

using clsControlListaRef = std::shared_ptr<clsControlLista>;

}  // namespace controls
