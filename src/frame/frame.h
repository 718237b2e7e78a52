// The frame every program runs in: the hand-over it was started with, the values the start-up
// unpacks from it, the platform services, and the hooks the program gives the error recovery.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/common_block.h"
#include "frame/hand_over.h"
#include "frame/handle_table.h"
#include "frame/output_block.h"
#include "platform/keyed_files.h"
#include "platform/printer.h"
#include "platform/terminal.h"

namespace kelto::frame {

struct ScreenColours {
  int foreground = 7;
  int background = 0;
  int border = 0;
};

// Where a program goes when it is done. An empty name ends the process with `exit_status`.
struct NextProgram {
  std::string name;
  int exit_status = 0;
  static NextProgram end(int status) { return {{}, status}; }
};

// The two forms of the recovery: the first resets the program stack, the second keeps it.
enum class RecoveryForm { stack_reset, stack_kept };
// What the program's printer-error step does with a printer that is not ready.
enum class PrinterErrorStep { retry_or_give_up, none };

struct ProgramDefinition {
  std::string name;  // "LDREARNS"
  int number = 0;    // in the program table, 0 when it has none
  RecoveryForm form = RecoveryForm::stack_kept;
  PrinterErrorStep printer_step = PrinterErrorStep::retry_or_give_up;
  // What the program prints, as the operator names it ("the income statement"), for the word
  // that it was not printed; empty for a program that prints nothing.
  std::string report = {};
};

struct Frame {
  Frame(HandOver start, platform::Terminal& screen, platform::KeyedFileManager& file_manager,
        platform::Printer& printer_device)
      : hand_over(std::move(start)),
        terminal(screen),
        files(file_manager),
        printer(printer_device) {
    // No snapshot of the data files is held while the program waits for a key.
    terminal.before_wait = [&files = file_manager] { files.end_shared_read(); };
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  ~Frame() { terminal.before_wait = nullptr; }

  CommonBlock& common() { return hand_over.common; }
  StationSettings& station() { return hand_over.station; }

  HandOver hand_over;
  platform::Terminal& terminal;
  platform::KeyedFileManager& files;
  platform::Printer& printer;
  ProgramDefinition program;

  // Unpacked by the start-up.
  int NetworkType = 0;
  std::string StationCode;
  std::string MenuText;
  ScreenColours FrameColours;
  ColourPairValue MessageColours;
  ColourPairValue FifthColours;
  int DateOrder = 0;
  int MenuNumber = 0;
  std::string TodayMonth, TodayDay, TodayYear;  // two digits each
  std::string TimeText;                         // "HH:MM"

  // Keyboard state shared by the screen routines.
  std::string LastKey;
  bool CancelFlag = false;

  // The program's one file request, and the name its report output was opened under (in the
  // code page, as the error screen names it).
  platform::FileRequest request;
  std::string report_output_name;
  // The output settings of the program's report, for the print hand-off.
  OutputBlock output_block;
  // The finished job last put in the station's note, so that it is written once.
  platform::PrintedJob noted_job;

  // The open-file table and the file numbers handed out, from 1.
  HandleTable handles;
  std::vector<bool> file_numbers_in_use;

  // How many times the recovery was entered in this run; never reset.
  int RecoveryStage = 0;
  // Set once an error has been shown on the error screen: from then on a further error, a
  // printer that is not ready included, waits for the recovery's key instead.
  bool ErrorScreenShown = false;
  // What a writing program has done for good so far and what it has left undone, in the
  // operator's words, kept current as each unit of work commits: an error undoes only the unit
  // it stops in, so the error screen says this as well as what failed.
  std::vector<std::string> work_done;

  // Hooks the program fills: what its close list closes, and the end-of-report step that the
  // first recovery stage runs.
  std::function<void(Frame&)> close_list;
  std::function<void(Frame&)> end_of_report_step;
};

// Keeps the worst outcome of an unattended run (done, refused, error).
inline void note_outcome(Frame& frame, int outcome) {
  if (outcome > frame.station().outcome) frame.station().outcome = outcome;
}

// The station's note of its last finished job, in the data directory (LASTJOB.<station>): the
// menu offers that job when the ledger starts anew.
std::filesystem::path last_job_note(const Frame& frame);
// Puts the printer's last finished job in the station's note as soon as it is finished: a
// process that ends at a later wait for a key (a closed terminal, a kill) must not leave the
// menu of the next start naming an older job. A note that cannot be written only loses that
// offer.
void note_finished_job(Frame& frame);
// The station's last printed job as the hand-over carries it, and put there.
platform::PrintedJob last_printed_job(const StationSettings& station);
void set_last_printed_job(StationSettings& station, const platform::PrintedJob& job);

// Why the last file request failed, as the file manager says it, in the code page: the words may
// name a place in the data directory, and a path is UTF-8.
std::string file_failure(const Frame& frame);

using ProgramMain = std::function<NextProgram(Frame&)>;

// Runs a program: start-up, main routine, recovery on error. Returns where to go next; the
// caller starts it. This is all of a program but the process around it, so tests run it whole.
NextProgram run_program(Frame& frame, const ProgramDefinition& definition, ProgramMain main);

// The whole program as a process: reads the hand-over, opens the terminal, files and printer,
// runs it and starts the next program. Used by every main().
int start_program_frame(const ProgramDefinition& definition, ProgramMain main);

}  // namespace kelto::frame
