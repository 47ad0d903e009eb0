#pragma once
// The definition data's CSV: UTF-8, comma-separated, RFC 4180 quoting, a
// header row of column names. An empty unquoted field is NULL; "" is an empty
// text.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace datakit {

using Field = std::optional<QString>;  // nullopt = NULL
using Row = std::vector<Field>;

struct CsvTable {
    QStringList header;
    std::vector<Row> rows;
    std::vector<int> lines;  // source line of each row, for messages
};

// Throws std::runtime_error with the line number on malformed input.
CsvTable parseCsv(const QString& text);

}  // namespace datakit
