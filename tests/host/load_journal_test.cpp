// Loading journal entries beside the journal files on file and beside a posting run: no serial
// and suffix ever stands both waiting and posted, and no line is without its header.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "host/csv_dump.h"
#include "host/csv_load.h"
#include "host/data_files.h"
#include "host/kelto_command.h"
#include "ledger_files/catalogue.h"
#include "ledger_files/journal_records.h"
#include "ledger_files/ledger_records.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::SAMPLE;
const std::string HEADERS = "SerialNumber,SerialSuffix,EntryPeriod,EntryText1\n";
const std::string LINES = "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount\n";

class LoadJournalTest : public ::testing::Test {
 protected:
  LoadJournalTest() {
    root = testing::make_scratch_directory("journal");
    data = root / "data";
    fs::create_directories(root / "in");
    EXPECT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  }
  ~LoadJournalTest() override { fs::remove_all(root); }

  // The CSV files of one load, by name, in a folder of their own.
  fs::path write_load(const std::map<std::string, std::string>& files) {
    const auto folder = root / "in" / std::to_string(++loads);
    fs::create_directories(folder);
    for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;
    return folder;
  }
  std::string dump(const std::string& name) const {
    std::ostringstream out;
    EXPECT_EQ(dump_data_file(data, name, out), std::nullopt);
    return out.str();
  }
  // The serial and suffix of every record of a journal file, as "000173/0".
  std::multiset<std::string> entries_in(const std::string& name) const {
    std::multiset<std::string> entries;
    std::istringstream rows(dump(name));
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row)) entries.insert(row.substr(0, 6) + "/" + row.substr(7, 1));
    return entries;
  }
  // The journal as it must always stand: no entry both waiting and posted, no line without its
  // header, waiting or posted.
  void expect_journal_sound() const {
    const auto waiting = entries_in("GLWRKJE");
    for (const auto& posted : entries_in("GLPSTJE")) {
      EXPECT_FALSE(waiting.contains(posted)) << posted << " is both waiting and posted";
    }
    for (const auto& line : entries_in("GLWRKAMT")) {
      EXPECT_TRUE(waiting.contains(line)) << line << " has a waiting line and no waiting header";
    }
    const auto posted = entries_in("GLPSTJE");
    for (const auto& line : entries_in("GLPSTAMT")) {
      EXPECT_TRUE(posted.contains(line)) << line << " has a posted line and no posted header";
    }
  }

  fs::path root, data;
  int loads = 0;
};

