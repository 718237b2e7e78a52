// The loan amortization schedule.
#include "frame/frame.h"
#include "schedules/loan_amortization.h"

int main() {
  // Runs the loan amortization schedule in the program frame and returns the frame's result.
  return kelto::frame::start_program_frame(kelto::schedules::loan_amortization_program(),
                                           kelto::schedules::run_loan_amortization);
}
