#pragma once
// File-to-file compression in the PKWARE DCL implode format (coded literals,
// 4096-byte dictionary) and extraction of such streams. Stateless: every call
// opens, uses and closes what it needs. A failure answers false and shows
// nothing; the destination is left as it was written.
#include <QString>

namespace general {

class clsCompresorPkware {
public:
    // Writes the extracted content of sSource into sDestiny.
    bool bPKWExtract(const QString& sSource, const QString& sDestiny) const;
    // Writes the DCL implode stream of sSource into sDestiny (created or
    // replaced first, before the source is opened).
    bool bPKWCompress(const QString& sSource, const QString& sDestiny) const;
};

}  // namespace general
