// Requests of the host's loads and dumps.
#include "host/data_files.h"

namespace kelto::host {

// Sends the host's requests to the keyed file manager through one private method, which reuses the
// request kept under the file's name and sets its operation, key and lock state each time. A
// nonzero error number becomes a StorageFailure; a status alone is handed back for the caller to
// judge, except that commit and close drop it. The lock state is shared by all files, so
// begin_lock_set comes before the work it is to cover and commit after it.
std::int16_t DataFiles::perform(const std::string& name, std::int16_t operation,
                                std::string& record, const platform::CreateBlock& create,
                                std::int16_t key) {
  auto& request = requests_[name];
  request.FileName = name;
  request.Operation = operation;
  request.KeyNumber = key;
  request.LockState = lock_state_;
  manager_.perform_file_request(request, record, create);
  if (request.ErrorNumber != 0) {
    // The manager's words name the file already.
    auto words = manager_.last_failure();
    if (words.empty()) words = name + ": error " + std::to_string(request.ErrorNumber);
    throw StorageFailure{words};
  }
  return request.Status;
}

void DataFiles::commit(std::string_view any_open_file) {
  std::string ignored;
  perform(std::string(any_open_file), platform::OP_END_LOCK, ignored);
  // Reached only when the request did not throw: after a failed commit, later requests still carry
  // the lock state.
  lock_state_ = 0;
}

std::int16_t DataFiles::open(const std::string& name) {
  std::string ignored;
  return perform(name, platform::OP_OPEN, ignored);
}

std::int16_t DataFiles::create(const std::string& name,
                               const platform::FileDefinition& definition) {
  std::string ignored;
  return perform(name, platform::OP_CREATE, ignored, platform::write_create_block(definition));
}

void DataFiles::close(const std::string& name) {
  std::string ignored;
  perform(name, platform::OP_CLOSE, ignored);
}

std::int16_t DataFiles::request(const std::string& name, std::int16_t operation,
                                std::string& record, std::int16_t key) {
  return perform(name, operation, record, {}, key);
}

std::string key_text(const ledger_files::CatalogueEntry& catalogue_entry, std::string_view record) {
  std::string key;
  if (catalogue_entry.keys.empty()) return key;
  for (const auto& segment : catalogue_entry.keys[0]) {
    const auto start = static_cast<std::size_t>(segment.position - 1);
    const auto length = static_cast<std::size_t>(segment.length);
    // Positions count from 1, so a segment at position 4 of length 4 starts at offset 3: the
    // record AB123 gives 23, then two blanks. A segment wholly past the record's end becomes
    // blanks, and the test keeps substr from throwing.
    std::string part = start < record.size() ? std::string(record.substr(start, length)) : "";
    part.resize(length, ' ');
    key += part;
  }
  return key;
}

}  // namespace kelto::host
