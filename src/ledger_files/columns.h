// The CSV columns of a record layout, for loading and dumping data files: a column's value as
// text, and the checks a loaded value must pass before it is written into a record.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledger_files/layout.h"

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

// A column's value as CSV shows it: padding trimmed, amounts (text or binary) with two decimals.
std::string column_value(std::string_view record, const Column& column);
// Sets a column from CSV text; returns what is wrong with the value instead when it is refused
// (too wide, a malformed amount, period or account). An empty value leaves the field blank, or
// zero for a binary number.
std::optional<std::string> set_column_value(std::string& record, const Column& column,
                                            std::string_view value);

}  // namespace kelto::ledger_files
