// Opening, positioning and closing the files of a statement run.
#include "statements/statement_files.h"

#include "frame/errors.h"
#include "ledger_files/required_files.h"

namespace kelto::statements {
namespace {

using Layout = StatementLayoutRecord;
using platform::OP_GET_EQUAL;
using platform::OP_GET_FIRST;
using platform::OP_GET_NEXT;

bool read_layout(Frame& frame, ledger_files::LayoutFile& file, std::int16_t operation, int key) {
  return read_file(frame, file, operation, key);
}

// Finds the record by its code and leaves it in the file's buffer, which position_layout needs for
// its next read. The caller gets a copy that later reads do not change.
std::optional<Layout> read_income_mark(Frame& frame, ledger_files::LayoutFile& file) {
  file.record.clear();
  file.record.set(Layout::LayoutCode, INCOME_LAYOUT_MARK);
  if (!read_layout(frame, file, OP_GET_EQUAL, ledger_files::LAYOUT_CODE_KEY)) return std::nullopt;
  return file.record;
}

}  // namespace

// The operation must be in the request before the access routine runs. A status other than OK that
// comes back here reads as false, so callers do not tell the end of the file from another failure.
bool read_file(Frame& frame, ledger_files::DataFileBase& file, std::int16_t operation,
               int key_number) {
  frame.request.Operation = operation;
  ledger_files::access_with_key(frame, file, key_number);
  return frame.request.Status == platform::STATUS_OK;
}

bool read_chart(Frame& frame, ledger_files::AccountFile& chart, std::int16_t operation) {
  frame.request.Operation = operation;
  ledger_files::access_chart_account(frame, chart);
  return frame.request.Status == platform::STATUS_OK;
}

// Reads the chart from its first account until one matches, which moves the chart's position and
// overwrites its record. The comparison is exact, so the code must have the field's full width,
// blanks included.
bool chart_carries(Frame& frame, ledger_files::AccountFile& chart, const ledger_files::Field& field,
                   std::string_view code) {
  for (bool found = read_chart(frame, chart, platform::OP_GET_FIRST); found;
       found = read_chart(frame, chart, platform::OP_GET_NEXT)) {
    if (field_slice(chart.record.text, field) == code) return true;
  }
  return false;
}

void open_statement_files(Frame& frame, StatementFiles& files, AmountFile amounts) {
  // The handle count is raised before the first file is opened, and close_statement_files gives it
  // back after the last is closed.
  if (frame.handles.set_file_handle_count(frame::HANDLE_COUNT_REPORTS) != frame::HANDLES_OK) {
    throw frame::error_in_nothing(frame::ERROR_HANDLE_TABLE);
  }
  ledger_files::require_ledger_module(frame);
  ledger_files::open_required_file(frame, files.chart);
  ledger_files::open_required_file(frame, files.control);
  ledger_files::open_required_file(frame, files.layout);
  // The two tests exclude rather than select, so activity_and_budgets passes both and opens both
  // files, while activity or budgets alone opens one.
  if (amounts != AmountFile::budgets) ledger_files::open_required_file(frame, files.activity);
  if (amounts != AmountFile::activity) ledger_files::open_required_file(frame, files.budgets);
  // Callers use files.control.record straight after this call; the print run checks the period on
  // it.
  ledger_files::read_control_record(frame, files.control);
}

void close_statement_files(Frame& frame, StatementFiles& files) {
  // The open test lets this run after an opening that stopped halfway, or when only one amount
  // file was used. The casts give the list one pointer type.
  for (ledger_files::DataFileBase* file :
       {static_cast<ledger_files::DataFileBase*>(&files.chart),
        static_cast<ledger_files::DataFileBase*>(&files.control),
        static_cast<ledger_files::DataFileBase*>(&files.layout),
        static_cast<ledger_files::DataFileBase*>(&files.activity),
        static_cast<ledger_files::DataFileBase*>(&files.budgets)}) {
    if (file->is_open()) ledger_files::close_data_file(frame, *file);
  }
  (void)frame.handles.set_file_handle_count(0);  // the answer of a restore is not examined
}

// The result is a copy of the record, but the file's position counts too: LayoutFileSource reads
// on from it. A read by another key or of another record in between would lose the place.
std::optional<Layout> position_layout(Frame& frame, ledger_files::LayoutFile& file,
                                      LayoutStart start) {
  using ledger_files::LAYOUT_CODE_KEY;
  using ledger_files::LAYOUT_ORDER_KEY;
  auto& record = file.record;
  bool found = false;
  switch (start) {
    case LayoutStart::first_with_title:
      found = read_layout(frame, file, OP_GET_FIRST, LAYOUT_ORDER_KEY);
      // Records with a blank title are passed over. If the file ends first, found turns false and
      // the caller gets nothing.
      while (found && !above_blanks(field_slice(record.text, Layout::SectionTitle))) {
        found = read_layout(frame, file, OP_GET_NEXT, LAYOUT_ORDER_KEY);
      }
      break;
    case LayoutStart::first_with_main_account:
      found = read_layout(frame, file, OP_GET_FIRST, LAYOUT_ORDER_KEY);
      while (found && !above_blanks(field_slice(record.text, Layout::FirstMainAccount))) {
        found = read_layout(frame, file, OP_GET_NEXT, LAYOUT_ORDER_KEY);
      }
      break;
    case LayoutStart::first_income_section:
      // The code record is read by its code, again in layout order to take its place there,
      // and the section after it is the first of income and expense.
      found = read_income_mark(frame, file).has_value() &&
              read_layout(frame, file, OP_GET_EQUAL, LAYOUT_ORDER_KEY) &&
              read_layout(frame, file, OP_GET_NEXT, LAYOUT_ORDER_KEY);
      break;
  }
  if (!found) return std::nullopt;
  return record;
}

LayoutInUse read_layout_in_use(Frame& frame, ledger_files::LayoutFile& file, LayoutStart start,
                               const WalkStyle& style) {
  LayoutInUse layout;
  if (start == LayoutStart::first_income_section) {
    // The mark is read before the file is positioned, because this read goes by code and would
    // lose the place in layout order.
    layout.income_mark = read_income_mark(frame, file);
  }
  auto first = position_layout(frame, file, start);
  // With no first record the source starts unpositioned and yields nothing, so the file is not
  // read from an unknown place.
  LayoutFileSource rest(frame, file, first.has_value());
  layout.sections = sections_entered(std::move(first), rest, style);
  return layout;
}

std::string_view missing_layout_message(LayoutStart start) {
  switch (start) {
    case LayoutStart::first_with_title:
      return "The statement layout (GLRANGE) has no section with a title.";
    case LayoutStart::first_with_main_account:
      return "The statement layout (GLRANGE) has no section with a first main account.";
    case LayoutStart::first_income_section:
      break;
  }
  return "The statement layout (GLRANGE) has no section coded 2, or none after it.";
}

std::optional<Layout> LayoutFileSource::next_record() {
  // The flag is tested before the read. Once a read fails it stays false, and later calls return
  // nothing without another request.
  if (!positioned_ || !read_layout(frame_, file_, OP_GET_NEXT, ledger_files::LAYOUT_ORDER_KEY)) {
    positioned_ = false;
    return std::nullopt;
  }
  return file_.record;
}

}  // namespace kelto::statements
