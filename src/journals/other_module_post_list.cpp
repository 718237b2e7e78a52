// Printing the other-module post list, confirming it and removing the entries it listed from the
// temporary post files.
#include "journals/other_module_post_list.h"

#include <memory>
#include <optional>

#include "frame/decimal_text.h"
#include "frame/errors.h"
#include "frame/navigation.h"
#include "frame/page_heading.h"
#include "frame/picture.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "journals/journal_screen.h"
#include "journals/post_list_layout.h"
#include "journals/print_items.h"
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
// Seven lines from here, the count and the six of SUMMARY_REST, reach row 10 and stay above the
// question on row 13.
constexpr int SUMMARY_ROW = 4;
constexpr int QUESTION_ROW_WIDTH = 80;
constexpr std::size_t BLANK_TEXT_WIDTH = 22;
// Half a cent either way: an imbalance of 0.01 or -0.01 draws the note, while a trace left by the
// conversion to double does not.
constexpr double BALANCED_WITHIN = 0.005;
constexpr std::string_view ANSWERS =
    "Y printed correctly: remove them.  N print it again.  Esc keep them.";
constexpr std::string_view OTHERS_STAY = "Any entry not listed stays for the next list.";

// An entry as the list printed it: its header and its lines, record by record.
struct ListedEntry {
  // The whole record text is kept because it serves twice at removal: to find the entry again and
  // to tell whether it has changed since.
  std::string header;
  std::vector<std::string> lines;
};

// State of one run, shared by the printing, the question, the removal and the closing step.
// `references`, `listed` and `job` belong to the last printing and are reset before the next;
// `print_again` drives the loop and turns false on Y alone.
struct PostList {
  ledger_files::TempHeaderFile headers;
  ledger_files::TempLineFile lines;
  ledger_files::ControlFile control;
  ledger_files::AccountFile accounts;
  std::optional<frame::ReportOutput> output;
  frame::OutputBlock block;
  int references = 0;               // lines on missing accounts or on the post dump account
  std::vector<ListedEntry> listed;  // what the last printing listed, in its order
  EndedJob job;                     // where the last printing went
  bool print_again = true;
};

// Reads the status of the latest request, so it has to be asked before another request replaces
// that status.
bool found(const frame::Frame& frame) { return frame.request.Status == platform::STATUS_OK; }

void open_post_list_files(frame::Frame& frame, PostList& list) {
  ledger_files::open_required_file(frame, list.headers);
  ledger_files::open_required_file(frame, list.lines);
  ledger_files::open_required_file(frame, list.control);
  ledger_files::open_required_file(frame, list.accounts);
  // Read before the printing starts: the heading takes the company name from this record and the
  // amount lines take the post dump account.
  ledger_files::read_control_record(frame, list.control);
  frame.CancelFlag = false;
}

void close_post_list_files(frame::Frame& frame, PostList& list) {
  // `output` is still empty if the files have to be closed before the first printing has set it
  // up, hence the null pointer.
  posting::close_journal_list_files(frame, list.headers, list.output ? &*list.output : nullptr,
                                    list.lines, list.control, list.accounts);
}

// Prints one list from files already open. The constructor uses `*list.output` and the control
// record's company name, so both must be in place before an object is made.
class PostListPrinting {
 public:
  PostListPrinting(frame::Frame& frame, PostList& list)
      : frame_(frame),
        list_(list),
        pages_(frame, *list.output, layout::TITLE_LINE,
               std::string(field_slice(list.control.record.text, ControlRecord::CompanyName))) {
    // The list is dated by the last proof list, as the posting run's summaries are; with no proof
    // list before it in this session, by the time it is printed, never by blanks.
    const auto& stamp = frame.common().ProofListStamp;
    // An empty stamp counts as blank too. Otherwise the first eight characters are the date and
    // the last five the time: a stamp of 14 characters gives positions 0 to 7 and 9 to 13. The min
    // keeps a stamp shorter than five from starting before its beginning.
    if (stamp.find_first_not_of(' ') == std::string::npos) {
      pages_.set_date_and_time(frame::print_date_text(frame), frame.TimeText);
    } else {
      pages_.set_date_and_time(stamp.substr(0, 8),
                               stamp.substr(stamp.size() - std::min<std::size_t>(5, stamp.size())));
    }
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

// Walks the headers from the first, printing each and recording it in `listed`. The keyboard is
// polled after a header is read and before it is printed, so a stop falls between entries: the
// entry just read is neither printed nor recorded, and a later Y leaves it in the files.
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
    // Copied now, since the next read overwrites the header record and the next entry refills
    // `lines_`. Coming after print_entry, it records only what has been printed.
    ListedEntry entry{headers.record.text, {}};
    for (const auto& line : lines_) entry.lines.push_back(line.text);
    list_.listed.push_back(std::move(entry));
    frame_.request.Operation = platform::OP_GET_NEXT;
    ledger_files::access_temp_headers(frame_, headers);
    stop = found(frame_) && poll_keyboard_per_entry();
  }
  output().print_terminated_note(false);
  const auto& common = frame_.common();
  output().write_printer_codes(common.PrintEndString + common.PrintEjectString);
}

