// The journal lists' page header, shared lines, line count and close list.
#include "posting/journal_list_page.h"

#include <array>

#include "frame/page_heading.h"
#include "frame/picture.h"
#include "ledger_files/period.h"
#include "posting/file_requests.h"
#include "posting/period_limits.h"

namespace kelto::posting {
namespace {

using frame::PrintItem;

// Lays out the journal lists' pages in fixed columns and keeps the line count that decides where a
// page ends. print_page_header starts the count; reserve_line, keep_together and print_error_head
// then test it and turn the page through new_page. Text sent through print alone is not counted,
// so the caller must reserve or add those lines itself.
constexpr std::string_view COMPANY_LINE =
    "  GL                     \\                            \\";
constexpr std::array<std::string_view, 3> COLUMN_HEADINGS{
    "JE #  Serial#  Date           Acctng",
    "      Account  Description    Period                   Debit          Credit",
    "----  -------  -----------    ------            ------------    ------------"};
// The fields are 4, 6, 8 and 5 characters wide and begin in columns 1, 7, 16 and 31, under the
// headings above; changing one means changing both.
constexpr std::string_view ENTRY_LINE = "\\  \\  \\    \\   \\      \\       \\   \\";
// 48 blanks bring the rule under the Debit heading, which starts in column 49.
constexpr int TOTALS_RULE_INDENT = 48;
constexpr std::string_view TOTALS_RULE = "------------    ------------";
constexpr int ERROR_HEAD_INDENT = 33;
constexpr std::string_view ERROR_HEAD = "*** ERROR ***";
constexpr std::string_view CONTINUED_MARK = "  (continued)";
constexpr int ENTRY_END_WIDTH = 80;

// The characters of a fixed-width text from `start`, blank where the text is short.
std::string piece(std::string_view text, std::size_t start, std::size_t width) {
  std::string result(start < text.size() ? text.substr(start, width) : std::string_view{});
  result.resize(width, ' ');
  return result;
}

}  // namespace

// 240315 becomes 03/15/24; an empty date keeps its slashes between blanks, so the width stays 8.
std::string date_as_month_day_year(std::string_view yymmdd) {
  return piece(yymmdd, 2, 2) + "/" + piece(yymmdd, 4, 2) + "/" + piece(yymmdd, 0, 2);
}

std::string journal_entry_line(std::string_view entry_number, std::string_view second_number,
                               std::string_view yymmdd, std::string_view yymm) {
  return frame::print_using(
      ENTRY_LINE, {PrintItem::text_item(entry_number), PrintItem::text_item(second_number),
                   PrintItem::text_item(date_as_month_day_year(yymmdd)),
                   PrintItem::text_item(ledger_files::period_display(yymm))});
}

// Date and time are taken once here, so a long list shows the same ones on each page.
JournalListPages::JournalListPages(frame::Frame& frame, frame::ReportOutput& output,
                                   std::string_view title_line, std::string company_name)
    : frame_(frame),
      output_(output),
      title_line_(title_line),
      company_(frame::centred_company_name(company_name)),
      date_text_(frame::print_date_text(frame)),
      time_text_(frame.TimeText) {}

void JournalListPages::print_page_header() {
  const auto& block = frame_.common();
  if (page_count_ > 0) output_.write_printer_codes(block.PrintEjectString);
  output_.write_printer_codes(block.PrintEndString);
  ++page_count_;
  output_.write_line(
      frame::print_using(frame::page_heading_picture(title_line_, page_count_),
                         {PrintItem::text_item(date_text_), PrintItem::text_item(time_text_),
                          PrintItem::number_item(page_count_)}));
  output_.write_line(frame::print_using(COMPANY_LINE, {PrintItem::text_item(company_)}));
  output_.write_line("");
  for (const auto line : COLUMN_HEADINGS) output_.write_line(line);
  // From 7, reserve_line lets 54 more lines through; the next makes 62, past the limit of 61, and
  // turns the page.
  line_count_ = 7;
}

// The note has to come before the header, whose eject would put it on the following page.
void JournalListPages::new_page() {
  output_.print_terminated_note(false);
  print_page_header();
}

void JournalListPages::reserve_line() {
  if (++line_count_ > JOURNAL_LIST_PAGE_LENGTH) new_page();
}

// Only tests and counts nothing: at 58, three lines still fit and four turn the page.
void JournalListPages::keep_together(int lines) {
  if (line_count_ + lines > JOURNAL_LIST_PAGE_LENGTH) new_page();
}

void JournalListPages::print_entry_line(std::string_view entry_line) {
  // Kept for print_error_head, which repeats it when an error block moves to a new page.
  entry_line_ = entry_line;
  print(entry_line);
  print(" ");
  add_lines(2);
}

void JournalListPages::print_totals_rule() {
  print(std::string(TOTALS_RULE_INDENT, ' ') + std::string(TOTALS_RULE));
}

void JournalListPages::print_error_head(int block_lines) {
  // The head's own three lines are not counted yet, so `block_lines` must include them. At 55 a
  // block of 6 stays; one of 7 starts a page, where the repeated entry line and the head bring the
  // count to 11.
  if (line_count_ + block_lines > JOURNAL_LIST_PAGE_LENGTH) {
    new_page();
    print(entry_line_ + std::string(CONTINUED_MARK));
    add_lines(1);
  }
  print(" ");
  print(std::string(ERROR_HEAD_INDENT, ' ') + std::string(ERROR_HEAD));
  print(" ");
  add_lines(3);
}

void JournalListPages::print_entry_end() {
  print(std::string(ENTRY_END_WIDTH, '-'));
  add_lines(1);
}

void close_journal_list_files(frame::Frame& frame, ledger_files::DataFileBase& headers,
                              frame::ReportOutput* output, ledger_files::DataFileBase& lines,
                              ledger_files::DataFileBase& control,
                              ledger_files::DataFileBase& accounts) {
  ledger_files::close_data_file(frame, headers);
  // The output may be null, so the same close list serves when there is no report to close.
  if (output) output->close();
  close_data_files(frame, {&lines, &control, &accounts});
}

}  // namespace kelto::posting
