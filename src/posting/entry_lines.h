// The amount lines of one journal entry, in any of the journal files: the work, posted and
// temporary post files key their lines by the entry's serial and suffix and a line number.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/keyed_files.h"
#include "posting/file_requests.h"

namespace kelto::posting {

// The key of an entry, its serial and suffix, from one of its headers or lines.
template <typename R>
std::string entry_key(const R& record) {
  return std::string(field_slice(record.text, R::SerialNumber)) +
         std::string(field_slice(record.text, R::SerialSuffix));
}

// Reads the entry's first line, the lowest line number of its serial and suffix; true when the
// file holds one. The lines that follow it in key order up to another entry's are the rest.
template <typename LineFile, typename Header>
bool find_first_entry_line(Frame& frame, LineFile& file, const Header& header) {
  using Line = std::remove_cvref_t<decltype(file.record)>;
  auto& line = file.record;
  line.clear();
  line.set(Line::SerialNumber, field_slice(header.text, Header::SerialNumber));
  line.set(Line::SerialSuffix, field_slice(header.text, Header::SerialSuffix));
  line.set(Line::LineNumber, std::string(3, '\0'));
  return found(frame, file, platform::OP_GET_GREATER_OR_EQUAL) &&
         entry_key(line) == entry_key(header);
}

// The entry's lines, in line order, into `lines`.
template <typename LineFile, typename Header>
void read_entry_lines(Frame& frame, LineFile& file, const Header& header,
                      std::vector<std::remove_cvref_t<decltype(file.record)>>& lines) {
  lines.clear();
  const auto key = entry_key(header);
  for (bool more = find_first_entry_line(frame, file, header);
       more && entry_key(file.record) == key; more = found(frame, file, platform::OP_GET_NEXT)) {
    lines.push_back(file.record);
  }
}

}  // namespace kelto::posting
