// Nothing in the programs opens a file for writing but the write routine
// (platform::SaveFile): a scan of every source of the libraries and
// programs for the other ways to write a file, with the few exceptions
// listed, each with its reason.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The folders of the libraries and programs.
const char* const kCarpetas[] = {"common",  "storage", "objects",  "messages",     "validators", "printengine",
                                 "general", "screens", "records",  "rules",        "filing",     "backup",
                                 "printsupport", "attached", "viewer", "help", "main", "printmodule"};

struct Forma {
    const char* nombre;
    QRegularExpression patron;
};

// The ways to write a file other than the routine. A QFile (or a pointer or
// smart pointer to one) opened with a write mode is found by its name.
std::vector<Forma> formas() {
    const auto re = [](const char* p) { return QRegularExpression(QString::fromLatin1(p)); };
    return {
        {"QSaveFile", re(R"(\bQSaveFile\b)")},
        {"QTemporaryFile", re(R"(\bQTemporaryFile\b)")},
        {"fopen", re(R"(\bfopen\s*\()")},
        {"C++ file stream", re(R"(\bstd::(o|)fstream\b)")},
        {"open with write flags", re(R"(\b(::)?open(at)?\s*\([^;]*\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b)")},
        {"file made by mkstemp", re(R"(\bmk(o)?stemps?\s*\()")},
        {"QFile::copy", re(R"(\bQFile::copy\s*\()")},
        {"QFile::rename", re(R"(\bQFile::rename\s*\(|\.rename\s*\()")},
        {"std::filesystem copy or rename", re(R"(\bstd::filesystem::(copy\w*|rename)\s*\()")},
        {"rename", re(R"((^|[^\w.:])(::|std::)?rename(at2?)?\s*\()")},
        {"image saved to a file", re(R"(\.save\s*\(\s*[^)\s&])")},
        {"printer writing its own file", re(R"(\bsetOutputFileName\s*\()")},
        {"PDF writer of a path", re(R"(\bQPdfWriter\s*\(\s*[^&)\s])")},
        {"process output to a file", re(R"(\bsetStandard(Output|Error)File\s*\()")},
        {"archive written by its path", re(R"(\bzip_open\s*\([^;]*ZIP_(CREATE|TRUNCATE))")},
    };
}

// What may write without the routine, and why: the file (relative to the
// source folder) and a text of the line.
struct Excepcion {
    const char* fichero;
    const char* linea;
    const char* porque;
};

const Excepcion kExcepciones[] = {
    {"common/platform/SaveFile.cpp", "", "the write routine itself"},
    {"common/ZNG_FIC.cpp", "O_CREAT | O_EXCL | O_WRONLY", "an empty temporary file made exclusively for its name "
                                                           "(the legacy temporary-name call): nothing is written"},
    {"validators/clsFicheroTemporal.cpp", "QIODevice::NewOnly", "the same for the validators' temporary names: "
                                                               "made exclusively, empty, nothing is written"},
    {"records/Impresora.cpp", "mkstemps(", "the name of a listing's PDF document reserved in its folder: made "
                                           "exclusively, empty, nothing is written; the document replaces it "
                                           "through the write routine"},
    {"common/platform/CausaAlmacenamiento.cpp", "mkstemp(", "whether a folder takes a new file: an empty probe "
                                                            "made exclusively and removed at once"},
    {"validators/clsFicheroUnico.cpp", "O_RDWR | O_CREAT | O_NOFOLLOW", "a lock file: held with a lock, never "
                                                                        "written, never through a link"},
    {"main/network/clsGestorRed.cpp", "O_RDWR | O_CLOEXEC | O_NOFOLLOW", "a workstation's file in the shared "
                                                                         "users' folder: a lock, never written, "
                                                                         "never through a link"},
};

bool exceptuada(const QString& fichero, const QString& linea) {
    for (const Excepcion& e : kExcepciones)
        if (fichero == QLatin1StringView(e.fichero) && linea.contains(QLatin1StringView(e.linea))) return true;
    return false;
}

// Whether the name opened at line `at` is a QFile (or a pointer or smart
// pointer to one): the type of its nearest declaration above, a function's
// parameter included.
bool esQFile(const QStringList& lineas, qsizetype at, const QString& nombre) {
    const QRegularExpression decl(uR"(([\w:<>]+)\s*[*&]*\s+)"_s + nombre + uR"(\s*(\(|\{|=|;|,|\)|\[))"_s);
    const QRegularExpression hecho(u"\\b"_s + nombre + uR"(\s*=\s*std::make_(unique|shared)<(\w[\w:]*)>)"_s);
    static const QSet<QString> noTipos{u"return"_s, u"else"_s, u"case"_s, u"new"_s, u"delete"_s, u"throw"_s};
    for (qsizetype i = at; i >= 0; --i) {
        const QString codigo = lineas.at(i).section(u"//"_s, 0, 0);
        if (const auto m = hecho.match(codigo); m.hasMatch()) return m.captured(2) == u"QFile";
        for (auto it = decl.globalMatch(codigo); it.hasNext();) {
            const auto m = it.next();
            const QString tipo = m.captured(1);
            if (noTipos.contains(tipo)) continue;
            return tipo == u"QFile" || tipo.contains(u"<QFile>"_s);
        }
    }
    return false;
}

}  // namespace

TEST(UnaVia, NadaMasAbreUnFicheroParaEscribir) {
    const QDir raiz(QStringLiteral(TDQ_SOURCE_DIR));
    QStringList hallados;
    static const QRegularExpression modoEscritura(
        QStringLiteral(R"(\b(QIODevice|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append)\b)"));
    for (const char* carpeta : kCarpetas) {
        QDirIterator it(raiz.filePath(QString::fromLatin1(carpeta)), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const QString relativa = raiz.relativeFilePath(ruta);
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
            const QString texto = QString::fromUtf8(f.readAll());
            const QStringList lineas = texto.split(u'\n');
            for (qsizetype i = 0; i < lineas.size(); ++i) {
                const QString& l = lineas.at(i);
                const QString codigo = l.section(u"//"_s, 0, 0);
                if (codigo.trimmed().isEmpty()) continue;
                QStringList porque;
                static const std::vector<Forma> todas = formas();
                for (const Forma& forma : todas)
                    if (forma.patron.match(codigo).hasMatch()) porque << QString::fromLatin1(forma.nombre);
                if (modoEscritura.match(codigo).hasMatch()) {
                    // Each open call with its own arguments: a write mode among them.
                    static const QRegularExpression abre(QStringLiteral(R"((\w+)\s*(\.|->)\s*open\s*\(([^()]*(\([^()]*\))?[^()]*)\))"));
                    for (auto it = abre.globalMatch(codigo); it.hasNext();) {
                        const auto m = it.next();
                        if (modoEscritura.match(m.captured(3)).hasMatch() && esQFile(lineas, i, m.captured(1)))
                            porque << u"QFile opened for writing"_s;
                    }
                }
                if (porque.isEmpty() || exceptuada(relativa, l)) continue;
                hallados << u"%1:%2: %3: %4"_s.arg(relativa).arg(i + 1).arg(porque.join(u", "_s), l.trimmed());
            }
        }
    }
    EXPECT_TRUE(hallados.isEmpty()) << "files written outside platform::SaveFile:\n"
                                    << hallados.join(u'\n').toStdString();
}
