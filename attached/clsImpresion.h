#pragma once
// Printing of a letter: the print options dialog, and the filling of the
// letter's pages from its print values. A long text goes through a list:
// cut into lines of the detail field's width, as many lines as the page's
// list holds, the rest collected for the list's annex page, whose sheet
// count goes into the list's total fields. No state of its own.
#include <QString>
#include <memory>

#include "vb/Collection.h"

namespace printengine {
class ClsProcesadorImpresion;
class clsPaginaImpresion;
}  // namespace printengine

namespace attached {

class clsImpresion {
public:
    void ImprimirPaginaAnexo(printengine::ClsProcesadorImpresion& p_objProcImp,
                             const printengine::clsPaginaImpresion& p_objPagAnexo,
                             const vb::CollectionRef& p_colMAC, const vb::CollectionRef& p_colDetalles);
    void ImprimirPaginaNormal(printengine::ClsProcesadorImpresion& p_objProcImp,
                              const printengine::clsPaginaImpresion& p_objPagina,
                              const vb::CollectionRef& p_colMAC, const QString& p_strTitulo,
                              vb::Collection& p_colListadosAnexos);
    bool booRecuperarDatosImpresion(const QString& p_strIdioma, QString& p_strLoc, QString& p_strFecha,
                                    QString& p_strImpresora, qint16& p_intCop);

    // The number of sheets for n lines at q lines a sheet (rounded up; 0 for
    // no lines).
    static qint16 CalcularHojas(qint32 p_intNumLineas, qint32 p_intLineasHoja);
    // Cuts a text into lines of at most p_lngAncho characters (at a line
    // break of any form, else at the last blank, else hard), each converted
    // to the host character set.
    static void TextoAColeccion(vb::Collection& p_colLineas, const QString& p_strTexto, qint32 p_lngAncho);
};

}  // namespace attached
