// Looking accounts up once per run.
#include "posting/known_accounts.h"

#include "platform/keyed_files.h"
#include "posting/file_requests.h"

namespace kelto::posting {

using ledger_files::AccountRecord;

namespace {

KnownAccount known_account(const ledger_files::AccountFile& chart) {
  const auto& text = chart.record.text;
  const auto type = field_slice(text, AccountRecord::AccountType);
  return {std::string(field_slice(text, AccountRecord::Description)), type == "G", type == "M"};
}

}  // namespace

const KnownAccount* KnownAccounts::find(frame::Frame& frame, ledger_files::AccountFile& chart,
                                        const std::string& account) {
  // The pointer leads into found_, whose elements keep their address when others are added;
  // forget() ends its life.
  if (const auto known = found_.find(account); known != found_.end()) return &known->second;
  // An account that find_whole_chart noted as damaged fails here without a read, and its failure
  // stays in the map for later lookups.
  if (const auto damaged = damaged_.find(account); damaged != damaged_.end()) {
    throw damaged->second;
  }
  chart.record.clear();
  chart.record.set(AccountRecord::Account, account);
  if (!found(frame, chart, platform::OP_GET_EQUAL)) return nullptr;
  return &found_.emplace(account, known_account(chart)).first->second;
}

void KnownAccounts::find_whole_chart(frame::Frame& frame, ledger_files::AccountFile& chart) {
  chart.record.clear();
  for (auto operation = platform::OP_GET_FIRST;; operation = platform::OP_GET_NEXT) {
    try {
      if (!found(frame, chart, operation)) return;
      // An entry already present is left as it was, so an account found before this call keeps its
      // earlier description and flags.
      found_.emplace(chart.record.get(AccountRecord::Account), known_account(chart));
    } catch (const frame::RunTimeError& failure) {
      // Only damage is put off until the lookup; another error ends the reading at once.
      if (failure.number() != frame::ERROR_DAMAGED_RECORD) throw;
      std::string account;
      try {
        account = chart.record.get(AccountRecord::Account);
      } catch (const frame::RunTimeError&) {
        throw failure;  // cut too short to show its account: no lookup can be told apart
      }
      damaged_.emplace(std::move(account), failure);
    }
  }
}

// The failures noted for damaged accounts go too, so the next lookup reads those records again.
// Pointers given out by find() must not be used after this.
void KnownAccounts::forget() {
  found_.clear();
  damaged_.clear();
}

}  // namespace kelto::posting
