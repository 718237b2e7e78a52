// The CSV columns of a record layout, for loading and dumping data files: a column's value as
// text, and the checks a loaded value must pass before it is written into a record.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledger_files/layout.h"
#include "platform/keyed_files.h"

namespace kelto::ledger_files {

// CSV columns of a layout: a repeated field gives one column per element, numbered from 1
// (MonthlyAmounts1 ... MonthlyAmounts24).
struct Column {
  const Field* field = nullptr;
  int index = 1;
  std::string name;
};
std::vector<Column> columns_of(std::span<const Field> fields);
std::optional<Column> find_column(std::span<const Field> fields, std::string_view name);

// A column's value as CSV shows it: the padding trimmed (a left-aligned text keeps its leading
// blanks), text amounts with two decimals, and a binary amount with two decimals when it holds
// whole cents, else in the shortest text that reads back as the same double.
std::string column_value(std::string_view record, const Column& column);
// Sets a column from CSV text (in the code page); returns what is wrong with the value instead
// when it is refused: a control character, a value its field's kind cannot hold (a period, a
// month, digits, a whole number, a date, a flag's values, an account number), an amount that is
// malformed or too wide, a binary amount that would not read back as it was given. An empty
// value leaves the field blank, or zero for a binary number.
std::optional<std::string> set_column_value(std::string& record, const Column& column,
                                            std::string_view value);
// What is wrong with a text that holds a control character (codes 0 to 31 and 127), which no
// field may hold: a report line would carry it to the printer or the terminal.
std::optional<std::string> control_character_refusal(std::string_view text);

// The fields a key covers, in layout order; none for the key of a one-record file, which lies
// over positions no field holds.
std::vector<const Field*> key_fields(std::span<const Field> fields,
                                     std::span<const platform::KeySegment> key);
// The fields blank where they must hold a value, in layout order: the fields of the key, and
// those of a kind other than texts and amounts that are not marked as ones that may be blank; and
// a field blank exactly when another holds a value (BlankExactlyWhen) that is blank or filled
// against it.
struct BlankField {
  const Field* field = nullptr;
  bool of_key = false;
  std::string what;
};
std::vector<BlankField> required_fields_left_blank(std::span<const Field> fields,
                                                   std::span<const platform::KeySegment> key,
                                                   std::string_view record);

}  // namespace kelto::ledger_files
