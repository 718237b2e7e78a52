// The 256-byte create block that defines a data file, read and written, and the plain-name
// check that a data file name passes before it becomes a path or a table.
#include <algorithm>
#include <stdexcept>

#include "platform/keyed_files.h"
#include "platform/plain_name.h"

namespace kelto::platform {
namespace {

// 0-based offsets of the block's fields.
constexpr std::size_t LONGEST_KEY_AT = 5;
constexpr std::size_t MARK_AT = 49;  // 176, 1
constexpr std::size_t RECORD_LENGTH_AT = 51;
constexpr std::size_t FLAG_AT = 53;
constexpr std::size_t KEYS_AT = 54;
constexpr std::size_t KEYS_END = 249;     // the key descriptions end by position 249
constexpr std::size_t END_MARK_AT = 253;  // 2, 253

// Words are stored low byte first: bytes 0x2C, 0x01 read as 300.
int word_at(const CreateBlock& block, std::size_t at) { return block[at] | (block[at + 1] << 8); }

// Bits above the sixteenth are dropped without notice, so values must be range-checked first;
// write_create_block does that through segments_fit.
void put_word(CreateBlock& block, std::size_t at, int value) {
  block[at] = static_cast<std::uint8_t>(value & 0xFF);
  block[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

int key_length(const std::vector<KeySegment>& key) {
  int length = 0;
  for (const auto& segment : key) length += segment.length;
  return length;
}

// Both reading and writing pass through this check. Its upper limits are what the block can hold:
// a two-byte record length, and one byte each for a key's segment count and a segment's length.
// Positions count from 1, so in a record of 85 a segment at 66 of length 20 ends at 85 and fits,
// while one at 67 does not.
bool segments_fit(const FileDefinition& definition) {
  if (definition.record_length <= 0 || definition.record_length > 0xFFFF) return false;
  if (definition.keys.empty()) return false;
  for (const auto& key : definition.keys) {
    if (key.empty() || key.size() > 255) return false;
    for (const auto& segment : key) {
      if (segment.position < 1 || segment.length < 1 || segment.length > 255) return false;
      if (segment.position + segment.length - 1 > definition.record_length) return false;
    }
  }
  return true;
}

int longest_key(const FileDefinition& definition) {
  int longest = 0;
  for (const auto& key : definition.keys) longest = std::max(longest, key_length(key));
  return longest;
}

}  // namespace

bool is_plain_file_name(std::string_view name) { return is_plain_name(name, 11); }

std::optional<FileDefinition> read_create_block(const CreateBlock& block) {
  if (block[MARK_AT] != 176 || block[MARK_AT + 1] != 1) return std::nullopt;
  if (block[END_MARK_AT] != 2 || block[END_MARK_AT + 1] != 253) return std::nullopt;
  FileDefinition definition;
  definition.record_length = word_at(block, RECORD_LENGTH_AT);
  std::size_t at = KEYS_AT;
  // A zero segment count ends the list; a list that fills the area exactly ends at KEYS_END
  // instead.
  while (at < KEYS_END && block[at] != 0) {
    const int segments = block[at++];
    std::vector<KeySegment> key;
    for (int i = 0; i < segments; ++i) {
      // A segment takes three bytes, position word then length, and a damaged count must not carry
      // the read past the key area.
      if (at + 3 > KEYS_END) return std::nullopt;
      key.push_back({word_at(block, at), block[at + 2]});
      at += 3;
    }
    definition.keys.push_back(std::move(key));
  }
  if (!segments_fit(definition)) return std::nullopt;
  // The stored word is one more than the longest key: keys of 5 and 12 bytes give 13.
  if (word_at(block, LONGEST_KEY_AT) != longest_key(definition) + 1) return std::nullopt;
  return definition;
}

CreateBlock write_create_block(const FileDefinition& definition, bool flag_y) {
  if (!segments_fit(definition)) throw std::invalid_argument("the file definition is unusable");
  // Zero-filled, so the byte after the last key description already ends the list for
  // read_create_block.
  CreateBlock block{};
  put_word(block, LONGEST_KEY_AT, longest_key(definition) + 1);
  block[MARK_AT] = 176;
  block[MARK_AT + 1] = 1;
  put_word(block, RECORD_LENGTH_AT, definition.record_length);
  // The flag is stored inverted, and read_create_block neither checks nor returns it.
  block[FLAG_AT] = flag_y ? 0 : 1;
  std::size_t at = KEYS_AT;
  for (const auto& key : definition.keys) {
    // Checked before the key is written: one count byte plus three per segment, so a two-segment
    // key takes 7 of the 195 bytes available.
    if (at + 1 + 3 * key.size() > KEYS_END) {
      throw std::invalid_argument("the key descriptions do not fit the create block");
    }
    block[at++] = static_cast<std::uint8_t>(key.size());
    for (const auto& segment : key) {
      put_word(block, at, segment.position);
      block[at + 2] = static_cast<std::uint8_t>(segment.length);
      at += 3;
    }
  }
  block[END_MARK_AT] = 2;
  block[END_MARK_AT + 1] = 253;
  return block;
}

}  // namespace kelto::platform
