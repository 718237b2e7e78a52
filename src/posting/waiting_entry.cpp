// Checking and posting one waiting entry.
#include "posting/waiting_entry.h"

#include <algorithm>

#include "frame/decimal_text.h"
#include "frame/errors.h"
#include "frame/screen.h"
#include "ledger_files/account_number.h"
#include "platform/keyed_files.h"
#include "posting/account_activity.h"
#include "posting/entry_lines.h"
#include "posting/file_requests.h"
#include "posting/number_value.h"

namespace kelto::posting {
namespace {

using ledger_files::ActivitySlot;
using ledger_files::EntryKindValue;
using ledger_files::JournalHeaderRecord;
using ledger_files::JournalLineRecord;

// Decides whether a waiting entry may be posted, then moves it from the work files to the posted
// files. check_waiting_entry runs its tests in a fixed order, returns the first failing verdict,
// and fills the entry's lines and totals on the way. post_waiting_entry works from those lines and
// totals without reading or testing them afresh, so it must follow a sound verdict on the same
// entry. Both go through the record buffers in PostingFiles, which a later read or search
// overwrites.
constexpr int WAIT_NOTICE_LINE = 12;
constexpr int WAIT_NOTICE_ROW = 13;
constexpr int WAIT_NOTICE_COLUMN = 32;
constexpr std::string_view WAIT_NOTICE = " PLEASE WAIT ... ";

// Sums both columns as exact decimal text and compares the results as text, so no rounding can
// hide a difference of a cent. An entry without lines leaves both sums untouched and counts as
// balanced.
bool balanced(const std::vector<JournalLineRecord>& lines) {
  std::string debits, credits;
  for (const auto& line : lines) {
    debits = frame::decimal_text_arithmetic(frame::DecimalOp::DEC_ADD,
                                            line.get(JournalLineRecord::DebitAmount), debits);
    credits = frame::decimal_text_arithmetic(frame::DecimalOp::DEC_ADD,
                                             line.get(JournalLineRecord::CreditAmount), credits);
  }
  return debits == credits;
}

// Every line's account is in the chart and takes amounts of this entry's kind; sound when it does.
EntryVerdict check_accounts(Frame& frame, PostingFiles& files, bool memo_entry,
                            const std::vector<JournalLineRecord>& lines) {
  // Faults from the whole entry are gathered before a verdict is chosen, so the answer follows the
  // order of the faults in verdict and not the order of the lines.
  EntryAccountFaults faults;
  for (const auto& line : lines) {
    const auto account = line.get(JournalLineRecord::Account);
    faults.note(account, files.known_accounts.find(frame, files.accounts, account), memo_entry);
  }
  return faults.verdict(memo_entry);
}

// Looks for a posted header with the same serial number and suffix; the rest of the search record
// is cleared first so nothing from an earlier read stays in it.
bool already_posted(Frame& frame, PostingFiles& files, const JournalHeaderRecord& header) {
  auto& posted = files.posted_headers.record;
  posted.clear();
  posted.set(JournalHeaderRecord::SerialNumber, header.get(JournalHeaderRecord::SerialNumber));
  posted.set(JournalHeaderRecord::SerialSuffix, field_slice(header.text, header.SerialSuffix));
  return found(frame, files.posted_headers, platform::OP_GET_EQUAL);
}

// Whether the entry's header was damaged as the work headers' file read it. The scan checks
// each header as it reads it, so the file's last read is that header; should it not be, the
// header is read again.
bool header_damaged(Frame& frame, PostingFiles& files, const JournalHeaderRecord& header) {
  auto& file = files.work_headers;
  // The damage flag belongs to the file's last read, so it says something about this header only
  // while the buffer still holds it.
  if (file.record != header) {
    file.record = header;
    if (!found(frame, file, platform::OP_GET_EQUAL)) return false;
  }
  return file.record_damaged();
}

// Moves one line: into the posted lines and the activity, out of the work lines.
void post_line(Frame& frame, PostingFiles& files, const JournalLineRecord& line, char kind,
               std::optional<ActivitySlot> slot) {
  // The work line is found before anything is written, so a line that has gone stops the posting
  // before it reaches the posted lines or the activity. Its work copy is deleted last, after both
  // writes.
  files.work_lines.record = line;
  if (!found(frame, files.work_lines, platform::OP_GET_EQUAL)) {
    throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                              "GLWRKAMT: a line of the entry being posted is gone");
  }
  files.posted_lines.record = line;
  write_or_fail(frame, files.posted_lines, platform::OP_INSERT, "a posted line");
  add_line_to_activity(frame, files.activity, line, kind, slot);
  write_or_fail(frame, files.work_lines, platform::OP_DELETE, "a posted line's work copy");
}

}  // namespace

