// Taking and releasing lock sets.
#include "ledger_files/lock_set.h"

#include "frame/errors.h"
#include "frame/services.h"
#include "ledger_files/registry_services.h"
#include "platform/code_page.h"

namespace kelto::ledger_files {
namespace {

using kelto::frame::ERROR_LOCK_FAILED;
using kelto::frame::ERROR_NO_FILE_NUMBER;
using kelto::frame::RunTimeError;

// The station record shows the lock list while the set is held; it must be written.
void write_lock_list(Frame& frame, StationRegistry& registry, std::string_view lock_list) {
  registry.record.set(StationRecord::LockList, lock_list);
  frame.request.Operation = platform::OP_UPDATE;
  apply_op_to_station_registry(frame, registry);
  if (frame.request.Status != platform::STATUS_OK) {
    throw RunTimeError(ERROR_NO_FILE_NUMBER,
                       "the station record in ZNTRANS.DAT could not be "
                       "rewritten (status " +
                           std::to_string(frame.request.Status) + ")");
  }
}

// Applies a lock operation to every member in order; a member the file manager does not take
// in or let go would leave the set incomplete.
void apply_to_members(Frame& frame, LockSetMembers members, std::int16_t operation,
                      StationRegistry* registry) {
  for (auto* member : members) {
    frame.request.Operation = operation;
    member->apply(frame, registry);
    if (frame.request.Status != platform::STATUS_OK) {
      throw RunTimeError(ERROR_LOCK_FAILED,
                         member->name(frame) + (operation == platform::OP_BEGIN_LOCK
                                                    ? " could not join the lock set"
                                                    : " could not be released from the lock set"));
    }
  }
}

}  // namespace

void record_lock_name(Frame& frame, StationRegistry& registry) {
  auto entry = frame.request.FileName;
  entry.resize(static_cast<std::size_t>(LOCK_NAME_WIDTH), ' ');
  registry.lock_list += entry;
  if (frame.NetworkType == 0) return;
  build_lock_name(frame.request.FileName, registry.lock_name_buffer);
  if (frame.files.log_logical_record(registry.lock_name_buffer) != 0) {
    throw RunTimeError(ERROR_LOCK_FAILED,
                       "the lock of " + registry.lock_name_buffer + " could not be logged");
  }
}

void begin_lock_set(Frame& frame, StationRegistry& registry, LockSetMembers members) {
  registry.lock_list.clear();
  apply_to_members(frame, members, platform::OP_BEGIN_LOCK, &registry);
  if (frame.NetworkType != 0) {
    const int answer = frame.files.lock_logical_record_set();
    // A lock file that cannot be opened is not another station's hold: it is named with why.
    if (answer == platform::LOGICAL_RECORD_FAILED) {
      throw RunTimeError(platform::ERROR_STORAGE_FAILED,
                         "the files cannot be locked: " +
                             platform::shown_in_code_page(frame.files.logical_record_problem()));
    }
    if (answer != 0) throw RunTimeError(ERROR_LOCK_FAILED, "another station holds these files");
  }
  write_lock_list(frame, registry, registry.lock_list);
  if (frame.NetworkType == 0) kelto::frame::reset_disk_buffers(frame);
  frame.request.LockState = 1;
}

void end_lock_set(Frame& frame, StationRegistry& registry, LockSetMembers members) {
  frame.request.LockState = 0;
  write_lock_list(frame, registry, "");
  if (frame.NetworkType == 0) kelto::frame::reset_disk_buffers(frame);
  frame.request.LockState = 1;
  apply_to_members(frame, members, platform::OP_END_LOCK, nullptr);
  registry.lock_list.clear();
  frame.request.LockState = 0;
}

}  // namespace kelto::ledger_files
