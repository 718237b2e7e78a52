/*
 * Builds a working frame around a temporary data directory and takes it all down again. The filled
 * hand-over goes to the frame together with the fixture's terminal, files and printer, so those
 * are made before it. Changing the printer means building a new frame too, on the same files and
 * terminal.
 */
#include "support/frame_fixture.h"

#include <random>

#include "frame/common_block.h"

namespace kelto::testing {

frame::HandOver menu_hand_over(const std::filesystem::path& data_directory) {
  frame::HandOver hand_over;
  auto& block = hand_over.common;
  block.HandOverCode = "1";
  block.MenuProgramName = "GLMENU";
  block.DataDirectory = data_directory.string();
  block.ProgramStack = "0";
  block.LedgerModuleFlag = 1;
  block.PrinterNotReadyText = "Printer not ready.";
  block.ParameterString = std::string(400, ' ');
  block.ParameterString[0] = '\0';
  frame::write_parameter(block, frame::parameter::STATION_CODE, "001");
  frame::write_parameter(block, frame::parameter::COMPANY_NAME, "Harbour Lane Joinery");
  // Colours as the menu side sets them, and the pairs the start-up copies from them.
  const std::string colours{15, 1, 14, 1, 3, 7, 1, 14, 4, 0, 7, 15, 4};
  frame::write_parameter(block, frame::parameter::FRAME_FOREGROUND, colours);
  // Bytes 2-3, 5-6 and 7-8 of the 13 in colours, counted from 0, so a change there has to be
  // repeated here.
  block.SecondColours = {14, 1};
  block.TextColours = {7, 1};
  block.BannerColours = {14, 4};
  hand_over.station.unattended = false;
  hand_over.station.fixed_clock = "2026-12-30T09:15";
  hand_over.station.lock_timeout_ms = 2000;
  return hand_over;
}

FrameFixture::FrameFixture() {
  std::random_device random;
  directory = std::filesystem::temp_directory_path() /
              ("kelto-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(directory);
  // The fixture's books are new: its file manager makes their database, as a load does.
  files = std::make_unique<platform::KeyedFileManager>(
      platform::FileManagerSettings{.data_directory = directory,
                                    .lock_timeout = std::chrono::milliseconds(2000),
                                    .may_create_database = true});
  printer = std::make_unique<platform::Printer>(std::nullopt, directory / "printed");
  frame = std::make_unique<frame::Frame>(menu_hand_over(directory), terminal, *files, *printer);
}

FrameFixture::~FrameFixture() {
  // Members are destroyed only after this body has run, so the frame, printer and files are
  // released by hand before the directory they work in is removed.
  frame.reset();
  printer.reset();
  files.reset();
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

void FrameFixture::use_printer(const std::filesystem::path& device) {
  // The copy carries over what a test has changed in the hand-over; pointers and references into
  // the old frame are dead afterwards.
  auto hand_over = frame->hand_over;
  printer = std::make_unique<platform::Printer>(device, directory / "printed");
  frame = std::make_unique<frame::Frame>(std::move(hand_over), terminal, *files, *printer);
}

}  // namespace kelto::testing
