// The station's report options record (GLRPO + station): read, with an empty record made when
// the file holds none, and rewritten with a bounded retry that reads the record again after a
// conflict.
#pragma once

#include <functional>

#include "frame/frame.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::statements {

inline constexpr int OPTIONS_REWRITE_ATTEMPTS = 10;

// Reads the first record of the open options file; inserts an empty one when there is none.
void read_station_options(frame::Frame& frame, ledger_files::ReportOptionsFile& file);

// Rewrites the record with `store` applied to it. After a conflict the record is read again
// and `store` applied anew; a record that keeps changing is an error, as is a write refused
// for any other reason.
void rewrite_station_options(frame::Frame& frame, ledger_files::ReportOptionsFile& file,
                             const std::function<void(ledger_files::ReportOptionsRecord&)>& store);

}  // namespace kelto::statements
