// LDUAPPLY: posting journal entries.
#include "frame/frame.h"
#include "posting/journal_posting.h"

int main() {
  // Runs journal posting in the program frame, whose result becomes the exit status.
  return kelto::frame::start_program_frame(kelto::posting::JOURNAL_POSTING_PROGRAM,
                                           kelto::posting::run_journal_posting);
}
