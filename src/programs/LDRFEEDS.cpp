// The other-module post list.
#include "journals/other_module_post_list.h"

int main() {
  // Runs the other-module post list in the program frame and returns its result.
  return kelto::frame::start_program_frame(kelto::journals::other_module_post_list_program(),
                                           kelto::journals::run_other_module_post_list);
}
