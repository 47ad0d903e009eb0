#pragma once
// The record types the viewer shows, from the rules database's table
// <strNombre>_REGISTROS_TRATABLES: per type, its parent in collective and in
// individual files ("RAIZ" is the top of the tree), the field that labels
// its records, whether it occurs only in collective files and its
// description. Types are keyed by their code, without regard to case.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>

namespace viewer {

struct ClsTipo : vb::Object {
    QString strTipo;
    QString strTipoPadreIndividual;
    QString strTipoPadreColectivo;
    QString strCampoContenido;
    bool booExclusivoColectivas = false;
    QString strDescripcion;
    QString strUltimoValorIns;
};

class ClsGestorTipos {
public:
    bool booFicheroColectivo = true;
    QString strNombre = QStringLiteral("VISOR");
    QString strIdioma = QStringLiteral("C");
    vb::CollectionRef colTipos = vb::Collection::create();

    bool booCargar(jet::Database& p_Dtb);
    QString strObtenerTipoPadre(const QString& p_strTipo);
    QString strObtenerCampoContenido(const QString& p_strTipo);
    QString strObtenerDescripcion(const QString& p_strTipo);
    bool booExclusivoColectivas(const QString& p_strTipo);
    QString strValorUltimaInsercion(const QString& p_strTipo);
    void setStrValorUltimaInsercion(const QString& p_strTipo, const QString& p_strValor);

private:
    // The type under its code; a box with the routine's title and null when
    // the table does not hold it.
    std::shared_ptr<ClsTipo> Tipo(const QString& p_strTipo, const QString& p_strTitulo);
};

}  // namespace viewer
