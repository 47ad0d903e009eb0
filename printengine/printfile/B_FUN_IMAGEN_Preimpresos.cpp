// Page backgrounds and page images.
#include "B_FUN_IMAGEN.h"
#include "Internos.h"
#include "PictureBox.h"
#include "zng/ZNG_FIC.h"
#include "zng/ZNG_STR.h"

#include "vb/Error.h"

#include <QFileInfo>

namespace printengine::B_FUN_IMAGEN {

using internos::caja;

// Joins application code, version and file name, all trimmed and in upper case. Any folder stored
// in PREIMPRESO_WMF is dropped: code "abc", version "1.0" and a stored path ending in "fondo.wmf"
// give ABC, 1.0 and FONDO.WMF as the three levels.
QString strSubRutaFicheroImagen(const vb::Collection& colDOC, const vb::Collection& colPagina) {
    const QString codigo = strPropiedadObjeto(colDOC, QStringLiteral("CODIGO_APLICACION")).trimmed().toUpper();
    const QString version = strPropiedadObjeto(colDOC, QStringLiteral("VERSION_APLICACION")).trimmed().toUpper();
    const QString fichero =
        ::ZNG_FIC::strExtraerNombreFichero(strPropiedadPagina(colPagina, QStringLiteral("PREIMPRESO_WMF")))
            .trimmed()
            .toUpper();
    return ::ZNG_FIC::strComponerRuta(::ZNG_FIC::strComponerRuta(codigo, version), fichero);
}

// Looks in two places in order: the path stored in the page, then the images folder under the
// sub-path of the document. booSoloCarpeta skips the first. The output path is cleared at the
// start and set only just before returning true, so it is empty after a failure.
bool booObtenerPreimpreso(const vb::Collection& colDOC, const vb::Collection& colPagina,
                          const QString& strCarpetaImagenes, QString& strRutaEncontrada, bool booSoloCarpeta) {
    strRutaEncontrada.clear();
    if (!booSoloCarpeta) {
        const QString guardada =
            strResolverRuta(strPropiedadPagina(colPagina, QStringLiteral("PREIMPRESO_WMF")), QString());
        if (!guardada.isEmpty() && QFileInfo(guardada).isFile()) {
            strRutaEncontrada = guardada;
            return true;
        }
    }
    if (strCarpetaImagenes.trimmed().isEmpty()) return false;
    const QString enCarpeta =
        ::ZNG_FIC::strComponerRuta(strCarpetaImagenes, strSubRutaFicheroImagen(colDOC, colPagina));
    if (!::ZNG_FIC::booExisteFichero(enCarpeta)) return false;
    strRutaEncontrada = enCarpeta;
    return true;
}

// Falls back to the alternative image when the page's own background is not found. The message is
// raised before the fallback is tried, so it appears even when the result is true. booAlternativa
// is what tells the caller that the image is a substitute and not the real background.
bool booEstablecerPreimpreso(const vb::Collection& colDOC, const vb::Collection& colPagina,
                             const QString& strCarpetaImagenes, const QString& strImagenAlternativa,
                             QString& strRutaElegida, bool& booAlternativa, bool booSoloCarpeta) {
    strRutaElegida.clear();
    booAlternativa = false;
    if (booObtenerPreimpreso(colDOC, colPagina, strCarpetaImagenes, strRutaElegida, booSoloCarpeta)) return true;
    caja(QStringLiteral("No se pudo localizar el preimpreso '") + strSubRutaFicheroImagen(colDOC, colPagina) +
         QStringLiteral("'."));
    if (!strImagenAlternativa.trimmed().isEmpty() && ::ZNG_FIC::booExisteFichero(strImagenAlternativa)) {
        strRutaElegida = strImagenAlternativa;
        booAlternativa = true;
        return true;
    }
    return false;
}

// Picks the image, loads it and then paints the page's fields over it. A non-blank strRutaImagen
// wins over the background search, unless booSoloCarpeta blanks it. Without a page only the
// requested path can be used, and no fields are painted.
bool booCargarImpresoEnPictureBox(PictureBox& pic, const vb::Collection& colDOC, const QString& strRutaImagen,
                                  const vb::Collection* colPagina, const QString& strCarpetaImagenes,
                                  const QString& strImagenAlternativa, bool booSoloCarpeta) {
    bool alternativa = false;
    const QString pedida = booSoloCarpeta ? QString() : strRutaImagen;
    QString imagen;
    // A null page takes this first branch, so the other one can dereference colPagina.
    if (!colPagina || !pedida.trimmed().isEmpty()) {
        imagen = strResolverRuta(pedida, QString());
    } else if (!booEstablecerPreimpreso(colDOC, *colPagina, strCarpetaImagenes, strImagenAlternativa, imagen,
                                        alternativa, booSoloCarpeta)) {
        return false;
    }
    // Tested for both branches, since a resolved path may be empty or may not name a file.
    if (imagen.isEmpty() || !QFileInfo(imagen).isFile()) {
        caja(QStringLiteral("No se encuentra la imagen a cargar: '") + pedida + QStringLiteral("'."));
        return false;
    }
    // The image is loaded into a local picture and assigned only after it succeeds, so on any
    // failure pic keeps what it showed before.
    PictureBox nueva;
    if (!nueva.booCargarImagen(imagen)) {
        caja(vb::Error::standardDescription(481), QStringLiteral("booCargarImpresoEnPictureBox"));
        return false;
    }
    pic = nueva;
    // The sub-path is worked out only for a substitute image, the one case in which
    // CargarCamposPic prints it.
    if (colPagina)
        CargarCamposPic(pic, colDOC, colPagina, alternativa,
                        alternativa ? strSubRutaFicheroImagen(colDOC, *colPagina) : QString());
    return true;
}

// Paints the fields in list order, so a later one covers an earlier one where they overlap.
// Entries that are not collections are skipped. The notice about a missing background is drawn
// last, on top of the fields.
void CargarCamposPic(PictureBox& pic, const vb::Collection& /*colDOC*/, const vb::Collection* colPagina,
                     bool booAlternativa, const QString& strSubRuta) {
    if (colPagina && colPagina->Contains(QStringLiteral("CAMPOS"))) {
        vb::CollectionRef campos = colPagina->Sub(QStringLiteral("CAMPOS"));
        for (const auto& e : campos->entries()) {
            vb::CollectionRef campo = e.value.asCollection();
            if (!campo) continue;
            const qint32 x = internos::lngNumero(strPropiedadObjeto(*campo, QStringLiteral("PX")));
            const qint32 y = internos::lngNumero(strPropiedadObjeto(*campo, QStringLiteral("PY")));
            const QString valor = strPropiedadObjeto(*campo, QStringLiteral("VALOR"));
            const QString tipo = strPropiedadObjeto(*campo, QStringLiteral("TIPO"));
            // The comparison is exact, without trimming or change of case; any other type is
            // written as text.
            if (tipo == QStringLiteral("BMP")) {
                const QString ruta = strResolverRuta(valor, QString());
                // A bitmap that cannot be found leaves out this field alone, with no message, and
                // the rest of the page is still painted.
                if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) continue;
                qint32 w = 0, h = 0;
                // The size taken from the file name is used when there is one; otherwise the
                // bitmap is painted without a given size.
                if (booObtenerTamanoBMP(ruta, w, h)) pic.booPintarImagen(ruta, x, y, w, h);
                else pic.booPintarImagen(ruta, x, y);
            } else {
                EscribirValorEnPicBox(pic, x, y, valor, tipo);
            }
        }
    }
    if (booAlternativa)
        EscribirValorEnPicBox(pic, 10, 10, QStringLiteral("Preimpreso no localizado: ") + strSubRuta + u'.',
                              QStringLiteral("TXT"));
}

// Reads the size from the file name, without opening the file. The name must start with ZNVBMPRBC,
// and its third and fourth parts between underscores are width and height:
// "ZNVBMPRBC_7_1200_300.bmp" gives 1200 and 300. When it returns false both outputs are 0.
bool booObtenerTamanoBMP(const QString& ruta, qint32& ancho, qint32& alto) {
    ancho = alto = 0;
    const QString nombre = ::ZNG_FIC::strExtraerNombreSinExtension(ruta).trimmed().toUpper();
    if (!nombre.startsWith(QStringLiteral("ZNVBMPRBC"))) return false;
    vb::Collection partes;
    ZNG_STR::DescomponerCadena(nombre, QStringLiteral("_"), partes, 0, true, false);
    if (partes.Count() < 4) return false;
    ancho = internos::lngNumero(partes.Text(3));
    alto = internos::lngNumero(partes.Text(4));
    return true;
}

}  // namespace printengine::B_FUN_IMAGEN
