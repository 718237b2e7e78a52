// Loading and dumping the data files: a round trip keeps every record, and a refused load says
// where and why and changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "host/csv_dump.h"
#include "host/csv_load.h"
#include "host/kelto_command.h"
#include "ledger_files/catalogue.h"
#include "platform/sqlite_connection.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;

using testing::SAMPLE;

class LoadDumpTest : public ::testing::Test {
 protected:
  LoadDumpTest() {
    root = testing::make_scratch_directory("load");
    data = root / "data";
    fs::create_directories(root / "in");
  }
  ~LoadDumpTest() override { fs::remove_all(root); }

  fs::path write_input(const std::string& name, const std::string& text) {
    const auto path = root / "in" / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::optional<std::string> load(const std::vector<fs::path>& paths, bool replace = false,
                                  const fs::path& into = {}) {
    return load_data_files(into.empty() ? data : into, paths, replace);
  }
  static std::string dump(const fs::path& directory, const std::string& name) {
    std::ostringstream out;
    const auto problem = dump_data_file(directory, name, out);
    EXPECT_FALSE(problem) << *problem;
    return out.str();
  }
  // Every data file of the directory, dumped.
  static std::map<std::string, std::string> dump_all(const fs::path& directory) {
    std::map<std::string, std::string> dumps;
    for (const auto& entry : fs::directory_iterator(directory)) {
      const auto name = entry.path().stem().string();
      if (entry.path().extension() == ".IDX" && ledger_files::find_data_file(name)) {
        dumps[name] = dump(directory, name);
      }
    }
    return dumps;
  }
  // The control record as dumped, with one run of its values written otherwise: a whole row, as
  // a --replace of GLCTL needs.
  std::string control_dumped_with(const std::string& values, const std::string& instead) {
    auto control = dump(data, "GLCTL");
    const auto at = control.find(values);
    EXPECT_NE(at, std::string::npos) << values;
    if (at != std::string::npos) control.replace(at, values.size(), instead);
    return control;
  }
  static std::vector<std::string> files_in(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root, data;
};

TEST_F(LoadDumpTest, LoadDumpAndLoadAgainGiveTheSameRecordsForEveryFile) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const auto first = dump_all(data);
  // The first load made every ledger file and the file dictionary, the empty ones too.
  for (const auto* name : {"GLACCTNN", "GLCTL", "GLRANGE", "GLACTVTY", "GLBUDGET", "ZNOFFICE",
                           "ZNDEPT", "GLWRKJE", "GLWRKAMT", "GLPSTJE", "GLPSTAMT", "ZNIDX"}) {
    EXPECT_TRUE(first.contains(name)) << name;
  }
  EXPECT_TRUE(fs::exists(data / "UNPST001.RPT"));

  std::vector<fs::path> dumps;
  for (const auto& [name, text] : first) dumps.push_back(write_input(name + ".csv", text));
  const auto again = root / "again";
  ASSERT_EQ(load(dumps, false, again), std::nullopt);
  EXPECT_EQ(dump_all(again), first);
}

TEST_F(LoadDumpTest, DumpShowsPlainDecimalsAndTrimsRightAlignedFields) {
  ASSERT_EQ(
      load({write_input("GLWRKJE.csv", "SerialNumber,SerialSuffix,EntryPeriod\n000301,0,2612\n"),
            write_input("GLWRKAMT.csv",
                        "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,"
                        "DebitAmount,CreditAmount\n"
                        "000301,0,001,1020.00,2612,-1234.5,7\n")}),
      std::nullopt);
  EXPECT_EQ(dump(data, "GLWRKAMT"),
            "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,CreditAmount,DebitAmount\r\n"
            "000301,0,001,1020.00,2612,7.00,-1234.50\r\n");
}

TEST_F(LoadDumpTest, ARowWhoseKeyIsOnFileChangesOnlyItsColumns) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  ASSERT_EQ(load({write_input("GLACCTNN.csv", "Description,Account\nPetty cash,1010.00\n")}),
            std::nullopt);
  const auto accounts = dump(data, "GLACCTNN");
  EXPECT_NE(accounts.find("\r\n1010.00,Petty cash,N,0001,PRD\r\n"), std::string::npos);
  EXPECT_NE(accounts.find("\r\n1020.00,Bank - current account,N,0001,PRD\r\n"), std::string::npos);

  // The control record's accounts stay in the chart that replaces the old one, and so do the
  // accounts of the activity, budgets and posted lines.
  ASSERT_EQ(load({write_input("GLACCTNN.csv",
                              "Account,AccountType\n1010.00,N\n2490.00,N\n3800.00,N\n3900.00,N\n"),
                  write_input("GLACTVTY.csv", "Account,ActivityKind\n3900.00,0\n"),
                  write_input("GLBUDGET.csv", "Account,BudgetPeriod\n"),
                  write_input("GLPSTAMT.csv", "SerialNumber,SerialSuffix,LineNumber\n")},
                 true),
            std::nullopt);
  EXPECT_EQ(dump(data, "GLACCTNN"),
            "Account,Description,AccountType,OfficeCode,DepartmentCode\r\n1010.00,,N,,\r\n"
            "2490.00,,N,,\r\n3800.00,,N,,\r\n3900.00,,N,,\r\n");
}

// A file of one column blanks it with a quoted empty value; an empty line is no row at all.
TEST_F(LoadDumpTest, AQuotedEmptyValueInAFileOfOneColumnIsARow) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  ASSERT_EQ(load({write_input("GLCTL.csv", "RetainedEarningsAccount\n\n")}), std::nullopt);
  EXPECT_NE(dump(data, "GLCTL").find(",3900.00,3800.00,"), std::string::npos);
  ASSERT_EQ(load({write_input("GLCTL.csv", "RetainedEarningsAccount\n\"\"\n")}), std::nullopt);
  EXPECT_NE(dump(data, "GLCTL").find(",3900.00,,Management accounts"), std::string::npos);
}

// Some programs write a byte order mark before UTF-8 text, and some quote every value: the mark
// is no part of the first column's name either way.
TEST_F(LoadDumpTest, AByteOrderMarkBeforeTheHeaderIsPassedOverQuotedOrNot) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const std::string mark = "\xEF\xBB\xBF";
  const std::string headers[] = {mark + "Account,Description", mark + "\"Account\",\"Description\"",
                                 "\"Account\",\"Description\""};
  int number = 0;
  for (const auto& header : headers) {
    const auto text = "Caf\xC3\xA9 " + std::to_string(++number);
    ASSERT_EQ(load({write_input("GLACCTNN.csv", header + "\r\n\"1010.00\",\"" + text + "\"\r\n")}),
              std::nullopt)
        << header;
    EXPECT_NE(dump(data, "GLACCTNN").find("\r\n1010.00," + text + ",N,0001,PRD\r\n"),
              std::string::npos)
        << header;
  }
  // Bytes that only begin like the mark are the first column's name, refused as such.
  EXPECT_EQ(load({write_input("GLACCTNN.csv",
                              "\xEF\xBB"
                              "Account\n1010.00\n")}),
            (root / "in").string() + "/GLACCTNN.csv:1: unknown column \"??Account\"");
}

// The data directory keeps a report in the code page, as the entry programs write it and the list
// prints it: one in the code page (or in ASCII) is kept byte for byte, one saved in UTF-8 (with a
// byte order mark or without) is stored in the code page, and one the code page cannot hold is
// refused by line, the report on file kept. A stored report loaded again stays as it is.
TEST_F(LoadDumpTest, AReportIsStoredInTheCodePageWhateverItWasSavedIn) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const std::string mark = "\xEF\xBB\xBF", end = "\r\n$$END\r\n";
  const std::string code_page = "Soci\x82t\x82 M\x81ller \xCD\xCD\xCD";
  const std::string utf8 =
      "Soci\xC3\xA9t\xC3\xA9 M\xC3\xBCller \xE2\x95\x90\xE2\x95\x90\xE2\x95\x90";
  const auto in = (root / "in").string() + "/UNPST001.RPT";
  // Reports are read a block at a time: these run over many blocks, with characters and a line
  // longer than a block across their ends.
  const auto times = [](const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
  };
  const struct {
    std::string what, text, stored, refusal;
  } cases[] = {
      {"ASCII", "GL Ltd" + end, "GL Ltd" + end, ""},
      {"the code page", code_page + end, code_page + end, ""},
      {"UTF-8", utf8 + end, code_page + end, ""},
      {"UTF-8 with a mark", mark + utf8 + end, code_page + end, ""},
      {"ASCII with a mark", mark + "GL Ltd" + end, "GL Ltd" + end, ""},
      {"UTF-8 the code page lacks", "GL Ltd\r\n\xC3\xA9 \xE2\x82\xAC 5" + end, "",
       ":2: the report is UTF-8 text, and on this line character 3, \"\xE2\x82\xAC\" (U+20AC), "
       "has no place in the ledger's code page"},
      {"the code page after a mark", mark + code_page + end, "",
       ":1: the report is UTF-8 text, and on this line character 5 is not UTF-8 (it begins with "
       "the byte 0x82)"},
      {"UTF-16", std::string("\xFF\xFEG\0L\0", 6), "", ":1: is UTF-16 text: save it as UTF-8"},
      {"UTF-8 of many blocks", times(utf8 + "\r\n", 9000) + end,
       times(code_page + "\r\n", 9000) + end, ""},
      // Three bytes a character: a block of 65,536 bytes ends inside one.
      {"UTF-8 with a line of many blocks", times("\xE2\x95\x90", 90000) + end,
       times("\xCD", 90000) + end, ""},
      {"UTF-8 the code page lacks, many blocks on",
       times(utf8 + "\r\n", 9000) + "\xE2\x82\xAC" + end, "",
       ":9001: the report is UTF-8 text, and on this line character 1, \"\xE2\x82\xAC\" "
       "(U+20AC), has no place in the ledger's code page"},
  };
  for (const auto& c : cases) {
    const auto on_file = testing::read_file(data / "UNPST001.RPT");
    const auto report = write_input("UNPST001.RPT", c.text);
    if (!c.refusal.empty()) {
      EXPECT_EQ(load({write_input("GLACCTNN.csv", "Account,Description\n1010.00,Till\n"), report}),
                in + c.refusal)
          << c.what;
      EXPECT_EQ(testing::read_file(data / "UNPST001.RPT"), on_file) << c.what;
      EXPECT_EQ(dump(data, "GLACCTNN").find("Till"), std::string::npos) << c.what;
      continue;
    }
    ASSERT_EQ(load({report}), std::nullopt) << c.what;
    EXPECT_EQ(testing::read_file(data / "UNPST001.RPT"), c.stored) << c.what;
    // Backed up as the stored file and loaded back, it is the same report.
    fs::copy_file(data / "UNPST001.RPT", report, fs::copy_options::overwrite_existing);
    ASSERT_EQ(load({report}), std::nullopt) << c.what;
    EXPECT_EQ(testing::read_file(data / "UNPST001.RPT"), c.stored) << c.what;
  }
}

