// The SQL of one data file's table. Keys are blobs, so SQLite orders them as byte strings
// (memcmp, the shorter first); a later key's index carries key 0 to order its duplicates.
#include "platform/keyed_table.h"

#include "platform/keyed_storage.h"

namespace kelto::platform {
namespace {

std::string key_column(int key) { return "k" + std::to_string(key); }

std::string identifier(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

KeyedTable::KeyedTable(SqliteConnection& connection, std::string name, FileDefinition definition)
    : connection_(connection),
      name_(std::move(name)),
      table_(identifier(name_)),
      definition_(std::move(definition)),
      seeks_(definition_.keys.size()) {}

void KeyedTable::make_empty(SqliteConnection& connection, const std::string& name,
                            const FileDefinition& definition) {
  // The names are checked plain names; quoting them keeps them identifiers all the same.
  const auto table = identifier(name);
  connection.execute("DROP TABLE IF EXISTS " + table);
  std::string columns;
  for (std::size_t key = 0; key < definition.keys.size(); ++key) {
    columns += key_column(static_cast<int>(key)) +
               (key == 0 ? " BLOB NOT NULL PRIMARY KEY, " : " BLOB NOT NULL, ");
  }
  connection.execute("CREATE TABLE " + table + "(" + columns + "rec BLOB NOT NULL) WITHOUT ROWID");
  for (std::size_t key = 1; key < definition.keys.size(); ++key) {
    const auto column = key_column(static_cast<int>(key));
    connection.execute("CREATE INDEX " + identifier(name + "_" + column) + " ON " + table + "(" +
                       column + ", k0)");
  }
}

std::string KeyedTable::key_of(std::string_view record, int key) const {
  std::string bytes;
  for (const auto& segment : definition_.keys[static_cast<std::size_t>(key)]) {
    const auto start = static_cast<std::size_t>(segment.position - 1);
    const auto length = static_cast<std::size_t>(segment.length);
    // A short buffer reads as blank past its end, as a fixed-width record would.
    std::string piece(length, ' ');
    if (start < record.size())
      piece.replace(0, record.substr(start, length).size(), record.substr(start, length));
    bytes += piece;
  }
  return bytes;
}

Statement& KeyedTable::statement(std::unique_ptr<Statement>& slot, const std::string& sql) {
  if (!slot) slot = std::make_unique<Statement>(connection_, sql);
  return *slot;
}

std::string KeyedTable::seek_sql(Seek how, int key) const {
  const auto k = key_column(key);
  const bool primary = key == 0;
  const std::string ascending = primary ? " ORDER BY k0" : " ORDER BY " + k + ", k0";
  const std::string descending =
      primary ? " ORDER BY k0 DESC" : " ORDER BY " + k + " DESC, k0 DESC";
  const std::string select = "SELECT rec FROM " + table_;
  const std::string position = primary ? "k0" : "(" + k + ", k0)";
  const std::string values = primary ? "?1" : "(?1, ?2)";
  switch (how) {
    case Seek::equal:
      return select + " WHERE " + k + " = ?1" + ascending + " LIMIT 1";
    case Seek::at_or_after:
      return select + " WHERE " + k + " >= ?1" + ascending + " LIMIT 1";
    case Seek::first:
      return select + ascending + " LIMIT 1";
    case Seek::last:
      return select + descending + " LIMIT 1";
    case Seek::after:
      return select + " WHERE " + position + " > " + values + ascending + " LIMIT 1";
    case Seek::before:
      return select + " WHERE " + position + " < " + values + descending + " LIMIT 1";
  }
  return {};
}

std::optional<std::string> KeyedTable::seek(Seek how, int key, std::string_view reference) {
  auto found = fetch(how, key, reference);
  if (found && !lies_where_found(how, key, reference, *found)) {
    throw RequestFailure{ERROR_STORAGE_FAILED, key,
                         "a record does not hold the key it is filed under: the file is damaged"};
  }
  return found;
}

// A record whose bytes no longer give the key it is filed under (one cut short, say) would be
// found again and again by a walk that goes on from it, so it counts as damage.
bool KeyedTable::lies_where_found(Seek how, int key, std::string_view reference,
                                  std::string_view found) const {
  const auto place = [&](std::string_view record) {
    return key == 0 ? key_of(record, 0) : key_of(record, key) + key_of(record, 0);
  };
  switch (how) {
    case Seek::equal:
      return key_of(found, key) == key_of(reference, key);
    case Seek::at_or_after:
      return key_of(found, key) >= key_of(reference, key);
    case Seek::after:
      return place(found) > place(reference);
    case Seek::before:
      return place(found) < place(reference);
    case Seek::first:
    case Seek::last:
      break;
  }
  return true;
}

std::optional<std::string> KeyedTable::fetch(Seek how, int key, std::string_view reference) {
  auto& slot = seeks_[static_cast<std::size_t>(key)][static_cast<std::size_t>(how)];
  auto& query = statement(slot, seek_sql(how, key));
  switch (how) {
    case Seek::first:
    case Seek::last:
      return query.fetch_blob({});
    case Seek::equal:
    case Seek::at_or_after:
      return query.fetch_blob({key_of(reference, key)});
    case Seek::after:
    case Seek::before:
      if (key == 0) return query.fetch_blob({key_of(reference, 0)});
      return query.fetch_blob({key_of(reference, key), key_of(reference, 0)});
  }
  return std::nullopt;
}

std::optional<std::string> KeyedTable::stored_version(std::string_view record) {
  auto& query = statement(stored_, "SELECT rec FROM " + table_ + " WHERE k0 = ?1");
  return query.fetch_blob({key_of(record, 0)});
}

std::vector<std::string_view> KeyedTable::all_keys(std::string_view record,
                                                   std::vector<std::string>& keys) const {
  keys.clear();
  for (int key = 0; key < key_count(); ++key) keys.push_back(key_of(record, key));
  std::vector<std::string_view> values(keys.begin(), keys.end());
  values.push_back(record);
  return values;
}

bool KeyedTable::insert(std::string_view record) {
  std::string columns, marks;
  for (int key = 0; key < key_count(); ++key) {
    columns += key_column(key) + ", ";
    marks += "?, ";
  }
  auto& query =
      statement(insert_, "INSERT INTO " + table_ + "(" + columns + "rec) VALUES(" + marks + "?)");
  std::vector<std::string> keys;
  return query.run(all_keys(record, keys));
}

bool KeyedTable::replace(std::string_view old_record, std::string_view record) {
  std::string assignments;
  for (int key = 0; key < key_count(); ++key) assignments += key_column(key) + " = ?, ";
  auto& query =
      statement(replace_, "UPDATE " + table_ + " SET " + assignments + "rec = ? WHERE k0 = ?");
  std::vector<std::string> keys;
  auto values = all_keys(record, keys);
  const auto old_key = key_of(old_record, 0);
  values.push_back(old_key);
  return query.run(values);
}

void KeyedTable::erase(std::string_view record) {
  auto& query = statement(erase_, "DELETE FROM " + table_ + " WHERE k0 = ?1");
  query.run({key_of(record, 0)});
}

std::int64_t KeyedTable::count() {
  return statement(count_, "SELECT count(*) FROM " + table_).fetch_integer();
}

}  // namespace kelto::platform
