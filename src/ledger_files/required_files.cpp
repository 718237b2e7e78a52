// Checks on what a program needs before it starts.
#include "ledger_files/required_files.h"

#include "frame/errors.h"

namespace kelto::ledger_files {

using kelto::frame::RunTimeError;

void require_ledger_module(const Frame& frame) {
  if (frame.hand_over.common.LedgerModuleFlag == 0) {
    throw RunTimeError(kelto::frame::ERROR_LEDGER_NOT_INSTALLED, "LedgerModuleFlag is 0");
  }
}

void open_required_file(Frame& frame, DataFileBase& file) {
  // Without the ledger a ledger file answers its open with success and stays shut.
  if (file.entry().in_use == InUse::ledger_module) require_ledger_module(frame);
  frame.request.Operation = platform::OP_OPEN;
  access_with_key(frame, file, 0);
  if (frame.request.Status != platform::STATUS_OK || !file.is_open()) {
    throw RunTimeError(kelto::frame::ERROR_FILE_NOT_OPENED,
                       file.name(frame) + " could not be opened (status " +
                           std::to_string(frame.request.Status) + ")");
  }
}

void read_control_record(Frame& frame, ControlFile& file, NameAfter name_after) {
  frame.request.Operation = platform::OP_GET_FIRST;
  access_with_key(frame, file, 0, name_after);
  if (frame.request.Status != platform::STATUS_OK) {
    throw RunTimeError(kelto::frame::ERROR_CONTROL_RECORD_MISSING, "GLCTL holds no control record");
  }
}

}  // namespace kelto::ledger_files
