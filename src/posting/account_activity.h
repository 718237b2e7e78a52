// Account activity: one posted line's net amount added to the activity record of its account.
#pragma once

#include <optional>

#include "ledger_files/journal_records.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/period.h"

namespace kelto::posting {

using frame::Frame;

// Adds debit less credit of the line. A year-to-date entry ("Y") goes to the forward balance and
// the year-to-date entries amount; any other to the month of `slot`, in the records of kind "1"
// for an extraordinary entry ("E") and "0" otherwise. An account without a record gets one, all
// amounts zero, first.
void add_line_to_activity(Frame& frame, ledger_files::ActivityFile& activity,
                          const ledger_files::JournalLineRecord& line, char entry_kind,
                          std::optional<ledger_files::ActivitySlot> slot);

}  // namespace kelto::posting
