#pragma once
// The places the legacy platform gave the program, mapped onto this one:
//  - the Windows folder, the system folder and the root of drive C: are one
//    configuration folder: $TDQ73_CONFIG_DIR, else ~/.config/tdq73;
//  - the temporary folder is QDir::tempPath();
//  - the program folder is the folder of the running program (tests may set it);
//  - the Program Files folder is "Program Files" inside the configuration folder,
//    so that "C:\Program Files\..." and the special folder agree.
//
// Paths inside the system may still be written the legacy way ("\" between
// levels, "C:" in front). nativePath() turns them into a path of this file
// system at the one boundary where a file is touched.
#include <QString>

namespace platform {

class Folders {
public:
    // The configuration folder, created when missing; no trailing "/".
    static QString config();
    static QString windows() { return config(); }
    static QString system() { return config(); }
    // The temporary folder; no trailing "/".
    static QString temp();
    // The folder of the running program, or the one set for tests; no trailing "/".
    static QString program();
    // Sets the program folder (an empty text goes back to the real one).
    static void setProgram(const QString& folder);
    // The stand-in for the Program Files folder (not created).
    static QString programFiles();
};

// A path of this file system for a path written the legacy way: "\" becomes
// "/", a leading drive "C:" (any case) stands for the configuration folder,
// and each level that does not exist with that exact spelling is looked for
// without regard to letter case, as the legacy file system did.
QString nativePath(const QString& path);

}  // namespace platform
