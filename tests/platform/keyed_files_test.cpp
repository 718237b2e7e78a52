// The keyed file manager on a real database in a temporary directory: each operation and its
// statuses on a small two-key file, positions after changes, lock sets and failures.
#include "platform/keyed_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/sqlite_connection.h"
#include "platform_fixture.h"

namespace kelto::platform {
namespace {

using testing::KeyedFile;
using testing::record;

class KeyedFilesTest : public ::testing::Test {
 protected:
  testing::TemporaryDirectory directory;
  KeyedFileManager manager{testing::settings_for(directory.path())};
  KeyedFile file{manager};

  // Inserted in this order on purpose: the order of the file must not depend on it.
  void create_with_four_records() {
    ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
    for (const auto& text :
         {record("A005", "G1"), record("A001", "G2"), record("A003", "G2"), record("A002", "G1")}) {
      ASSERT_EQ(file.put(OP_INSERT, text), STATUS_OK);
    }
  }
  // A file whose key 1 has two segments, the second before the first in the record. By key 1:
  // A004 (a G1), A001 and A003 (b G1, by key 0), A002 (b G2).
  void create_with_a_key_of_two_segments() {
    const FileDefinition definition{12, {{{1, 4}}, {{7, 2}, {5, 2}}}};
    file.create = write_create_block(definition);
    ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
    for (const auto& text : {record("A001", "G1", "b....."), record("A002", "G2", "b....."),
                             record("A003", "G1", "b....."), record("A004", "G1", "a.....")}) {
      ASSERT_EQ(file.put(OP_INSERT, text), STATUS_OK);
    }
  }
  // The record filed under `filed` made to hold `bytes`, as another hand would make it.
  void store_outside(const std::string& filed, const std::string& bytes) {
    manager.end_shared_read();
    SqliteConnection outside(directory.path() / "kelto.db", std::chrono::seconds(5),
                             DatabaseOpening::existing);
    outside.execute("UPDATE GLTEST SET rec = CAST('" + bytes + "' AS BLOB) WHERE k0 = CAST('" +
                    filed + "' AS BLOB)");
  }
};

TEST_F(KeyedFilesTest, CreateOpenCloseAndTheirStatuses) {
  EXPECT_EQ(file.run(OP_OPEN), STATUS_FILE_MISSING);
  EXPECT_EQ(file.request.ErrorNumber, 0);

  ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
  EXPECT_EQ(file.request.RecordLength, 12);
  EXPECT_GT(file.request.StateWord2, 0);
  // The definition stands beside the database as the create block itself.
  std::ifstream index(directory.path() / "GLTEST.IDX", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(index)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string(file.create.begin(), file.create.end()));

  // Created is open: an insert works at once.
  ASSERT_EQ(file.put(OP_INSERT, record("A001", "G1")), STATUS_OK);
  EXPECT_EQ(file.put(OP_INSERT, record("A001", "G9", "other.")), STATUS_DUPLICATE_KEY);
  EXPECT_EQ(file.buffer, record("A001", "G9", "other."));
  EXPECT_EQ(file.put(OP_INSERT, record("A009", "G1", "tooolong")), STATUS_BAD_RECORD_LENGTH);

  EXPECT_EQ(file.run(OP_CLOSE), STATUS_OK);
  EXPECT_EQ(file.request.StateWord2, 0);
  EXPECT_EQ(file.run(OP_GET_FIRST), STATUS_NOT_OPEN);
  EXPECT_EQ(file.run(OP_CLOSE), STATUS_OK);  // closing what is not open is harmless
  EXPECT_EQ(file.request.ErrorNumber, 0);

  ASSERT_EQ(file.run(OP_OPEN), STATUS_OK);
  EXPECT_EQ(file.request.RecordCount, 1);
  // Creating an existing file empties it.
  ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
  EXPECT_EQ(file.request.RecordCount, 0);
  EXPECT_EQ(file.get(OP_GET_FIRST), "status 11");
}

TEST_F(KeyedFilesTest, GetsFindByEitherKeyAndAFailedGetKeepsTheBuffer) {
  create_with_four_records();
  struct Case {
    std::int16_t operation;
    int key;
    std::string wanted;  // the key fields put in the buffer
    std::string found;
  };
  const Case cases[] = {
      {OP_GET_EQUAL, 0, record("A003", "  "), "A003"},
      {OP_GET_EQUAL, 0, record("A004", "  "), "status 10"},
      {OP_GET_GREATER_OR_EQUAL, 0, record("A004", "  "), "A005"},
      {OP_GET_GREATER_OR_EQUAL, 0, record("A006", "  "), "status 11"},
      {OP_GET_FIRST, 0, "", "A001"},
      {OP_GET_LAST, 0, "", "A005"},
      // Key 1's duplicates come in key 0's order.
      {OP_GET_EQUAL, 1, record("    ", "G2"), "A001"},
      {OP_GET_GREATER_OR_EQUAL, 1, record("    ", "G0"), "A002"},
      {OP_GET_GREATER_OR_EQUAL, 1, record("    ", "H0"), "status 11"},
      {OP_GET_FIRST, 1, "", "A002"},
      {OP_GET_LAST, 1, "", "A003"},
      {OP_GET_EQUAL, 1, record("    ", "G3"), "status 10"},
  };
  for (const auto& c : cases) {
    file.buffer = c.wanted.empty() ? record("ZZZZ", "ZZ") : c.wanted;
    const auto before = file.buffer;
    EXPECT_EQ(file.get(c.operation, c.key), c.found) << c.operation << " key " << c.key;
    if (file.request.Status != STATUS_OK) {
      EXPECT_EQ(file.buffer, before);
    }
  }
}

TEST_F(KeyedFilesTest, NextAndPreviousWalkEachKeysOrder) {
  create_with_four_records();
  std::string walk = file.get(OP_GET_FIRST, 1);
  for (int i = 0; i < 4; ++i) walk += " " + file.get(OP_GET_NEXT, 1);
  EXPECT_EQ(walk, "A002 A005 A001 A003 status 11");

  walk = file.get(OP_GET_LAST, 0);
  for (int i = 0; i < 4; ++i) walk += " " + file.get(OP_GET_PREVIOUS, 0);
  EXPECT_EQ(walk, "A005 A003 A002 A001 status 11");
}

// A get-next goes on from the record the file stands on, whatever another file of the same
// table, a get by another key or a write did in between.
TEST_F(KeyedFilesTest, EachFilesWalkGoesOnFromItsOwnRecord) {
  create_with_four_records();
  KeyedFile other{manager};
  ASSERT_EQ(other.run(OP_OPEN), STATUS_OK);
  std::string walks = file.get(OP_GET_FIRST, 1) + " " + other.get(OP_GET_FIRST, 1);
  for (int i = 0; i < 2; ++i) walks += " " + file.get(OP_GET_NEXT, 1);
  walks += " " + other.get(OP_GET_NEXT, 1);
  EXPECT_EQ(walks, "A002 A002 A005 A001 A005");

  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A005", "  ")), "A005");
  EXPECT_EQ(file.get(OP_GET_NEXT, 1), "A001");
  EXPECT_EQ(file.get(OP_GET_NEXT, 1), "A003");

  EXPECT_EQ(file.get(OP_GET_FIRST, 0), "A001");
  EXPECT_EQ(file.get(OP_GET_NEXT, 0), "A002");
  ASSERT_EQ(other.put(OP_INSERT, record("A004", "G1")), STATUS_OK);
  walks = file.get(OP_GET_NEXT, 0);
  for (int i = 0; i < 3; ++i) walks += " " + file.get(OP_GET_NEXT, 0);
  EXPECT_EQ(walks, "A003 A004 A005 status 11");
}

TEST_F(KeyedFilesTest, TheWalkGoesOnAfterAnUpdateAndAfterADelete) {
  create_with_four_records();
  // Update of the record just read, in the middle of a key 1 walk.
  EXPECT_EQ(file.get(OP_GET_EQUAL, 1, record("    ", "G1")), "A002");
  file.buffer.replace(6, 6, "edited");
  ASSERT_EQ(file.run(OP_UPDATE), STATUS_OK);
  EXPECT_EQ(file.get(OP_GET_NEXT, 1), "A005");
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A002", "  ")), "A002");
  EXPECT_EQ(file.buffer, record("A002", "G1", "edited"));

  // Delete of the record just read: next and previous go on from where it was.
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A003", "  ")), "A003");
  ASSERT_EQ(file.run(OP_DELETE), STATUS_OK);
  EXPECT_EQ(file.run(OP_UPDATE), STATUS_NO_CURRENT_RECORD);
  EXPECT_EQ(file.get(OP_GET_NEXT, 0), "A005");
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A003", "  ")), "status 10");
  EXPECT_EQ(file.get(OP_GET_EQUAL, 1, record("    ", "G2")), "A001");
  ASSERT_EQ(file.run(OP_DELETE), STATUS_OK);
  EXPECT_EQ(file.get(OP_GET_PREVIOUS, 1), "A005");  // G2 is empty now; G1 holds A002, A005
}

TEST_F(KeyedFilesTest, AnInsertIsTheCurrentRecordAndAKeyChangeMayNotCollide) {
  create_with_four_records();
  ASSERT_EQ(file.put(OP_INSERT, record("A004", "G1")), STATUS_OK);
  file.buffer = record("A004", "G1", "second");
  ASSERT_EQ(file.run(OP_UPDATE), STATUS_OK);
  EXPECT_EQ(file.get(OP_GET_NEXT, 0), "A005");

  // Moving A005 onto A001's key is refused, and A005 stays as it was.
  file.buffer.replace(0, 4, "A001");
  EXPECT_EQ(file.run(OP_UPDATE), STATUS_DUPLICATE_KEY);
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A005", "  ")), "A005");
  EXPECT_EQ(file.buffer, record("A005", "G1"));
  file.buffer.replace(0, 4, "A000");
  ASSERT_EQ(file.run(OP_UPDATE), STATUS_OK);
  EXPECT_EQ(file.get(OP_GET_FIRST, 0), "A000");
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A005", "  ")), "status 10");
}

TEST_F(KeyedFilesTest, AStationThatReadARecordChangedByAnotherIsRefused) {
  create_with_four_records();
  KeyedFileManager other_manager{testing::settings_for(directory.path())};
  KeyedFile other{other_manager};
  ASSERT_EQ(other.run(OP_OPEN), STATUS_OK);

  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A002", "  ")), "A002");
  EXPECT_EQ(other.get(OP_GET_EQUAL, 0, record("A002", "  ")), "A002");
  other.buffer.replace(6, 6, "theirs");
  ASSERT_EQ(other.run(OP_UPDATE), STATUS_OK);

  file.buffer.replace(6, 6, "minenn");
  EXPECT_EQ(file.run(OP_UPDATE), STATUS_CONFLICT);
  EXPECT_EQ(file.run(OP_DELETE), STATUS_CONFLICT);
  // Read again, the change goes through.
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A002", "  ")), "A002");
  EXPECT_EQ(file.buffer, record("A002", "G1", "theirs"));
  file.buffer.replace(6, 6, "minenn");
  EXPECT_EQ(file.run(OP_UPDATE), STATUS_OK);
}

// Reads outside a lock set see one state of the books, whatever another station writes, until
// the program writes or waits for a key; a snapshot held is kept through the waits as well.
TEST_F(KeyedFilesTest, ReadsSeeOneStateOfTheBooksUntilTheProgramWritesOrWaits) {
  create_with_four_records();
  KeyedFileManager other_manager{testing::settings_for(directory.path())};
  KeyedFile other{other_manager};
  ASSERT_EQ(other.run(OP_OPEN), STATUS_OK);
  const auto change = [&](std::string_view code, std::string_view text) {
    other_manager.end_shared_read();
    ASSERT_EQ(other.get(OP_GET_EQUAL, 0, record(code, "  ")), code);
    other.buffer.replace(6, 6, text);
    ASSERT_EQ(other.run(OP_UPDATE), STATUS_OK);
  };
  const auto read = [&](std::string_view code) {
    EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record(code, "  ")), code);
    return file.buffer.substr(6);
  };

