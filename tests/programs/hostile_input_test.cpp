// Hostile input against the real executables: damaged records written straight into the
// database, and random options texts. Every run must end (within a time limit) with a status of
// its own, and a run that is refused or stops at an error screen leaves the books as they were.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "journals_road.h"

namespace kelto {
namespace {

namespace fs = std::filesystem;
using journals_road::lines_of;
using journals_road::read_file;

// The tables whose contents make the books, with their records in key order.
constexpr const char* BOOK_TABLES[] = {"GLACCTNN", "GLCTL",    "GLRANGE", "GLACTVTY", "GLBUDGET",
                                       "GLWRKJE",  "GLWRKAMT", "GLPSTJE", "GLPSTAMT", "GLTJE001",
                                       "GLTAM001", "AR2GL",    "CB2GL"};

class HostileInputTest : public journals_road::JournalsRoad {
 protected:
  void SetUp() override { load_sample_books(); }

  void sql(const std::string& statement) {
    const std::string command =
        "sqlite3 '" + (data / "kelto.db").string() + "' \"" + statement + "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << statement;
  }
  std::string books() {
    std::string all;
    for (const char* table : BOOK_TABLES) {
      const auto out = root / "books";
      const std::string command = "sqlite3 '" + (data / "kelto.db").string() +
                                  "' \"SELECT hex(rec) FROM " + table + " ORDER BY k0\" >'" +
                                  out.string() + "' 2>&1";
      EXPECT_EQ(std::system(command.c_str()), 0);
      all += std::string(table) + "\n" + read_file(out);
    }
    return all;
  }
  // Every text these tests make breaks a rule of the form: `kelto run` refuses it before any
  // program starts, and the books stay as they were.
  void expect_refused(const std::string& arguments, const std::string& what) {
    const auto before = books();
    const auto run = kelto_limited(arguments);
    EXPECT_EQ(run.status, 2) << what << "\n" << run.err;
    EXPECT_TRUE(run.err.starts_with("kelto: --options: ")) << what << "\n" << run.err;
    EXPECT_EQ(books(), before) << what;
  }
  // A hang shows as status 124 from the time limit.
  journals_road::Outcome kelto_limited(const std::string& arguments) {
    const auto bin = std::getenv("KELTO_BIN");
    const std::string command = std::string("timeout 60 '") + (bin ? bin : "") +
                                "/kelto' --data '" + data.string() + "' --now 2026-12-30T09:15 " +
                                arguments + " >'" + (root / "out").string() + "' 2>'" +
                                (root / "err").string() + "' </dev/null";
    journals_road::Outcome run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(root / "out");
    run.err = read_file(root / "err");
    return run;
  }
};

// Posted headers cut short keep the key they were filed under, but their bytes now give a blank
// one: a walk that went on from such a record found it again for ever.
TEST_F(HostileInputTest, PostedHeadersCutShortStopAtAnErrorScreenInsteadOfHanging) {
  struct Case {
    const char* program;
    const char* arguments;
    int length;
  };
  const Case cases[] = {{"LDUNEWPD", "--keys F9,Y", 0},
                        {"LDUNEWPD", "--keys F9,Y", 5},
                        {"LDRAPPLD", "--options '        DA       YY' --keys F9", 0}};
  int fresh = 0;
  for (const auto& c : cases) {
    data = root / ("data" + std::to_string(++fresh));
    load_sample_books();
    sql("UPDATE GLPSTJE SET rec = substr(rec, 1, " + std::to_string(c.length) +
        ") WHERE k0 IN (SELECT k0 FROM GLPSTJE ORDER BY k0 LIMIT 3)");
    const auto run = kelto_limited(std::string("run ") + c.program + " " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.program << " " << c.length << "\n" << run.err;
    EXPECT_NE(run.err.find("the file is damaged"), std::string::npos) << run.err;
  }
}

// Random options texts against every program that takes one, each opening with a month 00 or 13
// where a period or a date stands, or leaving out a field that must be given: each is refused by
// the form's checks, under the time limit, and changes nothing.
TEST_F(HostileInputTest, RandomOptionsTextsAreRefusedWithoutTouchingTheBooks) {
  const std::vector<std::pair<std::string, int>> programs = {
      {"LDUAPPLY", 4},  {"LDRCHECK", 9},   {"LDRAPPLD", 84}, {"LDRCHART", 8},
      {"LDRASSET", 62}, {"LDRAMORT", 119}, {"LDRPOSIT", 68}, {"LDREARNS", 74},
      {"LDRPLANS", 13}, {"LDRPRIOR", 14},  {"LDRMONTH", 15}, {"LDRPLNYR", 4}};
  const std::string odd = "0123456789 .-+eE13009999999999999AZaz\xff\xfe\x80\x7f";
  std::mt19937 random(20261230);
  for (const auto& [program, width] : programs) {
    for (int round = 0; round < 2; ++round) {
      std::string text(std::uniform_int_distribution<int>(1, width)(random), ' ');
      for (auto& c : text)
        c = odd[std::uniform_int_distribution<std::size_t>(0, odd.size() - 1)(random)];
      // A month 00 or 13 where the text opens with a period or a date.
      text.replace(0, 2, round == 0 ? "00" : "13");
      std::string quoted;
      for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      expect_refused("run " + program + " --options '" + quoted + "' --to printer --keys F9",
                     program + " '" + text + "'");
    }
  }
}

// An account description holding an ESC sequence and a line feed, written into the database from
// outside (a load refuses both): the chart list and the balance sheet print a blank in place of
// each, on standard output, in the report file and on the printer, exactly as they print the
// description with blanks there.
TEST_F(HostileInputTest, ControlCharactersInARecordPrintAsBlanks) {
  // "Cash", ESC "[2J", a line feed, "on hand": 16 characters of the 30.
  const auto reports = [&](const std::string& middle_1, const std::string& middle_2) {
    data = root / ("data-" + std::to_string(middle_1.size() + middle_2.size()));
    load_sample_books();
    sql("UPDATE GLACCTNN SET rec = CAST(substr(rec, 1, 7) || 'Cash' || " + middle_1 +
        " || '[2J' || " + middle_2 + " || 'on hand' || printf('%14s', '') || substr(rec, 38) " +
        "AS BLOB) WHERE k0 = CAST('1010.00' AS BLOB)");
    std::vector<std::string> printed;
    for (const char* run : {"run LDRCHART", "run LDRPOSIT --options '1226NNNY'"}) {
      const auto shown = kelto_limited(run);
      EXPECT_EQ(shown.status, 0) << run << "\n" << shown.err;
      printed.push_back(shown.out);
      printed.push_back(read_file(data / "REPORT.001"));
      EXPECT_EQ(kelto_limited(std::string(run) + " --to printer").status, 0) << run;
      const auto job = lines_of(read_file(data / "LASTJOB.001"));
      printed.push_back(job.empty() ? "" : read_file(data / job[0]));
    }
    return printed;
  };
  const auto with_controls = reports("char(27)", "char(10)");
  const auto with_blanks = reports("' '", "' '");
  ASSERT_EQ(with_controls.size(), with_blanks.size());
  for (std::size_t i = 0; i < with_controls.size(); ++i) {
    EXPECT_NE(with_controls[i].find("Cash [2J on hand"), std::string::npos) << i;
    EXPECT_EQ(with_controls[i], with_blanks[i]) << i;
    for (const char c : with_controls[i]) {
      const auto code = static_cast<unsigned char>(c);
      EXPECT_FALSE((code < 32 && c != '\n' && c != '\f') || code == 127) << i << ": " << +code;
    }
  }
}

}  // namespace
}  // namespace kelto
