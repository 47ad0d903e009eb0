#pragma once
// One temporary file at a time: strCrear makes a new, empty file with a unique
// name ("<first three characters of the prefix><4 hex digits>.TMP") in a
// folder, the system temporary folder by default, and returns its full name.
// The object never deletes a file it created earlier unless Borrar is called:
// the files outlive a later strCrear and the object itself.
#include <QString>
#include <optional>

#include "vb/Variant.h"

namespace validators {

class clsFicheroTemporal {
public:
    // Deletes the known file (a failure is ignored) and forgets it.
    void Borrar();
    bool booCreado() const { return booCreado_; }
    // Empties the known file, or creates it again when it was deleted.
    bool booReCrear();
    // The prefix defaults to "_$$", the number to 0. With 0 a free name is
    // chosen and the file is created (readable by its owner only); another
    // number only forms the name from it. The folder is fixed by the first
    // call (or the strPath write) and kept. "" on failure.
    QString strCrear(const std::optional<QString>& p_strPath = std::nullopt,
                     const std::optional<vb::Variant>& p_strPrefijo = std::nullopt,
                     const std::optional<vb::Variant>& p_intIndice = std::nullopt);
    QString strNF_Temporal() const { return booCreado_ ? strNF_Temporal_ : QString(); }
    void strPath(const QString& carpeta) { strPath_ = carpeta; }
    QString strPath() const { return strPath_; }

private:
    bool booCreado_ = false;
    QString strNF_Temporal_;
    QString strPath_;
};

}  // namespace validators
