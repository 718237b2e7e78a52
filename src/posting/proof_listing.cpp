// The proof listing's fingerprint and its note.
#include "posting/proof_listing.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/data_directory_files.h"
#include "platform/durable_note.h"

namespace kelto::posting {
namespace {

using ledger_files::JournalHeaderRecord;
using ledger_files::JournalLineRecord;

constexpr std::string_view NOTE_MARK = "PROOF-LISTING-1";
constexpr std::string_view NOTE_NAME = "PROOF.";
constexpr char HEX_DIGITS[] = "0123456789abcdef";
// Far more entries than ever wait at once; a longer note was not written by a proof list.
constexpr std::size_t LONGEST_LISTING = std::size_t{64} << 20;

void mix(std::uint64_t& hash, std::string_view bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  // The length ends each part, so that bytes moved from one part to the next still count.
  hash ^= bytes.size();
  hash *= 1099511628211ULL;
}

// Any bytes as hex digits, so that the note is one line of plain characters whatever they hold.
std::string hex(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += HEX_DIGITS[byte >> 4];
    text += HEX_DIGITS[byte & 15];
  }
  return text;
}

std::optional<std::string> unhex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int value = 0;
    for (const char c : text.substr(i, 2)) {
      const auto digit = std::string_view(HEX_DIGITS).find(c);
      if (digit == std::string_view::npos) return std::nullopt;
      value = value * 16 + static_cast<int>(digit);
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

std::string number_bytes(std::uint64_t value) {
  std::string bytes(8, '\0');
  for (int i = 7; i >= 0; --i, value >>= 8) bytes[i] = static_cast<char>(value & 255);
  return bytes;
}

std::uint64_t bytes_number(std::string_view bytes) {
  std::uint64_t value = 0;
  for (const char c : bytes) value = value << 8 | static_cast<unsigned char>(c);
  return value;
}

// Splits at blanks; the note's parts hold none.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const auto end = text.find(' ');
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}

// An entry's part: key (7 bytes), period (4), kind (1), clean (1), fingerprint (8).
constexpr std::size_t KEY_BYTES = ListedEntries::KEY_BYTES,
                      PERIOD_BYTES = ListedEntries::PERIOD_BYTES, FINGERPRINT_BYTES = 8;
constexpr std::size_t KIND_AT = KEY_BYTES + PERIOD_BYTES, CLEAN_AT = KIND_AT + 1,
                      FINGERPRINT_AT = CLEAN_AT + 1,
                      ENTRY_BYTES = FINGERPRINT_AT + FINGERPRINT_BYTES;

}  // namespace

std::filesystem::path proof_listing_path(const frame::Frame& frame) {
  return std::filesystem::path(frame.hand_over.common.DataDirectory) /
         (std::string(NOTE_NAME) + frame.StationCode);
}

std::uint64_t entry_fingerprint(const JournalHeaderRecord& header,
                                const std::vector<JournalLineRecord>& lines) {
  auto unflagged = header.text;
  const auto flag = static_cast<std::size_t>(JournalHeaderRecord::EntryErrorFlag.position - 1);
  if (flag < unflagged.size()) unflagged[flag] = ' ';
  std::uint64_t hash = 14695981039346656037ULL;
  mix(hash, unflagged);
  // A line's key byte and checksum are drawn anew whenever it is written, so a load that writes
  // the same line again leaves what was printed as it was.
  const auto plain = static_cast<std::size_t>(JournalLineRecord::SerialNumber.position - 1);
  for (const auto& line : lines) {
    mix(hash, std::string_view(line.text).substr(std::min(plain, line.text.size())));
  }
  return hash;
}

std::array<char, ListedEntries::KEY_BYTES> ListedEntries::key_bytes(std::string_view key) {
  std::array<char, KEY_BYTES> bytes;
  bytes.fill(' ');
  key.copy(bytes.data(), std::min(key.size(), bytes.size()));
  return bytes;
}

ListedEntry ListedEntries::entry_of(const Stored& stored) {
  return {stored.fingerprint, stored.clean, std::string(stored.period.data(), stored.period.size()),
          stored.kind};
}

