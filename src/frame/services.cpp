// File numbers, the file-exists test, the node address, the disk reset and the XOR scramble.
#include "frame/services.h"

#include <filesystem>

#include "frame/errors.h"
#include "platform/data_directory_files.h"

namespace kelto::frame {
namespace {

constexpr std::size_t FILE_NUMBER_LIMIT = 255;

bool is_plain_name_with_extension(std::string_view name) {
  if (name.empty() || name.size() > 12) return false;
  int points = 0;
  for (const char c : name) {
    if (c == '.') {
      ++points;
    } else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return points <= 1 && name.front() != '.';
}

}  // namespace

int get_free_file_number(Frame& frame) {
  auto& used = frame.file_numbers_in_use;
  if (used.empty()) used.assign(FILE_NUMBER_LIMIT + 1, false);
  for (std::size_t number = 1; number <= FILE_NUMBER_LIMIT; ++number) {
    if (!used[number]) {
      used[number] = true;
      return static_cast<int>(number);
    }
  }
  throw error_in_nothing(ERROR_NO_FILE_NUMBER);
}

void release_file_number(Frame& frame, int number) {
  auto& used = frame.file_numbers_in_use;
  const auto index = static_cast<std::size_t>(number);
  if (number > 0 && index < used.size()) used[index] = false;
  if (number > 0 && index < OPEN_FILE_FLAG_COUNT) frame.common().OpenFileFlags[index] = 0;
}

int test_file_exists(const Frame& frame, std::string_view name) {
  if (!is_plain_name_with_extension(name)) return 2;
  const std::filesystem::path directory(frame.hand_over.common.DataDirectory);
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) return 3;
  // Opened as every file of the directory is read: a FIFO there never holds the test.
  const auto opened = platform::open_for_reading(directory / std::string(name));
  if (opened) return 0;
  // A file that is there but cannot be read is not a missing one: nobody may make it anew.
  return opened.problem->missing() ? 2 : 5;
}

void get_node_address(const Frame& frame, std::string& address) {
  if (address.size() != 6) return;
  // Three 16-bit words, each low byte first; the station's node number is the last.
  const int node = frame.hand_over.station.node_number;
  address = std::string(4, '\0');
  address += static_cast<char>(node & 0xFF);
  address += static_cast<char>((node >> 8) & 0xFF);
}

// Each lock set is one transaction, committed whole; the job's end makes it durable (sync_to_disk),
// so there is nothing to flush between two entries.
void reset_disk_buffers(Frame&) {}

void scramble_record_text(std::string& text, std::size_t start) {
  if (text.empty() || start < 1 || start > text.size()) return;
  const char key = text[0];
  // The bytes and their count taken first, so that the loop is not read again per byte.
  char* const bytes = text.data();
  const std::size_t size = text.size();
  for (std::size_t i = start - 1; i < size; ++i) bytes[i] = static_cast<char>(bytes[i] ^ key);
}

void unscramble_record_text(std::string& text, std::size_t start) {
  scramble_record_text(text, start);
}

}  // namespace kelto::frame