TEST_F(LoadDumpTest, WaitingEntriesMoveTheLastSerialNumberUp) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);  // its last serial number is 237
  const auto header = std::string("SerialNumber,SerialSuffix,EntryPeriod\n");
  ASSERT_EQ(load({write_input("GLWRKJE.csv", header + "000300,0,2612\n000250,0,2612\n")}),
            std::nullopt);
  EXPECT_NE(dump(data, "GLCTL").find(",2609,2612,300,"), std::string::npos);
  ASSERT_EQ(load({write_input("GLWRKJE.csv", header + "000260,0,2612\n")}), std::nullopt);
  EXPECT_NE(dump(data, "GLCTL").find(",2609,2612,300,"), std::string::npos);
}

TEST_F(LoadDumpTest, ARefusedLoadSaysWhereAndWhyAndChangesNothing) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const auto before = dump_all(data);
  const auto files_before = files_in(data);
  const auto in = (root / "in").string() + "/";
  const std::string accounts = "Account,Description\n";
  const std::string budgets = "Account,BudgetPeriod,BudgetAmount\n";
  struct Case {
    std::string file, text, refusal;
  };
  const Case cases[] = {
      {"GLACCTNN.csv", "Account,Colour\n1000.00,red\n",
       "GLACCTNN.csv:1: unknown column \"Colour\""},
      // A refusal quoting what was given shows a control character there as "?", so that it
      // cannot act on the operator's terminal.
      {"GLACCTNN.csv", "Account,Colour\x1b[2J\n1000.00,red\n",
       "GLACCTNN.csv:1: unknown column \"Colour?[2J\""},
      {"GLACCTNN.csv", "Account,Description\n1000.00,\"\x1b[2J\xE2\x82\xAC\"\n",
       "GLACCTNN.csv:2: Description: \"?[2J\xE2\x82\xAC\": character 5, \"\xE2\x82\xAC\" (U+20AC), "
       "has no place in the ledger's code page"},
      {"GLACCTNN.csv", accounts + "1000.00,A description longer than thirty\n",
       "GLACCTNN.csv:2: Description: \"A description longer than thirty\" is wider than 30"},
      {"GLACCTNN.csv", accounts + "1000.00,Caf\xC3\xA9 description wider than thirty\n",
       "GLACCTNN.csv:2: Description: \"Caf\xC3\xA9 description wider than thirty\" is wider than "
       "30"},
      {"GLACCTNN.csv", accounts + "1000.00,Caf\xE2\x82\xAC\n",
       "GLACCTNN.csv:2: Description: \"Caf\xE2\x82\xAC\": character 4, \"\xE2\x82\xAC\" (U+20AC), "
       "has "
       "no place in the ledger's code page"},
      {"GLACCTNN.csv", accounts + "1000.00,\xC3\x80 la carte\n",
       "GLACCTNN.csv:2: Description: \"\xC3\x80 la carte\": character 1, \"\xC3\x80\" (U+00C0), "
       "has "
       "no place in the ledger's code page"},
      // A file saved in Latin-1 is told from a character the code page lacks; the byte is quoted
      // as "?", as a terminal that does not read UTF-8 would take 0x9B for a command.
      {"GLACCTNN.csv",
       accounts + "1000.00,Caf\xE9 \x9B"
                  "2J\n",
       "GLACCTNN.csv:2: Description: \"Caf? ?2J\": character 4 is not UTF-8 (it begins with the "
       "byte 0xE9)"},
      // UTF-16, with its byte order mark and without, little- and big-endian.
      {"GLACCTNN.csv",
       std::string("\xFF\xFE"
                   "A\0c\0",
                   6),
       "GLACCTNN.csv:1: is UTF-16 text: save it as UTF-8"},
      {"GLACCTNN.csv", std::string("A\0c\0c\0", 6),
       "GLACCTNN.csv:1: is UTF-16 text: save it as UTF-8"},
      {"GLACCTNN.csv", std::string("\0A\0c", 4),
       "GLACCTNN.csv:1: is UTF-16 text: save it as UTF-8"},
      {"GLBUDGET.csv", budgets + "4100.00,2612,12.3.4\n",
       "GLBUDGET.csv:2: BudgetAmount: malformed amount \"12.3.4\""},
      {"GLBUDGET.csv", budgets + "4100.00,2612,1e3\n",
       "GLBUDGET.csv:2: BudgetAmount: malformed amount \"1e3\""},
      {"GLACCTNN.csv", accounts + "1000.00,One\n\n1000.00,Two\n",
       "GLACCTNN.csv:4: the key \"1000.00\" was given before, at " + in + "GLACCTNN.csv:2"},
      // The keys are checked after the rows, but a key given twice comes first all the same.
      {"GLACCTNN.csv",
       accounts + "1000.00,One\n1000.00,Two\n1000.00,A description longer than 30\n",
       "GLACCTNN.csv:3: the key \"1000.00\" was given before, at " + in + "GLACCTNN.csv:2"},
      {"GLACCTNN.csv", accounts + "1000.00\n", "GLACCTNN.csv:2: 1 values for 2 columns"},
      {"GLACCTNN.csv", accounts + "\"1000.00,One\n",
       "GLACCTNN.csv:2: a quoted field is not closed"},
      {"GLWRKJE.csv", "SerialNumber,SerialSuffix,EntryPeriod\n000500,0,2612\n000173,0,2607\n",
       "GLWRKJE.csv:3: entry 000173/0 is already posted"},
      {"GLNOPE.csv", "Account\n", "GLNOPE.csv: no data file of the ledger is named \"GLNOPE\""},
      {"GLTJE 01.csv", "SerialNumber\n",
       "GLTJE 01.csv: no data file of the ledger is named \"GLTJE 01\" (a station's file is GLTJE "
       "followed by the station's three letters or digits: GLTJE001)"},
      {"UNPST 01.RPT", "$$END\r\n",
       "UNPST 01.RPT: no station's unposted entries report is named \"UNPST 01.RPT\" (it is UNPST, "
       "the station's three letters or digits and .RPT: UNPST001.RPT)"},
      {"GLTJE%_1.csv", "SerialNumber\n",
       "GLTJE%_1.csv: no data file of the ledger is named \"GLTJE%_1\" (a station's file is GLTJE "
       "followed by the station's three letters or digits: GLTJE001)"},
      // A key and every number, period and account must be there, given or on file.
      {"GLWRKAMT.csv",
       "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod\n,0,001,1020.00,2612\n",
       "GLWRKAMT.csv:2: SerialNumber: a field of the key may not be blank"},
      {"GLBUDGET.csv", budgets + "4100.00,,10.00\n",
       "GLBUDGET.csv:2: BudgetPeriod: a field of the key may not be blank"},
      {"GLACCTNN.csv", "Description\nPetty cash\n",
       "GLACCTNN.csv:2: Account: a field of the key may not be blank; the file has no column "
       "Account"},
      {"GLWRKJE.csv", "SerialNumber,SerialSuffix,EntryPeriod\n000500,0,\n",
       "GLWRKJE.csv:2: EntryPeriod: a period (YYMM, month 01 to 12) must be given"},
      {"GLWRKJE.csv", "SerialNumber,SerialSuffix,EntryText1\n000500,0,New entry\n",
       "GLWRKJE.csv:2: EntryPeriod: a period (YYMM, month 01 to 12) must be given; the file has "
       "no column EntryPeriod"},
      {"GLCTL.csv", "CompanyName,PostedMonthsKept\nBrackwater,\n",
       "GLCTL.csv:2: PostedMonthsKept: a whole number (up to 2 digits) must be given"},
      // None kept: the posted entries report would refuse every period as gone.
      {"GLCTL.csv", "CompanyName,PostedMonthsKept\nBrackwater,0\n",
       "GLCTL.csv:2: PostedMonthsKept: \"0\" keeps no month of posted entries: the posted "
       "entries report would refuse every period, and no period could be opened; give 1 or more"},
      {"GLCTL.csv", "PostedMonthsKept\n00\n",
       "GLCTL.csv:2: PostedMonthsKept: \"00\" keeps no month of posted entries: the posted "
       "entries report would refuse every period, and no period could be opened; give 1 or more"},
      // The oldest month of posted entries after the current period: the same refusals.
      {"GLCTL.csv", "PostedDataStart\n2701\n",
       "GLCTL.csv:2: PostedDataStart: 2701 is after the CurrentPeriod 2612: the posted entries "
       "report would refuse every period; give the oldest month of posted entries, or leave it "
       "blank"},
      // Where the period summaries clear: the proof list finds every line there in error.
      {"GLCTL.csv", "PostDumpAccount\n9999.00\n",
       "GLCTL.csv:2: PostDumpAccount: 9999.00 is one of the accounts from 9999.00 on, where the "
       "period summaries clear: the proof list would find every entry with a line sent to it in "
       "error; give an account before 9999.00"},
      {"GLCTL.csv", "CurrentPeriod,FirstOpenPeriod\n2606,2606\n",
       "GLCTL.csv:2: PostedDataStart: 2607 is after the CurrentPeriod 2606: the posted entries "
       "report would refuse every period; give the oldest month of posted entries, or leave it "
       "blank"},
      // A blank type would be listed as normal but left out of the income statement's
      // percentage base.
      {"GLACCTNN.csv", "Account,AccountType\n1000.00,\n",
       "GLACCTNN.csv:2: AccountType: one of G, M or N must be given"},
      {"GLACCTNN.csv", accounts + "1000.00,Petty cash\n",
       "GLACCTNN.csv:2: AccountType: one of G, M or N must be given; the file has no column "
       "AccountType"},
      // The period of a summary owed goes with its kind: none for the year-to-date summary.
      {"GLSUMDUE.csv", "SummaryKind,SummaryPeriod\nY,2612\n",
       "GLSUMDUE.csv:2: SummaryPeriod: must be blank where SummaryKind is \"Y\""},
      {"GLSUMDUE.csv", "SummaryKind,SummaryPeriod\nN,\n",
       "GLSUMDUE.csv:2: SummaryPeriod: a period (YYMM, month 01 to 12) must be given unless "
       "SummaryKind is \"Y\""},
      {"GLBUDGET.csv", budgets + "4100.00,2612,1234567890\n",
       "GLBUDGET.csv:2: BudgetAmount: \"1234567890\" does not fit: 1234567890.00 is wider than "
       "12; the column takes amounts from -99999999.99 to 999999999.99"},
      {"GLACTVTY.csv", "Account,ActivityKind,ForwardBalance\n1010.00,0,-999999999999999.99\n",
       "GLACTVTY.csv:2: ForwardBalance: \"-999999999999999.99\" cannot be stored exactly: it "
       "would read back as -1000000000000000; amounts from -70368744177663.99 to "
       "70368744177663.99 are kept to the cent"},
      {"GLACTVTY.csv", "Account,ActivityKind,CarriedBalance\n3100.00,0,-80000000000000.00\n",
       "GLACTVTY.csv:2: CarriedBalance: \"-80000000000000.00\" is too large to be kept to the "
       "cent; amounts from -70368744177663.99 to 70368744177663.99 are kept to the cent"},
      {"GLACCTNN.csv", "", "GLACCTNN.csv:1: no header row"},
      {"GLCTL.csv", "CompanyName\nOne\nTwo\n",
       "GLCTL.csv:3: GLCTL holds one record, which was given before, at " + in + "GLCTL.csv:2"},
  };
  for (const auto& c : cases) {
    // A sound file beside the faulty one is not loaded either: a load is all or nothing.
    const auto sound = write_input("ZNOFFICE.csv", "OfficeCode,OfficeName\n0009,New office\n");
    const auto faulty = write_input(c.file, c.text);
    EXPECT_EQ(load({sound, faulty}), in + c.refusal) << c.text;
    EXPECT_EQ(dump_all(data), before) << c.text;
    EXPECT_EQ(files_in(data), files_before) << c.text;
    fs::remove(faulty);
  }
}

