#pragma once
// Ini files with the semantics of the Windows profile functions: section and entry names ignore letter case,
// values are read trimmed (and unquoted), a write keeps every other line and creates the file when it is
// missing, and a read never creates anything. A write is a rewrite of the file (platform/rewrite): one
// locked read and write that only a user who may read and write the file itself makes, put in place whole
// where a new file can take the old one's place with all it had and written in place elsewhere, which a full
// disk, the file-size limit, another client or a kill outside its one write never leaves cut or mixed. A
// read waits a few seconds at most for a write under way. Only a regular file is read or written, and
// neither waits on it: any other name (missing, a folder, a pipe, a device) or a read error reads as a file
// without entries, and a write to a folder, a pipe or a device is refused. A file is read in the form an
// editor saved it in: system texts, or UTF-8 or UTF-16 (either byte order) behind their byte order mark, its
// lines ending in CR LF, LF or CR alone; a write keeps the file's encoding and mark and ends every line in
// CR LF.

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
