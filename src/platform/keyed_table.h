// One data file's table in the database: the key bytes of a record, and the file's prepared
// statements, cached per operation and key so that a request costs one SQLite step.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyed_files.h"
#include "platform/sqlite_connection.h"

namespace kelto::platform {

class KeyedTable {
 public:
  // Without `check_filed_keys`, a record found is not checked against the key it is filed
  // under, only for its place.
  KeyedTable(SqliteConnection& connection, std::string name, FileDefinition definition,
             bool check_filed_keys);

  // Drops the file's table, when there is one, and makes it anew and empty for `definition`.
  static void make_empty(SqliteConnection& connection, const std::string& name,
                         const FileDefinition& definition);

  const FileDefinition& definition() const { return definition_; }
  int key_count() const { return static_cast<int>(definition_.keys.size()); }

  // equal and at_or_after look for the key of `reference`; after and before go on from the
  // position of `reference` in the key's order (duplicates of a later key follow key 0). The
  // record found goes into `found`; false, and `found` untouched, when there is none. A record
  // found whose bytes do not hold the key it is filed under, or do not sort where it was found,
  // is damage (ERROR_STORAGE_FAILED).
  enum class Seek { equal, at_or_after, first, last, after, before };
  bool seek(Seek how, int key, std::string_view reference, std::string& found);

  // A get-next inside a read transaction, which the walk lasts no longer than: the record after
  // `reference` in the key's order, in `found`, as seek(Seek::after) finds it and with its check.
  // When `mark` is the one the walk set with `reference`, the walk goes on with its next row
  // instead of looking the key up again; any other `mark` (NO_WALK, one of another walk or of
  // an earlier row) starts it afresh after `reference`. `mark` is set for the record found, and
  // to NO_WALK when there is none. `found` views the row where SQLite holds it, good until the
  // walk's next step, its end or the transaction's.
  using WalkMark = std::uint64_t;
  static constexpr WalkMark NO_WALK = 0;
  bool walk_after(int key, std::string_view reference, WalkMark& mark, std::string_view& found);

  // Every record after `reference` in the key's order, handed to `take` in one pass of the
  // storage (see PreparedStatement::pass) until take says stop. Each is checked as walk_after
  // checks it, then copied into `last` before take has it. True when take stopped the pass.
  bool pass_after(int key, std::string_view reference, std::string& last,
                  const std::function<bool(std::string_view)>& take);

  // False when a record with the same key 0 is on file; nothing is changed then.
  bool insert(std::string_view record);
  // Replaces `old_record` by `record`, provided `old_record` is still stored as it is given:
  // another station may have changed or removed it since it was read.
  enum class Change { done, changed_meanwhile, duplicate_key };
  Change replace(std::string_view old_record, std::string_view record);
  // Removes `record`, provided it is still stored as it is given.
  Change erase(std::string_view record);
  // The records on file: kept beside the file by every insert and erase, in the same
  // transaction, so that opening a file does not walk it. A file made before the counts were
  // kept is counted record by record until its next write gives it its count.
  std::int64_t count();

 private:
  static constexpr std::size_t SEEK_KINDS = 6;
  // What a seek after a place gives: the first record, all of them as a walk, or a pass.
  enum class Rows { first, all, passed };
  std::string seek_sql(Seek how, int key, Rows rows = Rows::first) const;
  // The bytes of the key's segments taken from the record, in order: a view of the record
  // itself for a key of one segment within it, else of `scratch`, where they are put together.
  std::string_view key_of(std::string_view record, int key, std::string& scratch) const;
  // The values of the record's place in the key's order: the key, then key 0 for a later key.
  std::size_t place_of(std::string_view record, int key, std::array<std::string_view, 2>& values);
  // Every key of the record, then the record: the values of an insert or an update.
  std::span<const std::string_view> all_keys_and_record(std::string_view record);
  // How two records compare by the key, as the key's bytes put together would.
  int compare_key(std::string_view a, std::string_view b, int key) const;
  // True when the record found sorts where the seek found it.
  bool lies_where_found(Seek how, int key, std::string_view reference,
                        std::string_view found) const;
  // True when the record holds the key it is filed under, or when that is not checked.
  bool holds_its_key(std::string_view record, int key, std::string_view filed) {
    return !check_filed_keys_ || key_of(record, key, key_scratch_[0]) == filed;
  }
  [[noreturn]] static void throw_misfiled(int key);
  // The file's count goes up or down by one with a record inserted or erased.
  void count_change(int change);

  SqliteConnection& connection_;
  std::string name_;
  std::string table_;      // the quoted identifier
  std::string count_row_;  // the file's name as the counts table holds it, an SQL string
  FileDefinition definition_;
  bool check_filed_keys_;
  std::vector<std::array<std::unique_ptr<PreparedStatement>, SEEK_KINDS>> seeks_;
  // Per key: the walk forward through the key's order, and the mark of the row it gave last;
  // each row a walk gives gets a mark of its own.
  std::vector<std::unique_ptr<PreparedStatement>> walks_;
  std::vector<WalkMark> walk_marks_;
  std::vector<std::unique_ptr<PreparedStatement>> passes_;  // per key
  std::array<std::string, 2> pass_place_;
  std::vector<std::vector<KeySegment>> runs_;  // per key: its segments as compare_key takes them
  WalkMark last_mark_ = NO_WALK;
  std::unique_ptr<PreparedStatement> insert_, replace_, rewrite_, erase_, count_;
  std::unique_ptr<PreparedStatement> exists_, kept_count_, count_up_, count_down_, count_anew_;
  // Kept from one request to the next, so that a request allocates nothing once warmed up.
  std::vector<std::string> key_scratch_;
  std::string filed_;  // the key a record found by a seek is filed under
  std::vector<std::string_view> values_;
};

}  // namespace kelto::platform
