// The report viewer: a report file paged on the screen by lines, screens and the report's pages,
// searched, and turned sideways for the wide reports; or, unattended, written to standard output
// in UTF-8.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "frame/frame.h"
#include "host/report_view.h"

namespace kelto::host {

ReportText read_report(const std::filesystem::path& path);

// The lines in UTF-8; a form feed stays a form feed.
void write_report_utf8(const std::filesystem::path& path, std::ostream& output);

// Shows the report: the pager on a screen, standard output when unattended. A missing report
// is said so.
void show_report(frame::Frame& frame, const std::filesystem::path& path, std::string_view title);

// The station's report file, DATA/REPORT.<station>.
std::filesystem::path station_report_path(const frame::Frame& frame);

// KVXSHOWR: shows the station's report file, or the printed job a program asked for, and returns
// to the program that asked.
frame::NextProgram run_report_viewer(frame::Frame& frame);

}  // namespace kelto::host
