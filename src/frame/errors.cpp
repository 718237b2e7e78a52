// The run-time error numbers' plain words.
#include "frame/errors.h"

#include <map>

#include "platform/keyed_files.h"

namespace kelto::frame {

// Carries a failure to the frame's handler as a numbered exception and turns the number into a
// sentence for the operator. The constructor puts just the number into the standard exception's
// text, so what() for 53 reads "run-time error 53", while the detail and the place of the failure
// are kept in members of their own. describe_error needs nothing but the number, so it knows
// neither of those.
RunTimeError::RunTimeError(int number, std::string detail, FailedIn failed_in)
    : std::runtime_error("run-time error " + std::to_string(number)),
      number_(number),
      detail_(std::move(detail)),
      failed_in_(std::move(failed_in)) {}

// The table is built on the first call and kept, so later calls only search it.
std::string describe_error(int number) {
  // The numbers are the keys, and the frame's own share the table with the platform's. Two
  // constants with the same value would compile, but the map would keep one sentence for both, so
  // a new number must differ from all these.
  static const std::map<int, std::string> words{
      {ERR_ILLEGAL_FUNCTION_CALL, "A calculation was asked of a value it cannot take."},
      {ERR_OVERFLOW, "A figure grew too large to be computed."},
      {ERR_OUT_OF_MEMORY, "The program ran out of memory."},
      {ERR_DIVISION_BY_ZERO, "A calculation divided by zero."},
      {ERR_INTERNAL, "The program met a fault of its own."},
      {ERR_DEVICE_TIMEOUT, "The printer did not answer."},
      {ERR_DEVICE_FAULT, "The printer reported a fault."},
      {ERR_OUT_OF_PAPER, "The printer is out of paper or its disk is full."},
      {ERR_FILE_NOT_FOUND, "A file that this job reads is not there."},
      {ERR_INPUT_PAST_END, "A file ended before its end mark."},
      {ERR_FILE_ACCESS, "A file could not be read or removed."},
      {ERROR_LINE_CHECKSUM, "A journal amount line was changed outside the ledger."},
      {ERROR_REPORT_FILE, "The report file could not be written, or not in full."},
      {ERROR_HANDLE_TABLE, "The table of open files could not be enlarged."},
      {ERROR_LEDGER_NOT_INSTALLED, "The general ledger is not installed for this company."},
      {ERROR_FILE_NOT_OPENED, "A data file that this job needs could not be opened."},
      {ERROR_CONTROL_RECORD_MISSING, "The ledger's control record GLCTL is missing."},
      {ERROR_BAD_NAME, "A station, file or program name is not a plain name."},
      {ERROR_DAMAGED_RECORD, "A record of a data file is damaged: it is cut short or too long."},
      {ERROR_FILE_DEFINITION, "A file definition is missing or unusable."},
      {ERROR_NOT_STARTED_FROM_MENU, "This program must be started from the menu (run kelto)."},
      {ERROR_NO_FILE_NUMBER, "No file number was free, or the station record could not be saved."},
      {ERROR_LOCK_FAILED, "The files could not be locked: another station is using them."},
      {ERROR_UNSUPPORTED_LOCAL_OP, "The station registry was asked for an unknown operation."},
      {platform::ERROR_STORAGE_FAILED, "The data files could not be read or written."},
      {platform::ERROR_STORAGE_BUSY, "Another station held the data files too long."},
      {platform::ERROR_BAD_DEFINITION, "A data file's definition is damaged."},
      {platform::ERROR_BAD_FILE_NAME, "A data file name is not a plain name."},
      {platform::ERROR_BAD_REQUEST, "The file manager was asked for an unknown operation."},
  };
  // A number without an entry is met with the general sentence, so a missing row costs the
  // operator the explanation but raises no second error.
  const auto found = words.find(number);
  return found != words.end() ? found->second : "An unexpected error occurred.";
}

}  // namespace kelto::frame
