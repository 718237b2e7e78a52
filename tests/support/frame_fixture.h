// A frame for tests: a temporary data directory, real keyed files and printer, and a terminal
// that plays a script of keys and records what was written and noticed.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/frame.h"

namespace kelto::testing {

class ScriptedTerminal : public platform::Terminal {
 public:
  // Keys for waits; when they are used up a wait gets Esc. `on_wait` runs before each wait.
  std::deque<std::string> keys;
  std::deque<std::string> polled_keys;  // what polls see, one each
  std::function<void()> on_wait;
  std::vector<std::string> notices;
  std::vector<std::string> writes;  // "row,col:text"
  int beeps = 0;
  int row = 1, column = 1;
  bool ran_dry = false;  // a wait found no key left

  void set_colours(int, int) override {}
  void clear() override { writes.push_back("<clear>"); }
  void move_cursor(int r, int c) override { row = r, column = c; }
  void show_cursor(bool) override {}
  void write(std::string_view text) override {
    writes.push_back(std::to_string(row) + "," + std::to_string(column) + ":" + std::string(text));
    column += static_cast<int>(text.size());
  }
  void beep() override { ++beeps; }
  std::optional<std::string> read_key(bool wait) override {
    if (!wait) {
      if (polled_keys.empty()) return std::nullopt;
      auto key = polled_keys.front();
      polled_keys.pop_front();
      return key;
    }
    if (before_wait) before_wait();
    if (on_wait) on_wait();
    if (keys.empty()) {
      ran_dry = true;
      return platform::KEY_ESC;
    }
    auto key = keys.front();
    keys.pop_front();
    return key;
  }
  bool input_ended() const override { return ran_dry; }
  void flush_keyboard() override {}
  void notice(std::string_view text) override { notices.emplace_back(text); }
  void save_screen() override {}
  void restore_screen() override {}
  void refresh() override {}
  void close() override {}
  void suspend_for_next_program() override {}
  bool attended() const override { return true; }
  std::deque<std::string> remaining_keys() const override { return keys; }
};

// A hand-over as the menu side fills it for station 001.
frame::HandOver menu_hand_over(const std::filesystem::path& data_directory);

class FrameFixture {
 public:
  FrameFixture();
  ~FrameFixture();
  std::filesystem::path directory;
  ScriptedTerminal terminal;
  std::unique_ptr<platform::KeyedFileManager> files;
  std::unique_ptr<platform::Printer> printer;
  std::unique_ptr<frame::Frame> frame;
  // Rebuilds the printer on a device path (a file, FIFO or a path that cannot be opened).
  void use_printer(const std::filesystem::path& device);
};

}  // namespace kelto::testing