// One value of each kind that the kind cannot hold, loaded as an operator loads it: refused with
// the column and what it must hold, status 2, and nothing changed.
TEST_F(LoadDumpTest, EachKindRefusesAValueItCannotHold) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const auto before = dump_all(data);
  const std::string control = "CompanyName,";
  struct Case {
    std::string file, text, refusal;
  };
  const Case cases[] = {
      {"GLBUDGET.csv", "Account,BudgetPeriod\n4100.00,2613\n",
       "BudgetPeriod: \"2613\" is not a period (YYMM, month 01 to 12)"},
      {"GLBUDGET.csv", "Account,BudgetPeriod\n410.00,2612\n",
       "Account: \"410.00\" is not an account number (NNNN.NN)"},
      // "173" would be an entry of its own beside the posted 000173.
      {"GLWRKJE.csv", "SerialNumber,SerialSuffix,EntryPeriod\n173,0,2612\n",
       "SerialNumber: \"173\" is not 6 digits"},
      {"GLCTL.csv", control + "FiscalYearEndMonth\nBrackwater,13\n",
       "FiscalYearEndMonth: \"13\" is not a month (two digits, 01 to 12)"},
      {"GLCTL.csv", control + "PostedMonthsKept\nBrackwater,x1\n",
       "PostedMonthsKept: \"x1\" is not a whole number (up to 2 digits)"},
      {"GLCTL.csv", control + "LastSerialNumber\nBrackwater,-5\n",
       "LastSerialNumber: \"-5\" is not a whole number (up to 6 digits)"},
      {"GLCTL.csv", control + "LastSerialNumber\nBrackwater,abc\n",
       "LastSerialNumber: \"abc\" is not a whole number (up to 6 digits)"},
      {"GLWRKJE.csv", "SerialNumber,SerialSuffix,EntryPeriod,EntryDate\n000500,0,2612,260230\n",
       "EntryDate: \"260230\" is not a date (YYMMDD)"},
      {"GLACCTNN.csv", "Account,AccountType\n1010.00,X\n",
       "AccountType: \"X\" is not one of G, M or N"},
      // The statements read any other character as a debit section (a "c" printed sales below
      // zero), or as no new percentage base.
      {"GLRANGE.csv", "LayoutCode,CreditSection\n4,c\n", "CreditSection: \"c\" is not C or blank"},
      {"GLRANGE.csv", "LayoutCode,PercentageRebase\n4,y\n",
       "PercentageRebase: \"y\" is not one of Y or N"},
      {"GLCTL.csv", control + "YearStartFlags\nBrackwater,0001002\n",
       "YearStartFlags: \"0001002\" is not up to 24 flags, each 0 or 1"},
      {"GLSUMDUE.csv", "SummaryKind,SummaryPeriod\nN,26ab\n",
       "SummaryPeriod: \"26ab\" is not a period (YYMM, month 01 to 12)"},
      {"GLSUMDUE.csv", "SummaryKind,SummaryPeriod\nN,2613\n",
       "SummaryPeriod: \"2613\" is not a period (YYMM, month 01 to 12)"},
      {"GLBUDGET.csv", "Account,BudgetPeriod,BudgetAmount\n4100.00,2612,12.3.4\n",
       "BudgetAmount: malformed amount \"12.3.4\""},
      {"GLACTVTY.csv", "Account,ActivityKind,ForwardBalance\n1010.00,0,1e3\n",
       "ForwardBalance: malformed amount \"1e3\""},
      // A fraction of a cent, in every amount column: the statements would round each account
      // and their totals apart.
      {"GLACTVTY.csv", "Account,ActivityKind,MonthlyAmounts1\n1010.00,0,1.005\n",
       "MonthlyAmounts1: \"1.005\" is not a whole number of cents: it lies between 1.00 and 1.01"},
      {"GLBUDGET.csv", "Account,BudgetPeriod,BudgetAmount\n4100.00,2612,9.999\n",
       "BudgetAmount: \"9.999\" is not a whole number of cents: it lies between 9.99 and 10.00"},
      {"GLWRKAMT.csv", "SerialNumber,SerialSuffix,LineNumber,CreditAmount\n000500,0,001,-0.005\n",
       "CreditAmount: \"-0.005\" is not a whole number of cents: it lies between -0.01 and 0.00"},
      {"GLPSTAMT.csv", "SerialNumber,SerialSuffix,LineNumber,DebitAmount\n000173,0,001,-99.999\n",
       "DebitAmount: \"-99.999\" is not a whole number of cents: it lies between -100.00 and "
       "-99.99"},
      {"GLSUMDUE.csv", "SummaryKind,SummaryPeriod,OtherCredits\nN,2612,0.0001\n",
       "OtherCredits: \"0.0001\" is not a whole number of cents: it lies between 0.00 and 0.01"},
      // A control character would act on the terminal or the printer of every report.
      {"GLACCTNN.csv", "Account,Description\n1010.00,Cash\x1b[2J\n",
       "Description: holds a control character (code 27) at character 5; no value may hold codes "
       "0 to 31 or 127"},
      {"GLACCTNN.csv", "Account,Description\n1010.00,\"Cash\non hand\"\n",
       "Description: holds a control character (code 10) at character 5; no value may hold codes "
       "0 to 31 or 127"},
      {"GLWRKJE.csv", "SerialNumber,SerialSuffix,EntryPeriod,EntryText1\n000500,0,2612,A\tB\n",
       "EntryText1: holds a control character (code 9) at character 2; no value may hold codes 0 "
       "to 31 or 127"},
  };
  for (const auto& c : cases) {
    const auto input = write_input(c.file, c.text);
    const auto run = testing::run_kelto(data, root, "load '" + input.string() + "'");
    EXPECT_EQ(run.status, 2) << c.text;
    EXPECT_EQ(run.err, input.string() + ":2: " + c.refusal + "\n") << c.text;
    EXPECT_EQ(dump_all(data), before) << c.text;
    fs::remove(input);
  }
}

