// A data file as a program holds it: its catalogue entry, its FileState, its binding to the
// file manager's buffer and its record. `apply` is the one access routine every file shares.
#pragma once

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frame/frame.h"
#include "ledger_files/catalogue.h"

namespace kelto::ledger_files {

using Frame = frame::Frame;
class StationRegistry;

inline constexpr std::string_view NOT_IN_FILE = "*** Not in file ***";

// The two words the file manager returns per file and takes back with the next request on it.
struct FileState {
  std::int16_t word1 = 0;
  std::int16_t word2 = 0;  // above 0 while the file is open
};

// What a successful open or create returned: the buffer the record is bound to, and its length.
struct FileBinding {
  std::int16_t buffer_file_number = 0;
  std::int16_t record_length = 0;
};

class DataFileBase {
 public:
  explicit DataFileBase(const CatalogueEntry& entry);
  virtual ~DataFileBase() = default;
  DataFileBase(const DataFileBase&) = delete;
  DataFileBase& operator=(const DataFileBase&) = delete;

  // The access routine: performs frame.request.Operation with frame.request.KeyNumber. A file
  // not in use answers Status 0 and makes no request; the record is left untouched. A lock set
  // being taken passes its registry, which records each member's lock name.
  void apply(Frame& frame, StationRegistry* lock_set_registry = nullptr);

  const CatalogueEntry& entry() const { return *entry_; }
  const FileState& state() const { return state_; }
  const FileBinding& binding() const { return binding_; }
  bool is_open() const { return state_.word2 > 0; }
  // The record count returned by the last successful OP_OPEN (for progress displays).
  std::int64_t record_count() const { return record_count_; }
  // The file's name for this station; ERROR_BAD_NAME when it is not a plain name.
  std::string name(const Frame& frame) const;

  // A record read that is not as long as the file's records is damaged. As a rule reading one
  // raises ERROR_DAMAGED_RECORD naming the file. A caller that passes over what it cannot use
  // (the entries waiting to be posted) takes such records instead: cut or blank-padded to the
  // file's length, with record_damaged() true until the next get.
  void take_damaged_records() { take_damaged_ = true; }
  bool record_damaged() const { return record_damaged_; }
  // How many damaged records the gets have read so far.
  std::int64_t damaged_reads() const { return damaged_reads_; }
  // What every get does with the record it found; for a walk that reads on past the access
  // routine (KeyedFileManager::read_onward), once for each record.
  void check_record_read(Frame& frame, int operation);

 protected:
  virtual std::string& buffer() = 0;

 private:
  void bind(const platform::FileRequest& request);
  void request_with_protection(Frame& frame, StationRegistry* lock_set_registry);

  const CatalogueEntry* entry_;
  FileState state_;
  FileBinding binding_;
  std::int64_t record_count_ = 0;
  bool take_damaged_ = false;
  bool record_damaged_ = false;
  std::int64_t damaged_reads_ = 0;
  std::minstd_rand line_keys_;  // draws the key byte of protected lines
};

template <typename R>
class DataFile : public DataFileBase {
 public:
  explicit DataFile(std::string_view catalogue_name) : DataFileBase(data_file(catalogue_name)) {
    if (entry().record_length != R::Length) {
      throw std::logic_error(std::string(catalogue_name) + " is not laid out by this record");
    }
  }
  R record;

 protected:
  std::string& buffer() override { return record.text; }
};

// A file's catalogue name as a template argument: CatalogueFile<AccountRecord, "GLACCTNN">.
template <std::size_t N>
struct CatalogueName {
  char text[N];
  consteval CatalogueName(const char (&name)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <typename R, CatalogueName Name>
class CatalogueFile : public DataFile<R> {
 public:
  CatalogueFile() : DataFile<R>(Name.view()) {}
};

// Whether the report output name goes back into FileName after a key-number routine's request,
// so that an error met while printing names the report output.
enum class NameAfter { file, report_output };

// Sets the key number, applies the file's access routine, and names the report output after it
// where asked.
void access_with_key(Frame& frame, DataFileBase& file, int key_number,
                     NameAfter name_after = NameAfter::file);
// The named access routines of the files are these two, instantiated once per file:
// apply_op<AccountFile> performs the operation with the key number the caller set, and
// with_key<AccountFile, 0, NameAfter::report_output> sets the key number first.
template <typename F>
void apply_op(Frame& frame, F& file) {
  file.apply(frame);
}
template <typename F, int Key, NameAfter After = NameAfter::file>
void with_key(Frame& frame, F& file) {
  access_with_key(frame, file, Key, After);
}

// OP_CLOSE through the access routine; closing a file never opened is harmless.
void close_data_file(Frame& frame, DataFileBase& file);

}  // namespace kelto::ledger_files
