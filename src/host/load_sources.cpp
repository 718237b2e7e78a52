// Finding the files of a load, and putting its reports in place.
#include "host/load_sources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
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

constexpr std::size_t REPORT_BLOCK = 64 * 1024;

// A report read a block at a time and given on in pieces of whole lines (a line feed is never
// part of a UTF-8 character), with the number of each piece's first line; a line longer than a
// block is given in parts that end before a character's first byte. A report is read twice, to be
// judged and to be copied, and never held whole: it may be tens of megabytes.
template <typename Take>
void read_report_pieces(const fs::path& report, Take take) {
  auto source = platform::open_named_for_reading(report);
  if (!source) throw LoadFault{report.string(), "cannot be read: " + source.problem->reason};
  std::string pending;
  std::vector<char> block(REPORT_BLOCK);
  std::size_t line = 1;
  const auto give = [&](std::size_t count) {
    const std::string_view piece(pending.data(), count);
    take(piece, line);
    line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
    pending.erase(0, count);
  };
  for (;;) {
    const auto got = source.file.read(block.data(), block.size());
    if (!got) {
      throw LoadFault{report.string(), std::string("cannot be read: ") + std::strerror(errno)};
    }
    if (*got == 0) break;
    pending.append(block.data(), *got);
    if (const auto feed = pending.rfind('\n'); feed != std::string::npos) {
      give(feed + 1);
    } else if (pending.size() >= REPORT_BLOCK) {
      // A character's first byte is held back with what follows it.
      std::size_t cut = pending.size();
      for (std::size_t back = 1; back <= 3 && back <= pending.size(); ++back) {
        const auto byte = static_cast<unsigned char>(pending[pending.size() - back]);
        if (byte < 0x80) break;
        if (byte >= 0xC0) {
          cut = pending.size() - back;
          break;
        }
      }
      if (cut > 0) give(cut);
    }
  }
  if (!pending.empty()) give(pending.size());
}

// How a report is to be stored, judged from all of it: UTF-8 is told by its byte order mark, or
// by letters beyond ASCII that are all well-formed UTF-8, which a report in the code page is not
// (an accented letter of the code page standing alone is a byte that begins no UTF-8 character).
ReportToStore judged_report(const fs::path& report) {
  bool first = true, marked = false, ascii = true, utf8 = true;
  std::optional<LoadFault> unstorable;  // the first line UTF-8 could not be stored from
  read_report_pieces(report, [&](std::string_view piece, std::size_t line) {
    if (std::exchange(first, false)) {
      if (platform::begins_as_utf16(piece)) {
        throw LoadFault{report.string() + ":1", "is UTF-16 text: save it as UTF-8"};
      }
      marked = piece.starts_with(platform::UTF8_MARK);
      if (marked) piece.remove_prefix(platform::UTF8_MARK.size());
    }
    if (platform::is_plain_ascii(piece)) return;
    ascii = false;
    utf8 = utf8 && platform::is_utf8(piece);
    for (std::size_t from = 0; !unstorable && from < piece.size(); ++line) {
      const auto end = std::min(piece.find('\n', from), piece.size());
      // The character counted is of this piece, which is its line but for lines past a block.
      if (const auto problem = platform::utf8_to_cp437_problem(piece.substr(from, end - from))) {
        unstorable = LoadFault{report.string() + ":" + std::to_string(line),
                               "the report is UTF-8 text, and on this line " + *problem};
      }
      from = end + 1;
    }
  });
  const bool from_utf8 = marked || (!ascii && utf8);
  if (from_utf8 && unstorable) throw *unstorable;
  return {report, from_utf8 ? ReportCoding::from_utf8 : ReportCoding::as_it_is};
}

// How a copy went: made, its name already another load's, or refused with the reason.
struct ReportCopy {
  bool name_taken = false;
  std::string problem;
};

// The report into a new file of the data directory, in the code page, synced. A report is data:
// the copy is made with the umask, as every file of the directory is, never with its source's
// mode (which may be executable, setuid or open to all).
ReportCopy copy_report(const ReportToStore& report, const fs::path& target) {
  auto copy = platform::create_new(target);
  if (!copy) return {copy.problem->error == EEXIST, copy.problem->text()};
  std::string problem;
  bool first = true;
  try {
    read_report_pieces(report.source, [&](std::string_view piece, std::size_t) {
      if (!problem.empty()) return;
      std::optional<std::string> stored;
      if (report.coding == ReportCoding::from_utf8) {
        if (std::exchange(first, false) && piece.starts_with(platform::UTF8_MARK)) {
          piece.remove_prefix(platform::UTF8_MARK.size());
        }
        stored = platform::utf8_to_cp437(piece);
        if (!stored) {
          problem = report.source.string() + " changed while it was loaded";
          return;
        }
      }
      if (!copy.file.write(stored ? std::string_view(*stored) : piece)) {
        problem = target.string() + ": " + std::strerror(errno);
      }
    });
  } catch (const LoadFault& fault) {
    problem = fault.what;
  }
  if (problem.empty() && (!copy.file.sync() || !copy.file.close())) {
    problem = target.string() + ": " + std::strerror(errno);
  }
  return {false, problem};
}

}  // namespace

std::vector<ReportToStore> judge_reports(const Sources& sources) {
  std::vector<ReportToStore> reports;
  for (const auto& report : sources.reports) reports.push_back(judged_report(report));
  return reports;
}

// A staged copy is named after its report, then a part drawn for this load alone, so that
// loads into one directory at once never write each other's copies: "UNPST001.RPT.9f3a....loading".
std::vector<fs::path> stage_reports(const fs::path& data_directory,
                                    const std::vector<ReportToStore>& reports) {
  std::vector<fs::path> staged;
  for (const auto& report : reports) {
    const auto name = upper(report.source.filename().string());
    ReportCopy copy{true, "no name of its own was free"};
    for (int attempt = 0; attempt < STAGING_ATTEMPTS && copy.name_taken; ++attempt) {
      const auto target = data_directory / (name + "." + platform::drawn_name_part() + ".loading");
      // Never over a copy that is there: that name belongs to another load.
      copy = copy_report(report, target);
      std::error_code ignored;
      if (copy.problem.empty()) {
        staged.push_back(target);
      } else if (!copy.name_taken) {
        fs::remove(target, ignored);
      }
    }
    if (!copy.problem.empty()) {
      remove_staged(staged);
      throw LoadFault{report.source.string(),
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