// The monthly amounts are counted back from the current period: a load that moved it over the
// activity on file put every amount in another month (January 2027 printed December's sales).
// It moves with the activity given anew, or over books with no activity yet.
TEST_F(LoadDumpTest, TheCurrentPeriodMovesOnlyWithTheActivityCountedFromIt) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const auto before = dump_all(data);
  const auto moved = write_input("GLCTL.csv", "CurrentPeriod\n2701\n");
  EXPECT_EQ(load({moved}),
            moved.string() +
                ":2: CurrentPeriod: 2701 moves the current period from 2612, but the monthly "
                "amounts of GLACTVTY on file are counted back from it, so every one would stand in "
                "another month: opening a period moves it with them; else replace GLACTVTY too, "
                "its months counted back from 2701");
  EXPECT_EQ(dump_all(data), before);

  std::ofstream(moved, std::ios::binary) << control_dumped_with(",2609,2612,", ",2609,2701,");
  const auto activity =
      write_input("GLACTVTY.csv", "Account,ActivityKind,MonthlyAmounts2\n4100.00,0,-21922.59\n");
  ASSERT_EQ(load({moved, activity}, true), std::nullopt);
  EXPECT_NE(dump(data, "GLCTL").find(",2609,2701,"), std::string::npos);

  // No activity yet: nothing stands in the wrong month.
  std::ofstream(activity, std::ios::binary) << "Account,ActivityKind\n";
  ASSERT_EQ(load({activity}, true), std::nullopt);
  std::ofstream(moved, std::ios::binary) << "CurrentPeriod\n2702\n";
  EXPECT_EQ(load({moved}), std::nullopt);
}

// The period summaries posted so far moved the amounts of every account after the last
// balance-sheet account onto the current earnings account: a last balance-sheet account moved
// over an account with amounts on file put it on the other side of the line (4100.00 on the
// balance sheet, with a layout that let it print there: 697,342.70 of liabilities and equity
// against 328,307.33 of assets). A move over no such account loads, and so does one with the
// activity given anew.
TEST_F(LoadDumpTest, TheBalanceSheetEndsWhereThePostedSummariesLeftItWhileTheActivityStays) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);  // last balance-sheet account 3900.00
  const auto before = dump_all(data);
  const std::string columns =
      "LastBalanceSheetAccount,CurrentEarningsAccount,RetainedEarningsAccount\n";
  const std::string onto =
      ", which holds amounts in GLACTVTY, onto the balance sheet, but the period summaries posted "
      "so far have moved them onto the current earnings account, where the balance sheet would "
      "count them again: it would no longer balance; keep it at 3900.00, or replace GLACTVTY too";
  const std::string off =
      ", which holds amounts in GLACTVTY, off the balance sheet, but the period summaries posted "
      "so far have left them off the current earnings account, so that the balance sheet would "
      "leave them out altogether: it would no longer balance; keep it at 3900.00, or replace "
      "GLACTVTY too";
  const std::pair<std::string, std::string> refused[] = {
      {"4100.00,3900.00,3800.00", "LastBalanceSheetAccount: 4100.00 moves account 4100.00" + onto},
      {"9999.00,3900.00,3800.00", "LastBalanceSheetAccount: 9999.00 moves account 4100.00" + onto},
      {"3850.00,3850.00,3800.00", "LastBalanceSheetAccount: 3850.00 moves account 3900.00" + off},
  };
  for (const auto& [row, refusal] : refused) {
    const auto input = write_input("GLCTL.csv", columns + row + "\n");
    EXPECT_EQ(load({input}), input.string() + ":2: " + refusal);
    EXPECT_EQ(dump_all(data), before) << row;
  }
  // No account between 3900.00 and 3999.99; the activity given anew takes the new line.
  EXPECT_EQ(load({write_input("GLCTL.csv", columns + "3999.99,3900.00,3800.00\n")}), std::nullopt);
  const auto control = control_dumped_with(",3999.99,", ",4100.00,");
  const auto activity =
      write_input("GLACTVTY.csv", "Account,ActivityKind,MonthlyAmounts1\n4100.00,0,-21922.59\n");
  EXPECT_EQ(load({write_input("GLCTL.csv", control), activity}, true), std::nullopt);
}

// The totals a summary owes come from balanced entries; totals whose debits did not come to their
// credits would post a summary entry out of balance, and the balance sheet with it. They are
// judged as the load leaves the record: a row alone, or a column given over a record on file.
TEST_F(LoadDumpTest, TheTotalsOwedBalanceAsTheLoadLeavesThem) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const std::string columns =
      "SummaryKind,SummaryPeriod,BalanceSheetCredits,BalanceSheetDebits,OtherCredits,OtherDebits\n";
  const auto owed = write_input("GLSUMDUE.csv", columns + "N,2612,130.00,20.00,-5.00,105.00\n");
  ASSERT_EQ(load({owed}), std::nullopt);
  const auto before = dump_all(data);
  const std::string unbalanced =
      ": the totals owed do not balance: the debits (BalanceSheetDebits "
      "and OtherDebits) come to ";
  struct Case {
    std::string text, refusal;
  };
  const Case cases[] = {
      {"SummaryKind,SummaryPeriod,BalanceSheetCredits\nY,,5.00\n",
       unbalanced + "0.00 and the credits (BalanceSheetCredits and OtherCredits) to 5.00, so the "
                    "summary entry posted from them would be out of balance, and the balance "
                    "sheet with it"},
      {"SummaryKind,SummaryPeriod,OtherDebits\nN,2612,105.01\n",
       unbalanced + "125.01 and the credits (BalanceSheetCredits and OtherCredits) to 125.00, so "
                    "the summary entry posted from them would be out of balance, and the balance "
                    "sheet with it"},
  };
  for (const auto& c : cases) {
    const auto input = write_input("GLSUMDUE.csv", c.text);
    EXPECT_EQ(load({input}), input.string() + ":2" + c.refusal) << c.text;
    EXPECT_EQ(dump_all(data), before) << c.text;
  }
  // A first load refused so makes no data directory.
  const auto fresh = root / "fresh";
  const auto input = write_input("GLSUMDUE.csv", columns + "N,2612,0,0,0,0.01\n");
  EXPECT_TRUE(load({input}, false, fresh).has_value());
  EXPECT_FALSE(fs::exists(fresh));
}

