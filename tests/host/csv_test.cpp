// RFC 4180 records: quoting, line ends inside quotes, and the lines rows begin on.
#include "host/csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelto::host {
namespace {

// Feeds short texts to the CSV reader and compares the records, starting lines and blank-line
// marks it gives, then checks that written records read back unchanged. This helper drains a
// reader until next returns false, and takes each line number straight after its record, before
// the next read moves on. A CsvError passes through it to the caller.
std::vector<std::vector<std::string>> read_all(const std::string& text,
                                               std::vector<long>* lines = nullptr) {
  std::istringstream input(text);
  CsvReader reader(input);
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> fields;
  while (reader.next(fields)) {
    records.push_back(fields);
    if (lines) lines->push_back(reader.line());
  }
  return records;
}

TEST(CsvTest, ReadsQuotedFieldsWithCommasQuotesAndLineEnds) {
  struct Case {
    std::string text;
    std::vector<std::vector<std::string>> records;
  };
  const Case cases[] = {
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"\"Joinery, kitchens\",x\n", {{"Joinery, kitchens", "x"}}},
      {"\"say \"\"yes\"\"\",\n", {{"say \"yes\"", ""}}},
      {"\"two\nlines\",z\n", {{"two\nlines", "z"}}},
      {",,\n", {{"", "", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_all(c.text), c.records) << c.text;
}

TEST(CsvTest, ARecordKnowsTheLineItBeganOn) {
  std::vector<long> lines;
  read_all("h\n\"a\nb\"\nc\n", &lines);
  EXPECT_EQ(lines, (std::vector<long>{1, 2, 4}));
}

TEST(CsvTest, AnEmptyLineIsToldFromAQuotedEmptyField) {
  std::istringstream input("h\n\n\"\"\n\r\n");
  CsvReader reader(input);
  std::vector<std::string> fields;
  std::vector<bool> blank;
  while (reader.next(fields)) {
    // Both kinds of line give one empty field, so only blank_line tells them apart.
    EXPECT_EQ(fields, std::vector<std::string>{reader.line() == 1 ? "h" : ""});
    blank.push_back(reader.blank_line());
  }
  EXPECT_EQ(blank, (std::vector<bool>{false, true, false, true}));
  // Written, a record of one empty field stays one.
  std::ostringstream output;
  // Written bare, the record would read back as an empty line.
  write_csv_record(output, {""});
  EXPECT_EQ(output.str(), "\"\"\r\n");
}

TEST(CsvTest, MalformedQuotingIsRefusedWithItsLine) {
  // A quote never closed, a quote inside a plain field, and text after a closing quote. The first
  // is reported on the line where it opened, though the text runs on to its end.
  for (const std::string text : {"a\n\"open,b\n", "a\nab\"c\n", "a\n\"x\"y\n"}) {
    try {
      read_all(text);
      ADD_FAILURE() << text;
    } catch (const CsvError& error) {
      EXPECT_EQ(error.line, 2) << text;
    }
  }
}

TEST(CsvTest, WrittenRecordsReadBackTheSame) {
  const std::vector<std::string> fields{"plain", "with, comma", "a \"quote\"", "two\nlines", ""};
  std::ostringstream output;
  write_csv_record(output, fields);
  // The last field is empty but needs no quotes, since the commas before it already keep the line
  // from being blank.
  EXPECT_EQ(output.str(), "plain,\"with, comma\",\"a \"\"quote\"\"\",\"two\nlines\",\r\n");
  EXPECT_EQ(read_all(output.str()), (std::vector<std::vector<std::string>>{fields}));
}

}  // namespace
}  // namespace kelto::host
