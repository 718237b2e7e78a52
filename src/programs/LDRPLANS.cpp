// LDRPLANS: the budget comparison.
#include "frame/frame.h"
#include "statements/budget_comparison.h"

int main() {
  // Runs the budget comparison from its statement definition in the program frame, returning the
  // frame's result.
  return kelto::frame::start_program_frame(kelto::statements::budget_comparison_definition(),
                                           kelto::statements::run_budget_comparison);
}
