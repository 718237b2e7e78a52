// One request on a data file through its access routine (key 0), and the checks the posting
// programs make of what a write answers: a write the books depend on that does not succeed is an
// error, which undoes the unit of work it belongs to.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "ledger_files/data_file.h"
#include "ledger_files/ledger_file_access.h"
#include "platform/keyed_files.h"

namespace kelto::posting {

using frame::Frame;
using ledger_files::DataFileBase;

// Performs the operation on the file; returns the status.
std::int16_t request(Frame& frame, DataFileBase& file, std::int16_t operation);
// True when the get found a record.
bool found(Frame& frame, DataFileBase& file, std::int16_t operation);
// Performs the write; any status but 0 raises an error naming the file and `what`.
void write_or_fail(Frame& frame, DataFileBase& file, std::int16_t operation, std::string_view what);
// The error of a write answered with `status`.
[[noreturn]] void fail_write(Frame& frame, DataFileBase& file, std::int16_t operation,
                             std::string_view what, std::int16_t status);

// How often a delete is tried again on a record that other stations keep changing.
inline constexpr int DELETE_CONFLICT_RETRIES = 100;

// Deletes the record read last. One that another station deleted since counts as deleted; one
// it changed is read again by its key and deleted as it stands now.
template <typename File>
void delete_as_read(Frame& frame, File& file, std::string_view what) {
  const auto image = file.record;
  for (int attempt = 1;; ++attempt) {
    const auto status = request(frame, file, platform::OP_DELETE);
    if (status == platform::STATUS_OK) return;
    if (status != platform::STATUS_CONFLICT || attempt == DELETE_CONFLICT_RETRIES) {
      fail_write(frame, file, platform::OP_DELETE, what, status);
    }
    file.record = image;
    if (!found(frame, file, platform::OP_GET_EQUAL)) return;
  }
}

// Deletes the record read last, as delete_as_read does, and reads the one after it by searching
// again from the deleted record's key; true when there is one.
template <typename File>
bool delete_and_read_on(Frame& frame, File& file, std::string_view what) {
  const auto image = file.record;
  delete_as_read(frame, file, what);
  file.record = image;
  return found(frame, file, platform::OP_GET_GREATER_OR_EQUAL);
}

// Reads the control record, lets `change` alter it and rewrites it; read and changed again while
// another station's rewrite comes between. Any other failure is an error naming `what`, and so
// is a record that keeps changing.
void rewrite_control_record(Frame& frame, ledger_files::ControlFile& control,
                            const std::function<void(ledger_files::ControlRecord&)>& change,
                            std::string_view what);

// Closes each file; closing one never opened is harmless.
void close_data_files(Frame& frame, std::initializer_list<DataFileBase*> files);

}  // namespace kelto::posting
