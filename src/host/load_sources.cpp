// Finding the files of a load, and putting its reports in place.
#include "host/load_sources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/code_page.h"
#include "platform/data_directory_files.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;

std::string upper(std::string text) {
  for (auto& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

constexpr std::size_t REPORT_NAME_LENGTH = 12;  // UNPSTnnn.RPT
constexpr int STAGING_ATTEMPTS = 8;

constexpr std::string_view REPORT_PREFIX = "UNPST", REPORT_ENDING = ".RPT";

// Any name a report might have been given, UNPST...RPT; only one with a plain station code
// between is a station's report.
bool looks_like_report(const std::string& name) {
  return name.starts_with(REPORT_PREFIX) && name.ends_with(REPORT_ENDING);
}
bool is_report_name(const std::string& name) {
  return name.size() == REPORT_NAME_LENGTH && looks_like_report(name) &&
         ledger_files::is_plain_station_code(
             name.substr(REPORT_PREFIX.size(),
                         REPORT_NAME_LENGTH - REPORT_PREFIX.size() - REPORT_ENDING.size()));
}

// A name that begins as a station's file does, for the refusal to say how such a name goes on.
std::string station_file_hint(const std::string& file_name) {
  for (const auto& entry : ledger_files::data_file_catalogue()) {
    if (entry.per_station && file_name.starts_with(entry.name)) {
      return " (a station's file is " + std::string(entry.name) +
             " followed by the station's three letters or digits: " + std::string(entry.name) +
             "001)";
    }
  }
  return "";
}

void add_source(const fs::path& path, Sources& sources) {
  const auto name = upper(path.filename().string());
  if (is_report_name(name)) {
    sources.reports.push_back(path);
    return;
  }
  if (looks_like_report(name)) {
    throw LoadFault{path.string(), "no station's unposted entries report is named \"" + name +
                                       "\" (it is UNPST, the station's three letters or digits "
                                       "and .RPT: UNPST001.RPT)"};
  }
  if (!name.ends_with(".CSV")) {
    throw LoadFault{path.string(), "neither a CSV file nor an unposted entries report"};
  }
  const auto file_name = name.substr(0, name.size() - 4);
  const auto* catalogue_entry = ledger_files::find_data_file(file_name);
  if (!catalogue_entry) {
    throw LoadFault{path.string(), "no data file of the ledger is named \"" + file_name + "\"" +
                                       station_file_hint(file_name)};
  }
  sources.tables.push_back({path, catalogue_entry, file_name});
}

bool is_load_file_name(const std::string& upper_name) {
  return upper_name.ends_with(".CSV") || looks_like_report(upper_name);
}

// The files of a folder named as a load takes them, in name order, whatever they are: one that
// is not a plain file is refused, never passed over.
std::vector<fs::path> load_files_in(const fs::path& folder, std::error_code& error) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const auto name = upper(entry.path().filename().string());
    // A report is copied as it stands: found in a folder, a link could copy any file the
    // operator may read into the data directory. Named on the command line it is taken.
    if (looks_like_report(name) && entry.is_symlink()) {
      throw LoadFault{entry.path().string(),
                      "is a symbolic link; name the report itself to load it"};
    }
    if (is_load_file_name(name)) entries.push_back(entry.path());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A folder that gives nothing to load is a mistake: a wrong folder, or one a level too high.
[[noreturn]] void refuse_empty_folder(const fs::path& folder) {
  std::vector<std::string> below;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code inner;
    if (entry.is_directory(inner) && !load_files_in(entry.path(), inner).empty()) {
      below.push_back(entry.path().filename().string());
    }
  }
  std::sort(below.begin(), below.end());
  std::string what = "nothing to load was found here: no CSV file and no unposted entries report";
  if (!below.empty()) {
    std::string names;
    for (const auto& name : below) names += (names.empty() ? "" : ", ") + name;
    what += "; the folder" + std::string(below.size() == 1 ? " " : "s ") + names +
            (below.size() == 1 ? " holds" : " hold") + " some: name " +
            (below.size() == 1 ? "it" : "them") + " instead";
  }
  throw LoadFault{folder.string(), what};
}

// Why a path is not taken, in words for the operator: what it is, where it is neither a plain file
// nor (when named alone) a folder.
std::string not_taken(const fs::path& path, bool in_folder) {
  // A path this login may not reach (a folder on its way is another login's alone) is there,
  // not missing: the system's reason is said.
  const auto unreachable = [](const std::error_code& error) {
    return error && error != std::errc::no_such_file_or_directory &&
           error != std::errc::not_a_directory;
  };
  std::error_code error;
  const auto itself = fs::symlink_status(path, error);
  if (unreachable(error)) return "cannot be reached: " + error.message();
  if (!fs::exists(itself)) return "no such file or folder";
  const auto target = fs::status(path, error);
  if (unreachable(error)) return "is a link that cannot be followed: " + error.message();
  if (!fs::exists(target)) return "is a link to nothing: no such file or folder";
  const std::string what = fs::is_directory(target) ? "a folder"
                           : fs::is_fifo(target)    ? "a FIFO"
                           : fs::is_socket(target)  ? "a socket"
                           : fs::is_block_file(target) || fs::is_character_file(target)
                               ? "a device"
                               : "something else";
  return (in_folder ? "is not a plain file: " : "is neither a plain file nor a folder: ") + what;
}

void add_plain_source(const fs::path& path, Sources& sources) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) throw LoadFault{path.string(), not_taken(path, true)};
  add_source(path, sources);
}

