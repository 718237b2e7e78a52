// The proof list's pages, entries and checks.
#include "posting/proof_list_printing.h"

#include <algorithm>

#include "frame/decimal_text.h"
#include "frame/errors.h"
#include "frame/page_heading.h"
#include "frame/picture.h"
#include "frame/screen.h"
#include "platform/keyed_files.h"
#include "posting/entry_lines.h"
#include "posting/file_requests.h"
#include "posting/journal_list_page.h"
#include "posting/waiting_entry.h"

namespace kelto::posting {
namespace {

using frame::PrintItem;
using ledger_files::AccountRecord;
using ledger_files::EntryKindValue;
using ledger_files::JournalHeaderRecord;
using ledger_files::JournalLineRecord;

constexpr int ENTRY_LINES_NEEDED = 9;
constexpr int ERROR_BLOCK_LINES = 6;

constexpr std::string_view TITLE_LINE =
    "  \\      \\  \\   \\          Journal Entry Proof List                   Page ##";
constexpr std::string_view LINE_FORMAT =
    "      \\     \\  \\                            \\   \\          \\    \\          \\";
constexpr std::string_view MEMO_LINE_FORMAT =
    "      \\     \\  \\                            \\      #########       #########";
constexpr std::string_view TOTALS_FORMAT =
    "\\                                           \\   #########.##    #########.##";
constexpr std::string_view NO_SUCH_ACCOUNT = "**ERROR** NO SUCH ACCOUNT";
constexpr std::string_view NO_ENTRIES =
    "    *** There are no journal entries waiting to be posted within this period ***";
constexpr std::string_view BANNER = " PRINTING JOURNAL ENTRY PROOF LIST";

std::string caption_of(const JournalHeaderRecord& header) {
  std::string caption;
  switch (ledger_files::entry_kind_of(field_slice(header.text, header.EntryKind).front())) {
    case EntryKindValue::year_to_date:
      caption = "YEAR TO DATE ENTRY BY ";
      break;
    case EntryKindValue::extraordinary:
      caption = "EXTRAORDINARY ENTRY BY ";
      break;
    case EntryKindValue::memo:
      caption = "MEMO ENTRY BY ";
      break;
    case EntryKindValue::normal:
      caption = "NORMAL ENTRY BY ";
      break;
  }
  caption += std::string(field_slice(header.text, header.EnteredBy));
  if (field_slice(header.text, header.SerialSuffix) == "1") caption = "UNPOSTED " + caption;
  return caption;
}

std::string number_or_zero(std::string text) { return text.empty() ? "0" : text; }

class ProofList {
 public:
  ProofList(frame::Frame& frame, ProofListFiles& files, frame::ReportOutput& output,
            const ProofListRequest& request)
      : frame_(frame),
        files_(files),
        output_(output),
        request_(request),
        pages_(frame, output, TITLE_LINE,
               std::string(field_slice(files.control.record.text,
                                       ledger_files::ControlRecord::CompanyName))) {}

  ProofListResult print() {
    frame::show_printing_banner(frame_, BANNER);
    // Before the first flag is written: after it the entries are read anew, the chart is not.
    files_.known_accounts.find_whole_chart(frame_, files_.accounts);
    frame_.common().ProofListStamp = frame::print_date_text(frame_) + frame_.TimeText;
    pages_.print_page_header();
    output_.show_print_control_line();
    files_.headers.record.clear();
    for (bool more = found(frame_, files_.headers, platform::OP_GET_FIRST); more;
         more = found(frame_, files_.headers, platform::OP_GET_NEXT)) {
      if (stopped_by_operator()) break;
      const bool damaged = files_.headers.record_damaged();
      if (!listed(files_.headers.record, damaged)) continue;
      const bool in_error = print_entry(files_.headers.record, damaged);
      note_listed(files_.headers.record, in_error);
      ++result_.listed;
      if (in_error && result_.error_count < PROOF_ERROR_COUNT_LIMIT) ++result_.error_count;
      // The entry is printed whole, its end line too, before its flag is written and it is
      // looked at again: a change that lands while any of its lines waits for the printer is
      // said beneath it. A damaged header is not written back: blank-padded, it would pass for
      // a sound one.
      pages_.print_entry_end();
      if (!damaged) say_what_another_station_did(rewrite_flag(in_error));
    }
    end_list();
    return result_;
  }

 private:
  bool stopped_by_operator() {
    frame_.CancelFlag = false;
    output_.poll_print_keys();
    result_.aborted = output_.stopped();
    return result_.aborted;
  }

