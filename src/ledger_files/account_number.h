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

}  // namespace kelto::ledger_files
