// The journal lists' page header, line count and close list.
#include "posting/journal_list_page.h"

#include "frame/picture.h"

namespace kelto::posting {
namespace {

constexpr std::string_view MONTH_ABBREVIATIONS = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
constexpr int COMPANY_WIDTH = 30;

}  // namespace

std::string journal_list_date_text(const frame::Frame& frame) {
  int month = 0;
  for (const char c : frame.TodayMonth) month = month * 10 + (c - '0');
  const auto abbreviation =
      month >= 1 && month <= 12
          ? MONTH_ABBREVIATIONS.substr(static_cast<std::size_t>(month - 1) * 3, 3)
          : std::string_view("   ");
  return frame.TodayDay + std::string(abbreviation) + frame.TodayYear + " ";
}

std::string centred_company_name(std::string_view company) {
  int last = 1;
  for (std::size_t i = 0; i < company.size(); ++i) {
    if (static_cast<unsigned char>(company[i]) > ' ') last = static_cast<int>(i) + 1;
  }
  return std::string(static_cast<std::size_t>((COMPANY_WIDTH + 1 - last) / 2), ' ') +
         std::string(company);
}

JournalListPages::JournalListPages(frame::Frame& frame, frame::ReportOutput& output,
                                   JournalListHeading heading, std::string company_name)
    : frame_(frame),
      output_(output),
      heading_(std::move(heading)),
      company_(centred_company_name(company_name)),
      date_text_(journal_list_date_text(frame)),
      time_text_(frame.TimeText) {}

void JournalListPages::print_page_header() {
  const auto& block = frame_.common();
  if (page_count_ > 0) output_.write_line(block.PrintEjectString);
  output_.write_line(block.PrintEndString);
  ++page_count_;
  using frame::PrintItem;
  output_.write_line(frame::print_using(
      heading_.first_line, {PrintItem::text_item(date_text_), PrintItem::text_item(time_text_),
                            PrintItem::number_item(page_count_)}));
  output_.write_line(frame::print_using(heading_.second_line, {PrintItem::text_item(company_)}));
  output_.write_line("");
  for (const auto& line : heading_.column_headings) output_.write_line(line);
  line_count_ = 7;
}

void JournalListPages::new_page() {
  output_.print_terminated_note(false);
  print_page_header();
}

void JournalListPages::reserve_line() {
  if (++line_count_ > JOURNAL_LIST_PAGE_LENGTH) new_page();
}

void JournalListPages::keep_together(int lines) {
  if (line_count_ + lines > JOURNAL_LIST_PAGE_LENGTH) new_page();
}

void close_journal_list_files(frame::Frame& frame, ledger_files::DataFileBase& headers,
                              frame::ReportOutput* output, ledger_files::DataFileBase& lines,
                              ledger_files::DataFileBase& control,
                              ledger_files::DataFileBase& accounts) {
  ledger_files::close_data_file(frame, headers);
  if (output) output->close();
  ledger_files::close_data_file(frame, lines);
  ledger_files::close_data_file(frame, control);
  ledger_files::close_data_file(frame, accounts);
}

}  // namespace kelto::posting
