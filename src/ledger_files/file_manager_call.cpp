// The request wrapper.
#include "ledger_files/file_manager_call.h"

#include "frame/errors.h"
#include "ledger_files/lock_set.h"
#include "platform/keyed_files.h"

namespace kelto::ledger_files {

void call_file_manager(Frame& frame, std::string& record, StationRegistry* lock_set_registry) {
  auto& request = frame.request;
  const bool joins_lock_set = request.Operation == platform::OP_BEGIN_LOCK;
  if (joins_lock_set) {
    request.FileName.insert(request.FileName.begin(), static_cast<char>(request.FileName.size()));
    if (lock_set_registry != nullptr) record_lock_name(frame, *lock_set_registry);
  }
  frame.files.perform_file_request(request, record, frame.common().CreateBlock);
  // The length character is the lock set's own: the name an error screen shows is the plain one.
  if (joins_lock_set) request.FileName.erase(0, 1);
  if (request.ErrorNumber != 0) {
    throw kelto::frame::RunTimeError(request.ErrorNumber, kelto::frame::file_failure(frame));
  }
}

}  // namespace kelto::ledger_files
