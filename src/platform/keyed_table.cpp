// The SQL of one data file's table. Keys are blobs, so SQLite orders them as byte strings
// (memcmp, the shorter first); a later key's index carries key 0 to order its duplicates.
#include "platform/keyed_table.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/keyed_storage.h"

namespace kelto::platform {
namespace {

std::string key_column(int key) { return "k" + std::to_string(key); }

std::string identifier(const std::string& name) { return "\"" + name + "\""; }

// The checked plain name of a file as an SQL string.
std::string sql_string(const std::string& name) { return "'" + name + "'"; }

// The count of each file's records. Its name is no plain name, so no data file takes it.
constexpr std::string_view COUNTS = "kelto_counts";
void make_counts_table(SqliteConnection& connection) {
  connection.execute("CREATE TABLE IF NOT EXISTS " + std::string(COUNTS) +
                     "(name TEXT NOT NULL PRIMARY KEY, records INTEGER NOT NULL) WITHOUT ROWID");
}

// The statement in the slot, prepared on first use.
template <typename MakeSql>
PreparedStatement& prepared(SqliteConnection& connection, std::unique_ptr<PreparedStatement>& slot,
                            MakeSql make_sql) {
  if (!slot) slot = std::make_unique<PreparedStatement>(connection, make_sql());
  return *slot;
}

// Each key's segments, those that follow one another in the record joined into one.
std::vector<std::vector<KeySegment>> runs_of(const FileDefinition& definition) {
  std::vector<std::vector<KeySegment>> runs;
  for (const auto& key : definition.keys) runs.push_back(joined_segments(key));
  return runs;
}

}  // namespace

std::vector<KeySegment> joined_segments(std::span<const KeySegment> key) {
  std::vector<KeySegment> joined;
  for (const auto& segment : key) {
    if (!joined.empty() && joined.back().position + joined.back().length == segment.position) {
      joined.back().length += segment.length;
    } else {
      joined.push_back(segment);
    }
  }
  return joined;
}

KeyedTable::KeyedTable(SqliteConnection& connection, std::string name, FileDefinition definition,
                       bool check_filed_keys)
    : connection_(connection),
      name_(std::move(name)),
      table_(identifier(name_)),
      count_row_(sql_string(name_)),
      definition_(std::move(definition)),
      check_filed_keys_(check_filed_keys),
      seeks_(definition_.keys.size()),
      walks_(definition_.keys.size()),
      walk_marks_(definition_.keys.size(), NO_WALK),
      passes_(definition_.keys.size()),
      runs_(runs_of(definition_)),
      // One piece of scratch per key, and one more for the key an update replaces.
      key_scratch_(std::max<std::size_t>(definition_.keys.size() + 1, 2)) {}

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
  make_counts_table(connection);
  connection.execute("INSERT OR REPLACE INTO " + std::string(COUNTS) + " VALUES(" +
                     sql_string(name) + ", 0)");
}

std::string_view KeyedTable::key_of(std::string_view record, int key, std::string& scratch) const {
  const auto& runs = runs_[static_cast<std::size_t>(key)];
  if (runs.size() == 1) {
    const auto start = static_cast<std::size_t>(runs[0].position - 1);
    const auto length = static_cast<std::size_t>(runs[0].length);
    if (start + length <= record.size()) return record.substr(start, length);
  }
  const auto& segments = definition_.keys[static_cast<std::size_t>(key)];
  scratch.clear();
  for (const auto& segment : segments) {
    const auto start = static_cast<std::size_t>(segment.position - 1);
    const auto length = static_cast<std::size_t>(segment.length);
    // A short buffer reads as blank past its end, as a fixed-width record would.
    const auto piece = start < record.size() ? record.substr(start, length) : std::string_view();
    scratch.append(piece);
    scratch.append(length - piece.size(), ' ');
  }
  return scratch;
}

