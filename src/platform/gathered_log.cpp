// The gathering file layer. Every call passes on to SQLite's own layer, but the writes of the
// write-ahead log: they are kept while they follow one another, and written at once when the
// last page of a commit has come (its frame header alone carries the database size), before
// anything else touches the log, and at the latest before the commit is published in the shared
// log index.
#include "platform/gathered_log.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/data_directory_files.h"

namespace kelto::platform {
namespace {

constexpr const char* LAYER_NAME = "kelto-gathered-log";
constexpr int FRAME_HEADER_BYTES = 24;
// SQLite's own layer writes less than 128 KiB in one call; a commit larger than this goes out
// in pieces of this size.
constexpr std::size_t MOST_GATHERED = 31 * 4096;

struct Gathered {
  std::vector<char> bytes;
  sqlite3_int64 offset = 0;
  bool commit_page_next = false;  // the last piece was the header of a commit's last frame
};

// What the layer keeps of an open file. SQLite's own file follows it in the same allocation.
struct LayerFile {
  sqlite3_file base;  // its methods are the layer's
  sqlite3_file* own;
  Gathered* gathered;  // the log's pieces not yet written; null for any other file
  LayerFile* partner;  // a database and its log, while both are open
};

constexpr int OWN_FILE_OFFSET =
    static_cast<int>((sizeof(LayerFile) + alignof(std::max_align_t) - 1) /
                     alignof(std::max_align_t) * alignof(std::max_align_t));

LayerFile& layer_of(sqlite3_file* file) { return *reinterpret_cast<LayerFile*>(file); }
sqlite3_file* own_of(sqlite3_file* file) { return layer_of(file).own; }
const sqlite3_io_methods& own_methods(sqlite3_file* file) { return *own_of(file)->pMethods; }
sqlite3_vfs* own_layer(sqlite3_vfs* layer) { return static_cast<sqlite3_vfs*>(layer->pAppData); }

int write_gathered(LayerFile& file) {
  if (!file.gathered || file.gathered->bytes.empty()) return SQLITE_OK;
  auto& gathered = *file.gathered;
  const int result = file.own->pMethods->xWrite(
      file.own, gathered.bytes.data(), static_cast<int>(gathered.bytes.size()), gathered.offset);
  // Written or failed, the pieces are done with: a failed commit is rolled back by SQLite.
  gathered.bytes.clear();
  gathered.commit_page_next = false;
  return result;
}

bool is_commit_header(const void* data, int amount) {
  if (amount != FRAME_HEADER_BYTES) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

int gather(LayerFile& file, const void* data, int amount, sqlite3_int64 offset) {
  auto& gathered = *file.gathered;
  const auto size = static_cast<sqlite3_int64>(gathered.bytes.size());
  const bool follows = size > 0 && offset == gathered.offset + size;
  if (size > 0 &&
      (!follows || gathered.bytes.size() + static_cast<std::size_t>(amount) > MOST_GATHERED)) {
    if (const int result = write_gathered(file); result != SQLITE_OK) return result;
  }
  if (gathered.bytes.empty()) gathered.offset = offset;
  try {
    const auto* bytes = static_cast<const char*>(data);
    gathered.bytes.insert(gathered.bytes.end(), bytes, bytes + amount);
  } catch (const std::bad_alloc&) {
    gathered.bytes.clear();
    return SQLITE_IOERR_NOMEM;
  }
  if (gathered.commit_page_next) return write_gathered(file);
  gathered.commit_page_next = is_commit_header(data, amount);
  return SQLITE_OK;
}

// ---- the file methods ----

int close_file(sqlite3_file* file) {
  auto& layer = layer_of(file);
  // Only pieces of an unfinished commit can still wait here; they may go or be lost alike.
  (void)write_gathered(layer);
  delete layer.gathered;
  layer.gathered = nullptr;
  if (layer.partner) layer.partner->partner = nullptr;
  layer.partner = nullptr;
  return own_methods(file).xClose(layer.own);
}

int read_file(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
  if (const int result = write_gathered(layer_of(file)); result != SQLITE_OK) return result;
  return own_methods(file).xRead(own_of(file), data, amount, offset);
}

int write_file(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  auto& layer = layer_of(file);
  if (layer.gathered) return gather(layer, data, amount, offset);
  return own_methods(file).xWrite(layer.own, data, amount, offset);
}

int truncate_file(sqlite3_file* file, sqlite3_int64 size) {
  if (const int result = write_gathered(layer_of(file)); result != SQLITE_OK) return result;
  return own_methods(file).xTruncate(own_of(file), size);
}

int sync_file(sqlite3_file* file, int flags) {
  if (const int result = write_gathered(layer_of(file)); result != SQLITE_OK) return result;
  return own_methods(file).xSync(own_of(file), flags);
}

int file_size(sqlite3_file* file, sqlite3_int64* size) {
  if (const int result = write_gathered(layer_of(file)); result != SQLITE_OK) return result;
  return own_methods(file).xFileSize(own_of(file), size);
}

int lock_file(sqlite3_file* file, int level) {
  return own_methods(file).xLock(own_of(file), level);
}

int unlock_file(sqlite3_file* file, int level) {
  return own_methods(file).xUnlock(own_of(file), level);
}

int check_reserved_lock(sqlite3_file* file, int* reserved) {
  return own_methods(file).xCheckReservedLock(own_of(file), reserved);
}

int file_control(sqlite3_file* file, int operation, void* argument) {
  if (const int result = write_gathered(layer_of(file)); result != SQLITE_OK) return result;
  return own_methods(file).xFileControl(own_of(file), operation, argument);
}

int sector_size(sqlite3_file* file) { return own_methods(file).xSectorSize(own_of(file)); }

int device_characteristics(sqlite3_file* file) {
  return own_methods(file).xDeviceCharacteristics(own_of(file));
}

int map_shared_memory(sqlite3_file* file, int region, int size, int extend,
                      void volatile** address) {
  return own_methods(file).xShmMap(own_of(file), region, size, extend, address);
}

int lock_shared_memory(sqlite3_file* file, int offset, int count, int flags) {
  return own_methods(file).xShmLock(own_of(file), offset, count, flags);
}

// The shared log index is about to show a commit to other connections. Its pages were written
// at its last frame; should any still wait here and fail to go out, the commit must not be shown:
// the process ends, and with it the commit, which no one has seen.
void shared_memory_barrier(sqlite3_file* file) {
  auto& layer = layer_of(file);
  if (layer.partner && write_gathered(*layer.partner) != SQLITE_OK) {
    std::fputs("kelto: the write-ahead log could not be written\n", stderr);
    std::abort();
  }
  own_methods(file).xShmBarrier(layer.own);
}

int unmap_shared_memory(sqlite3_file* file, int remove) {
  return own_methods(file).xShmUnmap(own_of(file), remove);
}

int fetch_page(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page) {
  if (const int result = write_gathered(layer_of(file)); result != SQLITE_OK) return result;
  return own_methods(file).xFetch(own_of(file), offset, amount, page);
}

int release_page(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return own_methods(file).xUnfetch(own_of(file), offset, page);
}

const sqlite3_io_methods LAYER_METHODS = {3,
                                          close_file,
                                          read_file,
                                          write_file,
                                          truncate_file,
                                          sync_file,
                                          file_size,
                                          lock_file,
                                          unlock_file,
                                          check_reserved_lock,
                                          file_control,
                                          sector_size,
                                          device_characteristics,
                                          map_shared_memory,
                                          lock_shared_memory,
                                          shared_memory_barrier,
                                          unmap_shared_memory,
                                          fetch_page,
                                          release_page};

// ---- the layer ----

int open_file(sqlite3_vfs* layer, sqlite3_filename name, sqlite3_file* file, int flags,
              int* out_flags) {
  auto& opened = layer_of(file);
  opened.base.pMethods = nullptr;
  opened.own = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + OWN_FILE_OFFSET);
  opened.gathered = nullptr;
  opened.partner = nullptr;
  auto* own = own_layer(layer);
  // Whoever may write the data directory may put a FIFO or a folder under the name of the
  // database's journal or log, which SQLite's own layer would open as it stands: a FIFO would hold
  // the open, and every station with it, until someone wrote into it.
  if (name && planted_in_place(name)) return SQLITE_CANTOPEN;
  const int result = own->xOpen(own, name, opened.own, flags, out_flags);
  if (result != SQLITE_OK) {
    if (opened.own->pMethods) opened.own->pMethods->xClose(opened.own);
    return result;
  }
  // The layer forwards the shared-memory and mapping calls: SQLite's own file must have them.
  if (opened.own->pMethods->iVersion < 3) {
    opened.own->pMethods->xClose(opened.own);
    return SQLITE_CANTOPEN;
  }
  if ((flags & SQLITE_OPEN_WAL) != 0) {
    opened.gathered = new (std::nothrow) Gathered;
    if (!opened.gathered) {
      opened.own->pMethods->xClose(opened.own);
      return SQLITE_NOMEM;
    }
    auto* database = sqlite3_database_file_object(name);
    if (database && database->pMethods == &LAYER_METHODS) {
      opened.partner = &layer_of(database);
      opened.partner->partner = &opened;
    }
  }
  opened.base.pMethods = &LAYER_METHODS;
  return SQLITE_OK;
}

int delete_file(sqlite3_vfs* layer, const char* name, int sync_directory) {
  return own_layer(layer)->xDelete(own_layer(layer), name, sync_directory);
}

int access_file(sqlite3_vfs* layer, const char* name, int flags, int* result) {
  return own_layer(layer)->xAccess(own_layer(layer), name, flags, result);
}

int full_path(sqlite3_vfs* layer, const char* name, int size, char* out) {
  return own_layer(layer)->xFullPathname(own_layer(layer), name, size, out);
}

void* open_library(sqlite3_vfs* layer, const char* name) {
  return own_layer(layer)->xDlOpen(own_layer(layer), name);
}

void library_error(sqlite3_vfs* layer, int size, char* message) {
  own_layer(layer)->xDlError(own_layer(layer), size, message);
}

void (*library_symbol(sqlite3_vfs* layer, void* library, const char* symbol))(void) {
  return own_layer(layer)->xDlSym(own_layer(layer), library, symbol);
}

void close_library(sqlite3_vfs* layer, void* library) {
  own_layer(layer)->xDlClose(own_layer(layer), library);
}

int randomness(sqlite3_vfs* layer, int size, char* out) {
  return own_layer(layer)->xRandomness(own_layer(layer), size, out);
}

int sleep_for(sqlite3_vfs* layer, int microseconds) {
  return own_layer(layer)->xSleep(own_layer(layer), microseconds);
}

int current_time(sqlite3_vfs* layer, double* now) {
  return own_layer(layer)->xCurrentTime(own_layer(layer), now);
}

int last_error(sqlite3_vfs* layer, int size, char* message) {
  return own_layer(layer)->xGetLastError(own_layer(layer), size, message);
}

int current_time_64(sqlite3_vfs* layer, sqlite3_int64* now) {
  return own_layer(layer)->xCurrentTimeInt64(own_layer(layer), now);
}

int set_system_call(sqlite3_vfs* layer, const char* name, sqlite3_syscall_ptr call) {
  return own_layer(layer)->xSetSystemCall(own_layer(layer), name, call);
}

sqlite3_syscall_ptr get_system_call(sqlite3_vfs* layer, const char* name) {
  return own_layer(layer)->xGetSystemCall(own_layer(layer), name);
}

const char* next_system_call(sqlite3_vfs* layer, const char* name) {
  return own_layer(layer)->xNextSystemCall(own_layer(layer), name);
}

bool register_layer() {
  auto* own = sqlite3_vfs_find(nullptr);
  if (!own || own->iVersion < 3) return false;
  // SQLite keeps the layers it knows in a list of its own, linked through this object: it lives
  // as long as the process and is not touched by the program once registered.
  static sqlite3_vfs layer{};
  layer.iVersion = 3;
  layer.szOsFile = OWN_FILE_OFFSET + own->szOsFile;
  layer.mxPathname = own->mxPathname;
  layer.zName = LAYER_NAME;
  layer.pAppData = own;
  layer.xOpen = open_file;
  layer.xDelete = delete_file;
  layer.xAccess = access_file;
  layer.xFullPathname = full_path;
  layer.xDlOpen = open_library;
  layer.xDlError = library_error;
  layer.xDlSym = library_symbol;
  layer.xDlClose = close_library;
  layer.xRandomness = randomness;
  layer.xSleep = sleep_for;
  layer.xCurrentTime = current_time;
  layer.xGetLastError = last_error;
  layer.xCurrentTimeInt64 = current_time_64;
  layer.xSetSystemCall = set_system_call;
  layer.xGetSystemCall = get_system_call;
  layer.xNextSystemCall = next_system_call;
  return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
}

}  // namespace

const char* gathered_log_layer() {
  static const bool registered = register_layer();
  return registered ? LAYER_NAME : nullptr;
}

}  // namespace kelto::platform