  EXPECT_EQ(read("A002"), "......");
  change("A002", "theirs");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(read("A002"), "......");
  KeyedFile second{manager};
  ASSERT_EQ(second.run(OP_OPEN), STATUS_OK);
  ASSERT_EQ(second.run(OP_CLOSE), STATUS_OK);
  EXPECT_EQ(read("A002"), "......") << "an open or a close kept the snapshot";
  manager.end_shared_read();  // a wait for a key
  EXPECT_EQ(read("A002"), "theirs");

  change("A003", "latest");
  EXPECT_EQ(read("A003"), "......");
  ASSERT_EQ(file.put(OP_INSERT, record("A009", "G1")), STATUS_OK);
  EXPECT_EQ(read("A003"), "latest") << "the program's own write let the snapshot go";

  {
    const auto snapshot = manager.hold_snapshot();
    EXPECT_EQ(read("A001"), "......");
    change("A001", "during");
    manager.end_shared_read();
    EXPECT_EQ(read("A001"), "......") << "a held snapshot is kept through a wait";
  }
  EXPECT_EQ(read("A001"), "during");
}

// Reading on from the current record by `key`: the codes handed over, up to and including
// `last` (or to the end), then the request's status or error.
std::string read_onward(
    KeyedFileManager& manager, KeyedFile& file, int key, std::string_view last = "",
    const std::function<void()>& between = [] {}) {
  std::string codes;
  file.request.FileName = "GLTEST";
  file.request.KeyNumber = static_cast<std::int16_t>(key);
  manager.read_onward(file.request, file.buffer, [&](std::string& found) {
    codes += found.substr(0, 4) + " ";
    between();
    return found.substr(0, 4) != last;
  });
  const auto& request = file.request;
  return codes + (request.ErrorNumber != 0 ? "error " + std::to_string(request.ErrorNumber)
                                           : "status " + std::to_string(request.Status));
}

