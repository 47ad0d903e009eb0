#pragma once
// The barcode page of a paper filing read back as the administration reads
// it: the page of the PDF rendered at a resolution, every PDF417 symbol on it
// decoded (ZXingReader), the segments joined in their order, expanded and
// stripped of the control record. Needs Decoders.h (tests/general) and the
// general library.
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <map>

#include "Decoders.h"
#include "clsCompresorPkware.h"
#include "clsPDF.h"
#include "FuncionesBasicas.h"
#include "platform/Cp1252.h"

namespace testsupport {

struct PaginaBarras {
    QStringList registros;  // one barcode record a line
    int simbolos = 0;       // symbols the page holds
    QString error;          // what went wrong, empty when the page was read whole
};

// p_strBase: a path prefix for the work files (the picture, the joined and
// the expanded data).
inline PaginaBarras leerPaginaBarras(const QString& p_strPdf, int p_intPagina, int p_intPpp,
                                     const QString& p_strBase) {
    PaginaBarras r;
    const QString n = QString::number(p_intPagina);
    decoders::run(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(p_intPpp), QStringLiteral("-gray"),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"), n,
                   QStringLiteral("-l"), n, p_strPdf, p_strBase});
    // Each symbol by itself: the reader's own joining of the segments
    // ("merged result from n symbols") is left aside.
    std::vector<decoders::Result> simbolos;
    for (auto& s : decoders::zxingAll(p_strBase + QStringLiteral(".png"), QStringLiteral("PDF417")))
        if (!s.structuredAppend.startsWith(QStringLiteral("merged"))) simbolos.push_back(std::move(s));
    if (simbolos.empty()) {
        r.error = QStringLiteral("no symbol on page %1 at %2 dpi").arg(p_intPagina).arg(p_intPpp);
        return r;
    }
    // "symbol i of n": every segment, each with one content (the reader may
    // find a symbol twice, over the column of symbols it stands in); a lone
    // symbol has no such mark.
    std::map<int, QByteArray> segmentos;
    int total = 1;
    const QRegularExpression marca(QStringLiteral("symbol (\\d+) of (\\d+)"));
    for (const auto& s : simbolos) {
        const auto m = marca.match(s.structuredAppend);
        if (simbolos.size() == 1 && !m.hasMatch()) {
            segmentos[1] = s.bytes;
            break;
        }
        if (!m.hasMatch()) {
            r.error = QStringLiteral("a symbol without its place: ") + s.structuredAppend;
            return r;
        }
        total = m.captured(2).toInt();
        const auto [it, nuevo] = segmentos.emplace(m.captured(1).toInt(), s.bytes);
        if (!nuevo && it->second != s.bytes) {
            r.error = QStringLiteral("symbol %1 read two ways").arg(it->first);
            return r;
        }
    }
    r.simbolos = total;
    if (int(segmentos.size()) != total || segmentos.begin()->first != 1 ||
        segmentos.rbegin()->first != total) {
        r.error = QStringLiteral("%1 of %2 symbols read on page %3 at %4 dpi")
                      .arg(segmentos.size())
                      .arg(total)
                      .arg(p_intPagina)
                      .arg(p_intPpp);
        return r;
    }
    QByteArray junto;
    for (const auto& [i, b] : segmentos) junto += b;
    const QString comprimido = p_strBase + QStringLiteral(".pkw"),
                  expandido = p_strBase + QStringLiteral(".txt");
    QFile f(comprimido);
    if (!f.open(QIODevice::WriteOnly) || f.write(junto) != junto.size()) {
        r.error = QStringLiteral("cannot write ") + comprimido;
        return r;
    }
    f.close();
    if (!general::clsCompresorPkware().bPKWExtract(comprimido, expandido)) {
        r.error = QStringLiteral("the joined symbols do not expand");
        return r;
    }
    general::clsPDF lector;
    QString resto, codigo;
    if (!lector.booExtraerRC(expandido, resto, codigo)) {
        r.error = QStringLiteral("control record refused: ") + codigo;
        return r;
    }
    QFile datos(resto);
    if (!datos.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("cannot read ") + resto;
        return r;
    }
    // The barcode data are in code page 850, upper case: each byte read as
    // its character there (an Ñ is 0xA5).
    r.registros = FuncionesBasicas::strOemAAnsi(platform::fromCp1252(datos.readAll()))
                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    datos.close();
    QFile::remove(resto);
    return r;
}

}  // namespace testsupport