std::string KeyedTable::seek_sql(Seek how, int key, Rows rows) const {
  const auto k = key_column(key);
  const bool primary = key == 0;
  const std::string ascending = primary ? " ORDER BY k0" : " ORDER BY " + k + ", k0";
  const std::string descending =
      primary ? " ORDER BY k0 DESC" : " ORDER BY " + k + " DESC, k0 DESC";
  // Each row with the key it is filed under, so that what is read is checked against it.
  const std::string select = "SELECT rec, " + k + " FROM " + table_;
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
    case Seek::after: {
      const auto after = select + " WHERE " + position + " > " + values;
      switch (rows) {
        case Rows::first:
          return after + ascending + " LIMIT 1";
        case Rows::all:
          return after + ascending;
        case Rows::passed:
          return after + " AND NOT pass_row(rec, " + k + ")" + ascending + " LIMIT 1";
      }
      break;
    }
    case Seek::before:
      return select + " WHERE " + position + " < " + values + descending + " LIMIT 1";
  }
  return {};
}

bool KeyedTable::seek(Seek how, int key, std::string_view reference, std::string& found) {
  std::array<std::string_view, 2> values;
  std::size_t count = 0;
  switch (how) {
    case Seek::first:
    case Seek::last:
      break;
    case Seek::equal:
    case Seek::at_or_after:
      values[count++] = key_of(reference, key, key_scratch_[0]);
      break;
    case Seek::after:
    case Seek::before:
      count = place_of(reference, key, values);
      break;
  }
  auto& query =
      prepared(connection_, seeks_[static_cast<std::size_t>(key)][static_cast<std::size_t>(how)],
               [&] { return seek_sql(how, key); });
  if (!query.fetch_blob(std::span(values.data(), count), found, &filed_)) return false;
  if (!holds_its_key(found, key, filed_) || !lies_where_found(how, key, reference, found)) {
    throw_misfiled(key);
  }
  return true;
}

// Within one snapshot the row after the one the walk gave last is the row after the record: a
// walk through the file costs one step per record, not a look-up from the top of the index.
bool KeyedTable::walk_after(int key, std::string_view reference, WalkMark& mark,
                            std::string_view& found) {
  const auto slot = static_cast<std::size_t>(key);
  auto& walk =
      prepared(connection_, walks_[slot], [&] { return seek_sql(Seek::after, key, Rows::all); });
  auto& given = walk_marks_[slot];
  const bool going_on = walk.walking() && mark != NO_WALK && mark == given;
  mark = NO_WALK;
  bool row = false;
  if (going_on) {
    row = walk.next_row(found);
  } else {
    std::array<std::string_view, 2> values;
    row = walk.start_walk(std::span(values.data(), place_of(reference, key, values)), found);
  }
  if (!row) return false;
  if (!holds_its_key(found, key, walk.second_column()) ||
      !lies_where_found(Seek::after, key, reference, found)) {
    throw_misfiled(key);
  }
  given = ++last_mark_;
  mark = given;
  return true;
}

bool KeyedTable::pass_after(int key, std::string_view reference, std::string& last,
                            const std::function<bool(std::string_view)>& take) {
  auto& pass = prepared(connection_, passes_[static_cast<std::size_t>(key)],
                        [&] { return seek_sql(Seek::after, key, Rows::passed); });
  // The statement reads the place it starts from all through the pass: it is copied, for
  // `last` may be `reference` itself.
  std::array<std::string_view, 2> values;
  const auto count = place_of(reference, key, values);
  for (std::size_t i = 0; i < count; ++i) values[i] = pass_place_[i].assign(values[i]);
  bool first = true;
  // By key 0 the rows come in the table's own order, which is the key's: a record that holds the
  // key it is filed under lies where it is found. By a later key they come in its index's order,
  // and each is also checked against the one before it, as is every record where the filed keys
  // are not looked at.
  const bool placed_by_key = key == 0 && check_filed_keys_;
  const auto checked = [&](std::string_view found, std::string_view filed) {
    if (!holds_its_key(found, key, filed) ||
        (!placed_by_key && !lies_where_found(Seek::after, key, first ? reference : last, found))) {
      throw_misfiled(key);
    }
    first = false;
    last.assign(found);
    return take(found);
  };
  return pass.pass(std::span(values.data(), count), checked);
}