// In a snapshot the records come in one pass of the storage, in a lock set get by get: alike.
TEST_F(KeyedFilesTest, ReadingOnwardGivesWhatGetNextsGiveAndStandsOnTheLastRecordGiven) {
  create_with_four_records();
  for (const int lock_state : {0, 1}) {
    SCOPED_TRACE(lock_state ? "in a lock set" : "in a snapshot");
    file.lock_state = lock_state;
    EXPECT_EQ(file.get(OP_GET_FIRST, 1), "A002");
    EXPECT_EQ(read_onward(manager, file, 1, "A001"), "A005 A001 status 0");
    EXPECT_EQ(file.buffer, record("A001", "G2"));
    EXPECT_EQ(file.get(OP_GET_PREVIOUS, 1), "A005");
    EXPECT_EQ(read_onward(manager, file, 1), "A001 A003 status 11");
    EXPECT_EQ(file.get(OP_GET_FIRST, 0), "A001");
    EXPECT_EQ(read_onward(manager, file, 0), "A002 A003 A005 status 11");
    EXPECT_EQ(file.get(OP_GET_NEXT, 0), "status 11");
  }
  EXPECT_EQ(file.run(OP_END_LOCK), STATUS_OK);
}

// A take that throws ends the reading with what it threw, the file standing on the record it
// had; a request it makes is refused while the reading goes on. The manager then answers as ever.
TEST_F(KeyedFilesTest, ATakeThatThrowsOrMakesARequestLeavesTheManagerAsItWas) {
  create_with_four_records();
  KeyedFile other{manager};
  ASSERT_EQ(other.run(OP_OPEN), STATUS_OK);
  EXPECT_EQ(file.get(OP_GET_FIRST, 0), "A001");
  struct Stop {};
  int taken = 0;
  EXPECT_THROW(manager.read_onward(file.request, file.buffer,
                                   [&](std::string&) {
                                     if (++taken == 2) throw Stop{};
                                     return true;
                                   }),
               Stop);
  EXPECT_EQ(file.get(OP_GET_NEXT, 0), "A005");

  EXPECT_EQ(file.get(OP_GET_FIRST, 0), "A001");
  std::string inside;
  EXPECT_EQ(read_onward(manager, file, 0, "", [&] { inside += other.get(OP_GET_FIRST, 0) + " "; }),
            "A002 A003 A005 status 11");
  const auto refused = "error " + std::to_string(ERROR_BAD_REQUEST) + " ";
  EXPECT_EQ(inside, refused + refused + refused);
  EXPECT_EQ(other.get(OP_GET_FIRST, 0), "A001");
  EXPECT_EQ(file.get(OP_GET_PREVIOUS, 0), "A003");
}

