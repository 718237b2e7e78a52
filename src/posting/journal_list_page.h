// The page of the two journal lists (the journal entry proof list and the other modules' post
// list): the page header with the date, time, page number and the centred company name, the
// column headings, the lines both lists print around an entry, the line count of the page, and
// the lists' close list.
#pragma once

#include <string>
#include <string_view>

#include "frame/report_output.h"
#include "ledger_files/data_file.h"

namespace kelto::posting {

inline constexpr int JOURNAL_LIST_PAGE_LENGTH = 61;

// The line that opens an entry: its JE number, a second number (the proof list's serial, the
// post list's first six characters of the second text), its date YYMMDD as MM/DD/YY and its
// period YYMM as MM-YY.
std::string journal_entry_line(std::string_view entry_number, std::string_view second_number,
                               std::string_view yymmdd, std::string_view yymm);
// A date YYMMDD as "MM/DD/YY".
std::string date_as_month_day_year(std::string_view yymmdd);

class JournalListPages {
 public:
  // `title_line` is the list's first header line, a picture of the date (8), the time (5) and
  // the page number.
  JournalListPages(frame::Frame& frame, frame::ReportOutput& output, std::string_view title_line,
                   std::string company_name);

  // Eject (from the second page), the print-end string, the two header lines, an empty line and
  // the column headings; the page then holds 7 lines.
  void print_page_header();
  // The header's date and time in place of the clock's (the post list shows the proof list's).
  void set_date_and_time(std::string date_text, std::string time_text) {
    date_text_ = std::move(date_text);
    time_text_ = std::move(time_text);
  }
  // Counts one line, and starts a new page (the termination note first when stopped) once the
  // page is over full.
  void reserve_line();
  // A new page when `lines` more would not fit.
  void keep_together(int lines);
  void add_lines(int lines) { line_count_ += lines; }
  void print(std::string_view text) { output_.write_line(text); }

  // The entry line and the line holding one blank under it; two lines counted.
  void print_entry_line(std::string_view entry_line);
  // The rule over the debit and credit totals (not counted).
  void print_totals_rule();
  // The head of an error block, on a new page unless `block_lines` still fit; three counted. A
  // block that begins a page follows the last entry line again, marked continued, so that it is
  // never read as another entry's.
  void print_error_head(int block_lines);
  // The rule under an entry; one counted.
  void print_entry_end();

 private:
  void new_page();

  frame::Frame& frame_;
  frame::ReportOutput& output_;
  std::string title_line_;
  std::string company_;
  std::string date_text_;
  std::string time_text_;
  std::string entry_line_;  // the line of the entry being printed
  int page_count_ = 0;
  int line_count_ = 0;
};

// Closes the list's header file, the report output, the list's line file, GLCTL and GLACCTNN;
// also the close list of the error recovery.
void close_journal_list_files(frame::Frame& frame, ledger_files::DataFileBase& headers,
                              frame::ReportOutput* output, ledger_files::DataFileBase& lines,
                              ledger_files::DataFileBase& control,
                              ledger_files::DataFileBase& accounts);

}  // namespace kelto::posting
