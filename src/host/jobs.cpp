// The menu's jobs.
#include "host/jobs.h"

#include <array>

namespace kelto::host {
namespace {

// Keeps the menu as one constant table and finds a job in it by program name or by letter. Both
// searches return a pointer into the table, good for the whole run, or null when nothing matches,
// so callers must test it.
constexpr std::string_view FORM = "KVXOUTPT";
constexpr std::string_view REPORT_OPTIONS = "LDUSETRP";

// The number ending some rows tells apart the six jobs that share REPORT_OPTIONS, 1 to 6 in menu
// order.
constexpr std::array JOBS{
    Job{'A', "Post journal entries", "LDUAPPLY", FORM},
    Job{'B', "Journal entry proof list", "LDRCHECK", FORM},
    Job{'C', "Open the next accounting period", "LDUNEWPD", "LDUNEWPD"},
    Job{'D', "Balance sheet", "LDRPOSIT", REPORT_OPTIONS, 1},
    Job{'E', "Income statement", "LDREARNS", REPORT_OPTIONS, 2},
    Job{'F', "Budget comparison", "LDRPLANS", REPORT_OPTIONS, 3},
    Job{'G', "Previous-year comparison", "LDRPRIOR", REPORT_OPTIONS, 4},
    Job{'H', "Twelve-month income and expense", "LDRMONTH", REPORT_OPTIONS, 5},
    Job{'I', "Twelve-month budget", "LDRPLNYR", FORM},
    Job{'J', "Sources and uses of funds", "LDRFUNDS", REPORT_OPTIONS, 6},
    Job{'K', "Closing statements", "LDUCLSPD", "LDUCLSPD"},
    Job{'L', "Posted entries report", "LDRAPPLD", FORM},
    Job{'M', "Other-module post list", "LDRFEEDS", "LDUFEEDS"},
    Job{'N', "Unposted entries list", "LDRPENDG", FORM},
    Job{'O', "Chart of accounts list", "LDRCHART", FORM},
    Job{'P', "Asset depreciation schedule", "LDRASSET", FORM},
    Job{'Q', "Loan amortization schedule", "LDRAMORT", FORM},
    Job{'R', "Year end", "LDUYREND", "LDUYREND"},
    Job{'S', "Drop old entries", "LDUDROPS", "LDUDROPS"},
};

}  // namespace

std::span<const Job> menu_jobs() { return JOBS; }

const Job* find_job(std::string_view program) {
  for (const auto& job : JOBS) {
    if (job.program == program) return &job;
  }
  for (const auto& job : JOBS) {
    // Runs only when no program matched. LDUFEEDS finds job M this way, but the two shared starts
    // are passed over because they would name several jobs.
    if (job.start == program && job.start != FORM && job.start != REPORT_OPTIONS) return &job;
  }
  return nullptr;
}

const Job* find_job_by_key(char key) {
  // Small letters count as capitals, so d finds job D; other characters stay as they are.
  if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  for (const auto& job : JOBS) {
    if (job.key == key) return &job;
  }
  return nullptr;
}

}  // namespace kelto::host
