// LDREARNS: the income statement.
#include "frame/frame.h"
#include "statements/income_statement.h"

int main() {
  // Starts the income statement in the program frame, whose result ends the process.
  return kelto::frame::start_program_frame(kelto::statements::income_statement_definition(),
                                           kelto::statements::run_income_statement);
}
