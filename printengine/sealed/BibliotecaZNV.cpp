/*
 * Builds names and paths of print libraries from codes and versions, and has a transferred library
 * unpacked. strRutaPreimpreso and booGestionarComprimidoBiblioteca pass each part through
 * booNombreCarpetaSimple before joining it to the library folder. The smaller name builders only
 * format or join, so their callers do the checking.
 */
#include "BibliotecaZNV.h"

#include "clsGesDocZNV.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "zng/ZNG_FIC.h"

namespace printengine::BibliotecaZNV {

bool booNombreCarpetaSimple(const QString& texto) {
    // Judged without outer blanks, so " .. " is refused like "..", while dots inside a name, as in
    // "1.2", are accepted.
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QStringLiteral(".") || t == QStringLiteral("..")) return false;
    for (QChar c : t)
        if (c == u'\\' || c == u'/' || c == u':' || c.unicode() < 32 || c.unicode() == 127) return false;
    return true;
}

// Code " abc " and version "1" give "ABC_1.ZNL".
QString strNombreComprimidoBiblioteca(const QString& codigo, const QString& version) {
    return codigo.trimmed().toUpper() + u'_' + version.trimmed().toUpper() + QStringLiteral(".ZNL");
}

QString strCarpetaFTPBiblioteca(const QString& codigo) { return codigo.trimmed().toUpper(); }

QString strCarpetaLocalBiblioteca(const QString& biblioteca, const QString& codigo) {
    return ZNG_FIC::strComponerRuta(biblioteca, codigo);
}

QString strRutaPreimpreso(const QString& biblioteca, const vb::Collection& colDOC, const vb::Collection& colPagina) {
    // Read without boxes: a document without header or page properties has no path.
    auto valor = [](const vb::Collection& col, const QString& nombre) -> QString {
        // Each level is tested before it is read, so a missing entry, a null one or one without
        // VALOR all give "".
        if (!col.Contains(nombre)) return QString();
        vb::CollectionRef e = col.Sub(nombre);
        return e && e->Contains(QStringLiteral("VALOR")) ? e->Text(QStringLiteral("VALOR")) : QString();
    };
    if (!colPagina.Contains(QStringLiteral("PROPIEDADES"))) return QString();
    vb::CollectionRef propiedades = colPagina.Sub(QStringLiteral("PROPIEDADES"));
    if (!propiedades) return QString();
    const QString codigo = valor(colDOC, QStringLiteral("CODIGO_APLICACION")).trimmed().toUpper();
    const QString version = valor(colDOC, QStringLiteral("VERSION_APLICACION")).trimmed().toUpper();
    // Only the file name of the stored path is used; its folders are replaced by the library's
    // own.
    const QString fichero =
        ZNG_FIC::strExtraerNombreFichero(valor(*propiedades, QStringLiteral("PREIMPRESO_WMF"))).trimmed().toUpper();
    // A part missing from the document arrives as "", which the check refuses too, so this one
    // test covers absent and unusable parts.
    if (!booNombreCarpetaSimple(codigo) || !booNombreCarpetaSimple(version) || !booNombreCarpetaSimple(fichero))
        return QString();
    return ZNG_FIC::strComponerRuta(biblioteca, ZNG_FIC::strComponerRuta(ZNG_FIC::strComponerRuta(codigo, version), fichero));
}

bool booGestionarComprimidoBiblioteca(bool booFTPRealizado, const QString& biblioteca, const QString& codigo,
                                      const QString& version, vb::CollectionRef& colLog, clsGesDocZNV& objGesDoc) {
    // Without a transfer there is nothing new to unpack, so this counts as success before the
    // names are even looked at.
    if (!booFTPRealizado) return true;
    // Must come before the paths are built, since both texts become folder names below the
    // library; a refusal adds nothing to colLog.
    if (!booNombreCarpetaSimple(codigo) || !booNombreCarpetaSimple(version)) return false;
    const QString carpetaCodigo = ZNG_FIC::strComponerRuta(biblioteca, codigo);
    const QString archivo =
        ZNG_FIC::strComponerRuta(carpetaCodigo, strNombreComprimidoBiblioteca(codigo, version));
    return objGesDoc.booDescomprimirCarpeta(archivo, ZNG_FIC::strComponerRuta(carpetaCodigo, version), colLog);
}

}  // namespace printengine::BibliotecaZNV