// A long read sees the file as it stood when it began, while another station's writes go on.
TEST_F(KeyedFilesTest, ReadingOnwardSeesTheFileAsItStoodWhileAnotherStationWrites) {
  create_with_four_records();
  KeyedFileManager other_manager{testing::settings_for(directory.path())};
  KeyedFile other{other_manager};
  ASSERT_EQ(other.run(OP_OPEN), STATUS_OK);
  EXPECT_EQ(file.get(OP_GET_FIRST, 0), "A001");
  bool changed = false;
  const auto change_a005 = [&] {
    if (changed) return;
    changed = true;
    ASSERT_EQ(other.get(OP_GET_EQUAL, 0, record("A005", "  ")), "A005");
    other.buffer.replace(6, 6, "theirs");
    ASSERT_EQ(other.run(OP_UPDATE), STATUS_OK);
  };
  EXPECT_EQ(read_onward(manager, file, 0, "A005", change_a005), "A002 A003 A005 status 0");
  EXPECT_EQ(file.buffer, record("A005", "G1"));
  manager.end_shared_read();
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A005", "  ")), "A005");
  EXPECT_EQ(file.buffer, record("A005", "G1", "theirs"));
}

TEST_F(KeyedFilesTest, AFailureWhileReadingOnwardEndsItWithTheError) {
  create_with_four_records();
  EXPECT_EQ(file.get(OP_GET_FIRST, 0), "A001");
  int reads = 0;
  manager.inject_failure([&](const FileRequest&) { return ++reads > 2; });
  EXPECT_EQ(read_onward(manager, file, 0),
            "A002 A003 error " + std::to_string(ERROR_STORAGE_FAILED));
  EXPECT_NE(manager.last_failure().find("GLTEST"), std::string::npos);
  KeyedFile bad(manager, "gl/test");
  bad.request = file.request;
  bad.request.FileName = "gl/test";
  reads = -100;
  manager.read_onward(bad.request, bad.buffer, [](std::string&) { return true; });
  EXPECT_EQ(bad.request.ErrorNumber, ERROR_BAD_FILE_NAME);
}

