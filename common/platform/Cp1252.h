#pragma once
// Windows-1252, the 8-bit code page of the files other programs read (INI
// files, data and parameter files). Bytes 0x00-0x7F and 0xA0-0xFF are the
// Latin-1 characters; 0x80-0x9F follow the code page's own table. A character
// the code page lacks is written as "?".
#include <QByteArray>
#include <QString>

namespace platform {

QString fromCp1252(const QByteArray& bytes);
// lossless, when given, is set false when some character had to become "?".
QByteArray toCp1252(const QString& text, bool* lossless = nullptr);

}  // namespace platform
