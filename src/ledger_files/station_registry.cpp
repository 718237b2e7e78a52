// The local file handler of the station registry, and the claim of the station's record.
#include "ledger_files/station_registry.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "frame/errors.h"
#include "frame/services.h"
#include "ledger_files/catalogue.h"
#include "ledger_files/lock_set.h"
#include "ledger_files/registry_services.h"
#include "platform/code_page.h"
#include "platform/keyed_files.h"

namespace kelto::ledger_files {
namespace {

using kelto::frame::RunTimeError;
namespace op = platform;

// Serves keyed-file style requests on a plain file of fixed-length station records, and uses them
// to claim one record for this station. A request enters through apply_op_to_station_registry,
// takes the request lock, and is dispatched by operation number to a handler that checks access,
// reads or writes the file and sets the status. The handlers share the record buffer, the current
// record number and an image of the record as last seen, which later shows whether another station
// changed it. The file must be opened before records are read or written.
constexpr auto RECORD_BYTES = static_cast<std::uint64_t>(STATION_RECORD_LENGTH);
const std::string FREE_RECORD(STATION_RECORD_LENGTH, '\0');

std::filesystem::path registry_path(const Frame& frame) {
  return std::filesystem::path(frame.hand_over.common.DataDirectory) /
         std::string(STATION_REGISTRY_NAME);
}

// The division drops an incomplete record at the end, so 600 bytes count as 2 records; a file
// whose size cannot be had counts as empty.
std::int64_t record_count(StationRegistry& registry) {
  const auto size = registry.file.size();
  return size ? static_cast<std::int64_t>(*size / STATION_RECORD_LENGTH) : 0;
}

// A record beyond the end of the file reads as a free record.
std::string read_record(StationRegistry& registry, std::int64_t number) {
  // Starting from a whole free record means that whatever the read does not fill stays as zero
  // bytes.
  std::string text = FREE_RECORD;
  if (number < 1) return text;
  const auto got = registry.file.read_at(static_cast<std::uint64_t>(number - 1) * RECORD_BYTES,
                                         text.data(), text.size());
  // A record cut short keeps its free end; one that cannot be read at all is said so.
  if (!got) {
    throw RunTimeError(kelto::frame::ERROR_NO_FILE_NUMBER,
                       "record " + std::to_string(number) + " of ZNTRANS.DAT could not be read");
  }
  return text;
}

// The number must be 1 or more, because the offset is unsigned: record 3 starts at byte 512. Each
// caller makes sure of this before writing.
void write_record(StationRegistry& registry, std::int64_t number, const std::string& text) {
  if (!registry.file.write_at(static_cast<std::uint64_t>(number - 1) * RECORD_BYTES, text)) {
    throw RunTimeError(kelto::frame::ERROR_NO_FILE_NUMBER,
                       "record " + std::to_string(number) + " of ZNTRANS.DAT could not be written");
  }
}

void set_status(Frame& frame, std::int16_t status) { frame.request.Status = status; }

// Buffer and image start out equal; the caller then changes only the buffer, so the image still
// tells what the file held.
void read_into_buffer(StationRegistry& registry, std::int64_t number) {
  registry.record.text = read_record(registry, number);
  registry.state.image = registry.record.text;
}

void open_registry(Frame& frame, StationRegistry& registry) {
  begin_update_access(frame, registry);
  (void)registry.file.close();
  const auto path = registry_path(frame);
  // A registry that already has a file number keeps it when opened again, so no second number is
  // taken.
  const int number = registry.state.file_number > 0 ? registry.state.file_number
                                                    : kelto::frame::get_free_file_number(frame);
  // Made when it is not there; never through a link, and only a plain file.
  auto opened = platform::open_in_place(path, platform::InPlace::update);
  if (!opened) {
    // The number goes back and the state is zeroed together; otherwise a later close would release
    // a number this registry no longer owns.
    kelto::frame::release_file_number(frame, number);
    registry.state.file_number = 0;
    throw RunTimeError(
        kelto::frame::ERROR_FILE_NOT_OPENED,
        "ZNTRANS.DAT could not be opened: " + platform::shown_in_code_page(opened.problem->text()));
  }
  // Every station writes the registry: one just made (empty) may be written by whoever may write
  // its folder, whatever the maker's umask; another login's empty one is left as it is.
  if (opened.file.size() == 0 &&
      !platform::let_folder_users(opened.file.descriptor(), path, 0666) && errno != EPERM) {
    kelto::frame::release_file_number(frame, number);
    registry.state.file_number = 0;
    throw RunTimeError(kelto::frame::ERROR_FILE_NOT_OPENED,
                       "ZNTRANS.DAT could not be shared: " + std::string(std::strerror(errno)));
  }
  // The file is handed to the registry only after opening and sharing have both succeeded, so a
  // failure above leaves the registry closed.
  registry.file = std::move(opened.file);
  registry.state.file_number = number;
  if (frame.NetworkType == 1) prepare_network_file(frame, registry);
  registry.record.clear();
  frame.request.RecordLength = static_cast<std::int16_t>(STATION_RECORD_LENGTH);
  // Opening leaves the position on the last record, not before the first, so a scan from the start
  // must set it to 0 itself.
  registry.state.current_record = frame.request.RecordCount = record_count(registry);
  set_status(frame, op::STATUS_OK);
}

void close_registry(Frame& frame, StationRegistry& registry) {
  begin_update_access(frame, registry);
  // Closing a registry that is not open does nothing and still reports success.
  if (registry.state.file_number > 0) {
    (void)registry.file.close();
    kelto::frame::release_file_number(frame, registry.state.file_number);
    registry.state.file_number = 0;
  }
  set_status(frame, op::STATUS_OK);
}

// The number of the last record that is not free, 0 when there is none.
std::int64_t last_used_record(StationRegistry& registry) {
  // Only free records at the end are passed over; a free one between used records does not stop
  // the count. With records 4 and 5 of 5 free, the result is 3.
  auto number = record_count(registry);
  while (number >= 1 && read_record(registry, number) == FREE_RECORD) --number;
  return number;
}

void get_last(Frame& frame, StationRegistry& registry) {
  begin_read_access(frame, registry);
  const auto number = last_used_record(registry);
  registry.state.current_record = number;
  // The position is already 0 here, which lets insert go on to record 1 in an empty registry.
  if (number == 0) return set_status(frame, op::STATUS_NO_RECORD);
  read_into_buffer(registry, number);
  set_status(frame, op::STATUS_OK);
}

void insert(Frame& frame, StationRegistry& registry) {
  // get_last reads the last used record into the same buffer, so the record to be inserted is set
  // aside first and put back afterwards.
  const auto kept = registry.record.text;
  get_last(frame, registry);
  // The new record follows the last used one, overwriting a free record there or extending the
  // file. The end is looked up under the same request lock as the write, so two stations cannot
  // choose the same place.
  registry.state.current_record += 1;
  registry.record.text = kept;
  begin_update_access(frame, registry);
  write_record(registry, registry.state.current_record, registry.record.text);
  registry.state.image = registry.record.text;
  set_status(frame, op::STATUS_OK);
}

// Another station may have changed the record since this one read it: on a network the record
// as stored is compared with the image of the last request.
void check_conflict(Frame& frame, StationRegistry& registry) {
  set_status(frame, op::STATUS_OK);
  if (frame.NetworkType == 0) return;
  const auto stored = read_record(registry, registry.state.current_record);
  if (stored == registry.state.image) return;
  // The caller gets the other station's version in the buffer, and its own pending changes are
  // dropped.
  registry.record.text = stored;
  set_status(frame, op::STATUS_CONFLICT);
}

// Update and delete share this path. A delete writes zero bytes in place, so the file does not
// shrink and the other records keep their numbers.
void rewrite(Frame& frame, StationRegistry& registry, bool free_it) {
  begin_update_access(frame, registry);
  if (registry.state.current_record < 1) return set_status(frame, op::STATUS_NO_RECORD);
  check_conflict(frame, registry);
  // On a conflict nothing is written, and the conflict status goes back to the caller.
  if (frame.request.Status != op::STATUS_OK) return;
  if (free_it) registry.record.make_free();
  write_record(registry, registry.state.current_record, registry.record.text);
  registry.state.image = registry.record.text;
}

// The record is found by the current record number, not by a key. A number beyond the end gives a
// free record with a good status.
void get_equal(Frame& frame, StationRegistry& registry) {
  begin_read_access(frame, registry);
  set_status(frame, op::STATUS_OK);
  read_into_buffer(registry, registry.state.current_record);
}

// Free records are returned like any other.
void step(Frame& frame, StationRegistry& registry, int direction) {
  auto& current = registry.state.current_record;
  // Nothing lies before record 1 or after the last one; in that case both position and buffer stay
  // as they were.
  const bool there = direction > 0 ? record_count(registry) > current : current > 1;
  if (!there) return set_status(frame, op::STATUS_NO_RECORD);
  current += direction;
  set_status(frame, op::STATUS_OK);
  read_into_buffer(registry, current);
}

void get_first(Frame& frame, StationRegistry& registry) {
  begin_read_access(frame, registry);
  registry.state.current_record = 1;
  read_into_buffer(registry, 1);
  set_status(frame, op::STATUS_OK);
  // An empty file also ends here: record 1 reads as free, then step finds no further record and
  // sets STATUS_NO_RECORD.
  while (registry.record.is_free() && frame.request.Status == op::STATUS_OK) {
    step(frame, registry, 1);
  }
}

void create(Frame& frame, StationRegistry& registry) {
  // The first open obtains the file number, which the second open uses again after the old file
  // has been closed and removed.
  open_registry(frame, registry);
  (void)registry.file.close();
  std::error_code ignored;
  std::filesystem::remove(registry_path(frame), ignored);
  open_registry(frame, registry);
  write_record(registry, 1, FREE_RECORD);
  registry.record.clear();
  // The open counted the file before its first free record was written, so the count is set here.
  frame.request.RecordCount = 1;
}

bool unsupported(int operation) {
  return (operation >= 8 && operation <= 11) || (operation >= 15 && operation <= 18) ||
         (operation >= 20 && operation <= 27);
}

void dispatch(Frame& frame, StationRegistry& registry) {
  switch (const int operation = frame.request.Operation; operation) {
    case op::OP_OPEN:
      return open_registry(frame, registry);
    case op::OP_CLOSE:
      return close_registry(frame, registry);
    case op::OP_INSERT:
      return insert(frame, registry);
    case op::OP_UPDATE:
      return rewrite(frame, registry, false);
    case op::OP_DELETE:
      return rewrite(frame, registry, true);
    case op::OP_GET_EQUAL:
      return get_equal(frame, registry);
    case op::OP_GET_NEXT:
    case op::OP_GET_PREVIOUS:
      // Access is checked here and not in step, because get_first calls step repeatedly after a
      // check of its own.
      begin_read_access(frame, registry);
      return step(frame, registry, operation == op::OP_GET_NEXT ? 1 : -1);
    case op::OP_GET_FIRST:
      return get_first(frame, registry);
    case op::OP_GET_LAST:
      return get_last(frame, registry);
    case op::OP_CREATE:
      return create(frame, registry);
    case op::OP_BEGIN_LOCK:
      return record_lock_name(frame, registry);
    default:
      if (unsupported(operation)) {
        throw RunTimeError(kelto::frame::ERROR_UNSUPPORTED_LOCAL_OP,
                           "operation " + std::to_string(operation) + " on ZNTRANS.DAT");
      }
  }
}

// The request lock is freed however the request ends.
struct FileAccessScope {
  Frame& frame;
  StationRegistry& registry;
  ~FileAccessScope() { finish_file_access(frame, registry); }
};

// An empty text counts as blank, but zero bytes do not.
bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

void run_local_file_op(Frame& frame, StationRegistry& registry) {
  frame.request.FileName = std::string(STATION_REGISTRY_NAME);
  frame.request.RecordLength = static_cast<std::int16_t>(STATION_RECORD_LENGTH);
  note_file_use(frame, registry);
  FileAccessScope scope{frame, registry};
  // Every write must cover exactly one record, so a buffer of another length is padded with blanks
  // or cut before the handler runs.
  if (registry.state.file_number > 0) registry.record.text.resize(STATION_RECORD_LENGTH, ' ');
  dispatch(frame, registry);
}

void apply_op_to_station_registry(Frame& frame, StationRegistry& registry) {
  frame.request.StateWord2 = static_cast<std::int16_t>(registry.state.file_number);
  run_local_file_op(frame, registry);
  // After a conflict this makes the other station's version the new image, so a repeated update is
  // compared with what was really stored.
  registry.state.image = registry.record.text;
}

// The two zeros in front give even a one-digit node three characters, the width of NodeId: 7 gives
// "007", 12 gives "012" and 123 stays "123".
std::string own_node_id(const Frame& frame) {
  if (frame.NetworkType == 0) return std::string(STANDALONE_NODE_ID);
  const auto digits = "00" + std::to_string(frame.hand_over.station.node_number);
  return digits.substr(digits.size() - 3);
}

// Scans from record 1 for a record that is free or already carries this node with no locks, and
// writes the station into it; if the scan reaches the end, a record is inserted. A record of this
// node that still lists locks is passed over. The loop ends only when the buffer holds an own,
// unlocked record after a request.
void claim_station_record(Frame& frame, StationRegistry& registry) {
  if (!is_plain_station_code(frame.StationCode)) {
    throw RunTimeError(kelto::frame::ERROR_BAD_NAME, "station code \"" + frame.StationCode + "\"");
  }
  auto& record = registry.record;
  frame.request.Operation = op::OP_OPEN;
  apply_op_to_station_registry(frame, registry);
  const auto own = own_node_id(frame);
  const auto own_and_unlocked = [&] {
    return field_slice(record.text, StationRecord::NodeId) == own &&
           blank(field_slice(record.text, StationRecord::LockList));
  };
  // With the position at 0, the first OP_GET_NEXT reads record 1.
  registry.state.current_record = 0;
  while (!own_and_unlocked()) {
    frame.request.Operation = op::OP_GET_NEXT;
    apply_op_to_station_registry(frame, registry);
    const bool read = frame.request.Status == op::STATUS_OK;
    // A failed read leaves the previous record in the buffer; freeing it keeps the next test from
    // going on with the scan past the end.
    if (!read) record.make_free();
    if (!record.is_free() && !own_and_unlocked()) continue;
    record.clear();
    record.set(StationRecord::RegisteredStation, frame.StationCode);
    record.set(StationRecord::NodeId, own);
    // A conflict leaves the other station's record in the buffer, and the scan goes on.
    frame.request.Operation = read ? op::OP_UPDATE : op::OP_INSERT;
    apply_op_to_station_registry(frame, registry);
  }
}

// Closing does not touch the station's record, which stays in the file for the next claim to find.
void close_station_registry(Frame& frame, StationRegistry& registry) {
  frame.request.Operation = op::OP_CLOSE;
  apply_op_to_station_registry(frame, registry);
}

}  // namespace kelto::ledger_files