// The posting writes a period's summary into its month of the activity, where the statements
// count it while the month is open. Owed for a month after the current period, or older than the
// activity holds, it could never be written, and every posting ended on it still owed (exit 1,
// "cannot be written: outside 01-25 to 12-26"); owed for a closed month, it would be written where
// no statement counts it; owed a total past what an account keeps to the cent, it would carry the
// account past that. The open months at both ends load, and the posting writes them.
TEST_F(LoadDumpTest, ASummaryIsOwedOnlyWhereThePostingCanWriteItAndTheStatementsCountIt) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);  // open 2609 to 2612
  const auto before = dump_all(data);
  const std::string columns =
      "SummaryKind,SummaryPeriod,BalanceSheetCredits,BalanceSheetDebits,OtherCredits,OtherDebits\n";
  const std::string never =
      " is outside the open months, 09-26 to 12-26: the posting could never write its summary, "
      "and every posting would end with it still owed";
  const std::string closed =
      " outside the open months, 09-26 to 12-26: the posting would write its summary into a "
      "closed month, which the statements take from the forward balances, so the balance sheet "
      "would not balance; post journal entries before the month is closed, which writes it";
  const std::string kept =
      " is outside -70368744177663.99 to 70368744177663.99, what an account's activity keeps to "
      "the cent: the summary entry written from it would carry its account past that";
  const std::pair<std::string, std::string> refused[] = {
      {"N,2701,5.00,0,0,5.00", "SummaryPeriod: 2701 (01-27)" + never},
      {"N,2412,5.00,0,0,5.00", "SummaryPeriod: 2412 (12-24)" + never},
      {"N,2608,5.00,0,0,5.00", "SummaryPeriod: 2608 (08-26) is" + closed},
      {"N,2612,70368744177664.00,0,0,70368744177664.00",
       "BalanceSheetCredits: 70368744177664.00" + kept},
      // Past what the posting can read at all.
      {"Y,,0,0,99999999999999999.99,99999999999999999.99",
       "OtherCredits: 99999999999999999.99" + kept},
      {"N,2610,-70368744177664.00,0,0,-70368744177664.00",
       "BalanceSheetCredits: -70368744177664.00" + kept},
      // Each total kept, the debits past what decimal text adds up to.
      {"N,2612,0,70000000000000.00,0,70000000000000.00",
       "the totals owed do not balance: the debits (BalanceSheetDebits and OtherDebits) come to "
       "140000000000000.00 and the credits (BalanceSheetCredits and OtherCredits) to 0.00, so the "
       "summary entry posted from them would be out of balance, and the balance sheet with it"},
  };
  for (const auto& [row, refusal] : refused) {
    const auto input = write_input("GLSUMDUE.csv", columns + row + "\n");
    EXPECT_EQ(load({input}), input.string() + ":2: " + refusal);
    EXPECT_EQ(dump_all(data), before) << row;
  }
  ASSERT_EQ(load({write_input("GLSUMDUE.csv",
                              columns + "N,2612,70368744177663.99,0,0," + "70368744177663.99\n")},
                 true),
            std::nullopt);

  const auto owed =
      write_input("GLSUMDUE.csv", columns + "N,2609,7.00,0,0,7.00\n" + "N,2612,0,3.00,3.00,0\n");
  ASSERT_EQ(load({owed}, true), std::nullopt);
  const auto owing = dump_all(data);
  // A closing past a month still owed its summary, or a current period moved back with the
  // activity, leaves it outside.
  const auto closing = write_input("GLCTL.csv", "FirstOpenPeriod\n2610\n");
  EXPECT_EQ(load({closing}),
            closing.string() +
                ":2: FirstOpenPeriod: 2610 leaves the summary owed for 09-26 in GLSUMDUE outside "
                "the open months, 10-26 to 12-26: the posting would write its summary into a "
                "closed month, which the statements take from the forward balances, so the "
                "balance sheet would not balance; post journal entries before the month is "
                "closed, which writes it");
  const auto moved = write_input("GLCTL.csv", control_dumped_with(",2609,2612,", ",2609,2611,"));
  const auto activity = write_input("GLACTVTY.csv", "Account,ActivityKind\n");
  EXPECT_EQ(load({moved, activity}, true),
            moved.string() +
                ":2: CurrentPeriod: 2611 leaves the summary owed for 12-26 in GLSUMDUE outside "
                "the open months, 09-26 to 11-26: the posting could never write its summary, and "
                "every posting would end with it still owed");
  EXPECT_EQ(dump_all(data), owing);

  const auto run =
      testing::run_kelto(data, root, "run LDUAPPLY --options 1226 --to printer --keys F9");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("cannot be written"), std::string::npos) << run.out;
  EXPECT_EQ(dump(data, "GLSUMDUE"),
            "SummaryKind,SummaryPeriod,BalanceSheetCredits,BalanceSheetDebits,OtherCredits,"
            "OtherDebits\r\n");
}

// A new station's programs make its files by the ledger's own definitions in the dictionary: a
// definition loaded that would make them otherwise stopped the station's first statement with
// error 201. Another module's definition, or one of the ledger's written otherwise that makes the
// same file, loads.
TEST_F(LoadDumpTest, TheLedgersOwnFileDefinitionsMakeTheFilesItsRecordsNeed) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const std::string columns =
      "DefinitionName,DefinitionRecordLength,DefinitionFlag,KeyNumbers1,KeyNumbers2,KeyNumbers3\n";
  const auto refusal = [](const std::string& name, const std::string& file,
                          const std::string& length) {
    return ":2: DefinitionName: " + name + " is the definition each station's " + file +
           " file is made by, and as this load leaves it, it would not make the file the ledger's "
           "records need (record length " +
           length +
           ", flag Y, its keys as a dump writes them): a new station's file made by it could not "
           "hold them; leave it out, as the load writes it itself";
  };
  struct Case {
    std::string text, refusal;
  };
  const Case cases[] = {
      {columns + "GLRPTOPT,20,Y,1,7,2\n", refusal("GLRPTOPT", "GLRPO", "60")},
      {"DefinitionName,KeyNumbers3\nGLTMPJE,6\n", refusal("GLTMPJE", "GLTJE", "100")},
      {"DefinitionName,DefinitionFlag\nGLTMPAMT,N\n", refusal("GLTMPAMT", "GLTAM", "90")},
      // No key at all: no file could be made by it.
      {"DefinitionName,KeyNumbers1\nGLRPTOPT,0\n", refusal("GLRPTOPT", "GLRPO", "60")},
  };
  int station = 4;
  for (const auto& c : cases) {
    // Each station run below makes its own files.
    const auto before = dump_all(data);
    const auto input = write_input("ZNIDX.csv", c.text);
    EXPECT_EQ(load({input}), input.string() + c.refusal) << c.text;
    EXPECT_EQ(dump_all(data), before) << c.text;
    // A station the books have not met makes its report options by the definition, and prints.
    const auto run = testing::run_kelto(data, root,
                                        "--station 00" + std::to_string(++station) +
                                            " run LDRPOSIT --options 1226NNNY --to printer");
    EXPECT_EQ(run.status, 0) << c.text << run.err;
  }
  const auto input = write_input("ZNIDX.csv",
                                 "DefinitionName,DefinitionRecordLength,DefinitionFlag,KeyNumbers1,"
                                 "KeyNumbers2,KeyNumbers3,KeyNumbers4\nGLRPTOPT,0060,Y,1,7,2,0\n"
                                 "ARTMPX,50,Y,1,1,5,\n");
  ASSERT_EQ(load({input}), std::nullopt);
  EXPECT_TRUE(dump(data, "ZNIDX").find("ARTMPX,50,Y,1,1,5") != std::string::npos);
}

