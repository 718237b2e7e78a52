// Protection of journal amount lines (GLWRKAMT, GLPSTAMT): each line is stored with a random key
// byte, a checksum of its plain text, and its amounts XORed with the key, so that a line changed
// outside the ledger is caught when it is read.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace kelto::ledger_files {

// Character n + 1 is "Y" when operation code n moves a record through the buffer.
inline constexpr std::string_view RECORD_CARRYING_OPS = "NNYYNYYYNYNNYYNNNNNNNNNY";
inline constexpr std::size_t LINE_CHECKSUM_START = 10;
inline constexpr std::size_t LINE_SCRAMBLE_START = 31;
inline constexpr std::size_t LINE_LENGTH = 90;

bool carries_record(int operation);

// The sum of the character codes of positions 10-90 of the plain line.
double compute_line_checksum(std::string_view line);

// A key byte drawn at random, both of its 4-bit halves non-zero.
std::uint8_t draw_line_key(std::minstd_rand& random);

// Before a request that carries the line: the key byte into position 1, the checksum into 2-9,
// positions 31-90 XORed with the key. Nothing for other operations.
void scramble_line_record(int operation, std::string& line, std::uint8_t key);
// After the request: positions 31-90 XORed with the key byte in position 1, and the checksum
// verified; a mismatch raises ERROR_LINE_CHECKSUM (57). Nothing for other operations.
void unscramble_and_verify_line_record(int operation, std::string& line);

}  // namespace kelto::ledger_files
