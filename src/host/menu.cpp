// The menu screen and the start of the job chosen on it.
#include "host/menu.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/errors.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "host/jobs.h"
#include "host/key_lines.h"
#include "host/keys.h"
#include "host/report_viewer.h"
#include "host/road.h"
#include "ledger_files/period.h"
#include "platform/code_page.h"
#include "platform/data_directory_files.h"
#include "platform/printer.h"
#include "platform/terminal.h"

namespace kelto::host {
namespace {

constexpr int FIRST_JOB_ROW = 7;
constexpr int JOBS_PER_COLUMN = 10;
constexpr int MESSAGE_ROW = 21;
// A message of more lines (a long path in it) starts higher, up to the row below the jobs, and
// the last job's lines move up before it: the last job keeps one row at least.
constexpr int JOB_ROW = MESSAGE_ROW - 2;
constexpr int FIRST_FREE_ROW = FIRST_JOB_ROW + JOBS_PER_COLUMN;
constexpr std::size_t MESSAGE_LINES = MESSAGE_ROW + 1 - FIRST_FREE_ROW;
constexpr std::size_t MESSAGE_WIDTH = 76;
constexpr std::string_view MENU_KEYS =
    "A letter or the arrows and Enter choose a job.  V views the last printed job.";
constexpr std::string_view LEAVE_KEY = "Esc leaves the ledger.";
constexpr std::string_view LEAVE_QUESTION = "Leave the ledger?  Y leaves, any other key stays.";
// The heading says what the books hold now: while the menu waits, another station may open a
// period or load other books, so they are read again this often.
constexpr auto READ_AGAIN_EVERY = std::chrono::seconds(2);

struct MenuState {
  LedgerSummary summary;
  std::string message;
  std::string read_problem;
  std::size_t chosen = 0;
};

// A FIFO or a device keeps nothing that could be shown again; which one it is, as the operator
// knows it.
std::string kept_nowhere(const std::filesystem::path& place) {
  std::error_code error;
  switch (std::filesystem::status(place, error).type()) {
    case std::filesystem::file_type::fifo:
      return "a FIFO";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
      return "a device";
    default:
      return "a FIFO or a device";
  }
}

// Where the station's last job went, as the menu names it, on the rows it is given (one or two):
// when the whole does not fit on one row, the place goes on a row of its own with what is said
// after it, or, with one row, keeps as much of its end as fits.
std::vector<std::string> last_job_lines(const frame::Frame& frame, int rows) {
  const auto job = frame::last_printed_job(frame.hand_over.station);
  const auto shown = [&](std::string_view before, const std::string& after) {
    const auto around = after.size() + (rows > 1 ? 0 : before.size());
    const auto place = frame::place_within(frame::job_place(frame, job.place),
                                           MESSAGE_WIDTH - std::min(around, MESSAGE_WIDTH));
    const auto whole = std::string(before) + place + after;
    if (whole.size() <= MESSAGE_WIDTH) return std::vector<std::string>{whole};
    return std::vector<std::string>{std::string(before.substr(0, before.size() - 1)),
                                    place + after};
  };
  // A job the operator stopped holds what got out before Esc, never the whole report.
  const std::string_view last = job.stopped ? "Last job, stopped part way: " : "Last printed job: ";
  switch (job.kind) {
    case platform::PrintedJob::Kind::none:
      return {"No job printed yet."};
    case platform::PrintedJob::Kind::device:
      return shown(job.stopped ? "Last job, stopped part way, went to " : "Last job went to ",
                   " (" + kept_nowhere(job.place) + ").");
    case platform::PrintedJob::Kind::appended_file:
      return shown(std::string(last) + "the end of ", frame::job_whereabouts(job.place));
    default:
      return shown(last, frame::job_whereabouts(job.place));
  }
}

// V: the last job alone, or why it cannot be shown.
void view_last_job(frame::Frame& frame, MenuState& state) {
  const auto job = frame::last_printed_job(frame.station());
  if (job.kind == platform::PrintedJob::Kind::none) {
    state.message = "No printed job to view.";
  } else if (job.kind == platform::PrintedJob::Kind::device) {
    state.message = "The last job went to " + frame::job_place(frame, job.place) + ", " +
                    kept_nowhere(job.place) + ": what went there cannot be shown again.";
  } else {
    state.message = show_printed_job(frame, job.place, "Last printed job");
  }
}

void draw_heading(frame::Frame& frame, const MenuState& state) {
  const auto& summary = state.summary;
  // Books that are there but cannot be read are not to be loaded anew: the message below says why
  // they cannot be read. Books with a blank company name are loaded all the same.
  std::string company = summary.company;
  if (!state.read_problem.empty() && company.empty()) {
    company = "No company shown: its books cannot be read";
  } else if (summary.control_record && company.empty()) {
    company = "No company name in the control record (GLCTL)";
  } else if (company.empty()) {
    company = "No company: load its books with kelto load";
  }
  frame::show_text_at(frame, 4, 3, company);
  if (!summary.current_period.empty()) {
    frame::show_text_at(frame, 5, 3,
                        "Open periods " + ledger_files::period_display(summary.first_open_period) +
                            " to " + ledger_files::period_display(summary.current_period));
  }
}

void draw_jobs(frame::Frame& frame, const MenuState& state) {
  const auto jobs = menu_jobs();
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const int row = FIRST_JOB_ROW + static_cast<int>(i) % JOBS_PER_COLUMN;
    const int column = i < JOBS_PER_COLUMN ? 3 : 42;
    const std::string mark = i == state.chosen ? "> " : "  ";
    frame::show_text_at(frame, row, column,
                        mark + std::string(1, jobs[i].key) + "  " + std::string(jobs[i].name));
  }
}

void draw_menu(frame::Frame& frame, const MenuState& state) {
  frame::clear_screen_with_frame(frame);
  draw_heading(frame, state);
  draw_jobs(frame, state);
  // A long message, such as why the data files cannot be read, goes on to the row below, and
  // one longer still starts higher: the last job takes the rows above it.
  auto message = frame::wrap_words(state.message, MESSAGE_WIDTH);
  // Longer still, the message keeps its end, which says why (a path runs on before it): what is
  // left out is marked.
  if (message.size() > MESSAGE_LINES) {
    const auto last = frame::place_within("..." + message.back(), MESSAGE_WIDTH);
    message.resize(MESSAGE_LINES - 1);
    message.push_back(last);
  }
  const auto lines = message.size();
  const int first = std::min(MESSAGE_ROW, MESSAGE_ROW + 2 - static_cast<int>(lines));
  const int job_rows = std::clamp(first - JOB_ROW, 1, 2);
  int job_row = first - job_rows;
  for (const auto& line : last_job_lines(frame, job_rows))
    frame::show_text_at(frame, job_row++, 3, line);
  for (std::size_t line = 0; line < lines; ++line) {
    const int row = first + static_cast<int>(line);
    frame::show_text_at(frame, row, 3, std::string(MESSAGE_WIDTH + 2, ' '));
    show_message_at(frame, row, 3, message[line]);
  }
  show_key_lines(frame, MENU_KEYS, LEAVE_KEY);
}

// The job, or why it cannot start: the message stays on the menu.
std::optional<frame::NextProgram> choose(frame::Frame& frame, const Job& job, MenuState& state) {
  if (const auto missing = missing_program(job); !missing.empty()) {
    state.message = std::string(job.name) + ": " + missing + " is not installed.";
    return std::nullopt;
  }
  if (!state.summary.ledger && job.program != "LDRPENDG") {
    state.message = "There are no ledger files here yet: load the books with kelto load.";
    return std::nullopt;
  }
  return start_job(frame, job);
}

// One key on the menu: a job to start, or none to stay.
std::optional<frame::NextProgram> handle_key(frame::Frame& frame, const std::string& key,
                                             MenuState& state) {
  const auto jobs = menu_jobs();
  state.message.clear();
  if (key == keys::DOWN) state.chosen = (state.chosen + 1) % jobs.size();
  if (key == keys::UP) state.chosen = (state.chosen + jobs.size() - 1) % jobs.size();
  if (key == keys::RIGHT || key == keys::LEFT) {
    state.chosen = (state.chosen + JOBS_PER_COLUMN) % (2 * JOBS_PER_COLUMN);
    state.chosen = std::min(state.chosen, jobs.size() - 1);
  }
  if (key == platform::KEY_ENTER) return choose(frame, jobs[state.chosen], state);
  if (key == "V" || key == "v") {
    view_last_job(frame, state);
    return std::nullopt;
  }
  if (key.size() == 1) {
    if (const auto* job = find_job_by_key(key[0])) return choose(frame, *job, state);
  }
  return std::nullopt;
}

// A ledger started anew knows the station's last job from the note beside the jobs. A note that
// cannot be taken is said so, and the menu goes on without it.
void recall_last_job(frame::Frame& frame, MenuState& state) {
  if (!frame.station().last_report.empty()) return;
  try {
    frame::set_last_printed_job(frame.station(),
                                platform::noted_last_job(frame::last_job_note(frame)));
  } catch (const platform::FileRefused& refused) {
    const auto& problem = refused.problem();
    state.message = "The note of the last printed job cannot be read: " +
                    platform::shown_in_code_page(problem.text(problem.path.filename().string())) +
                    ".";
  }
}

// Esc asks first: one Esc too many while backing out must not end the day's work.
bool leave_confirmed(frame::Frame& frame, MenuState& state) {
  state.message = std::string(LEAVE_QUESTION);
  draw_menu(frame, state);
  state.message.clear();
  const auto key = frame.terminal.read_key(true);
  return !key || *key == "Y" || *key == "y";
}

// The books' company and open periods; why they cannot be read is said on the menu instead,
// until they can be again.
void read_summary(frame::Frame& frame, MenuState& state) {
  try {
    state.summary = refresh_ledger_summary(frame);
    if (!state.read_problem.empty() && state.message == state.read_problem) state.message.clear();
    state.read_problem.clear();
  } catch (const frame::RunTimeError& error) {
    state.read_problem = "The data files cannot be read: " + error.detail();
    state.message = state.read_problem;
  }
}

// The next key typed on the menu. While none comes, the books are read again now and then, and
// the menu drawn anew when what it says of them is no longer so.
std::string next_menu_key(frame::Frame& frame, MenuState& state) {
  for (;;) {
    if (auto key = frame.terminal.read_key_within(READ_AGAIN_EVERY)) return *key;
    const auto summary = state.summary;
    const auto problem = state.read_problem;
    read_summary(frame, state);
    if (state.summary != summary || state.read_problem != problem) draw_menu(frame, state);
  }
}

frame::NextProgram run_unattended(frame::Frame& frame, const MenuState& state) {
  auto& station = frame.station();
  if (station.run_program.empty()) return frame::NextProgram::end(station.outcome);
  const auto program = station.run_program;
  station.run_program.clear();
  const auto* job = find_job(program);
  if (!job) {
    frame.terminal.notice("There is no job " + program + ".");
    return frame::NextProgram::end(frame::OUTCOME_ERROR);
  }
  if (!state.read_problem.empty()) {
    frame.terminal.notice(state.read_problem);
    return frame::NextProgram::end(frame::OUTCOME_ERROR);
  }
  if (const auto missing = missing_program(*job); !missing.empty()) {
    frame.terminal.notice(std::string(job->name) + ": " + missing + " is not installed.");
    return frame::NextProgram::end(frame::OUTCOME_ERROR);
  }
  return start_job(frame, *job);
}

}  // namespace

frame::NextProgram run_menu(frame::Frame& frame) {
  frame.common().ProgramTitle = "General Ledger";
  MenuState state;
  // The menu is where every recovery ends: it must not fail itself, or it would start again.
  read_summary(frame, state);
  if (!frame.terminal.attended()) return run_unattended(frame, state);
  recall_last_job(frame, state);
  for (;;) {
    draw_menu(frame, state);
    const auto key = next_menu_key(frame, state);
    // Input that has ended leaves at once: nobody is there to answer.
    if (frame.terminal.input_ended()) return frame::NextProgram::end(frame::OUTCOME_DONE);
    if (key == platform::KEY_ESC) {
      if (leave_confirmed(frame, state)) return frame::NextProgram::end(frame::OUTCOME_DONE);
    } else if (auto next = handle_key(frame, key, state)) {
      return *next;
    }
    // The books are read again after every key as well, for the menu drawn next.
    read_summary(frame, state);
  }
}

}  // namespace kelto::host
