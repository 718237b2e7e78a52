// The checks around registry requests, and the lock names of data files.
#include "ledger_files/registry_services.h"

#include <filesystem>
#include <system_error>

#include "frame/errors.h"
#include "platform/code_page.h"

namespace kelto::ledger_files {
namespace {

using kelto::frame::ERROR_LOCK_FAILED;
using kelto::frame::RunTimeError;

void begin_access(Frame& frame, StationRegistry& registry, bool read_access) {
  frame.request.Status = 0;
  frame.request.Status = static_cast<std::int16_t>(check_file_access(frame, registry, read_access));
  if (frame.request.Status != 0 && !registry.request_lock_problem.empty()) {
    throw RunTimeError(platform::ERROR_STORAGE_FAILED,
                       "the station registry cannot be locked: " + registry.request_lock_problem);
  }
  if (frame.request.Status != 0) {
    throw RunTimeError(ERROR_LOCK_FAILED, "the station registry is held by another station");
  }
}

}  // namespace

void note_file_use(Frame& frame, StationRegistry& registry) {
  if (registry.request_lock.held()) return;
  const auto path = std::filesystem::path(frame.common().DataDirectory) / REGISTRY_LOCK_NAME;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(frame.hand_over.station.lock_timeout_ms);
  registry.request_lock_problem.clear();
  try {
    registry.request_lock.take_before(path, deadline);
  } catch (const std::system_error& failure) {
    // No lock file can be opened: the access check refuses the request, with this reason rather
    // than another station's hold. The reason names the lock file by its path, which is UTF-8:
    // the screens show it in the code page.
    registry.request_lock_problem = platform::shown_in_code_page(failure.what());
  }
}

int check_file_access(const Frame&, const StationRegistry& registry, bool) {
  return registry.request_lock.held() ? 0 : 1;
}

void finish_file_access(Frame&, StationRegistry& registry) { registry.request_lock.release(); }

void prepare_network_file(Frame&, StationRegistry&) {}

void build_lock_name(std::string_view prefixed_name, std::string& lock_name_buffer) {
  lock_name_buffer = std::string(prefixed_name.empty() ? prefixed_name : prefixed_name.substr(1));
}

void begin_read_access(Frame& frame, StationRegistry& registry) {
  begin_access(frame, registry, true);
}

void begin_update_access(Frame& frame, StationRegistry& registry) {
  begin_access(frame, registry, false);
}

}  // namespace kelto::ledger_files
