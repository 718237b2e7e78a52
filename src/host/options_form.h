// KVXOUTPT: the options form. Labelled fields for the program's options and for where its report
// goes, filled from the options handed back, else with sensible defaults; each value checked as
// it is left forwards, and the program started with exactly its own length of options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "host/option_values.h"

namespace kelto::host {

struct FormItem {
  const OptionField* field = nullptr;
  int base = 1;  // where the field's positions count from: 1, or the output block's position
  std::string value;
  // One of the output block's fields; a program without options of its own has its block at 1.
  bool in_block = false;
};

struct FormProblem {
  std::size_t item = 0;
  std::string what;
};

// The form's values, apart from any screen.
class OptionsForm {
 public:
  // `handed_back` is the options text without its mark: the program's fields, then the output
  // block as it was used; blank fields that must be given start from their defaults.
  OptionsForm(const OptionsLayout& layout, std::string_view handed_back,
              const OptionContext& context);

  const OptionsLayout& layout() const { return *layout_; }
  std::vector<FormItem>& items() { return items_; }
  const std::vector<FormItem>& items() const { return items_; }

  // Replaces the program's fields with a text given on the command line (padded with blanks)
  // and sets the destination.
  void fill_in(std::string_view fields_text, char destination);
  // What is wrong with an item's value, as the other fields stand; none when it is sound.
  std::optional<std::string> problem_of(std::size_t item) const;
  std::optional<FormProblem> first_problem() const;
  // The whole options text: exactly the program's length, output block included.
  std::string options_text() const;

 private:
  const OptionsLayout* layout_;
  OptionContext context_;
  std::vector<FormItem> items_;
};

frame::NextProgram run_options_form(frame::Frame& frame);

}  // namespace kelto::host
