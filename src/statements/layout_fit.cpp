// The layout checks a statement makes before it prints: the part of the layout it uses, that
// part's ranges and order, the section coded 2 against the control record's last balance-sheet
// account, and the chart's accounts in the gaps the sections leave.
#include "statements/layout_fit.h"

#include <algorithm>

#include "frame/picture.h"
#include "ledger_files/account_number.h"
#include "statements/layout_walk.h"

namespace kelto::statements {
namespace {

using Layout = StatementLayoutRecord;
using frame::trimmed;

constexpr std::string_view LAYOUT = "The statement layout (GLRANGE)";

std::string first_main(const Layout& section) {
  return std::string(field_slice(section.text, Layout::FirstMainAccount));
}

std::string last_main(const Layout& section) {
  return std::string(field_slice(section.text, Layout::LastMainAccount));
}

std::string shown_main(const std::string& main) {
  return above_blanks(main) ? trimmed(main) : "blank";
}

// A section as a message names it: its title, or its code when it has none, and its range.
std::string named(const Layout& section) {
  auto title = trimmed(field_slice(section.text, Layout::SectionTitle));
  if (title.empty()) {
    title = "the section coded " + trimmed(field_slice(section.text, Layout::LayoutCode));
  }
  return title + " (" + shown_main(first_main(section)) + " to " + shown_main(last_main(section)) +
         ")";
}

// The key of the first account whose main number is above `main`; none above 9999.
std::optional<std::string> key_after_main(const std::string& main) {
  if (!above_blanks(main)) return std::string();
  int value = 0;
  for (const char c : main) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  if (value >= 9999) return std::nullopt;
  auto text = std::to_string(value + 1);
  text.insert(0, 4 - text.size(), '0');
  return text + "   ";
}

// The part of the layout a statement uses, with its section coded 2 and the section after it.
struct UsedPart {
  std::vector<Layout> sections;
  std::optional<Layout> mark;
  std::optional<Layout> after_mark;
};

std::optional<UsedPart> used_part(const LayoutInUse& layout, StatementSpan span) {
  UsedPart part;
  if (span == StatementSpan::income_and_expense) {
    part.sections = layout.sections;
    part.mark = layout.income_mark;
    if (!part.sections.empty()) part.after_mark = part.sections.front();
    return part;
  }
  const auto& all = layout.sections;
  const auto mark = std::find_if(all.begin(), all.end(), [](const Layout& section) {
    return layout_code_value(&section) == 2;
  });
  if (mark == all.end()) return std::nullopt;
  part.mark = *mark;
  if (mark + 1 != all.end()) part.after_mark = *(mark + 1);
  part.sections =
      span == StatementSpan::balance_sheet ? std::vector<Layout>(all.begin(), mark + 1) : all;
  return part;
}

std::string range_fault(const std::vector<Layout>& sections) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const auto& section = sections[i];
    if (first_main(section) > last_main(section)) {
      return std::string(LAYOUT) + " has " + named(section) +
             ", a section that ends before it starts.";
    }
    if (i > 0 && first_main(section) <= last_main(sections[i - 1])) {
      return std::string(LAYOUT) + " has sections that overlap: " + named(sections[i - 1]) +
             " and " + named(section) + ".";
    }
  }
  return {};
}

std::string boundary_fault(const UsedPart& part, std::string_view last_balance_sheet_account) {
  const auto last = main_number_of(last_balance_sheet_account);
  const auto account = trimmed(last_balance_sheet_account);
  if (first_main(*part.mark) > last) {
    return std::string(LAYOUT) + " codes 2 " + named(*part.mark) +
           ", but the balance sheet ends before it, at account " + account + ".";
  }
  if (part.after_mark && first_main(*part.after_mark) <= last) {
    return std::string(LAYOUT) + " codes 2 " + named(*part.mark) +
           ", but the balance sheet goes on into " + named(*part.after_mark) + ", up to account " +
           account + ".";
  }
  return {};
}

