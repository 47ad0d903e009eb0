#pragma once
// Names of new, unique, empty temporary files for the library's clients (the
// PDF417 generator, the XML manager, the backup and the print engine). The
// file exists as soon as its name is returned and stays until the caller
// removes it; this class never deletes anything.
#include <QString>

namespace general {

class clsFicTemporal {
public:
    // The system temporary folder, ending in "/"; "" on failure.
    QString strGetTempPath() const;
    // Full path of a new empty file "ZNV<unique>.TMP" in that folder; "" when
    // the file could not be created (nothing is shown).
    QString strCrear() const;
};

// The common temporary-file routine, answering "" (silently) when the
// temporary folder is missing instead of falling back on the root folder.
QString strNombreFicheroTemporal(const QString& prefijo);

}  // namespace general
