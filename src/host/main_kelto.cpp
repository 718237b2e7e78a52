// kelto: the menu side of a station, and the data files' way in and out.
#include <string>
#include <vector>

#include "host/kelto.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return kelto::host::kelto_main(arguments);
}
