// Editing a form's field: what a run of keys makes of a value, and where it leaves the cursor.
#include "host/field_edit.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/keys.h"

namespace kelto::host {
namespace {

TEST(FieldEditTest, TheFirstCharacterReplacesAndTheEditingKeysWorkInPlace) {
  const auto& BS = platform::KEY_BACKSPACE;
  const auto& L = keys::LEFT;
  const auto& R = keys::RIGHT;
  const auto& END = keys::END;
  const auto& HOME = keys::HOME;
  const auto& DEL = keys::DELETE;
  const auto& CLEAR = keys::CLEAR_FIELD;
  struct Case {
    std::string_view start;
    std::vector<std::string> keys;
    std::string_view value;
    std::size_t cursor;
  };
  const Case cases[] = {
      // Typing into a field just entered replaces its content, whatever its alignment.
      {" 5", {"3"}, "3 ", 1},
      {"         0", {"7", "5", "0"}, "750       ", 3},
      {"1226", {"1", "1"}, "11  ", 2},
      {"N", {"U"}, "U", 1},
      // End goes just past the last character; typing there adds to it. A right-aligned number
      // with no room at the end makes room in its leading blanks.
      {"1226", {END}, "1226", 4},
      {"    ", {END}, "    ", 0},
      {" 5", {END, "0"}, "50", 2},
      {"          0", {END, "1"}, "         01", 11},
      // Typed in those leading blanks, a figure goes in front of the number.
      {" 5", {HOME, "1"}, "15", 1},
      {"       750", {HOME, R, "1"}, "      1750", 7},
      {"PR  ", {END, "D"}, "PRD ", 3},
      // A full field takes nothing more, but a one-cell field takes each letter typed.
      {"1226", {END, "7"}, "1226", 4},
      {"S", {"L", "S"}, "S", 1},
      // In the middle a character goes in before the cursor's cell.
      {"1250.00 ", {HOME, R, R, R, "0"}, "12500.00", 4},
      {" 1250.00", {END, L, L, L, "0"}, "12500.00", 5},
      // Backspace takes the character before the cursor, Del the one under it; the rest closes
      // up and the field keeps its width.
      {"1226", {END, BS}, "122 ", 3},
      {"1226", {HOME, BS}, "1226", 0},
      {"1226", {HOME, DEL}, "226 ", 0},
      {"1226", {END, DEL}, "1226", 4},
      {"1326", {R, DEL, "2"}, "1226", 2},
      // Ctrl-U clears the field; what is typed then starts at its first cell.
      {"1226", {END, CLEAR, "9"}, "9   ", 1},
      // Right stops just past the last character; Left and Home at the start.
      {"12  ", {R, R, R, R}, "12  ", 2},
      {"12  ", {L, HOME}, "12  ", 0},
  };
  for (const auto& c : cases) {
    FieldEdit edit{std::string(c.start)};
    for (const auto& key : c.keys) edit.press(key);
    EXPECT_EQ(edit.value(), c.value) << "from \"" << c.start << "\"";
    EXPECT_EQ(edit.cursor(), c.cursor) << "from \"" << c.start << "\"";
  }
}

TEST(FieldEditTest, AKeyThatCannotActIsRefused) {
  FieldEdit full{"1226"};
  EXPECT_TRUE(full.press(keys::END));
  EXPECT_FALSE(full.press("7"));
  EXPECT_FALSE(full.press(platform::function_key(9)));
  EXPECT_EQ(full.value(), "1226");
}

}  // namespace
}  // namespace kelto::host
