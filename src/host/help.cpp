// The text of `kelto --help`: the commands, the flags, and each program's options text from the
// same field tables as the options form.
#include <cstdio>
#include <string>
#include <string_view>

#include "host/command_line.h"
#include "host/jobs.h"
#include "host/option_values.h"

namespace kelto::host {
namespace {

// Builds the whole help as one string and returns it, writing nothing out itself. The fixed text
// comes first, then the job list from menu_jobs, then a block for each layout from
// options_layouts, and last two closing notes. A job or layout added to those tables shows up by
// itself, while the literals are plain text to be edited by hand when a command, a flag or a load
// rule changes. The layout of a field's line is split between options_help, which prints the
// columns before the hint, and wrapped_hint, which counts on their width.
constexpr std::string_view USAGE = R"(kelto: the general ledger's menu side

  kelto                              the menu
  kelto load [--replace] PATH...     CSV files, or folders of them, into the data files
  kelto dump NAME                    one data file as CSV on standard output
  kelto run PROGRAM [--options TEXT] [--to screen|printer|0..9] [--keys KEY,KEY,...]

  --data DIR       the data directory (default: data)
  --station CODE   three letters or digits (default: 001)
  --network        network type 1: real locks between stations (default: stand-alone)
  --printer PATH   the printer: a file that is appended to, a FIFO or a device
                   (default: one text file per job in DIR/printed/)
  --now YYYY-MM-DDTHH:MM   a fixed clock, for reproducible reports

Flags may stand before or after the command. A station code is used by one kelto at a time
in a data directory; a second one is refused.

kelto run takes the operator's road to PROGRAM without a terminal and ends when control comes
back to the menu or to the options form.
  --options   the program's options text without its output block, one character a position
              (UTF-8, as typed); it is padded with blanks up to the block and checked as the
              form checks it. Left out (or empty), the form's own values are used: the options
              handed back, else the defaults.
  --to        where the report goes (default screen: written to standard output; LDRFEEDS
              and LDRPENDG always print, to the printer unless a network printer is given)
  --keys      each wait for a key takes the next one: F1 to F10, Enter, Esc, Tab, Up, Down,
              Left, Right, Home, End, PgUp, PgDn, Del, Shift-Tab, Backspace or one character;
              when they are used up a wait gets Esc, so nothing is confirmed by default
Messages go to standard error. Exit status: 0 the job was done in full; 1 it was refused or
cancelled, or entries were passed over; 2 an error screen, or a wrong command line.

kelto load reads one CSV file per data file, named after it (GLACCTNN.csv, GLTJE001.csv),
UTF-8, with a header row of the record's field names. A repeated field is numbered from 1
(MonthlyAmounts1 ... MonthlyAmounts24). Columns come in any order and may be left out, but a
record needs its key and every period, month, number, date, flag and account number (a few
may be blank), each of its kind, and no value may hold a control character; a row whose key
is on file changes only the columns it gives, and --replace empties each named file first.
Amounts are whole cents (-1234.50). APACCTCN, PBCONTRL and MBCTL take FirstOpenYear and
FirstOpenMonth. An unposted entries report (UNPST001.RPT) in the ledger's code page is copied
as it is, and one saved as UTF-8 is stored in the code page. The first load creates every
ledger file, empty, and the file dictionary. Loading waiting entries moves LastSerialNumber
up to the highest serial loaded. GLCTL's CurrentEarningsAccount, RetainedEarningsAccount and
PostDumpAccount must be in the chart the load leaves, and so must every account of GLACTVTY,
GLBUDGET and GLPSTAMT below 9999.00 (no report would show it otherwise); a group account holds
no amount in GLACTVTY and no GLPSTAMT line, and a group or memo account no GLBUDGET record (the
statements would leave them out), whether the record or the chart row comes with the load, and
no chart row turns an account with amounts in GLACTVTY into a memo account or a memo one into
another (unless GLACTVTY is replaced); the two earnings accounts lie at or before
LastBalanceSheetAccount and are normal (N) accounts (else the balance sheet would not balance),
and so is the post dump account (else its entries would be in error), and the retained
earnings account is not the current earnings one; GLCTL's FirstOpenPeriod may lie neither
after its CurrentPeriod nor more than 23 months before it (an activity record holds 24
months), its PostedMonthsKept is 1 or more, and its PostedDataStart is not after its
CurrentPeriod. A period summary owed (GLSUMDUE) is for an open month, and its totals are
within what an account keeps to the cent. An account's AccountType is G, M or N, never blank.
GLRPO001's SavedOutputBlock holds only what the options form takes (a blank field stands for
the form's own value). A directory whose database (kelto.db) is gone is loaded as a first load
is. A load is all or nothing: a fault is shown as FILE:LINE: what is wrong (a value refused:
FILE:LINE: COLUMN: why), with exit status 2; a folder with nothing to load in it is a fault
too, and so is a name a load takes (NAME.csv, UNPST...RPT) that is not a plain file: a link to
nothing, a FIFO, a folder.
kelto dump NAME writes the file with the same columns, amounts with two decimals; a binary
amount that is not whole cents gets the digits it needs to load back as the same number. A
control character a record holds is written as a blank and named on standard error, status 1.
)";

// Of the output block, kelto run sets the destination alone; the rest stays as the form has it.
constexpr std::string_view OUTPUT_BLOCK = R"(
The output block that follows each options text is not part of --options: kelto run gives
only where the report goes, with --to. The copies, banner page and form of a network print
job stay as the options form has them: the statements keep the last ones used, every other
job takes one copy, no banner page, form 0.
)";