// The report's own name, from the name of its staged copy.
fs::path placed_name(const fs::path& staged) {
  return staged.parent_path() / staged.filename().string().substr(0, REPORT_NAME_LENGTH);
}

}  // namespace

Sources collect_sources(const std::vector<fs::path>& paths) {
  Sources sources;
  for (const auto& path : paths) {
    // An empty argument (a script's variable that was never set) is named as what it is.
    if (path.empty()) throw LoadFault{"\"\"", "an empty path names no file or folder"};
    std::error_code error;
    if (fs::is_directory(path, error)) {
      const auto entries = load_files_in(path, error);
      if (error) throw LoadFault{path.string(), "cannot be read: " + error.message()};
      if (entries.empty()) refuse_empty_folder(path);
      for (const auto& entry : entries) add_plain_source(entry, sources);
    } else if (fs::is_regular_file(path, error)) {
      add_source(path, sources);
    } else {
      throw LoadFault{path.string(), not_taken(path, false)};
    }
  }
  return sources;
}

namespace {

// The report's bytes as they stand, or why they cannot be read.
std::string read_report(const fs::path& report) {
  auto source = platform::open_named_for_reading(report);
  if (!source) throw LoadFault{report.string(), "cannot be read: " + source.problem->reason};
  std::string text;
  std::vector<char> block(64 * 1024);
  for (;;) {
    const auto got = source.file.read(block.data(), block.size());
    if (!got) {
      throw LoadFault{report.string(), std::string("cannot be read: ") + std::strerror(errno)};
    }
    if (*got == 0) return text;
    text.append(block.data(), *got);
  }
}

std::string stored_report_text(const fs::path& report, std::string text) {
  if (platform::begins_as_utf16(text)) {
    throw LoadFault{report.string() + ":1", "is UTF-16 text: save it as UTF-8"};
  }
  const bool marked = text.starts_with(platform::UTF8_MARK);
  if (marked) text.erase(0, platform::UTF8_MARK.size());
  if (platform::is_plain_ascii(text) || (!marked && !platform::is_utf8(text))) return text;
  if (auto stored = platform::utf8_to_cp437(text)) return std::move(*stored);
  // A line feed is never part of a UTF-8 character, so the line that holds the fault tells.
  std::size_t line = 1;
  for (std::size_t from = 0; from <= text.size(); ++line) {
    const auto end = std::min(text.find('\n', from), text.size());
    if (const auto problem =
            platform::utf8_to_cp437_problem(std::string_view(text).substr(from, end - from))) {
      throw LoadFault{report.string() + ":" + std::to_string(line),
                      "the report is UTF-8 text, and on this line " + *problem};
    }
    from = end + 1;
  }
  throw LoadFault{report.string(), "the report is UTF-8 text that the code page cannot hold"};
}

// How a copy went: made, its name already another load's, or refused with the reason.
struct ReportCopy {
  bool name_taken = false;
  std::string problem;
};

// The report's text into a new file of the data directory, synced. A report is data: the copy is
// made with the umask, as every file of the directory is, never with its source's mode (which
// may be executable, setuid or open to all).
ReportCopy copy_report(std::string_view text, const fs::path& target) {
  auto copy = platform::create_new(target);
  if (!copy) return {copy.problem->error == EEXIST, copy.problem->text()};
  if (!copy.file.write(text) || !copy.file.sync() || !copy.file.close()) {
    return {false, target.string() + ": " + std::strerror(errno)};
  }
  return {};
}

}  // namespace

std::vector<ReportText> read_reports(const Sources& sources) {
  std::vector<ReportText> reports;
  for (const auto& report : sources.reports) {
    reports.push_back({report, stored_report_text(report, read_report(report))});
  }
  return reports;
}

// A staged copy is named after its report, then a part drawn for this load alone, so that
// loads into one directory at once never write each other's copies: "UNPST001.RPT.9f3a....loading".
std::vector<fs::path> stage_reports(const fs::path& data_directory,
                                    const std::vector<ReportText>& reports) {
  std::vector<fs::path> staged;
  for (const auto& [report, text] : reports) {
    const auto name = upper(report.filename().string());
    ReportCopy copy{true, "no name of its own was free"};
    for (int attempt = 0; attempt < STAGING_ATTEMPTS && copy.name_taken; ++attempt) {
      const auto target = data_directory / (name + "." + platform::drawn_name_part() + ".loading");
      // Never over a copy that is there: that name belongs to another load.
      copy = copy_report(text, target);
      std::error_code ignored;
      if (copy.problem.empty()) {
        staged.push_back(target);
      } else if (!copy.name_taken) {
        fs::remove(target, ignored);
      }
    }
    if (!copy.problem.empty()) {
      remove_staged(staged);
      throw LoadFault{report.string(),
                      "cannot be copied into " + data_directory.string() + ": " + copy.problem};
    }
  }
  return staged;
}

void place_reports(const std::vector<fs::path>& staged) {
  for (const auto& path : staged) {
    const auto target = placed_name(path);
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
      throw LoadFault{
          target.string(),
          "the data files were loaded, but the report cannot be put in place: " + error.message()};
    }
  }
  if (staged.empty()) return;
  if (const auto problem = platform::sync_directory_of(staged.front())) {
    throw LoadFault{problem->path.string(),
                    "the reports were put in place, but not synced: " + problem->reason};
  }
}

void remove_staged(const std::vector<fs::path>& staged) {
  for (const auto& path : staged) {
    std::error_code error;
    fs::remove(path, error);
  }
}
}  // namespace kelto::host
