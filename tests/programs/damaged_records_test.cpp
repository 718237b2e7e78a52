// Records cut short or made too long, written straight into the database, under every program
// that reads them. A program stops at the error screen that names the file as damaged; an entry
// waiting to be posted is listed in error by the proof list and passed over by the posting. No
// run ends by a signal or hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "journals_road.h"

namespace kelto {
namespace {

namespace fs = std::filesystem;
using journals_road::read_file;

struct Reader {
  std::string program;
  std::string arguments;  // of kelto
};

Reader program(const std::string& name, const std::string& arguments) {
  return {name, "run " + name + " " + arguments};
}

const Reader LDUAPPLY = program("LDUAPPLY", "--options 1226 --to printer --keys F9");
const Reader LDRCHECK = program("LDRCHECK", "--to printer");
const Reader LDUNEWPD = program("LDUNEWPD", "--keys F9");
const Reader LDRPOSIT = program("LDRPOSIT", "--to printer");
const Reader LDREARNS = program("LDREARNS", "--to printer");
const Reader LDRPLANS = program("LDRPLANS", "--to printer");
const Reader LDRPRIOR = program("LDRPRIOR", "--to printer");
const Reader LDRMONTH = program("LDRMONTH", "--to printer");
const Reader LDRPLNYR = program("LDRPLNYR", "--to printer");
const Reader LDRAPPLD = program("LDRAPPLD", "--to printer");
const Reader LDRFEEDS = program("LDRFEEDS", "--to printer --keys Y");
const Reader LDRPENDG = program("LDRPENDG", "--to printer --keys Y");
const Reader LDRCHART = program("LDRCHART", "--to printer");
const Reader LDRASSET = program(
    "LDRASSET",
    "--options '123189Delivery van        06871987N1 5   10000.00    1000.00 6' --to printer");

const std::vector<Reader> STATEMENTS{LDRPOSIT, LDREARNS, LDRPLANS, LDRPRIOR, LDRMONTH};

struct DamagedFile {
  std::string name;
  int length;         // of the file's records
  int key_end;        // the last position of key 0: a record cut before it no longer gives its key
  bool first;         // the record cut is the first in key order, else the last
  std::string setup;  // statements run on the books before the cut, or none
  std::vector<Reader> readers;  // the programs that read the record cut
  bool waiting_entry = false;   // a record of an entry waiting to be posted
  std::string loaded{};         // rows loaded into the file before the cut, or none
  std::string job{};            // a job run on the books before the cut, or none
};

// Named in a failure by the file alone.
void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }

std::vector<Reader> plus(std::vector<Reader> readers, std::initializer_list<Reader> more) {
  readers.insert(readers.end(), more);
  return readers;
}

// The statements' warnings read the first record of each other module's file in turn and stop
// at the first that shows activity: the files in front are emptied to reach the one cut.
const DamagedFile FILES[] = {
    {"GLCTL", 533, 0, true, "",
     plus(STATEMENTS, {LDUAPPLY, LDRCHECK, LDUNEWPD, LDRPLNYR, LDRAPPLD, LDRFEEDS, LDRPENDG,
                       LDRCHART, LDRASSET})},
    {"GLACCTNN",
     45,
     7,
     false,
     "",
     {LDREARNS, LDRPLANS, LDRPRIOR, LDRMONTH, LDRPLNYR, LDRAPPLD, LDRCHART}},
    {"GLRANGE", 647, 2, false, "", {LDREARNS, LDRPLANS, LDRPRIOR, LDRMONTH, LDRCHART}},
    {"GLACTVTY",
     250,
     8,
     false,
     "",
     {LDREARNS, LDRPLANS, LDRPRIOR, LDRMONTH, LDRAPPLD, LDUAPPLY, LDUNEWPD}},
    {"GLBUDGET", 40, 20, false, "", {LDRPLNYR, LDUNEWPD}},
    {"ZNOFFICE", 34, 4, false, "", {LDRCHART}},
    {"ZNDEPT", 31, 3, false, "", {LDRCHART}},
    {"GLWRKJE", 90, 7, false, "", {LDUAPPLY, LDRCHECK}, true},
    {"GLWRKJE", 90, 7, true, "", STATEMENTS},
    {"GLWRKAMT", 90, 19, false, "", {LDUAPPLY, LDRCHECK}, true},
    {"GLPSTJE", 100, 7, false, "", {LDRAPPLD, LDUNEWPD}},
    {"GLPSTAMT", 90, 19, false, "", {LDRAPPLD}},
    {"GLTJE001", 100, 7, false, "", {LDRFEEDS}},
    {"GLTAM001", 90, 10, false, "", {LDRFEEDS}},
    // The file dictionary is read only where a station's report options file is made, which
    // these books never need, and by the dump.
    {"ZNIDX", 379, 8, false, "", {}},
    {"PBCONTRL", 496, 1, true, "", STATEMENTS},
    {"AR2GL", 35, 1, true, "DELETE FROM PBCONTRL", STATEMENTS},
    {"APACCTCN", 83, 1, true, "DELETE FROM PBCONTRL; DELETE FROM AR2GL", STATEMENTS},
    {"CB2GL", 35, 1, true, "DELETE FROM PBCONTRL; DELETE FROM AR2GL; DELETE FROM APACCTCN",
     STATEMENTS},
    // A period summary owed, as a posting run cut short leaves it.
    {"GLSUMDUE",
     85,
     5,
     true,
     "",
     {LDUAPPLY},
     false,
     "SummaryKind,SummaryPeriod,BalanceSheetCredits,BalanceSheetDebits,OtherCredits,OtherDebits\n"
     "N,2612,10.00,10.00,0.00,0.00\n"},
    // The station's report options, saved by the first statement printed.
    {"GLRPO001", 60, 2, true, "", STATEMENTS, false, "", "run LDREARNS --to printer"},
};

struct Cell {
  std::string length;  // the SQL expression the record is cut or lengthened to
  int characters;
  Reader reader;
};

class DamagedRecordTest : public journals_road::JournalsRoad,
                          public ::testing::WithParamInterface<DamagedFile> {
 protected:
  static int sql(const fs::path& directory, const std::string& statement) {
    const std::string command =
        "sqlite3 '" + (directory / "kelto.db").string() + "' \"" + statement + "\" >/dev/null 2>&1";
    return std::system(command.c_str());
  }

  // The sample books loaded, the file dumped while it is sound, then damaged by `update`: the
  // sound dump's CSV, or nullopt when the dump or the damage failed.
  std::optional<std::string> dump_then_damage(const std::string& file, const std::string& update) {
    load_sample_books();
    const auto sound = kelto("dump " + file);
    if (sound.status != 0 || sql(data, update) != 0) return std::nullopt;
    return sound.out;
  }

  // One program on a copy of the books with the record damaged; what it says is checked.
  void run_cell(const DamagedFile& file, const Cell& cell, int number) {
    const auto place = root / ("cell" + std::to_string(number));
    const auto books = place / "data";
    fs::create_directories(place);
    fs::copy(data, books, fs::copy_options::recursive);
    const std::string which = file.first ? "min" : "max";
    const std::string where = " WHERE k0 = (SELECT " + which + "(k0) FROM " + file.name + ")";
    ASSERT_EQ(sql(books, "UPDATE " + file.name + " SET rec = " + cell.length + where), 0);
    const auto bin = std::getenv("KELTO_BIN");
    const std::string command = std::string("timeout 60 '") + (bin ? bin : "") +
                                "/kelto' --data '" + books.string() + "' --now 2026-12-30T09:15 " +
                                cell.reader.arguments + " >/dev/null 2>'" +
                                (place / "err").string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto err = read_file(place / "err");
    const auto job = read_file(books / "printed" / "JOB-000001.txt");
    const std::string what = file.name + (file.first ? " (first)" : " (last)") + " of " +
                             std::to_string(cell.characters) + " characters under " +
                             cell.reader.program + ": status " + std::to_string(status) + "\n" +
                             err;
    // The posting and its proof list pass over a damaged waiting entry while its key holds.
    const bool passed_over =
        file.waiting_entry && cell.characters >= file.key_end &&
        (cell.reader.program == "LDUAPPLY" || cell.reader.program == "LDRCHECK");
    std::lock_guard lock(report_);
    if (passed_over && cell.reader.program == "LDUAPPLY") {
      EXPECT_EQ(status, 1) << what;
      EXPECT_NE(err.find("passed over"), std::string::npos) << what;
      EXPECT_NE(
          err.find(file.name == "GLWRKJE" ? "its record is damaged" : "in error on the proof list"),
          std::string::npos)
          << what;
    } else if (passed_over) {
      EXPECT_EQ(status, 0) << what;
    } else {
      EXPECT_EQ(status, 2) << what;
      EXPECT_NE(err.find(file.name + ": "), std::string::npos) << what;
      EXPECT_NE(err.find("the file is damaged"), std::string::npos) << what;
    }
    if (passed_over) {
      EXPECT_NE(job.find("This journal entry is damaged"), std::string::npos) << what << job;
    }
    std::error_code ignored;
    fs::remove_all(place, ignored);
  }
  std::mutex report_;
};

TEST_P(DamagedRecordTest, EveryProgramThatReadsTheRecordSaysItIsDamaged) {
  const auto& file = GetParam();
  load_sample_books();
  if (!file.setup.empty()) {
    ASSERT_EQ(sql(data, file.setup), 0);
  }
  if (!file.loaded.empty()) {
    const auto rows = root / "rows";
    fs::create_directories(rows);
    std::ofstream(rows / (file.name + ".csv")) << file.loaded;
    ASSERT_EQ(kelto("load '" + rows.string() + "'").status, 0);
  }
  if (!file.job.empty()) {
    ASSERT_EQ(kelto(file.job).status, 0);
  }
  std::vector<Cell> cells;
  // The dump reads every record of the file.
  auto readers = file.readers;
  readers.push_back({"kelto dump", "dump " + file.name});
  for (const int characters : {0, 1, 7, 20, file.length - 1}) {
    for (const auto& reader : readers) {
      cells.push_back({"substr(rec, 1, " + std::to_string(characters) + ")", characters, reader});
    }
  }
  for (const auto& reader : readers) cells.push_back({"rec || 'X'", file.length + 1, reader});
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 4; ++worker) {
    workers.emplace_back([&] {
      for (auto i = next++; i < cells.size(); i = next++) {
        run_cell(file, cells[i], static_cast<int>(i));
      }
    });
  }
  for (auto& worker : workers) worker.join();
}

