#pragma once
// One column of the selection list, loaded from a row of the filing
// configuration's "_CAMPOS" table: the query field it shows (per language),
// titles, width in characters, alignment, visibility, whether it may be
// sorted on, its place in the initial sort order and its current filter value.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>

namespace filing {

class clsGesPresentacion;

class clsCampoConsulta : public vb::Object {
public:
    // The filing manager: gives the language. Not owned.
    clsGesPresentacion* objGesPresentacion = nullptr;
    QString strNombre;
    QString strTipo;
    qint32 lngLongitud = 0;
    QString strAlinecion;
    QString strDescripcion;
    bool booVisible = false;
    bool booOrdenable = false;
    qint16 intOrdenInicial = 0;
    QString strValorSeleccion;
    QString strTitulo;
    QString strFormateo;
    QString strCampoTablaCas;
    QString strCampoTablaEus;

    // The query field in the manager's language at the moment of the call.
    QString strCampoTabla() const;
    // Reads one "_CAMPOS" row; False (after a box titled "Cargar Valores de
    // Campo") when a field could not be read.
    bool booCargar(const vb::Collection& p_Valores);
    // The filter value as an SQL literal ("NULL" when there is none). Kept
    // for display: the selection query binds strValorParametro instead.
    QString strValorSQL() const;
    // The filter value as the selection query binds it: empty (no filter),
    // text for a "STR" column, a number otherwise. A value of a numeric
    // column that is no number is an error (box with an empty title): the
    // query is then not run rather than run unfiltered.
    bool booValorParametro(vb::Variant& p_Valor) const;
    // 0 left, 1 right, 2 centred.
    qint32 lngColAlignment() const;
    // The value fitted to lngLongitud characters with the column's alignment.
    QString strValorFormateado(const QString& p_strValor) const;

private:
    QString strIdioma() const;
};

// The language rule of the filing manager's windows: "C" Spanish, any other Basque.
QString strCampoIdioma(const vb::Collection& p_Valores, const QString& p_strIdioma, const QString& p_strRaiz);

}  // namespace filing
