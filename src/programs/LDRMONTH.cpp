// LDRMONTH: the twelve-month income and expense.
#include "frame/frame.h"
#include "statements/twelve_month_activity.h"

int main() {
  return kelto::frame::start_program_frame(kelto::statements::twelve_month_activity_definition(),
                                           kelto::statements::run_twelve_month_activity);
}