// A load that would merge its columns into a damaged record refuses it, naming the CSV's line,
// and changes nothing; so does one that moves the serial of a damaged control record.
TEST_F(DamagedRecordTest, ALoadIntoADamagedRecordIsRefused) {
  load_sample_books();
  ASSERT_EQ(sql(data, "UPDATE GLCTL SET rec = substr(rec, 1, 20)"), 0);
  const auto csv = root / "csv";
  fs::create_directories(csv);
  std::ofstream(csv / "GLCTL.csv") << "YearStartFlags\n000000000001000000000001\n";
  const auto merged = kelto("load '" + csv.string() + "'");
  EXPECT_EQ(merged.status, 2) << merged.err;
  EXPECT_NE(merged.err.find("GLCTL.csv:2: the record on file with this key is damaged (20 "
                            "characters where GLCTL's records have 533)"),
            std::string::npos)
      << merged.err;
  fs::remove(csv / "GLCTL.csv");
  std::ofstream(csv / "GLWRKJE.csv")
      << "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind\n"
      << "900000,0,ZZ01,2612,261230,\n";
  const auto serial = kelto("load '" + csv.string() + "'");
  EXPECT_EQ(serial.status, 2) << serial.err;
  EXPECT_NE(serial.err.find("GLCTL: a record of 20 characters, where the file's records have "
                            "533: the file is damaged"),
            std::string::npos)
      << serial.err;
  EXPECT_EQ(kelto("dump GLWRKJE").out.find("900000"), std::string::npos);
}