// The previous-year comparison starts its running totals again after every section coded 2 or
// less; after the balance sheet that would cut the running totals of income and expense short.
std::string restart_fault(const UsedPart& part) {
  bool after_mark = false;
  for (const auto& section : part.sections) {
    if (after_mark && layout_code_value(&section) <= 2) {
      const auto code = trimmed(field_slice(section.text, Layout::LayoutCode));
      return std::string(LAYOUT) +
             (code.empty() ? " leaves " + named(section) + " without a code"
                           : " codes " + code + " " + named(section)) +
             ", after the section coded 2; only balance-sheet sections may be coded 0 to 2 or "
             "left without a code.";
    }
    after_mark = after_mark || section.text == part.mark->text;
  }
  return {};
}

std::string account_named(const ChartAccount& found) {
  const auto description = trimmed(found.description);
  return "Account " + trimmed(found.number) + (description.empty() ? "" : " " + description);
}

std::string on_neither_statement(const ChartAccount& found, const UsedPart& part,
                                 const LayoutFitQuestion& question) {
  return account_named(found) + " comes after the last balance-sheet account, " +
         trimmed(question.last_balance_sheet_account) + ", but lies in " + named(*part.mark) +
         ", the section coded 2: neither the balance sheet nor a statement of income and "
         "expense lists it.";
}

// The balance sheet ends with the accounts of its last account's main number and income and
// expense begin after the section coded 2, so an account of a later main number inside that
// section is on neither statement: the balance sheet would leave its balance out unsaid, and the
// previous-year comparison would total it into equity. Every statement refuses.
std::string after_balance_sheet_fault(const UsedPart& part, const LayoutFitQuestion& question) {
  const auto last = question.last_balance_sheet_account;
  const auto key = key_after_main(main_number_of(last));
  if (!key) return {};
  const auto found = question.first_account_from(*key);
  if (!found || ledger_files::on_balance_sheet(found->number, last) ||
      found->number >= STATEMENT_END_ACCOUNT ||
      main_number_of(found->number) > last_main(*part.mark)) {
    return {};
  }
  return on_neither_statement(*found, part, question);
}

// An account of the statement's in a gap the sections leave: before the first (from the chart's
// start, or for income and expense from the section coded 2), between two, or after the last.
std::string coverage_fault(const UsedPart& part, const LayoutFitQuestion& question) {
  struct Gap {
    std::optional<std::string> after;   // the main number the gap starts above; none: the start
    std::optional<std::string> before;  // the main number it ends below; none: the end
  };
  const auto& sections = part.sections;
  std::vector<Gap> gaps;
  // An account after the balance sheet and before the first section of income and expense
  // would be on neither statement, in the section coded 2 or after it.
  std::optional<std::string> start;
  if (question.span == StatementSpan::income_and_expense) {
    start = main_number_of(question.last_balance_sheet_account);
  }
  gaps.push_back({start, first_main(sections.front())});
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    gaps.push_back({last_main(sections[i]), first_main(sections[i + 1])});
  }
  gaps.push_back({last_main(sections.back()), std::nullopt});
  for (const auto& gap : gaps) {
    const auto key = gap.after ? key_after_main(*gap.after) : std::string();
    if (!key) continue;
    const auto found = question.first_account_from(*key);
    if (!found || question.ends_listing(found->number)) continue;
    const auto main = main_number_of(found->number);
    if ((gap.after && main <= *gap.after) || (gap.before && main >= *gap.before)) continue;
    if (start && gap.after == start && main <= last_main(*part.mark)) {
      return on_neither_statement(*found, part, question);
    }
    return account_named(*found) + " lies in no section of the statement layout (GLRANGE).";
  }
  return {};
}

}  // namespace

std::string layout_fault(const LayoutInUse& layout, const LayoutFitQuestion& question) {
  const auto part = used_part(layout, question.span);
  if (!part) return std::string(LAYOUT) + " has no section coded 2 to end the balance sheet.";
  if (part->sections.empty() || !part->mark) return {};  // said as the missing first section
  for (const auto& fault :
       {range_fault(part->sections), boundary_fault(*part, question.last_balance_sheet_account),
        question.span == StatementSpan::whole_chart ? restart_fault(*part) : std::string(),
        after_balance_sheet_fault(*part, question)}) {
    if (!fault.empty()) return fault;
  }
  return coverage_fault(*part, question);
}

}  // namespace kelto::statements
