#pragma once
// File-to-file compression in the PKWARE DCL implode format (coded literals,
// 4096-byte dictionary) and extraction of such streams. Stateless: every call
// opens, uses and closes what it needs. A failure answers false and shows
// nothing. Every output is written as every file is (platform::SaveFile): it
// takes its name only when whole, so a failure leaves what was there.
#include "platform/CausaAlmacenamiento.h"

#include <QString>
#include <optional>

namespace general {

class clsCompresorPkware {
public:
    // Writes the extracted content of sSource into sDestiny. The output may
    // not pass lngTamMaximo bytes (the size the caller expects; negative: no
    // bound of its own) nor the settings' largest extraction
    // (LimitesExtraccion::lngTamanoMaximo): the extraction stops as soon as
    // the next bytes would pass either, before they are written, and fails.
    bool bPKWExtract(const QString& sSource, const QString& sDestiny, qint64 lngTamMaximo = -1) const;
    // The extraction of a stream whose size its own container declares (an
    // entry of a backup file): the output may not pass lngTamDeclarado bytes
    // (negative: fails), and the settings' largest extraction, which bounds
    // what comes from outside, does not apply. When sDestiny could not be
    // made or written, p_Causa (when given) receives why; it stays empty when
    // the stream itself failed.
    bool bPKWExtractDeclarado(const QString& sSource, const QString& sDestiny, qint64 lngTamDeclarado,
                              std::optional<platform::Causa>* p_Causa = nullptr) const;
    // Writes the DCL implode stream of sSource into sDestiny, a work file of
    // the caller (its commit does not wait for the disk). When sDestiny could
    // not be made or written, p_Causa (when given) receives why.
    bool bPKWCompress(const QString& sSource, const QString& sDestiny,
                      std::optional<platform::Causa>* p_Causa = nullptr) const;
};

}  // namespace general
