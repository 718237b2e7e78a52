// The accounts of the chart that a run has found, with their descriptions, so that each is
// looked up once while the chart cannot change under it: for the whole of a list that names the
// accounts as the chart stood when it began, or for one lock set of a run that writes. Another
// station may replace the chart between two lock sets; an account not found is looked up again
// each time.
#pragma once

#include <string>
#include <unordered_map>

#include "frame/errors.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::posting {

struct KnownAccount {
  std::string description;
  // A group account's amounts are those of the accounts under it: one of its own would be left
  // out of every statement that lists its members instead.
  bool group = false;
  // A memo account is never added into the statements' totals: only a memo entry, which enters
  // no total either, may post to one.
  bool memo = false;
};

class KnownAccounts {
 public:
  // The account as the chart holds it, or null when the chart does not hold it. It stays where
  // it is for the rest of the run.
  const KnownAccount* find(frame::Frame& frame, ledger_files::AccountFile& chart,
                           const std::string& account);
  // Finds every account of the chart at once, in the snapshot the reads stand in now: a list
  // that reads the books afresh as it goes (after each write of its own) then names each account
  // as the chart stood when it began, never partly as another station has left it since; only an
  // account added since is found afresh. A damaged record does not stop the reading: its failure
  // is raised when its account is looked up, as a lookup of that account alone would raise it.
  void find_whole_chart(frame::Frame& frame, ledger_files::AccountFile& chart);
  // Lets go of every account found, so that the next lookups read the chart as it stands.
  void forget();

 private:
  std::unordered_map<std::string, KnownAccount> found_;
  std::unordered_map<std::string, frame::RunTimeError> damaged_;
};

}  // namespace kelto::posting
