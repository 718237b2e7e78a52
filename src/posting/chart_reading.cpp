// Reading the chart once for a list.
#include "posting/chart_reading.h"

#include "platform/keyed_files.h"
#include "posting/file_requests.h"

namespace kelto::posting {

using ledger_files::AccountRecord;

// Walks the chart once and sorts its records into two maps by account: descriptions for those that
// read well, the caught failure for damaged ones. description() answers from these maps alone, so
// until read() has run it finds no account.
void ChartReading::read(frame::Frame& frame, ledger_files::AccountFile& chart) {
  descriptions_.clear();
  damaged_.clear();
  chart.record.clear();
  auto operation = platform::OP_GET_FIRST;
  for (;;) {
    try {
      if (!found(frame, chart, operation)) return;
      descriptions_.emplace(chart.record.get(AccountRecord::Account),
                            field_slice(chart.record.text, AccountRecord::Description));
    } catch (const frame::RunTimeError& failure) {
      if (failure.number() != frame::ERROR_DAMAGED_RECORD) throw;
      std::string account;
      try {
        account = chart.record.get(AccountRecord::Account);
      } catch (const frame::RunTimeError&) {
        throw failure;  // cut too short to show its account: no lookup can be told apart
      }
      damaged_.emplace(std::move(account), failure);
    }
    // Set after the catch, so a damaged record is stepped past like a good one.
    operation = platform::OP_GET_NEXT;
  }
}

// Damaged accounts are looked up first, since they have no description and would otherwise pass
// for absent. The pointer leads into the map and lasts only until the next read().
const std::string* ChartReading::description(const std::string& account) const {
  if (const auto damaged = damaged_.find(account); damaged != damaged_.end()) {
    throw damaged->second;
  }
  const auto known = descriptions_.find(account);
  return known == descriptions_.end() ? nullptr : &known->second;
}

}  // namespace kelto::posting
