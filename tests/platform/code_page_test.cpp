// Code page 437 and UTF-8, both ways.
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelto::platform {
namespace {

TEST(CodePage437, EveryCodeSurvivesTheTripThroughUtf8) {
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  const auto utf8 = cp437_to_utf8(all);
  EXPECT_EQ(utf8_to_cp437(utf8), all);
}

TEST(CodePage437, CodesStandForTheirCharacters) {
  const struct {
    unsigned char code;
    std::string utf8;
  } cases[] = {
      {0x41, "A"}, {0x0C, "\f"}, {0x1B, "\x1b"}, {0x80, "Ç"}, {0x82, "é"}, {0x9B, "¢"},
      {0x9C, "£"}, {0x9E, "₧"},  {0xA8, "¿"},    {0xB0, "░"}, {0xB3, "│"}, {0xC4, "─"},
      {0xC9, "╔"}, {0xCD, "═"},  {0xDB, "█"},    {0xE1, "ß"}, {0xE3, "π"}, {0xE6, "µ"},
      {0xEA, "Ω"}, {0xF8, "°"},  {0xFA, "·"},    {0xFD, "²"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_to_utf8(std::string(1, static_cast<char>(c.code))), c.utf8) << int{c.code};
  }
  // Control codes pass through as they are, but the screen shows the PC's glyphs for them.
  EXPECT_EQ(cp437_glyph(0x01), U'☺');
  EXPECT_EQ(cp437_glyph(0x7F), U'⌂');
  EXPECT_EQ(cp437_glyph(0x00), U' ');
}

// A control character anywhere in a line, on either side of the places where the scan moves
// from one block of bytes to the next, is found and blanked; bytes 128 and up are no controls.
TEST(CodePage437, ControlCharactersAreFoundAndBlankedWhereverTheyStand) {
  const std::string long_line(100, 'x');
  const auto with = [&](std::size_t at, char code) {
    std::string line = long_line;
    line[at] = code;
    return line;
  };
  const struct {
    std::string text;
    std::optional<std::size_t> first;
    std::optional<int> code;
  } cases[] = {
      {"", std::nullopt, std::nullopt},
      {"Cash on hand \x80\xff\xfe", std::nullopt, std::nullopt},
      {long_line, std::nullopt, std::nullopt},
      {"\x1b[2J at the start", 0, 27},
      {"in the mid\ndle", 10, 10},
      {"at the end\x7f", 10, 127},
      {std::string("\0 and \t", 7), 0, 0},
      {with(0, '\f'), 0, 12},
      {with(15, '\r'), 15, 13},
      {with(16, '\x1b'), 16, 27},
      {with(31, '\x01'), 31, 1},
      {with(32, '\x1f'), 32, 31},
      {with(63, '\x7f'), 63, 127},
      {with(64, '\n'), 64, 10},
      {with(99, '\t'), 99, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_control_character(c.text), c.first) << c.text;
    std::string blanked = c.text;
    EXPECT_EQ(blank_control_characters(blanked), c.code) << c.text;
    std::string want = c.text;
    for (auto& ch : want) {
      if (is_control_character(static_cast<unsigned char>(ch))) ch = ' ';
    }
    EXPECT_EQ(blanked, want) << c.text;
  }
  // Every one is blanked, not only the first; the code given back is the first one's.
  std::string several = "\x1b" + long_line + "\n" + long_line + "\x7f";
  EXPECT_EQ(blank_control_characters(several), 27);
  EXPECT_EQ(several, " " + long_line + " " + long_line + " ");
}

TEST(CodePage437, TextItCannotHoldIsRefused) {
  for (const char* wrong : {"€", "\xC3", "a\xC0\xAF", "\xED\xA0\x80", "\xFF", "\xE2\x82"}) {
    EXPECT_EQ(utf8_to_cp437(wrong), std::nullopt) << wrong;
  }
  EXPECT_EQ(utf8_to_cp437("Ñandú 10½"),
            "\xA5"
            "and\xA3 10\xAB");
}

}  // namespace
}  // namespace kelto::platform
