// The program folder that users get holds only the programs, their data and
// definitions, the page artwork and the help pages: no generator, script or
// other build-time file.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

namespace {

struct Clase {
    const char* que;
    const char* patron;  // the whole path below dist/
};

// Each file of the program folder is one of these.
constexpr Clase kClases[] = {
    {"program", "TDQ73_2011|MODIMP/KZMQ7311|M6RK/KZM6RK11"},
    {"definition", "TDQ73_2011\\.INI"},
    {"data", "(_DA/)?[A-Z0-9]+\\.MDB"},
    {"artwork", "(_DA/|MODIMP/)?_WMF/[A-Z0-9_]+\\.SVG"},
    {"help", "_html/[^/]+\\.HTML"},
    // Written there by the programs themselves when a filing runs from the
    // folder (./run.sh, a benchmark), never by the build.
    {"exchange", "(MODIMP/)?ZNV[A-Z]+\\.(TXT|txt)"},
};

QString clase(const QString& ruta) {
    for (const Clase& c : kClases) {
        const QRegularExpression re(QRegularExpression::anchoredPattern(QString::fromLatin1(c.patron)));
        if (re.match(ruta).hasMatch()) return QString::fromLatin1(c.que);
    }
    return QString();
}

QStringList ajenos(const QString& carpeta) {
    const QDir raiz(carpeta);
    QStringList r;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = raiz.relativeFilePath(it.next());
        if (clase(ruta).isEmpty()) r << ruta;
    }
    r.sort();
    return r;
}

TEST(CarpetaPrograma, ClassifiesTheFilesOfAProgramFolder) {
    struct Caso {
        const char* ruta;
        const char* que;
    } casos[] = {
        {"TDQ73_2011", "program"},
        {"MODIMP/KZMQ7311", "program"},
        {"M6RK/KZM6RK11", "program"},
        {"TDQ73_2011.INI", "definition"},
        {"TDQ73W11.MDB", "data"},
        {"_DA/DAR11.MDB", "data"},
        {"_WMF/Q7301_CAS.SVG", "artwork"},
        {"MODIMP/_WMF/Q7311_EUS.SVG", "artwork"},
        {"_DA/_WMF/REC01_CAS.SVG", "artwork"},
        {"_html/INDICE.HTML", "help"},
        {"MODIMP/ZNVDAT.TXT", "exchange"},
        {"ZNVERR.TXT", "exchange"},
        {"MODIMP/ZNVPDF.txt", "exchange"},
        {"MODIMP/ZNVDAT.TXT.py", ""},
        {"MODIMP/_WMF/generar_formularios.py", ""},
        {"_WMF/generar.sh", ""},
        {"tools/datakit", ""},
        {"CMakeLists.txt", ""},
        {"TDQ73W11.MDB-journal", ""},
        {"_html/notas.txt", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(clase(QString::fromLatin1(c.ruta)), QString::fromLatin1(c.que)) << c.ruta;
}

TEST(CarpetaPrograma, HoldsOnlyProgramDataDefinitionsArtworkAndHelp) {
    const QString dist = QStringLiteral(TDQ_DIST_DIR);
    ASSERT_TRUE(QDir(dist).exists(QStringLiteral("TDQ73_2011"))) << "build the program folder first";
    ASSERT_TRUE(QDir(dist).exists(QStringLiteral("MODIMP/_WMF")));
    EXPECT_EQ(ajenos(dist).join(u'\n').toStdString(), "");
}

}  // namespace
