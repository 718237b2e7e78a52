// Journal amount lines on real keyed files: stored protected, always seen plain, and a line
// changed outside the ledger is refused when it is read.
#include "frame/errors.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/line_protection.h"
#include "ledger_fixture.h"

namespace kelto::ledger_files {
namespace {

class JournalLinesTest : public LedgerFilesTest {
 protected:
  static JournalLineRecord line(const char* serial, const char* number, const char* debit) {
    JournalLineRecord record;
    record.set(JournalLineRecord::SerialNumber, serial);
    record.set(JournalLineRecord::SerialSuffix, "1");
    record.set(JournalLineRecord::LineNumber, number);
    record.set(JournalLineRecord::Account, "1200.00");
    record.set(JournalLineRecord::LinePeriod, "2612");
    record.set(JournalLineRecord::DebitAmount, debit);
    return record;
  }
  static std::string plain_part(const JournalLineRecord& record) {
    return record.text.substr(LINE_CHECKSUM_START - 1);
  }

  // The line as it lies in the file, read past the protection, by a request of its own.
  std::string stored_line(const JournalLineRecord& key) {
    std::string buffer = key.text;
    raw_request(platform::OP_OPEN, buffer);
    EXPECT_EQ(raw_request(platform::OP_GET_EQUAL, buffer), 0);
    return buffer;
  }
  // Changes one character of the stored line, as an outside program might.
  void change_stored_line(const JournalLineRecord& key, std::size_t position) {
    auto buffer = stored_line(key);
    buffer[position - 1] = static_cast<char>(buffer[position - 1] ^ 0x02);
    ASSERT_EQ(raw_request(platform::OP_UPDATE, buffer), 0);
  }
  int raw_request(int operation, std::string& buffer) {
    raw_.FileName = "GLWRKAMT";
    raw_.Operation = static_cast<std::int16_t>(operation);
    fixture.files->perform_file_request(raw_, buffer, frame.common().CreateBlock);
    return raw_.Status;
  }
  platform::FileRequest raw_;

  WorkLineFile lines;
};

TEST_F(JournalLinesTest, ALineWrittenAndReadAgainReadsBackPlainEachTime) {
  create(lines);
  const auto first = line("000123", "001", "250.00");
  lines.record = first;
  ASSERT_EQ(request(lines, platform::OP_INSERT), 0);
  EXPECT_EQ(plain_part(lines.record), plain_part(first));  // the caller's record stands again

  const auto stored = stored_line(first);
  EXPECT_EQ(stored.substr(9, 21), first.text.substr(9, 21));  // keys readable
  EXPECT_NE(stored.substr(30), first.text.substr(30));        // amounts not

  const auto read_back = [&] {
    lines.record = line("000123", "001", "");
    EXPECT_EQ(request(lines, platform::OP_GET_EQUAL), 0);
    return plain_part(lines.record);
  };
  EXPECT_EQ(read_back(), plain_part(first));
  lines.record.set(JournalLineRecord::DebitAmount, "300.00");
  ASSERT_EQ(request(lines, platform::OP_UPDATE), 0);
  const auto second = plain_part(line("000123", "001", "300.00"));
  EXPECT_EQ(read_back(), second);
  EXPECT_EQ(read_back(), second);
}

TEST_F(JournalLinesTest, AGetThatFindsNothingLeavesThePlainKeysAndRaisesNothing) {
  create(lines);
  lines.record = line("000123", "001", "10.00");
  ASSERT_EQ(request(lines, platform::OP_INSERT), 0);
  const auto wanted = line("000999", "004", "");
  lines.record = wanted;
  EXPECT_NE(request(lines, platform::OP_GET_EQUAL), 0);
  EXPECT_EQ(plain_part(lines.record), plain_part(wanted));
}

TEST_F(JournalLinesTest, ATamperedLineRaisesError57) {
  create(lines);
  const auto stored = line("000123", "002", "75.00");
  lines.record = stored;
  ASSERT_EQ(request(lines, platform::OP_INSERT), 0);
  change_stored_line(stored, 45);  // a digit of the debit amount
  lines.record = line("000123", "002", "");
  try {
    request(lines, platform::OP_GET_EQUAL);
    FAIL() << "the changed line was read";
  } catch (const frame::RunTimeError& error) {
    EXPECT_EQ(error.number(), frame::ERROR_LINE_CHECKSUM);
  }
}

}  // namespace
}  // namespace kelto::ledger_files