bool is_summary_account(std::string_view account) { return account >= OTHER_SIDE_SUMMARY_ACCOUNT; }

void EntryAccountFaults::note(std::string_view account, const KnownAccount* known,
                              bool memo_entry) {
  // The summary fault is noted apart from the chart lookup, so one line can be both unknown and a
  // summary account. The memo rule is tested just for accounts that are in the chart, are not
  // groups and lie below the summary accounts.
  const bool summary_account = is_summary_account(account);
  summary = summary || summary_account;
  if (!known) {
    unknown = true;
  } else if (known->group) {
    group = true;
  } else if (!summary_account && known->memo != memo_entry) {
    memo_rule = true;
  }
}

EntryVerdict EntryAccountFaults::verdict(bool memo_entry) const {
  // An account missing from the chart outranks the other faults: a summary account that is also
  // unknown is reported as unknown.
  if (unknown) return EntryVerdict::unknown_account;
  if (summary) return EntryVerdict::summary_account;
  if (group) return EntryVerdict::group_account;
  if (memo_rule) return memo_entry ? EntryVerdict::not_memo_account : EntryVerdict::memo_account;
  return EntryVerdict::sound;
}

std::string entry_period(const JournalHeaderRecord& header) {
  return std::string(field_slice(header.text, JournalHeaderRecord::EntryPeriod));
}

char entry_kind_code(const JournalHeaderRecord& header) {
  const auto code = header.get(JournalHeaderRecord::EntryKind);
  return code.empty() ? ' ' : code.front();
}

EntryVerdict check_waiting_entry(Frame& frame, PostingFiles& files, const LedgerControl& control,
                                 const ListedEntries& listed, WaitingEntry& entry) {
  const auto& header = entry.header;
  // Damage is tested first because the kind, period and key used below are all taken from this
  // header.
  if (header_damaged(frame, files, header)) return EntryVerdict::damaged;
  const char kind_code = entry_kind_code(header);
  const auto kind = ledger_files::entry_kind_of(kind_code);
  const auto period = entry_period(header);
  const auto slot = activity_slot_of(control, period);
  // Periods are compared as text. A year-to-date entry skips the window test, so its slot may be
  // empty from here on.
  if (kind != EntryKindValue::year_to_date && (period < control.first_open_period || !slot)) {
    return EntryVerdict::outside_window;
  }
  const auto on_list = listed.find(entry_key(header));
  if (!on_list) return EntryVerdict::not_listed;
  if (!on_list->clean) return EntryVerdict::flagged;
  // The file keeps a running count of damaged reads, so a difference across the reading means one
  // of this entry's lines was damaged.
  const auto damaged_before = files.work_lines.damaged_reads();
  read_entry_lines(frame, files.work_lines, header, entry.lines);
  if (files.work_lines.damaged_reads() != damaged_before) return EntryVerdict::damaged;
  // The fingerprint covers header and lines together, so it can be compared only after the lines
  // have been read.
  if (entry_fingerprint(header, entry.lines) != on_list->fingerprint) {
    return EntryVerdict::changed;
  }
  // Another station's proof list may have found it in error since.
  if (header.get(JournalHeaderRecord::EntryErrorFlag) == "1") return EntryVerdict::flagged_since;
  if (already_posted(frame, files, header)) return EntryVerdict::already_posted;
  if (const auto verdict = check_accounts(frame, files, kind == EntryKindValue::memo, entry.lines);
      verdict != EntryVerdict::sound) {
    return verdict;
  }
  // Totals start from zero even if the entry was checked before; a memo entry keeps them at zero
  // and is not tested for balance.
  entry.totals = {};
  if (kind != EntryKindValue::memo) {
    if (!balanced(entry.lines)) return EntryVerdict::unbalanced;
    for (const auto& line : entry.lines) {
      const auto account = std::string(field_slice(line.text, JournalLineRecord::Account));
      // The account decides the side: a line on the balance sheet adds to the balance-sheet
      // totals, any other line to the other pair.
      if (!entry.totals.add_line(
              line, ledger_files::on_balance_sheet(account, control.last_balance_sheet_account))) {
        return EntryVerdict::too_large;
      }
    }
  }
  // The accounts the entry names, and the summary's two accounts, which take what is owed for
  // the entry's summary with the entry's own totals.
  ActivityNets nets;
  // The nets bring together the entry's lines, the summary already owed and the entry's own
  // totals, so the limit is tested against their joint effect and not line by line.
  add_line_nets(nets, entry.lines, kind_code);
  if (kind != EntryKindValue::memo) {
    const bool ytd = kind == EntryKindValue::year_to_date;
    const char summary_kind = ytd ? YEAR_TO_DATE_SUMMARY : PERIOD_SUMMARY;
    // What is owed is kept by period, except for year-to-date entries, which share one summary
    // with a blank period.
    const auto owed = summary_due(frame, files, summary_kind, ytd ? "" : period);
    if (!owed) return EntryVerdict::too_large;
    // A summary's lines go to the records of kind "0", an extraordinary entry's own to "1".
    const char summary_net_kind =
        kind == EntryKindValue::extraordinary ? PERIOD_SUMMARY : kind_code;
    // Owed first: the totals owed may go out as a summary of their own before the entry's join
    // them.
    add_summary_nets(nets, *owed, control.current_earnings_account, summary_net_kind);
    add_summary_nets(nets, entry.totals, control.current_earnings_account, summary_net_kind);
  }
  // This runs before posting writes anything, so an entry that would pass the limit leaves the
  // activity records as they were. The account is kept in the entry for the caller to name.
  if (auto passed = account_past_activity_limit(frame, files.activity, nets, slot)) {
    entry.account_too_large = std::move(passed->account);
    return EntryVerdict::account_too_large;
  }
  return EntryVerdict::sound;
}

