// The station's report options record.
#include "statements/station_options.h"

#include "frame/errors.h"
#include "statements/statement_files.h"

namespace kelto::statements {

void read_station_options(frame::Frame& frame, ledger_files::ReportOptionsFile& file) {
  if (read_file(frame, file, platform::OP_GET_FIRST)) return;
  // Emptied first so that nothing left in the buffer goes into the new record. After the insert
  // the buffer holds that record, and the caller can go on as after a read.
  file.record.clear();
  if (!read_file(frame, file, platform::OP_INSERT)) {
    throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                              file.name(frame) + ": the options record could not be made (status " +
                                  std::to_string(frame.request.Status) + ")");
  }
}

void rewrite_station_options(frame::Frame& frame, ledger_files::ReportOptionsFile& file,
                             const std::function<void(ledger_files::ReportOptionsRecord&)>& store) {
  // The first attempt works on the record already in the buffer, so the caller must have read it
  // before.
  for (int attempt = 1; attempt <= OPTIONS_REWRITE_ATTEMPTS; ++attempt) {
    // Applied on each attempt, because reading again replaces the buffer and drops the changes
    // made to it.
    store(file.record);
    if (read_file(frame, file, platform::OP_UPDATE)) return;
    if (frame.request.Status != platform::STATUS_CONFLICT) {
      throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                                file.name(frame) + ": the options could not be saved (status " +
                                    std::to_string(frame.request.Status) + ")");
    }
    // Another run changed the record since it was read: read it again before rewriting.
    read_station_options(frame, file);
  }
  // Reached after the tenth conflict. The buffer then holds the record as read again, without the
  // changes of `store`.
  throw frame::RunTimeError(platform::ERROR_STORAGE_BUSY,
                            file.name(frame) + ": the options record kept changing");
}

}  // namespace kelto::statements
