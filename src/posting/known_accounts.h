// The accounts of the chart that a run has found, with their descriptions, so that each is
// looked up once per run. The chart is not part of any lock set, so a lookup repeated under one
// would not make a check any safer; an account not found is looked up again each time.
#pragma once

#include <string>
#include <unordered_map>

#include "ledger_files/ledger_file_access.h"

namespace kelto::posting {

class KnownAccounts {
 public:
  // The account's description, or null when the chart does not hold it. The description stays
  // where it is for the rest of the run.
  const std::string* find(frame::Frame& frame, ledger_files::AccountFile& chart,
                          const std::string& account);

 private:
  std::unordered_map<std::string, std::string> found_;
};

}  // namespace kelto::posting