// What the refusal above points to mends the control record: --replace loads it afresh, with the
// damaged record's periods nowhere compared, and the books read as before.
TEST_F(DamagedRecordTest, AReplaceLoadMendsADamagedControlRecord) {
  const auto sound = dump_then_damage("GLCTL", "UPDATE GLCTL SET rec = substr(rec, 1, 20)");
  ASSERT_TRUE(sound);
  const auto csv = root / "csv";
  fs::create_directories(csv);
  std::ofstream(csv / "GLCTL.csv") << *sound;
  const auto mended = kelto("load --replace '" + csv.string() + "'");
  EXPECT_EQ(mended.status, 0) << mended.err;
  EXPECT_EQ(kelto("dump GLCTL").out, *sound);
}

// The dump leaves out only the damaged record, naming it, so that the CSV can mend the file.
TEST_F(DamagedRecordTest, TheDumpWritesTheSoundRecordsAndNamesTheDamagedOne) {
  const auto sound = dump_then_damage("GLWRKJE",
                                      "UPDATE GLWRKJE SET rec = substr(rec, 1, 20) WHERE k0 = "
                                      "(SELECT max(k0) FROM GLWRKJE)");
  ASSERT_TRUE(sound);
  const auto dump = kelto("dump GLWRKJE");
  EXPECT_EQ(dump.status, 2);
  EXPECT_EQ(dump.err,
            "kelto: GLWRKJE: a record of 20 characters, where the file's records have 90: the "
            "file is damaged; the record filed under \"0002370\" is left out of the CSV\n");
  auto rows = journals_road::lines_of(*sound);
  ASSERT_TRUE(rows.back().starts_with("000237,0,"));
  rows.pop_back();
  EXPECT_EQ(journals_road::lines_of(dump.out), rows);
}

