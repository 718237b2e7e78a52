// Requests on data files and the checks of their answers.
#include "posting/file_requests.h"

#include <string>

#include "frame/errors.h"
#include "ledger_files/required_files.h"

namespace kelto::posting {
namespace {

// Sends requests to data files through the frame's one request block and turns bad answers to
// writes into errors. The other helpers go through request(), which leaves the status to its
// caller; found() reduces it to true or false, and write_or_fail() hands a bad one to
// fail_write(). rewrite_control_record() tries again on a conflict, at most this many times.
constexpr int CONFLICT_RETRIES = 100;

std::string_view operation_words(std::int16_t operation) {
  switch (operation) {
    case platform::OP_INSERT:
      return "added";
    case platform::OP_UPDATE:
      return "rewritten";
    case platform::OP_DELETE:
      return "deleted";
    default:
      return "written";
  }
}

}  // namespace

// The status is returned because the next request on the same frame overwrites the block.
std::int16_t request(Frame& frame, DataFileBase& file, std::int16_t operation) {
  frame.request.Operation = operation;
  ledger_files::access_with_key(frame, file, 0);
  return frame.request.Status;
}

// A get past the last record is merely false, which is how the reading loops end.
bool found(Frame& frame, DataFileBase& file, std::int16_t operation) {
  return request(frame, file, operation) == platform::STATUS_OK;
}

void write_or_fail(Frame& frame, DataFileBase& file, std::int16_t operation,
                   std::string_view what) {
  const auto status = request(frame, file, operation);
  if (status != platform::STATUS_OK) fail_write(frame, file, operation, what, status);
}

// With `what` "control record", an update and status 5, the text after the file name reads
// "control record could not be rewritten (status 5)".
void fail_write(Frame& frame, DataFileBase& file, std::int16_t operation, std::string_view what,
                std::int16_t status) {
  throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                            file.name(frame) + ": " + std::string(what) + " could not be " +
                                std::string(operation_words(operation)) + " (status " +
                                std::to_string(status) + ")");
}

void rewrite_control_record(Frame& frame, ledger_files::ControlFile& control,
                            const std::function<void(ledger_files::ControlRecord&)>& change,
                            std::string_view what) {
  for (int attempt = 0; attempt < CONFLICT_RETRIES; ++attempt) {
    // Each attempt starts from a fresh reading, so `change` works on what the other station left.
    // It may run several times and should depend only on the record it is given.
    control.record.clear();
    ledger_files::read_control_record(frame, control);
    change(control.record);
    const auto status = request(frame, control, platform::OP_UPDATE);
    if (status == platform::STATUS_OK) return;
    if (status != platform::STATUS_CONFLICT) {
      write_or_fail(frame, control, platform::OP_UPDATE, what);
    }
  }
  throw frame::RunTimeError(platform::ERROR_STORAGE_BUSY,
                            control.name(frame) + ": " + std::string(what) + " kept changing");
}

void close_data_files(Frame& frame, std::initializer_list<DataFileBase*> files) {
  for (DataFileBase* file : files) ledger_files::close_data_file(frame, *file);
}

}  // namespace kelto::posting
