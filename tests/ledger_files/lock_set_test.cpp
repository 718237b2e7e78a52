// Lock sets on real keyed files: the station record shows the held set, and a released set can
// be taken again.
#include "ledger_files/lock_set.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frame/errors.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_fixture.h"

namespace kelto::ledger_files {
namespace {

class LockSetTest : public LedgerFilesTest {
 protected:
  std::string station_lock_list() const {
    std::ifstream in(fixture.directory / "ZNTRANS.DAT", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return std::string(field_slice(bytes, StationRecord::LockList));
  }

  WorkHeaderFile work_headers;
  WorkLineFile work_lines;
  PostedHeaderFile posted_headers;
  PostedLineFile posted_lines;
  ActivityFile activity;
  DataFileBase* const members[5] = {&work_headers, &work_lines, &posted_headers, &posted_lines,
                                    &activity};
  StationRegistry registry;
};

TEST_F(LockSetTest, TheStationRecordNamesTheMembersWhileTheSetIsHeld) {
  for (auto* member : members) create(*member);
  claim_station_record(frame, registry);
  std::string expected;
  for (const char* name : {"GLWRKJE", "GLWRKAMT", "GLPSTJE", "GLPSTAMT", "GLACTVTY"}) {
    std::string entry = static_cast<char>(std::string_view(name).size()) + std::string(name);
    expected += entry + std::string(9 - entry.size(), ' ');
  }
  expected.resize(240, ' ');

  for (const int network : {0, 1, 1}) {
    set_network(network);
    begin_lock_set(frame, registry, members);
    EXPECT_EQ(frame.request.LockState, 1);
    EXPECT_EQ(station_lock_list(), expected) << network;
    work_headers.record.set(JournalHeaderRecord::SerialNumber, "00000" + std::to_string(network));
    request(work_headers, platform::OP_INSERT);
    end_lock_set(frame, registry, members);
    EXPECT_EQ(frame.request.LockState, 0);
    EXPECT_EQ(station_lock_list(), std::string(240, ' ')) << network;
  }
  EXPECT_EQ(request(work_headers, platform::OP_GET_FIRST), 0);
}

// Another station holds a member: the set is refused, and the file that the error screen names
// is the member as the operator knows it, without the set's length character in front.
TEST_F(LockSetTest, ASetAnotherStationHoldsIsRefusedNamingTheFilePlainly) {
  for (auto* member : members) create(*member);
  claim_station_record(frame, registry);
  set_network(1);
  std::filesystem::create_directories(fixture.directory / "locks");
  const int held = ::open((fixture.directory / "locks" / "GLACTVTY.lock").c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_THROW(begin_lock_set(frame, registry, members), frame::RunTimeError);
  EXPECT_EQ(frame.request.FileName, "GLACTVTY");
  ::close(held);
}

}  // namespace
}  // namespace kelto::ledger_files
