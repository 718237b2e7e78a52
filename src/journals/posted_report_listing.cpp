// The walk over the chart and the lines of each account section of the posted entries report.
#include "journals/posted_report_listing.h"

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

#include "frame/amount.h"
#include "frame/decimal_text.h"
#include "frame/page_heading.h"
#include "frame/picture.h"
#include "frame/screen.h"
#include "journals/posted_report_layout.h"
#include "journals/print_items.h"
#include "journals/year_to_date_balances.h"
#include "ledger_files/account_number.h"
#include "ledger_files/period.h"
#include "posting/journal_list_page.h"
#include "posting/number_value.h"
#include "posting/period_limits.h"

namespace kelto::journals {
namespace {

namespace layout = posted_layout;
using frame::DecimalOp;
using frame::PrintItem;
using frame::PrintItemView;
using ledger_files::AccountRecord;
using ledger_files::ActivityRecord;
using ledger_files::ControlRecord;
using ledger_files::JournalLineRecord;
using ledger_files::PostedHeaderRecord;

constexpr std::size_t BLANK_TITLE_WIDTH = 65;
constexpr std::size_t BLANK_TEXT_WIDTH = 30;
// A second text that sorts after this many blanks is printed: compared once for every line.
constexpr std::string_view BLANK_TEXT = "                              ";
static_assert(BLANK_TEXT.size() == BLANK_TEXT_WIDTH);

std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

PrintItem text(std::string_view value) { return PrintItem::text_item(value); }
PrintItemView text_view(std::string_view value) { return PrintItemView::text_item(value); }

std::string add(std::string_view a, std::string_view b) {
  return frame::decimal_text_arithmetic(DecimalOp::DEC_ADD, a, b);
}
std::string subtract(std::string_view a, std::string_view b) {
  return frame::decimal_text_arithmetic(DecimalOp::DEC_SUBTRACT, a, b);
}

// Splits a signed decimal text into its absolute value and whether it was negative.
bool take_sign(std::string& amount) {
  if (amount.empty() || amount.front() != '-') return false;
  amount.erase(0, 1);
  return true;
}

std::string with_sign(std::string_view absolute, bool credit) {
  return (credit ? "-" : "") + std::string(absolute);
}

// A signed amount in a sentence: with commas, "CR" after a credit.
std::string note_amount(std::string_view amount) {
  std::string figure(amount);
  const bool credit = take_sign(figure);
  if (!frame::amount_overflowed(figure)) {
    figure = frame::format_amount_with_commas(frame::away_from_zero(std::stod(figure)));
  }
  return credit ? figure + " CR" : figure;
}

bool found(const frame::Frame& frame) { return frame.request.Status == platform::STATUS_OK; }

// A line's amount as it stands, with its whole cents when it is one as the ledger writes it: read
// once, for its total, whether the line is printed, and its print.
struct LineAmount {
  explicit LineAmount(std::string_view amount)
      : text(amount), cents(frame::plain_amount_cents(amount)) {}
  bool zero() const { return cents ? *cents == 0 : posting::leading_number_value(text) == 0; }
  std::string_view text;
  std::optional<long long> cents;
};

// Amounts added one by one, giving what adding their texts one by one gives: kept as whole cents
// while every amount is one as the ledger writes it and the total stays below the limit.
class RunningTotal {
 public:
  void add(const LineAmount& amount) {
    const auto so_far = cents_ ? cents_ : frame::plain_amount_cents(text_);
    const auto& more = amount.cents;
    if (so_far && more && std::llabs(*so_far + *more) < frame::DECIMAL_OVERFLOW_LIMIT) {
      cents_ = *so_far + *more;
      return;
    }
    if (cents_) text_ = frame::cents_amount_text(*std::exchange(cents_, std::nullopt));
    text_ = frame::decimal_text_arithmetic(DecimalOp::DEC_ADD, text_, amount.text);
  }
  // Empty while nothing has been added.
  std::string text() const { return cents_ ? frame::cents_amount_text(*cents_) : text_; }