// The sample company's entry 000173/0 is posted; 000227/0 to 000237/0 wait, 000237 being the last
// serial number issued.
TEST_F(LoadJournalTest, AnEntryIsNeverBothWaitingAndPostedNorALineWithoutItsHeader) {
  struct Case {
    std::map<std::string, std::string> files;
    bool replace;
    std::string refusal;  // empty: loaded
  };
  const Case cases[] = {
      {{{"GLWRKJE.csv", HEADERS + "000500,0,2612,New\n000173,0,2607,Again\n"}},
       false,
       "GLWRKJE.csv:3: entry 000173/0 is already posted"},
      {{{"GLPSTJE.csv", HEADERS + "000600,0,2612,Posted\n"},
        {"GLWRKJE.csv", HEADERS + "000600,0,2612,Waiting\n"}},
       false,
       "GLWRKJE.csv:2: entry 000600/0 is already posted"},
      {{{"GLPSTJE.csv", HEADERS + "000227,0,2611,Posted too\n"}},
       false,
       "GLPSTJE.csv:2: entry 000227/0 is still waiting to be posted"},
      {{{"GLWRKAMT.csv", LINES + "000173,0,009,1020.00,2612,5.00\n"}},
       false,
       "GLWRKAMT.csv:2: entry 000173/0 is already posted: its line 009 cannot wait to be posted"},
      {{{"GLWRKAMT.csv",
         LINES + "000227,0,009,1020.00,2611,5.00\n000700,0,001,1020.00,2612,5.00\n"}},
       false,
       "GLWRKAMT.csv:3: entry 000700/0 has no waiting header for its line 001, on file or in this "
       "load"},
      // Replaced, the waiting headers are only those loaded, and the lines on file need theirs.
      {{{"GLWRKJE.csv", HEADERS + "000227,0,2611,Kept\n000700,0,2612,New\n"}},
       true,
       "GLWRKJE.csv:1: entry 000228/0 has waiting lines on file and no waiting header in this "
       "load: give its header, or replace GLWRKAMT too"},
      {{{"GLWRKJE.csv", HEADERS + "000700,0,2612,Only\n"},
        {"GLWRKAMT.csv", LINES + "000227,0,009,1020.00,2611,5.00\n"}},
       true,
       "GLWRKAMT.csv:2: entry 000227/0 has no waiting header for its line 009, on file or in this "
       "load"},
      // So are posted lines: the opening removes them with their headers.
      {{{"GLPSTAMT.csv",
         LINES + "000173,0,009,1020.00,2607,5.00\n000700,0,001,1020.00,2612,5.00\n"}},
       false,
       "GLPSTAMT.csv:3: entry 000700/0 has no posted header for its line 001, on file or in this "
       "load"},
      {{{"GLPSTJE.csv", HEADERS + "000174,0,2607,Only\n"}},
       true,
       "GLPSTJE.csv:1: entry 000173/0 has posted lines on file and no posted header in this "
       "load: give its header, or replace GLPSTAMT too"},
      // Loaded: a line of a header on file, a header with its lines, and an entry posted on file
      // waiting again once the journal is replaced without it among the posted.
      {{{"GLWRKAMT.csv", LINES + "000227,0,009,1020.00,2611,5.00\n"}}, false, ""},
      {{{"GLPSTAMT.csv", LINES + "000173,0,009,1020.00,2607,5.00\n"}}, false, ""},
      {{{"GLWRKJE.csv", HEADERS + "000700,0,2612,New\n"},
        {"GLWRKAMT.csv", LINES + "000700,0,001,1020.00,2612,5.00\n"}},
       false,
       ""},
      {{{"GLPSTJE.csv", HEADERS + "000174,0,2607,Kept\n"},
        {"GLPSTAMT.csv", LINES + "000174,0,001,2010.00,2607,5.00\n"},
        {"GLWRKJE.csv", HEADERS + "000173,0,2612,Back\n"},
        {"GLWRKAMT.csv", LINES + "000173,0,001,1020.00,2612,5.00\n"}},
       true,
       ""},
  };
  for (const auto& c : cases) {
    const auto folder = write_load(c.files);
    const auto before =
        dump("GLWRKJE") + dump("GLWRKAMT") + dump("GLPSTJE") + dump("GLPSTAMT") + dump("GLCTL");
    const auto refusal = load_data_files(data, {folder}, c.replace);
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, std::nullopt) << folder;
    } else {
      EXPECT_EQ(refusal, (folder / c.refusal).string());
      EXPECT_EQ(
          dump("GLWRKJE") + dump("GLWRKAMT") + dump("GLPSTJE") + dump("GLPSTAMT") + dump("GLCTL"),
          before)
          << c.refusal;
    }
    expect_journal_sound();
  }
}

// What a posting run does in one lock set, made by hand: a summary entry takes the next serial
// number, or a waiting entry is moved into the posted headers.
void take_serial_for_summary(DataFiles& files, std::string_view serial) {
  ledger_files::ControlRecord control;
  ASSERT_EQ(files.open("GLCTL"), platform::STATUS_OK);
  ASSERT_EQ(files.request("GLCTL", platform::OP_GET_FIRST, control.text), platform::STATUS_OK);
  control.set(ledger_files::ControlRecord::LastSerialNumber, std::string(serial.substr(3)));
  ASSERT_EQ(files.request("GLCTL", platform::OP_UPDATE, control.text), platform::STATUS_OK);
  ledger_files::PostedHeaderRecord summary;
  summary.set(ledger_files::PostedHeaderRecord::SerialNumber, serial);
  summary.set(ledger_files::PostedHeaderRecord::SerialSuffix, "0");
  ASSERT_EQ(files.open("GLPSTJE"), platform::STATUS_OK);
  ASSERT_EQ(files.request("GLPSTJE", platform::OP_INSERT, summary.text), platform::STATUS_OK);
}

