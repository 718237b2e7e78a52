// A frame on a temporary data directory with real keyed files, and the few steps the tests of
// the ledger's files share: making a catalogue file, and a request in one line.
#pragma once

#include <gtest/gtest.h>

#include "ledger_files/catalogue.h"
#include "ledger_files/data_file.h"
#include "support/frame_fixture.h"

namespace kelto::ledger_files {

class LedgerFilesTest : public ::testing::Test {
 protected:
  LedgerFilesTest() : frame(*fixture.frame) {
    frame.StationCode = "001";
    frame.report_output_name = (fixture.directory / "REPORT.001").string();
  }

  void set_network(int type) {
    frame.NetworkType = type;
    frame.request.NetworkType = static_cast<std::int16_t>(type);
  }

  // Makes the file empty as the catalogue defines it, and leaves it open.
  void create(DataFileBase& file) {
    frame.common().CreateBlock = platform::write_create_block(file_definition(file.entry()));
    ASSERT_EQ(request(file, platform::OP_CREATE), platform::STATUS_OK) << file.entry().name;
  }

  // One request through the file's access routine; returns its status.
  int request(DataFileBase& file, int operation, int key = 0) {
    frame.request.Operation = static_cast<std::int16_t>(operation);
    access_with_key(frame, file, key);
    return frame.request.Status;
  }

  testing::FrameFixture fixture;
  Frame& frame;
};

}  // namespace kelto::ledger_files
