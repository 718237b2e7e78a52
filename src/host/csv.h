// Comma-separated values as RFC 4180 has them: a reader that hands out one record at a time,
// with the line it began on, and a writer. Both work on bytes; code pages are the caller's.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::host {

class CsvReader {
 public:
  explicit CsvReader(std::istream& input) : input_(input) {}

  // The next record into `fields`; false at the end of the input. A malformed record (a quote
  // left open, a quote inside an unquoted field) throws CsvError.
  bool next(std::vector<std::string>& fields);
  // The line on which the record last read began, from 1.
  long line() const { return record_line_; }
  // True when the record last read was an empty line, nothing on it (a quoted empty field is
  // a record of one empty field, not an empty line).
  bool blank_line() const { return blank_line_; }

 private:
  int get();
  std::istream& input_;
  long current_line_ = 1;
  long record_line_ = 0;
  bool blank_line_ = false;
};

struct CsvError {
  long line = 0;
  std::string what;
};

// Writes one record, quoting the fields that need it, ended by CR LF; a record of one empty
// field is written as "" so that it does not read back as an empty line.
void write_csv_record(std::ostream& output, const std::vector<std::string>& fields);

}  // namespace kelto::host
