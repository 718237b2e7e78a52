// Record layouts of the journal files: entries waiting (GLWRKJE, GLWRKAMT), posted (GLPSTJE,
// GLPSTAMT) and handed over by other modules (GLTJE + station, GLTAM + station).
#pragma once

#include <array>

#include "ledger_files/layout.h"

namespace kelto::ledger_files {

// The fields every entry header begins with, handed-over ones too; key 0 = serial + suffix.
struct EntryHeaderFields {
  static constexpr Field SerialNumber{"SerialNumber", 1, 6, Kind::Digits};
  static constexpr Field SerialSuffix{"SerialSuffix", 7, 1};
  static constexpr Field EntryNumber{"EntryNumber", 8, 4};
  static constexpr Field EntryPeriod{"EntryPeriod", 12, 4, Kind::Period};
  static constexpr Field EntryDate{"EntryDate", 16, 6, Kind::Date, 1, true};
  static constexpr Field EntryKind{"EntryKind", 22, 1};
  static constexpr Field EntryText1{"EntryText1", 23, 30};
  static constexpr Field EntryText2{"EntryText2", 53, 30};
};

// The fields the work and the posted header share. Posting copies the whole work header, so a
// posted entry keeps the flag its proof list gave it and the characters after it.
struct JournalHeaderFields : EntryHeaderFields {
  static constexpr Field EnteredBy{"EnteredBy", 83, 3};
  // "0" passed, "1" in error; blank before the proof list, and in a summary entry.
  static constexpr Field EntryErrorFlag{"EntryErrorFlag", 86, 1, Kind::Flag, 1, true, "01"};
  // Characters the ledger neither reads nor writes; the entry programs may.
  static constexpr Field EntrySpare{"EntrySpare", 87, 4};
  static constexpr std::array Fields{SerialNumber, SerialSuffix,   EntryNumber, EntryPeriod,
                                     EntryDate,    EntryKind,      EntryText1,  EntryText2,
                                     EnteredBy,    EntryErrorFlag, EntrySpare};
};

// GLWRKJE: an entry waiting to be posted.
struct JournalHeaderRecord : Record<90>, JournalHeaderFields {};

// GLPSTJE: a posted entry: the work header over its first 90 characters, then blanks.
struct PostedHeaderRecord : Record<100>, JournalHeaderFields {};

// The kinds of entry, by EntryKind.
enum class EntryKindValue { normal, year_to_date, extraordinary, memo };
constexpr EntryKindValue entry_kind_of(char code) {
  switch (code) {
    case 'Y':
      return EntryKindValue::year_to_date;
    case 'E':
      return EntryKindValue::extraordinary;
    case 'M':
      return EntryKindValue::memo;
    default:
      return EntryKindValue::normal;
  }
}

// GLWRKAMT and GLPSTAMT: one amount line. Key 0 = serial + suffix + line number; GLPSTAMT's key
// 1 = account, period, serial. Stored protected: the key byte and checksum are the protection's
// own and never columns; positions from CreditAmount on are stored scrambled.
struct JournalLineRecord : Record<90> {
  static constexpr Field LineKeyByte{"LineKeyByte", 1, 1};
  static constexpr Field LineChecksum{"LineChecksum", 2, 8, Kind::Binary};
  static constexpr Field SerialNumber{"SerialNumber", 10, 6, Kind::Digits};
  static constexpr Field SerialSuffix{"SerialSuffix", 16, 1};
  static constexpr Field LineNumber{"LineNumber", 17, 3, Kind::Digits};
  static constexpr Field Account{"Account", 20, 7, Kind::Account};
  static constexpr Field LinePeriod{"LinePeriod", 27, 4, Kind::Period};
  static constexpr Field CreditAmount{"CreditAmount", 31, 12, Kind::RightAmount};
  static constexpr Field DebitAmount{"DebitAmount", 43, 12, Kind::RightAmount};
  static constexpr std::array Fields{SerialNumber, SerialSuffix, LineNumber, Account,
                                     LinePeriod,   CreditAmount, DebitAmount};
};

// GLTJE + station: an entry handed over by another module.
struct TempJournalHeaderRecord : Record<100>, EntryHeaderFields {
  // How far the entry was out of balance when it came from the other module.
  static constexpr Field ArrivedImbalance{"ArrivedImbalance", 83, 12, Kind::Amount};
  static constexpr std::array Fields{SerialNumber, SerialSuffix, EntryNumber,
                                     EntryPeriod,  EntryDate,    EntryKind,
                                     EntryText1,   EntryText2,   ArrivedImbalance};
};

// GLTAM + station: a handed-over line, not scrambled. Key 0 = serial + suffix + line number.
struct TempJournalLineRecord : Record<90> {
  static constexpr Field SerialNumber{"SerialNumber", 1, 6, Kind::Digits};
  static constexpr Field SerialSuffix{"SerialSuffix", 7, 1};
  static constexpr Field LineNumber{"LineNumber", 8, 3, Kind::Digits};
  static constexpr Field Account{"Account", 11, 7, Kind::Account};
  static constexpr Field LinePeriod{"LinePeriod", 18, 4, Kind::Period};
  static constexpr Field CreditAmount{"CreditAmount", 22, 12, Kind::RightAmount};
  static constexpr Field DebitAmount{"DebitAmount", 34, 12, Kind::RightAmount};
  static constexpr std::array Fields{SerialNumber, SerialSuffix, LineNumber, Account,
                                     LinePeriod,   CreditAmount, DebitAmount};
};

static_assert(layout_fits(JournalHeaderRecord::Fields, JournalHeaderRecord::Length));
static_assert(layout_fits(PostedHeaderRecord::Fields, PostedHeaderRecord::Length));
static_assert(layout_fits(std::array{JournalLineRecord::LineKeyByte,
                                     JournalLineRecord::LineChecksum},
                          JournalLineRecord::Length));
static_assert(layout_fits(JournalLineRecord::Fields, JournalLineRecord::Length));
static_assert(layout_fits(TempJournalHeaderRecord::Fields, TempJournalHeaderRecord::Length));
static_assert(layout_fits(TempJournalLineRecord::Fields, TempJournalLineRecord::Length));

}  // namespace kelto::ledger_files
