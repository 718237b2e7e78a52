// What a proof list printed for a posting run, handed to the posting run beside the reply: each
// entry listed, whether it was clean, and a fingerprint of its header and lines as printed. The
// posting run posts an entry only when its proof list listed it clean and it is still as printed,
// so an entry loaded, changed or left out of the list meanwhile is passed over, and named. The
// listing is a station's note in the data directory: no data file holds it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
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

struct ProofListing {
  std::string post_through;                    // YYMM, the posting run's
  std::string stamp;                           // the proof list's date and time
  std::map<std::string, ListedEntry> entries;  // by serial and suffix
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
// once the posting run is done with it. A write or a removal that fails says why, naming it.
std::optional<std::string> write_proof_listing(const frame::Frame& frame,
                                               const ProofListing& listing);
std::optional<ProofListing> read_proof_listing(const frame::Frame& frame);
std::optional<std::string> forget_proof_listing(const frame::Frame& frame);

}  // namespace kelto::posting
