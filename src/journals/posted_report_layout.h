// The lines of the posted entries report: its print pictures, headings, separators and the
// warning printed under an account whose history does not match its posted lines.
#pragma once

#include <array>
#include <string_view>

namespace kelto::journals::posted_layout {

// Titles and warning lines are centred in this width: an 80-character line gets (130 - 80) / 2 =
// 25 blanks, and a title wider than the page starts at the left edge.
inline constexpr int PAGE_WIDTH = 130;
// The page heading takes 7 of these, or 9 with a title. A block that fits exactly stays: at 57
// lines used, a block of 4 reaches 61, but at 58 it starts a new page.
inline constexpr int LINES_PER_PAGE = 61;

// Filled anew for each page with date, time and page number, in that order.
inline constexpr std::string_view HEADER_1 =
    "  \\      \\  \\   \\                             General Ledger Posted Entries Report"
    "                                         Page ##";
inline constexpr std::string_view HEADER_2 =
    "  GL                                             \\                            \\";
inline constexpr std::string_view ONE_PERIOD =
    "                                                   FOR PERIOD ENDING \\      \\";
inline constexpr std::string_view PERIOD_RANGE =
    "                                            FOR ACCOUNTING PERIODS \\   \\ Through \\   \\";

inline constexpr std::string_view DETAIL_ACCOUNT =
    "\\     \\  \\                            \\                              ##########,.##\\\\"
    "                             ##########,.##\\\\";
inline constexpr std::string_view DETAIL_MEMO_ACCOUNT =
    "\\     \\  \\                            \\                              ##############\\\\";
inline constexpr std::string_view DETAIL_LINE =
    "         \\  \\  \\   \\   \\    \\  \\                                    \\"
    "                ##########,.## ##########,.##";
// A year-to-date entry shows one net figure, debit less credit, in the OPEN column: a credit of
// 25.00 alone nets to -25.00 and prints as 25.00 with the credit mark.
inline constexpr std::string_view DETAIL_YEAR_TO_DATE_LINE =
    "         \\  \\  \\   \\   \\    \\  \\                                    "
    "\\##########,.##\\\\";
inline constexpr std::string_view DETAIL_MEMO_LINE =
    "         \\  \\  \\   \\   \\    \\  \\                                    \\"
    "                  ############  ############";
inline constexpr std::string_view SUMMARY =
    "     \\     \\  \\                            \\  ##########,.##\\\\                  "
    "##########,.## ###########,.## ###########,.##\\\\";
// Chosen before the memo picture is considered, so a memo account with year-to-date entries listed
// uses this one too.
inline constexpr std::string_view SUMMARY_WITH_ADJUSTMENTS =
    "     \\     \\  \\                            \\  ##########,.##\\\\ ##########,.##\\\\ "
    "##########,.## ###########,.## ###########,.##\\\\";
inline constexpr std::string_view SUMMARY_MEMO =
    "     \\     \\  \\                            \\                                        "
    "##########      ##########";

// The column where the description starts in the detail lines, so a second text continues right
// beneath it.
inline constexpr int CONTINUATION_INDENT = 31;
inline constexpr int TOTALS_SEPARATOR_INDENT = 86;
inline constexpr std::string_view TOTALS_SEPARATOR = "-------------  -------------";
// Puts the totals under DETAIL_LINE's debit and credit, which start after 85 columns. The
// separator starts one further in because its 13 dashes sit under the right of a 14-column amount.
inline constexpr int TOTALS_INDENT = 85;
inline constexpr std::string_view TOTALS = "##########,.## ##########,.##";
inline constexpr int YEAR_TO_DATE_SEPARATOR_INDENT = 70;
inline constexpr std::string_view YEAR_TO_DATE_SEPARATOR =
    "-------------   -------------  -------------";
// The description ends at column 69, so the balance falls under the year-to-date amounts. Its 14
// columns and 2 for the mark bring the debit to 85, as in TOTALS.
inline constexpr int YEAR_TO_DATE_TOTALS_INDENT = 69;
inline constexpr std::string_view YEAR_TO_DATE_TOTALS =
    "##########,.##\\\\##########,.## ##########,.##";

// Must have as many lines as SUMMARY_HEADINGS, since one expression picks between them, and
// page_header counts these three in its fixed 7.
inline constexpr std::array<std::string_view, 3> DETAIL_HEADINGS{
    "               Acctng  Serial                                          YEAR-TO-DATE       "
    "                          YEAR-TO-DATE",
    "Account  JE #  Period  Number  Description                                 OPEN           "
    "    DEBIT         CREDIT      CLOSE",
    "-------  ----  ------  ------  -------------------------------------- -------------   ----"
    "---------  ------------- -------------",
};
inline constexpr std::array<std::string_view, 3> SUMMARY_HEADINGS{
    "                                                YEAR-TO-DATE     YEAR-TO-DATE             "
    "                        YEAR-TO-DATE",
    "     Account  Account Description                   OPEN          ADJUSTMENTS            D"
    "EBIT          CREDIT        CLOSE",
    "     -------  ------------------------------  --------------   --------------   ----------"
    "----  --------------  --------------",
};

// Where a line under an account that says how its balances count its year-to-date entries starts.
inline constexpr int NOTE_INDENT = 9;

// The array's size is the block reserved before the first line, which keeps the warning on one
// page. Each line is centred by its own length, so the trailing blanks are needed to keep the left
// edges even.
inline constexpr std::array<std::string_view, 5> HISTORY_WARNING{
    "** WARNING **",
    "The history for this account is corrupt.  A Year to Date journal entry has been ",
    "been posted to General Ledger without a corresponding changes to the history    ",
    "activity or the history activity was changed without a corresponding Year to    ",
    "Date journal Entry.                                                             ",
};

inline constexpr std::string_view BANNER = " PRINTING GENERAL LEDGER POSTED ENTRIES REPORT ";

}  // namespace kelto::journals::posted_layout
