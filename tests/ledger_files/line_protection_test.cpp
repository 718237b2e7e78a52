// The scramble and checksum of journal amount lines, on the record text alone.
#include "ledger_files/line_protection.h"

#include <gtest/gtest.h>

#include <set>

#include "frame/errors.h"
#include "ledger_files/journal_records.h"
#include "platform/keyed_files.h"

namespace kelto::ledger_files {
namespace {

// Runs one fixed journal line through scrambling and unscrambling in memory, with no file
// involved. Scrambling puts the key byte and the checksum in the first nine characters and hides
// the text from position 31 on; unscrambling takes the key from the line itself and raises an
// error if the checksum disagrees. Both act only for operation codes that carry a record, which
// the last two tests pin down.
JournalLineRecord plain_line() {
  JournalLineRecord line;
  line.set(JournalLineRecord::SerialNumber, "000123");
  line.set(JournalLineRecord::SerialSuffix, "1");
  line.set(JournalLineRecord::LineNumber, "002");
  line.set(JournalLineRecord::Account, "4100.00");
  line.set(JournalLineRecord::LinePeriod, "2612");
  line.set(JournalLineRecord::CreditAmount, "250.00");
  return line;
}

TEST(LineProtection, ABlankLineSumsTo2592) {
  // 81 blanks of code 32 make 2592, so nine of the 90 characters are not counted, as many as stand
  // before position 10.
  EXPECT_EQ(compute_line_checksum(std::string(90, ' ')), 81 * 32);
}

TEST(LineProtection, KeyBytesHaveBothHalvesNonZero) {
  // A fixed seed makes the 2000 draws the same on every run.
  std::minstd_rand random(7);
  for (int i = 0; i < 2000; ++i) {
    const auto key = draw_line_key(random);
    // The halves are tested apart because a byte such as 0x10 is not zero as a whole, yet its low
    // half is.
    ASSERT_NE(key & 0x0F, 0);
    ASSERT_NE(key & 0xF0, 0);
  }
}

TEST(LineProtection, AScrambledLineKeepsItsKeysReadableAndComesBackWhole) {
  const auto plain = plain_line();
  // The smallest and the largest halves allowed, and one key whose halves differ.
  for (const std::uint8_t key : {std::uint8_t{0x11}, std::uint8_t{0x5A}, std::uint8_t{0xFF}}) {
    auto stored = plain.text;
    scramble_line_record(platform::OP_INSERT, stored, key);
    EXPECT_EQ(static_cast<std::uint8_t>(stored[0]), key);
    EXPECT_EQ(stored.substr(9, 21), plain.text.substr(9, 21));  // positions 10-30
    EXPECT_NE(stored.substr(30), plain.text.substr(30));
    // The stored checksum is that of the plain text, so it can be compared only once the line is
    // unscrambled.
    EXPECT_EQ(read_double(stored, JournalLineRecord::LineChecksum),
              compute_line_checksum(plain.text));
    unscramble_and_verify_line_record(platform::OP_GET_EQUAL, stored);
    // Compared from position 10, since the key and checksum in front were blank in the plain line.
    EXPECT_EQ(stored.substr(9), plain.text.substr(9));
  }
}

TEST(LineProtection, AChangedLineFailsItsChecksum) {
  for (const std::size_t position : {20u, 35u, 90u}) {  // an account digit, an amount, the end
    auto stored = plain_line().text;
    scramble_line_record(platform::OP_UPDATE, stored, 0x3C);
    // Flipping one bit guarantees a different byte, whatever the scramble left there.
    stored[position - 1] = static_cast<char>(stored[position - 1] ^ 0x01);
    try {
      unscramble_and_verify_line_record(platform::OP_GET_NEXT, stored);
      FAIL() << "no error for a change at " << position;
    } catch (const frame::RunTimeError& error) {
      EXPECT_EQ(error.number(), frame::ERROR_LINE_CHECKSUM);
    }
  }
}

TEST(LineProtection, OperationsThatCarryNoRecordLeaveItAlone) {
  for (const int operation : {int{platform::OP_OPEN}, int{platform::OP_CLOSE},
                              int{platform::OP_DELETE}, int{platform::OP_CREATE},
                              int{platform::OP_BEGIN_LOCK}, int{platform::OP_END_LOCK}, 24, 99}) {
    auto text = plain_line().text;
    scramble_line_record(operation, text, 0x77);
    // This line never got a key or a checksum, so it must be passed over here, not verified.
    unscramble_and_verify_line_record(operation, text);
    EXPECT_EQ(text, plain_line().text) << operation;
  }
}

TEST(LineProtection, OnlyTheOperationsThatMoveARecordCarryOne) {
  // Insert, update, get-equal, next, previous, greater-or-equal, first, last, and code 23.
  const std::set<int> carrying = {2, 3, 5, 6, 7, 9, 12, 13, 23};
  // Runs past both ends of the listed codes, so an extra code accepted nearby fails as surely as a
  // missing one.
  for (int operation = -1; operation <= 30; ++operation) {
    EXPECT_EQ(carries_record(operation), carrying.contains(operation)) << operation;
  }
}

}  // namespace
}  // namespace kelto::ledger_files
