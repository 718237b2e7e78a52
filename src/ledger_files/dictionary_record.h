// The record layout of the file dictionary ZNIDX: one definition per file that the programs
// create themselves.
#pragma once

#include <array>

#include "ledger_files/layout.h"

namespace kelto::ledger_files {

inline constexpr int KEY_NUMBER_COUNT = 80;

// ZNIDX, key 0 = definition name.
struct FileDefinitionRecord : Record<379> {
  static constexpr Field DefinitionName{"DefinitionName", 1, 8};
  static constexpr Field DefinitionRecordLength{"DefinitionRecordLength", 9, 4, Kind::Count};
  static constexpr Field DefinitionFlag{"DefinitionFlag", 13, 1};
  // For each key in order: a segment count, then position and length of each segment; a count
  // of 0 (or blank) ends the list. Each a 4-character decimal text.
  static constexpr Field KeyNumbers{"KeyNumbers", 40, 4, Kind::Count, KEY_NUMBER_COUNT, true};
  static constexpr std::array Fields{DefinitionName, DefinitionRecordLength, DefinitionFlag,
                                     KeyNumbers};
};

static_assert(layout_fits(FileDefinitionRecord::Fields, FileDefinitionRecord::Length));

}  // namespace kelto::ledger_files
