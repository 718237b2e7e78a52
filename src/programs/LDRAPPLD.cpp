// The posted entries report.
#include "journals/posted_entries_report.h"

int main() {
  // Starts the posted entries report in the program frame and returns its result.
  return kelto::frame::start_program_frame(kelto::journals::posted_entries_report_program(),
                                           kelto::journals::run_posted_entries_report);
}
