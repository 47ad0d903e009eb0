#pragma once
// A file of a run's own work (a print file it reads back, a temporary copy, a
// diagnostic copy of an exchange file): written as every file is (SaveFile),
// but its commit does not wait for the disk (no fsync), since such a file
// need not survive a power cut. Files the user keeps (the internet file, the
// disk copy, settings, backups, stamps) are plain SaveFiles.
#include "platform/SaveFile.h"

namespace platform {

class WorkFile : public SaveFile {
public:
    explicit WorkFile(const QString& name, const QString& shownName = QString()) : SaveFile(name, shownName) {
        setEsperarDisco(false);
    }
};

}  // namespace platform
