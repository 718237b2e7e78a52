// The data files of a statement run: the chart of accounts, the control record, the layout in
// layout order, and the activity or budget records; their opening, the layout's starting
// position for each kind of statement, and the close list.
#pragma once

#include <optional>

#include "ledger_files/ledger_file_access.h"
#include "statements/layout_fit.h"
#include "statements/layout_walk.h"

namespace kelto::statements {

using frame::Frame;

struct StatementFiles {
  ledger_files::AccountFile chart;
  ledger_files::ControlFile control;
  ledger_files::LayoutFile layout;
  ledger_files::ActivityFile activity;
  ledger_files::BudgetFile budgets;
};

enum class AmountFile { activity, budgets, activity_and_budgets };

// Raises the open-file table, opens GLACCTNN, GLCTL, GLRANGE and the amount file, and reads the
// control record. A file that cannot be opened is an error that names it.
void open_statement_files(Frame& frame, StatementFiles& files, AmountFile amounts);
// Closes every file (harmless for one never opened) and gives the open-file table back.
void close_statement_files(Frame& frame, StatementFiles& files);

// Where a statement's walk starts in the layout.
enum class LayoutStart {
  first_with_title,         // the balance sheet: the first record with a title
  first_with_main_account,  // the previous-year comparison
  first_income_section,     // the record after the last balance-sheet section (code " 2")
};
// Positions GLRANGE and returns the first record of the walk, none when there is none (no
// record, or no code " 2" record for a statement of income and expense).
std::optional<StatementLayoutRecord> position_layout(Frame& frame, ledger_files::LayoutFile& file,
                                                     LayoutStart start);
// The layout as a walk from that start reads it (the file is left positioned past its end).
LayoutInUse read_layout_in_use(Frame& frame, ledger_files::LayoutFile& file, LayoutStart start,
                               const WalkStyle& style);
// What the operator is told when the layout holds no record for the walk to start from.
std::string_view missing_layout_message(LayoutStart start);

// The layout records after the positioned one, read forward in layout order.
class LayoutFileSource : public LayoutSource {
 public:
  LayoutFileSource(Frame& frame, ledger_files::LayoutFile& file, bool positioned)
      : frame_(frame), file_(file), positioned_(positioned) {}
  std::optional<StatementLayoutRecord> next_record() override;

 private:
  Frame& frame_;
  ledger_files::LayoutFile& file_;
  bool positioned_;
};

// One request through a file's access routine (the chart's names the report output after it);
// true when it found a record.
bool read_chart(Frame& frame, ledger_files::AccountFile& chart, std::int16_t operation);
bool read_file(Frame& frame, ledger_files::DataFileBase& file, std::int16_t operation,
               int key_number = 0);
// Whether an account of the chart carries `code` in its `field` (its office or department). The
// office and department files are kept outside the ledger, and may lack a code the chart uses.
bool chart_carries(Frame& frame, ledger_files::AccountFile& chart, const ledger_files::Field& field,
                   std::string_view code);

}  // namespace kelto::statements
