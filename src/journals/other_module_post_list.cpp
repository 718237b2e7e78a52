// Printing the other-module post list, confirming it and emptying the temporary post files.
#include "journals/other_module_post_list.h"

#include <memory>
#include <optional>

#include "frame/decimal_text.h"
#include "frame/navigation.h"
#include "frame/picture.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "journals/journal_screen.h"
#include "journals/post_list_layout.h"
#include "journals/print_items.h"
#include "ledger_files/file_dictionary.h"
#include "ledger_files/required_files.h"
#include "posting/entry_lines.h"
#include "posting/journal_list_page.h"
#include "posting/number_value.h"
#include "posting/period_limits.h"
#include "posting/posting_screens.h"

namespace kelto::journals {
namespace {

namespace layout = post_list_layout;
using frame::PrintItem;
using ledger_files::AccountRecord;
using ledger_files::ControlRecord;
using ledger_files::field_slice;
using ledger_files::TempJournalHeaderRecord;
using ledger_files::TempJournalLineRecord;

constexpr int LDRFEEDS_NUMBER = 6;
constexpr int LDUFEEDS_NUMBER = 5;
constexpr int SUMMARY_ROW = 4;
constexpr int QUESTION_ROW_WIDTH = 80;
constexpr std::size_t BLANK_TEXT_WIDTH = 22;
constexpr double BALANCED_WITHIN = 0.005;
constexpr std::string_view ANSWERS =
    "Y printed correctly: remove them.  N print it again.  Esc keep them.";

struct PostList {
  ledger_files::TempHeaderFile headers;
  ledger_files::TempLineFile lines;
  ledger_files::ControlFile control;
  ledger_files::AccountFile accounts;
  ledger_files::FileDictionary dictionary;
  std::optional<frame::ReportOutput> output;
  frame::OutputBlock block;
  int references = 0;  // lines on missing accounts or on the post dump account
  int entries = 0;     // entries listed by the last printing
  std::string job;     // where the last printing went; empty when it did not finish
  bool print_again = true;
};

bool found(const frame::Frame& frame) { return frame.request.Status == platform::STATUS_OK; }

void open_post_list_files(frame::Frame& frame, PostList& list) {
  ledger_files::open_required_file(frame, list.headers);
  ledger_files::open_required_file(frame, list.lines);
  ledger_files::open_required_file(frame, list.control);
  ledger_files::open_required_file(frame, list.accounts);
  ledger_files::read_control_record(frame, list.control);
  frame.CancelFlag = false;
}

void close_post_list_files(frame::Frame& frame, PostList& list) {
  posting::close_journal_list_files(frame, list.headers, list.output ? &*list.output : nullptr,
                                    list.lines, list.control, list.accounts);
}

class PostListPrinting {
 public:
  PostListPrinting(frame::Frame& frame, PostList& list)
      : frame_(frame),
        list_(list),
        pages_(frame, *list.output, layout::TITLE_LINE,
               std::string(field_slice(list.control.record.text, ControlRecord::CompanyName))) {
    // The list is dated by the last proof list, as the posting run's summaries are.
    const auto& stamp = frame.common().ProofListStamp;
    pages_.set_date_and_time(stamp.substr(0, 8),
                             stamp.substr(stamp.size() - std::min<std::size_t>(5, stamp.size())));
  }
  void print();

 private:
  frame::ReportOutput& output() { return *list_.output; }
  void write(std::string_view line) { output().write_line(line); }
  // A block of `lines` stays on one page, and counts.
  void reserve(int lines) {
    pages_.keep_together(lines);
    pages_.add_lines(lines);
  }
  bool poll_keyboard_per_entry();
  void print_entry();
  void print_amount_lines(bool memo, std::string& total_debit, std::string& total_credit,
                          bool& account_error);
  void print_error_block(const std::array<std::string_view, 4>& note);

