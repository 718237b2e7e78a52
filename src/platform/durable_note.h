// A one-line note in the data directory that survives a crash: it is there whole or not at all,
// and once written or removed it stays so after a power cut.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace kelto::platform {

// Writes the line to a file beside the note, syncs it, puts it in place and syncs the directory.
// False when any step failed; the note is then the old one or the new one, never a part.
bool write_durable_note(const std::filesystem::path& note, const std::string& line);
// The note's line without its end; nullopt when there is no note. A note that is there but is
// not a plain file (a link, a FIFO, a folder), cannot be read, or is longer than `longest` bytes
// (so not one the ledger wrote) throws FileRefused naming it.
inline constexpr std::size_t LONGEST_NOTE = 4096;
std::optional<std::string> read_durable_note(const std::filesystem::path& note,
                                             std::size_t longest = LONGEST_NOTE);
// Removes the note and syncs the directory. True when the note is gone, also when it never was.
bool remove_durable_note(const std::filesystem::path& note);

}  // namespace kelto::platform
