// The keyed file manager: requests on data files kept in one SQLite database, the lock sets as
// transactions, and the logical records between stations.
#include "platform/keyed_files.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/data_directory_files.h"
#include "platform/keyed_storage.h"
#include "platform/keyed_table.h"
#include "platform/logical_records.h"
#include "platform/scoped_value.h"

namespace kelto::platform {
namespace {

constexpr const char* LOGICAL_RECORDS_DIRECTORY = "locks";

// A file opened through a request: what its FileState words point at.
struct OpenFile {
  std::string name;
  std::int16_t serial = 0;
  std::shared_ptr<KeyedTable> table;
  // The record last read, inserted or updated; after a delete it only marks the position.
  std::optional<std::string> position;
  bool record_present = false;
  // Set when the position is the record a walk gave last, so that a get-next goes on with it.
  KeyedTable::WalkMark walk_mark = KeyedTable::NO_WALK;
};

// A file is missing only when its definition is not there; one that is there but cannot be read
// (no permission, a folder or a FIFO in its place) says so, with the reason.
std::optional<CreateBlock> read_index_file(const std::filesystem::path& path) {
  CreateBlock block{};
  // One byte past the definition's size tells a longer file from one of the right size.
  auto text = read_whole_file(path, block.size());
  if (!text) {
    if (text.problem->missing()) return std::nullopt;
    if (text.problem->error == EFBIG) {
      throw RequestFailure{ERROR_BAD_DEFINITION, 0, "the file's definition is damaged"};
    }
    throw RequestFailure{ERROR_STORAGE_FAILED, 0,
                         "the file is there but cannot be read (" +
                             text.problem->text(path.filename().string()) + ")"};
  }
  if (text.bytes.size() != block.size()) {
    throw RequestFailure{ERROR_BAD_DEFINITION, 0, "the file's definition is damaged"};
  }
  std::copy(text.bytes.begin(), text.bytes.end(), reinterpret_cast<char*>(block.data()));
  return block;
}

// Put in place whole and synced, so that a reader finds the old definition or the new one, and a
// power cut after the load never leaves an empty one.
void write_index_file(const std::filesystem::path& path, const CreateBlock& block) {
  const auto problem = write_whole_file(
      path, std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
  if (problem) {
    throw RequestFailure{
        ERROR_STORAGE_FAILED, 0,
        "its definition could not be written (" + problem->text(path.filename().string()) + ")"};
  }
}

}  // namespace

struct KeyedFileManager::Impl {
  explicit Impl(FileManagerSettings given)
      : settings(std::move(given)),
        storage(settings.data_directory, settings.lock_timeout, settings.may_create_database),
        logical(settings.data_directory / LOGICAL_RECORDS_DIRECTORY) {}

  FileManagerSettings settings;
  KeyedStorage storage;  // declared first, so closed last: the tables' statements go before it
  std::map<std::string, std::shared_ptr<KeyedTable>> tables;
  std::vector<std::optional<OpenFile>> files;  // FileState word 2 is the slot + 1
  std::int16_t next_serial = 1;
  LogicalRecords logical;
  std::function<bool(const FileRequest&)> fail;
  std::string failure;
  // A record being written, and a record found; kept so that their room is reused.
  std::string fitting, fetched;
  bool passing = false;  // a pass is under way