// A walk by a key of two segments, the second before the first in the record, whose record
// bytes another hand changed under the key the record is filed under: where the bytes now sort
// before the record the walk gave last, the get-next and the reading onward both stop at the
// damage instead of handing the record over (or finding it again and again).
TEST_F(KeyedFilesTest, AWalkByAKeyOfSeveralSegmentsStopsAtARecordThatLiesElsewhere) {
  create_with_a_key_of_two_segments();
  // The codes by key 1 up to the first get that finds none, and what it answered.
  const auto walk = [&] {
    std::string codes, got = file.get(OP_GET_FIRST, 1);
    for (; got.starts_with('A'); got = file.get(OP_GET_NEXT, 1)) codes += got + " ";
    return codes + got;
  };
  EXPECT_EQ(walk(), "A004 A001 A003 A002 status 11");

  const std::string damaged = "error " + std::to_string(ERROR_STORAGE_FAILED);
  struct Case {
    const char* change;  // what becomes of A003's stored bytes
    const char* why;
  };
  const Case cases[] = {
      {"A003G1a.....", "its first segment now sorts before A001's"},
      {"A003G0b.....", "its second segment now sorts before A001's"},
      {"A003G", "cut short, it reads blank where the key's first segment stood"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    store_outside("A003", c.change);
    EXPECT_EQ(walk(), "A004 A001 " + damaged);
    EXPECT_NE(manager.last_failure().find("does not hold the key"), std::string::npos);
    EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A001", "  ")), "A001");
    EXPECT_EQ(read_onward(manager, file, 1), damaged);
    EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A004", "  ")), "A004");
    EXPECT_EQ(read_onward(manager, file, 1), "A001 " + damaged);
  }
}

// A record that holds another key than the one it is filed under, though it still sorts after
// the record before it, is damage to a read through the file, as it is to a get-equal.
TEST_F(KeyedFilesTest, AReadThroughAFileRefusesARecordHoldingAnotherKeyThanItsOwn) {
  create_with_a_key_of_two_segments();
  const std::string damaged = "error " + std::to_string(ERROR_STORAGE_FAILED);
  struct Case {
    int key;
    const char* bytes;  // A003's stored bytes
    const char* read;   // from the key's first record on
  };
  const Case cases[] = {
      {0, "A00ZG1b.....", "A002 "},  // after A002 as A003 is, but not A003
      {1, "A003G1c.....", "A001 "},  // after A001 by key 1, but not under b. G1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    store_outside("A003", c.bytes);
    file.get(OP_GET_FIRST, c.key);
    EXPECT_EQ(read_onward(manager, file, c.key), c.read + damaged);
    EXPECT_NE(manager.last_failure().find("does not hold the key"), std::string::npos);
    if (c.key == 0) {
      EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A003", "  ")), damaged);
    }
    store_outside("A003", record("A003", "G1", "b....."));
    file.get(OP_GET_FIRST, c.key);
    EXPECT_NE(read_onward(manager, file, c.key).find("status 11"), std::string::npos);
  }
}

// Every get, not only a read through the file, refuses a record that holds another key than the
// one it is filed under, though it still sorts where the get looked: the first record, the last,
// one at or after a key, one before, and get-next in a lock set and in a snapshot.
TEST_F(KeyedFilesTest, EveryGetRefusesARecordHoldingAnotherKeyThanItsOwn) {
  create_with_four_records();
  const std::string damaged = "error " + std::to_string(ERROR_STORAGE_FAILED);
  struct Case {
    const char* filed;  // the record damaged
    const char* group;  // its key 1, left as it is
    const char* holds;  // the key its bytes hold instead
    const char* from;   // the record the get starts from, or looks for
    std::int16_t operation;
    int lock_state;
  };
  const Case cases[] = {
      {"A001", "G2", "A000", "", OP_GET_FIRST, 0},
      {"A001", "G2", "A000", "A000", OP_GET_GREATER_OR_EQUAL, 0},
      {"A005", "G1", "A00Z", "", OP_GET_LAST, 0},
      {"A002", "G1", "A00!", "A003", OP_GET_PREVIOUS, 0},
      {"A003", "G2", "A00Z", "A002", OP_GET_NEXT, 1},
      {"A003", "G2", "A00Z", "A002", OP_GET_NEXT, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.filed) + " holding " + c.holds);
    for (const bool damage : {true, false}) {
      const auto* key = damage ? c.holds : c.filed;
      store_outside(c.filed, record(key, c.group));
      file.lock_state = c.lock_state;
      if (c.operation == OP_GET_NEXT || c.operation == OP_GET_PREVIOUS) {
        ASSERT_EQ(file.get(OP_GET_EQUAL, 0, record(c.from, "  ")), c.from);
      } else {
        file.buffer = record(c.from, "  ");
      }
      EXPECT_EQ(file.get(c.operation), damage ? damaged : std::string(c.filed));
      if (damage) {
        EXPECT_NE(manager.last_failure().find("does not hold the key"), std::string::npos);
      }
      if (c.lock_state == 1) file.run(OP_END_LOCK);
      file.lock_state = 0;
    }
  }
}