  frame::Frame& frame_;
  PostList& list_;
  posting::JournalListPages pages_;
  std::vector<TempJournalLineRecord> lines_;
};

void PostListPrinting::print() {
  pages_.print_page_header();
  output().show_print_control_line();
  auto& headers = list_.headers;
  headers.record.clear();
  frame_.request.Operation = platform::OP_GET_FIRST;
  ledger_files::access_temp_headers(frame_, headers);
  bool stop = found(frame_) && poll_keyboard_per_entry();
  while (found(frame_) && !stop) {
    print_entry();
    ++list_.entries;
    frame_.request.Operation = platform::OP_GET_NEXT;
    ledger_files::access_temp_headers(frame_, headers);
    stop = found(frame_) && poll_keyboard_per_entry();
  }
  output().print_terminated_note(false);
  const auto& common = frame_.common();
  write(common.PrintEndString + common.PrintEjectString);
}

// True when the operator stopped the printing.
bool PostListPrinting::poll_keyboard_per_entry() {
  frame_.CancelFlag = false;
  output().poll_print_keys();
  return frame_.CancelFlag;
}

void PostListPrinting::print_entry() {
  const auto& header = list_.headers.record;
  const bool memo = header.get(TempJournalHeaderRecord::EntryKind) == "M";
  std::string total_debit, total_credit;
  bool account_error = false;
  pages_.keep_together(layout::LINES_TO_START_AN_ENTRY);
  const auto text2 = field_slice(header.text, TempJournalHeaderRecord::EntryText2);
  pages_.print_entry_line(posting::journal_entry_line(
      field_slice(header.text, TempJournalHeaderRecord::EntryNumber), text2.substr(0, 6),
      field_slice(header.text, TempJournalHeaderRecord::EntryDate),
      field_slice(header.text, TempJournalHeaderRecord::EntryPeriod)));

  print_amount_lines(memo, total_debit, total_credit, account_error);
  reserve(2);
  pages_.print_totals_rule();
  write(frame::print_using(
      layout::TOTALS,
      {PrintItem::text_item(std::string(layout::TOTALS_CAPTION) + frame_.StationCode),
       amount_item(total_debit), amount_item(total_credit)}));
  const auto text1 = field_slice(header.text, TempJournalHeaderRecord::EntryText1);
  if (text1 > std::string(BLANK_TEXT_WIDTH, ' ')) {
    reserve(1);
    write(text1);
  }
  const double imbalance =
      posting::number_value(field_slice(header.text, TempJournalHeaderRecord::ArrivedImbalance));
  if (imbalance < -BALANCED_WITHIN || imbalance > BALANCED_WITHIN) {
    print_error_block(layout::BALANCING_LINE_NOTE);
  }
  if (account_error) print_error_block(layout::DUMP_ACCOUNT_NOTE);
  pages_.print_entry_end();
}

void PostListPrinting::print_amount_lines(bool memo, std::string& total_debit,
                                          std::string& total_credit, bool& account_error) {
  auto& account = list_.accounts.record;
  const auto dump_account = list_.control.record.get(ControlRecord::PostDumpAccount);
  posting::read_entry_lines(frame_, list_.lines, list_.headers.record, lines_);
  for (const auto& line : lines_) {
    const auto account_number = line.get(TempJournalLineRecord::Account);
    account.clear();
    account.set(AccountRecord::Account, account_number);
    frame_.request.Operation = platform::OP_GET_EQUAL;
    ledger_files::access_chart_account(frame_, list_.accounts);
    std::string description = account.get(AccountRecord::Description);
    if (!found(frame_)) {
      description = layout::NO_SUCH_ACCOUNT;
      account_error = true;
      ++list_.references;
    }
    std::string_view mark = "  ";
    if (account_number == dump_account) {
      ++list_.references;
      mark = layout::DUMP_ACCOUNT_MARK;
    }
    reserve(1);
    const auto debit = field_slice(line.text, TempJournalLineRecord::DebitAmount);
    const auto credit = field_slice(line.text, TempJournalLineRecord::CreditAmount);
    if (memo) {
      write(frame::print_using(
          layout::MEMO_AMOUNT_LINE,
          {PrintItem::text_item(account_number), PrintItem::text_item(description),
           amount_item(debit), amount_item(credit)}));
    } else {
      write(frame::print_using(layout::AMOUNT_LINE,
                               {PrintItem::text_item(mark), PrintItem::text_item(account_number),
                                PrintItem::text_item(description), PrintItem::text_item(debit),
                                PrintItem::text_item(credit)}));
      total_debit = frame::decimal_text_arithmetic(frame::DecimalOp::DEC_ADD, total_debit, debit);
      total_credit =
          frame::decimal_text_arithmetic(frame::DecimalOp::DEC_ADD, total_credit, credit);
    }
  }
}

void PostListPrinting::print_error_block(const std::array<std::string_view, 4>& note) {
  pages_.print_error_head(layout::LINES_FOR_AN_ERROR_BLOCK);
  for (const auto line : note) write(line);
  pages_.add_lines(static_cast<int>(note.size()));
}

void print_other_module_post_list(frame::Frame& frame, PostList& list) {
  open_post_list_files(frame, list);
  list.references = 0;
  list.entries = 0;
  list.job.clear();
  // Always the printer: the destination serves only the network hand-off.
  auto printer_block = list.block;
  if (printer_block.to_screen()) printer_block.destination = 'L';
  list.output.emplace(frame, printer_block);
  frame::show_printing_banner(frame, layout::BANNER);
  PostListPrinting(frame, list).print();
  if (list.output->stopped()) frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  close_post_list_files(frame, list);
  list.job = printed_job(frame);
}

std::vector<std::string> error_summary(int references) {
  std::vector<std::string> lines{std::string(layout::SUMMARY_START) +
                                 posting::signed_number_text(references) +
                                 std::string(layout::SUMMARY_COUNT_END)};
  lines.insert(lines.end(), layout::SUMMARY_REST.begin(), layout::SUMMARY_REST.end());
  return lines;
}

// After every printing: the job handed off, the summary of the errors, and the question. Only
// "Y" empties the temporary files, whether the printing was stopped or not; Esc leaves for the
// menu.
std::optional<frame::NextProgram> confirm_post_list_and_reset(frame::Frame& frame, PostList& list) {
  frame::hand_off_network_printing(frame);
  if (list.references > 0) posting::show_lines(frame, SUMMARY_ROW, error_summary(list.references));
  const auto files = "station " + frame.StationCode + "'s post files";
  const auto what_yes_does = list.entries == 0 ? "Y empties " + files + "."
                             : list.entries == 1
                                 ? "Y removes the entry listed from " + files + " for good."
                                 : "Y removes the " + std::to_string(list.entries) +
                                       " entries listed from " + files + " for good.";
  const PrintedQuestion question{list.job, what_yes_does, ANSWERS};
  switch (ask_report_printed_correctly(frame, QUESTION_ROW_WIDTH, question)) {
    case PrintedAnswer::yes:
      list.print_again = false;
      ledger_files::recreate_temp_post_files(frame, list.dictionary, list.headers, list.lines);
      return std::nullopt;
    case PrintedAnswer::escape: {
      frame::note_outcome(frame, frame::OUTCOME_REFUSED);
      frame::Navigation navigation;
      navigation.NextProgramName = frame.common().MenuProgramName;
      return frame::chain_with_stack_reset(frame, navigation);
    }
    case PrintedAnswer::no:
      break;
  }
  return std::nullopt;
}

void clear_print_requests(frame::Frame& frame) {
  frame.common().PrintRequestText1.clear();
  frame.common().PrintRequestText2.clear();
}

}  // namespace

frame::ProgramDefinition other_module_post_list_program() {
  return {"LDRFEEDS", LDRFEEDS_NUMBER, frame::RecoveryForm::stack_reset,
          frame::PrinterErrorStep::retry_or_give_up};
}

frame::NextProgram run_other_module_post_list(frame::Frame& frame) {
  auto& common = frame.common();
  common.ReturnProgramName = common.MenuProgramName;
  common.ProgramTitle = "Print Other Module Post List";
  frame::clear_screen_with_frame(frame);
  frame::rebuild_stack_from_mirror(common);
  ledger_files::require_ledger_module(frame);

  auto list = std::make_shared<PostList>();
  list->block = frame::read_output_block(common.OptionsString, 1);
  frame.output_block = list->block;
  frame.close_list = [list](frame::Frame& f) { close_post_list_files(f, *list); };
  frame.end_of_report_step = clear_print_requests;

  while (list->print_again) {
    {
      // Each list reads the post files as they stood at its first read.
      const auto snapshot = frame.files.hold_snapshot();
      print_other_module_post_list(frame, *list);
    }
    if (auto menu = confirm_post_list_and_reset(frame, *list)) return *menu;
  }
  clear_print_requests(frame);
  frame::Navigation navigation;
  navigation.CurrentProgramNumber = LDRFEEDS_NUMBER;
  navigation.TargetProgramNumber = LDUFEEDS_NUMBER;
  return frame::chain_to_next_program(frame, navigation);
}

}  // namespace kelto::journals
