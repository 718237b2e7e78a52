// LDUSETRP: the financial report options.
#include "frame/frame.h"
#include "statements/report_options_program.h"

int main() {
  // Hands the report options definition and its main routine to the program frame, returning its
  // result.
  return kelto::frame::start_program_frame(kelto::statements::report_options_definition(),
                                           kelto::statements::run_statement_options);
}