TEST_F(KeyedFilesTest, NamesThatAreNotPlainNeverReachTheDisk) {
  for (const std::string name :
       {"", "glacct", "GL/CTL", "..", "GL CTL", "ABCDEFGHIJKL", "GL.IDX"}) {
    KeyedFile bad(manager, name);
    bad.run(OP_CREATE);
    EXPECT_EQ(bad.request.ErrorNumber, ERROR_BAD_FILE_NAME) << name;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                          std::filesystem::directory_iterator()),
            0);
  // A lock request's name carries its length in front.
  KeyedFile joined(manager, "\x06GLTEST");
  EXPECT_EQ(joined.run(OP_BEGIN_LOCK), STATUS_OK);
  EXPECT_EQ(joined.request.ErrorNumber, 0);
}

TEST_F(KeyedFilesTest, UnknownOperationsAndKeysAreErrors) {
  create_with_four_records();
  file.run(8);
  EXPECT_EQ(file.request.ErrorNumber, ERROR_BAD_REQUEST);
  file.run(OP_GET_FIRST, 2);
  EXPECT_EQ(file.request.ErrorNumber, ERROR_BAD_REQUEST);
  EXPECT_NE(manager.last_failure().find("GLTEST"), std::string::npos);
}

class LockSetTest : public KeyedFilesTest {
 protected:
  KeyedFileManager reader_manager{testing::settings_for(directory.path())};
  KeyedFile reader{reader_manager};

  void SetUp() override {
    create_with_four_records();
    ASSERT_EQ(reader.run(OP_OPEN), STATUS_OK);
    file.lock_state = 1;
    ASSERT_EQ(file.put(OP_INSERT, record("B001", "G1")), STATUS_OK);
    ASSERT_EQ(file.put(OP_INSERT, record("B002", "G1")), STATUS_OK);
  }
  std::int64_t records_seen_by_another_station() {
    reader_manager.end_shared_read();  // the next look is the books as they stand
    reader.run(OP_OPEN);
    return reader.request.RecordCount;
  }
};

TEST_F(LockSetTest, IsCommittedWholeByTheFirstEndLock) {
  EXPECT_EQ(records_seen_by_another_station(), 4);
  ASSERT_EQ(file.run(OP_END_LOCK), STATUS_OK);
  EXPECT_EQ(records_seen_by_another_station(), 6);
}

TEST_F(LockSetTest, IsRolledBackByACloseOrByAbandoningTheWork) {
  ASSERT_EQ(file.run(OP_CLOSE), STATUS_OK);
  EXPECT_EQ(records_seen_by_another_station(), 4);

  ASSERT_EQ(file.run(OP_OPEN), STATUS_OK);
  ASSERT_EQ(file.put(OP_INSERT, record("B003", "G1")), STATUS_OK);
  manager.abandon_open_work();
  EXPECT_EQ(records_seen_by_another_station(), 4);
  file.lock_state = 0;
  ASSERT_EQ(file.put(OP_INSERT, record("B004", "G1")), STATUS_OK);
  EXPECT_EQ(records_seen_by_another_station(), 5);
}

TEST_F(LockSetTest, IsRolledBackByAFailedRequest) {
  int requests = 0;
  manager.inject_failure([&](const FileRequest&) { return ++requests == 2; });
  ASSERT_EQ(file.put(OP_INSERT, record("B003", "G1")), STATUS_OK);
  file.put(OP_INSERT, record("B004", "G1"));
  EXPECT_EQ(file.request.ErrorNumber, ERROR_STORAGE_FAILED);
  EXPECT_EQ(manager.last_failure().rfind("GLTEST: ", 0), 0u);
  manager.inject_failure(nullptr);
  EXPECT_EQ(records_seen_by_another_station(), 4);
  // The failed request itself did nothing; the file goes on in a new transaction.
  file.lock_state = 0;
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("B001", "  ")), "status 10");
}