void post_entry(DataFiles& files, std::string_view serial) {
  ledger_files::JournalHeaderRecord header;
  header.set(ledger_files::JournalHeaderRecord::SerialNumber, serial);
  header.set(ledger_files::JournalHeaderRecord::SerialSuffix, "0");
  ASSERT_EQ(files.open("GLWRKJE"), platform::STATUS_OK);
  ASSERT_EQ(files.request("GLWRKJE", platform::OP_GET_EQUAL, header.text), platform::STATUS_OK);
  auto posted = header.text;
  posted.resize(ledger_files::PostedHeaderRecord::Length, ' ');
  ASSERT_EQ(files.open("GLPSTJE"), platform::STATUS_OK);
  ASSERT_EQ(files.request("GLPSTJE", platform::OP_INSERT, posted), platform::STATUS_OK);
  ASSERT_EQ(files.request("GLWRKJE", platform::OP_DELETE, header.text), platform::STATUS_OK);
  ledger_files::JournalLineRecord line;
  line.set(ledger_files::JournalLineRecord::SerialNumber, serial);
  line.set(ledger_files::JournalLineRecord::SerialSuffix, "0");
  ASSERT_EQ(files.open("GLWRKAMT"), platform::STATUS_OK);
  while (files.request("GLWRKAMT", platform::OP_GET_GREATER_OR_EQUAL, line.text) ==
             platform::STATUS_OK &&
         line.get(ledger_files::JournalLineRecord::SerialNumber) == serial) {
    ASSERT_EQ(files.request("GLWRKAMT", platform::OP_DELETE, line.text), platform::STATUS_OK);
  }
}

// The load starts while the posting's lock set is held and finds the books as they stood; the
// posting then commits. The load must see what was committed: it lands before the posting, or
// it is refused.
TEST_F(LoadJournalTest, ALoadBesideAPostingRunIsRefusedWhenThePostingGotThere) {
  struct Case {
    std::string what;
    std::function<void(DataFiles&)> posting;
    std::string file, text, refusal;
  };
  const Case cases[] = {
      {"a new entry at the serial a summary takes",
       [](DataFiles& files) { take_serial_for_summary(files, "000238"); }, "GLWRKJE.csv",
       HEADERS + "000238,0,2612,Next free\n", "GLWRKJE.csv:2: entry 000238/0 is already posted"},
      {"an entry corrected while it is posted",
       [](DataFiles& files) { post_entry(files, "000228"); }, "GLWRKJE.csv",
       HEADERS + "000228,0,2612,Corrected\n", "GLWRKJE.csv:2: entry 000228/0 is already posted"},
      {"a line corrected while its entry is posted",
       [](DataFiles& files) { post_entry(files, "000228"); }, "GLWRKAMT.csv",
       LINES + "000228,0,001,1020.00,2611,5.00\n",
       "GLWRKAMT.csv:2: entry 000228/0 is already posted: its line 001 cannot wait to be posted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
    const auto folder = write_load({{c.file, c.text}});

    platform::KeyedFileManager manager({data});
    DataFiles posting(manager);
    posting.begin_lock_set();
    c.posting(posting);
    std::optional<std::string> refusal;
    std::thread load([&] { refusal = load_data_files(data, {folder}, false); });
    // Long enough for the load to read the books and wait for the posting's lock set.
    std::this_thread::sleep_for(300ms);
    posting.commit("GLPSTJE");
    load.join();

    EXPECT_EQ(refusal, (folder / c.refusal).string());
    expect_journal_sound();
  }
}

}  // namespace
}  // namespace kelto::host
