// Code page 437, the single-byte character set of every text inside the system, and its
// conversion to and from UTF-8 at the edges (terminal, printer, standard output, CSV).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::platform {

// Codes below 128 are ASCII, control characters included; utf8_to_cp437 gives nullopt for text
// that is not UTF-8 or holds a character the code page lacks.
std::string cp437_to_utf8(std::string_view text);
// True when no byte of the text is above 127: such a text reads the same in the code page and
// in UTF-8, and needs no conversion.
bool is_plain_ascii(std::string_view text);
std::optional<std::string> utf8_to_cp437(std::string_view text);
// True when every byte of the text belongs to a well-formed UTF-8 character.
bool is_utf8(std::string_view text);
// True when the first bytes of a file (two or more) are those of UTF-16 text: its byte order
// mark, or a NUL beside the first letter, which no text in UTF-8 or the code page begins with.
bool begins_as_utf16(std::string_view head);
// The byte order mark some programs write before UTF-8 text.
inline constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
// Why utf8_to_cp437 refuses the text, in words for the operator: the first character the code
// page lacks, by name and position ("character 4, \"€\" (U+20AC), has no place in the code
// page"), or the first byte that is not UTF-8; none when the text converts.
std::optional<std::string> utf8_to_cp437_problem(std::string_view text);
// UTF-8 text from outside (a name, a value, a path) as it may go to the operator's terminal in a
// message: a control character (a C0 code, DEL, or a C1 code) and a byte that is not UTF-8 show
// as "?" rather than acting on the terminal; line feeds stay when `keep_line_feeds`, to part the
// lines of a message.
std::string shown_on_terminal(std::string_view text, bool keep_line_feeds = false);
// UTF-8 text from outside (a path) as a screen or a message of the programs shows it, in the
// code page: a character the code page lacks, a byte that is not UTF-8 and a control character
// each show as "?".
std::string shown_in_code_page(std::string_view text);
// The Unicode character a code page 437 code stands for; codes 1 to 31 and 127 as the glyphs a
// PC screen shows for them, code 0 as a blank.
char32_t cp437_glyph(unsigned char code);
// The capital of a code page letter that has one in the code page (a to z, and é, ñ, ü and the
// others that have their capital beside them); any other code as it is.
char cp437_capital(char code);
// The code for a Unicode character, nullopt when the code page has none.
std::optional<unsigned char> cp437_from_unicode(char32_t character);
// A control character of the code page: codes 0 to 31 and 127, which act on a printer or a
// terminal rather than show.
constexpr bool is_control_character(unsigned char code) { return code < 32 || code == 127; }
// Where the text's first control character stands; nullopt when it holds none.
std::optional<std::size_t> first_control_character(std::string_view text);
// Makes each control character of the text (codes 0 to 31 and 127) a blank, so that a text a
// record holds cannot act on a printer or a terminal, nor split a line; gives the first code so
// replaced, nullopt when there was none.
std::optional<int> blank_control_characters(std::string& text);

}  // namespace kelto::platform
