// Every failure of a program is a numbered run-time error, raised as RunTimeError and met by the
// frame's one handler. This file owns the list of numbers and their plain words.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kelto::frame {

inline constexpr int ERR_OVERFLOW = 6;
inline constexpr int ERR_OUT_OF_MEMORY = 7;
inline constexpr int ERR_DIVISION_BY_ZERO = 11;
// A fault the program met in itself (an exception of the standard library that no routine
// turned into a numbered error); it is met like any other error rather than ending the process.
inline constexpr int ERR_INTERNAL = 51;
inline constexpr int ERR_ILLEGAL_FUNCTION_CALL = 5;  // a logarithm or root of a bad value
inline constexpr int ERR_DEVICE_TIMEOUT = 24;
inline constexpr int ERR_DEVICE_FAULT = 25;
inline constexpr int ERR_OUT_OF_PAPER = 27;
inline constexpr int ERR_FILE_NOT_FOUND = 53;
inline constexpr int ERROR_LINE_CHECKSUM = 57;
inline constexpr int ERROR_REPORT_FILE =
    61;  // the report file could not be written, or not in full
inline constexpr int ERR_INPUT_PAST_END = 62;
inline constexpr int ERR_FILE_ACCESS = 75;  // a file that is there could not be read or removed
inline constexpr int ERROR_HANDLE_TABLE = 111;
// A record read from a data file is not as long as the file's records (cut short, or too long).
inline constexpr int ERROR_DAMAGED_RECORD = 247;
inline constexpr int ERROR_FILE_DEFINITION = 244;
inline constexpr int ERROR_NOT_STARTED_FROM_MENU = 245;
inline constexpr int ERROR_NO_FILE_NUMBER = 246;
inline constexpr int ERROR_LOCK_FAILED = 249;
inline constexpr int ERROR_UNSUPPORTED_LOCAL_OP = 252;
// Raised by the frame itself where the ledger cannot be used at all.
inline constexpr int ERROR_LEDGER_NOT_INSTALLED = 240;  // LedgerModuleFlag is 0
inline constexpr int ERROR_FILE_NOT_OPENED = 241;       // a needed data file could not be opened
inline constexpr int ERROR_CONTROL_RECORD_MISSING = 242;
inline constexpr int ERROR_BAD_NAME = 243;  // a station, file or program name that is not plain

// Where a failure was, for the error screen to name: the data file of the last file request (the
// errors the file manager and the access routines raise there), a file or the printer that the
// program reads or writes itself, or nothing outside the program (a calculation, the start).
struct FailedIn {
  enum class Kind { last_request, file, printer, nothing };
  Kind kind = Kind::last_request;
  std::string name;  // the file's path or the printer's, for a file or the printer

  static FailedIn file(std::string path) { return {Kind::file, std::move(path)}; }
  static FailedIn printer(std::string place) { return {Kind::printer, std::move(place)}; }
  static FailedIn nothing() { return {Kind::nothing, {}}; }
};

class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(int number, std::string detail = {}, FailedIn failed_in = {});
  int number() const { return number_; }
  // Further words about this occurrence ("GLACCTNN could not be opened"), may be empty.
  const std::string& detail() const { return detail_; }
  const FailedIn& failed_in() const { return failed_in_; }

 private:
  int number_;
  std::string detail_;
  FailedIn failed_in_;
};

// A failure of the program's own reckoning or start, in no file and no printer.
inline RunTimeError error_in_nothing(int number, std::string detail = {}) {
  return RunTimeError(number, std::move(detail), FailedIn::nothing());
}

// What the error means, in plain words, for the error screen.
std::string describe_error(int number);

}  // namespace kelto::frame
