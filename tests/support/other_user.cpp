/*
 * Settles what the other user may do by asking the kernel from a forked child that has become that
 * user, and picks places for tests by the answer. Scratch directories are made first and probed
 * afterwards, and one that fails is deleted. A process that may not change its user gets no from
 * each probe, so its callers receive empty paths.
 */
#include "support/other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

namespace kelto::testing {
namespace {

namespace fs = std::filesystem;

std::filesystem::path make_searchable_directory(const fs::path& parent, std::string_view kind) {
  std::random_device random;
  const auto directory = parent / ("kelto-" + std::string(kind) + "-" + std::to_string(random()));
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) return {};
  // The umask cuts the mode at creation, so it is set again here: under umask 077 the directory
  // starts as 0700 and becomes 0755.
  fs::permissions(directory,
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                      fs::perms::group_read | fs::perms::others_read,
                  error);
  // The probe resolves the whole path, so a parent closed to others fails it even though this
  // directory is 0755.
  if (!error && other_user_may(directory, X_OK)) return directory;
  fs::remove_all(directory, error);
  return {};
}

// A copy of the executables, removed when the test program ends.
struct CopiedExecutables {
  fs::path directory;
  ~CopiedExecutables() {
    std::error_code ignored;
    // The copies lie in a bin directory inside the scratch directory, so the parent is what has to
    // go.
    if (!directory.empty()) fs::remove_all(directory.parent_path(), ignored);
  }
};

}  // namespace

bool other_user_may(const std::filesystem::path& path, int mode) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Groups and gid change before the uid, because after setuid the child no longer has the right
    // to change them.
    if (setgroups(0, nullptr) != 0 || setgid(OTHER_USER_ID) != 0 || setuid(OTHER_USER_ID) != 0) {
      _exit(2);
    }
    // _exit skips static destructors; a plain exit would run the inherited CopiedExecutables
    // destructor and delete the copy the parent still uses.
    _exit(access(path.c_str(), mode) == 0 ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::path scratch_directory_others_reach(std::string_view kind) {
  std::error_code error;
  for (const fs::path& parent :
       {fs::temp_directory_path(error), fs::path("/tmp"), fs::path("/var/tmp")}) {
    if (parent.empty()) continue;
    if (auto directory = make_searchable_directory(parent, kind); !directory.empty()) {
      return directory;
    }
  }
  return {};
}

std::filesystem::path executables_others_run() {
  const char* bin = std::getenv("KELTO_BIN");
  if (bin == nullptr) return {};
  const fs::path own = bin;
  if (other_user_may(own / "kelto", X_OK) && other_user_may(own / "GLMENU", X_OK)) return own;
  static CopiedExecutables copy;
  if (!copy.directory.empty()) return copy.directory;
  const auto place = scratch_directory_others_reach("executables");
  if (place.empty()) return {};
  const auto directory = place / "bin";
  std::error_code error;
  fs::create_directory(directory, error);
  for (const auto& entry : fs::directory_iterator(own, error)) {
    if (!entry.is_regular_file()) continue;
    const auto target = directory / entry.path().filename();
    fs::copy_file(entry.path(), target, error);
    if (!error)
      fs::permissions(target,
                      fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec,
                      error);
    if (error) break;
  }
  fs::permissions(directory,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  error);
  copy.directory = directory;
  if (error || !other_user_may(directory / "kelto", X_OK)) return {};
  return directory;
}

PlaceOthersReach place_others_reach(std::string_view kind) {
  PlaceOthersReach place{scratch_directory_others_reach(kind), executables_others_run()};
  if (!place.found()) {
    std::error_code ignored;
    // A root present here means the executables were not found. On success nothing here removes
    // root, so that falls to the caller.
    if (!place.root.empty()) fs::remove_all(place.root, ignored);
    return {};
  }
  return place;
}

}  // namespace kelto::testing
