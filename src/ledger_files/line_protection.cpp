// Scramble, checksum and verification of journal amount lines.
#include "ledger_files/line_protection.h"

#include <algorithm>

#include "frame/errors.h"
#include "frame/services.h"
#include "ledger_files/journal_records.h"

namespace kelto::ledger_files {
namespace {

constexpr int NIBBLE_VALUES = 15;  // 1..15 for each half

// A line of the full length unscrambled and summed in one pass: with the bounds known here the
// compiler makes both a few vector steps, where a walk through a file of lines would otherwise
// spend on their protection a good part of what reading them costs. Sixteen bits hold the sum of
// the 81 bytes, and halve the widening in each step.
std::uint16_t unscramble_and_sum_whole_line(std::string& line) {
  static_assert((LINE_LENGTH - LINE_CHECKSUM_START + 1) * 255 <= 0xFFFF);
  auto* const bytes = reinterpret_cast<unsigned char*>(line.data());
  const unsigned char key = bytes[0];
  std::uint16_t sum = 0;
  for (std::size_t i = LINE_CHECKSUM_START - 1; i < LINE_SCRAMBLE_START - 1; ++i) {
    sum = static_cast<std::uint16_t>(sum + bytes[i]);
  }
  for (std::size_t i = LINE_SCRAMBLE_START - 1; i < LINE_LENGTH; ++i) {
    bytes[i] ^= key;
    sum = static_cast<std::uint16_t>(sum + bytes[i]);
  }
  return sum;
}

}  // namespace

bool carries_record(int operation) {
  const auto index = static_cast<std::size_t>(operation);
  return operation >= 0 && index < RECORD_CARRYING_OPS.size() && RECORD_CARRYING_OPS[index] == 'Y';
}

// Summed as a whole number, which a double holds exactly: every line read and written is summed.
double compute_line_checksum(std::string_view line) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
  const auto end = std::min(LINE_LENGTH, line.size());
  std::uint32_t sum = 0;
  for (std::size_t i = LINE_CHECKSUM_START - 1; i < end; ++i) sum += bytes[i];
  return sum;
}

std::uint8_t draw_line_key(std::minstd_rand& random) {
  std::uniform_int_distribution<int> half(1, NIBBLE_VALUES);
  return static_cast<std::uint8_t>(half(random) << 4 | half(random));
}

void scramble_line_record(int operation, std::string& line, std::uint8_t key) {
  if (!carries_record(operation)) return;
  if (line.size() < LINE_LENGTH) line.resize(LINE_LENGTH, ' ');
  line[0] = static_cast<char>(key);
  write_double(line, JournalLineRecord::LineChecksum, compute_line_checksum(line));
  frame::scramble_record_text(line, LINE_SCRAMBLE_START);
}

void unscramble_and_verify_line_record(int operation, std::string& line) {
  if (!carries_record(operation)) return;
  double checksum = 0;
  if (line.size() == LINE_LENGTH) {
    checksum = unscramble_and_sum_whole_line(line);
  } else {
    frame::unscramble_record_text(line, LINE_SCRAMBLE_START);
    checksum = compute_line_checksum(line);
  }
  if (checksum != read_double(line, JournalLineRecord::LineChecksum)) {
    throw frame::RunTimeError(frame::ERROR_LINE_CHECKSUM,
                              "line " + read_text(line, JournalLineRecord::LineNumber) +
                                  " of entry " + read_text(line, JournalLineRecord::SerialNumber) +
                                  " fails its checksum");
  }
}

}  // namespace kelto::ledger_files