 private:
  std::optional<long long> cents_;
  std::string text_;
};

// A field's bytes into a field as wide and aligned alike: what setting it to the other's value
// writes.
void copy_field(std::string_view from, const ledger_files::Field& from_field, std::string& to,
                const ledger_files::Field& to_field) {
  const auto bytes = ledger_files::field_slice(from, from_field);
  const auto start = static_cast<std::size_t>(to_field.position - 1);
  if (bytes.size() != static_cast<std::size_t>(to_field.width) ||
      from_field.kind != to_field.kind || start + bytes.size() > to.size()) {
    return ledger_files::write_text(to, to_field, ledger_files::read_text(from, from_field));
  }
  to.replace(start, bytes.size(), bytes);
}

// The key of a line's entry into a header record, to read the header by.
void put_entry_key(std::string_view line, std::string& header) {
  copy_field(line, JournalLineRecord::SerialNumber, header, PostedHeaderRecord::SerialNumber);
  copy_field(line, JournalLineRecord::SerialSuffix, header, PostedHeaderRecord::SerialSuffix);
}

// One account's section: its balances and what its lines in the range add up to.
struct AccountSection {
  std::string account;
  std::string description;
  bool memo = false;
  ActivityRecord activity;
  YearToDateBalances balances;
  std::string total_debit;
  std::string total_credit;
  // Year-to-date entries, debit - credit, that the balances count between them; absolute once
  // settled.
  std::string adjustments;
  bool adjustments_credit = false;
  bool year_to_date_entries = false;  // any listed, whichever balance counts them
  // Year-to-date entries listed, signed: those the opening balance holds whatever else is on
  // file, and those of the first open period's month and later in a range that holds it.
  std::string in_opening = "0.00";
  std::string from_first_open = "0.00";
  // Where the balances count the second kind.
  YearToDatePlacing placing;
  int lines = 0;
};

class Listing {
 public:
  Listing(frame::Frame& frame, PostedReportFiles& files, const PostedReportRequest& request)
      : frame_(frame), files_(files), request_(request) {}
  bool print();

 private:
  frame::ReportOutput& output() { return *files_.output; }
  void write(std::string_view line) { output().write_line(line); }
  void write(std::string_view picture, const std::vector<PrintItem>& items) {
    write(frame::print_using(picture, items));
  }
  // A line printed for every account or every line of the report: filled in the one buffer, from
  // views of the texts it shows, after `indent` blanks.
  void write(const frame::LinePicture& picture, std::initializer_list<PrintItemView> items,
             int indent = 0) {
    line_.assign(static_cast<std::size_t>(indent), ' ');
    picture.append_to(line_, std::span(items.begin(), items.size()));
    write(line_);
  }
  void write_indented(int indent, std::string_view text) {
    line_.assign(static_cast<std::size_t>(indent), ' ');
    line_ += text;
    write(line_);
  }
  void reserve(int block);
  void page_header();
  std::string period_line() const;

  bool read_account(std::int16_t operation);
  bool skip_unlisted_account();
  void print_account_section();
  ActivityRecord read_activity(const std::string& account);
  void print_account_line(const AccountSection& section);
  void list_account_amount_lines(AccountSection& section);
  char read_entry_kind();
  void print_amount_line(const AccountSection& section, char kind, const LineAmount& debit,
                         const LineAmount& credit);
  void print_section_totals(const AccountSection& section);
  void print_summary_line(const AccountSection& section);
  void check_history(const AccountSection& section);
  void place_year_to_date_entries(AccountSection& section);
  std::string later_year_to_date_entries(const std::string& account);
  void print_note(std::string_view what, std::string_view amount, std::string_view why,
                  int block = 1);

