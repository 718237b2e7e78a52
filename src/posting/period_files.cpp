// Opening and closing the files of opening a period.
#include "posting/period_files.h"

#include "ledger_files/required_files.h"
#include "posting/file_requests.h"
#include "posting/number_value.h"

namespace kelto::posting {
namespace {

// Reads after the first one: at most four in all, after which the record is used as it stands.
constexpr int FRESH_READS = 3;

// An oldest posted period that is no period at all asks for the record to be read afresh.
bool doubtful_control_record(const ledger_files::ControlRecord& record) {
  // A blank field reads as 0 and so is doubtful, as is 8813, whose month part is 13.
  const auto value = static_cast<long long>(
      leading_number_value(field_slice(record.text, ledger_files::ControlRecord::PostedDataStart)));
  return value < 8800 || value % 100 > 12;
}

void read_control(frame::Frame& frame, PeriodFiles& files) {
  files.control.record.clear();
  ledger_files::read_control_record(frame, files.control, ledger_files::NameAfter::report_output);
}

}  // namespace

void open_period_files(frame::Frame& frame, PeriodFiles& files) {
  ledger_files::open_required_file(frame, files.activity);
  ledger_files::open_required_file(frame, files.posted_headers);
  ledger_files::open_required_file(frame, files.posted_lines);
  ledger_files::open_required_file(frame, files.budgets);
  ledger_files::open_required_file(frame, files.control);
  ledger_files::claim_station_record(frame, files.registry);
  read_control(frame, files);
  for (int read = 0; read < FRESH_READS && doubtful_control_record(files.control.record); ++read) {
    // Closed and opened again so that the next read starts from a fresh open, not from the one
    // that gave the doubtful record.
    ledger_files::close_data_file(frame, files.control);
    ledger_files::open_required_file(frame, files.control);
    read_control(frame, files);
  }
}

void close_period_files(frame::Frame& frame, PeriodFiles& files) {
  // run_period_opening sets this as the close list before it opens the files, so it may meet files
  // not yet open. The registry, claimed after the data files were opened, is closed before them.
  ledger_files::close_station_registry(frame, files.registry);
  close_data_files(frame, {&files.control, &files.activity, &files.posted_headers,
                           &files.posted_lines, &files.budgets});
}

}  // namespace kelto::posting