// True when the operator stopped the printing.
bool PostListPrinting::poll_keyboard_per_entry() {
  frame_.CancelFlag = false;
  output().poll_print_keys();
  return frame_.CancelFlag;
}

// print_amount_lines has to run before the totals line: it fills the totals and sets
// `account_error`, which decides the second note. The two notes are independent, so an entry can
// get both.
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
  // A plain text comparison: an empty text or one of 22 blanks is not greater and is skipped,
  // while a blank followed by a letter is greater at the second character and is printed.
  if (text1 > std::string(BLANK_TEXT_WIDTH, ' ')) {
    reserve(1);
    write(text1);
  }
  const double imbalance = posting::leading_number_value(
      field_slice(header.text, TempJournalHeaderRecord::ArrivedImbalance));
  if (imbalance < -BALANCED_WITHIN || imbalance > BALANCED_WITHIN) {
    print_error_block(layout::BALANCING_LINE_NOTE);
  }
  if (account_error) print_error_block(layout::DUMP_ACCOUNT_NOTE);
  pages_.print_entry_end();
}

// Reads the entry's lines into `lines_`, from where print() later copies them, and looks up each
// account as it goes. A memo entry prints its lines but adds nothing, so its totals go back as the
// empty strings they came in as.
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
    // Tested apart from the lookup: a line on the dump account counts one reference, and one more
    // if that account is itself not in the chart. Memo lines count as well, though their picture
    // has no place for the mark.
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
  // Without this reset a second printing would add to the first: the count would carry on from the
  // old one and an entry could stand in `listed` twice.
  list.references = 0;
  list.listed.clear();
  list.job = {};
  // Always the printer: the destination serves only the network hand-off.
  auto printer_block = list.block;
  // Only the copy changes; `list.block` and the frame's own block keep the destination asked for.
  if (printer_block.to_screen()) printer_block.destination = 'L';
  // Until the list is printed and confirmed, the post files keep every entry.
  frame.work_done = {"No entry has been removed from the temporary post files."};
  list.output.emplace(frame, printer_block);
  frame::show_printing_banner(frame, layout::BANNER);
  PostListPrinting(frame, list).print();
  if (list.output->stopped()) frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  close_post_list_files(frame, list);
  // Dropped once the printing is through. An error that leaves this routine earlier finds the
  // sentence still set.
  frame.work_done.clear();
  // Asked after the close above, because it names the job the output has just closed.
  list.job = printed_job(frame);
}

std::vector<std::string> error_summary(int references) {
  std::vector<std::string> lines{std::string(layout::SUMMARY_START) +
                                 posting::signed_number_text(references) +
                                 std::string(layout::SUMMARY_COUNT_END)};
  lines.insert(lines.end(), layout::SUMMARY_REST.begin(), layout::SUMMARY_REST.end());
  return lines;
}

// Whether the entry the header file has just given still stands as it was listed, lines and all.
bool as_listed(frame::Frame& frame, PostList& list, const ListedEntry& entry,
               std::vector<TempJournalLineRecord>& lines) {
  // Compares the header text first, then the number of lines, then each line's text in order. A
  // line added, taken away or altered is enough to fail. `lines` is only working room, refilled
  // for each entry.
  if (list.headers.record.text != entry.header) return false;
  posting::read_entry_lines(frame, list.lines, list.headers.record, lines);
  if (lines.size() != entry.lines.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text != entry.lines[i]) return false;
  }
  return true;
}

