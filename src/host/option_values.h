// The values of options fields: what is wrong with one, how it is stored in an options text, and
// where it starts from when nothing was handed back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledger_files/options_layouts.h"

namespace kelto::host {

using ledger_files::OptionField;
using ledger_files::OptionKind;
using ledger_files::options_layout;
using ledger_files::options_layouts;
using ledger_files::OptionsLayout;
using ledger_files::OptionStart;
using ledger_files::output_block_fields;

// What is wrong with a field's value (as wide as the field), in words for the operator; none
// when the value is sound. `options` is the program's options text the value stands in, for a
// field that another field's choice leaves unread.
std::optional<std::string> check_option(const OptionField& field, std::string_view value,
                                        std::string_view options = {});

// Whether the program leaves the field unread, as the other fields of `options` stand.
bool unread(const OptionField& field, std::string_view options);
// Whether the field may be left blank, as the other fields of `options` stand.
bool may_be_blank(const OptionField& field, std::string_view options);

// The value as stored: numbers right-aligned, everything else left-aligned, as wide as the field.
std::string aligned_option(const OptionField& field, std::string_view value);

// The field's slice of an options text (blanks where the text is short).
std::string option_slice(std::string_view options, const OptionField& field, int base = 1);
void place_option(std::string& options, const OptionField& field, std::string_view value,
                  int base = 1);

// The first value of a field. `current_period` is the control record's (MMYY, may be blank);
// `today` is "YYYY-MM-DD".
struct OptionContext {
  std::string current_period_mmyy;
  int year = 2000, month = 1, day = 1;
};
std::string starting_value(const OptionField& field, const OptionContext& context);

// Checks an options text given on the command line (without its output block): no longer than
// the program's fields, each field sound. The text is padded with blanks to the block.
struct OptionsProblem {
  const OptionField* field = nullptr;  // none when the text as a whole is wrong
  std::string what;
};
std::optional<OptionsProblem> check_options_text(const OptionsLayout& layout,
                                                 std::string_view options);

// Checks a statement's output block as the station's report options record keeps it: each field
// as the form checks it, a blank one standing for the value the form starts it with. The
// statements hand the block back to the form and read it again in a closing run, so a value the
// form refuses would stop every statement. What is wrong names the field and its positions.
std::optional<std::string> check_saved_output_block(std::string_view block);

}  // namespace kelto::host
