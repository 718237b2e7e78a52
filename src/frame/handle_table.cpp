// The open-file table model.
#include "frame/handle_table.h"

namespace kelto::frame {

// Changes the modelled table size: a count from 20 to 255 saves the current size first, and 0
// restores the saved one.
int HandleTable::set_file_handle_count(int count) {
  if (count != 0 && (count < 20 || count > 255)) return HANDLES_BAD_COUNT;
  if (count == 0) {
    if (!saved_) return HANDLES_BAD_SAVE;
    entries_ = saved_entries_;
    return HANDLES_OK;
  }
  saved_ = true;
  saved_entries_ = entries_;
  entries_ = count;
  return HANDLES_OK;
}

}  // namespace kelto::frame
