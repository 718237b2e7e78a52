// The one wrapper through which every request reaches the keyed file manager.
#pragma once

#include <string>

#include "frame/frame.h"

namespace kelto::ledger_files {

using Frame = frame::Frame;
class StationRegistry;

// Makes one request with the frame's FileRequest on `record`. For OP_BEGIN_LOCK the name gets
// its length character in front and, when a lock set is being taken, the registry records the
// member's lock name first. A non-zero ErrorNumber is raised as a run-time error with the
// manager's words about it.
void call_file_manager(Frame& frame, std::string& record,
                       StationRegistry* lock_set_registry = nullptr);

}  // namespace kelto::ledger_files
