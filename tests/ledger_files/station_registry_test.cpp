// The station registry ZNTRANS.DAT: the local handler, the claim of a station's record, and
// requests made exclusive between stations.
#include "ledger_files/station_registry.h"

#include <barrier>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "frame/errors.h"
#include "ledger_fixture.h"

namespace kelto::ledger_files {
namespace {

// Drives the registry handler against a real file in the fixture's directory and compares the
// records on disk afterwards. A test seeds the file, opens it and sends operations through run,
// which passes them in the shared frame. The record text and the position stay in each
// StationRegistry, so two such objects on one frame act as two stations. A free record is 256 zero
// bytes. The last test instead gives each station a thread and a frame of its own, so that they
// meet at the files.
const std::string FREE(256, '\0');

std::string station(const std::string& node, const std::string& code,
                    const std::string& locks = "") {
  StationRecord record;
  record.set(StationRecord::NodeId, node);
  record.set(StationRecord::RegisteredStation, code);
  record.set(StationRecord::LockList, locks);
  return record.text;
}

class StationRegistryTest : public LedgerFilesTest {
 protected:
  std::filesystem::path path() const { return fixture.directory / "ZNTRANS.DAT"; }
  // Opening the stream empties the file first, so each call replaces what was there. Record n
  // starts at byte (n - 1) * 256, and an empty list leaves an empty file.
  void seed(const std::vector<std::string>& records) {
    std::ofstream out(path(), std::ios::binary);
    for (const auto& record : records) out << record;
  }
  std::vector<std::string> records() const {
    std::ifstream in(path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> result;
    // A tail shorter than 256 bytes is dropped, so a comparison of records does not notice one.
    for (std::size_t at = 0; at + 256 <= bytes.size(); at += 256) {
      result.push_back(bytes.substr(at, 256));
    }
    return result;
  }
  // The request belongs to the frame, not to the target: read results such as RecordCount before
  // the next run, whichever registry that is for. Errors the handler raises pass through to the
  // caller.
  int run(StationRegistry& target, int operation) {
    frame.request.Operation = static_cast<std::int16_t>(operation);
    apply_op_to_station_registry(frame, target);
    return frame.request.Status;
  }

  StationRegistry registry;
};

TEST_F(StationRegistryTest, AStationClaimsItsOwnRecordAFreeOneOrANewOne) {
  // The leading byte 5 is the length of GLCTL, which is itself padded with blanks to eight
  // characters.
  const std::string locked = std::string(1, '\5') + "GLCTL   ";
  struct Case {
    const char* what;
    int network;
    int node;
    std::vector<std::string> before;
    std::int64_t claimed;
    std::vector<std::string> after;
  };
  const std::string mine = station("100", "001");
  // Record numbers count from 1. In the second case free record 2 is taken and the station's
  // locked record 5 stays as it was. In the third, record 3 is matched by its node 100 although it
  // names station 009, and is rewritten with 001. In the last, nothing is free or its own and
  // unlocked, so a third record is added.
  const std::vector<Case> cases = {
      {"an empty registry", 0, 1, {}, 1, {mine}},
      {"a free record before its own locked one",
       0,
       1,
       {station("200", "002"), FREE, station("300", "003"), station("400", "004"),
        station("100", "001", locked)},
       2,
       {station("200", "002"), mine, station("300", "003"), station("400", "004"),
        station("100", "001", locked)}},
      {"its own unlocked record after others",
       0,
       1,
       {station("201", "002"), station("202", "003"), station("100", "009")},
       3,
       {station("201", "002"), station("202", "003"), mine}},
      {"on a network, its node's locked record is passed over",
       1,
       7,
       {station("100", "002"), station("007", "001", locked)},
       3,
       {station("100", "002"), station("007", "001", locked), station("007", "001")}},
  };
  for (const auto& c : cases) {
    seed(c.before);
    set_network(c.network);
    frame.station().node_number = c.node;
    // A new object for each case keeps the position of the case before out of this one. It is not
    // opened here, because the claim does that itself.
    StationRegistry claimant;
    claim_station_record(frame, claimant);
    EXPECT_EQ(claimant.state.current_record, c.claimed) << c.what;
    EXPECT_EQ(records(), c.after) << c.what;
    close_station_registry(frame, claimant);
  }
}

TEST_F(StationRegistryTest, AnInsertGoesAfterTheLastUsedRecord) {
  seed({station("201", "002"), FREE, station("202", "003"), FREE, FREE});
  ASSERT_EQ(run(registry, platform::OP_OPEN), 0);
  // Free records count too: five are on file, though only two are in use.
  EXPECT_EQ(frame.request.RecordCount, 5);
  registry.record.text = station("100", "001");
  ASSERT_EQ(run(registry, platform::OP_INSERT), 0);
  // Record 3 is the last one used, so the insert fills record 4. The gap at record 2 is left alone
  // and the file does not grow.
  EXPECT_EQ(registry.state.current_record, 4);
  EXPECT_EQ(records(), (std::vector<std::string>{station("201", "002"), FREE, station("202", "003"),
                                                 station("100", "001"), FREE}));
}

TEST_F(StationRegistryTest, TheSecondOfTwoStationsUpdatingOneFreeRecordMeetsAConflict) {
  set_network(1);
  seed({FREE});
  StationRegistry other;
  for (auto* r : {&registry, &other}) {
    ASSERT_EQ(run(*r, platform::OP_OPEN), 0);
    // From position 0, next reads record 1 even though it is free. Both stations must hold that
    // same free copy before either one updates.
    r->state.current_record = 0;
    ASSERT_EQ(run(*r, platform::OP_GET_NEXT), 0);
  }
  other.record.text = station("008", "002");
  ASSERT_EQ(run(other, platform::OP_UPDATE), 0);
  registry.record.text = station("007", "001");
  EXPECT_EQ(run(registry, platform::OP_UPDATE), platform::STATUS_CONFLICT);
  EXPECT_EQ(registry.record.text, station("008", "002"));  // the record as now stored
  // Its claim moves on: no further record, so its own goes at the end.
  EXPECT_EQ(run(registry, platform::OP_GET_NEXT), platform::STATUS_NO_RECORD);
  // The conflict put the other station's record into this buffer, so it must be filled again, or
  // the insert would store 008 a second time.
  registry.record.text = station("007", "001");
  ASSERT_EQ(run(registry, platform::OP_INSERT), 0);
  EXPECT_EQ(records(), (std::vector<std::string>{station("008", "002"), station("007", "001")}));
}

TEST_F(StationRegistryTest, NextOnTheLastRecordChangesNothing) {
  seed({station("201", "002"), station("202", "003")});
  ASSERT_EQ(run(registry, platform::OP_OPEN), 0);
  ASSERT_EQ(run(registry, platform::OP_GET_LAST), 0);
  const auto before = registry.record.text;
  EXPECT_EQ(run(registry, platform::OP_GET_NEXT), platform::STATUS_NO_RECORD);
  EXPECT_EQ(registry.record.text, before);
  EXPECT_EQ(registry.state.current_record, 2);
}

TEST_F(StationRegistryTest, FirstPreviousDeleteAndCreateWalkTheRecordsByNumber) {
  set_network(1);
  const auto a = station("201", "002");
  const auto b = station("202", "003");
  seed({FREE, a, FREE, b});
  ASSERT_EQ(run(registry, platform::OP_OPEN), 0);

  // First skips free records; previous returns them like any other, and stops at record 1.
  ASSERT_EQ(run(registry, platform::OP_GET_FIRST), 0);
  EXPECT_EQ(registry.state.current_record, 2);
  EXPECT_EQ(registry.record.text, a);
  ASSERT_EQ(run(registry, platform::OP_GET_PREVIOUS), 0);
  EXPECT_EQ(registry.state.current_record, 1);
  EXPECT_EQ(registry.record.text, FREE);
  // A previous that finds nothing leaves the position at 1, just as a next at the end leaves its
  // own.
  EXPECT_EQ(run(registry, platform::OP_GET_PREVIOUS), platform::STATUS_NO_RECORD);
  EXPECT_EQ(registry.state.current_record, 1);

  // A delete meets another station's change as an update does, and then frees the record.
  ASSERT_EQ(run(registry, platform::OP_GET_LAST), 0);
  // The first registry has already read record 4. The other's update has to come after that read,
  // or there would be no stale copy for the delete to trip over.
  StationRegistry other;
  ASSERT_EQ(run(other, platform::OP_OPEN), 0);
  ASSERT_EQ(run(other, platform::OP_GET_LAST), 0);
  const auto changed = station("202", "003", std::string(1, '\5') + "GLCTL   ");
  other.record.text = changed;
  ASSERT_EQ(run(other, platform::OP_UPDATE), 0);
  EXPECT_EQ(run(registry, platform::OP_DELETE), platform::STATUS_CONFLICT);
  EXPECT_EQ(registry.record.text, changed);
  // The refused delete loaded the changed record, so the same request now matches the file and
  // goes through. It blanks record 4 in place, and the file keeps its four records.
  ASSERT_EQ(run(registry, platform::OP_DELETE), 0);
  EXPECT_EQ(records(), (std::vector<std::string>{FREE, a, FREE, FREE}));

  // Create leaves one free record, which a first passes over.
  ASSERT_EQ(run(registry, platform::OP_CREATE), 0);
  EXPECT_EQ(records(), std::vector<std::string>{FREE});
  EXPECT_EQ(run(registry, platform::OP_GET_FIRST), platform::STATUS_NO_RECORD);
  close_station_registry(frame, other);
}

TEST_F(StationRegistryTest, OperationsTheHandlerDoesNotKnowRaiseError252) {
  seed({});
  ASSERT_EQ(run(registry, platform::OP_OPEN), 0);
  for (const int operation : {int{platform::OP_END_LOCK}, 9, 15}) {
    try {
      run(registry, operation);
      // Reached only when run returns without raising; the loop still tries the remaining
      // operations.
      ADD_FAILURE() << operation;
    } catch (const frame::RunTimeError& error) {
      EXPECT_EQ(error.number(), frame::ERROR_UNSUPPORTED_LOCAL_OP);
    }
  }
  // The request lock was freed each time: another station's request goes through at once.
  frame.station().lock_timeout_ms = 50;
  StationRegistry other;
  EXPECT_EQ(run(other, platform::OP_OPEN), 0);
}

TEST_F(StationRegistryTest, ARequestWaitsForAnotherStationsRequestAndThenGivesUp) {
  frame.station().lock_timeout_ms = 50;
  // The lock is a file beside the registry, not the registry itself. Keeping the result in a
  // variable holds the lock while the open below is tried.
  const auto held = platform::FileLock::try_take(fixture.directory / "ZNTRANS.LCK");
  ASSERT_TRUE(held);
  try {
    run(registry, platform::OP_OPEN);
    FAIL() << "the registry was opened while another station's request ran";
  } catch (const frame::RunTimeError& error) {
    EXPECT_EQ(error.number(), frame::ERROR_LOCK_FAILED);
  }
}

// Stations claiming at the same moment each get a record of their own, round after round.
TEST_F(StationRegistryTest, StationsClaimingTogetherNeverShareARecord) {
  constexpr int STATIONS = 8;
  constexpr int ROUNDS = 10;
  std::vector<std::set<std::string>> node_ids_on_file;  // per round
  // Sized in advance so that each thread writes just its own cell, [round][s], and needs no lock.
  std::vector<std::vector<std::int64_t>> claimed(ROUNDS, std::vector<std::int64_t>(STATIONS));
  // Between rounds, with every station waiting: note what is on file and start afresh.
  std::barrier round_end(STATIONS, [&]() noexcept {
    if (std::filesystem::exists(path())) {
      std::set<std::string> ids;
      // The node id is the first three bytes. A station whose record was overwritten by another
      // would be missing from the set.
      for (const auto& record : records()) ids.insert(record.substr(0, 3));
      node_ids_on_file.push_back(ids);
    }
    std::filesystem::remove(path());
  });
  std::vector<std::thread> threads;
  for (int s = 0; s < STATIONS; ++s) {
    // The station number is copied because the loop goes on changing it; what is captured by
    // reference outlives the threads, which are joined below.
    threads.emplace_back([&, s] {
      testing::ScriptedTerminal terminal;
      platform::KeyedFileManager files({fixture.directory, std::chrono::milliseconds(2000)});
      platform::Printer printer(std::nullopt, fixture.directory / "printed");
      Frame station_frame(testing::menu_hand_over(fixture.directory), terminal, files, printer);
      station_frame.StationCode = "00" + std::to_string(s);
      station_frame.NetworkType = 1;
      // Nodes 10 to 17 are all different, so no station can take another's record for its own.
      station_frame.station().node_number = 10 + s;
      for (int round = 0; round < ROUNDS; ++round) {
        round_end.arrive_and_wait();
        StationRegistry own;
        claim_station_record(station_frame, own);
        claimed[round][s] = own.state.current_record;
        // Closed before the next meeting, since the file is removed there.
        close_station_registry(station_frame, own);
      }
      // One more meeting after the loop notes the last round, which has no following round to do
      // it.
      round_end.arrive_and_wait();
    });
  }
  for (auto& thread : threads) thread.join();
  // This must stop the test on a mismatch, because the loop below indexes the sets by round.
  ASSERT_EQ(node_ids_on_file.size(), ROUNDS);
  for (int round = 0; round < ROUNDS; ++round) {
    // Eight different numbers show that no two stations claimed one record in this round.
    EXPECT_EQ(std::set<std::int64_t>(claimed[round].begin(), claimed[round].end()).size(), STATIONS)
        << round;
    EXPECT_EQ(node_ids_on_file[round].size(), STATIONS) << round;
  }
}

}  // namespace
}  // namespace kelto::ledger_files
