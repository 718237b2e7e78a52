// Looking accounts up once per run.
#include "posting/known_accounts.h"

#include "platform/keyed_files.h"
#include "posting/file_requests.h"

namespace kelto::posting {

const KnownAccount* KnownAccounts::find(frame::Frame& frame, ledger_files::AccountFile& chart,
                                        const std::string& account) {
  if (const auto known = found_.find(account); known != found_.end()) return &known->second;
  chart.record.clear();
  chart.record.set(ledger_files::AccountRecord::Account, account);
  if (!found(frame, chart, platform::OP_GET_EQUAL)) return nullptr;
  const auto& record = chart.record;
  const auto type = field_slice(record.text, ledger_files::AccountRecord::AccountType);
  KnownAccount known{
      std::string(field_slice(record.text, ledger_files::AccountRecord::Description)), type == "G",
      type == "M"};
  return &found_.emplace(account, std::move(known)).first->second;
}

}  // namespace kelto::posting