// A folder with nothing to load in it is a wrong folder, or one a level too high: the load says
// so, and makes no data directory, let alone an empty company.
// A file name received with the books may hold control characters: the refusal that names it
// shows each as "?", so that it cannot retitle or clear the operator's terminal.
TEST_F(LoadDumpTest, ARefusalNamingAFileWritesItsControlCharactersAsBlanks) {
  const auto input = write_input("GL\x1b]0;owned\x07.csv", "Account\n");
  const auto run = testing::run_kelto(data, root, "load '" + input.string() + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("GL?]0;owned?.csv: no data file of the ledger is named"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
}

TEST_F(LoadDumpTest, AFolderWithNothingToLoadIsRefusedAndMakesNothing) {
  const auto empty = root / "empty", above = root / "above";
  fs::create_directories(empty);
  fs::create_directories(above / "books");
  fs::create_directories(above / "notes");
  fs::copy(SAMPLE / "GLCTL.csv", above / "books");
  std::ofstream(above / "README.txt") << "The books are in the folder below.\n";
  EXPECT_EQ(load({empty}), empty.string() +
                               ": nothing to load was found here: no CSV file and "
                               "no unposted entries report");
  EXPECT_EQ(load({above}), above.string() +
                               ": nothing to load was found here: no CSV file and no unposted "
                               "entries report; the folder books holds some: name it instead");
  EXPECT_FALSE(fs::exists(data));
  const auto run = testing::run_kelto(data, root, "load '" + empty.string() + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, empty.string() +
                         ": nothing to load was found here: no CSV file and no unposted entries "
                         "report\n");
  EXPECT_FALSE(fs::exists(data));
}

// A path named for a load that is no plain file (a link to nothing, a FIFO, a folder named as a
// CSV) is refused by what it is, in a folder as much as named alone: never passed over, so that
// the load does not say it is done without the departments the operator thinks it loaded.
TEST_F(LoadDumpTest, WhatIsNotAPlainFileIsRefusedByWhatItIs) {
  const auto books = root / "books";
  fs::create_directories(books / "GLCTL.csv");
  fs::copy(SAMPLE / "ZNOFFICE.csv", books);
  const auto linked = books / "ZNDEPT.csv", fifo = root / "GLRANGE.csv";
  fs::create_symlink(root / "gone.csv", linked);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(load({books}), (books / "GLCTL.csv").string() + ": is not a plain file: a folder");
  fs::remove(books / "GLCTL.csv");
  EXPECT_EQ(load({books}), linked.string() + ": is a link to nothing: no such file or folder");
  EXPECT_EQ(load({fifo}), fifo.string() + ": is neither a plain file nor a folder: a FIFO");
  EXPECT_EQ(load({"/dev/null"}), "/dev/null: is neither a plain file nor a folder: a device");
  EXPECT_EQ(load({root / "nothere"}), (root / "nothere").string() + ": no such file or folder");
  EXPECT_EQ(load({""}), "\"\": an empty path names no file or folder");
  // The path is quoted without a control character of its name, which would act on the terminal.
  const auto run = testing::run_kelto(data, root, "load '" + (root / "x\x1b[2J").string() + "'");
  EXPECT_EQ(run.err, (root / "x?[2J").string() + ": no such file or folder\n");
  EXPECT_FALSE(fs::exists(data));
}

// The control record's accounts that the ledger posts to or moves a result to are in the chart
// as the whole load leaves it: a control record and a chart given together count as one, in
// either order, and a chart replaced must keep them.
TEST_F(LoadDumpTest, TheControlRecordsAccountsMustBeInTheChartTheLoadLeaves) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const auto before = dump_all(data);
  const auto in = (root / "in").string() + "/";
  const auto control = [&](const std::string& column, const std::string& account) {
    return write_input("GLCTL.csv", column + "\n" + account + "\n");
  };
  const auto chart = [&](const std::string& rows) {
    return write_input("GLACCTNN.csv", "Account,AccountType,Description\n" + rows);
  };
  const std::string not_in_chart =
      " is not in the chart of accounts (GLACCTNN) as this load leaves it";
  for (const auto* column :
       {"CurrentEarningsAccount", "RetainedEarningsAccount", "PostDumpAccount"}) {
    EXPECT_EQ(load({control(column, "3870.00")}),
              in + "GLCTL.csv:2: " + column + ": 3870.00" + not_in_chart);
    EXPECT_EQ(dump_all(data), before) << column;
  }
  // A chart that replaces the old one keeps the control record's accounts.
  EXPECT_EQ(load({chart("1010.00,N,Cash\n2490.00,N,Suspense\n3800.00,N,Retained\n")}, true),
            in + "GLACCTNN.csv: the control record's CurrentEarningsAccount 3900.00 would no "
                 "longer be in the chart of accounts: keep it in the chart, or load GLCTL with "
                 "another");
  EXPECT_EQ(dump_all(data), before);

  // Given together, in either order, the two agree.
  for (const bool chart_first : {true, false}) {
    const auto accounts = chart("3870.00,N,Reserve\n");
    const auto retained = control("RetainedEarningsAccount", "3870.00");
    EXPECT_EQ(load(chart_first ? std::vector{accounts, retained} : std::vector{retained, accounts}),
              std::nullopt);
    EXPECT_NE(dump(data, "GLCTL").find(",3870.00,"), std::string::npos);
    ASSERT_EQ(load({control("RetainedEarningsAccount", "3800.00")}), std::nullopt);
  }
  // A new company's control record and chart, loaded at once; the control record alone makes
  // nothing.
  const auto new_control = [&] {
    return write_input("GLCTL.csv",
                       "CompanyName,FiscalYearEndMonth,PostedMonthsKept,CurrentEarningsAccount,"
                       "FirstOpenPeriod,CurrentPeriod,LastBalanceSheetAccount\n"
                       "New Books Ltd,12,24,3900.00,2612,2612,3999.99\n");
  };
  const auto alone = root / "alone";
  EXPECT_EQ(load({new_control()}, false, alone),
            in + "GLCTL.csv:2: CurrentEarningsAccount: 3900.00" + not_in_chart);
  EXPECT_FALSE(fs::exists(alone));
  EXPECT_EQ(load({new_control(), chart("3900.00,N,Current earnings\n")}, false, root / "fresh"),
            std::nullopt);
}

// The posting's summaries move the year's income and expense onto the current earnings account,
// and the balance sheet moves a closed year's onto the retained earnings account: an account
// the balance sheet does not list or total (after its last account, or a memo account) takes the
// earnings off it, and it no longer balances (assets 288,506.72 against 304,725.59 on the sample
// posted with 9999.00 for current earnings). So does a group account when the balance sheet lists
// its members instead. The post dump account, which takes the other modules' lines that find no
// account, is a normal account too: the proof list finds every line on a group or memo account in
// error.
TEST_F(LoadDumpTest, TheEarningsAccountsAreNormalAccountsOfTheBalanceSheet) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);  // current 3900.00, retained 3800.00, last 3900.00
  const auto before = dump_all(data);
  const auto in = (root / "in").string() + "/";
  const auto control = [&](const std::string& columns, const std::string& values) {
    return write_input("GLCTL.csv", columns + "\n" + values + "\n");
  };
  const auto chart = [&](const std::string& rows) {
    return write_input("GLACCTNN.csv", "Account,AccountType\n" + rows);
  };
  const std::string off_sheet =
      " and the accounts of its main number: the balance sheet would leave it out and would not "
      "balance";
  const std::string group =
      " is a group account, whose own amounts the statements leave out when they list its "
      "members: the balance sheet would not balance";
  const std::string memo =
      " is a memo account, which the statements add into no total: the balance sheet would not "
      "balance";
  const std::string dump_error =
      ": the proof list would find every entry with a line sent to it in error";
  struct Case {
    std::string file, text, refusal;
  };
  const std::string control_columns =
      "CurrentEarningsAccount,RetainedEarningsAccount,LastBalanceSheetAccount\n";
  const Case refused[] = {
      {"GLCTL.csv", control_columns + "9999.00,3800.00,3900.00\n",
       "GLCTL.csv:2: CurrentEarningsAccount: 9999.00 is after the LastBalanceSheetAccount 3900.00" +
           off_sheet},
      {"GLCTL.csv", control_columns + "4100.00,3800.00,3900.00\n",
       "GLCTL.csv:2: CurrentEarningsAccount: 4100.00 is after the LastBalanceSheetAccount 3900.00" +
           off_sheet},
      {"GLCTL.csv", control_columns + "3900.00,8600.00,3900.00\n",
       "GLCTL.csv:2: RetainedEarningsAccount: 8600.00 is after the LastBalanceSheetAccount "
       "3900.00" +
           off_sheet},
      {"GLCTL.csv", "LastBalanceSheetAccount\n3899.99\n",
       "GLCTL.csv:2: CurrentEarningsAccount: 3900.00 is after the LastBalanceSheetAccount 3899.99" +
           off_sheet},
      {"GLACCTNN.csv", "Account,AccountType\n3900.00,M\n",
       "GLACCTNN.csv: the control record's CurrentEarningsAccount 3900.00" + memo},
      {"GLACCTNN.csv", "Account,AccountType\n3800.00,M\n",
       "GLACCTNN.csv: the control record's RetainedEarningsAccount 3800.00" + memo},
      {"GLACCTNN.csv", "Account,AccountType\n3900.00,G\n",
       "GLACCTNN.csv: the control record's CurrentEarningsAccount 3900.00" + group},
      {"GLACCTNN.csv", "Account,AccountType\n2490.00,M\n",
       "GLACCTNN.csv: the control record's PostDumpAccount 2490.00 is a memo account" + dump_error},
      {"GLCTL.csv", "PostDumpAccount\n1100.00\n",
       "GLCTL.csv:2: PostDumpAccount: 1100.00 is a group account" + dump_error},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(load({write_input(c.file, c.text)}), in + c.refusal);
    EXPECT_TRUE(dump_all(data) == before) << c.refusal;
  }
  // Given together, the chart's memo account and the control record naming it.
  EXPECT_EQ(load({chart("3010.00,M\n"), control("RetainedEarningsAccount", "3010.00")}),
            in + "GLCTL.csv:2: RetainedEarningsAccount: 3010.00" + memo);
  EXPECT_TRUE(dump_all(data) == before);

  // Both earnings on one account: no year's result would ever move off it. Leaving the retained
  // earnings account blank keeps them there, and the last account of the balance sheet itself
  // may take the current earnings.
  const std::string same =
      " is the CurrentEarningsAccount: a past year's result would never move off it, and would "
      "stand there as the current year's; give another account, or leave it blank to keep every "
      "year's result on the current earnings account";
  for (const auto& [values, account] :
       {std::pair{"3800.00,3800.00", "3800.00"}, std::pair{"3900.00,3900.00", "3900.00"}}) {
    EXPECT_EQ(load({control("CurrentEarningsAccount,RetainedEarningsAccount", values)}),
              in + "GLCTL.csv:2: RetainedEarningsAccount: " + account + same);
    EXPECT_TRUE(dump_all(data) == before) << values;
  }
  EXPECT_EQ(load({control("RetainedEarningsAccount,CompanyName", ",Brackwater Joinery Ltd")}),
            std::nullopt);
  EXPECT_EQ(load({control("CurrentEarningsAccount,RetainedEarningsAccount,LastBalanceSheetAccount",
                          "3900.00,3800.00,3900.00")}),
            std::nullopt);
  // An account of the last balance-sheet account's main number after it is on the balance sheet.
  EXPECT_EQ(load({chart("3900.10,N\n"),
                  control("CurrentEarningsAccount,RetainedEarningsAccount,LastBalanceSheetAccount",
                          "3900.10,3800.00,3900.00")}),
            std::nullopt);
}