// A record that holds another key than the one it is filed under stops the report that reads it;
// the dump writes it as it stands, so that a load of the CSV files it under its own key.
TEST_F(DamagedRecordTest, ARecordHoldingAnotherKeyStopsTheReportAndIsDumpedAsItStands) {
  const auto sound = dump_then_damage(
      "GLACTVTY",
      "UPDATE GLACTVTY SET rec = CAST('1030.01' || substr(rec, 8) AS BLOB) WHERE k0 = "
      "CAST('1030.000' AS BLOB)");
  ASSERT_TRUE(sound);
  const auto report = kelto("run LDRAPPLD --options '        SA       YN' --to printer");
  EXPECT_EQ(report.status, 2);
  EXPECT_NE(report.err.find("GLACTVTY: a record does not hold the key it is filed under: the "
                            "file is damaged"),
            std::string::npos)
      << report.err;
  const auto dump = kelto("dump GLACTVTY");
  EXPECT_EQ(dump.status, 0) << dump.err;
  const auto before = journals_road::lines_of(*sound);
  const auto after = journals_road::lines_of(dump.out);
  ASSERT_EQ(after.size(), before.size());
  int moved = 0;
  for (std::size_t row = 0; row < before.size(); ++row) {
    if (before[row].starts_with("1030.00,")) {
      ++moved;
      EXPECT_EQ(after[row], "1030.01," + before[row].substr(8));
    } else {
      EXPECT_EQ(after[row], before[row]);
    }
  }
  EXPECT_EQ(moved, 1);
}

// A record rewritten as text by an SQL shell holds the same bytes: the posting and the opening
// change and delete it as they would the record as the ledger stored it, not as one another
// station changed meanwhile, and leave the same books.
TEST_F(DamagedRecordTest, ARecordStoredAsTextIsTheSameRecord) {
  load_sample_books();
  const auto twin = root / "twin";
  fs::copy(data, twin, fs::copy_options::recursive);
  for (const char* file : {"GLCTL", "GLACTVTY", "GLWRKJE", "GLWRKAMT", "GLPSTJE", "GLPSTAMT",
                           "GLBUDGET", "GLTJE001", "GLTAM001"}) {
    ASSERT_EQ(sql(data, std::string("UPDATE ") + file + " SET rec = CAST(rec AS TEXT)"), 0);
  }
  const auto books = [&] {
    std::string all;
    for (const char* file : {"GLCTL", "GLACTVTY", "GLWRKJE", "GLPSTJE", "GLPSTAMT", "GLBUDGET",
                             "GLTJE001", "GLSUMDUE"}) {
      all += kelto(std::string("dump ") + file).out;
    }
    return all;
  };
  const auto jobs = {"run LDUAPPLY --options 1226 --to printer --keys F9", "run LDUNEWPD --keys F9",
                     "run LDRFEEDS --to printer --keys Y"};
  for (const auto* job : jobs) {
    const auto run = kelto(job);
    EXPECT_EQ(run.status, 0) << job << "\n" << run.err;
  }
  const auto as_text = books();
  data = twin;
  for (const auto* job : jobs) ASSERT_EQ(kelto(job).status, 0) << job;
  EXPECT_EQ(as_text, books());
}

// A writing run that meets a damaged record either changes nothing, or stops with what it did
// whole; its error screen names the file and says which.
struct StoppedRun {
  std::string name;
  std::string damage;  // SQL run on the sample books
  std::string job;
  std::vector<std::string> said;  // on the error screen, beside the file named damaged
  std::string books_after;        // SQL whose answer the books give after the run
  std::string expected;
  bool removal_owed = false;  // an earlier opening of 01-27 left its removals owed
};

const std::string OPENED = "SELECT substr(rec, 51, 4) FROM GLCTL";

std::string cut_last(const std::string& file) {
  return "UPDATE " + file + " SET rec = substr(rec, 1, 20) WHERE k0 = (SELECT max(k0) FROM " +
         file + ")";
}