// Work far larger than the bound of the log (48 MiB for small books) leaves a log no larger
// than the bound and one commit: it is copied into the database as it grows.
TEST_F(KeyedFilesTest, TheLogStaysWithinItsBoundThroughLongWork) {
  constexpr int RECORD_BYTES = 2000;
  constexpr int RECORDS = 2000;
  constexpr std::uintmax_t MOST_LOG_BYTES = 48u * 1024 * 1024 + 2 * RECORDS * 4096;
  KeyedFile large(manager, "GLLARGE");
  large.create = write_create_block({RECORD_BYTES, {{{1, 8}}}});
  ASSERT_EQ(large.run(OP_CREATE), STATUS_OK);
  const auto log = directory.path() / "kelto.db-wal";
  std::uintmax_t longest = 0;
  large.lock_state = 1;
  // Each round rewrites every record in one lock set: 4,000 pages or so, 16 MB of log.
  for (char round = 'a'; round < 'a' + 8; ++round) {
    for (int record = 0; record < RECORDS; ++record) {
      auto text = std::to_string(10000000 + record);
      text.resize(RECORD_BYTES, round);
      if (round == 'a') {
        ASSERT_EQ(large.put(OP_INSERT, text), STATUS_OK);
      } else {
        ASSERT_EQ(large.get(OP_GET_EQUAL, 0, text), text.substr(0, 4));
        ASSERT_EQ(large.put(OP_UPDATE, text), STATUS_OK);
      }
    }
    ASSERT_EQ(large.run(OP_END_LOCK), STATUS_OK);
    longest = std::max(longest, std::filesystem::file_size(log));
  }
  EXPECT_LT(std::filesystem::file_size(directory.path() / "kelto.db"), 16u * 1024 * 1024);
  EXPECT_GT(longest, 16u * 1024 * 1024);
  EXPECT_LE(longest, MOST_LOG_BYTES);
}

// The database's name goes to SQLite as a file URI: a path that starts with "//", and one with
// the characters a URI gives a meaning to, name the directory they name for the system.
TEST(KeyedFilesPathTest, TheDatabaseIsFoundWhateverThePathsSpellingAndCharacters) {
  testing::TemporaryDirectory scratch;
  const auto odd = scratch.path() / "odd %41 ?x #y";
  std::filesystem::create_directory(odd);
  {
    KeyedFileManager writer{{"/" + odd.string(), std::chrono::milliseconds(1000), true}};
    KeyedFile file{writer};
    ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
    ASSERT_EQ(file.put(OP_INSERT, record("A001", "G1")), STATUS_OK);
  }
  EXPECT_TRUE(std::filesystem::exists(odd / "kelto.db"));
  KeyedFileManager reader{testing::settings_for(odd)};
  KeyedFile file{reader};
  ASSERT_EQ(file.run(OP_OPEN), STATUS_OK);
  EXPECT_EQ(file.request.RecordCount, 1);
}

TEST_F(KeyedFilesTest, ADamagedDatabaseIsAnErrorWithSqlitesCode) {
  {
    std::ofstream garbage(directory.path() / "kelto.db", std::ios::binary);
    for (int i = 0; i < 200; ++i) garbage << "this is no database ";
    std::ofstream index(directory.path() / "GLTEST.IDX", std::ios::binary);
    index.write(reinterpret_cast<const char*>(file.create.data()), 256);
  }
  file.run(OP_OPEN);
  EXPECT_EQ(file.request.ErrorNumber, ERROR_STORAGE_FAILED);
  EXPECT_EQ(file.request.DetailCode, 26);  // SQLITE_NOTADB
  EXPECT_EQ(manager.last_failure(), "GLTEST: the database is damaged");
}

TEST_F(KeyedFilesTest, ADamagedDefinitionIsAnError) {
  ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
  std::filesystem::resize_file(directory.path() / "GLTEST.IDX", 100);
  file.run(OP_OPEN);
  EXPECT_EQ(file.request.ErrorNumber, ERROR_BAD_DEFINITION);
  file.create[49] = 0;  // the mark 176, 1 is gone
  file.run(OP_CREATE);
  EXPECT_EQ(file.request.ErrorNumber, ERROR_BAD_DEFINITION);
}

