// Record layouts: a record is a fixed-width text cut into named fields. A layout is written once,
// as a table of fields, and that table serves field access in the programs, the CSV columns of
// load and dump (columns.h), and the checks that every field lies inside its record.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelto::ledger_files {

// How a field's characters hold its value. A load refuses a value that its field's kind cannot
// hold (columns.cpp keeps the rule of each kind), so that the programs never meet one.
enum class Kind {
  Text,         // left-aligned, blank-padded
  RightText,    // right-aligned, blank-padded
  Amount,       // AmountText, left-aligned
  RightAmount,  // AmountText, right-aligned (journal line amounts)
  Binary,       // 8-byte IEEE 754 double, little-endian
  Period,       // YYMM, month 01 to 12
  Account,      // "NNNN.NN"
  Digits,       // digits only, as many as the field is wide (serial numbers, main numbers, YY)
  Month,        // MM, 01 to 12
  Count,        // a whole number in digits, left-aligned
  RightCount,   // a whole number in digits, right-aligned without leading zeros (LastSerialNumber)
  Date,         // YYMMDD
  Flag,         // each character one of the field's `values`
};

// A field that is blank exactly when another field of the record holds a value: the period of a
// period's summary owed, which the year-to-date summary has none of.
struct BlankExactlyWhen {
  int position = 0;  // of the other field; 0 when the field has no such rule
  std::string_view value = {};
};

// One field, or a run of `count` equal fields one after the other (MonthlyAmounts x 24). Element
// k (from 1) starts at position + width * (k - 1). Positions are 1-based.
struct Field {
  std::string_view name;
  int position = 1;
  int width = 1;
  Kind kind = Kind::Text;
  int count = 1;
  // A field of any kind but the texts and amounts must hold a value unless this is set.
  bool may_be_blank = false;
  // The characters a flag may hold, one of them per position ("GMN", "01").
  std::string_view values = {};
  BlankExactlyWhen blank_when = {};

  constexpr int last_position() const { return position + width * count - 1; }
  constexpr bool repeated() const { return count > 1; }
};

// True when every field lies inside a record of `length` characters and none overlaps another.
template <std::size_t M>
consteval bool layout_fits(const std::array<Field, M>& fields, std::size_t length) {
  for (std::size_t i = 0; i < M; ++i) {
    const auto& a = fields[i];
    if (a.position < 1 || a.width < 1 || a.count < 1) return false;
    if (a.kind == Kind::Binary && a.width != 8) return false;
    if ((a.kind == Kind::Flag) == a.values.empty()) return false;
    if (a.kind == Kind::Month && a.width != 2) return false;
    if ((a.kind == Kind::Period && a.width != 4) || (a.kind == Kind::Date && a.width != 6)) {
      return false;
    }
    if (static_cast<std::size_t>(a.last_position()) > length) return false;
    for (std::size_t j = i + 1; j < M; ++j) {
      const auto& b = fields[j];
      if (a.position <= b.last_position() && b.position <= a.last_position()) return false;
    }
  }
  return true;
}

// Field access on a bare record text. `index` picks the element of a repeated field (from 1); an
// index outside 1..count is a fault of the caller and throws std::out_of_range. Reading a field
// that runs past the end of the record reads a damaged record: it raises ERROR_DAMAGED_RECORD,
// so no field is ever read short or empty. A write lengthens the record with blanks first.
// Read for every field of every record: inline, with its failures out of the way.
[[noreturn]] void throw_field_out_of_reach(std::string_view record, const Field& field, int index);
inline std::string_view field_slice(std::string_view record, const Field& field, int index = 1) {
  if (index >= 1 && index <= field.count) {
    const auto start = static_cast<std::size_t>(field.position - 1 + field.width * (index - 1));
    const auto width = static_cast<std::size_t>(field.width);
    if (record.size() >= start + width) return record.substr(start, width);
  }
  throw_field_out_of_reach(record, field, index);
}
// What is said of a record read from `file` whose length is not the file's records' `length`.
std::string damaged_record_text(std::string_view file, std::size_t found, std::size_t length);
// The value without its padding: trailing blanks of left-aligned fields, leading blanks of
// right-aligned ones.
std::string read_text(std::string_view record, const Field& field, int index = 1);
// Written aligned as the kind says, blank-padded and cut to the field's width.
void write_text(std::string& record, const Field& field, std::string_view value, int index = 1);
double read_double(std::string_view record, const Field& field, int index = 1);
void write_double(std::string& record, const Field& field, double value, int index = 1);

// A record of a fixed length with its whole-record view `text`. Layouts derive from it and add
// their fields as static constants, and `Fields`, the fields that are CSV columns.
template <std::size_t N>
struct Record {
  static constexpr std::size_t Length = N;
  // What a record has where nothing was written into it when the ledger makes a new one.
  static constexpr char NewRecordFill = ' ';
  std::string text = std::string(N, ' ');

  std::string get(const Field& field, int index = 1) const { return read_text(text, field, index); }
  void set(const Field& field, std::string_view value, int index = 1) {
    write_text(text, field, value, index);
  }
  double number(const Field& field, int index = 1) const { return read_double(text, field, index); }
  void set_number(const Field& field, double value, int index = 1) {
    write_double(text, field, value, index);
  }
  void clear() { text.assign(N, ' '); }
  void clear_to_zero_bytes() { text.assign(N, '\0'); }
  bool operator==(const Record&) const = default;
};

}  // namespace kelto::ledger_files