TEST_F(DamagedRecordTest, AWritingRunStoppedByADamagedRecordSaysTrulyWhatItDid) {
  const std::string nothing_opened =
      "Nothing has been changed: accounting period 01-27 is not open.";
  const std::string open = "Accounting period 01-27 is open: every activity record is rolled";
  const std::string owed = "Its removal of old budgets and posted entries is not finished";
  const std::string opening = "run LDUNEWPD --keys F9";
  const std::vector<StoppedRun> runs{
      // The removals come after the roll: their files are read before the roll changes anything.
      {"GLBUDGET", cut_last("GLBUDGET"), opening, {nothing_opened}, OPENED, "2612"},
      {"GLPSTJE", cut_last("GLPSTJE"), opening, {nothing_opened}, OPENED, "2612"},
      {"GLPSTAMT",
       "UPDATE GLPSTAMT SET rec = substr(rec, 1, 20) WHERE k0 = (SELECT min(k0) FROM GLPSTAMT)",
       opening,
       {nothing_opened},
       OPENED + "; SELECT count(*) FROM GLBUDGET; SELECT count(*) FROM GLPSTJE",
       "2612\n576\n54"},
      {"GLACTVTY", cut_last("GLACTVTY"), opening, {nothing_opened}, OPENED, "2612"},
      // The period opened by an earlier run, its removals owed: none is done.
      {"GLBUDGET",
       "UPDATE GLCTL SET rec = substr(rec, 1, 50) || '2701' || substr(rec, 55); " +
           cut_last("GLBUDGET"),
       opening,
       {open, owed},
       OPENED + "; SELECT count(*) FROM GLBUDGET",
       "2701\n576",
       true},
      // The removals owed are done whole before the roll, which the damage undoes.
      {"GLACTVTY",
       "UPDATE GLCTL SET rec = substr(rec, 1, 50) || '2701' || substr(rec, 55); " +
           cut_last("GLACTVTY"),
       opening,
       {"Old budgets and posted entries left by the opening of 01-27 were removed.",
        "Nothing else has been changed: accounting period 02-27 is not open."},
       OPENED + "; SELECT count(*) FROM GLBUDGET",
       "2701\n560",
       true},
      // Each entry is posted in a unit of its own: the nine before the damage stand, with the
      // summary of the period they finished.
      {"GLACTVTY",
       "UPDATE GLACTVTY SET rec = substr(rec, 1, 20) WHERE k0 = CAST('1300.001' AS BLOB)",
       "run LDUAPPLY --options 1226 --to printer --keys F9",
       {"Posted before the error: 9 journal entries, each whole.",
        "The entries not posted still wait; the next posting run posts them"},
       "SELECT count(*) FROM GLWRKJE; SELECT count(*) FROM GLPSTJE",
       "2\n64"},
      // The proof list marks each entry as it lists it; those before the damage keep theirs.
      {"GLACCTNN",
       "UPDATE GLACCTNN SET rec = substr(rec, 1, 20) WHERE k0 = CAST('2110.00' AS BLOB)",
       "run LDRCHECK --to printer",
       {"Nothing has been posted. The entries listed before the error carry this list's marks"},
       "SELECT count(*) FROM GLWRKJE; SELECT count(*) FROM GLPSTJE",
       "11\n54"},
  };
  load_sample_books();
  const auto sound = root / "sound";
  fs::copy(data, sound, fs::copy_options::recursive);
  for (std::size_t number = 0; number < runs.size(); ++number) {
    const auto& run = runs[number];
    data = root / ("run" + std::to_string(number));
    fs::copy(sound, data, fs::copy_options::recursive);
    if (run.removal_owed) {
      std::ofstream(data / "REMOVAL.DUE") << "2701 06";
    }
    ASSERT_EQ(sql(data, run.damage), 0) << run.damage;
    const auto outcome = kelto(run.job);
    const auto what = run.job + " over " + run.name + ":\n" + outcome.err;
    EXPECT_EQ(outcome.status, 2) << what;
    EXPECT_NE(outcome.err.find(run.name + ": a record of 20 characters"), std::string::npos)
        << what;
    for (const auto& words : run.said) {
      EXPECT_NE(outcome.err.find(words), std::string::npos) << words << "\n" << what;
    }
    const std::string query = "sqlite3 '" + (data / "kelto.db").string() + "' \"" +
                              run.books_after + "\" >'" + (root / "answer").string() + "'";
    ASSERT_EQ(std::system(query.c_str()), 0);
    EXPECT_EQ(read_file(root / "answer"), run.expected + "\n") << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedRecordTest, ::testing::ValuesIn(FILES),
                         [](const ::testing::TestParamInfo<DamagedFile>& param) {
                           return param.param.name + (param.param.first ? "First" : "Last");
                         });

}  // namespace
}  // namespace kelto
