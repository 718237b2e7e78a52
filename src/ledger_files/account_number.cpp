// Account numbers.
#include "ledger_files/account_number.h"

namespace kelto::ledger_files {

// Turns a text into an account number only when every character is in place: "1200.05" passes,
// "1200.5" fails on length.
std::optional<AccountNumber> AccountNumber::parse(std::string_view text) {
  if (text.size() != static_cast<std::size_t>(ACCOUNT_WIDTH) || text[4] != '.') {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != 4 && (text[i] < '0' || text[i] > '9')) return std::nullopt;
  }
  return AccountNumber(std::string(text));
}

bool on_balance_sheet(std::string_view account, std::string_view last_balance_sheet_account) {
  constexpr std::size_t MAIN_WIDTH = 4;
  // With "3999.00" as the last account, "3999.75" still counts and "4000.00" does not.
  return account.substr(0, MAIN_WIDTH) <= last_balance_sheet_account.substr(0, MAIN_WIDTH);
}

}  // namespace kelto::ledger_files
