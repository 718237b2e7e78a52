// Code page 437 and UTF-8, both ways.
#include "platform/code_page.h"

#include <gtest/gtest.h>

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
