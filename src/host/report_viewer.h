// The report viewer: a report file paged on the screen by lines, screens and the report's pages,
// searched, and turned sideways for the wide reports; or, unattended, written to standard output
// in UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "frame/frame.h"
#include "host/report_view.h"
#include "platform/data_directory_files.h"

namespace kelto::host {

// The bytes of a report file that make the report: all of them, or one job's part of a file
// that gathers job after job.
struct ReportPart {
  std::uint64_t from = 0;
  std::optional<std::uint64_t> to;  // none: to the end
};

// The report's lines and pages, read from an open file, which the lines keep open to read each
// line again as it is asked for.
ReportText read_report(platform::DataFile file, const ReportPart& part = {},
                       TextCoding coding = TextCoding::code_page);
ReportText read_report(const std::filesystem::path& path);

// The lines in UTF-8; a form feed stays a form feed. False when the file could not be read.
bool write_report_utf8(platform::DataFile& file, std::ostream& output, const ReportPart& part = {},
                       TextCoding coding = TextCoding::code_page);
bool write_report_utf8(const std::filesystem::path& path, std::ostream& output);

// A report or printed job opened for reading: inside the data directory never through a link; a
// printer file the operator named outside it as the operator spelled it; only a plain file.
platform::OpenedFile open_report_file(const frame::Frame& frame, const std::filesystem::path& path);

// Shows the report: the pager on a screen, standard output when unattended. Returns why it
// could not be shown (not there, a link, a FIFO or a folder in its place), empty when it was.
std::string show_report(frame::Frame& frame, const std::filesystem::path& path,
                        std::string_view title, const ReportPart& part = {},
                        TextCoding coding = TextCoding::code_page);
// Shows the station's last printed job at `path`, its own part of the file and in the UTF-8 the
// printer was given, as show_report does.
std::string show_printed_job(frame::Frame& frame, const std::filesystem::path& path,
                             std::string_view title);

// The part of `path` that is the station's last printed job: its own bytes in a file the jobs
// are appended to, else the whole file.
ReportPart printed_part(const frame::StationSettings& station, const std::filesystem::path& path);

// The station's report file, DATA/REPORT.<station>.
std::filesystem::path station_report_path(const frame::Frame& frame);

// KVXSHOWR: shows the station's report file, or the printed job a program asked for, and returns
// to the program that asked.
frame::NextProgram run_report_viewer(frame::Frame& frame);

}  // namespace kelto::host
