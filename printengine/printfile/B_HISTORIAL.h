#pragma once
// Reprint of pages stored in a print file on the printer: one stored page as
// a job of its own or inside the job in hand, the invalid-copy mark, and a
// whole print file as one job.
#include "vb/Collection.h"

#include <QImage>
#include <QString>
#include <functional>

namespace printengine {

class IProcesadorImpresion;
class PictureBox;

namespace B_HISTORIAL {

void ImprimirPaginaSuelta(IProcesadorImpresion* p_objPi, const vb::Collection& colDOC,
                          const vb::Collection& colPagina, const QString& strImpresora, bool booEjemplarNoValido,
                          const QString& strCarpetaImagenes);
void ImprimirPaginaEnDocumento(IProcesadorImpresion* p_objPi, const vb::Collection& colDOC,
                               const vb::Collection& colPagina);
// True when the page was drawn whole.
bool ImprimirPaginaMemorizada(IProcesadorImpresion* p_objPi, const vb::Collection& colDOC,
                              const vb::Collection& colPagina, bool booTrabajoPropio, bool booEjemplarNoValido,
                              const QString& strImpresora, const QString& strCarpetaImagenes);
void ImprimirMarcarEjemplarNoValido(IProcesadorImpresion* p_objPi, qint32 tipoSalida, PictureBox* pic,
                                    const QImage& imagen);
// Prints every printable page of a print file in the job in hand. The file is
// checked whole first: a faulty file prints nothing. True when every page
// was printed. p_Avance, when given, hears after each page sent how many
// of the file's pages to print have been sent, and of how many.
bool booImprimirDocumentoFichero(IProcesadorImpresion* p_objPi, const QString& strFichero,
                                 const QString& strImpresora, bool booFinDocumento,
                                 const QString& strIdentificativo, const vb::CollectionRef& colCampoAdicional,
                                 const std::function<void(qint32, qint32)>& p_Avance = {});

// Stored pages printed in a row on one printer. A "PDF:<path>" file takes
// them as one job, since a job of its own per page would replace the file
// each time; a printer gets a job per page.
class TrabajoPaginas {
public:
    TrabajoPaginas(IProcesadorImpresion* p_objPi, const QString& p_strImpresora, bool p_booEjemplarNoValido,
                   const QString& p_strCarpetaImagenes);
    // False once a page of the PDF job failed; later pages print nothing.
    bool booImprimir(const vb::Collection& colDOC, const vb::Collection& colPagina);
    // Ends the PDF job: written when every page printed and p_booCorrecto,
    // dropped otherwise. True when the pages were printed.
    bool booTerminar(bool p_booCorrecto);

private:
    IProcesadorImpresion* objPi_;
    QString strImpresora_;
    bool booEjemplarNoValido_;
    QString strCarpetaImagenes_;
    bool booUnTrabajo_;
    bool booCorrecto_;
};

}  // namespace B_HISTORIAL
}  // namespace printengine
