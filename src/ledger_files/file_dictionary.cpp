// Create blocks from file definitions, and the files the programs create.
#include "ledger_files/file_dictionary.h"

#include <charconv>
#include <cmath>

#include "frame/errors.h"
#include "frame/services.h"
#include "ledger_files/required_files.h"

namespace kelto::ledger_files {
namespace {

using kelto::frame::ERROR_FILE_DEFINITION;
using kelto::frame::RunTimeError;

// The block holds a segment count or a segment length in one byte, and the record length or a
// segment position in two; these are the largest values those widths can carry.
constexpr int BYTE_LIMIT = 255;
constexpr int WORD_LIMIT = 65535;
// Counted from 1 like the positions of a layout, so the first key byte is block_[54], right after
// the flag byte that create_block_from sets.
constexpr std::size_t FIRST_KEY_POSITION = 55;

[[noreturn]] void unusable(std::string_view name, const std::string& why) {
  throw RunTimeError(ERROR_FILE_DEFINITION, "definition " + std::string(name) + ": " + why);
}

// The number value of a decimal text, rounded to a whole number: blanks before it are skipped,
// and a text without a number is 0.
long rounded_whole_number(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text.remove_prefix(first);
  // from_chars takes neither leading blanks nor a plus sign, so both are removed first. It stops
  // at the first character that cannot belong to the number, so trailing padding does no harm.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads texts such as "inf" and "nan", which lround could not turn into a
  // number.
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  return std::lround(value);
}

// Writes the descriptions of the keys byte by byte from position 55 on.
class KeyWriter {
 public:
  KeyWriter(platform::CreateBlock& block, std::string_view name) : block_(block), name_(name) {}
  void put(long value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      // Low byte first: 300 in two bytes goes out as 44, then 1.
      block_[position_ - 1] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
      ++position_;
      // Tested after the step forward, so the last byte a key may fill is the one before
      // CREATE_BLOCK_KEY_END.
      if (position_ > CREATE_BLOCK_KEY_END) unusable(name_, "its keys do not fit the block");
    }
  }

 private:
  platform::CreateBlock& block_;
  std::string_view name_;
  std::size_t position_ = FIRST_KEY_POSITION;
};

// Hands out the key numbers strictly in order; counts, positions and lengths share one cursor, so
// each must be read exactly once and in its place.
class KeyNumbers {
 public:
  KeyNumbers(const FileDefinitionRecord& definition, std::string_view name)
      : definition_(definition), name_(name) {}
  long next() {
    // The count that ends the list is read here too, so a list that fills all 80 numbers without a
    // closing 0 is refused.
    if (index_ > KEY_NUMBER_COUNT) unusable(name_, "its keys run past the 80 key numbers");
    return rounded_whole_number(
        field_slice(definition_.text, FileDefinitionRecord::KeyNumbers, index_++));
  }

 private:
  const FileDefinitionRecord& definition_;
  std::string_view name_;
  int index_ = 1;
};

void put_word(platform::CreateBlock& block, std::size_t position, long value) {
  block[position - 1] = static_cast<std::uint8_t>(value & 0xFF);
  block[position] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

platform::CreateBlock create_block_from(const FileDefinitionRecord& definition) {
  const auto name = definition.get(FileDefinitionRecord::DefinitionName);
  const long record_length = rounded_whole_number(
      field_slice(definition.text, FileDefinitionRecord::DefinitionRecordLength));
  if (record_length < 1 || record_length > WORD_LIMIT) unusable(name, "its record length");
  platform::CreateBlock block{};
  block[49] = 176, block[50] = 1, block[253] = 2, block[254] = 253;
  put_word(block, 52, record_length);
  block[53] = definition.get(FileDefinitionRecord::DefinitionFlag) == "Y" ? 0 : 1;

  KeyNumbers numbers(definition, name);
  KeyWriter writer(block, name);
  long keys = 0, longest = 0;
  // A blank count reads as 0 and ends the list, as a negative one does.
  for (long count = numbers.next(); count > 0; count = numbers.next()) {
    if (count > BYTE_LIMIT) unusable(name, "a key of more than 255 segments");
    ++keys;
    writer.put(count, 1);
    long key_length = 0;
    for (long segment = 0; segment < count; ++segment) {
      // Two separate statements, because the position must be taken from the list before the
      // length.
      const long position = numbers.next();
      const long length = numbers.next();
      // The segment's last byte must lie in the record: in one of 379 bytes, position 376 with
      // length 4 ends at 379 and passes, while length 5 is refused.
      if (position < 1 || position > WORD_LIMIT || length < 0 || length > BYTE_LIMIT ||
          position + length - 1 > record_length) {
        unusable(name, "a key segment outside the record");
      }
      key_length += length;
      writer.put(position, 2);
      writer.put(length, 1);
    }
    longest = std::max(longest, key_length);
  }
  if (keys == 0 || longest == 0) unusable(name, "it describes no key");
  // One more than the longest key: segments of 8 and 4 bytes make a key of 12, and 13 is written.
  put_word(block, 6, longest + 1);
  return block;
}

// Leaves OP_GET_EQUAL and the dictionary's file name in the request, so the caller must set its
// own operation again before the next request.
void build_create_block(Frame& frame, FileDictionary& dictionary, std::string_view name) {
  dictionary.record.set(FileDefinitionRecord::DefinitionName, name);
  frame.request.Operation = platform::OP_GET_EQUAL;
  access_with_key(frame, dictionary, 0);
  if (frame.request.Status != platform::STATUS_OK) unusable(name, "not in the file dictionary");
  frame.common().CreateBlock = create_block_from(dictionary.record);
}

// The caller sets the operation beforehand; only an OP_OPEN can turn into a create, and any other
// goes to the file unchanged.
void open_or_create_report_options(Frame& frame, FileDictionary& dictionary,
                                   ReportOptionsFile& options) {
  if (frame.request.Operation == platform::OP_OPEN &&
      kelto::frame::test_file_exists(frame, options.name(frame) + ".IDX") == 2) {
    build_create_block(frame, dictionary, REPORT_OPTIONS_DEFINITION);
    frame.request.Operation = platform::OP_CREATE;
  }
  access_with_key(frame, options, 0);
}

// Writes the key list in the order create_block_from reads it: one key with segments at 1 for 8
// and at 20 for 4 becomes 2, 1, 8, 20, 4.
FileDefinitionRecord definition_record_for(const CatalogueEntry& entry) {
  FileDefinitionRecord record;
  record.set(FileDefinitionRecord::DefinitionName, entry.dictionary_name);
  record.set(FileDefinitionRecord::DefinitionRecordLength, std::to_string(entry.record_length));
  record.set(FileDefinitionRecord::DefinitionFlag, "Y");
  int index = 1;
  const auto add = [&](std::size_t value) {
    record.set(FileDefinitionRecord::KeyNumbers, std::to_string(value), index++);
  };
  for (const auto& key : entry.keys) {
    add(key.size());
    for (const auto& segment : key) {
      add(static_cast<std::size_t>(segment.position));
      add(static_cast<std::size_t>(segment.length));
    }
  }
  return record;
}

}  // namespace kelto::ledger_files
