// The statements' requests and the options the station's record keeps.
#include "statements/statement_options.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kelto::statements {
namespace {

using R = ledger_files::ReportOptionsRecord;

// Where each option goes in the request.
struct OptionPlace {
  Option option;
  // A pointer to member, so that one loop can fill the request's text fields by option.
  std::string StatementRequest::*request;
};
// The period is absent because its two halves are swapped on the way into the request, and the
// output block because it is no single option. read_statement_request handles both itself.
constexpr std::array PLACES{
    OptionPlace{Option::basis, &StatementRequest::basis},
    OptionPlace{Option::group_accounts, &StatementRequest::group_accounts},
    OptionPlace{Option::office, &StatementRequest::office},
    OptionPlace{Option::department, &StatementRequest::department},
    OptionPlace{Option::memo_accounts, &StatementRequest::memo_accounts},
    OptionPlace{Option::all_kinds, &StatementRequest::all_kinds},
    OptionPlace{Option::new_page, &StatementRequest::new_page},
    OptionPlace{Option::footer, &StatementRequest::footer},
    OptionPlace{Option::title, &StatementRequest::title},
};

const OptionPlace* place_of(Option option) {
  const auto found = std::find_if(PLACES.begin(), PLACES.end(),
                                  [&](const OptionPlace& place) { return place.option == option; });
  return found == PLACES.end() ? nullptr : &*found;
}

constexpr int MONTH_WIDTH = 2;

// With the period at position 1, "0793" has its month "07" at position 1 and its year "93" at
// position 3.
Field month_of(const OptionField& period) { return {"Month", period.position, MONTH_WIDTH}; }
Field year_of(const OptionField& period) {
  return {"Year", period.position + MONTH_WIDTH, MONTH_WIDTH};
}

// An option's text with the record field that keeps it. The period, MMYY in the options, is kept
// as its year and its month.
struct KeptPart {
  Field text;
  Field kept;
};
// Both directions, keep_options and options_from_record, go through these pairs, so what is stored
// from one place is put back there. An option the record does not keep gives an empty list and is
// passed over.
std::vector<KeptPart> kept_parts(const OptionField& field) {
  if (field.report_option == Option::period) {
    return {{month_of(field), R::OptionsMonth}, {year_of(field), R::OptionsYear}};
  }
  const auto kept = ledger_files::kept_option(field.report_option);
  if (!kept) return {};
  return {{field.text(), kept->field}};
}

}  // namespace

// Positions count from 1, and the result has the field's full width whatever the options hold:
// "ABC" read at position 3 for width 4 gives "C" and three blanks. A start past the end gives
// blanks only.
std::string option_text(std::string_view options, const Field& field) {
  std::string text(static_cast<std::size_t>(field.width), ' ');
  const auto start = static_cast<std::size_t>(field.position - 1);
  if (start < options.size()) {
    const auto part = options.substr(start, text.size());
    text.replace(0, part.size(), part);
  }
  return text;
}

// The pointer leads into the layout's own fields, and is null when the program does not have the
// option.
const OptionField* find_option(const OptionsLayout& layout, Option option) {
  const auto found =
      std::find_if(layout.fields.begin(), layout.fields.end(),
                   [&](const OptionField& field) { return field.report_option == option; });
  return found == layout.fields.end() ? nullptr : &*found;
}

StatementRequest read_statement_request(std::string_view options, const OptionsLayout& layout) {
  StatementRequest request;
  for (const auto& field : layout.fields) {
    if (const auto* place = place_of(field.report_option)) {
      request.*place->request = option_text(options, field.text());
    }
  }
  const auto* period = find_option(layout, Option::period);
  // The year goes first, so "0793" in the options becomes "9307" in the request. The period is
  // used without a test: a layout passed here must have one.
  request.period = option_text(options, year_of(*period)) + option_text(options, month_of(*period));
  request.output = frame::read_output_block(options, layout.block_position);
  return request;
}

// Changes the record in memory only; writing it to the file is left to the caller.
void keep_options(ledger_files::ReportOptionsRecord& record, std::string_view options,
                  const OptionsLayout& layout) {
  for (const auto& field : layout.fields) {
    for (const auto& part : kept_parts(field))
      record.set(part.kept, option_text(options, part.text));
  }
  // The block position counts from 1 and the text from 0. Options that end before the block store
  // an empty text, which also avoids a substr start past the end.
  const auto base = static_cast<std::size_t>(layout.block_position - 1);
  record.set(R::SavedOutputBlock,
             base < options.size() ? options.substr(base, frame::OUTPUT_BLOCK_WIDTH) : "");
}

std::string options_from_record(const ledger_files::ReportOptionsRecord& record,
                                const OptionsLayout& layout, std::span<const Option> left_blank) {
  // The text starts as blanks of the full width, so an option skipped below still holds its place
  // and those after it do not shift.
  std::string options(static_cast<std::size_t>(layout.fields_width()), ' ');
  for (const auto& field : layout.fields) {
    if (std::find(left_blank.begin(), left_blank.end(), field.report_option) != left_blank.end()) {
      continue;
    }
    for (const auto& part : kept_parts(field)) {
      ledger_files::write_text(options, part.text, field_slice(record.text, part.kept));
    }
  }
  return options;
}

}  // namespace kelto::statements