// Moves the lines first, then the header, and adds to the summary owed last. A failed step throws
// and leaves the later ones undone.
void post_waiting_entry(Frame& frame, PostingFiles& files, const LedgerControl& control,
                        const WaitingEntry& entry) {
  const auto& header = entry.header;
  const char kind_code = entry_kind_code(header);
  const auto kind = ledger_files::entry_kind_of(kind_code);
  const auto period = entry_period(header);
  const auto slot = activity_slot_of(control, period);
  int line_count = 0;
  for (const auto& line : entry.lines) {
    post_line(frame, files, line, kind_code, slot);
    // Tested for equality, so the notice appears once, at the twelfth line, and an entry of eleven
    // lines or fewer goes without it.
    if (++line_count == WAIT_NOTICE_LINE) {
      frame::show_blinking_text(frame, WAIT_NOTICE_ROW, WAIT_NOTICE_COLUMN, WAIT_NOTICE);
    }
  }
  files.posted_headers.record.text = header.text;
  // The text is brought to the posted file's record length, with blanks filling any added space.
  files.posted_headers.record.text.resize(ledger_files::PostedHeaderRecord::Length, ' ');
  write_or_fail(frame, files.posted_headers, platform::OP_INSERT, "a posted entry");
  files.work_headers.record = header;
  // The search reads the stored header back into the buffer, so the comparison shows whether it
  // still matches the one that was checked before it is deleted.
  if (!found(frame, files.work_headers, platform::OP_GET_EQUAL) ||
      files.work_headers.record != header) {
    throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                              "GLWRKJE: the entry being posted changed");
  }
  write_or_fail(frame, files.work_headers, platform::OP_DELETE, "a posted entry's work copy");
  // An entry without lines has nothing to add, and a memo entry enters no summary.
  if (!entry.lines.empty() && kind != EntryKindValue::memo) {
    const bool ytd = kind == EntryKindValue::year_to_date;
    add_to_summary_due(frame, files, ytd ? YEAR_TO_DATE_SUMMARY : PERIOD_SUMMARY,
                       ytd ? std::string_view() : std::string_view(period), entry.totals);
  }
  // Blanks the full 80-column row, whether or not the notice was shown.
  frame::show_text_at(frame, WAIT_NOTICE_ROW, 1, std::string(80, ' '));
}

}  // namespace kelto::posting