void ListedEntries::set(std::string_view key, const ListedEntry& entry) {
  Stored stored;
  stored.key = key_bytes(key);
  stored.period.fill(' ');
  entry.period.copy(stored.period.data(), std::min(entry.period.size(), stored.period.size()));
  stored.kind = entry.kind;
  stored.clean = entry.clean;
  stored.fingerprint = entry.fingerprint;
  // A list lists its entries in their key's order: each goes after the last, as a rule.
  const auto later = [](const Stored& a, const Stored& b) { return a.key < b.key; };
  if (entries_.empty() || later(entries_.back(), stored)) {
    entries_.push_back(stored);
    return;
  }
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), stored, later);
  if (at != entries_.end() && at->key == stored.key) {
    *at = stored;
  } else {
    entries_.insert(at, stored);
  }
}

std::optional<std::size_t> ListedEntries::place_of(std::string_view key) const {
  const auto wanted = key_bytes(key);
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), wanted,
                                   [](const Stored& a, const auto& b) { return a.key < b; });
  if (at == entries_.end() || at->key != wanted) return std::nullopt;
  return static_cast<std::size_t>(at - entries_.begin());
}

std::optional<ListedEntry> ListedEntries::find(std::string_view key) const {
  const auto place = place_of(key);
  if (!place) return std::nullopt;
  return entry_of(entries_[*place]);
}

std::string encode_proof_listing(const ProofListing& listing) {
  std::string text = std::string(NOTE_MARK) + " " + hex(listing.post_through) + " " +
                     hex(listing.stamp) + " " + std::to_string(listing.entries.size());
  text.reserve(text.size() + listing.entries.size() * (2 * ENTRY_BYTES + 1));
  listing.entries.for_each([&](std::string_view key, const ListedEntry& entry) {
    std::string bytes(key);
    bytes += entry.period;
    bytes += entry.kind;
    bytes += entry.clean ? 'C' : 'E';
    bytes += number_bytes(entry.fingerprint);
    text += ' ';
    text += hex(bytes);
  });
  return text;
}

std::optional<ProofListing> decode_proof_listing(std::string_view text) {
  const auto parts = words(text);
  if (parts.size() < 4 || parts[0] != NOTE_MARK) return std::nullopt;
  ProofListing listing;
  const auto post_through = unhex(parts[1]);
  const auto stamp = unhex(parts[2]);
  if (!post_through || !stamp || parts[3] != std::to_string(parts.size() - 4)) return std::nullopt;
  listing.post_through = *post_through;
  listing.stamp = *stamp;
  for (std::size_t i = 4; i < parts.size(); ++i) {
    const auto bytes = unhex(parts[i]);
    if (!bytes || bytes->size() != ENTRY_BYTES) return std::nullopt;
    const std::string_view b(*bytes);
    const ListedEntry entry{bytes_number(b.substr(FINGERPRINT_AT, FINGERPRINT_BYTES)),
                            b[CLEAN_AT] == 'C', std::string(b.substr(KEY_BYTES, PERIOD_BYTES)),
                            b[KIND_AT]};
    // A key met again keeps what it was given first.
    const auto key = b.substr(0, KEY_BYTES);
    if (!listing.entries.contains(key)) listing.entries.set(key, entry);
  }
  return listing;
}

// The note is read and written as the data directory's other files are: never through a link
// or a FIFO planted under its name or beside it. It is put in place whole and synced, so that
// what a crash leaves of it is the old note, the new one or none; the posting run checks that
// it is its own list's.
std::optional<std::string> write_proof_listing(const frame::Frame& frame,
                                               const ProofListing& listing) {
  auto text = encode_proof_listing(listing);
  text += '\n';
  const auto problem = platform::write_whole_file(proof_listing_path(frame), text);
  if (problem) return platform::shown_in_code_page(problem->text());
  return std::nullopt;
}

std::optional<ProofListing> read_proof_listing(const frame::Frame& frame) {
  const auto note = platform::read_durable_note(proof_listing_path(frame), LONGEST_LISTING);
  if (!note) return std::nullopt;
  return decode_proof_listing(*note);
}

std::optional<std::string> forget_proof_listing(const frame::Frame& frame) {
  if (const auto problem = platform::remove_file(proof_listing_path(frame))) {
    return platform::shown_in_code_page(problem->text());
  }
  return std::nullopt;
}

}  // namespace kelto::posting