// Must equal what options_help prints before a hint: 4 blanks, 8 for the positions, a blank, 26
// for the label and a blank. Change one without the other and the carried-on lines no longer stand
// under the first.
constexpr std::size_t HINT_COLUMN = 40;  // where a field's hint begins, after its label
constexpr std::size_t HELP_WIDTH = 96;   // as the help's own paragraphs are wrapped

// A field's hint, its words carried on to lines of their own at the hint's column where the hint
// would pass the help's width (the form shows it alone on its row, with room to spare).
std::string wrapped_hint(std::string_view hint) {
  std::string text;
  // The count starts at the hint's column because the caller's line is already filled up to there;
  // text holds the hint alone.
  std::size_t used = HINT_COLUMN;
  while (!hint.empty()) {
    const auto blank = hint.find(' ');
    // With no blank left, find gives npos and substr takes the whole rest as the last word.
    const auto word = hint.substr(0, blank);
    // A count above the column means that the line already has something on it. At 90, a word of 5
    // ends at 96 and stays, while one of 6 would reach 97 and moves down. The first word of a line
    // is not moved, so one longer than 56 runs past the width instead of leaving an empty line
    // above it.
    if (used > HINT_COLUMN && used + 1 + word.size() > HELP_WIDTH) {
      text += "\n" + std::string(HINT_COLUMN, ' ');
      used = HINT_COLUMN;
    } else if (used > HINT_COLUMN) {
      // A blank is needed only between words; after a break the indent stands in its place.
      text += ' ';
      ++used;
    }
    text += word;
    // Bytes are counted, so characters of several bytes make a line break early.
    used += word.size();
    // Steps over the one blank found. The view becomes empty after the last word, also when the
    // hint ends in a blank, and that ends the loop.
    hint = blank == std::string_view::npos ? std::string_view() : hint.substr(blank + 1);
  }
  // The line break is added even for an empty hint, so that the next field starts on its own line.
  return text + "\n";
}

// The help for one program's options: a line for the program, a line for each field.
std::string options_help(const OptionsLayout& layout) {
  std::string text = "  " + std::string(layout.program) + "  " + std::string(layout.job);
  // A layout without fields ends here, with a note in place of the width and the list.
  if (layout.fields.empty()) return text + ": no options of its own\n";
  text += ": " + std::to_string(layout.fields_width()) + " characters\n";
  for (const auto& field : layout.fields) {
    char positions[16];
    // Both ends are included: a field at position 5 with width 3 shows as 5-7.
    std::snprintf(positions, sizeof positions, "%d-%d", field.position,
                  field.position + field.width - 1);
    // A field one character wide would read 5-5; the text is overwritten with 5 alone.
    if (field.width == 1) std::snprintf(positions, sizeof positions, "%d", field.position);
    char line[200];
    // The precision limits the read to the label's own size, so the label needs no closing zero
    // byte. The width of 26 pads a shorter label but does not cut a longer one, which would push
    // its hint to the right.
    std::snprintf(line, sizeof line, "    %-8s %-26.*s ", positions,
                  static_cast<int>(field.label.size()), field.label.data());
    text += line;
    // The hint is added outside the buffer, so its length is not bound by the 200 characters of
    // line.
    text += wrapped_hint(field.hint);
  }
  return text;
}

}  // namespace

std::string help_text() {
  std::string text(USAGE);
  // The text before ends with a line break, so the one at the start here leaves a blank line.
  text += "\nJobs (the menu's letter, the program for kelto run):\n";
  for (const auto& job : menu_jobs()) {
    text += "  ";
    // The key is a single char, appended by itself: joined to the literal with +, it would move a
    // pointer instead of adding a letter.
    text += job.key;
    text += "  " + std::string(job.program) + "  " + std::string(job.name) + "\n";
  }
  text += "\nOptions texts, by position (each followed by its output block):\n";
  // Each pointer is followed without a test, so the list must hold no null.
  for (const auto* layout : options_layouts()) text += options_help(*layout);
  // Fixed text, not drawn from a table: it has to be kept in step by hand with the two jobs it
  // names.
  text += "  LDUNEWPD and LDUCLSPD (the statements' closing run) take no options and no --to.\n";
  text += OUTPUT_BLOCK;
  return text;
}

}  // namespace kelto::host
