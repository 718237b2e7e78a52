// LDRPRIOR: the previous-year comparison.
#include "frame/frame.h"
#include "statements/prior_year_comparison.h"

int main() {
  // Starts the previous-year comparison from its definition in the program frame and returns the
  // frame's result.
  return kelto::frame::start_program_frame(kelto::statements::prior_year_comparison_definition(),
                                           kelto::statements::run_prior_year_comparison);
}
