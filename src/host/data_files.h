// The host's own way to the keyed file manager, for loading and dumping: one request per file
// kept with that file's state words, all work of a load inside one lock set, and any error the
// manager reports raised as StorageFailure with its words.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ledger_files/catalogue.h"
#include "platform/keyed_files.h"

namespace kelto::host {

struct StorageFailure {
  std::string what;
};

class DataFiles {
 public:
  explicit DataFiles(platform::KeyedFileManager& manager) : manager_(manager) {}

  // From here every request belongs to one lock set; commit() ends it. Without a commit the
  // manager rolls the work back when it is abandoned.
  void begin_lock_set() { lock_state_ = 1; }
  // Lets go of the snapshot that reads outside a lock set share, before any wait: a writer's
  // checkpoint waits for it.
  void end_shared_read() { manager_.end_shared_read(); }
  void commit(std::string_view any_open_file);

  // Each returns the request's status; an error number from the manager throws.
  std::int16_t open(const std::string& name);
  std::int16_t create(const std::string& name, const platform::FileDefinition& definition);
  void close(const std::string& name);
  // Any other operation on the record buffer (gets, insert, update, delete), by key 0 unless
  // another is named.
  std::int16_t request(const std::string& name, std::int16_t operation, std::string& record,
                       std::int16_t key = 0);

 private:
  std::int16_t perform(const std::string& name, std::int16_t operation, std::string& record,
                       const platform::CreateBlock& create = {}, std::int16_t key = 0);
  platform::KeyedFileManager& manager_;
  std::map<std::string, platform::FileRequest, std::less<>> requests_;
  std::int16_t lock_state_ = 0;
};

// The text of key 0 of a record, its segments one after the other.
std::string key_text(const ledger_files::CatalogueEntry& catalogue_entry, std::string_view record);

}  // namespace kelto::host
