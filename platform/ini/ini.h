#pragma once
// Ini files with the semantics of the Windows profile functions: section and entry names ignore letter case,
// values are read trimmed (and unquoted), a write keeps every other line and creates the file when it is
// missing, and a read never creates anything. A write goes only where this user may write the file itself,
// whatever its folder allows. It writes the file anew beside the old one and puts it in place once whole
// where the new file takes the old one's place with all it had (its only name, owner, group, mode, ACL,
// extended and user attributes) and the folder lets it; elsewhere, or where the disk has no room or inode
// for a copy, it writes the file in place, its room taken first. Either way a write the disk refuses leaves
// the file as it was. Only a regular file is read or written, and neither waits: any other name (missing, a
// folder, a pipe, a device) or a read error reads as a file without entries, and a write to a folder, a pipe
// or a device is refused. A file is read in the form an editor saved it in: system
// texts, or UTF-8 or UTF-16 (either byte order) behind their byte order mark, its lines ending in CR LF, LF
// or CR alone; a write keeps the file's encoding and mark and ends every line in CR LF.

#include <string>

namespace ini {

class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def) const;
    // Throws std::runtime_error when the file cannot be written.
    void WriteString(const std::string& section, const std::string& ident, const std::string& value) const;

private:
    std::string fileName_;
};

}  // namespace ini
