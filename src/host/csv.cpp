// Reading and writing RFC 4180 records.
#include "host/csv.h"

namespace kelto::host {

// Counts only LF, inside quoted fields too, so a lone CR ends a record without moving the line
// number.
int CsvReader::get() {
  const int c = input_.get();
  if (c == '\n') ++current_line_;
  return c;
}

bool CsvReader::next(std::vector<std::string>& fields) {
  fields.clear();
  int c = get();
  if (c == std::char_traits<char>::eof()) return false;
  record_line_ = current_line_ - (c == '\n' ? 1 : 0);
  blank_line_ = c == '\r' || c == '\n';
  std::string field;
  for (;;) {
    if (c == '"') {
      blank_line_ = false;
      if (!field.empty()) throw CsvError{current_line_, "a quote inside an unquoted field"};
      for (;;) {
        c = get();
        if (c == std::char_traits<char>::eof()) {
          throw CsvError{record_line_, "a quoted field is not closed"};
        }
        // Of a doubled quote the second is kept; after a closing quote, `c` holds the character
        // that follows it.
        if (c == '"') {
          c = get();
          if (c != '"') break;
        }
        field += static_cast<char>(c);
      }
      if (c != ',' && c != '\r' && c != '\n' && c != std::char_traits<char>::eof()) {
        throw CsvError{current_line_, "characters after a closing quote"};
      }
      // Skips the read at the bottom of the loop, which would lose the delimiter already in `c`.
      continue;
    }
    if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
    } else if (c == '\r' || c == '\n' || c == std::char_traits<char>::eof()) {
      // An LF left behind here would be read as an empty line of its own.
      if (c == '\r' && input_.peek() == '\n') get();
      fields.push_back(std::move(field));
      return true;
    } else {
      field += static_cast<char>(c);
    }
    c = get();
  }
}

void write_csv_record(std::ostream& output, const std::vector<std::string>& fields) {
  if (fields.size() == 1 && fields[0].empty()) {
    output << "\"\"\r\n";
    return;
  }
  bool first = true;
  for (const auto& field : fields) {
    if (!first) output << ',';
    first = false;
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      output << field;
      continue;
    }
    output << '"';
    for (const char c : field) {
      // The field a"b goes out as "a""b", which next() reads back unchanged.
      if (c == '"') output << '"';
      output << c;
    }
    output << '"';
  }
  output << "\r\n";
}

}  // namespace kelto::host
