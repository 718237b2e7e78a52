// The chart of accounts list.
#include "frame/frame.h"
#include "schedules/chart_of_accounts.h"

int main() {
  // Runs the chart of accounts list under the program frame, whose result is returned.
  return kelto::frame::start_program_frame(kelto::schedules::chart_of_accounts_program(),
                                           kelto::schedules::run_chart_of_accounts_list);
}