// Removes the entries the last printing listed, each with its lines, and nothing else: an entry
// that came after the list, or was left out when it was stopped, stays for the next list, and so
// does one changed since it was printed. One unit of work, so that no entry is left without some
// of its lines. Returns how many listed entries stayed because they had changed.
int remove_listed_entries(frame::Frame& frame, PostList& list) {
  if (list.listed.empty()) return 0;
  // The printing closed these files and its snapshot has been released, so the reads here give the
  // entries as they stand now; as_listed needs that to notice a change.
  ledger_files::open_required_file(frame, list.headers);
  ledger_files::open_required_file(frame, list.lines);
  struct WorkEnds {  // whatever happens, later requests are not part of this work
    frame::Frame& frame;
    ~WorkEnds() { frame.request.LockState = 0; }
  } work_ends{frame};
  // Requests from here on join one unit of work, which OP_END_LOCK below completes. An error on
  // the way leaves through WorkEnds, which resets the state.
  frame.request.LockState = 1;
  int changed = 0;
  std::vector<TempJournalLineRecord> lines;
  for (const auto& entry : list.listed) {
    // The stored text is put back to supply the key; a successful read then fills the record with
    // the entry's present text, which as_listed compares.
    list.headers.record.text = entry.header;
    if (!posting::found(frame, list.headers, platform::OP_GET_EQUAL)) continue;  // gone already
    if (!as_listed(frame, list, entry, lines)) {
      ++changed;
      continue;
    }
    const auto key = posting::entry_key(list.headers.record);
    // Each pass deletes the current line and reads the next, until no line follows or the next one
    // carries another entry's key. That comparison keeps a neighbour's lines out of the removal;
    // an entry without lines skips the loop.
    for (bool more = posting::find_first_entry_line(frame, list.lines, list.headers.record);
         more && posting::entry_key(list.lines.record) == key;
         more = posting::delete_and_read_on(frame, list.lines, "a listed entry's line")) {
    }
    // The header goes after its lines, since its record supplies the key that finds them.
    posting::write_or_fail(frame, list.headers, platform::OP_DELETE, "a listed entry");
  }
  posting::write_or_fail(frame, list.headers, platform::OP_END_LOCK, "the removal");
  frame.request.LockState = 0;
  ledger_files::close_data_file(frame, list.lines);
  ledger_files::close_data_file(frame, list.headers);
  // LDUFEEDS tells the operator the entries are gone: they are, on disk.
  if (!frame.files.sync_to_disk()) {
    throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED, frame::file_failure(frame));
  }
  return changed;
}

std::string what_yes_does(const frame::Frame& frame, std::size_t listed) {
  const auto files = "station " + frame.StationCode + "'s post files";
  if (listed == 0) return "Y removes nothing from " + files + ".";
  if (listed == 1) return "Y removes the entry listed from " + files + " for good.";
  return "Y removes the " + std::to_string(listed) + " entries listed from " + files + " for good.";
}

// After every printing: the job handed off, the summary of the errors, and the question. Only
// "Y" removes entries, those the printing listed, whether it was stopped or not; Esc leaves for
// the menu.
std::optional<frame::NextProgram> confirm_post_list_and_reset(frame::Frame& frame, PostList& list) {
  // A returned program means leaving at once, on Esc; nullopt goes back to the loop, where
  // `print_again` tells Y from N.
  frame::hand_off_network_printing(frame);
  if (list.references > 0) posting::show_lines(frame, SUMMARY_ROW, error_summary(list.references));
  const PrintedQuestion question{list.job, what_yes_does(frame, list.listed.size()), ANSWERS,
                                 OTHERS_STAY};
  switch (ask_report_printed_correctly(frame, QUESTION_ROW_WIDTH, question)) {
    case PrintedAnswer::yes:
      list.print_again = false;
      if (const int changed = remove_listed_entries(frame, list); changed > 0) {
        frame::show_message_and_wait(
            frame,
            changed == 1 ? "1 entry changed after it was listed: it stays for the next list."
                         : std::to_string(changed) +
                               " entries changed after they were listed: they stay for the next "
                               "list.",
            frame::MessageWaitEnd::keep_going);
      }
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
          frame::PrinterErrorStep::retry_or_give_up, "the other-module post list"};
}

frame::NextProgram run_other_module_post_list(frame::Frame& frame) {
  auto& common = frame.common();
  common.ReturnProgramName = common.MenuProgramName;
  common.ProgramTitle = "Print Other Module Post List";
  frame::clear_screen_with_frame(frame);
  frame::rebuild_stack_from_mirror(common);
  ledger_files::require_ledger_module(frame);

  // Shared with the `close_list` step, which may run after this routine has been left by an error
  // and still needs the files and the output.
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
    // Stands outside the snapshot's block: the question waits on the operator, and the removal
    // must see the files as they are by then.
    if (auto menu = confirm_post_list_and_reset(frame, *list)) return *menu;
  }
  clear_print_requests(frame);
  frame::Navigation navigation;
  navigation.CurrentProgramNumber = LDRFEEDS_NUMBER;
  navigation.TargetProgramNumber = LDUFEEDS_NUMBER;
  return frame::chain_to_next_program(frame, navigation);
}

}  // namespace kelto::journals
