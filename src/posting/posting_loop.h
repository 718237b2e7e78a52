// The posting loop: every sound waiting entry up to the post-through period that the run's proof
// list listed clean moved into the posted files and the activity records, one lock set each, with
// each period summary entry written with the last entry of its period, and those still owed at
// the end. Esc stops the loop between two entries; the summaries owed are written then.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "posting/posting_files.h"
#include "posting/waiting_entry.h"

namespace kelto::posting {

// An entry left waiting, and why.
struct PassedOver {
  std::string entry;         // serial and suffix, "000173/0"
  std::string entry_number;  // the entry's own number
  EntryVerdict reason;
  std::string account = {};  // the account an account_too_large names
};

struct PostingOutcome {
  int posted = 0;
  int bad = 0;                          // entries passed over, each counted once
  std::vector<PassedOver> passed_over;  // each once, in the order met
  int gone = 0;          // entries the proof list listed that were no longer waiting when met
  bool stopped = false;  // the operator pressed Esc between two entries
  std::vector<std::string> unplaced_summaries;  // the lines naming summaries owed left owed
};

// Posts the entries that `listed` holds clean, as they were listed; passes over and names the rest.
PostingOutcome post_work_entries(Frame& frame, PostingFiles& files, std::string_view post_through,
                                 const ListedEntries& listed);

}  // namespace kelto::posting
