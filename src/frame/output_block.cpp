// Reading the output settings out of a program's options.
#include "frame/output_block.h"

namespace kelto::frame {

OutputBlock read_output_block(std::string_view options, int base) {
  std::string block(OUTPUT_BLOCK_WIDTH, ' ');
  const auto start = static_cast<std::size_t>(base - 1);
  if (start < options.size()) {
    const auto part = options.substr(start, OUTPUT_BLOCK_WIDTH);
    block.replace(0, part.size(), part);
  }
  return {block[0], block.substr(1, 3), block[19], block.substr(20, 3)};
}

}  // namespace kelto::frame
