// Whether a statement layout lets a statement print the chart truly. The walk follows any layout
// and puts each account under the section it is walking when the account arrives, so a layout
// that leaves an account outside every section, runs a section backwards, lets two sections
// overlap or codes 2 a section that is not where the balance sheet ends would print figures under
// a heading that does not hold them. A statement asks this before it prints and refuses instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger_files/ledger_records.h"

namespace kelto::statements {

using ledger_files::StatementLayoutRecord;

// Which accounts a statement lists, and so which part of the layout it uses.
enum class StatementSpan {
  balance_sheet,       // through the last balance-sheet account's main number: sections to code 2
  income_and_expense,  // from the first section after code 2 to the end account
  whole_chart,         // every account before the end account: every section
};

// The layout as a statement walks it.
struct LayoutInUse {
  std::vector<StatementLayoutRecord> sections;  // the records the walk enters, in layout order
  // Income and expense: the record coded 2 that the walk starts after.
  std::optional<StatementLayoutRecord> income_mark;
};

struct ChartAccount {
  std::string number;
  std::string description;
};
// The first account of the chart that the statement lists whose number is not below the key;
// none past the last.
using ChartLookup = std::function<std::optional<ChartAccount>(std::string_view key)>;

struct LayoutFitQuestion {
  StatementSpan span;
  std::string_view last_balance_sheet_account;  // of the control record
  // The account that ends the statement's listing (it is not listed itself).
  std::function<bool(std::string_view account)> ends_listing;
  ChartLookup first_account_from;
};

// Empty when the statement can print on this layout; otherwise what the operator is told.
std::string layout_fault(const LayoutInUse& layout, const LayoutFitQuestion& question);

}  // namespace kelto::statements
