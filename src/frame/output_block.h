// The output settings inside a program's options: where the report goes, and the copies, banner
// and form of a network print job.
#pragma once

#include <string>
#include <string_view>

namespace kelto::frame {

inline constexpr int OUTPUT_BLOCK_WIDTH = 40;

struct OutputBlock {
  char destination = ' ';  // "S" screen, a digit a network printer, anything else the local one
  std::string copies;      // 3 characters of decimal text
  char banner = ' ';       // "Y" = a banner page
  std::string form;        // 3 characters of decimal text
  bool to_screen() const { return destination == 'S'; }
  bool to_network_printer() const { return destination >= '0' && destination <= '9'; }
};

// `base` is 1-based within the options text; a short text reads as blank.
OutputBlock read_output_block(std::string_view options, int base);

}  // namespace kelto::frame
