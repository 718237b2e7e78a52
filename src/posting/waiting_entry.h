// One journal entry waiting to be posted: the checks made under the lock set before it is
// posted, and its posting, which moves it whole into the posted files and the activity records.
#pragma once

#include <string>
#include <vector>

#include "ledger_files/journal_records.h"
#include "posting/entry_lines.h"
#include "posting/posting_files.h"
#include "posting/proof_listing.h"
#include "posting/summary_entries.h"

namespace kelto::posting {

struct WaitingEntry {
  ledger_files::JournalHeaderRecord header;
  std::vector<ledger_files::JournalLineRecord> lines;  // filled by the checks
  SummaryTotals totals;                                // what it adds to its summary
  std::string account_too_large;  // the account whose activity it would take past the limit
};

enum class EntryVerdict {
  sound,
  not_listed,      // the run's proof list did not list it (loaded since, or outside its range)
  changed,         // its header or lines changed since the proof list printed them
  flagged,         // the proof list found it in error
  flagged_since,   // listed clean, but a proof list run since (another station's) found it in error
  already_posted,  // its serial and suffix are posted: posting it would lose it
  outside_window,  // before the first open period, or without a month in the activity window
  unbalanced,      // debits differ from credits
  unknown_account,    // a line names an account missing from the chart
  summary_account,    // a line names 9999.00 or an account after it
  group_account,      // a line names a group account
  memo_account,       // a line of an entry other than a memo entry names a memo account
  not_memo_account,   // a line of a memo entry names an account that is not a memo account
  damaged,            // its header or a line is not as long as the file's records
  too_large,          // its summary totals would pass what is kept
  account_too_large,  // an account's activity would pass what is kept to the cent
};

std::string entry_period(const ledger_files::JournalHeaderRecord& header);
// Accounts from 9999.00 on are the period summaries' own: no statement lists them, so an amount
// a journal line put there would drop out of the income statement while the summary carried it
// into current earnings.
bool is_summary_account(std::string_view account);

// What the accounts of an entry's lines keep it from being posted, gathered line by line: the
// proof list prints a note for each, and the posting asks the same of the lines again.
struct EntryAccountFaults {
  bool unknown = false;  // an account not in the chart
  bool summary = false;  // 9999.00 or after
  bool group = false;    // a group account, whose amounts are those of the accounts under it
  // A memo entry enters no total, so its lines belong on memo accounts, which no total adds
  // either; any other entry's lines belong on accounts the totals take. An amount on the wrong
  // kind leaves the statements out of balance.
  bool memo_rule = false;

  void note(std::string_view account, const KnownAccount* known, bool memo_entry);
  // The first fault in the order above, or sound.
  EntryVerdict verdict(bool memo_entry) const;
};
// The entry kind's code, a blank when the header holds none.
char entry_kind_code(const ledger_files::JournalHeaderRecord& header);

// Whether the run's proof list listed the entry clean as it stands, and the proof list's checks
// made again as the books stand under the lock set.
EntryVerdict check_waiting_entry(Frame& frame, PostingFiles& files, const LedgerControl& control,
                                 const ListedEntries& listed, WaitingEntry& entry);

// Posts an entry that passed the checks in the same lock set: each line into GLPSTAMT and the
// activity records and out of GLWRKAMT, the header into GLPSTJE and out of GLWRKJE, and its
// totals added to the summary owed for its period (or the year-to-date summary).
void post_waiting_entry(Frame& frame, PostingFiles& files, const LedgerControl& control,
                        const WaitingEntry& entry);

}  // namespace kelto::posting
