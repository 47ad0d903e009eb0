// One notation for numbers on screens and prints: amounts and sizes are
// written by the conversion routines ("1.234,50"), never by the machine's
// locale. The machine's regional settings are read only where a number
// written the platform's way is read back (database texts, the legacy
// numeric functions, typed numbers, fixed-format files) or checked at start.
// This test holds the list of those places: a new file that reads the
// machine's separators or formats through the toolkit's locale fails here
// until it is looked at and, if it only reads, added with its reason.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The program's sources, as the folders of the layout.
const char* const kCarpetas[] = {"common",   "storage", "objects", "messages", "validators", "printengine",
                                 "general",  "screens", "records", "rules",    "filing",     "backup",
                                 "printsupport", "attached", "viewer", "help", "main",     "printmodule"};

// Files that read the machine's regional settings, and why that is no
// number written on a screen or print.
const QMap<QString, const char*> kLectoresRegionales = {
    {"common/platform/Regional.cpp", "the settings themselves"},
    {"common/ZNG_ConfigRegional.cpp", "the start-up check of the machine's decimal separator"},
    {"common/ZNG_FOR.cpp", "numbers as the platform reads them (IsNumeric, CDbl)"},
    {"common/ZNG_BAS.cpp", "query values as text, as the platform converts them"},
    {"common/jet/Dialect.cpp", "the SQL functions that convert under the regional rules"},
    {"objects/Lecturas.cpp", "whole numbers of definition rows written the platform's way"},
    {"storage/clsSGBD.cpp", "database values as text, as the platform converts them"},
    {"storage/clsInterfazAlmacDAO36.cpp", "database values as text, as the platform converts them"},
    {"records/clsProcesadorFicheros.cpp", "fixed-format file amounts, whose separator the caller replaces"},
    {"printengine/clsMiniGesObj.cpp", "numbers written the platform's way, read back"},
    {"printengine/clsListView.cpp", "cell texts written the platform's way, read back; saved column widths"},
    {"backup/F_INFORME_CS.cpp", "real numbers of the database, read back"},
};

// Files that use the toolkit's locale, and for what.
const QMap<QString, const char*> kUsosLocale = {
    {"common/platform/Regional.cpp", "reads the machine's regional settings"},
    {"common/ui/Idioma.cpp", "sets the toolkit's own texts in the program's language"},
    {"main/shell/QtMessageSink.cpp", "the file chooser's dates in the program's language"},
};

struct Fuente {
    QString ruta;   // relative to the source folder
    QString texto;  // without comments
};

// Line comments and block comments removed, so that a comment that names a
// routine does not count as a use of it.
QString sinComentarios(const QString& t) {
    static const QRegularExpression comentarios(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                                QRegularExpression::DotMatchesEverythingOption);
    return QString(t).remove(comentarios);
}

std::vector<Fuente> fuentes() {
    std::vector<Fuente> r;
    const QString raiz = QStringLiteral(TDQ_SOURCE_DIR);
    for (const char* carpeta : kCarpetas) {
        QDirIterator it(raiz + u'/' + QLatin1String(carpeta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            r.push_back({f.fileName().mid(raiz.size() + 1), sinComentarios(QString::fromUtf8(f.readAll()))});
        }
    }
    return r;
}

// The files that match, and the listed ones that no longer do.
void Comprobar(const QRegularExpression& uso, const QMap<QString, const char*>& permitidos,
               QStringList& sinPermiso, QStringList& sobrantes) {
    QSet<QString> vistos;
    for (const Fuente& f : fuentes()) {
        if (!uso.match(f.texto).hasMatch()) continue;
        vistos.insert(f.ruta);
        if (!permitidos.contains(f.ruta)) sinPermiso << f.ruta;
    }
    for (auto it = permitidos.keyBegin(); it != permitidos.keyEnd(); ++it)
        if (!vistos.contains(*it)) sobrantes << *it;
    sinPermiso.sort();
}

}  // namespace

TEST(NotacionFuentes, SeEncuentranLasFuentes) {
    // The scan reads the tree it was built from: without it, the tests
    // below would pass on nothing.
    EXPECT_GT(fuentes().size(), 500u);
}

TEST(NotacionFuentes, SoloLeenLosSeparadoresDeLaMaquinaLosLectores) {
    QStringList sinPermiso, sobrantes;
    Comprobar(QRegularExpression(QStringLiteral(R"(platform/Regional\.h|platform::Regional\b)")),
              kLectoresRegionales, sinPermiso, sobrantes);
    EXPECT_EQ(sinPermiso, QStringList()) << "read the machine's separators: write screen and print numbers with "
                                            "FCC (strMEM_PAN_Currency, strPonerSeparadoresMiles)";
    EXPECT_EQ(sobrantes, QStringList()) << "listed but no longer reading the machine's settings";
}

TEST(NotacionFuentes, NingunNumeroPorElLocaleDelToolkit) {
    QStringList sinPermiso, sobrantes;
    Comprobar(QRegularExpression(QStringLiteral(R"(\bQLocale\b)")), kUsosLocale, sinPermiso, sobrantes);
    EXPECT_EQ(sinPermiso, QStringList());
    EXPECT_EQ(sobrantes, QStringList());
    // Not even where the locale is allowed: sizes, amounts and locale-aware
    // number formats of the standard library or of the toolkit's texts.
    QStringList formatos;
    static const QRegularExpression numeros(
        QStringLiteral(R"(formattedDataSize|toCurrencyString|\bstd::locale\b|\bsetlocale\b|\bimbue\s*\(|%L[0-9]|"[^"\n]*%'[0-9]*[dfiu])"));
    for (const Fuente& f : fuentes())
        if (numeros.match(f.texto).hasMatch()) formatos << f.ruta;
    EXPECT_EQ(formatos, QStringList());
}
