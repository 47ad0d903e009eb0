#pragma once
// The outside decoders the tests check images with (ZXingReader, zbarimg),
// run as programs with an argument list.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <vector>

namespace decoders {

inline bool have(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

struct Result {
    bool found = false;
    QString text;
    QByteArray bytes;
    QString format;
    QString structuredAppend;  // "symbol i of n ..." or ""
};

inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// ZXingReader on one image; format is ZXing's name ("PDF417", "Code128" ...).
inline Result zxing(const QString& image, const QString& format) {
    Result r;
    const QString out = run(QStringLiteral("ZXingReader"), {QStringLiteral("-format"), format, image});
    for (const QString& line : out.split(u'\n')) {
        const int colon = line.indexOf(u':');
        if (colon < 0) continue;
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QStringLiteral("Text")) {
            r.found = true;
            r.text = value.mid(1, value.size() - 2);  // without the quotes
        } else if (key == QStringLiteral("Bytes")) {
            r.bytes = QByteArray::fromHex(value.toLatin1());
        } else if (key == QStringLiteral("Format")) {
            r.format = value;
        } else if (key == QStringLiteral("Structured Append")) {
            r.structuredAppend = value;
        }
    }
    return r;
}

// ZXingReader on one image that may hold several symbols: one result per
// symbol found, in the reader's order.
inline std::vector<Result> zxingAll(const QString& image, const QString& format) {
    std::vector<Result> results;
    // Escaped text, so that the data of a symbol cannot break the lines.
    const QString out = run(QStringLiteral("ZXingReader"),
                            {QStringLiteral("-escape"), QStringLiteral("-format"), format, image});
    for (const QString& line : out.split(u'\n')) {
        const int colon = line.indexOf(u':');
        if (colon < 0) continue;
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QStringLiteral("Text")) {
            results.emplace_back();
            results.back().found = true;
            results.back().text = value.mid(1, value.size() - 2);
        } else if (results.empty()) {
            continue;
        } else if (key == QStringLiteral("Bytes")) {
            results.back().bytes = QByteArray::fromHex(value.toLatin1());
        } else if (key == QStringLiteral("Format")) {
            results.back().format = value;
        } else if (key == QStringLiteral("Structured Append")) {
            results.back().structuredAppend = value;
        }
    }
    return results;
}

// zbarimg on one image: the data of the first symbol, or "" when none.
inline QString zbar(const QString& image, const QStringList& settings = {}) {
    QStringList args{QStringLiteral("-q"), QStringLiteral("--raw")};
    for (const QString& s : settings) args << QStringLiteral("-S") + s;
    args << image;
    return run(QStringLiteral("zbarimg"), args).split(u'\n').value(0);
}

}  // namespace decoders
