// The program table, the program stack and the choice of the next program.
#include "frame/navigation.h"

#include <array>

#include "frame/report_output.h"

namespace kelto::frame {
namespace {

// Keeps the trail of programs that started one another and picks the next to run. The trail is a
// string in the common block, one character per program number, and its first five entries are
// copied to a mirror in the parameter string, so a change to one must be followed by the other.
// pop_program_stack sets the current and target numbers, push_program_and_pick_next turns the
// target into a name, and the chain functions return that name to the frame. A program's number is
// its index in this table.
constexpr std::array<std::string_view, 16> PROGRAM_TABLE{
    "",         "LDUYREND", "LDUCLSPD", "LDUAPPLY", "LDRCHECK", "LDUFEEDS", "LDRFEEDS", "LDUDROPS",
    "LDRPENDG", "LDUSETRP", "LDRPOSIT", "LDREARNS", "LDRPLANS", "LDRPRIOR", "LDRMONTH", "LDRFUNDS"};

constexpr int MIRROR_WIDTH = 5;

// 0 stands for an empty stack, which works because no program in the table has that number.
int top_of_stack(const CommonBlock& block) {
  const auto entries = stack_entries(block);
  return entries.empty() ? 0 : static_cast<unsigned char>(entries.back());
}

void empty_stack(CommonBlock& block) {
  block.ProgramStack = "0";
  write_parameter(block, parameter::STACK_MIRROR, std::string(MIRROR_WIDTH, ' '));
}

}  // namespace

std::string_view program_table_name(int number) {
  return number >= 1 && number <= 15 ? PROGRAM_TABLE[static_cast<std::size_t>(number)] : "";
}

std::string stack_entries(const CommonBlock& block) {
  // The leading "0" marks the stack; the entries follow it, the top rightmost.
  return block.ProgramStack.empty() ? std::string{} : block.ProgramStack.substr(1);
}

// The mirror stays five characters wide: entries 9 and 11 give those two codes and three blanks,
// and a sixth entry is left out.
void rewrite_stack_mirror(CommonBlock& block) {
  std::string mirror(MIRROR_WIDTH, ' ');
  const auto entries = stack_entries(block);
  mirror.replace(0, std::min<std::size_t>(entries.size(), MIRROR_WIDTH),
                 entries.substr(0, MIRROR_WIDTH));
  write_parameter(block, parameter::STACK_MIRROR, mirror);
}

void rebuild_stack_from_mirror(CommonBlock& block) {
  block.ProgramStack = "0";
  const auto mirror = read_parameter(block, parameter::STACK_MIRROR, MIRROR_WIDTH);
  // The table's numbers end at 15, so none can be taken for a blank, whose code is 32.
  const auto blank = mirror.find(' ');
  // One to four entries before the first blank; a full mirror or a blank first leaves it empty.
  if (blank != std::string::npos && blank >= 1) block.ProgramStack += mirror.substr(0, blank);
}

// The number held on entry becomes the target and the top entry the current one. With entries 9
// and 11 and 9 on entry, the target is 9, the current number 11, and 11 is popped. With 9 alone
// and 11 on entry, nothing is popped.
void pop_program_stack(Frame& frame, Navigation& navigation) {
  auto& block = frame.common();
  navigation.TargetProgramNumber = navigation.CurrentProgramNumber;
  navigation.CurrentProgramNumber = 0;
  if (!block.HandOverCode.empty() && block.HandOverCode[0] == STACK_RESET_CODE) {
    empty_stack(block);
    // The blank makes the reset act once, yet leaves the code non-empty, as start_up refuses an
    // empty one.
    block.HandOverCode = " ";
  }
  const auto entries = stack_entries(block);
  if (entries.empty()) return;
  navigation.CurrentProgramNumber = static_cast<unsigned char>(entries.back());
  // The program below the top pushed itself before it started the one that now returns.
  if (entries.size() >= 2 &&
      static_cast<unsigned char>(entries[entries.size() - 2]) == navigation.TargetProgramNumber) {
    block.ProgramStack.pop_back();
    rewrite_stack_mirror(block);
  }
}

void push_program_and_pick_next(Frame& frame, Navigation& navigation) {
  auto& block = frame.common();
  if (block.ProgramStack.empty()) block.ProgramStack = "0";
  // A program already on top is not pushed again, so running it twice in a row leaves one entry.
  if (top_of_stack(block) != navigation.CurrentProgramNumber) {
    block.ProgramStack.push_back(static_cast<char>(navigation.CurrentProgramNumber));
    rewrite_stack_mirror(block);
  }
  const auto name = program_table_name(navigation.TargetProgramNumber);
  if (!name.empty()) {
    block.ReturnProgramName = std::string(name);
  } else {
    // A target outside 1 to 15 leads to the menu, and the entry just pushed goes with the rest.
    empty_stack(block);
    block.ReturnProgramName = block.MenuProgramName;
  }
}

NextProgram chain_with_stack_reset(Frame& frame, Navigation& navigation) {
  empty_stack(frame.common());
  return {navigation.NextProgramName};
}

NextProgram chain_to_next_program(Frame& frame, Navigation& navigation) {
  push_program_and_pick_next(frame, navigation);
  auto& block = frame.common();
  const int target = navigation.TargetProgramNumber;
  // From program 9, targets 10 to 14 pass through the options form first: 10 and 11 give the codes
  // 1, 1, and 12 to 14 give 2, 1. Target 15 starts directly.
  if (navigation.CurrentProgramNumber == 9 && target >= 10 && target <= 14) {
    const char first = target <= 11 ? 1 : 2;
    // The braces build a string of two characters; parentheses would mean a repeat count and a
    // character.
    write_parameter(block, parameter::OPTIONS_FORM_CODES, std::string{first, 1});
    block.CurrentProgramName = block.ReturnProgramName;
    return {std::string(OUTPUT_OPTIONS_PROGRAM)};
  }
  return {block.ReturnProgramName};
}

void choose_next_after_report(Frame& frame, Navigation& navigation) {
  auto& block = frame.common();
  // A stopped printing is tested first, so it leads back to the options form whatever the other
  // flags say, with the request's texts left in place.
  if (navigation.PrintingStopped) {
    navigation.NextProgramName = OUTPUT_OPTIONS_PROGRAM;
  } else if (navigation.HandOffWanted && navigation.OutputToPrinter) {
    finish_report_request(frame, navigation);
    navigation.NextProgramName = block.MenuProgramName;
  } else {
    block.ReturnProgramName = OUTPUT_OPTIONS_PROGRAM;
    navigation.NextProgramName =
        navigation.OutputToScreen ? REPORT_VIEWER_PROGRAM : OUTPUT_OPTIONS_PROGRAM;
  }
}

void finish_report_request(Frame& frame, Navigation& navigation) {
  if (navigation.HandOffWanted && navigation.OutputToPrinter) hand_off_network_printing(frame);
  auto& block = frame.common();
  // The texts are cleared even when no hand-off was due.
  block.OptionsString.clear();
  block.PrintRequestText1.clear();
  block.PrintRequestText2.clear();
}

}  // namespace kelto::frame
