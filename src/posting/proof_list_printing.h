// Printing the journal entry proof list: each waiting entry of the range with its lines, its
// totals and descriptions, and its checks; each listed entry's flag rewritten as it is printed.
#pragma once

#include "frame/report_output.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"
#include "posting/known_accounts.h"
#include "posting/proof_list_request.h"
#include "posting/proof_listing.h"

namespace kelto::posting {

struct ProofListFiles {
  // A damaged entry is listed as in error, so that the list goes on and posting passes it over.
  ProofListFiles() {
    headers.take_damaged_records();
    lines.take_damaged_records();
  }

  ledger_files::WorkHeaderFile headers;
  ledger_files::WorkLineFile lines;
  ledger_files::ControlFile control;
  ledger_files::AccountFile accounts;
  KnownAccounts known_accounts;
};

inline constexpr int PROOF_ERROR_COUNT_LIMIT = 999;

struct ProofListResult {
  int listed = 0;
  int error_count = 0;  // entries flagged in error, at most PROOF_ERROR_COUNT_LIMIT
  bool aborted = false;
  ListedEntries entries;  // each entry listed, as printed
};

ProofListResult print_journal_entry_proof_list(frame::Frame& frame, ProofListFiles& files,
                                               frame::ReportOutput& output,
                                               const ProofListRequest& request);

}  // namespace kelto::posting
