// An account number as the records hold it: a 4-digit main number, ".", a 2-digit sub-number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelto::ledger_files {

inline constexpr int ACCOUNT_WIDTH = 7;

class AccountNumber {
 public:
  // "1200.05"; none when the text is not of that form.
  static std::optional<AccountNumber> parse(std::string_view text);

  const std::string& text() const { return text_; }
  std::string_view main_number() const { return std::string_view(text_).substr(0, 4); }

  auto operator<=>(const AccountNumber&) const = default;

 private:
  explicit AccountNumber(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// The side of the books an account is on, for every statement, report, posting and opening
// alike. The last balance-sheet account ends the balance sheet with every account of its main
// number: a group account's members are all the accounts of its main number, so a group there is
// never split between the statements, and an account is never on one side for one report and on
// the other for the next. Main numbers are compared as texts.
bool on_balance_sheet(std::string_view account, std::string_view last_balance_sheet_account);

}  // namespace kelto::ledger_files
