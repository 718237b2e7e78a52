// Filling the common block and the parameter string for a station's first program.
#include "host/station_setup.h"

namespace kelto::host {
namespace {

namespace parameter = frame::parameter;

constexpr std::string_view MENU_TEXT = "KELTO GENERAL LEDGER";
constexpr int PARAMETER_LENGTH = 400;

// Colours of the screen: white on blue, yellow for what stands out, black on cyan for messages.
struct Colour {
  int position;
  int code;
};
// Where a name appears twice, the plain position takes the foreground and the one after it the
// background: MESSAGE_COLOURS holds 0 and the next position 3, black on cyan.
constexpr Colour COLOURS[] = {
    {parameter::FRAME_FOREGROUND, 15},   {parameter::FRAME_BACKGROUND, 1},
    {parameter::SECOND_COLOURS, 14},     {parameter::SECOND_COLOURS + 1, 1},
    {parameter::FRAME_BORDER, 11},       {parameter::TEXT_COLOURS, 15},
    {parameter::TEXT_COLOURS + 1, 1},    {parameter::BANNER_COLOURS, 14},
    {parameter::BANNER_COLOURS + 1, 1},  {parameter::MESSAGE_COLOURS, 0},
    {parameter::MESSAGE_COLOURS + 1, 3}, {parameter::FIFTH_COLOURS, 7},
    {parameter::FIFTH_COLOURS + 1, 1},
};

// The value becomes one raw byte, not digits: code(14) is a one-character string holding 14, and
// code(0) holds a zero byte instead of being empty, so two codes joined give two positions.
std::string code(int value) { return std::string(1, static_cast<char>(value)); }

std::string parameter_string(const StationChoice& choice) {
  frame::CommonBlock scratch;
  // Blanks first, so a position that none of the writes below reaches reads as a blank.
  scratch.ParameterString.assign(PARAMETER_LENGTH, ' ');
  frame::write_parameter(scratch, parameter::NETWORK_TYPE, code(choice.network ? 1 : 0));
  frame::write_parameter(scratch, parameter::STATION_CODE, choice.station_code);
  std::string menu_text(MENU_TEXT);
  // Fixes the text at 35 characters: the 20 of MENU_TEXT get 15 blanks after them, and a text
  // longer than 35 would be cut.
  menu_text.resize(35, ' ');
  frame::write_parameter(scratch, parameter::MENU_TEXT, menu_text);
  for (const auto& colour : COLOURS) {
    frame::write_parameter(scratch, colour.position, code(colour.code));
  }
  frame::write_parameter(scratch, parameter::DATE_ORDER, code(1));
  frame::write_parameter(scratch, parameter::MENU_NUMBER, code(1) + code(0));
  frame::write_parameter(scratch, parameter::OPTIONS_FORM_CODES, code(0) + code(0));
  return scratch.ParameterString;
}

}  // namespace

frame::HandOver make_hand_over(const StationChoice& choice, const LedgerSummary& summary,
                               int node_number) {
  frame::HandOver hand_over;
  auto& block = hand_over.common;
  block.HandOverCode = "0";
  block.MenuProgramName = std::string(MENU_PROGRAM);
  block.ReturnProgramName = std::string(MENU_PROGRAM);
  block.DataDirectory = choice.data_directory.string();
  // The closing slash is added only when it is not there already: /books becomes /books/, and
  // /books/ stays as it is.
  if (!block.DataDirectory.ends_with('/')) block.DataDirectory += '/';
  block.PrinterNotReadyText = std::string(PRINTER_NOT_READY_TEXT);
  block.PrintEjectString = "\f";
  block.ProgramStack = "0";
  block.ParameterString = parameter_string(choice);
  // Comes after the fixed values, so where both fill a field the summary's value stands.
  apply_ledger_summary(block, summary);

  auto& station = hand_over.station;
  station.printer_path = choice.printer_path;
  station.fixed_clock = choice.fixed_clock;
  station.node_number = node_number;
  return hand_over;
}

}  // namespace kelto::host
