// The PDF417 pictures of one declaration: its barcode-data file, with a
// control record in front, compressed and encoded in at most 8 symbols of
// format 58; the pictures' paths go to PDF_BMP_01 ... of the object PDFQ73.
#include "ZNG_FIC.h"
#include "clsDeclaracion.h"
#include "clsPDF.h"
#include "clsPresentacion.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

#include <QFileInfo>

namespace printmodule {

namespace {
// The last barcode data encoded stays in the program folder as ZNVPDF.txt;
// a failed copy does not stop the pictures. Like the other diagnostic copies,
// it is not made in a program folder this user cannot write, where each
// declaration's copy would only fail.
void CopiarFicheroPDF(const QString& carpetaPrograma, const QString& origen) {
    const QFileInfo carpeta(carpetaPrograma);
    if (!carpeta.isDir() || !carpeta.isWritable()) return;
    vb::Trap t;
    t.silent([&] {
        const QString destino = ::ZNG_FIC::strComponerRuta(carpetaPrograma, QStringLiteral("ZNVPDF.txt"));
        if (::ZNG_FIC::booExisteFichero(destino)) ::ZNG_FIC::booBorrarFichero(destino);
        ::ZNG_FIC::booCopiarFicheroTrabajo(origen, destino);
    });
}
}  // namespace

bool clsPresentacion::booCalcularBMP(clsDeclaracion& p_Declaracion, vb::Collection& p_MAC) {
    vb::Trap t(QStringLiteral("Calcular BMP"));
    bool ok = false;
    t.step([&] {
        if (!p_Declaracion.booVaciarFicheros()) return;
        general::clsPDF pdf;
        CopiarFicheroPDF(strCarpetaPrograma, p_Declaracion.strFicheroPDF);
        pdf.setBooBorrarBMPsCreados(false);
        pdf.setIntNum_Maximo_Bloques(8);
        pdf.setIntFormato(58);
        pdf.setStrNF_Origen(p_Declaracion.strFicheroPDF);
        bool rc = true;
        if (!pdf.booGenerar(rc)) return;
        const QString objeto = QStringLiteral("PDFQ73");
        const vb::CollectionRef valores = p_MAC.Contains(objeto) ? p_MAC.Sub(objeto) : nullptr;
        vb::Collection& destino = valores ? *valores : p_MAC;
        bool todas = true;
        for (qint16 i = 1; i <= pdf.intNum_Bloques(); ++i) {
            const QString propiedad = QStringLiteral("PDF_BMP_%1").arg(i, 2, 10, QLatin1Char('0'));
            if (!clsGestorObjetos->AsignarValor(objeto, propiedad, pdf.strNF_Bloque(i), destino))
                todas = false;
        }
        ok = todas;
    });
    return ok && t.ok();
}

}  // namespace printmodule
