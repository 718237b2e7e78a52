// The keyed file manager: requests on data files kept in one SQLite database, the lock sets as
// transactions, and the logical records between stations.
#include "platform/keyed_files.h"

#include <sqlite3.h>

#include <fstream>
#include <map>
#include <system_error>

#include "platform/file_lock.h"
#include "platform/keyed_table.h"
#include "platform/logical_records.h"
#include "platform/sqlite_connection.h"

namespace kelto::platform {
namespace {

constexpr const char* DATABASE_NAME = "kelto.db";
// Every write and every checkpoint is made under this lock: an SQLite before 3.51.3 can lose a
// commit that races another process's checkpoint.
constexpr const char* WRITE_LOCK_NAME = "kelto.lock";
constexpr const char* LOGICAL_RECORDS_DIRECTORY = "locks";
// A checkpoint once the log holds this many pages keeps the log short between syncs.
constexpr int CHECKPOINT_PAGES = 1000;

// A request that ends with an error number for the program to raise.
struct RequestFailure {
  std::int16_t error_number = ERROR_STORAGE_FAILED;
  int detail_code = 0;
  std::string words;
};

RequestFailure from_storage(const StorageFailure& failure) {
  const int primary = failure.code & 0xFF;
  const bool busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  return {busy ? ERROR_STORAGE_BUSY : ERROR_STORAGE_FAILED, failure.code,
          describe_storage_code(failure.code)};
}

RequestFailure held_too_long() {
  return {ERROR_STORAGE_BUSY, SQLITE_BUSY, "another station held the data files too long"};
}

// A file opened through a request: what its FileState words point at.
struct OpenFile {
  std::string name;
  std::int16_t serial = 0;
  std::shared_ptr<KeyedTable> table;
  // The record last read, inserted or updated; after a delete it only marks the position.
  std::optional<std::string> position;
  bool record_present = false;
};

std::optional<CreateBlock> read_index_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  CreateBlock block{};
  file.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
  if (file.gcount() != static_cast<std::streamsize>(block.size()) || file.peek() != EOF) {
    throw RequestFailure{ERROR_BAD_DEFINITION, 0, "the file's definition is damaged"};
  }
  return block;
}

// Written beside and then renamed, so that a reader finds the old definition or the new one.
void write_index_file(const std::filesystem::path& path, const CreateBlock& block) {
  auto temporary = path;
  temporary += ".new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(block.data()),
               static_cast<std::streamsize>(block.size()));
    file.close();
    if (!file) throw RequestFailure{ERROR_STORAGE_FAILED, 0, "its definition could not be written"};
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) throw RequestFailure{ERROR_STORAGE_FAILED, 0, "its definition could not be written"};
}

}  // namespace

struct KeyedFileManager::Impl {
  explicit Impl(FileManagerSettings given)
      : settings(std::move(given)), logical(settings.data_directory / LOGICAL_RECORDS_DIRECTORY) {}

  FileManagerSettings settings;
  std::unique_ptr<SqliteConnection> connection;
  std::map<std::string, std::shared_ptr<KeyedTable>> tables;
  std::vector<std::optional<OpenFile>> files;  // FileState word 2 is the slot + 1
  std::int16_t next_serial = 1;
  std::optional<FileLock> write_lock;
  bool lock_set_open = false;
  LogicalRecords logical;
  std::function<bool(const FileRequest&)> fail;
  std::string failure;

  // The write lock and the database.
  class WriteWork;
  void take_write_lock();
  void release_write_lock() { write_lock.reset(); }
  SqliteConnection& database();
  void checkpoint_when_log_is_long();
  void begin_lock_set();
  void commit_lock_set();
  void roll_back_lock_set();
  void close_database();

  // The requests.
  void perform(FileRequest& request, std::string& record, const CreateBlock& create);
  void dispatch(FileRequest& request, const std::string& name, std::string& record,
                const CreateBlock& create);
  void open_file(FileRequest& request, const std::string& name);
  void create_file(FileRequest& request, const std::string& name, const CreateBlock& create);
  void close_file(FileRequest& request, const std::string& name);
  void insert(FileRequest& request, OpenFile& file, const std::string& record);
  void update(FileRequest& request, OpenFile& file, const std::string& record);
  void erase(FileRequest& request, OpenFile& file);
  void get(FileRequest& request, OpenFile& file, std::string& record);
  OpenFile* find_open(const FileRequest& request, const std::string& name);
  std::shared_ptr<KeyedTable> table_for(const std::string& name, const FileDefinition& definition);
  std::filesystem::path index_path(const std::string& name) const {
    return settings.data_directory / (name + ".IDX");
  }
};

