// The files of a posting run, its close list and its lock set: the work and posted journal files
// and the activity records locked together around each posted entry.
#pragma once

#include <array>

#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/lock_set.h"
#include "ledger_files/station_registry.h"
#include "ledger_files/summary_records.h"
#include "posting/known_accounts.h"

namespace kelto::posting {

using frame::Frame;
using SummaryDueFile = ledger_files::CatalogueFile<ledger_files::SummaryDueRecord, "GLSUMDUE">;

struct PostingFiles {
  // A damaged waiting entry is passed over with its reason, not an error that stops every run.
  PostingFiles() {
    work_headers.take_damaged_records();
    work_lines.take_damaged_records();
  }

  ledger_files::WorkHeaderFile work_headers;
  ledger_files::WorkLineFile work_lines;
  ledger_files::PostedHeaderFile posted_headers;
  ledger_files::PostedLineFile posted_lines;
  ledger_files::ControlFile control;
  ledger_files::AccountFile accounts;
  ledger_files::ActivityFile activity;
  SummaryDueFile summaries_due;
  ledger_files::StationRegistry registry;
  KnownAccounts known_accounts;

  // The lock set's members in the order they are locked.
  std::array<ledger_files::DataFileBase*, 5> lock_set_members() {
    return {&work_headers, &work_lines, &posted_headers, &posted_lines, &activity};
  }
};

// The first pass opens the work headers, the control record and the summaries owed.
void open_first_pass_files(Frame& frame, PostingFiles& files);
// The second pass opens the rest, then claims the station's registry record.
void open_posting_files(Frame& frame, PostingFiles& files);
// Also the close list of the error recovery; closing a file never opened is harmless.
void close_posting_files(Frame& frame, PostingFiles& files);

void begin_posting_lock_set(Frame& frame, PostingFiles& files);
void end_posting_lock_set(Frame& frame, PostingFiles& files);

}  // namespace kelto::posting
