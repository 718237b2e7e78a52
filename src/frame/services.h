// Small services below the programs: file numbers, the file-exists test, the station's
// node address, the disk reset, and the XOR scramble of record texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/frame.h"

namespace kelto::frame {

// A free file number (from 1), or error 246.
int get_free_file_number(Frame& frame);
void release_file_number(Frame& frame, int number);

// 0 when the file in the data directory can be opened for reading; 2 not found, 3 path not found,
// 5 there but not readable (access denied).
// The name must be a plain file name with an extension ("GLRPO001.IDX").
int test_file_exists(const Frame& frame, std::string_view name);

// The station's node address: six characters, replaced only when the text is exactly six long.
void get_node_address(const Frame& frame, std::string& address);

void reset_disk_buffers(Frame& frame);

// Every character from `start` (1-based) to the end XORed with the text's first character, read
// once. Applying it twice gives the text back.
void scramble_record_text(std::string& text, std::size_t start);
void unscramble_record_text(std::string& text, std::size_t start);

}  // namespace kelto::frame
