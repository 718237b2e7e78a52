// Field access on record texts, and the conversion of fields to and from CSV values.
#include "ledger_files/layout.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "frame/errors.h"
#include "ledger_files/account_number.h"
#include "ledger_files/period.h"

namespace kelto::ledger_files {
namespace {

// Turns a 1-based position and element number into a 0-based offset: element 3 of MonthlyAmounts
// (position 25, width 8) starts at 24 + 16 = 40.
std::size_t start_of(const Field& field, int index) {
  if (index < 1 || index > field.count) {
    throw std::out_of_range("element " + std::to_string(index) + " of " + std::string(field.name));
  }
  return static_cast<std::size_t>(field.position - 1 + field.width * (index - 1));
}

bool right_aligned(Kind kind) {
  return kind == Kind::RightText || kind == Kind::RightAmount || kind == Kind::RightCount;
}

}  // namespace

// field_slice comes here for a bad index and for a short record alike; start_of throws for the
// first, so only the second is reported as damage.
void throw_field_out_of_reach(std::string_view record, const Field& field, int index) {
  start_of(field, index);  // an element that is not the field's is the caller's fault
  throw frame::RunTimeError(frame::ERROR_DAMAGED_RECORD,
                            "a record of " + std::to_string(record.size()) +
                                " characters ends before its field " + std::string(field.name));
}

std::string damaged_record_text(std::string_view file, std::size_t found, std::size_t length) {
  return std::string(file) + ": a record of " + std::to_string(found) +
         " characters, where the file's records have " + std::to_string(length) +
         ": the file is damaged";
}

std::string read_text(std::string_view record, const Field& field, int index) {
  auto slice = field_slice(record, field, index);
  if (right_aligned(field.kind)) {
    // An all-blank field finds nothing and gives an empty string; passing npos on to substr would
    // throw.
    const auto first = slice.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(slice.substr(first));
  }
  const auto last = slice.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(slice.substr(0, last + 1));
}

void write_text(std::string& record, const Field& field, std::string_view value, int index) {
  const auto start = start_of(field, index);
  const auto width = static_cast<std::size_t>(field.width);
  if (record.size() < start + width) record.resize(start + width, ' ');
  // The cut keeps the leading characters, in right-aligned fields too, and keeps the unsigned pad
  // below from wrapping round.
  value = value.substr(0, width);
  const auto pad = width - value.size();
  // "12.50" in a right-aligned field of width 12 has pad 7 and so starts 7 characters in.
  const auto offset = right_aligned(field.kind) ? pad : 0;
  // Blanking the whole field first leaves nothing of a longer old value; value must therefore not
  // be a view into this record.
  record.replace(start, width, std::string(width, ' '));
  record.replace(start + offset, value.size(), value);
}

// Eight zero bytes read as 0.0, but eight blanks as a tiny non-zero number, so a binary field has
// to be written or zero-filled before it is read.
double read_double(std::string_view record, const Field& field, int index) {
  const auto slice = field_slice(record, field, index);
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    // Without the unsigned char step, a byte of 0x80 or more could be sign-extended and set all
    // the higher bits.
    bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(slice[i])) << (8 * i);
  }
  return std::bit_cast<double>(bits);
}

void write_double(std::string& record, const Field& field, double value, int index) {
  const auto start = start_of(field, index);
  if (record.size() < start + 8) record.resize(start + 8, ' ');
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < 8; ++i) {
    // Lowest byte first, as read_double expects: 1.0 becomes six zero bytes, then F0 and 3F.
    record[start + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
}

}  // namespace kelto::ledger_files
