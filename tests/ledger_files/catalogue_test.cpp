// The catalogue of data files: names, the definitions files are made from, and when a file's
// requests are made.
#include "ledger_files/catalogue.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelto::ledger_files {
namespace {

// Checks the catalogue through its public lookups alone, with no file on disk. Each entry is
// turned into a definition, written as a create block and read back, then names are resolved to
// entries by station code or dictionary name, and last the in-use conditions are judged against a
// common block built for each case.
TEST(Catalogue, EveryFileCanBeMadeFromItsDefinition) {
  for (const auto& entry : data_file_catalogue()) {
    const auto definition = file_definition(entry);
    const auto read = platform::read_create_block(platform::write_create_block(definition));
    ASSERT_TRUE(read) << entry.name;
    EXPECT_EQ(read->record_length, static_cast<int>(entry.record_length)) << entry.name;
    EXPECT_EQ(read->keys.size(), entry.keys.size()) << entry.name;
    for (const auto& key : definition.keys) {
      for (const auto& segment : key) {
        // Positions count from 1, so a segment ends at position + length - 1: one of 7 characters
        // at position 1 ends at 7, and one ending exactly at the record length still fits.
        EXPECT_LE(segment.position + segment.length - 1, static_cast<int>(entry.record_length))
            << entry.name;
      }
    }
  }
}

TEST(Catalogue, StationFilesAreFoundByTheirPrefixAndACode) {
  EXPECT_EQ(find_data_file("GLTJE001"), &data_file("GLTJE"));
  EXPECT_EQ(find_data_file("GLRPOA7B"), &data_file("GLRPO"));
  // A station file's name is the five-character prefix plus exactly three more, so the bare prefix
  // and a four-character code both find nothing.
  EXPECT_EQ(find_data_file("GLTJE"), nullptr);
  EXPECT_EQ(find_data_file("GLTJE0012"), nullptr);
  // A code of other characters names no station's file.
  for (const auto* name : {"GLTJE 01", "GLTJE%_1", "GLTJEa01", "GLRPO-01"}) {
    EXPECT_EQ(find_data_file(name), nullptr) << name;
  }
  EXPECT_EQ(find_data_file("GLACCTNN"), &data_file("GLACCTNN"));
  EXPECT_EQ(find_data_file("ZNTRANS"), nullptr);
  EXPECT_EQ(file_name_for(data_file("GLTAM"), "001"), "GLTAM001");
  EXPECT_EQ(find_by_dictionary_name("GLTMPAMT"), &data_file("GLTAM"));
}

TEST(Catalogue, EachModulesFilesAreUsedOnlyWhenTheModuleIs) {
  struct Case {
    const char* what;
    InUse condition;
    std::function<void(frame::CommonBlock&)> set;
    bool used;
  };
  const auto parameter = [](int position, const char* text) {
    return [=](frame::CommonBlock& c) { frame::write_parameter(c, position, text); };
  };
  const auto none = [](frame::CommonBlock&) {};
  // Billing counts as used through either its parameter or its flag, while the checkbook parameter
  // must be neither blank nor 0.
  const std::vector<Case> cases = {
      {"ledger off", InUse::ledger_module, [](auto& c) { c.LedgerModuleFlag = 0; }, false},
      {"ledger on", InUse::ledger_module, none, true},
      {"offices, ledger off", InUse::always, [](auto& c) { c.LedgerModuleFlag = 0; }, true},
      {"media off", InUse::media_module, none, false},
      {"media on", InUse::media_module, [](auto& c) { c.MediaModuleFlag = 1; }, true},
      {"receivables on", InUse::receivables_module, [](auto& c) { c.ReceivablesModuleFlag = 3; },
       true},
      {"billing off", InUse::billing_module, none, false},
      {"billing switch 1", InUse::billing_module, parameter(161, "1"), true},
      {"billing flag", InUse::billing_module, [](auto& c) { c.BillingModuleFlag = 1; }, true},
      {"checkbook blank", InUse::checkbook_module, none, false},
      {"checkbook 0", InUse::checkbook_module, parameter(378, "0"), false},
      {"checkbook 2", InUse::checkbook_module, parameter(378, "2"), true},
  };
  for (const auto& c : cases) {
    frame::CommonBlock common;
    // Long enough to hold positions 161 and 378, which some cases write; left blank, it is itself
    // the "checkbook blank" case.
    common.ParameterString = std::string(400, ' ');
    // Set before the case's own change, so that the "ledger off" cases can clear it again.
    common.LedgerModuleFlag = 1;
    c.set(common);
    EXPECT_EQ(in_use(c.condition, common), c.used) << c.what;
  }
}

}  // namespace
}  // namespace kelto::ledger_files
