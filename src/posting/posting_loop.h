// The posting loop: every sound waiting entry up to the post-through period moved into the
// posted files and the activity records, one lock set each, with the period summary entries
// written whenever the period of the entries met changes, and those still owed at the end.
#pragma once

#include <string_view>

#include "posting/posting_files.h"

namespace kelto::posting {

struct PostingOutcome {
  int posted = 0;
  int bad = 0;  // entries passed over, each counted once
};

PostingOutcome post_work_entries(Frame& frame, PostingFiles& files, std::string_view post_through);

}  // namespace kelto::posting
