// LDRAPPLD, the posted entries report: the request is read and checked, the report printed or
// the refusal shown, and the options handed back to the output-options program.
#pragma once

#include "frame/frame.h"
#include "journals/posted_report_request.h"

namespace kelto::journals {

frame::ProgramDefinition posted_entries_report_program();
frame::NextProgram run_posted_entries_report(frame::Frame& frame);

// Where to go after the report: back to the output options (also after a stop or a refusal),
// the viewer after a report to the screen, the menu after a printed report of the periods the
// menu filled in.
frame::NextProgram choose_next_after_posted_report(frame::Frame& frame,
                                                   const PostedReportRequest& request,
                                                   bool terminated);

// The last step before the next program starts, also after an error: the print job of periods
// the menu filled in is handed to the network, and the options are marked as handed back.
void finish_posted_report_request(frame::Frame& frame, const PostedReportRequest& request);

}  // namespace kelto::journals