// One write: inside the open lock set's transaction, or in a transaction of its own under the
// write lock. Left without commit(), its own transaction is rolled back.
class KeyedFileManager::Impl::WriteWork {
 public:
  explicit WriteWork(Impl& impl) : impl_(impl) {
    if (impl_.lock_set_open) return;
    auto& database = impl_.database();
    impl_.take_write_lock();
    try {
      database.begin_immediate();
    } catch (...) {
      impl_.release_write_lock();
      throw;
    }
    own_ = true;
  }
  WriteWork(const WriteWork&) = delete;
  WriteWork& operator=(const WriteWork&) = delete;
  ~WriteWork() {
    if (!own_) return;
    impl_.connection->rollback();
    impl_.release_write_lock();
  }
  void commit() {
    if (!own_) return;
    impl_.connection->commit();
    impl_.checkpoint_when_log_is_long();
  }

 private:
  Impl& impl_;
  bool own_ = false;
};

void KeyedFileManager::Impl::take_write_lock() {
  if (write_lock) return;
  const auto deadline = std::chrono::steady_clock::now() + settings.lock_timeout;
  try {
    write_lock = FileLock::take_before(settings.data_directory / WRITE_LOCK_NAME, deadline);
  } catch (const std::system_error&) {
    throw RequestFailure{ERROR_STORAGE_FAILED, 0, "the data directory cannot be written"};
  }
  if (!write_lock) throw held_too_long();
}

SqliteConnection& KeyedFileManager::Impl::database() {
  if (connection) return *connection;
  // A new database gets its header and its log mode here: that is a write.
  const bool had_lock = write_lock.has_value();
  take_write_lock();
  try {
    connection = std::make_unique<SqliteConnection>(settings.data_directory / DATABASE_NAME,
                                                    settings.lock_timeout);
  } catch (...) {
    if (!had_lock) release_write_lock();
    throw;
  }
  if (!had_lock) release_write_lock();
  return *connection;
}

// Called under the write lock, after a commit. A checkpoint that fails leaves the log longer;
// the committed work is safe in it, and sync_to_disk() reports what keeps it from the disk.
void KeyedFileManager::Impl::checkpoint_when_log_is_long() {
  if (connection->log_pages() < CHECKPOINT_PAGES) return;
  try {
    connection->checkpoint(SqliteConnection::Checkpoint::passive);
  } catch (const StorageFailure&) {
  }
}

void KeyedFileManager::Impl::begin_lock_set() {
  if (lock_set_open) return;
  auto& db = database();
  take_write_lock();
  try {
    db.begin_immediate();
  } catch (...) {
    release_write_lock();
    throw;
  }
  lock_set_open = true;
}

void KeyedFileManager::Impl::commit_lock_set() {
  if (!lock_set_open) return;
  connection->commit();
  lock_set_open = false;
  checkpoint_when_log_is_long();
  release_write_lock();
}

void KeyedFileManager::Impl::roll_back_lock_set() {
  if (lock_set_open && connection) connection->rollback();
  lock_set_open = false;
  release_write_lock();
}

// The last connection to close checkpoints: that too is done under the write lock, or not at all.
void KeyedFileManager::Impl::close_database() {
  roll_back_lock_set();
  if (!connection) return;
  try {
    take_write_lock();
  } catch (const RequestFailure&) {
    connection->forgo_checkpoint_on_close();
  }
  connection.reset();
  release_write_lock();
}

// ---- requests ----

void KeyedFileManager::Impl::perform(FileRequest& request, std::string& record,
                                     const CreateBlock& create) {
  request.Status = STATUS_OK;
  request.DetailCode = 0;
  request.ErrorNumber = 0;
  failure.clear();
  const bool lock_operation =
      request.Operation == OP_BEGIN_LOCK || request.Operation == OP_END_LOCK;
  const std::string name(lock_operation ? without_length_character(request.FileName)
                                        : std::string_view(request.FileName));
  try {
    if (fail && fail(request)) throw RequestFailure{ERROR_STORAGE_FAILED, 0, "the request failed"};
    if (!is_plain_file_name(name)) {
      throw RequestFailure{ERROR_BAD_FILE_NAME, 0, "this is not a plain file name"};
    }
    // The lock set's transaction: opened by its first piece of work, not by joining or leaving.
    if (request.LockState == 1 && !lock_operation && request.Operation != OP_CLOSE) {
      begin_lock_set();
    }
    dispatch(request, name, record, create);
    return;
  } catch (const RequestFailure& failed) {
    request.ErrorNumber = failed.error_number;
    request.DetailCode = static_cast<std::int16_t>(failed.detail_code);
    failure = (name.empty() ? std::string("the data files") : name) + ": " + failed.words;
  } catch (const StorageFailure& storage) {
    const auto failed = from_storage(storage);
    request.ErrorNumber = failed.error_number;
    request.DetailCode = static_cast<std::int16_t>(failed.detail_code);
    failure = (name.empty() ? std::string("the data files") : name) + ": " + failed.words;
  }
  // An error ends the lock set's unfinished work.
  roll_back_lock_set();
}

