// The `kelto` command line: a verb (the menu when none), its arguments, and the flags, which may
// stand before or after the verb.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelto::host {

enum class Verb { menu, load, dump, run, help };

struct Command {
  Verb verb = Verb::menu;
  bool replace = false;
  std::vector<std::string> paths;  // load
  std::string name;                // dump NAME, run PROGRAM
  std::optional<std::string> options;
  std::string destination;        // --to as given; empty when it was not
  std::vector<std::string> keys;  // key texts, as the programs read them

  std::string data = "data";
  std::string station = "001";
  bool network = false;
  std::string printer;
  std::string now;
};

struct ParsedCommand {
  std::optional<Command> command;
  std::string error;  // one line, when the command line is wrong
};
ParsedCommand parse_command_line(std::span<const std::string> arguments);

// The destination character of the output block for a --to value.
char destination_letter(const std::string& destination);

// The whole help text.
std::string help_text();

}  // namespace kelto::host