  // A damaged header whose period was cut away is listed whatever the periods asked for.
  bool listed(const JournalHeaderRecord& header, bool damaged) const {
    const auto period = entry_period(header);
    if (damaged && header.get(header.EntryPeriod).empty()) return true;
    if (period < request_.from_period || period > request_.to_period) return false;
    return request_.list_memo_entries || header.get(header.EntryKind) != "M";
  }

  // What posting compares the entry with: the header and the lines just printed.
  void note_listed(const JournalHeaderRecord& header, bool in_error) {
    result_.entries.set(entry_key(header), {entry_fingerprint(header, lines_), !in_error,
                                            entry_period(header), entry_kind_code(header)});
  }

  // The flag decides whether posting takes the entry; another station's change of the header
  // since it was read wins, and posting checks again anyway. False when there was such a change.
  bool rewrite_flag(bool in_error) {
    frame_.work_done = {
        "Nothing has been posted. The entries listed before the error carry this list's marks;",
        "the next proof list marks every entry again before any posting."};
    files_.headers.record.set(JournalHeaderRecord::EntryErrorFlag, in_error ? "1" : "0");
    const auto status = request(frame_, files_.headers, platform::OP_UPDATE);
    if (status != platform::STATUS_OK && status != platform::STATUS_CONFLICT) {
      write_or_fail(frame_, files_.headers, platform::OP_UPDATE, "an entry's proof list flag");
    }
    return status == platform::STATUS_OK;
  }

  // The entry just printed was changed by another station after this list read it: posted (and
  // so gone), or changed in its header or its lines, whatever posting would take for a change.
  // Another proof list's flag alone is no change. A flag written over the header as it was read
  // shows the header unchanged, yet the lines may have been written anew all the same. The walk
  // goes on from the entry, found again or, when gone, from where it stood.
  void say_what_another_station_did(bool flag_written) {
    const auto listed = entry_fingerprint(files_.headers.record, lines_);
    // The note follows the entry's end line, maybe on the next page: it names the entry.
    const auto serial =
        std::string(field_slice(files_.headers.record.text, JournalHeaderRecord::SerialNumber));
    if (!flag_written && !found(frame_, files_.headers, platform::OP_GET_EQUAL)) {
      print_note(
          {" Another station posted or removed journal entry " + serial + " while this list was",
           " printed.  Print the proof list again to see the entries still waiting."});
      return;
    }
    std::vector<JournalLineRecord> lines;
    read_entry_lines(frame_, files_.lines, files_.headers.record, lines);
    if (entry_fingerprint(files_.headers.record, lines) == listed) return;
    print_note(
        {" Another station changed journal entry " + serial + " while this list was printed; it",
         " is shown above as it was read.  Print the proof list again."});
  }

  // Prints one entry but its end line; true when it is in error.
  bool print_entry(const JournalHeaderRecord& header, bool header_damaged) {
    pages_.keep_together(ENTRY_LINES_NEEDED);
    pages_.print_entry_line(journal_entry_line(
        field_slice(header.text, header.EntryNumber), field_slice(header.text, header.SerialNumber),
        field_slice(header.text, header.EntryDate), field_slice(header.text, header.EntryPeriod)));
    const bool memo = header.get(header.EntryKind) == "M";
    const auto caption = caption_of(header);
    EntryAccountFaults faults;
    std::string debits, credits;
    const auto damaged_lines_before = files_.lines.damaged_reads();
    print_lines(header, memo, faults, debits, credits);
    const bool damaged = header_damaged || files_.lines.damaged_reads() != damaged_lines_before;
    if (!memo) {
      pages_.reserve_line();
      pages_.print_totals_rule();
      pages_.reserve_line();
      pages_.print(frame::print_using(
          TOTALS_FORMAT,
          {PrintItem::text_item(caption), PrintItem::number_item(number_or_zero(debits)),
           PrintItem::number_item(number_or_zero(credits))}));
    } else {
      pages_.reserve_line();
      pages_.print(" ");
      pages_.reserve_line();
      pages_.print(caption);
    }
    print_descriptions(header);
    bool in_error = false;
    if (damaged) {
      print_error_block(
          {" This journal entry is damaged: its header or a line is cut short or too long.",
           " This entry cannot be posted until it is entered again."});
      in_error = true;
    }
    if (credits != debits) {
      print_error_block(
          {" This journal entry is out of balance.  This entry cannot be posted until",
           " the balance is corrected."});
      in_error = true;
    }
    if (faults.unknown) {
      print_error_block(
          {" This journal entry contains references to accounts that do not exist.  This",
           " entry cannot be posted until you either add the account(s) in question to",
           " your chart of accounts, or change the account number in the entry."});
      in_error = true;
    }
    if (faults.group) {
      print_error_block(
          {" This journal entry posts to a group account.  A group account's amounts are",
           " those of the accounts under it, and the statements that list those accounts",
           " leave its own out.  This entry cannot be posted until you change the account",
           " number in the entry."});
      in_error = true;
    }
    if (faults.summary) {
      print_error_block(
          {" This journal entry posts to account 9999.00 or after.  Those accounts hold",
           " the period summaries alone, and no statement lists them.  This entry cannot",
           " be posted until you change the account number in the entry."});
      in_error = true;
    }
    if (faults.memo_rule && memo) {
      print_error_block(
          {" This memo entry posts to an account that is not a memo account.  A memo",
           " entry enters no total, so its amounts would leave the statements out of",
           " balance.  This entry cannot be posted until you change the account number",
           " in the entry."});
      in_error = true;
    } else if (faults.memo_rule) {
      print_error_block(
          {" This journal entry posts to a memo account.  A memo account is never added",
           " into the statements' totals, and only a memo entry, which enters none, may",
           " post to one.  This entry cannot be posted until you change the account",
           " number in the entry."});
      in_error = true;
    }
    return in_error;
  }

