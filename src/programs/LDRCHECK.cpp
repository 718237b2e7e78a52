// LDRCHECK: the journal entry proof list.
#include "frame/frame.h"
#include "posting/proof_list.h"

int main() {
  return kelto::frame::start_program_frame(kelto::posting::PROOF_LIST_PROGRAM,
                                           kelto::posting::run_journal_entry_proof_list);
}
