// The little-endian byte form of what travels from program to program: whole numbers of one
// fixed width, and texts as their length in that width followed by their characters. A reader
// that runs short reads zeros and empty texts from then on, and is no longer whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelto::frame {

class ByteWriter {
 public:
  explicit ByteWriter(int width) : width_(width) {}
  // The value's low `width` bytes, the lowest first.
  void number(std::uint64_t value) {
    for (int i = 0; i < width_; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  void text(std::string_view value) {
    number(value.size());
    bytes_ += value;
  }
  void raw(std::string_view value) { bytes_ += value; }
  std::string& bytes() { return bytes_; }

 private:
  int width_;
  std::string bytes_;
};

class ByteReader {
 public:
  ByteReader(std::string_view bytes, int width) : bytes_(bytes), width_(width) {}
  std::uint64_t number() {
    const auto piece = raw(static_cast<std::size_t>(width_));
    std::uint64_t value = 0;
    for (std::size_t i = piece.size(); i > 0; --i) {
      value = (value << 8) | static_cast<unsigned char>(piece[i - 1]);
    }
    return value;
  }
  std::string text() { return std::string(raw(static_cast<std::size_t>(number()))); }
  // The next `count` bytes, or nothing once the bytes run short.
  std::string_view raw(std::size_t count) {
    if (!good_ || bytes_.size() - at_ < count) {
      good_ = false;
      return {};
    }
    at_ += count;
    return bytes_.substr(at_ - count, count);
  }
  // True when every byte was read and none was missing.
  bool whole() const { return good_ && at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  int width_;
  std::size_t at_ = 0;
  bool good_ = true;
};

}  // namespace kelto::frame