// The statements show the activity and budgets of the accounts of the chart, and the posted
// entries report the posted lines of those accounts: a record of an account the chart lacks
// would be in none of them, so every account of the activity, the budgets and the posted lines
// is in the chart as the whole load leaves it. Accounts from 9999.00 on are never listed, and
// the posting run clears into 9999.00 whether the chart holds it or not.
// The records of an account are for one the chart holds as the load leaves it, and of a type
// whose statements use them: a group account's amounts are those of the accounts under it, so the
// statements that list those left its own activity out (the balance sheet no longer balanced) and
// the posted entries report lists no group account; the budget statements list neither a group
// nor a memo account. A chart row that would retype an account holding such records is refused.
TEST_F(LoadDumpTest, ActivityBudgetsAndPostedLinesAreForAccountsOfTheChartTheLoadLeaves) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const auto before = dump_all(data);
  const auto in = (root / "in").string() + "/";
  const std::string activity = "Account,ActivityKind,ForwardBalance\n";
  const std::string budgets = "Account,BudgetPeriod,BudgetAmount\n";
  const std::string chart = "Account,AccountType\n";
  const std::string lines =
      "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,CreditAmount,DebitAmount\n";
  // The posted lines' header: posted lines come with theirs.
  const std::pair<std::string, std::string> posted_header{
      "GLPSTJE.csv", "SerialNumber,SerialSuffix,EntryPeriod\n000900,0,2612\n"};
  const auto sample_chart_without = [&](const std::string& account) {
    std::ifstream sample(SAMPLE / "GLACCTNN.csv");
    std::string text, line;
    while (std::getline(sample, line)) {
      if (line.rfind(account + ",", 0) != 0) text += line + "\n";
    }
    return text;
  };
  // The CSV files of a load, by name, written as it runs.
  using Files = std::vector<std::pair<std::string, std::string>>;
  const auto load_files = [&](const Files& given, bool replace, const fs::path& into = {}) {
    std::vector<fs::path> paths;
    for (const auto& [name, text] : given) paths.push_back(write_input(name, text));
    return load(paths, replace, into);
  };
  const std::string not_in_chart =
      " is not in the chart of accounts (GLACCTNN) as this load leaves it, so no statement would "
      "show this record";
  const std::string group_activity =
      " is a group account, whose amounts are those of the accounts under it: the statements "
      "that list those leave its own out";
  const std::string no_budget = ", and the budget statements list no group or memo account";
  const std::string retyped =
      ": the balance sheet would no longer balance; keep its type and open another account, or "
      "replace GLACTVTY too";
  struct Case {
    Files files;
    bool replace;
    std::string refusal;
  };
  const Case refused[] = {
      {{{"GLACTVTY.csv", activity + "1010.00,0,5.00\n1040.00,0,1000.00\n"}},
       false,
       "GLACTVTY.csv:3: Account: 1040.00" + not_in_chart},
      {{{"GLBUDGET.csv", budgets + "4100.00,2612,10.00\n1045.00,2612,10.00\n"}},
       false,
       "GLBUDGET.csv:3: Account: 1045.00" + not_in_chart},
      // A posted line's key does not begin with its account.
      {{posted_header,
        {"GLPSTAMT.csv",
         lines + "000900,0,001,9999.00,2612,5.00,0\n000900,0,002,1045.00,2612,0,5.00\n"}},
       false,
       "GLPSTAMT.csv:3: Account: 1045.00 is not in the chart of accounts (GLACCTNN) as this load "
       "leaves it, so the posted entries report would not show this record"},
      // Given with a chart that replaces the old one, and which lacks it.
      {{{"GLACTVTY.csv", activity + "1010.00,1,5.00\n"},
        {"GLACCTNN.csv", sample_chart_without("1010.00")}},
       true,
       "GLACTVTY.csv:2: Account: 1010.00" + not_in_chart},
      {{{"GLACCTNN.csv", sample_chart_without("1020.00")}},
       true,
       "GLACCTNN.csv: account 1020.00 has records in GLACTVTY and would no longer be in the chart "
       "of accounts, so no statement would show them: keep it in the chart, or replace GLACTVTY "
       "too"},
      {{{"GLACTVTY.csv", activity + "1010.00,0,5.00\n1100.00,0,5.00\n"}},
       false,
       "GLACTVTY.csv:3: Account: 1100.00" + group_activity +
           ", so GLACTVTY may hold no record of it"},
      {{{"GLBUDGET.csv", budgets + "1950.00,2612,100.00\n"}},
       false,
       "GLBUDGET.csv:2: Account: 1950.00 is a memo account" + no_budget +
           ", so GLBUDGET may hold no record of it"},
      {{{"GLBUDGET.csv", budgets + "6500.00,2612,0.00\n"}},
       false,
       "GLBUDGET.csv:2: Account: 6500.00 is a group account" + no_budget +
           ", so GLBUDGET may hold no record of it"},
      {{{"GLPSTAMT.csv", lines + "000226,0,003,6500.00,2612,0.00,0.00\n"}},
       false,
       "GLPSTAMT.csv:2: Account: 6500.00 is a group account, and the posted entries report lists "
       "no group account, so GLPSTAMT may hold no record of it"},
      {{{"GLACCTNN.csv", chart + "1010.00,G\n"}},
       false,
       "GLACCTNN.csv:2: AccountType: G: account 1010.00 has records in GLACTVTY and would be a "
       "group account, whose amounts are those of the accounts under it: the statements that list "
       "those leave its own out: keep its type, or remove those records"},
      // Memo amounts are in no total and others are: retyped, the balance sheet no longer balanced.
      {{{"GLACCTNN.csv", chart + "1010.00,M\n"}},
       false,
       "GLACCTNN.csv:2: AccountType: M: account 1010.00 holds amounts in GLACTVTY, and the "
       "statements would leave them out of every total as a memo account" +
           retyped},
      {{{"GLACCTNN.csv", chart + "1010.00,N\n1950.00,N\n"}},
       false,
       "GLACCTNN.csv:3: AccountType: N: account 1950.00 holds amounts in GLACTVTY, and the "
       "statements would add them into their totals as a normal account" +
           retyped},
      {{{"GLACCTNN.csv", chart + "4100.00,M\n"}},
       false,
       "GLACCTNN.csv:2: AccountType: M: account 4100.00 has records in GLBUDGET and would be a "
       "memo account" +
           no_budget + ": keep its type, or remove those records"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(load_files(c.files, c.replace), in + c.refusal);
    EXPECT_EQ(dump_all(data), before) << c.refusal;
  }

  // The chart and the activity given together, in either order, agree.
  const Files together{{"GLACCTNN.csv", chart + "1040.00,N\n"},
                       {"GLACTVTY.csv", activity + "1040.00,0,1000.00\n"},
                       {"GLPSTAMT.csv", lines + "000900,0,001,1040.00,2612,0,5.00\n"},
                       posted_header};
  EXPECT_EQ(load_files(together, false), std::nullopt);
  EXPECT_EQ(load_files({together[3], together[2], together[1], together[0]}, false), std::nullopt);
  // Accounts from 9999.00 on need not be in the chart, whichever file is loaded.
  EXPECT_EQ(load_files({{"GLACTVTY.csv", activity + "9999.50,0,1.00\n"}}, false), std::nullopt);
  EXPECT_EQ(
      load_files({{"GLACCTNN.csv", sample_chart_without("9999.00") + "1040.00,,N,,\n"}}, true),
      std::nullopt);

  // A budget kept on file keeps its account in a chart that replaces the old one, and so does a
  // posted line, though the summaries' 9999.00 beside it is in no chart.
  struct Kept {
    std::string file;
    std::string header;
    std::string rows;
    std::string shown_by;
  };
  const Kept kept[] = {
      {"GLBUDGET", budgets, "4100.00,2612,-500.00\n", "no statement would show"},
      {"GLPSTAMT", lines, "000900,0,001,4100.00,2612,0,5.00\n000900,0,002,9999.00,2612,5.00,0\n",
       "the posted entries report would not show"},
  };
  for (const auto& k : kept) {
    const auto small = root / ("small-" + k.file);
    const auto csv = k.file + ".csv";
    ASSERT_EQ(load_files({{"GLACCTNN.csv", chart + "1010.00,N\n4100.00,N\n"},
                          posted_header,
                          {csv, k.header + k.rows}},
                         false, small),
              std::nullopt);
    EXPECT_EQ(load_files({{"GLACCTNN.csv", chart + "1010.00,N\n"}}, true, small),
              in + "GLACCTNN.csv: account 4100.00 has records in " + k.file +
                  " and would no longer be in the chart of accounts, so " + k.shown_by +
                  " them: keep it in the chart, or replace " + k.file + " too");
    EXPECT_EQ(load_files({{"GLACCTNN.csv", chart + "1010.00,N\n"}, {csv, k.header}}, true, small),
              std::nullopt);
  }
  // A memo account has activity of its own; a record of zeros, as an account never posted to
  // holds, is no amount of a group's own, so an unused account may become a group.
  EXPECT_EQ(load_files({{"GLACTVTY.csv", activity + "1950.00,0,7.00\n1100.00,0,0\n"}}, false),
            std::nullopt);
  EXPECT_EQ(load_files({{"GLACCTNN.csv", chart + "1045.00,N\n"},
                        {"GLACTVTY.csv", activity + "1045.00,0,0\n"}},
                       false),
            std::nullopt);
  EXPECT_EQ(load_files({{"GLACCTNN.csv", chart + "1045.00,G\n"}}, false), std::nullopt);
}

