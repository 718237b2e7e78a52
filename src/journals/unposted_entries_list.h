// LDRPENDG, the unposted entries list: the station's report of the entries waiting to be
// posted, composed elsewhere, is copied to the printer page by page; after each printing the
// operator says whether it printed correctly, and only a "Y" deletes the report file.
#pragma once

#include <string>
#include <string_view>

#include "frame/frame.h"

namespace kelto::journals {

frame::ProgramDefinition unposted_entries_list_program();
frame::NextProgram run_unposted_entries_printout(frame::Frame& frame);

// What a line of the report file asks for. A line beginning with "$$END" ends the report and is
// not printed; one holding "Page" at column 60 or later starts a page numbered by the number
// from column 76 (the end line too).
struct ReportLineMarks {
  bool end = false;
  bool page_start = false;
  long long page_number = 0;
};
ReportLineMarks examine_report_line(std::string_view line);

}  // namespace kelto::journals
