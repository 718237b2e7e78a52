// Parts of a test run as a user that owns nothing here, so that a file's mode means something to
// a test run by the superuser. What that user needs is put where it can reach it, wherever the
// clone and the temporary directory stand and whatever the umask.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace kelto::testing {

inline constexpr uid_t OTHER_USER_ID = 65534;

// Whether the other user may use `path` as access(2) asks (R_OK, W_OK, X_OK).
bool other_user_may(const std::filesystem::path& path, int mode);

// A new directory, named for the kind of test, that the other user can reach and search: under
// the system's temporary directory when it can, else under /tmp or /var/tmp. Empty when no
// such place is found.
std::filesystem::path scratch_directory_others_reach(std::string_view kind);

// The ledger's executables where the other user can run them: their own directory when it can,
// else a copy made once for the test run and removed at its end. Empty when no such place is
// found.
std::filesystem::path executables_others_run();

// Both of them for one test, or neither (then empty): a test that finds none skips.
struct PlaceOthersReach {
  std::filesystem::path root, bin;
  bool found() const { return !root.empty() && !bin.empty(); }
};
PlaceOthersReach place_others_reach(std::string_view kind);

}  // namespace kelto::testing
