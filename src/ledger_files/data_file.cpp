// The access routine that every data file shares.
#include "ledger_files/data_file.h"

#include "frame/errors.h"
#include "frame/services.h"
#include "ledger_files/file_manager_call.h"
#include "ledger_files/line_protection.h"

namespace kelto::ledger_files {
namespace {

using kelto::frame::RunTimeError;

bool opens(int operation) {
  return operation == platform::OP_OPEN || operation == platform::OP_CREATE;
}

bool reads(int operation) {
  switch (operation) {
    case platform::OP_GET_EQUAL:
    case platform::OP_GET_NEXT:
    case platform::OP_GET_PREVIOUS:
    case platform::OP_GET_GREATER_OR_EQUAL:
    case platform::OP_GET_FIRST:
    case platform::OP_GET_LAST:
      return true;
    default:
      return false;
  }
}

}  // namespace

DataFileBase::DataFileBase(const CatalogueEntry& entry)
    : entry_(&entry), line_keys_(std::random_device{}()) {}

std::string DataFileBase::name(const Frame& frame) const {
  if (entry_->per_station && !is_plain_station_code(frame.StationCode)) {
    throw RunTimeError(kelto::frame::ERROR_BAD_NAME, "station code \"" + frame.StationCode + "\"");
  }
  auto name = file_name_for(*entry_, frame.StationCode);
  if (!platform::is_plain_file_name(name)) {
    throw RunTimeError(kelto::frame::ERROR_BAD_NAME, "data file name \"" + name + "\"");
  }
  return name;
}

void DataFileBase::apply(Frame& frame, StationRegistry* lock_set_registry) {
  auto& request = frame.request;
  if (!in_use(entry_->in_use, frame.common())) {
    request.Status = platform::STATUS_OK;
    return;
  }
  request.FileName = name(frame);
  const auto operation = request.Operation;
  request_with_protection(frame, lock_set_registry);
  if (opens(operation) && request.Status == platform::STATUS_OK) bind(request);
  if (reads(operation)) record_damaged_ = false;
  if (reads(operation) && request.Status == platform::STATUS_OK) {
    check_record_read(frame, operation);
  } else if (entry_->protected_lines) {
    unscramble_and_verify_line_record(operation, buffer());
  }
  if (operation == platform::OP_GET_EQUAL && request.Status != platform::STATUS_OK &&
      entry_->not_in_file != nullptr) {
    write_text(buffer(), *entry_->not_in_file, NOT_IN_FILE);
  }
}

// The request itself, with the file's state words carried in and out. A protected line goes
// out scrambled; should the request raise an error, the caller's plain line is put back first.
void DataFileBase::request_with_protection(Frame& frame, StationRegistry* lock_set_registry) {
  auto& request = frame.request;
  auto& record = buffer();
  const auto operation = request.Operation;
  if (entry_->protected_lines) {
    scramble_line_record(operation, record, draw_line_key(line_keys_));
  }
  request.StateWord1 = state_.word1;
  request.StateWord2 = state_.word2;
  try {
    call_file_manager(frame, record, lock_set_registry);
  } catch (const RunTimeError&) {
    state_ = {request.StateWord1, request.StateWord2};
    if (entry_->protected_lines && carries_record(operation)) {
      kelto::frame::unscramble_record_text(record, LINE_SCRAMBLE_START);
    }
    throw;
  }
  state_ = {request.StateWord1, request.StateWord2};
}

// A record found is as long as the file's records, or it is damaged. A damaged line taken by
// the caller is unscrambled as far as it was read; its checksum cannot hold and is not tried.
void DataFileBase::check_record_read(Frame& frame, int operation) {
  auto& record = buffer();
  const auto length = static_cast<std::size_t>(binding_.record_length);
  if (length == 0 || record.size() == length) {
    if (entry_->protected_lines) unscramble_and_verify_line_record(operation, record);
    return;
  }
  if (!take_damaged_) {
    throw RunTimeError(kelto::frame::ERROR_DAMAGED_RECORD,
                       damaged_record_text(frame.request.FileName, record.size(), length));
  }
  record_damaged_ = true;
  ++damaged_reads_;
  if (record.size() > length) record.resize(length);
  if (entry_->protected_lines) kelto::frame::unscramble_record_text(record, LINE_SCRAMBLE_START);
  record.resize(length, ' ');
}

void DataFileBase::bind(const platform::FileRequest& request) {
  binding_ = {request.BufferFileNumber, request.RecordLength};
  if (request.Operation == platform::OP_OPEN) record_count_ = request.RecordCount;
  // The record is as long as the file's records; a file of another module may differ from the
  // length the ledger knows.
  if (request.RecordLength > 0) {
    buffer().resize(static_cast<std::size_t>(request.RecordLength), ' ');
  }
}

void access_with_key(Frame& frame, DataFileBase& file, int key_number, NameAfter name_after) {
  frame.request.KeyNumber = static_cast<std::int16_t>(key_number);
  file.apply(frame);
  if (name_after == NameAfter::report_output) frame.request.FileName = frame.report_output_name;
}

void close_data_file(Frame& frame, DataFileBase& file) {
  frame.request.Operation = platform::OP_CLOSE;
  file.apply(frame);
}

}  // namespace kelto::ledger_files