  void print_lines(const JournalHeaderRecord& header, bool memo, EntryAccountFaults& faults,
                   std::string& debits, std::string& credits) {
    read_entry_lines(frame_, files_.lines, header, lines_);
    for (const auto& line : lines_) {
      const auto account = line.get(JournalLineRecord::Account);
      const auto* known = files_.known_accounts.find(frame_, files_.accounts, account);
      faults.note(account, known, memo);
      const std::string_view description =
          known ? std::string_view(known->description) : NO_SUCH_ACCOUNT;
      pages_.reserve_line();
      const auto account_text = std::string(field_slice(line.text, JournalLineRecord::Account));
      const auto debit = std::string(field_slice(line.text, JournalLineRecord::DebitAmount));
      const auto credit = std::string(field_slice(line.text, JournalLineRecord::CreditAmount));
      if (memo) {
        pages_.print(frame::print_using(
            MEMO_LINE_FORMAT,
            {PrintItem::text_item(account_text), PrintItem::text_item(description),
             PrintItem::number_item(number_or_zero(line.get(JournalLineRecord::DebitAmount))),
             PrintItem::number_item(number_or_zero(line.get(JournalLineRecord::CreditAmount)))}));
        continue;
      }
      pages_.print(frame::print_using(
          LINE_FORMAT, {PrintItem::text_item(account_text), PrintItem::text_item(description),
                        PrintItem::text_item(debit), PrintItem::text_item(credit)}));
      debits = frame::decimal_text_arithmetic(frame::DecimalOp::DEC_ADD, debit, debits);
      credits = frame::decimal_text_arithmetic(frame::DecimalOp::DEC_ADD, credit, credits);
    }
  }

  void print_descriptions(const JournalHeaderRecord& header) {
    const std::string blanks(22, ' ');
    for (const auto* field : {&JournalHeaderRecord::EntryText1, &JournalHeaderRecord::EntryText2}) {
      const auto text = std::string(field_slice(header.text, *field));
      if (!(blanks < text)) continue;
      pages_.reserve_line();
      pages_.print(text);
    }
  }

  void print_error_block(std::initializer_list<std::string_view> note) {
    // The head's three lines and the note kept on one page, a longer note as well.
    pages_.print_error_head(std::max(ERROR_BLOCK_LINES, 3 + static_cast<int>(note.size())));
    for (const auto line : note) pages_.print(line);
    pages_.add_lines(static_cast<int>(note.size()));
  }

  // A note beneath an entry's end line: a blank line, the note and an end line of its own, on
  // one page.
  void print_note(std::initializer_list<std::string> note) {
    const auto lines = static_cast<int>(note.size()) + 1;
    pages_.keep_together(lines + 1);
    pages_.print(" ");
    for (const auto& line : note) pages_.print(line);
    pages_.add_lines(lines);
    pages_.print_entry_end();
  }

  void end_list() {
    if (result_.listed == 0) pages_.print(NO_ENTRIES);
    output_.print_terminated_note(false);
    output_.write_printer_codes(frame_.common().PrintEndString, false);
    output_.write_printer_codes(frame_.common().PrintEjectString);
  }

  frame::Frame& frame_;
  ProofListFiles& files_;
  frame::ReportOutput& output_;
  const ProofListRequest& request_;
  JournalListPages pages_;
  std::vector<JournalLineRecord> lines_;
  ProofListResult result_;
};

}  // namespace

ProofListResult print_journal_entry_proof_list(frame::Frame& frame, ProofListFiles& files,
                                               frame::ReportOutput& output,
                                               const ProofListRequest& request) {
  return ProofList(frame, files, output, request).print();
}

}  // namespace kelto::posting
