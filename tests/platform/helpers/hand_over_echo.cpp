// A program the tests start through a real exec: it writes its hand-over to standard output,
// then whether the hand-over's descriptor is gone. Handed "hold", it then stays until its
// standard input closes, so that a test can see what outlives the exec.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/process.h"

int main() {
  const char* named = std::getenv("KELTO_HANDOVER_FD");
  const int descriptor = named ? std::atoi(named) : -1;
  const auto bytes = kelto::platform::read_hand_over();
  if (!bytes) {
    std::cout << "no hand-over" << std::flush;
    return 1;
  }
  const bool closed = ::fcntl(descriptor, F_GETFD) == -1;
  const bool unnamed = std::getenv("KELTO_HANDOVER_FD") == nullptr;
  std::cout << *bytes << (closed && unnamed ? "|gone" : "|still there") << std::flush;
  if (*bytes == "hold") {
    char c;
    while (::read(0, &c, 1) > 0) {
    }
  }
  return 0;
}
