#pragma once
// A small file the program rewrites whole (an ini file), read and written so that the file system's rules
// hold and no client, full disk, limit or kill leaves it mixed.
//
// A rewrite is one locked read and write: the file is opened for reading and writing (a file this user may
// not read or may not write is refused untouched, whatever its folder allows), locked against every other
// rewrite and read of it (another client's, or another thread's of this one), read, and written; then let
// go. A missing file is made, locked and read the same way. The new bytes go to a new file beside the old one
// that is renamed over it once whole and on disk, where the new file takes the old one's place with all it
// had (its only name, owner, group, mode, ACL, extended and user attributes) and the folder lets it;
// elsewhere, or where the disk has no room or inode for a copy, over the file in place: the room taken first
// (reserved, or the file grown with blanks where nothing can be reserved), then the new bytes and blanks over
// whatever of the old ones lies past them in one write, then the file cut to its new size and put on disk. A
// rewrite the disk, the file-size limit or another client's lock refuses leaves the file as it was, and one
// killed at any moment but during that one write leaves the old file or the new one whole to read. Only a
// regular file is read or written: a folder, a pipe or a device of the name is refused unopened.

#include <functional>
#include <string>

namespace rewrite {

// What a rewrite makes of a file: its new bytes, and a blank and a line end as the file's encoding writes
// them, with which room that holds no text of the file is filled.
struct TContent {
    std::string bytes;
    std::string blank = " ", lineEnd = "\r\n";
};

// Given the file's bytes as read under the lock ("" for a file that was missing), gives its new content.
using TEdit = std::function<TContent(const std::string& bytes)>;

// Rewrites the file the name leads to (through links, which stay links), making it when missing. Throws
// std::runtime_error "Cannot write <name>: <why>" where the rewrite is refused.
void RewriteFile(const std::string& fileName, const TEdit& edit);

// The whole content of a regular file, read once a rewrite in progress has let go of it (or, after a few
// seconds, as it stands); false for anything else (missing, a folder, a pipe, a device) and on a read error.
// Neither the open nor a read waits on a pipe or a device.
bool ReadFile(const std::string& fileName, std::string& bytes);

}  // namespace rewrite
