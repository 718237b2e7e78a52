// The posted entries report itself: the walk over the chart of accounts and, for each listed
// account, its balances, its posted lines in the range, their totals, and the check that they
// account for the change in its balance.
#pragma once

#include "journals/posted_report_files.h"
#include "journals/posted_report_request.h"

namespace kelto::journals {

// Prints the report of an accepted request to the output its block names. Returns true when
// the operator stopped the printing.
bool print_posted_entries_report(frame::Frame& frame, PostedReportFiles& files,
                                 const PostedReportRequest& request);

}  // namespace kelto::journals
