/*
 * Builds the names and paths of print libraries and controls their unpacking. The path functions
 * are pure text work layered on each other: library folder, then code, then version or compressed
 * file. The values that come from documents or callers are checked as single folder names before
 * strRutaPreimpreso returns a path or booGestionarComprimidoBiblioteca touches a file. The
 * unpacking itself is left to the manager passed in, after the signature has been verified.
 */
#include "B_DOCZNV.h"

#include "bibliotecas/FirmaBiblioteca.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "vb/Error.h"
#include "zng/ZNG_FIC.h"

namespace printengine {

IGestorDescompresion::~IGestorDescompresion() = default;

namespace B_DOCZNV {

// Code " ab1" with version "2a" gives "AB1_2A.ZNL".
QString strNombreComprimidoBiblioteca(const QString& p_strCodigo, const QString& p_strVersion) {
    return p_strCodigo.trimmed().toUpper() + u'_' + p_strVersion.trimmed().toUpper() + QStringLiteral(".ZNL");
}

// The code is trimmed but keeps its case here, unlike in the compressed name and the server
// folder; a caller that wants upper case converts it first, as strRutaPreimpreso does.
QString strCarpetaLocalBiblioteca(const QString& p_strBiblioteca, const QString& p_strCodigo) {
    return ZNG_FIC::strComponerRuta(p_strBiblioteca, p_strCodigo.trimmed());
}

QString strCarpetaFTPBiblioteca(const QString& p_strCodigo) { return p_strCodigo.trimmed().toUpper(); }

QString strCarpetaVersionBiblioteca(const QString& p_strBiblioteca, const QString& p_strCodigo,
                                    const QString& p_strVersion) {
    return ZNG_FIC::strComponerRuta(strCarpetaLocalBiblioteca(p_strBiblioteca, p_strCodigo), p_strVersion.trimmed());
}

QString strRutaComprimidoBiblioteca(const QString& p_strBiblioteca, const QString& p_strCodigo,
                                    const QString& p_strVersion) {
    return ZNG_FIC::strComponerRuta(strCarpetaLocalBiblioteca(p_strBiblioteca, p_strCodigo),
                                    strNombreComprimidoBiblioteca(p_strCodigo, p_strVersion));
}

bool booNombreCarpetaValido(const QString& p_strNombre) {
    // Blanks at the ends are ignored because the path functions trim them too, so the text checked
    // is the text used.
    const QString n = p_strNombre.trimmed();
    if (n.isEmpty() || n == QStringLiteral(".") || n == QStringLiteral("..")) return false;
    for (QChar c : n)
        if (c == u'\\' || c == u'/' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

QString strRutaPreimpreso(const QString& p_strBiblioteca, const vb::Collection& p_colDOC,
                          const vb::Collection& p_colPagina) {
    // Read without boxes: a document without header or page properties has no path.
    auto valor = [](const vb::Collection& col, const QString& nombre) -> QString {
        // A missing entry becomes an empty string here, which the name check further down turns
        // into an empty path.
        if (!col.Contains(nombre)) return QString();
        vb::CollectionRef e = col.Sub(nombre);
        return e && e->Contains(QStringLiteral("VALOR")) ? e->Text(QStringLiteral("VALOR")) : QString();
    };
    if (!p_colPagina.Contains(QStringLiteral("PROPIEDADES"))) return QString();
    vb::CollectionRef propiedades = p_colPagina.Sub(QStringLiteral("PROPIEDADES"));
    if (!propiedades) return QString();
    const QString codigo = valor(p_colDOC, QStringLiteral("CODIGO_APLICACION")).trimmed().toUpper();
    const QString version = valor(p_colDOC, QStringLiteral("VERSION_APLICACION")).trimmed().toUpper();
    // Folders written in PREIMPRESO_WMF are dropped and only the file name counts, so the
    // background is looked for in the version folder of the library.
    const QString fichero =
        ZNG_FIC::strExtraerNombreFichero(valor(*propiedades, QStringLiteral("PREIMPRESO_WMF"))).trimmed().toUpper();
    if (!booNombreCarpetaValido(codigo) || !booNombreCarpetaValido(version) || !booNombreCarpetaValido(fichero))
        return QString();
    return ZNG_FIC::strComponerRuta(strCarpetaVersionBiblioteca(p_strBiblioteca, codigo, version), fichero);
}

bool booGestionarComprimidoBiblioteca(bool p_booFTP_Realizado, const QString& p_strBiblioteca,
                                      const QString& p_strCodigo, const QString& p_strVersion,
                                      vb::CollectionRef& p_colErrores, IGestorDescompresion& p_objGestor) {
    if (!p_booFTP_Realizado) return true;
    // An invalid code or version returns false without adding a line to p_colErrores, unlike the
    // failures below.
    if (!booNombreCarpetaValido(p_strCodigo) || !booNombreCarpetaValido(p_strVersion)) return false;
    try {
        const QString archivo = strRutaComprimidoBiblioteca(p_strBiblioteca, p_strCodigo, p_strVersion);
        QString error;
        // The check has to come before the unpacking, so that no content of a library with a wrong
        // or absent signature reaches the version folder.
        if (!FirmaBiblioteca::booVerificar(archivo, error)) {
            B_FUN_IMAGEN::AgregarErrorLog(error, QStringLiteral("booGestionarComprimidoBiblioteca"), p_colErrores, false);
            return false;
        }
        return p_objGestor.booDescomprimirCarpeta(
            archivo, strCarpetaVersionBiblioteca(p_strBiblioteca, p_strCodigo, p_strVersion), p_colErrores);
    } catch (const vb::Error& e) {
        // A vb::Error raised while building the paths, checking or unpacking is logged and becomes
        // a plain false, so it does not reach the caller.
        B_FUN_IMAGEN::AgregarErrorLog(e.description(), QStringLiteral("booGestionarComprimidoBiblioteca"), p_colErrores,
                                      true);
        return false;
    }
}

}  // namespace B_DOCZNV
}  // namespace printengine
