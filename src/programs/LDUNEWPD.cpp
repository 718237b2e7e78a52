// LDUNEWPD: opening an accounting period.
#include "frame/frame.h"
#include "posting/period_opening.h"

int main() {
  return kelto::frame::start_program_frame(kelto::posting::PERIOD_OPENING_PROGRAM,
                                           kelto::posting::run_period_opening);
}
