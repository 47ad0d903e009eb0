#pragma once
// INI files with the rules of the legacy private-profile functions, with CR LF
// line ends, in Windows-1252, or in UTF-8 when the file starts with the UTF-8
// byte-order mark (the writer's choice once a line needs characters outside
// Windows-1252; a UTF-8 file stays UTF-8):
//  - sections ("[name]") and keys ("key=value") are found without regard to
//    letter case; the first match wins; blanks around names and values go;
//  - one pair of matching quotes ("..." or '...') around a value is removed;
//  - a read of a missing file, section or key gives the default; a key that
//    is present with an empty value gives the empty text;
//  - a value longer than the buffer is cut to the buffer's size less one;
//  - a write replaces the key's line in place, or adds the key at the end of
//    its section, or adds the section at the end of the file, keeps every
//    other line as it was, and creates the file; a write that cannot be done
//    (read-only file, missing folder) raises vb::Error (75 or 76);
//  - a write whose entry would not read back under its names raises
//    vb::Error 5, whose text names the entry and the value, and leaves the
//    file alone: a CR or LF anywhere, a "]" in the section, a key holding "="
//    or starting with "[" or ";", text that is not valid UTF-16;
//  - a value with blanks around it, or inside a pair of matching quotes, is
//    written between quotes, so that every value written reads back as it
//    was given;
// Paths may be written the legacy way (see nativePath()).
// A file is read and split once for all the keys asked of it; any change to
// the file, by this class or any other writer, shows in the next read.
#include <QString>
#include <optional>

namespace platform {

class IniFile {
public:
    // The value of a key, or nullopt when the file, the section or the key is missing.
    static std::optional<QString> value(const QString& path, const QString& section,
                                        const QString& key);

    // The legacy read: copies the value (or the default) into `out`, cut to
    // bufferSize - 1 characters, and returns the number of characters copied.
    static int getString(const QString& section, const QString& key, const QString& defaultValue,
                         QString& out, int bufferSize, const QString& path);

    // The legacy write. Throws vb::Error when the file cannot be written or
    // the entry is refused (error 5, above).
    static void write(const QString& path, const QString& section, const QString& key,
                      const QString& value);
};

}  // namespace platform
