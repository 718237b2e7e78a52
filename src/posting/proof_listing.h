// What a proof list printed for a posting run, handed to the posting run beside the reply: each
// entry listed, whether it was clean, and a fingerprint of its header and lines as printed. The
// posting run posts an entry only when its proof list listed it clean and it is still as printed,
// so an entry loaded, changed or left out of the list meanwhile is passed over, and named. The
// listing is a station's note in the data directory: no data file holds it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "ledger_files/journal_records.h"

namespace kelto::posting {

struct ListedEntry {
  std::uint64_t fingerprint = 0;
  bool clean = false;
  std::string period;  // the header's period as printed
  char kind = ' ';     // the header's entry kind as printed
  bool operator==(const ListedEntry&) const = default;
};

// The entries a proof list listed, by their key (serial and suffix), in the key's order, each
// in a few bytes: there is one for every entry listed, and a list may hold a great many. A key
// and a period are kept as the note holds them, cut or padded with blanks to their width.
class ListedEntries {
 public:
  static constexpr std::size_t KEY_BYTES = 7, PERIOD_BYTES = 4;
  // Sets the entry under its key; a key set again takes the later entry.
  void set(std::string_view key, const ListedEntry& entry);
  // The entry under the key, and where it stands among the entries; none when it was not listed.
  std::optional<ListedEntry> find(std::string_view key) const;
  std::optional<std::size_t> place_of(std::string_view key) const;
  bool contains(std::string_view key) const { return place_of(key).has_value(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Each entry with its key, in the key's order.
  template <typename Take>
  void for_each(Take take) const {
    for (const auto& stored : entries_) take(key_of(stored), entry_of(stored));
  }
  bool operator==(const ListedEntries&) const = default;

 private:
  struct Stored {
    std::array<char, KEY_BYTES> key{};
    std::array<char, PERIOD_BYTES> period{};
    char kind = ' ';
    bool clean = false;
    std::uint64_t fingerprint = 0;
    bool operator==(const Stored&) const = default;
  };
  static std::array<char, KEY_BYTES> key_bytes(std::string_view key);
  static std::string_view key_of(const Stored& stored) {
    return {stored.key.data(), stored.key.size()};
  }
  static ListedEntry entry_of(const Stored& stored);
  std::vector<Stored> entries_;  // in the key's order
};

struct ProofListing {
  std::string post_through;  // YYMM, the posting run's
  std::string stamp;         // the proof list's date and time
  ListedEntries entries;
  bool operator==(const ProofListing&) const = default;
};

// The header (its proof list flag aside) and the lines, as one number that any change alters.
std::uint64_t entry_fingerprint(const ledger_files::JournalHeaderRecord& header,
                                const std::vector<ledger_files::JournalLineRecord>& lines);

// The one-line text of the note and back; nullopt for a text that is not such a note.
std::string encode_proof_listing(const ProofListing& listing);
std::optional<ProofListing> decode_proof_listing(std::string_view text);

// The station's note: written whole or not at all, read (nullopt when there is none or it is
// damaged; a link, a FIFO or a folder under its name throws FileRefused naming it), and removed
// once the posting run is done with it. A write or a removal that fails says why, naming it (in
// the code page, for a screen).
std::filesystem::path proof_listing_path(const frame::Frame& frame);
std::optional<std::string> write_proof_listing(const frame::Frame& frame,
                                               const ProofListing& listing);
std::optional<ProofListing> read_proof_listing(const frame::Frame& frame);
std::optional<std::string> forget_proof_listing(const frame::Frame& frame);

}  // namespace kelto::posting