void KeyedFileManager::Impl::dispatch(FileRequest& request, const std::string& name,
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
      if (request.LockState == 1) commit_lock_set();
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
  if (request.Operation == OP_INSERT) return insert(request, *file, record);
  if (request.Operation == OP_UPDATE) return update(request, *file, record);
  if (request.Operation == OP_DELETE) return erase(request, *file);
  get(request, *file, record);
}

OpenFile* KeyedFileManager::Impl::find_open(const FileRequest& request, const std::string& name) {
  const auto slot = static_cast<std::size_t>(request.StateWord2 - 1);
  if (request.StateWord2 < 1 || slot >= files.size() || !files[slot]) return nullptr;
  auto& file = *files[slot];
  if (file.name != name || file.serial != request.StateWord1) return nullptr;
  return &file;
}

std::shared_ptr<KeyedTable> KeyedFileManager::Impl::table_for(const std::string& name,
                                                              const FileDefinition& definition) {
  auto& table = tables[name];
  if (!table || table->definition() != definition) {
    table = std::make_shared<KeyedTable>(database(), name, definition);
  }
  return table;
}

void KeyedFileManager::Impl::open_file(FileRequest& request, const std::string& name) {
  const auto block = read_index_file(index_path(name));
  if (!block) {
    request.Status = STATUS_FILE_MISSING;
    return;
  }
  const auto definition = read_create_block(*block);
  if (!definition)
    throw RequestFailure{ERROR_BAD_DEFINITION, 0, "the file's definition is damaged"};
  auto table = table_for(name, *definition);
  std::int64_t count = 0;
  try {
    count = table->count();
  } catch (const StorageFailure& storage) {
    if (storage.code != SQLITE_ERROR) throw;
    throw RequestFailure{ERROR_STORAGE_FAILED, storage.code,
                         "the file is missing from the database"};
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
  files[slot] = OpenFile{name, serial, table, std::nullopt, false};
  request.StateWord1 = serial;
  request.StateWord2 = static_cast<std::int16_t>(slot + 1);
  request.BufferFileNumber = request.StateWord2;
  request.RecordCount = count;
  request.RecordLength = static_cast<std::int16_t>(definition->record_length);
}

void KeyedFileManager::Impl::create_file(FileRequest& request, const std::string& name,
                                         const CreateBlock& create) {
  const auto definition = read_create_block(create);
  if (!definition) throw RequestFailure{ERROR_BAD_DEFINITION, 0, "the create block is unusable"};
  {
    WriteWork work(*this);
    tables.erase(name);
    KeyedTable::make_empty(*connection, name, *definition);
    work.commit();
    // Still under the write lock: no other station opens the file between table and definition.
    write_index_file(index_path(name), create);
  }
  open_file(request, name);
}

void KeyedFileManager::Impl::close_file(FileRequest& request, const std::string& name) {
  roll_back_lock_set();
  if (auto* file = find_open(request, name)) {
    files[static_cast<std::size_t>(request.StateWord2 - 1)].reset();
    (void)file;
  }
  request.StateWord1 = 0;
  request.StateWord2 = 0;
}

namespace {

// A record shorter than the file's length is blank to its end; a longer one is refused.
std::optional<std::string> fitted(const std::string& record, const KeyedTable& table) {
  const auto length = static_cast<std::size_t>(table.definition().record_length);
  if (record.size() > length) return std::nullopt;
  auto result = record;
  result.resize(length, ' ');
  return result;
}

}  // namespace

void KeyedFileManager::Impl::insert(FileRequest& request, OpenFile& file,
                                    const std::string& record) {
  const auto fitting = fitted(record, *file.table);
  if (!fitting) {
    request.Status = STATUS_BAD_RECORD_LENGTH;
    return;
  }
  WriteWork work(*this);
  if (!file.table->insert(*fitting)) {
    request.Status = STATUS_DUPLICATE_KEY;
    return;
  }
  work.commit();
  file.position = *fitting;
  file.record_present = true;
}

void KeyedFileManager::Impl::update(FileRequest& request, OpenFile& file,
                                    const std::string& record) {
  if (!file.record_present) {
    request.Status = STATUS_NO_CURRENT_RECORD;
    return;
  }
  const auto fitting = fitted(record, *file.table);
  if (!fitting) {
    request.Status = STATUS_BAD_RECORD_LENGTH;
    return;
  }
  WriteWork work(*this);
  // Another station may have changed or removed the record since this one read it.
  if (file.table->stored_version(*file.position) != file.position) {
    request.Status = STATUS_CONFLICT;
    return;
  }
  if (!file.table->replace(*file.position, *fitting)) {
    request.Status = STATUS_DUPLICATE_KEY;
    return;
  }
  work.commit();
  file.position = *fitting;
}

void KeyedFileManager::Impl::erase(FileRequest& request, OpenFile& file) {
  if (!file.record_present) {
    request.Status = STATUS_NO_CURRENT_RECORD;
    return;
  }
  WriteWork work(*this);
  if (file.table->stored_version(*file.position) != file.position) {
    request.Status = STATUS_CONFLICT;
    return;
  }
  file.table->erase(*file.position);
  work.commit();
  // The position stays, so that get-next and get-previous go on from where the record was.
  file.record_present = false;
}

void KeyedFileManager::Impl::get(FileRequest& request, OpenFile& file, std::string& record) {
  const int key = request.KeyNumber;
  if (key < 0 || key >= file.table->key_count()) {
    throw RequestFailure{ERROR_BAD_REQUEST, key,
                         "key " + std::to_string(key) + " is not a key of the file"};
  }
  using Seek = KeyedTable::Seek;
  std::optional<std::string> found;
  std::int16_t missing = STATUS_END_OF_FILE;
  switch (request.Operation) {
    case OP_GET_EQUAL:
      found = file.table->seek(Seek::equal, key, record);
      missing = STATUS_NOT_FOUND;
      break;
    case OP_GET_GREATER_OR_EQUAL:
      found = file.table->seek(Seek::at_or_after, key, record);
      break;
    case OP_GET_FIRST:
      found = file.table->seek(Seek::first, key, record);
      break;
    case OP_GET_LAST:
      found = file.table->seek(Seek::last, key, record);
      break;
    default:
      if (!file.position) {
        request.Status = STATUS_NO_CURRENT_RECORD;
        return;
      }
      found = file.table->seek(request.Operation == OP_GET_NEXT ? Seek::after : Seek::before, key,
                               *file.position);
  }
  if (!found) {
    request.Status = missing;
    return;
  }
  record = *found;
  file.position = std::move(found);
  file.record_present = true;
}

// ---- the manager ----

KeyedFileManager::KeyedFileManager(FileManagerSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

KeyedFileManager::~KeyedFileManager() {
  impl_->logical.release_all();
  impl_->close_database();
}

void KeyedFileManager::perform_file_request(FileRequest& request, std::string& record,
                                            const CreateBlock& create) {
  impl_->perform(request, record, create);
}

void KeyedFileManager::abandon_open_work() {
  impl_->roll_back_lock_set();
  impl_->logical.release_all();
}

void KeyedFileManager::close_all_files() {
  abandon_open_work();
  impl_->files.clear();
}

void KeyedFileManager::inject_failure(std::function<bool(const FileRequest&)> fail) {
  impl_->fail = std::move(fail);
}

int KeyedFileManager::log_logical_record(std::string_view name) { return impl_->logical.log(name); }

int KeyedFileManager::lock_logical_record_set() {
  return impl_->logical.lock_logged_set(impl_->settings.lock_timeout);
}

bool KeyedFileManager::sync_to_disk() {
  auto& impl = *impl_;
  if (!impl.connection) return true;
  if (impl.lock_set_open) {
    impl.failure = "the data files: a lock set's work is still open";
    return false;
  }
  try {
    impl.take_write_lock();
    impl.connection->checkpoint(SqliteConnection::Checkpoint::full);
    impl.release_write_lock();
    return true;
  } catch (const RequestFailure& failed) {
    impl.failure = "the data files: " + failed.words;
  } catch (const StorageFailure& storage) {
    impl.failure = "the data files: " + describe_storage_code(storage.code);
  }
  impl.release_write_lock();
  return false;
}

const std::string& KeyedFileManager::last_failure() const { return impl_->failure; }

}  // namespace kelto::platform
