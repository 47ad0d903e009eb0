/*
 * A print to a PDF file passes through here twice: before it, to settle the path, and after it, to
 * report the result. The path starts from a cleaned document name and the folder kept in the INI
 * file, and is asked for in a loop until the user accepts a name or cancels. Texts follow the
 * language passed to each call, not a shared setting.
 */
#include "ui/FicheroPDF.h"

#include "B_Utilidades_Comun.h"
#include "platform/Folders.h"
#include "ui/DefaultCursor.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

namespace {

const QString kCarpetaIni = QStringLiteral("($WINDIR)");
const QString kFicheroIni = QStringLiteral("ZNV.INI");
const QString kSeccionIni = QStringLiteral("OPCIONES IMPRESION");
const QString kClaveCarpeta = QStringLiteral("CarpetaPDF");

bool booEuskera(const QString& strIdioma) { return strIdioma.trimmed().toUpper() == QStringLiteral("E"); }

QString texto(const QString& strIdioma, const char* castellano, const char* euskera) {
    return QString::fromUtf8(booEuskera(strIdioma) ? euskera : castellano);
}

}  // namespace

QString strEntradaPDF(const QString& strIdioma) {
    return booEuskera(strIdioma) ? QStringLiteral("PDF fitxategia") : QStringLiteral("Archivo PDF");
}

QString strNombreFicheroPDF(const QString& strDocumento, const QString& strIdioma) {
    static const QString kProhibidos = QStringLiteral("/\\:*?\"<>|");
    QString nombre;
    // simplified() has already turned tabs and line breaks into single spaces; the control and
    // forbidden characters still left become dashes: "Acta 3: a/b" gives "Acta 3- a-b".
    for (const QChar c : strDocumento.simplified()) nombre += (c.unicode() < 0x20 || kProhibidos.contains(c)) ? u'-' : c;
    // The cut comes before the extension, so the name holds at most 124 characters; trimming again
    // drops a space left at the cut.
    nombre = nombre.left(120).trimmed();
    while (nombre.startsWith(u'.')) nombre.remove(0, 1);
    if (nombre.isEmpty()) nombre = texto(strIdioma, "Documento", "Dokumentua");
    if (!nombre.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) nombre += QStringLiteral(".pdf");
    return nombre;
}

QString strCarpetaUltimoPDF() {
    return B_Utilidades_Comun::strLeerIni(kCarpetaIni, kFicheroIni, kSeccionIni, kClaveCarpeta, QString()).trimmed();
}

QString strPedirFicheroPDF(const QString& strDocumento, const QString& strIdioma) {
    FileRequest r;
    r.kind = FileRequest::Kind::Save;
    r.title = strEntradaPDF(strIdioma);
    r.filter = QStringLiteral("PDF (*.pdf)");
    r.folder = strCarpetaUltimoPDF();
    // A remembered folder that has since gone, or is now no folder, gives way to home.
    if (r.folder.isEmpty() || !QFileInfo(platform::nativePath(r.folder)).isDir()) r.folder = QDir::homePath();
    r.fileName = strNombreFicheroPDF(strDocumento, strIdioma);
    const DefaultCursor normal;
    for (;;) {
        QString ruta = sink().askFile(r);
        if (ruta.isEmpty()) return QString();
        // The extension goes on before the existence check, so that "informe" is checked as
        // "informe.pdf", the path returned; "informe.txt" is kept.
        if (QFileInfo(ruta).suffix().isEmpty()) ruta += QStringLiteral(".pdf");
        const QFileInfo fichero(platform::nativePath(ruta));
        // A link at the name, one that points nowhere too, is a name taken:
        // the print replaces the link, never what it points to.
        if (fichero.exists() || fichero.isSymLink()) {
            const QString pregunta = texto(strIdioma, "El fichero «%1» ya existe.\n¿Desea reemplazarlo?",
                                           "«%1» fitxategia badago lehendik.\nOrdeztu nahi duzu?")
                                         .arg(ruta);
            // A folder at that name is never offered for replacement: the chooser simply comes
            // back, at the place and name just picked.
            if (fichero.isDir() || msgBox(pregunta, Icon::Question, Buttons::YesNo, r.title, QString(), 2) != Answer::Yes) {
                r.folder = fichero.absolutePath();
                r.fileName = fichero.fileName();
                continue;
            }
        }
        // Reached only with an accepted name, so a cancelled request leaves the remembered folder
        // as it was.
        B_Utilidades_Comun::GrabarIni(kCarpetaIni, kFicheroIni, kSeccionIni, kClaveCarpeta, fichero.absolutePath());
        return ruta;
    }
}

void AvisarFicheroPDF(const QString& p_strRuta, const QString& strIdioma) {
    const QString ruta = p_strRuta.trimmed();
    if (ruta.isEmpty() || !QFileInfo(platform::nativePath(ruta)).isFile()) return;
    OutputNotice aviso;
    aviso.title = strEntradaPDF(strIdioma);
    aviso.text = texto(strIdioma, "El documento se ha guardado en el fichero PDF:",
                       "Dokumentua PDF fitxategi honetan gorde da:") +
                 QStringLiteral("\n\n") + platform::nativePath(ruta);
    aviso.paths << ruta;
    const DefaultCursor normal;
    sink().showOutput(aviso);
}

void AvisarFalloFicheroPDF(const QString& p_strCausa, const QString& strIdioma) {
    const DefaultCursor normal;
    msgBox(p_strCausa, Icon::Critical, Buttons::Ok, strEntradaPDF(strIdioma));
}

}  // namespace ui
