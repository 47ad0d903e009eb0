#pragma once
// What the classes of the backup library share: the library's own name (the
// title of its boxes that have none of their own) and the language tests the
// library's messages make.
#include <QString>

namespace backup {

// The title of the boxes that name no title of their own.
inline QString strTituloLibreria() { return QStringLiteral("KZ11_GCS"); }

// True when the language code, trimmed and upper-cased, equals `codigo`.
inline bool booIdioma(const QString& idioma, const QString& codigo) {
    return idioma.trimmed().toUpper() == codigo;
}

}  // namespace backup
