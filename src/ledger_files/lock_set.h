// Lock sets: the data files a program locks together around one unit of work, recorded in the
// station's registry record while they are held.
#pragma once

#include <span>

#include "ledger_files/data_file.h"
#include "ledger_files/station_registry.h"

namespace kelto::ledger_files {

// The members of a lock set, in the order they are locked (posting: GLWRKJE, GLWRKAMT, GLPSTJE,
// GLPSTAMT, GLACTVTY; opening a period: GLCTL, GLACTVTY).
using LockSetMembers = std::span<DataFileBase* const>;

// Run by the request wrapper for OP_BEGIN_LOCK, FileName already length-prefixed: adds the
// member to the lock list and, on a network, logs its logical record (ERROR_LOCK_FAILED when
// that is refused).
void record_lock_name(Frame& frame, StationRegistry& registry);

// Takes the set: each member joined in order, on a network all locked at once within the
// time-out (ERROR_LOCK_FAILED), and the lock list written into the station record
// (ERROR_NO_FILE_NUMBER when it cannot be).
void begin_lock_set(Frame& frame, StationRegistry& registry, LockSetMembers members);
// Releases the set: the station record's lock list cleared, then each member released in order.
void end_lock_set(Frame& frame, StationRegistry& registry, LockSetMembers members);

}  // namespace kelto::ledger_files
