// A model of the process's open-file table, which the statement and posting programs enlarge
// before they open their files and restore in their close lists.
#pragma once

namespace kelto::frame {

inline constexpr int HANDLE_COUNT_REPORTS = 40;
inline constexpr int HANDLES_OK = 0;
inline constexpr int HANDLES_OLD_DOS = 1;
inline constexpr int HANDLES_BAD_COUNT = 2;
inline constexpr int HANDLES_BAD_SAVE = 3;

// A model of the process's open-file table: enlarged to a count, and restored.
class HandleTable {
 public:
  int set_file_handle_count(int count);
  int entry_count() const { return entries_; }

 private:
  int entries_ = 20;
  bool saved_ = false;
  int saved_entries_ = 0;
};

}  // namespace kelto::frame
