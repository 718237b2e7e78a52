// LDRPOSIT: the balance sheet.
#include "frame/frame.h"
#include "statements/balance_sheet.h"

int main() {
  // Runs the balance sheet from its definition in the program frame, returning its result.
  return kelto::frame::start_program_frame(kelto::statements::balance_sheet_definition(),
                                           kelto::statements::run_balance_sheet);
}