// The statements hand the saved output block back to the options form, and read it again in a
// closing run: a value the form refuses would stop every statement run without a terminal, so
// the load refuses it. A blank field stands for the value the form starts it with.
TEST_F(LoadDumpTest, ASavedOutputBlockLoadsOnlyWithValuesTheOptionsFormTakes) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const auto options = [&](const std::string& block) {
    return write_input("GLRPO001.csv",
                       "OptionsYear,OptionsMonth,SavedOutputBlock\n26,12,\"" + block + "\"\n");
  };
  const std::string refuses = ":2: SavedOutputBlock: the options form refuses its ";
  const std::pair<std::string, std::string> refused[] = {
      {"Sabc", "Copies (positions 2-4): \"abc\" is not a whole number"},
      {"S  0               N  0", "Copies (positions 2-4): 0 is outside 1 to 255"},
      {"X  1               N  0",
       "Send to (positions 1-1): \"X\" is not one of S, L, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9"},
      {"S  1               Q  0", "Banner page (positions 20-20): \"Q\" is not one of Y, N"},
      {"S  1               N999", "Form number (positions 21-23): 999 is outside 0 to 255"},
  };
  for (const auto& [block, refusal] : refused) {
    const auto input = options(block);
    const auto run = testing::run_kelto(data, root, "load '" + input.string() + "'");
    EXPECT_EQ(run.status, 2) << block;
    EXPECT_EQ(run.err, input.string() + refuses + refusal + "\n");
  }
  // What the statements write, a block left blank and one given in part all load, and the
  // statement runs after each.
  for (const std::string block :
       {"S  1               N  0", "3 12               Y255", "", "S", "L  2"}) {
    const auto input = options(block);
    EXPECT_EQ(testing::run_kelto(data, root, "load '" + input.string() + "'").status, 0) << block;
    const auto run = testing::run_kelto(data, root, "--now 2027-01-04T10:00 run LDRPOSIT");
    EXPECT_EQ(run.status, 0) << block << ": " << run.err;
    EXPECT_NE(run.out.find("BALANCE SHEET"), std::string::npos) << block;
  }
}

// A first open period moved later closes months: without the forward balances that carry them,
// the statements leave them out. Moved back, it opens them again, and the statements add them to
// forward balances that carry them already when a closing made them (on the sample, 2609 to
// 2607 took total assets from 328,307.33 to 313,307.80), or rightly when it undoes a move made
// without them. Either way the load says what the statements will now count (it is still done).
TEST_F(LoadDumpTest, MovingTheFirstOpenPeriodEitherWayWithoutForwardBalancesWarns) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);  // first open period 2609
  const std::string closing = " without GLACTVTY's ForwardBalance: the statements leave out what ";
  const std::string until =
      " brought until each account's ForwardBalance carries it (the README tells how months are "
      "closed)";
  const std::string opening = " without GLACTVTY's ForwardBalance: the statements now add what ";
  const std::string twice =
      " brought to each account's ForwardBalance, and so count it twice where the ForwardBalance "
      "carries it already, as a closing leaves it (the README tells how months are closed)";
  struct Case {
    std::string period;
    bool forward_balances;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"2607",
       false,
       {"kelto: FirstOpenPeriod moved back from 2609 to 2607" + opening +
        "the months 07-26 to 08-26" + twice}},
      {"2609",
       false,
       {"kelto: FirstOpenPeriod moved from 2607 to 2609" + closing + "the months 07-26 to 08-26" +
        until}},
      {"2611",
       false,
       {"kelto: FirstOpenPeriod moved from 2609 to 2611" + closing + "the months 09-26 to 10-26" +
        until}},
      {"2610",
       false,
       {"kelto: FirstOpenPeriod moved back from 2611 to 2610" + opening + "the month 10-26" +
        twice}},
      {"2611",
       false,
       {"kelto: FirstOpenPeriod moved from 2610 to 2611" + closing + "the month 10-26" + until}},
      {"2612", true, {}},
      {"2610", true, {}},
      {"2610", false, {}},
  };
  for (const auto& c : cases) {
    std::vector<fs::path> paths{write_input("GLCTL.csv", "FirstOpenPeriod\n" + c.period + "\n")};
    if (c.forward_balances) {
      paths.push_back(
          write_input("GLACTVTY.csv", "Account,ActivityKind,ForwardBalance\n1010.00,0,350.00\n"));
    }
    std::vector<std::string> warnings{"not cleared"};
    EXPECT_EQ(load_data_files(data, paths, false, &warnings), std::nullopt) << c.period;
    EXPECT_EQ(warnings, c.warnings) << c.period;
  }
  // The operator reads it on standard error; the load is done.
  const auto later = write_input("GLCTL.csv", "FirstOpenPeriod\n2612\n");
  const auto run = testing::run_kelto(data, root, "load '" + later.string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "kelto: FirstOpenPeriod moved from 2610 to 2612" + closing +
                         "the months 10-26 to 11-26" + until + "\n");
}

// A control record left with its first open period after its current one opens no month, and
// one with more open months than an activity record holds leaves the oldest without amounts:
// the statements would leave them out and the posting would pass their entries over. The load
// refuses both, whichever of the two periods it gives.
TEST_F(LoadDumpTest, AControlRecordWithNoOpenMonthOrMoreThanTheActivityHoldsIsRefused) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);  // open 2609 to 2612
  const auto before = dump_all(data);
  const std::string none = ", so no month would be open";
  const std::string too_many = "; an activity record holds 24, so no more may be open";
  const std::pair<std::string, std::string> refused[] = {
      {"FirstOpenPeriod\n2701\n", "FirstOpenPeriod: 2701 is after the CurrentPeriod 2612" + none},
      {"CurrentPeriod\n2608\n", "FirstOpenPeriod: 2609 is after the CurrentPeriod 2608" + none},
      {"FirstOpenPeriod,CurrentPeriod\n2702,2701\n",
       "FirstOpenPeriod: 2702 is after the CurrentPeriod 2701" + none},
      {"FirstOpenPeriod\n2412\n",
       "FirstOpenPeriod: 2412 would open 25 months to the CurrentPeriod 2612" + too_many},
      {"CurrentPeriod\n2809\n",
       "FirstOpenPeriod: 2609 would open 25 months to the CurrentPeriod 2809" + too_many},
      {"FirstOpenPeriod,CurrentPeriod\n0001,9912\n",
       "FirstOpenPeriod: 0001 would open 1200 months to the CurrentPeriod 9912" + too_many},
  };
  for (const auto& [rows, refusal] : refused) {
    const auto input = write_input("GLCTL.csv", rows);
    EXPECT_EQ(load({input}), input.string() + ":2: " + refusal);
    EXPECT_EQ(dump_all(data), before) << rows;
  }
  EXPECT_EQ(load({write_input("GLCTL.csv", "FirstOpenPeriod\n2612\n")}), std::nullopt);
  EXPECT_EQ(load({write_input("GLCTL.csv", "FirstOpenPeriod\n2501\n")}), std::nullopt);
}

TEST_F(LoadDumpTest, AFirstLoadMissingARequiredColumnMakesNoDataDirectory) {
  const auto control = write_input("GLCTL.csv", "CompanyName,CurrentPeriod\nNew Books Ltd,2612\n");
  EXPECT_EQ(load({control}), control.string() +
                                 ":2: FiscalYearEndMonth: a month (two digits, 01 to 12) must be "
                                 "given; the file has no column FiscalYearEndMonth");
  EXPECT_FALSE(fs::exists(data));
}

// What a load writes follows from the records on file, not from the count kept beside them: a
// count gone wrong (set by hand, or left behind by a writer that kept none) neither refuses a row
// whose key is on file nor lets old records through a --replace.
TEST_F(LoadDumpTest, ALoadGoesByTheRecordsOnFileWhateverTheirKeptCountSays) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  const auto set_kept_count = [&](std::string_view records) {
    platform::SqliteConnection database(data / "kelto.db", std::chrono::seconds(5),
                                        platform::DatabaseOpening::existing);
    database.execute("UPDATE kelto_counts SET records = " + std::string(records) +
                     " WHERE name = 'ZNOFFICE'");
  };
  for (const auto* records : {"0", "-2"}) {
    SCOPED_TRACE(records);
    ASSERT_EQ(load({SAMPLE / "ZNOFFICE.csv"}, true), std::nullopt);
    set_kept_count(records);
    ASSERT_EQ(load({write_input("ZNOFFICE.csv", "OfficeCode,OfficeName\n0002,Showroom\n")}),
              std::nullopt);
    EXPECT_EQ(dump(data, "ZNOFFICE"),
              "OfficeCode,OfficeName\r\n0001,Ellerby Cross Workshop\r\n0002,Showroom\r\n");
    set_kept_count(records);
    ASSERT_EQ(load({write_input("ZNOFFICE.csv", "OfficeCode,OfficeName\n0003,Town yard\n")}, true),
              std::nullopt);
    EXPECT_EQ(dump(data, "ZNOFFICE"), "OfficeCode,OfficeName\r\n0003,Town yard\r\n");
  }
}

TEST_F(LoadDumpTest, ADamagedDatabaseIsOneClearLine) {
  ASSERT_EQ(load({SAMPLE}), std::nullopt);
  std::ofstream(data / "kelto.db", std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  const auto refusal = load({write_input("ZNOFFICE.csv", "OfficeCode\n0009\n")});
  ASSERT_TRUE(refusal);
  EXPECT_TRUE(refusal->starts_with("kelto: the data files in " + data.string() +
                                   " cannot be written, nothing was loaded: "))
      << *refusal;
  EXPECT_EQ(refusal->find('\n'), std::string::npos);
}

}  // namespace
}  // namespace kelto::host
