/*
 * Splits CSV text into a header and rows by walking it once, character by character, with a few
 * flags as its state. At a comma or line end the loop calls endField, which moves the collected
 * text into the current row; a line end then calls endRow, which files the row as the header or as
 * data. The order matters: endRow works on the fields endField has already pushed.
 */
#include "Csv.h"

#include <stdexcept>

namespace datakit {

CsvTable parseCsv(const QString& text) {
    CsvTable t;
    Row row;
    QString field;
    bool quoted = false, inQuotes = false, fieldStarted = false;
    int line = 1, rowLine = 1;
    auto endField = [&] {
        // The quoted flag tells NULL from empty text: a,,"" gives "a", nullopt and an empty
        // string.
        if (!quoted && field.isEmpty())
            row.push_back(std::nullopt);
        else
            row.push_back(field);
        field.clear();
        quoted = false;
        fieldStarted = false;
    };
    auto endRow = [&] {
        // A line with nothing on it arrives as one NULL field and is skipped, also before the
        // header; a line holding only "" is kept.
        bool blank = row.size() == 1 && !row[0].has_value();
        if (!blank) {
            if (t.header.isEmpty()) {
                for (const Field& f : row) t.header << f.value_or(QString()).trimmed();
            } else {
                if (int(row.size()) != t.header.size())
                    throw std::runtime_error("line " + std::to_string(rowLine) + ": " + std::to_string(row.size()) +
                                             " fields, header has " + std::to_string(t.header.size()));
                t.rows.push_back(row);
                t.lines.push_back(rowLine);
            }
        }
        row.clear();
    };
    int n = int(text.size());
    int i = 0;
    if (n && text[0] == QChar(0xFEFF)) i = 1;
    for (; i < n; ++i) {
        QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == u'\n') ++line;
                field += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field; later in the field it is an ordinary
        // character.
        if (c == u'"' && !fieldStarted) {
            inQuotes = quoted = fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r') {
            // CR LF or a lone CR end the row alike
        } else if (c == u'\n') {
            endField();
            endRow();
            ++line;
            // Quoted fields may span lines, so errors name the line where the row began.
            rowLine = line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (inQuotes) throw std::runtime_error("line " + std::to_string(rowLine) + ": unterminated quotes");
    // The last row may lack its line end; after "a," the row is not empty, so the trailing NULL
    // field is still added.
    if (fieldStarted || !row.empty()) {
        endField();
        endRow();
    }
    return t;
}

}  // namespace datakit
