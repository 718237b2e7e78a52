// The checks made around every request on the station registry. Each request holds an exclusive
// lock on ZNTRANS.LCK beside the registry from its first step to its last, so that finding the
// end, comparing and writing are one step for other stations. The wait for it is bounded by the
// station's lock time-out.
#pragma once

#include <string_view>

#include "ledger_files/station_registry.h"

namespace kelto::ledger_files {

inline constexpr std::string_view REGISTRY_LOCK_NAME = "ZNTRANS.LCK";

// First in every registry request: takes the request lock (bounded wait).
void note_file_use(Frame& frame, StationRegistry& registry);
// Status 0 lets the operation go on: the request lock is held.
int check_file_access(const Frame& frame, const StationRegistry& registry, bool read_access);
// Last in every registry request: frees the request lock.
void finish_file_access(Frame& frame, StationRegistry& registry);
// After the registry is opened on a network; nothing needs preparing here.
void prepare_network_file(Frame& frame, StationRegistry& registry);
// The logical record name of a data file's lock, from its length-prefixed name: the plain name,
// which the file manager releases again at OP_END_LOCK.
void build_lock_name(std::string_view prefixed_name, std::string& lock_name_buffer);

// check_file_access for a get (read access) or any other operation; a refusal raises
// ERROR_LOCK_FAILED.
void begin_read_access(Frame& frame, StationRegistry& registry);
void begin_update_access(Frame& frame, StationRegistry& registry);

}  // namespace kelto::ledger_files
