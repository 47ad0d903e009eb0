#pragma once
// The places the legacy platform gave the program, mapped onto this one:
//  - the Windows folder, the system folder and the root of drive C: are one
//    configuration folder: $TDQ73_CONFIG_DIR, else ~/.config/tdq73;
//  - the temporary folder is QDir::tempPath();
//  - the program folder is the folder of the running program (tests may set it);
//  - the Program Files folder is "Program Files" inside the configuration folder,
//    so that "C:\Program Files\..." and the special folder agree;
//  - the user's working folder is "TDQ73_2011" inside the configuration folder.
//
// Paths inside the system may still be written the legacy way ("\" between
// levels, "C:" in front). nativePath() turns them into a path of this file
// system at the one boundary where a file is touched.
#include <QString>
#include <QStringList>

namespace platform {

class Folders {
public:
    // The configuration folder, created when missing; no trailing "/".
    static QString config();
    static QString windows() { return config(); }
    static QString system() { return config(); }
    // The temporary folder; no trailing "/".
    static QString temp();
    // The system's temporary folder: the one the program was started with,
    // also while a run works in a temporary folder of its own made inside it
    // (then temp() is that folder); no trailing "/".
    static QString systemTemp();
    // Records the system's temporary folder before a run points temp()
    // elsewhere (an empty text: temp() is the system's again).
    static void setSystemTemp(const QString& folder);
    // The folder of the running program, or the one set for tests; no trailing "/".
    static QString program();
    // Sets the program folder (an empty text goes back to the real one).
    static void setProgram(const QString& folder);
    // The stand-in for the Program Files folder (not created).
    static QString programFiles();
    // The user's own working folder: "TDQ73_2011" inside the configuration
    // folder (not created). A stand-alone installation keeps its data there;
    // an INI of a program folder the user cannot write keeps that user's
    // entries in a file of the same name there (IniFile).
    static QString userWork();
};

// A path of this file system for a path written the legacy way: "\" becomes
// "/", a leading drive "C:" (any case) stands for the configuration folder,
// and each level that does not exist with that exact spelling is looked for
// without regard to letter case, as the legacy file system did. For reading
// only: names that differ in letter case are different files here.
QString nativePath(const QString& path);

// The folder a chooser of files or folders opens at for `path` (a folder,
// written either way): the folder itself when it exists, else the nearest
// existing folder above it (found as nativePath() finds it); empty for an
// empty path.
QString nearestExistingFolder(const QString& path);

// The path where a write, delete, rename or folder removal of `path` acts:
// converted as nativePath() converts it, but every level spelt exactly as
// written, so that no file or folder of another name is ever touched.
// Empty (refused) when the path exists and a name that differs from its
// last level only in letter case exists beside it too: the legacy file
// system saw one file there, and which one was meant cannot be told. An
// empty path is refused too.
QString nativeTargetPath(const QString& path);

// nativeTargetPath() of each path, in order, each folder read once: what
// acts on many files of one folder costs one reading of it, not one per file.
// The folders are read before anything is done with the paths, so act on
// them at once.
QStringList nativeTargetPaths(const QStringList& paths);

// `path` converted as nativePath() converts it, every level spelt exactly
// as written: the path to test whether a name exists as spelt.
QString nativeExactPath(const QString& path);

// Whether the entry at `path` (spelt as nativeExactPath() spells it) is a
// symbolic link, also one that points nowhere; the link itself is looked at,
// not what it points to. A folder or file of a shared working folder that
// the program empties or writes is refused when a link stands in its place:
// any user of the share can plant one pointing at another user's folder.
bool isSymLink(const QString& path);

// The entries of the folder of `path` (found as nativePath() finds it)
// whose names equal its last level without regard to letter case, as full
// paths, the exact spelling included when it exists.
QStringList nativeCaseVariants(const QString& path);

}  // namespace platform
