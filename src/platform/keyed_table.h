// One data file's table in the database: the key bytes of a record, and the file's prepared
// statements, cached per operation and key so that a request costs one SQLite step.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyed_files.h"
#include "platform/sqlite_connection.h"

namespace kelto::platform {

class KeyedTable {
 public:
  KeyedTable(SqliteConnection& connection, std::string name, FileDefinition definition);

  // Drops the file's table, when there is one, and makes it anew and empty for `definition`.
  static void make_empty(SqliteConnection& connection, const std::string& name,
                         const FileDefinition& definition);

  const FileDefinition& definition() const { return definition_; }
  int key_count() const { return static_cast<int>(definition_.keys.size()); }
  // The bytes of the key's segments taken from the record, in order.
  std::string key_of(std::string_view record, int key) const;

  // equal and at_or_after look for the key of `reference`; after and before go on from the
  // position of `reference` in the key's order (duplicates of a later key follow key 0).
  enum class Seek { equal, at_or_after, first, last, after, before };
  std::optional<std::string> seek(Seek how, int key, std::string_view reference);

  // The record now stored under the key 0 of `record`.
  std::optional<std::string> stored_version(std::string_view record);
  // False when a record with the same key 0 is on file; nothing is changed then.
  bool insert(std::string_view record);
  // Replaces the stored `old_record` by `record`. False when the new key 0 belongs to another.
  bool replace(std::string_view old_record, std::string_view record);
  void erase(std::string_view record);
  std::int64_t count();

 private:
  static constexpr std::size_t SEEK_KINDS = 6;
  Statement& statement(std::unique_ptr<Statement>& slot, const std::string& sql);
  std::string seek_sql(Seek how, int key) const;
  std::optional<std::string> fetch(Seek how, int key, std::string_view reference);
  bool lies_where_found(Seek how, int key, std::string_view reference,
                        std::string_view found) const;
  std::vector<std::string_view> all_keys(std::string_view record,
                                         std::vector<std::string>& keys) const;

  SqliteConnection& connection_;
  std::string name_;
  std::string table_;  // the quoted identifier
  FileDefinition definition_;
  std::vector<std::array<std::unique_ptr<Statement>, SEEK_KINDS>> seeks_;
  std::unique_ptr<Statement> stored_, insert_, replace_, erase_, count_;
};

}  // namespace kelto::platform