TEST_F(KeyedFilesTest, RecordCountGoesPastSixteenBits) {
  ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
  file.lock_state = 1;
  char code[8];
  for (int i = 0; i < 40'000; ++i) {
    std::snprintf(code, sizeof code, "%04X", i);
    ASSERT_EQ(file.put(OP_INSERT, record(code, "G1")), STATUS_OK);
  }
  ASSERT_EQ(file.run(OP_END_LOCK), STATUS_OK);
  file.lock_state = 0;
  ASSERT_EQ(file.run(OP_OPEN), STATUS_OK);
  EXPECT_EQ(file.request.RecordCount, 40'000);
}

// An open is told the count kept beside the file by its writes, which a rolled-back lock set
// takes back with them. A database without the counts (one made before they were kept, or whose
// counts were taken away) is counted record by record, until a write, even one rolled back,
// gives the file its count again.
TEST_F(KeyedFilesTest, AnOpenIsToldTheCountTheWritesKeep) {
  create_with_four_records();
  const auto count_on_opening = [&] {
    manager.end_shared_read();
    EXPECT_EQ(file.run(OP_OPEN), STATUS_OK);
    return file.request.RecordCount;
  };
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A003", "  ")), "A003");
  ASSERT_EQ(file.run(OP_DELETE), STATUS_OK);
  EXPECT_EQ(count_on_opening(), 3);
  const auto take_the_counts_away = [&] {
    SqliteConnection other(directory.path() / "kelto.db", std::chrono::seconds(5),
                           DatabaseOpening::existing);
    other.execute("DROP TABLE kelto_counts");
  };
  take_the_counts_away();
  EXPECT_EQ(count_on_opening(), 3);
  // The first write of a lock set makes the counts again; rolled back, they go with it.
  file.lock_state = 1;
  ASSERT_EQ(file.put(OP_INSERT, record("A007", "G1")), STATUS_OK);
  ASSERT_EQ(file.run(OP_CLOSE), STATUS_OK);
  file.lock_state = 0;
  EXPECT_EQ(count_on_opening(), 3);
  ASSERT_EQ(file.put(OP_INSERT, record("A008", "G1")), STATUS_OK);
  EXPECT_EQ(count_on_opening(), 4);
  take_the_counts_away();
  EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A008", "  ")), "A008");
  ASSERT_EQ(file.run(OP_DELETE), STATUS_OK);
  EXPECT_EQ(count_on_opening(), 3);
  ASSERT_EQ(file.put(OP_INSERT, record("A009", "G1")), STATUS_OK);
  EXPECT_EQ(count_on_opening(), 4);
  // A count that cannot be the file's is not believed: below zero, the open counts the records;
  // at zero before a delete, the delete counts them; the next write keeps their count again.
  struct Wrong {
    const char* count;
    std::int64_t told;
  };
  for (const auto& wrong : {Wrong{"-5", 4}, Wrong{"0", 0}}) {
    SqliteConnection other(directory.path() / "kelto.db", std::chrono::seconds(5),
                           DatabaseOpening::existing);
    other.execute(std::string("UPDATE kelto_counts SET records = ") + wrong.count +
                  " WHERE name = 'GLTEST'");
    EXPECT_EQ(count_on_opening(), wrong.told) << wrong.count;
    EXPECT_EQ(file.get(OP_GET_EQUAL, 0, record("A009", "  ")), "A009");
    ASSERT_EQ(file.run(OP_DELETE), STATUS_OK);
    EXPECT_EQ(count_on_opening(), 3) << wrong.count;
    ASSERT_EQ(file.put(OP_INSERT, record("A009", "G1")), STATUS_OK);
    EXPECT_EQ(count_on_opening(), 4) << wrong.count;
  }
}

TEST_F(KeyedFilesTest, SyncToDiskPutsCommittedWorkIntoTheDatabaseFile) {
  create_with_four_records();
  ASSERT_TRUE(manager.sync_to_disk());
  // The database file alone, without its log, holds the work.
  testing::TemporaryDirectory copy;
  std::filesystem::copy_file(directory.path() / "kelto.db", copy.path() / "kelto.db");
  std::filesystem::copy_file(directory.path() / "GLTEST.IDX", copy.path() / "GLTEST.IDX");
  KeyedFileManager copied_manager{testing::settings_for(copy.path())};
  KeyedFile copied{copied_manager};
  ASSERT_EQ(copied.run(OP_OPEN), STATUS_OK);
  EXPECT_EQ(copied.request.RecordCount, 4);
}

TEST(CreateBlockTest, IsWrittenByteForByte) {
  // Record length 100, flag "Y", one key of one segment at position 1, length 7.
  const auto block = write_create_block({100, {{{1, 7}}}}, true);
  CreateBlock expected{};
  expected[5] = 8;
  expected[49] = 176;
  expected[50] = 1;
  expected[51] = 100;
  expected[54] = 1;
  expected[55] = 1;
  expected[57] = 7;
  expected[253] = 2;
  expected[254] = 253;
  EXPECT_EQ(block, expected);
  EXPECT_EQ(write_create_block({100, {{{1, 7}}}}, false)[53], 1);
}

TEST(CreateBlockTest, ReadsBackWhatWasWrittenAndRefusesWhatIsUnusable) {
  const FileDefinition two_keys{90, {{{1, 3}, {10, 4}}, {{20, 11}}}};
  const auto block = write_create_block(two_keys);
  EXPECT_EQ(block[5], 12);  // the longest key, 11, plus 1
  EXPECT_EQ(read_create_block(block), two_keys);

  auto damaged = block;
  damaged[254] = 0;
  EXPECT_FALSE(read_create_block(damaged));
  damaged = block;
  damaged[51] = 25;  // the record is now shorter than key 1 reaches
  EXPECT_FALSE(read_create_block(damaged));
  damaged = block;
  damaged[54] = 0;  // no key at all
  EXPECT_FALSE(read_create_block(damaged));
  EXPECT_THROW(write_create_block({10, {{{5, 7}}}}), std::invalid_argument);
}

}  // namespace
}  // namespace kelto::platform
