// Opening and closing the posting files, and the posting lock set.
#include "posting/posting_files.h"

#include "ledger_files/required_files.h"
#include "posting/file_requests.h"

namespace kelto::posting {

void open_first_pass_files(Frame& frame, PostingFiles& files) {
  ledger_files::open_required_file(frame, files.work_headers);
  ledger_files::open_required_file(frame, files.control);
  ledger_files::open_required_file(frame, files.summaries_due);
}

void open_posting_files(Frame& frame, PostingFiles& files) {
  ledger_files::open_required_file(frame, files.work_lines);
  ledger_files::open_required_file(frame, files.posted_headers);
  ledger_files::open_required_file(frame, files.posted_lines);
  ledger_files::open_required_file(frame, files.accounts);
  ledger_files::open_required_file(frame, files.activity);
  ledger_files::claim_station_record(frame, files.registry);
}

void close_posting_files(Frame& frame, PostingFiles& files) {
  ledger_files::close_station_registry(frame, files.registry);
  close_data_files(
      frame, {&files.work_headers, &files.work_lines, &files.posted_headers, &files.posted_lines,
              &files.control, &files.accounts, &files.activity, &files.summaries_due});
}

void begin_posting_lock_set(Frame& frame, PostingFiles& files) {
  // Each entry is judged against the chart as it stands in the lock set that posts it: another
  // station's load may have dropped or retyped an account since the last one.
  files.known_accounts.forget();
  const auto members = files.lock_set_members();
  ledger_files::begin_lock_set(frame, files.registry, members);
}

void end_posting_lock_set(Frame& frame, PostingFiles& files) {
  const auto members = files.lock_set_members();
  ledger_files::end_lock_set(frame, files.registry, members);
}

}  // namespace kelto::posting
