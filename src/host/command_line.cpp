// Parsing and checking the `kelto` command line.
#include "host/command_line.h"

#include <algorithm>
#include <functional>
#include <map>

#include "host/jobs.h"
#include "host/option_values.h"
#include "platform/code_page.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace kelto::host {
namespace {

// A station code in any case, made capitals as the ledger keeps it.
bool is_station_code(std::string& code) {
  // The folding is done in the caller's own string, so a code that passes is already in capitals
  // when --station stores it: "ab1" is kept as "AB1".
  for (auto& c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return platform::is_station_code(code);
}

// The keys --keys takes by name, as the help lists them; any other key is one character.
constexpr std::string_view KEY_NAMES =
    "F1 to F10, Enter, Esc, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn, Del, Shift-Tab, "
    "Backspace or one character";

// A digit must stand alone: "7" passes, while "10" is refused because of its length.
bool is_destination(const std::string& text) {
  return text == "screen" || text == "printer" ||
         (text.size() == 1 && text[0] >= '0' && text[0] <= '9');
}

// What is wrong with a --now text: not the shape YYYY-MM-DDTHH:MM, or a day or time that does
// not exist.
std::optional<std::string> clock_problem(const std::string& text) {
  // The parser alone decides whether the text is good; everything after this line only picks the
  // wording of the refusal.
  if (platform::parse_local_time(text)) return std::nullopt;
  // In this pattern d stands for a digit, and the dashes, the T and the colon must match
  // themselves.
  constexpr std::string_view SHAPE = "dddd-dd-ddTdd:dd";
  const bool shaped = text.size() == SHAPE.size() &&
                      std::equal(SHAPE.begin(), SHAPE.end(), text.begin(), [](char want, char c) {
                        return want == 'd' ? c >= '0' && c <= '9' : c == want;
                      });
  if (!shaped) return "\"" + text + "\" is not YYYY-MM-DDTHH:MM";
  // The first 11 characters are the date with its T, so this tries the same day at midnight.
  // "2023-02-30T10:00" is tried as "2023-02-30T00:00" and fails, which puts the blame on the date.
  // If midnight parses, only the time can be wrong.
  if (!platform::parse_local_time(text.substr(0, 11) + "00:00")) {
    return "the date " + text.substr(0, 10) + " does not exist";
  }
  return "the time " + text.substr(11) + " does not exist";
}

// Keys are added to the list in the order typed. A comma always separates, so it cannot itself be
// given as a key. Names before a bad one stay in the list, but the problem returned makes parse
// give back no command at all.
std::optional<std::string> parse_keys(const std::string& list, std::vector<std::string>& keys) {
  std::size_t start = 0;
  for (;;) {
    const auto comma = list.find(',', start);
    // With no comma left, the count is npos and substr takes the rest of the list: "F1,Enter"
    // gives "F1", then "Enter".
    const auto name = list.substr(start, comma == std::string::npos ? comma : comma - start);
    const auto key = platform::key_from_name(name);
    if (!key) return "--keys: \"" + name + "\" is not a key (" + std::string(KEY_NAMES) + ")";
    keys.push_back(*key);
    if (comma == std::string::npos) return std::nullopt;
    start = comma + 1;
  }
}

// The options text is typed in UTF-8 and read by the programs in the code page, one character a
// position, as the form takes it: a character the code page lacks, or one no field can be
// typed with (a control character), is refused.
std::optional<std::string> options_text_problem(const std::string& utf8) {
  // This check must come first, as the conversion below is dereferenced without a test of its own.
  if (auto problem = platform::utf8_to_cp437_problem(utf8)) return problem;
  const auto text = *platform::utf8_to_cp437(utf8);
  const auto at = platform::first_control_character(text);
  if (!at) return std::nullopt;
  // The code page has one byte for each character, so the byte index plus one is the position as
  // the user counts it: index 0 is reported as character 1.
  return "character " + std::to_string(*at + 1) + " is a control character (code " +
         std::to_string(static_cast<unsigned char>(text[*at])) + "), which no field holds";
}

// Walks the arguments once, gathering them into command_, and leaves the checks that need the
// whole line to finish. The steps return nothing when all is well and otherwise the text of the
// problem. State builds up in the members, so one parser serves one command line.
class Parser {
 public:
  explicit Parser(std::span<const std::string> arguments) : arguments_(arguments) {}
  ParsedCommand parse();

 private:
  std::optional<std::string> flag(const std::string& argument, std::size_t& i);
  std::optional<std::string> value_of(const std::string& name, const std::string& inline_value,
                                      bool has_inline, std::size_t& i, std::string& value);
  std::optional<std::string> verb_argument(const std::string& argument);
  std::optional<std::string> finish();

  // Only a view: the caller's strings must outlive the parser.
  std::span<const std::string> arguments_;
  Command command_;
  bool verb_given_ = false;
  // Set by --options, --to and --keys, even with an empty text or key list, so that finish can
  // refuse them for verbs other than run.
  bool options_flags_ = false;
  // Kept apart from options_flags_ because a job that prints nothing refuses --to but may still
  // take --keys.
  bool destination_given_ = false;
};

std::optional<std::string> Parser::value_of(const std::string& name,
                                            const std::string& inline_value, bool has_inline,
                                            std::size_t& i, std::string& value) {
  // An inline value counts even when empty: "--options=" gives an empty text and leaves the next
  // argument alone.
  if (has_inline) {
    value = inline_value;
    return std::nullopt;
  }
  if (i + 1 >= arguments_.size()) return name + " needs a value";
  // Moving the caller's index past the value keeps parse from reading it again as an argument. The
  // value is taken whatever it looks like, even with a leading dash.
  value = arguments_[++i];
  return std::nullopt;
}

std::optional<std::string> Parser::flag(const std::string& argument, std::size_t& i) {
  // Only the first equals sign splits, so "--options=A=B" gives the name "--options" and the value
  // "A=B".
  const auto equals = argument.find('=');
  const std::string name = argument.substr(0, equals);
  const bool has_inline = equals != std::string::npos;
  const std::string inline_value = has_inline ? argument.substr(equals + 1) : "";
  if (name == "--help" || name == "-h") {
    command_.verb = Verb::help;
    return std::nullopt;
  }
  if (name == "--network" || name == "--replace") {
    if (has_inline) return name + " takes no value";
    (name == "--network" ? command_.network : command_.replace) = true;
    return std::nullopt;
  }
  // The handlers below hold this by reference: it is still empty when the map is built and is
  // filled by value_of before the chosen handler runs.
  std::string value;
  const std::map<std::string, std::function<std::optional<std::string>()>> flags{
      {"--data",
       [&]() -> std::optional<std::string> {
         if (value.empty()) return "--data needs a directory";
         command_.data = value;
         return std::nullopt;
       }},
      {"--station",
       [&]() -> std::optional<std::string> {
         if (!is_station_code(value))
           return "--station: \"" + value + "\" is not three letters or digits";
         command_.station = value;
         return std::nullopt;
       }},
      {"--printer",
       [&]() -> std::optional<std::string> {
         if (value.empty()) return "--printer needs a path";
         command_.printer = value;
         return std::nullopt;
       }},
      {"--now",
       [&]() -> std::optional<std::string> {
         if (auto problem = clock_problem(value)) return "--now: " + *problem;
         command_.now = value;
         return std::nullopt;
       }},
      {"--options",
       [&]() -> std::optional<std::string> {
         if (auto problem = options_text_problem(value)) return "--options: " + *problem;
         command_.options = platform::utf8_to_cp437(value);
         options_flags_ = true;
         return std::nullopt;
       }},
      {"--to",
       [&]() -> std::optional<std::string> {
         if (!is_destination(value))
           return "--to: \"" + value + "\" is not screen, printer or 0 to 9";
         command_.destination = value;
         options_flags_ = true;
         destination_given_ = true;
         return std::nullopt;
       }},
      {"--keys",
       [&]() -> std::optional<std::string> {
         options_flags_ = true;
         // A repeated --keys adds to the keys already given, whereas a repeat of the other flags
         // with a value replaces the earlier one.
         return parse_keys(value, command_.keys);
       }},
  };
  // The name is looked up before a value is fetched, so a misspelt flag at the end of the line is
  // called unknown and not short of a value.
  const auto found = flags.find(name);
  if (found == flags.end()) return "unknown flag " + name;
  if (auto problem = value_of(name, inline_value, has_inline, i, value)) return problem;
  return found->second();
}

std::optional<std::string> Parser::verb_argument(const std::string& argument) {
  if (!verb_given_) {
    verb_given_ = true;
    if (argument == "load")
      command_.verb = Verb::load;
    else if (argument == "dump")
      command_.verb = Verb::dump;
    else if (argument == "run")
      command_.verb = Verb::run;
    else if (argument == "help")
      command_.verb = Verb::help;
    else
      return "unknown command \"" + argument + "\" (load, dump, run, or none for the menu)";
    return std::nullopt;
  }
  // load takes any number of paths, while dump and run take one name; a second falls through to
  // the refusal at the end.
  if (command_.verb == Verb::load) {
    command_.paths.push_back(argument);
    return std::nullopt;
  }
  if ((command_.verb == Verb::dump || command_.verb == Verb::run) && command_.name.empty()) {
    command_.name = argument;
    return std::nullopt;
  }
  return "unexpected argument \"" + argument + "\"";
}

// These checks wait until every argument is read because flags may stand before the verb, as in
// "--to printer run" and a program name.
std::optional<std::string> Parser::finish() {
  if (command_.verb == Verb::help) return std::nullopt;
  if (command_.verb == Verb::load && command_.paths.empty()) return "load needs a file or folder";
  if (command_.verb != Verb::load && command_.replace) return "--replace belongs to load";
  if (command_.verb == Verb::dump && command_.name.empty()) return "dump needs a file name";
  if (command_.verb != Verb::run && options_flags_) {
    return "--options, --to and --keys belong to run";
  }
  if (command_.verb != Verb::run) return std::nullopt;
  if (command_.name.empty()) return "run needs a program";
  const auto* job = find_job(command_.name);
  if (!job) return "run: \"" + command_.name + "\" is not one of the ledger's jobs";
  const auto* layout = options_layout(job->program);
  if (!layout && destination_given_) {
    if (job->program == "LDUCLSPD") {
      return "--to: LDUCLSPD sends each statement where the station's saved options send it";
    }
    return "--to: " + command_.name + " prints nothing, so there is nowhere to send it";
  }
  if (layout && layout->printer_only && command_.destination == "screen") {
    return "--to: " + command_.name + " always prints: give printer or 0 to 9";
  }
  // An empty --options text is let through here, since it asks for nothing.
  if (!layout || job->start == "LDUFEEDS") {
    if (command_.options && !command_.options->empty()) {
      return command_.name + " takes no options text";
    }
    return std::nullopt;
  }
  if (command_.options) {
    if (auto problem = check_options_text(*layout, *command_.options)) {
      // The options were converted to the code page when read, so the problem found in them is
      // turned back into UTF-8 for the command line.
      return "--options: " + platform::cp437_to_utf8(problem->what);
    }
  }
  return std::nullopt;
}

ParsedCommand Parser::parse() {
  // Counted by index because flag moves it on when a value is a separate argument.
  for (std::size_t i = 0; i < arguments_.size(); ++i) {
    const auto& argument = arguments_[i];
    auto problem = argument.starts_with("-") ? flag(argument, i) : verb_argument(argument);
    if (problem) return {std::nullopt, *problem};
  }
  if (auto problem = finish()) return {std::nullopt, *problem};
  return {command_, {}};
}

}  // namespace

ParsedCommand parse_command_line(std::span<const std::string> arguments) {
  return Parser(arguments).parse();
}

// Expects a text that is_destination accepts, or an empty one, which means the screen. A digit
// stands for itself: "3" gives '3'.
char destination_letter(const std::string& destination) {
  if (destination == "screen") return 'S';
  if (destination == "printer") return 'L';
  return destination.empty() ? 'S' : destination[0];
}

}  // namespace kelto::host
