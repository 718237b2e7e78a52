// The chart's accounts and their descriptions as one reading of it found them. A list that reads
// the books afresh as it goes (after each write of its own) names every account as the chart
// stood when it began, not partly as another station has since left it; an account that reading
// did not find is not in the chart for the list, whatever has been added since.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "frame/errors.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::posting {

class ChartReading {
 public:
  // Reads the whole chart in the snapshot the reads stand in now. A damaged record does not
  // stop the reading: its failure is raised when its account is looked up, as a lookup of that
  // account alone would raise it.
  void read(frame::Frame& frame, ledger_files::AccountFile& chart);
  // The account's description, or null when the reading did not find it.
  const std::string* description(const std::string& account) const;

 private:
  std::unordered_map<std::string, std::string> descriptions_;
  std::unordered_map<std::string, frame::RunTimeError> damaged_;
};

}  // namespace kelto::posting
