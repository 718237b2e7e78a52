// The station registry ZNTRANS.DAT: a plain relative file of 256-character records, one per
// station, that the ledger handles itself through a local file handler answering the same
// requests as the keyed file manager. A station claims its record once, and writes into it the
// data files it holds locked while a lock set is held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame/frame.h"
#include "ledger_files/registry_record.h"
#include "platform/data_directory_files.h"
#include "platform/file_lock.h"

namespace kelto::ledger_files {

using Frame = frame::Frame;

inline constexpr std::size_t STATION_RECORD_LENGTH = StationRecord::Length;

// Kept from one registry request to the next.
struct LocalFileState {
  int file_number = 0;  // 0 while the registry is closed
  std::int64_t current_record = 0;
  std::string image;  // the record buffer as it stood at the end of the previous request
};

struct StationRegistry {
  StationRecord record;  // the buffer
  LocalFileState state;
  // The lock set being taken or held, as the station record shows it, and the name of the
  // logical record of the member being locked.
  std::string lock_list;
  std::string lock_name_buffer;

  // The handler's own: the open file, and the lock that makes one request exclusive.
  platform::DataFile file;
  platform::ReusableFileLock request_lock;
};

// The local file handler: performs frame.request.Operation on the registry.
void run_local_file_op(Frame& frame, StationRegistry& registry);
// The registry's access routine: the handler with the registry's state carried in and out.
void apply_op_to_station_registry(Frame& frame, StationRegistry& registry);

// The station's node id: "100" stand-alone, else its node number as three digits.
std::string own_node_id(const Frame& frame);
// Opens the registry and makes the station's record the current one: its own record with no
// locks recorded, else the first free record, else a new record at the end.
void claim_station_record(Frame& frame, StationRegistry& registry);
void close_station_registry(Frame& frame, StationRegistry& registry);

}  // namespace kelto::ledger_files
