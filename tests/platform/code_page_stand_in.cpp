// The printer converts its text with the terminal's code page table. Where that table is not
// linked into this test program, text passes unchanged: the printer tests use plain ASCII, on
// which both agree.
#include <string>
#include <string_view>

namespace kelto::platform {

__attribute__((weak)) std::string cp437_to_utf8(std::string_view text) { return std::string(text); }

}  // namespace kelto::platform
