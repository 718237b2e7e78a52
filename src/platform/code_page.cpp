// Code page 437's table of characters, and the conversion to and from UTF-8.
#include "platform/code_page.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kelto::platform {
namespace {

// What a PC screen shows for each code, in Unicode. Codes 32 to 126 are ASCII.
constexpr std::array<char32_t, 256> GLYPHS{
    // 0x00
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    // 0x10
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    // 0x30
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    // 0x40
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    // 0x50
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    // 0x60
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    // 0x70
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    // 0x90
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    // 0xA0
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // 0xB0
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    // 0xC0
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    // 0xD0
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 0xE0
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    // 0xF0
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};

// Text keeps codes below 128 as they are: control characters such as form feed and escape
// sequences must reach the printer unchanged.
char32_t unicode_of(unsigned char code) { return code < 0x80 ? code : GLYPHS[code]; }

void append_utf8(std::string& out, char32_t c) {
  auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
  const auto v = static_cast<std::uint32_t>(c);
  if (v < 0x80) {
    byte(v);
  } else if (v < 0x800) {
    byte(0xC0 | (v >> 6));
    byte(0x80 | (v & 0x3F));
  } else {
    // The code page reaches no further than the basic multilingual plane.
    byte(0xE0 | (v >> 12));
    byte(0x80 | ((v >> 6) & 0x3F));
    byte(0x80 | (v & 0x3F));
  }
}

// Decodes one UTF-8 character at `at`, moving past it; nullopt for a malformed sequence,
// including overlong forms and surrogates.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  int extra = 0;
  std::uint32_t value = 0;
  std::uint32_t minimum = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - at <= static_cast<std::size_t>(extra)) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto follow = static_cast<unsigned char>(text[at + i]);
    if ((follow & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (follow & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at += static_cast<std::size_t>(extra) + 1;
  return static_cast<char32_t>(value);
}

// The C1 controls and the characters that only steer layout (zero widths, line and paragraph
// separators, direction marks, the byte order mark).
bool acts_unseen(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

}  // namespace

char32_t cp437_glyph(unsigned char code) { return GLYPHS[code]; }

char cp437_capital(char code) {
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 'a' + 'A');
  // The small letters above 127 whose capitals the code page also holds.
  constexpr std::pair<unsigned char, unsigned char> PAIRS[] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
      {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
  };
  for (const auto& [small, capital] : PAIRS) {
    if (static_cast<unsigned char>(code) == small) return static_cast<char>(capital);
  }
  return code;
}

std::optional<unsigned char> cp437_from_unicode(char32_t character) {
  if (character < 0x80) return static_cast<unsigned char>(character);
  for (int code = 0x80; code <= 0xFF; ++code) {
    if (GLYPHS[code] == character) return static_cast<unsigned char>(code);
  }
  return std::nullopt;
}

bool is_plain_ascii(std::string_view text) {
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & HIGH_BITS) != 0) return false;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) > 127) return false;
  }
  return true;
}

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Runs of plain ASCII, most of every report line, are copied whole.
  std::size_t plain = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto code = static_cast<unsigned char>(text[at]);
    if (code < 0x80) continue;
    out.append(text.substr(plain, at - plain));
    append_utf8(out, unicode_of(code));
    plain = at + 1;
  }
  out.append(text.substr(plain));
  return out;
}

std::optional<std::string> utf8_to_cp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto character = next_utf8(text, at);
    if (!character) return std::nullopt;
    const auto code = cp437_from_unicode(*character);
    if (!code) return std::nullopt;
    out.push_back(static_cast<char>(*code));
  }
  return out;
}

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (!next_utf8(text, at)) return false;
  }
  return true;
}

bool begins_as_utf16(std::string_view head) {
  return head.size() >= 2 && (head[0] == '\0' || head[1] == '\0' || head.starts_with("\xFE\xFF") ||
                              head.starts_with("\xFF\xFE"));
}

std::string shown_on_terminal(std::string_view text, bool keep_line_feeds) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto start = at;
    const auto character = next_utf8(text, at);
    // A byte that begins no UTF-8 character is shown as one too: a terminal that does not read
    // UTF-8 takes one of 0x80 to 0x9F as a C1 control (0x9B begins a command).
    if (!character) {
      shown += '?';
      ++at;
    } else if ((*character < 32 && !(keep_line_feeds && *character == '\n')) || *character == 127 ||
               (*character >= 0x80 && *character <= 0x9F)) {
      shown += '?';
    } else {
      shown.append(text.substr(start, at - start));
    }
  }
  return shown;
}

std::string shown_in_code_page(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto character = next_utf8(text, at);
    if (!character) ++at;
    const auto code = character ? cp437_from_unicode(*character) : std::nullopt;
    shown += code && !is_control_character(*code) ? static_cast<char>(*code) : '?';
  }
  return shown;
}

std::optional<std::string> utf8_to_cp437_problem(std::string_view text) {
  int position = 1;
  for (std::size_t at = 0; at < text.size(); ++position) {
    const auto start = at;
    const auto character = next_utf8(text, at);
    char code[16];
    if (!character) {
      std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(text[start]));
      return "character " + std::to_string(position) + " is not UTF-8 (it begins with the byte " +
             code + ")";
    }
    if (!cp437_from_unicode(*character)) {
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*character));
      // A control or layout character is named by its code alone: written to the terminal it
      // would act (a C1 CSI begins a command) or stay unseen.
      if (acts_unseen(*character)) {
        return "character " + std::to_string(position) + " (" + code +
               ") has no place in the ledger's code page";
      }
      return "character " + std::to_string(position) + ", \"" +
             std::string(text.substr(start, at - start)) + "\" (" + code +
             "), has no place in the ledger's code page";
    }
  }
  return std::nullopt;
}

// Every report and screen line passes through here whole, and hardly one holds a control
// character: the bytes are looked at a block at a time with no branch for each byte, which the
// compiler turns into a few vector compares, and only a block that holds one is searched byte by
// byte for where it stands. The bytes after the last whole block are looked at as the block that
// ends the text, over bytes already seen, so that they too take no loop of their own.
std::optional<std::size_t> first_control_character(std::string_view text) {
  constexpr std::size_t BLOCK = 32;
  const auto block_holds_one = [&](std::size_t from) {
    // Gathered in a byte: the compiler makes vector compares of that loop, not of one into a bool.
    unsigned char found = 0;
    for (std::size_t i = 0; i < BLOCK; ++i) {
      found |= is_control_character(static_cast<unsigned char>(text[from + i]));
    }
    return found != 0;
  };
  std::size_t at = 0;
  for (; at + BLOCK <= text.size(); at += BLOCK) {
    if (block_holds_one(at)) break;
  }
  if (at + BLOCK > text.size() && at > 0 && !block_holds_one(text.size() - BLOCK)) {
    return std::nullopt;
  }
  for (; at < text.size(); ++at) {
    if (is_control_character(static_cast<unsigned char>(text[at]))) return at;
  }
  return std::nullopt;
}

std::optional<int> blank_control_characters(std::string& text) {
  const auto first = first_control_character(text);
  if (!first) return std::nullopt;
  const int code = static_cast<unsigned char>(text[*first]);
  for (std::size_t i = *first; i < text.size(); ++i) {
    if (is_control_character(static_cast<unsigned char>(text[i]))) text[i] = ' ';
  }
  return code;
}

}  // namespace kelto::platform
