#pragma once
// File-to-file compression in the PKWARE DCL implode format (coded literals,
// 4096-byte dictionary) and extraction of such streams. Stateless: every call
// opens, uses and closes what it needs. A failure answers false and shows
// nothing; a failed extraction removes what it wrote.
#include <QString>

namespace general {

class clsCompresorPkware {
public:
    // Writes the extracted content of sSource into sDestiny. The output may
    // not pass lngTamMaximo bytes (the size the caller expects; negative: no
    // bound of its own) nor the settings' largest extraction
    // (LimitesExtraccion::lngTamanoMaximo): the extraction stops as soon as
    // the next bytes would pass either, before they are written, and fails.
    bool bPKWExtract(const QString& sSource, const QString& sDestiny, qint64 lngTamMaximo = -1) const;
    // Writes the DCL implode stream of sSource into sDestiny (created or
    // replaced first, before the source is opened).
    bool bPKWCompress(const QString& sSource, const QString& sDestiny) const;
};

}  // namespace general
