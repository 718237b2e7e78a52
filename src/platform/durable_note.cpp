// One-line notes that outlast a crash, put in place whole through the data directory's files.
#include "platform/durable_note.h"

#include "platform/data_directory_files.h"

namespace kelto::platform {

bool write_durable_note(const std::filesystem::path& note, const std::string& line) {
  return !write_whole_file(note, line + '\n');
}

std::optional<std::string> read_durable_note(const std::filesystem::path& note,
                                             std::size_t longest) {
  auto text = read_whole_file(note, longest);
  if (!text) {
    if (text.problem->missing()) return std::nullopt;
    throw FileRefused(*text.problem);
  }
  const auto end = text.bytes.find('\n');
  if (end != std::string::npos) text.bytes.resize(end);
  return std::move(text.bytes);
}

bool remove_durable_note(const std::filesystem::path& note) { return !remove_file(note); }

}  // namespace kelto::platform