  // The requests.
  void perform(FileRequest& request, std::string& record, const CreateBlock& create);
  void read_onward(FileRequest& request, std::string& record,
                   const std::function<bool(std::string&)>& take);
  // Runs `work` on the request's file name with the checks every request has first; a failure
  // ends up in the request's error words and rolls back the lock set's unfinished work.
  template <typename Work>
  void guarded(FileRequest& request, Work work);
  void check(const FileRequest& request, std::string_view name);
  // The failure the tests inject, when they do.
  void fail_if_told(const FileRequest& request);
  void check_key(const FileRequest& request, const OpenFile& file);
  void pass_onward(FileRequest& request, OpenFile& file, std::string& record,
                   const std::function<bool(std::string&)>& take);
  void enter_transaction(const FileRequest& request, bool lock_operation);
  void dispatch(FileRequest& request, std::string_view name, std::string& record,
                const CreateBlock& create);
  void open_file(FileRequest& request, std::string_view name);
  void create_file(FileRequest& request, std::string_view name, const CreateBlock& create);
  void close_file(FileRequest& request, std::string_view name);
  void write_record(FileRequest& request, OpenFile& file, const std::string& record, bool update);
  void erase(FileRequest& request, OpenFile& file);
  void get(FileRequest& request, OpenFile& file, std::string& record);
  OpenFile* find_open(const FileRequest& request, std::string_view name);
  std::shared_ptr<KeyedTable> table_for(std::string_view name, const FileDefinition& definition);
  std::filesystem::path index_path(std::string_view name) const {
    return settings.data_directory / (std::string(name) + ".IDX");
  }
};

// ---- requests ----

namespace {

bool is_read(std::int16_t operation) {
  return operation == OP_GET_EQUAL || operation == OP_GET_NEXT || operation == OP_GET_PREVIOUS ||
         operation == OP_GET_GREATER_OR_EQUAL || operation == OP_GET_FIRST ||
         operation == OP_GET_LAST;
}

}  // namespace

template <typename Work>
void KeyedFileManager::Impl::guarded(FileRequest& request, Work work) {
  request.Status = STATUS_OK;
  request.DetailCode = 0;
  request.ErrorNumber = 0;
  failure.clear();
  // A request from inside a pass would run beside the pass's own statement: refused, and the
  // pass left to go on.
  if (passing) {
    request.ErrorNumber = ERROR_BAD_REQUEST;
    failure = "the data files: a request was made while a file was being read through";
    return;
  }
  const bool lock_operation =
      request.Operation == OP_BEGIN_LOCK || request.Operation == OP_END_LOCK;
  const std::string_view name =
      lock_operation ? without_length_character(request.FileName) : request.FileName;
  RequestFailure failed;
  try {
    check(request, name);
    work(name, lock_operation);
    return;
  } catch (const RequestFailure& failure_met) {
    failed = failure_met;
  } catch (const StorageFailure& sqlite_failure) {
    failed = from_storage(sqlite_failure);
    // A database removed or replaced under the program fails its reads as a failing disk would:
    // it is said for what it is.
    try {
      storage.check_database_in_place();
    } catch (const RequestFailure& removed) {
      failed = removed;
    }
  }
  request.ErrorNumber = failed.error_number;
  request.DetailCode = static_cast<std::int16_t>(failed.detail_code);
  failure =
      (name.empty() ? std::string("the data files") : std::string(name)) + ": " + failed.words;
  // An error ends the lock set's unfinished work.
  storage.roll_back_lock_set();
}

void KeyedFileManager::Impl::fail_if_told(const FileRequest& request) {
  if (fail && fail(request)) throw RequestFailure{ERROR_STORAGE_FAILED, 0, "the request failed"};
}

void KeyedFileManager::Impl::check(const FileRequest& request, std::string_view name) {
  fail_if_told(request);
  if (!is_plain_file_name(name)) {
    throw RequestFailure{ERROR_BAD_FILE_NAME, 0, "this is not a plain file name"};
  }
}

void KeyedFileManager::Impl::enter_transaction(const FileRequest& request, bool lock_operation) {
  // The lock set's transaction: opened by its first piece of work, not by joining or leaving.
  if (request.LockState == 1 && !lock_operation && request.Operation != OP_CLOSE) {
    storage.begin_lock_set();
  }
  // Opening and closing a file read nothing that another station changes in a snapshot: they
  // keep it.
  const bool reads = is_read(request.Operation) || request.Operation == OP_OPEN;
  if (reads && request.LockState != 1) {
    storage.begin_shared_read();
  } else if (request.Operation != OP_CLOSE) {
    storage.end_shared_read();
  }
}

void KeyedFileManager::Impl::perform(FileRequest& request, std::string& record,
                                     const CreateBlock& create) {
  guarded(request, [&](std::string_view name, bool lock_operation) {
    enter_transaction(request, lock_operation);
    dispatch(request, name, record, create);
  });
}

// The name is the same for every get: it is checked once. In a snapshot the records come in one
// pass of the storage; in a lock set's transaction, get by get.
void KeyedFileManager::Impl::read_onward(FileRequest& request, std::string& record,
                                         const std::function<bool(std::string&)>& take) {
  request.Operation = OP_GET_NEXT;
  guarded(request, [&](std::string_view name, bool lock_operation) {
    for (bool first = true;; first = false) {
      if (!first) fail_if_told(request);
      enter_transaction(request, lock_operation);
      auto* file = find_open(request, name);
      if (!file) {
        request.Status = STATUS_NOT_OPEN;
        return;
      }
      if (first && storage.shared_read_open()) return pass_onward(request, *file, record, take);
      get(request, *file, record);
      if (request.Status != STATUS_OK || !take(record)) return;
    }
  });
}

// What get-next after get-next would give, each record checked, copied and taken as a get
// takes it, with the position on the last one given; `take` makes no request meanwhile.
void KeyedFileManager::Impl::pass_onward(FileRequest& request, OpenFile& file, std::string& record,
                                         const std::function<bool(std::string&)>& take) {
  check_key(request, file);
  if (!file.position) {
    request.Status = STATUS_NO_CURRENT_RECORD;
    return;
  }
  file.walk_mark = KeyedTable::NO_WALK;
  const ScopedValue pass_under_way(passing, true);
  bool first = true;
  const bool stopped = file.table->pass_after(request.KeyNumber, *file.position, *file.position,
                                              [&](std::string_view row) {
                                                if (!first) fail_if_told(request);
                                                first = false;
                                                record.assign(row);
                                                file.record_present = true;
                                                return take(record);
                                              });
  request.Status = stopped ? STATUS_OK : STATUS_END_OF_FILE;
}

void KeyedFileManager::Impl::dispatch(FileRequest& request, std::string_view name,
                                      std::string& record, const CreateBlock& create) {
  switch (request.Operation) {
    case OP_OPEN:
      return open_file(request, name);
    case OP_CREATE:
      return create_file(request, name, create);
    case OP_CLOSE:
      return close_file(request, name);
    case OP_BEGIN_LOCK:
      return;
    case OP_END_LOCK:
      if (request.LockState == 1) storage.commit_lock_set();
      logical.release(name);
      return;
    case OP_INSERT:
    case OP_UPDATE:
    case OP_DELETE:
    case OP_GET_EQUAL:
    case OP_GET_NEXT:
    case OP_GET_PREVIOUS:
    case OP_GET_GREATER_OR_EQUAL:
    case OP_GET_FIRST:
    case OP_GET_LAST:
      break;
    default:
      throw RequestFailure{ERROR_BAD_REQUEST, request.Operation,
                           "operation " + std::to_string(request.Operation) + " is not known"};
  }
  auto* file = find_open(request, name);
  if (!file) {
    request.Status = STATUS_NOT_OPEN;
    return;
  }
  if (request.Operation == OP_INSERT) return write_record(request, *file, record, false);
  if (request.Operation == OP_UPDATE) return write_record(request, *file, record, true);
  if (request.Operation == OP_DELETE) return erase(request, *file);
  get(request, *file, record);
}

OpenFile* KeyedFileManager::Impl::find_open(const FileRequest& request, std::string_view name) {
  const auto slot = static_cast<std::size_t>(request.StateWord2 - 1);
  if (request.StateWord2 < 1 || slot >= files.size() || !files[slot]) return nullptr;
  auto& file = *files[slot];
  if (file.name != name || file.serial != request.StateWord1) return nullptr;
  return &file;
}

std::shared_ptr<KeyedTable> KeyedFileManager::Impl::table_for(std::string_view name,
                                                              const FileDefinition& definition) {
  auto& table = tables[std::string(name)];
  if (!table || table->definition() != definition) {
    table = std::make_shared<KeyedTable>(storage.database(), std::string(name), definition,
                                         !settings.take_misfiled_records);
  }
  return table;
}

void KeyedFileManager::Impl::open_file(FileRequest& request, std::string_view name) {
  const auto block = read_index_file(index_path(name));
  if (!block) {
    request.Status = STATUS_FILE_MISSING;
    return;
  }
  const auto definition = read_create_block(*block);
  if (!definition)
    throw RequestFailure{ERROR_BAD_DEFINITION, 0, "the file's definition is damaged"};
  storage.check_database_in_place();
  auto table = table_for(name, *definition);
  std::int64_t count = 0;
  for (bool again = storage.shared_read_open();; again = false) {
    try {
      count = table->count();
      break;
    } catch (const StorageFailure& sqlite_failure) {
      if (sqlite_failure.code != SQLITE_ERROR) throw;
      // A file made by another station after the snapshot was taken: a report that holds its
      // snapshot reads the books as they stood, without it; any other reader looks again.
      if (again && storage.snapshot_held()) {
        request.Status = STATUS_FILE_MISSING;
        return;
      }
      if (again) {
        storage.end_shared_read();
        storage.begin_shared_read();
        continue;
      }
      // Its table is gone while its definition stands: say so rather than make an empty one.
      throw RequestFailure{ERROR_STORAGE_FAILED, sqlite_failure.code,
                           "the file is missing from the database"};
    }
  }
  // Opening again through the same state starts afresh in the same slot.
  std::size_t slot = files.size();
  if (find_open(request, name)) {
    slot = static_cast<std::size_t>(request.StateWord2 - 1);
  } else {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (!files[i]) {
        slot = i;
        break;
      }
    }
    if (slot == files.size()) files.emplace_back();
  }
  const auto serial = next_serial;
  next_serial = static_cast<std::int16_t>(next_serial == 32767 ? 1 : next_serial + 1);
  files[slot] =
      OpenFile{std::string(name), serial, table, std::nullopt, false, KeyedTable::NO_WALK};
  request.StateWord1 = serial;
  request.StateWord2 = static_cast<std::int16_t>(slot + 1);
  request.BufferFileNumber = request.StateWord2;
  request.RecordCount = count;
  request.RecordLength = static_cast<std::int16_t>(definition->record_length);
}

void KeyedFileManager::Impl::create_file(FileRequest& request, std::string_view name,
                                         const CreateBlock& create) {
  const auto definition = read_create_block(create);
  if (!definition) throw RequestFailure{ERROR_BAD_DEFINITION, 0, "the create block is unusable"};
  {
    KeyedStorage::Write work(storage);
    tables.erase(std::string(name));
    KeyedTable::make_empty(storage.database(), std::string(name), *definition);
    work.commit();
    // Still under the write lock: no other station opens the file between table and definition.
    write_index_file(index_path(name), create);
  }
  open_file(request, name);
}

void KeyedFileManager::Impl::close_file(FileRequest& request, std::string_view name) {
  if (storage.lock_set_open()) storage.roll_back_lock_set();
  if (find_open(request, name)) files[static_cast<std::size_t>(request.StateWord2 - 1)].reset();
  request.StateWord1 = 0;
  request.StateWord2 = 0;
}

// An insert, or an update of the record last read; either way the record written becomes the
// current one. A record shorter than the file's length is blank to its end; a longer one is
// refused.
void KeyedFileManager::Impl::write_record(FileRequest& request, OpenFile& file,
                                          const std::string& record, bool update) {
  const auto length = static_cast<std::size_t>(file.table->definition().record_length);
  if (record.size() > length) {
    request.Status = STATUS_BAD_RECORD_LENGTH;
    return;
  }
  fitting.assign(record);
  fitting.resize(length, ' ');
  KeyedStorage::Write work(storage);
  if (update && !file.record_present) {
    request.Status = STATUS_NO_CURRENT_RECORD;
    return;
  }
  // An update finds the record last read as it was read, or another station changed or removed
  // it since.
  const auto change = update                        ? file.table->replace(*file.position, fitting)
                      : file.table->insert(fitting) ? KeyedTable::Change::done
                                                    : KeyedTable::Change::duplicate_key;
  if (change != KeyedTable::Change::done) {
    request.Status =
        change == KeyedTable::Change::duplicate_key ? STATUS_DUPLICATE_KEY : STATUS_CONFLICT;
    return;
  }
  work.commit();
  file.position = fitting;
  file.record_present = true;
  file.walk_mark = KeyedTable::NO_WALK;
}

void KeyedFileManager::Impl::erase(FileRequest& request, OpenFile& file) {
  KeyedStorage::Write work(storage);
  if (!file.record_present) {
    request.Status = STATUS_NO_CURRENT_RECORD;
    return;
  }
  if (file.table->erase(*file.position) != KeyedTable::Change::done) {
    request.Status = STATUS_CONFLICT;
    return;
  }
  work.commit();
  // The position stays, so that get-next and get-previous go on from where the record was.
  file.record_present = false;
}

void KeyedFileManager::Impl::check_key(const FileRequest& request, const OpenFile& file) {
  const int key = request.KeyNumber;
  if (key < 0 || key >= file.table->key_count()) {
    throw RequestFailure{ERROR_BAD_REQUEST, key,
                         "key " + std::to_string(key) + " is not a key of the file"};
  }
}

void KeyedFileManager::Impl::get(FileRequest& request, OpenFile& file, std::string& record) {
  check_key(request, file);
  const int key = request.KeyNumber;
  using Seek = KeyedTable::Seek;
  auto how = Seek::first;
  std::string_view reference = record;
  std::int16_t missing = STATUS_END_OF_FILE;
  switch (request.Operation) {
    case OP_GET_EQUAL:
      how = Seek::equal;
      missing = STATUS_NOT_FOUND;
      break;
    case OP_GET_GREATER_OR_EQUAL:
      how = Seek::at_or_after;
      break;
    case OP_GET_FIRST:
      break;
    case OP_GET_LAST:
      how = Seek::last;
      break;
    default:
      if (!file.position) {
        request.Status = STATUS_NO_CURRENT_RECORD;
        return;
      }
      how = request.Operation == OP_GET_NEXT ? Seek::after : Seek::before;
      reference = *file.position;
  }
  // A get-next in a snapshot goes on with the walk: the row comes as SQLite holds it and is
  // copied only into the caller's buffer and the position.
  if (how == Seek::after && storage.shared_read_open()) {
    std::string_view row;
    if (!file.table->walk_after(key, reference, file.walk_mark, row)) {
      request.Status = missing;
      return;
    }
    record.assign(row);
    file.position->assign(row);
    file.record_present = true;
    return;
  }
  if (!file.table->seek(how, key, reference, fetched)) {
    request.Status = missing;
    return;
  }
  record.assign(fetched);
  if (!file.position) file.position.emplace();
  file.position->swap(fetched);
  file.record_present = true;
  file.walk_mark = KeyedTable::NO_WALK;
}

// ---- the manager ----

KeyedFileManager::KeyedFileManager(FileManagerSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

KeyedFileManager::~KeyedFileManager() = default;

void KeyedFileManager::perform_file_request(FileRequest& request, std::string& record,
                                            const CreateBlock& create) {
  impl_->perform(request, record, create);
}

void KeyedFileManager::read_onward(FileRequest& request, std::string& record,
                                   const std::function<bool(std::string&)>& take) {
  impl_->read_onward(request, record, take);
}

void KeyedFileManager::abandon_open_work() {
  impl_->storage.roll_back_lock_set();
  impl_->logical.release_all();
}

void KeyedFileManager::end_shared_read() { impl_->storage.end_idle_read(); }

KeyedFileManager::SnapshotHold::SnapshotHold(KeyedFileManager& manager) : manager_(manager) {
  manager_.impl_->storage.hold_snapshot();
}

KeyedFileManager::SnapshotHold::~SnapshotHold() { manager_.impl_->storage.release_snapshot(); }

void KeyedFileManager::close_all_files() {
  abandon_open_work();
  impl_->files.clear();
}

void KeyedFileManager::inject_failure(std::function<bool(const FileRequest&)> fail) {
  impl_->fail = std::move(fail);
}

int KeyedFileManager::log_logical_record(std::string_view name) { return impl_->logical.log(name); }

int KeyedFileManager::lock_logical_record_set() {
  // What is read under the locks is read as it stands once they are held.
  impl_->storage.end_shared_read();
  return impl_->logical.lock_logged_set(impl_->settings.lock_timeout);
}

const std::string& KeyedFileManager::logical_record_problem() const {
  return impl_->logical.problem();
}

bool KeyedFileManager::sync_to_disk() {
  try {
    impl_->storage.sync_to_disk();
    return true;
  } catch (const RequestFailure& failed) {
    impl_->failure = "the data files: " + failed.words;
  } catch (const StorageFailure& sqlite_failure) {
    impl_->failure = "the data files: " + describe_storage_code(sqlite_failure.code);
  }
  return false;
}

const std::string& KeyedFileManager::last_failure() const { return impl_->failure; }

}  // namespace kelto::platform
