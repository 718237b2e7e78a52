#include "host/messages.h"

#include <iostream>

#include "platform/code_page.h"

namespace kelto::host {

void tell(std::string line) {
  platform::blank_control_characters(line);
  std::cerr << line << '\n';
}

}  // namespace kelto::host
