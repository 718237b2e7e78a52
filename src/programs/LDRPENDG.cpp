// The unposted entries list.
#include "journals/unposted_entries_list.h"

int main() {
  // Hands the unposted entries printout to the program frame and returns its result.
  return kelto::frame::start_program_frame(kelto::journals::unposted_entries_list_program(),
                                           kelto::journals::run_unposted_entries_printout);
}
