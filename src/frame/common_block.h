// The common block: the fixed list of shared variables that every program receives from the one
// that started it and hands on to the next, field for field and in this order. Texts are
// single-byte (code page 437) and of any length; integers are signed 16-bit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::frame {

template <std::size_t N>
using PassThrough = std::array<std::uint8_t, N>;

struct ColourPairValue {
  std::int16_t foreground = 0;
  std::int16_t background = 0;
  bool operator==(const ColourPairValue&) const = default;
};

inline constexpr std::size_t OPEN_FILE_FLAG_COUNT = 256;
inline constexpr std::size_t CREATE_BLOCK_SIZE = 256;

struct CommonBlock {
  std::string HandOverCode;
  std::string ProgramTitle;
  PassThrough<2> PassThrough3{};
  std::string CurrentProgramName;
  std::string ReturnProgramName;
  std::string OptionsString;
  std::string MenuContextText;
  PassThrough<28> PassThrough8{};
  std::string PrinterNotReadyText;
  PassThrough<52> PassThrough10{};
  std::string SavedReportTitle;
  PassThrough<28> PassThrough12{};
  std::string DataDirectory;
  std::int16_t BillingModuleFlag = 0;
  PassThrough<2> PassThrough15{};
  std::int16_t LedgerModuleFlag = 0;
  std::int16_t ReceivablesModuleFlag = 0;
  std::int16_t MediaModuleFlag = 0;
  std::int16_t PayablesModuleFlag = 0;
  PassThrough<22> PassThrough20{};
  std::int16_t MenuValueA = 0;
  std::int16_t MenuValueB = 0;
  PassThrough<4> PassThrough23{};
  std::string ProofListStamp;
  PassThrough<4> PassThrough25{};
  std::string PrintRequestText1;
  PassThrough<4> PassThrough27{};
  std::string PrintRequestText2;
  PassThrough<78> PassThrough29{};
  std::string ParameterString;
  std::string MenuProgramName;
  PassThrough<10> PassThrough32{};
  std::string PrintEjectString;
  std::string PrintSetupString;
  std::string PrintEndString;
  std::string ProgramStack;
  ColourPairValue SecondColours;
  ColourPairValue TextColours;
  ColourPairValue BannerColours;
  std::array<std::int16_t, OPEN_FILE_FLAG_COUNT> OpenFileFlags{};
  std::array<std::uint8_t, CREATE_BLOCK_SIZE> CreateBlock{};

  bool operator==(const CommonBlock&) const = default;
};

// The block as bytes, every field in order; a text is its 16-bit length and its characters.
std::string encode_common_block(const CommonBlock& block);
// nullopt when the bytes are not a whole, well-formed block.
std::optional<CommonBlock> decode_common_block(std::string_view bytes);

// Positions of the parameter string (1-based), and reading and writing them. A parameter string
// shorter than a position reads as blank there; a write pads it with blanks first.
namespace parameter {
inline constexpr int NETWORK_TYPE = 1;
inline constexpr int STATION_CODE = 2;  // 3 characters
inline constexpr int MENU_TEXT = 5;     // 35 characters
inline constexpr int FRAME_FOREGROUND = 62;
inline constexpr int FRAME_BACKGROUND = 63;
inline constexpr int SECOND_COLOURS = 64;
inline constexpr int FRAME_BORDER = 66;
inline constexpr int TEXT_COLOURS = 67;
inline constexpr int BANNER_COLOURS = 69;
inline constexpr int MESSAGE_COLOURS = 71;
inline constexpr int FIFTH_COLOURS = 73;
inline constexpr int DATE_ORDER = 106;
inline constexpr int COMPANY_NAME = 130;  // 30 characters
inline constexpr int BILLING_MODULE_SWITCH = 161;
inline constexpr int MENU_NUMBER = 183;         // 2 bytes, low byte first
inline constexpr int SETUP_STEP = 262;          // 2 digits
inline constexpr int STACK_MIRROR = 264;        // 5 characters
inline constexpr int OPTIONS_FORM_CODES = 300;  // 2 characters
inline constexpr int CHECKBOOK_MODULE_SWITCH = 378;
}  // namespace parameter

std::string read_parameter(const CommonBlock& block, int position, int width);
int read_parameter_code(const CommonBlock& block, int position);  // the character's code
void write_parameter(CommonBlock& block, int position, std::string_view text);

}  // namespace kelto::frame
