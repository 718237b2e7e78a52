// LDRPLNYR: the twelve-month budget.
#include "frame/frame.h"
#include "statements/twelve_month_budget.h"

int main() {
  // Starts the twelve-month budget from its definition in the program frame and returns the
  // frame's result.
  return kelto::frame::start_program_frame(kelto::statements::twelve_month_budget_definition(),
                                           kelto::statements::run_twelve_month_budget);
}