std::size_t KeyedTable::place_of(std::string_view record, int key,
                                 std::array<std::string_view, 2>& values) {
  values[0] = key_of(record, key, key_scratch_[0]);
  if (key == 0) return 1;
  values[1] = key_of(record, 0, key_scratch_[1]);
  return 2;
}

// The key's segments are compared where they stand in the two records, one after the other, as
// the bytes key_of puts together would compare; segments that follow one another in the record
// are compared as one.
int KeyedTable::compare_key(std::string_view a, std::string_view b, int key) const {
  for (const auto& segment : runs_[static_cast<std::size_t>(key)]) {
    const auto start = static_cast<std::size_t>(segment.position - 1);
    const auto length = static_cast<std::size_t>(segment.length);
    if (start + length <= a.size() && start + length <= b.size()) {
      const int order = a.substr(start, length).compare(b.substr(start, length));
      if (order != 0) return order;
      continue;
    }
    // A short record reads as blank past its end, as a fixed-width record would.
    for (std::size_t i = start; i < start + length; ++i) {
      const auto left = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
      const auto right = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
      if (left != right) return left < right ? -1 : 1;
    }
  }
  return 0;
}

// A record whose bytes no longer give the key it is filed under (one cut short, say) would be
// found again and again by a walk that goes on from it, so it counts as damage.
bool KeyedTable::lies_where_found(Seek how, int key, std::string_view reference,
                                  std::string_view found) const {
  // Where a record stands in the key's order: its key, then key 0 for a later key's duplicates.
  const auto place_order = [&] {
    const auto order = compare_key(found, reference, key);
    return order != 0 || key == 0 ? order : compare_key(found, reference, 0);
  };
  switch (how) {
    case Seek::equal:
      return compare_key(found, reference, key) == 0;
    case Seek::at_or_after:
      return compare_key(found, reference, key) >= 0;
    case Seek::after:
      return place_order() > 0;
    case Seek::before:
      return place_order() < 0;
    case Seek::first:
    case Seek::last:
      break;
  }
  return true;
}

void KeyedTable::throw_misfiled(int key) {
  throw RequestFailure{ERROR_STORAGE_FAILED, key,
                       "a record does not hold the key it is filed under: the file is damaged"};
}

std::span<const std::string_view> KeyedTable::all_keys_and_record(std::string_view record) {
  values_.clear();
  for (int key = 0; key < key_count(); ++key) {
    values_.push_back(key_of(record, key, key_scratch_[static_cast<std::size_t>(key)]));
  }
  values_.push_back(record);
  return values_;
}

bool KeyedTable::insert(std::string_view record) {
  auto& query = prepared(connection_, insert_, [&] {
    std::string columns, marks;
    for (int key = 0; key < key_count(); ++key) {
      columns += key_column(key) + ", ";
      marks += "?, ";
    }
    return "INSERT INTO " + table_ + "(" + columns + "rec) VALUES(" + marks + "?)";
  });
  if (!query.run(all_keys_and_record(record))) return false;
  count_change(+1);
  return true;
}

