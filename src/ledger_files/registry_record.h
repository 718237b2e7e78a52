// The record layout of the station registry ZNTRANS.DAT: one 256-character record per station,
// naming the data files it holds locked.
#pragma once

#include <array>
#include <string_view>

#include "ledger_files/layout.h"

namespace kelto::ledger_files {

inline constexpr std::string_view STATION_REGISTRY_NAME = "ZNTRANS.DAT";
inline constexpr std::string_view STANDALONE_NODE_ID = "100";
inline constexpr int LOCK_NAME_WIDTH = 9;

// A record of 256 zero bytes is free.
struct StationRecord : Record<256> {
  static constexpr Field NodeId{"NodeId", 1, 3};
  static constexpr Field RegisteredStation{"RegisteredStation", 4, 3};
  // One entry of LOCK_NAME_WIDTH per member of the held lock set: the name's length as a
  // character, the name, blanks. Blank when the station holds none.
  static constexpr Field LockList{"LockList", 7, 240};
  static constexpr std::array Fields{NodeId, RegisteredStation, LockList};

  bool is_free() const { return text.find_first_not_of('\0') == std::string::npos; }
  void make_free() { clear_to_zero_bytes(); }
};

static_assert(layout_fits(StationRecord::Fields, StationRecord::Length));

}  // namespace kelto::ledger_files