  frame::Frame& frame_;
  PostedReportFiles& files_;
  const PostedReportRequest& request_;
  std::string date_text_;
  // The heading's lines that are the same on every page, made for the first.
  std::string company_line_, period_line_;
  int line_count_ = 0;
  bool stop_ = false;
  std::string line_;  // the line being filled, kept for the next so that it is not made anew
  const frame::LinePicture account_{layout::DETAIL_ACCOUNT};
  const frame::LinePicture memo_account_{layout::DETAIL_MEMO_ACCOUNT};
  const frame::LinePicture amount_line_{layout::DETAIL_LINE};
  const frame::LinePicture memo_amount_line_{layout::DETAIL_MEMO_LINE};
  const frame::LinePicture year_to_date_line_{layout::DETAIL_YEAR_TO_DATE_LINE};
  const frame::LinePicture totals_{layout::TOTALS};
  const frame::LinePicture year_to_date_totals_{layout::YEAR_TO_DATE_TOTALS};
  const frame::LinePicture summary_{layout::SUMMARY};
  const frame::LinePicture summary_with_adjustments_{layout::SUMMARY_WITH_ADJUSTMENTS};
  const frame::LinePicture summary_memo_{layout::SUMMARY_MEMO};
};

bool Listing::print() {
  files_.output = std::make_unique<frame::ReportOutput>(frame_, request_.output);
  frame::show_printing_banner(frame_, layout::BANNER);
  date_text_ = frame::print_date_text(frame_);
  company_line_ = frame::print_using(
      layout::HEADER_2, {text(frame::centred_company_name(ledger_files::field_slice(
                            files_.control.record.text, ControlRecord::CompanyName)))});
  period_line_ = period_line();
  page_header();
  output().show_print_control_line();

  files_.accounts.record.clear();
  std::int16_t operation = platform::OP_GET_FIRST;
  if (request_.one_account) {
    files_.accounts.record.set(AccountRecord::Account, request_.account);
    operation = platform::OP_GET_EQUAL;
  } else if (request_.detail) {
    files_.gather_lines(frame_, request_.from, request_.through);
  } else {
    files_.total_lines(frame_, request_.from, request_.through);
  }
  if (!request_.one_account) files_.keep_activity(frame_);
  for (bool more = read_account(operation); more && !stop_;) {
    if (!skip_unlisted_account()) print_account_section();
    // The chart holds the one account once: no other account can follow it into the report.
    if (request_.one_account) break;
    more = read_account(platform::OP_GET_NEXT);
  }
  output().page_footer = [this] { output().print_terminated_note(true); };
  output().finish_report_output();
  return output().stopped();
}

// A block of `block` lines stays on one page; the line about to be printed is counted.
void Listing::reserve(int block) {
  if (line_count_ + block > layout::LINES_PER_PAGE) {
    output().print_terminated_note(true);
    page_header();
  }
  ++line_count_;
}

void Listing::page_header() {
  const auto& common = frame_.common();
  output().begin_page(common.PrintSetupString);
  ++output().PageNumber;
  line_count_ = 0;
  const auto page = std::to_string(output().PageNumber);
  const frame::LinePicture header_1{
      frame::page_heading_picture(layout::HEADER_1, output().PageNumber)};
  write(header_1,
        {text_view(date_text_), text_view(frame_.TimeText), PrintItemView::number_item(page)});
  write(company_line_);
  write(period_line_);
  write("");
  if (request_.title > std::string(BLANK_TITLE_WIDTH, ' ')) {
    write(blanks((layout::PAGE_WIDTH - static_cast<int>(request_.title.size())) / 2) +
          request_.title);
    write("");
    line_count_ = 2;
  }
  for (const auto heading : request_.detail ? layout::DETAIL_HEADINGS : layout::SUMMARY_HEADINGS) {
    write(heading);
  }
  line_count_ += 7;
}

std::string Listing::period_line() const {
  if (request_.one_period()) {
    return frame::print_using(layout::ONE_PERIOD,
                              {text(ledger_files::period_ending_date(request_.from))});
  }
  return frame::print_using(layout::PERIOD_RANGE,
                            {text(ledger_files::period_display(request_.from)),
                             text(ledger_files::period_display(request_.through))});
}

bool Listing::read_account(std::int16_t operation) {
  frame_.request.Operation = operation;
  ledger_files::access_chart_account(frame_, files_.accounts);
  return found(frame_);
}

// One look at the keyboard, then the filter: group accounts never, memo accounts unless left
// out, and only the one account when one was asked for.
bool Listing::skip_unlisted_account() {
  frame_.CancelFlag = false;
  output().poll_print_keys();
  if (frame_.CancelFlag) {
    stop_ = true;
    return true;
  }
  const auto& account = files_.accounts.record;
  if (request_.one_account && account.get(AccountRecord::Account) != request_.account) return true;
  return account_left_out(account.get(AccountRecord::AccountType), request_) !=
         PostedReportError::none;
}

void Listing::print_account_section() {
  const auto& account = files_.accounts.record;
  AccountSection section;
  section.account = account.get(AccountRecord::Account);
  section.description = account.get(AccountRecord::Description);
  section.memo = account.get(AccountRecord::AccountType) == "M";
  section.activity = read_activity(section.account);
  const bool income_side = !ledger_files::on_balance_sheet(
      section.account, files_.control.record.get(ControlRecord::LastBalanceSheetAccount));
  section.balances = compute_year_to_date_balances(section.activity, income_side, request_);

  if (request_.detail) print_account_line(section);
  list_account_amount_lines(section);
  section.adjustments_credit = take_sign(section.adjustments);
  if (request_.detail) {
    print_section_totals(section);
  } else {
    print_summary_line(section);
  }
  if (!section.memo) check_history(section);
  reserve(1);
  write("");
}

ActivityRecord Listing::read_activity(const std::string& account) {
  auto& record = files_.activity.record;
  const auto read_kind = [&](std::string_view kind) -> std::optional<ActivityRecord> {
    record.clear();
    record.set(ActivityRecord::Account, account);
    record.set(ActivityRecord::ActivityKind, kind);
    if (files_.activity_kept()) {
      const auto* kept = files_.kept_activity(record);
      if (!kept) return std::nullopt;
      record.text = *kept;
      return record;
    }
    frame_.request.Operation = platform::OP_GET_EQUAL;
    ledger_files::access_account_activity(frame_, files_.activity);
    if (!found(frame_)) return std::nullopt;
    return record;
  };
  const auto normal = read_kind("0");
  return merge_activity(normal, read_kind("1"));
}

void Listing::print_account_line(const AccountSection& section) {
  const auto& balances = section.balances;
  reserve(4);
  if (section.memo) {
    write(memo_account_,
          {text_view(section.account), text_view(section.description),
           amount_view(balances.opening_text), text_view(credit_mark(balances.opening_credit))});
    return;
  }
  write(account_,
        {text_view(section.account), text_view(section.description),
         amount_view(balances.opening_text), text_view(credit_mark(balances.opening_credit)),
         amount_view(balances.closing_text), text_view(credit_mark(balances.closing_credit))});
}

void Listing::list_account_amount_lines(AccountSection& section) {
  auto& line = files_.lines.record;
  line.clear();
  line.set(JournalLineRecord::Account, section.account);
  line.set(JournalLineRecord::LinePeriod, request_.from);
  line.set(JournalLineRecord::SerialNumber, std::string(6, '\0'));
  // The account as it stands in a line of its own: the chart's account field is as wide.
  static_assert(AccountRecord::Account.width == JournalLineRecord::Account.width &&
                AccountRecord::Account.kind == JournalLineRecord::Account.kind);
  const std::string account_field(ledger_files::field_slice(line.text, JournalLineRecord::Account));
  if (const auto* totals = files_.totals_of(account_field)) {
    section.lines = totals->lines;
    if (totals->lines > 0) {
      section.total_debit = frame::cents_amount_text(totals->debit_cents);
      section.total_credit = frame::cents_amount_text(totals->credit_cents);
    }
    return;
  }
  frame_.request.Operation = platform::OP_GET_GREATER_OR_EQUAL;
  RunningTotal debits, credits;
  for (;;) {
    files_.read_line_by_account(frame_);
    if (!found(frame_) ||
        ledger_files::field_slice(line.text, JournalLineRecord::Account) != account_field ||
        line.get(JournalLineRecord::LinePeriod) > request_.through) {
      break;
    }
    ++section.lines;
    const char kind = read_entry_kind();
    // The amounts as they stand: the arithmetic passes over the blanks around them.
    const LineAmount debit(ledger_files::field_slice(line.text, JournalLineRecord::DebitAmount));
    const LineAmount credit(ledger_files::field_slice(line.text, JournalLineRecord::CreditAmount));
    if (kind == 'Y') {
      section.year_to_date_entries = true;
      auto& counted =
          year_to_date_entry_in_opening(line.get(JournalLineRecord::LinePeriod), request_)
              ? section.in_opening
              : section.from_first_open;
      counted = add(counted, subtract(debit.text, credit.text));
    } else {
      debits.add(debit);
      credits.add(credit);
    }
    // A line below zero is listed too, so that the lines add up to the totals beneath them.
    if (request_.detail && (!debit.zero() || !credit.zero())) {
      print_amount_line(section, kind, debit, credit);
    }
    frame_.request.Operation = platform::OP_GET_NEXT;
  }
  section.total_debit = debits.text();
  section.total_credit = credits.text();
  place_year_to_date_entries(section);
}

// The adjustments are the year-to-date entries the balances count between them; those they count
// elsewhere are said under the account.
void Listing::place_year_to_date_entries(AccountSection& section) {
  if (!range_holds_first_open(request_)) {
    section.adjustments = section.from_first_open;
    return;
  }
  const auto& entries_amount = section.balances.year_to_date_text;
  std::string after = "0.00";
  if (request_.through < files_.control.record.get(ControlRecord::CurrentPeriod) &&
      (entries_amount != "0.00" || section.from_first_open != "0.00")) {
    after = later_year_to_date_entries(section.account);
  }
  section.placing =
      journals::place_year_to_date_entries(entries_amount, section.from_first_open, after);
  section.adjustments = section.placing.in_range;
  section.in_opening = add(section.in_opening, section.placing.in_opening);
}

// The entry of the line in the buffer. A line whose header is gone counts as a normal entry
// with blank number and texts, never as the entry read before it. Only the header's key is
// looked at in the buffer: the rest of it is what the last header read left.
char Listing::read_entry_kind() {
  const auto& line = files_.lines.record;
  auto& header = files_.headers.record;
  put_entry_key(line.text, header.text);
  files_.read_header(frame_);
  if (!found(frame_)) header.clear();
  const auto kind = ledger_files::field_slice(header.text, PostedHeaderRecord::EntryKind);
  return kind.empty() ? ' ' : kind.front();
}

// The line's fields are printed from where they stand in the line and header records: a line of
// the report copies none of them.
void Listing::print_amount_line(const AccountSection& section, char kind, const LineAmount& debit,
                                const LineAmount& credit) {
  using ledger_files::field_slice;
  const auto& line = files_.lines.record.text;
  const auto& header = files_.headers.record.text;
  const auto entry = text_view(field_slice(header, PostedHeaderRecord::EntryNumber));
  const auto period =
      ledger_files::period_display(field_slice(line, JournalLineRecord::LinePeriod));
  const auto serial = text_view(field_slice(line, JournalLineRecord::SerialNumber));
  const auto description = text_view(field_slice(header, PostedHeaderRecord::EntryText1));
  reserve(1);
  if (kind == 'Y') {
    auto net = subtract(debit.text, credit.text);
    const bool net_credit = take_sign(net);
    write(year_to_date_line_, {entry, text_view(period), serial, description, amount_view(net),
                               text_view(credit_mark(net_credit))});
  } else {
    write(section.memo ? memo_amount_line_ : amount_line_,
          {entry, text_view(period), serial, description, amount_view(debit.text, debit.cents),
           amount_view(credit.text, credit.cents)});
  }
  const auto second_text = field_slice(header, PostedHeaderRecord::EntryText2);
  if (second_text > BLANK_TEXT) {
    reserve(1);
    write_indented(layout::CONTINUATION_INDENT, second_text);
  }
}

// Detail layout: the year-to-date balance after the year-to-date entries, or the debit and
// credit totals of an account with more than one line.
void Listing::print_section_totals(const AccountSection& section) {
  if (section.year_to_date_entries) {
    // The balance after the year-to-date entries the balances count in the range, which the
    // debits and credits beside it carry to the closing balance.
    auto balance = add(with_sign(section.balances.opening_text, section.balances.opening_credit),
                       section.balances.year_to_date_text);
    const bool balance_credit = take_sign(balance);
    reserve(2);
    write_indented(layout::YEAR_TO_DATE_SEPARATOR_INDENT, layout::YEAR_TO_DATE_SEPARATOR);
    reserve(0);
    write(year_to_date_totals_,
          {amount_view(balance), text_view(credit_mark(balance_credit)),
           amount_view(section.total_debit), amount_view(section.total_credit)},
          layout::YEAR_TO_DATE_TOTALS_INDENT);
    return;
  }
  if (section.memo || section.lines <= 1) return;
  reserve(2);
  write_indented(layout::TOTALS_SEPARATOR_INDENT, layout::TOTALS_SEPARATOR);
  reserve(0);
  write(totals_, {amount_view(section.total_debit), amount_view(section.total_credit)},
        layout::TOTALS_INDENT);
}

void Listing::print_summary_line(const AccountSection& section) {
  const auto& balances = section.balances;
  reserve(1);
  if (section.year_to_date_entries) {
    write(summary_with_adjustments_,
          {text_view(section.account), text_view(section.description),
           amount_view(balances.opening_text), text_view(credit_mark(balances.opening_credit)),
           amount_view(section.adjustments), text_view(credit_mark(section.adjustments_credit)),
           amount_view(section.total_debit), amount_view(section.total_credit),
           amount_view(balances.closing_text), text_view(credit_mark(balances.closing_credit))});
  } else if (section.memo) {
    write(summary_memo_, {text_view(section.account), text_view(section.description),
                          amount_view(section.total_debit), amount_view(section.total_credit)});
  } else {
    write(summary_,
          {text_view(section.account), text_view(section.description),
           amount_view(balances.opening_text), text_view(credit_mark(balances.opening_credit)),
           amount_view(section.total_debit), amount_view(section.total_credit),
           amount_view(balances.closing_text), text_view(credit_mark(balances.closing_credit))});
  }
}

// The listed lines must carry the opening balance to the closing one; the warning says where
// they do not. Year-to-date entries the balances count elsewhere than the range's own months are
// said to be, with their amount, so that the figures printed can be followed.
void Listing::check_history(const AccountSection& section) {
  const auto& balances = section.balances;
  const auto& placing = section.placing;
  auto recomputed =
      add(add(subtract(section.total_debit, section.total_credit),
              with_sign(balances.opening_text, balances.opening_credit)),
          add(with_sign(section.adjustments, section.adjustments_credit), placing.later));
  const bool recomputed_credit = take_sign(recomputed);
  const bool differs = recomputed != balances.closing_text ||
                       (recomputed_credit != balances.closing_credit && recomputed != "0.00");
  const auto first_open = std::string(ledger_files::period_display(request_.first_open));
  if (section.in_opening != "0.00") {
    std::string where;
    // A year end takes the year's result off an income or expense account, and off current
    // earnings onto retained earnings, year-to-date entries and all.
    const bool moved_at_year_end =
        !ledger_files::on_balance_sheet(
            section.account, files_.control.record.get(ControlRecord::LastBalanceSheetAccount)) ||
        section.account == files_.control.record.get(ControlRecord::CurrentEarningsAccount);
    if (request_.from_year_closed() && moved_at_year_end) {
      where = ", are in neither balance: the year end since has taken them off this account.";
    } else if (request_.from_before_first_open() || request_.from_is_first_open()) {
      where = ", are in the opening balance: the balance carried forward holds them.";
    } else {
      where = ", are in the opening balance: they count from the first open period, " + first_open +
              ".";
    }
    print_note("Year-to-date entries listed, ", section.in_opening, where);
  }
  if (placing.untold) {
    print_note("Year-to-date entries of " + first_open + " on, ",
               add(section.from_first_open, placing.later),
               ": the files do not tell which of them the opening balance holds.", 2);
    print_note("Those posted since " + first_open + " opened come to ", balances.year_to_date_text,
               ".");
    return;
  }
  if (!differs && placing.later != "0.00") {
    print_note("Year-to-date entries after " +
                   std::string(ledger_files::period_display(request_.through)) + ", ",
               placing.later,
               ", are in the closing balance: they count from the first open period.");
  }
  if (!request_.history_warning || !differs) return;
  int block = static_cast<int>(layout::HISTORY_WARNING.size());
  for (const auto line : layout::HISTORY_WARNING) {
    reserve(block);
    block = 1;
    write(blanks((layout::PAGE_WIDTH - static_cast<int>(line.size())) / 2) + std::string(line));
  }
}

// The account's year-to-date entries of the months after the range, read from the files: the
// lines gathered for the report hold the range alone.
std::string Listing::later_year_to_date_entries(const std::string& account) {
  auto& line = files_.lines.record;
  auto& header = files_.headers.record;
  line.clear();
  line.set(JournalLineRecord::Account, account);
  line.set(JournalLineRecord::LinePeriod, request_.through);
  line.set(JournalLineRecord::SerialNumber, std::string(6, '\0'));
  const std::string account_field(ledger_files::field_slice(line.text, JournalLineRecord::Account));
  std::string sum = "0.00";
  for (auto operation = platform::OP_GET_GREATER_OR_EQUAL;; operation = platform::OP_GET_NEXT) {
    frame_.request.Operation = operation;
    ledger_files::access_posted_lines_by_account(frame_, files_.lines);
    if (!found(frame_) ||
        ledger_files::field_slice(line.text, JournalLineRecord::Account) != account_field) {
      break;
    }
    if (line.get(JournalLineRecord::LinePeriod) <= request_.through) continue;
    header.clear();
    put_entry_key(line.text, header.text);
    frame_.request.Operation = platform::OP_GET_EQUAL;
    ledger_files::access_posted_headers(frame_, files_.headers);
    if (!found(frame_) || header.get(PostedHeaderRecord::EntryKind) != "Y") continue;
    sum = add(sum, subtract(ledger_files::field_slice(line.text, JournalLineRecord::DebitAmount),
                            ledger_files::field_slice(line.text, JournalLineRecord::CreditAmount)));
  }
  return sum;
}

// A line under the account, of a block of `block` lines: `what`, the amount, then `why`.
void Listing::print_note(std::string_view what, std::string_view amount, std::string_view why,
                         int block) {
  reserve(block);
  write_indented(layout::NOTE_INDENT, std::string(what) + note_amount(amount) + std::string(why));
}

}  // namespace

bool print_posted_entries_report(frame::Frame& frame, PostedReportFiles& files,
                                 const PostedReportRequest& request) {
  return Listing(frame, files, request).print();
}

}  // namespace kelto::journals