// The stored record is compared whole, in the same statement that changes it, as bytes: a record
// stored as text by another hand (an SQL shell) holds the same bytes and is no other station's
// change. Most updates leave every key as it was (an amount changes); they rewrite the record
// alone, in place, without moving it in the table or in its indexes.
KeyedTable::Change KeyedTable::replace(std::string_view old_record, std::string_view record) {
  bool same_keys = true;
  for (int key = 0; key < key_count() && same_keys; ++key) {
    same_keys = key_of(old_record, key, key_scratch_[0]) == key_of(record, key, key_scratch_[1]);
  }
  if (same_keys) {
    auto& query = prepared(connection_, rewrite_, [&] {
      return "UPDATE " + table_ + " SET rec = ?3 WHERE k0 = ?1 AND CAST(rec AS BLOB) = ?2";
    });
    const std::array values{key_of(old_record, 0, key_scratch_[0]), old_record, record};
    query.run(values);
    return query.changes() == 1 ? Change::done : Change::changed_meanwhile;
  }
  auto& query = prepared(connection_, replace_, [&] {
    std::string assignments;
    for (int key = 0; key < key_count(); ++key) assignments += key_column(key) + " = ?, ";
    return "UPDATE " + table_ + " SET " + assignments +
           "rec = ? WHERE k0 = ? AND CAST(rec AS BLOB) = ?";
  });
  all_keys_and_record(record);
  values_.push_back(key_of(old_record, 0, key_scratch_.back()));
  values_.push_back(old_record);
  if (!query.run(values_)) return Change::duplicate_key;
  return query.changes() == 1 ? Change::done : Change::changed_meanwhile;
}

KeyedTable::Change KeyedTable::erase(std::string_view record) {
  auto& query = prepared(connection_, erase_, [&] {
    return "DELETE FROM " + table_ + " WHERE k0 = ?1 AND CAST(rec AS BLOB) = ?2";
  });
  const std::array values{key_of(record, 0, key_scratch_[0]), record};
  query.run(values);
  if (query.changes() != 1) return Change::changed_meanwhile;
  count_change(-1);
  return Change::done;
}

void KeyedTable::count_change(int change) {
  const std::string counts(COUNTS);
  auto& slot = change > 0 ? count_up_ : count_down_;
  for (bool again = true;; again = false) {
    try {
      auto& query = prepared(connection_, slot, [&] {
        return "UPDATE " + counts + " SET records = records " + (change > 0 ? "+ 1" : "- 1") +
               " WHERE name = " + count_row_ +
               (change > 0 ? " AND records >= 0" : " AND records > 0");
      });
      query.run();
      if (query.changes() == 1) return;
      // The file's first write since its count was kept, or one whose count could not be its
      // records': it is counted once, with this record.
      prepared(connection_, count_anew_, [&] {
        return "INSERT OR REPLACE INTO " + counts + " SELECT " + count_row_ + ", count(*) FROM " +
               table_;
      }).run();
      return;
    } catch (const StorageFailure& failure) {
      // A database made before the counts were kept gets their table with its first write; so
      // does one whose table came with work that was rolled back since.
      if (failure.code != SQLITE_ERROR || !again) throw;
      slot.reset();
      count_anew_.reset();
      make_counts_table(connection_);
    }
  }
}

std::int64_t KeyedTable::count() {
  // Whether the file's table is there at all: a file whose table is gone is missing, whatever
  // its count says.
  prepared(connection_, exists_, [&] { return "SELECT 1 FROM " + table_ + " LIMIT 0"; }).run();
  try {
    const std::string counts(COUNTS);
    auto& kept = prepared(connection_, kept_count_, [&] {
      return "SELECT records FROM " + counts + " WHERE name = " + count_row_ +
             " UNION ALL SELECT count(*) FROM " + table_ + " WHERE NOT EXISTS (SELECT 1 FROM " +
             counts + " WHERE name = " + count_row_ + ")";
    });
    // A count below nothing was never kept by these writes: the records are counted instead.
    if (const auto records = kept.fetch_integer(); records >= 0) return records;
  } catch (const StorageFailure& failure) {
    // No count kept in this database yet: the records are counted.
    if (failure.code != SQLITE_ERROR) throw;
    kept_count_.reset();
  }
  return prepared(connection_, count_, [&] { return "SELECT count(*) FROM " + table_; })
      .fetch_integer();
}

}  // namespace kelto::platform
